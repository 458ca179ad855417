// The debugger's tool windows in the running IDE under a display, in a session
// with the stand-in program started through the test hook: the memory viewer
// asks for a range and shows it in its modes, and says so when the range is
// not readable; the profiler draws the counts as bars. For the web view
// session each window opens empty.
#include <gtest/gtest.h>

#include <filesystem>

#include "debugger/datawindows.h"
#include "debugger/debugger.h"
#include "mainwindow.h"
#include "platform/gui/drawing.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "shell.h"
#include "testing/gui_test_support.h"

namespace {

std::string Folder;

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

void Choose(int window, int combo, int item) {
  pl::SetGadgetState(combo, item);
  Click(window, combo);
}

void CheckMemoryViewer(RunningDebugger& d) {
  OpenMemoryViewer(d);
  int window = d.Windows[MemorySlot];
  ASSERT_TRUE(window);
  DebuggerWindowGadgets& g = *DataWindowGadgets(d);
  EXPECT_EQ(pl::CountGadgetItems(g.MemoryModeCombo), 11);
  EXPECT_EQ(pl::GetGadgetItemText(g.MemoryModeCombo, 10), "String View (Utf-8)");
  Choose(window, g.MemoryModeCombo, 0);
  pl::SetGadgetText(g.MemoryRangeStart, " 4096 ");
  pl::SetGadgetText(g.MemoryRangeEnd, "+20");
  Click(window, g.MemoryDisplayButton);
  ASSERT_TRUE(WaitUntil([&] { return d.HasMemoryBlock && d.MemoryBlock.size() == 20; })) << "the program answers the range";
  EXPECT_EQ(pl::GetGadgetText(g.MemoryTextView),
            "0000000000001000  48 65 6C 6C 6F 05 06 07 08 09 0A 0B 0C 0D 0E 0F  Hello...........\n"
            "0000000000001010  10 11 12 13 " + std::string(36, ' ') + " ....\n");
  EXPECT_TRUE(pl::IsGadgetDisabled(g.MemoryBaseCombo)) << "no base for the hex view";

  Choose(window, g.MemoryModeCombo, 4);  // longs
  EXPECT_FALSE(pl::IsGadgetHidden(g.MemoryTableBox));
  EXPECT_TRUE(pl::IsGadgetHidden(g.MemoryTextView));
  EXPECT_EQ(Items(g.MemoryTable), (std::vector<std::string>{"00000000|1819043144|117835119|185207048|252579084",
                                                           "00000010|319951120|||"}));
  Choose(window, g.MemoryBaseCombo, 1);
  EXPECT_EQ(Items(g.MemoryTable)[1], "00000010|$13121110|||");
  Choose(window, g.MemoryModeCombo, 8);
  EXPECT_EQ(pl::GetGadgetText(g.MemoryTextView).substr(0, 20), "Hello[ENQ][ACK][BEL]");

  pl::SetGadgetText(g.MemoryRangeEnd, "9999");
  Click(window, g.MemoryDisplayButton);
  ASSERT_TRUE(WaitUntil([&] { return !d.HasMemoryBlock; }));
  EXPECT_EQ(pl::GetGadgetText(g.MemoryTextView),
            "The specified memory location is not valid for reading.\n\nArgument error:\n  Address out of range");
  DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::CloseWindow, .Window = window});
  EXPECT_FALSE(pl::IsWindow(window));
  EXPECT_EQ(d.Windows[MemorySlot], 0);
  EXPECT_EQ(DebuggerSetting("MemoryDisplayType"), 8) << "the mode is kept for the next viewer";
}

uint32_t CanvasPixel(int canvas, int x, int y) {
  if (!pl::StartDrawingCanvas(canvas)) return 0;
  uint32_t color = pl::Point(x, y) & 0xFFFFFF;
  pl::StopDrawing();
  return color;
}

// Pixels of a canvas region that are not white.
int InkIn(int canvas, int x, int y, int w, int h) {
  int ink = 0;
  if (!pl::StartDrawingCanvas(canvas)) return 0;
  for (int py = y; py < y + h; py++)
    for (int px = x; px < x + w; px++) ink += (pl::Point(px, py) & 0xFFFFFF) != 0xFFFFFF;
  pl::StopDrawing();
  return ink;
}

// One file of five lines run 1, 3, 3, 0 and 1 times: blue bars, the longest for lines 2 and 3.
void CheckProfiler(RunningDebugger& d) {
  OpenProfilerWindow(d);
  int window = d.Windows[ProfilerSlot];
  ASSERT_TRUE(window);
  DebuggerWindowGadgets& g = *DataWindowGadgets(d);
  EXPECT_EQ(g.ProfilerFileList, 0) << "no file list for a program of one file";
  ASSERT_TRUE(WaitUntil([&] { return g.ProfilerCounts.has_value() && g.ProfilerZoom.IsSet(); })) << "the counts arrive";
  EXPECT_TRUE(pl::IsGadgetDisabled(g.ProfilerUpdateButton)) << "a stopped program sends its counts by itself";
  EXPECT_TRUE(pl::IsGadgetDisabled(g.ProfilerStartButton)) << "the profiler runs from the start";
  EXPECT_EQ(g.ProfilerZoom.MaxCount, 3);
  EXPECT_EQ(g.ProfilerZoom.MaxLines, 5);
  auto barAt = [&](int line, double calls) {  // the pixel a number of calls into a line's bar
    ProfilerRect area = ProfilerGraphRect(pl::GadgetWidth(g.ProfilerCanvas), pl::GadgetHeight(g.ProfilerCanvas), g.ProfilerDigits);
    int y = area.Y + int((line + 0.5) * g.ProfilerZoom.ZoomY);
    return CanvasPixel(g.ProfilerCanvas, area.X + int(calls * g.ProfilerZoom.ZoomX), y);
  };
  EXPECT_TRUE(WaitUntil([&] { return barAt(1, 2.5) == 0x0000FFu; })) << "line 2 ran three times (once laid out)";
  EXPECT_EQ(barAt(0, 0.5), 0x0000FFu);
  EXPECT_EQ(barAt(0, 1.5), 0xFFFFFFu) << "line 1 ran once";
  EXPECT_EQ(barAt(3, 0.5), 0xFFFFFFu) << "line 4 never ran";
  double zoom = g.ProfilerZoom.ZoomX;
  Click(window, g.ProfilerZoomOutButton);
  EXPECT_NEAR(g.ProfilerZoom.ZoomX, zoom * 0.85, 1e-9);
  Click(window, g.ProfilerFitButton);
  EXPECT_NEAR(g.ProfilerZoom.ZoomX, zoom, 1e-9);
  Click(window, g.ProfilerStopButton);
  ASSERT_TRUE(WaitUntil([&] { return g.ProfilerRunning == 0 && !pl::IsGadgetDisabled(g.ProfilerStartButton); }));
  DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::CloseWindow, .Window = window});
  EXPECT_FALSE(g.ProfilerCounts) << "the counts go with the window";
  EXPECT_TRUE(g.ProfilerFiles) << "the line table stays with the session";
}

void CheckChannelSession() {
  RunningDebugger* debugger = StartChannelDebugger(std::string(STANDIN_PROGRAM), {Folder + "main.mw"}, true);
  ASSERT_TRUE(debugger) << "the stand-in never connected";
  ASSERT_TRUE(WaitUntil([&] { return debugger->State == 7 && debugger->ProcedureTable.size() == 2; }));
  CheckMemoryViewer(*debugger);
  CheckProfiler(*debugger);
  KillDebuggedProgram(debugger);
}

void CheckWebSession() {
  RunningDebugger& web = CreateWebViewDebugger();
  OpenMemoryViewer(web);
  ASSERT_TRUE(web.Windows[MemorySlot]);
  DebuggerWindowGadgets& g = *DataWindowGadgets(web);
  Click(web.Windows[MemorySlot], g.MemoryDisplayButton);
  FlushEvents();
  EXPECT_EQ(pl::GetGadgetText(g.MemoryTextView), "") << "the request is dropped";
  EXPECT_TRUE(WaitUntil([&] { return pl::GadgetWidth(g.MemoryTextView) > 100; }, 5000)) << "laid out";

  OpenProfilerWindow(web);
  ASSERT_TRUE(web.Windows[ProfilerSlot]);
  Click(web.Windows[ProfilerSlot], g.ProfilerZoomInButton);
  EXPECT_FALSE(g.ProfilerZoom.IsSet()) << "no zoom before a fit";
  EXPECT_TRUE(WaitUntil([&] { return pl::GadgetWidth(g.ProfilerCanvas) > 100; }, 5000));
  DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::SizeWindow, .Window = web.Windows[ProfilerSlot]});
  EXPECT_GT(InkIn(g.ProfilerCanvas, 10, 10, 150, 14), 20) << "the no-data text";
  EndDebugger(&web);
}

TEST(ToolWindows, ChannelSessionAndWebSession) {
  char pattern[] = "/tmp/toolwindowsXXXXXX";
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
