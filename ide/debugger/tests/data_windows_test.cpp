// The data windows in the running IDE under a display. A session with the
// stand-in program, started through the test hook, fills the variable window's
// tree (a structure opens on a double click), a watch added in the watch list
// window and then updated, and the history window's call stack with each
// frame's variables; the Kill ends the program. For the web view session the
// variable and history windows open empty and close cleanly, and there is no
// watch list window to show.
#include <gtest/gtest.h>

#include <filesystem>

#include "debugger/datawindows.h"
#include "debugger/debugger.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "platform/system/clock.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "shell.h"
#include "testing/gui_test_support.h"

namespace {

std::string Folder;

// WaitUntil drops the event it waits for between rounds, often the debugger's
// timer: the session's messages are taken on every round as well.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000) {
  return WaitUntil(
      [&] {
        DispatchDebuggerCommands();
        return condition();
      },
      milliseconds);
}

std::vector<std::string> Items(int gadget) {
  std::vector<std::string> items;
  for (int i = 0; i < pl::CountGadgetItems(gadget); i++) {
    std::string line;
    for (int column = 0; column < pl::CountGadgetColumns(gadget); column++)
      line += (column ? "|" : "") + pl::GetGadgetItemText(gadget, i, column);
    items.push_back(line);
  }
  return items;
}

void Click(int window, int gadget) {
  DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::Gadget, .Window = window, .Gadget = gadget});
}

void CloseWindowOf(int window) { DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::CloseWindow, .Window = window}); }

void CheckChannelSession() {
  std::string standin = std::string(STANDIN_PROGRAM);
  RunningDebugger* debugger = StartChannelDebugger(standin, {Folder + "main.mw"}, true);
  ASSERT_TRUE(debugger) << "the stand-in never connected";
  int64_t id = debugger->ID;
  ASSERT_TRUE(debugger->Windows[WatchListSlot]) << "the session has its watch list, hidden";
  EXPECT_FALSE(pl::IsWindowVisible(debugger->Windows[WatchListSlot]));
  ASSERT_TRUE(WaitFor([&] { return debugger->State == 7 && debugger->ProcedureTable.size() == 2; }))
      << "the start, the procedures and the stop arrive through timer 3";
  EXPECT_TRUE(debugger->Is64Bit);

  OpenVariableWindow(*debugger);
  DebuggerWindowGadgets& g = *DataWindowGadgets(*debugger);
  int globals = g.GlobalVariables->Gadget;
  ASSERT_TRUE(WaitFor([&] { return Items(globals).size() == 2 && Items(globals)[0] == "Global|a|41"; }))
      << ::testing::PrintToString(Items(globals));
  EXPECT_EQ(Items(globals)[1], "Global|p.Point|") << "the structure is one collapsed row";
  EXPECT_TRUE(WaitFor([&] { return Items(g.LocalVariables->Gadget) == std::vector<std::string>{"Local|i|2"}; }));
  pl::SetGadgetState(globals, 1);
  DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::Gadget, .Window = debugger->Windows[VariableSlot], .Gadget = globals,
                                  .Type = pl::GadgetLeftDoubleClick});
  EXPECT_EQ(Items(globals), (std::vector<std::string>{"Global|a|41", "Global|p.Point|", "Global|   x|3", "Global|   y|-4"}));
  DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::Gadget, .Window = debugger->Windows[VariableSlot], .Gadget = globals,
                                  .Type = pl::GadgetLeftDoubleClick});
  EXPECT_EQ(Items(globals).size(), 2u) << "a second double click folds the fields away";

  pl::SetGadgetText(g.ViewerName, " pts ");
  Click(debugger->Windows[VariableSlot], g.ViewerDisplayButton);
  ASSERT_TRUE(WaitFor([&] { return pl::CountGadgetItems(g.ViewerList->Gadget) == 6; }))
      << "a list of structures, each element shown with its fields: " << ::testing::PrintToString(Items(g.ViewerList->Gadget));
  EXPECT_EQ(Items(g.ViewerList->Gadget)[3], "pts(:1:)|");
  EXPECT_EQ(Items(g.ViewerList->Gadget)[5], "   y|4");
  EXPECT_EQ(pl::GetGadgetState(g.VariablePanel), 4);

  OpenWatchListWindow(*debugger);
  int watchWindow = debugger->Windows[WatchListSlot];
  EXPECT_TRUE(pl::IsWindowVisible(watchWindow));
  EXPECT_EQ(pl::CountGadgetItems(g.WatchProcedureBox), 3);
  EXPECT_EQ(pl::GetGadgetItemText(g.WatchProcedureBox, 2), "Gfx::Draw()");
  pl::SetGadgetText(g.WatchVariableField, "a");
  Click(watchWindow, g.WatchAdd);
  EXPECT_EQ(pl::GetGadgetText(g.WatchVariableField), "");
  ASSERT_TRUE(WaitFor([&] { return Items(g.WatchList->Gadget) == std::vector<std::string>{"Global||a|42"}; }))
      << "the watch shows the program's value, then its update: " << ::testing::PrintToString(Items(g.WatchList->Gadget));

  OpenDebuggerHistoryWindow(*debugger);
  ASSERT_TRUE(WaitFor([&] { return g.Frames.size() == 2 && pl::CountGadgetItems(g.Frames[1].VariableList->Gadget) == 1; }))
      << "the call stack with each frame's variables";
  EXPECT_EQ(pl::GetGadgetText(g.Frames[0].LineText), "Line: 2");
  EXPECT_EQ(pl::GetGadgetText(g.Frames[0].ProcedureText), "Calc(1)");
  EXPECT_EQ(pl::GetGadgetText(g.Frames[1].ProcedureText), "Main");
  EXPECT_EQ(Items(g.Frames[1].VariableList->Gadget), (std::vector<std::string>{"Local|i|11"}));
  EXPECT_EQ(pl::GetGadgetText(g.PositionLine), "Line: 5");
  EXPECT_TRUE(WaitFor([&] { return Items(g.StatisticsList) == std::vector<std::string>{"Calc()|3", "Gfx::Draw()|1"}; }))
      << ::testing::PrintToString(Items(g.StatisticsList));

  int pid = debugger->Program->Pid();
  KillDebuggedProgram(debugger);
  EXPECT_EQ(FindDebuggerById(id), nullptr);
  EXPECT_FALSE(pl::ProcessExists(pid)) << "the Kill ends the program";
}

void CheckWebSession() {
  RunningDebugger& web = CreateWebViewDebugger();
  OpenVariableWindow(web);
  OpenDebuggerHistoryWindow(web);
  int variables = web.Windows[VariableSlot], history = web.Windows[HistorySlot];
  ASSERT_TRUE(variables && history);
  EXPECT_TRUE(pl::IsWindowVisible(variables) && pl::IsWindowVisible(history));
  DebuggerWindowGadgets& g = *DataWindowGadgets(web);
  FlushEvents();
  EXPECT_EQ(pl::CountGadgetItems(g.GlobalVariables->Gadget), 0);
  EXPECT_TRUE(g.Frames.empty());
  EXPECT_EQ(pl::CountGadgetItems(g.StatisticsList), 0);
  EXPECT_EQ(pl::GetGadgetText(g.PositionCaption), "Current Code position");
  EXPECT_TRUE(WaitFor([&] { return pl::GadgetWidth(g.GlobalVariables->Gadget) > 100; }, 5000)) << "laid out";
  OpenWatchListWindow(web);
  EXPECT_EQ(web.Windows[WatchListSlot], 0) << "the web view session has no watch list window";
  CloseWindowOf(variables);
  CloseWindowOf(history);
  EXPECT_FALSE(pl::IsWindow(variables) || pl::IsWindow(history));
  EXPECT_EQ(WebViewDebugger, &web) << "closing its windows keeps the running session";
  EndDebugger(&web);
}

TEST(DataWindows, ChannelSessionAndWebSession) {
  char pattern[] = "/tmp/datawindowsXXXXXX";
  Folder = std::string(mkdtemp(pattern)) + "/";
  pl::SetEnvironment("HOME", Folder);
  ASSERT_TRUE(pl::WriteFileBytes(Folder + "main.mw", "a = 41\nProcedure Calc(n)\n  i = n + 1\nEndProcedure\nCalc(1)\n"));
  ConnectGui();
  ConnectDebugger();
  bool checked = false;
  auto nextEvent = Services.NextEvent;
  Services.NextEvent = [&](bool wait) -> WindowEvent {
    if (wait && !checked) {
      checked = true;
      CheckChannelSession();
      CheckWebSession();
      pl::Event close;
      close.kind = pl::EventKind::CloseWindow;
      close.window = WINDOW_Main;
      pl::PostEvent(close);
    }
    return nextEvent(wait);
  };
  EXPECT_EQ(RunIDE({"-p", Folder + "session.prefs"}), 0);
  EXPECT_TRUE(checked);
  std::error_code ignored;
  std::filesystem::remove_all(Folder, ignored);
}

}  // namespace
