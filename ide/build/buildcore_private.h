// What the build core's files share: the channel to the running compiler, the catalog
// texts and the report routing.
#pragma once

#include "build/buildcore.h"
#include "platform/system/process.h"

#include <string>
#include <vector>

// ---- The channel to the running compiler (compilerprocess.cpp)

// Writes one line and its line end; false when no compiler runs or the pipe is broken.
bool SendCompilerLine(const std::string& line);
// One answer line within timeoutMs; Closed when the compiler has ended.
pl::ReadResult ReadCompilerLine(std::string& line, int timeoutMs);
// Reads lines up to "OUTPUT\tCOMPLETE" (not stored), each within timeoutMs: Line when
// complete, Closed when the compiler ended first, NoLine when it went silent.
pl::ReadResult ReadCompilerBlock(std::vector<std::string>& lines, int timeoutMs);
// The channel is out of step or the program is gone: it is ended (killed after
// CompilerAbortTimeout) and started again with the same program and subsystems.
bool RestartAfterFailure();
// Ends a compiler that failed a list query, without a restart (a restart would ask again).
void DropCompiler();
// Set while answers of a compile are read, so that no query is mixed into them.
extern int32_t CompilerAnswering;

// ---- Texts and reports (buildreports.cpp)

// The catalog text of a key; "Group/Key" when no catalog is attached.
std::string Text(std::string_view group, std::string_view key);
// Text with one field (such as "%target%") replaced.
std::string TextWith(std::string_view group, std::string_view key, std::string_view field,
                     const std::string& value);

// Where a report line goes: printed in a command-line build (left out in quiet mode when
// it is progress or information), appended to the build log during a project build.
// Returns false in an interactive compile, where the caller reports its own way.
bool ReportLine(const std::string& line, int location, bool isInformation);
// A message for the user: printed, in the build log, or in a message box.
void ReportMessage(const std::string& title, const std::string& text);

std::vector<std::string> SplitTabs(const std::string& line);
std::vector<std::string> SplitLines(const std::string& text);
bool StartsWith(std::string_view text, std::string_view prefix);
