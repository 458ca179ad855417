// The project options window: creating a new project, and editing the open project's
// settings and file list. All changes go to working copies and reach the project only
// on OK; the explorer's folder and pattern change at once.
#include "project_gui.h"

#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/requesters.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "shell/commands.h"
#include "shell/dialogwindows.h"
#include "shell/mainwindow.h"
#include "shell/shell.h"
#include "shell/utilities.h"
#include "tools/tools.h"

#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <system_error>

namespace {

// The working copy of one line of the file list.
struct ProjectFileEdit {
  // The list shows this name relative to BaseFolder, so the name kept here, not the text of the
  // line, identifies the file.
  std::string FileName;
  // UpdateFileButtons and SetSelectedFlags reach these through member pointers, one per flag box;
  // CopyProjectFileFields moves them to and from the project's entries.
  int32_t Load = 0, Scan = 0, Panel = 0, Warn = 0;
};

// Null means closed. CloseProjectOptionsWindow clears it before the dialog goes, so code that runs
// during the closing already finds no window.
DialogWindow* Window = nullptr;       // the open window
bool IsNew = false;                   // it creates a new project
std::string NewProjectFileName;       // normalised name chosen for a new project
// The lines of the list gadget store the addresses of these elements. A std::list keeps them valid
// while others are added or removed; a vector would move them.
std::list<ProjectFileEdit> FileEdits; // the file list being edited

constexpr int MaxFolderDepth = 32;    // how deep adding a folder goes
std::map<int, int> FlagBoxStates;     // what each file flag box was last set to show

// Programmatic changes of a flag box go through here, so that SetSelectedFlags can tell a click,
// where box and record differ, from a state the code has set itself.
void ShowFlagBox(int box, int state) {
  pl::SetGadgetState(box, state);
  FlagBoxStates[box] = state;
}

std::string ProjectText(const char* key) { return Language("Project", key); }

// In new mode this follows the chosen file name, so a change of that name makes the relative names
// in the list stale until ShowRelativeNames runs.
std::string BaseFolder() { return paths::FolderOf(IsNew ? NewProjectFileName : Project.Settings.ProjectFileName); }

std::string Trimmed(int gadget) { return settings_text::Trim(pl::GetGadgetText(gadget)); }

// The stored path may lack its final "/" because the path box is taken over as typed; comparisons
// and the pattern appended to it need the slash.
std::string ExplorerFolder() {
  std::string folder = Project.Settings.ProjectExplorerPath;
  if (!folder.ends_with("/")) folder += "/";
  return folder;
}

// The path box is left as it is: the user may be typing in it.
void ShowFolderInExplorer() {
  pl::SetGadgetText(GADGET_Project_Explorer, ExplorerFolder() + ExplorerPatternOf(Project.Settings.ProjectExplorerPattern));
}

void ShowExplorerFolder() {
  ShowFolderInExplorer();
  pl::SetGadgetText(GADGET_Project_ExplorerCombo, ExplorerFolder());
}

// The pattern box holds the explorer tool's entries.
void FillExplorer() {
  // The pattern box has to be filled first: its item count is the upper limit for the stored index
  // below. An index outside the list falls back to 0, and a folder that no longer exists to the
  // home directory.
  FillExplorerPatternCombos();
  int& pattern = Project.Settings.ProjectExplorerPattern;
  if (pattern < 0 || pattern >= pl::CountGadgetItems(GADGET_Project_ExplorerPattern)) pattern = 0;
  pl::SetGadgetState(GADGET_Project_ExplorerPattern, pattern);
  if (!pl::IsDirectory(Project.Settings.ProjectExplorerPath)) Project.Settings.ProjectExplorerPath = pl::HomeDirectory();
  ShowExplorerFolder();
  Window->DialogWindowSizeUpdate();  // room for the longest pattern
}

// Finds a line by the address in its item data, so it works whatever text the line shows. Gives -1
// when the edit has no line.
int LineOf(const ProjectFileEdit* edit) {
  for (int line = 0; line < pl::CountGadgetItems(GADGET_Project_FileList); line++)
    if (pl::GetGadgetItemData(GADGET_Project_FileList, line) == reinterpret_cast<intptr_t>(edit)) return line;
  return -1;
}

ProjectFileEdit* EditOfLine(int line) {
  return reinterpret_cast<ProjectFileEdit*>(pl::GetGadgetItemData(GADGET_Project_FileList, line));
}

bool IsLineSelected(int line) { return pl::GetGadgetItemState(GADGET_Project_FileList, line) & pl::ItemSelected; }

// The caller passes an element of FileEdits, never a local copy, since its address stays in the
// line. IsNew must already be right, as BaseFolder depends on it.
void AddLine(ProjectFileEdit& edit, bool select) {
  int line = pl::AddGadgetItem(GADGET_Project_FileList, -1, CreateRelativePath(BaseFolder(), edit.FileName));
  pl::SetGadgetItemData(GADGET_Project_FileList, line, reinterpret_cast<intptr_t>(&edit));
  if (select) pl::SetGadgetItemState(GADGET_Project_FileList, line, pl::ItemSelected);
}

void ShowRelativeNames() {
  for (int line = 0; line < pl::CountGadgetItems(GADGET_Project_FileList); line++)
    pl::SetGadgetItemText(GADGET_Project_FileList, line, CreateRelativePath(BaseFolder(), EditOfLine(line)->FileName));
}

// Brings the buttons and flag boxes in line with both selections. It has to run after every change
// of lines or selection, because the click handlers rely on the box states recorded here.
void UpdateFileButtons() {
  bool explorerSelection = false;
  // The ".." entry does not count as a selection, matching SelectedExplorerFiles, which leaves it
  // out.
  for (int item = 0; item < pl::CountGadgetItems(GADGET_Project_Explorer); item++)
    if ((pl::GetGadgetItemState(GADGET_Project_Explorer, item) & pl::ItemSelected) &&
        pl::GetGadgetItemText(GADGET_Project_Explorer, item) != "..")
      explorerSelection = true;
  pl::DisableGadget(GADGET_Project_AddFile, !explorerSelection);
  std::vector<ProjectFileEdit*> selected;
  for (int line = 0; line < pl::CountGadgetItems(GADGET_Project_FileList); line++)
    if (IsLineSelected(line)) selected.push_back(EditOfLine(line));
  const std::pair<int, int32_t ProjectFileEdit::*> boxes[] = {{GADGET_Project_FileLoad, &ProjectFileEdit::Load},
                                                              {GADGET_Project_FileScan, &ProjectFileEdit::Scan},
                                                              {GADGET_Project_FileWarn, &ProjectFileEdit::Warn},
                                                              {GADGET_Project_FilePanel, &ProjectFileEdit::Panel}};
  for (const auto& [box, field] : boxes) {
    int state = pl::StateUnchecked;
    if (!selected.empty()) {
      state = selected.front()->*field ? pl::StateChecked : pl::StateUnchecked;
      // Each selected line is compared with the first. With Scan values 1, 1, 0 the box starts as
      // checked and the third line turns it to the mixed state.
      for (ProjectFileEdit* edit : selected)
        if (edit->*field != selected.front()->*field) state = pl::StateInbetween;
    }
    ShowFlagBox(box, state);
    pl::DisableGadget(box, selected.empty());
  }
  pl::DisableGadget(GADGET_Project_RemoveFile, selected.empty());
  pl::DisableGadget(GADGET_Project_ViewFile, selected.empty() || IsNew);
}

// Sets the new project's file name and refreshes the names shown relative to it. A file part
// without a dot gets the extension: "demo" becomes "demo.mwp", while "demo.v2" stays as it is. The
// completed name is written back to the box, so a later comparison of box and name finds them
// equal.
void SetNewProjectFileName(const std::string& fileName) {
  if (fileName.empty()) {
    NewProjectFileName.clear();
  } else {
    std::string name = fileName;
    if (paths::FilePart(name).find('.') == std::string::npos) name += ".mwp";
    NewProjectFileName = ResolveRelativePath(std::filesystem::current_path().string(), name);
    if (pl::GetGadgetText(GADGET_Project_File) != NewProjectFileName) pl::SetGadgetText(GADGET_Project_File, NewProjectFileName);
  }
  ShowRelativeNames();
}

// Asks about a folder and its sub-folders; false when the user cancelled the whole add.
// Links into folders are not followed, and the walk stops at a fixed depth.
bool AddDirectoryFiles(int depth, const std::string& folder, std::vector<std::string>& names) {
  int answer = ShowMessageRequester(ProjectText("Title"), ProjectText("AddDirectory") + "\n" + folder, 2);
  // Answer 7 skips this folder with its sub-folders but lets the walk go on, hence true; an answer
  // other than 6 or 7 ends the whole add.
  if (answer == 7) return true;
  if (answer != 6) return false;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
    std::string name = item.path().filename().string();
    bool isLink = item.is_symlink(error);
    if (item.is_directory(error) && !isLink) {
      // The first folder has depth 0, so folders down to depth 31 are read and deeper ones are
      // left out without a question.
      if (depth + 1 >= MaxFolderDepth) continue;
      if (!AddDirectoryFiles(depth + 1, folder + name + "/", names)) return false;
    } else if (!item.is_directory(error)) {
      names.push_back(folder + name);
    }
  }
  return true;
}

ProjectFileEdit* FindEdit(const std::string& fileName) {
  for (ProjectFileEdit& edit : FileEdits)
    if (IsSameFile(edit.FileName, fileName)) return &edit;
  return nullptr;
}

// Takes names separated by line feeds, as they come from the explorer selection, the file
// requester and a drop. Names are collected first and FileEdits grows only at the end, so a
// cancelled question adds nothing. The old selection is cleared so that the files named here end
// up as the selected ones.
void AddFiles(const std::string& fileList) {
  for (int line = 0; line < pl::CountGadgetItems(GADGET_Project_FileList); line++)
    pl::SetGadgetItemState(GADGET_Project_FileList, line, 0);
  std::vector<std::string> names;
  size_t start = 0;
  // With "a\nb" the passes start at 0 and 2, and the next start, 4, is beyond size 3. An empty
  // list makes one pass with an empty name, which is skipped.
  while (start <= fileList.size()) {
    size_t end = fileList.find('\n', start);
    if (end == std::string::npos) end = fileList.size();
    std::string name = settings_text::Trim(fileList.substr(start, end - start));
    start = end + 1;
    if (name.empty()) continue;
    if (pl::IsDirectory(name)) {
      if (!name.ends_with("/")) name += "/";
      if (!AddDirectoryFiles(0, name, names)) return UpdateFileButtons();
    } else {
      names.push_back(name);
    }
  }
  // Names already in the list are dropped from the add, but their lines are selected so that the
  // user sees where they are. They therefore do not count towards the question about many files.
  std::erase_if(names, [](const std::string& name) {
    ProjectFileEdit* listed = FindEdit(name);
    if (listed && LineOf(listed) >= 0) pl::SetGadgetItemState(GADGET_Project_FileList, LineOf(listed), pl::ItemSelected);
    return listed != nullptr;
  });
  if (names.empty()) return UpdateFileButtons();
  // Exactly 50 new files go in without a question, 51 ask.
  if (names.size() > 50 &&
      ShowMessageRequester(ProjectText("Title"), LanguagePattern("Project", "AddManyFiles", "%filecount%", std::to_string(names.size())), 1) != 6)
    return UpdateFileButtons();
  for (const std::string& name : names) {
    ProjectFileEdit& edit = FileEdits.emplace_back();
    edit.FileName = paths::Normalize(name);
    // Load stays 0, so an added file does not get that flag until the user sets it; Scan depends
    // on whether the name is that of a code file.
    edit.Scan = IdeSourcesHost().IsCodeFileName(name), edit.Panel = 1, edit.Warn = 1;
    AddLine(edit, true);
  }
  UpdateFileButtons();
}

// Builds the list that AddFiles splits again: one full name per line feed, with none after the
// last. Folders are marked by a final "/".
std::string SelectedExplorerFiles() {
  std::string folder = pl::GetGadgetText(GADGET_Project_Explorer), files;   // the folder listed, with its "/"
  for (int item = 0; item < pl::CountGadgetItems(GADGET_Project_Explorer); item++) {
    std::string name = pl::GetGadgetItemText(GADGET_Project_Explorer, item);
    if (!(pl::GetGadgetItemState(GADGET_Project_Explorer, item) & pl::ItemSelected) || name == "..") continue;
    bool isFolder = pl::GetGadgetItemData(GADGET_Project_Explorer, item) == 1;
    files += folder + name + (isFolder && !name.ends_with("/") ? "/" : "") + "\n";
  }
  if (!files.empty()) files.pop_back();
  return files;
}

void RemoveSelectedLines() {
  // Goes from the last line to the first, because removing a line shifts the ones after it. The
  // edit is read before its line goes, since the line's item data is the way to it.
  for (int line = pl::CountGadgetItems(GADGET_Project_FileList) - 1; line >= 0; line--) {
    if (!IsLineSelected(line)) continue;
    ProjectFileEdit* edit = EditOfLine(line);
    pl::RemoveGadgetItem(GADGET_Project_FileList, line);
    // Compares addresses rather than names, so exactly the element behind the removed line is
    // erased.
    FileEdits.remove_if([edit](const ProjectFileEdit& e) { return &e == edit; });
  }
  UpdateFileButtons();
}

std::string FileRequesterFolder() {
  if (!IsNew) return ProjectFolder();
  return NewProjectFileName.empty() ? Prefs.Global.SourceDirectory : paths::FolderOf(NewProjectFileName);
}

void NewFile() {
  int pattern = Prefs.Global.LastFilePattern;
  std::string name = pl::SaveFileRequester(Language("FileStuff", "SaveFileTitle"), FileRequesterFolder(),
                                           Language("FileStuff", "Pattern"), pattern, &pattern);
  if (name.empty()) return;
  Prefs.Global.LastFilePattern = pattern;
  // The pattern picked in the requester decides the extension of a name without a dot: index 2
  // gives ".mwi", any other ".mw".
  if (paths::FilePart(name).find('.') == std::string::npos) name += pattern == 2 ? ".mwi" : ".mw";
  if (pl::FileSize(name) >= 0 &&
      ShowMessageRequester("Mallowscript", Language("FileStuff", "FileExists") + "\n" + Language("FileStuff", "OverWrite"), 1) != 6)
    return;
  // Creates the file empty, or empties the one the user agreed to overwrite. The temporary stream
  // is closed again before OpenSourceFile reads the file.
  if (!std::ofstream(name, std::ios::binary | std::ios::trunc))
    return void(ShowMessageRequester("Mallowscript", Language("FileStuff", "CreateError"), 0));
  // The file joins the list only when it could be opened in a tab.
  if (OpenSourceFile(name, true)) AddFiles(name);
}

void OpenFiles() {
  int pattern = Prefs.Global.LastFilePattern;
  std::vector<std::string> chosen = pl::OpenFileRequester(Language("FileStuff", "OpenFileTitle"), FileRequesterFolder(),
                                                          Language("FileStuff", "Pattern"), pattern, true, &pattern);
  if (chosen.empty()) return;
  Prefs.Global.LastFilePattern = pattern;
  std::string list;
  // The separator goes before each name but the first, giving the form AddFiles expects.
  for (const std::string& file : chosen) list += (list.empty() ? "" : "\n") + file;
  AddFiles(list);
}

// A click sets the flag of every selected line, or clears it when all had it. The box's
// own three-state cycle is not followed: it would lead to the mixed state, which no line
// can take, and from checked never back to unchecked. A click may be reported twice;
// the second finds the box as it was left.
void SetSelectedFlags(int box, int32_t ProjectFileEdit::*field) {
  int& shown = FlagBoxStates[box];
  // After a handled click ShowFlagBox has made box and record equal, so a repeated report stops
  // here instead of toggling the flags back.
  if (pl::GetGadgetState(box) == shown) return;
  // Both the unchecked and the mixed state lead to 1, and only the checked one to 0. With lines at
  // 1 and 0 the first click sets both to 1 and the next clears both.
  int32_t value = shown != pl::StateChecked;
  for (int line = 0; line < pl::CountGadgetItems(GADGET_Project_FileList); line++)
    if (IsLineSelected(line)) EditOfLine(line)->*field = value;
  ShowFlagBox(box, value ? pl::StateChecked : pl::StateUnchecked);
}

void ChooseProjectFile() {
  std::string file = pl::GetGadgetText(GADGET_Project_File);
  // A name typed so far is where the requester starts; cancelling it leaves the box and the chosen
  // name as they were.
  if (!file.empty()) file = ResolveRelativePath(std::filesystem::current_path().string(), file);
  std::string chosen = pl::SaveFileRequester(ProjectText("TitleSave"), file, ProjectText("Pattern"));
  if (!chosen.empty()) SetNewProjectFileName(chosen);
}

// The file list taken over by the project: entries without a line go, the others take
// the flags of their line, new lines become entries.
void TakeOverFileList() {
  // The entries to delete are gathered first, because deleting them inside the loop over
  // ProjectFiles would remove elements from the list being walked.
  std::vector<ProjectFileEntry*> gone;
  for (ProjectFileEntry& entry : Project.ProjectFiles)
    if (!FindEdit(entry.FileName)) gone.push_back(&entry);
  for (ProjectFileEntry* entry : gone) DeleteProjectFile(*entry);
  for (const ProjectFileEdit& edit : FileEdits) {
    // Existing entries are updated in place rather than replaced, which keeps what they hold
    // beyond the edited fields, such as the link to an open source.
    ProjectFileEntry* entry = FindProjectFile(edit.FileName);
    if (!entry) entry = &Project.ProjectFiles.emplace_back();
    CopyProjectFileFields(edit, *entry);
    // Runs after the copy, since whether a file is scanned depends on the flags just taken over.
    RefreshProjectFileScan(*entry);
  }
  FileEdits.clear();
}

// Settles the file name and checks that the file can be written, before any project state changes.
// False means the user has to answer again and nothing was opened.
bool CreateNewProjectFile() {
  // Text typed into the box is otherwise taken over only on an event of the panel, so OK pressed
  // right after typing has to fetch it here.
  if (pl::GetGadgetText(GADGET_Project_File) != NewProjectFileName) SetNewProjectFileName(pl::GetGadgetText(GADGET_Project_File));
  if (NewProjectFileName.empty()) {
    ShowMessageRequester(ProjectText("Title"), ProjectText("NeedFile"), 0);
    return false;
  }
  if (pl::FileSize(NewProjectFileName) >= 0 &&
      ShowMessageRequester(ProjectText("TitleNew"), Language("FileStuff", "FileExists") + "\n" + Language("FileStuff", "OverWrite"), 1) != 6)
    return false;
  // Append mode tests whether the file can be created and written without emptying an existing
  // one; the content is written later by SaveProject.
  if (!std::ofstream(NewProjectFileName, std::ios::binary | std::ios::app)) {
    ShowMessageRequester(ProjectText("TitleNew"), ProjectText("SaveError"), 0);
    return false;
  }
  return true;
}

// Resets what a former project may have left in the shared Project. The explorer's folder and
// pattern are not touched, because FillNewMode set them and the user may have changed them since.
void OpenNewProject() {
  ProjectSettings& s = Project.Settings;
  s.IsProjectOpen = 1;
  s.ProjectFileName = NewProjectFileName;
  s.ProjectShowLog = 1;
  s.ProjectLastOpenDate = 0;
  s.ProjectLastOpenHost = s.ProjectLastOpenUser = s.ProjectCreator = "";
  Project.ProjectTargets.clear();
  Project.ProjectFiles.clear();
  // This pointer refers to an element of ProjectTargets, which was just cleared. PressOk has
  // EnsureDefaultTarget run before the project is saved.
  Project.DefaultTarget = nullptr;
  ProjectLogLines.Lines.clear();
  // The tab has to exist before it is activated: ChangeActiveSource takes null as a request for
  // the current source.
  CreateProjectInfoTab();
  ChangeActiveSource(ProjectSource);
}

// The position in this array is the stored mode, so its order must match the one in
// FillOptionsMode. With none of the four set the answer is 4, the option that loads nothing.
int CheckedOpenMode() {
  const int options[] = {GADGET_Project_OpenLoadLast, GADGET_Project_OpenLoadAll, GADGET_Project_OpenLoadDefault,
                         GADGET_Project_OpenLoadMain};
  for (int mode = 0; mode < 4; mode++)
    if (pl::GetGadgetState(options[mode])) return mode;
  return 4;
}

// Applies the window to the project. The checks that can stop it come first: the name, then for a
// new project its file, so a missing name leaves no file behind. After them come the settings, the
// file list and the save, in that order, because SaveProject writes what the steps before it
// stored.
void PressOk() {
  std::string name = Trimmed(GADGET_Project_Name);
  if (name.empty()) return void(ShowMessageRequester(ProjectText("Title"), ProjectText("NeedName"), 0));
  if (IsNew && !CreateNewProjectFile()) return;
  ProjectSettings& s = Project.Settings;
  std::string oldName = s.ProjectName;
  // Stored before OpenNewProject, which activates the project tab; the main window's title shows
  // this name.
  s.ProjectName = name;
  if (IsNew) OpenNewProject();
  else if (name != oldName && ProjectSource)
    SetSourceTabText(SourceIndex(ProjectSource), ProjectText("TabTitle") + " [" + s.ProjectName + "]");
  s.ProjectComments = pl::GetGadgetText(GADGET_Project_Comments);
  // Needs ProjectFileName, which OpenNewProject sets for a new project. Clearing the box removes
  // the default only when it was this project; another project chosen as default is kept.
  if (pl::GetGadgetState(GADGET_Project_SetDefault)) Prefs.DefaultProject = s.ProjectFileName;
  else if (IsSameFile(Prefs.DefaultProject, s.ProjectFileName)) Prefs.DefaultProject.clear();
  s.ProjectCloseFiles = pl::GetGadgetState(GADGET_Project_CloseAllFiles) != 0;
  s.ProjectOpenMode = CheckedOpenMode();
  TakeOverFileList();
  EnsureDefaultTarget(Project, ProjectSourcesHost());
  if (SaveProject(Project, true, ProjectSourcesHost())) {
    AddRecentSourceFile(s.ProjectFileName, true);
    CloseProjectOptionsWindow();
  }
  ProjectStateChanged();
}

void FillOptionsMode() {
  const ProjectSettings& s = Project.Settings;
  pl::SetGadgetText(GADGET_Project_FileStatic, s.ProjectFileName);
  pl::SetGadgetText(GADGET_Project_Name, s.ProjectName);
  pl::SetGadgetText(GADGET_Project_Comments, s.ProjectComments);
  pl::SetGadgetState(GADGET_Project_SetDefault, IsSameFile(s.ProjectFileName, Prefs.DefaultProject));
  pl::SetGadgetState(GADGET_Project_CloseAllFiles, s.ProjectCloseFiles);
  const int options[] = {GADGET_Project_OpenLoadLast, GADGET_Project_OpenLoadAll, GADGET_Project_OpenLoadDefault,
                         GADGET_Project_OpenLoadMain, GADGET_Project_OpenLoadNone};
  // Modes 0 to 3 pick their own option; any other stored value, 4 or -1 for example, picks the
  // last one.
  pl::SetGadgetState(options[s.ProjectOpenMode >= 0 && s.ProjectOpenMode <= 3 ? s.ProjectOpenMode : 4], 1);
  FileEdits.clear();
  for (const ProjectFileEntry& entry : Project.ProjectFiles) {
    ProjectFileEdit& edit = FileEdits.emplace_back();
    // The list works on copies, so Cancel can simply drop them and leave the project's entries
    // unchanged.
    CopyProjectFileFields(entry, edit);
    AddLine(edit, false);
  }
}

void FillNewMode() {
  pl::SetWindowTitle(WINDOW_ProjectOptions, ProjectText("TitleNew"));
  pl::SetGadgetText(GADGET_Project_Ok, ProjectText("CreateProject"));
  for (int gadget : {GADGET_Project_OpenOptions, GADGET_Project_FileStatic}) pl::HideGadget(gadget, true);
  for (int gadget : {GADGET_Project_File, GADGET_Project_ChooseFile}) pl::HideGadget(gadget, false);
  // A name left from an earlier new project would otherwise still serve as the base of the
  // relative names.
  NewProjectFileName.clear();
  pl::SetGadgetText(GADGET_Project_File, "");
  pl::SetGadgetText(GADGET_Project_Name, ProjectText("DefaultName"));
  pl::SetGadgetState(GADGET_Project_CloseAllFiles, 1);
  pl::SetGadgetState(GADGET_Project_OpenLoadLast, 1);
  // These go straight into the shared settings, which is possible because OpenProjectOptionsWindow
  // closed the open project first. FillExplorer reads them afterwards.
  Project.Settings.ProjectExplorerPattern = 0;
  Project.Settings.ProjectExplorerPath = Prefs.Global.SourceDirectory;
  FileEdits.clear();
  Window->DialogWindowSizeUpdate();
  // Keeps the user from working in the main window while no project exists yet;
  // CloseProjectOptionsWindow enables it again, so new mode must be left through it.
  pl::DisableWindow(WINDOW_Main, true);
  pl::SetActiveGadget(GADGET_Project_File);
}

void ExplorerChanged() {
  std::string folder = pl::GetGadgetText(GADGET_Project_Explorer);
  if (folder.find_first_of("*?") != std::string::npos) folder = paths::FolderOf(folder);  // the folder of its pattern
  else if (!folder.empty() && !folder.ends_with("/")) folder += "/";
  // Without a real change of folder the path box is left alone, so a mere change of selection does
  // not overwrite what was typed there.
  if (!folder.empty() && folder != ExplorerFolder()) {
    Project.Settings.ProjectExplorerPath = folder;
    pl::SetGadgetText(GADGET_Project_ExplorerCombo, folder);
  }
  UpdateFileButtons();
}

void GadgetEvent(int gadget, int type) {
  switch (gadget) {
    case GADGET_Project_Ok: return PressOk();
    case GADGET_Project_Cancel: return CloseProjectOptionsWindow();
    case GADGET_Project_Panel:
      // An event of the panel takes over the typed project name, so the file page shows its names
      // relative to the right folder.
      if (IsNew && pl::GetGadgetText(GADGET_Project_File) != NewProjectFileName)
        SetNewProjectFileName(pl::GetGadgetText(GADGET_Project_File));
      return;
    case GADGET_Project_OpenOptions:
      if (Commands.OpenCompilerOptionsWindow) Commands.OpenCompilerOptionsWindow(true);
      return;
    case GADGET_Project_ChooseFile: return ChooseProjectFile();
    case GADGET_Project_Explorer:
      if (type == pl::GadgetDragStart) {
        if (std::string files = SelectedExplorerFiles(); !files.empty()) pl::DragFiles(GADGET_Project_Explorer, files);
        return;
      }
      return ExplorerChanged();
    case GADGET_Project_ExplorerCombo:
      // The typed text is stored unchecked at each change, and the explorer follows it;
      // FillExplorer replaces a folder that does not exist when the window next opens.
      if (std::string text = pl::GetGadgetText(GADGET_Project_ExplorerCombo); text != Project.Settings.ProjectExplorerPath) {
        Project.Settings.ProjectExplorerPath = text;
        ShowFolderInExplorer();
      }
      return UpdateFileButtons();
    case GADGET_Project_ExplorerPattern:
      // An index of -1, for no chosen item, is ignored, and so is an event that changes nothing.
      if (int index = pl::GetGadgetState(gadget); index >= 0 && index != Project.Settings.ProjectExplorerPattern) {
        Project.Settings.ProjectExplorerPattern = index;
        ShowExplorerFolder();
      }
      return UpdateFileButtons();
    case GADGET_Project_FileList: return UpdateFileButtons();
    case GADGET_Project_AddFile:
      if (std::string files = SelectedExplorerFiles(); !files.empty()) AddFiles(files);
      return;
    case GADGET_Project_RemoveFile: return RemoveSelectedLines();
    case GADGET_Project_NewFile: return NewFile();
    case GADGET_Project_OpenFile: return OpenFiles();
    case GADGET_Project_ViewFile:
      for (int line = 0; line < pl::CountGadgetItems(GADGET_Project_FileList); line++) {
        if (!IsLineSelected(line)) continue;
        const std::string& file = EditOfLine(line)->FileName;
        // Code files open as sources, the others in the file viewer, one for each selected line.
        if (IdeSourcesHost().IsCodeFileName(file)) OpenSourceFile(file, true);
        else CallService(Services.OpenFileInFileViewer, file);
      }
      return;
    case GADGET_Project_FileLoad: return SetSelectedFlags(gadget, &ProjectFileEdit::Load);
    case GADGET_Project_FileScan: return SetSelectedFlags(gadget, &ProjectFileEdit::Scan);
    case GADGET_Project_FileWarn: return SetSelectedFlags(gadget, &ProjectFileEdit::Warn);
    case GADGET_Project_FilePanel: return SetSelectedFlags(gadget, &ProjectFileEdit::Panel);
  }
}

int64_t WindowEvents(const WindowEvent& event) {
  switch (event.Kind) {
    // Menu items of this window carry gadget numbers, so a keyboard shortcut runs the same code as
    // a click on that gadget. Its type of 0 is looked at only for the explorer.
    case WindowEventKind::Menu: GadgetEvent(event.MenuItem, 0); break;
    case WindowEventKind::Gadget:
      if (event.IsFocusChange()) break;
      GadgetEvent(event.Gadget, event.Type); break;
    // Dropped files arrive as a list AddFiles can split. Text for the name loses its line feeds,
    // as the name is a single line, while the comments keep theirs.
    case WindowEventKind::Drop:
      if (event.Gadget == GADGET_Project_FileList) AddFiles(event.Data);
      else if (event.Gadget == GADGET_Project_Name) pl::SetGadgetText(GADGET_Project_Name, settings_text::ReplaceAll(event.Data, "\n", ""));
      else if (event.Gadget == GADGET_Project_Comments) pl::SetGadgetText(GADGET_Project_Comments, event.Data);
      break;
    case WindowEventKind::SizeWindow:
      // Sizing can be reported while the dialog is still being created or already closing, when
      // Window is null.
      if (Window) Window->DialogWindowOnResize();
      break;
    case WindowEventKind::CloseWindow: CloseProjectOptionsWindow(); break;
    default: break;
  }
  return 0;
}

}  // namespace

bool IsProjectOptionsWindowOpen() { return Window != nullptr; }
bool IsNewProjectWindowOpen() { return Window && IsNew; }

void OpenProjectOptionsWindow(bool isNew) {
  // An open window is just brought forward, except when it edits a project and a new one is asked
  // for; that case goes on to close the project.
  if (Window && (!isNew || IsNew)) return BringWindowToFront(WINDOW_ProjectOptions);
  if (!isNew && !Project.Settings.IsProjectOpen) return;
  // False means the project stays open, after a cancelled save question for example, so no new one
  // may be started over it.
  if (isNew && !CloseProject(false)) return;
  static bool handlerSet = false;
  // The handler is registered once for the run of the program; reopening the window uses the same
  // one.
  if (!handlerSet) SetWindowHandler(WINDOW_ProjectOptions, WindowEvents), handlerSet = true;
  if (!(Window = OpenDialogWindow("projectoptions", WINDOW_Main, &Prefs.ProjectOptions))) return;
  EnsureWindowOnScreen(WINDOW_ProjectOptions);
  pl::EnableGadgetDrop(GADGET_Project_Name, false, true);
  pl::EnableGadgetDrop(GADGET_Project_Comments, false, true);
  pl::EnableGadgetDrop(GADGET_Project_FileList, true, false);
  // Has to be set before the window is filled: FillOptionsMode adds lines, and their relative
  // names come from BaseFolder, which looks at IsNew.
  IsNew = isNew;
  if (IsNew) FillNewMode();
  else FillOptionsMode();
  // Comes after the mode's own filling, which in new mode sets the folder and pattern shown here.
  // The window stays hidden until the contents and button states are complete.
  FillExplorer();
  UpdateFileButtons();
  pl::HideWindow(WINDOW_ProjectOptions, false);
}

void RefreshProjectOptionsTexts() {
  if (!Window) return;
  Window->DialogWindowLanguageUpdate();
  // The language update puts back the dialog's general texts, so the title and OK caption of new
  // mode are set again, and the size is computed last to fit them.
  if (IsNew) {
    pl::SetWindowTitle(WINDOW_ProjectOptions, ProjectText("TitleNew"));
    pl::SetGadgetText(GADGET_Project_Ok, ProjectText("CreateProject"));
  }
  Window->DialogWindowSizeUpdate();
}

void CloseProjectOptionsWindow() {
  if (!Window) return;
  // IsNew is still needed here, so it is reset further down. The main window is enabled before the
  // dialog goes, so that it can take the focus back.
  if (IsNew) pl::DisableWindow(WINDOW_Main, false);
  DialogWindow* closing = Window;
  Window = nullptr;
  // Null in place of the settings block means the window's position is not remembered.
  closing->DialogWindowClose(Prefs.Global.MemorizeWindow ? &Prefs.ProjectOptions : nullptr);
  IsNew = false;
  // Cleared after the dialog is gone, because its lines point to these elements.
  FileEdits.clear();
  RefreshProjectInfo();
  RefreshProjectPanel();
  UpdateSourceMenuStates();
}

// Keeps the working copy in step with the project: without the new line, pressing OK would make
// TakeOverFileList delete the file just added. A file already listed is only selected.
void AddFileToProjectOptionsList(const std::string& fileName) {
  if (!Window) return;
  if (ProjectFileEdit* listed = FindEdit(fileName); listed && LineOf(listed) >= 0) {
    pl::SetGadgetItemState(GADGET_Project_FileList, LineOf(listed), pl::ItemSelected);
  } else {
    ProjectFileEdit& edit = FileEdits.emplace_back();
    edit.FileName = fileName, edit.Scan = 1, edit.Panel = 1, edit.Warn = 1;
    AddLine(edit, true);
  }
  UpdateFileButtons();
  pl::SetGadgetState(GADGET_Project_Panel, 1);
  BringWindowToFront(WINDOW_ProjectOptions);
  pl::SetActiveGadget(GADGET_Project_FileList);
}

// The counterpart of AddFileToProjectOptionsList: a line left here would bring the removed file
// back into the project on OK.
void RemoveFileFromProjectOptionsList(const std::string& fileName) {
  if (!Window) return;
  if (ProjectFileEdit* listed = FindEdit(fileName); listed && LineOf(listed) >= 0) {
    // The line goes first, while its edit still exists for LineOf to look up; then the edit itself
    // is erased by address.
    pl::RemoveGadgetItem(GADGET_Project_FileList, LineOf(listed));
    FileEdits.remove_if([listed](const ProjectFileEdit& e) { return &e == listed; });
  }
  for (int line = 0; line < pl::CountGadgetItems(GADGET_Project_FileList); line++)
    pl::SetGadgetItemState(GADGET_Project_FileList, line, 0);
  UpdateFileButtons();
  pl::SetGadgetState(GADGET_Project_Panel, 1);
  BringWindowToFront(WINDOW_ProjectOptions);
  pl::SetActiveGadget(GADGET_Project_FileList);
}
