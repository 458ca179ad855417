// The source tabs in the running IDE under a display, driven with real pointer
// and key events: four sources opened from the command line, switched by a
// click and by Ctrl+Tab / Ctrl+Shift+Tab, reordered by a drag and closed with a
// close button and a middle click, with the active source and the list order checked after each
// step; a screenshot whose pixels on the selected tab follow the selected
// gradient of the tab's back colour; and the tab bar and the editor following the
// tools panel's divider dragged both ways.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "debugger/debugger.h"
#include "editor/editor.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/process.h"
#include "shell.h"
#include "testing/ide_parts.h"
#include "tools/tools.h"
#include "sources/opensources.h"
#include "sources/sourcetabs.h"
#include "sources/tabbar/tabbar_private.h"
#include "testing/gui_test_support.h"

namespace {

void XDoTool(const std::vector<std::string>& arguments, int settle = 300) {
  pl::RunAndWait("xdotool", arguments, 10000, nullptr, {});
  Settle(settle);
}

// A point of the tab bar's canvas on the screen.
struct Point {
  int x, y;
};
Point OnScreen(int64_t x, int64_t y) {
  auto* canvas = static_cast<GtkWidget*>(pl::GadgetInnerNative(GADGET_FilesPanel));
  GtkWidget* top = gtk_widget_get_toplevel(canvas);
  int inTopX = 0, inTopY = 0, originX = 0, originY = 0;
  gtk_widget_translate_coordinates(canvas, top, int(x), int(y), &inTopX, &inTopY);
  gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
  return {originX + inTopX, originY + inTopY};
}

const TabBarItem& Tab(int index) { return *TabBarGetItem(GADGET_FilesPanel, index); }

Point TabCentre(int index) { return OnScreen(Tab(index).X + Tab(index).Width / 2, Tab(index).Y + Tab(index).Height / 2); }

void MoveTo(Point point) { XDoTool({"mousemove", std::to_string(point.x), std::to_string(point.y)}, 100); }

std::string ActiveName() { return ActiveSource ? std::filesystem::path(ActiveSource->FileName).filename().string() : ""; }

std::vector<std::string> ListOrder() {
  std::vector<std::string> names;
  for (auto& source : SourceList) names.push_back(std::filesystem::path(source->FileName).filename().string());
  return names;
}

std::vector<std::string> TabOrder() {
  std::vector<std::string> names;
  for (int64_t i = 0; i < TabBarItemCount(GADGET_FilesPanel); i++) names.push_back(Tab(int(i)).Text);
  return names;
}

// One channel of a gradient of bar colours (red in the low byte) at t.
double Channel(const TabBarHost::GradientStops& stops, double t, int shift) {
  auto value = [&](size_t i) { return double((stops[i].second >> shift) & 0xFF); };
  for (size_t i = 1; i < stops.size(); i++) {
    if (t > stops[i].first) continue;
    double f = std::max(0.0, (t - stops[i - 1].first) / (stops[i].first - stops[i - 1].first));
    return value(i - 1) + (value(i) - value(i - 1)) * f;
  }
  return value(stops.size() - 1);
}

void CheckSelectedTabPixels(const std::string& screenshot) {
  pl::RunAndWait("import", {"-window", "root", screenshot}, 10000, nullptr, {});
  int image = pl::LoadImage(-1, screenshot);
  ASSERT_NE(image, -1);
  int selected = int(TabBarGetItemIndex(GADGET_FilesPanel, TabBarSelectedPosition));
  ASSERT_GE(selected, 0);
  const TabBarItem& tab = Tab(selected);
  auto stops = TabBarFaceStops(tab.BackColor, TabBarStateSelected);
  int checked = 0;
  for (int64_t y = tab.Y + 4; y < tab.Y + tab.Height - 2; y++) {
    Point at = OnScreen(tab.X + 4, y);
    uint32_t pixel = pl::GetImagePixel(image, at.x, at.y);   // 0xAARRGGBB
    double t = (double(y - tab.Y) + 0.5) / double(tab.Height - 1);
    EXPECT_NEAR(double((pixel >> 16) & 0xFF), Channel(stops, t, 0), 4) << "red at tab row " << y - tab.Y;
    EXPECT_NEAR(double((pixel >> 8) & 0xFF), Channel(stops, t, 8), 4) << "green at tab row " << y - tab.Y;
    EXPECT_NEAR(double(pixel & 0xFF), Channel(stops, t, 16), 4) << "blue at tab row " << y - tab.Y;
    checked++;
  }
  EXPECT_GT(checked, 10);
  pl::FreeImage(image);
}

// The source area gets its size from the toolkit after the splitters' own events:
// the bar and the editor kept an older width (wider: hidden under the panel;
// narrower: a blank band beside them) until something else laid them out. At the
// start the bar was 73 pixels wider than the area.
void DraggingTheToolsDividerLaysTheSourcesOut() {
  int editor = ActiveSource->Editor;
  auto follows = [editor] {
    int width = pl::GadgetWidth(GADGET_SourceContainer);
    return pl::GadgetWidth(GADGET_FilesPanel) == width && pl::GadgetWidth(editor) == width;
  };
  EXPECT_TRUE(WaitUntil(follows, 5000)) << "before any drag: area " << pl::GadgetWidth(GADGET_SourceContainer) << ", bar "
                                        << pl::GadgetWidth(GADGET_FilesPanel) << ", editor " << pl::GadgetWidth(editor);
  int x = 0, y = 0;
  ASSERT_TRUE(pl::GadgetDesktopPosition(GADGET_ToolsSplitter, x, y));
  for (int shift : {-250, 250}) {
    int before = pl::GadgetWidth(GADGET_SourceContainer);
    auto* paned = static_cast<GtkWidget*>(pl::GadgetInnerNative(GADGET_ToolsSplitter));
    GdkWindow* handle = gtk_paned_get_handle_window(GTK_PANED(paned));
    int handleX = 0, handleY = 0;
    gdk_window_get_origin(handle, &handleX, &handleY);
    Point from{handleX + gdk_window_get_width(handle) / 2, y + pl::GadgetHeight(GADGET_ToolsSplitter) / 2};
    // One quick drag: the IDE sees the pointer's moves together, as on a busy machine.
    std::string fromX = std::to_string(from.x), toX = std::to_string(from.x + shift), atY = std::to_string(from.y);
    XDoTool({"mousemove", fromX, atY, "sleep", "0.2", "mousedown", "1", "sleep", "0.2", "mousemove", std::to_string(from.x + shift / 2),
             atY, "mousemove", toX, atY, "sleep", "0.3", "mouseup", "1"});
    EXPECT_TRUE(WaitUntil([&] { return std::abs(pl::GadgetWidth(GADGET_SourceContainer) - before - shift) < 20; }, 5000))
        << "the divider did not move: " << before << " -> " << pl::GadgetWidth(GADGET_SourceContainer);
    EXPECT_TRUE(WaitUntil(follows, 5000)) << "area " << pl::GadgetWidth(GADGET_SourceContainer) << ", bar "
                                          << pl::GadgetWidth(GADGET_FilesPanel) << ", editor " << pl::GadgetWidth(editor);
  }
}

void RunScenario(const std::string& home) {
  XDoTool({"search", "--sync", "--onlyvisible", "--name", "Mallowscript", "windowactivate", "--sync"});
  Settle(500);
  ASSERT_EQ(ListOrder(), (std::vector<std::string>{"one.mw", "two.mw", "three.mw", "four.mw"}));
  ASSERT_EQ(TabOrder(), ListOrder());
  EXPECT_EQ(ActiveName(), "four.mw");

  MoveTo(TabCentre(0));
  XDoTool({"click", "1"});
  EXPECT_EQ(ActiveName(), "one.mw");
  XDoTool({"key", "--clearmodifiers", "ctrl+Tab"});
  EXPECT_EQ(ActiveName(), "two.mw");
  XDoTool({"key", "--clearmodifiers", "ctrl+shift+Tab"});
  EXPECT_EQ(ActiveName(), "one.mw");
  XDoTool({"key", "--clearmodifiers", "ctrl+shift+Tab"});
  EXPECT_EQ(ActiveName(), "four.mw");

  // Drag the first tab past the second: it becomes the second, and stays active.
  Point from = TabCentre(0), to = OnScreen(Tab(1).X + Tab(1).Width - 4, Tab(1).Y + Tab(1).Height / 2);
  MoveTo(from);
  XDoTool({"mousedown", "1"}, 100);
  for (int step = 1; step <= 8; step++) MoveTo({from.x + (to.x - from.x) * step / 8, from.y});
  XDoTool({"mouseup", "1"});
  EXPECT_EQ(ListOrder(), (std::vector<std::string>{"two.mw", "one.mw", "three.mw", "four.mw"}));
  EXPECT_EQ(TabOrder(), ListOrder());
  EXPECT_EQ(ActiveName(), "one.mw");

  CheckSelectedTabPixels(home + "tabs.png");

  // Closing a tab that is not the active one leaves the active one active: the last
  // tab by its close button, then a modified one by a middle click, after its question.
  MoveTo(TabCentre(0));
  XDoTool({"click", "1"});
  ASSERT_EQ(ActiveName(), "two.mw");
  const TabBarItem& last = Tab(3);
  MoveTo(OnScreen(last.CloseX + 6, last.CloseY + 6));
  XDoTool({"click", "1"}, 600);
  EXPECT_EQ(ListOrder(), (std::vector<std::string>{"two.mw", "one.mw", "three.mw"}));
  EXPECT_EQ(TabOrder(), ListOrder());
  EXPECT_EQ(ActiveName(), "two.mw");
  std::vector<std::string> asked;
  auto messageBoxes = MessageBoxHook;
  MessageBoxHook = [&](const std::string&, const std::string& text, int) {
    asked.push_back(text);
    return 7;  // No: closed unsaved
  };
  SourceList[2]->Modified = 1;
  MoveTo(TabCentre(2));
  XDoTool({"click", "2"}, 600);
  MessageBoxHook = messageBoxes;
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("three.mw"), std::string::npos) << asked[0];
  EXPECT_EQ(ListOrder(), (std::vector<std::string>{"two.mw", "one.mw"}));
  EXPECT_EQ(TabOrder(), ListOrder());
  EXPECT_EQ(ActiveName(), "two.mw");

  DraggingTheToolsDividerLaysTheSourcesOut();

  // A preferences change takes the FilesPanel settings into the bar and its tabs.
  Prefs.Editor.FilesPanelMultiline = 1, Prefs.Editor.FilesPanelCloseButtons = 0, Prefs.Editor.FilesPanelNewButton = 1;
  Services.ApplyTabBarPreferences();
  Settle(300);
  int64_t attributes = TabBarOfGadget(GADGET_FilesPanel)->Attributes;
  EXPECT_TRUE(attributes & TabBarAttribute::MultiRow);
  EXPECT_FALSE(attributes & (TabBarAttribute::ListButton | TabBarAttribute::CloseButtons));
  EXPECT_TRUE(attributes & TabBarAttribute::NewTabButton);
  EXPECT_FALSE(Tab(0).Attributes & TabBarAttribute::CloseButtons);
  MoveTo(OnScreen(TabBarOfGadget(GADGET_FilesPanel)->NewTabItem.X + 4, Tab(0).Y + Tab(0).Height / 2));
  XDoTool({"click", "1"}, 600);
  EXPECT_EQ(SourceList.size(), 3u);
  EXPECT_EQ(ActiveName(), "");   // the new-tab button made a new empty source
  EXPECT_EQ(Tab(2).Text, "<New>");
}

TEST(SourceTabs, SwitchReorderAndCloseInTheRunningIde) {
  std::string home = NewHomeFolder("sourcetabs");
  for (const char* name : {"one.mw", "two.mw", "three.mw", "four.mw"}) std::ofstream(home + name) << "a = 1\n";
  ConnectIdeParts();
  EXPECT_TRUE(RunIdeScenario({"-p", home + "session.prefs", home + "one.mw", home + "two.mw", home + "three.mw", home + "four.mw"}, [&] {
    RunScenario(home);
  }));
  std::filesystem::remove_all(home);
}

}  // namespace
