// 2D drawing on canvas gadgets and images with Cairo and Pango, between
// StartDrawing... and StopDrawing (on the GUI thread, one output at a time).
// Colours are 0xAARRGGBB; the alpha byte counts only in DrawAlphaBlend and
// DrawAllChannels modes, elsewhere colours are opaque. Positions may be
// fractional.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace pl {

enum DrawingModes : int {
  DrawDefault = 0,
  DrawTransparent = 0x1,    // text without its background box
  DrawXor = 0x2,            // each pixel XOR the colour: drawing twice restores
  DrawOutlined = 0x4,       // shapes are outlines, not filled
  DrawAlphaBlend = 0x8,     // the colour's alpha blends over what is there
  DrawAllChannels = 0x10,   // the colour, alpha included, replaces what is there
  DrawGradient = 0x20,      // shapes are filled with the gradient
  DrawCustom = 0x40,        // each pixel goes through the custom filter
};

bool StartDrawingCanvas(int gadget);
bool StartDrawingImage(int image);
void StopDrawing();            // a canvas shows what was drawn
int OutputWidth();
int OutputHeight();

void DrawingMode(int modes);
void DrawingFont(int font);    // -1: the default GUI font
void FrontColor(uint32_t color);
void BackColor(uint32_t color);

void Box(double x, double y, double w, double h, uint32_t color);
void RoundBox(double x, double y, double w, double h, double radiusX, double radiusY, uint32_t color);
void LineXY(double x1, double y1, double x2, double y2, uint32_t color);
void Circle(double x, double y, double radius, uint32_t color);
void Ellipse(double x, double y, double radiusX, double radiusY, uint32_t color);
void Plot(int x, int y, uint32_t color);
uint32_t Point(int x, int y);
// Fills outward from x, y up to pixels of the outline colour (-1: fills the
// region of the start pixel's colour).
void FillArea(int x, int y, int64_t outlineColor, uint32_t color);

// Text at x, y (top left); returns the x where the text ends.
double DrawText(double x, double y, const std::string& text, uint32_t front, uint32_t back = 0xFFFFFFFF);
void DrawRotatedText(double x, double y, const std::string& text, double degrees, uint32_t color);
double TextWidth(const std::string& text);
double TextHeight(const std::string& text);
// Short single-line texts in tables: printable ASCII in a loaded font is set from
// glyphs shaped once per character, without kerning, and so costs no shaping per
// text; other texts fall back to the functions above. Measure what these draw
// with these. The text background is always transparent.
double DrawPlainText(double x, double y, const std::string& text, uint32_t color);
double PlainTextWidth(const std::string& text);
double PlainTextHeight(const std::string& text);

void DrawImage(int image, double x, double y, double w = -1, double h = -1);
void DrawAlphaImage(int image, double x, double y, int alpha = 255);

void ClipOutput(double x, double y, double w, double h);
void UnclipOutput();

// Gradient: from the back colour at 0 to the front colour at 1, with stops between.
void ResetGradientColors();
void GradientColor(double position, uint32_t color);
void LinearGradient(double x1, double y1, double x2, double y2);

using PixelFilter = std::function<uint32_t(int x, int y, uint32_t source, uint32_t target)>;
void CustomFilter(PixelFilter filter);

}  // namespace pl
