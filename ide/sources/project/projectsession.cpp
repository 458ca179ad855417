// Opening and closing the project, and the links between open sources and the
// project's files: each open source of a project file points to its entry and back.
// The project file is written when the project closes.
#include "project_gui.h"
#include "scanner/scanner.h"

#include "platform/gui/requesters.h"
#include "platform/system/files.h"
#include "shell/commands.h"
#include "shell/mainwindow.h"
#include "shell/shell.h"
#include "shell/utilities.h"

#include <vector>

// Holds the one open project and keeps its entries tied to the open sources through opening,
// editing of the file list and closing. ProjectFileLink in a source and Source in an entry must be
// set and cleared together, which the link and unlink functions do. An entry without an open
// source gets its scan data from disk instead. Closing records the tabs, closes or unlinks the
// sources, saves, and then frees the entries.
ProjectModel Project;
// The hooks may be unset, so they are tested before a call.
ProjectWindowHooks ProjectWindows;

namespace {

// The storage code's host for the open project: the sources' own host, plus what
// opening a project does in the running IDE.
class ProjectHost : public SourcesHost {
 public:
  // Most calls are passed on to this host; the overrides further down act on the running project.
  SourcesHost& base = IdeSourcesHost();
  const Settings& Preferences() override { return base.Preferences(); }
  std::string CompilerVersionText() override { return base.CompilerVersionText(); }
  int64_t GetUniqueID() override { return base.GetUniqueID(); }
  bool IsCommandLineBuild() override { return base.IsCommandLineBuild(); }
  std::string Language(const std::string& group, const std::string& key) override { return base.Language(group, key); }
  bool IsActiveSource(const SourceFile& source) override { return base.IsActiveSource(source); }
  EditorFacts ReadEditorFacts(const SourceFile& source) override { return base.ReadEditorFacts(source); }
  void ShowMessage(const std::string& title, const std::string& text) override { base.ShowMessage(title, text); }
  bool AskYesNo(const std::string& title, const std::string& text) override { return base.AskYesNo(title, text); }
  void PrintLine(const std::string& text) override { base.PrintLine(text); }

  // The leading colons reach the global functions; without them the name would find this class's
  // own method.
  bool CloseProject() override { return ::CloseProject(false); }
  void AddRecentProject(const std::string& file) override { AddRecentSourceFile(file, true); }
  bool OpenSourceFile(const std::string& file) override { return ::OpenSourceFile(file, true) == 1; }
  std::string ChooseFileToOpen(const std::string& title, const std::string& start, const std::string& pattern) override {
    std::vector<std::string> chosen = pl::OpenFileRequester(title, start, pattern);
    // An empty string tells the caller that nothing was chosen.
    return chosen.empty() ? "" : chosen.front();
  }
  void StoreProjectPanelStates(ProjectModel&) override { ::StoreProjectPanelStates(); }
  void ProjectOpened(ProjectModel&) override {
    CreateProjectInfoTab();
    // Linking comes before the rescan: it fills in each entry's Source, and the rescan then skips
    // files that are open. The null entry makes the link function search by file name.
    for (const std::unique_ptr<SourceFile>& source : SourceList)
      if (source.get() != ProjectSource) LinkSourceToProjectFile(*source, nullptr);
    RescanClosedProjectFiles();
    ProjectStateChanged();
  }
};

// Where each project file was last open: its tab position, or 999 when closed.
void RecordOpenFiles() {
  for (ProjectFileEntry& entry : Project.ProjectFiles) {
    if (!entry.Source) {
      // An entry counts as open through its Source link, so this must run before sources are
      // closed or unlinked.
      entry.LastOpen = 0, entry.SortIndex = 999;
      continue;
    }
    entry.LastOpen = 1;
    for (size_t i = 0; i < SourceList.size(); i++)
      if (SourceList[i]->FileName == entry.FileName) {
        // The position counts from zero over the whole source list, so a file in the third tab
        // gets 2.
        entry.SortIndex = int32_t(i);
        break;
      }
  }
}

// Closes the project's open files, asking about each; false when the user cancelled.
bool CloseProjectSources(bool atShutdown) {
  int64_t remembered = ActiveSource ? ActiveSource->ID : 0;
  // IDs are collected instead of pointers, because closing a source ends its life and clears links
  // while the loop is still running.
  std::vector<int64_t> ids;
  for (const ProjectFileEntry& entry : Project.ProjectFiles)
    if (entry.Source) ids.push_back(entry.Source->ID);
  for (int64_t id : ids) {
    SourceFile* source = FindSourceByID(id);
    if (!source) continue;
    // The source that was active is being closed, so there is none to return to afterwards.
    if (id == remembered) remembered = 0;
    // A cancel stops here, and files closed in earlier rounds stay closed. At shutdown the
    // question is skipped.
    if (!atShutdown && AskSaveSource(source) != 1) return false;
    // Looked up again because the source may have gone while the user was being asked.
    if ((source = FindSourceByID(id))) CloseSource(source);
  }
  if (SourceFile* kept = FindSourceByID(remembered)) ChangeActiveSource(kept);
  return true;
}

// Saves the project file; at shutdown a failure is asked about instead of dropped.
bool SaveProjectFile(bool atShutdown) {
  SourcesHost& host = ProjectSourcesHost();
  if (!atShutdown) return SaveProject(Project, true, host);
  // Repeats until the save succeeds or the user answers 2. After 7 a new name can be chosen;
  // cancelling that requester, or any other answer, tries again with the current name.
  while (!SaveProject(Project, false, host)) {
    int answer = ShowMessageRequester("Mallowscript", LanguagePattern("Project", "SaveErrorAtExit", "%filename%",
                                                                      Project.Settings.ProjectFileName), 2);
    if (answer == 2) return true;  // quit anyway
    if (answer == 7) {
      std::string chosen = pl::SaveFileRequester(Language("Project", "TitleSave"), Project.Settings.ProjectFileName,
                                                 Language("Project", "Pattern"));
      if (!chosen.empty()) Project.Settings.ProjectFileName = chosen;
    }
  }
  return true;
}

void FreeProject() {
  // Sources must be unlinked before this, or their ProjectFileLink would point to freed entries.
  Project.ProjectFiles.clear();
  Project.ProjectTargets.clear();
  Project.DefaultTarget = nullptr;
  ProjectLogLines.Lines.clear();
}

bool IsSameProjectFile(const std::string& a, const std::string& b) { return IsSameFile(a, b); }

}  // namespace

SourcesHost& ProjectSourcesHost() {
  // Built on the first call, so IdeSourcesHost is not needed while the program's globals are still
  // being initialised.
  static ProjectHost host;
  return host;
}

void ProjectStateChanged() {
  RefreshProjectInfo();
  RefreshProjectPanel();
  UpdateSourceMenuStates();
  UpdateMainWindowTitle();
  // The states are updated after the menu is rebuilt, so they apply to the new one.
  CreateMainMenu();
  UpdateMenuStates();
}

std::string ProjectFolder() { return paths::FolderOf(Project.Settings.ProjectFileName); }

bool LoadProjectFile(const std::string& fileName) { return LoadProject(Project, fileName, ProjectSourcesHost()); }

void OpenProjectWithRequester() {
  if (Project.ProjectBusy || IsNewProjectWindowOpen()) return;
  // The requester starts in the open project's folder, else in that of the active source if it has
  // a name, else in the preferred source directory.
  std::string start = Prefs.Global.SourceDirectory;
  if (Project.Settings.IsProjectOpen) start = ProjectFolder();
  else if (ActiveSource && !ActiveSource->FileName.empty()) start = paths::FolderOf(ActiveSource->FileName);
  std::vector<std::string> chosen =
      pl::OpenFileRequester(Language("Project", "TitleOpen"), start, Language("Project", "Pattern"));
  if (!chosen.empty()) LoadProjectFile(chosen.front());
}

bool CloseProject(bool atShutdown) {
  // A project in the middle of an operation refuses to close, except at shutdown. With no project
  // open the answer is true, so callers can go on.
  if (Project.ProjectBusy && !atShutdown) return false;
  if (!Project.Settings.IsProjectOpen) return true;
  // Keeps a second close or open from starting while the questions below are on screen; each
  // return after this point must clear it again.
  Project.ProjectBusy = 1;
  if (IsProjectOptionsWindowOpen()) CloseProjectOptionsWindow();
  if (ActiveSource && ActiveSource->ProjectFileLink && ProjectWindows.CloseCompilerOptionsWindow)
    ProjectWindows.CloseCompilerOptionsWindow();
  if (ProjectWindows.CloseBuildWindow) ProjectWindows.CloseBuildWindow();
  // Needs the links that the following steps remove, and has to be done before the save so that
  // the positions can be written.
  RecordOpenFiles();
  if (Project.Settings.ProjectCloseFiles && !CloseProjectSources(atShutdown)) {
    Project.ProjectBusy = 0;
    return false;
  }
  for (const std::unique_ptr<SourceFile>& source : SourceList)
    if (source.get() != ProjectSource) UnlinkSourceFromProject(*source, false);
  if (!SaveProjectFile(atShutdown)) {
    Project.ProjectBusy = 0;
    return false;
  }
  FreeProject();
  CloseProjectInfoTab();
  // Cleared before ProjectStateChanged, so that the displays are refreshed for a closed project.
  Project.Settings.IsProjectOpen = 0;
  if (!atShutdown) ProjectStateChanged();
  Project.ProjectBusy = 0;
  return true;
}

ProjectFileEntry* FindProjectFile(const std::string& fileName) {
  // Names are compared with IsSameFile rather than as plain text, and the first match wins.
  for (ProjectFileEntry& entry : Project.ProjectFiles)
    if (IsSameProjectFile(entry.FileName, fileName)) return &entry;
  return nullptr;
}

void LinkSourceToProjectFile(SourceFile& source, ProjectFileEntry* entry) {
  // A source without a file name cannot match an entry, and the project's own tab is never linked.
  if (source.FileName.empty() || &source == ProjectSource || !Project.Settings.IsProjectOpen) return;
  if (!entry) entry = FindProjectFile(source.FileName);
  // The earlier entry loses its open source and is scanned from disk instead. This also happens
  // when no new entry was found, which leaves the source unlinked.
  if (source.ProjectFileLink && source.ProjectFileLink != entry) UnlinkSourceFromProject(source, true);
  if (!entry) return;
  source.ProjectFileLink = entry;
  entry->Source = &source;
  entry->ScanData.reset();  // the open source's own scan serves now
  UpdateSourceTab(&source);
  if (&source == ActiveSource) UpdateSourceMenuStates(), UpdateMainWindowTitle();
}

void UnlinkSourceFromProject(SourceFile& source, bool rescan) {
  ProjectFileEntry* entry = source.ProjectFileLink;
  if (!entry) return;
  // Both sides are cleared before the rescan, which would skip the entry while Source is still
  // set.
  entry->Source = nullptr;
  source.ProjectFileLink = nullptr;
  UpdateSourceTab(&source);
  if (&source == ActiveSource) UpdateSourceMenuStates(), UpdateMainWindowTitle();
  if (rescan) ScanClosedProjectFile(*entry);
}

void ScanClosedProjectFile(ProjectFileEntry& entry) {
  // Old data is dropped first, so an entry that is open or has Scan 0 ends up with none.
  entry.ScanData.reset();
  if (entry.Source || !entry.Scan) return;
  entry.ScanData = std::make_shared<SourceScanData>();
  ScanFileOnDisk(entry.FileName, *entry.ScanData);
}

void RescanClosedProjectFiles() {
  for (ProjectFileEntry& entry : Project.ProjectFiles) ScanClosedProjectFile(entry);
}

void RefreshProjectFileScan(ProjectFileEntry& entry) {
  entry.ScanData.reset();
  // Open files are found by name here, so this also works for an entry that has not been linked
  // yet.
  SourceFile* open = FindSourceByFileName(entry.FileName);
  if (!open) {
    entry.Source = nullptr;
    return ScanClosedProjectFile(entry);
  }
  // A source belongs to one entry at a time: it is taken from the other one, which gets a disk
  // scan, and then linked to this one. If it is already linked to this entry, nothing more
  // happens.
  if (open->ProjectFileLink && open->ProjectFileLink != &entry) UnlinkSourceFromProject(*open, true);
  if (!open->ProjectFileLink) LinkSourceToProjectFile(*open, &entry);
}

ProjectFileEntry& AppendProjectFile(const std::string& fileName, int32_t scan) {
  // Duplicates are not checked here: AddFilesWithRequester looks the name up first, and
  // AddSourceToProject refuses a source that is already linked. Callers also refresh the displays.
  ProjectFileEntry& entry = Project.ProjectFiles.emplace_back();
  entry.FileName = fileName;
  entry.Scan = scan, entry.Panel = 1, entry.Warn = 1;
  // Name and Scan must be set by now, because this looks for an open source by name and otherwise
  // scans the file if Scan is not 0.
  RefreshProjectFileScan(entry);
  return entry;
}

void DeleteProjectFile(ProjectFileEntry& entry) {
  // The source would otherwise keep a pointer to the removed entry.
  if (entry.Source) UnlinkSourceFromProject(*entry.Source, false);
  // Comparing addresses removes exactly this entry, even if another has the same name. The
  // caller's reference is invalid afterwards.
  Project.ProjectFiles.remove_if([&entry](const ProjectFileEntry& e) { return &e == &entry; });
}

void AddSourceToProject() {
  if (!Project.Settings.IsProjectOpen || !ActiveSource || ActiveSource == ProjectSource || ActiveSource->ProjectFileLink)
    return;
  // A new source needs a file name before it can become an entry; a result of 0 or less from
  // saving ends the command.
  if (ActiveSource->FileName.empty() && SaveSourceAs() <= 0) return;
  // While the options window is open, the file goes to that window's list and the project's
  // entries are not changed here.
  if (IsProjectOptionsWindowOpen()) return AddFileToProjectOptionsList(ActiveSource->FileName);
  AppendProjectFile(ActiveSource->FileName, 1);
  UpdateSourceMenuStates();
  RefreshProjectInfo();
  RefreshProjectPanel();
}

void RemoveSourceFromProject() {
  if (!Project.Settings.IsProjectOpen || !ActiveSource || ActiveSource == ProjectSource || !ActiveSource->ProjectFileLink)
    return;
  if (IsProjectOptionsWindowOpen()) return RemoveFileFromProjectOptionsList(ActiveSource->FileName);
  // This also clears the active source's link, so the menu states updated next already see it as
  // outside the project.
  DeleteProjectFile(*ActiveSource->ProjectFileLink);
  UpdateSourceMenuStates();
  RefreshProjectInfo();
  RefreshProjectPanel();
}
