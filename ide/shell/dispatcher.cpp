// DispatchWindowEvent and the main window's event handler. Handlers may be
// entered again from inside themselves (FlushEvents in long operations), so a
// quit confirmed in a nested call is added to QuitFlag, never overwritten.
#include <chrono>
#include <map>
#include <sstream>

#include "platform/system/files.h"
#include "shell.h"

// Passes each event down a fixed chain until something takes it: the form designer sees it first,
// then come the main window, the windows in RoutedWindows, the debugger windows and last the tools
// in windows of their own. Subsystems plug in through Dispatch and SetWindowHandler, so nothing
// here depends on how they work. A confirmed quit leaves through QuitFlag instead of a return
// value. FlushEvents runs the same chain from inside long operations, so any handler can be
// entered again before it has returned.
DispatchTargets Dispatch;

namespace {

// The windows with a handler of their own, in the order they are tested.
constexpr int RoutedWindows[] = {
    WINDOW_Main, WINDOW_About, WINDOW_Preferences, WINDOW_FileViewer, WINDOW_Goto, WINDOW_Find,
    WINDOW_StructureViewer, WINDOW_Grep, WINDOW_GrepOutput, WINDOW_Option, WINDOW_CreateApp,
    WINDOW_AddTools, WINDOW_EditTools, WINDOW_AutoComplete, WINDOW_Template, WINDOW_MacroError,
    WINDOW_Warnings, WINDOW_Compiler, WINDOW_ProjectOptions, WINDOW_Build, WINDOW_Diff,
    WINDOW_DiffDialog, WINDOW_FileMonitor,
    116, 115, 114, 113,  // the form designer's splitter dialog, image manager, edit-columns and edit-items windows
    WINDOW_Form_Parent, WINDOW_EditHistory, WINDOW_Updates, WINDOW_Help,
};

// Handlers by window number. DispatchWindowEvent looks here only for numbers listed in
// RoutedWindows, so a new window needs an entry in both.
std::map<int, WindowHandler> WindowHandlers;

bool IsRouted(int window) {
  for (int routed : RoutedWindows)
    if (routed == window) return true;
  return false;
}

void NoteQuit(int64_t result) {
  // Only a nonzero result is stored. A 0 from an outer handler that finishes later would otherwise
  // erase the quit a nested call has confirmed.
  if (result) QuitFlag = result;
}

// A tool shown in a window of its own takes the events of that window.
void DispatchToolWindowEvent(PanelTool& tool, const WindowEvent& event) {
  switch (event.Kind) {
    case WindowEventKind::CloseWindow:
      // The tool is told first, while its window and gadgets still exist. Clearing both fields
      // afterwards stops DispatchWindowEvent from matching this tool when the toolkit gives the
      // window number to another window.
      CallPanelToolDestroy(tool);
      CallService(Dispatch.CloseToolWindow, event.Window);
      tool.ToolWindow = -1;
      tool.ToolWindowOpen = 0;
      break;
    case WindowEventKind::Gadget:
      if (event.Gadget == tool.StayOnTopGadget) {
        // A focus change comes from the same gadget but is no click, so its Value must not be
        // taken as the new state of the check box.
        if (event.IsFocusChange()) break;
        tool.IsStayOnTop = int(event.Value);
        KeepToolWindowMetrics(tool);
        CallService(Dispatch.SetWindowSticky, event.Window, tool.IsStayOnTop != 0);
      } else if (tool.Methods.Events) {
        // Events receives only the tool and the gadget, so the event type is left in this global
        // for it and must be set before the call.
        PanelToolEventType = event.Type;
        tool.Methods.Events(tool, event.Gadget);
      }
      break;
    case WindowEventKind::Menu:
    case WindowEventKind::Drop:
      // Works with the tool window's event because HandleMainWindowEvent goes by kind, gadget and
      // menu item and does not look at Window. Quit chosen here therefore counts as it does in the
      // main window.
      NoteQuit(HandleMainWindowEvent(event));  // main menu shortcuts work in tool windows
      break;
    case WindowEventKind::SizeWindow:
      CallService(Dispatch.ResizeToolWindow, event.Window);
      break;
    default:
      break;
  }
}

void HandleMainWindowTimer(int timer) {
  switch (timer) {
    case TimerFileMonitor:
      // Without an IsMainWindowActive target the timer checks nothing. While the window is
      // inactive the check is left out too; ActivateWindow makes it up on return.
      if (Dispatch.IsMainWindowActive && Dispatch.IsMainWindowActive()) CallService(Dispatch.CheckSourcesChangedOnDisk);
      break;
    case TimerHistory: CallService(Dispatch.RecordEditSnapshots); break;
    case TimerDebugger: CallService(Dispatch.PollDebuggers); break;
    case TimerUpdateCheck: CallService(Dispatch.FinishUpdateCheck); break;
    case TimerAutoHide: CallService(Dispatch.ToolsPanelAutoHideCheck); break;
    case TimerRunOnce: ReadRunOnceRequests(); break;   // the main loop opens them
    default: break;  // timer 6 has a bound callback of the procedure browser
  }
}

// Dropped files, one per line: those that exist are opened in order.
void OpenDroppedFiles(const std::string& names) {
  // The stream has its own copy of the names, so events handled during the loop cannot change the
  // list. The batch lives until the function ends and so spans all the files.
  std::istringstream lines(names);
  OpeningManyFiles batch;
  for (std::string name; std::getline(lines, name);) {
    if (name.empty() || pl::FileSize(name) < 0) continue;
    CallService(Dispatch.OpenDroppedFile, name);
    FlushEventsAtSteadyRate();
  }
}

// With no AskSaveAllSources target there is nothing to ask, and the answer is 1, go on quitting.
int64_t AskToQuit() { return Dispatch.AskSaveAllSources ? Dispatch.AskSaveAllSources() : 1; }

}  // namespace

void SetWindowHandler(int Window, WindowHandler Handler) { WindowHandlers[Window] = std::move(Handler); }
void ClearWindowHandlers() { WindowHandlers.clear(); }

WindowEvent DispatchWindowEvent(const WindowEvent& Event) {
  if (Event.Kind == WindowEventKind::None) return Event;
  // Comes before any routing and returns nothing, so the form designer sees events of all windows
  // but cannot hold one back.
  CallService(Dispatch.FormDesignerEvent, Event);
  if (Event.Window == WINDOW_Main) {
    NoteQuit(HandleMainWindowEvent(Event));
    return Event;
  }
  if (IsRouted(Event.Window)) {
    // The lookup uses find, so an event for a window without a handler adds no empty entry. The
    // handler's result is dropped: a routed window cannot quit the IDE by returning 1.
    if (auto handler = WindowHandlers.find(Event.Window); handler != WindowHandlers.end() && handler->second)
      handler->second(Event);
    return Event;
  }
  // Both debugger targets are optional, and a nonzero answer ends the dispatch before the tool
  // windows are tried.
  if (Dispatch.DebuggerWindowMenuEvent && Dispatch.DebuggerWindowMenuEvent(Event.Window, Event)) return Event;
  if (Dispatch.DispatchDebuggerWindowEvent && Dispatch.DispatchDebuggerWindowEvent(Event.Window, Event)) return Event;
  for (PanelTool& tool : PanelToolList)
    if (tool.ToolWindowOpen && tool.ToolWindow == Event.Window) {
      // The loop ends after the first match, as a window belongs to one tool; the list is also not
      // walked further after a handler that may have closed the tool.
      DispatchToolWindowEvent(tool, Event);
      break;
    }
  return Event;
}

int FlushEvents() {
  if (!Services.NextEvent) return 0;
  // DispatchWindowEvent returns the event it was given, so the loop ends when NextEvent, called
  // without waiting, reports None. Without a NextEvent service nothing is handled.
  while (DispatchWindowEvent(Services.NextEvent(false)).Kind != WindowEventKind::None) {
  }
  return 0;
}

void FlushEventsAtSteadyRate() {
  static auto last = std::chrono::steady_clock::time_point();
  auto now = std::chrono::steady_clock::now();
  if (now - last < std::chrono::milliseconds(50)) return;
  FlushEvents();
  // Read again after the flush, so the 50 ms count from its end. If handling the events takes 80
  // ms, the caller still gets 50 ms of work before the next flush.
  last = std::chrono::steady_clock::now();
}

// Returns the quit answer and leaves storing it to the caller, which passes it to NoteQuit. Only a
// close request and a menu command can give anything but 0.
int64_t HandleMainWindowEvent(const WindowEvent& Event) {
  switch (Event.Kind) {
    case WindowEventKind::ActivateWindow:
      CallService(Dispatch.ActivateMainEditor);
      CallService(Dispatch.CheckSourcesChangedOnDisk);
      return 0;
    case WindowEventKind::CloseWindow: return AskToQuit();
    case WindowEventKind::Drop:
      if (Event.Gadget == GADGET_Template_Tree || Event.Gadget == GADGET_Explorer_Favorites)
        CallService(Dispatch.DropOnGadget, Event);
      else
        OpenDroppedFiles(Event.Data);
      return 0;
    case WindowEventKind::Timer: HandleMainWindowTimer(Event.Timer); return 0;
    case WindowEventKind::Gadget: CallService(Dispatch.MainWindowGadgetEvent, Event); return 0;
    case WindowEventKind::Menu:
      // With a target set, every command goes to it, Quit included, and its result is the quit
      // answer. Only without one is CommandQuit handled here and all other commands ignored.
      if (Dispatch.HandleMainMenuCommand) return Dispatch.HandleMainMenuCommand(Event.MenuItem);
      return Event.MenuItem == CommandQuit ? AskToQuit() : 0;
    case WindowEventKind::SizeWindow: CallService(Dispatch.ResizeMainWindow); return 0;
    case WindowEventKind::MoveWindow: CallService(Dispatch.StoreMainWindowPosition); return 0;
    default: return 0;
  }
}
