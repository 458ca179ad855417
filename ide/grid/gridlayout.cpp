// The layout of a drawing pass: the row-header width, the last visible column and
// row, the spans of the visible columns and rows and the edited cell's rectangle.
// GridDraw lays out and has the host paint what it computed.
#include "grid/grid_private.h"

#include <algorithm>

namespace {

// Rows are numbered from 1 for display: row 0 without a title is "1". DrawRowHeadersAndLines
// builds the same label, which the band measured here has to hold.
std::string RowLabel(Grid* grid, int row) {
  GridRow* record = GridFindRow(grid, row);
  return record && !record->title.empty() ? record->title : std::to_string(row + 1);
}

// Makes the band as wide as the widest visited label plus 18 pixels. last_row becomes the last row
// ending before the lower edge: with height 50 and rows of 20 + 1, the sums are 21, 42 and 63, so
// it is the second row. The cut third row still counts for the band.
void LayOutRowHeaders(Grid* grid) {
  GridText& text = GridTextMeasures();
  int height = grid->inner_height, sum = 0, band = 0, row = grid->first_row;
  bool visited = false;
  grid->last_row = grid->row_count - 1;
  for (; sum < height && row < grid->row_count; ++row) {
    visited = true;
    band = std::max(band, int(text.TextWidth(grid->font, RowLabel(grid, row)) + 0.5) + 18);
    sum += GridRowSize(grid, row) + 1;
    if (sum >= height) {
      grid->last_row = row - 1;
      break;
    }
  }
  if (!visited && grid->column_count > 0) band = 15;
  grid->row_header_width = grid->hide_row_headers ? 0 : band;
}

// Starts from the header width, so it must follow LayOutRowHeaders. Each span includes one pixel
// for the grid line: a column of width 80 starting at 31 ends at 112, where the next starts.
void LayOutSpans(Grid* grid) {
  int width = grid->inner_width, height = grid->inner_height;
  grid->shown_columns.clear();
  int x = grid->hide_row_headers ? 0 : grid->row_header_width + 1, column = grid->first_column;
  for (; x < width && column < grid->column_count; ++column) {
    int right = x + GridColumnSize(grid, column) + 1;
    grid->shown_columns.push_back({column, x, right});
    x = right;
  }
  if (column >= grid->column_count) grid->last_column = grid->column_count;   // ran out before the edge
  else grid->last_column = grid->shown_columns.empty() ? grid->first_column : grid->shown_columns.back().index;
  grid->shown_rows.clear();
  int y = grid->hide_column_headers ? 0 : grid->header_height + 1;
  for (int row = grid->first_row; y < height && row < grid->row_count; ++row) {
    if (GridIsRowHidden(grid, row)) continue;
    int bottom = y + GridRowSize(grid, row) + 1;
    grid->shown_rows.push_back({row, y, bottom});
    y = bottom;
  }
}

// Searches the spans of this pass. If the cell is scrolled out, the rectangle keeps its old
// values.
void LayOutEditedCell(Grid* grid) {
  if (grid->active_column < 0 || grid->active_row < 0) return;
  auto column = std::find_if(grid->shown_columns.begin(), grid->shown_columns.end(),
                             [&](const GridSpan& span) { return span.index == grid->active_column; });
  auto row = std::find_if(grid->shown_rows.begin(), grid->shown_rows.end(),
                          [&](const GridSpan& span) { return span.index == grid->active_row; });
  if (column == grid->shown_columns.end() || row == grid->shown_rows.end()) return;
  grid->edit_left = column->start, grid->edit_top = row->start;
  grid->edit_right = column->end, grid->edit_bottom = row->end;
  int type = GridGetCellType(grid, grid->active_column, grid->active_row);
  // The rightmost 22 pixels belong to the button or arrows. GridPaint adds them back when drawing
  // those.
  if (type == GridComboCell || type == GridSpinCell) grid->edit_right -= 22;
  if (type == GridSpillCell) {
    int textWidth = GridCellTextWidth(grid, grid->active_column, grid->active_row);
    // Takes in following columns until the text fits: a text of 150 in columns of 60 + 1 grows the
    // rectangle from 61 to 122 to 183.
    for (int next = grid->active_column + 1;
         grid->edit_right - grid->edit_left < textWidth && next < grid->column_count; ++next)
      grid->edit_right += GridColumnSize(grid, next) + 1;
  }
}

}  // namespace

void GridLayout(Grid* grid) {
  LayOutRowHeaders(grid);
  LayOutSpans(grid);
  LayOutEditedCell(grid);
}

void GridDraw(Grid* grid, bool full) {
  GridLayout(grid);
  grid->host->Paint(*grid, full);
}
