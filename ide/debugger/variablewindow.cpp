// The variable window of a session: global and local variables, the arrays,
// linked lists and maps, and one of them item by item, with the answers that
// fill them. Its popup menus add a variable to the watch list, copy it, or show
// a container with all, the non-zero or a range of its items. A long answer
// keeps the window responsive and shows its progress in the list's place.
#include <algorithm>

#include "datawindows.h"
#include "debugger_private.h"
#include "fillprogress.h"
#include "platform/gui/app.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/windows.h"
#include "platform/system/clock.h"
#include "platform/system/textcodec.h"
#include "shell.h"

namespace {

// The fifth tab. It must match the order in which OpenVariableWindow adds the tabs.
constexpr int ViewerTab = 4;
// Items of the two popup menus: one for plain values and structures, one for containers.
constexpr int WatchAddItem = 2, CopyItem = 3, AllItemsItem = 4, NonZeroItemsItem = 5, RangeItem = 6;
// Shared by the windows of all sessions, which is why PopupMenuEvent first checks that the gadget
// belongs to its own session.
int VariablePopupGadget = -1;            // the list the last popup menu was opened on

std::string Text(const char* key) { return Language("Debugger", key); }
int& Setting(const std::string& key) { return DebuggerSetting(key); }

std::string Trimmed(const std::string& text) {
  // A text of nothing but blanks and tabs gives an empty string; without this test the start would
  // lie outside the text.
  size_t start = text.find_first_not_of(" \t");
  return start == std::string::npos ? "" : text.substr(start, text.find_last_not_of(" \t") + 1 - start);
}
// Without the character find gives npos, and the whole text comes back.
std::string BeforeFirst(const std::string& text, char c) { return text.substr(0, text.find(c)); }
// The two zero bytes are the terminating UTF-16 unit, so several texts can follow one another in
// one payload.
std::string Utf16Z(const std::string& text) { return pl::EncodeText(text, pl::TextEncoding::Utf16Le) + std::string(2, '\0'); }

// Stopped is whatever is neither running, stepping nor ended, so a state added later counts as
// stopped unless it is named here.
bool IsStopped(const RunningDebugger& d) { return d.State != StateRunning && d.State != StateStepping && d.State != StateEnded; }

// Asks for the contents of the first four tabs. The answers come later, one by one, through
// HandleVariableWindowCommand. Arrays, lists and maps are each asked for twice, with 1 and with 0,
// just as their Update buttons do.
void SendVariableRefresh(RunningDebugger& d) {
  SendDebuggerCommand(d, 10);
  SendDebuggerCommand(d, 11);
  for (int command : {12, 13, 14}) {
    SendDebuggerCommand(d, command, 1);
    SendDebuggerCommand(d, command, 0);
  }
}

// Null means the gadget is not one of the three lists with a row table, so the caller has to treat
// it as a plain container list or as foreign. The pointers are null once the window is closed,
// hence the test before the gadget is read.
DebuggerVariableList* VariableListOf(DebuggerWindowGadgets& g, int gadget) {
  for (DebuggerVariableList* list : {g.GlobalVariables, g.LocalVariables, g.ViewerList})
    if (list && list->Gadget == gadget) return list;
  return nullptr;
}

bool IsContainerList(const DebuggerWindowGadgets& g, int gadget) {
  for (int list : {g.GlobalArrays, g.LocalArrays, g.GlobalLists, g.LocalLists, g.GlobalMaps, g.LocalMaps})
    if (list == gadget) return true;
  return false;
}

// The element view and the local lists count as not global.
bool IsGlobalList(const DebuggerWindowGadgets& g, int gadget) {
  return (g.GlobalVariables && gadget == g.GlobalVariables->Gadget) || gadget == g.GlobalArrays || gadget == g.GlobalLists ||
         gadget == g.GlobalMaps;
}

// The expression that names an item of one of the window's lists: a structure
// field is its variable and the fields above it joined by "\" (player\pos\y).
std::string VariableItemFullName(DebuggerWindowGadgets& g, int gadget, int item) {
  DebuggerVariableList* list = VariableListOf(g, gadget);
  // The container lists have no row table, so the name is taken from column 1 and cut at the first
  // bracket and the first dot: "Items.Point(10)" gives "Items()".
  if (!list) return BeforeFirst(BeforeFirst(pl::GetGadgetItemText(gadget, item, 1), '('), '.') + "()";
  int index = VariableListItemRow(*list, item);
  // An item without a row has no name; callers test for the empty text.
  if (index < 0) return "";
  std::string path;
  int level = list->Rows[size_t(index)].Level;
  if (level > 0) {
    const VariableListRow& row = list->Rows[size_t(index)];
    // The field itself comes first and the names above it are put before it. A container inside a
    // structure keeps "()" as part of its name.
    path = "\\" + BeforeFirst(Trimmed(row.Name), '.') + (row.Kind ? "()" : "");
    // Walks back through the rows to the nearest one with a lower level, then on from there. For y
    // in player, pos, x, y with levels 0, 1, 2, 2: x is passed over as a sibling, pos gives
    // "\pos\y", and player ends the walk with index left on it.
    while (index > 0 && level > 0) {
      const VariableListRow& above = list->Rows[size_t(--index)];
      if (above.Level >= level) continue;
      level = above.Level;
      if (level > 0) path = "\\" + BeforeFirst(Trimmed(above.Name), '.') + path;
    }
  }
  std::string base = Trimmed(list->Rows[size_t(index)].Name);
  // A dot and what follows it are cut from a plain name. A name with a bracket, such as an array
  // element, is kept whole.
  if (base.find('(') == std::string::npos) base = BeforeFirst(base, '.');
  return base + path;
}

// The two menu numbers are the same for all sessions, so a second window makes them again and a
// menu carries no hint of its session.
void MakePopupMenus() {
  pl::CreatePopupMenu(VariableValueMenu);
  pl::MenuItem(WatchAddItem, Text("WatchlistAdd"));
  pl::MenuBar();
  pl::MenuItem(CopyItem, Text("Copy"));
  pl::CreatePopupMenu(VariableContainerMenu);
  pl::MenuItem(AllItemsItem, Text("AllItems"));
  pl::MenuItem(NonZeroItemsItem, Text("NonZeroItems"));
  pl::MenuItem(RangeItem, Text("ItemRange"));
}

// A right click: values and structures get the watch and copy menu, containers
// the view menu; the element view offers only the view menu, for its containers.
void ShowPopupMenu(RunningDebugger& d, int gadget) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  // The menu works on the selected item, and PopupMenuEvent reads the selection again when an
  // entry is chosen.
  int item = pl::GetGadgetState(gadget), menu = VariableContainerMenu;
  if (DebuggerVariableList* list = VariableListOf(g, gadget)) {
    int row = VariableListItemRow(*list, item);
    if (row < 0) return;
    bool isContainer = list->Rows[size_t(row)].Kind != 0;
    // Plain values in the element view get no menu at all.
    if (!isContainer && list == g.ViewerList) return;
    if (!isContainer) menu = VariableValueMenu;
  } else if (item < 0) {
    return;
  }
  // Remembered because the menu event brings just the number of the chosen entry and not the list
  // it was opened on.
  VariablePopupGadget = gadget;
  pl::DisplayPopupMenu(menu, d.Windows[VariableSlot]);
}

// Gives the option number RequestView sends. With none of the three set, all items are shown.
int SelectedViewOption(const DebuggerWindowGadgets& g) {
  if (pl::GetGadgetState(g.ViewerRange)) return 2;
  return pl::GetGadgetState(g.ViewerNonZeroItems) ? 1 : 0;
}

void ShowViewOption(DebuggerWindowGadgets& g, int option) {
  pl::SetGadgetState(g.ViewerAllItems, option == 0);
  pl::SetGadgetState(g.ViewerNonZeroItems, option == 1);
  pl::SetGadgetState(g.ViewerRange, option == 2);
  // The range can be typed only while its option is chosen; GadgetEvent does the same when the
  // user clicks an option.
  pl::DisableGadget(g.ViewerRangeText, option != 2);
}

// Shows one array, list or map: Option 0 all items, 1 the non-zero ones, 2 the range.
void RequestView(RunningDebugger& d, const std::string& name, int option, bool isGlobal, const std::string& range) {
  // The name always comes first. The range follows as a second text for option 2 and is left out
  // otherwise, even if the caller passes one.
  std::string payload = Utf16Z(name);
  if (option == 2) payload += Utf16Z(range);
  SendDebuggerCommandData(d, 15, option, isGlobal ? 1 : 0, payload);
}

void PopupMenuEvent(RunningDebugger& d, int menuItem) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int gadget = VariablePopupGadget;
  // The remembered gadget must be one of this session's lists, or the item number below would be
  // applied to the wrong list.
  if (!VariableListOf(g, gadget) && !IsContainerList(g, gadget)) return;  // another session's, or gone
  int item = pl::GetGadgetState(gadget);
  if (item < 0) return;
  std::string name = VariableItemFullName(g, gadget, item);
  if (menuItem == WatchAddItem) {
    if (name.empty()) return;
    // A local variable is watched in the procedure whose variables the list shows, which
    // TakeLocalVariables stored. Others are sent with -1, including those from the element view.
    int procedure = gadget == g.LocalVariables->Gadget ? int(g.LocalVariables->Procedure) : -1;
    // This payload is the plain string with one zero byte, not the UTF-16 text that RequestView
    // sends.
    SendDebuggerCommandData(d, 21, procedure, 1, name + std::string(1, '\0'));
    SendDebuggerCommand(d, 23, procedure, 1);
  } else if (menuItem == CopyItem) {
    DebuggerVariableList* list = VariableListOf(g, gadget);
    // The container lists have no row table, so row stays -1 and nothing is copied from them.
    int row = list ? VariableListItemRow(*list, item) : -1;
    if (name.empty() || row < 0) return;
    const std::string& value = list->Rows[size_t(row)].Value;
    // Gives for example "player\pos\y = 5", or just the name for a row without a value such as a
    // structure.
    pl::SetClipboardText(value.empty() ? name : name + " = " + value);
  } else if (menuItem >= AllItemsItem && menuItem <= RangeItem) {
    // The three menu numbers follow one another in the order of the options: 4, 5 and 6 give 0, 1
    // and 2. A change in their order would ask for the wrong view.
    int option = menuItem - AllItemsItem;
    std::string range;
    if (option == 2) {
      range = DebugHost->AskInput(Text("ViewArrayList"), Text("EnterRange") + ":", "");
      // An empty range, as after a cancelled input, sends nothing and leaves the options as they
      // were.
      if (range.empty()) return;
    }
    RequestView(d, name, option, IsGlobalList(g, gadget), range);
    // The viewer's own controls are set to what was asked for, so that its Display button would
    // later ask with the same option and range.
    ShowViewOption(g, option);
    if (option == 2) pl::SetGadgetText(g.ViewerRangeText, range);
  }
}

// Display: the name typed, with "()" unless it ends so already.
void DisplayTypedName(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  std::string name = Trimmed(pl::GetGadgetText(g.ViewerName)), packed;
  // The copy without blanks serves just the test below, so "Items( )" counts as complete and is
  // sent as typed, while "Items" becomes "Items()".
  for (char c : name)
    if (c != ' ' && c != '\t') packed += c;
  if (!packed.ends_with("()")) name += "()";
  // A typed name is always sent as not global. The range goes along in any case, but RequestView
  // uses it for option 2 alone.
  RequestView(d, name, SelectedViewOption(g), false, Trimmed(pl::GetGadgetText(g.ViewerRangeText)));
}

// A box wider than 320 gets a bar of 300 in its middle: at 500 it starts at 100. A narrower box
// gets a bar that leaves 10 on both sides, at 200 one of 180, and never less than 1.
void CenterProgressBar(int box, int bar) {
  int w = pl::GadgetWidth(box), h = pl::GadgetHeight(box);
  if (w > 320) pl::ResizeGadget(bar, (w - 300) / 2, (h - 20) / 2, 300, 20);
  else pl::ResizeGadget(bar, 10, (h - 20) / 2, std::max(w - 20, 1), 20);
}

void Layout(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int window = d.Windows[VariableSlot];
  // The panel is resized first, since its inner size, read next, is the measure for everything
  // below. The lower limits of 1 keep sizes positive when the window is very small.
  pl::ResizeGadget(g.VariablePanel, 10, 10, std::max(pl::WindowWidth(window) - 20, 1), std::max(pl::WindowHeight(window) - 20, 1));
  int pw = pl::GetGadgetAttribute(g.VariablePanel, pl::PanelItemWidth), ph = pl::GetGadgetAttribute(g.VariablePanel, pl::PanelItemHeight);
  auto [bw, bh] = NaturalGadgetSize(g.VariableUpdateButton);
  // One button is measured for all four tabs, as they carry the same text.
  bw = std::max(bw, 120);
  for (auto [splitter, button] : {std::pair{g.VariableSplitter, g.VariableUpdateButton}, {g.ArraySplitter, g.ArrayUpdateButton},
                                  {g.ListSplitter, g.ListUpdateButton}, {g.MapSplitter, g.MapUpdateButton}}) {
    pl::ResizeGadget(splitter, 10, 10, std::max(pw - 20, 1), std::max(ph - bh - 30, 1));
    pl::ResizeGadget(button, pw - bw - 10, ph - 35, bw, bh);
  }
  // The box takes its size from the splitter, so its bar can be placed only after the splitters
  // have theirs.
  CenterProgressBar(g.VariableProgressBox, g.VariableProgressBar);
  int dw = std::max(80, NaturalGadgetSize(g.ViewerDisplayButton).first), lw = NaturalGadgetSize(g.ViewerNameLabel).first;
  auto [ow, oh] = NaturalGadgetSize(g.ViewerAllItems);
  ow = std::max({ow, 200, NaturalGadgetSize(g.ViewerNonZeroItems).first, NaturalGadgetSize(g.ViewerRange).first});
  // Room for two rows of field height, three options and the gaps. The lowest field ends at 2 * bh
  // + 3 * oh + 35, which leaves 15 below it. x0 centres the label, the fields and the button as
  // one group.
  int boxHeight = 2 * bh + 3 * oh + 50, x0 = (pw - dw - lw - ow - 35) / 2;
  // In a narrow window the group is aligned to the right edge instead, so the button stays in view
  // and the label is the first to be cut off.
  if (x0 < 10) x0 = pw - (ow + lw + dw + 35);
  // List and progress box get the same rectangle, because ViewerSwap shows one in place of the
  // other.
  for (int gadget : {g.ViewerList->Gadget, g.ViewerProgressBox})
    pl::ResizeGadget(gadget, 10, 10, std::max(pw - 20, 1), std::max(ph - boxHeight - 25, 1));
  pl::ResizeGadget(g.ViewerOptionsBox, 10, ph - boxHeight - 10, std::max(pw - 20, 1), boxHeight);
  // The height of the progress box, ph - boxHeight - 25, less the bar's 20, halved.
  int barY = (ph - boxHeight - 45) / 2;
  if (pw > 340) pl::ResizeGadget(g.ViewerProgressBar, (pw - 320) / 2, barY, 300, 20);
  else pl::ResizeGadget(g.ViewerProgressBar, 10, barY, std::max(pw - 40, 1), 20);
  pl::ResizeGadget(g.ViewerNameLabel, x0, 15, lw, bh);
  pl::ResizeGadget(g.ViewerName, x0 + lw + 5, 15, ow + 10, bh);
  pl::ResizeGadget(g.ViewerAllItems, x0 + lw + 15, bh + 20, ow, oh);
  pl::ResizeGadget(g.ViewerNonZeroItems, x0 + lw + 15, bh + oh + 25, ow, oh);
  pl::ResizeGadget(g.ViewerRange, x0 + lw + 15, bh + 2 * oh + 30, ow, oh);
  // Set in by 20 under its option and 20 narrower, so both end at the same right edge.
  pl::ResizeGadget(g.ViewerRangeText, x0 + lw + 35, bh + 3 * oh + 35, std::max(ow - 20, 1), bh);
  pl::ResizeGadget(g.ViewerDisplayButton, x0 + lw + ow + 35, 15, dw, bh);
}

void GadgetEvent(RunningDebugger& d, int gadget, int type) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  if (DebuggerVariableList* list = VariableListOf(g, gadget)) {
    // The double click works on the item that is selected in the list. No command is sent, so it
    // also works after the program has ended.
    if (type == pl::GadgetLeftDoubleClick) ToggleVariableListRow(*list);
    if (type == pl::GadgetRightClick) ShowPopupMenu(d, gadget);
    return;
  }
  if (IsContainerList(g, gadget)) {
    if (type == pl::GadgetRightClick) ShowPopupMenu(d, gadget);
    return;
  }
  // Moving the splitter changes the size of the progress box that may stand in one of its sides.
  if (gadget == g.VariableSplitter) return CenterProgressBar(g.VariableProgressBox, g.VariableProgressBar);
  if (gadget == g.ViewerAllItems || gadget == g.ViewerNonZeroItems || gadget == g.ViewerRange)
    return pl::DisableGadget(g.ViewerRangeText, !pl::GetGadgetState(g.ViewerRange));
  // What follows sends commands, for which an ended program has no use; the list and option events
  // above are still handled.
  if (d.State == StateEnded) return;
  if (gadget == g.VariableUpdateButton) SendDebuggerCommand(d, 10), SendDebuggerCommand(d, 11);
  if (gadget == g.ViewerDisplayButton) DisplayTypedName(d);
  for (auto [button, command] : {std::pair{g.ArrayUpdateButton, 12}, {g.ListUpdateButton, 13}, {g.MapUpdateButton, 14}})
    if (gadget == button) SendDebuggerCommand(d, command, 1), SendDebuggerCommand(d, command, 0);
}

// ---- Filling the lists

// One long fill of a list: its progress bar, shown in the list's place by Swap.
class ListFill {
 public:
  // The window number is stored so that Flush can tell whether the same window is still open.
  // Total is the number of entries announced, and the bar's maximum once it is shown.
  ListFill(RunningDebugger& d, int total, int bar, std::function<void(bool)> swap)
      : Debugger(d), Window(d.Windows[VariableSlot]), Bar(bar), Swap(std::move(swap)), Progress(total, pl::ElapsedMilliseconds) {
    pl::SetGadgetState(Bar, 0);
  }
  // After Done entries; false when the window went while the events were flushed.
  bool Step(int done) {
    // FillProgress decides from the count and the clock whether anything is due, so a short fill
    // never shows the bar and never flushes events.
    FillProgress::Action action = Progress.Step(done);
    if (action == FillProgress::Action::None) return true;
    if (action == FillProgress::Action::ShowBarAndFlush) {
      // The maximum is set before the bar is shown, so it does not appear with the scale of an
      // earlier fill.
      pl::SetGadgetAttribute(Bar, pl::AttributeMaximum, Progress.Total());
      Swap(true);
    }
    pl::SetGadgetState(Bar, done);
    return Flush();
  }
  // The full bar for a moment, then the list back.
  bool Finish() {
    // Without a bar the list was never taken away, so there is nothing to put back and no events
    // are flushed.
    if (!Progress.IsBarShown()) return true;
    pl::SetGadgetState(Bar, Progress.Total());
    if (!Flush()) return false;
    Swap(false);
    return true;
  }
  // Puts the list back without showing the full bar. It flushes no events, so the window cannot go
  // away here and there is no result to test.
  void SwapBack() {
    if (Progress.IsBarShown()) Swap(false);
  }

 private:
  bool Flush() {
    // Any event may be handled here, including the one that closes this window or frees the
    // session.
    FlushEvents();
    // The order matters: the session is looked up by its address before its window is read, since
    // it may have been freed. The second test fails when the window was closed, where the slot is
    // 0, or opened anew under another number.
    return IsRunningDebugger(&Debugger) && Debugger.Windows[VariableSlot] == Window;
  }
  RunningDebugger& Debugger;
  int Window, Bar;
  std::function<void(bool)> Swap;
  FillProgress Progress;
};

// The progress box in a splitter side in place of a list, or the list back.
std::function<void(bool)> SplitterSwap(DebuggerWindowGadgets& g, int side, int list) {
  // The function keeps a reference to the gadgets and must not outlive the session; ListFill calls
  // it only after Flush has found the session alive.
  return [&g, side, list](bool showBox) {
    // What leaves the splitter is hidden first and what enters it is shown last, when it has its
    // place. One box serves both sides, 0 for the global list and 1 for the local one.
    pl::HideGadget(showBox ? list : g.VariableProgressBox, true);
    pl::SetSplitterSide(g.VariableSplitter, side, showBox ? g.VariableProgressBox : list);
    // The box has just taken the size of that side, so the bar is placed again.
    if (showBox) CenterProgressBar(g.VariableProgressBox, g.VariableProgressBar);
    pl::HideGadget(showBox ? g.VariableProgressBox : list, false);
  };
}

std::function<void(bool)> ViewerSwap(DebuggerWindowGadgets& g) {
  return [&g](bool showBox) {
    pl::HideGadget(g.ViewerProgressBox, !showBox);
    pl::HideGadget(g.ViewerList->Gadget, showBox);
  };
}

// A size or position of -1 means there is none and is shown as a dash.
std::string Number(int64_t value) { return value == -1 ? "-" : std::to_string(value); }

// The columns of an array, list or map entry.
std::string ContainerColumns(const ContainerEntry& entry, int kind) {
  // Only an array's name lacks the brackets here, since its dimensions bring their own. Star and
  // brackets are added before the module, so a pointer list reads "Mod::*Items()".
  std::string name = (entry.Type & TypePointer ? "*" : "") + entry.Name + (kind == TypeArray ? "" : "()");
  if (!entry.Module.empty()) name = entry.Module + "::" + name;
  std::string line = DebuggerScopeName(entry.Scope, entry.Type) + "\n";
  if (kind == TypeArray) return line + name + entry.Dimensions;
  if (kind == TypeList) return line + name + "\n" + Number(entry.Size) + "\n" + Number(entry.Current);
  // The key is quoted, so an empty key can be told from a map without a current element, which
  // shows a dash.
  return line + name + "\n" + Number(entry.Size) + "\n" + (entry.HasCurrent ? "\"" + entry.CurrentKey + "\"" : "-");
}

// A global list that has items keeps them, their order and selection, and only
// the columns that can change are rewritten; a local list is filled anew and
// keeps its selected item.
void FillContainerList(int gadget, bool isGlobal, const std::vector<ContainerEntry>& entries, int kind) {
  // An item finds its entry by the index in its data, so the global entries must keep their order
  // from one answer to the next. The items may be sorted differently.
  if (isGlobal && pl::CountGadgetItems(gadget) > 0) {
    for (int item = 0; item < pl::CountGadgetItems(gadget); item++) {
      intptr_t index = pl::GetGadgetItemData(gadget, item);
      if (index < 0 || size_t(index) >= entries.size()) continue;
      std::string columns = ContainerColumns(entries[size_t(index)], kind);
      std::vector<std::string> texts;
      // Takes the line apart at LF; the last field, which has none, is stored before the loop
      // ends. "Global\nItems()\n5\n2" gives four texts.
      for (size_t at = 0;; at = columns.find('\n', at) + 1) {
        texts.push_back(columns.substr(at, columns.find('\n', at) - at));
        if (columns.find('\n', at) == std::string::npos) break;
      }
      // Lists and maps get their size and current element rewritten, arrays the name column, as
      // the dimensions stand in it.
      for (int column = 1; column < int(texts.size()); column++)
        if (kind != TypeArray ? column >= 2 : column == 1) pl::SetGadgetItemText(gadget, item, texts[size_t(column)], column);
    }
    return;
  }
  // The selection has to be read before the items are cleared. It is restored by number, not by
  // name.
  int selected = isGlobal ? -1 : pl::GetGadgetState(gadget);
  pl::ClearGadgetItems(gadget);
  for (size_t k = 0; k < entries.size(); k++) {
    int item = pl::AddGadgetItem(gadget, -1, ContainerColumns(entries[k], kind), TypeIcon(entries[k].Type & 63));
    pl::SetGadgetItemData(gadget, item < 0 ? pl::CountGadgetItems(gadget) - 1 : item, intptr_t(k));
  }
  if (selected != -1) pl::SetGadgetState(gadget, selected);
}

// Makes the rows without values. These come in a separate answer, which TakeGlobalValues matches
// to the rows by position, so nothing may be left out or reordered here.
void TakeGlobalNames(RunningDebugger& d, DebuggerVariableList& list) {
  ResetDebuggerVariableList(list, d.Value2);
  BeginVariableListUpdate(list);
  for (const VariableEntry& entry : ReadGlobalNames(d.Data, d.Value2))
    AddVariableListRow(list, entry.Type, entry.ElementType, entry.Level, DebuggerScopeName(entry.Scope, 0), entry.Name,
                       entry.Module, "", false, d.Is64Bit);
  EndVariableListUpdate(list);
}

void TakeGlobalValues(RunningDebugger& d, DebuggerWindowGadgets& g) {
  DebuggerVariableList& list = *g.GlobalVariables;
  BeginVariableListUpdate(list);
  // The whole answer is decoded before the first entry is stored, as the loop below may flush
  // events.
  std::vector<VariableEntry> values = ReadGlobalValues(d.Data, d.Value2, d.Is64Bit);
  ListFill fill(d, d.Value2, g.VariableProgressBar, SplitterSwap(g, 0, list.Gadget));
  for (size_t i = 0; i < values.size(); i++) {
    // Entry i belongs to row i; an entry beyond the rows is ignored. The redraw waits until all
    // values are in.
    SetVariableListValue(list, int(i), values[i].Value, d.Is64Bit, false);
    // A false result means the list may already be freed, so even EndVariableListUpdate must not
    // be called on it.
    if (!fill.Step(int(i) + 1)) return;
  }
  if (!fill.Finish()) return;
  // The values are written into the items while the list is still frozen, so they appear together.
  RedrawVariableListValues(list);
  EndVariableListUpdate(list);
}

void TakeLocalVariables(RunningDebugger& d, DebuggerWindowGadgets& g) {
  DebuggerVariableList& list = *g.LocalVariables;
  ResetDebuggerVariableList(list, d.Value2);
  BeginVariableListUpdate(list);
  // PopupMenuEvent needs this number to put a local variable into the watch list.
  list.Procedure = d.Value1;
  std::vector<VariableEntry> entries = ReadLocalVariables(d.Data, d.Value2, d.Is64Bit);
  ListFill fill(d, d.Value2, g.VariableProgressBar, SplitterSwap(g, 1, list.Gadget));
  for (size_t i = 0; i < entries.size(); i++) {
    const VariableEntry& entry = entries[i];
    // Names and values arrive together here, so the rows are built anew and the structures start
    // collapsed again.
    AddVariableListRow(list, entry.Type, entry.ElementType, entry.Level, DebuggerScopeName(entry.Scope, 0), entry.Name, "",
                       entry.Value, true, d.Is64Bit);
    if (!fill.Step(int(i) + 1)) return;
  }
  // The rows already hold their values, so no redraw is needed before the list is released.
  fill.SwapBack();
  EndVariableListUpdate(list);
}

// The element view: every structure element shows its direct fields.
void TakeArrayView(RunningDebugger& d, DebuggerWindowGadgets& g) {
  // With 0 the data is a message instead of a view. It is cut at the data size and at the first
  // zero byte, and the element view keeps what it shows.
  if (d.Value1 == 0) {
    std::string text = d.Data.substr(0, size_t(std::max(d.DataSize, 0)));
    DebugHost->MessageBox(Text("ViewArrayList"), text.substr(0, text.find('\0')), 0);
    return;
  }
  ArrayView view = ReadArrayView(d.Data, d.Command, d.Value1, d.Is64Bit);
  pl::SetGadgetState(g.VariablePanel, ViewerTab);
  DebuggerVariableList& list = *g.ViewerList;
  ResetDebuggerVariableList(list, int(view.Rows.size()));
  BeginVariableListUpdate(list);
  pl::SetGadgetText(g.ViewerName, view.Name);
  int window = d.Windows[VariableSlot];
  // Lets the chosen tab and the name appear before a long fill. The window can be closed in the
  // meantime, and then the list must not be touched again.
  FlushEvents();
  if (!IsRunningDebugger(&d) || d.Windows[VariableSlot] != window) return;
  ListFill fill(d, d.Value2, g.ViewerProgressBar, ViewerSwap(g));
  for (size_t k = 0; k < view.Rows.size(); k++) {
    const ViewRow& row = view.Rows[k];
    AddVariableListRow(list, row.Type, row.ElementType, row.Level, "", row.Name, "", row.Value, true, d.Is64Bit);
    if (!fill.Step(int(k) + 1)) return;
  }
  if (!fill.Finish()) return;
  if (view.IsStructure) {
    // AddVariableListRow has made items for the top level only. They are made again so that the
    // direct fields get theirs, between the right elements.
    pl::ClearGadgetItems(list.Gadget);
    for (size_t k = 0; k < list.Rows.size(); k++) {
      VariableListRow& row = list.Rows[k];
      // The state must agree with the items made below: elements count as expanded and inner
      // structures as collapsed. ToggleVariableListRow removes and adds items by this state, so a
      // mismatch would remove those of other rows.
      if (row.State) row.State = row.Level == 0 ? 2 : 1;
      // For an element with the fields pos and name, and x inside pos, the rows 0, 1 and 3 get
      // items and row 2, x, does not.
      if (row.Level > 1) continue;
      int item = pl::AddGadgetItem(list.Gadget, -1, VariableListRowText(list, int(k)), VariableListRowIcon(row));
      pl::SetGadgetItemData(list.Gadget, item < 0 ? pl::CountGadgetItems(list.Gadget) - 1 : item, intptr_t(k));
    }
  }
  EndVariableListUpdate(list);
}

// The progress boxes: a bordered container with a bar, hidden until a long answer.
void MakeProgressBox(int& box, int& bar) {
  box = pl::ContainerGadget(-1, 0, 0, 10, 10, pl::ContainerBorder);
  // Made before the container's gadget list is closed, so the bar lies in the box and moves with
  // it.
  bar = pl::ProgressBarGadget(-1, 0, 0, 10, 10, 0, 100);
  pl::CloseGadgetList();
  pl::HideGadget(box, true);
}

}  // namespace

void OpenVariableWindow(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  // A session has at most one such window; asking again brings it to the front.
  if (d.Windows[VariableSlot]) return pl::SetActiveWindow(d.Windows[VariableSlot]);
  int window = OpenDataWindow(d, VariableSlot, "VariableWindow", "VariableViewerMaximize", Text("VariableWindowTitle"), 100, 100, 600, 400);
  if (!window) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  g.VariablePanel = pl::PanelGadget(-1, 10, 10, 10, 10);
  auto splitTab = [](const char* title, int& splitter, int upper, int lower, int& button) {
    (void)title;
    // The two lists must exist before the splitter takes them as its sides. The sizes here are
    // placeholders, as Layout sets the real ones.
    splitter = pl::SplitterGadget(-1, 0, 0, 10, 10);
    pl::SetSplitterSide(splitter, 0, upper);
    pl::SetSplitterSide(splitter, 1, lower);
    button = pl::ButtonGadget(-1, 0, 0, 10, 10, Text("Update"));
  };
  auto containerList = [](const std::vector<std::pair<std::string, int>>& columns) {
    // The first column is made with the gadget, so the columns must not be empty.
    int gadget = pl::ListIconGadget(-1, 0, 0, 10, 10, columns[0].first, columns[0].second, pl::ListGridLines);
    for (size_t k = 1; k < columns.size(); k++) pl::AddGadgetColumn(gadget, int(k), columns[k].first, columns[k].second);
    return gadget;
  };
  // The tabs are filled in turn, and their order is relied on by ViewerTab and by the keys in
  // UpdateVariableWindowTexts.
  pl::AddGadgetItem(g.VariablePanel, -1, Text("Variables"));
  g.GlobalVariables = CreateDebuggerVariableList(-1, 0, 0, 10, 10, Text("Scope"));
  g.LocalVariables = CreateDebuggerVariableList(-1, 0, 0, 10, 10, Text("Scope"));
  splitTab("Variables", g.VariableSplitter, g.GlobalVariables->Gadget, g.LocalVariables->Gadget, g.VariableUpdateButton);
  // The box is made in the first tab, where SplitterSwap puts it in place of either list.
  MakeProgressBox(g.VariableProgressBox, g.VariableProgressBar);
  pl::AddGadgetItem(g.VariablePanel, -1, Text("Arrays"));
  auto arrays = std::vector<std::pair<std::string, int>>{{Text("Scope"), 70}, {Text("Name"), 430}};
  g.GlobalArrays = containerList(arrays), g.LocalArrays = containerList(arrays);
  splitTab("Arrays", g.ArraySplitter, g.GlobalArrays, g.LocalArrays, g.ArrayUpdateButton);
  // The name column takes what the fixed columns leave, but at least 100. At a width of 600 it
  // gets 300 for lists and 250 for maps, whose last column is 50 wider.
  int width = Setting("VariableWindowWidth");
  pl::AddGadgetItem(g.VariablePanel, -1, Text("LinkedLists"));
  auto lists = std::vector<std::pair<std::string, int>>{{Text("Scope"), 70}, {Text("Name"), std::max(width - 300, 100)},
                                                       {Text("Size"), 70}, {Text("Current"), 70}};
  g.GlobalLists = containerList(lists), g.LocalLists = containerList(lists);
  splitTab("LinkedLists", g.ListSplitter, g.GlobalLists, g.LocalLists, g.ListUpdateButton);
  pl::AddGadgetItem(g.VariablePanel, -1, Text("Maps"));
  auto maps = std::vector<std::pair<std::string, int>>{{Text("Scope"), 70}, {Text("Name"), std::max(width - 350, 100)},
                                                      {Text("Size"), 70}, {Text("Current"), 120}};
  g.GlobalMaps = containerList(maps), g.LocalMaps = containerList(maps);
  splitTab("Maps", g.MapSplitter, g.GlobalMaps, g.LocalMaps, g.MapUpdateButton);
  pl::AddGadgetItem(g.VariablePanel, -1, Text("ViewArrayList"));
  // Without extra titles NameColumn is 0, so name and value are the first two columns and rows are
  // added with an empty Columns text.
  g.ViewerList = CreateDebuggerVariableList(-1, 0, 0, 10, 10, "");
  MakeProgressBox(g.ViewerProgressBox, g.ViewerProgressBar);
  g.ViewerOptionsBox = pl::ContainerGadget(-1, 0, 0, 10, 10, pl::ContainerBorder);
  g.ViewerNameLabel = pl::TextGadget(-1, 0, 0, 10, 10, Text("ArrayListName") + ":", pl::TextRight);
  g.ViewerName = pl::StringGadget(-1, 0, 0, 10, 10, "");
  g.ViewerAllItems = pl::OptionGadget(-1, 0, 0, 10, 10, Text("AllItems"));
  g.ViewerNonZeroItems = pl::OptionGadget(-1, 0, 0, 10, 10, Text("NonZeroItems"));
  g.ViewerRange = pl::OptionGadget(-1, 0, 0, 10, 10, Text("ItemRange") + ":");
  g.ViewerRangeText = pl::StringGadget(-1, 0, 0, 10, 10, "");
  g.ViewerDisplayButton = pl::ButtonGadget(-1, 0, 0, 10, 10, Text("Display"));
  // Two gadget lists are open at this point, first that of the options box and then that of the
  // panel.
  pl::CloseGadgetList();
  pl::CloseGadgetList();
  ShowViewOption(g, 0);
  for (int button : {g.ArrayUpdateButton, g.ListUpdateButton, g.MapUpdateButton}) pl::DisableGadget(button, true);
  MakePopupMenus();
  if (d.State != StateEnded) SendDebuggerCommand(d, 9);
  pl::HideWindow(window, false);
  // The sizes depend on the finished window and on the texts of the gadgets, so the layout comes
  // after all of them are made.
  Layout(d);
  FlushEvents();
  // Events were just handled, so the window or the whole session may be gone.
  if (!IsRunningDebugger(&d) || d.Windows[VariableSlot] != window) return;
  int half = (pl::GetGadgetAttribute(g.VariablePanel, pl::PanelItemHeight) - 55) / 2;
  // The splitters were made 10 high, so a middle position makes sense only after Layout. 55 is
  // roughly the button and the gaps below and above the splitter.
  for (int splitter : {g.VariableSplitter, g.ArraySplitter, g.ListSplitter, g.MapSplitter}) pl::SetGadgetState(splitter, half);
  UpdateVariableWindowState(d);
  // UpdateVariableWindowState asks for the contents when the program is stopped, and this line
  // when it is running. The two states exclude each other, so nothing is asked for twice.
  if (d.State == StateRunning && d.Channel) SendVariableRefresh(d);
}

void UpdateVariableWindowState(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  if (!d.Windows[VariableSlot]) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  bool stopped = IsStopped(d);
  // While the program is stopped the refresh at the end of this function brings the lists up to
  // date, so the Update buttons are offered only while it is not.
  for (int button : {g.VariableUpdateButton, g.ArrayUpdateButton, g.ListUpdateButton, g.MapUpdateButton})
    pl::DisableGadget(button, !CanAskProgram(d) || stopped);
  // The element view is not part of that refresh, so its button stays usable while the program is
  // stopped.
  pl::DisableGadget(g.ViewerDisplayButton, !CanAskProgram(d));
  // The menus are shared, so their entries follow the session that was updated last.
  if (pl::IsMenu(VariableValueMenu)) pl::DisableMenuItem(VariableValueMenu, WatchAddItem, !CanAskProgram(d));
  for (int item : {AllItemsItem, NonZeroItemsItem, RangeItem})
    if (pl::IsMenu(VariableContainerMenu)) pl::DisableMenuItem(VariableContainerMenu, item, !CanAskProgram(d));
  // Each call in a stopped state sends the whole series of requests again.
  if (stopped) SendVariableRefresh(d);
}

void UpdateVariableWindowTexts(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  int window = d.Windows[VariableSlot];
  if (!window) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  // The file name without its folders: "/home/game.src" gives "game.src". Without a slash rfind
  // gives npos, plus 1 is 0, and the whole text is used.
  pl::SetWindowTitle(window, Text("VariableWindowTitle") + " - " + d.MainFile.substr(d.MainFile.rfind('/') + 1));
  int tab = 0;
  for (const char* key : {"Variables", "Arrays", "LinkedLists", "Maps", "ViewArrayList"})
    pl::SetGadgetItemText(g.VariablePanel, tab++, Text(key));
  for (int button : {g.VariableUpdateButton, g.ArrayUpdateButton, g.ListUpdateButton, g.MapUpdateButton})
    pl::SetGadgetText(button, Text("Update"));
  pl::SetGadgetText(g.ViewerNameLabel, Text("ArrayListName") + ":");
  pl::SetGadgetText(g.ViewerAllItems, Text("AllItems"));
  pl::SetGadgetText(g.ViewerNonZeroItems, Text("NonZeroItems"));
  pl::SetGadgetText(g.ViewerRange, Text("ItemRange") + ":");
  pl::SetGadgetText(g.ViewerDisplayButton, Text("Display"));
  // Texts in another language have other widths, and Layout measures the gadgets by their texts.
  Layout(d);
}

void CloseVariableWindow(RunningDebugger& Debugger) {
  int window = Debugger.Windows[VariableSlot];
  // Has to come before CloseWindow, as position and size are taken from the open window.
  RememberGeometry(window, "VariableWindow", "VariableViewerMaximize");
  DebuggerWindowGadgets& g = GadgetsOf(Debugger);
  // The pointers are cleared along with the lists, because VariableListOf and IsGlobalList tell by
  // them that a list is gone.
  for (DebuggerVariableList** list : {&g.GlobalVariables, &g.LocalVariables, &g.ViewerList}) {
    FreeDebuggerVariableList(*list);
    *list = nullptr;
  }
  pl::CloseWindow(window);
  // The 0 makes a fill that is waiting in Flush stop, and lets OpenVariableWindow make a new
  // window.
  Debugger.Windows[VariableSlot] = 0;
}

void VariableWindowEvent(RunningDebugger& Debugger, const WindowEvent& Event) {
  switch (Event.Kind) {
    case WindowEventKind::CloseWindow:
      CloseVariableWindow(Debugger);
      // This may free the session if its program has ended, so Debugger must not be used after it.
      FreeEndedDebugger(&Debugger);
      break;
    case WindowEventKind::SizeWindow: Layout(Debugger); break;
    case WindowEventKind::Menu: PopupMenuEvent(Debugger, Event.MenuItem); break;
    case WindowEventKind::Gadget: GadgetEvent(Debugger, Event.Gadget, Event.Type); break;
    default: break;
  }
}

void HandleVariableWindowCommand(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  // This command opens the window, so it has to be handled before the test that drops commands
  // while there is none.
  if (d.Command == 46) return OpenVariableWindow(d);
  // Answers to earlier requests can still arrive after the window was closed; they are dropped,
  // since the lists no longer exist.
  if (!d.Windows[VariableSlot]) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  // These are the numbers of incoming commands. The ones SendVariableRefresh sends are counted
  // separately: 13 there asks for linked lists, here it brings the global names.
  switch (d.Command) {
    case 13: TakeGlobalNames(d, *g.GlobalVariables); break;
    case 14: TakeGlobalValues(d, g); break;
    case 15: TakeLocalVariables(d, g); break;
    case 17: case 19: case 21: TakeArrayView(d, g); break;
    // For the three container answers Value1 tells global from local and Value2 is the number of
    // entries.
    case 16: FillContainerList(d.Value1 ? g.GlobalArrays : g.LocalArrays, d.Value1, ReadArrays(d.Data, d.Value2), TypeArray); break;
    case 18:
      FillContainerList(d.Value1 ? g.GlobalLists : g.LocalLists, d.Value1, ReadLinkedLists(d.Data, d.Value2, d.Is64Bit), TypeList);
      break;
    case 20: FillContainerList(d.Value1 ? g.GlobalMaps : g.LocalMaps, d.Value1, ReadMaps(d.Data, d.Value2, d.Is64Bit), TypeMap); break;
    default: break;
  }
}
