// Drawing on images and canvases: colours and alpha, XOR that undoes itself,
// outlines, gradients, flood fill, clipping, text measures, the custom filter,
// and PNG encoding read back.
#include "gui_test_support.h"

#include "platform/gui/drawing.h"
#include "platform/gui/fonts.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "platform/system/process.h"

namespace pl {
namespace {

// Checks drawing by reading pixels back. The fixture gives each test a new 40 by 30 image in
// opaque black. Tests draw between a start call and StopDrawing, reading with Point while the
// output is open and with GetImagePixel on the image afterwards. The drawing mode stays in force
// until changed, so the order of steps within a test matters.
class DrawingTest : public testing::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    image_ = CreateImage(-1, 40, 30, 0xFF000000);
    ASSERT_NE(image_, -1);
  }
  void TearDown() override { FreeImage(image_); }
  int image_ = -1;
};

TEST_F(DrawingTest, BoxesPixelsAndAlpha) {
  ASSERT_TRUE(StartDrawingImage(image_));
  EXPECT_FALSE(StartDrawingImage(image_)) << "one output at a time";
  Box(0, 0, 10, 10, 0x80FF0000);           // alpha ignored in the default mode
  DrawingMode(DrawAlphaBlend);
  Box(10, 0, 10, 10, 0x800000FF);          // half blue over black
  DrawingMode(DrawAllChannels);
  Box(20, 0, 10, 10, 0x4000FF00);          // replaces, alpha included
  DrawingMode(DrawDefault);
  // The colour has no alpha byte, yet the pixel reads back as opaque in the default mode.
  Plot(35, 5, 0x123456);
  EXPECT_EQ(Point(35, 5), 0xFF123456u);
  EXPECT_EQ(Point(-1, 5), 0u);
  StopDrawing();
  EXPECT_EQ(GetImagePixel(image_, 5, 5), 0xFFFF0000u);
  uint32_t blended = GetImagePixel(image_, 15, 5);
  EXPECT_EQ(blended >> 24, 0xFFu);
  // Alpha 0x80 of full blue over black gives about 128; the tolerance allows for rounding.
  EXPECT_NEAR(int(blended & 0xFF), 128, 2);
  uint32_t replaced = GetImagePixel(image_, 25, 5);
  EXPECT_NEAR(int(replaced >> 24), 0x40, 1);
  EXPECT_NEAR(int((replaced >> 8) & 0xFF), 0xFF, 2);
}

TEST_F(DrawingTest, XorTwiceRestoresAndOutlinesStayOnTheEdge) {
  StartDrawingImage(image_);
  Box(0, 0, 40, 30, 0x336699);
  DrawingMode(DrawXor);
  Box(5, 5, 10, 10, 0xFFFFFF);
  // 0x336699 XOR 0xFFFFFF is 0xCC9966, while the alpha stays at 0xFF. The same box again brings
  // back 0x336699.
  EXPECT_EQ(Point(7, 7), 0xFFCC9966u);
  Box(5, 5, 10, 10, 0xFFFFFF);
  EXPECT_EQ(Point(7, 7), 0xFF336699u);
  DrawingMode(DrawOutlined);
  Box(20, 10, 10, 10, 0xFFFFFF);
  EXPECT_EQ(Point(20, 10), 0xFFFFFFFFu);
  // A box 10 wide starting at 20 ends at pixel 29, so this is the opposite corner.
  EXPECT_EQ(Point(29, 19), 0xFFFFFFFFu);
  EXPECT_EQ(Point(25, 15), 0xFF336699u) << "the inside of an outline is untouched";
  StopDrawing();
}

TEST_F(DrawingTest, GradientFillClipAndFilter) {
  StartDrawingImage(image_);
  DrawingMode(DrawGradient);
  BackColor(0x000000);
  FrontColor(0xFFFFFF);
  // Runs from the back colour at x 0 to the front colour at x 40. Column 1 is then near 10 and
  // column 38 near 245, well inside the limits below. The colour given to Box plays no part.
  LinearGradient(0, 0, 40, 0);
  Box(0, 0, 40, 10, 0);
  EXPECT_LT(Point(1, 5) & 0xFF, 20u);
  EXPECT_GT(Point(38, 5) & 0xFF, 230u);
  DrawingMode(DrawOutlined);
  Box(0, 12, 20, 18, 0xFF0000);           // an outlined region to fill
  // Spreads from (5, 20) until it meets the red outline, which covers columns 0 to 19 and rows 12
  // to 29.
  FillArea(5, 20, 0xFF0000, 0x00FF00);
  EXPECT_EQ(Point(5, 20), 0xFF00FF00u);
  EXPECT_EQ(Point(25, 20), 0xFF000000u) << "the fill stops at the outline";
  DrawingMode(DrawDefault);
  // Leaves columns 30 to 34 and rows 12 to 16 open. The larger box reaches (32, 14) but not (37,
  // 25), which stays black.
  ClipOutput(30, 12, 5, 5);
  Box(20, 10, 20, 20, 0x0000FF);
  UnclipOutput();
  EXPECT_EQ(Point(32, 14), 0xFF0000FFu);
  EXPECT_EQ(Point(37, 25), 0xFF000000u);
  DrawingMode(DrawCustom);
  CustomFilter([](int x, int, uint32_t source, uint32_t target) { return x % 2 ? source : target; });
  Box(0, 0, 4, 1, 0xFFFFFF);
  EXPECT_EQ(Point(1, 0), 0xFFFFFFFFu);
  // The gradient varies only across columns, so the row below still shows what column 2 held
  // before the filter ran.
  EXPECT_EQ(Point(2, 0) & 0xFF, Point(2, 1) & 0xFF) << "even columns keep their pixel";
  EXPECT_GT(TextWidth("Hello"), TextWidth("Hi"));
  EXPECT_GT(TextHeight(""), 5.0);
  DrawingMode(DrawTransparent);
  double end = DrawText(0, 0, "W", 0xFFFFFF);
  EXPECT_GT(end, 3.0);
  StopDrawing();
}

TEST_F(DrawingTest, PlainTextDrawsWhatItMeasures) {
  int font = LoadFont(-1, "Sans", 12);
  int wide = CreateImage(-1, 300, 40, 0xFFFFFFFF);
  ASSERT_TRUE(StartDrawingImage(wide));
  DrawingFont(font);
  double width = PlainTextWidth("Plain text 42");
  EXPECT_NEAR(width, TextWidth("Plain text 42"), 3) << "only kerning may differ";
  // The return value is the x where the text ends, so a following piece can start there.
  EXPECT_DOUBLE_EQ(DrawPlainText(10, 5, "Plain text 42", 0x000000), 10 + width);
  EXPECT_DOUBLE_EQ(PlainTextWidth("caf\xC3\xA9"), TextWidth("caf\xC3\xA9")) << "not ASCII: a full layout";
  EXPECT_DOUBLE_EQ(PlainTextHeight("x"), TextHeight("x"));
  StopDrawing();
  bool inked = false;
  // Looks for one clearly dark pixel in the area of the text and stops at the first. The image
  // starts white, so only the text can supply it.
  for (int x = 10; x < 10 + int(width) && !inked; ++x)
    for (int y = 5; y < 35 && !inked; ++y) inked = (GetImagePixel(wide, x, y) & 0xFF) < 100;
  EXPECT_TRUE(inked);
  FreeImage(wide);
  FreeFont(font);
}

TEST_F(DrawingTest, PngRoundTripAndResize) {
  SetImagePixel(image_, 3, 4, 0xFFABCDEF);
  SetImagePixel(image_, 0, 0, 0x00000000);
  std::string png = EncodePng(image_);
  // A PNG signature has these letters in its second to fourth bytes.
  ASSERT_EQ(png.substr(1, 3), "PNG");
  int copy = CatchImage(-1, png);
  ASSERT_NE(copy, -1);
  EXPECT_EQ(ImageWidth(copy), 40);
  EXPECT_EQ(GetImagePixel(copy, 3, 4), 0xFFABCDEFu);
  EXPECT_EQ(GetImagePixel(copy, 0, 0) >> 24, 0u) << "alpha survives encoding";
  // Width and height change independently; the proportions of 40 by 30 are not kept.
  EXPECT_TRUE(ResizeImage(copy, 80, 15));
  EXPECT_EQ(ImageWidth(copy), 80);
  EXPECT_EQ(ImageHeight(copy), 15);
  EXPECT_EQ(CatchImage(-1, "not an image"), -1);
  EXPECT_EQ(LoadImage(-1, "/no/such.png"), -1);
  FreeImage(copy);
}

TEST_F(DrawingTest, LoadsEveryImageFormat) {
  std::string folder = CreateTemporaryDirectory("formats-");
  for (const char* extension : {"png", "jpg", "bmp", "tga"}) {
    std::string file = folder + "red." + extension;
    // Needs ImageMagick's convert on the machine, and writing the JPEG needs its support for that
    // format.
    ASSERT_EQ(RunAndWait("convert", {"-size", "12x7", "xc:#FF0000", file}, 20000), 0) << extension;
    int image = LoadImage(-1, file);
    ASSERT_NE(image, -1) << extension;
    EXPECT_EQ(ImageWidth(image), 12) << extension;
    EXPECT_EQ(ImageHeight(image), 7) << extension;
    // JPEG is lossy, so red only has to be nearly full.
    EXPECT_GT((GetImagePixel(image, 5, 3) >> 16) & 0xFF, 0xF0u) << extension;
    int fromMemory = CatchImage(-1, *ReadFileBytes(file));
    EXPECT_EQ(ImageWidth(fromMemory), 12) << extension;
    FreeImage(image);
    FreeImage(fromMemory);
  }
  DeleteDirectory(folder, true);
}

TEST_F(DrawingTest, ThemeColorsAreDistinct) {
  ThemeColors colors = DesktopThemeColors();
  EXPECT_NE(colors.background, colors.foreground);
  EXPECT_LT(colors.dark & 0xFF, colors.background & 0xFF);
}

TEST_F(DrawingTest, CanvasKeepsWhatWasDrawn) {
  int window = OpenWindow(-1, 0, 0, 200, 200, "Canvas", WindowTitleBar);
  int canvas = CanvasGadget(-1, 0, 0, 100, 80);
  ASSERT_TRUE(StartDrawingCanvas(canvas));
  EXPECT_EQ(OutputWidth(), 100);
  Box(0, 0, 100, 80, 0x00FF00);
  StopDrawing();
  testing::Settle(200);
  // Only the width changes, and the content drawn before must survive at its old place.
  ResizeGadget(canvas, Ignore, Ignore, 150, 80);
  testing::Settle(200);
  ASSERT_TRUE(StartDrawingCanvas(canvas));
  // Drawing is started anew after the resize, and the output then reports the new width.
  EXPECT_EQ(OutputWidth(), 150);
  EXPECT_EQ(Point(50, 40), 0xFF00FF00u) << "a resize keeps the old content";
  StopDrawing();
  SetGadgetAttribute(canvas, CanvasCursor, CursorText);
  EXPECT_EQ(GetGadgetAttribute(canvas, CanvasCursor), CursorText);
  CloseWindow(window);
}

}  // namespace
}  // namespace pl
