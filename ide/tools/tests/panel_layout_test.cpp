// The tools panel's layout in the running IDE: a start without any tool in the
// panel still shows the editor area, and rebuilds after a preferences change
// bring tools in and out, move the panel to the other side with its width,
// close the tool windows and collapse an auto-hiding panel to its tab strip,
// whose tabs stand on the window's edge with their texts turned along it.
#include <gtest/gtest.h>

#include <filesystem>

#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "preferences.h"
#include "shell.h"
#include "testing/gui_test_support.h"
#include "tools/tools.h"

namespace {

void Settle() {
  for (int i = 0; i < 20; i++) {
    FlushEvents();
    pl::WaitEvent(10);
  }
}

// Placed in the window and drawn there, at a useful size.
bool IsOnScreen(int gadget) {
  int x = 0, y = 0;
  return !pl::IsGadgetHidden(gadget) && pl::GadgetDesktopPosition(gadget, x, y) && pl::GadgetWidth(gadget) > 200 &&
         pl::GadgetHeight(gadget) > 100;
}

void UseTools(std::initializer_list<const char*> ids) {
  auto& used = Prefs.ToolsPanel.UsedPanelTools;
  used.clear();
  for (const char* id : ids)
    for (PanelToolEntry& entry : Prefs.ToolsPanel.PanelToolList)
      if (entry.ToolId == id) used.push_back(&entry);
}

int PanelWidth() {
  int position = pl::GetGadgetState(GADGET_ToolsSplitter);
  return Prefs.ToolsPanel.Side == 0 ? pl::GadgetWidth(GADGET_ToolsSplitter) - position : position;
}

void CheckLayouts() {
  Settle();
  EXPECT_FALSE(MainWindow.ToolsPanelHasTools);
  EXPECT_FALSE(MainWindow.ToolsPanelVisible);
  EXPECT_TRUE(IsOnScreen(GADGET_SourceContainer)) << "without tools the editor area still fills the window";
  EXPECT_TRUE(pl::IsGadgetHidden(GADGET_ToolsPanelFake));

  UseTools({"WebView", "Explorer"});
  RebuildToolsPanel();
  Settle();
  ASSERT_TRUE(MainWindow.ToolsPanelVisible);
  EXPECT_EQ(pl::CountGadgetItems(GADGET_ToolsPanel), 2);
  EXPECT_EQ(WebViewToolActive, 1);
  EXPECT_EQ(pl::GetSplitterSide(GADGET_ToolsSplitter, 1), GADGET_ToolsPanel);
  EXPECT_TRUE(IsOnScreen(GADGET_SourceContainer));
  // The web view tool's address field and button stay inside the page at its first width,
  OpenPanelTool("WebView");
  Settle();
  int pageWidth = pl::GetGadgetAttribute(GADGET_ToolsPanel, pl::PanelItemWidth);
  int pageHeight = pl::GetGadgetAttribute(GADGET_ToolsPanel, pl::PanelItemHeight);
  for (const std::string& fault : GadgetLayoutFaults({GADGET_WebView_Url, GADGET_WebView_OpenBrowser}, pageWidth, pageHeight))
    ADD_FAILURE() << "in a page " << pageWidth << " wide: " << fault;
  // and the web view, made by the first address, stands below them.
  ShowUrlInWebViewTool("");
  Settle();
  int rowX = 0, rowY = 0, viewX = 0, viewY = 0, rowBottom = 0;
  ASSERT_TRUE(pl::GadgetDesktopPosition(GADGET_WebView_OpenBrowser, rowX, rowY));
  ASSERT_TRUE(pl::GadgetDesktopPosition(GADGET_WebView_WebView, viewX, viewY));
  for (int gadget : {GADGET_WebView_Url, GADGET_WebView_OpenBrowser}) {
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(pl::GadgetShownRect(gadget, x, y, w, h));
    rowBottom = std::max(rowBottom, rowY + h);
  }
  EXPECT_LE(rowBottom, viewY) << "the address row reaches into the web view";
  pl::SetGadgetState(GADGET_ToolsSplitter, pl::GadgetWidth(GADGET_ToolsSplitter) - 260);
  Settle();
  int width = PanelWidth();

  Prefs.ToolsPanel.Side = 1;
  RebuildToolsPanel();
  Settle();
  EXPECT_EQ(pl::GetSplitterSide(GADGET_ToolsSplitter, 0), GADGET_ToolsPanel) << "the panel moves to the left";
  EXPECT_NEAR(PanelWidth(), width, 8) << "and keeps its width";
  EXPECT_TRUE(IsOnScreen(GADGET_SourceContainer));

  PanelTool& table = *FindPanelTool("AsciiTable");
  OpenPanelTool("AsciiTable");
  ASSERT_EQ(table.ToolWindowOpen, 1);
  int window = int(table.ToolWindow);
  Prefs.ToolsPanel.AutoHide = 1;
  RebuildToolsPanel();
  Settle();
  EXPECT_FALSE(pl::IsWindow(window)) << "a rebuild closes the tool windows";
  EXPECT_EQ(table.ToolWindowOpen, 0);
  EXPECT_FALSE(MainWindow.ToolsPanelVisible) << "an auto-hiding panel collapses";
  EXPECT_TRUE(IsOnScreen(GADGET_SourceContainer));
  EXPECT_FALSE(pl::IsGadgetHidden(GADGET_ToolsPanelFake));
  EXPECT_EQ(pl::CountGadgetItems(GADGET_ToolsPanelFake), 2);
  EXPECT_EQ(pl::GetGadgetAttribute(GADGET_ToolsPanelFake, pl::PanelTabSide), pl::PanelTabsLeft);
  EXPECT_EQ(pl::GetGadgetAttribute(GADGET_ToolsPanelFake, pl::PanelTabTextAngle), 90) << "read from bottom to top";
  EXPECT_LT(pl::GadgetX(GADGET_ToolsPanelFake), pl::GadgetX(GADGET_LogSplitter)) << "the strip stands left of the editor";

  Prefs.ToolsPanel.Side = 0;
  RebuildToolsPanel();
  Settle();
  EXPECT_EQ(pl::GetGadgetAttribute(GADGET_ToolsPanelFake, pl::PanelTabSide), pl::PanelTabsRight);
  EXPECT_EQ(pl::GetGadgetAttribute(GADGET_ToolsPanelFake, pl::PanelTabTextAngle), 270);
  EXPECT_GT(pl::GadgetX(GADGET_ToolsPanelFake), pl::GadgetX(GADGET_LogSplitter) + 200);
  ExpandToolsPanel();
  Settle();
  EXPECT_EQ(pl::GetSplitterSide(GADGET_ToolsSplitter, 1), GADGET_ToolsPanel) << "collapsed, the panel moved back right";
  EXPECT_TRUE(IsOnScreen(GADGET_SourceContainer));

  Prefs.ToolsPanel.AutoHide = 0;
  UseTools({"Explorer"});
  RebuildToolsPanel();
  Settle();
  EXPECT_EQ(WebViewToolActive, 0) << "a tool taken out of the panel is destroyed";
  EXPECT_EQ(pl::CountGadgetItems(GADGET_ToolsPanel), 1);
  EXPECT_TRUE(MainWindow.ToolsPanelVisible);
  UseTools({});
  RebuildToolsPanel();
  Settle();
  EXPECT_FALSE(MainWindow.ToolsPanelVisible);
  EXPECT_TRUE(IsOnScreen(GADGET_SourceContainer));
}

TEST(ToolsPanelLayout, NoToolsAndRebuilds) {
  std::string home = NewHomeFolder("panellayout");
  ASSERT_TRUE(pl::WriteFileBytes(home + "session.prefs", "[ToolsPanel]\nActiveTools = 0\n"));
  ConnectGui();
  ConnectTools();
  EXPECT_TRUE(RunIdeScenario({"-p", home + "session.prefs"}, [&] {
    CheckLayouts();
  }));
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
}

}  // namespace
