// Debugger output statements: Debug with its optional level, DebugLevel and
// CallDebugger, and the line marker the debugger reads before them. Without
// the debugger option they leave nothing in the script.
#pragma once
#include <string>

// With the debugger, the line marker that precedes each statement's code.
void WriteLineMarkerIfActive();
// Line markers are on: the debugger option, unless DisableDebugger switched them off.
bool DebuggerLinesOn();
// Modules keep the main program's setting aside and start with markers on.
void SetDebuggerLines(bool on);
void CompileEnableDebugger(const char* arguments);
void CompileDisableDebugger(const char* arguments);
// Statements; `arguments` is the text after the keyword.
void CompileDebug(const char* arguments);
void CompileDebugLevel(const char* arguments);
void CompileCallDebugger();
// The source reader reports each included file as it starts it and gets back
// the number of the file it returns to, which it hands to LeaveIncludedSource.
int EnterIncludedSource(const std::string& path);
void LeaveIncludedSource(int fileNumber);
// The page's start report to the IDE: source name, source path and includes.
std::string DebugHeaderText();
// Per compilation: the level goes back to 0, the include list is emptied.
void ResetDebugStatements();
