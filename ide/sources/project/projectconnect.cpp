// How the open project joins the running IDE: the shell's services for opening and
// closing projects, the Project menu's commands, the target menus, the project tab's
// events and layout, and the sources' reports of files opened, saved and closed.
#include "project_gui.h"
#include "editor/editor.h"
#include "scanner/scanner.h"

#include "shell/commands.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "shell/shell.h"

namespace {

bool IsProjectInfoGadget(int gadget) {
  return gadget >= GADGET_ProjectInfo && gadget <= GADGET_ProjectInfo_OpenCompilerOptions;
}

// The target of that index becomes the only default.
void SetDefaultTarget(int index) {
  int i = 0;
  for (CompileTarget& target : Project.ProjectTargets) {
    target.IsDefault = i == index;
    if (i++ == index) Project.DefaultTarget = &target;
  }
  RefreshProjectInfo();
  if (ProjectWindows.TargetsChanged) ProjectWindows.TargetsChanged();
}

void ConnectServices() {
  Services.IsProjectFile = [](const std::string& file) { return IsProjectFile(file); };
  Services.LoadProject = LoadProjectFile;
  Services.IsProjectOpen = [] { return Project.Settings.IsProjectOpen != 0; };
  Services.ProjectFileName = [] { return Project.Settings.ProjectFileName; };
  Services.CloseProjectAtShutdown = [] { CloseProject(true); };
  // The project's name comes first in the title while its tab or one of its files is shown.
  auto fileSuffix = Services.WindowTitleSuffix;
  Services.WindowTitleSuffix = [fileSuffix] {
    bool isProjectShown = Project.Settings.IsProjectOpen && ActiveSource &&
                          (ActiveSource == ProjectSource || ActiveSource->ProjectFileLink);
    return (isProjectShown ? " - " + Project.Settings.ProjectName : std::string()) + (fileSuffix ? fileSuffix() : std::string());
  };
  auto layout = Services.LayoutActiveSource;
  Services.LayoutActiveSource = [layout](int tabHeight) {
    if (layout) layout(tabHeight);
    LayoutProjectInfo();
  };
  auto gadgetEvent = Dispatch.MainWindowGadgetEvent;
  Dispatch.MainWindowGadgetEvent = [gadgetEvent](const WindowEvent& event) {
    if (IsProjectInfoGadget(event.Gadget)) ProjectInfoEvent(event);
    else if (gadgetEvent) gadgetEvent(event);
  };
}

void ConnectCommands() {
  Commands.OpenProjectOptionsWindow = OpenProjectOptionsWindow;
  Commands.OpenProjectWithRequester = OpenProjectWithRequester;
  Commands.CloseProject = [] { CloseProject(false); };
  Commands.AddSourceToProject = AddSourceToProject;
  Commands.RemoveSourceFromProject = RemoveSourceFromProject;
  Commands.OpenProjectFolder = [] { ProjectPanelMenuCommand(782); };
  Commands.ProjectPanelMenuCommand = ProjectPanelMenuCommand;
  Commands.SetDefaultTarget = SetDefaultTarget;
  Commands.EditSelectedTarget = EditSelectedTarget;
  Commands.ToggleSelectedTargetDefault = ToggleSelectedTargetDefault;
  Commands.ToggleSelectedTargetEnabled = ToggleSelectedTargetEnabled;
  MenuLists.ProjectTargets = [] {
    std::vector<std::pair<std::string, bool>> targets;
    if (Project.Settings.IsProjectOpen)
      for (const CompileTarget& target : Project.ProjectTargets) targets.emplace_back(target.Name, target.IsDefault != 0);
    return targets;
  };
}

void ConnectSourceReports() {
  ProjectLinks.Named = [](SourceFile& source) { LinkSourceToProjectFile(source, nullptr); };
  ProjectLinks.Closing = [](SourceFile& source) { UnlinkSourceFromProject(source, true); };
  ProjectLinks.ActiveChanged = LayoutProjectInfo;
  ProjectLinks.ProjectTabClosing = [] {
    if (ShowMessageRequester("Mallowscript", Language("Project", "ReallyClose"), 1) == 6) CloseProject(false);
  };
  // What auto-complete, quick help and the jumps read of the project's files:
  // an open file's own scan, a closed one's scan from disk.
  EditorEvents.ProjectFileScans = [] {
    static std::vector<ProjectFileScan> scans;
    scans.clear();
    for (ProjectFileEntry& entry : Project.ProjectFiles) {
      ScanSource* open = entry.Source ? ScanSourceOf(*entry.Source) : nullptr;
      if (open || entry.ScanData) scans.push_back({entry.FileName, open, open ? nullptr : entry.ScanData.get()});
    }
    std::vector<ProjectFileScan*> list;
    for (ProjectFileScan& scan : scans) list.push_back(&scan);
    return list;
  };
}

}  // namespace

void RefreshProjectWindowTexts() {
  RefreshProjectInfoTexts();
  RefreshProjectPanelTexts();
  RefreshProjectOptionsTexts();
}

void ConnectProjects() {
  ConnectServices();
  ConnectCommands();
  ConnectSourceReports();
  auto previous = Services.CreateSubsystemTables;  // the tool records are built at start-up
  Services.CreateSubsystemTables = [previous] {
    if (previous) previous();
    RegisterProjectPanel();
  };
}
