// The project tab: the first tab while a project is open, showing the project's
// information with two buttons, its files and its targets in place of an editor.
#include "project_gui.h"

#include <algorithm>

#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/menus.h"
#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "preferences/iconthemes.h"
#include "shell/commands.h"
#include "shell/dialogwindows.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "shell/shell.h"
#include "shell/utilities.h"
#include "sources/project/projectlayout.h"

#include <ctime>

namespace {

constexpr int ReturnKey = 65293;  // GDK's Return
constexpr int DefaultTargetMenuItem = 787, EnableTargetMenuItem = 788;  // in the targets popup menu
constexpr int ProjectTabImage = 51;  // the theme's Misc:FilePanelProject
// CreateGadgets raises this once the real frame title can be measured, and LayoutProjectInfo hands
// it on with the other measures. Until then 10 is the value in use.
int FrameTop = 10;                  // the height a frame's title takes

std::string ProjectText(const char* key) { return Language("Project", key); }

// Month comes before day, in local time. tm_mon counts from 0 and tm_year from 1900, so a month of
// 2, a day of 5 and a year of 124 at 9:07 give "03/05/2024 - 09:07".
std::string DateText(int64_t seconds) {
  std::time_t time = std::time_t(seconds);
  std::tm local{};
  localtime_r(&time, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d - %02d:%02d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900, local.tm_hour, local.tm_min);
  return text;
}

// The number of lines varies with the last-open block and the comments, which is why
// LayoutProjectInfo measures the text gadget again instead of giving it a fixed height.
std::string InformationText() {
  const ProjectSettings& s = Project.Settings;
  std::string text = ProjectText("ProjectName") + ": " + s.ProjectName + "\n" + ProjectText("ProjectFile") + ": " +
                     s.ProjectFileName;
  // A date of 0 means there is no last opening to show, so the whole block is left out. The
  // placeholders are replaced by name, so a translation may put them in any order.
  if (s.ProjectLastOpenDate != 0) {
    std::string last = settings_text::ReplaceAll(ProjectText("LastOpenText"), "%date%", DateText(s.ProjectLastOpenDate));
    last = settings_text::ReplaceAll(last, "%user%", s.ProjectLastOpenUser);
    last = settings_text::ReplaceAll(last, "%host%", s.ProjectLastOpenHost);
    text += "\n\n" + ProjectText("LastOpen") + ": " + last + "\n" + ProjectText("LastOpenEditor") + ": " + s.ProjectCreator;
  }
  // Trim only decides whether there is anything to show. The comments themselves go in untrimmed,
  // with their own line breaks and indents.
  if (!settings_text::Trim(s.ProjectComments).empty()) text += "\n\n" + ProjectText("Comments") + ": \n" + s.ProjectComments;
  return text;
}

// The default flag is tested first, so a default target that is disabled still gets 68. Of the
// others, an enabled one gets 69 and a disabled one 70.
int TargetImage(const CompileTarget& target) { return target.IsDefault ? 68 : target.IsEnabled ? 69 : 70; }

// The fields are separated by line breaks, one for each list column, and must stay in the order of
// FileColumns: name, four flags, size, date.
std::string FileLine(const ProjectFileEntry& entry) {
  std::string line = CreateRelativePath(ProjectFolder(), entry.FileName) + "\n" + ProjectInfoYesText(entry.Load) + "\n" +
                     ProjectInfoYesText(entry.Warn) + "\n" + ProjectInfoYesText(entry.Scan) + "\n" +
                     ProjectInfoYesText(entry.Panel);
  int64_t size = pl::FileSize(entry.FileName);
  // A negative size means the file could not be measured. The two breaks still add empty size and
  // date fields, so the line keeps its seven fields.
  if (size < 0) return line + "\n\n";
  return line + "\n" + FormatByteSize(size) + "\n" + DateText(pl::FileDate(entry.FileName));
}

// The nine fields follow the order of TargetColumns. A count that is switched off, or a format
// outside 0 to 2, gives an empty field but keeps its line break; without it the fields after it
// would move one column to the left.
std::string TargetLine(const CompileTarget& t) {
  static const char* const formats[] = {"Linux", "Console", ".so"};
  return t.Name + "\n" + ProjectInfoYesText(t.Debugger) + "\n" + ProjectInfoYesText(t.EnableThread) + "\n" +
         ProjectInfoYesText(t.EnableASM) + "\n" + ProjectInfoYesText(t.EnableOnError) + "\n" +
         (t.EnableCompileCount ? std::to_string(t.CompileCount) : "") + "\n" +
         (t.EnableBuildCount ? std::to_string(t.BuildCount) : "") + "\n" +
         (t.ExecutableFormat >= 0 && t.ExecutableFormat <= 2 ? formats[t.ExecutableFormat] : "") + "\n" + t.MainFile;
}

// Starts at 1 because ListIconGadget has already made column 0 with its own title and width.
void AddColumns(int gadget, const std::vector<std::pair<const char*, int>>& columns) {
  for (size_t i = 1; i < columns.size(); i++) pl::AddGadgetColumn(gadget, int(i), ProjectText(columns[i].first), columns[i].second);
}

// The titles, each column widened where its title needs more: "Compile" and "OnError"
// were cut at the width of 60 the short titles get, in a larger font or another
// language. A column the user made wider stays so.
void ShowColumnTitles(int gadget, const std::vector<std::pair<const char*, int>>& columns) {
  for (size_t i = 0; i < columns.size(); i++) {
    pl::SetGadgetColumnTitle(gadget, int(i), ProjectText(columns[i].first));
    // Widths only grow here: a title needing 74 widens a column of 60 to 74, while a column of 200
    // is left alone. Going back to shorter titles does not narrow it again.
    if (int title = pl::GadgetColumnTitleWidth(gadget, int(i)); title > pl::GetGadgetColumnWidth(gadget, int(i)))
      pl::SetGadgetColumnWidth(gadget, int(i), title);
  }
}

// Language keys with starting widths. Keys are kept rather than texts so that
// RefreshProjectInfoTexts can look the titles up again in the current language. The order must
// match the fields of FileLine.
const std::vector<std::pair<const char*, int>> FileColumns = {
    {"Filename", 300}, {"FileLoadShort", 60}, {"FileWarnShort", 60}, {"FileScanShort", 60},
    {"FilePanelShort", 60}, {"FileSize", 80}, {"FileModified", 120}};
// The order must match the fields of TargetLine, so a new column needs a change in both places.
const std::vector<std::pair<const char*, int>> TargetColumns = {
    {"TargetShort", 200}, {"DebugShort", 60},        {"ThreadShort", 60}, {"AsmShort", 60},     {"OnErrorShort", 60},
    {"CompileCountShort", 60}, {"BuildCountShort", 60}, {"FormatShort", 60}, {"InputFile", 200}};

// The gadgets are made with no size, and LayoutProjectInfo gives them their places later. The
// caller must have opened the gadget list of the source container. The CloseGadgetList in here
// ends the project container's own list, and the caller closes the outer one.
void CreateGadgets() {
  pl::ContainerGadget(GADGET_ProjectInfo, 0, 0, 0, 0);
  pl::FrameGadget(GADGET_ProjectInfo_FrameProject, 0, 0, 0, 0, ProjectText("ProjectInfo"));
  pl::TextGadget(GADGET_ProjectInfo_Info, 0, 0, 0, 0, "");
  pl::ButtonGadget(GADGET_ProjectInfo_OpenOptions, 0, 0, 0, 0, ProjectText("ProjectOptions"));
  pl::ButtonGadget(GADGET_ProjectInfo_OpenCompilerOptions, 0, 0, 0, 0, ProjectText("CompilerOptions"));
  pl::FrameGadget(GADGET_ProjectInfo_FrameFiles, 0, 0, 0, 0, ProjectText("FileTab"));
  pl::ListIconGadget(GADGET_ProjectInfo_Files, 0, 0, 0, 0, ProjectText(FileColumns[0].first), FileColumns[0].second,
                     pl::ListMultiSelect | pl::ListGridLines);
  AddColumns(GADGET_ProjectInfo_Files, FileColumns);
  pl::FrameGadget(GADGET_ProjectInfo_FrameTargets, 0, 0, 0, 0, ProjectText("ProjectTargets"));
  pl::ListIconGadget(GADGET_ProjectInfo_Targets, 0, 0, 0, 0, ProjectText(TargetColumns[0].first), TargetColumns[0].second,
                     pl::ListGridLines);
  AddColumns(GADGET_ProjectInfo_Targets, TargetColumns);
  ShowColumnTitles(GADGET_ProjectInfo_Files, FileColumns);
  ShowColumnTitles(GADGET_ProjectInfo_Targets, TargetColumns);
  pl::CloseGadgetList();
  // Return in a list acts as a double click there.
  for (int list : {GADGET_ProjectInfo_Files, GADGET_ProjectInfo_Targets})
    pl::SetGadgetKeyHandler(list, [](int gadget, int shortcut, bool isRelease) {
      // Only the press counts. Without the release test, one stroke of Return would act twice.
      if (isRelease || shortcut != ReturnKey) return false;
      // The made-up double click takes the same path as one of the mouse, so both lists need no
      // code of their own for the key.
      ProjectInfoEvent(WindowEvent{.Kind = WindowEventKind::Gadget, .Window = WINDOW_Main, .Gadget = gadget,
                                   .Type = pl::GadgetLeftDoubleClick});
      return true;
    });
  int width = 0, height = 0;
  pl::GadgetRequiredSize(GADGET_ProjectInfo_FrameProject, width, height);
  // Adds 3 to the measured height but never goes below 10: a height of 19 gives 22, a height of 5
  // gives 10.
  FrameTop = std::max(10, height + 3);
}

// Callers take a negative result as no selection.
int SelectedLine(int gadget) { return pl::GetGadgetState(gadget); }

// The target of the selected line of the targets list; null when none is selected.
CompileTarget* SelectedTarget() {
  // The gadget exists only while the project tab does, so a call without the tab ends as no
  // selection.
  int line = pl::IsGadget(GADGET_ProjectInfo_Targets) ? SelectedLine(GADGET_ProjectInfo_Targets) : -1;
  if (line < 0 || line >= int(Project.ProjectTargets.size())) return nullptr;
  // The list is filled in the order of ProjectTargets, so a line number is also a position there.
  // Sorting or filtering the lines would break this.
  return &*std::next(Project.ProjectTargets.begin(), line);
}

// The targets' icons in the list and the Project menu's default-target marks again.
void ShowTargetStates() {
  // Updates marks in place instead of filling the list again, so the selected line stays selected.
  // The menu items run in target order from FirstDefaultTargetItem. There is no gadget check here:
  // callers get here only after SelectedTarget found a target, which proves the list exists.
  int line = 0;
  for (const CompileTarget& target : Project.ProjectTargets) {
    pl::SetGadgetItemImage(GADGET_ProjectInfo_Targets, line, TargetImage(target));
    pl::SetMenuItemState(MainMenu, FirstDefaultTargetItem + line, target.IsDefault != 0);
    line++;
  }
}

// An open compiler options window holds its own copies of the targets: it comes to the
// front instead of the popup menu, which would change what it is about to store.
void ShowTargetsPopupMenu() {
  if (pl::IsWindow(WINDOW_Option)) return BringWindowToFront(WINDOW_Option);
  CompileTarget* target = SelectedTarget();
  // With no target selected, both marks are cleared and both items disabled. The states are set on
  // each showing because the menu is shared by all targets.
  pl::SetMenuItemState(TargetsPopupMenu, DefaultTargetMenuItem, target && target->IsDefault);
  pl::SetMenuItemState(TargetsPopupMenu, EnableTargetMenuItem, target && target->IsEnabled);
  pl::DisableMenuItem(TargetsPopupMenu, DefaultTargetMenuItem, !target);
  pl::DisableMenuItem(TargetsPopupMenu, EnableTargetMenuItem, !target);
  pl::DisplayPopupMenu(TargetsPopupMenu, WINDOW_Main);
}

}  // namespace

// Passes -1 when no target is selected, so the window can still be opened without a particular
// target.
void EditSelectedTarget() {
  if (!Project.Settings.IsProjectOpen || !ProjectWindows.OpenCompilerOptionsForTarget) return;
  CompileTarget* target = SelectedTarget();
  ProjectWindows.OpenCompilerOptionsForTarget(target ? SelectedLine(GADGET_ProjectInfo_Targets) : -1);
}

// The selected target becomes the only default; taken from the default, the flag goes to
// the first other target, so that a project always keeps one.
void ToggleSelectedTargetDefault() {
  CompileTarget* selected = SelectedTarget();
  if (!selected) return;
  CompileTarget* newDefault = selected;
  // With A as default before B and C, toggling C makes C the default; toggling C again hands the
  // flag to A, the first target that is not C.
  if (selected->IsDefault) {
    newDefault = nullptr;
    for (CompileTarget& target : Project.ProjectTargets)
      if (&target != selected) {
        newDefault = &target;
        break;
      }
    if (!newDefault) return;  // the only target stays the default
  }
  // Writes the flag of every target in one pass, which clears the old default and leaves exactly
  // one set. DefaultTarget must change with the flags, and TargetsChanged is called once both
  // agree.
  for (CompileTarget& target : Project.ProjectTargets) target.IsDefault = &target == newDefault;
  Project.DefaultTarget = newDefault;
  ShowTargetStates();
  if (ProjectWindows.TargetsChanged) ProjectWindows.TargetsChanged();
}

// The default flag is not touched, and a default target keeps its default image either way,
// because TargetImage looks at that flag first.
void ToggleSelectedTargetEnabled() {
  CompileTarget* selected = SelectedTarget();
  if (!selected) return;
  selected->IsEnabled = !selected->IsEnabled;
  ShowTargetStates();
}

std::string ProjectInfoYesText(int32_t value) { return value ? Language("Misc", "Yes") : ""; }

void CreateProjectInfoTab() {
  if (ProjectSource) return;
  // SourceList owns the new entry and ProjectSource merely points at it. The entry goes to the
  // front, which is why the tab calls below use index 0.
  SourceList.insert(SourceList.begin(), std::make_unique<SourceFile>());
  ProjectSource = SourceList.front().get();
  ProjectSource->ID = GetUniqueID();
  if (pl::OpenGadgetList(GADGET_SourceContainer)) {
    CreateGadgets();
    pl::CloseGadgetList();
  }
  // Stays hidden until LayoutProjectInfo, reached through RefreshProjectInfo at the end, finds the
  // project tab active.
  pl::HideGadget(GADGET_ProjectInfo, true);
  // The entry is already in SourceList, so a size of 1 means it is the sole source and its tab is
  // appended with -1. Otherwise it goes before the tabs of the open files.
  InsertSourceTab(SourceList.size() == 1 ? -1 : 0, Language("Project", "TabTitle") + " [" + Project.Settings.ProjectName + "]");
  UpdateSourceTab(ProjectSource);
  // Text and image are set after UpdateSourceTab so that the project's title is the one that
  // remains.
  SetSourceTabText(0, Language("Project", "TabTitle") + " [" + Project.Settings.ProjectName + "]");
  if (pl::IsImage(ProjectTabImage)) SetSourceTabImage(0, ProjectTabImage);
  // The new first tab moves the active source one place to the right, so its tab is selected again
  // by its new index.
  if (ActiveSource) SelectSourceTab(SourceIndex(ActiveSource));
  RefreshProjectInfo();
}

void CloseProjectInfoTab() {
  if (!ProjectSource) return;
  // Index and active state are read first, because the erase destroys the entry that ProjectSource
  // points to.
  int index = SourceIndex(ProjectSource);
  bool wasActive = ActiveSource == ProjectSource;
  SourceList.erase(SourceList.begin() + index);
  RemoveSourceTab(index);
  ProjectSource = nullptr;
  // ActiveSource would otherwise keep pointing at the destroyed entry. If nothing is left, a new
  // empty source is opened below.
  if (wasActive) ActiveSource = SourceList.empty() ? nullptr : SourceList.front().get();
  pl::FreeGadget(GADGET_ProjectInfo);
  if (SourceList.empty()) NewSource("", true);
  else ChangeActiveSource(nullptr);
}

void RefreshProjectInfoTexts() {
  if (!ProjectSource || !pl::IsGadget(GADGET_ProjectInfo)) return;
  SetSourceTabText(SourceIndex(ProjectSource), Language("Project", "TabTitle") + " [" + Project.Settings.ProjectName + "]");
  if (pl::IsImage(ProjectTabImage)) SetSourceTabImage(SourceIndex(ProjectSource), ProjectTabImage);  // the theme's
  const std::pair<int, const char*> texts[] = {
      {GADGET_ProjectInfo_FrameProject, "ProjectInfo"},   {GADGET_ProjectInfo_OpenOptions, "ProjectOptions"},
      {GADGET_ProjectInfo_OpenCompilerOptions, "CompilerOptions"}, {GADGET_ProjectInfo_FrameFiles, "FileTab"},
      {GADGET_ProjectInfo_FrameTargets, "ProjectTargets"}};
  for (const auto& [gadget, key] : texts) pl::SetGadgetText(gadget, ProjectText(key));
  ShowColumnTitles(GADGET_ProjectInfo_Files, FileColumns);
  ShowColumnTitles(GADGET_ProjectInfo_Targets, TargetColumns);
  // The list lines hold translated words too, and new button texts may need other widths, so the
  // contents and the layout follow.
  RefreshProjectInfo();
}

void RefreshProjectInfo() {
  if (!ProjectSource || !pl::IsGadget(GADGET_ProjectInfo)) return;
  pl::SetGadgetText(GADGET_ProjectInfo_Info, InformationText());
  pl::ClearGadgetItems(GADGET_ProjectInfo_Files);
  for (ProjectFileEntry& entry : Project.ProjectFiles) {
    int line = pl::AddGadgetItem(GADGET_ProjectInfo_Files, -1, FileLine(entry),
                                 entry.Scan ? 75 : 74);
    // The line keeps the address of the entry, which ProjectInfoEvent casts back. The list must be
    // filled again after entries are removed, or a click would follow a stale address.
    pl::SetGadgetItemData(GADGET_ProjectInfo_Files, line, reinterpret_cast<intptr_t>(&entry));
  }
  pl::ClearGadgetItems(GADGET_ProjectInfo_Targets);
  for (CompileTarget& target : Project.ProjectTargets)
    pl::AddGadgetItem(GADGET_ProjectInfo_Targets, -1, TargetLine(target), TargetImage(target));
  // The new information text may have more or fewer lines, which moves the gadgets below it.
  LayoutProjectInfo();
}

void LayoutProjectInfo() {
  if (!pl::IsGadget(GADGET_ProjectInfo)) return;
  // The first test keeps two null pointers from counting as a match when there is neither an
  // active source nor a project tab.
  bool shown = ActiveSource && ActiveSource == ProjectSource;
  int tabHeight = SourceTabsHeight();
  int width = pl::GadgetWidth(GADGET_SourceContainer), height = pl::GadgetHeight(GADGET_SourceContainer) - tabHeight;
  // Gadgets get at least 1 by 1, while the measures below keep the real numbers, even if these are
  // zero or negative in a tiny window.
  pl::ResizeGadget(GADGET_ProjectInfo, 0, tabHeight, std::max(width, 1), std::max(height, 1));
  ProjectInfoMeasures m{.Width = width, .Height = height, .FrameTop = FrameTop};
  int w = 0, h = 0;
  pl::GadgetRequiredSize(GADGET_ProjectInfo_OpenOptions, w, m.OptionsButtonHeight);
  m.ButtonWidth = w;
  pl::GadgetRequiredSize(GADGET_ProjectInfo_OpenCompilerOptions, w, m.CompilerButtonHeight);
  // Both buttons share the greater width: needs of 90 and 130 make both 130. Their heights stay
  // separate.
  m.ButtonWidth = std::max(m.ButtonWidth, w);
  pl::GadgetRequiredSize(GADGET_ProjectInfo_Info, w, h);
  m.InfoTextHeight = h;
  ProjectInfoPlaces p = PlaceProjectInfo(m);
  auto place = [](int gadget, const LayoutRect& r) {
    pl::ResizeGadget(gadget, r.X, r.Y, std::max(r.Width, 1), std::max(r.Height, 1));
  };
  place(GADGET_ProjectInfo_FrameProject, p.FrameProject);
  place(GADGET_ProjectInfo_Info, p.Info);
  place(GADGET_ProjectInfo_OpenOptions, p.OpenOptions);
  place(GADGET_ProjectInfo_OpenCompilerOptions, p.OpenCompilerOptions);
  place(GADGET_ProjectInfo_FrameFiles, p.FrameFiles);
  place(GADGET_ProjectInfo_Files, p.Files);
  place(GADGET_ProjectInfo_FrameTargets, p.FrameTargets);
  place(GADGET_ProjectInfo_Targets, p.Targets);
  // Shown or hidden last, after the gadgets inside have their places.
  pl::HideGadget(GADGET_ProjectInfo, !shown);
}

void ProjectInfoEvent(const WindowEvent& event) {
  int gadget = event.Gadget;
  if (event.IsFocusChange()) return;
  if (gadget == GADGET_ProjectInfo_OpenOptions) return OpenProjectOptionsWindow(false);
  if (gadget == GADGET_ProjectInfo_OpenCompilerOptions) {
    if (Commands.OpenCompilerOptionsWindow) Commands.OpenCompilerOptionsWindow(true);
    return;
  }
  if (gadget == GADGET_ProjectInfo_Files) {
    // Handled before the line is looked up, so the menu also comes with no file selected.
    if (event.Type == pl::GadgetRightClick) return ShowProjectFilesPopupMenu(gadget, WINDOW_Main);
    int line = SelectedLine(gadget);
    auto* entry = line < 0 ? nullptr : reinterpret_cast<ProjectFileEntry*>(pl::GetGadgetItemData(gadget, line));
    if (!entry) return;
    if (event.Type == pl::GadgetDragStart) pl::DragFiles(gadget, entry->FileName);
    else if (event.Type == pl::GadgetLeftDoubleClick) OpenSourceFile(entry->FileName, true);
    return;
  }
  if (gadget == GADGET_ProjectInfo_Targets) {
    if (event.Type == pl::GadgetRightClick) return ShowTargetsPopupMenu();
    // A double click on the empty part of the list has no selected line and does nothing.
    if (event.Type == pl::GadgetLeftDoubleClick && SelectedLine(gadget) >= 0 && ProjectWindows.OpenCompilerOptionsForTarget)
      ProjectWindows.OpenCompilerOptionsForTarget(SelectedLine(gadget));
  }
}
