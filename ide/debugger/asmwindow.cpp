// The assembly window: while the program is stopped, its processor registers
// (each editable and set back with its Set button) and a stack trace. One per
// session, in window slot 2; the web view session keeps its "no data" text.
#include <algorithm>

#include "datawindows.h"
#include "debugger_private.h"
#include "dialogwindows.h"
#include "platform/gui/app.h"
#include "platform/gui/events.h"
#include "platform/gui/fonts.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "platform/system/numbertext.h"
#include "shell.h"

namespace {

// Data arrives in two halves: RequestData sends commands 4, 5 and 7, and HandleAsmWindowCommand
// separately takes 9 as the register layout, 10 as the values and 11 as the stack text.
// RegisterRows and RegisterLayout share one index, so the rows are rebuilt whenever a layout
// arrives. Closing the window clears the rows but keeps the layout, from which a reopened window
// builds its rows at once. A zero in d.Windows[AsmSlot] means no window, and the entry points test
// it before they touch a gadget.
int& Setting(const char* key) { return DebuggerSetting(key); }
std::string Text(const char* key) { return Language("Debugger", key); }

// Every state but these three counts as stopped, so a new state that means running has to be added
// here.
bool IsStopped(const RunningDebugger& d) { return d.State != StateRunning && d.State != StateEnded && d.State != StateStepping; }

// Places the rows in columns. The first row's natural sizes stand for all rows, except that the
// label column grows to the widest label.
void LayoutRows(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  if (g.RegisterRows.empty()) return;
  auto [setWidth, rowHeight] = NaturalGadgetSize(g.RegisterRows[0].SetButton);
  setWidth = std::max(setWidth, 50);
  int noteHeight = NaturalGadgetSize(g.RegisterRows[0].Label).second, labelWidth = 70, notes = 0;
  for (auto& row : g.RegisterRows) labelWidth = std::max(labelWidth, NaturalGadgetSize(row.Label).first), notes += row.Note != 0;
  int valueWidth = d.Is64Bit ? 140 : 220;
  // The 30 is three gaps of 10: before the label, between value and button, and after the button.
  // With a 70 label, a 140 value and a 50 button the width is 290, and the button ends at 280.
  pl::SetGadgetAttribute(g.AsmRegisterArea, pl::ScrollAreaInnerWidth, labelWidth + setWidth + valueWidth + 30);
  // Must equal the y the loop below ends on. Two rows 25 high, one with a 17 high note, give 2 *
  // 35 + 22 + 10 = 102, while y runs 10, 67, 102.
  pl::SetGadgetAttribute(g.AsmRegisterArea, pl::ScrollAreaInnerHeight,
                         int(g.RegisterRows.size()) * (rowHeight + 10) + (noteHeight + 5) * notes + 10);
  int y = 10;
  for (auto& row : g.RegisterRows) {
    pl::ResizeGadget(row.Label, 10, y, labelWidth, rowHeight);
    pl::ResizeGadget(row.Value, labelWidth + 10, y, valueWidth, rowHeight);
    pl::ResizeGadget(row.SetButton, labelWidth + valueWidth + 20, y, setWidth, rowHeight);
    if (row.Note) pl::ResizeGadget(row.Note, labelWidth + 10, y + rowHeight + 5, valueWidth + setWidth + 10, noteHeight);
    y += row.Note ? rowHeight + noteHeight + 15 : rowHeight + 10;
  }
}

// Frees the gadgets of the last layout first, so it can run again for each new one. The fresh
// value fields stay empty until the next values arrive.
void CreateRows(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  for (auto& row : g.RegisterRows)
    for (int gadget : {row.Label, row.Value, row.SetButton, row.Note})
      if (gadget) pl::FreeGadget(gadget);
  g.RegisterRows.clear();
  pl::OpenGadgetList(g.AsmRegisterArea);
  for (const RegisterLayoutEntry& entry : g.RegisterLayout) {
    DebuggerWindowGadgets::RegisterRow row;
    row.Label = pl::TextGadget(-1, 0, 0, 0, 0, entry.Name + " : ", pl::TextRight);
    row.Value = pl::StringGadget(-1, 0, 0, 0, 0, "");
    row.SetButton = pl::ButtonGadget(-1, 0, 0, 0, 0, Text("Set"));
    if (entry.HasNote()) row.Note = pl::TextGadget(-1, 0, 0, 0, 0, "");
    g.RegisterRows.push_back(row);
  }
  pl::CloseGadgetList();
  // The gadgets were made with no size; their places depend on the natural sizes of all of them,
  // so this comes after the loop.
  LayoutRows(d);
}

void Layout(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int window = d.Windows[AsmSlot];
  // The panel is resized before its inner page size is read, as everything below is measured from
  // that page. The lower bound of 1 keeps sizes positive in a tiny window.
  pl::ResizeGadget(g.AsmPanel, 10, 10, std::max(pl::WindowWidth(window) - 20, 1), std::max(pl::WindowHeight(window) - 20, 1));
  int pw = pl::GetGadgetAttribute(g.AsmPanel, pl::PanelItemWidth), ph = pl::GetGadgetAttribute(g.AsmPanel, pl::PanelItemHeight);
  pl::ResizeGadget(g.AsmRegisterArea, 0, 0, std::max(pw, 1), std::max(ph, 1));
  pl::ResizeGadget(g.AsmNoDataText, 10, 10, std::max(pw - 20, 1), std::max(ph - 20, 1));
  // The Update button is hidden under this setting, so the stack text takes its space too.
  if (Setting("AutoStackUpdate")) {
    pl::ResizeGadget(g.AsmStackGadget, 10, 10, std::max(pw - 20, 1), std::max(ph - 20, 1));
    return;
  }
  auto [uw, uh] = NaturalGadgetSize(g.AsmUpdateButton);
  uw = std::max(uw, 120);
  // The 30 leaves 10 above the text, 10 between text and button and 10 below. In a page 300 high
  // with a button of 25 the text ends at 255 and the button spans 265 to 290.
  pl::ResizeGadget(g.AsmStackGadget, 10, 10, std::max(pw - 20, 1), std::max(ph - uh - 30, 1));
  pl::ResizeGadget(g.AsmUpdateButton, pw - uw - 10, ph - uh - 10, uw, uh);
}

void ShowRegisters(DebuggerWindowGadgets& g, bool show) {
  pl::HideGadget(g.AsmRegisterArea, !show);
  pl::HideGadget(g.AsmNoDataText, show);
}

// An answer without data, or one that comes before the rows exist, shows the "no data" text
// instead. Values match rows by position, and the loop stops at the shorter of the two.
void TakeValues(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  if (d.DataSize <= 0 || g.RegisterRows.empty()) return ShowRegisters(g, false);
  ShowRegisters(g, true);
  std::vector<RegisterValue> values = ReadRegisterValues(d.Data, g.RegisterLayout, d.Is64Bit, Setting("RegisterIsHex") != 0);
  for (size_t i = 0; i < values.size() && i < g.RegisterRows.size(); i++) {
    pl::SetGadgetText(g.RegisterRows[i].Value, values[i].Value);
    if (g.RegisterRows[i].Note) pl::SetGadgetText(g.RegisterRows[i].Note, values[i].Note);
  }
}

// Sends the typed number as raw bytes of the program's register width; the row also picks the
// layout entry that names the slot.
void SetRegister(RunningDebugger& d, size_t row) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int64_t value = pl::ReadNumberText(pl::GetGadgetText(g.RegisterRows[row].Value));
  std::string bytes(d.Is64Bit ? 8 : 4, '\0');
  // Lowest byte first: 0x1234 for a 32-bit program becomes 34 12 00 00, and anything above its 32
  // bits is dropped. The unsigned cast makes the shift bring in zeros for negative numbers.
  for (size_t k = 0; k < bytes.size(); k++) bytes[k] = char(uint64_t(value) >> (8 * k));
  SendDebuggerCommandData(d, 6, g.RegisterLayout[row].Slot(), 0, bytes);
  // Asks for the values again, so the fields show what the program reports and not just what was
  // typed.
  SendDebuggerCommand(d, 5);
}

void CloseWindow(RunningDebugger& d) {
  int window = d.Windows[AsmSlot];
  int state = pl::GetWindowState(window);
  // A minimized window stores nothing, and a maximized one only its flag, so the last normal
  // position and size survive for the next opening. All of this is read before the window is
  // closed.
  if (Setting("MemorizeWindows") && state != pl::WindowStateMinimized) {
    Setting("AsmWindowMaximize") = state == pl::WindowStateMaximized;
    if (state != pl::WindowStateMaximized) {
      Setting("AsmWindowX") = pl::WindowX(window), Setting("AsmWindowY") = pl::WindowY(window);
      Setting("AsmWindowWidth") = pl::WindowWidth(window), Setting("AsmWindowHeight") = pl::WindowHeight(window);
    }
  }
  pl::CloseWindow(window);
  d.Windows[AsmSlot] = 0;
  GadgetsOf(d).RegisterRows.clear();
}

// The layout when it is still unknown, the values, and the stack trace when
// WithStack (opening always asks for it; a stop only with AutoStackUpdate).
void RequestData(RunningDebugger& d, bool withStack) {
  // Asked for only while no layout is kept. An answer that arrives after the window was closed is
  // ignored, so the next opening asks once more.
  if (GadgetsOf(d).RegisterLayout.empty()) SendDebuggerCommand(d, 4);
  SendDebuggerCommand(d, 5);
  if (withStack) SendDebuggerCommand(d, 7, Setting("StackIsHex"));
}

std::string Title(const RunningDebugger& d) { return Text("AsmWindowTitle") + " - " + DebuggerTitleFileName(d.MainFile); }

}  // namespace

// An open window is only brought to the front, but either way a stopped program is asked for fresh
// data.
void OpenAsmWindow(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  if (d.Windows[AsmSlot]) {
    pl::SetActiveWindow(d.Windows[AsmSlot]);
  } else {
    DebuggerWindowGadgets& g = GadgetsOf(d);
    int flags = pl::WindowInvisible | pl::WindowResizable | pl::WindowCloseButton | pl::WindowTitleBar | pl::WindowMinimizeButton |
                pl::WindowMaximizeButton;
    int window = pl::OpenWindow(-1, Setting("AsmWindowX"), Setting("AsmWindowY"), std::max(Setting("AsmWindowWidth"), 200),
                                std::max(Setting("AsmWindowHeight"), 150), Title(d), flags);
    // Leaves before the slot is written, so a failed opening still counts as no window.
    if (window == -1) return;
    d.Windows[AsmSlot] = window;
    g.AsmPanel = pl::PanelGadget(-1, 0, 0, 100, 100);
    pl::AddGadgetItem(g.AsmPanel, -1, Text("Registers"));
    g.AsmNoDataText = pl::TextGadget(-1, 0, 0, 0, 0, Text("NoData"), pl::TextCenter);
    g.AsmRegisterArea = pl::ScrollAreaGadget(-1, 0, 0, 0, 0, 100, 100, 5);
    pl::CloseGadgetList();
    pl::AddGadgetItem(g.AsmPanel, -1, Text("Stack"));
    g.AsmStackGadget = pl::EditorGadget(-1, 0, 0, 0, 0, pl::EditorReadOnly);
    if (constexpr int EditorFont = 1; pl::IsFont(EditorFont)) pl::SetGadgetFont(g.AsmStackGadget, EditorFont);  // loaded by the editor
    g.AsmUpdateButton = pl::ButtonGadget(-1, 0, 0, 0, 0, Text("Update"));
    pl::CloseGadgetList();
    // With no layout yet, the rows are made when command 9 arrives.
    if (!g.RegisterLayout.empty()) CreateRows(d);
    AddDebuggerShortcuts(window);
    ShowRegisters(g, false);
    pl::HideGadget(g.AsmUpdateButton, Setting("AutoStackUpdate") != 0);
    pl::SetWindowSticky(window, Setting("StayOnTop") != 0);
    EnsureWindowOnScreen(window);
    if (Setting("AsmWindowMaximize")) pl::SetWindowState(window, pl::WindowStateMaximized);
    pl::HideWindow(window, false);
    // Runs after the maximizing, because it reads the window's current size.
    Layout(d);
  }
  if (IsStopped(d)) RequestData(d, true);
}

// Once the program runs again the old register values are hidden; the stack text stays as it was.
void UpdateAsmWindowState(RunningDebugger& Debugger) {
  if (!Debugger.Windows[AsmSlot]) return;
  if (IsStopped(Debugger)) RequestData(Debugger, Setting("AutoStackUpdate") != 0);
  else ShowRegisters(GadgetsOf(Debugger), false);
}

void UpdateAsmWindowTexts(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  int window = d.Windows[AsmSlot];
  if (!window) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  pl::SetWindowTitle(window, Title(d));
  pl::SetGadgetItemText(g.AsmPanel, 0, Text("Registers"));
  pl::SetGadgetItemText(g.AsmPanel, 1, Text("Stack"));
  for (auto& row : g.RegisterRows) pl::SetGadgetText(row.SetButton, Text("Set"));
  pl::SetGadgetText(g.AsmUpdateButton, Text("Update"));
  pl::HideGadget(g.AsmUpdateButton, Setting("AutoStackUpdate") != 0);
  // A new language can change the width of the Set buttons, and the AutoStackUpdate setting the
  // room for the stack, so both layouts are redone.
  LayoutRows(d);
  Layout(d);
}

void HandleAsmWindowCommand(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  // Has to precede the check for a window, since this command is what opens one.
  if (d.Command == 48) return OpenAsmWindow(d);
  if (!d.Windows[AsmSlot]) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  switch (d.Command) {
    case 9:
      g.RegisterLayout = ReadRegisterLayout(d.Data, d.Value1);
      CreateRows(d);
      break;
    case 10: TakeValues(d); break;
    case 11: {
      // A negative size counts as 0 here; cast directly to size_t it would become huge. The shown
      // text then ends at its first zero byte, or runs to the end if there is none.
      std::string text = d.Data.substr(0, size_t(std::max(d.DataSize, 0)));
      pl::SetGadgetText(g.AsmStackGadget, d.DataSize > 0 ? text.substr(0, text.find('\0')) : Text("NoData"));
      break;
    }
    default: break;
  }
}

int AsmWindowEvent(RunningDebugger& Debugger, const WindowEvent& Event) {
  RunningDebugger& d = Debugger;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  switch (Event.Kind) {
    case WindowEventKind::CloseWindow:
      CloseWindow(d);
      // The session may have ended while its window was still open and may be freed here, so d and
      // g must not be used afterwards.
      FreeEndedDebugger(&d);
      break;
    case WindowEventKind::SizeWindow: Layout(d); break;
    case WindowEventKind::Gadget:
      if (Event.Gadget == g.AsmUpdateButton) SendDebuggerCommand(d, 7, Setting("StackIsHex"));
      for (size_t row = 0; row < g.RegisterRows.size(); row++)
        if (Event.Gadget == g.RegisterRows[row].SetButton) SetRegister(d, row);
      break;
    default: break;
  }
  return 1;
}

// Unlike the close event, this does not call FreeEndedDebugger; the session stays with the caller.
void CloseAsmWindow(RunningDebugger& Debugger) {
  if (Debugger.Windows[AsmSlot]) CloseWindow(Debugger);
}
