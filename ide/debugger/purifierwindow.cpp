// The purifier window: the four check intervals of a program built with the
// purifier on four sliders, sent to the program on OK or Apply. One per
// session, in window slot 10; the intervals live in the session.
#include <algorithm>

#include "datawindows.h"
#include "build/build.h"
#include "debugger_private.h"
#include "dialogwindows.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "shell.h"

namespace {

// Lets the user edit four intervals on sliders while GadgetsOf(d).Purifier keeps the ones in
// force. Slider moves change only the labels and the Apply button; Apply copies the positions into
// the stored intervals and sends them. Values from the program or from saved text go the other
// way, into the stored intervals and then, if the window is open, onto the sliders. A window slot
// of 0 means closed, which the functions called from outside test before touching gadgets.
constexpr int ReturnKey = 0xFF0D, EscapeKey = 0xFF1B;
constexpr int ReturnEvent = 0, EscapeEvent = 1;
constexpr const char* RowKeys[4] = {"GlobalIntervall", "LocalIntervall", "StringIntervall", "DynamicIntervall"};

int& Setting(const char* key) { return DebuggerSetting(key); }
std::string Text(const char* key) { return Language("Debugger", key); }
std::string Title(const RunningDebugger& d) { return Text("PurifierTitle") + " - " + DebuggerTitleFileName(d.MainFile); }

// Position 0 is an interval of 1, a check at every line, and has its own wording; position 3 reads
// as 8 lines.
std::string PositionText(int position) {
  if (position == 0) return Text("CheckAlways");
  if (position >= 14) return Text("CheckNever");
  return LanguagePattern("Debugger", "CheckLines", "%lines%", std::to_string(1 << position));
}

void UpdateLabels(DebuggerWindowGadgets& g) {
  bool isChanged = false;
  for (size_t k = 0; k < 4; k++) {
    int position = pl::GetGadgetState(g.PurifierSliders[k]);
    pl::SetGadgetText(g.PurifierValues[k], PositionText(position));
    // Compares with the stored interval, so moving a slider back to its old place disables Apply
    // again.
    isChanged |= PurifierPositionToInterval(position) != g.Purifier[k];
  }
  pl::DisableGadget(g.PurifierApply, !isChanged);
}

void SetSliders(DebuggerWindowGadgets& g) {
  for (size_t k = 0; k < 4; k++) pl::SetGadgetState(g.PurifierSliders[k], PurifierIntervalToPosition(g.Purifier[k]));
  UpdateLabels(g);
}

void SendIntervals(RunningDebugger& d) {
  std::string data;
  // Four bytes per interval, lowest first, 16 in all: 64 goes out as 64, 0, 0, 0.
  // HandlePurifierCommand reads the same order.
  for (int32_t interval : GadgetsOf(d).Purifier)
    for (int k = 0; k < 4; k++) data += char(uint32_t(interval) >> (8 * k));
  SendDebuggerCommandData(d, 39, 0, 0, data);
}

void Apply(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  // Stored first, because SendIntervals reads the stored values and UpdateLabels compares against
  // them to disable Apply.
  for (size_t k = 0; k < 4; k++) g.Purifier[k] = PurifierPositionToInterval(pl::GetGadgetState(g.PurifierSliders[k]));
  SendIntervals(d);
  UpdateLabels(g);
}

// Sizes the window from its texts, so it must run after the texts are set and again when the
// language changes. The window must already be in its slot.
void Layout(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int f = pl::GetGadgetAttribute(g.PurifierFrame, pl::FrameLabelHeight), lw = 0, lh = NaturalGadgetSize(g.PurifierLabels[0]).second;
  for (int label : g.PurifierLabels) lw = std::max(lw, NaturalGadgetSize(label).first);
  int vw = std::max({NaturalGadgetSize(g.PurifierValues[0]).first, NaturalGadgetSize(g.PurifierValues[1]).first, 80});
  int bw = 90, bh = NaturalGadgetSize(g.PurifierOk).second;
  for (int button : {g.PurifierOk, g.PurifierCancel, g.PurifierApply}) bw = std::max(bw, NaturalGadgetSize(button).first);
  int sh = std::max(lh, 30);
  // The 390 leaves the sliders at least 345 pixels. With f 20, lh 20, sh 30 and bh 30, the height
  // is 20 + 4 x 65 + 95 = 375.
  int w = std::max({vw + 390, lw + 40, 3 * bw + 30}), h = f + 4 * (lh + sh + 15) + bh + 65;
  int window = d.Windows[PurifierSlot];
  pl::ResizeWindow(window, pl::WindowX(window), pl::WindowY(window), w, h);
  pl::ResizeGadget(g.PurifierFrame, 10, 10, w - 20, h - bh - 40);
  // Both loop variables share one type, hence the casts of y back to int.
  for (size_t k = 0, y = size_t(f + 25); k < 4; k++, y += size_t(lh + sh + 15)) {
    pl::ResizeGadget(g.PurifierLabels[k], 20, int(y), w - 40, lh);
    pl::ResizeGadget(g.PurifierSliders[k], 20, int(y) + lh + 5, w - vw - 45, sh);
    pl::ResizeGadget(g.PurifierValues[k], w - vw - 20, int(y) + lh + 5, vw, sh);
  }
  pl::ResizeGadget(g.PurifierOk, w - 3 * bw - 20, h - bh - 15, bw, bh);
  pl::ResizeGadget(g.PurifierCancel, w - 2 * bw - 15, h - bh - 15, bw, bh);
  pl::ResizeGadget(g.PurifierApply, w - bw - 10, h - bh - 15, bw, bh);
}

void Close(RunningDebugger& d) {
  int window = d.Windows[PurifierSlot];
  // The position has to be read while the window still exists.
  if (Setting("MemorizeWindows")) Setting("PurifierWindowX") = pl::WindowX(window), Setting("PurifierWindowY") = pl::WindowY(window);
  pl::CloseWindow(window);
  d.Windows[PurifierSlot] = 0;
  // Comes last: nothing uses d after this call, neither here nor in PurifierWindowEvent.
  FreeEndedDebugger(&d);
}

}  // namespace

void OpenPurifierWindow(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  // A second request brings the open window to the front.
  if (int window = d.Windows[PurifierSlot]) return pl::SetActiveWindow(window);
  DebuggerWindowGadgets& g = GadgetsOf(d);
  // Opened invisible at a provisional size and shown only once it is laid out, filled and moved
  // onto the screen.
  int window = pl::OpenWindow(-1, Setting("PurifierWindowX"), Setting("PurifierWindowY"), 100, 100, Title(d),
                              pl::WindowInvisible | pl::WindowCloseButton | pl::WindowTitleBar | pl::WindowMinimizeButton);
  if (window == -1) return;
  // Set before Layout, which takes the window from this slot.
  d.Windows[PurifierSlot] = window;
  g.PurifierFrame = pl::FrameGadget(-1, 0, 0, 10, 10, Text("PurifierIntervall"));
  for (size_t k = 0; k < 4; k++) {
    g.PurifierLabels[k] = pl::TextGadget(-1, 0, 0, 0, 0, Text(RowKeys[k]));
    g.PurifierSliders[k] = pl::TrackBarGadget(-1, 0, 0, 0, 0, 0, 14);
    // The pattern text stands in until SetSliders, so Layout measures the value column by it.
    g.PurifierValues[k] = pl::TextGadget(-1, 0, 0, 0, 0, Text("CheckLines"));
  }
  g.PurifierOk = pl::ButtonGadget(-1, 0, 0, 0, 0, Language("Misc", "Ok"));
  g.PurifierCancel = pl::ButtonGadget(-1, 0, 0, 0, 0, Language("Misc", "Cancel"));
  g.PurifierApply = pl::ButtonGadget(-1, 0, 0, 0, 0, Language("Preferences", "Apply"));
  pl::SetWindowSticky(window, Setting("StayOnTop") != 0);
  Layout(d);
  SetSliders(g);
  pl::AddKeyboardShortcut(window, ReturnKey, ReturnEvent);
  pl::AddKeyboardShortcut(window, EscapeKey, EscapeEvent);
  AddDebuggerShortcuts(window);
  EnsureWindowOnScreen(window);
  pl::HideWindow(window, false);
  UpdatePurifierState(d);
}

void UpdatePurifierLanguage(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  int window = d.Windows[PurifierSlot];
  if (!window) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  pl::SetWindowTitle(window, Title(d));
  pl::SetGadgetText(g.PurifierFrame, Text("PurifierIntervall"));
  for (size_t k = 0; k < 4; k++) pl::SetGadgetText(g.PurifierLabels[k], Text(RowKeys[k]));
  pl::SetGadgetText(g.PurifierOk, Language("Misc", "Ok"));
  pl::SetGadgetText(g.PurifierCancel, Language("Misc", "Cancel"));
  pl::SetGadgetText(g.PurifierApply, Language("Preferences", "Apply"));
  // Before Layout, so that the value column is measured with the new language's texts.
  UpdateLabels(g);
  Layout(d);
}

void UpdatePurifierState(RunningDebugger& Debugger) {
  if (!Debugger.Windows[PurifierSlot]) return;
  DebuggerWindowGadgets& g = GadgetsOf(Debugger);
  // Once the program has ended only Cancel stays usable; until then UpdateLabels decides about
  // Apply.
  bool ended = Debugger.State == StateEnded;
  for (int slider : g.PurifierSliders) pl::DisableGadget(slider, ended);
  pl::DisableGadget(g.PurifierOk, ended);
  if (ended) pl::DisableGadget(g.PurifierApply, true);
  else UpdateLabels(g);
}

void HandlePurifierCommand(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  // Any other reply, or one shorter than four 4-byte values, leaves the intervals alone and sends
  // nothing back.
  if (d.Value1 != 1 || d.Data.size() < 16) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  for (size_t k = 0; k < 4; k++) {
    uint32_t value = 0;
    for (size_t b = 4; b-- > 0;) value = value << 8 | uint8_t(d.Data[4 * k + b]);
    // The signed cast turns values with the top bit set negative, which normalizes to 0, never.
    g.Purifier[k] = NormalizedPurifierInterval(int32_t(value));
  }
  if (d.Windows[PurifierSlot]) SetSliders(g);
  // Returns the normalized values, so a reported 100 goes back as the 64 that the slider shows.
  SendIntervals(d);
}

void ApplyPurifierSettingsText(RunningDebugger& Debugger, const std::string& Text) {
  // An empty text keeps the present intervals and sends nothing.
  if (Text.empty()) return;
  DebuggerWindowGadgets& g = GadgetsOf(Debugger);
  ReadPurifierSettingsText(Text, g.Purifier);
  if (Debugger.Windows[PurifierSlot]) SetSliders(g);
  if (Debugger.IsPurifier) SendIntervals(Debugger);
}

void StoreDebuggerPurifierSettings(RunningDebugger& Debugger) {
  CompileTarget* target = DebugHost->FindCompileTarget(Debugger.TargetId);
  // The default intervals are stored as an empty text.
  if (target && Debugger.IsPurifier) target->PurifierGranularity = PurifierSettingsText(GadgetsOf(Debugger).Purifier);
}

int PurifierWindowEvent(RunningDebugger& Debugger, const WindowEvent& Event) {
  RunningDebugger& d = Debugger;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  bool ended = d.State == StateEnded;
  switch (Event.Kind) {
    case WindowEventKind::CloseWindow: Close(d); break;
    case WindowEventKind::Menu:
      // Return acts as OK and Escape as Cancel. Apply has to run before Close, since it reads the
      // sliders.
      if (Event.MenuItem == ReturnEvent && !ended) Apply(d), Close(d);
      else if (Event.MenuItem == EscapeEvent) Close(d);
      break;
    case WindowEventKind::Gadget:
      if (Event.Gadget == g.PurifierOk && !ended) Apply(d), Close(d);
      else if (Event.Gadget == g.PurifierCancel) Close(d);
      else if (Event.Gadget == g.PurifierApply && !ended) Apply(d);
      else if (std::find(g.PurifierSliders.begin(), g.PurifierSliders.end(), Event.Gadget) != g.PurifierSliders.end()) UpdateLabels(g);
      break;
    default: break;
  }
  return 1;
}

// Unlike Close, this neither memorizes the position nor calls FreeEndedDebugger; without an open
// window it does nothing.
void ClosePurifierWindow(RunningDebugger& Debugger) {
  if (int window = Debugger.Windows[PurifierSlot]) pl::CloseWindow(window), Debugger.Windows[PurifierSlot] = 0;
}
