// Debugger output statements: Debug with its optional level, DebugLevel and
// CallDebugger, and the line marker the debugger reads before them. Without
// the debugger option they leave nothing in the script.
#pragma once

// Statements; `arguments` is the text after the keyword.
void CompileDebug(const char* arguments);
void CompileDebugLevel(const char* arguments);
void CompileCallDebugger();
// Per compilation: the level goes back to 0.
void ResetDebugStatements();
