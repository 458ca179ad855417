// The colour picker's arithmetic: RGB, HSV and HSL in single precision with
// channels truncated to bytes, typed colour numbers, the insert texts and the
// history of saved colours.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/data/paneldata.h"

namespace {

// Converts colours between packed 0xBBGGRR numbers, float channels and the hue models, and reads
// and writes them as text. Conversions to a colour all end in ColorFromFloats, where this clamp
// and truncation to bytes happen, so 0.5 becomes 127 and a round trip may lose a little. Hues are
// in degrees, the other components run from 0 to 1. The functions keep no state; the history is
// the caller's.
int Channel(float f) { return std::clamp(int(f * 255.0f), 0, 255); }

float Red(uint32_t color) { return float(color & 0xFF) / 255.0f; }
float Green(uint32_t color) { return float((color >> 8) & 0xFF) / 255.0f; }
float Blue(uint32_t color) { return float((color >> 16) & 0xFF) / 255.0f; }

// The hue of r, g, b whose largest is mx and spread d > 0.
float HueOf(float r, float g, float b, float mx, float d) {
  // The largest channel picks the third of the circle, and the difference of the other two the
  // place in it. Red 1, green 0 and blue 0.5 give -0.5, so -30 degrees, returned as 330.
  float hue = mx == r ? (g - b) / d : mx == g ? (b - r) / d + 2.0f : (r - g) / d + 4.0f;
  hue *= 60.0f;
  return hue < 0 ? hue + 360.0f : hue;
}

}  // namespace

uint32_t ColorWithAlpha(uint32_t color, int alpha) { return (color & 0xFFFFFF) | (uint32_t(alpha & 0xFF) << 24); }

uint32_t ColorFromFloats(float red, float green, float blue) {
  return uint32_t(Channel(red)) | uint32_t(Channel(green)) << 8 | uint32_t(Channel(blue)) << 16;
}

// Each sixth of the circle holds one channel full, one empty and ramps the third: 90 gives red
// 127, green 255, blue 0.
uint32_t HueToColor(float hue) {
  float h = std::fmod(hue, 360.0f);
  if (h < 60) return ColorFromFloats(1, h / 60, 0);
  if (h < 120) return ColorFromFloats(1 - (h - 60) / 60, 1, 0);
  if (h < 180) return ColorFromFloats(0, 1, (h - 120) / 60);
  if (h < 240) return ColorFromFloats(0, 1 - (h - 180) / 60, 1);
  if (h < 300) return ColorFromFloats((h - 240) / 60, 0, 1);
  return ColorFromFloats(1, 0, 1 - (h - 300) / 60);
}

uint32_t HsvToColor(float hue, float saturation, float value) {
  if (saturation == 0) return ColorFromFloats(value, value, value);
  float h = std::fmod(hue, 360.0f) / 60.0f;
  int i = int(std::floor(h));
  // p is the lowest channel, q falls and t rises within the sixth. Hue 90 at full saturation and
  // value has i = 1 and f = 0.5, so q = 0.5 and the result is 127, 255, 0.
  float f = h - float(i), p = value * (1 - saturation), q = value * (1 - saturation * f),
        t = value * (1 - saturation * (1 - f));
  switch (i) {
    case 0: return ColorFromFloats(value, t, p);
    case 1: return ColorFromFloats(q, value, p);
    case 2: return ColorFromFloats(p, value, t);
    case 3: return ColorFromFloats(p, q, value);
    case 4: return ColorFromFloats(t, p, value);
  }
  return ColorFromFloats(value, p, q);
}

float HslHueChannel(float p, float q, float hue) {
  // One turn is enough, because HslToColor passes a hue at most 120 degrees outside the circle.
  if (hue >= 360) hue -= 360;
  else if (hue < 0) hue += 360;
  if (hue < 60) return p + (q - p) * hue / 60;
  if (hue < 180) return q;
  if (hue < 240) return p + (q - p) * (240 - hue) / 60;
  return p;
}

uint32_t HslToColor(float hue, float saturation, float lightness) {
  float h = std::fmod(hue, 360.0f);
  // t2 is the upper and t1 the lower bound of the channels, with the lightness midway. Hue 120,
  // saturation 1 and lightness 0.5 give 1 and 0, which is pure green.
  float t2 = lightness > 0.5f ? lightness + saturation - lightness * saturation : lightness * (1 + saturation);
  float t1 = 2 * lightness - t2;
  return ColorFromFloats(HslHueChannel(t1, t2, h + 120), HslHueChannel(t1, t2, h), HslHueChannel(t1, t2, h - 120));
}

void RgbToHsl(uint32_t color, float& hue, float& saturation, float& lightness) {
  float r = Red(color), g = Green(color), b = Blue(color);
  float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  // Greys leave here, as the divisions below would divide by zero for black and white, and HueOf
  // needs a spread above 0.
  if (d == 0) {
    hue = 0, saturation = 0, lightness = r;
    return;
  }
  lightness = (mx + mn) / 2;
  saturation = lightness > 0.5f ? d / (2 - mx - mn) : d / (mx + mn);
  hue = HueOf(r, g, b, mx, d);
}

void RgbToHsv(uint32_t color, float& hue, float& saturation, float& value) {
  float r = Red(color), g = Green(color), b = Blue(color);
  float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  value = mx;
  // Black has no largest channel to divide by.
  if (mx == 0) {
    saturation = 0, hue = 0;
    return;
  }
  saturation = d / mx;
  hue = d == 0 ? 0 : HueOf(r, g, b, mx, d);
}

void RotatePoint(float& x, float& y, float degrees) {
  // The old x is kept because the second line still needs it after x has changed.
  float a = degrees * float(M_PI) / 180.0f, oldX = x, oldY = y;
  x = oldX * std::cos(a) - oldY * std::sin(a);
  y = oldX * std::sin(a) + oldY * std::cos(a);
}

bool ParseColorNumber(std::string_view text, int64_t& value) {
  int base = 10;
  std::string_view digits = "1234567890";
  if (!text.empty() && text[0] == '$') base = 16, digits = "1234567890ABCDEFabcdef", text.remove_prefix(1);
  else if (!text.empty() && text[0] == '%') base = 2, digits = "10", text.remove_prefix(1);
  std::string rest;
  for (char c : text)
    if (c != ' ' && c != '\t') rest += c;
  value = 0;
  if (rest.empty()) return false;
  for (char c : rest) {
    if (digits.find(c) == std::string_view::npos) return false;
    // Setting bit 0x20 makes letters lower case, so F and f both give 15.
    int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    value = value * base + digit;
    // Capping after each digit also keeps a very long number from overflowing the 64 bits.
    if (value > 0xFFFFFFFFLL) value = 0xFFFFFFFFLL;  // a colour never needs more
  }
  return true;
}

std::string ColorHexText(uint32_t color, bool useAlpha, int alpha) {
  char text[16];
  if (useAlpha) std::snprintf(text, sizeof text, "$%08X", ColorWithAlpha(color, alpha));
  else std::snprintf(text, sizeof text, "$%06X", color & 0xFFFFFF);
  return text;
}

std::string ColorCallText(uint32_t color, bool useAlpha, int alpha) {
  // Red is the lowest byte but comes first: 0xBFBF3F gives RGB(63, 191, 191).
  std::string channels = std::to_string(color & 0xFF) + ", " + std::to_string((color >> 8) & 0xFF) + ", " +
                         std::to_string((color >> 16) & 0xFF);
  return useAlpha ? "RGBA(" + channels + ", " + std::to_string(alpha) + ")" : "RGB(" + channels + ")";
}

// Swaps red and blue and keeps green and alpha, so applying it twice gives the colour back.
uint32_t ToDisplayColor(uint32_t color) {
  return (color & 0xFF) << 16 | (color & 0xFF00) | ((color >> 16) & 0xFF) | (color & 0xFF000000);
}

void SaveColorToHistory(ColorHistory& history, uint32_t color, int alpha) {
  // Moves from the back because the ranges overlap; the oldest colour drops out. A colour already
  // in the list is added again.
  std::move_backward(history.begin(), history.end() - 1, history.end());
  history[0] = {int32_t(color & 0xFFFFFF), alpha};
}

int ColorHistoryIndexAt(int x, int y, int canvasWidth) {
  // Without this test a click in the margin would divide to column or row 0 and hit a swatch.
  if (x < 4 || y < 4) return -1;
  int column = (x - 4) / ColorSwatchStep, row = (y - 4) / ColorSwatchStep;
  // More than 20 pixels past a swatch's left or top edge counts as the gap.
  if (x > column * ColorSwatchStep + 24 || y > row * ColorSwatchStep + 24) return -1;
  int columns = std::max((canvasWidth - 5) / ColorSwatchStep, 1);
  // A click right of the last column would otherwise be taken for the next row's first colour.
  if (column >= columns) return -1;
  int index = row * columns + column;
  return index >= 0 && index <= 23 ? index : -1;
}
