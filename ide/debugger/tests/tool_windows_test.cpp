// The debugger's tool windows in the running IDE under a display, in a session
// with the stand-in program started through the test hook: the memory viewer
// opens preset at the program's request, asks for a range and shows it in its
// modes, saves it as text and raw bytes through the save requester, and says
// so when the range is not readable; the profiler draws the counts as bars,
// and for a program of three files lists their totals and reorders them by
// drag; the assembly window shows and sets registers and asks for the stack on
// a stop only with AutoStackUpdate; the library viewer shows an image with its
// built-in viewer, an XML document's node tree, and a shape with a test
// plug-in, and refuses to load a plug-in file that others may write; the
// purifier window shows the reported intervals as the nearest powers of two
// and applies a change; a data breakpoint shows its state and goes once the
// program runs on. For the web view session each window opens empty, and no
// plug-in is read for it. Windows remembered off every desktop open on one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "debugger/datawindows.h"
#include "debugger/debugger.h"
#include "mainwindow.h"
#include "platform/gui/app.h"
#include "platform/gui/drawing.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "debugger/libraryplugins.h"
#include "paneltools.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "shell.h"
#include "testing/gui_test_support.h"

namespace {

std::string Folder;

// WaitUntil lets the IDE handle its events, but the event it waits for between
// rounds is dropped, and that is often the debugger's timer: the session's
// messages are taken here on every round as well.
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

void Choose(int window, int combo, int item) {
  pl::SetGadgetState(combo, item);
  Click(window, combo);
}

// Answers the save requester with the names queued and the message boxes with
// the answers queued ("" and Cancel once they run out); remembers what it was asked.
struct SaveAnswers : DebuggerHost {
  std::vector<std::pair<std::string, int>> Files;  // name, the pattern chosen
  std::vector<int> BoxAnswers;
  std::vector<std::string> Starts, Boxes;
  std::string AskSaveFile(const std::string&, const std::string& Start, const std::string&, int, int& Chosen) override {
    Starts.push_back(Start);
    if (Files.empty()) return "";
    auto [file, pattern] = Files.front();
    Files.erase(Files.begin());
    Chosen = pattern;
    return file;
  }
  int MessageBox(const std::string&, const std::string& Text, int) override {
    Boxes.push_back(Text);
    if (BoxAnswers.empty()) return 2;
    int answer = BoxAnswers.front();
    BoxAnswers.erase(BoxAnswers.begin());
    return answer;
  }
};

// The 20 bytes shown as longs in hexadecimal: Save (Text) writes the table and
// asks before it overwrites; Save (Raw) writes the bytes, adds ".txt" for the
// text pattern and offers the last raw file next; a file that cannot be made
// gives the error box and changes nothing.
void CheckMemorySaves(RunningDebugger& d) {
  int window = d.Windows[MemorySlot];
  DebuggerWindowGadgets& g = *DataWindowGadgets(d);
  DebuggerHost* ide = DebugHost;
  SaveAnswers host;
  SetDebuggerHost(&host);
  std::string text = Folder + "longs.txt", raw = Folder + "dump", missing = Folder + "no/such/dump.bin";
  const std::string table = "00000000\t$6C6C6548\t$0706056F\t$0B0A0908\t$0F0E0D0C\n00000010\t$13121110\n";

  host.Files = {{text, 1}};
  Click(window, g.MemorySaveTextButton);
  EXPECT_EQ(pl::ReadFileBytes(text).value_or(""), table);
  EXPECT_EQ(host.Starts.back(), pl::CurrentDirectory());
  host.Files = {{text, 1}}, host.BoxAnswers = {7};  // exists: No asks again, then the requester is cancelled
  pl::SetGadgetState(g.MemoryDataCheckBox, 1);
  Click(window, g.MemorySaveTextButton);
  EXPECT_EQ(host.Boxes, (std::vector<std::string>{"The file you specified already exists!\nDo you want to overwrite it?"}));
  EXPECT_EQ(host.Starts.size(), 3u);
  EXPECT_EQ(pl::ReadFileBytes(text).value_or(""), table) << "left as it was";
  host.Files = {{text, 1}}, host.BoxAnswers = {6};
  Click(window, g.MemorySaveTextButton);
  EXPECT_EQ(pl::ReadFileBytes(text).value_or(""), "Data.l $6C6C6548,$0706056F,$0B0A0908,$0F0E0D0C\nData.l $13121110\n");

  host.Files = {{raw, 0}};
  Click(window, g.MemorySaveRawButton);
  EXPECT_EQ(pl::ReadFileBytes(raw + ".txt").value_or(""), d.MemoryBlock);
  EXPECT_EQ(d.MemoryBlock.size(), 20u);
  host.Files = {{missing, 1}}, host.Boxes.clear();
  Click(window, g.MemorySaveRawButton);
  EXPECT_EQ(host.Starts.back(), raw + ".txt") << "the last raw file is offered";
  EXPECT_EQ(host.Boxes, (std::vector<std::string>{"Cannot create File: '" + missing + "'"}));
  Click(window, g.MemorySaveRawButton);
  EXPECT_EQ(host.Starts.back(), raw + ".txt") << "a failed save keeps the path";
  SetDebuggerHost(ide);
}

// The gadgets of a row each at least as wide as they need and none covering the
// next one or reaching outside the window.
std::string RowOverlap(int window, std::vector<int> row) {
  std::sort(row.begin(), row.end(), [](int a, int b) { return pl::GadgetX(a) < pl::GadgetX(b); });
  for (size_t k = 0; k < row.size(); k++) {
    int width = 0, height = 0;
    pl::GadgetRequiredSize(row[k], width, height);
    int end = pl::GadgetX(row[k]) + std::max(width, pl::GadgetWidth(row[k]));
    int limit = k + 1 < row.size() ? pl::GadgetX(row[k + 1]) : pl::WindowWidth(window);
    if (end > limit)
      return "gadget " + std::to_string(k) + " ends at " + std::to_string(end) + ", the next starts at " + std::to_string(limit);
  }
  return "";
}

// Whether the IDE moved the window back from far off every desktop: it then
// stands at 100, 100 (the window manager alone would only keep it in sight).
bool IsOnDesktop(int window) { return pl::WindowX(window) == 100 && pl::WindowY(window) == 100; }

// Each window remembered far off every desktop.
void PlaceWindowsOffScreen() {
  for (const char* prefix : {"MemoryViewer", "Profiler", "AsmWindow", "LibraryViewer", "PurifierWindow", "DataBreakpointWindow"}) {
    DebuggerSetting(std::string(prefix) + "X") = 20000;
    DebuggerSetting(std::string(prefix) + "Y") = 20000;
  }
  DebuggerSetting("DataBreakpointWindowWidth") = 500, DebuggerSetting("DataBreakpointWindowHeight") = 200;
}

void CheckMemoryViewer(RunningDebugger& d) {
  ASSERT_TRUE(WaitFor([&] { return d.Windows[MemorySlot] != 0; })) << "the program asks for the viewer at its stop";
  int window = d.Windows[MemorySlot];
  DebuggerWindowGadgets& g = *DataWindowGadgets(d);
  EXPECT_EQ(pl::GetGadgetText(g.MemoryRangeStart), "4096");
  EXPECT_EQ(pl::GetGadgetText(g.MemoryRangeEnd), "+ 16");
  EXPECT_FALSE(d.HasMemoryBlock) << "nothing is asked before Display";
  Click(window, g.MemoryDisplayButton);
  ASSERT_TRUE(WaitFor([&] { return d.HasMemoryBlock && d.MemoryBlock.size() == 16; })) << "the preset range";
  OpenMemoryViewer(d);
  EXPECT_EQ(d.Windows[MemorySlot], window) << "opening an open viewer keeps it";
  EXPECT_EQ(pl::CountGadgetItems(g.MemoryModeCombo), 11);
  EXPECT_EQ(pl::GetGadgetItemText(g.MemoryModeCombo, 10), "String View (Utf-8)");
  Choose(window, g.MemoryModeCombo, 0);
  pl::SetGadgetText(g.MemoryRangeStart, " 4096 ");
  pl::SetGadgetText(g.MemoryRangeEnd, "+20");
  Click(window, g.MemoryDisplayButton);
  ASSERT_TRUE(WaitFor([&] { return d.HasMemoryBlock && d.MemoryBlock.size() == 20; })) << "the program answers the range";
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
  CheckMemorySaves(d);
  Choose(window, g.MemoryModeCombo, 8);
  EXPECT_EQ(pl::GetGadgetText(g.MemoryTextView).substr(0, 20), "Hello[ENQ][ACK][BEL]");

  pl::SetGadgetText(g.MemoryRangeEnd, "9999");
  Click(window, g.MemoryDisplayButton);
  ASSERT_TRUE(WaitFor([&] { return !d.HasMemoryBlock; }));
  EXPECT_EQ(pl::GetGadgetText(g.MemoryTextView),
            "The specified memory location is not valid for reading.\n\nArgument error:\n  Address out of range");
  DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::CloseWindow, .Window = window});
  EXPECT_FALSE(pl::IsWindow(window));
  EXPECT_EQ(d.Windows[MemorySlot], 0);
  EXPECT_EQ(DebuggerSetting("MemoryDisplayType"), 8) << "the mode is kept for the next viewer";
}

constexpr uint32_t NoPixel = 0xFF000000;  // outside the canvas drawn so far

uint32_t CanvasPixel(int canvas, int x, int y) {
  if (!pl::StartDrawingCanvas(canvas)) return NoPixel;
  bool inside = x >= 0 && y >= 0 && x < pl::OutputWidth() && y < pl::OutputHeight();
  uint32_t color = inside ? pl::Point(x, y) & 0xFFFFFF : NoPixel;
  pl::StopDrawing();
  return color;
}

// Pixels of a canvas region that are not white (none outside the canvas).
int InkIn(int canvas, int x, int y, int w, int h) {
  int ink = 0;
  if (!pl::StartDrawingCanvas(canvas)) return 0;
  for (int py = y; py < std::min(y + h, pl::OutputHeight()); py++)
    for (int px = x; px < std::min(x + w, pl::OutputWidth()); px++) ink += (pl::Point(px, py) & 0xFFFFFF) != 0xFFFFFF;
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
  ASSERT_TRUE(WaitFor([&] { return g.ProfilerCounts.has_value() && g.ProfilerZoom.IsSet(); })) << "the counts arrive";
  EXPECT_TRUE(pl::IsGadgetDisabled(g.ProfilerUpdateButton)) << "a stopped program sends its counts by itself";
  EXPECT_TRUE(pl::IsGadgetDisabled(g.ProfilerStartButton)) << "the profiler runs from the start";
  EXPECT_EQ(g.ProfilerZoom.MaxCount, 3);
  EXPECT_EQ(g.ProfilerZoom.MaxLines, 5);
  auto barAt = [&](int line, double calls) {  // the pixel a number of calls into a line's bar
    ProfilerRect area = ProfilerGraphRect(pl::GadgetWidth(g.ProfilerCanvas), pl::GadgetHeight(g.ProfilerCanvas), g.ProfilerDigits);
    int y = area.Y + int((line + 0.5) * g.ProfilerZoom.ZoomY);
    return CanvasPixel(g.ProfilerCanvas, area.X + int(calls * g.ProfilerZoom.ZoomX), y);
  };
  EXPECT_TRUE(WaitFor([&] { return barAt(1, 2.5) == 0x0000FFu; })) << "line 2 ran three times (once laid out)";
  EXPECT_EQ(barAt(0, 0.5), 0x0000FFu);
  EXPECT_EQ(barAt(0, 1.5), 0xFFFFFFu) << "line 1 ran once";
  EXPECT_EQ(barAt(3, 0.5), 0xFFFFFFu) << "line 4 never ran";
  // The layout after the window grows draws before the canvas has grown.
  int height = pl::GadgetHeight(g.ProfilerCanvas);
  pl::ResizeWindow(window, pl::Ignore, pl::Ignore, pl::WindowWidth(window) + 150, pl::WindowHeight(window) + 120);
  auto frameBottom = [&] {
    ProfilerRect area = ProfilerGraphRect(pl::GadgetWidth(g.ProfilerCanvas), pl::GadgetHeight(g.ProfilerCanvas), g.ProfilerDigits);
    return CanvasPixel(g.ProfilerCanvas, area.X + area.Width / 2, area.Y + area.Height);
  };
  EXPECT_TRUE(WaitFor([&] { return pl::GadgetHeight(g.ProfilerCanvas) >= height + 100 && frameBottom() == 0; }))
      << "the graph's frame fills the grown canvas";
  EXPECT_EQ(barAt(1, 2.5), 0x0000FFu);
  double zoom = g.ProfilerZoom.ZoomX;
  Click(window, g.ProfilerZoomOutButton);
  EXPECT_NEAR(g.ProfilerZoom.ZoomX, zoom * 0.85, 1e-9);
  Click(window, g.ProfilerFitButton);
  EXPECT_NEAR(g.ProfilerZoom.ZoomX, zoom, 1e-9);
  Click(window, g.ProfilerStopButton);
  ASSERT_TRUE(WaitFor([&] { return g.ProfilerRunning == 0 && !pl::IsGadgetDisabled(g.ProfilerStartButton); }));
  DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::CloseWindow, .Window = window});
  EXPECT_FALSE(g.ProfilerCounts) << "the counts go with the window";
  EXPECT_TRUE(g.ProfilerFiles) << "the line table stays with the session";
}

void CheckAsmWindow(RunningDebugger& d) {
  OpenAsmWindow(d);
  int window = d.Windows[AsmSlot];
  ASSERT_TRUE(window);
  DebuggerWindowGadgets& g = *DataWindowGadgets(d);
  ASSERT_TRUE(WaitFor([&] { return g.RegisterRows.size() == 3 && pl::GetGadgetText(g.RegisterRows[1].Value) == "4096"; }))
      << "the layout, then the values of the stopped program: " << g.RegisterRows.size() << " rows, "
      << (g.RegisterRows.size() > 1 ? pl::GetGadgetText(g.RegisterRows[1].Value) : "") << ", state " << d.State;
  EXPECT_EQ(pl::GetGadgetText(g.RegisterRows[0].Label), "RAX : ");
  EXPECT_EQ(pl::GetGadgetText(g.RegisterRows[0].Value), "255");
  EXPECT_EQ(pl::GetGadgetText(g.RegisterRows[2].Value), "-1") << "RSP reads slot 1";
  EXPECT_EQ(pl::GetGadgetText(g.RegisterRows[1].Note), "(main+4)");
  EXPECT_EQ(g.RegisterRows[0].Note, 0);
  EXPECT_TRUE(WaitFor([&] { return pl::GetGadgetText(g.AsmStackGadget) == "Calc() line 3\nMain line 5"; }));
  EXPECT_FALSE(pl::IsGadgetHidden(g.AsmRegisterArea));
  pl::SetGadgetText(g.RegisterRows[0].Value, "$10");
  Click(window, g.RegisterRows[0].SetButton);
  EXPECT_TRUE(WaitFor([&] { return pl::GetGadgetText(g.RegisterRows[0].Value) == "16"; })) << "set, then read back";

  // Without AutoStackUpdate a stop asks for the registers only; the program
  // answers in order, so once a later request is answered no stack can follow.
  DebuggerSetting("AutoStackUpdate") = 0;
  pl::SetGadgetText(g.AsmStackGadget, "");
  pl::SetGadgetText(g.RegisterRows[0].Value, "");
  UpdateDebuggerWindowsState(d);
  ASSERT_TRUE(WaitFor([&] { return pl::GetGadgetText(g.RegisterRows[0].Value) == "16"; }));
  pl::SetGadgetText(g.RegisterRows[1].Value, "");
  SendDebuggerCommand(d, 5);
  ASSERT_TRUE(WaitFor([&] { return pl::GetGadgetText(g.RegisterRows[1].Value) == "4096"; }));
  EXPECT_EQ(pl::GetGadgetText(g.AsmStackGadget), "");
  Click(window, g.AsmUpdateButton);
  EXPECT_TRUE(WaitFor([&] { return pl::GetGadgetText(g.AsmStackGadget) == "Calc() line 3\nMain line 5"; })) << "Update asks for it";
  DebuggerSetting("AutoStackUpdate") = 1;
  DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::CloseWindow, .Window = window});
  EXPECT_EQ(d.Windows[AsmSlot], 0);
}

void ChooseLibrary(RunningDebugger& d, int library, const std::string& row, int rows = 1) {
  DebuggerWindowGadgets& g = *DataWindowGadgets(d);
  Choose(d.Windows[LibrarySlot], g.LibraryViewerCombo, library);
  ASSERT_TRUE(WaitFor([&] { return pl::CountGadgetItems(g.LibraryViewerList) == rows; }))
      << "library " << g.CurrentLibrary << ", chosen " << pl::GetGadgetState(g.LibraryViewerCombo) << ", state " << d.State;
  EXPECT_EQ(pl::GetGadgetItemText(g.LibraryViewerList, 0, 0), row);
  Choose(d.Windows[LibrarySlot], g.LibraryViewerList, 0);
  ASSERT_TRUE(WaitFor([&] { return pl::GetGadgetText(g.LibraryViewerText) == "Object " + std::to_string(11 + 10 * library); }));
}

// The gadget of a kind that the viewer made after the display container: its
// numbers only grow, so the viewer's own gadgets follow the container's.
int ViewerGadget(int container, pl::GadgetKind kind, int nth = 0) {
  for (int gadget = container + 1; gadget < container + 40; gadget++)
    if (pl::IsGadget(gadget) && pl::GetGadgetKind(gadget) == kind && nth-- == 0) return gadget;
  return 0;
}

// The document's node tree: the DTD and comment at the top, an element named
// after the first of its id attributes, CDATA and an instruction inside; the
// selected node's information, attributes and text; nothing selected, nothing
// shown; and nothing at all for a document that does not parse.
void CheckXmlViewer(RunningDebugger& d) {
  DebuggerWindowGadgets& g = *DataWindowGadgets(d);
  ChooseLibrary(d, 3, "shop", 2);
  ASSERT_TRUE(WaitFor([&] { return g.ShownLibraryObject != nullptr; })) << "the built-in XML viewer";
  int tree = ViewerGadget(g.LibraryViewerDisplay, pl::GadgetKind::Tree);
  int info = ViewerGadget(g.LibraryViewerDisplay, pl::GadgetKind::Editor, 0);
  int text = ViewerGadget(g.LibraryViewerDisplay, pl::GadgetKind::Editor, 1);
  int attributes = ViewerGadget(g.LibraryViewerDisplay, pl::GadgetKind::ListIcon);
  ASSERT_TRUE(tree && info && text && attributes);
  std::vector<std::string> items;
  for (int i = 0; i < pl::CountGadgetItems(tree); i++)
    items.push_back(std::to_string(pl::GetGadgetItemLevel(tree, i)) + " " + pl::GetGadgetItemText(tree, i));
  EXPECT_EQ(items, (std::vector<std::string>{"0 #dtd", "0 #comment", "0 shop", "1 item  (ID=7)", "2 #cdata",
                                             "1 #instruction: print", "1 shelf", "2 item"}));
  int window = d.Windows[LibrarySlot];
  auto select = [&](int item) {
    pl::SetGadgetState(tree, item);
    Click(window, tree);
  };
  select(2);
  EXPECT_EQ(pl::GetGadgetText(info), "Node type: Normal node\n\nNode name: shop\nOffset in parent: 2\nAttributes: 1\n"
                                     "Direct children: 3\nAll children: 5");
  select(3);
  EXPECT_EQ(Items(attributes), (std::vector<std::string>{"ID|7", "id|8", "price|2"}));
  EXPECT_EQ(pl::GetGadgetText(text), "apple") << "the CDATA section is a node of its own";
  select(4);
  EXPECT_EQ(pl::GetGadgetText(info), "Node type: CData section");
  EXPECT_EQ(pl::GetGadgetText(text), "<fresh>");
  EXPECT_EQ(pl::CountGadgetItems(attributes), 0);
  select(5);
  EXPECT_EQ(pl::GetGadgetText(info), "Node type: Processing instruction\nNode name: print");
  select(0);
  EXPECT_EQ(pl::GetGadgetText(text), "<!DOCTYPE shop>");
  select(-1);
  EXPECT_EQ(pl::GetGadgetText(info), "");
  EXPECT_EQ(pl::GetGadgetText(text), "");

  Choose(window, g.LibraryViewerList, 1);
  ASSERT_TRUE(WaitFor([&] { return pl::GetGadgetText(g.LibraryViewerText) == "Object 42"; }));
  // Its viewer data follows the text: give it a second to be shown, which it must not be.
  EXPECT_FALSE(WaitFor([&] { return g.ShownLibraryObject != nullptr; }, 1000)) << "a document that does not parse shows nothing";
  EXPECT_EQ(g.LibraryViewerDisplay, 0);
}

void CheckLibraryViewer(RunningDebugger& d) {
  OpenLibraryViewer(d);
  ASSERT_TRUE(d.Windows[LibrarySlot]);
  DebuggerWindowGadgets& g = *DataWindowGadgets(d);
  ASSERT_TRUE(WaitFor([&] { return pl::CountGadgetItems(g.LibraryViewerCombo) == 4; })) << "the library list";
  EXPECT_EQ(pl::GetGadgetItemText(g.LibraryViewerCombo, 1), "Shapes");
  ASSERT_TRUE(WaitFor([&] { return pl::CountGadgetItems(g.LibraryViewerList) == 1; }));
  EXPECT_EQ(pl::CountGadgetColumns(g.LibraryViewerList), 2) << "the columns the program named";
  EXPECT_EQ(pl::GetGadgetItemText(g.LibraryViewerList, 0, 1), "2 x 2");
  Choose(d.Windows[LibrarySlot], g.LibraryViewerList, 0);
  ASSERT_TRUE(WaitFor([&] { return g.ShownLibraryObject != nullptr; })) << "the built-in image viewer";
  EXPECT_EQ(pl::GadgetWidth(g.LibraryViewerDisplay), 2);
  EXPECT_EQ(pl::GetGadgetText(g.LibraryViewerText), "Object 11");

  ChooseLibrary(d, 1, "box");
  ASSERT_TRUE(WaitFor([&] { return g.ShownLibraryObject != nullptr; })) << "the test plug-in shows its data";
  EXPECT_EQ(pl::GadgetWidth(g.LibraryViewerDisplay), 120);
  EXPECT_EQ(pl::GadgetHeight(g.LibraryViewerDisplay), 40);
  EXPECT_TRUE(FindLibraryViewer("TEST_LIBRARY_Shapes")) << "registered under its trimmed id";

  ChooseLibrary(d, 2, "other");
  FlushEvents();
  EXPECT_EQ(g.ShownLibraryObject, nullptr) << "no viewer for the refused plug-in";
  EXPECT_FALSE(FindLibraryViewer("TEST_LIBRARY_Writable"));
  auto log = pl::ReadFileBytes(Folder + "install/debugger/LibraryViewer.log");
  ASSERT_TRUE(log);
  EXPECT_NE(log->find("====== FILE : " + Folder + "install/debugger/writable.so =======\nCannot load the DLL!"), std::string::npos) << *log;
  EXPECT_EQ(log->find("shapes.so"), std::string::npos) << "the good plug-in logs nothing";
  CheckXmlViewer(d);
  DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::CloseWindow, .Window = d.Windows[LibrarySlot]});
  EXPECT_EQ(d.Windows[LibrarySlot], 0);
}

void CheckPurifier(RunningDebugger& d) {
  OpenPurifierWindow(d);
  int window = d.Windows[PurifierSlot];
  ASSERT_TRUE(window);
  DebuggerWindowGadgets& g = *DataWindowGadgets(d);
  EXPECT_EQ(g.Purifier, (PurifierIntervals{64, 1, 0, 8192})) << "100, 1, 0 and 20000 as the program reported them";
  std::vector<std::string> values;
  for (int value : g.PurifierValues) values.push_back(pl::GetGadgetText(value));
  EXPECT_EQ(values, (std::vector<std::string>{"Every 64 lines", "Every line", "Never", "Every 8192 lines"}));
  EXPECT_TRUE(pl::IsGadgetDisabled(g.PurifierApply));
  pl::SetGadgetState(g.PurifierSliders[0], 3);
  Click(window, g.PurifierSliders[0]);
  EXPECT_EQ(pl::GetGadgetText(g.PurifierValues[0]), "Every 8 lines");
  EXPECT_FALSE(pl::IsGadgetDisabled(g.PurifierApply));
  Click(window, g.PurifierApply);
  EXPECT_EQ(g.Purifier[0], 8);
  EXPECT_TRUE(pl::IsGadgetDisabled(g.PurifierApply));
  DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::Menu, .Window = window, .MenuItem = 1});  // Escape
  EXPECT_EQ(d.Windows[PurifierSlot], 0);
}

void CheckDataBreakpoints(RunningDebugger& d) {
  ASSERT_TRUE(d.Windows[DataBreakpointSlot]) << "made hidden with the session";
  PlaceWindowsOffScreen();
  OpenDataBreakpointsWindow(d);
  int window = d.Windows[DataBreakpointSlot];
  DebuggerWindowGadgets& g = *DataWindowGadgets(d);
  EXPECT_TRUE(pl::IsWindowVisible(window));
  EXPECT_TRUE(WaitFor([&] { return IsOnDesktop(window); }, 5000)) << pl::WindowX(window) << ", " << pl::WindowY(window);
  ASSERT_EQ(pl::CountGadgetItems(g.DataBreakpointProcedure), 4);
  EXPECT_EQ(pl::GetGadgetItemText(g.DataBreakpointProcedure, 3), "Gfx::Draw()");
  pl::SetGadgetState(g.DataBreakpointProcedure, 3);
  pl::SetGadgetText(g.DataBreakpointCondition, "a > 1");
  Click(window, g.DataBreakpointAdd);
  EXPECT_EQ(pl::GetGadgetText(g.DataBreakpointCondition), "");
  ASSERT_TRUE(WaitFor([&] { return Items(g.DataBreakpointList) == std::vector<std::string>{"Gfx::Draw()|a > 1|#True"}; }))
      << ::testing::PrintToString(Items(g.DataBreakpointList));
  DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::CloseWindow, .Window = window});
  EXPECT_FALSE(pl::IsWindowVisible(window)) << "closing only hides it";
  OpenDataBreakpointsWindow(d);
  EXPECT_EQ(pl::CountGadgetItems(g.DataBreakpointList), 1) << "and keeps its rows";
  DebuggerContinue(&d);
  EXPECT_TRUE(WaitFor([&] { return d.State == StateRunning && pl::CountGadgetItems(g.DataBreakpointList) == 0; }))
      << "a breakpoint that was hit goes when the program runs on";
}

// A program of three files: the list shows each file's totals, the chosen row
// is drawn, and a dragged row lands before the row it is dropped on, or at
// the end, keeping its check mark.
void CheckProfilerOfSeveralFiles() {
  RunningDebugger* d = StartChannelDebugger(std::string(STANDIN_PROGRAM),
                                            {Folder + "main.mw", Folder + "shapes.mwi", Folder + "sounds.mwi"}, true);
  ASSERT_TRUE(d) << "the stand-in never connected";
  ASSERT_TRUE(WaitFor([&] { return d->State == 7 && d->IncludeCount == 2 && DataWindowGadgets(*d) && DataWindowGadgets(*d)->ProfilerFiles; }))
      << "the line table comes with the start";
  OpenProfilerWindow(*d);
  int window = d->Windows[ProfilerSlot];
  DebuggerWindowGadgets& g = *DataWindowGadgets(*d);
  int list = g.ProfilerFileList;
  ASSERT_TRUE(list);
  ASSERT_TRUE(WaitFor([&] { return g.ProfilerCounts && pl::CountGadgetItems(list) == 3 && pl::GetGadgetItemText(list, 2, 1) == "6"; }));
  EXPECT_EQ(Items(list), (std::vector<std::string>{"main.mw|8|1.6", "shapes.mwi|3|1.0", "sounds.mwi|6|2.0"}));
  int width = pl::GadgetWidth(g.ProfilerSplitter) - 20;
  EXPECT_EQ(pl::GetGadgetColumnWidth(list, 1), width < 360 ? width / 3 : 120);
  EXPECT_EQ(g.ProfilerZoom.MaxLines, 1) << "the line table came before the window: no row is drawn";
  Choose(window, list, 0);
  EXPECT_EQ(g.ProfilerZoom.MaxLines, 5) << "the fit is of the main file alone";
  auto files = [&] {
    std::vector<intptr_t> order;
    for (int row = 0; row < pl::CountGadgetItems(list); row++) order.push_back(pl::GetGadgetItemData(list, row));
    return order;
  };
  auto drag = [&](int from, int onto) {
    pl::SetGadgetState(list, from);
    DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::Gadget, .Window = window, .Gadget = list, .Type = pl::GadgetDragStart});
    pl::SetGadgetState(list, onto);  // a drop selects the row under the pointer, or none
    DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::Drop, .Window = window, .Gadget = list, .Value = 15});
  };
  pl::SetGadgetItemState(list, 0, pl::ItemChecked);
  drag(0, 2);
  EXPECT_EQ(files(), (std::vector<intptr_t>{1, 0, 2}));
  EXPECT_EQ(pl::GetGadgetItemText(list, 1, 0), "main.mw");
  EXPECT_EQ(pl::GetGadgetItemText(list, 1, 2), "1.6");
  EXPECT_TRUE(pl::GetGadgetItemState(list, 1) & pl::ItemChecked);
  EXPECT_EQ(pl::GetGadgetState(list), 1) << "the moved row is selected";
  drag(0, -1);
  EXPECT_EQ(files(), (std::vector<intptr_t>{0, 2, 1}));
  drag(2, 2);
  EXPECT_EQ(files(), (std::vector<intptr_t>{0, 2, 1})) << "dropped on itself";
  pl::SetGadgetState(list, 0);
  DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::Drop, .Window = window, .Gadget = list, .Value = 15});
  EXPECT_EQ(files(), (std::vector<intptr_t>{0, 2, 1})) << "a drop that no drag of this list started moves nothing";
  KillDebuggedProgram(d);
}

// After a preference change each window takes its texts again: the title
// with the full path where the opening gives it (the memory and library
// viewers name the file alone), and the assembly window's Update button
// follows AutoStackUpdate.
void CheckTextsAfterPreferences(RunningDebugger& d) {
  OpenAsmWindow(d), OpenMemoryViewer(d), OpenLibraryViewer(d), OpenProfilerWindow(d), OpenPurifierWindow(d);
  Prefs.Global.DisplayFullPath = 1;
  DebuggerSetting("AutoStackUpdate") = 0;
  for (int slot : {AsmSlot, MemorySlot, LibrarySlot, ProfilerSlot, PurifierSlot}) pl::SetWindowTitle(d.Windows[size_t(slot)], "");
  RefreshAllDebuggerWindows();
  std::string path = Folder + "main.mw";
  EXPECT_EQ(pl::GetWindowTitle(d.Windows[AsmSlot]), "Asm Debugger - " + path);
  EXPECT_EQ(pl::GetWindowTitle(d.Windows[ProfilerSlot]), "Profiler - " + path);
  EXPECT_EQ(pl::GetWindowTitle(d.Windows[PurifierSlot]), "Purifier Settings - " + path);
  EXPECT_EQ(pl::GetWindowTitle(d.Windows[MemorySlot]), "Memory Viewer - main.mw");
  EXPECT_EQ(pl::GetWindowTitle(d.Windows[LibrarySlot]), "Library Viewer - main.mw");
  EXPECT_FALSE(pl::IsGadgetHidden(DataWindowGadgets(d)->AsmUpdateButton));
  Prefs.Global.DisplayFullPath = 0;
  DebuggerSetting("AutoStackUpdate") = 1;
}

void CheckChannelSession() {
  RunningDebugger* debugger = StartChannelDebugger(std::string(STANDIN_PROGRAM), {Folder + "main.mw", "--show-memory"}, true);
  ASSERT_TRUE(debugger) << "the stand-in never connected";
  ASSERT_TRUE(WaitFor([&] { return debugger->State == 7 && debugger->ProcedureTable.size() == 2; }));
  CheckMemoryViewer(*debugger);
  CheckProfiler(*debugger);
  CheckAsmWindow(*debugger);
  CheckLibraryViewer(*debugger);
  CheckPurifier(*debugger);
  CheckDataBreakpoints(*debugger);
  CheckTextsAfterPreferences(*debugger);
  KillDebuggedProgram(debugger);
  CheckProfilerOfSeveralFiles();
}


void CheckWebSession() {
  RunningDebugger& web = CreateWebViewDebugger();
  PlaceWindowsOffScreen();
  OpenMemoryViewer(web);
  ASSERT_TRUE(web.Windows[MemorySlot]);
  DebuggerWindowGadgets& g = *DataWindowGadgets(web);
  Click(web.Windows[MemorySlot], g.MemoryDisplayButton);
  FlushEvents();
  EXPECT_EQ(pl::GetGadgetText(g.MemoryTextView), "") << "the request is dropped";
  EXPECT_TRUE(WaitFor([&] { return pl::GadgetWidth(g.MemoryTextView) > 100; }, 5000)) << "laid out";
  std::vector<int> bottomRow{g.MemoryModeCombo, g.MemoryBaseCombo, g.MemoryDataCheckBox, g.MemoryCopyButton,
                             g.MemorySaveTextButton, g.MemorySaveRawButton};
  for (int button : {g.MemoryDisplayButton, g.MemoryCopyButton, g.MemorySaveTextButton, g.MemorySaveRawButton})
    EXPECT_TRUE(pl::IsGadgetDisabled(button)) << "a program that only reports is asked nothing";
  int memory = web.Windows[MemorySlot];
  EXPECT_TRUE(WaitFor([&] { return RowOverlap(memory, bottomRow).empty(); }, 5000)) << "at the first size: " << RowOverlap(memory, bottomRow);
  for (int width : {900, 300}) {
    pl::ResizeWindow(memory, pl::Ignore, pl::Ignore, width, 300);
    EXPECT_TRUE(WaitFor([&] { return pl::WindowWidth(memory) != 600 && RowOverlap(memory, bottomRow).empty(); }, 5000))
        << "made " << width << " wide: " << RowOverlap(memory, bottomRow);
  }

  OpenProfilerWindow(web);
  ASSERT_TRUE(web.Windows[ProfilerSlot]);
  Click(web.Windows[ProfilerSlot], g.ProfilerZoomInButton);
  EXPECT_FALSE(g.ProfilerZoom.IsSet()) << "no zoom before a fit";
  for (int button : {g.ProfilerStartButton, g.ProfilerStopButton, g.ProfilerResetButton, g.ProfilerUpdateButton})
    EXPECT_TRUE(pl::IsGadgetDisabled(button));
  // The window's first layout draws on a canvas that has not taken its size yet.
  EXPECT_TRUE(WaitFor([&] { return pl::GadgetWidth(g.ProfilerCanvas) > 100 && InkIn(g.ProfilerCanvas, 10, 10, 150, 14) > 20; }, 5000))
      << "the no-data text, once the canvas has its size";

  OpenAsmWindow(web);
  ASSERT_TRUE(web.Windows[AsmSlot]);
  EXPECT_TRUE(pl::IsGadgetHidden(g.AsmRegisterArea));
  EXPECT_FALSE(pl::IsGadgetHidden(g.AsmNoDataText));

  OpenLibraryViewer(web);
  ASSERT_TRUE(web.Windows[LibrarySlot]);
  EXPECT_EQ(pl::GetGadgetItemText(g.LibraryViewerCombo, 0), "No Information");
  EXPECT_TRUE(pl::IsGadgetDisabled(g.LibraryViewerUpdate));
  FlushEvents();
  EXPECT_EQ(LibraryViewerList.size(), 4u) << "no plug-in is read for a session without viewer data";
  EXPECT_TRUE(pl::FileExists(Folder + "install/debugger/LibraryViewer.log")) << "nor the old log deleted";

  OpenPurifierWindow(web);
  ASSERT_TRUE(web.Windows[PurifierSlot]);
  EXPECT_EQ(pl::GetGadgetText(g.PurifierValues[2]), "Never") << "no intervals reported";
  OpenDataBreakpointsWindow(web);
  EXPECT_EQ(web.Windows[DataBreakpointSlot], 0) << "the web view session has no data breakpoints window";
  for (int slot : {MemorySlot, ProfilerSlot, AsmSlot, LibrarySlot, PurifierSlot})
    EXPECT_TRUE(WaitFor([&] { return IsOnDesktop(web.Windows[size_t(slot)]); }, 5000))
        << "slot " << slot << " at " << pl::WindowX(web.Windows[size_t(slot)]);
  EndDebugger(&web);
}

// An installation of the built one's parts and a "debugger/" folder with the
// two plug-ins, one of them writable by others (which no user, root included,
// may load), and a log of an earlier run.
void MakeInstallation() {
  std::string install = Folder + "install/", built = pl::GetEnvironment("MALLOWSCRIPT_HOME");
  std::filesystem::create_directories(install + "debugger");
  for (const auto& entry : std::filesystem::directory_iterator(built))
    std::filesystem::create_directory_symlink(entry.path(), install + entry.path().filename().string());
  std::filesystem::copy_file(TEST_PLUGIN, install + "debugger/shapes.so");
  std::filesystem::copy_file(WRITABLE_PLUGIN, install + "debugger/writable.so");
  chmod((install + "debugger/shapes.so").c_str(), 0755);
  chmod((install + "debugger/writable.so").c_str(), 0757);
  pl::WriteFileBytes(install + "debugger/LibraryViewer.log", "old\n");
  pl::SetEnvironment("MALLOWSCRIPT_HOME", install);
}

TEST(ToolWindows, ChannelSessionAndWebSession) {
  Folder = NewHomeFolder("toolwindows");
  MakeInstallation();
  ASSERT_TRUE(pl::WriteFileBytes(Folder + "main.mw", "a = 41\nProcedure Calc(n)\n  i = n + 1\nEndProcedure\nCalc(1)\n"));
  ConnectGui();
  ConnectDebugger();
  EXPECT_TRUE(RunIdeScenario({"-p", Folder + "session.prefs"}, [&] {
    CheckWebSession();
    CheckChannelSession();
  }));
  std::error_code ignored;
  std::filesystem::remove_all(Folder, ignored);
}

}  // namespace
