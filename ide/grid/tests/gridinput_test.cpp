// Keys and the mouse outside editing: cursor moves with the Tab origin and hidden
// rows, clearing cells with one type-11 event, the hit test, presses and their
// event sequences, double clicks, check boxes, spin cells, resizing, the right
// button, the wheel, drag scrolling and the drop-down list's model side.
#include "gridtest_support.h"

namespace gridtest {
namespace {

// Drives a grid through its key, pointer and timer entry points and checks the cursor, selections,
// cell contents and queued events that result. Press and Cursor wrap the steps that recur; a test
// that must look between the stages of a press sends the canvas events itself. Two presses on one
// pixel make a double click when host_.now moves by 100 between them, so tests step that clock by
// 1000 between presses meant to stand alone. Draining the queue before a step limits the next
// check to that step's events.
class GridInputTest : public GridTest {
 protected:
  // Sends down, up and click in that order at the cell's centre. The clock does not move here, so
  // a second Press on the same cell needs host_.now stepped by the caller to set the time between
  // the two.
  void Press(Grid* grid, int column, int row, int modifiers = 0) {
    int x, y;
    CellCentre(grid, column, row, x, y);
    GridCanvasInput(grid, GridInput::LeftDown, x, y, 0, modifiers);
    GridCanvasInput(grid, GridInput::LeftUp, x, y, 0, modifiers);
    GridCanvasInput(grid, GridInput::LeftClick, x, y, 0, modifiers);
  }
  // Returns the column first, to match the column-then-row order of the cell calls, although
  // GridGetCursor fills in the row first.
  std::pair<int, int> Cursor(Grid* grid) {
    int row, column;
    GridGetCursor(grid, &row, &column);
    return {column, row};
  }
};

TEST_F(GridInputTest, TabWrapsAndReturnGoesBackToWhereTheTabsBegan) {
  Grid* grid = Make(3, 6);
  // A range is written row from, row to, column from, column to, so this is the single cell in
  // column 1, row 4.
  grid->selections = {{4, 4, 1, 1}};
  GridKeyDown(grid, GridKeyTab, 0);
  GridKeyDown(grid, GridKeyTab, 0);
  EXPECT_EQ(Cursor(grid), std::make_pair(0, 5)) << "past the last column: the next row";
  // Return lands in column 1, where the first Tab started, and not in column 0, where the second
  // Tab ended.
  GridKeyDown(grid, GridKeyReturn, 0);
  EXPECT_EQ(Cursor(grid), std::make_pair(1, 5));
  // Column 2, row 5 is the last cell of the grid, so Tab has no next row to wrap to.
  grid->selections = {{5, 5, 2, 2}};
  GridKeyDown(grid, GridKeyTab, 0);
  EXPECT_EQ(Cursor(grid), std::make_pair(2, 5)) << "the last row keeps the last column";
  GridKeyDown(grid, GridKeyTab, GridShift);
  EXPECT_EQ(Cursor(grid), std::make_pair(1, 5));
}

TEST_F(GridInputTest, ShiftExtendsTheRangeAndArrowsCollapseIt) {
  Grid* grid = Make(3, 6);
  grid->selections = {{2, 2, 1, 1}};
  GridKeyDown(grid, GridKeyArrowDown, GridShift);
  EXPECT_TRUE(GridIsCellSelected(grid, 1, 2));
  EXPECT_TRUE(GridIsCellSelected(grid, 1, 3));
  // The plain arrow counts from the range's first corner: row 2 plus 1 is 3. Counting from the
  // extended end would give row 4.
  GridKeyDown(grid, GridKeyArrowDown, 0);
  EXPECT_EQ(Cursor(grid), std::make_pair(1, 3));
  EXPECT_FALSE(GridIsCellSelected(grid, 1, 2));
  // Each of the two arrow keys queues an edit-ended event, even though no edit was open.
  EXPECT_EQ(Drain(grid), (std::vector<QueuedEvent>{{GridEditEnded, 0, 0, 0}, {GridEditEnded, 0, 0, 0}}));
}

TEST_F(GridInputTest, ArrowsPassOverHiddenRowsWithoutLeavingTheGrid) {
  Grid* grid = Make(2, 6);
  for (int row : {0, 1, 3}) GridSetRowHidden(grid, row, true);
  // Row 3 is hidden, so one Down takes the cursor from row 2 to row 4.
  grid->selections = {{2, 2, 0, 0}};
  GridKeyDown(grid, GridKeyArrowDown, 0);
  EXPECT_EQ(Cursor(grid).second, 4);
  grid->selections = {{2, 2, 0, 0}};
  GridKeyDown(grid, GridKeyArrowUp, 0);
  EXPECT_EQ(Cursor(grid).second, 0) << "up stops at row 0 even when it is hidden";
  GridSetRowHidden(grid, 5, true);
  grid->selections = {{4, 4, 0, 0}};
  GridKeyDown(grid, GridKeyArrowDown, 0);
  EXPECT_EQ(Cursor(grid).second, 4) << "only hidden rows below: the cursor stays in the grid";
  // Return closes an edit and then steps down, and that step has to obey the same limit: row 5 is
  // hidden, so the cursor stays on row 4.
  GridStartEdit(grid, 0, 4);
  GridKeyDown(grid, GridKeyReturn, 0);
  EXPECT_EQ(Cursor(grid).second, 4);
}

TEST_F(GridInputTest, DeleteClearsTheSelectedCellsInOneEvent) {
  Grid* grid = Make(3, 4);
  for (int row = 0; row < 4; ++row) GridSetCellText(grid, 1, row, "v" + std::to_string(row));
  // Rows 1 and 2 are the exceptions in the selected column. A locked cell keeps its text and a
  // check box keeps its data, and neither may appear in the event's cell list.
  GridSetCellLocked(grid, 1, 1, true);
  GridSetCellType(grid, 1, 2, GridCheckBoxCell);
  GridSetCellData(grid, 1, 2, 1);
  GridSetCellText(grid, 0, 0, "other");
  // Row ends of -1 select the whole of column 1, which leaves the text in column 0 outside the
  // range.
  grid->selections = {{-1, -1, 1, 1}};
  GridKeyDown(grid, GridKeyDelete, 0);
  EXPECT_EQ(GridGetCellText(grid, 1, 0), "");
  EXPECT_EQ(GridGetCellText(grid, 1, 1), "v1");
  EXPECT_EQ(GridGetCellData(grid, 1, 2), 1);
  EXPECT_EQ(GridGetCellText(grid, 0, 0), "other");
  // The event has to be taken before its cells can be read; each GridNextEventCell then moves the
  // event's column and row to the next entry and gives zero after the last.
  ASSERT_EQ(GridNextEvent(grid), GridCellAction);
  ASSERT_EQ(GridEventType(grid), GridCellsChanged);
  std::vector<std::pair<int64_t, int64_t>> cleared;
  while (GridNextEventCell(grid)) cleared.emplace_back(GridEventColumn(grid), GridEventRow(grid));
  EXPECT_EQ(cleared, (std::vector<std::pair<int64_t, int64_t>>{{1, 0}, {1, 3}}));
  GridSetCellText(grid, 1, 0, "kept");
  // With attribute 24 at 1, the key leaves the text of the selected cells alone.
  GridSetAttribute(grid, 24, 1);
  GridKeyDown(grid, GridKeyBackSpace, 0);
  EXPECT_EQ(GridGetCellText(grid, 1, 0), "kept");
}

// A key reads column, row, left edge and top edge, joined by x. -1 stands for a header and -2 for
// a point outside the cells.
TEST_F(GridInputTest, HitTestKeys) {
  Grid* grid = Make(3, 3);   // columns from x 26, 81 wide; rows from y 22, 21 high
  // In the last case x 30 lies within column 0, but y 300 is below the rows, so both indices are
  // -2. The edges are then where the cells end: 26 + 3 * 81 = 269 and 22 + 3 * 21 = 85.
  const std::tuple<int, int, std::string> cases[] = {
      {5, 5, "-1x-1x0x0"},      {5, 30, "-1x0x0x22"},  {26, 30, "-1x0x0x22"},  // x = width + 1 is the row header
      {30, 5, "0x-1x26x0"},     {107, 30, "0x0x26x22"},                       // a grid line belongs to the left
      {108, 30, "1x0x107x22"},  {30, 300, "-2x-2x269x85"},
  };
  for (const auto& [x, y, key] : cases) EXPECT_EQ(GridCellAtPosition(grid, x, y), key) << x << "," << y;
}

TEST_F(GridInputTest, APressEndsTheEditAndQueuesItsEvents) {
  Grid* grid = Make(3, 3);
  int x, y;
  CellCentre(grid, 1, 1, x, y);
  GridCanvasInput(grid, GridInput::LeftDown, x, y, 0, 0);
  // A queued event lists the row before the column, the reverse of the cell calls. The edit-ended
  // event comes first here although nothing was being edited.
  EXPECT_EQ(Drain(grid), (std::vector<QueuedEvent>{{GridEditEnded, 0, 0, 0}, {GridCellAction, 1, 1, GridLeftPress}}));
  GridCanvasInput(grid, GridInput::LeftUp, x, y, 0, 0);
  GridStartEdit(grid, 1, 1);
  GridTypeCharacter(grid, 'z');
  Drain(grid);
  // Without this step the next press, on the same pixel as the first, could count as a double
  // click.
  host_.now += 1000;
  GridCanvasInput(grid, GridInput::LeftDown, x, y, 0, 0);
  EXPECT_EQ(Drain(grid), (std::vector<QueuedEvent>{{GridEditState, 0, 0, 0}, {GridCellAction, 1, 1, GridLeftPress}}))
      << "a press inside the edited cell places the caret";
  EXPECT_TRUE(GridHasActiveCell(grid));
  GridCanvasInput(grid, GridInput::LeftUp, x, y, 0, 0);
  Drain(grid);
  int ox, oy;
  CellCentre(grid, 0, 2, ox, oy);
  host_.now += 1000;
  GridCanvasInput(grid, GridInput::LeftDown, ox, oy, 0, 0);
  // The typed character is reported as a change of the old cell, row 1, column 1, before the edit
  // ends, and the press on the new cell comes last.
  EXPECT_EQ(Drain(grid), (std::vector<QueuedEvent>{{GridCellAction, 1, 1, GridCellChanged},
                                                   {GridEditEnded, 0, 0, 0},
                                                   {GridCellAction, 2, 0, GridLeftPress}}));
  EXPECT_FALSE(GridHasActiveCell(grid));
}

TEST_F(GridInputTest, SelectionByPressesOnCellsAndHeaders) {
  Grid* grid = Make(4, 4);
  Press(grid, 1, 1);
  host_.now += 1000;
  int x, y;
  CellCentre(grid, 3, 3, x, y);
  // The rows end at 22 + 4 * 21 = 106, so y 300 hits no cell, and the earlier selection has to
  // survive.
  GridCanvasInput(grid, GridInput::LeftDown, x, 300, 0, 0);   // below the last row
  GridCanvasInput(grid, GridInput::LeftUp, x, 300, 0, 0);
  EXPECT_EQ(Cursor(grid), std::make_pair(1, 1));
  host_.now += 1000;
  GridCanvasInput(grid, GridInput::LeftDown, x, 5, 0, 0);   // header of column 3
  GridCanvasInput(grid, GridInput::LeftUp, x, 5, 0, 0);
  EXPECT_TRUE(GridIsCellSelected(grid, 3, 0));
  EXPECT_TRUE(GridIsCellSelected(grid, 3, 3));
  EXPECT_FALSE(GridIsCellSelected(grid, 2, 0));
  host_.now += 1000;
  // Control adds a range beside the selected column instead of replacing it, hence two ranges
  // afterwards.
  Press(grid, 0, 0, GridControl);
  EXPECT_EQ(grid->selections.size(), 2u);
  EXPECT_TRUE(GridIsCellSelected(grid, 3, 2));
  EXPECT_TRUE(GridIsCellSelected(grid, 0, 0));
}

TEST_F(GridInputTest, DragSelectionStretchesTheLastRange) {
  Grid* grid = Make(4, 4);
  int x0, y0, x1, y1;
  CellCentre(grid, 0, 0, x0, y0);
  CellCentre(grid, 2, 3, x1, y1);
  GridCanvasInput(grid, GridInput::LeftDown, x0, y0, 0, 0);
  // The move alters only the far corner of the range. The cursor stays at the pressed cell, which
  // is the corner the drag is anchored to.
  GridCanvasInput(grid, GridInput::MouseMove, x1, y1, 0, 0);
  GridCanvasInput(grid, GridInput::LeftUp, x1, y1, 0, 0);
  EXPECT_TRUE(GridIsCellSelected(grid, 2, 3));
  EXPECT_TRUE(GridIsCellSelected(grid, 1, 2));
  EXPECT_EQ(Cursor(grid), std::make_pair(0, 0));
  EXPECT_TRUE(grid->press_key.empty());
}

TEST_F(GridInputTest, DoubleClicks) {
  Grid* grid = Make(3, 3);
  GridSetCellText(grid, 0, 0, "abcdef");
  GridSetCellType(grid, 1, 0, GridCheckBoxCell);
  int x, y;
  CellCentre(grid, 0, 0, x, y);
  // Column 0 starts at 26 and two characters take 14 pixels, so one pixel more falls just past the
  // second character and puts the caret at 2.
  int atCharacter2 = 26 + 14 + 1;
  Press(grid, 0, 0);
  Drain(grid);
  host_.now += 100;
  GridCanvasInput(grid, GridInput::LeftDown, atCharacter2, y, 0, 0);
  EXPECT_FALSE(GridHasActiveCell(grid)) << "the two presses must be on one pixel";
  GridCanvasInput(grid, GridInput::LeftUp, atCharacter2, y, 0, 0);
  host_.now += 100;
  // This press matches the previous one in both place and time, so it opens the edit, and the
  // caret comes from its x position.
  GridCanvasInput(grid, GridInput::LeftDown, atCharacter2, y, 0, 0);
  ASSERT_TRUE(GridIsActiveCell(grid, 0, 0));
  EXPECT_EQ(grid->caret, 2);
  GridCanvasInput(grid, GridInput::LeftUp, atCharacter2, y, 0, 0);
  GridEndEdit(grid);
  Drain(grid);
  host_.now += 1000;
  CellCentre(grid, 1, 0, x, y);
  Press(grid, 1, 0);
  host_.now += 100;
  // The second press still toggles the box, taking its data from 0 to 1 and back to 0. The double
  // click is reported as well, but no edit opens on a check box.
  Press(grid, 1, 0);
  EXPECT_EQ(GridGetCellData(grid, 1, 0), 0) << "toggled twice";
  std::vector<QueuedEvent> events = Drain(grid);
  EXPECT_NE(std::find(events.begin(), events.end(), QueuedEvent{GridCellAction, 0, 1, GridDoubleClick}), events.end());
  EXPECT_FALSE(GridHasActiveCell(grid));
  host_.now += 1000;
  // A double click below the rows is reported with -2 for row and column and must not open an
  // edit.
  GridCanvasInput(grid, GridInput::LeftDown, x, 300, 0, 0);
  host_.now += 100;
  GridCanvasInput(grid, GridInput::LeftDown, x, 300, 0, 0);
  events = Drain(grid);
  EXPECT_NE(std::find(events.begin(), events.end(), QueuedEvent{GridCellAction, -2, -2, GridDoubleClick}), events.end());
  EXPECT_FALSE(GridHasActiveCell(grid));
}

TEST_F(GridInputTest, CheckBoxAndSpinCells) {
  Grid* grid = Make(3, 3);
  GridSetCellType(grid, 0, 1, GridCheckBoxCell);
  GridSetCellType(grid, 1, 1, GridSpinCell);
  GridSetCellText(grid, 1, 1, "7");
  Press(grid, 0, 1);
  EXPECT_EQ(GridGetCellData(grid, 0, 1), 1);
  std::vector<QueuedEvent> events = Drain(grid);
  EXPECT_NE(std::find(events.begin(), events.end(), QueuedEvent{GridCellAction, 1, 0, GridCellChanged}), events.end());
  // The spans give the cells' pixel edges, so the layout is brought up to date before they are
  // read.
  GridLayout(grid);
  const GridSpan& column = grid->shown_columns[1];
  const GridSpan& row = grid->shown_rows[1];
  host_.now += 1000;
  // Near the cell's right edge, the upper part of a spin cell counts up and the lower part counts
  // down, so 7 becomes 8 and then 7 again.
  GridCanvasInput(grid, GridInput::LeftDown, column.end - 8, row.start + 3, 0, 0);
  EXPECT_EQ(GridGetCellText(grid, 1, 1), "8");
  host_.now += 1000;
  GridCanvasInput(grid, GridInput::LeftDown, column.end - 8, row.end - 3, 0, 0);
  EXPECT_EQ(GridGetCellText(grid, 1, 1), "7");
  // A locked spin cell ignores the same press that raised it before.
  GridSetCellLocked(grid, 1, 1, true);
  host_.now += 1000;
  GridCanvasInput(grid, GridInput::LeftDown, column.end - 8, row.start + 3, 0, 0);
  EXPECT_EQ(GridGetCellText(grid, 1, 1), "7");
}

TEST_F(GridInputTest, ResizingAColumnStaysWithinOneAndTheCanvas) {
  Grid* grid = Make(3, 3);
  int border = grid->shown_columns[0].end;
  // Two pixels left of the border is near enough to take hold of column 0 before a button is
  // pressed.
  GridCanvasInput(grid, GridInput::MouseMove, border - 2, 10, 0, 0);
  EXPECT_EQ(grid->resize_column, 0);
  EXPECT_EQ(grid->cursor_shape, 7);
  GridCanvasInput(grid, GridInput::LeftDown, border - 2, 10, 0, 0);
  // The pointer is left of the column's own start, which would make the width negative; it stops
  // at 1.
  GridCanvasInput(grid, GridInput::MouseMove, 0, 10, 0, 0);
  EXPECT_EQ(GridGetColumnWidth(grid, 0), 1);
  // The upper limit keeps the column's right border on the canvas: with an inner width of 418 and
  // a start of 26, that is 418 - 2 - 26 = 390.
  GridCanvasInput(grid, GridInput::MouseMove, 5000, 10, 0, 0);
  EXPECT_EQ(GridGetColumnWidth(grid, 0), grid->inner_width - 2 - grid->shown_columns[0].start);
  GridCanvasInput(grid, GridInput::Wheel, 0, 0, -1, 0);
  // The header press, row -1 and column 0, has to be the last event, so neither the moves nor the
  // wheel may queue anything after it.
  EXPECT_TRUE(Drain(grid).back() == (QueuedEvent{GridCellAction, -1, 0, GridLeftPress})) << "no wheel while resizing";
  GridCanvasInput(grid, GridInput::LeftUp, 5000, 10, 0, 0);
  EXPECT_FALSE(grid->resizing);
}

TEST_F(GridInputTest, RightPressSelectsAnUnselectedCellOnly) {
  Grid* grid = Make(4, 4);
  // The range covers rows 0 to 2 and columns 0 to 2. The first press falls inside and keeps it;
  // the second, at 3, 3, falls outside and replaces it.
  grid->selections = {{0, 2, 0, 2}};
  int x, y;
  CellCentre(grid, 1, 1, x, y);
  GridCanvasInput(grid, GridInput::RightDown, x, y, 0, 0);
  EXPECT_TRUE(GridIsCellSelected(grid, 2, 2));
  CellCentre(grid, 3, 3, x, y);
  GridCanvasInput(grid, GridInput::RightDown, x, y, 0, 0);
  EXPECT_FALSE(GridIsCellSelected(grid, 2, 2));
  EXPECT_EQ(Cursor(grid), std::make_pair(3, 3));
  EXPECT_EQ(Drain(grid), (std::vector<QueuedEvent>{{GridCellAction, 1, 1, GridRightPress},
                                                   {GridCellAction, 3, 3, GridRightPress}}));
}

TEST_F(GridInputTest, WheelAndDragScrolling) {
  Grid* grid = Make(3, 100);
  // One notch moves three rows. The two notches back ask for six, and the first row stops at 0.
  GridCanvasInput(grid, GridInput::Wheel, 0, 0, -1, 0);
  EXPECT_EQ(grid->first_row, 3);
  GridCanvasInput(grid, GridInput::Wheel, 0, 0, 1, 0);
  GridCanvasInput(grid, GridInput::Wheel, 0, 0, 1, 0);
  EXPECT_EQ(grid->first_row, 0);
  Drain(grid);
  int x, y;
  CellCentre(grid, 0, 0, x, y);
  GridCanvasInput(grid, GridInput::LeftDown, x, y, 0, 0);
  Drain(grid);
  // With the pointer below the canvas, each tick scrolls one row and takes the end of the
  // selection along, from row 0 to row 3.
  for (int tick = 0; tick < 3; ++tick) GridDragTimerTick(grid, x, grid->inner_height + 5, true);
  EXPECT_EQ(grid->first_row, 3);
  EXPECT_EQ(grid->selections.back().row_to, 3);
  EXPECT_EQ(Drain(grid).size(), 3u) << "one scroll event a tick";
  GridCanvasInput(grid, GridInput::LeftUp, x, y, 0, 0);
  GridDragTimerTick(grid, x, grid->inner_height + 5, true);
  EXPECT_EQ(grid->first_row, 3) << "released: no more scrolling";
}

TEST_F(GridInputTest, TheCaretBlinksOnlyWhileEditing) {
  Grid* grid = Make(2, 2);
  // The same two ticks run before and after the edit starts, so the edit alone accounts for the
  // caret's change.
  GridDragTimerTick(grid, 0, 0, true);
  GridCaretTimerTick(grid);
  EXPECT_TRUE(grid->caret_visible);
  GridStartEdit(grid, 0, 0);
  GridDragTimerTick(grid, 0, 0, true);
  GridCaretTimerTick(grid);
  EXPECT_FALSE(grid->caret_visible);
  EXPECT_TRUE(grid->redraw_quick);
}

TEST_F(GridInputTest, DropDownListOpensOnItsButtonAndSetsTheChoice) {
  Grid* grid = Make(3, 3);
  GridChoiceList* list = GridNewChoiceList(grid);
  GridAddChoiceItem(grid, list, -1, "first");
  GridAddChoiceItem(grid, list, -1, "second");
  GridSetCellType(grid, 1, 1, GridDropDownCell);
  GridSetCellChoiceList(grid, 1, 1, list);
  // A value other than 0 is needed to show that a choice also overwrites the cell's user data.
  GridSetCellUserData(grid, 1, 1, 9);
  GridLayout(grid);
  int x = grid->shown_columns[1].end - 5, y = grid->shown_rows[1].start + 5;
  GridCanvasInput(grid, GridInput::LeftDown, x, y, 0, 0);
  GridCanvasInput(grid, GridInput::LeftUp, x, y, 0, 0);
  ASSERT_TRUE(grid->popup_open);
  EXPECT_EQ(grid->popup_list, list);
  Drain(grid);
  GridChoosePopupEntry(grid, 1);
  EXPECT_EQ(GridGetCellText(grid, 1, 1), "second");
  EXPECT_EQ(GridGetCellUserData(grid, 1, 1), 0);
  EXPECT_EQ(Drain(grid), (std::vector<QueuedEvent>{{GridCellAction, 1, 1, GridCellChanged}}));
  EXPECT_FALSE(grid->popup_open);
  host_.now += 1000;
  GridCanvasInput(grid, GridInput::LeftDown, x, y, 0, 0);   // opens again
  GridCanvasInput(grid, GridInput::LeftUp, x, y, 0, 0);
  host_.now += 1000;
  GridCanvasInput(grid, GridInput::LeftDown, x, y, 0, 0);   // a click on the open list's button closes it
  GridCanvasInput(grid, GridInput::LeftUp, x, y, 0, 0);
  EXPECT_FALSE(grid->popup_open);
  // The closing press must not open the list again: two openings for three presses.
  EXPECT_EQ(host_.popupsOpened, 2);
  GridSetCellLocked(grid, 1, 1, true);
  Drain(grid);
  // The popup fields are set by hand, so the choice reaches a cell that is already locked. It has
  // to change no text and queue no event.
  grid->popup_column = 1, grid->popup_row = 1, grid->popup_open = true;
  GridChoosePopupEntry(grid, 0);
  EXPECT_EQ(GridGetCellText(grid, 1, 1), "second");
  EXPECT_TRUE(Drain(grid).empty());
}

TEST_F(GridInputTest, AKeyPressIsReportedWithTheCursorAsTheKeyLeftIt) {
  Grid* grid = Make(3, 3);
  GridCanvasInput(grid, GridInput::KeyDown, 0, 0, GridKeyArrowRight, 0);
  // The key event carries row 0, column 1, where the arrow has moved the cursor, and not the
  // column 0 it started from.
  EXPECT_EQ(Drain(grid), (std::vector<QueuedEvent>{{GridEditEnded, 0, 0, 0}, {GridKeyPressed, 0, 1, GridKeyArrowRight}}));
  GridCanvasInput(grid, GridInput::Character, 0, 0, 7, 0);
  EXPECT_FALSE(GridHasActiveCell(grid)) << "control characters insert nothing";
}

}  // namespace
}  // namespace gridtest
