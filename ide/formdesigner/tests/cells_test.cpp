// The custom cells of the designer's grids drawn offscreen and probed by
// pixel: the expand box's plus and minus, the colour swatch with and without a
// colour, the text-and-button cell without text, and the fixed 22-pixel
// height of the caption and image buttons in a taller row.
#include "ide/formdesigner/canvas.h"
#include "ide/formdesigner/propertygrid.h"
#include "ide/grid/tests/gridtest_support.h"
#include "platform/gui/drawing.h"
#include "platform/gui/images.h"

#include <gtest/gtest.h>

namespace {

uint32_t Rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

class CellsTest : public gridtest::GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    FormCreateCanvasPictures();
    grid_ = Make(3, 0);
    PropertyGridAttach(grid_);
    GridInsertRow(grid_, 0);
    image_ = pl::CreateImage(-1, 200, 60, 0xFFFFFFFF);
  }
  void TearDown() override {
    PropertyGridAttach(nullptr);
    pl::FreeImage(image_);
    GridTest::TearDown();
  }
  // Draws one cell of 100 x `height` at (10, 10) on a white image.
  void Draw(GridCellProcedure procedure, int height, int column = 2) {
    pl::StartDrawingImage(image_);
    pl::Box(0, 0, 200, 60, 0xFFFFFFFF);
    procedure(10, 10, 100, height, column, 0);
    pl::StopDrawing();
  }
  uint32_t At(int x, int y) { return pl::GetImagePixel(image_, x, y) & 0xFFFFFF; }

  Grid* grid_ = nullptr;
  int image_ = -1;
};

TEST_F(CellsTest, ExpandBoxShowsMinusOrPlus) {
  GridSetCellUserData(grid_, 0, 0, 0);
  Draw(DrawSectionExpandCell, 20, 0);
  int bx = 10 + (100 - 11) / 2, by = 10 + (20 - 11) / 2;
  EXPECT_EQ(At(bx, by), 0u);                     // the outline
  EXPECT_EQ(At(bx + 5, by + 5), 0u);             // the bar
  EXPECT_EQ(At(bx + 5, by + 3), Rgb(255, 255, 255));
  GridSetCellUserData(grid_, 0, 0, 1);
  Draw(DrawSectionExpandCell, 20, 0);
  EXPECT_EQ(At(bx + 5, by + 3), 0u);             // collapsed: a plus
}

TEST_F(CellsTest, ColourSwatchAndTextButton) {
  GridSetCellUserData(grid_, 2, 0, -1);
  Draw(DrawColorCell, 20);
  EXPECT_EQ(At(10, 10), 0u);                     // the outline without a colour
  EXPECT_EQ(At(20, 18), Rgb(255, 255, 255));
  GridSetCellUserData(grid_, 2, 0, 0x0000FF);     // red in the model's order
  Draw(DrawColorCell, 20);
  EXPECT_EQ(At(20, 18), Rgb(255, 0, 0));
  EXPECT_EQ(At(10 + 34, 10 + 5), Rgb(144, 144, 144));   // the button's outline

  GridSetCellText(grid_, 2, 0, "");
  Draw(DrawTextButtonCell, 20);
  EXPECT_EQ(At(13, 15), Rgb(144, 144, 144));     // no text: the button starts 3 pixels in
  EXPECT_EQ(At(11, 15), Rgb(255, 255, 255));
}

TEST_F(CellsTest, CaptionAndImageButtonsStay22High) {
  for (GridCellProcedure procedure : {DrawImageSelectButtonCell, DrawMoveUpButtonCell}) {
    Draw(procedure, 40);
    EXPECT_EQ(At(50, 10 + 21), Rgb(144, 144, 144));   // the bottom outline
    EXPECT_EQ(At(50, 10 + 30), Rgb(255, 255, 255));   // nothing below it
  }
  Draw(DrawTextButtonCell, 40);
  EXPECT_EQ(At(60, 10 + 38), Rgb(144, 144, 144));     // the text button fills the row less one
}

}  // namespace
