// A window with a grid that shows every cell type, one row each: for looking at
// the grid by hand (the griddemo program) and for the tests that drive it.
#pragma once

#include "grid/grid.h"

struct GridDemo {
  int window = -1;
  Grid* grid = nullptr;
};

// Row r shows cell type r in column 1; column 0 names it; (1, 0) carries a bold run.
GridDemo OpenGridDemo(int x, int y);
void CloseGridDemo(GridDemo& demo);
