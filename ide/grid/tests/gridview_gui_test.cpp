// The grid on a real window under Xvfb, driven with the X pointer and keyboard:
// typing into a cell and leaving it with Tab (the change before the end), typing
// into the next one and cancelling with Escape (text and runs back, no change);
// and the timers and bindings of windows that hold several grids.
#include "griddemo.h"

#include "platform/gui/app.h"
#include "platform/gui/events.h"
#include "platform/gui/fonts.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "platform/system/clock.h"
#include "platform/system/process.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Tests put real or direct input into a demo window's grid, then check the grid's state and the
// events it queued. Input sent through xdotool has no effect until Run lets the event loop handle
// it, so a Run follows such input. Run also moves the grid's events into taken_, which the tests
// clear before a step and search after it. A condition given to Run only ends the wait early; the
// assertions after it decide whether the step worked.
struct Taken {
  int kind;
  int64_t row, column, type;
  bool operator==(const Taken&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Taken& e) {
  return out << "{" << e.kind << ", r" << e.row << ", c" << e.column << ", t" << e.type << "}";
}

class GridViewTest : public ::testing::Test {
 protected:
  // The demo window is made active so that typed keys go to it, and half a second of events is
  // handled before the first input.
  void SetUp() override {
    ASSERT_TRUE(pl::InitGui()) << "no display";
    demo_ = OpenGridDemo(60, 60);
    ASSERT_NE(demo_.grid, nullptr);
    pl::SetActiveWindow(demo_.window);
    Run(500);
  }
  void TearDown() override {
    if (demo_.grid) CloseGridDemo(demo_);
  }
  // Runs the event loop, taking the grid's events as the designer would.
  void Run(int milliseconds, const std::function<bool()>& done = nullptr) {
    int64_t deadline = pl::ElapsedMilliseconds() + milliseconds;
    while (pl::ElapsedMilliseconds() < deadline) {
      // Short waits let the deadline and the condition be looked at again even when no event
      // arrives.
      pl::WaitEvent(20);
      // GridNextEvent gives 0 once the queue is empty. The row, column and type getters describe
      // the event just taken, so they are read before the next call.
      while (int kind = GridNextEvent(demo_.grid))
        taken_.push_back({kind, GridEventRow(demo_.grid), GridEventColumn(demo_.grid), GridEventType(demo_.grid)});
      // Tested after the queue is drained, so the events that belong to the awaited state are
      // already in taken_. Without a condition the full time passes.
      if (done && done()) return;
    }
  }
  bool Sent(int key) {
    return std::any_of(taken_.begin(), taken_.end(), [&](const Taken& e) { return e.kind == GridKeyPressed && e.type == key; });
  }
  // Runs a separate program, with the script split into arguments: "type --delay 30 hi" becomes
  // four. When it returns, the input has been sent, but the grid has not yet handled it.
  void Xdotool(const std::string& script) {
    pl::Process tool;
    ASSERT_TRUE(tool.Start("xdotool", pl::SplitArguments(script)));
    tool.Wait(10000);
  }
  // Adds the middle of the cell's spans to the canvas's desktop position: a canvas at x = 100 and
  // a span from 40 to 120 give 180. The cell must be in view, since otherwise nothing is added and
  // the click lands on the canvas's edge.
  void ClickCell(int column, int row) {
    GridLayout(demo_.grid);
    int x, y;
    ASSERT_TRUE(pl::GadgetDesktopPosition(int(demo_.grid->canvas), x, y));
    for (const GridSpan& span : demo_.grid->shown_columns)
      if (span.index == column) x += (span.start + span.end) / 2;
    for (const GridSpan& span : demo_.grid->shown_rows)
      if (span.index == row) y += (span.start + span.end) / 2;
    Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
  }

  GridDemo demo_;
  std::vector<Taken> taken_;
};

TEST_F(GridViewTest, TypeTabTypeEscape) {
  Grid* grid = demo_.grid;
  ClickCell(1, 0);
  // Also waits for the button's release, so that typing does not begin in the middle of the click.
  Run(2000, [&] { return GridIsCellSelected(grid, 1, 0) && !grid->button_down; });
  ASSERT_TRUE(GridIsCellSelected(grid, 1, 0));
  taken_.clear();
  Xdotool("type --delay 30 hi");
  Xdotool("key Tab");
  // The Tab event is the last of the three expected, so once it is there the change and the end
  // must be too.
  Run(3000, [&] { return Sent(GridKeyTab); });
  EXPECT_EQ(GridGetCellText(grid, 1, 0), "hi");
  // Grid calls take the column first, but events hold the row first: cell (1, 0) appears here as
  // 0, 1.
  auto change = std::find(taken_.begin(), taken_.end(), Taken{GridCellAction, 0, 1, GridCellChanged});
  ASSERT_NE(change, taken_.end()) << "no change event";
  // Guards the two reads past the change event below.
  ASSERT_GE(std::distance(change, taken_.end()), 3);
  EXPECT_EQ(*(change + 1), (Taken{GridEditEnded, 0, 0, 0})) << "the change comes before the end";
  // Tab reports column 2, the cell it moved to, not the one it left. The next text is therefore
  // typed without another click.
  EXPECT_EQ(*(change + 2), (Taken{GridKeyPressed, 0, 2, GridKeyTab}));

  // A copy, not a reference, because typing changes the cell's own runs.
  std::vector<GridCellStyle> before = GridFindCell(grid, 2, 0)->styles;
  taken_.clear();
  Xdotool("type --delay 30 xyz");
  // The cell's text already shows what is typed while the edit is still open, so Escape has
  // something to take back.
  Run(2000, [&] { return GridGetCellText(grid, 2, 0) == "xyz"; });
  EXPECT_EQ(GridGetCellText(grid, 2, 0), "xyz");
  Xdotool("key Escape");
  Run(3000, [&] { return Sent(GridKeyEscape); });
  EXPECT_EQ(GridGetCellText(grid, 2, 0), "struck");
  std::vector<GridCellStyle>& after = GridFindCell(grid, 2, 0)->styles;
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].style_end, before[i].style_end);
    EXPECT_EQ(after[i].fontflags, before[i].fontflags);
  }
  EXPECT_EQ(std::count_if(taken_.begin(), taken_.end(), [](const Taken& e) { return e.kind == GridCellAction; }), 0)
      << "Escape queues no change";
  EXPECT_NE(std::find(taken_.begin(), taken_.end(), Taken{GridEditEnded, 0, 0, 0}), taken_.end());
  EXPECT_FALSE(GridHasActiveCell(grid));
}

TEST_F(GridViewTest, ADropDownListOpensUnderItsCellAndTakesAChoice) {
  Grid* grid = demo_.grid;
  GridLayout(grid);
  int canvasX, canvasY;
  ASSERT_TRUE(pl::GadgetDesktopPosition(int(grid->canvas), canvasX, canvasY));
  // Positions in the shown lists equal the cell's column and row only while the grid is not
  // scrolled.
  const GridSpan& column = grid->shown_columns[1];
  const GridSpan& row = grid->shown_rows[2];
  // Eight pixels in from the cell's right edge lies on the drop-down button.
  int buttonX = canvasX + column.end - 8, buttonY = canvasY + (row.start + row.end) / 2;
  Xdotool("mousemove " + std::to_string(buttonX) + " " + std::to_string(buttonY) + " click 1");
  Run(3000, [&] { return pl::IsWindowVisible(int(grid->popup_window)); });
  ASSERT_TRUE(grid->popup_open);
  Run(300);
  int popupX, popupY;
  ASSERT_TRUE(pl::GadgetDesktopPosition(int(grid->popup_canvas), popupX, popupY));
  EXPECT_EQ(popupX, canvasX + column.start);
  EXPECT_EQ(popupY, canvasY + row.end);
  taken_.clear();
  // Entries are 17 pixels high: 2 * 17 + 8 = 42 is the middle of the third one, which covers 34 to
  // 50.
  Xdotool("mousemove " + std::to_string(popupX + 20) + " " + std::to_string(popupY + 2 * 17 + 8) + " click 1");
  Run(3000, [&] { return !grid->popup_open; });
  EXPECT_EQ(GridGetCellText(grid, 1, 2), "Blue");
  EXPECT_NE(std::find(taken_.begin(), taken_.end(), Taken{GridCellAction, 2, 1, GridCellChanged}), taken_.end());
  EXPECT_FALSE(pl::IsWindowVisible(int(grid->popup_window)));
}

TEST_F(GridViewTest, ALongListGetsAScrollBar) {
  Grid* grid = demo_.grid;
  GridChoiceList* list = GridNewChoiceList(grid);
  for (int i = 0; i < 12; ++i) GridAddChoiceItem(grid, list, -1, "Choice " + std::to_string(i));
  GridSetCellChoiceList(grid, 1, 3, list);
  GridLayout(grid);
  // The release is handed straight to the grid, with canvas coordinates, so no pointer has to
  // move.
  GridCanvasInput(grid, GridInput::LeftUp, grid->shown_columns[1].end - 8, grid->shown_rows[3].start + 5, 0, 0);
  Run(300);
  ASSERT_TRUE(grid->popup_open);
  ASSERT_NE(grid->popup_scroll, 0) << "12 entries of 17 pixels exceed 200";
  EXPECT_EQ(pl::GetGadgetAttribute(int(grid->popup_scroll), pl::AttributeMaximum), 2);
  GridClosePopup(grid, false);
  EXPECT_EQ(grid->popup_scroll, 0);
  // The list stays attached to the cell while it is emptied and refilled, so the next opening
  // shows the new entries. Eleven of them take 11 * 17 = 187 pixels, under the limit of 200, where
  // twelve took 204.
  GridClearChoiceList(grid, list);
  for (int i = 0; i < 11; ++i) GridAddChoiceItem(grid, list, -1, "Choice " + std::to_string(i));
  GridCanvasInput(grid, GridInput::LeftUp, grid->shown_columns[1].end - 8, grid->shown_rows[3].start + 5, 0, 0);
  Run(300);
  EXPECT_TRUE(grid->popup_open);
  EXPECT_EQ(grid->popup_scroll, 0) << "11 entries fit";
}

// Counts the caret's flips over a while.
int CaretFlips(Grid* grid, int milliseconds) {
  int flips = 0;
  bool last = grid->caret_visible;
  int64_t deadline = pl::ElapsedMilliseconds() + milliseconds;
  while (pl::ElapsedMilliseconds() < deadline) {
    // Waits of 10 ms are far shorter than a blink phase, so two flips cannot pass unseen between
    // two looks.
    pl::WaitEvent(10);
    if (grid->caret_visible != last) ++flips, last = grid->caret_visible;
  }
  return flips;
}

TEST_F(GridViewTest, EachWindowsTimersDriveItsOwnGridsAndOutliveAFreedOne) {
  int other = pl::OpenWindow(-1, 620, 60, 300, 200, "Second", pl::WindowTitleBar);
  ASSERT_NE(other, -1);
  Grid* first = GridCreate(0, 0, 140, 200, other, 2, 3, 20, 60, "Sans", 10, 0, -1, 0);
  Grid* second = GridCreate(150, 0, 140, 200, other, 2, 3, 20, 60, "Sans", 10, 0, -1, 0);
  // Freed before any edit starts: the second grid must keep both its blinking and the font of the
  // same name and size.
  GridFree(first);
  EXPECT_TRUE(pl::IsFont(int(second->font))) << "the shared header font stays loaded";
  GridStartEdit(second, 0, 0);
  // Edits are open in both windows, so a timer of the wrong window would show in the count. In
  // 2200 ms one flip per 500 ms gives about 4, and a second timer driving the same grid would give
  // about 8.
  GridStartEdit(demo_.grid, 1, 5);
  pl::SetActiveWindow(demo_.window);
  int flips = CaretFlips(second, 2200);
  EXPECT_GE(flips, 3) << "the grid left in the window still blinks";
  EXPECT_LE(flips, 5) << "one flip per 500 ms, not one per window";
  // The grid is freed while its window still exists; the demo's own grid is left to TearDown.
  GridFree(second);
  pl::CloseWindow(other);
}

}  // namespace
