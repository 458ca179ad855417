// The grid model: internal numbers and keys, cell, column and row records, column
// letters, choice lists, scroll bars and attributes, selection queries, style runs
// and measures, the event queue and its accessors.
#include "gridtest_support.h"

namespace gridtest {
namespace {

// Cells are stored under a row's internal number, and an inserted row gets a fresh one, from
// 2000001 up. Existing keys therefore stay valid, and only the order of the rows changes.
TEST_F(GridTest, CellsAreKeptUnderInternalNumbersThatInsertedRowsDoNotRename) {
  Grid* grid = Make(3, 2);
  GridSetCellText(grid, 1, 1, "b");
  EXPECT_EQ(GridCellKey(grid, 1, 1), "1x1");
  EXPECT_EQ(grid->cells.count("1x1"), 1u);
  // Row 2 lies beyond the two rows of the grid, yet its text is stored and has to take part in the
  // insertion.
  for (int row : {0, 1, 2}) GridSetCellText(grid, 0, row, "old" + std::to_string(row));
  ASSERT_TRUE(GridInsertRow(grid, 0));
  EXPECT_EQ(GridCellKey(grid, 0, 0), "0x2000001");
  EXPECT_EQ(GridGetCellText(grid, 0, 0), "");
  EXPECT_EQ(GridGetCellText(grid, 0, 1), "old0");
  EXPECT_EQ(GridGetCellText(grid, 1, 2), "b");
  EXPECT_EQ(GridGetCellText(grid, 0, 3), "old2") << "the entry beyond the last row moves too";
  // -1 appends after the last counted row, which is index 3 here, and so pushes the entry beyond
  // it on to row 4. That is why five rows are used while the grid counts four.
  ASSERT_TRUE(GridInsertRow(grid, -1));
  EXPECT_EQ(GridCellKey(grid, 0, 3), "0x2000002");
  EXPECT_EQ(GridGetRowCount(grid), 4);
  EXPECT_EQ(grid->used_rows, 5);
  EXPECT_FALSE(GridInsertRow(grid, 9)) << "beyond the last row";
}

TEST_F(GridTest, RecordsStartWithTheGridsDefaults) {
  Grid* grid = Make(4, 4);
  // The colour is set before any record exists: a missing cell reads it from the grid, and a
  // record made later starts with it.
  GridSetColor(grid, 15, 0x102030);
  EXPECT_EQ(GridGetCellBackColor(grid, 2, 2), 0x102030u) << "missing cell";
  GridSetCellText(grid, 0, 0, "abc");
  GridCell* cell = GridFindCell(grid, 0, 0);
  EXPECT_EQ(cell->back_color, 0x102030u);
  ASSERT_EQ(cell->styles.size(), 1u);
  EXPECT_EQ(cell->styles[0].style_end, 3);
  EXPECT_EQ(cell->styles[0].fontname, "Sans");
  // A change to a check box empties the text but leaves one style run ending at 0. The record is
  // changed in place, so the pointer taken above still shows it.
  GridSetCellType(grid, 0, 0, GridCheckBoxCell);
  EXPECT_EQ(cell->text, "");
  EXPECT_EQ(RunEnds(grid, 0, 0), std::vector<int>{0});
  EXPECT_EQ(GridGetCellData(grid, 0, 0), 0);
  // A colour alone creates a record without style runs, unlike text, and leaves the used area as
  // it was.
  GridSetCellBackColor(grid, 3, 3, 0xABCDEF);
  EXPECT_TRUE(GridFindCell(grid, 3, 3)->styles.empty());
  EXPECT_EQ(GridGetCellBackColor(grid, 3, 3), 0xABCDEFu);
  // Negative columns are harmless to both calls: the type reads as 0, and the text is dropped
  // without raising the used area.
  EXPECT_EQ(GridGetCellType(grid, -1, 0), 0);
  GridSetCellText(grid, -1, 0, "ignored");
  EXPECT_EQ(grid->used_columns, 1) << "the back colour does not raise the used area";
  EXPECT_EQ(grid->used_rows, 1);
}

TEST_F(GridTest, CellUserDataAndRowData) {
  Grid* grid = Make(2, 2);
  // The flag is cleared first so that the check below can tell whether storing user data asks for
  // a redraw.
  grid->redraw = false;
  // The cell lies outside the 2 by 2 grid but is stored all the same. Its indices plus 1 become
  // the used area, 6 columns and 8 rows.
  GridSetCellUserData(grid, 5, 7, 42);
  EXPECT_EQ(GridGetCellUserData(grid, 5, 7), 42);
  EXPECT_EQ(RunEnds(grid, 5, 7), std::vector<int>{0});
  EXPECT_EQ(grid->used_columns, 6);
  EXPECT_EQ(grid->used_rows, 8);
  EXPECT_FALSE(grid->redraw);
  GridSetCellText(grid, 5, 7, "x");
  GridSetCellUserData(grid, 5, 7, 43);
  EXPECT_EQ(GridGetCellText(grid, 5, 7), "x");
  EXPECT_EQ(GridGetRowData(grid, 1), 0);
  GridSetRowData(grid, 1, -100);
  EXPECT_EQ(GridGetRowData(grid, 1), -100);
  // Writing the row's data creates its record, which has to come with the default height and not
  // 0.
  EXPECT_EQ(GridFindRow(grid, 1)->size, 20);
  GridSetRowTitle(grid, 0, "Name");
  // Four characters of 7 pixels each.
  EXPECT_EQ(GridFindRow(grid, 0)->title_width, 28);
}

// Does nothing, as the test only compares its address.
void MarkCell(int, int, int, int, int, int) {}

// Data is only an address: the grid calls or shows only what it was given as such.
TEST_F(GridTest, OnlyStoredProceduresAndOwnListsAreUsed) {
  Grid* grid = Make(2, 2);
  GridSetCellType(grid, 0, 0, GridCustomCell);
  GridSetCellData(grid, 0, 0, 12345);
  EXPECT_EQ(GridCellProcedureOf(grid, 0, 0), nullptr);
  GridSetCellProcedure(grid, 0, 0, MarkCell);
  EXPECT_EQ(GridCellProcedureOf(grid, 0, 0), &MarkCell);
  // This list was not made by GridNewChoiceList for this grid, so the cell must report no list at
  // all.
  GridChoiceList foreign;
  GridSetCellChoiceList(grid, 1, 0, &foreign);
  EXPECT_EQ(GridCellChoiceList(grid, 1, 0), nullptr);
  GridChoiceList* own = GridNewChoiceList(grid);
  GridSetCellChoiceList(grid, 1, 0, own);
  EXPECT_EQ(GridCellChoiceList(grid, 1, 0), own);
}

// There is no zero digit, so each length starts where the shorter ones run out: 26 labels of one
// letter and 676 of two put AAA at 702, and 17576 of three bring the end to 18278, which has no
// label.
TEST_F(GridTest, ColumnLabels) {
  const std::pair<int, const char*> cases[] = {{0, "A"},    {25, "Z"},     {26, "AA"},    {27, "AB"},
                                               {701, "ZZ"}, {702, "AAA"}, {18277, "ZZZ"}, {18278, ""}};
  for (auto [index, label] : cases) EXPECT_EQ(GridColumnLabel(index), label) << index;
}

TEST_F(GridTest, ChoiceItemsGoBeforeAPositionOrAtTheEnd) {
  Grid* grid = Make(1, 1);
  GridChoiceList* list = GridNewChoiceList(grid);
  for (const char* text : {"a", "b", "c"}) GridAddChoiceItem(grid, list, -1, text);
  auto texts = [&] {
    std::string joined;
    for (const GridChoiceItem& item : list->items) joined += item.text;
    return joined;
  };
  GridAddChoiceItem(grid, list, 0, "0");
  EXPECT_EQ(texts(), "0abc");
  // Index 3 is the last of four items. Elsewhere an item goes before the given position, but here
  // it goes after c.
  GridAddChoiceItem(grid, list, 3, "e");
  EXPECT_EQ(texts(), "0abce") << "the position of the last item appends";
  // -1 appends, but other negative positions are refused and leave the list unchanged.
  GridAddChoiceItem(grid, list, -2, "x");
  EXPECT_EQ(texts(), "0abce");
  GridClearChoiceList(grid, list);
  EXPECT_TRUE(list->items.empty());
}

TEST_F(GridTest, ClearRowsKeepsColumnsAndOneRangeAtTheOrigin) {
  Grid* grid = Make(3, 3);
  GridSetColumnTitle(grid, 1, "Name");
  GridSetColumnWidth(grid, 2, 50, 0);
  GridSetCellText(grid, 0, 0, "x");
  // The insertion makes row 0 carry a new internal number, so the checks below can tell whether
  // clearing restores the plain numbering.
  GridInsertRow(grid, 0);
  grid->selections = {{1, 2, 1, 2}, {0, 0, 0, 0}};
  GridClearRows(grid);
  EXPECT_TRUE(grid->cells.empty());
  EXPECT_EQ(GridFindColumn(grid, 1)->title, "Name");
  EXPECT_EQ(GridGetColumnWidth(grid, 2), 50);
  ASSERT_EQ(grid->selections.size(), 1u);
  EXPECT_EQ(grid->selections[0].row_to, 0);
  EXPECT_EQ(grid->row_count, 0);
  // Row 0 is number 0 again, while the counter goes on from where it was, so a row inserted later
  // does not reuse the number handed out before.
  EXPECT_EQ(GridCellKey(grid, 0, 0), "0x0");
  EXPECT_EQ(grid->next_row_number, GridMaxRows + 1) << "the counter keeps counting";
}

TEST_F(GridTest, FittingAColumnMeasuresItsCellsAndStopsAtTheCanvas) {
  Grid* grid = Make(2, 3);
  GridSetCellText(grid, 0, 1, "abcdef");                // 42
  GridSetCellType(grid, 0, 2, GridComboCell);
  GridSetCellText(grid, 0, 2, "abc");                   // 21 + 22 for the button
  // A width of -1 asks for a fit, and the last argument is added as a margin. The combo cell wins
  // with its shorter text: 21 + 22 = 43 against 42, and 4 more make 47.
  GridSetColumnWidth(grid, 0, -1, 4);
  EXPECT_EQ(GridGetColumnWidth(grid, 0), 47);
  // At 7 pixels a character this needs 700 pixels, more than the canvas. The limit applies to the
  // measured text, and the margin comes on top of it.
  GridSetCellText(grid, 1, 0, std::string(100, 'w'));
  GridSetColumnWidth(grid, 1, -1, 4);
  EXPECT_EQ(GridGetColumnWidth(grid, 1), grid->inner_width - 2 + 4);
}

TEST_F(GridTest, ScrollBarsFollowWhatFits) {
  Grid* grid = Make(3, 5);   // 3 x 81 and 5 x 21 fit in 400 x 300
  EXPECT_EQ(grid->scroll_h, 0);
  EXPECT_EQ(grid->scroll_v, 0);
  EXPECT_EQ(grid->inner_width, 418);
  EXPECT_EQ(grid->inner_height, 318);
  // Both bars are needed here, and each takes 18 pixels, which leaves 400 by 300 of the 418 by 318
  // canvas.
  Grid* wide = Make(30, 200);
  ASSERT_NE(wide->scroll_h, 0);
  ASSERT_NE(wide->scroll_v, 0);
  // The range is the count plus the page of 10 less 1: 30 + 9 = 39 for the columns and 200 + 9 =
  // 209 for the rows.
  EXPECT_EQ(host_.ranges[wide->scroll_h], std::make_pair(39, 10));
  EXPECT_EQ(host_.ranges[wide->scroll_v], std::make_pair(209, 10));
  // Attribute 1 is the first shown column. It is held between 0 and the last column, so 1000
  // becomes 29 and -5 becomes 0.
  GridSetAttribute(wide, 1, 1000);
  EXPECT_EQ(wide->first_column, 29);
  GridSetAttribute(wide, 1, -5);
  EXPECT_EQ(wide->first_column, 0);
  GridSetAttribute(wide, 1, 4);
  // Attribute 5 removes the horizontal bar. The scrolled columns have to come back to 0 with it,
  // and its 18 pixels return to the inner height.
  GridSetAttribute(wide, 5, 1);
  EXPECT_EQ(wide->scroll_h, 0);
  EXPECT_EQ(wide->first_column, 0);
  EXPECT_EQ(wide->inner_height, 318);
  GridSetAttribute(wide, 1, 3);
  EXPECT_EQ(wide->first_column, 0) << "no bar, no scrolling";
  GridSetAttribute(wide, 5, 0);
  EXPECT_NE(wide->scroll_h, 0);
  EXPECT_EQ(wide->inner_height, 300);
  // GridIgnore leaves a value as it is, so only the width changes. The vertical bar still takes 18
  // pixels, which gives 182.
  GridResize(wide, GridIgnore, GridIgnore, 200, GridIgnore);
  EXPECT_EQ(wide->x, 0);
  EXPECT_EQ(wide->width, 200);
  EXPECT_EQ(wide->inner_width, 182);
}

TEST_F(GridTest, HidingAndShowingColumnHeaders) {
  Grid* grid = Make(3, 3);
  // Hiding takes the header's height to 0, and showing it has to bring back the default of 21,
  // since no height is passed in.
  GridSetAttribute(grid, 21, 1);
  EXPECT_EQ(grid->header_height, 0);
  GridSetAttribute(grid, 21, 0);
  EXPECT_EQ(grid->header_height, 21);
}

TEST_F(GridTest, SelectionQueriesWithWholeRowsAndColumns) {
  Grid* grid = Make(5, 5);
  // Row ends of -1 mean whole columns, and the two column ends may come in either order.
  grid->selections = {{-1, -1, 3, 1}};   // whole columns 1 to 3
  EXPECT_TRUE(GridIsCellSelected(grid, 2, 4));
  EXPECT_FALSE(GridIsCellSelected(grid, 0, 4));
  // A row counts as selected as soon as a range touches it; here only columns 1 to 3 of row 4 are
  // covered.
  EXPECT_TRUE(GridIsRowSelected(grid, 4));
  EXPECT_TRUE(GridIsColumnSelected(grid, 1));
  grid->selections = {{3, 1, -1, -1}};   // whole rows 1 to 3, ends in either order
  EXPECT_TRUE(GridIsCellSelected(grid, 4, 2));
  EXPECT_FALSE(GridIsRowSelected(grid, 0));
  EXPECT_TRUE(GridIsColumnSelected(grid, 4));
  int row, column;
  // The cursor is the range's first corner, row 3, not the smaller row. The column end of -1 is
  // read as column 0.
  GridGetCursor(grid, &row, &column);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(column, 0);
  EXPECT_FALSE(GridIsActiveCell(grid, 0, 0));
  // -1, -1 is how the grid marks that no cell is being edited, so the query for that pair is true.
  EXPECT_TRUE(GridIsActiveCell(grid, -1, -1));
  EXPECT_FALSE(GridHasActiveCell(nullptr));
}

TEST_F(GridTest, ButtonAreaIsTheRightmostPixelsOfACell) {
  Grid* grid = Make(3, 3);   // row headers 25 wide ("1" + 18 + 1 = 26 is column 0's left)
  ASSERT_EQ(grid->row_header_width, 25);
  int right = 26 + 81, top = 22, bottom = top + 21;
  // The key holds column, row, left, bottom, right and top, which gives 0x0x26x43x107x22 here.
  EXPECT_EQ(GridButtonAreaAt(grid, right - 10, top + 5),
            "0x0x26x" + std::to_string(bottom) + "x" + std::to_string(right) + "x22");
  // Thirty pixels from the right edge is past the button but still inside the cell, and gives -2;
  // a header gives -1.
  EXPECT_EQ(GridButtonAreaAt(grid, right - 30, top + 5), "-2x-2");
  EXPECT_EQ(GridButtonAreaAt(grid, 30, 5), "-1x-1");
}

TEST_F(GridTest, LayoutOfHeadersAndTheEditedCell) {
  Grid* empty = Make(3, 0);
  EXPECT_EQ(empty->row_header_width, 15) << "columns but no rows";
  GridSetAttribute(empty, 20, 1);
  GridLayout(empty);
  EXPECT_EQ(empty->shown_columns.front().start, 0) << "hidden row headers: cells start at 0";
  // Seven rows of 21 pixels make 147, just short of the height of 150, so the eighth is the one
  // that reaches it.
  Grid* grid = Make(4, 40, 418, 150);   // eight rows reach the canvas's height
  EXPECT_EQ(grid->row_header_width, 7 + 18) << "labels 1 to 8";
  // Attribute 2 is the first shown row. Index 12 carries label 13, so the header widens by one
  // digit of 7 pixels.
  GridSetAttribute(grid, 2, 12);
  GridLayout(grid);
  EXPECT_EQ(grid->row_header_width, 14 + 18) << "labels from 13 on are two digits";
  // Scrolls back to the top, so that the two cells edited next are in view.
  GridSetAttribute(grid, 2, 0);
  GridSetCellType(grid, 0, 0, GridSpillCell);
  GridSetCellText(grid, 0, 0, std::string(20, 'w'));   // 140 pixels over columns of 81
  GridSetCellText(grid, 1, 1, std::string(20, 'w'));
  GridStartEdit(grid, 0, 0);
  // The text needs 140 pixels and one column gives 81, so the edit area takes in a second column,
  // 162 in all.
  EXPECT_EQ(grid->edit_right - grid->edit_left, 2 * 81) << "a spilling cell widens over its neighbours";
  GridEndEdit(grid);
  GridStartEdit(grid, 1, 1);
  EXPECT_EQ(grid->edit_right - grid->edit_left, 81) << "a text cell keeps its width";
}

TEST_F(GridTest, StyleRunsSplitApplyAndSort) {
  Grid* grid = Make(2, 2);
  struct Case {
    // -1 leaves a property as it is, 0 clears it and 1 sets it.
    int from, to, bold, strike;
    std::vector<int> ends;
    int flagsOfSecondCharacterRun;
  } cases[] = {
      {2, 4, 1, -1, {2, 4, 6}, 0},
      {4, 2, 1, -1, {2, 4, 6}, 0},
      {0, 6, 1, -1, {6}, GridBold},
      {0, 6, 0, -1, {6}, 0},
      {0, 6, -1, 1, {6}, GridStruck},
  };
  for (const Case& c : cases) {
    // Setting the text again gives one plain run, so a case does not start with the style left by
    // the one before.
    GridSetCellText(grid, 0, 0, "abcdef");
    GridSetTextStyle(grid, 0, 0, "", -1, c.bold, -1, 1, c.strike, -1, c.from, c.to);
    EXPECT_EQ(RunEnds(grid, 0, 0), c.ends) << c.from << ".." << c.to;
    // Positions count characters from 1, so 2 is the last character of the run ending at 2. Bold
    // from 2 to 4 therefore leaves it plain and begins at position 3.
    EXPECT_EQ(GridGetCharFontFlags(grid, 2, 0, 0), c.flagsOfSecondCharacterRun);
  }
  GridSetCellText(grid, 0, 0, "abcdef");
  GridSetTextStyle(grid, 0, 0, "", -1, 1, -1, 0, -1, 0xFF, 2, 4);
  EXPECT_EQ(GridGetCharFontFlags(grid, 3, 0, 0), GridBold);
  EXPECT_EQ(GridGetCharColor(grid, 4, 0, 0), 0xFFu);
  EXPECT_EQ(GridGetCharColor(grid, 5, 0, 0), 0u);
  EXPECT_EQ(GridGetCharColor(grid, 9, 0, 0), 0u) << "beyond the text";
  // Measuring or styling bold text needs a font of its own, kept under name, size and style. Its
  // characters are 9 pixels wide against 7 for the plain ones.
  EXPECT_EQ(GridFontMap.count("Sans9B"), 1u);
  EXPECT_EQ(GridCellTextWidth(grid, 0, 0), 2 * 7 + 2 * 9 + 2 * 7);
  // Two plain characters and the first bold one make 23. Position 7 is beyond the six characters
  // and gives -1.
  EXPECT_EQ(GridTextWidthToPosition(grid, 0, 0, 3), 7 + 7 + 9);
  EXPECT_EQ(GridTextWidthToPosition(grid, 0, 0, 7), -1);
  EXPECT_EQ(GridCellLineHeight(grid, 0, 0), 10);
  EXPECT_EQ(GridCellLineHeight(grid, 1, 1), 0);
}

TEST_F(GridTest, StyleWithoutARangeSetsThePendingTypingStyle) {
  Grid* grid = Make(2, 2);
  GridSetCellText(grid, 0, 0, "abcd");
  GridSetTextStyle(grid, 0, 0, "", -1, -1, -1, 0, -1, 0x00FF00, 1, 3);
  // The edit state is set by hand: the caret at 2 lies in the green run, which ends at 3.
  grid->active_column = 0, grid->active_row = 0, grid->caret = 2;
  // -1, -1 addresses the edited cell. With neither a range nor selected text, the call changes no
  // run and only prepares the style for the next typed characters.
  GridSetTextStyle(grid, -1, -1, "Mono", -1, 1, -1, 0, -1, -1, -1, -1);
  EXPECT_TRUE(grid->typing_style);
  EXPECT_EQ(grid->typing_font_name, "Mono");
  EXPECT_EQ(grid->typing_color, 0x00FF00u) << "taken from the run at the caret";
  EXPECT_EQ(grid->typing_font_flags, GridBold);
  EXPECT_EQ(RunEnds(grid, 0, 0), (std::vector<int>{1, 3, 4}));
  // With text selected in the editor, the same kind of call styles characters 2 and 3 instead and
  // leaves the fourth plain.
  grid->edit_selecting = true, grid->edit_anchor = 1, grid->edit_end = 3;
  GridSetTextStyle(grid, -1, -1, "", -1, -1, 1, 0, -1, -1, -1, -1);
  EXPECT_EQ(GridGetCharFontFlags(grid, 2, -1, -1), GridItalic);
  EXPECT_EQ(GridGetCharFontFlags(grid, 4, -1, -1), 0);
}

TEST_F(GridTest, EventsAreTakenOldestFirstWithTheirCells) {
  Grid* grid = Make(3, 3);
  EXPECT_EQ(GridNextEvent(grid), 0);
  GridQueueEvent(grid, GridCellAction, 2, 1, GridCellChanged);
  // The event itself takes row and then column, but the entries of its cell list are column and
  // then row.
  GridQueueEvent(grid, GridCellAction, 0, 0, GridCellsChanged, {{1, 0}, {2, 1}});
  ASSERT_EQ(GridNextEvent(grid), GridCellAction);
  EXPECT_EQ(GridEventType(grid), GridCellChanged);
  EXPECT_EQ(GridEventRow(grid), 2);
  EXPECT_EQ(GridEventColumn(grid), 1);
  EXPECT_EQ(GridNextEventCell(grid), 0) << "a type-10 event has no cell list";
  ASSERT_EQ(GridNextEvent(grid), GridCellAction);
  EXPECT_EQ(GridEventType(grid), GridCellsChanged);
  // The row and column of a cell-list event come from the current entry, so they mean nothing
  // until GridNextEventCell has been called once.
  EXPECT_EQ(GridEventRow(grid), -2) << "before the first entry";
  std::vector<std::pair<int64_t, int64_t>> stepped;
  while (GridNextEventCell(grid)) stepped.emplace_back(GridEventColumn(grid), GridEventRow(grid));
  EXPECT_EQ(stepped, (std::vector<std::pair<int64_t, int64_t>>{{1, 0}, {2, 1}}));
  // Zero means that nothing is queued. The accessors go on describing the last event taken, so a
  // caller has to look at this result first.
  EXPECT_EQ(GridNextEvent(grid), 0);
  EXPECT_EQ(GridEventType(grid), GridCellsChanged) << "an empty queue leaves the current event";
}

}  // namespace
}  // namespace gridtest
