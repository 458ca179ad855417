// The panel tools in the running IDE under a display, with a fixture source
// open: each tool is shown in the panel with what the source holds; a click on
// a procedure moves the caret there; a template, a colour and a character go
// into the editor; the issues are exported through the save requester as CSV.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "editor/editor.h"
#include "mainwindow.h"
#include "platform/gui/app.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "preferences.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/sourcetabs.h"
#include "testing/gui_test_support.h"
#include "testing/ide_parts.h"
#include "platform/gui/images.h"
#include "tools/paneltools_private.h"
#include "tools/tools.h"
#include "debugger/debugger.h"

namespace {

std::string Home;
constexpr int TemplateCount = 120;

constexpr const char* Fixture =
    "; TODO fix the loop\n"
    "Procedure Alpha(a)\n"
    "  x = a\n"
    "EndProcedure\n"
    ";- Marker\n"
    "Procedure Beta()\n"
    "  y = 2\n"
    "EndProcedure\n"
    "Global total\n"
    "Structure Point\n"
    "  x.i\n"
    "EndStructure\n"
    "\n";

void XDoTool(const std::vector<std::string>& arguments) {
  pl::RunAndWait("xdotool", arguments, 20000, nullptr, {});
  Settle(200);
}

void ClickAt(int x, int y, bool twice = false) {
  XDoTool({"mousemove", std::to_string(x), std::to_string(y)});
  XDoTool({"click", "--repeat", twice ? "2" : "1", "--delay", "80", "1"});
}

// Near the top left of a gadget: the first row of a list or tree.
void ClickFirstRow(int gadget, bool twice = false) {
  int x = 0, y = 0;
  ASSERT_TRUE(pl::GadgetDesktopPosition(gadget, x, y)) << gadget;
  ClickAt(x + 30, y + 8, twice);
}

void ClickGadget(int gadget) {
  int x = 0, y = 0;
  ASSERT_TRUE(pl::GadgetDesktopPosition(gadget, x, y)) << gadget;
  ClickAt(x + pl::GadgetWidth(gadget) / 2, y + pl::GadgetHeight(gadget) / 2);
}

std::vector<std::string> Items(int gadget, int column = 0) {
  std::vector<std::string> items;
  for (int i = 0; i < pl::CountGadgetItems(gadget); i++) items.push_back(pl::GetGadgetItemText(gadget, i, column));
  return items;
}

void ShowTool(const std::string& id) {
  OpenPanelTool(id);
  Settle(300);
}

int CaretLine(SourceFile& source) { return int(pl::sci::LineFromPosition(source.Editor, pl::sci::GetCurrentPos(source.Editor))) + 1; }

void PutCaret(SourceFile& source, int line) {
  GotoSourcePosition(source, line, 1);
  pl::SetActiveWindow(WINDOW_Main);
  FocusSourceEditor(source);
  WaitUntil([&] { return CaretLine(source) == line; }, 3000);
}

bool EditorHolds(SourceFile& source, const std::string& text) { return GetSourceText(source).find(text) != std::string::npos; }

int ScrollOf(int gadget) { return pl::GetGadgetAttribute(gadget, pl::TreeScrollY); }

// Lays a tool's own window out again until its size holds, as its size event
// does (this host does not dispatch that event while it checks): on a busy
// machine the window manager may still be sizing it.
bool SettleToolWindow(int window) {
  if (!WaitUntil([&] { return pl::WindowWidth(window) > 100; }, 5000)) return false;
  int laidOutWidth = -1, laidOutHeight = -1;
  return WaitUntil([&] {
    bool held = pl::WindowWidth(window) == laidOutWidth && pl::WindowHeight(window) == laidOutHeight;
    laidOutWidth = pl::WindowWidth(window);
    laidOutHeight = pl::WindowHeight(window);
    ResizeToolWindow(window);
    Settle(100);
    return held;
  }, 10000);
}

// Handles the events as the IDE's own loop does until the condition holds (false
// when it still fails after the time-out): each event as soon as it is raised,
// where Settle lets the toolkit first finish all it has pending, its layout too.
// A timer of no meaning keeps the waits short.
bool HandleEventsAsTheIdeLoopUntil(const std::function<bool()>& condition, int timeoutMs = 20000) {
  constexpr int WakeTimer = 99;
  pl::AddWindowTimer(WINDOW_Main, WakeTimer, 20);
  bool held = false;
  for (int64_t end = pl::ElapsedMilliseconds() + timeoutMs; !(held = condition()) && pl::ElapsedMilliseconds() < end;)
    for (int64_t step = pl::ElapsedMilliseconds() + 300; pl::ElapsedMilliseconds() < step;)
      DispatchWindowEvent(Services.NextEvent(true));
  pl::RemoveWindowTimer(WINDOW_Main, WakeTimer);
  return held;
}

// The text of a shown field that its text area cuts ("" when it shows it whole,
// with room for the caret after it).
std::string CutFieldText(int field) {
  auto* entry = GTK_ENTRY(pl::GadgetInnerNative(field));
  GdkRectangle area{};
  gtk_entry_get_text_area(entry, &area);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(gtk_entry_get_layout(entry), &width, &height);
  if (width < area.width) return "";
  return "\"" + pl::GetGadgetText(field) + "\" needs " + std::to_string(width) + " px, has " + std::to_string(area.width);
}

// What is wrong with the colour picker's current-colour box on the screen ("" for
// nothing): it must be filled with the colour inside its outline.
std::string ColorBoxFault() {
  int x = 0, y = 0, shownX = 0, shownY = 0, w = 0, h = 0;
  if (!pl::GadgetDesktopPosition(GADGET_Color_Current, x, y) || !pl::GadgetShownRect(GADGET_Color_Current, shownX, shownY, w, h) ||
      w < 10 || h < 10)
    return "the box is not shown";
  std::string shot = Home + "colorbox.png";
  pl::RunAndWait("import", {"-window", "root", shot}, 10000, nullptr, {});
  int image = pl::LoadImage(-1, shot);
  if (image == -1) return "no screenshot";
  uint32_t expected = 0;  // the screen's 0xRRGGBB, from the R, G and B fields
  for (int field = GADGET_Color_Input0; field <= GADGET_Color_Input2; field++)
    expected = expected << 8 | uint32_t(std::stoi(pl::GetGadgetText(field)));
  std::string fault;
  for (auto [px, py] : {std::pair{3, 3}, {w / 2, h / 2}, {w - 4, 3}, {w - 4, h - 4}, {3, h - 4}}) {
    uint32_t pixel = pl::GetImagePixel(image, x + px, y + py) & 0xFFFFFF;
    char text[96];
    std::snprintf(text, sizeof text, "pixel %d,%d of the %dx%d box is %06X, not %06X", px, py, w, h, pixel, expected);
    if (pixel != expected && fault.empty()) fault = text;
  }
  pl::FreeImage(image);
  return fault;
}

// The current-colour box as the IDE's loop leaves it, at its first size and after
// a wider window gave it a new one. Left to the layout alone it would stay white,
// however long the loop runs.
void CheckColorBoxOnScreen(int window) {
  ASSERT_EQ(pl::GetGadgetState(GADGET_Color_UseAlpha), 0) << "with alpha the box shows a checker pattern";
  std::string fault;
  EXPECT_TRUE(HandleEventsAsTheIdeLoopUntil([&] { return (fault = ColorBoxFault()).empty(); })) << "at the first open: " << fault;
  int width = pl::WindowWidth(window);
  for (int grown : {width + 80, width}) {  // back to where it opened for the layout checks that follow
    pl::ResizeWindow(window, pl::Ignore, pl::Ignore, grown, pl::WindowHeight(window));
    ASSERT_TRUE(HandleEventsAsTheIdeLoopUntil([&] { return pl::WindowWidth(window) == grown; })) << pl::WindowWidth(window);
    if (grown > width)
      EXPECT_TRUE(HandleEventsAsTheIdeLoopUntil([&] { return (fault = ColorBoxFault()).empty(); }))
          << "after the window grew wider: " << fault;
  }
}

std::vector<int> GadgetRange(int first, int last) {
  std::vector<int> gadgets;
  for (int gadget = first; gadget <= last; gadget++) gadgets.push_back(gadget);
  return gadgets;
}

// Each tool in a window of its own at the size it first opens with: every
// gadget, "Stay on Top" too, lies inside the window as the toolkit gave it its
// room, and none covers another; a window that grows downwards stays centred
// across the screen. The colour picker also with alpha, which takes more height.
void CheckToolWindowLayouts() {
  struct Case {
    const char* ToolId;
    std::vector<int> Gadgets;
    int AlphaBox;  // checked once more with this box pressed, 0 none
  };
  const Case cases[] = {
      {"ColorPicker", GadgetRange(GADGET_Color_RGB, GADGET_Color_History), GADGET_Color_UseAlpha},
      {"Templates", {GADGET_Template_Add, GADGET_Template_Edit, GADGET_Template_Remove, GADGET_Template_AddDir,
                     GADGET_Template_RemoveDir, GADGET_Template_Up, GADGET_Template_Down, GADGET_Template_Tree, GADGET_Template_Comment}, 0},
      {"AsciiTable", GadgetRange(GADGET_AsciiTable, GADGET_Ascii_InsertHtml), 0},
  };
  for (const Case& c : cases) std::erase_if(Prefs.ToolsPanel.UsedPanelTools, [&](PanelToolEntry* entry) { return entry->ToolId == c.ToolId; });
  RebuildToolsPanel();
  for (const Case& c : cases) {
    OpenPanelTool(c.ToolId);
    PanelTool* tool = FindPanelTool(c.ToolId);
    ASSERT_TRUE(tool && tool->ToolWindowOpen) << c.ToolId;
    int window = int(tool->ToolWindow);
    if (c.ToolId == std::string("ColorPicker")) ASSERT_NO_FATAL_FAILURE(CheckColorBoxOnScreen(window));
    int openingWidth = pl::WindowWidth(window);
    std::vector<int> gadgets = c.Gadgets;
    gadgets.push_back(int(tool->StayOnTopGadget));
    for (bool withAlpha : {false, true}) {
      if (withAlpha && !c.AlphaBox) break;
      if (withAlpha) {
        ClickGadget(c.AlphaBox);
        ASSERT_TRUE(WaitUntil([&] { return pl::GetGadgetState(c.AlphaBox) == 1; }, 5000)) << c.ToolId;
      }
      ASSERT_TRUE(SettleToolWindow(window)) << c.ToolId << ": the window's size did not settle";
      if (pl::WindowWidth(window) == openingWidth) {  // a window that grew only downwards stays centred across the screen
        pl::Rect screen = pl::DesktopArea(0);
        EXPECT_NEAR(pl::WindowX(window) + openingWidth / 2, screen.x + screen.width / 2, 2) << c.ToolId;
      }
      for (const std::string& fault : GadgetLayoutFaults(gadgets, pl::WindowWidth(window), pl::WindowHeight(window)))
        ADD_FAILURE() << c.ToolId << (withAlpha ? " with alpha: " : ": ") << fault;
    }
    pl::Event close;
    close.kind = pl::EventKind::CloseWindow, close.window = window;
    pl::PostEvent(close);
    EXPECT_TRUE(WaitUntil([&] { return !tool->ToolWindowOpen; }, 5000)) << c.ToolId << " did not close";
  }
}

// Where the user left a list stays: the procedure browser's offset per source,
// the templates tree's first row over a rebuild of the panel; and the issues
// tool's own window puts its "Stay on Top" box into the button row.
void CheckKeptPlaces(SourceFile& first) {
  std::ofstream longSource(Home + "long.mw");
  for (int i = 1; i <= 150; i++) longSource << "Procedure P" << i << "()\nEndProcedure\n";
  longSource.close();
  ShowTool("ProcedureBrowser");
  int firstCount = pl::CountGadgetItems(GADGET_ProcedureBrowser);
  ASSERT_EQ(OpenSourceFile(Home + "long.mw", true), 1);
  SourceFile* longOne = ActiveSource;
  ASSERT_TRUE(WaitUntil([] { return pl::CountGadgetItems(GADGET_ProcedureBrowser) == 150; }, 5000));
  pl::SetGadgetAttribute(GADGET_ProcedureBrowser, pl::TreeScrollY, 600);
  ASSERT_TRUE(WaitUntil([] { return ScrollOf(GADGET_ProcedureBrowser) == 600; }, 3000)) << ScrollOf(GADGET_ProcedureBrowser);
  ChangeActiveSource(&first);
  ASSERT_TRUE(WaitUntil([&] { return pl::CountGadgetItems(GADGET_ProcedureBrowser) == firstCount && ScrollOf(GADGET_ProcedureBrowser) == 0; }, 5000))
      << "the short list does not scroll";
  ChangeActiveSource(longOne);
  EXPECT_TRUE(WaitUntil([] { return pl::CountGadgetItems(GADGET_ProcedureBrowser) == 150 && ScrollOf(GADGET_ProcedureBrowser) == 600; }, 5000))
      << "the long source's list comes back at its offset, not " << ScrollOf(GADGET_ProcedureBrowser);

  ShowTool("Templates");
  pl::SetGadgetAttribute(GADGET_Template_Tree, pl::ItemFirstVisible, 30);
  ASSERT_TRUE(WaitUntil([] { return pl::GetGadgetAttribute(GADGET_Template_Tree, pl::ItemFirstVisible) == 30; }, 3000))
      << pl::GetGadgetAttribute(GADGET_Template_Tree, pl::ItemFirstVisible);
  RebuildToolsPanel();
  ShowTool("Templates");
  EXPECT_TRUE(WaitUntil([] { return pl::GetGadgetAttribute(GADGET_Template_Tree, pl::ItemFirstVisible) == 30; }, 5000))
      << "the tree shows row " << pl::GetGadgetAttribute(GADGET_Template_Tree, pl::ItemFirstVisible) << " first";

  std::erase_if(Prefs.ToolsPanel.UsedPanelTools, [](PanelToolEntry* entry) { return entry->ToolId == "Issues"; });
  RebuildToolsPanel();
  OpenPanelTool("Issues");
  PanelTool* issues = FindPanelTool("Issues");
  ASSERT_TRUE(issues && issues->ToolWindowOpen);
  int box = int(issues->StayOnTopGadget), window = int(issues->ToolWindow);
  ASSERT_TRUE(SettleToolWindow(window)) << "the tool window's size did not settle";
  int rowTop = pl::GadgetY(GADGET_Issues_Export), rowBottom = rowTop + pl::GadgetHeight(GADGET_Issues_Export);
  int boxMiddle = pl::GadgetY(box) + pl::GadgetHeight(box) / 2;
  EXPECT_TRUE(rowTop <= boxMiddle && boxMiddle <= rowBottom) << "box at " << pl::GadgetY(box) << ", buttons " << rowTop << "-" << rowBottom;
  EXPECT_LE(pl::GadgetX(box) + pl::GadgetWidth(box), pl::GadgetX(GADGET_Issues_SingleFile)) << "left of the buttons";
  EXPECT_EQ(rowBottom + 5, pl::WindowHeight(int(issues->ToolWindow))) << "the row stands at the window's bottom";
  EXPECT_EQ(pl::GadgetY(GADGET_Issues_List) + pl::GadgetHeight(GADGET_Issues_List) + 5, rowTop) << "the list reaches the row";
  // The stay-on-top box follows its clicks, on and off again.
  ClickGadget(box);
  EXPECT_TRUE(WaitUntil([&] { return issues->IsStayOnTop == 1; }, 5000)) << "stay on top is " << issues->IsStayOnTop;
  ClickGadget(box);
  EXPECT_TRUE(WaitUntil([&] { return issues->IsStayOnTop == 0; }, 5000)) << "stay on top is " << issues->IsStayOnTop;
}

// At the first start, with the main window at its first size, the tool shown in
// the panel is laid out for the page's real size, which the toolkit gives the
// page only after the panel got its own.
void CheckFirstLayout() {
  ASSERT_TRUE(MainWindow.ShownPanelTool);
  ASSERT_EQ(MainWindow.ShownPanelTool->ToolId, "ProcedureBrowser");
  auto pageWidth = [] { return pl::GetGadgetAttribute(GADGET_ToolsPanel, pl::PanelItemWidth); };
  ASSERT_TRUE(WaitUntil([&] { return pageWidth() > 100; }, 10000)) << "the panel is not shown";
  // The list spans the page and the switch button stands 5 pixels from its right edge, as the toolkit shows them.
  int x = 0, y = 0, w = 0, h = 0, listX = 0, listWidth = 0;
  EXPECT_TRUE(WaitUntil([&] {
    return pl::GadgetShownRect(GADGET_ProcedureBrowser, listX, y, listWidth, h) && listWidth == pageWidth() &&
           pl::GadgetShownRect(GADGET_ProcedureBrowser_SwitchButtons, x, y, w, h) && x + w + 5 == pageWidth();
  }, 5000)) << "in a page " << pageWidth() << " wide the list is " << listWidth << " wide and the switch button ends at " << x + w;
}

// Applying changed preferences builds the panel again with the same tools, in a
// panel that keeps its size: the shown tool is laid out for that size again.
void CheckLayoutAfterRebuild() {
  RebuildToolsPanel();
  auto pageWidth = [] { return pl::GetGadgetAttribute(GADGET_ToolsPanel, pl::PanelItemWidth); };
  int x = 0, y = 0, w = 0, h = 0, listWidth = 0;
  EXPECT_TRUE(HandleEventsAsTheIdeLoopUntil([&] {
    return pl::GadgetShownRect(GADGET_ProcedureBrowser, x, y, listWidth, h) && listWidth == pageWidth() &&
           pl::GadgetShownRect(GADGET_ProcedureBrowser_SwitchButtons, x, y, w, h) && x + w + 5 == pageWidth();
  }, 5000)) << "in a page " << pageWidth() << " wide the list is " << listWidth << " wide and the switch button ends at " << x + w;
}

void CheckTools() {
  pl::ResizeWindow(WINDOW_Main, 0, 0, 1200, 980);  // room for the colour picker's whole height
  Settle(500);
  Prefs.ToolsPanel.UsedPanelTools.clear();
  for (PanelToolEntry& entry : Prefs.ToolsPanel.PanelToolList)
    if (entry.ToolId != "WebView" && entry.ToolId != "ProjectPanel") Prefs.ToolsPanel.UsedPanelTools.push_back(&entry);
  RebuildToolsPanel();
  ASSERT_EQ(OpenSourceFile(Home + "main.mw", true), 1);
  SourceFile& source = *ActiveSource;
  ASSERT_TRUE(source.Editor > 0);

  ShowTool("ProcedureBrowser");
  ASSERT_TRUE(WaitUntil([] { return pl::CountGadgetItems(GADGET_ProcedureBrowser) == 3; }, 5000));
  EXPECT_EQ(Items(GADGET_ProcedureBrowser), (std::vector<std::string>{"Alpha", "> Marker", "Beta"}));
  PutCaret(source, 9);
  ClickFirstRow(GADGET_ProcedureBrowser);
  EXPECT_TRUE(WaitUntil([&] { return CaretLine(source) == 2; }, 5000)) << "a click on Alpha jumps to its line, not " << CaretLine(source);
  pl::sci::InsertText(source.Editor, pl::sci::PositionFromLine(source.Editor, 12), "Procedure Gamma()\nEndProcedure\n");
  EXPECT_TRUE(WaitUntil([] { return pl::CountGadgetItems(GADGET_ProcedureBrowser) == 4; }, 5000)) << "an edit refreshes the list";

  ShowTool("VariableViewer");
  ASSERT_NE(VariableViewerNameList(), -1);
  EXPECT_TRUE(WaitUntil([] { return Items(VariableViewerNameList()) == std::vector<std::string>{"total"}; }, 5000))
      << "the global of the main code, not the procedures' own";

  ShowTool("Issues");
  ASSERT_TRUE(WaitUntil([] { return pl::CountGadgetItems(GADGET_Issues_List) == 1; }, 5000));
  EXPECT_EQ(pl::GetGadgetItemText(GADGET_Issues_List, 0, 1), "TODO fix the loop");
  EXPECT_EQ(pl::GetGadgetItemText(GADGET_Issues_List, 0, 2), "1");
  EXPECT_EQ(pl::GetGadgetItemText(GADGET_Issues_List, 0, 3), "main.mw");
  // The save requester is answered by a helper that types the name into it: no
  // extension, so the first pattern gives ".csv".
  // Alt+S is the requester's Save button (a Return may only close the name's
  // completion list); it is pressed again while the requester stays.
  std::string script = "xdotool search --sync --onlyvisible --name '^Export issues' windowactivate --sync; sleep 1; "
                       "xdotool key ctrl+a; xdotool type --delay 20 issues; sleep 0.5; "
                       "for i in 1 2 3; do xdotool search --onlyvisible --name '^Export issues' >/dev/null || break; "
                       "xdotool key alt+s; sleep 1; done";
  Prefs.Global.SourceDirectory = Home;  // where the requester starts
  pl::RunDetached("sh", {"-c", script});
  ClickGadget(GADGET_Issues_Export);
  ASSERT_TRUE(WaitUntil([] { return pl::FileExists(Home + "issues.csv"); }, 30000)) << "the export wrote no file";
  EXPECT_EQ(pl::ReadFileBytes(Home + "issues.csv").value_or(""),
            "File,Line,Issue,Text,Priority\n" + Home + "main.mw,1,Todo,TODO fix the loop,Info\n");

  ShowTool("Templates");
  ASSERT_TRUE(WaitUntil([] { return pl::CountGadgetItems(GADGET_Template_Tree) == TemplateCount; }, 5000));
  PutCaret(source, 3);
  pl::sci::GotoPos(source.Editor, pl::sci::GetLineEndPosition(source.Editor, 2));
  ClickFirstRow(GADGET_Template_Tree, true);
  EXPECT_TRUE(WaitUntil([&] { return EditorHolds(source, "  x = aFor i = 1 To 3\n       Next\n"); }, 5000))
      << "the template goes in at the caret, its lines at the caret's column:\n" << GetSourceText(source);
  // Its edit window closes with Escape as with Cancel, and the tool can be used again.
  ClickGadget(GADGET_Template_Edit);
  ASSERT_TRUE(WaitUntil([] { return pl::IsWindow(WINDOW_Template) && pl::IsGadgetDisabled(GADGET_Template_Edit); }, 5000));
  ASSERT_TRUE(PressKeyInWindow(WINDOW_Template, "Escape"));
  EXPECT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_Template) && !pl::IsGadgetDisabled(GADGET_Template_Edit); }, 5000))
      << "Escape left the template window open";

  ShowTool("ColorPicker");
  ASSERT_TRUE(pl::IsGadget(GADGET_Color_Insert));
  PutCaret(source, 11);
  pl::sci::GotoPos(source.Editor, intptr_t(GetSourceText(source).find("Global total")));
  ClickGadget(GADGET_Color_Insert);
  EXPECT_TRUE(WaitUntil([&] { return EditorHolds(source, "$BFBF3FGlobal total"); }, 5000)) << GetSourceText(source);
  // Each number field shows its value whole, the hue of 180 too.
  EXPECT_EQ(pl::GetGadgetText(GADGET_Color_Input4), "180");
  for (int field = GADGET_Color_Input0; field <= GADGET_Color_Input6; field++)
    if (!pl::IsGadgetHidden(field)) EXPECT_EQ(CutFieldText(field), "") << "field " << field;
  ClickGadget(GADGET_Color_HSV);
  EXPECT_TRUE(WaitUntil([] { return !pl::IsGadgetHidden(GADGET_Color_Canvas2) && pl::IsGadgetHidden(GADGET_Color_Canvas3); }, 3000))
      << "the HSV mode shows its strip and square";
  ClickGadget(GADGET_Color_InsertRGB);
  EXPECT_TRUE(WaitUntil([&] { return EditorHolds(source, "RGB(63, 191, 191)"); }, 5000)) << GetSourceText(source);

  ShowTool("AsciiTable");
  ASSERT_EQ(pl::CountGadgetItems(GADGET_AsciiTable), 256);
  EXPECT_EQ(pl::GetGadgetItemText(GADGET_AsciiTable, 255, 3), "&yuml;");
  ClickGadget(GADGET_Ascii_InsertHex);
  EXPECT_EQ(pl::GetGadgetState(GADGET_Ascii_InsertChar), 0);
  EXPECT_EQ(pl::GetGadgetState(GADGET_Ascii_InsertHex), 1);
  pl::SetGadgetState(GADGET_AsciiTable, 65);
  DispatchWindowEvent({.Kind = WindowEventKind::Gadget, .Window = WINDOW_Main, .Gadget = GADGET_AsciiTable,
                       .Type = pl::GadgetLeftDoubleClick, .MenuItem = -1, .Timer = -1, .Data = "", .Value = 0});
  EXPECT_TRUE(WaitUntil([&] { return EditorHolds(source, "$BFBF3FRGB(63, 191, 191)$41Global total"); }, 5000))
      << "code 65 in the Hex form after the colour:\n" << GetSourceText(source);

  ShowTool("Explorer");
  EXPECT_TRUE(WaitUntil([] {
    std::vector<std::string> names = Items(GADGET_Explorer);
    return std::find(names.begin(), names.end(), "main.mw") != names.end();
  }, 5000)) << "the explorer shows the source's folder";

  CheckKeptPlaces(source);
  CheckToolWindowLayouts();
}

TEST(PanelToolsInTheIde, EachToolWorksOnTheOpenSource) {
  Home = NewHomeFolder("paneltools");
  std::ofstream(Home + "main.mw") << Fixture;
  std::ofstream templates(Home + "templates.prefs");
  templates << "TEMPLATES:1.0\n\nTemplate: Loop\n  Code: For i = 1 To 3\\nNext\n";
  for (int i = 2; i <= TemplateCount; i++) templates << "Template: T" << i << "\n  Code: x = " << i << "\n";
  templates.close();
  ConnectIdeParts();
  MessageBoxHook = [](const std::string& title, const std::string& text, int) {
    if (text.find("has been modified") == std::string::npos) ADD_FAILURE() << "unexpected message box " << title << ": " << text;
    return 7;  // No: the edited fixture is not saved
  };
  EXPECT_TRUE(RunIdeScenario({"-p", Home + "session.prefs", "-t", Home + "templates.prefs", "-e", Home}, [&] {
    CheckFirstLayout();
    CheckLayoutAfterRebuild();
    CheckTools();
  }));
  std::filesystem::remove_all(Home);
}

}  // namespace
