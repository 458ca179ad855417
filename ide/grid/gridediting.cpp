// Editing a cell in place: starting an edit, typing (which starts one on the
// cursor cell), cut, copy and paste through the host's clipboard, the end of an
// edit, the caret position under a point, the sideways text scroll of cells that
// keep their size, and the word selection of a double click.
#include "grid/grid_private.h"

#include <algorithm>

namespace {

// Anchor and end can lie in either order, depending on the direction of the selection; Lo and Hi
// give the ordered pair that Slice and GridDeleteStretch need.
int Lo(const Grid* grid) { return std::min(grid->edit_anchor, grid->edit_end); }
int Hi(const Grid* grid) { return std::max(grid->edit_anchor, grid->edit_end); }

// Both indexes are -1 when no edit is running; GridEndEdit sets them so.
bool IsEditing(const Grid* grid) { return grid->active_column >= 0 && grid->active_row >= 0; }

bool IsNeverEditedAsText(int type) {
  return type == GridCheckBoxCell || type == GridDropDownCell || type == GridCustomCell || type == GridSpinCell;
}

void ClearTextSelection(Grid* grid) {
  grid->edit_anchor = grid->edit_end = 0;
  grid->edit_selecting = false;
}

GridCellStyle DefaultRun(Grid* grid, int end) { return {end, grid->font_name, grid->font_size, 0, grid->text_color}; }

// One run ending at 0: a single run keeps its style, several give way to the default.
void CollapseRuns(Grid* grid, GridCell& cell) {
  // An empty list is replaced too, so front() has an element on the next line.
  if (cell.styles.size() != 1) cell.styles.assign(1, DefaultRun(grid, 0));
  cell.styles.front().style_end = 0;
}

// The start of editing scrolls at most one step each way to bring the cell in;
// typing tests the bounds against the counts, an explicit start against the last line.
void ScrollOneStepTowards(Grid* grid, int column, int row, bool isTyping) {
  bool columnBeyond = column > grid->last_column &&
                      (isTyping ? column < grid->column_count : column != grid->column_count - 1);
  if (columnBeyond) {
    GridSetAttribute(grid, 1, grid->first_column + 1);
    GridDraw(grid, true);
  }
  // A row already scrolls when it is last_row itself, a column only when it lies past last_column.
  bool rowBeyond = row >= grid->last_row && (isTyping ? row < grid->row_count : row != grid->row_count - 1);
  if (rowBeyond) {
    GridSetAttribute(grid, 2, grid->first_row + 1);
    GridDraw(grid, true);
  }
}

int Width(Grid* grid, int position) {
  return GridTextWidthToPosition(grid, grid->active_column, grid->active_row, position);
}

int EditedTextWidth(Grid* grid) { return GridCellTextWidth(grid, grid->active_column, grid->active_row); }

}  // namespace

GridCell* GridEditedCell(Grid* grid) {
  // Null does not mean that no edit is running: the cell under edit may lack a record, and typing
  // and pasting then create it.
  return IsEditing(grid) ? GridFindCell(grid, grid->active_column, grid->active_row) : nullptr;
}

bool GridIsScrollingType(int type) { return type == GridTextCell || type == GridComboCell || type == GridSpinCell; }

void GridDeleteStretch(GridCell& cell, int lo, int hi) {
  // Lo and hi are character positions, and the caller passes them in order. Deleting 2 to 7 with
  // runs ending at 3, 6 and 10 gives ends 2, 2 and 5: ends inside the stretch fall to lo, later
  // ones move back by its length.
  cell.text = gridtext::Slice(cell.text, 0, lo) + gridtext::Slice(cell.text, hi, gridtext::Length(cell.text));
  for (GridCellStyle& run : cell.styles) {
    if (run.style_end >= lo && run.style_end <= hi) run.style_end = lo;
    else if (run.style_end > hi) run.style_end -= hi - lo;
  }
}

// A run that ends where the one before it ends covers no characters. The first of such runs stays.
// Equal ends must be neighbors, which holds while the runs are in rising order.
void GridRemoveDuplicateRuns(GridCell& cell) {
  for (size_t i = 1; i < cell.styles.size();) {
    // After erasing, the next run has moved into slot i, so i must not advance.
    if (cell.styles[i].style_end == cell.styles[i - 1].style_end) cell.styles.erase(cell.styles.begin() + i);
    else ++i;
  }
}

// Keeps the caret inside the right edge of the box. Nothing happens while the whole text is
// narrower than the box or the caret is more than k pixels from that edge.
void GridScrollRight(Grid* grid, int k) {
  int box = grid->edit_right - grid->edit_left;
  if (EditedTextWidth(grid) < box) return;
  if (Width(grid, grid->caret) - Width(grid, int(grid->edit_scroll)) < box - k) return;
  int caretX = Width(grid, grid->caret);
  // GridPositionFromX starts counting at edit_scroll, so it must be 0 for a search over the whole
  // text. With 10-pixel characters, a box of 100 and the caret at 250, the point at 150 gives
  // position 15 and a scroll of 16; the caret then shows at 90.
  grid->edit_scroll = 0;
  grid->edit_scroll = GridPositionFromX(grid, -1, -1, grid->edit_left + caretX - box, grid->edit_top + 1) + 1;
}

void GridScrollLeft(Grid* grid, int j) {
  int box = grid->edit_right - grid->edit_left;
  if (EditedTextWidth(grid) < box) return;
  // Acts only when the caret is within j pixels of the first shown character, or left of it.
  if (Width(grid, grid->caret) - Width(grid, int(grid->edit_scroll)) > j) return;
  int caretX = Width(grid, grid->caret);
  grid->edit_scroll = 0;
  // Leaves one character visible before the caret: a caret at position 8 gives a scroll of 7. At
  // the start of the text the result would be -1, hence the lower bound.
  grid->edit_scroll = std::max(0, GridPositionFromX(grid, -1, -1, grid->edit_left + caretX, grid->edit_top + 1) - 1);
}

// Steps 2 to 9 of starting an edit, the caret going to the point (x, y).
static void BeginEditingAt(Grid* grid, int column, int row, int x, int y) {
  // The cell becomes active before anything else because the drawing and GridPositionFromX below
  // work on the active cell.
  grid->active_column = column, grid->active_row = row;
  grid->used_columns = std::max(grid->used_columns, column);
  grid->used_rows = std::max(grid->used_rows, row);
  ScrollOneStepTowards(grid, column, row, false);
  GridCell* cell = GridFindCell(grid, column, row);
  // A cell without a record has no runs to restore: Escape keeps the default run.
  grid->edit_start_styles = cell ? cell->styles : std::vector<GridCellStyle>{};
  if (!cell || cell->text.empty()) {
    auto [found, isNew] = grid->cells.try_emplace(GridCellKey(grid, column, row));
    if (isNew) found->second.back_color = grid->color_cell_back;
    cell = &found->second;
    // The former runs were saved above, so changing them here does not lose what an undone edit
    // needs.
    CollapseRuns(grid, *cell);
  }
  // GridPositionFromX measures from edit_left, so the drawing with the new active cell comes
  // first. The scroll is then cleared, or the one of the previous edit would shift the caret.
  GridDraw(grid, true);
  grid->edit_scroll = 0;
  grid->caret = GridPositionFromX(grid, column, row, x, y);
  grid->edit_anchor = grid->edit_end = 0;
  grid->edit_start_text = cell->text;
  GridQueueEvent(grid, GridEditState, 0, 0, 0);
  grid->typing_style = false;
  // GridRedrawPending looks at redraw alone; redraw_quick only selects the kind of drawing, so
  // both are set.
  grid->redraw = grid->redraw_quick = true;
}

// Does not check for a lock, the cell type or a running edit; GridStartEdit does that before
// calling.
void GridBeginEditing(Grid* grid, int column, int row) {
  int x, y;
  grid->host->PointerOnCanvas(*grid, x, y);
  BeginEditingAt(grid, column, row, x, y);
}

void GridStartEdit(Grid* grid, int column, int row) {
  // A running edit is not replaced: it has to be ended before another cell can be started.
  if (IsEditing(grid) || column < 0 || row < 0 || GridIsCellLocked(grid, column, row)) return;
  GridCell* cell = GridFindCell(grid, column, row);
  if (cell && IsNeverEditedAsText(cell->type)) return;
  GridBeginEditing(grid, column, row);
}

void GridTypeCharacter(Grid* grid, uint32_t code) {
  if (grid->row_count == 0 || grid->column_count == 0) return;
  if (!IsEditing(grid)) {
    const GridSelection& last = grid->selections.empty() ? GridSelection{} : grid->selections.back();
    // A whole-row or whole-column selection has -1 here, which becomes index 0.
    int column = std::max(0, last.column_from), row = std::max(0, last.row_from);
    grid->edit_scroll = 0;
    GridCell* cell = GridFindCell(grid, column, row);
    if ((cell && IsNeverEditedAsText(cell->type)) || GridIsCellLocked(grid, column, row)) return;
    grid->active_column = column, grid->active_row = row;
    grid->used_columns = std::max(grid->used_columns, column);
    grid->used_rows = std::max(grid->used_rows, row);
    grid->caret = grid->edit_end = grid->edit_anchor = 0;
    // Text and styles are saved before they are cleared below; GridEndEdit compares with this text
    // to see whether the cell changed.
    grid->edit_start_text = cell ? cell->text : "";
    grid->edit_start_styles.clear();
    if (cell) {   // the typed character replaces the former text
      cell->text.clear();
      grid->edit_start_styles = cell->styles;
      CollapseRuns(grid, *cell);
    }
    ScrollOneStepTowards(grid, column, row, true);
    GridLayout(grid);   // the edited rectangle for the text scroll below
  }
  GridCell* cell = GridEditedCell(grid);
  if (grid->edit_selecting && cell) {
    GridDeleteStretch(*cell, Lo(grid), Hi(grid));
    // Lo has to be read before ClearTextSelection sets both ends to 0.
    grid->caret = Lo(grid);
    ClearTextSelection(grid);
  }
  if (!cell) {
    GridCell& created = grid->cells[GridCellKey(grid, grid->active_column, grid->active_row)];
    created.back_color = grid->color_cell_back;
    created.styles.assign(1, DefaultRun(grid, 0));
    cell = &created;
  }
  // Goes from the last run back, so that only one run takes in the new character. With ends 3 and
  // 6 and the caret at 3, 6 becomes 7 and 3 becomes 4: the character joins the run before the
  // caret. Stopping at the first match keeps an empty run with the same end from growing too.
  for (auto run = cell->styles.rbegin(); run != cell->styles.rend(); ++run) {
    int old = run->style_end;
    if (old >= grid->caret) run->style_end += 1;
    if (old == grid->caret) break;
  }
  // The caret counts characters while insert needs bytes, and the two differ after any non-ASCII
  // character.
  size_t at = gridtext::Offset(cell->text, grid->caret);
  cell->text.insert(at, gridtext::Encode(code));
  grid->caret += 1;
  GridQueueEvent(grid, GridEditState, 0, 0, 0);
  // A style chosen while typing applies to the new character alone, the stretch from caret - 1 to
  // caret, and is switched off again below.
  if (grid->typing_style) {
    int flags = grid->typing_font_flags;
    GridSetTextStyle(grid, -1, -1, grid->typing_font_name, grid->typing_font_size, (flags & GridBold) ? 1 : 0,
                     (flags & GridItalic) ? 1 : 0, 0, (flags & GridStruck) ? 1 : 0, grid->typing_color,
                     grid->caret - 1, grid->caret);
  }
  // The scroll needs the edited rectangle, so it is skipped while edit_right is not set.
  if (GridIsScrollingType(cell->type) && grid->edit_right > 0) GridScrollRight(grid, 0);
  grid->typing_style = false;
  grid->redraw = grid->redraw_quick = true;
}

void GridCutEditSelection(Grid* grid) {
  GridCell* cell = GridEditedCell(grid);
  if (!cell) return;
  // The text is copied out before the stretch is deleted, and reaches the clipboard once the cell
  // is up to date.
  std::string cut = gridtext::Slice(cell->text, Lo(grid), Hi(grid));
  GridDeleteStretch(*cell, Lo(grid), Hi(grid));
  GridRemoveDuplicateRuns(*cell);
  grid->caret = Lo(grid);
  ClearTextSelection(grid);
  grid->redraw = true;
  grid->host->SetClipboardText(cut);
}

void GridCopyEditSelection(Grid* grid) {
  if (GridCell* cell = GridEditedCell(grid)) grid->host->SetClipboardText(gridtext::Slice(cell->text, Lo(grid), Hi(grid)));
}

void GridSelectAllEditText(Grid* grid) {
  GridCell* cell = GridEditedCell(grid);
  if (!cell) return;
  grid->edit_anchor = 0;
  grid->caret = grid->edit_end = gridtext::Length(cell->text);
  // In an empty cell there is nothing to select, so the flag stays off.
  grid->edit_selecting = grid->caret > 0;
  if (GridIsScrollingType(cell->type) && grid->edit_right > 0) GridScrollRight(grid, 0);
  GridQueueEvent(grid, GridEditState, 0, 0, 0);
  grid->typing_style = false;
  grid->redraw = grid->redraw_quick = true;
}

void GridPasteIntoEdit(Grid* grid) {
  if (!IsEditing(grid)) return;
  std::string pasted = grid->host->ClipboardText();
  int length = gridtext::Length(pasted);
  GridCell* cell = GridEditedCell(grid);
  if (cell) {
    if (grid->edit_selecting) {
      GridDeleteStretch(*cell, Lo(grid), Hi(grid));
      // Without this, several runs could end at the caret and all of them would grow in the loop
      // below.
      GridRemoveDuplicateRuns(*cell);
      grid->caret = Lo(grid);
      ClearTextSelection(grid);
    }
    cell->text.insert(gridtext::Offset(cell->text, grid->caret), pasted);
    // Every end at or after the caret moves. With ends 3 and 6, the caret at 3 and two characters
    // pasted, they become 5 and 8, so the pasted text takes the style before the caret.
    for (GridCellStyle& run : cell->styles)
      if (run.style_end >= grid->caret) run.style_end += length;
    grid->caret += length;
  } else {
    GridCell& created = grid->cells[GridCellKey(grid, grid->active_column, grid->active_row)];
    created.text = pasted;
    created.back_color = grid->color_cell_back;
    grid->caret += length;
    created.styles.assign(1, DefaultRun(grid, grid->caret));
  }
  grid->redraw = true;
}

void GridEndEdit(Grid* grid, bool force) {
  // Without force, a pointer strictly inside the edited rectangle keeps the edit going.
  if (!force && IsEditing(grid)) {
    int x, y;
    grid->host->PointerOnCanvas(*grid, x, y);
    if (grid->edit_left < x && x < grid->edit_right && grid->edit_top < y && y < grid->edit_bottom) return;
  }
  // The comparison needs the active cell, so it comes before the indexes are reset. An edit that
  // ends with the starting text queues no event.
  if (IsEditing(grid) && GridGetCellText(grid, grid->active_column, grid->active_row) != grid->edit_start_text) {
    const GridSelection& last = grid->selections.empty() ? GridSelection{} : grid->selections.back();
    GridQueueEvent(grid, GridCellAction, last.row_from, last.column_from, GridCellChanged);
  }
  grid->active_column = grid->active_row = -1;
  grid->edit_scroll = 0;
  grid->edit_selecting = false;
  grid->typing_style = false;
  grid->redraw = true;
}

// Works on the edited cell only; the column, row and y arguments are ignored. Returns the position
// before the character under x, or the text length when x lies beyond the last one.
int GridPositionFromX(Grid* grid, int, int, int x, int) {
  GridCell* cell = GridEditedCell(grid);
  if (!cell) return 0;
  GridText& text = GridTextMeasures();
  // Three pixels are added to x. With 10-pixel characters and no scroll, a point 24 pixels into
  // the box gives d = 27, which lies in the third character, so the result is 2.
  int d = x - grid->edit_left + 3;
  if (d < 0) return 0;
  int first = GridIsScrollingType(cell->type) ? int(grid->edit_scroll) + 1 : 1;
  double runX = 0, previousRight = 0;
  int start = 0;   // characters before the run
  for (const GridCellStyle& run : cell->styles) {
    // This run lies wholly before the first shown character, so it adds no width.
    if (run.style_end < first) {
      start = run.style_end;
      continue;
    }
    int shownFrom = std::max(start, first - 1);
    int64_t font = GridRunFont(grid, run);
    double right = runX;
    for (int i = shownFrom + 1; i <= run.style_end; ++i) {
      // Measures the run's text from its first shown character up to i, not each character alone,
      // so spacing between characters is included.
      right = runX + text.TextWidth(font, gridtext::Slice(cell->text, shownFrom, i));
      if (previousRight <= d && d < right) return i - 1;
      previousRight = right;
    }
    runX = right;
    start = run.style_end;
  }
  return gridtext::Length(cell->text);
}

void GridSelectWordAt(Grid* grid, int x, int y) {
  GridCell* cell = GridEditedCell(grid);
  if (!cell) return;
  int p = GridPositionFromX(grid, -1, -1, x, y);
  int length = gridtext::Length(cell->text);
  int start = 0, end = length;
  // Only a space ends a word, so punctuation belongs to it. In "one two three" with p = 5, the
  // search back stops at start 4 and the search forward at end 7, which selects "two".
  for (int i = p; i > 0; --i) {
    if (gridtext::Slice(cell->text, i - 1, i) == " ") {
      start = i;
      break;
    }
  }
  for (int i = p; i < length; ++i) {
    if (gridtext::Slice(cell->text, i, i + 1) == " ") {
      end = i;
      break;
    }
  }
  grid->edit_anchor = start;
  grid->edit_end = grid->caret = end;
  grid->edit_selecting = true;
  GridQueueEvent(grid, GridEditState, 0, 0, 0);
  grid->typing_style = false;
  grid->redraw = grid->redraw_quick = true;
}

// For callers that already know the point; GridBeginEditing asks the host for the pointer instead.
void GridBeginEditingAtPoint(Grid* grid, int column, int row, int x, int y) { BeginEditingAt(grid, column, row, x, y); }
