// Editing in place: typing and the runs it moves, cut, copy and paste, the end of
// an edit (forced or by the pointer), the start of an edit, the caret under a
// point, word selection, the keys of an edited cell and the text scroll.
#include "gridtest_support.h"

#include "grid/grid_private.h"

namespace gridtest {
namespace {

// Events name the row first, while the grid's functions take the column first.
constexpr QueuedEvent Changed(int64_t row, int64_t column) { return {GridCellAction, row, column, GridCellChanged}; }
constexpr QueuedEvent EditState{GridEditState, 0, 0, 0};
constexpr QueuedEvent EditEnded{GridEditEnded, 0, 0, 0};

class GridEditingTest : public GridTest {
 protected:
  // Edits (column 0, row 0) holding text, with the caret at caret.
  Grid* Editing(const std::string& text, int caret) {
    Grid* grid = Make(3, 3);
    GridSetCellText(grid, 0, 0, text);
    GridStartEdit(grid, 0, 0);
    grid->caret = caret;
    // Drops the event that starting the edit queued, so a test sees only what it causes itself.
    Drain(grid);
    return grid;
  }
  // Sends one character per byte, so the text must be ASCII.
  void Type(Grid* grid, const std::string& text) {
    for (char c : text) GridTypeCharacter(grid, uint32_t(c));
  }
};

TEST_F(GridEditingTest, TypingOnACellThatIsNotEditedReplacesItsText) {
  Grid* grid = Make(3, 3);
  GridSetCellText(grid, 1, 1, "abc");
  grid->selections = {{1, 1, 1, 1}};
  GridTypeCharacter(grid, 'x');
  EXPECT_EQ(GridGetCellText(grid, 1, 1), "x");
  // The old text is kept when typing begins the edit; Escape below restores it from there.
  EXPECT_EQ(grid->edit_start_text, "abc");
  EXPECT_EQ(Drain(grid), std::vector<QueuedEvent>{EditState});
  GridKeyDown(grid, GridKeyEscape, 0);
  EXPECT_EQ(GridGetCellText(grid, 1, 1), "abc");
  EXPECT_EQ(RunEnds(grid, 1, 1), std::vector<int>{3});
  EXPECT_EQ(Drain(grid), std::vector<QueuedEvent>{EditEnded});
}

// Both ways into an edit are tried, typing on the selected cell and GridStartEdit, and neither may
// open one or queue an event.
TEST_F(GridEditingTest, TypingIsRefusedOnCellsThatAreNotText) {
  Grid* grid = Make(3, 3);
  GridSetCellType(grid, 0, 0, GridCheckBoxCell);
  GridSetCellText(grid, 1, 0, "locked");
  GridSetCellLocked(grid, 1, 0, true);
  for (int column : {0, 1}) {
    // A selection lists its rows first and then its columns, so this selects one cell in row 0.
    grid->selections = {{0, 0, column, column}};
    GridTypeCharacter(grid, 'x');
    EXPECT_FALSE(GridHasActiveCell(grid));
  }
  GridStartEdit(grid, 0, 0);
  GridStartEdit(grid, 1, 0);
  EXPECT_FALSE(GridHasActiveCell(grid));
  EXPECT_TRUE(Drain(grid).empty());
}

TEST_F(GridEditingTest, TypedCharactersJoinTheRunTheyFollow) {
  Grid* grid = Editing("abcd", 2);
  // Leaves a bold run ending at 2 and a plain one ending at 4, with the caret on the border
  // between them.
  GridSetTextStyle(grid, 0, 0, "", -1, 1, -1, 0, -1, -1, 0, 2);
  GridTypeCharacter(grid, 'x');
  EXPECT_EQ(GridGetCellText(grid, 0, 0), "abxcd");
  // The x goes to the bold run, the one of the character before the caret: end 2 becomes 3, and
  // the plain run behind it moves from 4 to 5.
  EXPECT_EQ(RunEnds(grid, 0, 0), (std::vector<int>{3, 5}));
  EXPECT_EQ(GridGetCharFontFlags(grid, 3, 0, 0), GridBold);
  // Typing over the selected "bx" takes two characters and adds one, so the ends 3 and 5 become 2
  // and 4.
  grid->edit_selecting = true, grid->edit_anchor = 1, grid->edit_end = 3;
  GridTypeCharacter(grid, 'y');
  EXPECT_EQ(GridGetCellText(grid, 0, 0), "aycd");
  EXPECT_EQ(grid->caret, 2);
  EXPECT_EQ(RunEnds(grid, 0, 0), (std::vector<int>{2, 4}));
}

TEST_F(GridEditingTest, ThePendingTypingStyleGoesToTheNextCharacterOnly) {
  Grid* grid = Editing("ab", 2);
  // Without a range or a selection the style stays pending until a character is typed.
  GridSetTextStyle(grid, -1, -1, "", -1, 1, -1, 0, -1, 0xFF, -1, -1);
  Type(grid, "cd");
  EXPECT_EQ(RunEnds(grid, 0, 0), (std::vector<int>{2, 4})) << "d joins the run that c began";
  EXPECT_EQ(GridGetCharFontFlags(grid, 3, 0, 0), GridBold);
  EXPECT_EQ(GridGetCharColor(grid, 4, 0, 0), 0xFFu);
  // Position 2 asks for the b before the caret, which the pending style must not touch.
  EXPECT_EQ(GridGetCharFontFlags(grid, 2, 0, 0), 0);
  EXPECT_FALSE(grid->typing_style);
}

TEST_F(GridEditingTest, CutCopyAndPaste) {
  Grid* grid = Editing("abcd", 0);
  GridSetTextStyle(grid, 0, 0, "", -1, 1, -1, 0, -1, -1, 1, 3);   // runs 1, 3, 4: bc bold
  grid->edit_selecting = true, grid->edit_anchor = 1, grid->edit_end = 3;
  GridCopyEditSelection(grid);
  EXPECT_EQ(host_.clipboard, "bc");
  GridCutEditSelection(grid);
  EXPECT_EQ(GridGetCellText(grid, 0, 0), "ad");
  EXPECT_EQ(grid->caret, 1);
  // Cutting 1 to 3 leaves the end at 1 alone, drops the run ending at 3 and moves the last from 4
  // to 2.
  EXPECT_EQ(RunEnds(grid, 0, 0), (std::vector<int>{1, 2})) << "the run inside bc is gone";
  GridCopyEditSelection(grid);
  // Copying without a selection replaces the clipboard with empty text and does not keep "bc".
  EXPECT_EQ(host_.clipboard, "") << "nothing selected";
  host_.clipboard = "12";
  GridSetCellText(grid, 0, 0, "abcd");
  grid->caret = 2;
  GridPasteIntoEdit(grid);
  EXPECT_EQ(GridGetCellText(grid, 0, 0), "ab12cd");
  EXPECT_EQ(grid->caret, 4);
  // Setting the text left a single run ending at 4, and the two pasted characters extend it to 6.
  EXPECT_EQ(RunEnds(grid, 0, 0), std::vector<int>{6});
  // Cutting and pasting queue nothing themselves; a change is reported when the edit ends.
  EXPECT_TRUE(Drain(grid).empty());
}

TEST_F(GridEditingTest, PastingIntoAnEditedCellWithoutARecordMakesOne) {
  Grid* grid = Make(2, 2);
  // The active cell is set by hand because GridStartEdit would make the record that this test
  // needs absent.
  grid->active_column = 1, grid->active_row = 1;
  host_.clipboard = "line1\nline2";
  GridPasteIntoEdit(grid);
  EXPECT_EQ(GridGetCellText(grid, 1, 1), "line1\nline2");
  // The line break counts as a character: 5 + 1 + 5.
  EXPECT_EQ(RunEnds(grid, 1, 1), std::vector<int>{11});
}

TEST_F(GridEditingTest, EndEditReportsAChangeOnlyWhenTheTextDiffers) {
  Grid* grid = Editing("abc", 3);
  GridEndEdit(grid);
  EXPECT_FALSE(GridHasActiveCell(grid));
  EXPECT_TRUE(Drain(grid).empty());
  GridStartEdit(grid, 0, 0);
  Type(grid, "d");
  Drain(grid);
  GridEndEdit(grid);
  // Ending from code queues only the change. The keys in EndingKeysQueueTheChangeBeforeTheEnd
  // queue EditEnded as well.
  EXPECT_EQ(Drain(grid), std::vector<QueuedEvent>{Changed(0, 0)});
}

// The pointer resting on the edited cell keeps the edit only on the mouse path:
// code that ends an edit before it refills the grid must not find it still going.
TEST_F(GridEditingTest, EndEditFromCodeIgnoresThePointer) {
  Grid* grid = Editing("abc", 3);
  // The layout sets the edit box that the pointer is then placed in the middle of.
  GridLayout(grid);
  host_.pointerX = (grid->edit_left + grid->edit_right) / 2;
  host_.pointerY = (grid->edit_top + grid->edit_bottom) / 2;
  // With false the pointer counts, and as it rests on the edited cell the edit goes on. The call
  // without the argument ends it all the same.
  GridEndEdit(grid, false);
  EXPECT_TRUE(GridHasActiveCell(grid));
  GridEndEdit(grid);
  EXPECT_FALSE(GridHasActiveCell(grid));
}

TEST_F(GridEditingTest, StartingAnEmptyCellWithoutARecord) {
  Grid* grid = Make(3, 3);
  GridSetCellText(grid, 0, 0, "styled");
  GridSetTextStyle(grid, 0, 0, "", -1, 1, -1, 0, -1, -1, 0, 2);
  // This first edit leaves two styled runs behind as the saved state, which the later edit of an
  // empty cell must not pick up.
  GridStartEdit(grid, 0, 0);
  GridKeyDown(grid, GridKeyEscape, 0);
  GridStartEdit(grid, 2, 2);
  GridCell* cell = GridFindCell(grid, 2, 2);
  ASSERT_NE(cell, nullptr);
  // An empty cell still gets one run, ending at 0, so that typed characters have a style to join.
  EXPECT_EQ(RunEnds(grid, 2, 2), std::vector<int>{0});
  EXPECT_EQ(cell->styles[0].fontname, "Sans");
  EXPECT_EQ(Drain(grid).back(), EditState);
  Type(grid, "q");
  GridKeyDown(grid, GridKeyEscape, 0);
  EXPECT_EQ(GridGetCellText(grid, 2, 2), "");
  EXPECT_EQ(RunEnds(grid, 2, 2), std::vector<int>{0}) << "no runs of the earlier edit come back";
}

TEST_F(GridEditingTest, StartingBeyondTheVisibleColumnsScrollsOneStep) {
  Grid* grid = Make(20, 3);
  // Makes sure that two columns past the last one shown still lies within the 20.
  ASSERT_LT(grid->last_column, 10);
  GridStartEdit(grid, grid->last_column + 2, 0);
  // The view moves by a single column, although the cell starts two beyond the last one shown.
  EXPECT_EQ(grid->first_column, 1);
}

TEST_F(GridEditingTest, CaretPositionUnderAPoint) {
  Grid* grid = Editing("abcdef", 0);   // 7 pixels a character
  int left = grid->edit_left;
  EXPECT_EQ(GridPositionFromX(grid, -1, -1, left + 14 - 3, 0), 2) << "up to 3 pixels left of a boundary";
  EXPECT_EQ(GridPositionFromX(grid, -1, -1, left + 14 - 4, 0), 1);
  // The text is 42 pixels wide; points beyond either end give the nearest end, 6 or 0.
  EXPECT_EQ(GridPositionFromX(grid, -1, -1, left + 200, 0), 6);
  EXPECT_EQ(GridPositionFromX(grid, -1, -1, left - 10, 0), 0);
}

TEST_F(GridEditingTest, DoubleClickInsideTheEditSelectsAWord) {
  Grid* grid = Editing("hello word", 0);
  GridLayout(grid);
  int y = grid->edit_top + 5;
  // The offset is 51 pixels: the o at position 7 covers 49 to 56. The word runs from 6, after the
  // space, to the end at 10.
  GridSelectWordAt(grid, grid->edit_left + 7 * 7 + 2, y);   // on the second letter of "word"
  EXPECT_EQ(grid->edit_anchor, 6);
  EXPECT_EQ(grid->edit_end, 10);
  GridSetCellText(grid, 0, 0, "nospaces");
  GridSelectWordAt(grid, grid->edit_left + 10, y);
  // Without a space on either side the whole text is the word.
  EXPECT_EQ(grid->edit_anchor, 0);
  EXPECT_EQ(grid->edit_end, 8);
}

TEST_F(GridEditingTest, KeysWhileEditing) {
  Grid* grid = Editing("abcdefg", 5);
  for (int i = 0; i < 3; ++i) GridKeyDown(grid, GridKeyArrowLeft, GridShift);
  EXPECT_EQ(grid->caret, 2);
  // Taken as minimum and maximum because the test does not fix which end is the anchor.
  EXPECT_EQ(std::min(grid->edit_anchor, grid->edit_end), 2);
  EXPECT_EQ(std::max(grid->edit_anchor, grid->edit_end), 5);
  GridKeyDown(grid, GridKeyArrowRight, GridShift);
  EXPECT_EQ(std::min(grid->edit_anchor, grid->edit_end), 3);
  EXPECT_EQ(std::max(grid->edit_anchor, grid->edit_end), 5);
  // Selects "cde" by setting the fields; the shifted arrows above have already turned selecting
  // on.
  grid->edit_anchor = 2, grid->edit_end = 5, grid->caret = 2;
  GridKeyDown(grid, GridKeyBackSpace, 0);
  EXPECT_EQ(GridGetCellText(grid, 0, 0), "abfg");
  EXPECT_EQ(grid->caret, 2);
  GridKeyDown(grid, GridKeyEnd, 0);
  GridKeyDown(grid, GridKeyBackSpace, 0);
  EXPECT_EQ(GridGetCellText(grid, 0, 0), "abf");
  GridKeyDown(grid, GridKeyHome, 0);
  GridKeyDown(grid, GridKeyDelete, 0);
  EXPECT_EQ(GridGetCellText(grid, 0, 0), "bf");
  GridKeyDown(grid, GridKeyEnd, GridShift);
  EXPECT_TRUE(grid->edit_selecting);
  EXPECT_EQ(grid->caret, 2);
  GridKeyDown(grid, GridKeyArrowRight, GridShift | GridControl);
  // At the end of the text the caret has nowhere further to go, also with Control held.
  EXPECT_EQ(grid->caret, 2);
}

TEST_F(GridEditingTest, BackSpaceKeepsOneOfTheRunsEndingAtTheCaret) {
  Grid* grid = Editing("abcd", 2);
  GridSetTextStyle(grid, 0, 0, "", -1, 1, -1, 0, -1, -1, 1, 2);   // runs 1, 2, 4
  GridKeyDown(grid, GridKeyBackSpace, 0);
  EXPECT_EQ(GridGetCellText(grid, 0, 0), "acd");
  // Deleting b empties the bold run, whose end drops from 2 to 1. It stays beside the run already
  // ending at 1, so the style at the caret is not lost.
  EXPECT_EQ(RunEnds(grid, 0, 0), (std::vector<int>{1, 1, 3}));
  GridKeyDown(grid, GridKeyBackSpace, 0);
  EXPECT_EQ(GridGetCellText(grid, 0, 0), "cd");
  // Two runs end at the caret when a is deleted. One goes and the other stays, empty, with its end
  // at 0.
  EXPECT_EQ(RunEnds(grid, 0, 0), (std::vector<int>{0, 2}));
}

TEST_F(GridEditingTest, EndingKeysQueueTheChangeBeforeTheEnd) {
  // Tab moves right, Shift+Tab left, Return down, and Escape stays. Changed is expected only when
  // the text differs at the end: not for Return without typing, and not for Escape, which puts the
  // old text back.
  struct Case {
    int key, modifiers;
    std::string typed;
    std::vector<QueuedEvent> events;
    int cursorColumn, cursorRow;
  } cases[] = {
      {GridKeyTab, 0, "x", {Changed(1, 1), EditEnded}, 2, 1},
      {GridKeyTab, GridShift, "x", {Changed(1, 1), EditEnded}, 0, 1},
      {GridKeyReturn, 0, "", {EditEnded}, 1, 2},
      {GridKeyReturn, 0, "x", {Changed(1, 1), EditEnded}, 1, 2},
      {GridKeyEscape, 0, "x", {EditEnded}, 1, 1},
  };
  for (const Case& c : cases) {
    Grid* grid = Make(3, 4);
    GridSetCellText(grid, 1, 1, "abc");
    grid->selections = {{1, 1, 1, 1}};
    GridStartEdit(grid, 1, 1);
    grid->caret = 3;
    Type(grid, c.typed);
    // Removes what starting and typing queued, so the list compared holds only the key's own
    // events.
    Drain(grid);
    GridKeyDown(grid, c.key, c.modifiers);
    EXPECT_EQ(Drain(grid), c.events) << c.key << "/" << c.modifiers << " after '" << c.typed << "'";
    int row, column;
    GridGetCursor(grid, &row, &column);
    EXPECT_EQ(column, c.cursorColumn);
    EXPECT_EQ(row, c.cursorRow);
    EXPECT_FALSE(GridHasActiveCell(grid));
  }
}

TEST_F(GridEditingTest, EscapeRestoresTextAndRunsExactly) {
  Grid* grid = Make(2, 2);
  GridSetCellText(grid, 0, 0, "abcdef");
  // Gives runs ending at 2, 4 and 6, so the edit at the end of the text works on a cell with
  // several styles.
  GridSetTextStyle(grid, 0, 0, "", -1, 1, -1, 0, -1, 0x0000FF, 2, 4);
  // A copy, because the edit changes the cell's own runs.
  std::vector<GridCellStyle> before = GridFindCell(grid, 0, 0)->styles;
  GridStartEdit(grid, 0, 0);
  grid->caret = 6;
  Type(grid, "gh");
  GridKeyDown(grid, GridKeyBackSpace, 0);
  GridKeyDown(grid, GridKeyEscape, 0);
  EXPECT_EQ(GridGetCellText(grid, 0, 0), "abcdef");
  std::vector<GridCellStyle>& after = GridFindCell(grid, 0, 0)->styles;
  // The sizes must agree before the loop indexes both lists.
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].style_end, before[i].style_end);
    EXPECT_EQ(after[i].fontflags, before[i].fontflags);
    EXPECT_EQ(after[i].color, before[i].color);
  }
}

TEST_F(GridEditingTest, AWideComboTextScrollsUnderTheCaret) {
  Grid* grid = Make(2, 2);
  GridSetCellType(grid, 0, 0, GridComboCell);
  GridSetCellText(grid, 0, 0, std::string(20, 'a'));   // 140 pixels in a box of 81 - 22
  GridStartEdit(grid, 0, 0);
  grid->caret = 0;
  int box = grid->edit_right - grid->edit_left;
  // The 22 pixels are taken off the 81 of the box, which leaves room for eight characters of 7
  // pixels.
  ASSERT_EQ(box, 59);
  for (int i = 0; i < 9; ++i) GridKeyDown(grid, GridKeyArrowRight, 0);
  // Nine characters are 63 pixels, more than the 59 of the box. The scroll counts characters: with
  // 2 hidden the caret stands at 63 - 14 = 49.
  EXPECT_EQ(grid->edit_scroll, 2) << "the caret reached the right edge";
  int shownCaret = GridTextWidthToPosition(grid, 0, 0, grid->caret) -
                   GridTextWidthToPosition(grid, 0, 0, int(grid->edit_scroll));
  EXPECT_LT(shownCaret, box);
  for (int i = 0; i < 9; ++i) GridKeyDown(grid, GridKeyArrowLeft, 0);
  EXPECT_EQ(grid->caret, 0);
  // Going back to the start must also bring back the characters hidden on the left.
  EXPECT_EQ(grid->edit_scroll, 0);
}

}  // namespace
}  // namespace gridtest
