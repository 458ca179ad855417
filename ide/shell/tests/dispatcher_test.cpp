// The dispatcher's routing order, the main window's events and timers, and
// QuitFlag across nested dispatching.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "shell.h"

namespace {

// The hooks of the tests append their names here, so comparing it checks both which hooks ran and
// in what order.
std::vector<std::string> Calls;

WindowEvent Event(WindowEventKind kind, int window) {
  WindowEvent event;
  event.Kind = kind;
  event.Window = window;
  return event;
}

struct DispatcherTest : testing::Test {
  // The hooks, handlers and QuitFlag are globals. Many hooks capture a test's local variables by
  // reference, so those of an earlier test must be gone before anything is dispatched.
  void SetUp() override {
    Calls.clear();
    Dispatch = {};
    Services = {};
    ClearWindowHandlers();
    RegisterPanelTools();
    QuitFlag = 0;
    Dispatch.FormDesignerEvent = [](const WindowEvent&) { Calls.push_back("form"); };
    // The comma logs the call and then answers 0, which means not handled, so the event travels on
    // to the next receiver.
    Dispatch.DebuggerWindowMenuEvent = [](int, const WindowEvent&) { return Calls.push_back("debugger-menu"), 0; };
    Dispatch.DispatchDebuggerWindowEvent = [](int, const WindowEvent&) { return Calls.push_back("debugger"), 0; };
  }
};

TEST_F(DispatcherTest, FormDesignerFirstThenTheWindowsHandler) {
  SetWindowHandler(WINDOW_Find, [](const WindowEvent&) { return Calls.push_back("find"), int64_t(0); });
  DispatchWindowEvent(Event(WindowEventKind::Gadget, WINDOW_Find));
  EXPECT_EQ(Calls, (std::vector<std::string>{"form", "find"}));
  Calls.clear();
  DispatchWindowEvent(Event(WindowEventKind::Gadget, WINDOW_Diff));  // routed, no handler yet: ends there
  EXPECT_EQ(Calls, (std::vector<std::string>{"form"}));
  Calls.clear();
  // An event of kind None comes straight back, and not even the form designer hears of it.
  EXPECT_EQ(DispatchWindowEvent(WindowEvent{}).Kind, WindowEventKind::None);
  EXPECT_TRUE(Calls.empty());
}

TEST_F(DispatcherTest, UnroutedWindowsGoToDebuggersThenToolWindows) {
  for (int window : {WINDOW_Startup, WINDOW_DiffDirectory, WINDOW_EditHistoryShutdown, 200}) {
    Calls.clear();
    DispatchWindowEvent(Event(WindowEventKind::Gadget, window));
    EXPECT_EQ(Calls, (std::vector<std::string>{"form", "debugger-menu", "debugger"})) << window;
  }
  // A nonzero answer claims the event, so the debugger's second hook is no longer reached.
  Dispatch.DebuggerWindowMenuEvent = [](int, const WindowEvent&) { return Calls.push_back("debugger-menu"), 1; };
  Calls.clear();
  DispatchWindowEvent(Event(WindowEventKind::Gadget, 200));
  EXPECT_EQ(Calls, (std::vector<std::string>{"form", "debugger-menu"}));
}

TEST_F(DispatcherTest, ToolWindowEvents) {
  PanelTool& colors = *FindPanelTool("ColorPicker");
  PanelTool& ascii = *FindPanelTool("AsciiTable");
  // Both tools get a Destroy hook, so its absence from the log for one of them shows a decision of
  // the dispatcher and not a missing hook.
  for (PanelTool* tool : {&colors, &ascii}) {
    tool->ToolWindowOpen = 1;
    tool->Methods.Destroy = [tool](PanelTool&) { Calls.push_back("destroy " + tool->ToolId); };
    tool->Methods.Events = [tool](PanelTool&, int gadget) { Calls.push_back(tool->ToolId + " " + std::to_string(gadget)); };
  }
  colors.ToolWindow = 200, ascii.ToolWindow = 201;
  colors.StayOnTopGadget = 900;
  Dispatch.SetWindowSticky = [](int window, bool onTop) { Calls.push_back("sticky " + std::to_string(window) + (onTop ? " on" : " off")); };
  Dispatch.HandleMainMenuCommand = [](int item) { return Calls.push_back("menu " + std::to_string(item)), int64_t(item == CommandQuit); };
  // With the debugger and form hooks empty, the log holds only what the tool windows cause.
  Dispatch.DispatchDebuggerWindowEvent = {};
  Dispatch.DebuggerWindowMenuEvent = {};
  Dispatch.FormDesignerEvent = {};

  WindowEvent gadget = Event(WindowEventKind::Gadget, 200);
  gadget.Gadget = 900, gadget.Type = pl::GadgetFocus;
  DispatchWindowEvent(gadget);  // the focus arriving on the box changes nothing
  gadget.Type = pl::GadgetChange, gadget.Value = 1;
  DispatchWindowEvent(gadget);
  // Any gadget other than the stay-on-top box goes to the tool's own Events method.
  gadget.Gadget = 5;
  DispatchWindowEvent(gadget);
  WindowEvent menu = Event(WindowEventKind::Menu, 200);
  menu.MenuItem = CommandQuit;
  DispatchWindowEvent(menu);  // a quit from a tool window's shortcut counts
  EXPECT_EQ(QuitFlag, 1);
  DispatchWindowEvent(Event(WindowEventKind::CloseWindow, 201));  // no HasDestroy: no Destroy call
  DispatchWindowEvent(Event(WindowEventKind::CloseWindow, 200));
  // The focus event and the closing of window 201 leave no entry. The 17 is the number of
  // CommandQuit.
  EXPECT_EQ(Calls, (std::vector<std::string>{"sticky 200 on", "ColorPicker 5", "menu 17", "destroy ColorPicker"}));
  EXPECT_EQ(colors.IsStayOnTop, 1);
  EXPECT_EQ(colors.ToolWindow, -1);
  EXPECT_EQ(ascii.ToolWindowOpen, 0);
}

TEST_F(DispatcherTest, MainWindowTimersAndCloseRequest) {
  bool active = false;
  Dispatch.IsMainWindowActive = [&] { return active; };
  Dispatch.CheckSourcesChangedOnDisk = [] { Calls.push_back("monitor"); };
  Dispatch.RecordEditSnapshots = [] { Calls.push_back("history"); };
  Dispatch.FinishUpdateCheck = [] { Calls.push_back("updates"); };
  Dispatch.ToolsPanelAutoHideCheck = [] { Calls.push_back("autohide"); };
  Dispatch.FormDesignerEvent = {};
  for (int timer : {1, 2, 4, 5, 6, 3}) {
    WindowEvent event = Event(WindowEventKind::Timer, WINDOW_Main);
    event.Timer = timer;
    DispatchWindowEvent(event);
    // Timer 1 is sent twice, first with the main window inactive and then active; it stays active
    // for the timers after it. Seven dispatches in all leave four entries.
    if (timer == 1) active = true, DispatchWindowEvent(event);
  }
  EXPECT_EQ(Calls, (std::vector<std::string>{"monitor", "history", "updates", "autohide"}));
  // The hook reads this variable by reference, so changing it changes the user's answer: 0 cancels
  // the close and 1 lets it go on.
  int answer = 0;
  Dispatch.AskSaveAllSources = [&] { return answer; };
  DispatchWindowEvent(Event(WindowEventKind::CloseWindow, WINDOW_Main));
  EXPECT_EQ(QuitFlag, 0);  // cancelled: the IDE goes on
  answer = 1;
  DispatchWindowEvent(Event(WindowEventKind::CloseWindow, WINDOW_Main));
  EXPECT_EQ(QuitFlag, 1);
}

TEST_F(DispatcherTest, QuitConfirmedInANestedFlushIsKept) {
  std::deque<WindowEvent> pending;
  // Once the queue is empty this returns an event of kind None, which lets the flush end.
  Services.NextEvent = [&](bool) {
    WindowEvent next;
    if (!pending.empty()) next = pending.front(), pending.pop_front();
    return next;
  };
  Dispatch.HandleMainMenuCommand = [&](int item) -> int64_t {
    if (item == CommandQuit) return 1;
    FlushEvents();  // a long operation keeps the windows alive
    return 0;
  };
  WindowEvent quit = Event(WindowEventKind::Menu, WINDOW_Main);
  quit.MenuItem = CommandQuit;
  // The quit waits in the queue until the compile command flushes it. The nested dispatch then
  // sets QuitFlag to 1, and the outer command, which itself answers 0, must not reset it.
  pending.push_back(quit);
  WindowEvent compile = Event(WindowEventKind::Menu, WINDOW_Main);
  compile.MenuItem = 52;
  DispatchWindowEvent(compile);
  EXPECT_EQ(QuitFlag, 1);
}

TEST_F(DispatcherTest, DroppedFilesThatExistOpenInOrder) {
  // A writable array, because mkdtemp replaces the X characters in place.
  char folder[] = "/tmp/dropXXXXXX";
  std::string root = mkdtemp(folder);
  std::ofstream(root + "/one.mw") << "a";
  std::ofstream(root + "/three.mw") << "c";
  int flushes = 0;
  Services.NextEvent = [&](bool) { return flushes++, WindowEvent{}; };
  Dispatch.OpenDroppedFile = [](const std::string& file) { return Calls.push_back(file), true; };
  Dispatch.FormDesignerEvent = {};
  WindowEvent drop = Event(WindowEventKind::Drop, WINDOW_Main);
  // The names are separated by line feeds. The second file was never created, so it must be left
  // out without stopping the third.
  drop.Data = root + "/one.mw\n" + root + "/two.mw\n" + root + "/three.mw";
  DispatchWindowEvent(drop);
  EXPECT_EQ(Calls, (std::vector<std::string>{root + "/one.mw", root + "/three.mw"}));
  EXPECT_LE(flushes, 2) << "events are handled at a steady rate between the files, not more";
  std::filesystem::remove_all(root);
}

}  // namespace
