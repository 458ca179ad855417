// Drawing a grid offscreen with the platform's fonts and probing pixels: the check
// box's tick, the combo button, the selection overlay, the headers and the corner,
// and the edited cell's caret. No display is needed: the grid paints on an image.
#include "grid/gridview.h"

#include "platform/gui/drawing.h"
#include "platform/gui/images.h"

#include <gtest/gtest.h>

namespace {

// Each test sets cells up, draws the grid once or twice and compares single pixels with exact or
// near colours. GridDraw reaches the host's Paint, which hands GridPaint a callback that starts
// drawing on the image, so the pixels can be read back afterwards. The fixture ties the parts
// together: it creates the image, gives its number to the host and then makes the grid on that
// host. Probe positions come from the spans the grid keeps for its shown columns and rows, so they
// are read after a draw.
class RenderHost : public GridHost {
 public:
  void Paint(Grid& grid, bool full) override {
    GridPaint(grid, full, [this] { return pl::StartDrawingImage(image); });
  }
  int image = -1;
};

// Values stand in parentheses inside the EXPECT macros, because the preprocessor would split
// Rgb{1, 2, 3} at its commas. The stream operator lets a failed comparison print the colour.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << "(" << c.r << "," << c.g << "," << c.b << ")"; }

class GridRenderTest : public ::testing::Test {
 protected:
  // The text object is set before the grid is made with its font. The image starts black, so a
  // white pixel found later was really painted. The 400 x 300 image is the 418 x 318 grid less 18
  // pixels each way for the scroll bars.
  void SetUp() override {
    GridUseText(&text_);
    host_.image = pl::CreateImage(-1, 400, 300, 0xFF000000);
    ASSERT_NE(host_.image, -1);
    grid_ = GridCreateModel(host_, -1, 0, 0, 418, 318, -1, 4, 5, 20, 80, "Sans", 10, 0, -1, 0);
    GridMakeCheckImages(grid_);
  }
  // The grid goes first, while the host, the text object and the image it was drawn with still
  // exist.
  void TearDown() override {
    GridFreeModel(grid_);
    pl::FreeImage(host_.image);
  }
  // Drops the alpha byte: 0xFF804020 gives (128, 64, 32).
  Rgb At(int x, int y) {
    uint32_t pixel = pl::GetImagePixel(host_.image, x, y);
    return {int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)};
  }
  // Takes a grid index, not a position in the list, which begins at the first scrolled-in column.
  // The at() throws for a column that is not shown.
  const GridSpan& Column(int index) { return grid_->shown_columns.at(index - grid_->first_column); }
  const GridSpan& Row(int index) { return grid_->shown_rows.at(index - grid_->first_row); }

  PlatformGridText text_;
  RenderHost host_;
  Grid* grid_ = nullptr;
};

TEST_F(GridRenderTest, CheckBoxesShowTheirTick) {
  GridSetCellType(grid_, 1, 1, GridCheckBoxCell);
  GridSetCellData(grid_, 1, 1, 1);
  GridSetCellType(grid_, 2, 1, GridCheckBoxCell);
  // Keeps the selection away from the probed cells, whose colours its overlay would change.
  grid_->selections = {{4, 4, 3, 3}};
  GridDraw(grid_, true);
  // Top left of the 16-pixel box centred in its cell: a span of 80 by 20 pixels puts it 32 right
  // and 2 down.
  auto boxOrigin = [&](int column) {
    const GridSpan& c = Column(column);
    const GridSpan& r = Row(1);
    return std::make_pair(c.start + (c.end - c.start - 16) / 2, r.start + (r.end - r.start - 16) / 2);
  };
  auto [x, y] = boxOrigin(1);
  EXPECT_EQ(At(x, y), (Rgb{128, 128, 128})) << "frame";
  EXPECT_EQ(At(x + 9, y + 7), (Rgb{128, 128, 128})) << "tick";
  EXPECT_EQ(At(x + 3, y + 3), (Rgb{255, 255, 255}));
  auto [ux, uy] = boxOrigin(2);
  EXPECT_EQ(At(ux, uy), (Rgb{128, 128, 128}));
  // The same offset as the tick above, so that grey pixel came from the tick and not from the box
  // itself.
  EXPECT_EQ(At(ux + 9, uy + 7), (Rgb{255, 255, 255})) << "no tick";
}

TEST_F(GridRenderTest, ComboAndSpinButtons) {
  GridSetCellType(grid_, 0, 2, GridComboCell);
  GridSetCellType(grid_, 1, 2, GridSpinCell);
  grid_->selections = {{4, 4, 3, 3}};
  GridDraw(grid_, true);
  int right = Column(0).end, top = Row(2).start, bottom = Row(2).end;
  EXPECT_EQ(At(right - 20, top + 6), (Rgb{235, 235, 235})) << "button face";
  EXPECT_EQ(At(right - 23, top + 10), (Rgb{111, 111, 111})) << "outer outline";
  // The arrow is five rows high and centred: a 20-pixel cell gives (20 - 5) / 2 = 7 rows above it.
  // It narrows from right - 17 to its tip at right - 13.
  int v = top + (bottom - top - 5) / 2;
  EXPECT_EQ(At(right - 17, v), (Rgb{40, 40, 40})) << "arrow, widest row";
  EXPECT_EQ(At(right - 13, v + 4), (Rgb{40, 40, 40})) << "arrow tip";
  EXPECT_EQ(At(right - 17, v + 4), (Rgb{235, 235, 235}));
  // Each arrow is centred in its own half: with half = 10, g is top + 2. The lower arrow begins at
  // g + half, widest row first, while the upper one has its tip there.
  int spinRight = Column(1).end, half = (bottom - top) / 2, g = top + (half - 5) / 2;
  EXPECT_EQ(At(spinRight - 13, g), (Rgb{40, 40, 40})) << "up arrow tip";
  EXPECT_EQ(At(spinRight - 17, g + 4), (Rgb{40, 40, 40}));
  EXPECT_EQ(At(spinRight - 17, g + half), (Rgb{40, 40, 40})) << "down arrow";
}

TEST_F(GridRenderTest, SelectionOverlayAndHeaders) {
  grid_->selections = {{1, 2, 1, 2}};   // cursor (1, 1); (2, 2) selected too
  GridDraw(grid_, true);
  Rgb cursor = At(Column(1).start + 3, Row(1).start + 3);
  Rgb selected = At(Column(2).start + 3, Row(2).start + 3);
  // Blending the overlay over white rounds each channel, so a difference of 2 is allowed.
  auto near = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; };
  EXPECT_PRED2(near, cursor, (Rgb{224, 239, 255})) << "colour 16 over white";
  EXPECT_PRED2(near, selected, (Rgb{196, 227, 255})) << "colour 17 over white";
  EXPECT_EQ(At(Column(3).start + 3, Row(3).start + 3), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(Column(0).start + 3, 3), (Rgb{233, 233, 233})) << "column header";
  EXPECT_EQ(At(Column(1).start + 3, 3), (Rgb{185, 185, 185})) << "selected column's header";
  EXPECT_EQ(At(3, Row(2).start + 2), (Rgb{185, 185, 185})) << "selected row's header";
  EXPECT_EQ(At(3, Row(3).start + 2), (Rgb{233, 233, 233}));
  // A span's last pixel column carries the line, which is why the fill probes start 3 pixels in.
  EXPECT_EQ(At(Column(0).end - 1, 5), (Rgb{150, 150, 150})) << "header line";
  EXPECT_EQ(At(Column(0).end - 1, Row(3).start + 5), (Rgb{206, 206, 206})) << "grid line";
  int w = grid_->row_header_width, h = grid_->header_height;
  EXPECT_EQ(At(w - 5, h - 4), (Rgb{255, 255, 255})) << "the corner's triangle";
  EXPECT_EQ(At(3, 3), (Rgb{233, 233, 233}));
  EXPECT_EQ(At(399, 150), (Rgb{255, 255, 255})) << "filler right of the columns";
}

TEST_F(GridRenderTest, SelectedTextTakesTheCursorColoursComplement) {
  GridSetCellText(grid_, 1, 1, "MMMMMMMM");
  // (40, 20, 0) is 255 less (215, 235, 255) in each channel. The complement of the blended cursor
  // cell, (224, 239, 255), would be (31, 16, 0) instead.
  grid_->selections = {{1, 1, 1, 1}};
  GridDraw(grid_, true);
  bool found = false;
  // Where the strokes fall depends on the font, so the whole cell is searched. The match is exact,
  // and pixels on smoothed glyph edges would not meet it.
  for (int x = Column(1).start; x < Column(1).end && !found; ++x)
    for (int y = Row(1).start; y < Row(1).end && !found; ++y) found = At(x, y) == Rgb{40, 20, 0};
  EXPECT_TRUE(found) << "text pixels in RGB(40, 20, 0)";
}

TEST_F(GridRenderTest, TheEditedCellShowsItsCaret) {
  GridSetCellText(grid_, 0, 0, "ab");
  GridStartEdit(grid_, 0, 0);
  // Sets the caret by hand, after both characters and in its visible phase, so the result does not
  // hang on a blink timer.
  grid_->caret = 2, grid_->caret_visible = true;
  GridDraw(grid_, true);
  ASSERT_NE(grid_->edit_image, -1);
  int caretX = grid_->edit_left + GridTextWidthToPosition(grid_, 0, 0, 2);
  int y = grid_->edit_bottom - 4;
  EXPECT_EQ(At(caretX, y), (Rgb{0, 0, 0})) << "the complement of a white cell";
  grid_->caret_visible = false;
  // This draw is not a full one, so the caret's pixel turns white only if the quick path paints
  // over it.
  GridDraw(grid_, false);
  EXPECT_EQ(At(caretX, y), (Rgb{255, 255, 255})) << "the blink repaints the cell alone";
}

}  // namespace
