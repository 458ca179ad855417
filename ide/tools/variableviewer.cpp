// The variable viewer: the names of one kind (variables, arrays, lists, maps,
// constants, prototypes, structures, interfaces) the scanner found in the
// active source, the project or all open sources; a double click inserts one.
#include <algorithm>
#include <array>

#include "editor/editor.h"
#include "paneltools_private.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "scanner.h"
#include "shell.h"
#include "sources/sources.h"
#include "tools/data/paneldata.h"

namespace {

// Fills a list with the scanned names of one kind and keeps it in step with the active source, the
// chosen scope and the chosen kind. One shared state holds the settings and the gadget numbers;
// the tool's operations, the preference page and the refresh all work on it. Each refresh collects
// the names anew, sorts them without duplicates and then changes only the rows that differ.
// Settings outlive the gadgets, so a tool that is closed and created again shows the same kind and
// scope.
struct ViewerState {
  bool IsCreated = false;
  int32_t ShowAllFiles = 0, ShowProject = 1;  // the scope; both kept in the preferences
  int32_t CurrentKind = 0;                    // index into VariableViewerKinds
  int KindCombo = -1, NameList = -1;          // gadget numbers the toolkit chose
};
ViewerState Viewer;

// A source that was never scanned or is not code adds nothing. The name index is built on demand,
// only when it is no longer valid.
void AddNamesOf(SourceFile& source, std::vector<std::string>& names) {
  SourceScanData* scan = SourceScanDataOf(source);
  if (!scan || !source.IsCode) return;
  if (!scan->IndexValid) BuildModuleNameIndex(*scan, ScanSourceOf(source));
  CollectModuleNames(*scan, VariableViewerKinds[size_t(Viewer.CurrentKind)].ItemKind, names);
}

// The active source always counts; the two flags widen the scope. With both set, an active project
// file brings in the project's files only, while one outside the project brings in the open
// sources that are not in the project. With ShowAllFiles alone, all open sources count.
std::vector<std::string> CollectNames(SourceFile& active) {
  std::vector<std::string> names;
  int slot = VariableViewerKinds[size_t(Viewer.CurrentKind)].ItemKind;
  AddNamesOf(active, names);
  bool inProject = Viewer.ShowProject && active.ProjectFileLink;
  if (inProject && EditorEvents.ProjectFileScans) {
    for (ProjectFileScan* file : EditorEvents.ProjectFileScans()) {
      if (file->Source) {
        // The active source's names were added above.
        if (file->Source == ScanSourceOf(active) || !file->Source->ScanData) continue;
        BuildModuleNameIndex(*file->Source->ScanData, file->Source);
        CollectModuleNames(*file->Source->ScanData, slot, names);
      } else if (file->ScanData) {
        // Without a linked source, the scan data kept for the project file itself is used.
        CollectModuleNames(*file->ScanData, slot, names);
      }
    }
  }
  if (Viewer.ShowAllFiles && !inProject)
    for (auto& source : SourceList)
      if (source.get() != &active && source.get() != ProjectSource && !(Viewer.ShowProject && source->ProjectFileLink))
        AddNamesOf(*source, names);
  return SortedDistinctNames(std::move(names));
}

void Create(PanelTool& tool) {
  Viewer.KindCombo = pl::ComboBoxGadget(-1, 0, 0, 10, 10);
  for (const VariableViewerKind& kind : VariableViewerKinds)
    pl::AddGadgetItem(Viewer.KindCombo, -1, Language("Preferences", std::string("Option_") + kind.Name));
  Viewer.NameList = pl::ListViewGadget(-1, 0, 0, 10, 10);
  ApplyToolsPanelStyle(tool, Viewer.NameList);
  // The kind indexes VariableViewerKinds unchecked elsewhere, so a value outside 0 to 7 falls back
  // to the first kind.
  if (Viewer.CurrentKind < 0 || Viewer.CurrentKind > 7) Viewer.CurrentKind = 0;
  pl::SetGadgetState(Viewer.KindCombo, Viewer.CurrentKind);
  // Must precede the refresh, which returns at once while the flag is false.
  Viewer.IsCreated = true;
  UpdateVariableViewer();
}

// The gadgets may already have gone with their window, so each is tested before it is freed.
void Destroy(PanelTool&) {
  for (int gadget : {Viewer.KindCombo, Viewer.NameList})
    if (pl::IsGadget(gadget)) pl::FreeGadget(gadget);
  Viewer.IsCreated = false;
}

// A window of its own gets a margin of 5, the panel none. For height 200 and a box 25 high, the
// list in a window starts at 35 and is 160 high, ending at 195; in the panel it runs from 26 to
// 200.
void Resize(PanelTool& tool, int width, int height) {
  int w = 0, h = 0;
  pl::GadgetRequiredSize(Viewer.KindCombo, w, h);
  if (IsInOwnWindow(tool)) {
    pl::ResizeGadget(Viewer.KindCombo, 5, 5, width - 10, h);
    pl::ResizeGadget(Viewer.NameList, 5, h + 10, width - 10, height - h - 15);
  } else {
    pl::ResizeGadget(Viewer.KindCombo, 0, 0, width, h);
    pl::ResizeGadget(Viewer.NameList, 0, h + 1, width, height - h - 1);
  }
}

void Events(PanelTool&, int gadget) {
  if (IsFocusChangeEvent()) return;
  if (gadget == Viewer.NameList) {
    int row = pl::GetGadgetState(Viewer.NameList);
    if (row < 0) return;
    std::string name = pl::GetGadgetItemText(Viewer.NameList, row);
    if (PanelToolEventType == pl::GadgetLeftDoubleClick && InsertIntoActiveSource(name)) FocusActiveEditor();
    else if (PanelToolEventType == pl::GadgetDragStart) pl::DragText(Viewer.NameList, name);
  } else if (gadget == Viewer.KindCombo) {
    int kind = pl::GetGadgetState(Viewer.KindCombo);
    // Choosing the same kind again keeps the selection and skips the refresh.
    if (kind < 0 || kind == Viewer.CurrentKind) return;
    Viewer.CurrentKind = kind;
    // Rows are reused for the new kind's names, so a kept selection would point at an unrelated
    // name.
    pl::SetGadgetState(Viewer.NameList, -1);
    UpdateVariableViewer();
  }
}

}  // namespace

// Rewrites the list in place instead of clearing it: going from a, c, d to a, b leaves row 0
// alone, changes row 1 to b and removes row 2. An active source that is not code empties the list;
// with no active source at all the list stays as it is.
void UpdateVariableViewer() {
  if (!Viewer.IsCreated || !ActiveSource || !pl::IsGadget(Viewer.NameList)) return;
  SourceFile* active = ActiveCodeSource();
  std::vector<std::string> names = active ? CollectNames(*active) : std::vector<std::string>{};
  int count = pl::CountGadgetItems(Viewer.NameList);
  for (size_t i = 0; i < names.size(); i++) {
    if (int(i) >= count) pl::AddGadgetItem(Viewer.NameList, -1, names[i]);
    else if (pl::GetGadgetItemText(Viewer.NameList, int(i)) != names[i]) pl::SetGadgetItemText(Viewer.NameList, int(i), names[i]);
  }
  // Goes from the end, since removing a row moves those below it up.
  for (int row = count - 1; row >= int(names.size()); row--) pl::RemoveGadgetItem(Viewer.NameList, row);
}

int VariableViewerNameList() { return Viewer.IsCreated ? Viewer.NameList : -1; }

namespace {

// The scope: a label over four options, each standing for a pair of settings.
ToolPreferencePage VariableViewerPage() {
  struct Scope {
    const char* Key;
    int32_t ShowAllFiles, ShowProject;
  };
  // The order matters: options[i] stands for Scopes[i], and Read falls back to index 3.
  static constexpr Scope Scopes[] = {{"SourceOnly", 0, 0}, {"ProjectOnly", 0, 1}, {"ProjectAllFiles", 1, 1}, {"AllFiles", 1, 0}};
  static std::array<int, 4> options{};  // numbers the toolkit chose
  ToolPreferencePage page;
  // The vector's order, ShowAllFiles then ShowProject, is shared by all four functions of the
  // page.
  page.Settings = [] { return std::vector<int32_t>{Viewer.ShowAllFiles, Viewer.ShowProject}; };
  page.TakeSettings = [](const std::vector<int32_t>& v) { Viewer.ShowAllFiles = v[0], Viewer.ShowProject = v[1]; };
  page.Make = [](PanelTool& tool, const std::vector<int32_t>& v) {
    int label = pl::TextGadget(-1, 0, 0, 0, 0, Language("Preferences", "AddFrom"));
    for (size_t i = 0; i < options.size(); i++) options[i] = pl::OptionGadget(-1, 0, 0, 0, 0, Language("Preferences", Scopes[i].Key));
    int labelHeight = GadgetNaturalHeight(label), optionHeight = GadgetNaturalHeight(options[0]);
    // The options sit 15 further in than the label. With options 200 wide and a label of 180, w is
    // 215, each option gets 200 and the page width stays at its minimum of 320.
    int w = std::max(WidestGadget({options.begin(), options.end()}) + 15, WidestGadget({label}));
    pl::ResizeGadget(label, 10, 10, w, labelHeight);
    int y = 10 + labelHeight + 2;
    for (size_t i = 0; i < options.size(); i++, y += optionHeight) {
      pl::ResizeGadget(options[i], 25, y, w - 15, optionHeight);
      // The four pairs cover each combination of 0 and 1, so exactly one option is checked for
      // such values.
      pl::SetGadgetState(options[i], Scopes[i].ShowAllFiles == v[0] && Scopes[i].ShowProject == v[1]);
    }
    tool.PreferencePageWidth = std::max(320, w + 20), tool.PreferencePageHeight = y + 10;
  };
  page.Read = [] {
    size_t chosen = 3;  // all open files when none of the first three is checked
    for (size_t i = 0; i < 3; i++)
      if (pl::GetGadgetState(options[i])) chosen = std::min(chosen, i);
    return std::vector<int32_t>{Scopes[chosen].ShowAllFiles, Scopes[chosen].ShowProject};
  };
  return page;
}

}  // namespace

// Needs the tool's record to exist already; without it nothing is installed.
void RegisterVariableViewer() {
  PanelTool* tool = FindPanelTool("VariableViewer");
  if (!tool) return;
  InstallPreferencePage(*tool, VariableViewerPage());
  tool->Methods.Create = Create;
  tool->Methods.Destroy = Destroy;
  tool->Methods.Resize = Resize;
  tool->Methods.Events = Events;
  tool->Methods.PreferenceLoad = [](PanelTool&, const pl::PreferenceReader& file) {
    pl::PreferenceReader reader = ToolGroup(file, "VariableViewer");
    Viewer.ShowAllFiles = reader.ReadInteger("ShowAllFiles", 0);
    Viewer.ShowProject = reader.ReadInteger("ShowProject", 1);
    // The kind is stored by name, not by index, so a changed order of the kinds does not alter a
    // saved choice.
    Viewer.CurrentKind = VariableViewerKindIndex(reader.ReadString("Current", "Variable"));
  };
  tool->Methods.PreferenceSave = [](PanelTool&, pl::PreferenceWriter& writer) {
    writer.WriteComment("");
    writer.WriteGroup("VariableViewer");
    writer.WriteInteger("ShowAllFiles", Viewer.ShowAllFiles);
    writer.WriteInteger("ShowProject", Viewer.ShowProject);
    writer.WriteString("Current", VariableViewerKinds[size_t(Viewer.CurrentKind)].Name);
  };
}
