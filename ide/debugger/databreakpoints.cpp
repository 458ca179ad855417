// The data breakpoints window: conditions on the program's data that stop it,
// for one procedure, the main code or anywhere; rows appear once the program
// accepts a condition and show its state; a breakpoint that stopped the
// program goes when it runs on. Made hidden with a session of a program of its
// own (window slot 9); the web view session has none.
#include <algorithm>

#include "datawindows.h"
#include "debugger_private.h"
#include "dialogwindows.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "platform/system/textcodec.h"
#include "shell.h"

namespace {

constexpr int ReturnKey = 0xFF0D, ReturnEvent = 0;
constexpr int StatusColor = 0xFFFF90, TrueColor = 0x90FF90;  // light yellow, light green

// The program's answers name a breakpoint by this number, so each addition takes a new one.
int32_t NextDataBreakpointId = 1;  // over all sessions of the run, never reset
bool DataBreakpointHit = false;    // some breakpoint reported true since the program last ran on

int& Setting(const char* key) { return DebuggerSetting(key); }
std::string Text(const char* key) { return Language("Debugger", key); }

// The pointer leads to the list's own entry and is invalid after Forget; null for an id that was
// removed meanwhile.
DataBreakpoint* Find(DebuggerWindowGadgets& g, int32_t id) {
  for (DataBreakpoint& breakpoint : g.DataBreakpoints)
    if (breakpoint.Id == id) return &breakpoint;
  return nullptr;
}

// Gives -1 while the program hasn't accepted the breakpoint yet, as the row is added by its
// answer.
int RowOf(DebuggerWindowGadgets& g, int32_t id) {
  for (int row = 0; row < pl::CountGadgetItems(g.DataBreakpointList); row++)
    if (pl::GetGadgetItemData(g.DataBreakpointList, row) == id) return row;
  return -1;
}

void Forget(DebuggerWindowGadgets& g, int32_t id) {
  g.DataBreakpoints.remove_if([id](const DataBreakpoint& breakpoint) { return breakpoint.Id == id; });
}

// Entries 0 and 1 are fixed and the procedures follow in table order from entry 2. Add sends entry
// - 2 to the program, so neither the order nor the number of fixed entries can change alone.
void FillProcedures(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  pl::ClearGadgetItems(g.DataBreakpointProcedure);
  pl::AddGadgetItem(g.DataBreakpointProcedure, -1, Text("AllProcedures"));
  pl::AddGadgetItem(g.DataBreakpointProcedure, -1, Text("NoProcedure"));
  for (const ProcedureEntry& procedure : d.ProcedureTable)
    pl::AddGadgetItem(g.DataBreakpointProcedure, -1,
                      procedure.Module.empty() ? procedure.Name + "()" : procedure.Module + "::" + procedure.Name + "()");
  pl::SetGadgetState(g.DataBreakpointProcedure, 0);
}

void Add(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  std::string condition = pl::GetGadgetText(g.DataBreakpointCondition);
  if (condition.empty()) return;
  int entry = std::max(pl::GetGadgetState(g.DataBreakpointProcedure), 0);
  DataBreakpoint breakpoint;
  breakpoint.Condition = condition;
  breakpoint.Procedure = entry == 0 ? "" : pl::GetGadgetItemText(g.DataBreakpointProcedure, entry);
  breakpoint.Id = NextDataBreakpointId++;
  std::string data;
  // The payload is the id, lowest byte first, then the condition in UTF-16LE and two zero bytes:
  // id 1 with "x=5" gives 4 + 6 + 2 = 12 bytes, starting 01 00 00 00.
  for (int k = 0; k < 4; k++) data += char(uint32_t(breakpoint.Id) >> (8 * k));
  data += pl::EncodeText(condition, pl::TextEncoding::Utf16Le) + std::string(2, '\0');
  // Kept without a row for now; HandleDataBreakpointCommand adds the row or drops the entry when
  // the program answers.
  g.DataBreakpoints.push_front(breakpoint);
  // Entry 0 is sent as -2 (all procedures), entry 1 as -1 (no procedure, the main code) and entry
  // 2 as 0, the first in ProcedureTable.
  SendDebuggerCommandData(d, 3, 4, entry - 2, data);
  pl::SetGadgetText(g.DataBreakpointCondition, "");
}

void Layout(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int window = d.Windows[DataBreakpointSlot];
  int w = pl::WindowWidth(window), h = pl::WindowHeight(window);
  auto [bw, bh] = NaturalGadgetSize(g.DataBreakpointAdd);
  bw = std::max({bw, 120, NaturalGadgetSize(g.DataBreakpointRemove).first, NaturalGadgetSize(g.DataBreakpointClear).first});
  int ch = NaturalGadgetSize(g.DataBreakpointProcedure).second, th = NaturalGadgetSize(g.DataBreakpointCondition).second;
  int lw = std::max({NaturalGadgetSize(g.DataBreakpointProcedureLabel).first, NaturalGadgetSize(g.DataBreakpointConditionLabel).first, 80});
  int f = pl::GetGadgetAttribute(g.DataBreakpointFrame, pl::FrameLabelHeight);
  // The frame must hold three buttons with their gaps or its two input rows, whichever is higher,
  // and the buttons then stretch to fill it. With bh 25, f 20 and ch and th 30, fh is max(95, 105)
  // = 105 and bh becomes 28.
  int fh = std::max(3 * bh + 20, f + ch + th + 25);
  bh = (fh - 20) / 3;
  // The limits of 1 keep the sizes positive in a window too small for the controls.
  pl::ResizeGadget(g.DataBreakpointList, 10, 10, std::max(w - 20, 1), std::max(h - fh - 30, 1));
  pl::ResizeGadget(g.DataBreakpointFrame, 10, h - fh - 10, std::max(w - bw - 30, 1), fh);
  pl::ResizeGadget(g.DataBreakpointProcedureLabel, 25, h - fh + f - 5, lw, ch);
  pl::ResizeGadget(g.DataBreakpointProcedure, lw + 30, h - fh + f - 5, std::max(w - bw - lw - 65, 1), ch);
  pl::ResizeGadget(g.DataBreakpointConditionLabel, 25, h - fh + f + 5 + ch, lw, th);
  pl::ResizeGadget(g.DataBreakpointCondition, lw + 30, h - fh + f + 5 + ch, std::max(w - bw - lw - 65, 1), th);
  pl::ResizeGadget(g.DataBreakpointAdd, w - bw - 10, h - 3 * bh - 30, bw, bh);
  pl::ResizeGadget(g.DataBreakpointRemove, w - bw - 10, h - 2 * bh - 20, bw, bh);
  pl::ResizeGadget(g.DataBreakpointClear, w - bw - 10, h - bh - 10, bw, bh);
}

// Closing only hides the window: nothing is sent to the program, and the rows and breakpoints
// remain.
void Hide(RunningDebugger& d) {
  int window = d.Windows[DataBreakpointSlot];
  int state = pl::GetWindowState(window);
  // A minimized window saves nothing, and a maximized one saves just that flag, so the last normal
  // place and size remain stored.
  if (Setting("MemorizeWindows") && state != pl::WindowStateMinimized) {
    Setting("DataBreakpointWindowMaximize") = state == pl::WindowStateMaximized;
    if (state != pl::WindowStateMaximized) {
      Setting("DataBreakpointWindowX") = pl::WindowX(window), Setting("DataBreakpointWindowY") = pl::WindowY(window);
      Setting("DataBreakpointWindowWidth") = pl::WindowWidth(window), Setting("DataBreakpointWindowHeight") = pl::WindowHeight(window);
    }
  }
  pl::HideWindow(window, true);
  GadgetsOf(d).DataBreakpointsVisible = false;
  // Comes last: the visible flag is already cleared, and nothing uses d after this call, neither
  // here nor in DataBreakpointsWindowEvent.
  FreeEndedDebugger(&d);
}

void GadgetEvent(RunningDebugger& d, int gadget) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  if (d.State == StateEnded) return;
  if (gadget == g.DataBreakpointAdd) {
    Add(d);
  } else if (gadget == g.DataBreakpointRemove) {
    int row = pl::GetGadgetState(g.DataBreakpointList);
    if (row < 0) return;
    // The id has to be read before the row is removed. Unlike an addition, a removal doesn't wait
    // for the program's answer.
    int32_t id = int32_t(pl::GetGadgetItemData(g.DataBreakpointList, row));
    SendDebuggerCommand(d, 3, 5, id);
    pl::RemoveGadgetItem(g.DataBreakpointList, row);
    Forget(g, id);
  } else if (gadget == g.DataBreakpointClear) {
    SendDebuggerCommand(d, 3, 6);
    pl::ClearGadgetItems(g.DataBreakpointList);
    // This also drops entries still without a row; a later answer to one of them finds nothing and
    // is ignored.
    g.DataBreakpoints.clear();
  }
}

}  // namespace

void CreateDataBreakpointsWindow(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  // Slot 0 means no window, so a second call does nothing. A failed opening leaves the slot at 0,
  // and opening, command handling and state updates then return early.
  if (d.Windows[DataBreakpointSlot]) return;
  int flags = pl::WindowInvisible | pl::WindowResizable | pl::WindowCloseButton | pl::WindowTitleBar | pl::WindowMinimizeButton |
              pl::WindowMaximizeButton;
  int window = pl::OpenWindow(-1, 75, 75, 700, 300, Text("DataBreakpoints") + " - " + d.MainFile.substr(d.MainFile.rfind('/') + 1), flags);
  if (window == -1) return;
  d.Windows[DataBreakpointSlot] = window;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  // The sizes here are placeholders; Layout sets them when the window is opened or resized.
  g.DataBreakpointList = pl::ListIconGadget(-1, 0, 0, 10, 10, Text("Procedure"), 100, pl::ListGridLines);
  pl::AddGadgetColumn(g.DataBreakpointList, 1, Text("Condition"), 350);
  pl::AddGadgetColumn(g.DataBreakpointList, 2, Text("ConditionStatus"), 250);
  g.DataBreakpointFrame = pl::FrameGadget(-1, 0, 0, 10, 10, Text("AddBreakPoint") + ":");
  g.DataBreakpointProcedureLabel = pl::TextGadget(-1, 0, 0, 0, 0, Text("Procedure") + ":", pl::TextRight);
  g.DataBreakpointConditionLabel = pl::TextGadget(-1, 0, 0, 0, 0, Text("Condition") + ":", pl::TextRight);
  g.DataBreakpointProcedure = pl::ComboBoxGadget(-1, 0, 0, 0, 0);
  g.DataBreakpointCondition = pl::StringGadget(-1, 0, 0, 0, 0, "");
  g.DataBreakpointAdd = pl::ButtonGadget(-1, 0, 0, 0, 0, Text("Add"));
  g.DataBreakpointRemove = pl::ButtonGadget(-1, 0, 0, 0, 0, Text("Remove"));
  g.DataBreakpointClear = pl::ButtonGadget(-1, 0, 0, 0, 0, Text("Clear"));
  FillProcedures(d);
  g.DataBreakpointsVisible = false;
  pl::SetWindowSticky(window, Setting("StayOnTop") != 0);
  // Turns Return into menu event 0, outside the range 265-279 of the shared shortcuts.
  pl::AddKeyboardShortcut(window, ReturnKey, ReturnEvent);
  AddDebuggerShortcuts(window);
}

void OpenDataBreakpointsWindow(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  int window = d.Windows[DataBreakpointSlot];
  if (!window) return;  // the web view session has none
  DebuggerWindowGadgets& g = GadgetsOf(d);
  if (!g.DataBreakpointsVisible) {
    if (Setting("DataBreakpointWindowWidth") <= 0 || Setting("DataBreakpointWindowHeight") <= 0) {
      Setting("DataBreakpointWindowX") = Setting("DataBreakpointWindowY") = 75;
      Setting("DataBreakpointWindowWidth") = 700, Setting("DataBreakpointWindowHeight") = 300;
    }
    pl::ResizeWindow(window, Setting("DataBreakpointWindowX"), Setting("DataBreakpointWindowY"), Setting("DataBreakpointWindowWidth"),
                     Setting("DataBreakpointWindowHeight"));
    EnsureWindowOnScreen(window);  // after the remembered place is taken, which may lie off every desktop
    if (Setting("DataBreakpointWindowMaximize")) pl::SetWindowState(window, pl::WindowStateMaximized);
    pl::HideWindow(window, false);
    pl::SetWindowTitle(window, Text("DataBreakpoints") + " - " + DebuggerTitleFileName(d.MainFile));
    g.DataBreakpointsVisible = true;
  }
  pl::SetActiveWindow(window);
  Layout(d);
}

void HandleDataBreakpointCommand(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  if (!d.Windows[DataBreakpointSlot]) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  // Has to come before the lookup, as Value2 isn't taken for a breakpoint id with this command.
  if (d.Command == 24) return FillProcedures(d);
  DataBreakpoint* breakpoint = Find(g, d.Value2);
  if (!breakpoint) return;
  int row = RowOf(g, breakpoint->Id);
  switch (d.Value1) {
    case 1: {
      // The line break separates the columns; the status column stays empty until a report of kind
      // 3, 4 or 5 arrives.
      int item = pl::AddGadgetItem(g.DataBreakpointList, -1, breakpoint->Procedure + "\n" + breakpoint->Condition);
      pl::SetGadgetItemData(g.DataBreakpointList, item, breakpoint->Id);
      pl::SetGadgetState(g.DataBreakpointList, item);
      break;
    }
    case 2: {
      // Copied first, because Forget destroys the entry that breakpoint points to.
      std::string condition = breakpoint->Condition;
      Forget(g, d.Value2);
      DebugHost->MessageBox("Torvane Debugger", Text("BreakPointError") + "\n" + condition, 0);
      break;
    }
    case 3:
      if (row >= 0) {
        // A negative DataSize counts as 0, and substr stops at the end of Data. The text then ends
        // at the first zero byte, so "abc" followed by two zero bytes shows as abc.
        std::string status = d.Data.substr(0, size_t(std::max(d.DataSize, 0)));
        pl::SetGadgetItemText(g.DataBreakpointList, row, status.substr(0, status.find('\0')), 2);
        pl::SetGadgetItemColor(g.DataBreakpointList, row, pl::GadgetBackColor, StatusColor);
      }
      break;
    case 4:
      if (row >= 0) {
        pl::SetGadgetItemText(g.DataBreakpointList, row, "#False", 2);
        pl::SetGadgetItemColor(g.DataBreakpointList, row, pl::GadgetBackColor, pl::ColorDefault);
      }
      break;
    case 5:
      if (row >= 0) {
        pl::SetGadgetItemText(g.DataBreakpointList, row, "#True", 2);
        pl::SetGadgetItemColor(g.DataBreakpointList, row, pl::GadgetBackColor, TrueColor);
      }
      // UpdateDataBreakpointsState looks for this mark; the row and its colour stay until then, so
      // the user can see which condition was met.
      breakpoint->IsHit = true;
      DataBreakpointHit = true;
      break;
    default: break;
  }
}

void UpdateDataBreakpointsState(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  if (!d.Windows[DataBreakpointSlot]) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  bool ended = d.State == StateEnded;
  for (int gadget : {g.DataBreakpointAdd, g.DataBreakpointRemove, g.DataBreakpointClear, g.DataBreakpointProcedure, g.DataBreakpointCondition})
    pl::DisableGadget(gadget, ended);
  // DataBreakpointHit spares the search through the rows when nothing was hit. In state 9 and
  // after the end the hit rows stay.
  if (ended || d.State == 9 || !DataBreakpointHit) return;
  // Runs from the last row up, since a removal moves the later rows: with rows 1 and 2 both hit,
  // going down would remove row 1 and step over the other, now at 1.
  for (int row = pl::CountGadgetItems(g.DataBreakpointList) - 1; row >= 0; row--) {
    int32_t id = int32_t(pl::GetGadgetItemData(g.DataBreakpointList, row));
    DataBreakpoint* breakpoint = Find(g, id);
    if (breakpoint && breakpoint->IsHit) pl::RemoveGadgetItem(g.DataBreakpointList, row), Forget(g, id);
  }
  DataBreakpointHit = false;
}

int DataBreakpointsWindowEvent(RunningDebugger& Debugger, const WindowEvent& Event) {
  RunningDebugger& d = Debugger;
  switch (Event.Kind) {
    case WindowEventKind::CloseWindow: Hide(d); break;
    case WindowEventKind::SizeWindow: Layout(d); break;
    case WindowEventKind::Menu:
      // Return adds a breakpoint only while the condition field has the focus; elsewhere in the
      // window this event does nothing.
      if (Event.MenuItem == ReturnEvent && d.State != StateEnded && pl::GetActiveGadget() == GadgetsOf(d).DataBreakpointCondition) Add(d);
      break;
    case WindowEventKind::Gadget: GadgetEvent(d, Event.Gadget); break;
    default: break;
  }
  return 1;
}

void CloseDataBreakpointsWindow(RunningDebugger& Debugger) {
  // The slot goes back to 0, which makes the functions that test it return early and lets
  // CreateDataBreakpointsWindow open a new window.
  if (int window = Debugger.Windows[DataBreakpointSlot]) pl::CloseWindow(window), Debugger.Windows[DataBreakpointSlot] = 0;
  if (Debugger.Gadgets) Debugger.Gadgets->DataBreakpoints.clear(), Debugger.Gadgets->DataBreakpointsVisible = false;
}
