// Painting a grid from its last layout: headers, corner, cells by type, the
// selection overlay, grid lines, fillers and the edited cell, which is painted
// into its own image so that the caret blink and typing repaint only that cell.
// Colours are the grid's r | g << 8 | b << 16 values, converted for drawing.
#include "grid/gridview.h"

#include "grid/grid_private.h"
#include "platform/gui/drawing.h"
#include "platform/gui/images.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

// Colours stay in the grid's form up to these two calls. The helpers below convert by themselves,
// so they must be given unconverted values.
uint32_t Opaque(uint32_t color) { return GridToArgb(color); }
uint32_t Blended(uint32_t color) { return GridToArgb(color, true); }

void Box(double x, double y, double w, double h, uint32_t color) { pl::Box(x, y, w, h, Opaque(color)); }
void Line(double x1, double y1, double x2, double y2, uint32_t color) { pl::LineXY(x1, y1, x2, y2, Opaque(color)); }

// A one-pixel line with no smoothing, for the diagonals of the tick and the corner.
void PixelLine(int x1, int y1, int x2, int y2, uint32_t color) {
  // Since dy is negative, one error value serves both axes. Both ends are drawn, and equal ends
  // give one pixel. From (0, 0) to (2, 1) the error starts at 1 and the pixels are (0, 0), (1, 1)
  // and (2, 1).
  int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1), sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  for (int error = dx + dy;;) {
    pl::Plot(x1, y1, Opaque(color));
    if (x1 == x2 && y1 == y2) return;
    // Taken once per pixel, so that the step in x does not influence the decision for y.
    int doubled = 2 * error;
    if (doubled >= dy) error += dy, x1 += sx;
    if (doubled <= dx) error += dx, y1 += sy;
  }
}

// A box outline with its corners cut by one pixel, drawn pixel-exact.
void RoundedOutline(int x, int y, int w, int h, uint32_t color) {
  // The sides stop two pixels short of each corner, and the four single pixels set one pixel
  // inwards join them.
  Box(x + 2, y, w - 4, 1, color);
  Box(x + 2, y + h - 1, w - 4, 1, color);
  Box(x, y + 2, 1, h - 4, color);
  Box(x + w - 1, y + 2, 1, h - 4, color);
  for (auto [px, py] : {std::pair{x + 1, y + 1}, {x + w - 2, y + 1}, {x + 1, y + h - 2}, {x + w - 2, y + h - 2}})
    Box(px, py, 1, 1, color);
}

// Goes back to the plain transparent mode afterwards, which the rest of the painting expects.
void BlendBox(double x, double y, double w, double h, uint32_t color) {
  pl::DrawingMode(pl::DrawAlphaBlend | pl::DrawTransparent);
  pl::Box(x, y, w, h, Blended(color));
  pl::DrawingMode(pl::DrawTransparent);
}

// Cell and header texts are short single lines, measured by the grid's text measures.
double Text(int64_t font, double x, double y, const std::string& text, uint32_t color) {
  pl::DrawingFont(int(font));
  return pl::DrawPlainText(x, y, text, Opaque(color));
}

int TextWidth(int64_t font, const std::string& text) { return int(GridTextMeasures().TextWidth(font, text) + 0.5); }

// The width of the first n characters of a cell, run by run.
int PrefixWidth(Grid& grid, const GridCell& cell, int n) {
  // Summed unrounded and rounded once at the end, so that many short runs do not add up rounding
  // errors.
  double total = 0;
  int start = 0;
  for (const GridCellStyle& run : cell.styles) {
    // A run reaches from the end of the one before up to its own style_end. With runs ending at 3
    // and 8 and n = 5, the pieces measured are 0 to 3 and 3 to 5.
    int end = std::min(run.style_end, n);
    if (end > start) total += GridTextMeasures().TextWidth(GridRunFont(&grid, run), gridtext::Slice(cell.text, start, end));
    start = std::max(start, run.style_end);
  }
  return int(total + 0.5);
}

// Draws characters from + 1 .. to of the runs, the pen starting at x; selected
// characters (selFrom + 1 .. selTo) in selectedColor. Returns where the pen ends.
double DrawRuns(Grid& grid, const GridCell& cell, int from, int to, double x, double baseY, int lineHeight,
                int textHeight, int selFrom, int selTo, uint32_t selectedColor, int64_t overrideColor) {
  int start = 0;
  for (const GridCellStyle& run : cell.styles) {
    // Clips the run to the wanted characters. Runs scrolled out on the left, runs past the end and
    // empty runs are skipped without moving the pen.
    int runFrom = std::max(start, from), runTo = std::min(run.style_end, to);
    start = std::max(start, run.style_end);
    if (runTo <= runFrom) continue;
    int64_t font = GridRunFont(&grid, run);
    // Larger fonts start higher within the line, so that runs of different sizes line up near the
    // bottom. With line height 20, a size of 12 starts about 5.4 below baseY.
    double y = baseY + lineHeight - run.fontsize / 0.82;
    double penStart = x;
    uint32_t color = overrideColor >= 0 ? uint32_t(overrideColor) : run.color;
    // Split at the selection's bounds.
    int cuts[] = {runFrom, std::clamp(selFrom, runFrom, runTo), std::clamp(selTo, runFrom, runTo), runTo};
    // A run from 0 to 10 with 3 to 6 selected has the cuts 0, 3, 6 and 10, and the middle part is
    // drawn in the selected colour. Without a selection both inner cuts fall on runFrom, so only
    // the last part is drawn.
    for (int part = 0; part < 3; ++part) {
      if (cuts[part + 1] <= cuts[part]) continue;
      std::string piece = gridtext::Slice(cell.text, cuts[part], cuts[part + 1]);
      x = Text(font, x, y, piece, part == 1 ? selectedColor : color);
    }
    // Drawn after the pieces because only then is the end of the run known; one line covers
    // selected and unselected parts.
    if (run.fontflags & GridStruck) Line(penStart, baseY + textHeight / 2, x, baseY + textHeight / 2, color);
  }
  pl::DrawingFont(int(grid.font));
  return x;
}

void DrawCellText(Grid& grid, int column, int row, int x, int y, int bottom, int available, int64_t overrideColor) {
  GridCell* cell = GridFindCell(&grid, column, row);
  if (!cell || cell->text.empty()) return;
  int lineHeight = GridCellLineHeight(&grid, column, row);
  int textHeight = GridGetCellTextHeight(&grid, column, row);
  // Text sits at the bottom of the cell. When it is taller than the cell the offset is 0, so it
  // starts at the top edge.
  int offset = std::max(0, bottom - y - textHeight);
  int length = gridtext::Length(cell->text), shown = length;
  if (PrefixWidth(grid, *cell, length) > available) {   // the longest start that fits, cut without a mark
    int lo = 0, hi = length;
    while (lo < hi) {
      // Rounded up, so that setting lo to mid always makes progress: with lo 0 and hi 1, rounding
      // down would give 0 again and never end. If not even one character fits, lo stays 0 and
      // nothing is drawn.
      int mid = (lo + hi + 1) / 2;
      if (PrefixWidth(grid, *cell, mid) <= available) lo = mid;
      else hi = mid - 1;
    }
    shown = lo;
  }
  DrawRuns(grid, *cell, 0, shown, x, y + offset, lineHeight, textHeight, 0, 0, 0, overrideColor);
}

void DrawCellContent(Grid& grid, int column, int row, int x, int y, int right, int bottom) {
  GridCell* cell = GridFindCell(&grid, column, row);
  if (!cell) return;
  switch (cell->type) {
    case GridCustomCell:
      if (GridCellProcedure procedure = GridCellProcedureOf(&grid, column, row))
        procedure(x, y, right - x, bottom - y, column, row);
      // The procedure may have changed the drawing mode and font, so both are set again for the
      // cells that follow.
      pl::DrawingMode(pl::DrawTransparent);
      pl::DrawingFont(int(grid.font));
      break;
    case GridCheckBoxCell:
      pl::DrawImage(int(cell->data ? grid.image_checked : grid.image_unchecked), x + (right - x - 16) / 2,
                    y + (bottom - y - 16) / 2);
      break;
    case GridDropDownCell:
    case GridComboCell:
    case GridSpinCell:
      if (cell->type == GridSpinCell) GridDrawSpinArrows(x, right, y, bottom, &grid);
      else GridDrawComboButton(x, right, y, bottom, &grid);
      // The text must end before the 22 pixels of the button or arrows.
      DrawCellText(grid, column, row, x, y, bottom, right - x - 22, -1);
      break;
    default: {
      // The text of a selected cell gets the inverse of the cursor colour: 0xF0E0D0 becomes
      // 0x0F1F2F. The mask keeps the result from being taken for the -1 that stands for each run's
      // own colour.
      int64_t color = GridIsCellSelected(&grid, column, row) ? int64_t(~grid.color_cursor_cell & 0xFFFFFF) : -1;
      DrawCellText(grid, column, row, x, y, bottom, right - x, color);
    }
  }
}

// The three lines have to close the triangle before the fill, which starts at a point inside it
// and is bounded by their colour.
void DrawCorner(Grid& grid) {
  int w = grid.row_header_width, h = grid.header_height;
  Box(0, 0, w, h, grid.color_header_back);
  uint32_t light = grid.color_header_light;
  PixelLine(w - 15, h - 3, w - 4, h - 14, light);
  PixelLine(w - 4, h - 14, w - 4, h - 3, light);
  PixelLine(w - 15, h - 3, w - 4, h - 3, light);
  pl::FillArea(w - 5, h - 4, Opaque(light) & 0xFFFFFF, Opaque(light));
}

std::string ColumnLabel(Grid& grid, int column, int& titleWidth) {
  GridColumn* record = GridFindColumn(&grid, column);
  if (record && !record->title.empty()) {
    titleWidth = record->title_width;
    return record->title;
  }
  titleWidth = 0;   // letter labels begin at the column's middle
  return GridColumnLabel(column);
}

// For each cell the background comes first, then the selection overlay and then the content, so
// the overlay tints the background but not the text.
void DrawColumns(Grid& grid, int height, int cursorColumn, int cursorRow) {
  bool headers = !grid.hide_column_headers;
  int lineTop = headers ? grid.header_height : 0;
  for (const GridSpan& column : grid.shown_columns) {
    int x = column.start, right = column.end, width = right - x - 1;
    pl::DrawingFont(int(grid.font));
    bool selected = GridIsColumnSelected(&grid, column.index);
    if (headers) {
      Box(x, 0, width, grid.header_height, selected ? grid.color_header_back_selected : grid.color_header_back);
      int titleWidth;
      std::string label = ColumnLabel(grid, column.index, titleWidth);
      Text(grid.font, x + (width - titleWidth) / 2, 4, label,
           selected ? grid.color_header_text_selected : grid.color_header_text);
      Line(x + width, 0, x + width, grid.header_height, grid.color_header_line);
    }
    if (!grid.no_vertical_lines) Line(right - 1, lineTop, right - 1, height, grid.color_grid_line);
    for (const GridSpan& row : grid.shown_rows) {
      int y = row.start, bottom = row.end, rowHeight = bottom - y - 1;
      GridCell* cell = GridFindCell(&grid, column.index, row.index);
      // Leaves the column's last pixel to the vertical line: a span from 31 to 112 is filled up to
      // 110, with the line at 111. The fill does cover the row's last pixel, so the horizontal
      // lines must be drawn later, by DrawRowHeadersAndLines.
      Box(x, y, right - x - 1, bottom - y, cell ? cell->back_color : grid.color_cell_back);
      if (GridIsCellSelected(&grid, column.index, row.index)) {
        bool isCursor = column.index == cursorColumn && row.index == cursorRow;
        // Without grid lines the overlay takes the line's pixel as well, or unselected stripes
        // would show between selected cells.
        BlendBox(x, y, width + (grid.no_vertical_lines ? 1 : 0), rowHeight + (grid.no_horizontal_lines ? 1 : 0),
                 isCursor ? grid.color_cursor_cell : grid.color_selection);
      }
      // The edited cell's text is left to PaintEditImage, whose image is put over this place.
      if (GridIsActiveCell(&grid, column.index, row.index)) continue;
      DrawCellContent(grid, column.index, row.index, x, y, right, bottom);
    }
  }
}

void DrawRowHeadersAndLines(Grid& grid, int width, int height) {
  bool rowHeaders = !grid.hide_row_headers;
  int band = grid.row_header_width;
  if (!grid.shown_columns.empty() && !grid.hide_column_headers)
    Line(0, grid.header_height, width, grid.header_height, grid.color_header_line);
  pl::DrawingFont(int(grid.font));
  for (const GridSpan& row : grid.shown_rows) {
    int y = row.start, bottom = row.end, rowHeight = bottom - y - 1;
    if (rowHeaders) {
      bool selected = GridIsRowSelected(&grid, row.index);
      Box(0, y, band, rowHeight, selected ? grid.color_header_back_selected : grid.color_header_back);
      GridRow* record = GridFindRow(&grid, row.index);
      std::string label = record && !record->title.empty() ? record->title : std::to_string(row.index + 1);
      Text(grid.font, (band - TextWidth(grid.font, label)) / 2, y + (rowHeight - 12) / 2, label,
           selected ? grid.color_header_text_selected : grid.color_header_text);
      Line(0, y + rowHeight, band, y + rowHeight, grid.color_header_line);
    }
    if (!grid.no_horizontal_lines) Line(band, bottom - 1, width, bottom - 1, grid.color_grid_line);
  }
  if (rowHeaders && !grid.shown_columns.empty()) Line(band, 0, band, height, grid.color_header_line);
  // The fillers come last on purpose. The horizontal lines were drawn to the full width, and the
  // parts beyond the last column are covered here.
  int lastRight = grid.shown_columns.empty() ? (rowHeaders ? band + 1 : 0) : grid.shown_columns.back().end;
  if (lastRight < width) Box(lastRight, 0, width - lastRight, height, grid.color_cell_back);
  int lastBottom = grid.shown_rows.empty() ? (grid.hide_column_headers ? 0 : grid.header_height + 1)
                                           : grid.shown_rows.back().end;
  if (lastBottom < height) Box(0, lastBottom, width, height - lastBottom, grid.color_cell_back);
}

// The edit rectangle is current only if the layout found both the column and the row, so GridPaint
// asks this before using it.
bool IsEditedCellShown(Grid& grid) {
  if (grid.active_column < 0 || grid.active_row < 0) return false;
  bool column = std::any_of(grid.shown_columns.begin(), grid.shown_columns.end(),
                            [&](const GridSpan& span) { return span.index == grid.active_column; });
  bool row = std::any_of(grid.shown_rows.begin(), grid.shown_rows.end(),
                         [&](const GridSpan& span) { return span.index == grid.active_row; });
  return column && row;
}

// The edited cell in edit_image, whose origin is the cell's top-left corner.
void PaintEditImage(Grid& grid) {
  int column = grid.active_column, row = grid.active_row;
  uint32_t back = GridGetCellBackColor(&grid, column, row);
  pl::DrawingMode(pl::DrawTransparent);
  pl::Box(0, 0, pl::OutputWidth(), pl::OutputHeight(), Opaque(back));
  GridCell* cell = GridFindCell(&grid, column, row);
  // A blank cell has no record and no text to measure, so the caret is a fixed black bar at the
  // left.
  if (!cell) {
    if (grid.caret_visible) pl::Box(0, 0, 1, 16, Opaque(Rgb(0, 0, 0)));
    return;
  }
  int textHeight = GridGetCellTextHeight(&grid, column, row);
  // An empty text has no height, and the caret would be invisible without this default.
  if (textHeight == 0) textHeight = 16;
  int offset = (grid.edit_bottom - grid.edit_top) - textHeight;
  bool scrolls = GridIsScrollingType(cell->type);
  int firstShown = scrolls ? int(grid.edit_scroll) : 0;
  auto width = [&](int position) { return std::max(0, GridTextWidthToPosition(&grid, column, row, position)); };
  // Everything is measured from the text's start and then moved left by the width scrolled out. If
  // the first 4 characters take 30 pixels and the caret stands at 75, it is drawn at 45.
  int shift = scrolls ? width(firstShown) : 0;
  uint32_t complement = ~back;
  int selFrom = 0, selTo = 0;
  if (grid.edit_selecting) {
    selFrom = std::min(grid.edit_anchor, grid.edit_end), selTo = std::max(grid.edit_anchor, grid.edit_end);
    // Drawn before the text, which would otherwise be covered. The selected characters use the
    // cell's back colour to stand out against its complement.
    BlendBox(width(selFrom) - shift, offset, width(selTo) - width(selFrom), textHeight, complement);
  }
  DrawRuns(grid, *cell, firstShown, gridtext::Length(cell->text), 0, offset, GridCellLineHeight(&grid, column, row),
           textHeight, selFrom, selTo, back, -1);
  if (grid.caret_visible) pl::Box(width(grid.caret) - shift, offset, 1, textHeight, Opaque(complement));
}

}  // namespace

// Draws both pictures of a check box once, and DrawCellContent picks one by the cell's data. If
// one image cannot be made, the loop still goes on to the other.
void GridMakeCheckImages(Grid* grid) {
  for (int64_t* image : {&grid->image_unchecked, &grid->image_checked}) {
    *image = pl::CreateImage(-1, 16, 16, 0xFFFFFFFF);
    if (*image == -1 || !pl::StartDrawingImage(int(*image))) continue;
    Box(0, 0, 16, 16, Rgb(128, 128, 128));
    // Leaves a one-pixel grey frame from the box below it.
    Box(1, 1, 14, 14, Rgb(255, 255, 255));
    if (image == &grid->image_checked) {
      const int tick[][4] = {{6, 10, 12, 4}, {7, 10, 12, 5}, {7, 11, 12, 6}, {4, 8, 4, 6}, {5, 9, 5, 7}, {6, 9, 6, 8}};
      for (const auto& line : tick) PixelLine(line[0], line[1], line[2], line[3], Rgb(128, 128, 128));
    }
    pl::StopDrawing();
  }
}

// The button keeps within the 22 pixels that text layout reserves at the right edge.
void GridDrawComboButton(int, int right, int top, int bottom, Grid*) {
  int h = bottom - top;
  Box(right - 22, top + 1, 19, h - 3, Rgb(235, 235, 235));
  RoundedOutline(right - 22, top + 1, 19, h - 3, Rgb(250, 250, 250));
  RoundedOutline(right - 23, top, 21, h - 1, Rgb(111, 111, 111));
  int v = top + (h - 5) / 2;
  // Five rows of 9, 7, 5, 3 and 1 pixels, each indented by one more, form an arrow pointing down.
  for (int i = 0; i < 5; ++i) Box(right - 17 + i, v + i, 9 - 2 * i, 1, Rgb(40, 40, 40));
}

// The arrows are centred in the upper and lower half, matching the split at which SelectByPress
// steps up or down. For top 40 and bottom 62, half is 11, and the arrows start at 43 and 54.
void GridDrawSpinArrows(int, int right, int top, int bottom, Grid*) {
  int half = (bottom - top) / 2, g = top + (half - 5) / 2;
  for (int i = 0; i < 5; ++i) {
    Box(right - 13 - i, g + i, 1 + 2 * i, 1, Rgb(40, 40, 40));
    Box(right - 17 + i, g + half + i, 9 - 2 * i, 1, Rgb(40, 40, 40));
  }
}

// Paints the whole grid only when full is set; otherwise just the edited cell. startOutput may be
// called more than once, because the output is closed while the edit image is drawn and opened
// again to show it. Each successful start has to be matched by a stop, on the early returns too.
void GridPaint(Grid& grid, bool full, const std::function<bool()>& startOutput) {
  if (!startOutput()) return;
  pl::DrawingMode(pl::DrawTransparent);
  pl::DrawingFont(int(grid.font));
  int width = pl::OutputWidth(), height = pl::OutputHeight();
  if (full) {
    Box(0, 0, width, height, Rgb(255, 255, 255));
    if (!grid.hide_column_headers && !grid.hide_row_headers && grid.row_header_width >= 1) DrawCorner(grid);
    int cursorRow, cursorColumn;
    GridGetCursor(&grid, &cursorRow, &cursorColumn);
    DrawColumns(grid, height, cursorColumn, cursorRow);
    DrawRowHeadersAndLines(grid, width, height);
  }
  if (!IsEditedCellShown(grid)) {
    pl::StopDrawing();
    return;
  }
  int type = GridGetCellType(&grid, grid.active_column, grid.active_row);
  // The layout took 22 pixels off edit_right for these types; adding them back gives the cell's
  // real right edge.
  if (type == GridComboCell) GridDrawComboButton(grid.edit_left, grid.edit_right + 22, grid.edit_top, grid.edit_bottom, &grid);
  if (type == GridSpinCell) GridDrawSpinArrows(grid.edit_left, grid.edit_right + 22, grid.edit_top, grid.edit_bottom, &grid);
  pl::StopDrawing();
  // One pixel less than the span each way, so that the image does not cover the grid lines. At
  // least 1, as an image needs some size.
  int imageWidth = std::max(1, grid.edit_right - grid.edit_left - 1);
  int imageHeight = std::max(1, grid.edit_bottom - grid.edit_top - 1);
  if (grid.edit_image != -1 && (pl::ImageWidth(int(grid.edit_image)) != imageWidth ||
                                pl::ImageHeight(int(grid.edit_image)) != imageHeight)) {
    pl::ResizeImage(int(grid.edit_image), imageWidth, imageHeight, false);
    if (!full) {   // another size: everything around it may have moved
      // Goes one level deep at most, since the inner call has full set. The output was stopped
      // above, so the inner call can start it anew.
      GridPaint(grid, true, startOutput);
      return;
    }
  }
  // Made when first needed and then kept; later calls only resize it.
  if (grid.edit_image == -1) grid.edit_image = pl::CreateImage(-1, imageWidth, imageHeight, 0xFFFFFFFF);
  if (!pl::StartDrawingImage(int(grid.edit_image))) return;
  PaintEditImage(grid);
  pl::StopDrawing();
  // Without the output the finished image cannot be shown; it is drawn afresh at the next paint.
  if (!startOutput()) return;
  pl::DrawImage(int(grid.edit_image), grid.edit_left, grid.edit_top);
  pl::StopDrawing();
}
