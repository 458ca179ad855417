// Program control (stop, continue, the steps), the main menu's debugger items
// and the shortcuts that the debugger windows share with the main menu.
#include "debugger_private.h"

#include "platform/gui/windows.h"
#include "platform/system/numbertext.h"
#include "preferences/shortcuts.h"
#include "shell.h"

// The last count confirmed in DebuggerStepX, offered again at the next question; all debuggers
// share it.
int StepCount = 1;

namespace {

// Events 265-279 of a debugger window, with the main menu item whose shortcut
// each takes.
constexpr int FirstWindowShortcutEvent = 265;
// The position matters: AddDebuggerShortcuts registers entry i as event 265 + i and
// DebuggerWindowMenuEvent maps it back. Event 269 is entry 4, so item 67, the step out; entries 4
// and 5 aren't in number order. A new item also needs a case in RunWindowCommand.
constexpr int WindowShortcutItems[] = {62, 63, 64, 65, 67, 66, 68, 76, 77, 78, 80, 81, 82, 83, 71};

// Null stands for the main menu, which means the debugger of the active source; the result can
// still be null, so callers test it.
RunningDebugger* RecordOf(RunningDebugger* debugger) {
  return debugger ? debugger : FindDebuggerForSource(DebugHost->ActiveSource());
}

// Continue and the steps act only on a stopped program.
bool IsStopped(const RunningDebugger& debugger) {
  return debugger.State != StateRunning && debugger.State != StateEnded && debugger.State != 5 && debugger.State != 6;
}

// The value carries the kind of step: a positive count, -1 for over, -2 for out. The state changes
// here, without waiting for the program's answer, so a second step is judged by the new state.
void Step(RunningDebugger* debugger, int value, const std::string& status) {
  debugger = RecordOf(debugger);
  if (!debugger || !IsStopped(*debugger)) return;
  SendDebuggerCommand(*debugger, 1, value);
  debugger->State = StateStepping;
  DebugHost->UpdateDebuggerMenuStates();
  DebugHost->ShowStatusMessage(status, -1);
}

RunningDebugger* OwnerOfWindow(int window) {
  // A window slot without a window holds 0, so 0 must not be searched for: it would match a
  // debugger with an empty slot.
  if (window <= 0) return nullptr;
  for (RunningDebugger& record : RunningDebuggers)
    for (int slot : record.Windows)
      if (slot == window) return &record;
  return nullptr;
}

// The items of windows this system does not have act on nothing.
void RunWindowCommand(RunningDebugger& debugger, int item) {
  // Items 79 and 84 have no window shortcut and come only from the main menu. Item 68 kills the
  // program here, while the main menu's 68 empties the web view.
  switch (item) {
    case 62: DebuggerStop(&debugger); break;
    case 63: DebuggerContinue(&debugger); break;
    case 64: DebuggerStep(&debugger); break;
    case 65: DebuggerStepX(&debugger); break;
    case 66: DebuggerStepOver(&debugger); break;
    case 67: DebuggerStepOut(&debugger); break;
    case 68: KillDebuggedProgram(&debugger); break;
    case 76: ShowDebugOutputWindow(debugger, true); break;
    case 77: OpenWatchListWindow(debugger); break;
    case 78: OpenVariableWindow(debugger); break;
    case 80: OpenDebuggerHistoryWindow(debugger); break;
    case 79: OpenProfilerWindow(debugger); break;
    case 81: OpenMemoryViewer(debugger); break;
    case 82: OpenLibraryViewer(debugger); break;
    case 83: OpenAsmWindow(debugger); break;
    case 84: OpenPurifierWindow(debugger); break;
    case 71: OpenDataBreakpointsWindow(debugger); break;
    default: break;
  }
}

}  // namespace

void DebuggerStop(RunningDebugger* Debugger) {
  Debugger = RecordOf(Debugger);
  if (Debugger && Debugger->State == StateRunning) SendDebuggerCommand(*Debugger, 0);
}

// Sends the request only; unlike Step, it leaves State as it is.
void DebuggerContinue(RunningDebugger* Debugger) {
  Debugger = RecordOf(Debugger);
  if (Debugger && IsStopped(*Debugger)) SendDebuggerCommand(*Debugger, 2, 1);
}

void DebuggerStep(RunningDebugger* Debugger) { Step(Debugger, 1, Language("Debugger", "OneStep")); }
void DebuggerStepOver(RunningDebugger* Debugger) { Step(Debugger, -1, Language("Debugger", "StepOver")); }
void DebuggerStepOut(RunningDebugger* Debugger) { Step(Debugger, -2, Language("Debugger", "StepOut")); }

void DebuggerStepX(RunningDebugger* Debugger) {
  Debugger = RecordOf(Debugger);
  if (!Debugger || !IsStopped(*Debugger)) return;
  // The check above spares a question that could have no effect; Step checks the state again after
  // the answer.
  std::string answer = DebugHost->AskInput("Mallowscript Debugger", Language("Debugger", "ChooseStep"), std::to_string(StepCount));
  if (answer.empty()) return;
  // Clamped in 64 bits before the cast, so 3000000000 becomes 2147483647. The lower limit of 1
  // matters because -1 and -2 would be sent as step over and step out.
  StepCount = int(std::max<int64_t>(1, std::min<int64_t>(pl::ReadNumberText(answer), 0x7FFFFFFF)));
  Step(Debugger, StepCount, LanguagePattern("Debugger", "StepX", "%x%", std::to_string(StepCount)));
}

int DebuggerWindowMenuEvent(int Window, int MenuItem) {
  RunningDebugger* debugger = OwnerOfWindow(Window);
  int index = MenuItem - FirstWindowShortcutEvent;
  // 0 tells the caller that the event is none of the shared shortcuts or the window no debugger's,
  // 1 that it was taken.
  if (!debugger || index < 0 || index >= int(std::size(WindowShortcutItems))) return 0;
  RunWindowCommand(*debugger, WindowShortcutItems[index]);
  return 1;
}

void AddDebuggerShortcuts(int Window) {
  for (size_t i = 0; i < std::size(WindowShortcutItems); i++)
    if (int32_t key = ShortcutTable[size_t(WindowShortcutItems[i])]) pl::AddKeyboardShortcut(Window, key, FirstWindowShortcutEvent + int(i));
}

namespace {

template <typename Action>
void ForEachDebuggerWindow(Action action) {
  for (RunningDebugger& record : RunningDebuggers)
    for (int window : record.Windows)
      if (window > 0 && pl::IsWindow(window)) action(window);
}

}  // namespace

// Keys are removed by their value, so this must run while ShortcutTable still holds the old ones;
// ApplyDebuggerShortcutsToAllWindows then adds the new.
void RemoveDebuggerShortcutsFromAllWindows() {
  ForEachDebuggerWindow([](int window) {
    for (int item : WindowShortcutItems)
      if (int32_t key = ShortcutTable[size_t(item)]) pl::RemoveKeyboardShortcut(window, key);
  });
}

void ApplyDebuggerShortcutsToAllWindows() { ForEachDebuggerWindow(AddDebuggerShortcuts); }

void RefreshAllDebuggerWindows() {
  for (RunningDebugger& debugger : RunningDebuggers) {
    UpdateDebugOutputWindowTexts(debugger);
    UpdateAsmWindowTexts(debugger);
    UpdateMemoryViewerTexts(debugger);
    UpdateVariableWindowTexts(debugger);
    UpdateHistoryWindowTexts(debugger);
    UpdateLibraryViewerLanguage(debugger);
    UpdateProfilerWindowTexts(debugger);
    UpdatePurifierLanguage(debugger);
  }
  bool onTop = DebuggerSetting("StayOnTop") != 0;
  ForEachDebuggerWindow([onTop](int window) { pl::SetWindowSticky(window, onTop); });
}

// The compile copy a never-saved source runs from is named as that source is.
std::string DebuggerTitleFileName(const std::string& FileName) {
  if (IsCompileCopyName(FileName)) return Language("FileStuff", "NewSource");
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  return Prefs.Global.DisplayFullPath ? FileName : FileName.substr(FileName.rfind('/') + 1);
}

// The main menu acts on the debugger of the active source; its Kill only
// empties the web view, which stops the page.
bool HandleDebuggerMenuCommand(int MenuItem) {
  // True means the item belongs to the debugger, even when no source or debugger is there to act
  // on; false leaves it to the caller.
  switch (MenuItem) {
    case 62: DebuggerStop(nullptr); return true;
    case 63: DebuggerContinue(nullptr); return true;
    case 64: DebuggerStep(nullptr); return true;
    case 65: DebuggerStepX(nullptr); return true;
    case 66: DebuggerStepOver(nullptr); return true;
    case 67: DebuggerStepOut(nullptr); return true;
    case 68: DebugHost->ShowUrlInWebView(""); return true;
    case 69:
      if (SourceFile* active = DebugHost->ActiveSource()) ToggleBreakpoint(DebugHost->CaretLine(*active));
      return true;
    case 70: ClearBreakpoints(); return true;
    case 75:
      if (SourceFile* active = DebugHost->ActiveSource()) ClearDebuggerLineMarkers(*active);
      return true;
    case 35: ClearUserMarkers(); return true;
    case 76: case 77: case 78: case 79: case 80: case 81: case 82: case 83: case 84: case 71:
      if (RunningDebugger* debugger = FindDebuggerForSource(DebugHost->ActiveSource())) RunWindowCommand(*debugger, MenuItem);
      return true;
    default: return false;
  }
}
