// The tab bar on a real canvas under Xvfb: the selected tab's face shows the
// selected gradient computed from its back colour, and a burst of operations
// queues one redraw request in the platform's event queue.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gui/app.h"
#include "platform/gui/drawing.h"
#include "platform/gui/events.h"
#include "platform/gui/windows.h"
#include "platform/system/clock.h"
#include "tabbar_private.h"
#include "tabbargadget.h"

namespace {

// Runs two tests against one window and one bar that the suite opens once, so the second test
// starts with the tabs and colours the first left behind. Operations only queue a redraw request;
// layout and drawing happen while events are pumped. Each check of pixels or tab state therefore
// has to follow a stretch of event pumping.
constexpr int TestWindow = 7, TestBar = 70;

void Settle(int milliseconds) {
  int64_t deadline = pl::ElapsedMilliseconds() + milliseconds;
  while (pl::ElapsedMilliseconds() < deadline) pl::WaitEvent(20);
}

// A bar colour (red in the low byte) at a place of a gradient, as one channel.
double Channel(const TabBarHost::GradientStops& stops, double t, int shift) {
  // The shift picks the channel of a stop's colour: 0 red, 8 green, 16 blue.
  auto value = [&](size_t i) { return double((stops[i].second >> shift) & 0xFF); };
  // Stops must ascend. Between 0x40 at 0.0 and 0x30 at 0.5, t = 0.25 gives 0x38; outside the stops
  // the end colour holds.
  if (t <= stops.front().first) return value(0);
  for (size_t i = 1; i < stops.size(); i++) {
    if (t > stops[i].first) continue;
    double f = (t - stops[i - 1].first) / (stops[i].first - stops[i - 1].first);
    return value(i - 1) + (value(i) - value(i - 1)) * f;
  }
  return value(stops.size() - 1);
}

class TabBarGuiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(pl::InitGui());
    TabBarStartUp();
    TabBarLoadSystemColors();
    pl::OpenWindow(TestWindow, 0, 0, 500, 120, "Tab bar", pl::WindowTitleBar);
    // Height 0 is enough, because the first layout sizes the canvas across.
    TabBarGadget(TestBar, 0, 0, 500, 0, TabBarAttribute::CloseButtons, TestWindow);
    for (const char* text : {"one.mw", "two.mw", "three.mw"}) TabBarAddItem(TestBar, -1, text, 0, 0);
    Settle(300);
  }
  static void TearDownTestSuite() {
    pl::CloseWindow(TestWindow);
    TabBarShutDown();
  }
};

TEST_F(TabBarGuiTest, SelectedTabShowsTheSelectedGradientOfItsBackColour) {
  int64_t projectColour = 173 + 171 * 256 + 213 * 65536;
  TabBarSetItemColor(TestBar, 1, 2, projectColour);
  TabBarSetState(TestBar, 1);
  Settle(300);
  const TabBarItem& tab = *TabBarGetItem(TestBar, 1);
  ASSERT_EQ(tab.State, TabBarStateSelected);
  ASSERT_GT(tab.Height, 10);
  auto stops = TabBarFaceStops(tab.BackColor, TabBarStateSelected);
  ASSERT_TRUE(pl::StartDrawingCanvas(TestBar));
  int x = int(tab.X + 4);
  for (int64_t y = tab.Y + 4; y < std::min<int64_t>(tab.Y + tab.Height - 1, pl::OutputHeight() - 1); y++) {
    // The half samples the pixel's centre, as a fraction of the face's height.
    double t = (double(y - tab.Y) + 0.5) / double(tab.Height - 1);
    // Red sits in bits 16-23 here but in bits 0-7 of a bar colour, so the shifts below run
    // opposite ways.
    uint32_t pixel = pl::Point(x, int(y));   // 0xAARRGGBB
    EXPECT_NEAR(double((pixel >> 16) & 0xFF), Channel(stops, t, 0), 3) << "red at y " << y;
    EXPECT_NEAR(double((pixel >> 8) & 0xFF), Channel(stops, t, 8), 3) << "green at y " << y;
    EXPECT_NEAR(double(pixel & 0xFF), Channel(stops, t, 16), 3) << "blue at y " << y;
  }
  pl::StopDrawing();
}

TEST_F(TabBarGuiTest, ABurstOfOperationsQueuesOneRedrawRequest) {
  for (int i = 0; i < 100; i++) TabBarSetItemText(TestBar, i % 3, "tab " + std::to_string(i));
  int requests = 0;
  int64_t deadline = pl::ElapsedMilliseconds() + 300;
  while (pl::ElapsedMilliseconds() < deadline) {
    pl::Event event = pl::WaitEvent(20);
    if (event.gadget == TestBar && event.type == TabBarEvent::RedrawRequest) requests++;
  }
  EXPECT_EQ(requests, 1);
  // Zero shows that the request was also handled, so a later operation can queue again.
  EXPECT_EQ(TabBarOfGadget(TestBar)->RedrawPending, 0);
}

}  // namespace
