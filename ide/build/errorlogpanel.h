// The error log panel under the editor: it shows the log of the active source, which
// each source keeps for itself (the files of the open project share the project's), and
// follows the active source. GUI thread only; ConnectErrorLog joins it to the IDE.
#pragma once

#include "sources/sources.h"

#include <cstdint>
#include <string>

// The log-shown setting of the open project, set by the project code while a project is
// open; null otherwise.
extern int32_t* ProjectLogShownSetting;

// The log a source writes into and the flag that says whether the panel shows it.
ErrorLogLines& ErrorLogOf(SourceFile& source);
int32_t& ErrorLogShownFlagOf(SourceFile& source);

// Appends a line to the source's log (with the time of `date` in front when LogTimeStamp
// is on); the panel shows it when that log is the active one. Without a source the line
// is only shown.
void AddLogLine(SourceFile* source, const std::string& text, int64_t date);
// Appends a line as it stands (the debugger stamps its own lines).
void KeepLogLine(SourceFile& source, const std::string& line);
void RefreshErrorLog();
void UpdateErrorLogMenu();
// Shows or hides the panel as the active source's flag says; the window is laid out
// again only when that changed the panel.
void ApplyErrorLogVisibility();
// Empties the active log and the panel (Clear Log, and AutoClearLog before a compile).
void ClearActiveErrorLog();

void ConnectErrorLog();
