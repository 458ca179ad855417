// The demo grid: one row per cell type, with a styled text, a checked box, a
// drop-down and a combo list, a custom-drawn cell, a spilling text and a spin.
#include "griddemo.h"

#include "platform/gui/drawing.h"
#include "platform/gui/windows.h"

namespace {

// The custom cell: a red box inside the cell.
void DrawDemoCell(int x, int y, int width, int height, int, int) {
  pl::Box(x + 4, y + 4, width - 9, height - 9, 0xFFCC3333);
}

}  // namespace

GridDemo OpenGridDemo(int x, int y) {
  GridDemo demo;
  demo.window = pl::OpenWindow(-1, x, y, 520, 260, "Grid demo", pl::WindowTitleBar | pl::WindowCloseButton);
  if (demo.window == -1) return demo;
  Grid* grid = GridCreate(0, 0, 520, 260, demo.window, 3, 7, 22, 150, "Sans", 10, 0x000000, -1, 0);
  demo.grid = grid;
  const char* names[] = {"Text", "Check box", "Drop-down list", "Combo", "Custom", "Spilling text", "Spin"};
  for (int row = 0; row < 7; ++row) {
    GridSetCellText(grid, 0, row, names[row]);
    GridSetCellLocked(grid, 0, row, true);
    GridSetRowTitle(grid, row, std::to_string(row));
  }
  GridSetColumnTitle(grid, 0, "Type");
  GridSetColumnTitle(grid, 1, "Cell");
  GridSetCellText(grid, 1, 0, "Bold and plain");
  GridSetTextStyle(grid, 1, 0, "", -1, 1, -1, 0, -1, 0x800000, 0, 4);
  GridSetCellType(grid, 1, 1, GridCheckBoxCell);
  GridSetCellData(grid, 1, 1, 1);
  GridChoiceList* list = GridNewChoiceList(grid);
  for (const char* choice : {"Red", "Green", "Blue"}) GridAddChoiceItem(grid, list, -1, choice);
  for (int row : {2, 3}) {
    GridSetCellType(grid, 1, row, row == 2 ? GridDropDownCell : GridComboCell);
    GridSetCellChoiceList(grid, 1, row, list);
    GridSetCellText(grid, 1, row, "Green");
  }
  GridSetCellType(grid, 1, 4, GridCustomCell);
  GridSetCellProcedure(grid, 1, 4, DrawDemoCell);
  GridSetCellType(grid, 1, 5, GridSpillCell);
  GridSetCellText(grid, 1, 5, "A text that widens over its neighbours while edited");
  GridSetCellType(grid, 1, 6, GridSpinCell);
  GridSetCellText(grid, 1, 6, "7");
  GridSetCellText(grid, 2, 0, "struck");
  GridSetTextStyle(grid, 2, 0, "", -1, -1, -1, 0, 1, -1, 0, 6);
  GridRedrawPending();
  return demo;
}

void CloseGridDemo(GridDemo& demo) {
  GridFree(demo.grid);
  pl::CloseWindow(demo.window);
  demo = {};
}
