// Cells, columns, rows and choice lists: the setters that create records on first
// write, the getters with the grid's defaults, row insertion and clearing, the
// selection queries, the column letters and the button-area hit test.
#include "grid/grid.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The cell setters test this first and drop a call outside the limits without reporting anything.
bool IsValidCell(int column, int row) {
  return column >= 0 && row >= 0 && column <= GridMaxColumns && row <= GridMaxRows;
}

// A run stores only where it ends; it begins where the run before it ends. This one carries the
// grid's font and text color as they are now, so later changes to those leave it alone.
GridCellStyle DefaultRun(Grid* grid, int end) {
  return {end, grid->font_name, grid->font_size, 0, grid->text_color};
}

// Whatever styling the cell had is lost: one default run from the start of the text to end
// replaces it.
void ResetRuns(Grid* grid, GridCell& cell, int end) {
  cell.styles.clear();
  cell.styles.push_back(DefaultRun(grid, end));
}

// try_emplace leaves an existing record untouched, so the grid's background color goes only into a
// record made by this call. A new record has no style runs yet; callers that need one add it with
// ResetRuns.
GridCell& CellRecord(Grid* grid, int column, int row, bool withCellBack = true) {
  auto [found, isNew] = grid->cells.try_emplace(GridCellKey(grid, column, row));
  if (isNew && withCellBack) found->second.back_color = grid->color_cell_back;
  return found->second;
}

// The used area is kept as counts, one past the highest index written: a write to column 4 raises
// used_columns to at least 5. It never shrinks here.
void RaiseUsedArea(Grid* grid, int column, int row) {
  if (column >= grid->used_columns) grid->used_columns = column + 1;
  if (row >= grid->used_rows) grid->used_rows = row + 1;
}

// The key is the column number from GridColumnNumber, not the position passed in, and operator[]
// creates a missing record.
GridLine& ColumnRecord(Grid* grid, int column) {
  return grid->columns[std::to_string(GridColumnNumber(grid, column))];
}

GridLine& RowRecord(Grid* grid, int row) { return grid->rows[std::to_string(GridRowNumber(grid, row))]; }

int TextLength(const std::string& text) { return int(text.size()); }

// Accepts the bounds in either order, because a selection dragged up or to the left has its end
// before its start.
bool Between(int value, int a, int b) { return value >= std::min(a, b) && value <= std::max(a, b); }

}  // namespace

void GridSetCellText(Grid* grid, int column, int row, const std::string& text) {
  if (!IsValidCell(column, row)) return;
  GridCell& cell = CellRecord(grid, column, row);
  ResetRuns(grid, cell, TextLength(text));
  cell.text = text;
  RaiseUsedArea(grid, column, row);
  grid->redraw = true;
}

std::string GridGetCellText(Grid* grid, int column, int row) {
  GridCell* cell = GridFindCell(grid, column, row);
  return cell ? cell->text : "";
}

// Changing the type wipes the text, the data and the styling. Set the type first: a procedure,
// choice list or value stored earlier is lost with the data.
void GridSetCellType(Grid* grid, int column, int row, int type) {
  if (!IsValidCell(column, row)) return;
  GridCell& cell = CellRecord(grid, column, row);
  ResetRuns(grid, cell, 0);
  cell.type = type, cell.data = 0, cell.text.clear();
  RaiseUsedArea(grid, column, row);
  grid->redraw = true;
}

int GridGetCellType(Grid* grid, int column, int row) {
  GridCell* cell = GridFindCell(grid, column, row);
  return cell ? cell->type : 0;
}

// A record created here has a background but no style runs, and the used area is not raised.
void GridSetCellData(Grid* grid, int column, int row, int64_t value) {
  if (!IsValidCell(column, row)) return;
  CellRecord(grid, column, row).data = value;
  grid->redraw = true;
}

int64_t GridGetCellData(Grid* grid, int column, int row) {
  GridCell* cell = GridFindCell(grid, column, row);
  return cell ? cell->data : 0;
}

// A custom cell's data is the address of its procedure. The grid calls only
// procedures stored through here, so a stray data value never becomes a call.
void GridSetCellProcedure(Grid* grid, int column, int row, GridCellProcedure procedure) {
  // Each procedure is registered once, however many cells share it. Null is not registered; it
  // only sets the cell's data to 0, which GridCellProcedureOf then reports as no procedure.
  if (procedure && std::find(grid->procedures.begin(), grid->procedures.end(), procedure) == grid->procedures.end())
    grid->procedures.push_back(procedure);
  GridSetCellData(grid, column, row, int64_t(reinterpret_cast<intptr_t>(procedure)));
}

// Compares the data with the registered addresses and returns the list's own pointer, so a plain
// number stored with GridSetCellData gives null unless it equals one of them.
GridCellProcedure GridCellProcedureOf(Grid* grid, int column, int row) {
  int64_t data = GridGetCellData(grid, column, row);
  for (GridCellProcedure procedure : grid->procedures)
    if (int64_t(reinterpret_cast<intptr_t>(procedure)) == data) return procedure;
  return nullptr;
}

void GridSetCellChoiceList(Grid* grid, int column, int row, GridChoiceList* list) {
  GridSetCellData(grid, column, row, int64_t(reinterpret_cast<intptr_t>(list)));
}

// Only a list of this grid counts, for the same reason as the procedures.
GridChoiceList* GridCellChoiceList(Grid* grid, int column, int row) {
  // The data is only compared with the addresses of the lists, never followed, so a number that
  // matches none of them gives null.
  int64_t data = GridGetCellData(grid, column, row);
  for (GridChoiceList& list : grid->choice_lists)
    if (int64_t(reinterpret_cast<intptr_t>(&list)) == data) return &list;
  return nullptr;
}

int64_t GridGetCellUserData(Grid* grid, int column, int row) {
  GridCell* cell = GridFindCell(grid, column, row);
  return cell ? cell->user_value : 0;
}

void GridSetCellUserData(Grid* grid, int column, int row, int64_t value) {
  if (!IsValidCell(column, row)) return;
  auto [found, isNew] = grid->cells.try_emplace(GridCellKey(grid, column, row));
  // Only a new record gets the default background and an empty run; an existing cell keeps its
  // text and styling. No redraw is requested here.
  if (isNew) {
    found->second.back_color = grid->color_cell_back;
    ResetRuns(grid, found->second, 0);
  }
  found->second.user_value = value;
  RaiseUsedArea(grid, column, row);
}

void GridSetCellBackColor(Grid* grid, int column, int row, uint32_t color) {
  // The background default is skipped because the given color overwrites it at once.
  if (IsValidCell(column, row)) CellRecord(grid, column, row, false).back_color = color;
}

uint32_t GridGetCellBackColor(Grid* grid, int column, int row) {
  GridCell* cell = GridFindCell(grid, column, row);
  return cell ? cell->back_color : grid->color_cell_back;
}

void GridSetCellLocked(Grid* grid, int column, int row, bool locked) {
  if (IsValidCell(column, row)) CellRecord(grid, column, row).locked = locked;
}

bool GridIsCellLocked(Grid* grid, int column, int row) {
  GridCell* cell = GridFindCell(grid, column, row);
  return cell && cell->locked;
}

void GridSetColumnTitle(Grid* grid, int column, const std::string& text) {
  if (column < 0 || column > GridMaxColumns) return;
  GridLine& record = ColumnRecord(grid, column);
  record.title = text;
  // Adding 0.5 before the cast rounds the measured width to the nearest pixel: 41.6 becomes 42.
  record.title_width = int(GridTextMeasures().TextWidth(grid->font, text) + 0.5);
  // Size 0 counts as not set. The current default is copied into the record, so this column no
  // longer follows later changes of grid->column_width.
  if (record.size == 0) record.size = int(grid->column_width);
  grid->redraw = true;
}

void GridSetColumnWidth(Grid* grid, int column, int width, int extra) {
  if (column < 0 || column > GridMaxColumns) return;
  GridLine& record = ColumnRecord(grid, column);
  // Width -1 fits the column to its widest content: the title, or the column letters when there is
  // no title, and the text of every row. This measures row_count cells, so it costs time on long
  // grids.
  if (width == -1) {
    GridText& text = GridTextMeasures();
    int widest = int(text.TextWidth(grid->font, record.title.empty() ? GridColumnLabel(column) : record.title) + 0.5);
    for (int row = 0; row < grid->row_count; ++row) {
      int cellWidth = GridCellTextWidth(grid, column, row);
      GridCell* cell = GridFindCell(grid, column, row);
      // These three types get 22 pixels more than their text needs.
      if (cell && (cell->type == GridDropDownCell || cell->type == GridComboCell || cell->type == GridSpinCell))
        cellWidth += 22;
      widest = std::max(widest, cellWidth);
    }
    // The limit applies before extra is added, so the final width can still exceed it by extra.
    if (widest >= grid->inner_width - 2) widest = grid->inner_width - 2;
    width = widest + extra;
  }
  record.size = width;
  grid->redraw = true;
}

int GridGetColumnWidth(Grid* grid, int column) { return GridColumnSize(grid, column); }

// Letters work like a number without a zero digit: 0 is A, 25 is Z, 26 is AA, 701 is ZZ, 702 is
// AAA and 18277 is ZZZ. Indexes outside that range give an empty text.
std::string GridColumnLabel(int index) {
  auto letter = [](int code) { return std::string(1, char(code)); };
  if (index < 0) return "";
  if (index <= 25) return letter(65 + index);
  if (index <= 701) {
    // For 27, a is 1, giving 64 + 1 = A, and the rest is 27 - 26 + 65 = 66, so the label is AB.
    int a = index / 26;
    return letter(64 + a) + letter(index - 26 * a + 65);
  }
  if (index <= 18277) {
    // The 26 one-letter labels are taken off before dividing by 676 and by 26. For 728, a is 702 /
    // 676 = 1 and b is 26 / 26 = 1; the last code is 728 - 676 - 26 + 39 = 65, so the label is
    // ABA.
    int a = (index - 26) / 676;
    int b = (index - 676 * a - 26) / 26;
    return letter(64 + a) + letter(65 + b) + letter(index - 676 * a - 26 * b + 39);
  }
  return "";
}

void GridSetRowData(Grid* grid, int row, int64_t value) {
  if (row < 0 || row > GridMaxRows) return;
  GridLine& record = RowRecord(grid, row);
  record.user_value = value;
  // As with columns, size 0 means not set and is filled with the current default height.
  if (record.size == 0) record.size = int(grid->row_height);
}

int64_t GridGetRowData(Grid* grid, int row) {
  GridRow* record = GridFindRow(grid, row);
  return record ? record->user_value : 0;
}

void GridSetRowTitle(Grid* grid, int row, const std::string& text) {
  if (row < 0 || row > GridMaxRows) return;
  GridLine& record = RowRecord(grid, row);
  record.title = text;
  record.title_width = int(GridTextMeasures().TextWidth(grid->font, text) + 0.5);
  if (record.size == 0) record.size = int(grid->row_height);
  grid->redraw = true;
}

void GridSetRowHeight(Grid* grid, int row, int height) {
  if (row < 0 || row > GridMaxRows) return;
  RowRecord(grid, row).size = height;
  grid->redraw = true;
}

void GridSetRowHidden(Grid* grid, int row, bool hidden) {
  if (row < 0 || row > GridMaxRows) return;
  GridLine& record = RowRecord(grid, row);
  record.hidden = hidden;
  if (record.size == 0) record.size = int(grid->row_height);
  grid->redraw = true;
  // Hiding a row changes how much there is to scroll, so the bars are recomputed along with the
  // redraw.
  GridUpdateScrollBars(grid);
}

int GridGetRowCount(Grid* grid) { return grid->row_count; }

bool GridInsertRow(Grid* grid, int row) {
  // Row -1 appends. Any row from 0 to the row count is accepted, the count itself also meaning the
  // end.
  if (row == -1) row = grid->row_count;
  if (row < 0 || row > grid->row_count || grid->row_count >= GridMaxRows) return false;
  grid->row_count += 1;
  grid->next_row_number += 1;
  std::vector<int32_t>& order = grid->row_order;
  // Entries row .. row_count - 1 move up one, the one beyond the last row included.
  while (int(order.size()) <= grid->row_count + 1) order.push_back(int32_t(order.size()));   // identity so far
  // Copying from the back is needed because source and target overlap. Inserting at 1 into three
  // rows makes row_count 4 and pads the order to 0 1 2 3 4 5; the move and the new number N then
  // give 0 N 1 2 3 5. No cell or row record is touched.
  std::copy_backward(order.begin() + row, order.begin() + grid->row_count, order.begin() + grid->row_count + 1);
  order[row] = grid->next_row_number;
  grid->used_rows += 1;
  grid->redraw = true;
  GridUpdateScrollBars(grid);
  return true;
}

void GridClearRows(Grid* grid) {
  grid->cells.clear();
  grid->rows.clear();
  grid->row_order.clear();   // every entry reads as its index again
  grid->used_rows = 0, grid->row_count = 0, grid->first_row = 0;
  // One default selection is kept rather than an empty list. Columns, choice lists and registered
  // procedures survive the clearing.
  grid->selections.assign(1, GridSelection{});
  grid->redraw = true;
  GridUpdateScrollBars(grid);
}

void GridGetCursor(Grid* grid, int* row, int* column) {
  // The cursor is the start of the newest selection. The conditional yields a copy that the
  // reference keeps alive, so an empty list is fine. A start of -1, which stands for all rows or
  // all columns, is reported as 0.
  const GridSelection& last = grid->selections.empty() ? GridSelection{} : grid->selections.back();
  *row = last.row_from == -1 ? 0 : last.row_from;
  *column = last.column_from == -1 ? 0 : last.column_from;
}

bool GridIsCellSelected(Grid* grid, int column, int row) {
  for (const GridSelection& range : grid->selections) {
    // A start of -1 makes the range cover that whole direction: row_from -1 with columns 2 to 4
    // selects those three columns in every row.
    bool rows = range.row_from == -1 || Between(row, range.row_from, range.row_to);
    bool columns = range.column_from == -1 || Between(column, range.column_from, range.column_to);
    if (rows && columns) return true;
  }
  return false;
}

// True as soon as one range touches the column, even with a single cell; the column need not be
// fully selected. GridIsRowSelected does the same for rows.
bool GridIsColumnSelected(Grid* grid, int column) {
  for (const GridSelection& range : grid->selections)
    if (range.column_from == -1 || Between(column, range.column_from, range.column_to)) return true;
  return false;
}

bool GridIsRowSelected(Grid* grid, int row) {
  for (const GridSelection& range : grid->selections)
    if (range.row_from == -1 || Between(row, range.row_from, range.row_to)) return true;
  return false;
}

// Accepts a null grid; the two getters after it do not.
bool GridHasActiveCell(Grid* grid) { return grid && grid->active_column >= 0 && grid->active_row >= 0; }
int GridGetActiveColumn(Grid* grid) { return grid->active_column; }
int GridGetActiveRow(Grid* grid) { return grid->active_row; }

bool GridIsActiveCell(Grid* grid, int column, int row) {
  return column == grid->active_column && row == grid->active_row;
}

// Walks the visible rows and columns as they are laid out and tests the strip at the right edge of
// each cell. The answer is "-1x-1" on headers, "-2x-2" when nothing is hit, otherwise column, row,
// left, bottom, right and top joined by x. Cell types are not looked at, so the caller decides
// whether the cell has a button.
std::string GridButtonAreaAt(Grid* grid, int x, int y) {
  bool headersShown = !grid->hide_column_headers;
  int headerBottom = grid->header_height + 1;
  if (x < grid->row_header_width && y < headerBottom && headersShown) return "-1x-1";
  // With headers shown, the first pass handles the header band and the next one first_row; with
  // headers hidden, rows start at 0.
  int top = 0, row = grid->first_row;
  while (top < grid->inner_height && row < grid->row_count) {
    bool isHeaderBand = top < headerBottom && headersShown;
    int bottom;
    if (isHeaderBand) {
      bottom = headerBottom;
    } else {
      if (GridIsRowHidden(grid, row)) {
        // A hidden row takes no height, so top stays where it is.
        ++row;
        continue;
      }
      bottom = top + GridRowSize(grid, row) + 1;
    }
    if (x <= grid->row_header_width + 1 && y >= top && y <= bottom) return "-1x-1";
    int left = grid->row_header_width + 1;
    for (int column = grid->first_column; left < grid->inner_width && column < grid->column_count; ++column) {
      int right = left + GridColumnSize(grid, column) + 1;
      if (isHeaderBand && y <= headerBottom) {
        if (x >= left && x <= right) return "-1x-1";
      } else if (x >= right - 23 && x <= right && y >= top && y <= bottom) {
        return std::to_string(column) + "x" + std::to_string(row) + "x" + std::to_string(left) + "x" +
               std::to_string(bottom) + "x" + std::to_string(right) + "x" + std::to_string(top);
      }
      left = right;
    }
    // The header band uses up height but no row.
    if (!isHeaderBand) ++row;
    top = bottom;
  }
  return "-2x-2";
}

// Cells refer to a list by its address, so choice_lists must be a container that does not move its
// elements as it grows.
GridChoiceList* GridNewChoiceList(Grid* grid) { return &grid->choice_lists.emplace_back(); }

// Empties the list but keeps it in the grid, so cells that refer to it stay valid.
void GridClearChoiceList(Grid*, GridChoiceList* list) {
  if (list) list->items.clear();
}

// Position -1 appends, and one far past the end appends too instead of failing. Other negative
// positions and a null list add nothing.
void GridAddChoiceItem(Grid*, GridChoiceList* list, int position, const std::string& text) {
  if (!list) return;
  int last = int(list->items.size()) - 1;
  if (position >= 0 && position < last) list->items.insert(list->items.begin() + position, GridChoiceItem{text, 0});
  else if (position == -1 || position >= last) list->items.push_back(GridChoiceItem{text, 0});
}
