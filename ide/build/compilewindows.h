// The windows that accompany a compile: the progress window with its details and Abort
// (the main window is disabled while it is open), the warnings window of the last
// compile and the macro error window. The answer reader fills them through BuildHooks.
#pragma once

#include "build/buildcore.h"
#include "sources/sources.h"

#include <string>
#include <vector>

// Opens the progress window and makes the IDE busy: the main window and the compile
// items are disabled until CloseCompilerWindow.
void OpenCompilerWindow();
// The main window and the compile items take input again (the progress window stays).
void EnableMainWindowAfterCompile();
void AddCompilerWindowLine(const std::string& text);
void SetCompilerWindowProgress(const std::string& status, int permille);
// A compile that ended with an error but left the progress window open: the window
// shows the error with its details and Close, which closes it. False when it is not open.
bool ShowErrorInCompilerWindow(const std::string& text);

// Opens the warnings window on WarningList; a double-click on a row goes to its line.
void OpenWarningsWindow();
// Shows the expanded macro of an error with the error's line (from 1) selected.
void ShowMacroErrorWindow(int errorLine, const std::vector<std::string>& macroLines);

// The open windows' texts again after a language change (the preferences call these).
void UpdateWarningsWindowTexts();
void UpdateMacroErrorWindowTexts();

// Caret to a line (from 1) with the whole line selected and the editor focused.
void SelectSourceLine(SourceFile& source, int line);

// The window handlers and the build core's hooks for these windows.
void ConnectCompileWindows();
