// Shared by the grid model tests: a fixed-width font (7 pixels a character, 9 when
// bold; heights from the point size), a host that records what the grid asked of
// it, and a fixture that makes a grid with it.
#pragma once

#include "grid/grid.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace gridtest {

class FakeText : public GridText {
 public:
  int64_t LoadFont(const std::string&, int size, int flags) override { return size * 10 + flags; }
  double TextWidth(int64_t font, const std::string& text) override {
    int characters = 0;
    for (unsigned char byte : text) characters += (byte & 0xC0) != 0x80;
    return characters * ((font % 10) & GridBold ? 9 : 7);
  }
  double TextHeight(int64_t font, const std::string& text) override { return text.empty() ? 0 : font / 10 + 5; }
};

class FakeHost : public GridHost {
 public:
  int64_t CreateScrollBar(Grid&, bool vertical, int, int, int, int) override {
    int64_t bar = nextBar++;
    barIsVertical[bar] = vertical;
    return bar;
  }
  void FreeScrollBar(Grid&, int64_t bar) override { barIsVertical.erase(bar); }
  void SetScrollBarRange(int64_t bar, int maximum, int page) override { ranges[bar] = {maximum, page}; }
  void SetClipboardText(const std::string& text) override { clipboard = text; }
  std::string ClipboardText() override { return clipboard; }
  void PointerOnCanvas(Grid&, int& x, int& y) override { x = pointerX, y = pointerY; }
  int64_t NowMilliseconds() override { return now; }
  void OpenPopup(Grid&, int, int, int) override { ++popupsOpened; }
  void Paint(Grid&, bool full) override { ++(full ? fullPaints : quickPaints); }

  int64_t nextBar = 100;
  std::map<int64_t, bool> barIsVertical;
  std::map<int64_t, std::pair<int, int>> ranges;
  std::string clipboard;
  int pointerX = -1000, pointerY = -1000;
  int64_t now = 10000;
  int popupsOpened = 0, fullPaints = 0, quickPaints = 0;
};

struct QueuedEvent {
  int kind;
  int64_t row, column, type;
  bool operator==(const QueuedEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const QueuedEvent& e) {
  return out << "{" << e.kind << ", r" << e.row << ", c" << e.column << ", t" << e.type << "}";
}

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override { GridUseText(&text_); }
  void TearDown() override {
    while (!GridList.empty()) GridFreeModel(GridList.front().get());
  }
  // Row height 20 and column width 80 by default; the canvas is 400 x 300 less the bars.
  Grid* Make(int columns, int rows, int width = 418, int height = 318) {
    Grid* grid = GridCreateModel(host_, 1, 0, 0, width, height, 7, columns, rows, 20, 80, "Sans", 9, 0x000000, -1, 0);
    GridLayout(grid);
    return grid;
  }
  std::vector<QueuedEvent> Drain(Grid* grid) {
    std::vector<QueuedEvent> taken;
    while (int kind = GridNextEvent(grid)) taken.push_back({kind, grid->event_row, grid->event_column, grid->event_type});
    return taken;
  }
  // The pixel in the middle of a visible cell, from the last layout.
  void CellCentre(Grid* grid, int column, int row, int& x, int& y) {
    GridLayout(grid);
    x = y = -1;
    for (const GridSpan& span : grid->shown_columns)
      if (span.index == column) x = (span.start + span.end) / 2;
    for (const GridSpan& span : grid->shown_rows)
      if (span.index == row) y = (span.start + span.end) / 2;
  }
  std::vector<int> RunEnds(Grid* grid, int column, int row) {
    std::vector<int> ends;
    if (GridCell* cell = GridFindCell(grid, column, row))
      for (const GridCellStyle& run : cell->styles) ends.push_back(run.style_end);
    return ends;
  }

  FakeText text_;
  FakeHost host_;
};

}  // namespace gridtest
