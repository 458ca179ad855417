// The data windows of a session: the variable window, the debugger history
// window and the watch list, with the answers that fill them. They ask the
// program with requests; a session without a channel (the web view) drops
// those, so there the windows open, lay out and close with empty lists.
#include "datawindows.h"

#include <algorithm>

#include "debugger_private.h"
#include "dialogwindows.h"
#include "watchlistsettings.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "platform/system/textcodec.h"
#include "shell.h"

namespace {

constexpr int ReturnKey = 0xFF0D;
// The menu item number that the watch list's Return shortcut raises. DataWindowEvent compares
// Event.MenuItem with it, so the registration and that test must use the same value.
constexpr int ReturnShortcutEvent = 0;

// Hands out a reference, because RememberGeometry writes the preferences through it as well as
// reading them.
int& Setting(const std::string& key) { return DebuggerSetting(key); }

std::string Text(const char* key) { return Language("Debugger", key); }

// The size a gadget asks for, with its width raised to minimumWidth. The height is passed on as it
// is.
std::pair<int, int> Natural(int gadget, int minimumWidth = 0) {
  int width = 0, height = 0;
  pl::GadgetRequiredSize(gadget, width, height);
  return {std::max(width, minimumWidth), height};
}

// Gives "Name()" for a procedure without a module and "Module::Name()" otherwise. The statistics
// list and the watch list's procedure box share this spelling.
std::string QualifiedProcedure(const ProcedureEntry& procedure) {
  return procedure.Module.empty() ? procedure.Name + "()" : procedure.Module + "::" + procedure.Name + "()";
}

// True for the stop reasons, such as 3 or 7, and false while the program runs, has a step pending
// or has ended. The windows send their requests on a stop by this test.
bool IsStopped(const RunningDebugger& d) { return d.State != StateRunning && d.State != StateStepping && d.State != StateEnded; }

// ---- The history window

void LayoutHistoryWindow(RunningDebugger& d) {
  // Places everything from the window's current size and the frames' toggle buttons, so it can run
  // again after a resize, a toggle, a new call stack or a change of texts. The lower bound of 1 on
  // computed sizes keeps them positive in a very small window.
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int window = d.Windows[HistorySlot];
  pl::ResizeGadget(g.HistoryPanel, 10, 10, std::max(pl::WindowWidth(window) - 20, 1), std::max(pl::WindowHeight(window) - 20, 1));
  // Read after the panel was resized, since the page area inside it depends on the panel's size.
  int pw = pl::GetGadgetAttribute(g.HistoryPanel, pl::PanelItemWidth), ph = pl::GetGadgetAttribute(g.HistoryPanel, pl::PanelItemHeight);
  auto [w, bh] = Natural(g.HistoryUpdateButton, 120);
  for (int gadget : {g.HistoryScrollArea, g.HistoryUpdatingText})
    pl::ResizeGadget(gadget, 10, 10, std::max(pw - 20, 1), std::max(ph - bh - 30, 1));
  pl::ResizeGadget(g.HistoryUpdateButton, pw - w - 10, ph - bh - 10, w, bh);
  // fh is the height of a closed frame box: three text rows and their gaps. With bh = 30 it is
  // 115, with the rows at 5, 35 and 75. y is the running top edge of the next box.
  int y = 10, cw = std::max(pw - 55, 1), tw = std::max(pw - 70, 1), fh = 3 * bh + 25;
  if (!g.Frames.empty()) w = std::max(110, Natural(g.Frames[0].VariablesButton).first);
  for (HistoryFrameBox& frame : g.Frames) {
    pl::ResizeGadget(frame.LineText, 5, 5, std::max(tw - w - 15, 1), bh);
    pl::ResizeGadget(frame.VariablesButton, tw - w + 5, 5, w, bh);
    pl::ResizeGadget(frame.FileText, 5, bh + 5, tw, bh);
    pl::ResizeGadget(frame.ProcedureText, 5, 2 * bh + 15, tw, bh);
    pl::ResizeGadget(frame.VariableList->Gadget, 5, fh + 5, tw, 195);
    // The toggle button's state is the one record of whether a frame is open. An open box is 210
    // higher, for the 195 high list below the rows: with fh = 115 it takes 325 and the next box
    // starts 335 further down, against 125 when closed.
    bool open = pl::GetGadgetState(frame.VariablesButton) != 0;
    pl::ResizeGadget(frame.Container, 5, y, cw, open ? fh + 210 : fh);
    y += open ? fh + 220 : fh + 10;
  }
  pl::ResizeGadget(g.PositionCaption, 5, 5, tw, bh);
  pl::ResizeGadget(g.PositionFile, 5, bh + 10, tw, bh);
  pl::ResizeGadget(g.PositionLine, 5, 2 * bh + 15, tw, bh);
  // The box of the current position follows the last frame, so with no frames it stands at the
  // top, at y = 10.
  pl::ResizeGadget(g.PositionBox, 5, y, cw, fh);
  y += fh + 10;
  pl::SetGadgetAttribute(g.HistoryScrollArea, pl::ScrollAreaInnerWidth, std::max(pw - 50, 1));
  // The inner height comes last, when y has passed all the boxes. It sets how far the area
  // scrolls.
  pl::SetGadgetAttribute(g.HistoryScrollArea, pl::ScrollAreaInnerHeight, y + 10);
  int ra = Natural(g.StatisticsResetAll, 120).first, r = Natural(g.StatisticsReset, 120).first;
  pl::ResizeGadget(g.StatisticsList, 10, 10, std::max(pw - 20, 1), std::max(ph - bh - 30, 1));
  pl::ResizeGadget(g.StatisticsResetAll, 10, ph - bh - 10, ra, bh);
  pl::ResizeGadget(g.StatisticsReset, ra + 20, ph - bh - 10, r, bh);
  pl::ResizeGadget(g.StatisticsUpdate, pw - w - 10, ph - bh - 10, w, bh);
}

// Releases the variable lists before the containers that hold their gadgets. The frames keep plain
// pointers, so clearing the vector alone would release neither lists nor gadgets.
void FreeHistoryFrames(DebuggerWindowGadgets& g) {
  for (HistoryFrameBox& frame : g.Frames) {
    FreeDebuggerVariableList(frame.VariableList);
    pl::FreeGadget(frame.Container);
  }
  g.Frames.clear();
}

// Adds the rows in ProcedureTable order, so row i is procedure i. The reset by row and the
// arriving call counts both rely on that. Refilling empties the count column until the next counts
// arrive.
void FillStatistics(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  pl::ClearGadgetItems(g.StatisticsList);
  for (const ProcedureEntry& procedure : d.ProcedureTable) pl::AddGadgetItem(g.StatisticsList, -1, QualifiedProcedure(procedure) + "\n");
}

// Called after a state change and when the window opens. The buttons follow CanAskProgram, and on
// a stop the call stack and the call counts are requested again, as both may have changed while
// the program ran.
void UpdateHistoryWindowState(RunningDebugger& d) {
  if (!d.Windows[HistorySlot]) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  bool ended = d.State == StateEnded;
  for (int button : {g.HistoryUpdateButton, g.StatisticsReset, g.StatisticsResetAll, g.StatisticsUpdate})
    pl::DisableGadget(button, !CanAskProgram(d));
  // The comma joins both requests into one statement, so the condition guards the second as well.
  if (!ended && IsStopped(d)) SendDebuggerCommand(d, 16), SendDebuggerCommand(d, 19);
}

// Expects an open window. The geometry is read while the window still exists, and the slot is
// zeroed at the end because the answers and updates take a nonzero slot as an open window.
void CloseHistoryWindow(RunningDebugger& d) {
  int window = d.Windows[HistorySlot];
  RememberGeometry(window, "HistoryWindow", "HistoryMaximize");
  FreeHistoryFrames(GadgetsOf(d));
  pl::CloseWindow(window);
  d.Windows[HistorySlot] = 0;
}

// While the frames are rebuilt the "Updating" text stands in the scroll area's place.
void ShowHistoryUpdating(DebuggerWindowGadgets& g, bool updating) {
  pl::HideGadget(g.HistoryUpdatingText, !updating);
  pl::HideGadget(g.HistoryScrollArea, updating);
  pl::DisableGadget(g.HistoryUpdateButton, updating);
}

// Rebuilds the frame boxes from a call stack answer: Value1 is passed on as the number of frames,
// Value2 is the line id of the current position. The old boxes go first, so a frame the user had
// opened comes back closed.
void TakeCallStack(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  ShowHistoryUpdating(g, true);
  FreeHistoryFrames(g);
  std::vector<CallFrame> frames = ReadCallStack(d.Data, d.Value1);
  // Makes the scroll area the parent of the new containers. Each container then opens a list of
  // its own, closed inside the loop, and the close after the loop belongs to this call.
  pl::OpenGadgetList(g.HistoryScrollArea);
  for (size_t i = 0; i < frames.size(); i++) {
    HistoryFrameBox frame;
    frame.Container = pl::ContainerGadget(-1, 0, 0, 10, 10, pl::ContainerBorder);
    frame.LineText = pl::TextGadget(-1, 0, 0, 10, 10, Text("Line") + ": " + std::to_string(LineIdLine(frames[i].LineId) + 1));
    frame.FileText = pl::TextGadget(-1, 0, 0, 10, 10, Text("File") + ": " + DebuggerLineFileTitle(d, frames[i].LineId));
    frame.VariablesButton = pl::ButtonGadget(-1, 0, 0, 110, 10, Text("ShowVariables"), pl::ButtonToggle);
    frame.ProcedureText = pl::StringGadget(-1, 0, 0, 10, 10, frames[i].Text, pl::StringReadOnly);
    frame.VariableList = CreateDebuggerVariableList(-1, 5, 100, 10, 195, Text("Scope"));
    pl::CloseGadgetList();
    g.Frames.push_back(frame);
    // Asks for the variables of frame i. The answer carries the index back in Value1, so the order
    // of Frames must stay that of the call stack.
    SendDebuggerCommand(d, 17, int(i));
  }
  pl::CloseGadgetList();
  pl::SetGadgetText(g.PositionLine, Text("Line") + ": " + std::to_string(LineIdLine(d.Value2) + 1));
  pl::SetGadgetText(g.PositionFile, Text("File") + ": " + DebuggerLineFileTitle(d, d.Value2));
  ShowHistoryUpdating(g, false);
  // The new gadgets were made with placeholder sizes, and the number of boxes may differ, so the
  // whole page is laid out again.
  LayoutHistoryWindow(d);
}

// Fills the variable list of one frame: Value1 is the index of the frame, Value2 the number of
// entries. The list is emptied first, so a repeated answer replaces the rows instead of adding to
// them.
void TakeFrameVariables(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  // An answer can refer to a frame that a newer, shorter call stack no longer has. The negative
  // test must come before the cast, which would turn -1 into a huge index.
  if (d.Value1 < 0 || size_t(d.Value1) >= g.Frames.size()) return;
  DebuggerVariableList& list = *g.Frames[size_t(d.Value1)].VariableList;
  BeginVariableListUpdate(list);
  ResetDebuggerVariableList(list, d.Value2);
  for (const VariableEntry& entry : ReadLocalVariables(d.Data, d.Value2, d.Is64Bit)) {
    // Scopes other than these three leave the column blank.
    std::string scope = entry.Scope == 3 ? "Local" : entry.Scope == 4 ? "Static" : entry.Scope == 5 ? "Shared" : "";
    AddVariableListRow(list, entry.Type, entry.ElementType, entry.Level, scope, entry.Name, "", entry.Value, true, d.Is64Bit);
  }
  EndVariableListUpdate(list);
}

// After a reset the counts are requested again, because the list changes through the program's
// answer and not here. The loop over the frames runs for every gadget event of this window.
void HistoryWindowGadgetEvent(RunningDebugger& d, int gadget, int type) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  if (gadget == g.HistoryUpdateButton) SendDebuggerCommand(d, 16);
  else if (gadget == g.StatisticsUpdate) SendDebuggerCommand(d, 19);
  else if (gadget == g.StatisticsResetAll) SendDebuggerCommand(d, 20, -1), SendDebuggerCommand(d, 19);
  else if (gadget == g.StatisticsReset) {
    // Sends one reset per selected row, with the row number as the procedure index. The bounds on
    // both the table and the list matter while the two differ in length.
    for (int i = 0; i < int(d.ProcedureTable.size()) && i < pl::CountGadgetItems(g.StatisticsList); i++)
      if (pl::GetGadgetItemState(g.StatisticsList, i) & pl::ItemSelected) SendDebuggerCommand(d, 20, i);
    SendDebuggerCommand(d, 19);
  }
  for (HistoryFrameBox& frame : g.Frames) {
    // The button has already changed its own state, so a new layout is enough to open or close the
    // box and move those below it.
    if (gadget == frame.VariablesButton) LayoutHistoryWindow(d);
    if (gadget == frame.VariableList->Gadget && type == pl::GadgetLeftDoubleClick) ToggleVariableListRow(*frame.VariableList);
  }
}

// ---- The watch list window

void LayoutWatchListWindow(RunningDebugger& d) {
  // Splits the window into the list on top and a strip at the bottom, with the entry fields on the
  // left and three stacked buttons on the right.
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int window = d.Windows[WatchListSlot];
  int w = pl::WindowWidth(window), h = pl::WindowHeight(window);
  int bw = std::max({120, Natural(g.WatchAdd).first, Natural(g.WatchRemove).first, Natural(g.WatchClear).first});
  int bh = Natural(g.WatchAdd).second;
  int ch = Natural(g.WatchProcedureBox).second, sh = Natural(g.WatchVariableField).second;
  int lw = std::max({80, Natural(g.WatchProcedureText).first, Natural(g.WatchVariableText).first});
  int ft = pl::GetGadgetAttribute(g.WatchFrame, pl::FrameLabelHeight) + 5;
  // The strip takes the higher of its two sides, and the buttons then share its height. With ft =
  // 30 and ch = sh = 35 the fields need 120; buttons asking for 30 need 110, so box is 120 and
  // each button becomes 33 high.
  int box = std::max(ft + ch + sh + 20, 3 * bh + 20);
  bh = (box - 20) / 3;
  pl::ResizeGadget(g.WatchList->Gadget, 10, 10, std::max(w - 20, 1), std::max(h - box - 30, 1));
  pl::ResizeGadget(g.WatchFrame, 10, h - box - 10, std::max(w - bw - 30, 1), box);
  pl::ResizeGadget(g.WatchProcedureText, 25, h - box + ft - 10, lw, ch);
  pl::ResizeGadget(g.WatchProcedureBox, lw + 30, h - box + ft - 10, std::max(w - bw - lw - 65, 1), ch);
  pl::ResizeGadget(g.WatchVariableText, 25, h - box + ft + ch, lw, sh);
  pl::ResizeGadget(g.WatchVariableField, lw + 30, h - box + ft + ch, std::max(w - bw - lw - 65, 1), sh);
  pl::ResizeGadget(g.WatchAdd, w - bw - 10, h - 3 * bh - 30, bw, bh);
  pl::ResizeGadget(g.WatchRemove, w - bw - 10, h - 2 * bh - 20, bw, bh);
  pl::ResizeGadget(g.WatchClear, w - bw - 10, h - bh - 10, bw, bh);
}

// Reached from the Add button and from Return in the variable field. An empty name is ignored. The
// new row appears with the answer to the list request that follows, not directly.
void AddWatchListVariable(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  std::string name = pl::GetGadgetText(g.WatchVariableField);
  if (name.empty()) return;
  std::string payload = name;
  payload.push_back('\0');
  // The procedure box has "NoProcedure" as entry 0, so subtracting 1 gives -1 for it and the
  // ProcedureTable index for the others: entry 3 is procedure 2. The name travels with a
  // terminating zero byte.
  SendDebuggerCommandData(d, 21, pl::GetGadgetState(g.WatchProcedureBox) - 1, 1, payload);
  SendDebuggerCommand(d, 23);
  pl::SetGadgetText(g.WatchVariableField, "");
}

// The entry gadgets stay usable while the program runs and are disabled once it has ended. The
// list itself stays enabled, so the last values can still be read.
void UpdateWatchListState(RunningDebugger& d) {
  if (!d.Windows[WatchListSlot]) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  for (int gadget : {g.WatchAdd, g.WatchRemove, g.WatchClear, g.WatchVariableField, g.WatchProcedureBox})
    pl::DisableGadget(gadget, d.State == StateEnded);
  if (IsStopped(d)) SendDebuggerCommand(d, 23);
}

void WatchListGadgetEvent(RunningDebugger& d, int gadget, int type) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  if (gadget == g.WatchList->Gadget && type == pl::GadgetLeftDoubleClick) ToggleVariableListRow(*g.WatchList);
  else if (gadget == g.WatchAdd) AddWatchListVariable(d);
  else if (gadget == g.WatchRemove) {
    // The selected item is translated to an index into the list's rows, which is what the program
    // is sent. A negative result means there is no row to remove, and nothing is sent.
    int row = VariableListItemRow(*g.WatchList, pl::GetGadgetState(g.WatchList->Gadget));
    if (row >= 0) SendDebuggerCommand(d, 22, row), SendDebuggerCommand(d, 23);
  } else if (gadget == g.WatchClear) {
    // Here -1 in place of a row number removes the whole list.
    SendDebuggerCommand(d, 22, -1), SendDebuggerCommand(d, 23);
  }
}

// Closing the watch list merely hides it. Its gadgets and rows must remain, because answers still
// update them and StoreDebuggerWatchList reads the rows at the end of the session.
void HideWatchListWindow(RunningDebugger& d) {
  RememberGeometry(d.Windows[WatchListSlot], "WatchListWindow", "WatchListWindowMaximize");
  pl::HideWindow(d.Windows[WatchListSlot], true);
  d.WatchListVisible = 0;
}

// The fixed first entry shifts the procedures by one, which AddWatchListVariable reverses.
// Refilling selects that first entry again, since the former choice may not exist in the new
// table.
void FillProcedureBox(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  pl::ClearGadgetItems(g.WatchProcedureBox);
  pl::AddGadgetItem(g.WatchProcedureBox, -1, Text("NoProcedure"));
  for (const ProcedureEntry& procedure : d.ProcedureTable) pl::AddGadgetItem(g.WatchProcedureBox, -1, QualifiedProcedure(procedure));
  pl::SetGadgetState(g.WatchProcedureBox, 0);
}

}  // namespace

// ---- Opening

int OpenDataWindow(RunningDebugger& d, int slot, const std::string& prefix, const char* maximizeKey, const std::string& title,
                   int defaultX, int defaultY, int defaultWidth, int defaultHeight) {
  // The geometry is read under keys built from the prefix, such as "HistoryWindowWidth". The
  // window is opened invisible, so the caller can add the gadgets before showing it.
  int width = Setting(prefix + "Width"), height = Setting(prefix + "Height");
  int x = Setting(prefix + "X"), y = Setting(prefix + "Y");
  // A width or height of 0 or less counts as nothing remembered, and then the position is replaced
  // too. A remembered position of 0 is valid and is therefore not tested.
  if (width <= 0 || height <= 0) x = defaultX, y = defaultY, width = defaultWidth, height = defaultHeight;
  int flags = pl::WindowInvisible | pl::WindowResizable | pl::WindowCloseButton | pl::WindowTitleBar |
              pl::WindowMinimizeButton | pl::WindowMaximizeButton;
  int window = pl::OpenWindow(-1, x, y, width, height, title + " - " + DebuggerTitleFileName(d.MainFile), flags);
  // Failure is returned as 0, the value that stands for no window in the slots, and the slot is
  // left as it was.
  if (window == -1) return 0;
  d.Windows[size_t(slot)] = window;
  EnsureWindowOnScreen(window);
  if (Setting(maximizeKey)) pl::SetWindowState(window, pl::WindowStateMaximized);
  pl::SetWindowSticky(window, Setting("StayOnTop") != 0);
  AddDebuggerShortcuts(window);
  return window;
}

// Must run while the window still exists, as it queries the window's state and position.
void RememberGeometry(int window, const std::string& prefix, const char* maximizeKey) {
  int state = pl::GetWindowState(window);
  // A minimised window leaves the preferences untouched, including the maximised flag.
  if (!Setting("MemorizeWindows") || state == pl::WindowStateMinimized) return;
  Setting(maximizeKey) = state == pl::WindowStateMaximized;
  // When maximised, just the flag is stored. The earlier place and size stay, so the window has a
  // normal geometry to return to.
  if (state == pl::WindowStateMaximized) return;
  Setting(prefix + "X") = pl::WindowX(window), Setting(prefix + "Y") = pl::WindowY(window);
  Setting(prefix + "Width") = pl::WindowWidth(window), Setting(prefix + "Height") = pl::WindowHeight(window);
}

// A session has at most one history window: a second call brings the existing one to the front.
// Otherwise the gadgets are made with placeholder sizes, laid out, and filled by the program's
// answers.
void OpenDebuggerHistoryWindow(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  if (d.Windows[HistorySlot]) return pl::SetActiveWindow(d.Windows[HistorySlot]);
  int window = OpenDataWindow(d, HistorySlot, "HistoryWindow", "HistoryMaximize", Text("HistoryWindowTitle"), 80, 80, 500, 500);
  if (!window) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  g.HistoryPanel = pl::PanelGadget(-1, 10, 10, 10, 10);
  pl::AddGadgetItem(g.HistoryPanel, -1, Text("History"));
  g.HistoryScrollArea = pl::ScrollAreaGadget(-1, 0, 0, 10, 10, 1000, 1000, 10, pl::ScrollAreaBorder);
  g.PositionBox = pl::ContainerGadget(-1, 0, 0, 10, 10, pl::ContainerBorder);
  g.PositionCaption = pl::TextGadget(-1, 0, 0, 10, 10, Text("CurrentPosition"));
  g.PositionFile = pl::TextGadget(-1, 0, 0, 10, 10, "");
  g.PositionLine = pl::TextGadget(-1, 0, 0, 10, 10, "");
  // The first close ends the position box and the second the scroll area, so the button and the
  // text that follow belong to the panel page itself. Dropping one would put them inside the
  // scrolled area.
  pl::CloseGadgetList();
  pl::CloseGadgetList();
  g.HistoryUpdateButton = pl::ButtonGadget(-1, 0, 0, 10, 10, Text("Update"));
  g.HistoryUpdatingText = pl::TextGadget(-1, 0, 0, 10, 10, Text("Updating"), pl::TextCenter);
  pl::HideGadget(g.HistoryUpdatingText, true);
  // Starts the panel's second page; the gadgets made from here up to the closing call land on it.
  pl::AddGadgetItem(g.HistoryPanel, -1, Text("Statistics"));
  g.StatisticsList = pl::ListIconGadget(-1, 0, 0, 10, 10, Text("Name"), 300, pl::ListGridLines | pl::ListMultiSelect);
  pl::AddGadgetColumn(g.StatisticsList, 1, Text("CallCount"), 100);
  g.StatisticsResetAll = pl::ButtonGadget(-1, 0, 0, 10, 10, Text("ResetAll"));
  g.StatisticsReset = pl::ButtonGadget(-1, 0, 0, 10, 10, Text("Reset"));
  g.StatisticsUpdate = pl::ButtonGadget(-1, 0, 0, 10, 10, Text("Update"));
  pl::CloseGadgetList();
  FillStatistics(d);
  pl::HideWindow(window, false);
  LayoutHistoryWindow(d);
  UpdateHistoryWindowState(d);
  // The state update above asks on a stop, while these requests are not tied to the state, so a
  // running program with a channel is asked as well.
  if (!d.ProcedureTable.empty()) SendDebuggerCommand(d, 19);
  SendDebuggerCommand(d, 16);
}

// Made hidden with the session; only sessions with a program of their own have it.
void CreateWatchListWindow(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  if (d.Windows[WatchListSlot]) return;
  int window = OpenDataWindow(d, WatchListSlot, "WatchListWindow", "WatchListWindowMaximize", Text("WatchListTitle"), 50, 50, 700, 300);
  if (!window) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  // Asks for two extra columns, separated by a line feed. The rows added for command 27 must
  // supply scope and procedure in the same order and form.
  g.WatchList = CreateDebuggerVariableList(-1, 0, 0, 10, 10, Text("Scope") + "\n" + Text("Procedure"));
  g.WatchFrame = pl::FrameGadget(-1, 0, 0, 10, 10, Text("AddVariable"));
  g.WatchProcedureText = pl::TextGadget(-1, 0, 0, 10, 10, Text("Procedure") + ":");
  g.WatchProcedureBox = pl::ComboBoxGadget(-1, 0, 0, 10, 10);
  g.WatchVariableText = pl::TextGadget(-1, 0, 0, 10, 10, Text("Variable") + ":");
  g.WatchVariableField = pl::StringGadget(-1, 0, 0, 10, 10, "");
  g.WatchAdd = pl::ButtonGadget(-1, 0, 0, 10, 10, Text("Add"));
  g.WatchRemove = pl::ButtonGadget(-1, 0, 0, 10, 10, Text("Remove"));
  g.WatchClear = pl::ButtonGadget(-1, 0, 0, 10, 10, Text("Clear"));
  FillProcedureBox(d);
  // Lets Return add the typed variable. The shortcut applies to the whole window, so
  // DataWindowEvent also checks that the variable field has the focus.
  pl::AddKeyboardShortcut(window, ReturnKey, ReturnShortcutEvent);
  d.WatchListVisible = 0;
}

// Shows the hidden window made with the session. The layout runs here because creation leaves the
// gadgets at placeholder sizes.
void OpenWatchListWindow(RunningDebugger& Debugger) {
  int window = Debugger.Windows[WatchListSlot];
  if (!window) return;  // the web view session has none
  if (!Debugger.WatchListVisible) {
    pl::HideWindow(window, false);
    // The title is set again, since the main file and the language can have changed after the
    // window was made.
    pl::SetWindowTitle(window, Text("WatchListTitle") + " - " + DebuggerTitleFileName(Debugger.MainFile));
    Debugger.WatchListVisible = 1;
  }
  pl::SetActiveWindow(window);
  LayoutWatchListWindow(Debugger);
}

// ---- The session's side

void UpdateHistoryWindowTexts(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  int window = d.Windows[HistorySlot];
  if (!window) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  // Keeps what follows the last slash: "/src/main.pb" gives "main.pb". Without a slash rfind
  // returns npos, and adding 1 wraps it to 0, so the whole name stays.
  pl::SetWindowTitle(window, Text("HistoryWindowTitle") + " - " + d.MainFile.substr(d.MainFile.rfind('/') + 1));
  pl::SetGadgetItemText(g.HistoryPanel, 0, Text("History"));
  pl::SetGadgetItemText(g.HistoryPanel, 1, Text("Statistics"));
  pl::SetGadgetText(g.HistoryUpdatingText, Text("Updating"));
  for (auto [gadget, key] : {std::pair{g.HistoryUpdateButton, "Update"}, {g.StatisticsReset, "Reset"},
                             {g.StatisticsResetAll, "ResetAll"}, {g.StatisticsUpdate, "Update"}})
    pl::SetGadgetText(gadget, Text(key));
  // New texts can ask for wider buttons, so the sizes are computed again.
  LayoutHistoryWindow(d);
}

// Before each further window the record is looked up again by its address. If an update leads to
// the session being freed, the remaining ones are skipped instead of working on a destroyed
// record.
void UpdateDebuggerWindowsState(RunningDebugger& Debugger) {
  UpdateVariableWindowState(Debugger);
  if (IsRunningDebugger(&Debugger)) UpdateHistoryWindowState(Debugger);
  if (IsRunningDebugger(&Debugger)) UpdateWatchListState(Debugger);
  if (IsRunningDebugger(&Debugger)) UpdateMemoryViewerState(Debugger);
  if (IsRunningDebugger(&Debugger)) UpdateProfilerButtons(Debugger);
  if (IsRunningDebugger(&Debugger)) UpdateAsmWindowState(Debugger);
  if (IsRunningDebugger(&Debugger)) UpdateLibraryViewerState(Debugger);
  if (IsRunningDebugger(&Debugger)) UpdatePurifierState(Debugger);
  if (IsRunningDebugger(&Debugger)) UpdateDataBreakpointsState(Debugger);
}

// Has to run before CloseDataWindows, which frees the watch list and clears its pointer. Without
// that list, or without an output window, the target keeps what it had stored.
void StoreDebuggerWatchList(RunningDebugger& Debugger) {
  StoreDebuggerPurifierSettings(Debugger);
  CompileTarget* target = DebugHost->FindCompileTarget(Debugger.TargetId);
  if (!target) return;  // the web view session has none
  if (Debugger.Windows[DebugOutputSlot]) target->DebugOutputHistory = DebugOutputHistory(Debugger);
  // Tests Gadgets directly, as GadgetsOf would create an empty set for a session that has none.
  if (Debugger.Gadgets && Debugger.Gadgets->WatchList) target->Watchlist = WatchListText(Debugger.Gadgets->WatchList->Rows);
}

// The variable and history windows are tested here, and CloseHistoryWindow relies on it. The watch
// list is truly destroyed here, unlike when the user closes it.
void CloseDataWindows(RunningDebugger& Debugger) {
  if (Debugger.Windows[VariableSlot]) CloseVariableWindow(Debugger);
  if (Debugger.Windows[HistorySlot]) CloseHistoryWindow(Debugger);
  CloseMemoryViewer(Debugger);
  CloseProfiler(Debugger);
  CloseAsmWindow(Debugger);
  CloseLibraryViewer(Debugger);
  ClosePurifierWindow(Debugger);
  CloseDataBreakpointsWindow(Debugger);
  if (int window = Debugger.Windows[WatchListSlot]) {
    FreeDebuggerVariableList(GadgetsOf(Debugger).WatchList);
    // The pointer must not outlive the list, because StoreDebuggerWatchList takes a non-null one
    // as valid.
    GadgetsOf(Debugger).WatchList = nullptr;
    pl::CloseWindow(window);
    Debugger.Windows[WatchListSlot] = 0;
    Debugger.WatchListVisible = 0;
  }
}

// The watch list and the data breakpoints are judged by their visible flags, since their windows
// also exist while hidden. For the others a nonzero slot is enough.
bool HasShownDataWindow(const RunningDebugger& Debugger) {
  return Debugger.Windows[VariableSlot] || Debugger.Windows[HistorySlot] || Debugger.WatchListVisible ||
         Debugger.Windows[MemorySlot] || Debugger.Windows[ProfilerSlot] || Debugger.Windows[AsmSlot] ||
         Debugger.Windows[LibrarySlot] || Debugger.Windows[PurifierSlot] ||
         (Debugger.Gadgets && Debugger.Gadgets->DataBreakpointsVisible);
}

// The variable window has its own handler. After that, a slot other than the history's is treated
// as the watch list, so a further window must be given its own branch here.
int DataWindowEvent(RunningDebugger& Debugger, int Slot, const WindowEvent& Event) {
  RunningDebugger& d = Debugger;
  if (Slot == VariableSlot) {
    VariableWindowEvent(d, Event);
    return 1;
  }
  switch (Event.Kind) {
    case WindowEventKind::CloseWindow:
      if (Slot == HistorySlot) CloseHistoryWindow(d);
      else HideWatchListWindow(d);
      // This can free the record, so nothing may touch d afterwards.
      FreeEndedDebugger(&d);
      return 1;
    case WindowEventKind::SizeWindow:
      if (Slot == HistorySlot) LayoutHistoryWindow(d);
      else LayoutWatchListWindow(d);
      return 1;
    case WindowEventKind::Menu:
      if (Slot == WatchListSlot && Event.MenuItem == ReturnShortcutEvent && pl::GetActiveGadget() == GadgetsOf(d).WatchVariableField)
        AddWatchListVariable(d);
      return 1;
    case WindowEventKind::Gadget:
      if (Slot == HistorySlot) HistoryWindowGadgetEvent(d, Event.Gadget, Event.Type);
      else WatchListGadgetEvent(d, Event.Gadget, Event.Type);
      return 1;
    default: return 1;
  }
}

// ---- Answers

void HandleHistoryCommand(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  // Command 47 opens the window and so must come before the test for an open one. Other answers
  // are dropped when no window can show them.
  if (d.Command == 47) return OpenDebuggerHistoryWindow(d);
  if (!d.Windows[HistorySlot]) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  switch (d.Command) {
    case 22: TakeCallStack(d); break;
    case 23: TakeFrameVariables(d); break;
    case 24:
      // The procedure table has changed, so the rows are rebuilt. That clears the counts, hence
      // the new request.
      FillStatistics(d);
      SendDebuggerCommand(d, 19);
      break;
    case 25: {
      std::vector<int32_t> counts = ReadCallCounts(d.Data, d.Value1);
      // Count i belongs to row i. Counts beyond the rows of the list are ignored.
      for (size_t i = 0; i < counts.size() && int(i) < pl::CountGadgetItems(g.StatisticsList); i++)
        pl::SetGadgetItemText(g.StatisticsList, int(i), std::to_string(counts[i]), 1);
      break;
    }
    default: break;
  }
}

// Command 45 shows the window and needs no list, so it precedes the slot test. The remaining cases
// use the list, which exists as long as the slot is set.
void HandleWatchListCommand(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  if (d.Command == 45) return OpenWatchListWindow(d);
  if (!d.Windows[WatchListSlot]) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  DebuggerVariableList& list = *g.WatchList;
  switch (d.Command) {
    case 24: FillProcedureBox(d); break;
    case 26: {
      // The text ends at DataSize or at the first zero byte, whichever comes first. A negative
      // size counts as 0 and gives an empty name.
      std::string name = d.Data.substr(0, size_t(std::max(d.DataSize, 0)));
      DebugHost->MessageBox("Torvane Debugger", Text("VariableError") + "\n" + name.substr(0, name.find('\0')), 0);
      break;
    }
    case 27: {
      BeginVariableListUpdate(list);
      ResetDebuggerVariableList(list, d.Value1);
      for (const VariableEntry& entry : ReadWatchList(d.Data, d.Value1, d.Is64Bit)) {
        // A variable without a procedure has a negative index and gets a blank column. The upper
        // bound covers an index that the current procedure table does not hold.
        std::string procedure = entry.Procedure >= 0 && size_t(entry.Procedure) < d.ProcedureTable.size()
                                    ? QualifiedProcedure(d.ProcedureTable[size_t(entry.Procedure)]) : "";
        AddVariableListRow(list, entry.Type, 0, 0, DebuggerScopeName(entry.Scope, 0) + "\n" + procedure, entry.Name, "",
                           entry.Value, entry.HasValue, d.Is64Bit);
        // The row was appended just before, so it is the last one. "---" marks a variable that has
        // no value at present.
        if (!entry.HasValue) SetVariableListValueText(list, int(list.Rows.size()) - 1, "---", false);
      }
      RedrawVariableListValues(list);
      EndVariableListUpdate(list);
      break;
    }
    case 28:
      // With -1 in Value1 the row number is in Value2 and its value is gone. Otherwise Value1 is
      // the row, and the value is in the payload or, when that is empty, in Value2 itself.
      if (d.Value1 == -1) SetVariableListValueText(list, d.Value2, "---", true);
      else if (!d.Data.empty()) SetVariableListValue(list, d.Value1, d.Data, d.Is64Bit, true);
      else {
        std::string bytes(4, '\0');
        // Spreads Value2 into four bytes, lowest first, the form a payload would have: 258 becomes
        // 2, 1, 0, 0. The unsigned cast keeps the shifts free of sign bits.
        for (int k = 0; k < 4; k++) bytes[size_t(k)] = char(uint32_t(d.Value2) >> (8 * k));
        SetVariableListValue(list, d.Value1, bytes, d.Is64Bit, true);
      }
      break;
    default: break;
  }
}

// Creates the set on the first call, so callers get a valid reference even before a window was
// opened. It holds for as long as the session keeps its Gadgets.
DebuggerWindowGadgets& GadgetsOf(RunningDebugger& d) {
  if (!d.Gadgets) d.Gadgets = std::make_unique<DebuggerWindowGadgets>();
  return *d.Gadgets;
}

std::pair<int, int> NaturalGadgetSize(int gadget) {
  int width = 0, height = 0;
  pl::GadgetRequiredSize(gadget, width, height);
  return {width, height};
}
