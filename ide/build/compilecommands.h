// The compile and run commands of a source in the IDE's windows.
#pragma once

#include "build/buildcore.h"

// Compile/Run (checkSyntax false) and Syntax check of the active source; a successful
// Compile/Run runs the program.
void CompileActiveSource(bool checkSyntax);
// Run: shows the last compiled program of the active source, compiling it first when
// there is none.
void RunActiveSource();
// Serves the target's compiled page from its folder's web server and opens it in the
// web view tool when that is open, else in the user's browser.
void RunCompiledProgram(CompileTarget& target, bool afterCompile);
// A compile error: its file opened and made active, its line selected.
void ShowCompileError(const CompileErrorReport& error);

// Fills the command table's entries and the build core's hooks for these commands.
void ConnectCompileCommands();
