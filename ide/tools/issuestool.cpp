// The issues tool: the issue comments (TODO, FIXME, ...) of the active source or
// of every open and project file, filtered by priority or definition, sorted by
// priority; a double click opens the issue's line, Export writes them as CSV.
#include <algorithm>

#include "editor/editor.h"
#include "sources/opensources.h"
#include "paneltools_private.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/requesters.h"
#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "preferences.h"
#include "scanner.h"
#include "shell.h"
#include "sources/sources.h"
#include "tools/data/paneldata.h"
#include "utilities.h"

namespace {

// FirstPriorityImage is the first of five images in a row: priority p uses FirstPriorityImage + p,
// so 84 to 88 belong to the priorities 0 to 4.
constexpr int SingleFileImage = 80, MultiFileImage = 81, ExportImage = 82, AllIssuesImage = 83, FirstPriorityImage = 84;

// True from Create to Destroy. UpdateIssuesList does nothing outside that time.
bool IsIssuesToolActive = false;
// Row i of the list shows Shown[i]. Double clicks and the restored selection use the row number as
// an index, and the export writes these entries.
std::vector<DisplayIssue> Shown;        // the list's rows, in order
std::string LastExportFile;             // the file chosen at the last export of this run

// Keeps the order of the definitions, the same order in which FillFilter lists them.
std::vector<IssueKind> IssueKinds() {
  std::vector<IssueKind> kinds;
  for (const IssueSetting& issue : Prefs.Issues.IssueList) kinds.push_back({issue.Name, issue.Priority, issue.InTool != 0});
  return kinds;
}

// The priority is clamped because it is part of the language key: 7 is named like 4 and -1 like 0.
std::string PriorityName(int priority) { return Language("ToolsPanel", "Prio" + std::to_string(std::clamp(priority, 0, 4))); }

// Ends in "/", or is empty when there is no project file, so callers have to test for an empty
// folder.
std::string ProjectFolder() {
  std::string file = Services.ProjectFileName ? Services.ProjectFileName() : "";
  return file.substr(0, file.rfind('/') + 1);
}

// Holds only when the active source is the project itself or one of its files. From any other
// source the same button covers the open files outside the project.
bool IsProjectScope() {
  return Prefs.Issues.MultiFile && ActiveSource && (ActiveSource == ProjectSource || ActiveSource->ProjectFileLink);
}

void CollectFrom(SourceFile& source, const std::vector<IssueKind>& kinds, std::vector<DisplayIssue>& issues) {
  SourceScanData* scan = SourceScanDataOf(source);
  if (!scan || !source.IsCode) return;
  // The index is rebuilt first when an edit or rescan has made it stale, so the issues are
  // collected from a valid one.
  if (!scan->IndexValid) BuildModuleNameIndex(*scan, ScanSourceOf(source));
  CollectSourceIssues(*scan, source.FileName, kinds, Prefs.Issues.Selected, issues);
}

// Three scopes are possible: the active code source alone, the files of the project, or the open
// sources that belong to no project. The last one also serves when no provider of project scans is
// connected.
std::vector<DisplayIssue> CollectIssues() {
  std::vector<DisplayIssue> issues;
  std::vector<IssueKind> kinds = IssueKinds();
  if (!Prefs.Issues.MultiFile) {
    if (SourceFile* source = ActiveCodeSource()) CollectFrom(*source, kinds, issues);
  } else if (IsProjectScope() && EditorEvents.ProjectFileScans) {
    for (ProjectFileScan* file : EditorEvents.ProjectFileScans()) {
      // A project file that is open uses the scan of its source; otherwise the scan kept for the
      // file itself is used. Files without either are passed over.
      SourceScanData* scan = file->Source ? file->Source->ScanData : file->ScanData;
      if (!scan) continue;
      if (!scan->IndexValid) BuildModuleNameIndex(*scan, file->Source);
      CollectSourceIssues(*scan, file->FileName, kinds, Prefs.Issues.Selected, issues);
    }
  } else {
    for (auto& source : SourceList)
      if (source.get() != ProjectSource && !source->ProjectFileLink) CollectFrom(*source, kinds, issues);
  }
  return issues;
}

// A source without a file gets the name for new sources. In a project "/work/src/a.txt" under
// "/work/" is shown as "src/a.txt", which tells files of the same name apart; elsewhere only
// "a.txt" is shown.
std::string FileShown(const DisplayIssue& issue, bool isProject) {
  if (issue.File.empty()) return Language("FileStuff", "NewSource");
  std::string folder = ProjectFolder();
  if (isProject && !folder.empty() && issue.File.starts_with(folder)) return issue.File.substr(folder.size());
  return issue.File.substr(issue.File.rfind('/') + 1);
}

// The rows are all issues at 0, an empty row, the priorities at 2 to 6, another empty row, and the
// definitions from 8 on. Prefs.Issues.Selected holds such a row number, so this layout must match
// the one the filter functions use.
void FillFilter() {
  pl::ClearGadgetItems(GADGET_Issues_Filter);
  pl::AddGadgetItem(GADGET_Issues_Filter, -1, Language("ToolsPanel", "AllIssues"), AllIssuesImage);
  pl::AddGadgetItem(GADGET_Issues_Filter, -1, "");
  for (int p = 0; p < 5; p++)
    pl::AddGadgetItem(GADGET_Issues_Filter, -1, Language("ToolsPanel", "Priority") + ": " + PriorityName(p), FirstPriorityImage + p);
  pl::AddGadgetItem(GADGET_Issues_Filter, -1, "");
  for (const IssueSetting& issue : Prefs.Issues.IssueList)
    pl::AddGadgetItem(GADGET_Issues_Filter, -1, issue.Name, FirstPriorityImage + std::clamp(int(issue.Priority), 0, 4));
  // The stored row may point past the end when definitions have been removed, so it is checked
  // against the present count.
  Prefs.Issues.Selected = ValidIssuesFilter(Prefs.Issues.Selected, Prefs.Issues.IssueList.size());
  pl::SetGadgetState(GADGET_Issues_Filter, Prefs.Issues.Selected);
}

void Create(PanelTool& tool) {
  pl::ComboBoxGadget(GADGET_Issues_Filter, 0, 0, 10, 10, pl::ComboImages);
  FillFilter();
  pl::ListIconGadget(GADGET_Issues_List, 0, 0, 10, 10, Language("ToolsPanel", "IssueName"), Prefs.Issues.ColSize[0]);
  pl::AddGadgetColumn(GADGET_Issues_List, 1, Language("ToolsPanel", "IssueText"), Prefs.Issues.ColSize[1]);
  pl::AddGadgetColumn(GADGET_Issues_List, 2, Language("Misc", "Line"), Prefs.Issues.ColSize[2]);
  pl::AddGadgetColumn(GADGET_Issues_List, 3, Language("Misc", "File"), Prefs.Issues.ColSize[3]);
  pl::AddGadgetColumn(GADGET_Issues_List, 4, Language("ToolsPanel", "Priority"), Prefs.Issues.ColSize[4]);
  if (Prefs.Global.EnableAccessibility) pl::SetActiveGadget(GADGET_Issues_List);
  ToolImageButton(GADGET_Issues_SingleFile, SingleFileImage, Language("ToolsPanel", "SingleFile"), true);
  ToolImageButton(GADGET_Issues_MultiFile, MultiFileImage, Language("ToolsPanel", "MultiFile"), true);
  ToolImageButton(GADGET_Issues_Export, ExportImage, Language("ToolsPanel", "Export"));
  pl::SetGadgetState(Prefs.Issues.MultiFile ? GADGET_Issues_MultiFile : GADGET_Issues_SingleFile, 1);
  ApplyToolsPanelStyle(tool, GADGET_Issues_List);
  // Must be set before the call below, which would otherwise return at once and leave the new list
  // empty.
  IsIssuesToolActive = true;
  UpdateIssuesList();
}

void Destroy(PanelTool&) {
  // The widths live in the gadget while the tool is shown, so they are taken over here while the
  // list still exists.
  for (int column = 0; column < 5; column++)
    Prefs.Issues.ColSize[size_t(column)] = pl::GetGadgetColumnWidth(GADGET_Issues_List, column);
  IsIssuesToolActive = false;
}

// In its own window the "Stay on Top" box joins the button row, left of the
// buttons, when it fits there; the list then reaches down to that row.
bool PlaceStayOnTopInButtonRow(PanelTool& tool, int firstButtonX, int fullHeight, int rowY, int rowHeight) {
  int box = int(tool.StayOnTopGadget), boxWidth = 0, boxHeight = 0;
  if (box <= 0 || !pl::IsGadget(box)) return false;
  pl::GadgetRequiredSize(box, boxWidth, boxHeight);
  // The box needs its left margin of 5 and a gap of 6 before the first button: one 100 wide fits
  // only if that button starts at 111 or later.
  if (5 + boxWidth + 6 > firstButtonX || rowY + rowHeight > fullHeight) return false;
  pl::ResizeGadget(box, 5, rowY + (rowHeight - boxHeight) / 2, boxWidth, boxHeight);
  return true;
}

void Resize(PanelTool& tool, int width, int height) {
  int bw = 0, bh = 0, cw = 0, c = 0;
  pl::GadgetRequiredSize(GADGET_Issues_SingleFile, bw, bh);
  pl::GadgetRequiredSize(GADGET_Issues_Filter, cw, c);
  int margin = IsInOwnWindow(tool) ? 5 : 0;
  // Three buttons with gaps of 6, aligned to the right. With a width of 300, buttons 24 wide and a
  // margin of 5 they start at 211, 241 and 271.
  int x[] = {width - 3 * bw - 12 - margin, width - 2 * bw - 6 - margin, width - bw - margin};
  // The margin is 0 in the panel and 5 in an own window, so it also serves as the test for the
  // window.
  if (margin) {
    int fullHeight = pl::WindowHeight(int(tool.ToolWindow));
    // With the box in the button row, the layout can use the window's whole height. The row tested
    // here is then the one that y gives below.
    if (PlaceStayOnTopInButtonRow(tool, x[0], fullHeight, fullHeight - bh - margin, bh)) height = fullHeight;
  }
  pl::ResizeGadget(GADGET_Issues_Filter, margin, margin, width - 2 * margin, c);
  // The factor margin / 5 is 1 or 0, which puts the list at c + 10 in an own window and at c + 1
  // in the panel.
  pl::ResizeGadget(GADGET_Issues_List, margin, c + 1 + 9 * (margin / 5), width - 2 * margin,
                   height - c - bh - (margin ? 20 : 7));
  int y = height - bh - (margin ? 5 : 2);
  // Relies on the gadget numbers of the three buttons following one another, starting with
  // GADGET_Issues_SingleFile.
  for (int i = 0; i < 3; i++) pl::ResizeGadget(GADGET_Issues_SingleFile + i, x[i], y, bw, bh);
}

void ExportIssueList() {
  std::string start = LastExportFile;
  // The first export starts in the project's folder or the general source folder, later ones at
  // the file chosen before.
  if (start.empty()) start = IsProjectScope() ? ProjectFolder() : Prefs.Global.SourceDirectory;
  int pattern = 0;
  std::string file = pl::SaveFileRequester(Language("FileStuff", "ExportIssueTitle"), start,
                                           Language("FileStuff", "ExportIssuePattern"), 0, &pattern);
  if (file.empty()) return;
  // Only the part behind the last slash is searched for a dot, so "/my.dir/list" still becomes
  // "/my.dir/list.csv". This comes before the test for an existing file, which must see the final
  // name.
  if (pattern == 0 && file.substr(file.rfind('/') + 1).find('.') == std::string::npos) file += ".csv";
  if (pl::FileExists(file) &&
      ShowMessageRequester("Mallowscript", Language("FileStuff", "FileExists") + "\n" + Language("FileStuff", "OverWrite"), 1) != 6)
    return;
  // Remembered before writing, so the next export starts from this name even if the write fails.
  LastExportFile = file;
  std::array<std::string, 5> names;
  for (int p = 0; p < 5; p++) names[size_t(p)] = PriorityName(p);
  // Writes the rows as last shown, with the current filter and order, and does not collect the
  // issues again.
  std::string text = IssuesCsvText(Shown, {Language("Misc", "File"), Language("Misc", "Line"), Language("ToolsPanel", "IssueName"),
                                           Language("ToolsPanel", "IssueText"), Language("ToolsPanel", "Priority")}, names);
  if (!pl::WriteFileBytes(file, text)) ShowMessageRequester("Mallowscript", Language("FileStuff", "CreateError"), 0);
}

void OpenIssue() {
  int row = pl::GetGadgetState(GADGET_Issues_List);
  if (row < 0 || size_t(row) >= Shown.size()) return;
  // A copy, because UpdateIssuesList replaces Shown and a reference into it would not outlive a
  // refresh during the opening.
  DisplayIssue issue = Shown[size_t(row)];
  // Issues of a source that has no file yet cannot be opened by path, so a double click on them
  // does nothing.
  if (issue.File.empty() || !OpenSourceFile(issue.File, true) || !ActiveSource) return;
  GotoSourcePosition(*ActiveSource, issue.Line, 1);
  FocusActiveEditor();
}

void Events(PanelTool&, int gadget) {
  if (IsFocusChangeEvent()) return;
  switch (gadget) {
    case GADGET_Issues_List:
      if (PanelToolEventType == pl::GadgetLeftDoubleClick) OpenIssue();
      break;
    case GADGET_Issues_Filter: {
      // The valid entry may differ from the row chosen, in which case the box is set to it, so
      // that the box and the stored filter agree.
      int entry = ValidIssuesFilter(pl::GetGadgetState(GADGET_Issues_Filter), Prefs.Issues.IssueList.size());
      if (entry != pl::GetGadgetState(GADGET_Issues_Filter)) pl::SetGadgetState(GADGET_Issues_Filter, entry);
      if (entry != Prefs.Issues.Selected) Prefs.Issues.Selected = entry, UpdateIssuesList();
      break;
    }
    case GADGET_Issues_SingleFile:
    case GADGET_Issues_MultiFile: {
      int multi = gadget == GADGET_Issues_MultiFile;
      // The pressed button is set again and the other one released, so the pair acts like options:
      // a click on the active one leaves it pressed and does not refresh the list.
      pl::SetGadgetState(gadget, 1);
      pl::SetGadgetState(multi ? GADGET_Issues_SingleFile : GADGET_Issues_MultiFile, 0);
      if (multi != Prefs.Issues.MultiFile) Prefs.Issues.MultiFile = multi, UpdateIssuesList();
      break;
    }
    case GADGET_Issues_Export: ExportIssueList(); break;
  }
}

}  // namespace

// Collects, sorts and shows the issues anew. Without the tool, its list or an active source it
// returns before changing anything, so the old rows and Shown still match.
void UpdateIssuesList() {
  if (!IsIssuesToolActive || !ActiveSource || !pl::IsGadget(GADGET_Issues_List)) return;
  int selectedRow = pl::GetGadgetState(GADGET_Issues_List);
  std::optional<DisplayIssue> selected;
  // Copied before Shown is replaced, since the row number alone may mean a different issue
  // afterwards.
  if (selectedRow >= 0 && size_t(selectedRow) < Shown.size()) selected = Shown[size_t(selectedRow)];
  Shown = CollectIssues();
  SortDisplayIssues(Shown, Prefs.Issues.MultiFile != 0);
  bool isProject = IsProjectScope();
  // Held back while the rows are rebuilt. No return lies between this call and its counterpart
  // below, which must run for the list to show again.
  pl::FreezeGadget(GADGET_Issues_List, true);
  pl::ClearGadgetItems(GADGET_Issues_List);
  int reselect = -1;
  for (size_t i = 0; i < Shown.size(); i++) {
    const DisplayIssue& issue = Shown[i];
    int row = pl::AddGadgetItem(GADGET_Issues_List, -1, issue.Name, FirstPriorityImage + std::clamp(int(issue.Priority), 0, 4));
    pl::SetGadgetItemText(GADGET_Issues_List, row, issue.Text, 1);
    pl::SetGadgetItemText(GADGET_Issues_List, row, std::to_string(issue.Line), 2);
    pl::SetGadgetItemText(GADGET_Issues_List, row, FileShown(issue, isProject), 3);
    pl::SetGadgetItemText(GADGET_Issues_List, row, PriorityName(issue.Priority), 4);
    // Only the first equal issue is taken, so duplicates cannot move the selection further down.
    // When the issue is gone, no row is selected again.
    if (reselect < 0 && selected && issue == *selected) reselect = row;
  }
  pl::FreezeGadget(GADGET_Issues_List, false);
  if (reselect >= 0) pl::SetGadgetState(GADGET_Issues_List, reselect);
  // With no rows there is nothing to export, so the button follows each refresh.
  pl::DisableGadget(GADGET_Issues_Export, Shown.empty());
}

void RegisterIssuesTool() {
  PanelTool* tool = FindPanelTool("Issues");
  if (!tool) return;
  tool->Methods.Create = Create;
  tool->Methods.Destroy = Destroy;
  tool->Methods.Resize = Resize;
  tool->Methods.Events = Events;
}
