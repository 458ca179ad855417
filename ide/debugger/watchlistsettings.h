// What a session keeps in its compile target: the watch list as text ("x" for
// a global, "Calc()>y" for a variable of a procedure, entries joined by ";",
// no blanks), taken back at the next session start, and the settings file a
// debugger may hand back. Needs no display.
#pragma once
#include <string>
#include <vector>

#include "answers.h"
#include "variablelist.h"

// The watch list's rows (columns Scope and Procedure before the name) as text.
std::string WatchListText(const std::vector<VariableListRow>& Rows);

struct WatchEntry {
  int Procedure = -1;  // index in the procedure table, -1 global
  std::string Variable;
};
// The entries of a watch list text, up to its first empty field; a procedure
// is found by its qualified name in any letter case, with every "()" ignored.
std::vector<WatchEntry> WatchListEntries(const std::string& Text, const std::vector<ProcedureEntry>& Procedures);

// A settings file given back by a debugger: its "WATCH " lines make the watch
// list text, a "PURIFIER " line the purifier setting (kept when there is none).
void ReadDebuggerSettingsFile(const std::string& Text, std::string& Watchlist, std::string& Purifier);
