// The popup menus of the whole running IDE, used with the real mouse as a user
// uses them: a click (press and release) opens each, whether the menu comes on
// the press or on the release, the menu stays open after the release, and the
// entry then clicked does its work. The error log's, the project panel's in the
// tools panel, the project tab's file and target lists', the compiler options
// window's target list's, the templates tool's in the panel and in its own
// window, the designer's object list's and its canvas's add marks (left
// button), the source tab's and a canvas gadget's (both open on the release).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "build/errorlogpanel.h"
#include "build/projectbuilds.h"
#include "commands.h"
#include "editor/editor.h"
#include "formdesigner/canvas.h"
#include "formdesigner/editing.h"
#include "formdesigner/formdesigner.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "preferences.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/project/project.h"
#include "sources/tabbar/tabbar_private.h"
#include "testing/gui_test_support.h"
#include "testing/popup_test_support.h"
#include "tools/tools.h"
#include "wholeide.h"

namespace {

struct Point {
  int x = 0, y = 0;
};

Point ItemOnScreen(int gadget, int item) {
  Point at;
  EXPECT_TRUE(ItemClickPoint(gadget, item, at.x, at.y)) << "item " << item << " of gadget " << gadget << " is not shown";
  return at;
}

Point GadgetPoint(int gadget, int64_t x, int64_t y) {
  int left = 0, top = 0;
  pl::GadgetDesktopPosition(gadget, left, top);
  return {left + int(x), top + int(y)};
}

int ItemNamed(int gadget, const std::string& text) {
  for (int i = 0; i < pl::CountGadgetItems(gadget); i++)
    if (pl::GetGadgetItemText(gadget, i) == text) return i;
  return -1;
}

std::string ActiveName() { return ActiveSource ? pl::GetFilePart(ActiveSource->FileName) : ""; }

SourceFile* SourceNamed(const std::string& name) {
  for (const auto& source : SourceList)
    if (pl::GetFilePart(source->FileName) == name) return source.get();
  return nullptr;
}

// One popup: opened by a click of the button at a point, then one entry chosen.
void UsePopup(const std::string& what, Point at, int button, int menu, bool opensOnPress, int entry) {
  // Where a stuck run stopped.
  std::fprintf(stderr, "[%6.1fs] popup: %s at %d,%d\n", double(pl::ElapsedMilliseconds()) / 1000, what.c_str(), at.x, at.y);
  SCOPED_TRACE(what);
  ASSERT_TRUE(ClickOpensPopup(at.x, at.y, button, menu, opensOnPress)) << what << ": the menu did not stay open after the click";
  ASSERT_TRUE(ChoosePopupEntry(menu, entry)) << what << ": the entry could not be chosen";
  Settle(300);
}

void ErrorLogMenu() {
  ShowErrorLog();
  ResizeMainWindow();
  AddLogLine(ActiveSource, "first line", 0);
  AddLogLine(ActiveSource, "second line", 0);
  Settle(300);
  ASSERT_GE(pl::CountGadgetItems(GADGET_ErrorLog), 2);
  UsePopup("error log", ItemOnScreen(GADGET_ErrorLog, 0), 3, ErrorLogPopupMenu, true, 73);  // Clear Log
  EXPECT_EQ(pl::CountGadgetItems(GADGET_ErrorLog), 0);
}

void ProjectPanelMenu() {
  Commands.OpenPanelTool("ProjectPanel");
  Settle(300);
  int line = ItemNamed(GADGET_ProjectPanel, "b.mw");
  ASSERT_GE(line, 0);
  UsePopup("project panel", ItemOnScreen(GADGET_ProjectPanel, line), 3, ProjectFilesPopupMenu, true, 780);  // Open
  EXPECT_TRUE(WaitUntil([] { return ActiveName() == "b.mw"; }, 5000)) << ActiveName();
}

void ProjectTabMenus() {
  ChangeActiveSource(ProjectSource);
  Settle(300);
  int line = ItemNamed(GADGET_ProjectInfo_Files, "a.mw");
  ASSERT_GE(line, 0);
  UsePopup("project tab files", ItemOnScreen(GADGET_ProjectInfo_Files, line), 3, ProjectFilesPopupMenu, true, 781);  // in the File Viewer
  EXPECT_TRUE(WaitUntil([] { return pl::IsWindow(WINDOW_FileViewer); }, 5000));
  CallService(Services.CloseToolWindows);
  ChangeActiveSource(ProjectSource);
  Settle(300);
  ASSERT_EQ(Project.ProjectTargets.front().IsEnabled, 1);
  UsePopup("project tab targets", ItemOnScreen(GADGET_ProjectInfo_Targets, 0), 3, TargetsPopupMenu, true, 788);  // Enable Target
  EXPECT_EQ(Project.ProjectTargets.front().IsEnabled, 0);
}

void CompilerOptionsMenu() {
  OpenCompilerOptionsWindow(true, -1);
  ASSERT_TRUE(WaitUntil([] { return pl::IsWindowVisible(WINDOW_Option); }));
  pl::SetActiveWindow(WINDOW_Option);
  Settle(500);
  int enabled = pl::GetGadgetState(GADGET_Option_TargetEnabled);
  UsePopup("compiler options targets", ItemOnScreen(GADGET_Option_TargetList, 0), 3, 8, true, GADGET_Option_TargetEnabledMenu);
  EXPECT_NE(pl::GetGadgetState(GADGET_Option_TargetEnabled), enabled);
  DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::Gadget, .Window = WINDOW_Option, .Gadget = GADGET_Option_Cancel});
  EXPECT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_Option); }));
}

// Use, chosen from the menu, inserts the template at the cursor of b.mw.
void TemplatesMenu(const std::string& where, int expectedCopies) {
  Commands.OpenPanelTool("Templates");
  Settle(500);
  ASSERT_GE(pl::CountGadgetItems(GADGET_Template_Tree), 1);
  UsePopup("templates " + where, ItemOnScreen(GADGET_Template_Tree, 0), 3, 5, true, 771);
  std::string text = ActiveSource ? GetSourceText(*ActiveSource) : "";
  size_t copies = 0;
  for (size_t at = text.find("Debug 42"); at != std::string::npos; at = text.find("Debug 42", at + 1)) copies++;
  EXPECT_EQ(copies, size_t(expectedCopies)) << text;
}

void TemplatesMenuInItsOwnWindow() {
  auto& used = Prefs.ToolsPanel.UsedPanelTools;
  std::erase_if(used, [](const PanelToolEntry* entry) { return entry->ToolId == "Templates"; });
  RebuildToolsPanel();
  TemplatesMenu("in its own window", 2);
}

Point CanvasPoint(int64_t x, int64_t y) { return GadgetPoint(GADGET_Form_Canvas, x, y); }

void DesignerMenus() {
  Commands.NewFormFile();
  ASSERT_TRUE(WaitUntil([] { return FormActiveWindow != nullptr; }));
  FormWindow& form = *FormActiveWindow;
  FormGadget& button = form.gadgets.emplace_back();
  button.id = FormNextGadgetId++;
  button.type = FormKindButton, button.variable = "Button_0", button.tqany = true;
  button.x1 = 10, button.y1 = 10, button.x2 = 60, button.y2 = 30;
  RefreshFormObjectList(&form);
  form.toolbarpresent = form.statusbarpresent = true;
  FormCanvasDirty = true;
  Settle(500);
  ASSERT_EQ(pl::CountGadgetItems(Form_PropObjList), 2);

  UsePopup("toolbar add mark", CanvasPoint(form.toolbaraddx + 8, form.toolbaraddy + 8), 1, 103, true, 135);  // Add Button
  EXPECT_EQ(form.toolbar.size(), 1u);
  UsePopup("status bar add mark", CanvasPoint(form.statusbaraddx + 8, form.statusbaraddy + 8), 1, 106, true, 141);  // Add Label
  EXPECT_EQ(form.statusbar.size(), 1u);

  // A canvas gadget's menu comes on the release; Duplicate makes a second button.
  int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  FormAbsoluteRectangle(form, form.gadgets[0], x1, y1, x2, y2);
  for (FormGadget& g : form.gadgets) g.selected = true;
  int64_t x = (x1 + x2) / 2 - form.scrollx + FormBorderWidth + 10;
  int64_t y = (y1 + y2) / 2 - form.scrolly + FormTitleHeight + FormToolbarHeight + FormMenuHeight + 10;
  UsePopup("canvas gadget", CanvasPoint(x, y), 3, 96, false, 50);  // Duplicate
  EXPECT_EQ(form.gadgets.size(), 2u);

  RefreshFormObjectList(&form);
  Settle(300);
  int entry = ItemNamed(Form_PropObjList, "Button_0");
  ASSERT_GE(entry, 0);
  size_t count = form.gadgets.size();
  UsePopup("object list", ItemOnScreen(Form_PropObjList, entry), 3, 97, true, 125);  // Delete
  EXPECT_EQ(form.gadgets.size(), count - 1);
}

// The source tab's menu comes on the release; Close closes the tab clicked.
void SourceTabMenu() {
  ChangeActiveSource(ProjectSource);
  Settle(300);
  int tabs = int(TabBarItemCount(GADGET_FilesPanel));
  const TabBarItem& last = *TabBarGetItem(GADGET_FilesPanel, tabs - 1);
  Point at = GadgetPoint(GADGET_FilesPanel, last.X + 10, last.Y + 8);
  UsePopup("source tab", at, 3, SourceTabPopupMenu, false, 6);  // Close
  EXPECT_EQ(TabBarItemCount(GADGET_FilesPanel), tabs - 1);
}

void RunScenario() {
  pl::ResizeWindow(WINDOW_Main, 0, 0, 1100, 900);
  RunXDoTool("search --sync --onlyvisible --name Mallowscript windowactivate --sync");
  Settle(500);
  ASSERT_TRUE(ProjectSource) << "the project did not open";
  ErrorLogMenu();
  ProjectPanelMenu();
  ProjectTabMenus();
  CompilerOptionsMenu();
  ChangeActiveSource(SourceNamed("b.mw"));
  TemplatesMenu("in the panel", 1);
  TemplatesMenuInItsOwnWindow();
  DesignerMenus();
  SourceTabMenu();
}

TEST(PopupsGui, EveryPopupStaysOpenAfterAClickAndTakesTheEntryChosen) {
  std::string home = NewHomeFolder("popupsgui-");
  std::ofstream(home + "a.mw") << "a = 1\n";
  std::ofstream(home + "b.mw") << "b = 2\n";
  std::ofstream(home + "p.mwp") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<project xmlns=\"http://www.mallowscript.org/project\" version=\"1.0\">\n"
                                   "  <section name=\"config\"><options closefiles=\"1\" openmode=\"0\" name=\"Popups\"/></section>\n"
                                   "  <section name=\"files\"><file name=\"a.mw\"/><file name=\"b.mw\"/></section>\n"
                                   "  <section name=\"targets\"><target name=\"Web\" enabled=\"1\" default=\"1\">"
                                   "<inputfile value=\"a.mw\"/><outputfile value=\"\"/></target></section>\n"
                                   "</project>\n";
  std::ofstream(home + "templates.prefs") << "TEMPLATES:1.0\n\nTemplate: Greeting\n  Code: Debug 42\n";
  std::ofstream(home + "session.prefs") << "\n[ToolsPanel]\nActiveTools = 2\nTool_1 = ProjectPanel\nTool_2 = Templates\n";
  ConnectWholeIde();
  MessageBoxHook = [](const std::string&, const std::string& text, int) {  // nothing is saved at the end
    std::fprintf(stderr, "message box: %s\n", text.c_str());
    return 7;
  };
  EXPECT_TRUE(RunIdeScenario({"-p", home + "session.prefs", "-t", home + "templates.prefs", home + "p.mwp"}, RunScenario));
}

}  // namespace
