// The structure viewer's window. The name lists are the compiler's (loaded by the
// build core at every ready); the members of a structure or interface are asked from
// the compiler each time they are shown. Mode, letter and the path of member views
// outlive the window for the run.
#include "structureviewer.h"

#include <strings.h>

#include "build/buildcore.h"
#include "commands.h"
#include "dialogwindows.h"
#include "editor/editor.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/requesters.h"
#include "platform/gui/windows.h"
#include "preferences.h"
#include "scanner/scantables.h"
#include "shell.h"
#include "sources/sources.h"
#include "structurerows.h"

namespace {

// The values double as tab numbers of the panel gadget: OnGadget copies the panel's state straight
// into ViewMode, so the order here must match the order of the tabs.
enum Mode { ModeStructures = 0, ModeInterfaces = 1, ModeConstants = 2 };

// Row counts differently by depth: the first entry holds an index into the whole name list, a
// deeper one the row of the member view it was opened from.
struct HistoryEntry {
  std::string Name;  // the structure or interface shown
  int Row = -1;      // the row to select again on going back to the list it was opened from
};

DialogWindow* Viewer = nullptr;     // the open window's dialog, or null
int ViewMode = ModeStructures;      // the panel's tab
// Serves both as index into the LetterRanges and as offset from GADGET_StructureViewer_Char0. Each
// change of mode sets it back to 0, since the letter's range in the new list may be empty.
int Letter = 0;                     // 0 "*", 1..26 "A".."Z", 27 "_"
bool ShowsNames = true;             // the list shows names, not one definition's members
// While members are shown, the last entry names their structure or interface; the insert functions
// and GoBack rely on that.
std::vector<HistoryEntry> History;  // the path of member views, the last one shown

const std::vector<std::string>& Names(int mode) {
  return mode == ModeStructures ? StructureNames : mode == ModeInterfaces ? InterfaceNames : ConstantNames;
}
const LetterRanges& RangesOf(int mode) {
  return mode == ModeStructures ? StructureLetterRanges : mode == ModeInterfaces ? InterfaceLetterRanges : ConstantLetterRanges;
}
// Converts between list rows and name indexes: with a letter whose range starts at 40, row 2 shows
// name 42.
int RangeFirst() { return RangesOf(ViewMode)[size_t(Letter)].first; }

std::string Title(const std::string& name = "") {
  std::string title = Language("StructureViewer", "Title");
  return name.empty() ? title : title + " - " + name;
}

int SelectedRow() { return pl::GetGadgetState(GADGET_StructureViewer_List); }
std::string RowText(int row) { return pl::GetGadgetItemText(GADGET_StructureViewer_List, row); }

void EnableButtons(bool back, bool insertName, bool insert, bool insertCopy) {
  pl::DisableGadget(GADGET_StructureViewer_Parent, !back);
  pl::DisableGadget(GADGET_StructureViewer_InsertName, !insertName);
  pl::DisableGadget(GADGET_StructureViewer_InsertStruct, !insert);
  pl::DisableGadget(GADGET_StructureViewer_InsertCopy, !insertCopy);
}

// Rows outside the list leave the selection alone, so callers may pass -1 or a row that a
// refreshed list no longer has.
void SelectRow(int row) {
  if (row >= 0 && row < pl::CountGadgetItems(GADGET_StructureViewer_List)) pl::SetGadgetState(GADGET_StructureViewer_List, row);
}

// The constant's name of a constants row: "#Name = value".
std::string ConstantOfRow(const std::string& row) { return row.substr(0, row.find(" = ")); }

// The project's own entry among the sources takes no inserted text.
bool CanInsert() { return ActiveSource && ActiveSource != ProjectSource; }

// ---------------------------------------------------------------- member views

void ShowMembers(const std::string& name) {
  // Leaves History alone, so that OpenMembers can push before the call and GoBack can pop before
  // it.
  bool isInterface = ViewMode == ModeInterfaces;
  ShowsNames = false;
  // Assignments make sense for the fields of a structure, not for an interface, hence the third
  // button depends on the mode.
  EnableButtons(true, true, !isInterface, true);
  // The letters filter names, not members; UpdateStructureViewerList enables those with entries
  // again.
  for (int i = 0; i < 28; i++) pl::DisableGadget(GADGET_StructureViewer_Char0 + i, true);
  pl::SetWindowTitle(WINDOW_StructureViewer, Title(name));
  pl::ClearGadgetItems(GADGET_StructureViewer_List);
  pl::SetGadgetText(GADGET_StructureViewer_Name, "");
  // Everything that marks this as a member view is set by now, so Back still works when the query
  // below fails and the list stays empty.
  std::vector<std::string> answer;
  // Not ready, or the compiler stopped or fell silent: the list stays empty.
  if (!CompilerReady || !QueryCompilerMembers(MemberQueryLine(isInterface, name), answer)) return;
  for (const std::string& row : MemberViewRows(isInterface, name, answer))
    pl::AddGadgetItem(GADGET_StructureViewer_List, -1, row);
}

// The entry must be pushed for every view opened, or GoBack would return to the wrong one.
void OpenMembers(const std::string& name, int row) {
  History.push_back({name, row});
  ShowMembers(name);
}

// In a member view this includes the opening and closing rows, such as "Structure Point" and
// "EndStructure", which the text functions expect.
std::vector<std::string> ListRows() {
  std::vector<std::string> rows;
  for (int i = 0; i < pl::CountGadgetItems(GADGET_StructureViewer_List); i++) rows.push_back(RowText(i));
  return rows;
}

// ---------------------------------------------------------------- events

void OnNameClicked() {
  // Brings title, name field and buttons in line with the selection. It is also called directly
  // after a row was selected by code.
  int row = SelectedRow();
  bool isConstant = ViewMode == ModeConstants;
  if (row < 0) {
    pl::SetWindowTitle(WINDOW_StructureViewer, Title());
    return EnableButtons(false, false, false, false);
  }
  // A constants row carries its value too: "#Red = 3" gives "#Red".
  std::string name = isConstant ? ConstantOfRow(RowText(row)) : RowText(row);
  pl::SetWindowTitle(WINDOW_StructureViewer, Title(name));
  pl::SetGadgetText(GADGET_StructureViewer_Name, name);
  EnableButtons(false, true, false, isConstant);
}

void OnDoubleClick() {
  int row = SelectedRow();
  if (row < 0 || ViewMode == ModeConstants) return;
  // The index in the whole list is remembered, not the visible row: row 2 of a range starting at
  // 40 is stored as 42, and UpdateStructureViewerList subtracts 40 again on the way back.
  if (ShowsNames) return OpenMembers(Names(ViewMode)[size_t(row + RangeFirst())], row + RangeFirst());
  if (ViewMode != ModeStructures) return;
  // The opening row, the closing row and members of native types give "", and the view stays as it
  // is.
  std::string type = MemberRowType(RowText(row));
  if (!type.empty()) OpenMembers(type, row);
}

void GoBack() {
  if (ShowsNames || ViewMode == ModeConstants || History.empty()) return;
  // The last entry is not popped here: the rebuild reads its row to select it and then clears the
  // path itself.
  if (History.size() == 1) return UpdateStructureViewerList();
  // The row lies in the view below but is stored with the entry about to go, so it is read before
  // the pop. With Point (42) and Node (3) on the path, Point is asked for again and its row 3
  // selected.
  int row = History.back().Row;
  History.pop_back();
  ShowMembers(History.back().Name);
  SelectRow(row);
}

void OnNameTyped() {
  if (!ShowsNames) return;
  std::string text = pl::GetGadgetText(GADGET_StructureViewer_Name);
  if (text.empty()) return;
  bool isConstant = ViewMode == ModeConstants;
  // Constant names are listed with their "#", so "red" is looked up as "#red".
  if (isConstant && text[0] != '#') text = "#" + text;
  // The search covers the whole list, the view perhaps one letter of it. A match at index 12 with
  // a range from 40 gives -28, which counts as not selected, as does the -1 for no match.
  int row = TypedNameIndex(Names(ViewMode), text, isConstant) - RangeFirst();
  bool isSelected = row >= 0 && row < pl::CountGadgetItems(GADGET_StructureViewer_List);
  pl::SetGadgetState(GADGET_StructureViewer_List, isSelected ? row : -1);
  EnableButtons(false, isSelected, false, isSelected && isConstant);
}

void OnOk() {
  if (ViewMode == ModeConstants) return;
  std::string text = pl::GetGadgetText(GADGET_StructureViewer_Name);
  // For text of blanks alone find_last_not_of gives npos, and npos + 1 is 0, so the text becomes
  // empty and is dropped below.
  text = text.substr(0, text.find_last_not_of(" \t") + 1);
  text.erase(0, text.find_first_not_of(" \t"));
  if (text.empty()) return;
  // Compares with every name of the mode, whatever letter is chosen; a name that is not listed
  // opens nothing.
  for (const std::string& name : Names(ViewMode))
    if (strcasecmp(name.c_str(), text.c_str()) == 0) return OpenMembers(text, 0);
}

// A row must be selected in either view, but in a member view the text is the shown type, not the
// selected member: any row of Point inserts ".Point".
void InsertName() {
  int row = SelectedRow();
  if (!CanInsert() || row < 0) return;
  if (ViewMode == ModeConstants) return InsertTextAtCursor(ConstantOfRow(RowText(row)));
  InsertTextAtCursor("." + (ShowsNames ? RowText(row) : History.back().Name));
}

// Line and column start out as an empty line with the caret in its first column, which means no
// indentation.
std::string CaretIndentation() {
  std::string line;
  int column = 1;
  GetCaretLine(line, column);
  return InsertIndentation(line, column, Prefs.Global.RealTab != 0, Prefs.Global.TabLength);
}

void InsertAssignments() {
  if (ViewMode != ModeStructures || ShowsNames || History.empty() || !CanInsert()) return;
  std::optional<std::string> variable = pl::InputRequester(Language("StructureViewer", "GetVarName"),
                                                           Language("StructureViewer", "InputVarName"),
                                                           Language("StructureViewer", "DefaultVar"));
  // A cancelled requester gives no value and a confirmed empty field an empty one; neither inserts
  // anything.
  if (!variable || variable->empty()) return;
  InsertTextAtCursor(StructureAssignmentText(ListRows(), History.back().Name, *variable, CaretIndentation()));
}

// For a constant the copy is its whole row, "#Name = value"; for types it needs the member view,
// since the text is built from the rows shown there.
void InsertCopy() {
  if (!CanInsert()) return;
  if (ViewMode == ModeConstants) {
    if (SelectedRow() >= 0) InsertTextAtCursor(RowText(SelectedRow()));
    return;
  }
  if (ShowsNames) return;
  InsertTextAtCursor(DefinitionCopyText(ListRows(), CaretIndentation(), Prefs.Global.RealTab != 0, Prefs.Global.TabLength));
}

// The exact name (without letter case) within one letter slot of a list, or -1.
int FindInSlot(int mode, int slot, const std::string& name) {
  // An empty slot starts at -1, which the test i >= 0 stops before the first name is read.
  auto [first, last] = RangesOf(mode)[size_t(slot)];
  for (int i = first; i >= 0 && i <= last; i++)
    if (strcasecmp(Names(mode)[size_t(i)].c_str(), name.c_str()) == 0) return i;
  return -1;
}

// The index counts in the whole constants list, so a letter filter has to be lifted before it can
// serve as a row.
void SelectConstant(int index) {
  // Cleared before the rebuild, which would otherwise take a single entry's row for the one to
  // select.
  History.clear();
  if (ViewMode != ModeConstants || Letter != 0) {
    ViewMode = ModeConstants, Letter = 0;
    pl::SetGadgetState(GADGET_StructureViewer_Panel, ModeConstants);
    UpdateStructureViewerList();
  }
  SelectRow(index);
  OnNameClicked();
}

// The list of names is not rebuilt here because the member view replaces it; the row -1 makes Back
// select nothing.
void ShowFoundType(int mode, int index) {
  ViewMode = mode, Letter = 0;
  pl::SetGadgetState(GADGET_StructureViewer_Panel, mode);
  History.clear();
  OpenMembers(Names(mode)[size_t(index)], -1);
}

// Dropped text: a structure, interface or constant of that name, the current
// mode's own kind first.
void OnTextDropped(const std::string& dropped) {
  // Blanks go everywhere, inside the text as well: " # Red " becomes "#Red".
  std::string name;
  for (char c : dropped)
    if (c != ' ' && c != '\t') name += c;
  if (name.empty() || name == "#") return;
  bool isConstantName = name[0] == '#';
  // Constants are filed by the letter after the "#", so that letter picks the slot while the
  // comparison below uses the full "#" name.
  int slot = LetterIndex(name[isConstantName ? 1 : 0]);
  std::string bare = isConstantName ? name.substr(1) : name;
  int structure = isConstantName ? -1 : FindInSlot(ModeStructures, slot, bare);
  int interface = isConstantName ? -1 : FindInSlot(ModeInterfaces, slot, bare);
  int constant = FindInSlot(ModeConstants, slot, "#" + bare);
  // With the constants tab open, "Point" is first tried as "#Point"; if there is none, the
  // structure Point opens on its own tab.
  int own = ViewMode == ModeStructures ? structure : ViewMode == ModeInterfaces ? interface : constant;
  if (own >= 0 && ViewMode == ModeConstants) return SelectConstant(own);
  // Extends the current path, so Back returns to the view the text was dropped on.
  if (own >= 0) return OpenMembers(Names(ViewMode)[size_t(own)], SelectedRow());
  if (structure >= 0) return ShowFoundType(ModeStructures, structure);
  if (interface >= 0) return ShowFoundType(ModeInterfaces, interface);
  if (constant >= 0) SelectConstant(constant);
}

void CloseViewer() {
  if (!Viewer) return;
  DialogWindow* dialog = Viewer;
  // Set to null before the window goes, so that events or a refresh arriving meanwhile find no
  // viewer and return.
  Viewer = nullptr;
  dialog->DialogWindowClose(Prefs.Global.MemorizeWindow ? &Prefs.StructureViewer : nullptr);
}

// Besides real gadget events this takes menu items as left clicks and dropped text as type -1,
// both passed on by StructureViewerWindowEvents.
void OnGadget(int gadget, int type, const std::string& data) {
  if (gadget >= GADGET_StructureViewer_Char0 && gadget <= GADGET_StructureViewer_Char27) {
    if (!ShowsNames || type != pl::GadgetLeftClick) return;
    // These are toggle buttons: a click on the pressed one releases it, so it is pressed again.
    // For another letter the rebuild releases the old button.
    if (pl::GetGadgetState(gadget)) Letter = gadget - GADGET_StructureViewer_Char0, UpdateStructureViewerList();
    else pl::SetGadgetState(gadget, 1);
    return;
  }
  switch (gadget) {
    case GADGET_StructureViewer_Panel:
      // Events for the tab already shown are ignored, as they would throw away the path and the
      // letter.
      if (pl::GetGadgetState(gadget) != ViewMode && pl::GetGadgetState(gadget) >= 0) {
        ViewMode = pl::GetGadgetState(gadget), Letter = 0;
        History.clear();
        UpdateStructureViewerList();
      }
      return;
    case GADGET_StructureViewer_List:
      if (type == pl::GadgetDragStart && SelectedRow() >= 0) {
        std::string row = RowText(SelectedRow());
        // Member rows begin with two blanks that belong to the view alone; "  x.l" is dragged as
        // "x.l".
        row.erase(0, row.find_first_not_of(" \t"));
        pl::DragText(gadget, row.substr(0, row.find_last_not_of(" \t") + 1));
      } else if (type == pl::GadgetLeftClick && ShowsNames) {
        OnNameClicked();
      } else if (type == pl::GadgetLeftDoubleClick) {
        OnDoubleClick();
      } else if (type == -1) {
        OnTextDropped(data);
      }
      return;
    case GADGET_StructureViewer_Name: if (type == pl::GadgetChange) OnNameTyped(); return;
    case GADGET_StructureViewer_Parent: if (type == pl::GadgetLeftClick) GoBack(); return;
    case GADGET_StructureViewer_Ok: return OnOk();
    case GADGET_StructureViewer_Cancel: return CloseViewer();
    case GADGET_StructureViewer_OnTop:
      Prefs.StructureViewerStayOnTop = pl::GetGadgetState(gadget) != 0;
      pl::SetWindowSticky(WINDOW_StructureViewer, Prefs.StructureViewerStayOnTop != 0);
      return;
  }
  if (type != pl::GadgetLeftClick) return;
  if (gadget == GADGET_StructureViewer_InsertName) InsertName();
  if (gadget == GADGET_StructureViewer_InsertStruct) InsertAssignments();
  if (gadget == GADGET_StructureViewer_InsertCopy) InsertCopy();
}

int64_t StructureViewerWindowEvents(const WindowEvent& event) {
  if (!Viewer || event.IsFocusChange()) return 0;
  switch (event.Kind) {
    case WindowEventKind::Menu: OnGadget(event.MenuItem, pl::GadgetLeftClick, ""); break;
    case WindowEventKind::CloseWindow: CloseViewer(); break;
    case WindowEventKind::SizeWindow: Viewer->DialogWindowOnResize(); break;
    case WindowEventKind::Gadget: OnGadget(event.Gadget, event.Type, ""); break;
    case WindowEventKind::Other:  // text dropped on the list
      if (event.Gadget == GADGET_StructureViewer_List && !event.Data.empty()) OnGadget(event.Gadget, -1, event.Data);
      break;
    default: break;
  }
  return 0;
}

// Mode and row of the word at the caret: a structure, else an interface, else a
// constant of that name; -1 for no row.
std::pair<int, int> ChooseEntry(const std::string& word) {
  // Without this, an empty word would be looked up among the constants as a bare "#".
  if (word.empty()) return {ModeStructures, -1};
  for (int mode : {ModeStructures, ModeInterfaces, ModeConstants}) {
    std::string name = mode == ModeConstants ? "#" + word : word;
    const std::vector<std::string>& names = Names(mode);
    for (size_t i = 0; i < names.size(); i++)
      if (strcasecmp(names[i].c_str(), name.c_str()) == 0) return {mode, int(i)};
  }
  return {ModeStructures, -1};
}

}  // namespace

void UpdateStructureViewerList() {
  // Runs at each compiler ready too, often with no window open.
  if (!Viewer) return;
  int list = GADGET_StructureViewer_List;
  pl::FreezeGadget(list, true);
  pl::ClearGadgetItems(list);
  pl::SetGadgetText(GADGET_StructureViewer_Name, "");
  pl::SetWindowTitle(WINDOW_StructureViewer, Title());
  EnableButtons(false, false, false, false);
  const LetterRanges& ranges = RangesOf(ViewMode);
  for (int i = 0; i < 28; i++) {
    // Sets every button, since a member view disabled them all and the previous letter may still
    // be pressed.
    pl::SetGadgetState(GADGET_StructureViewer_Char0 + i, i == Letter);
    pl::DisableGadget(GADGET_StructureViewer_Char0 + i, ranges[size_t(i)].second == -1);
  }
  const std::vector<std::string>& names = Names(ViewMode);
  auto [first, last] = ranges[size_t(Letter)];
  // The bound by names.size() keeps a range that does not fit the list from reading past its end.
  for (int i = first; i >= 0 && i <= last && size_t(i) < names.size(); i++) {
    std::string row = names[size_t(i)];
    if (ViewMode == ModeConstants) row += " = " + (size_t(i) < ConstantValues.size() ? ConstantValues[size_t(i)] : "");
    pl::AddGadgetItem(list, -1, row);
  }
  pl::FreezeGadget(list, false);
  // Back from the first member view: its row again, counted from the range start.
  if (History.size() == 1) SelectRow(ShowsNames ? History[0].Row : History[0].Row - (first < 0 ? 0 : first));
  // Both are reset last because the selection above still needs the path and whether members were
  // shown. A refresh during a deeper path returns to the names without selecting a row.
  History.clear();
  ShowsNames = true;
}

void OpenStructureViewer() {
  if (Viewer) {
    BringWindowToFront(WINDOW_StructureViewer);
  } else if ((Viewer = OpenDialogWindow("structureviewer", -1, &Prefs.StructureViewer))) {
    EnsureWindowOnScreen(WINDOW_StructureViewer);
    // Has to precede the list's rebuild: ChooseEntry gives an index in the whole list, which is a
    // row only without a letter filter.
    Letter = 0;
    pl::SetWindowSticky(WINDOW_StructureViewer, Prefs.StructureViewerStayOnTop != 0);
    pl::SetGadgetState(GADGET_StructureViewer_OnTop, Prefs.StructureViewerStayOnTop != 0);
    std::string word = GetWordAtCursor();
    auto [mode, row] = ChooseEntry(word);
    ViewMode = mode;
    History.clear();
    pl::SetGadgetState(GADGET_StructureViewer_Panel, mode);
    UpdateStructureViewerList();
    pl::HideWindow(WINDOW_StructureViewer, false);
    SelectRow(row);
    // SelectRow moves the selection alone; this fills in the title, name field and buttons for it.
    if (row >= 0) OnNameClicked();
    pl::EnableGadgetDrop(GADGET_StructureViewer_List, false, true);
  }
  // Opening the dialog may have failed, in which case there is no list to focus.
  if (Viewer) pl::SetActiveGadget(GADGET_StructureViewer_List);
}

void ConnectStructureViewer() {
  SetWindowHandler(WINDOW_StructureViewer, StructureViewerWindowEvents);
  Commands.OpenStructureViewer = OpenStructureViewer;
  // Keeps the callback set before, so that other parts still get their refresh; it runs ahead of
  // the viewer's own.
  auto refresh = Build.RefreshAfterCompilerReady;
  Build.RefreshAfterCompilerReady = [refresh] {
    if (refresh) refresh();
    UpdateStructureViewerList();
  };
}
