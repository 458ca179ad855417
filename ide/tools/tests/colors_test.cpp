// The colour picker's models: conversions at the edge colours and round trips
// between them, typed numbers, insert texts, the history and the colour table.
#include <gtest/gtest.h>

#include "tools/data/paneldata.h"

namespace {

// Checks the colour functions on literal values, without a display or shared state. A colour is
// packed with red in the low byte, so Rgb(255, 128, 0) is 0x0080FF, and the conversions, insert
// texts and table tests all compare values in that order. Results are compared exactly, floats
// included, except in the round trips, where a channel may be off by one.
constexpr uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

TEST(ColorModels, HuesAndEdges) {
  struct Case { float Hue; uint32_t Color; };
  // Hue 30 lies halfway between red and yellow: green is 0.5 * 255 = 127.5, cut to 127 and not
  // rounded to 128. Hue 360 must wrap to the same red as 0.
  for (const Case& c : std::vector<Case>{{0, Rgb(255, 0, 0)},   {30, Rgb(255, 127, 0)}, {60, Rgb(255, 255, 0)},
                                         {120, Rgb(0, 255, 0)}, {180, Rgb(0, 255, 255)}, {240, Rgb(0, 0, 255)},
                                         {300, Rgb(255, 0, 255)}, {360, Rgb(255, 0, 0)}})
    EXPECT_EQ(HueToColor(c.Hue), c.Color) << c.Hue;
  // Without saturation the hue must have no effect, even just below the wrap at 360.
  for (float hue : {0.0f, 90.0f, 359.0f}) EXPECT_EQ(HsvToColor(hue, 0, 0.5f), Rgb(127, 127, 127)) << hue;
  EXPECT_EQ(HsvToColor(120, 1, 1), Rgb(0, 255, 0));
  EXPECT_EQ(HslToColor(240, 1, 0.5f), Rgb(0, 0, 255));
  // Lightness 1 is white and 0 is black, even at full saturation.
  EXPECT_EQ(HslToColor(10, 1, 1), Rgb(255, 255, 255));
  EXPECT_EQ(HslToColor(10, 1, 0), Rgb(0, 0, 0));

  float h, s, l, v;
  RgbToHsl(Rgb(255, 0, 0), h, s, l);
  EXPECT_EQ(std::tuple(h, s, l), std::tuple(0.0f, 1.0f, 0.5f));
  RgbToHsl(Rgb(51, 51, 51), h, s, l);
  // A grey has no hue, so hue and saturation are expected as 0; the lightness is 51 / 255 = 0.2.
  EXPECT_EQ(std::tuple(h, s, l), std::tuple(0.0f, 0.0f, 0.2f));
  // Black has a largest channel of 0, by which the usual saturation formula would divide; the
  // expected result is plain zeros.
  RgbToHsv(Rgb(0, 0, 0), h, s, v);
  EXPECT_EQ(std::tuple(h, s, v), std::tuple(0.0f, 0.0f, 0.0f));
}

// Truncation loses at most one step per channel and the models must agree on
// the edge colours; a second trip is exact.
TEST(ColorModels, RoundTripsBetweenModels) {
  auto near = [](uint32_t a, uint32_t b) {
    // Channels are compared one by one, because a single step of blue changes the packed number by
    // 65536. The casts to int keep a negative difference from wrapping as unsigned.
    for (int shift : {0, 8, 16})
      if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1) return false;
    return true;
  };
  for (uint32_t color : {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255),
                         Rgb(255, 255, 0), Rgb(0, 255, 255), Rgb(255, 0, 255), Rgb(128, 128, 128), Rgb(63, 191, 191),
                         Rgb(1, 2, 3), Rgb(254, 1, 128)}) {
    float h, s, l, v;
    RgbToHsl(color, h, s, l);
    uint32_t viaHsl = HslToColor(h, s, l);
    EXPECT_TRUE(near(viaHsl, color)) << std::hex << color << " via HSL " << viaHsl;
    RgbToHsv(color, h, s, v);
    uint32_t viaHsv = HsvToColor(h, s, v);
    EXPECT_TRUE(near(viaHsv, color)) << std::hex << color << " via HSV " << viaHsv;
    RgbToHsv(viaHsv, h, s, v);
    EXPECT_TRUE(near(HsvToColor(h, s, v), viaHsv));
  }
  // Channels of only 0 and 255 leave no fraction to cut off, so here the tolerance of one is not
  // granted.
  for (uint32_t color : {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(255, 0, 0), Rgb(0, 0, 255)}) {
    float h, s, v;
    RgbToHsv(color, h, s, v);
    EXPECT_EQ(HsvToColor(h, s, v), color) << "edge colours are exact: " << std::hex << color;
  }
}

TEST(ColorModels, TypedNumbers) {
  struct Case { const char* Text; bool Valid; int64_t Value; };
  // $ marks hexadecimal and % binary. Blanks between digits are skipped, so "%1 01" reads as
  // binary 101, which is 5, but a blank before the prefix or a prefix without digits is refused.
  for (const Case& c : std::vector<Case>{{"$FF 80 00", true, 0xFF8000}, {"%1 01", true, 5}, {"255", true, 255},
                                         {"$ff", true, 255}, {"$FG", false, 0}, {"12a", false, 0},
                                         {" $FF", false, 0}, {"", false, 0}, {"$", false, 0}}) {
    int64_t value = -1;
    EXPECT_EQ(ParseColorNumber(c.Text, value), c.Valid) << c.Text;
    if (c.Valid) EXPECT_EQ(value, c.Value) << c.Text;
  }
}

TEST(ColorModels, InsertTexts) {
  uint32_t red = Rgb(255, 0, 0);
  EXPECT_EQ(ColorHexText(red, false, 255), "$0000FF");
  // Alpha goes into the top byte, 128 being $80. In the line above the flag is false, so the alpha
  // of 255 leaves no trace.
  EXPECT_EQ(ColorHexText(red, true, 128), "$800000FF");
  EXPECT_EQ(ColorCallText(Rgb(255, 128, 0), false, 0), "RGB(255, 128, 0)");
  EXPECT_EQ(ColorCallText(red, true, 128), "RGBA(255, 0, 0, 128)");
  // The display order has red on top: the packed value 0x563412 becomes 0x123456.
  EXPECT_EQ(ToDisplayColor(Rgb(0x12, 0x34, 0x56)), 0x123456u);
}

TEST(ColorModels, HistoryShiftsAndPicks) {
  ColorHistory history;
  // The newest colour goes to index 0, so after saving 0 to 29 index 23 holds 29 - 23 = 6. Even
  // numbers are saved with -1 for the alpha, which is why index 1, holding 28, has -1.
  for (int i = 0; i < 30; i++) SaveColorToHistory(history, uint32_t(i), i % 2 ? 100 : -1);
  EXPECT_EQ(history[0].Color, 29);
  EXPECT_EQ(history[0].Alpha, 100);
  EXPECT_EQ(history[23].Color, 6) << "the oldest dropped";
  EXPECT_EQ(history[1].Alpha, -1);
  int width = 5 * ColorSwatchStep + 5;  // five columns
  struct Case { int X, Y, Index; };
  // Swatches start 4 pixels in: x = 24 still hits the first one, 25 falls into the gap and 27 is
  // in the next column. With five columns the second row starts at index 5 and the fifth at 20; a
  // sixth row or a sixth column gives -1.
  for (const Case& c : std::vector<Case>{{4, 4, 0}, {24, 24, 0}, {25, 10, -1}, {27, 10, 1}, {10, 27, 5},
                                         {3, 10, -1}, {10, 4 + 4 * ColorSwatchStep, 20}, {10, 4 + 5 * ColorSwatchStep, -1},
                                         {4 + 5 * ColorSwatchStep, 10, -1}})
    EXPECT_EQ(ColorHistoryIndexAt(c.X, c.Y, width), c.Index) << c.X << "," << c.Y;
}

TEST(ColorTable, PalettesInTheChosenLanguage) {
  // The table holds the irregular input the reader must accept: blanks around numbers, an empty
  // and a missing translation, a missing blue component, and unknown elements at both levels.
  const char* table = R"(<?xml version="1.0"?>
<table>
  <palette id="1" en="Basic" de="Grund">
    <color en="Dark red" de="" r=" 128" g="0 " b="0"/>
    <color en="Sky" de="Himmel" r="135" g="206"/>
    <other/>
  </palette>
  <note/>
  <palette id="2" en="Empty"/>
</table>)";
  std::vector<ColorPalette> palettes = ReadColorTable(table, ColorTableLanguage("Deutsch"));
  ASSERT_EQ(palettes.size(), 2u);
  EXPECT_EQ(palettes[0].Name, "Grund");
  ASSERT_EQ(palettes[0].Colors.size(), 2u);
  EXPECT_EQ(palettes[0].Colors[0].Name, "Dark red") << "an empty name falls back to English";
  EXPECT_EQ(palettes[0].Colors[0].Color, Rgb(128, 0, 0));
  EXPECT_EQ(palettes[0].Colors[1].Color, Rgb(135, 206, 0)) << "a missing component is 0";
  EXPECT_EQ(palettes[1].Name, "Empty");
  // Empty, broken and wrongly rooted texts still give one palette without colours, not an empty
  // list.
  for (const char* bad : {"", "<table><palette", "<colors><palette id='1'/></colors>"}) {
    palettes = ReadColorTable(bad, "en");
    ASSERT_EQ(palettes.size(), 1u) << bad;
    EXPECT_TRUE(palettes[0].Colors.empty());
  }
  EXPECT_EQ(ColorTableLanguage("francais"), "fr");
  EXPECT_EQ(ColorTableLanguage("English"), "en");

  std::vector<PaletteColor> colors = {{"Red", 1}, {"dark Red", 2}, {"Dark blue", 3}, {"Reddish dark", 4}};
  auto names = [](const std::vector<PaletteColor>& list) {
    std::vector<std::string> texts;
    for (const PaletteColor& c : list) texts.push_back(c.Name);
    return texts;
  };
  // An empty filter keeps every name, and the result is sorted without regard to case.
  EXPECT_EQ(names(FilterColorNames(colors, "")), (std::vector<std::string>{"Dark blue", "dark Red", "Red", "Reddish dark"}));
  // Each word must occur somewhere in the name, in any order and case: "Reddish dark" passes
  // because "Reddish" contains "red", while "Red" lacks "dark".
  EXPECT_EQ(names(FilterColorNames(colors, "dark red")), (std::vector<std::string>{"dark Red", "Reddish dark"}));
  EXPECT_EQ(names(FilterColorNames(colors, "dark,red")), names(FilterColorNames(colors, "dark, red")));
  EXPECT_TRUE(FilterColorNames(colors, "green").empty());
}

}  // namespace
