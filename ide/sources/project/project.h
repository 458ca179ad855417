// The open project in the running IDE: opening and closing it, the links between open
// sources and its files, the project tab, the project panel and the project options
// window. GUI thread only; the shell starts it with ConnectProjects.
#pragma once

#include "sources/sources.h"

#include <functional>
#include <string>

// The one project the IDE has open (Settings.IsProjectOpen); its lists live until it closes.
extern ProjectModel Project;

// What the project asks of the build windows, which depend on it; filled by build and run.
struct ProjectWindowHooks {
  std::function<void()> CloseCompilerOptionsWindow;  // without storing
  std::function<void()> CloseBuildWindow;
  std::function<void(int TargetIndex)> OpenCompilerOptionsForTarget;  // the project form at that target
  // The targets were replaced, or another one became the default: windows that keep a
  // target find it again or close.
  std::function<void()> TargetsChanged;
};
extern ProjectWindowHooks ProjectWindows;

void ConnectProjects();

// ---- Opening and closing
bool LoadProjectFile(const std::string& fileName);
void OpenProjectWithRequester();
// False when the project stays open (busy, a save question cancelled, the file not written).
bool CloseProject(bool atShutdown);
std::string ProjectFolder();  // the folder of the project file, ending in "/"

// ---- Open sources and project files
void LinkSourceToProjectFile(SourceFile& source, ProjectFileEntry* entry);
void UnlinkSourceFromProject(SourceFile& source, bool rescan);
void RefreshProjectFileScan(ProjectFileEntry& entry);
// A closed file with its Scan flag set is scanned as it is on disk; any other
// entry keeps no scan of its own.
void ScanClosedProjectFile(ProjectFileEntry& entry);
void RescanClosedProjectFiles();
void AddSourceToProject();
void RemoveSourceFromProject();
ProjectFileEntry* FindProjectFile(const std::string& fileName);
// A new entry with the flags of an added file (Scan for code files), linked or scanned.
ProjectFileEntry& AppendProjectFile(const std::string& fileName, int32_t scan);
void DeleteProjectFile(ProjectFileEntry& entry);  // unlinked, no rescan

// ---- The project tab
void CreateProjectInfoTab();
void CloseProjectInfoTab();
void RefreshProjectInfo();
void LayoutProjectInfo();  // after the main window placed the source area
void RefreshProjectInfoTexts();  // after a language change
// The targets popup menu's commands, on the selected line of the targets list.
void EditSelectedTarget();
void ToggleSelectedTargetDefault();
void ToggleSelectedTargetEnabled();

// ---- The project panel
void RegisterProjectPanel();
void RefreshProjectPanel();
void StoreProjectPanelStates();
void ShowProjectFilesPopupMenu(int gadget, int ownerWindow);
void ProjectPanelMenuCommand(int menuItem);
void RefreshProjectPanelTexts();  // after a language change

// After a preferences change: the texts of the project tab, panel menu and options window.
void RefreshProjectWindowTexts();

// ---- The project options window
void OpenProjectOptionsWindow(bool isNew);
bool IsProjectOptionsWindowOpen();
void CloseProjectOptionsWindow();
void RefreshProjectOptionsTexts();  // after a language change
// A file added or removed with the Project menu while the window is open goes into its list.
void AddFileToProjectOptionsList(const std::string& fileName);
void RemoveFileFromProjectOptionsList(const std::string& fileName);
