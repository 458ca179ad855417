// The colour picker's six modes, each a layout and an event procedure over the
// canvases 762-764, the labels, the palette box, the scroll bar and the filter:
// RGB sliders, the HSV strip and square, the HSL field and strip, the hue wheel
// with its triangle, the palette swatches and the filtered colour names.
#include <algorithm>
#include <cmath>

#include "colorpicker_private.h"
#include "paneltools_private.h"
#include "platform/gui/app.h"
#include "platform/gui/drawing.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/system/files.h"
#include "preferences.h"
#include "shell.h"

namespace {

// The modes share these two numbers: each layout that needs an image makes it anew at its own
// size, so the contents hold only until the next layout.
constexpr int StripImage = 203, SquareImage = 204;  // hue strip, HSL field or wheel; HSV square
// ShowOnly hides whatever is in this list and not asked for; a gadget added to a mode has to be
// listed here too, or it stays visible in the others.
constexpr int ModeGadgets[] = {GADGET_Color_Canvas1, GADGET_Color_Canvas2, GADGET_Color_Canvas3, GADGET_Color_Label1,
                               GADGET_Color_Label2,  GADGET_Color_Label3,  GADGET_Color_Scheme,  GADGET_Color_Scroll,
                               GADGET_Color_Filter};

std::vector<ColorPalette> Palettes;    // loaded on the first palette or name layout
int CurrentPalette = -1;               // index into Palettes, -1 none
std::vector<PaletteColor> FilteredNames;
int WheelDragMode = 0;                 // 0 nothing, 1 the hue ring, 2 the triangle

void ShowOnly(std::initializer_list<int> shown) {
  for (int gadget : ModeGadgets) pl::HideGadget(gadget, std::find(shown.begin(), shown.end(), gadget) == shown.end());
}

// A move counts only while the left button is held, so passing over a canvas changes nothing.
bool IsPressOrDrag(const ColorCanvasEvent& event) {
  return event.Type == pl::GadgetLeftButtonDown || (event.Type == pl::GadgetMouseMove && (event.Buttons & pl::CanvasLeftButton));
}

uint32_t Background() { return 0xFF000000 | uint32_t(pl::DesktopThemeColors().background); }

void MakeImage(int image, int width, int height) {
  if (pl::IsImage(image)) pl::FreeImage(image);
  // At least 4 x 4, so that an area inside the one-pixel frame remains even when the panel is
  // squeezed to nothing.
  pl::CreateImage(image, std::max(width, 4), std::max(height, 4), 0xFF000000);
}

// Paints an image pixel by pixel inside a one-pixel black frame.
void PaintFramed(int image, const std::function<uint32_t(int x, int y, int w, int h)>& color) {
  // The callback gets coordinates counted from inside the frame, but the full image size. With w =
  // 103 its x runs from 0 to 100, which is why the callers divide by w - 3 to reach exactly 1 at
  // the last inner pixel.
  int w = pl::ImageWidth(image), h = pl::ImageHeight(image);
  pl::PaintImagePixels(image, [&](int x, int y) {
    if (x == 0 || y == 0 || x >= w - 1 || y >= h - 1) return 0xFF000000u;
    return color(x - 1, y - 1, w, h);
  });
}

// Leaves the drawing open on success, so that the caller can put its marker on top of the image;
// the caller then has to call StopDrawing.
void DrawImageOn(int canvas, int image) {
  if (!pl::StartDrawingCanvas(canvas)) return;
  pl::DrawImage(image, 0, 0);
}

// ---- RGB

void DrawRgbSliders() {
  int r = int(Picker.Red * 255), g = int(Picker.Green * 255), b = int(Picker.Blue * 255);
  float channels[] = {Picker.Red, Picker.Green, Picker.Blue};
  for (int i = 0; i < 3; i++) {
    if (!pl::StartDrawingCanvas(GADGET_Color_Canvas1 + i)) continue;
    int w = pl::OutputWidth(), h = pl::OutputHeight();
    pl::Box(0, 0, w, h, 0xFF000000);
    // The condition on w also keeps the division below from meeting zero. At w = 258 each column
    // is one step: x = 0 gives 0 and x = 255 gives 255.
    for (int x = 0; x + 3 <= w && w > 3; x++) {
      int v = x * 255 / (w - 3);
      // Red lies in the low byte, blue in the third. Each strip varies its own channel and holds
      // the other two at their current values, so a change of one channel means drawing all three.
      uint32_t color = uint32_t(i == 0 ? v : r) | uint32_t(i == 1 ? v : g) << 8 | uint32_t(i == 2 ? v : b) << 16;
      pl::LineXY(x + 1, 1, x + 1, h - 2, Opaque(color));
    }
    // The inverse of RgbEvent: channel 0 marks column 1, channel 1 marks column w - 2. At w = 258
    // a channel of 0.2 lands on column 52.
    DrawSliderMarker(int(std::lround(channels[i] * float(w - 3) + 1)), 1, 28);
    pl::StopDrawing();
  }
  ColorPickerShowColor(uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16);
}

int RgbLayout(int x, int y, int width, int) {
  ShowOnly({GADGET_Color_Canvas1, GADGET_Color_Canvas2, GADGET_Color_Canvas3, GADGET_Color_Label1, GADGET_Color_Label2, GADGET_Color_Label3});
  const char* labels[] = {"R: ", "G: ", "B: "};
  for (int i = 0; i < 3; i++) pl::SetGadgetText(GADGET_Color_Label1 + i, labels[i]);
  int lw = 0, lh = 0;
  // Measured after the texts are set; the size of the first label serves for all three, so the
  // strips start at the same x.
  pl::GadgetRequiredSize(GADGET_Color_Label1, lw, lh);
  for (int i = 0; i < 3; i++) {
    // Centres the label on its 30-pixel strip: a label 20 high starts at y + 10, the strip at y +
    // 5, and both have their middle at y + 20.
    pl::ResizeGadget(GADGET_Color_Label1 + i, x, y + (30 - lh) / 2 + 5 + 40 * i, lw, lh);
    pl::ResizeGadget(GADGET_Color_Canvas1 + i, x + lw, y + 5 + 40 * i, width - lw, 30);
  }
  // Splits the colour into the fractions the sliders work with: 0x0080FF gives red 1, green
  // 128/255 and blue 0. This has to come before drawing, which reads only the fractions.
  Picker.Red = float(Picker.Color & 0xFF) / 255, Picker.Green = float((Picker.Color >> 8) & 0xFF) / 255,
  Picker.Blue = float((Picker.Color >> 16) & 0xFF) / 255;
  DrawRgbSliders();
  return RgbModeHeight;
}

void RgbEvent(int gadget, const ColorCanvasEvent& event) {
  if (gadget < GADGET_Color_Canvas1 || gadget > GADGET_Color_Canvas3 || !IsPressOrDrag(event)) return;
  // Column 1 is 0 and column w - 2 is 1. The clamp holds the value at an end when a drag leaves
  // the strip, and the lower limit of 1 protects the division on a very narrow one.
  float f = std::clamp(float(event.X - 1) / float(std::max(pl::GadgetWidth(gadget) - 3, 1)), 0.0f, 1.0f);
  (gadget == GADGET_Color_Canvas1 ? Picker.Red : gadget == GADGET_Color_Canvas2 ? Picker.Green : Picker.Blue) = f;
  DrawRgbSliders();
}

// ---- HSV

void HsvRedraw(bool hueChanged) {
  // The square shows all saturations and values of one hue, so its costly repaint is skipped while
  // only the cross moves within it.
  if (hueChanged)
    PaintFramed(SquareImage, [](int i, int j, int w, int h) {
      // Saturation grows to the right and value upwards, so the pure hue is in the top right
      // corner and the bottom row is black.
      return Opaque(HsvToColor(Picker.Hue, float(i) / float(std::max(w - 3, 1)), 1 - float(j) / float(std::max(h - 3, 1))));
    });
  DrawImageOn(GADGET_Color_Canvas1, StripImage);
  int w = pl::GadgetWidth(GADGET_Color_Canvas1);
  DrawSliderMarker(int(Picker.Hue * float(w - 3) / 360) + 1, 1, 28);
  pl::StopDrawing();
  DrawImageOn(GADGET_Color_Canvas2, SquareImage);
  int sw = pl::GadgetWidth(GADGET_Color_Canvas2), sh = pl::GadgetHeight(GADGET_Color_Canvas2);
  DrawCrossMarker(int(Picker.Saturation * float(sw - 3)) + 1, int((1 - Picker.Value) * float(sh - 3)) + 1);
  pl::StopDrawing();
  ColorPickerShowColor(HsvToColor(Picker.Hue, Picker.Saturation, Picker.Value));
}

// Keeps the height to at most 4/3 of the width: 200 x 400 becomes 200 x 266, while 200 x 200 stays
// as it is.
int LimitHeight(int width, int height) { return height * 3 > width * 4 ? width * 4 / 3 : height; }

int HsvLayout(int x, int y, int width, int height) {
  height = LimitHeight(width, height);
  MakeImage(StripImage, width, 30);
  int w = width;
  // The strip doesn't depend on the chosen colour, so painting it once per layout is enough;
  // HsvRedraw only copies it and adds the marker.
  PaintFramed(StripImage, [w](int i, int, int, int) { return Opaque(HueToColor(float(i) * 360 / float(std::max(w - 3, 1)))); });
  // The 35 is the strip's 30 plus a gap of 5, matching the positions given to the canvases below.
  MakeImage(SquareImage, width, height - 35);
  // Needed before HsvRedraw, which paints the square from Picker.Hue and places both markers from
  // these three values.
  RgbToHsv(Picker.Color, Picker.Hue, Picker.Saturation, Picker.Value);
  ShowOnly({GADGET_Color_Canvas1, GADGET_Color_Canvas2});
  pl::ResizeGadget(GADGET_Color_Canvas1, x, y, width, 30);
  pl::ResizeGadget(GADGET_Color_Canvas2, x, y + 35, width, height - 35);
  HsvRedraw(true);
  return height;
}

void HsvEvent(int gadget, const ColorCanvasEvent& event) {
  if (!IsPressOrDrag(event)) return;
  int w = pl::GadgetWidth(gadget), h = pl::GadgetHeight(gadget);
  if (gadget == GADGET_Color_Canvas1) {
    Picker.Hue = std::clamp(float(event.X - 1) * 360 / float(std::max(w - 3, 1)), 0.0f, 360.0f);
    HsvRedraw(true);
  } else if (gadget == GADGET_Color_Canvas2) {
    // Only saturation and value are set from the square; the hue stays as it was, even at black or
    // grey, where the colour itself no longer tells it.
    Picker.Saturation = std::clamp(float(event.X - 1) / float(std::max(w - 3, 1)), 0.0f, 1.0f);
    // Turned round because y grows downwards: on a canvas 103 high, Y = 26 gives 1 - 25/100 =
    // 0.75.
    Picker.Value = std::clamp(1 - float(event.Y - 1) / float(std::max(h - 3, 1)), 0.0f, 1.0f);
    HsvRedraw(false);
  }
}

// ---- HSL

void HslRedraw() {
  DrawImageOn(GADGET_Color_Canvas1, StripImage);
  int w = pl::GadgetWidth(GADGET_Color_Canvas1), h = pl::GadgetHeight(GADGET_Color_Canvas1);
  DrawCrossMarker(int(Picker.Hue * float(w - 3) / 360) + 1, int((1 - Picker.Saturation) * float(h - 2)) + 1);
  pl::StopDrawing();
  // Unlike the field, this strip depends on the current hue and saturation, so it is drawn afresh
  // each time instead of being kept as an image.
  if (pl::StartDrawingCanvas(GADGET_Color_Canvas2)) {
    int lw = pl::OutputWidth(), lh = pl::OutputHeight();
    pl::Box(0, 0, lw, lh, 0xFF000000);
    // Lightness runs from black at the left to white at the right; the test of lw avoids dividing
    // by zero on a narrow canvas.
    for (int i = 0; i + 3 <= lw && lw > 3; i++)
      pl::LineXY(i + 1, 1, i + 1, lh - 2, Opaque(HslToColor(Picker.Hue, Picker.Saturation, float(i) / float(lw - 3))));
    DrawSliderMarker(int(Picker.Lightness * float(lw - 3)) + 1, 1, 28);
    pl::StopDrawing();
  }
  ColorPickerShowColor(HslToColor(Picker.Hue, Picker.Saturation, Picker.Lightness));
}

int HslLayout(int x, int y, int width, int height) {
  height = LimitHeight(width, height);
  MakeImage(StripImage, width, height - 35);
  PaintFramed(StripImage, [](int i, int j, int w, int h) {
    // The field is painted at a fixed lightness of 0.5, so it fits every chosen colour and is
    // painted only once per layout.
    return Opaque(HslToColor(float(i) * 360 / float(std::max(w - 3, 1)), 1 - float(j) / float(std::max(h - 3, 1)), 0.5f));
  });
  RgbToHsl(Picker.Color, Picker.Hue, Picker.Saturation, Picker.Lightness);
  ShowOnly({GADGET_Color_Canvas1, GADGET_Color_Canvas2});
  pl::ResizeGadget(GADGET_Color_Canvas1, x, y, width, height - 35);
  // The field ends at height - 35 and the strip takes the last 30 pixels: at height 200 that is 0
  // to 165 and 170 to 200.
  pl::ResizeGadget(GADGET_Color_Canvas2, x, y + height - 30, width, 30);
  HslRedraw();
  return height;
}

void HslEvent(int gadget, const ColorCanvasEvent& event) {
  if (!IsPressOrDrag(event)) return;
  int w = pl::GadgetWidth(gadget), h = pl::GadgetHeight(gadget);
  if (gadget == GADGET_Color_Canvas1) {
    Picker.Hue = std::clamp(float(event.X - 1) * 360 / float(std::max(w - 3, 1)), 0.0f, 360.0f);
    float saturation = 1 - float(event.Y - 1) / float(std::max(h - 2, 1));
    // The smallest saturation is reached at the bottom edge, where Y = h - 1 gives exactly 0, and
    // by dragging below it.
    Picker.Saturation = saturation <= 0 ? 0.001f : std::min(saturation, 1.0f);  // 0 would lose the hue
  } else if (gadget == GADGET_Color_Canvas2) {
    Picker.Lightness = std::clamp(float(event.X - 1) / float(std::max(w - 3, 1)), 0.0f, 1.0f);
  } else {
    return;
  }
  HslRedraw();
}

// ---- Wheel: hue around the ring, saturation and value in the triangle

float AngleOf(float dx, float dy) { return std::fmod(std::atan2(dy, dx) * 180 / float(M_PI) + 360, 360.0f); }

// The saturation and value of a point of the triangle (relative to the centre);
// false outside it.
bool TrianglePoint(float dx, float dy, float& saturation, float& value) {
  // Turns the point back into an upright frame with the black tip at the bottom and the full-value
  // side on top. There the corner of full saturation lies at -30 degrees, so the added 30 makes
  // that corner point at the hue on the ring.
  RotatePoint(dx, dy, -(Picker.Hue + 30));
  // The centre is a third of the height below the top side: dy = -height/3 gives 1, dy = 2/3 of
  // the height gives 0.
  value = 1 - (dy + Picker.TriangleHeight / 3) / Picker.TriangleHeight;
  // A row is as wide as the side times its value and centred on 0. With side 200 and value 0.5 it
  // runs from -50 to 50, so dx = 25 gives 0.75. At the tip the width is 0, hence the test.
  saturation = value > 0 ? (dx + Picker.TriangleSide * value / 2) / (Picker.TriangleSide * value) : 0;
  return value >= 0 && value <= 1 && saturation >= 0 && saturation <= 1;
}

void WheelRedraw(bool full) {
  int size = pl::ImageWidth(StripImage);
  // The ring ends 10 pixels inside the image; WheelEvent uses the same c - 10 to tell what was
  // pressed.
  float c = float(size / 2), ringOuter = c - 10, inner = float(Picker.WheelInnerRadius);
  if (full)
    pl::PaintImagePixels(StripImage, [&](int x, int y) {
      float dx = float(x) - c, dy = float(y) - c, d = std::sqrt(dx * dx + dy * dy);
      // The order of the tests matters: outside first, then the one-pixel black circles at both
      // radii, then the ring, and what is left is the inner disc with the triangle.
      if (d > ringOuter + 0.5f) return Background();
      if (d > ringOuter - 0.5f || (d > inner - 0.5f && d <= inner + 0.5f)) return 0xFF000000u;
      if (d > inner) return Opaque(HueToColor(AngleOf(dx, dy)));
      float saturation, value;
      if (TrianglePoint(dx, dy, saturation, value)) return Opaque(HsvToColor(Picker.Hue, saturation, value));
      return Background();
    });
  DrawImageOn(GADGET_Color_Canvas1, StripImage);
  // The hue is marked by a white line across the ring, kept one pixel off the black circles.
  float a = Picker.Hue * float(M_PI) / 180;
  pl::LineXY(std::round(c + std::cos(a) * (ringOuter - 1)), std::round(c + std::sin(a) * (ringOuter - 1)),
             std::round(c + std::cos(a) * (inner + 1)), std::round(c + std::sin(a) * (inner + 1)), 0xFFFFFFFF);
  // The inverse of TrianglePoint: saturation 1 and value 1 give half the side and minus a third of
  // the height, the corner that is then turned towards the hue.
  float px = Picker.Saturation * Picker.TriangleSide * Picker.Value - Picker.TriangleSide * Picker.Value / 2;
  float py = (1 - Picker.Value) * Picker.TriangleHeight - Picker.TriangleHeight / 3;
  RotatePoint(px, py, Picker.Hue + 30);
  DrawCrossMarker(int(std::lround(c + px)), int(std::lround(c + py)));
  pl::StopDrawing();
  ColorPickerShowColor(HsvToColor(Picker.Hue, Picker.Saturation, Picker.Value));
}

int WheelLayout(int x, int y, int width, int height) {
  int size = std::min(width, height);
  // The wheel is centred only across the width; the height it used is returned.
  if (width > size) x += (width - size) / 2;
  MakeImage(StripImage, size, size);
  int ringOuter = size / 2 - 10;
  // The ring is 15 percent of the outer radius thick up to a radius of 150, and 30 pixels beyond:
  // size 220 gives radii 100 and 85, size 420 gives 200 and 170.
  Picker.WheelInnerRadius = ringOuter <= 150 ? int(std::lround(ringOuter * 0.85)) : ringOuter - 30;
  // An equilateral triangle whose corners touch the inner circle: the side is the radius times the
  // root of 3, the height 1.5 times the radius. Radius 100 gives about 173 and 150.
  Picker.TriangleSide = float(Picker.WheelInnerRadius) * 3 / std::sqrt(3.0f);
  Picker.TriangleHeight = float(Picker.WheelInnerRadius) * 3 / 2;
  RgbToHsv(Picker.Color, Picker.Hue, Picker.Saturation, Picker.Value);
  ShowOnly({GADGET_Color_Canvas1});
  pl::ResizeGadget(GADGET_Color_Canvas1, x, y, size, size);
  WheelRedraw(true);
  return size;
}

void WheelEvent(int gadget, const ColorCanvasEvent& event) {
  if (gadget != GADGET_Color_Canvas1) return;
  float c = float(pl::GadgetWidth(gadget) / 2), dx = float(event.X) - c, dy = float(event.Y) - c;
  // The press decides what the whole drag moves, so a drag begun on the ring goes on turning the
  // hue when the pointer strays into the triangle. The press itself is also applied further down.
  if (event.Type == pl::GadgetLeftButtonDown) {
    float d = std::sqrt(dx * dx + dy * dy);
    // The whole inner disc counts as the triangle; a press beside it is brought to its edge by the
    // clamps below. A press beyond the ring sets no mode.
    if (d <= float(Picker.WheelInnerRadius)) WheelDragMode = 2;
    else if (d <= c - 10) WheelDragMode = 1;
  } else if (event.Type == pl::GadgetLeftButtonUp) {
    WheelDragMode = 0;
    return;
  } else if (!IsPressOrDrag(event)) {
    return;
  }
  if (WheelDragMode == 1) {
    Picker.Hue = AngleOf(dx, dy);
    // A new hue recolours and turns the triangle, so the image has to be painted again.
    WheelRedraw(true);
  } else if (WheelDragMode == 2) {
    // The same conversion as in TrianglePoint, but clamped instead of refused, so the cross
    // follows the triangle's edge when the pointer leaves it. Value comes first because the width
    // of the row, and with it the saturation, depends on it.
    RotatePoint(dx, dy, -(Picker.Hue + 30));
    Picker.Value = std::clamp(1 - (dy + Picker.TriangleHeight / 3) / Picker.TriangleHeight, 0.0f, 1.0f);
    float side = Picker.TriangleSide * Picker.Value;
    Picker.Saturation = side > 0 ? std::clamp((dx + side / 2) / side, 0.0f, 1.0f) : 0;
    WheelRedraw(false);
  }
}

// ---- Palette and names: the colour table

const std::vector<PaletteColor>& PaletteColors() {
  // Lets the function return a reference even when no palette is chosen; the list is then simply
  // empty.
  static const std::vector<PaletteColor> none;
  return CurrentPalette >= 0 ? Palettes[size_t(CurrentPalette)].Colors : none;
}

void LoadColorTable() {
  // The file is read only while no palettes are held; the box is refilled on each call. A file
  // that can't be read is passed on as empty text.
  if (Palettes.empty()) {
    std::optional<std::string> xml = pl::ReadFileBytes(InstallPath + "catalogs/ColorTable.xml", 1 << 22);
    Palettes = ReadColorTable(xml ? *xml : "", ColorTableLanguage(Prefs.Global.CurrentLanguage));
  }
  // The first palette stays chosen when none has the remembered Id.
  CurrentPalette = 0;
  pl::ClearGadgetItems(GADGET_Color_Scheme);
  for (size_t i = 0; i < Palettes.size(); i++) {
    pl::AddGadgetItem(GADGET_Color_Scheme, -1, Palettes[i].Name);
    if (Palettes[i].Id == Picker.Palette) CurrentPalette = int(i);
  }
  pl::SetGadgetState(GADGET_Color_Scheme, CurrentPalette);
}

void SetScroll(int maximum, int page, bool enabled) {
  pl::SetGadgetAttribute(GADGET_Color_Scroll, pl::AttributeMaximum, std::max(maximum, 0));
  pl::SetGadgetAttribute(GADGET_Color_Scroll, pl::AttributePageLength, std::max(page, 1));
  // Goes back to the top each time, so the callers set Picker.ListOffset to 0 as well. The unit is
  // theirs: rows of swatches in the palette, single names in the list.
  pl::SetGadgetState(GADGET_Color_Scroll, 0);
  pl::DisableGadget(GADGET_Color_Scroll, !enabled);
}

void DrawPalette() {
  if (!pl::StartDrawingCanvas(GADGET_Color_Canvas1)) return;
  int w = pl::OutputWidth(), h = pl::OutputHeight();
  pl::Box(0, 0, w, h, Background());
  const std::vector<PaletteColor>& colors = PaletteColors();
  size_t index = size_t(Picker.ListOffset);
  for (int row = 0; row < Picker.VisibleRows; row++)
    for (int column = 0; column < Picker.PaletteColumns && index < colors.size(); column++, index++) {
      // The black boxes are 17 wide at steps of 16, so neighbours share their border line; this is
      // why the grid is columns * 16 + 1 wide.
      pl::Box(column * 16, row * 16, 17, 17, 0xFF000000);
      pl::Box(column * 16 + 1, row * 16 + 1, 15, 15, Opaque(colors[index].Color));
    }
  pl::DrawingMode(pl::DrawOutlined);
  pl::Box(0, 0, w, h, 0xFF000000);
  pl::DrawingMode(pl::DrawDefault);
  pl::StopDrawing();
}

int PaletteLayout(int x, int y, int width, int height) {
  LoadColorTable();
  int cw = 0, ch = 0;
  pl::GadgetRequiredSize(GADGET_Color_Scheme, cw, ch);
  Picker.ListOffset = 0;
  // 20 pixels are kept for the scroll bar. Width 200 gives 180 / 16 = 11 columns, and the 4 pixels
  // left over are halved by gx to centre the grid.
  Picker.PaletteColumns = std::max((width - 20) / 16, 1);
  Picker.VisibleRows = std::max((height - ch - 5) / 16, 1);
  int gridWidth = Picker.PaletteColumns * 16 + 1, gridHeight = Picker.VisibleRows * 16 + 1;
  int gx = x + ((width - 20) % 16) / 2, gy = y + ch + ((height - ch - 5) % 16) / 2 + 5;
  int count = int(PaletteColors().size());
  // The number of rows is rounded up so that a part-filled last row can be reached: 100 colours in
  // 11 columns make 10 rows.
  SetScroll((count + Picker.PaletteColumns - 1) / Picker.PaletteColumns, Picker.VisibleRows,
            Picker.PaletteColumns * Picker.VisibleRows < count);
  ShowOnly({GADGET_Color_Canvas1, GADGET_Color_Scheme, GADGET_Color_Scroll});
  pl::ResizeGadget(GADGET_Color_Canvas1, gx, gy, gridWidth, gridHeight);
  pl::ResizeGadget(GADGET_Color_Scheme, x, y, width, ch);
  pl::ResizeGadget(GADGET_Color_Scroll, gx + gridWidth, gy, 20, gridHeight);
  DrawPalette();
  ColorPickerShowColor(Picker.Color);
  return height;
}

bool ChangePalette() {
  int chosen = pl::GetGadgetState(GADGET_Color_Scheme);
  if (chosen < 0 || size_t(chosen) >= Palettes.size() || chosen == CurrentPalette) return false;
  // The choice is handed on by Id, which LoadColorTable looks up at the next layout; choosing the
  // palette already shown causes no layout.
  Picker.Palette = Palettes[size_t(chosen)].Id;
  ColorPickerRelayout();
  return true;
}

void PaletteEvent(int gadget, const ColorCanvasEvent& event) {
  if (gadget == GADGET_Color_Scheme) {
    ChangePalette();
  } else if (gadget == GADGET_Color_Scroll) {
    // The bar counts rows, the offset counts colours: position 3 with 11 columns starts at colour
    // 33.
    Picker.ListOffset = Picker.PaletteColumns * pl::GetGadgetState(GADGET_Color_Scroll);
    DrawPalette();
  } else if (gadget == GADGET_Color_Canvas1 && event.Type == pl::GadgetLeftButtonDown) {
    // With 11 columns and offset 33, a press at 40,20 is column 2 of row 1: 2 + 33 + 11 = 46.
    int index = event.X / 16 + Picker.ListOffset + (event.Y / 16) * Picker.PaletteColumns;
    // The last rows may have empty cells; a press there chooses nothing.
    if (index < 0 || size_t(index) >= PaletteColors().size()) return;
    Picker.Color = PaletteColors()[size_t(index)].Color;
    DrawPalette();
    ColorPickerShowColor(Picker.Color);
  }
}

void DrawNameList() {
  if (!pl::StartDrawingCanvas(GADGET_Color_Canvas1)) return;
  pl::DrawingFont(-1);
  int w = pl::OutputWidth(), h = pl::OutputHeight();
  pl::ThemeColors theme = pl::DesktopThemeColors();
  pl::Box(0, 0, w, h, 0xFF000000 | uint32_t(theme.background));
  pl::DrawingMode(pl::DrawTransparent);
  // One row more than fits is drawn, so that the part of a row left at the bottom isn't blank.
  for (int i = 0; i <= Picker.VisibleRows && size_t(Picker.ListOffset + i) < FilteredNames.size(); i++) {
    const PaletteColor& entry = FilteredNames[size_t(Picker.ListOffset + i)];
    int y = i * Picker.NameRowHeight + 1;
    // The stripes go by the row on the screen, not by the entry, so they stand still while the
    // list scrolls.
    pl::Box(1, y, w - 2, Picker.NameRowHeight, 0xFF000000 | uint32_t(i % 2 ? theme.dark : theme.background));
    pl::Box(w - Picker.NameSwatchWidth - 3, y + 2, Picker.NameSwatchWidth, Picker.NameRowHeight - 4, Opaque(entry.Color));
    pl::DrawText(5, y + 4, entry.Name, 0xFF000000 | uint32_t(theme.foreground));
  }
  if (FilteredNames.empty()) pl::DrawText(5, 5, Language("ToolsPanel", "NoMatch"), 0xFF808080);
  pl::DrawingMode(pl::DrawOutlined);
  pl::Box(0, 0, w, h, 0xFF000000);
  pl::DrawingMode(pl::DrawDefault);
  pl::StopDrawing();
}

void FilterNames() {
  // Only the list, the bar and the offset are brought up to date here; drawing is left to the
  // caller, because NameLayout has yet to size the canvas.
  FilteredNames = FilterColorNames(PaletteColors(), pl::GetGadgetText(GADGET_Color_Filter));
  SetScroll(int(FilteredNames.size()), Picker.VisibleRows, Picker.VisibleRows < int(FilteredNames.size()));
  Picker.ListOffset = 0;
}

int NameLayout(int x, int y, int width, int height) {
  LoadColorTable();
  pl::SetGadgetText(GADGET_Color_Label1, Language("ToolsPanel", "Color_Filter") + ": ");
  int lw = 0, lh = 0, cw = 0, ch = 0, fw = 0, fh = 0;
  pl::GadgetRequiredSize(GADGET_Color_Label1, lw, lh);
  pl::GadgetRequiredSize(GADGET_Color_Scheme, cw, ch);
  pl::GadgetRequiredSize(GADGET_Color_Filter, fw, fh);
  fh = std::max(fh, lh);
  int widest = 0;
  // The canvas is opened only to measure the names in the font DrawNameList uses. If that fails,
  // the former row height stays and the widest name counts as 0.
  if (pl::StartDrawingCanvas(GADGET_Color_Canvas1)) {
    pl::DrawingFont(-1);
    Picker.NameRowHeight = int(std::lround(pl::TextHeight("Hg") + 8));
    for (const PaletteColor& color : PaletteColors()) widest = std::max(widest, int(std::lround(pl::TextWidth(color.Name))));
    pl::StopDrawing();
  }
  int room = width - 30;
  // The swatch gets what the longest name leaves, between a fifth and a half of the room but at
  // least 60. With room 300, a name of 120 gives 150, one of 200 gives 100 and one of 280 gives
  // 60. The inner max keeps the upper bound from falling below the lower one when the room is
  // negative, as clamp requires.
  Picker.NameSwatchWidth = std::max(std::clamp(room - widest, room / 5, std::max(room / 2, room / 5)), 60);
  int listHeight = height - ch - fh - 10;
  Picker.VisibleRows = std::max((listHeight - 2) / std::max(Picker.NameRowHeight, 1), 1);
  // Emptied before FilterNames reads it, so each layout starts with an unfiltered list.
  pl::SetGadgetText(GADGET_Color_Filter, "");
  FilterNames();
  ShowOnly({GADGET_Color_Canvas1, GADGET_Color_Scheme, GADGET_Color_Scroll, GADGET_Color_Filter, GADGET_Color_Label1});
  pl::ResizeGadget(GADGET_Color_Canvas1, x, y + ch + 5, width - 20, listHeight);
  pl::ResizeGadget(GADGET_Color_Scheme, x, y, width, ch);
  pl::ResizeGadget(GADGET_Color_Scroll, x + width - 20, y + ch + 5, 20, listHeight);
  pl::ResizeGadget(GADGET_Color_Label1, x, y + height - fh + (fh - lh) / 2, lw, lh);
  pl::ResizeGadget(GADGET_Color_Filter, x + lw, y + height - fh, width - lw, fh);
  DrawNameList();
  ColorPickerShowColor(Picker.Color);
  return height;
}

void NameEvent(int gadget, const ColorCanvasEvent& event) {
  // The furthest start that still fills the list: 100 names with 20 visible give 80, and a list
  // that fits gives 0.
  int lastStart = std::max(int(FilteredNames.size()) - Picker.VisibleRows, 0);
  if (gadget == GADGET_Color_Scheme) {
    ChangePalette();
  } else if (gadget == GADGET_Color_Filter) {
    FilterNames();
    DrawNameList();
  } else if (gadget == GADGET_Color_Scroll) {
    Picker.ListOffset = std::clamp(pl::GetGadgetState(GADGET_Color_Scroll), 0, lastStart);
    DrawNameList();
  } else if (gadget == GADGET_Color_Canvas1 && event.Type == pl::GadgetMouseWheel) {
    Picker.ListOffset = std::clamp(Picker.ListOffset - event.Wheel, 0, lastStart);
    // The wheel moves the offset itself, so the bar has to be brought along.
    pl::SetGadgetState(GADGET_Color_Scroll, Picker.ListOffset);
    DrawNameList();
  } else if (gadget == GADGET_Color_Canvas1 && event.Type == pl::GadgetLeftButtonDown) {
    // Rows start one pixel down, below the frame: with rows 24 high and offset 10, Y = 50 gives 10
    // + 49 / 24 = 12.
    int index = Picker.ListOffset + (event.Y - 1) / std::max(Picker.NameRowHeight, 1);
    // Y = 0 needs its own test, since -1 divided by the row height rounds to 0 and would choose
    // the first row.
    if (event.Y < 1 || size_t(index) >= FilteredNames.size()) return;
    Picker.Color = FilteredNames[size_t(index)].Color;
    ColorPickerShowColor(Picker.Color);
  }
}

}  // namespace

// Gives back a matching pair of layout and event procedure; a mode name not known here gets the
// RGB sliders.
void ColorModeProcedures(const std::string& mode, ModeLayout& layout, ModeEvent& event) {
  if (mode == "HSV") layout = HsvLayout, event = HsvEvent;
  else if (mode == "HSL") layout = HslLayout, event = HslEvent;
  else if (mode == "WHEEL") layout = WheelLayout, event = WheelEvent;
  else if (mode == "PALETTE") layout = PaletteLayout, event = PaletteEvent;
  else if (mode == "NAME") layout = NameLayout, event = NameEvent;
  else layout = RgbLayout, event = RgbEvent;
}

void FreeColorModeResources() {
  for (int image : {StripImage, SquareImage})
    if (pl::IsImage(image)) pl::FreeImage(image);
  // The Id has to be saved before the palettes are cleared; it is how LoadColorTable finds the
  // same palette again after reading the file anew.
  if (CurrentPalette >= 0 && size_t(CurrentPalette) < Palettes.size()) Picker.Palette = Palettes[size_t(CurrentPalette)].Id;
  Palettes.clear();
  CurrentPalette = -1;
}
