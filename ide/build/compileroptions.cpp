// The compiler options window, in two forms from two definitions with the same gadgets:
// the source form edits the active source's compile target and stores it on OK; the
// project form edits copies of the project's targets (add, copy, rename, remove,
// reorder, default, enable) and replaces the project's targets with them on OK.
#include "build/projectbuilds.h"

#include "catalog.h"
#include "commands.h"
#include "dialogwindows.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/menus.h"
#include "platform/gui/requesters.h"
#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/sources_private.h"
#include "sources/project/project.h"

#include <algorithm>
#include <filesystem>
#include <list>
#include <system_error>

namespace {

// Popup menu number. Its items use GADGET_Option_ ids, so one id can address both a button and its
// menu item, and GadgetEvent handles both.
constexpr int TargetPopupMenu = 8;
constexpr int DefaultImage = 68, EnabledImage = 69, DisabledImage = 70;
constexpr int MaxConstantRows = 31;  // rows the Add button makes; a record may bring 32

// Non-null exactly while the window is open. The state below is shared by both forms, so only one
// of them can be open at a time.
DialogWindow* Window = nullptr;
// Set when the window opens. It decides which gadgets may be read or written, as each form has
// some the other lacks.
bool ForProject = false;
std::string BaseDirectory;            // paths in the window are relative to it
// Working copies for the project form. Being a list, it keeps Current and other pointers to
// records valid when targets are appended or moved; only removing a record ends its pointer.
std::list<CompileTarget> EditedTargets;
// Points into EditedTargets in the project form and at the active source in the source form. Null
// means the gadgets belong to no record and must not be read back into one.
CompileTarget* Current = nullptr;     // the record the gadgets show
// Kept as an ID and looked up again on OK, so nothing is stored when the source can no longer be
// found.
int64_t SourceID = 0;                 // the active source the source form edits
std::vector<std::string> ToolKeys;    // the EnabledTools names of the tools list's rows

std::string CompilerText(const char* key) { return Language("Compiler", key); }
std::string Trimmed(int gadget) { return settings_text::Trim(pl::GetGadgetText(gadget)); }

// The default image wins over the others, so a default target that is disabled still shows as the
// default.
int TargetImage(const CompileTarget& target) {
  return target.IsDefault ? DefaultImage : target.IsEnabled ? EnabledImage : DisabledImage;
}

// Null for a negative row and for one past the end: with 3 targets, row 5 is cut to 3, which is
// the end of the list. Callers rely on this instead of checking the selection themselves.
CompileTarget* TargetOfRow(int row) {
  if (row < 0) return nullptr;
  auto it = EditedTargets.begin();
  std::advance(it, std::min<size_t>(size_t(row), EditedTargets.size()));
  return it == EditedTargets.end() ? nullptr : &*it;
}

// The source form has no target list; -1 makes TargetOfRow return null there, so target commands
// do nothing.
int SelectedRow() { return ForProject ? pl::GetGadgetState(GADGET_Option_TargetList) : -1; }

void RefreshRow(int row) {
  CompileTarget* target = TargetOfRow(row);
  if (!target) return;
  pl::SetGadgetItemText(GADGET_Option_TargetList, row, target->Name);
  if (pl::IsImage(TargetImage(*target))) pl::SetGadgetItemImage(GADGET_Option_TargetList, row, TargetImage(*target));
}

void RefreshAllRows() {
  for (int row = 0; row < int(EditedTargets.size()); row++) RefreshRow(row);
}

void AddRow(const CompileTarget& target) {
  pl::AddGadgetItem(GADGET_Option_TargetList, -1, target.Name, pl::IsImage(TargetImage(target)) ? TargetImage(target) : -1);
}

// The sub-folders of an installation folder, in listing order, none beginning with ".".
void FillFolderNames(int combo, const std::string& folder) {
  pl::ClearGadgetItems(combo);
  // With the error code, a folder that can't be opened gives an empty range instead of an
  // exception, and the combo stays empty.
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(InstallationDirectory + folder, error)) {
    std::string name = item.path().filename().string();
    if (item.is_directory(error) && !name.starts_with(".")) pl::AddGadgetItem(combo, -1, name);
  }
}

// An unknown text leaves the combo with no selection (-1), which RefreshCompilerOptionsLists uses
// to notice a compiler that has gone.
void SelectByText(int combo, const std::string& text) {
  pl::SetGadgetState(combo, -1);
  for (int item = 0; item < pl::CountGadgetItems(combo); item++)
    if (pl::GetGadgetItemText(combo, item) == text) return pl::SetGadgetState(combo, item);
}

// The order here is the row order of the compiler combo: the default compiler at row 0, then the
// valid extra ones. FillCompilers and SelectCompiler must both use it, or a row would select the
// wrong compiler.
std::vector<CompilerInfo*> ListedCompilers() {
  std::vector<CompilerInfo*> compilers{&DefaultCompiler};
  for (CompilerInfo& info : Prefs.ExtraCompilerList)
    if (info.IsValid) compilers.push_back(&info);
  return compilers;
}

void FillCompilers() {
  pl::ClearGadgetItems(GADGET_Option_SelectCompiler);
  for (CompilerInfo* info : ListedCompilers()) pl::AddGadgetItem(GADGET_Option_SelectCompiler, -1, info->VersionText);
}

// Row 0, the default compiler, stays selected when the target asks for no compiler of its own, or
// when the one it names isn't listed; the second case is also reported to the user.
void SelectCompiler(const CompileTarget& target) {
  pl::SetGadgetState(GADGET_Option_SelectCompiler, 0);
  if (!target.UseCompiler) return;
  CompilerInfo* wanted = FindCompiler(target.CompilerVersion);
  std::vector<CompilerInfo*> listed = ListedCompilers();
  auto found = std::find(listed.begin(), listed.end(), wanted);
  if (wanted && found != listed.end()) return pl::SetGadgetState(GADGET_Option_SelectCompiler, int(found - listed.begin()));
  ShowMessageRequester("Mallowscript", CompilerText("CompilerNotFound") + ":\n" + target.CompilerVersion, 0);
}

// Derives what is enabled from the check boxes, so it has to run after they are set. A source that
// uses a main file has its own options from the compiler box to the constant line disabled.
void UpdateGadgetStates() {
  bool mainFileOnly = !ForProject && pl::GetGadgetState(GADGET_Option_UseMainFile);
  if (!ForProject) {
    bool useMain = pl::GetGadgetState(GADGET_Option_UseMainFile) != 0;
    pl::DisableGadget(GADGET_Option_MainFile, !useMain);
    pl::DisableGadget(GADGET_Option_SelectMainFile, !useMain);
  }
  // Walks a range of ids, so the option gadgets have to stay numbered between these two. Ids with
  // no gadget in the current form are skipped.
  for (int gadget = GADGET_Option_UseCompiler; gadget <= GADGET_Option_ConstantLine; gadget++)
    if (pl::IsGadget(gadget)) pl::DisableGadget(gadget, mainFileOnly);
  // Without this return the calls below would enable fields again that the loop just disabled,
  // such as the compiler combo when its box is checked.
  if (mainFileOnly) return;
  pl::DisableGadget(GADGET_Option_SelectCompiler, !pl::GetGadgetState(GADGET_Option_UseCompiler));
  pl::DisableGadget(GADGET_Option_CompileCount, !pl::GetGadgetState(GADGET_Option_UseCompileCount));
  pl::DisableGadget(GADGET_Option_BuildCount, !pl::GetGadgetState(GADGET_Option_UseBuildCount));
}

// Each column of the tools list wide enough for its title and rows, in whatever language.
void FitToolsColumns() {
  // Columns are only ever widened, so a width that already suffices is kept.
  for (int column = 0; column < pl::CountGadgetColumns(GADGET_Option_ToolsList); column++) {
    int needed = pl::GadgetColumnRequiredWidth(GADGET_Option_ToolsList, column);
    if (needed > pl::GetGadgetColumnWidth(GADGET_Option_ToolsList, column)) pl::SetGadgetColumnWidth(GADGET_Option_ToolsList, column, needed);
  }
}

// The source-specific tools, checked where EnabledTools names them.
void FillToolsList(const std::string& enabledTools) {
  pl::ClearGadgetItems(GADGET_Option_ToolsList);
  ToolKeys.clear();
  if (!Build.SourceSpecificTools) return;
  for (const SourceSpecificTool& tool : Build.SourceSpecificTools(enabledTools)) {
    int row = pl::AddGadgetItem(GADGET_Option_ToolsList, -1, tool.Name);
    pl::SetGadgetItemText(GADGET_Option_ToolsList, row, Language("AddTools", "Trigger" + std::to_string(tool.Trigger)), 1);
    pl::SetGadgetItemText(GADGET_Option_ToolsList, row, Language("Misc", tool.Deactivated ? "Disabled" : "Enabled"), 2);
    pl::SetGadgetItemState(GADGET_Option_ToolsList, row, tool.IsEnabled ? pl::ItemChecked : 0);
    // Added in step with the rows, so that ToolKeys[row] is the key of that row; CheckedTools
    // depends on it.
    ToolKeys.push_back(tool.Key);
  }
  FitToolsColumns();
}

// The keys of the checked rows, in list order, joined by commas.
std::string CheckedTools() {
  std::string enabled;
  for (int row = 0; row < pl::CountGadgetItems(GADGET_Option_ToolsList) && row < int(ToolKeys.size()); row++)
    if (pl::GetGadgetItemState(GADGET_Option_ToolsList, row) & pl::ItemChecked)
      enabled += (enabled.empty() ? "" : ",") + ToolKeys[size_t(row)];
  return enabled;
}

// Fills the gadgets from a record; ReadGadgets is the way back. A field added to one normally has
// to be added to the other and to OptionsChanged, or edits to it get lost or go unnoticed.
void ShowOptions(const CompileTarget& t) {
  pl::SetGadgetText(GADGET_Option_MainFile, t.MainFile);
  // The output file gadgets are hidden when the window opens, but still carry the value, which
  // ReadGadgets takes back from them.
  if (ForProject) pl::SetGadgetText(GADGET_Option_OutputFile, t.OutputFile);
  else pl::SetGadgetState(GADGET_Option_UseMainFile, t.UseMainFile);
  pl::SetGadgetState(GADGET_Option_UseCompiler, t.UseCompiler);
  SelectCompiler(t);
  pl::SetGadgetText(GADGET_Option_SubSystem, t.SubSystem);
  pl::SetGadgetState(GADGET_Option_Debugger, t.Debugger);
  pl::SetGadgetState(GADGET_Option_Optimizer, t.EnableOptimizer);
  pl::SetGadgetState(GADGET_Option_DPIAware, t.DPIAware);
  SelectByText(GADGET_Option_SelectWindowTheme, t.WindowTheme);
  SelectByText(GADGET_Option_SelectGadgetTheme, t.GadgetTheme);
  pl::SetGadgetText(GADGET_Option_WebServerAddress, t.WebServerAddress);
  pl::SetGadgetState(GADGET_Option_UseCompileCount, t.EnableCompileCount);
  pl::SetGadgetState(GADGET_Option_UseBuildCount, t.EnableBuildCount);
  pl::SetGadgetState(GADGET_Option_UseCreateExe, t.EnableExeConstant);
  pl::SetGadgetText(GADGET_Option_CompileCount, std::to_string(t.CompileCount));
  pl::SetGadgetText(GADGET_Option_BuildCount, std::to_string(t.BuildCount));
  pl::ClearGadgetItems(GADGET_Option_ConstantList);
  pl::SetGadgetText(GADGET_Option_ConstantLine, "");
  // The second bound keeps the index below MaxConstants even if the record's count is larger.
  for (int i = 0; i < t.NbConstants && i < MaxConstants; i++) {
    int row = pl::AddGadgetItem(GADGET_Option_ConstantList, -1, t.Constants[size_t(i)]);
    pl::SetGadgetItemState(GADGET_Option_ConstantList, row, t.ConstantEnabled[size_t(i)] ? pl::ItemChecked : 0);
    // The row's data carries whether the user entered the constant, so this mark survives the trip
    // through the list and back in ReadGadgets.
    pl::SetGadgetItemData(GADGET_Option_ConstantList, row, t.ConstantFromUser[size_t(i)]);
  }
  FillToolsList(t.EnabledTools);
  // Comes last, as it reads the check boxes set above.
  UpdateGadgetStates();
}

int DecimalOf(int gadget) { return settings_text::LeadingNumber(settings_text::Trim(pl::GetGadgetText(gadget))); }

bool IsRowChecked(int row) { return pl::GetGadgetItemState(GADGET_Option_ConstantList, row) & pl::ItemChecked; }

// Overwrites only the fields that have gadgets here. Name, ID, IsDefault and IsEnabled are left
// alone; the target commands change those directly in the record.
void ReadGadgets(CompileTarget& t) {
  if (!ForProject) t.UseMainFile = pl::GetGadgetState(GADGET_Option_UseMainFile) != 0;
  t.UseCompiler = pl::GetGadgetState(GADGET_Option_UseCompiler) != 0;
  // Read only while the box is checked, so turning the option off keeps the version the record
  // had.
  if (t.UseCompiler) t.CompilerVersion = pl::GetGadgetText(GADGET_Option_SelectCompiler);
  t.Debugger = pl::GetGadgetState(GADGET_Option_Debugger) != 0;
  t.EnableOptimizer = pl::GetGadgetState(GADGET_Option_Optimizer) != 0;
  t.DPIAware = pl::GetGadgetState(GADGET_Option_DPIAware) != 0;
  std::string address = Trimmed(GADGET_Option_WebServerAddress);
  // An address typed here is the user's own and may name another host; one that came
  // from a file must stay on loopback.
  if (address != t.WebServerAddress) t.WebServerAddressFromUser = !address.empty();
  // Has to follow the comparison above, which needs the old address. An unchanged address keeps
  // its mark, a changed one sets it, and an emptied one clears it.
  t.WebServerAddress = address;
  t.WindowTheme = pl::GetGadgetText(GADGET_Option_SelectWindowTheme);
  t.GadgetTheme = pl::GetGadgetText(GADGET_Option_SelectGadgetTheme);
  t.EnableCompileCount = pl::GetGadgetState(GADGET_Option_UseCompileCount) != 0;
  t.EnableBuildCount = pl::GetGadgetState(GADGET_Option_UseBuildCount) != 0;
  t.EnableExeConstant = pl::GetGadgetState(GADGET_Option_UseCreateExe) != 0;
  if (ForProject) {
    t.MainFile = Trimmed(GADGET_Option_MainFile);
    t.OutputFile = Trimmed(GADGET_Option_OutputFile);
    // A project target's FileName follows from its main file, relative to the project folder. The
    // source form leaves FileName alone, because there it is the path of the source itself.
    t.FileName = paths::ResolveRelativePath(ProjectFolder(), t.MainFile);
  } else if (t.UseMainFile) {
    // With the box off the field is ignored and the record keeps its former main file.
    t.MainFile = Trimmed(GADGET_Option_MainFile);
  }
  t.SubSystem = pl::GetGadgetText(GADGET_Option_SubSystem);
  t.CompileCount = DecimalOf(GADGET_Option_CompileCount);
  t.BuildCount = DecimalOf(GADGET_Option_BuildCount);
  t.EnabledTools = CheckedTools();
  // Caps the count at MaxConstants, which bounds the indexes below. Entries past the new count
  // keep their old contents, so readers must stop at NbConstants.
  t.NbConstants = std::min(pl::CountGadgetItems(GADGET_Option_ConstantList), MaxConstants);
  for (int i = 0; i < t.NbConstants; i++) {
    t.Constants[size_t(i)] = pl::GetGadgetItemText(GADGET_Option_ConstantList, i);
    t.ConstantEnabled[size_t(i)] = IsRowChecked(i);
    t.ConstantFromUser[size_t(i)] = pl::GetGadgetItemData(GADGET_Option_ConstantList, i) != 0;
  }
}

// Reads the gadgets into a copy and compares, leaving the record untouched. It must therefore be
// called before ReadGadgets stores the values, or it would find no difference.
bool OptionsChanged(const CompileTarget& t) {
  CompileTarget read = t;
  ReadGadgets(read);
  // Versions matter only if the record already used a chosen compiler; switching the option on or
  // off is caught by the UseCompiler comparison below.
  bool versionDiffers = t.UseCompiler && !CompareVersionTexts(t.CompilerVersion, read.CompilerVersion, 42);
  bool constantsDiffer = read.NbConstants != t.NbConstants;
  // Differing counts already settle the answer, so entries are compared only when the counts are
  // equal, and the cap in ReadGadgets then holds for both records.
  for (int i = 0; !constantsDiffer && i < t.NbConstants; i++)
    constantsDiffer = read.Constants[size_t(i)] != t.Constants[size_t(i)] || read.ConstantEnabled[size_t(i)] != t.ConstantEnabled[size_t(i)];
  return versionDiffers || constantsDiffer || read.UseMainFile != t.UseMainFile || read.MainFile != t.MainFile ||
         read.OutputFile != t.OutputFile || read.UseCompiler != t.UseCompiler || read.Debugger != t.Debugger ||
         read.EnableOptimizer != t.EnableOptimizer || read.DPIAware != t.DPIAware ||
         read.WebServerAddress != t.WebServerAddress || read.WindowTheme != t.WindowTheme ||
         read.GadgetTheme != t.GadgetTheme || read.EnableCompileCount != t.EnableCompileCount ||
         read.EnableBuildCount != t.EnableBuildCount || read.EnableExeConstant != t.EnableExeConstant ||
         read.SubSystem != t.SubSystem || read.CompileCount != t.CompileCount || read.BuildCount != t.BuildCount ||
         read.EnabledTools != t.EnabledTools;
}

// Brings the target buttons and the popup menu in line with the selected row. It has to run after
// each change of selection, order, default or enabled state.
void UpdateTargetButtons() {
  if (!ForProject) return;
  int row = SelectedRow();
  CompileTarget* target = TargetOfRow(row);
  bool single = EditedTargets.size() == 1;
  // The same id is passed to the gadget and to the menu item, which keeps the two from drifting
  // apart.
  auto enable = [](int gadget, bool on) {
    pl::DisableGadget(gadget, !on);
    if (pl::IsMenu(TargetPopupMenu)) pl::DisableMenuItem(TargetPopupMenu, gadget, !on);
  };
  enable(GADGET_Option_EditTarget, target);
  enable(GADGET_Option_CopyTarget, target);
  // The last target can't be removed, nor can its default state be switched off, since a project
  // needs one default among its targets.
  enable(GADGET_Option_RemoveTarget, target && !single);
  enable(GADGET_Option_DefaultTarget, target && !single);
  enable(GADGET_Option_DefaultTargetMenu, target && !single);
  // With 3 targets, row 0 can only move down, and row 2 only up, as 2 + 1 is not below 3.
  enable(GADGET_Option_TargetUp, target && row > 0);
  enable(GADGET_Option_TargetDown, target && row + 1 < int(EditedTargets.size()));
  enable(GADGET_Option_TargetEnabled, target);
  enable(GADGET_Option_TargetEnabledMenu, target);
  // A lone target shows as the default even if its own flag isn't set.
  bool isDefault = target && (single || target->IsDefault);
  pl::SetGadgetState(GADGET_Option_DefaultTarget, isDefault);
  pl::SetGadgetState(GADGET_Option_TargetEnabled, target && target->IsEnabled);
  if (pl::IsMenu(TargetPopupMenu)) {
    pl::SetMenuItemState(TargetPopupMenu, GADGET_Option_DefaultTargetMenu, isDefault);
    pl::SetMenuItemState(TargetPopupMenu, GADGET_Option_TargetEnabledMenu, target && target->IsEnabled);
  }
}

// Selects a row and shows its target. Pass storeOld when the user moves to another row; pass false
// when the caller has already stored the shown target or has just removed it.
void MakeCurrent(int row, bool storeOld) {
  CompileTarget* target = TargetOfRow(row);
  if (!target) return;
  // Must come before ShowOptions, which overwrites the gadgets and with them any edits not yet in
  // the old record.
  if (storeOld && Current && Current != target) ReadGadgets(*Current);
  pl::SetGadgetState(GADGET_Option_TargetList, row);
  // Choosing the row already shown doesn't refill the gadgets, so its pending edits survive.
  // Callers that want a refill set Current to null first.
  if (Current != target) {
    Current = target;
    ShowOptions(*Current);
  }
  UpdateTargetButtons();
}

// The user's name for a target; "" when cancelled or taken (the skipped target may keep it).
std::string AskTargetName(const char* titleKey, const std::string& initial, const CompileTarget* skipped) {
  std::optional<std::string> answer = pl::InputRequester(CompilerText(titleKey), CompilerText("EnterTargetName"), initial);
  std::string name = answer ? settings_text::Trim(*answer) : "";
  if (name.empty()) return "";
  // Names are compared in ASCII upper case, so "Main" and "MAIN" count as taken by each other.
  std::string upper = settings_text::UpperAscii(name);
  for (const CompileTarget& target : EditedTargets)
    if (&target != skipped && settings_text::UpperAscii(target.Name) == upper) {
      ShowMessageRequester(CompilerText("OptionsTitle"), CompilerText("NameExists"), 0);
      return "";
    }
  return name;
}

// Takes the record by value and makes it the shown one at the end of the list. The caller has
// already checked the name.
void AppendTarget(CompileTarget target) {
  // Stores the edits of the shown target now, because MakeCurrent is called below without storing.
  if (Current) ReadGadgets(*Current);
  // A copied target would otherwise share the ID of its original, and a copy of the default target
  // would make a second default.
  target.ID = GetUniqueID();
  target.IsDefault = 0;
  EditedTargets.push_back(std::move(target));
  AddRow(EditedTargets.back());
  Current = nullptr;
  MakeCurrent(int(EditedTargets.size()) - 1, false);
}

void AddTarget() {
  std::string name = AskTargetName("AddTarget", CompilerText("NewTargetName"), nullptr);
  if (name.empty()) return;
  CompileTarget target;
  // A new target starts enabled and without the debugger; what isn't set here keeps the defaults
  // of CompileTarget.
  target.IsProject = 1, target.IsEnabled = 1, target.Debugger = 0;
  target.Name = name;
  AppendTarget(std::move(target));
}

void CopyTarget() {
  CompileTarget* selected = TargetOfRow(SelectedRow());
  if (!selected) return;
  std::string name = AskTargetName("CopyTarget", selected->Name + " " + CompilerText("TargetCopySuffix"), nullptr);
  if (name.empty()) return;
  // Puts pending edits into the record before it is copied, so the copy has what the window shows
  // rather than the last stored values.
  if (Current) ReadGadgets(*Current);
  CompileTarget copy = *selected;
  copy.Name = name;
  AppendTarget(std::move(copy));
}

void RenameTarget() {
  int row = SelectedRow();
  CompileTarget* selected = TargetOfRow(row);
  if (!selected) return;
  // The target itself is left out of the check for taken names, so it can keep its name or change
  // only its case.
  std::string name = AskTargetName("EditTarget", selected->Name, selected);
  if (name.empty()) return;
  // No gadget holds the name, so it goes straight into the record and the row is redrawn.
  selected->Name = name;
  RefreshRow(row);
}

void RemoveTarget() {
  int row = SelectedRow();
  CompileTarget* selected = TargetOfRow(row);
  // Keeps at least one target in the list, which the call to front() below needs.
  if (!selected || EditedTargets.size() < 2) return;
  if (ShowMessageRequester(CompilerText("OptionsTitle"), CompilerText("ConfirmTargetDelete"), 1) != 6) return;
  // Read now, because selected no longer points at a record after the removal.
  bool wasDefault = selected->IsDefault;
  EditedTargets.remove_if([selected](const CompileTarget& t) { return &t == selected; });
  pl::RemoveGadgetItem(GADGET_Option_TargetList, row);
  // The default passes to the first remaining target. The gadget row is already gone by then, so
  // row 0 is that target's row.
  if (wasDefault) EditedTargets.front().IsDefault = 1, RefreshRow(0);
  // Current may have pointed at the removed record, so it is dropped before MakeCurrent compares
  // it.
  Current = nullptr;
  // Selects the row above: removing row 2 selects row 1, and removing row 0 selects the new row 0.
  MakeCurrent(std::max(row - 1, 0), false);
}

// Swaps the selected target with its neighbour. The step must be -1 or 1, as only the lower of the
// two records is moved.
void MoveTarget(int step) {
  int row = SelectedRow(), other = row + step;
  if (!TargetOfRow(row) || other < 0 || other >= int(EditedTargets.size())) return;
  auto first = EditedTargets.begin(), second = EditedTargets.begin();
  // Both directions end in the same splice: row 2 with step -1 and row 1 with step 1 each put
  // record 2 in front of record 1.
  std::advance(first, std::min(row, other));
  std::advance(second, std::max(row, other));
  EditedTargets.splice(first, EditedTargets, second);  // the lower one moves above: pointers stay valid
  RefreshRow(row), RefreshRow(other);
  // The selection follows the moved target. Current still points at the same record, so the
  // gadgets need no refill.
  pl::SetGadgetState(GADGET_Option_TargetList, other);
  UpdateTargetButtons();
}

// Keeps one default: setting it clears all the others, and clearing it hands it on. Of A, B and C,
// clearing A makes B the default, and clearing C makes A the default. A lone target can't give it
// up.
void SetDefault(bool wanted) {
  int row = SelectedRow();
  CompileTarget* selected = TargetOfRow(row);
  if (!selected) return;
  if (wanted) {
    for (CompileTarget& target : EditedTargets) target.IsDefault = &target == selected;
  } else if (EditedTargets.size() > 1) {
    selected->IsDefault = 0;
    (row == 0 ? *std::next(EditedTargets.begin()) : EditedTargets.front()).IsDefault = 1;
  }
  // Any row may have lost or gained the default image, so all are redrawn.
  RefreshAllRows();
  UpdateTargetButtons();
}

void SetEnabled(bool wanted) {
  int row = SelectedRow();
  if (CompileTarget* selected = TargetOfRow(row)) selected->IsEnabled = wanted, RefreshRow(row);
  // Sets the button and the menu item alike, whichever of them the change came from.
  UpdateTargetButtons();
}

void ChooseMainFile() {
  std::string text = Trimmed(GADGET_Option_MainFile);
  // An existing entry sets where the requester starts; the chosen file is written back relative to
  // BaseDirectory. Cancelling leaves the field as it was.
  std::string start = text.empty() ? BaseDirectory : paths::ResolveRelativePath(BaseDirectory, text);
  std::vector<std::string> chosen = pl::OpenFileRequester(CompilerText("OpenMainFile"), start, CompilerText("SourcePattern"));
  if (!chosen.empty()) pl::SetGadgetText(GADGET_Option_MainFile, paths::CreateRelativePath(BaseDirectory, chosen.front()));
}

// Edits only the list and its input line; the record takes the constants over in ReadGadgets.
void ConstantEvent(int gadget) {
  int row = pl::GetGadgetState(GADGET_Option_ConstantList);
  std::string line = pl::GetGadgetText(GADGET_Option_ConstantLine);
  switch (gadget) {
    case GADGET_Option_ConstantList:
      pl::SetGadgetText(GADGET_Option_ConstantLine, row >= 0 ? pl::GetGadgetItemText(GADGET_Option_ConstantList, row) : "");
      break;
    case GADGET_Option_ConstantAdd:
      if (line.empty() || pl::CountGadgetItems(GADGET_Option_ConstantList) >= MaxConstantRows) break;
      row = pl::AddGadgetItem(GADGET_Option_ConstantList, -1, line);
      pl::SetGadgetItemState(GADGET_Option_ConstantList, row, pl::ItemChecked);
      pl::SetGadgetItemData(GADGET_Option_ConstantList, row, 1);  // entered by the user
      pl::SetGadgetState(GADGET_Option_ConstantList, row);
      break;
    case GADGET_Option_ConstantSet:
      if (line.empty() || row < 0) break;
      pl::SetGadgetItemText(GADGET_Option_ConstantList, row, line);
      // A row with replaced text counts as entered by the user from now on, wherever it came from;
      // its check mark stays as it was.
      pl::SetGadgetItemData(GADGET_Option_ConstantList, row, 1);
      break;
    case GADGET_Option_ConstantRemove:
      if (row < 0) break;
      pl::RemoveGadgetItem(GADGET_Option_ConstantList, row);
      pl::SetGadgetText(GADGET_Option_ConstantLine, "");
      break;
    case GADGET_Option_ConstantClear:
      pl::ClearGadgetItems(GADGET_Option_ConstantList);
      pl::SetGadgetText(GADGET_Option_ConstantLine, "");
      break;
  }
}

// Closes without storing anything, so OK has to store first, while the cancel button and the
// window's own close control simply come here.
void CloseWindow() {
  if (!Window) return;
  DialogWindowPosition* place = ForProject ? &Prefs.CompilerDefaults.ProjectOption : &Prefs.CompilerDefaults.Window;
  DialogWindow* closing = Window;
  // Cleared before the dialog is closed, so that an event arriving meanwhile finds no open window
  // and a second call returns at once.
  Window = nullptr;
  Current = nullptr;
  if (pl::IsMenu(TargetPopupMenu)) pl::FreeMenu(TargetPopupMenu);
  // Each form has its own remembered place, written only if the preferences ask for it.
  closing->DialogWindowClose(Prefs.Global.MemorizeWindow ? place : nullptr);
  // Undoes the disabling done when the window opened.
  pl::DisableMenuItem(MainMenu, 61, false);
  RefreshProjectInfo();
}

void PressOkForSource() {
  SourceFile* source = FindSourceByID(SourceID);
  if (source) {
    if (OptionsChanged(*source)) {
      // The source is made active before its modified state is set. Both happen before
      // ReadGadgets, while the old values are still there to compare.
      ChangeActiveSource(source);
      UpdateSourceModifiedState(1);
    }
    // Runs even if no change was found, since OptionsChanged doesn't compare everything that is
    // read here, such as the origin of a constant.
    ReadGadgets(*source);
  }
  UpdateMenuStates();
  CloseWindow();
}

void PressOkForProject() {
  // The check below looks at the records, so the shown target's main file has to be stored first.
  if (Current) ReadGadgets(*Current);
  int row = 0;
  for (CompileTarget& target : EditedTargets) {
    if (settings_text::Trim(target.MainFile).empty()) {
      // All edits are stored by now, so the target with no main file can be shown without saving
      // the old one. If the user declines, the window stays open on that target.
      Current = nullptr;
      MakeCurrent(row, false);
      std::string text = LanguagePattern("Compiler", "NoInputFile", "%target%", target.Name) + "\n" + CompilerText("SaveAnyway");
      if (ShowMessageRequester(CompilerText("OptionsTitle"), text, 1) != 6) return;
    }
    row++;
  }
  // Up to here the project was untouched. Project.DefaultTarget points into this list, so the
  // default has to be settled again right after the list is replaced.
  Project.ProjectTargets = EditedTargets;
  EnsureDefaultTarget(Project, IdeSourcesHost());
  if (ProjectWindows.TargetsChanged) ProjectWindows.TargetsChanged();
  EditedTargets.clear();
  CreateMainMenu();
  UpdateMenuStates();
  CloseWindow();
}

// Built again on each opening and language change. A new menu has no states yet, so
// UpdateTargetButtons has to run afterwards.
void CreateTargetPopupMenu() {
  if (pl::IsMenu(TargetPopupMenu)) pl::FreeMenu(TargetPopupMenu);
  pl::CreatePopupMenu(TargetPopupMenu, Prefs.Global.EnableMenuIcons != 0);
  pl::MenuItem(GADGET_Option_AddTarget, CompilerText("AddTarget"), 62);
  pl::MenuItem(GADGET_Option_CopyTarget, CompilerText("CopyTarget"), 64);
  pl::MenuItem(GADGET_Option_EditTarget, CompilerText("RenameTarget"), 63);
  pl::MenuBar();
  pl::MenuItem(GADGET_Option_RemoveTarget, CompilerText("RemoveTarget"), 65);
  pl::MenuBar();
  pl::MenuItem(GADGET_Option_TargetUp, CompilerText("TargetUp"), 66);
  pl::MenuItem(GADGET_Option_TargetDown, CompilerText("TargetDown"), 67);
  pl::MenuBar();
  // The two check items have ids of their own because GadgetEvent must tell a menu choice from a
  // click on the button, whose state has already changed.
  pl::MenuCheckItem(GADGET_Option_DefaultTargetMenu, CompilerText("DefaultTarget"));
  pl::MenuCheckItem(GADGET_Option_TargetEnabledMenu, CompilerText("EnableTarget"));
}

void SetTargetButtons() {
  const std::pair<int, const char*> buttons[] = {
      {GADGET_Option_AddTarget, "AddTarget"},       {GADGET_Option_EditTarget, "RenameTarget"},
      {GADGET_Option_CopyTarget, "CopyTarget"},     {GADGET_Option_RemoveTarget, "RemoveTarget"},
      {GADGET_Option_TargetUp, "TargetUp"},         {GADGET_Option_TargetDown, "TargetDown"}};
  // Images are counted up in the order of the table, from 62 for adding to 67 for moving down, the
  // same numbers the popup menu uses. Reordering the table would change the pictures.
  int image = 62;
  for (const auto& [gadget, key] : buttons) {
    if (pl::IsImage(image)) pl::SetGadgetAttribute(gadget, pl::GadgetImage, image);
    pl::SetGadgetToolTip(gadget, CompilerText(key));
    // A screen reader reads the button's label, not its picture.
    pl::SetGadgetText(gadget, Prefs.Global.EnableAccessibility ? CompilerText(key) : "");
    // Counts on even when an image is missing, so the later buttons keep theirs.
    image++;
  }
  // The labels set above may need a different button size.
  Window->DialogWindowSizeUpdate();
}

void FillProjectForm(int targetIndex) {
  BaseDirectory = ProjectFolder();
  SetTargetButtons();
  CreateTargetPopupMenu();
  EditedTargets.clear();
  // Leaves no pointer to a record of an earlier opening, so MakeCurrent always fills the gadgets.
  Current = nullptr;
  int selected = 0, row = 0;
  for (CompileTarget& target : Project.ProjectTargets) {
    CompileTarget& copy = EditedTargets.emplace_back(target);
    // The flag is taken from the project's default pointer, not from the target's own flag, so at
    // most one copy is marked.
    copy.IsDefault = &target == Project.DefaultTarget;
    AddRow(copy);
    // A negative index selects the default target, any other the row of that number. An index past
    // the end matches nothing and leaves row 0 selected.
    if (targetIndex < 0 ? &target == Project.DefaultTarget : row == targetIndex) selected = row;
    row++;
  }
  MakeCurrent(selected, false);
}

// Handles gadgets and popup menu items alike; menu choices arrive with type 0.
void GadgetEvent(int gadget, int type) {
  switch (gadget) {
    case GADGET_Option_Ok: return ForProject ? PressOkForProject() : PressOkForSource();
    // Drops the edited copies; the project's own targets were never changed.
    case GADGET_Option_Cancel: EditedTargets.clear(); return CloseWindow();
    case GADGET_Option_SelectMainFile: return ChooseMainFile();
    case GADGET_Option_UseMainFile:
    case GADGET_Option_UseCompileCount:
    case GADGET_Option_UseBuildCount:
    case GADGET_Option_UseCompiler: return UpdateGadgetStates();
    case GADGET_Option_ConstantList:
    case GADGET_Option_ConstantAdd:
    case GADGET_Option_ConstantSet:
    case GADGET_Option_ConstantRemove:
    case GADGET_Option_ConstantClear: return ConstantEvent(gadget);
    case GADGET_Option_TargetList: {
      // The list can report an event with no row selected. The default target's row is then
      // selected, or row 0 if no target is marked, so the window always shows a target.
      if (SelectedRow() < 0) {
        int row = 0, i = 0;
        for (const CompileTarget& target : EditedTargets) {
          if (target.IsDefault) {
            row = i;
            break;
          }
          i++;
        }
        pl::SetGadgetState(GADGET_Option_TargetList, row);
      }
      MakeCurrent(SelectedRow(), true);
      // Opened after MakeCurrent, so the menu's items already match the row that was clicked.
      if (type == pl::GadgetRightClick && pl::IsMenu(TargetPopupMenu)) pl::DisplayPopupMenu(TargetPopupMenu, WINDOW_Option);
      return;
    }
    case GADGET_Option_AddTarget: return AddTarget();
    case GADGET_Option_CopyTarget: return CopyTarget();
    case GADGET_Option_EditTarget: return RenameTarget();
    case GADGET_Option_RemoveTarget: return RemoveTarget();
    case GADGET_Option_TargetUp: return MoveTarget(-1);
    case GADGET_Option_TargetDown: return MoveTarget(1);
    // A click has already flipped the button, so its state is the wanted one. A menu choice hasn't
    // touched the button, so the next case takes the opposite.
    case GADGET_Option_DefaultTarget: return SetDefault(pl::GetGadgetState(GADGET_Option_DefaultTarget) != 0);
    case GADGET_Option_DefaultTargetMenu: return SetDefault(!pl::GetGadgetState(GADGET_Option_DefaultTarget));
    case GADGET_Option_TargetEnabled: return SetEnabled(pl::GetGadgetState(GADGET_Option_TargetEnabled) != 0);
    case GADGET_Option_TargetEnabledMenu: return SetEnabled(!pl::GetGadgetState(GADGET_Option_TargetEnabled));
    case GADGET_Option_OpenProject:
      if (Commands.OpenProjectOptionsWindow) Commands.OpenProjectOptionsWindow(false);
      return;
  }
}

int64_t WindowEvents(const WindowEvent& event) {
  switch (event.Kind) {
    case WindowEventKind::Menu: GadgetEvent(event.MenuItem, 0); break;
    case WindowEventKind::Gadget:
      // GadgetEvent ignores the type for nearly all gadgets, so a focus change on a button would
      // otherwise act like a click.
      if (event.IsFocusChange()) break;
      GadgetEvent(event.Gadget, event.Type); break;
    // Only the first of several dropped files is used: "a\nb" gives "a". Without a line break find
    // returns npos and substr takes the whole text.
    case WindowEventKind::Drop:
      if (event.Gadget == GADGET_Option_MainFile && !event.Data.empty())
        pl::SetGadgetText(GADGET_Option_MainFile, paths::CreateRelativePath(BaseDirectory, event.Data.substr(0, event.Data.find('\n'))));
      break;
    case WindowEventKind::SizeWindow:
      if (Window) Window->DialogWindowOnResize();
      break;
    case WindowEventKind::CloseWindow: CloseWindow(); break;
    default: break;
  }
  return 0;
}

}  // namespace

// Shows the project form when a project is open and the caller asks for it or the active source
// belongs to the project; otherwise the source form. With no project open, forProject still leads
// to the source form.
void OpenCompilerOptionsWindow(bool forProject, int targetIndex) {
  // An open window is only brought forward; it keeps its form and target whatever the arguments
  // say.
  if (Window) return BringWindowToFront(WINDOW_Option);
  bool projectOpen = Project.Settings.IsProjectOpen != 0;
  bool isProjectSource = ActiveSource && (ActiveSource == ProjectSource || ActiveSource->ProjectFileLink);
  ForProject = projectOpen && (isProjectSource || forProject);
  // The source form needs an active source other than the project's own entry.
  if (!ForProject && (!ActiveSource || ActiveSource == ProjectSource)) return;
  DialogWindowPosition* place = ForProject ? &Prefs.CompilerDefaults.ProjectOption : &Prefs.CompilerDefaults.Window;
  if (!(Window = OpenDialogWindow(ForProject ? "optionsproject" : "optionssource", WINDOW_Main, place))) return;
  EnsureWindowOnScreen(WINDOW_Option);
  pl::EnableGadgetDrop(GADGET_Option_MainFile, true, false);
  if (ForProject)
    for (int gadget : {GADGET_Option_OutputFileLabel, GADGET_Option_OutputFile, GADGET_Option_SelectOutputFile})
      pl::HideGadget(gadget, true);
  // The theme and compiler combos must be filled before the options are shown, since those are
  // selected by matching the combo rows.
  FillFolderNames(GADGET_Option_SelectWindowTheme, "libraries/javascript/themes");
  FillFolderNames(GADGET_Option_SelectGadgetTheme, "libraries/javascript/dojo/themes");
  FillCompilers();
  if (ForProject) {
    FillProjectForm(targetIndex);
  } else {
    SourceID = ActiveSource->ID;
    // A source that was never saved has no folder, so its paths have no base.
    BaseDirectory = ActiveSource->FileName.empty() ? "" : paths::FolderOf(ActiveSource->FileName);
    Current = ActiveSource;
    ShowOptions(*ActiveSource);
  }
  pl::DisableMenuItem(MainMenu, 61, true);
  // Shown only after everything is filled in, so the user doesn't see the form being built.
  pl::HideWindow(WINDOW_Option, false);
}

// Pending edits are dropped, as on cancel.
void CloseCompilerOptionsWindow() { CloseWindow(); }

// Refills an open window after the compilers or the language changed, keeping the user's pending
// choices. These are taken from the gadgets, not from the record, which may be older.
void RefreshCompilerOptionsLists() {
  if (!Window) return;
  // Remembered before FillCompilers empties the combo; with the box off, the default row is
  // selected instead.
  std::string compiler = pl::GetGadgetState(GADGET_Option_UseCompiler) ? pl::GetGadgetText(GADGET_Option_SelectCompiler) : "";
  FillCompilers();
  pl::SetGadgetState(GADGET_Option_SelectCompiler, 0);
  if (!compiler.empty()) {
    SelectByText(GADGET_Option_SelectCompiler, compiler);
    if (pl::GetGadgetState(GADGET_Option_SelectCompiler) < 0) {
      pl::SetGadgetState(GADGET_Option_SelectCompiler, 0);
      ShowMessageRequester("Mallowscript", CompilerText("CompilerNotFound") + ":\n" + compiler, 0);
    }
  }
  Window->DialogWindowLanguageUpdate();
  // Read before the list is refilled. CheckedTools likewise runs before FillToolsList clears the
  // rows and ToolKeys, because an argument is evaluated before the call.
  int selectedTool = pl::GetGadgetState(GADGET_Option_ToolsList);
  FillToolsList(CheckedTools());  // the trigger and state texts in the new language, the checks and the selection kept
  pl::SetGadgetState(GADGET_Option_ToolsList, selectedTool);
  if (ForProject) {
    SetTargetButtons();
    CreateTargetPopupMenu();
    // Follows the rebuilding of the popup menu, whose new items still need their enabled and check
    // states.
    UpdateTargetButtons();
    RefreshAllRows();
  }
  Window->DialogWindowSizeUpdate();
}

bool IsCompilerOptionsWindowOpen() { return Window != nullptr; }

// Until this has run, events of the window don't reach WindowEvents through this handler.
void ConnectCompilerOptionsWindow() { SetWindowHandler(WINDOW_Option, WindowEvents); }
