// The central dispatcher: every window event of the IDE passes through
// DispatchWindowEvent on the GUI thread, to the form designer first, then to the
// handler of the event's window, the debugger windows, and tools shown in
// windows of their own. The main window's events are handled here too.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gui/events.h"
#include "platform/system/files.h"

enum class WindowEventKind { None, CloseWindow, ActivateWindow, SizeWindow, MoveWindow, Menu, Gadget, Timer, Drop, Other };

struct WindowEvent {
  WindowEventKind Kind = WindowEventKind::None;
  int Window = -1;
  int Gadget = -1;
  int Type = 0;       // gadget event type
  int MenuItem = -1;
  int Timer = -1;
  std::string Data;   // Drop: file names separated by line feeds
  intptr_t Value = 0; // a posted gadget event's data (the tab bar's tab index); a check box's state; a drop's private type
  int X = 0, Y = 0;   // canvas events: the pointer in canvas pixels

  // Focus moving between gadgets, which is no action of the user on them.
  bool IsFocusChange() const {
    return Kind == WindowEventKind::Gadget && (Type == pl::GadgetFocus || Type == pl::GadgetLostFocus);
  }
};

using WindowHandler = std::function<int64_t(const WindowEvent&)>;

// The numbered timers of the main window.
enum MainWindowTimer { TimerFileMonitor = 1, TimerHistory = 2, TimerDebugger = 3, TimerUpdateCheck = 4, TimerAutoHide = 5, TimerProcedureHighlight = 6, TimerRunOnce = 7 };
constexpr int CommandQuit = 17;

// What the dispatcher hands events to. The owning subsystems fill these in.
struct DispatchTargets {
  std::function<void(const WindowEvent&)> FormDesignerEvent;
  std::function<int(int Window, const WindowEvent&)> DebuggerWindowMenuEvent;   // 1 handled
  std::function<int(int Window, const WindowEvent&)> DispatchDebuggerWindowEvent;
  std::function<int64_t(int MenuItem)> HandleMainMenuCommand;  // 1 when the user quits
  std::function<int()> AskSaveAllSources;                       // 1 go on, 0 cancelled
  std::function<void()> KeepAllSourcesUnsaved;                  // the same, every answer No
  std::function<bool()> IsMainWindowActive;
  std::function<void()> ActivateMainEditor;
  std::function<void()> CheckSourcesChangedOnDisk;
  std::function<void()> RecordEditSnapshots;
  std::function<void()> FinishUpdateCheck;
  std::function<void()> ToolsPanelAutoHideCheck;
  std::function<void()> PollDebuggers;  // timer 3, while a debugged program has a channel
  std::function<void(const WindowEvent&)> MainWindowGadgetEvent;  // tab bar, panel, log, project info
  std::function<void()> ResizeMainWindow;
  std::function<void()> StoreMainWindowPosition;
  std::function<bool(const std::string& File)> OpenDroppedFile;   // opens an existing file
  std::function<void(const WindowEvent&)> DropOnGadget;           // templates tree, favourites
  std::function<void(int Window)> ResizeToolWindow;
  std::function<void(int Window, bool OnTop)> SetWindowSticky;
  std::function<void(int Window)> CloseToolWindow;                // closes it, storing its geometry
  std::function<void(int Window, int Gadget)> PanelToolEvents;    // the shown panel tool's gadget event
};
extern DispatchTargets Dispatch;

// The handler of one window in the fixed routing order; an empty handler lets
// the event through to the debugger and tool windows.
void SetWindowHandler(int Window, WindowHandler Handler);
void ClearWindowHandlers();

WindowEvent DispatchWindowEvent(const WindowEvent& Event);
// Handles every pending event (Services.NextEvent without waiting); returns 0.
int FlushEvents();
// FlushEvents, at most every 50 ms: in a loop over many short steps (opening
// many files), the window stays alive without being drawn again after each.
void FlushEventsAtSteadyRate();
// Lives around a loop that opens many files one after the other (the command
// line, the last session, File > Open, a drop): work that need not be done for
// each file is done once for them all.
struct OpeningManyFiles {
  pl::LeftoverSearchBatch Leftovers;  // each folder is listed once
};
// 1 only when a close request or the Quit command was confirmed.
int64_t HandleMainWindowEvent(const WindowEvent& Event);
