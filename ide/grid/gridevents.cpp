// The grid event queue and its accessors, and the runtime's input turned into
// grid actions: canvas events, scroll bars, the 50 ms drag and caret tick and the
// 500 ms blink; after each, every grid that asked for it is drawn once.
#include "grid/grid_private.h"

#include <algorithm>
#include <cstdlib>

void GridQueueEvent(Grid* grid, int kind, int64_t row, int64_t column, int64_t type, std::vector<GridColRow> cells) {
  grid->events.push_back(GridEvent{kind, row, column, type, std::move(cells)});
}

// Takes the oldest event and copies it into the fields that the accessors read, so they describe
// this event until the next call. On an empty queue it returns 0 and leaves those fields alone.
int GridNextEvent(Grid* grid) {
  if (grid->events.empty()) return 0;
  GridEvent event = std::move(grid->events.front());
  grid->events.pop_front();
  grid->event_row = event.row, grid->event_column = event.column, grid->event_type = event.type;
  grid->event_cells = std::move(event.cells);
  // Stands before the first entry: GridNextEventCell must be called once before the row and column
  // of a list entry can be read.
  grid->event_cell = -1;
  return int(event.kind);
}

int GridNextEventCell(Grid* grid) {
  // At the end the index stays on the last entry, so further calls keep returning 0.
  if (grid->event_cell + 1 >= int64_t(grid->event_cells.size())) return 0;
  grid->event_cell += 1;
  return 1;
}

int64_t GridEventType(Grid* grid) { return grid->event_type; }

namespace {

// Null unless the event carries a cell list and GridNextEventCell has moved onto an entry.
const GridColRow* CurrentEntry(Grid* grid) {
  if (grid->event_type != GridCellsChanged || grid->event_cell < 0 ||
      grid->event_cell >= int64_t(grid->event_cells.size()))
    return nullptr;
  return &grid->event_cells[grid->event_cell];
}

}  // namespace

int64_t GridEventRow(Grid* grid) {
  // For a change of several cells the row comes from the current list entry, and -2 means there is
  // none. Other events hold it directly. GridEventColumn follows the same rule.
  if (grid->event_type != GridCellsChanged) return grid->event_row;
  const GridColRow* entry = CurrentEntry(grid);
  return entry ? entry->row : -2;
}

int64_t GridEventColumn(Grid* grid) {
  if (grid->event_type != GridCellsChanged) return grid->event_column;
  const GridColRow* entry = CurrentEntry(grid);
  return entry ? entry->col : -2;
}

namespace {

struct HitCell {
  int column, row;
};

// Splits a key such as "3x7" into column 3 and row 7: strtol stops at the x, and the second number
// starts after it. Without an x the row stays -2.
HitCell CellAt(Grid* grid, int x, int y) {
  std::string key = GridCellAtPosition(grid, x, y);
  char* end = nullptr;
  HitCell hit{int(std::strtol(key.c_str(), &end, 10)), -2};
  if (end && *end == 'x') hit.row = int(std::strtol(end + 1, nullptr, 10));
  return hit;
}

void RightPress(Grid* grid, int x, int y) {
  HitCell hit = CellAt(grid, x, y);
  // A press inside the selection keeps it, so a command can act on all of it. Elsewhere the
  // pressed cell becomes the only selection.
  if (!GridIsCellSelected(grid, hit.column, hit.row)) {
    grid->selections.clear();
    GridSelection& range = grid->selections.emplace_back();
    // Index -1 passes this test, and GridIsCellSelected reads it as the whole row or column. With
    // -2, the fresh default selection stays as it is.
    if (hit.column > -2 && hit.row > -2) {
      range = {hit.row, hit.row, hit.column, hit.column};
      grid->redraw = true;
    }
  }
  GridQueueEvent(grid, GridCellAction, hit.row, hit.column, GridRightPress);
}

}  // namespace

void GridCanvasInput(Grid* grid, GridInput input, int x, int y, int value, int modifiers) {
  switch (input) {
    case GridInput::Character:
      GridClosePopup(grid, false);
      // Codes 0 to 31 are control characters and are not inserted as text.
      if (value > 31) GridTypeCharacter(grid, uint32_t(value));
      break;
    case GridInput::KeyDown: {
      GridClosePopup(grid, false);
      GridKeyDown(grid, value, modifiers);
      int row, column;
      // Read after the key was handled, so the event reports where the key left the cursor.
      GridGetCursor(grid, &row, &column);
      GridQueueEvent(grid, GridKeyPressed, row, column, value);
      break;
    }
    case GridInput::LeftDown: {
      GridClosePopup(grid, true);
      GridLeftButtonDown(grid, x, y, modifiers);
      // The hit test follows the handling of the press, so it sees the grid as that left it.
      HitCell hit = CellAt(grid, x, y);
      GridQueueEvent(grid, GridCellAction, hit.row, hit.column, GridLeftPress);
      break;
    }
    case GridInput::LeftClick: GridToggleCheckboxAt(grid, x, y); break;
    case GridInput::MouseMove: GridMouseMove(grid, x, y); break;
    case GridInput::LeftUp: {
      GridLeftButtonUp(grid, x, y);
      HitCell hit = CellAt(grid, x, y);
      GridQueueEvent(grid, GridCellAction, hit.row, hit.column, GridLeftRelease);
      break;
    }
    case GridInput::RightDown:
      GridClosePopup(grid, false);
      RightPress(grid, x, y);
      break;
    case GridInput::RightUp: {
      GridClosePopup(grid, false);
      HitCell hit = CellAt(grid, x, y);
      GridQueueEvent(grid, GridCellAction, hit.row, hit.column, GridRightRelease);
      break;
    }
    case GridInput::Wheel:
      GridClosePopup(grid, false);
      if (!grid->resizing) {
        // Each wheel step moves three rows, positive values upwards: from first row 4, a value of
        // 2 gives -2, which becomes 0. The inner max keeps the upper bound from falling below 0 in
        // a grid without rows, since std::clamp needs ordered bounds.
        int row = std::clamp(grid->first_row - 3 * value, 0, std::max(0, grid->row_count - 1));
        GridSetAttribute(grid, 2, row);
        GridQueueEvent(grid, GridScrolled, 0, 0, 0);
      }
      break;
  }
}

void GridScrollBarMoved(Grid* grid, bool vertical, int position) {
  GridClosePopup(grid, false);
  if (vertical ? grid->no_scroll_v : grid->no_scroll_h) return;
  GridSetAttribute(grid, vertical ? 2 : 1, position);
  GridQueueEvent(grid, GridScrolled, 0, 0, 0);
}

// Decides whether the caret blinks, then extends the selection and scrolls while the button is
// held outside the cell area.
void GridDragTimerTick(Grid* grid, int x, int y, bool canvasIsCurrent) {
  if (grid->active_column >= 0 && grid->active_row >= 0) {
    if (!canvasIsCurrent || !grid->button_down) {
      // When blinking resumes, it starts with the caret visible; later ticks leave the phase to
      // GridCaretTimerTick.
      if (!grid->caret_on) grid->caret_visible = true;
      grid->caret_on = true;
    } else {
      grid->caret_on = false, grid->caret_visible = true;
    }
  } else {
    grid->caret_on = false, grid->caret_visible = true;
  }
  // Column resizing and text selection also hold the button down, and must not scroll the grid.
  if (grid->resizing || grid->edit_selecting) return;
  bool outside = y >= grid->inner_height || y <= grid->header_height || x >= grid->inner_width ||
                 x <= grid->row_header_width;
  if (outside && grid->button_down) {
    grid->drag_scroll = true;
    const GridSelection last = grid->selections.empty() ? GridSelection{} : grid->selections.back();
    grid->drag_step_y = 0, grid->drag_step_x = 0;
    // A range over whole columns has row_from -1 and gets no vertical step. Downward steps stop
    // once first_row is the last row.
    if (y >= grid->inner_height && last.row_from != -1) grid->drag_step_y = grid->first_row + 1 < grid->row_count ? 1 : 0;
    else if (y <= grid->header_height && last.row_from != -1) grid->drag_step_y = -1;
    if (x >= grid->inner_width && last.column_from != -1)
      grid->drag_step_x = grid->first_column + 1 < grid->column_count ? 1 : 0;
    else if (x <= grid->row_header_width && last.column_from != -1) grid->drag_step_x = -1;
  } else {
    grid->drag_scroll = false;
  }
  if (!grid->drag_scroll) return;
  if (!grid->selections.empty()) {
    GridSelection& last = grid->selections.back();
    // Only the end moves, the start stays as anchor. With row_to 9 and a step of 1 the range
    // reaches row 10; the bound at 0 keeps an end from becoming -1.
    last.row_to = std::max(0, last.row_to + grid->drag_step_y);
    last.column_to = std::max(0, last.column_to + grid->drag_step_x);
  }
  // At the left edge the step would lead to -1, so the scroll is left out.
  if (grid->drag_step_x != 0 && grid->first_column + grid->drag_step_x >= 0)
    GridSetAttribute(grid, 1, grid->first_column + grid->drag_step_x);
  if (grid->drag_step_y != 0 && grid->first_row + grid->drag_step_y >= 0)
    GridSetAttribute(grid, 2, grid->first_row + grid->drag_step_y);
  grid->redraw = true;
  GridQueueEvent(grid, GridScrolled, 0, 0, 0);
}

// Has an effect only while GridDragTimerTick has caret_on set, that is during an edit without a
// drag.
void GridCaretTimerTick(Grid* grid) {
  if (!grid->caret_on) return;
  grid->caret_visible = !grid->caret_visible;
  grid->redraw = grid->redraw_quick = true;
}

void GridRedrawPending() {
  for (const std::unique_ptr<Grid>& grid : GridList) {
    // Setters only raise the flag, so several changes between two calls cost one drawing. GridDraw
    // gets false for a quick one.
    if (!grid->redraw) continue;
    GridDraw(grid.get(), !grid->redraw_quick);
    grid->redraw = grid->redraw_quick = false;
  }
}
