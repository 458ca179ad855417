// Grid records: the global grid list and font map, internal numbers and map keys,
// creating and freeing the model, the place and size of a grid, its scroll bars
// (whole columns or rows per step) and its attributes.
#include "grid/grid.h"

#include <algorithm>

std::list<std::unique_ptr<Grid>> GridList;
std::map<std::string, GridFont> GridFontMap;

namespace {

GridText* textMeasures = nullptr;   // per process; set by the view or a test

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 0) { return r | g << 8 | b << 16 | a << 24; }

}  // namespace

void GridUseText(GridText* text) { textMeasures = text; }

GridText& GridTextMeasures() { return *textMeasures; }

uint32_t GridToArgb(uint32_t rgb, bool withAlpha) {
  uint32_t alpha = withAlpha ? rgb >> 24 : 0xFF;
  return alpha << 24 | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

int GridMax(int a, int b) { return a > b ? a : b; }

int GridColumnNumber(const Grid* grid, int column) {
  return column >= 0 && column < int(grid->column_order.size()) ? grid->column_order[column] : column;
}

int GridRowNumber(const Grid* grid, int row) {
  return row >= 0 && row < int(grid->row_order.size()) ? grid->row_order[row] : row;
}

std::string GridCellKey(const Grid* grid, int column, int row) {
  return std::to_string(GridColumnNumber(grid, column)) + "x" + std::to_string(GridRowNumber(grid, row));
}

GridCell* GridFindCell(Grid* grid, int column, int row) {
  if (!grid || column < 0 || row < 0 || column > GridMaxColumns || row > GridMaxRows) return nullptr;
  auto found = grid->cells.find(GridCellKey(grid, column, row));
  return found == grid->cells.end() ? nullptr : &found->second;
}

GridColumn* GridFindColumn(Grid* grid, int column) {
  if (column < 0) return nullptr;
  auto found = grid->columns.find(std::to_string(GridColumnNumber(grid, column)));
  return found == grid->columns.end() ? nullptr : &found->second;
}

GridRow* GridFindRow(Grid* grid, int row) {
  if (row < 0) return nullptr;
  auto found = grid->rows.find(std::to_string(GridRowNumber(grid, row)));
  return found == grid->rows.end() ? nullptr : &found->second;
}

int GridColumnSize(Grid* grid, int column) {
  GridColumn* record = GridFindColumn(grid, column);
  return record && record->size ? record->size : int(grid->column_width);
}

int GridRowSize(Grid* grid, int row) {
  GridRow* record = GridFindRow(grid, row);
  return record && record->size ? record->size : int(grid->row_height);
}

bool GridIsRowHidden(Grid* grid, int row) {
  GridRow* record = GridFindRow(grid, row);
  return record && record->hidden;
}

std::string GridFontKey(const std::string& name, int size, int flags) {
  return name + std::to_string(size) + ((flags & GridBold) ? "B" : "") + ((flags & GridItalic) ? "I" : "");
}

int64_t GridEnsureFont(const std::string& name, int size, int flags) {
  flags &= GridBold | GridItalic;
  std::string key = GridFontKey(name, size, flags);
  auto found = GridFontMap.find(key);
  if (found != GridFontMap.end()) return found->second.font;
  GridFont font{name, size, flags, GridTextMeasures().LoadFont(name, size, flags)};
  GridFontMap[key] = font;
  return font.font;
}

Grid* GridCreateModel(GridHost& host, int64_t canvas, int x, int y, int width, int height, int64_t window,
                      int columns, int rows, int rowHeight, int columnWidth, const std::string& fontName,
                      int fontSize, uint32_t textColor, int64_t container, int64_t containerItem) {
  GridList.push_back(std::make_unique<Grid>());
  Grid* grid = GridList.back().get();
  grid->host = &host;
  grid->container = container, grid->container_item = containerItem;
  grid->canvas = canvas, grid->window = window;
  grid->color_header_back = Rgb(233, 233, 233);
  grid->color_header_back_selected = Rgb(185, 185, 185);
  grid->color_header_text = Rgb(98, 98, 98);
  grid->color_header_text_selected = Rgb(255, 255, 255);
  grid->color_header_light = Rgb(255, 255, 255);
  grid->color_grid_line = Rgb(206, 206, 206);
  grid->color_header_line = Rgb(150, 150, 150);
  grid->color_cell_back = Rgb(255, 255, 255);
  grid->color_cursor_cell = Rgb(215, 235, 255, 200);
  grid->color_selection = Rgb(180, 220, 255, 200);
  grid->column_width = int64_t(columnWidth * host.ScaleX());
  grid->row_height = int64_t(rowHeight * host.ScaleY());
  grid->scroll_h = host.CreateScrollBar(*grid, false, x, y + height - GridScrollBarSize, width - GridScrollBarSize,
                                        GridScrollBarSize);
  grid->scroll_v = host.CreateScrollBar(*grid, true, x + width - GridScrollBarSize, y, GridScrollBarSize,
                                        height - GridScrollBarSize);
  grid->font = GridEnsureFont("Segoe UI", 9, 0);
  GridSetDefaultFont(grid, fontName, fontSize, textColor);
  grid->x = x, grid->y = y, grid->width = width, grid->height = height;
  grid->inner_width = width - GridScrollBarSize, grid->inner_height = height - GridScrollBarSize;
  grid->header_height = int(21 * host.ScaleY());
  grid->selections.push_back({});
  grid->column_count = std::clamp(columns, 0, GridMaxColumns);
  grid->row_count = std::clamp(rows, 0, GridMaxRows);
  grid->ready = true;
  host.FocusCanvas(*grid);
  GridUpdateScrollBars(grid);
  return grid;
}

void GridFreeModel(Grid* grid) {
  if (grid->scroll_h) grid->host->FreeScrollBar(*grid, grid->scroll_h);
  if (grid->scroll_v) grid->host->FreeScrollBar(*grid, grid->scroll_v);
  GridList.remove_if([&](const std::unique_ptr<Grid>& each) { return each.get() == grid; });
}

void GridResize(Grid* grid, int x, int y, int width, int height) {
  if (x != GridIgnore) grid->x = x;
  if (y != GridIgnore) grid->y = y;
  if (width != GridIgnore) {
    grid->width = width;
    grid->inner_width = grid->no_scroll_v || !grid->scroll_v ? width : width - GridScrollBarSize;
  }
  if (height != GridIgnore) {
    grid->height = height;
    grid->inner_height = grid->no_scroll_h || !grid->scroll_h ? height : height - GridScrollBarSize;
  }
  GridHost& host = *grid->host;
  host.PlaceGadget(grid->canvas, grid->x, grid->y, grid->inner_width, grid->inner_height);
  if (grid->scroll_h && !grid->no_scroll_h)
    host.PlaceGadget(grid->scroll_h, x, grid->y + grid->inner_height, grid->inner_width, GridScrollBarSize);
  if (grid->scroll_v && !grid->no_scroll_v)
    host.PlaceGadget(grid->scroll_v, grid->x + grid->inner_width, y, GridScrollBarSize, grid->inner_height);
  GridUpdateScrollBars(grid);
  grid->redraw = true;
}

namespace {

bool AllColumnsFit(Grid* grid) {
  int x = grid->hide_row_headers ? 0 : grid->row_header_width + 1, column = 0;
  while (x < grid->inner_width && column < grid->column_count) x += GridColumnSize(grid, column++) + 1;
  return column == grid->column_count && x <= grid->inner_width;
}

bool AllRowsFit(Grid* grid) {
  int y = grid->hide_column_headers ? 0 : grid->header_height + 1, row = 0;
  for (; y < grid->inner_height && row < grid->row_count; ++row)
    if (!GridIsRowHidden(grid, row)) y += GridRowSize(grid, row) + 1;
  return row == grid->row_count && y <= grid->inner_height;
}

void SetBarRange(Grid* grid, int64_t bar, int maximum, int page, int& limit) {
  grid->host->SetScrollBarRange(bar, maximum, page);
  limit = std::max(0, maximum - page);
}

}  // namespace

void GridUpdateScrollBars(Grid* grid) {
  GridHost& host = *grid->host;
  if (AllColumnsFit(grid)) {
    grid->first_column = 0, grid->redraw = true, grid->inner_height = grid->height;
    if (grid->scroll_h) {
      host.FreeScrollBar(*grid, grid->scroll_h);
      grid->scroll_h = 0;
      GridResize(grid, grid->x, grid->y, grid->width, grid->height);
    }
  } else if (!grid->no_scroll_h) {
    if (!grid->scroll_h) {
      grid->redraw = true;
      grid->inner_height = grid->height - GridScrollBarSize;
      host.PlaceGadget(grid->canvas, grid->x, grid->y, grid->inner_width, grid->inner_height);
      grid->scroll_h = host.CreateScrollBar(*grid, false, grid->x, grid->y + grid->height - GridScrollBarSize,
                                            grid->width - GridScrollBarSize, GridScrollBarSize);
    }
    SetBarRange(grid, grid->scroll_h, grid->column_count + 9, 10, grid->scroll_h_limit);
  }
  if (AllRowsFit(grid)) {
    grid->first_row = 0, grid->redraw = true, grid->inner_width = grid->width;
    if (grid->scroll_v) {
      host.FreeScrollBar(*grid, grid->scroll_v);
      grid->scroll_v = 0;
      GridResize(grid, grid->x, grid->y, grid->width, grid->height);
    }
  } else if (!grid->no_scroll_v) {
    if (!grid->scroll_v) {
      grid->redraw = true;
      grid->inner_width = grid->width - GridScrollBarSize;
      host.PlaceGadget(grid->canvas, grid->x, grid->y, grid->inner_width, grid->inner_height);
      grid->scroll_v = host.CreateScrollBar(*grid, true, grid->x + grid->width - GridScrollBarSize, grid->y,
                                            GridScrollBarSize, grid->inner_height);
    }
    SetBarRange(grid, grid->scroll_v, grid->row_count + 9, 10, grid->scroll_v_limit);
  }
}

namespace {

// Attributes 4 and 5: removing a bar for good, or bringing it back.
void SetBarRemoved(Grid* grid, bool vertical, bool removed) {
  bool& flag = vertical ? grid->no_scroll_v : grid->no_scroll_h;
  if (flag == removed) return;
  flag = removed;
  int64_t& bar = vertical ? grid->scroll_v : grid->scroll_h;
  GridHost& host = *grid->host;
  if (removed) {
    (vertical ? grid->first_row : grid->first_column) = 0;
    (vertical ? grid->inner_width : grid->inner_height) = vertical ? grid->width : grid->height;
    if (bar) host.FreeScrollBar(*grid, bar);
    bar = 0;
    GridResize(grid, grid->x, grid->y, grid->width, grid->height);
    return;
  }
  if (vertical) {
    grid->inner_width = grid->width - GridScrollBarSize;
    host.PlaceGadget(grid->canvas, grid->x, grid->y, grid->inner_width, grid->inner_height);
    bar = host.CreateScrollBar(*grid, true, grid->x + grid->width - GridScrollBarSize, grid->y, GridScrollBarSize,
                               grid->height - GridScrollBarSize);
  } else {
    grid->inner_height = grid->height - GridScrollBarSize;
    host.PlaceGadget(grid->canvas, grid->x, grid->y, grid->inner_width, grid->inner_height);
    bar = host.CreateScrollBar(*grid, false, grid->x, grid->y + grid->height - GridScrollBarSize,
                               grid->width - GridScrollBarSize, GridScrollBarSize);
  }
  (vertical ? grid->scroll_v_limit : grid->scroll_h_limit) = 0;   // a new bar: maximum 1, page 1
}

// Attributes 1 and 2: the first visible column or row, within the bar's range.
void ScrollTo(Grid* grid, bool vertical, int64_t value) {
  int64_t bar = vertical ? grid->scroll_v : grid->scroll_h;
  if (!grid->ready || (vertical ? grid->no_scroll_v : grid->no_scroll_h) || !bar) return;
  int limit = vertical ? grid->scroll_v_limit : grid->scroll_h_limit;
  int position = int(std::max<int64_t>(0, std::min<int64_t>(value, limit)));
  int& first = vertical ? grid->first_row : grid->first_column;
  if (position == first) return;
  first = position;
  grid->host->SetScrollBarState(bar, position);
  grid->redraw = true;
}

}  // namespace

void GridSetAttribute(Grid* grid, int attribute, int64_t value) {
  auto last = [grid]() -> GridSelection& {
    return grid->selections.empty() ? grid->selections.emplace_back() : grid->selections.back();
  };
  switch (attribute) {
    case 1: ScrollTo(grid, false, value); return;
    case 2: ScrollTo(grid, true, value); return;
    case 4: SetBarRemoved(grid, true, value == 1); break;
    case 5: SetBarRemoved(grid, false, value == 1); break;
    case 6: grid->no_horizontal_lines = value != 0; break;
    case 7: grid->no_vertical_lines = value != 0; break;
    case 18: last().column_from = last().column_to = int(value); break;
    case 19: last().row_from = last().row_to = int(value); break;
    case 20:
      grid->hide_row_headers = value != 0;
      GridResize(grid, grid->x, grid->y, grid->width, grid->height);
      break;
    case 21:
      grid->hide_column_headers = value != 0;
      grid->header_height = value == 0 ? 21 : 0;
      GridResize(grid, grid->x, grid->y, grid->width, grid->height);
      break;
    case 24: grid->keep_on_delete = value != 0; return;
    default:
      if (attribute >= 8 && attribute <= 17) GridSetColor(grid, attribute, uint32_t(value));
      return;
  }
  grid->redraw = true;
}

void GridSetColor(Grid* grid, int attribute, uint32_t color) {
  uint32_t* fields[] = {&grid->color_header_back,          &grid->color_header_back_selected,
                        &grid->color_header_text,          &grid->color_header_text_selected,
                        &grid->color_header_light,         &grid->color_grid_line,
                        &grid->color_header_line,          &grid->color_cell_back,
                        &grid->color_cursor_cell,          &grid->color_selection};   // attributes 8 to 17
  if (attribute >= 8 && attribute <= 17) *fields[attribute - 8] = color;
  grid->redraw = true;
}

void GridMarkRedraw(Grid* grid) { grid->redraw = true; }
