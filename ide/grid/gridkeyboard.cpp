// Keys on a grid's canvas: moving the cursor cell and extending ranges, clearing
// the selected cells, and while a cell is edited moving the caret, extending the
// text selection, deleting and ending the edit (Tab, Shift+Tab, Return, Escape).
#include "grid/grid_private.h"

#include <algorithm>

namespace {

// The comparison is exact, so Shift held with Control does not count as Shift. EditingKey
// therefore tests that pair separately for the arrow keys.
bool IsShift(int modifiers) { return modifiers == GridShift; }

// Both fields at -1 mean that no run of Tabs is under way. Most other keys call this, so that a
// later Return goes down from the current cell and not from where an old run began.
void ClearTabOrigin(Grid* grid) { grid->tab_column = grid->tab_row = -1; }

bool HasTabOrigin(const Grid* grid) { return grid->tab_column >= 0 && grid->tab_row >= 0; }

// The reference points into the selections vector, so it must not be used after a call that adds
// or replaces ranges.
GridSelection& LastRange(Grid* grid) {
  if (grid->selections.empty()) grid->selections.emplace_back();
  return grid->selections.back();
}

GridSelection& NewOnlyRange(Grid* grid) {
  grid->selections.assign(1, GridSelection{});
  return grid->selections.back();
}

// Moves row_from off hidden rows, up or down, without leaving the grid: when only
// hidden rows lie that way, it goes back to the nearest shown row the other way,
// or stays where it was when every row is hidden.
void SkipHiddenRows(Grid* grid, GridSelection& range, bool up) {
  int start = range.row_from, row = start;
  while (row >= 0 && row < grid->row_count && GridIsRowHidden(grid, row)) {
    int next = up ? row - 1 : row + 1;
    // Stepping stops on the last row of the grid in that direction even if it is hidden. The test
    // after the loop recognises that case by the row still being hidden.
    if (next < 0 || next >= grid->row_count) break;
    row = next;
  }
  // Moving down in a grid of 10 rows with 8 and 9 hidden: start is 8, the loop stops at 9, and the
  // search back from 7 finds 7 if it is shown.
  if (GridIsRowHidden(grid, row) && !up) {
    for (int back = start - 1; back >= 0; --back) {
      if (!GridIsRowHidden(grid, back)) {
        row = back;
        break;
      }
    }
    if (GridIsRowHidden(grid, row)) row = start;
  }
  // A range that was one row follows its start; an extended one keeps its end.
  if (row != start && range.row_to == start) range.row_to = row;
  range.row_from = row;
}

// Scrolls by as many rows or columns as the range's end lies outside the visible part. With
// first_row 10, last_row 19 and row_to 22 the new first row is 10 + 22 - 19 = 13. The bounds
// compared are those of the last layout.
void ScrollRangeEndIntoView(Grid* grid, const GridSelection& range) {
  if (range.row_to < grid->first_row) GridSetAttribute(grid, 2, range.row_to);
  else if (range.row_to > grid->last_row) GridSetAttribute(grid, 2, grid->first_row + range.row_to - grid->last_row);
  if (range.column_to < grid->first_column) GridSetAttribute(grid, 1, range.column_to);
  else if (range.column_to > grid->last_column)
    GridSetAttribute(grid, 1, grid->first_column + range.column_to - grid->last_column);
}

// Takes the moving cell from the last range, steps it by key, brings it back into the grid and
// writes it to a range. With Shift the moving cell is the range's end and its start stays as the
// anchor; otherwise it is the start, and the result is a single cell.
void Navigate(Grid* grid, int key, int modifiers) {
  bool shift = IsShift(modifiers);
  // A copy, not a reference: NewOnlyRange below replaces the ranges before the last use of these
  // values would be possible otherwise.
  GridSelection last = LastRange(grid);
  // A range over whole rows or columns holds -1 here, which counts as the first column or row.
  int column = std::max(0, shift ? last.column_to : last.column_from);
  int row = std::max(0, shift ? last.row_to : last.row_from);
  if (!shift) NewOnlyRange(grid);
  bool isTab = key == GridKeyTab;
  switch (key) {
    case GridKeyArrowRight:
      ClearTabOrigin(grid);
      // The right arrow is held at the last column here. Tab is not, so that it can run past the
      // edge and be wrapped further down.
      if (column < grid->column_count - 1) ++column;
      break;
    case GridKeyArrowLeft: ClearTabOrigin(grid), --column; break;
    case GridKeyArrowUp: ClearTabOrigin(grid), --row; break;
    case GridKeyArrowDown:
      ClearTabOrigin(grid);
      if (row < grid->row_count - 1) ++row;
      break;
    case GridKeyTab:
      // Only the first Tab of a run records the origin. Starting at column 2, row 5, three Tabs
      // reach column 5, and Return then goes to column 2, row 6.
      if (!HasTabOrigin(grid)) grid->tab_column = column, grid->tab_row = row;
      column += shift ? -1 : 1;
      break;
    case GridKeyReturn:
      if (HasTabOrigin(grid)) {
        column = int(grid->tab_column), row = int(grid->tab_row);
        ClearTabOrigin(grid);
      }
      if (row < grid->row_count - 1) ++row;
      break;
  }
  column = std::max(0, column), row = std::max(0, row);
  // On the last row nothing can wrap, so a Tab past the edge stays in the last column. Elsewhere
  // it goes on to the next row: with 5 columns, Tab from column 4 of row 2 gives column 5, which
  // becomes column 0 of row 3. In a grid with no rows or columns the outer max keeps the indexes
  // at 0 instead of -1.
  if (row >= grid->row_count - 1) {
    row = std::max(0, grid->row_count - 1);
    if (column > grid->column_count - 1) column = std::max(0, grid->column_count - 1);
  } else if (column > grid->column_count - 1) {
    column = 0, ++row;
  }
  // Tab makes a fresh range even with Shift held, so Shift+Tab steps backwards and does not extend
  // the selection.
  GridSelection& range = isTab ? NewOnlyRange(grid) : LastRange(grid);
  if (isTab || !shift) {
    range.column_from = range.column_to = column;
    range.row_from = row;
  } else {
    range.column_to = column;
  }
  range.row_to = row;
  ScrollRangeEndIntoView(grid, range);
  if (isTab) grid->host->FocusCanvas(*grid);
  GridQueueEvent(grid, GridEditEnded, 0, 0, 0);
  // Only the up arrow looks for a shown row upwards; the other keys look downwards first.
  SkipHiddenRows(grid, range, key == GridKeyArrowUp);
  grid->redraw = true;
}

// Empties text and style runs but keeps the cell records, then reports them all in one event. The
// event is queued even when nothing was cleared, and a cell covered by two ranges is listed twice.
void ClearSelectedCells(Grid* grid) {
  if (grid->keep_on_delete) return;
  std::vector<GridColRow> cleared;
  for (const GridSelection& range : grid->selections) {
    // A start of -1 stands for all rows or columns, taken here as 0 up to the used extent.
    // Otherwise the bounds are sorted, since a range extended upwards has its end before its
    // start: from 7 to 3 clears rows 3 to 7.
    int rowFrom = range.row_from == -1 ? 0 : std::min(range.row_from, range.row_to);
    int rowTo = range.row_from == -1 ? grid->used_rows : std::max(range.row_from, range.row_to);
    int columnFrom = range.column_from == -1 ? 0 : std::min(range.column_from, range.column_to);
    int columnTo = range.column_from == -1 ? grid->used_columns : std::max(range.column_from, range.column_to);
    for (int row = rowFrom; row <= rowTo; ++row) {
      for (int column = columnFrom; column <= columnTo; ++column) {
        GridCell* cell = GridFindCell(grid, column, row);
        // Positions without a record have nothing to clear and are not reported. Check boxes and
        // custom cells are left as they are, as are locked cells.
        if (!cell || cell->locked || cell->type == GridCheckBoxCell || cell->type == GridCustomCell) continue;
        // The runs go with the text because their style_end values are positions in it.
        cell->styles.clear();
        cell->text.clear();
        cleared.push_back({column, row});
      }
    }
  }
  GridQueueEvent(grid, GridCellAction, 0, 0, GridCellsChanged, std::move(cleared));
  grid->redraw = true;
}

// --- while a cell is edited ---

bool TextChanged(Grid* grid) {
  // Needs the edited cell's position, so it has to run before FinishEdit sets that to -1.
  return GridGetCellText(grid, grid->active_column, grid->active_row) != grid->edit_start_text;
}

int TextLength(Grid* grid) {
  GridCell* cell = GridEditedCell(grid);
  return cell ? gridtext::Length(cell->text) : 0;
}

void QueueChangeOfEditedCell(Grid* grid) {
  if (TextChanged(grid)) GridQueueEvent(grid, GridCellAction, grid->active_row, grid->active_column, GridCellChanged);
}

// The common last step of Tab, Return and Escape. Once the active cell is -1, GridKeyDown sends
// the next key to Navigate instead of EditingKey, so whatever needs the edited cell must be done
// before this call.
void FinishEdit(Grid* grid) {
  grid->active_column = grid->active_row = -1;
  grid->edit_scroll = 0;
  grid->edit_selecting = false;
  GridQueueEvent(grid, GridEditEnded, 0, 0, 0);
  grid->typing_style = false;
  grid->redraw = true;
}

// Unlike Navigate, this stays in the row: at the last column, or at column 0 going backwards, the
// target is the edited cell itself.
void EndEditWithTab(Grid* grid, bool backwards) {
  int column = grid->active_column, row = grid->active_row;
  GridSelection& range = NewOnlyRange(grid);
  // Editing and tabbing may alternate within one run. The origin stays the first cell left by Tab,
  // so Return ends up under the start of the run.
  if (!HasTabOrigin(grid)) grid->tab_column = column, grid->tab_row = row;
  QueueChangeOfEditedCell(grid);
  int target = backwards ? std::max(0, column - 1) : std::min(column + 1, grid->column_count - 1);
  range.column_from = range.column_to = target;
  range.row_from = range.row_to = row;
  FinishEdit(grid);
  grid->host->FocusCanvas(*grid);
}

void EndEditWithReturn(Grid* grid) {
  int column = grid->active_column, row = grid->active_row;
  GridSelection& range = NewOnlyRange(grid);
  QueueChangeOfEditedCell(grid);
  // The change has already been queued for the edited cell; only the target moves to the origin.
  // With a run begun at column 1, row 4, Return in column 3 selects column 1, row 5.
  if (HasTabOrigin(grid)) {
    column = int(grid->tab_column), row = int(grid->tab_row);
    ClearTabOrigin(grid);
  }
  int below = row < grid->row_count - 1 ? row + 1 : row;
  range.column_from = range.column_to = column;
  range.row_from = range.row_to = below;
  SkipHiddenRows(grid, range, false);
  FinishEdit(grid);
}

// Puts the starting text back and queues no cell change, only the end of the edit.
void CancelEdit(Grid* grid) {
  GridSetCellText(grid, grid->active_column, grid->active_row, grid->edit_start_text);
  GridCell* cell = GridFindCell(grid, grid->active_column, grid->active_row);
  // The runs are restored after the text, so that they are written last and fit the text they were
  // saved with.
  if (cell && !grid->edit_start_styles.empty()) cell->styles = grid->edit_start_styles;
  FinishEdit(grid);
}

void StartTextSelection(Grid* grid) {
  // A selection under way keeps its anchor; starting again at each key press would lose what was
  // already selected.
  if (grid->edit_selecting) return;
  grid->edit_anchor = grid->edit_end = grid->caret;
  grid->edit_selecting = true;
}

// The bound the caret sits on moves to target, and the caret with it.
void MoveSelectionBound(Grid* grid, bool towardsEnd, int target) {
  // The bounds are not sorted: the caret may sit on either. From caret 5, Shift+Left twice gives
  // anchor 3 and end 5; Shift+Right then finds the end away from the caret and moves the anchor to
  // 4, so the selection shrinks. When both bounds are on the caret, moving right takes the end and
  // moving left the anchor.
  int& bound = towardsEnd ? (grid->edit_end != grid->caret ? grid->edit_anchor : grid->edit_end)
                          : (grid->edit_anchor != grid->caret ? grid->edit_end : grid->edit_anchor);
  bound = target;
  grid->caret = target;
}

void QuickChange(Grid* grid, bool queueEvent) {
  if (queueEvent) GridQueueEvent(grid, GridEditState, 0, 0, 0);
  grid->typing_style = false;
  grid->redraw = grid->redraw_quick = true;
}

bool ScrollsText(Grid* grid) {
  GridCell* cell = GridEditedCell(grid);
  return cell && GridIsScrollingType(cell->type);
}

void DeleteInEditedCell(Grid* grid, bool isBackSpace) {
  GridCell* cell = GridEditedCell(grid);
  if (!cell) return;
  // Sorted here because the anchor may lie after the end. Positions lie between characters, so s
  // to t covers the characters s up to t - 1.
  int s = std::min(grid->edit_anchor, grid->edit_end), t = std::max(grid->edit_anchor, grid->edit_end);
  int length = gridtext::Length(cell->text);
  if (s != t && (s > 0 || t > 0)) {
    GridDeleteStretch(*cell, s, t);
    GridRemoveDuplicateRuns(*cell);
    grid->caret = s;
    grid->edit_anchor = grid->edit_end = 0;
    grid->edit_selecting = false;
  } else if (isBackSpace && grid->caret > 0) {
    int caret = grid->caret;
    bool keptOne = false;
    // The index advances only when nothing is erased, as erasing moves the next run into place i.
    // Of several runs ending at the caret the first is kept.
    for (size_t i = 0; i < cell->styles.size();) {
      if (cell->styles[i].style_end == caret) {
        if (keptOne) {
          cell->styles.erase(cell->styles.begin() + i);
          continue;
        }
        keptOne = true;
      }
      ++i;
    }
    // The removed character is the one before the caret, so runs ending at the caret shrink too.
    // With runs ending at 2 and 4 and the caret at 2, the ends become 1 and 3.
    for (GridCellStyle& run : cell->styles)
      if (run.style_end >= caret) run.style_end -= 1;
    cell->text = gridtext::Slice(cell->text, 0, caret - 1) + gridtext::Slice(cell->text, caret, length);
    grid->caret -= 1;
    if (GridIsScrollingType(cell->type)) {
      // When the remaining text fits the edit rectangle, the scroll is taken back to the start, so
      // that no characters stay hidden on the left.
      if (GridCellTextWidth(grid, grid->active_column, grid->active_row) < grid->edit_right - grid->edit_left)
        grid->edit_scroll = 0;
      else GridScrollLeft(grid, 0);
    }
  } else if (!isBackSpace && grid->caret < length) {
    // Here the removed character follows the caret, so a run ending exactly at the caret keeps its
    // length: ends 2 and 4 with the caret at 2 become 2 and 3. The caret itself stays.
    int caret = grid->caret;
    for (GridCellStyle& run : cell->styles)
      if (run.style_end > caret) run.style_end -= 1;
    cell->text = gridtext::Slice(cell->text, 0, caret) + gridtext::Slice(cell->text, caret + 1, length);
  }
}

// The first three keys end the edit and leave the Tab origin to their own functions. The others,
// apart from Home and End without Shift, clear it.
void EditingKey(Grid* grid, int key, int modifiers) {
  bool shift = IsShift(modifiers);
  bool extends = shift || modifiers == (GridShift | GridControl);
  bool control = modifiers & GridControl;
  switch (key) {
    case GridKeyTab: EndEditWithTab(grid, shift); return;
    case GridKeyReturn: EndEditWithReturn(grid); return;
    case GridKeyEscape: CancelEdit(grid); return;
    case GridKeyEnd:
      if (shift) {
        ClearTabOrigin(grid);
        StartTextSelection(grid);
        MoveSelectionBound(grid, true, TextLength(grid));
        if (ScrollsText(grid)) GridScrollRight(grid, 0);
        QuickChange(grid, true);
      } else {
        grid->caret = TextLength(grid);
        grid->edit_anchor = grid->edit_end = 0, grid->edit_selecting = false;
        if (ScrollsText(grid)) GridScrollRight(grid, 0);
        grid->redraw = grid->redraw_quick = true;
      }
      return;
    case GridKeyHome:
      if (shift) {
        ClearTabOrigin(grid);
        StartTextSelection(grid);
        MoveSelectionBound(grid, false, 0);
        grid->edit_scroll = 0;
        QuickChange(grid, true);
      } else {
        grid->caret = 0;
        grid->edit_anchor = grid->edit_end = 0, grid->edit_selecting = false;
        grid->edit_scroll = 0;
        grid->redraw = grid->redraw_quick = true;
      }
      return;
    case GridKeyArrowLeft:
    case GridKeyArrowRight: {
      ClearTabOrigin(grid);
      bool right = key == GridKeyArrowRight;
      int length = TextLength(grid);
      if (extends) {
        StartTextSelection(grid);
        // Checked before moving, so that the target stays within 0 and the text length. With
        // Control the bound goes straight to that limit instead of one character on.
        bool canMove = right ? grid->caret < length : grid->caret > 0;
        if (canMove) MoveSelectionBound(grid, right, control ? (right ? length : 0) : grid->caret + (right ? 1 : -1));
      } else {
        if (right && grid->caret < length) grid->caret += 1;
        if (!right && grid->caret > 0) grid->caret -= 1;
        grid->edit_anchor = grid->edit_end = 0, grid->edit_selecting = false;
      }
      if (ScrollsText(grid)) right ? GridScrollRight(grid, 0) : GridScrollLeft(grid, 0);
      QuickChange(grid, true);
      return;
    }
    case GridKeyArrowUp:
      ClearTabOrigin(grid);
      grid->caret = 0, grid->edit_scroll = 0;
      QuickChange(grid, true);
      return;
    case GridKeyArrowDown:
      ClearTabOrigin(grid);
      grid->caret = TextLength(grid);
      if (ScrollsText(grid)) GridScrollRight(grid, 0);
      QuickChange(grid, true);
      return;
    case GridKeyBackSpace:
    case GridKeyDelete:
      ClearTabOrigin(grid);
      DeleteInEditedCell(grid, key == GridKeyBackSpace);
      QuickChange(grid, true);
      return;
    case 'a':
    case 'A':
      ClearTabOrigin(grid);
      if (modifiers == GridControl) GridSelectAllEditText(grid);
      return;
    default: ClearTabOrigin(grid); return;
  }
}

}  // namespace

// The branch is chosen once, before the key acts. A Return that ends an edit is therefore not also
// handled by Navigate, which would move the cursor a second row down.
void GridKeyDown(Grid* grid, int key, int modifiers) {
  if (grid->active_column >= 0 && grid->active_row >= 0) {
    EditingKey(grid, key, modifiers);
  } else {
    switch (key) {
      case GridKeyArrowRight: case GridKeyArrowLeft: case GridKeyArrowUp: case GridKeyArrowDown: case GridKeyTab: case GridKeyReturn:
        Navigate(grid, key, modifiers);
        break;
      case GridKeyDelete: case GridKeyBackSpace: ClearSelectedCells(grid); break;
      default: break;
    }
  }
  grid->host->FocusCanvas(*grid);
}
