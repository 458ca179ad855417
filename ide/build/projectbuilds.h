// The project's targets in the IDE's windows: the build window, the compiler options
// window, the create-app window, and Compile/Run, Run and Syntax check of the default
// target. GUI thread only; the shell starts them with ConnectProjectBuilds.
#pragma once

#include "build/buildcore.h"

#include <vector>

void ConnectProjectBuilds();

// ---- The build window
// Builds the targets in order in the build window, with a state per target and a log.
void BuildTargets(const std::vector<CompileTarget*>& targets);
void BuildAllTargets();
void BuildOneTarget(int index);
void CloseBuildWindow();
void RefreshBuildTargetImages();  // icons, texts and layout after a preferences change

// ---- The compiler options window: the active source's options, or the project's targets
void OpenCompilerOptionsWindow(bool forProject, int targetIndex);  // -1: the default target
void CloseCompilerOptionsWindow();
bool IsCompilerOptionsWindowOpen();
// After a preferences change: the compiler list, images, texts and layout again.
void RefreshCompilerOptionsLists();

// After a preferences change: the texts, images and layout of the open build,
// compiler options and create-app windows.
void RefreshBuildWindowTexts();

// ---- The create-app window and the default target's commands
void OpenCreateAppWindow(CompileTarget& target, bool fromProject);
void CloseCreateAppWindow();
void RefreshCreateAppTexts();  // after a language change
void CompileProjectTarget(bool checkSyntax);
void RunProjectTarget();
int CreateProjectExecutable();
int CreateSourceExecutable(const std::string& sourceFile, const std::string& outputFile);
void CreateExecutableForSource();
// 1 when a package identifier has three or more fields of a-z, 0-9 and "_", each
// beginning with a lower-case letter.
bool IsValidPackageID(const std::string& id);
