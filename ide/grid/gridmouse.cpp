// The mouse on a grid: the hit test, the press (selection ranges, resizing, caret
// placement, spin steps, double clicks), pointer moves (drag selection, resizing,
// text selection, pointer shape), the release (drop-down lists) and check-box
// clicks; and the model side of the drop-down list: opening, choosing, closing.
#include "grid/grid_private.h"

#include <algorithm>
#include <cstdlib>

namespace {

int64_t lastPressTime = 0;   // shared by all grids; 0 after a double click

// A column or row of -2 means that no cell was hit and -1 a header; from 0 on it is an index.
struct Key {
  int column = -2, row = -2;
};

// Reads the first two numbers of a hit key: "3x7x120x84" gives column 3 and row 7. Without an x
// after the first number the row stays -2, so an empty key does not name a cell.
Key ParseKey(const std::string& key) {
  Key parsed;
  char* end = nullptr;
  parsed.column = int(std::strtol(key.c_str(), &end, 10));
  if (end && *end == 'x') parsed.row = int(std::strtol(end + 1, nullptr, 10));
  return parsed;
}

// The position is part of the key, and ExtendDragSelection compares whole keys. After scrolling,
// the same cell therefore has another key.
std::string HitKey(int column, int row, int left, int top) {
  return std::to_string(column) + "x" + std::to_string(row) + "x" + std::to_string(left) + "x" + std::to_string(top);
}

struct ButtonArea {
  int column = -2, row = -2, left = 0, bottom = 0, right = 0, top = 0;
  bool IsCell() const { return column >= 0 && row >= 0; }
};

ButtonArea ButtonAreaAt(Grid* grid, int x, int y) {
  ButtonArea area;
  std::string key = GridButtonAreaAt(grid, x, y);
  // The order of the fields is the order of the numbers in the string, with bottom before right
  // and top. Parsing stops at the first number not followed by an x, and later fields keep their
  // defaults; IsCell is false as long as the row is still -2.
  int* fields[] = {&area.column, &area.row, &area.left, &area.bottom, &area.right, &area.top};
  const char* at = key.c_str();
  for (int* field : fields) {
    char* end = nullptr;
    *field = int(std::strtol(at, &end, 10));
    if (!end || *end != 'x') break;
    at = end + 1;
  }
  return area;
}

bool IsEditing(const Grid* grid) { return grid->active_column >= 0 && grid->active_row >= 0; }

bool IsInsideEditedCell(const Grid* grid, int x, int y) {
  return IsEditing(grid) && grid->edit_left < x && x < grid->edit_right && grid->edit_top < y && y < grid->edit_bottom;
}

GridSelection& LastRange(Grid* grid) {
  if (grid->selections.empty()) grid->selections.emplace_back();
  return grid->selections.back();
}

// Runs for each press outside the edited cell, also when nothing is edited. Then no change is
// queued, but GridEditEnded still is. The text must be compared before the active cell is reset.
void EndEditByPress(Grid* grid) {
  if (IsEditing(grid) && GridGetCellText(grid, grid->active_column, grid->active_row) != grid->edit_start_text) {
    GridSelection& last = LastRange(grid);
    GridQueueEvent(grid, GridCellAction, last.row_from, last.column_from, GridCellChanged);
  }
  grid->active_column = grid->active_row = -1;
  grid->edit_scroll = 0;
  grid->edit_selecting = false;
  grid->typing_style = false;
  grid->redraw = true;
  GridQueueEvent(grid, GridEditEnded, 0, 0, 0);
}

// Control adds a range, Shift moves the end of the last one, and any other press on the grid
// starts over with one range. A press beyond the cells without modifiers leaves the selection
// alone. The stored press_key makes GridMouseMove treat the following moves as a drag until the
// release clears it.
void SelectByPress(Grid* grid, int x, int y, int modifiers) {
  grid->press_key = GridCellAtPosition(grid, x, y);
  Key key = ParseKey(grid->press_key);
  bool isOutside = key.column == -2 && key.row == -2;
  if (modifiers == GridControl) grid->selections.emplace_back();
  else if (modifiers != GridShift && !isOutside) grid->selections.clear(), grid->selections.emplace_back();
  GridSelection& range = LastRange(grid);
  if (key.column != -2 && key.row != -2) {
    if (modifiers == GridShift) {
      range.column_to = key.column, range.row_to = key.row;
    } else {
      // A header hit stores its -1 as it is, which makes the range cover the whole row or column.
      range.column_from = range.column_to = key.column;
      range.row_from = range.row_to = key.row;
    }
    grid->redraw = true;
  }
  ButtonArea area = ButtonAreaAt(grid, x, y);
  if (area.IsCell() && GridGetCellType(grid, area.column, area.row) == GridSpinCell &&
      !GridIsCellLocked(grid, area.column, area.row)) {
    // Text that does not start with a number counts as 0, so a step up writes "1". The area is
    // split at its middle: from top 40 to bottom 60, a press at y 49 steps up and one at 50 steps
    // down.
    long value = std::strtol(GridGetCellText(grid, area.column, area.row).c_str(), nullptr, 10);
    bool up = y < area.top + (area.bottom - area.top) / 2;
    GridSetCellText(grid, area.column, area.row, std::to_string(up ? value + 1 : value - 1));
  }
}

void DoubleClick(Grid* grid, int x, int y, bool wasEditing) {
  Key key = ParseKey(GridCellAtPosition(grid, x, y));
  // Queued for any double click, including those on headers or beyond the cells, where the row or
  // column is negative.
  GridQueueEvent(grid, GridCellAction, key.row, key.column, GridDoubleClick);
  if (GridGetCellType(grid, key.column, key.row) == GridCustomCell) {
    // Ends the press at once, so that pointer moves after the double click do not stretch the
    // selection.
    grid->button_down = false;
    grid->press_key.clear(), grid->drag_key.clear();
  }
  if (wasEditing) {
    GridSelectWordAt(grid, x, y);
    return;
  }
  if (y <= grid->header_height || x <= grid->row_header_width || key.column == -2) return;
  // The cell to edit is the start of the last range, which a plain press has just set to the
  // pressed cell.
  GridSelection& range = LastRange(grid);
  int column = range.column_from, row = range.row_from;
  if (column < 0 || row < 0 || GridIsCellLocked(grid, column, row)) return;
  GridCell* cell = GridFindCell(grid, column, row);
  // A cell without a record counts as a text cell, so blank cells can be edited too.
  int type = cell ? cell->type : GridTextCell;
  if (type == GridCheckBoxCell || type == GridDropDownCell || type == GridCustomCell) return;
  if (type == GridSpinCell) {   // not on its arrows
    ButtonArea area = ButtonAreaAt(grid, x, y);
    if (area.IsCell() && x > area.right - 22) return;
  }
  GridBeginEditingAtPoint(grid, column, row, x, y);
}

// Case 1 of the pointer move, also the end of a drag at the release.
// A drag starts from the pressed cell, so that a first move straight into another
// cell stretches the range too.
void ExtendDragSelection(Grid* grid, const std::string& key) {
  if (grid->drag_key.empty()) grid->drag_key = grid->press_key;
  // The range changes only when the pointer enters another cell. Pressing in A and moving to B
  // counts as moved; returning to A counts as cameBack, which shrinks the range again. Moves
  // within B match neither.
  bool moved = key != grid->press_key && key != grid->drag_key;
  bool cameBack = key == grid->press_key && grid->drag_key != grid->press_key;
  if ((moved || cameBack) && !key.empty()) {
    grid->drag_key = key;
    Key reached = ParseKey(key);
    GridSelection& range = LastRange(grid);
    // A bound of -1 stays, so a header selection remains one of whole rows or columns. From the
    // header of column 2, a drag to column 4, row 6 moves column_to to 4 and leaves row_to at -1.
    if (range.column_to >= 0 && reached.column >= 0) range.column_to = reached.column;
    if (range.row_to >= 0 && reached.row >= 0) range.row_to = reached.row;
  }
  grid->redraw = true;
}

void SetCursorShape(Grid* grid, int shape) {
  if (grid->cursor_shape == shape) return;
  grid->cursor_shape = shape;
  grid->host->SetCursorShape(*grid, shape);
}

}  // namespace

// Walks down the bands, first the column headers and then the shown rows from first_row, and
// within a band across the columns. The answer has the form of HitKey, with the cell's left and
// top. It adds up the sizes itself and does not read the spans of the layout, though it uses the
// header width found there.
std::string GridCellAtPosition(Grid* grid, int x, int y) {
  bool headersShown = !grid->hide_column_headers;
  int headerBottom = grid->header_height + 1;
  if (headersShown && x < grid->row_header_width && y < headerBottom) return "-1x-1x0x0";
  int top = 0, row = grid->first_row;
  bool isHeaderBand = headersShown;
  int left = 0;
  while (top < grid->inner_height) {
    int bottom;
    if (isHeaderBand) {
      bottom = headerBottom;
    } else {
      while (row < grid->row_count && GridIsRowHidden(grid, row)) ++row;
      if (row >= grid->row_count) break;
      bottom = top + GridRowSize(grid, row) + 1;
    }
    // Bounds are inclusive at both ends, so neighbouring bands share their border pixel. The upper
    // band is tested first and gets it.
    if (x <= grid->row_header_width + 1 && y >= top && y <= bottom)
      return isHeaderBand ? HitKey(-1, -1, 0, 0) : HitKey(-1, row, 0, top);
    left = grid->row_header_width + 1;
    for (int column = grid->first_column; left < grid->inner_width && column < grid->column_count; ++column) {
      int right = left + GridColumnSize(grid, column) + 1;
      if (isHeaderBand && y <= headerBottom) {
        if (x >= left && x <= right) return HitKey(column, -1, left, 0);
      } else if (!isHeaderBand && x >= left && x <= right && y >= top && y <= bottom) {
        return HitKey(column, row, left, top);
      }
      left = right;
    }
    // The header band does not use up a row: first_row comes next, starting at headerBottom.
    if (!isHeaderBand) ++row;
    isHeaderBand = false;
    top = bottom;
  }
  return HitKey(-2, -2, left, top);
}

// Decides in order: a press in the edited cell places the caret, any other press ends the edit,
// and then either a resize or a selection begins. The double-click check comes last, so it acts on
// the selection this press has made.
void GridLeftButtonDown(Grid* grid, int x, int y, int modifiers) {
  grid->tab_column = grid->tab_row = -1;
  grid->button_down = true;
  int64_t now = grid->host->NowMilliseconds();
  // Must be read before EndEditByPress, which resets the active cell that this test relies on.
  bool wasInsideEdit = IsInsideEditedCell(grid, x, y);
  if (wasInsideEdit) {
    grid->caret = GridPositionFromX(grid, -1, -1, x, y);
    grid->edit_anchor = grid->edit_end = grid->caret;
    // Selecting starts with both bounds on the caret. If the pointer does not move to another
    // character, the release finds them equal and drops the selection.
    grid->edit_selecting = true;
    grid->typing_style = false;
    GridQueueEvent(grid, GridEditState, 0, 0, 0);
    grid->redraw = grid->redraw_quick = true;
  } else {
    EndEditByPress(grid);
  }
  // A resize target was left by GridUpdateResizeCursor when the pointer came near a border. Such a
  // press must not change the selection.
  if (grid->resize_column != -1 || grid->resize_row != -1) grid->resizing = true;
  else if (!IsEditing(grid)) SelectByPress(grid, x, y, modifiers);
  bool isDouble = now - lastPressTime < grid->host->DoubleClickTime() && x == grid->last_click_x &&
                  y == grid->last_click_y;
  if (isDouble) {
    DoubleClick(grid, x, y, wasInsideEdit);
    // Measured from 0, a third quick press counts as a first one again, given a clock reading
    // larger than the double-click time.
    lastPressTime = 0;
  } else {
    lastPressTime = now;
  }
  grid->last_click_x = x, grid->last_click_y = y;
}

// The branches are ordered by what the press began: a cell drag, then a resize, then a text
// selection. Only when none of these is under way does the pointer shape follow the position.
void GridMouseMove(Grid* grid, int x, int y) {
  if (!grid->press_key.empty()) {
    ExtendDragSelection(grid, GridCellAtPosition(grid, x, y));
  } else if (grid->resizing) {
    if (grid->resize_column != -1) {
      // Keeps the size at 1 pixel or more and the border inside the window. With start 100 and
      // inner width 500, x 700 gives 498 and a width of 398, while x 50 gives 101 and a width of
      // 1.
      grid->resize_current = std::max(std::min(x, grid->inner_width - 2), grid->resize_start + 1);
      GridSetColumnWidth(grid, grid->resize_column, grid->resize_current - grid->resize_start, 0);
    } else if (grid->resize_row != -1) {
      grid->resize_current = std::max(std::min(y, grid->inner_height - 2), grid->resize_start + 1);
      GridSetRowHeight(grid, grid->resize_row, grid->resize_current - grid->resize_start);
    }
    GridUpdateScrollBars(grid);
    grid->redraw = true;
  } else if (IsEditing(grid) && grid->edit_selecting && grid->button_down) {
    int p = GridPositionFromX(grid, -1, -1, x, y);
    if (p != grid->caret) {
      // The end moves with the caret and the anchor stays, which also lets MoveSelectionBound
      // extend the selection by keyboard afterwards.
      grid->caret = grid->edit_end = p;
      GridCell* cell = GridEditedCell(grid);
      if (cell && GridIsScrollingType(cell->type)) {
        GridScrollRight(grid, 2);
        GridScrollLeft(grid, 2);
      }
      grid->redraw = grid->redraw_quick = true;
    }
  } else if (IsEditing(grid)) {
    SetCursorShape(grid, IsInsideEditedCell(grid, x, y) ? 2 : 0);
  } else {
    GridUpdateResizeCursor(grid, x, y);
  }
}

// Clears the resize target first, so moving off a border cancels it. Borders come from the last
// layout; the first within 3 pixels for rows or 5 for columns is taken. In the corner, where both
// header bands overlap, nothing can be resized.
void GridUpdateResizeCursor(Grid* grid, int x, int y) {
  int shape = 0;
  grid->resize_column = grid->resize_row = -1;
  bool inRowHeaders = x <= grid->row_header_width + 1 && !grid->hide_row_headers;
  bool inColumnHeaders = y <= grid->header_height && !grid->hide_column_headers;
  if (inRowHeaders && !inColumnHeaders) {
    for (const GridSpan& row : grid->shown_rows) {
      if (row.start >= 1 && std::abs(y - row.end) <= 3) {
        grid->resize_row = row.index, grid->resize_start = row.start, grid->resize_current = row.end;
        shape = 8;
        break;
      }
    }
  } else if (inColumnHeaders && !inRowHeaders) {
    for (const GridSpan& column : grid->shown_columns) {
      if (std::abs(x - column.end) <= 5) {
        grid->resize_column = column.index, grid->resize_start = column.start, grid->resize_current = column.end;
        shape = 7;
        break;
      }
    }
  }
  SetCursorShape(grid, shape);
}

void GridLeftButtonUp(Grid* grid, int x, int y) {
  grid->button_down = false;
  if (grid->edit_selecting && grid->edit_anchor == grid->edit_end) {
    grid->edit_selecting = false;
    grid->redraw = grid->redraw_quick = true;
  }
  grid->resizing = false;
  std::string key = GridCellAtPosition(grid, x, y);
  ButtonArea area = ButtonAreaAt(grid, x, y);
  int type = area.IsCell() ? GridGetCellType(grid, area.column, area.row) : -1;
  if (type == GridDropDownCell || type == GridComboCell) {
    // This works because GridClosePopup can keep the popup's cell when the list closes. A click on
    // that same cell then clears it instead of opening the list again, and the next click opens
    // it.
    if (grid->popup_column == area.column && grid->popup_row == area.row) {
      grid->popup_column = grid->popup_row = -1;   // its list was open at the press: the click closes it
    } else {
      grid->popup_open = true;
      grid->popup_column = area.column, grid->popup_row = area.row;
      if (GridChoiceList* list = GridCellChoiceList(grid, area.column, area.row)) grid->popup_list = list;
      grid->host->OpenPopup(*grid, area.left, area.bottom, area.right);
    }
  }
  // The last stretch needs press_key, so the keys are cleared only afterwards.
  if (!grid->press_key.empty()) ExtendDragSelection(grid, key);
  grid->press_key.clear(), grid->drag_key.clear();
}

// Any value other than 0 counts as checked and becomes 0. Presses on headers, on locked cells and
// on other cell types change nothing.
void GridToggleCheckboxAt(Grid* grid, int x, int y) {
  if (y <= grid->header_height || x <= grid->row_header_width) return;
  Key key = ParseKey(GridCellAtPosition(grid, x, y));
  if (key.column < 0 || key.row < 0) return;
  GridCell* cell = GridFindCell(grid, key.column, key.row);
  if (!cell || cell->locked || cell->type != GridCheckBoxCell) return;
  cell->data = cell->data == 0 ? 1 : 0;
  grid->redraw = true;
  GridSelection& last = LastRange(grid);
  GridQueueEvent(grid, GridCellAction, last.row_from, last.column_from, GridCellChanged);
}

// Writes the entry's text and value and queues a change only for a valid index and an unlocked
// cell; the list is closed in any case. The cell's position is read first, because closing resets
// it.
void GridChoosePopupEntry(Grid* grid, int index) {
  GridChoiceList* list = grid->popup_list;
  int column = int(grid->popup_column), row = int(grid->popup_row);
  bool names = list && index >= 0 && index < int(list->items.size()) && column >= 0 && row >= 0;
  if (names && !GridIsCellLocked(grid, column, row)) {
    const GridChoiceItem& item = list->items[index];
    GridSetCellText(grid, column, row, item.text);
    GridSetCellUserData(grid, column, row, item.value);
    GridQueueEvent(grid, GridCellAction, row, column, GridCellChanged);
  }
  GridClosePopup(grid, false);
}

void GridClosePopup(Grid* grid, bool keepCell) {
  bool wasOpen = grid->popup_open;
  // Cleared before the host is called, so a call back into this function while the list closes
  // does not ask the host again.
  grid->popup_open = false;
  if (!keepCell) grid->popup_column = grid->popup_row = -1;
  if (wasOpen) grid->host->ClosePopup(*grid);
}
