// The colour table's fallbacks, the colour text form and the colour schemes.
#include <gtest/gtest.h>

#include "colorschemes.h"
#include "testfiles.h"

namespace {

using C = ColorIndex;

// Starts from the colours of built-in scheme 0 with every entry enabled, so no test sees the
// changes of an earlier one. Each pair then disables an entry, and a colour of -1 keeps the
// scheme's value.
void Configure(std::initializer_list<std::pair<ColorIndex, int32_t>> disabled) {
  TakeBuiltinSchemeColors(0);
  for (ColorEntry& entry : ColorTable) entry.Enabled = 1;
  for (auto [index, color] : disabled) {
    ColorOf(index).Enabled = 0;
    if (color >= 0) ColorOf(index).Color = color;
  }
  // Effective is a derived value, so it has to be computed after the last change to Enabled or
  // Color.
  ComputeEffectiveColors();
}

TEST(ColorTable, DisabledEntriesFallBackThroughTheirBases) {
  Configure({});
  for (const ColorEntry& entry : ColorTable) EXPECT_EQ(entry.Effective, entry.Color);
  EXPECT_EQ(UseProcedureBackColor, 0);  // white on white by default
  // Any difference from the page background turns the flag on, but only after the next
  // computation.
  ColorOf(C::ProcedureBackColor).Color = 0x00EEEE;
  ComputeEffectiveColors();
  EXPECT_EQ(UseProcedureBackColor, 1);

  // The marker is expected to end at the normal text's 0x010203 even though LineNumberColor is
  // disabled as well.
  Configure({{C::NormalTextColor, 0x010203}, {C::LineNumberColor, -1}, {C::MarkerColor, -1}});
  ColorOf(C::NormalTextColor).Enabled = 1;  // no base: keeps its own colour anyway
  ComputeEffectiveColors();
  EXPECT_EQ(ColorOf(C::MarkerColor).Effective, 0x010203);
  // With both keyword colours disabled, the custom one must pass over the basic one and reach
  // normal text.
  Configure({{C::BasicKeywordColor, -1}, {C::CustomKeywordColor, -1}});
  EXPECT_EQ(ColorOf(C::CustomKeywordColor).Effective, ColorOf(C::NormalTextColor).Color);
  // The selection keeps its own colour although disabled, and the disabled repeat colour takes it
  // over.
  Configure({{C::SelectionColor, -1}, {C::SelectionRepeatColor, -1}});
  EXPECT_EQ(ColorOf(C::SelectionColor).Effective, ColorOf(C::SelectionColor).Color);
  EXPECT_EQ(ColorOf(C::SelectionRepeatColor).Effective, ColorOf(C::SelectionColor).Color);
  // The stored 0x112233 has no effect while the entry is disabled: the background shows instead,
  // so no separate procedure background needs drawing.
  Configure({{C::ProcedureBackColor, 0x112233}});
  EXPECT_EQ(ColorOf(C::ProcedureBackColor).Effective, ColorOf(C::BackgroundColor).Effective);
  EXPECT_EQ(UseProcedureBackColor, 0);
}

// Red sits in the lowest byte: 10 + 20 * 256 + 30 * 65536 = 1971210. A missing component counts as
// 0, so RGB(1, 2) is 513. Components may be written in hexadecimal with "$" or in binary with "%",
// and unreadable text gives 0.
TEST(ColorTable, ParsesAndWritesTheTextForm) {
  for (auto [text, value] : {std::pair{"rgb( 10 ,20,30 )", 1971210}, {"RGB(10, 20, 30)", 1971210},
                             {"RGB(255, 255, 255)", 16777215}, {"RGB(1, 2)", 513}, {"RGB($FF,0,%1)", 0x0100FF},
                             {"junk", 0}})
    EXPECT_EQ(ParseColorValue(text), value) << text;
  // 12811043 is 0xC37B23, which splits from the low byte up into 35, 123 and 195.
  EXPECT_EQ(ColorToRGBText(12811043), "RGB(35, 123, 195)");
}

class ColorSchemeFiles : public ::testing::Test {
 protected:
  // The list is built once per run; each test starts it afresh from its folder.
  std::vector<std::string> Load(std::initializer_list<std::pair<const char*, const char*>> files) {
    std::filesystem::create_directories(folder.path + "colorschemes");
    for (auto [name, text] : files) WriteFileText(folder.path + "colorschemes/" + name, text);
    BuildColorSchemeList(folder.path);
    std::vector<std::string> names;
    // Names are returned in list order, so the tests check the order as well as the contents.
    for (const ColorScheme& scheme : ColorSchemes) names.push_back(scheme.Name);
    return names;
  }
  // The reference points into ColorSchemes, so take it again after another Load. An unknown name
  // throws, which fails the test at once.
  const ColorScheme& Named(const std::string& name) {
    for (const ColorScheme& scheme : ColorSchemes)
      if (scheme.Name == name) return scheme;
    throw std::runtime_error("no scheme " + name);
  }
  ScratchFolder folder;
};

// Gives two colours only, so every other colour of the scheme has to be derived.
constexpr const char* OnlyBlackBackground =
    "[Sections]\nIncludeColors = 1\n[Colors]\nBackgroundColor = RGB(0, 0, 0)\nNormalTextColor = RGB(255,255,255)\n";

// The extension is matched in either case, and a file without the IncludeColors mark is left out.
// The Torvane file takes the place of the built-in scheme of that name, which is why the name
// appears once.
TEST_F(ColorSchemeFiles, FilesAreReadWhenMarkedAsSchemes) {
  auto names = Load({{"Dark.PREFS", OnlyBlackBackground}, {"NotAScheme.prefs", "[Colors]\nBackgroundColor = 0\n"},
                     {"Torvane.prefs", "[Sections]\nIncludeColors = 1\n[Colors]\nCommentColor = $FF0000\n"
                                       "StringColor = RGB(1,2,3)\nStringColor_Used = 0\n"}});
  EXPECT_EQ(names, (std::vector<std::string>{"Dark", "Mallowscript", "Torvane", "Accessibility"}));
  const ColorScheme& torvane = Named("Torvane");
  EXPECT_EQ(torvane.Colors[size_t(C::CommentColor)], 16711680);  // a plain number: blue in this layout
  EXPECT_EQ(torvane.Colors[size_t(C::StringColor)], -2);         // not used: not given
  EXPECT_EQ(torvane.Colors[size_t(C::BackgroundColor)], -2);
}

TEST_F(ColorSchemeFiles, MissingColoursAreDerivedFromBackgroundAndText) {
  Load({{"Dark.prefs", OnlyBlackBackground},
        {"NoText.prefs", "[Sections]\nIncludeColors = 1\n[Colors]\nBackgroundColor = RGB(0,0,0)\n"},
        {"Nothing.prefs", "[Sections]\nIncludeColors = 1\n[Colors]\n"}});
  std::array<int32_t, 2> panel{};
  // Applying a scheme fills PrefsColor, the preferences window's value, so the checks read that
  // field and not Color.
  ApplyColorScheme(&Named("Dark"), panel);
  EXPECT_EQ(ColorOf(C::SelectionFrontColor).PrefsColor, 0);
  EXPECT_EQ(ColorOf(C::LineNumberBackColor).PrefsColor, 0);
  EXPECT_EQ(ColorOf(C::SelectionColor).PrefsColor, 0xFFFFFF);
  EXPECT_EQ(ColorOf(C::CommentColor).PrefsColor, 0xFFFFFF);
  // The panel receives the text colour first and the background second.
  EXPECT_EQ(panel, (std::array<int32_t, 2>{0xFFFFFF, 0}));
  // Without a normal text colour the derived colours take the default scheme's.
  ApplyColorScheme(&Named("NoText"), panel);
  // Normal text comes out white on the black background, while the comment colour below gets 0
  // from the default scheme.
  EXPECT_EQ(ColorOf(C::NormalTextColor).PrefsColor, 0xFFFFFF);
  EXPECT_EQ(ColorOf(C::CommentColor).PrefsColor, 0);
  ApplyColorScheme(&Named("Nothing"), panel);
  // A scheme that gives nothing must still leave a real colour in every entry; a leftover -2 would
  // fail the lower bound.
  for (const ColorEntry& entry : ColorTable) {
    EXPECT_GE(entry.PrefsColor, 0);
    EXPECT_LE(entry.PrefsColor, 0xFFFFFF);
  }
}

TEST_F(ColorSchemeFiles, AccessibilityFillsItsSelectionAndMatchingSkipsIt) {
  // With no files in the folder the built-in schemes remain, in this order.
  EXPECT_EQ(Load({}), (std::vector<std::string>{"Mallowscript", "Torvane", "Accessibility"}));
  EXPECT_EQ(Named("Mallowscript").IsDefaultScheme, 1);
  EXPECT_EQ(Named("Accessibility").IsAccessibilityScheme, 1);
  std::array<int32_t, 2> panel{};
  ApplyColorScheme(&Named("Accessibility"), panel);
  EXPECT_EQ(ColorOf(C::SelectionColor).PrefsColor, 0);
  EXPECT_EQ(ColorOf(C::SelectionFrontColor).PrefsColor, 0xFFFFFF);
  TakeBuiltinSchemeColors(0);
  // A changed selection colour does not stop the match, whereas the changed comment colour further
  // down does.
  ColorOf(C::SelectionColor).Color = 0x123456;
  EXPECT_EQ(ColorsMatchScheme(Named("Mallowscript")), 1);
  ColorOf(C::CommentColor).Color = 0x123456;
  EXPECT_EQ(ColorsMatchScheme(Named("Mallowscript")), 0);
}

}  // namespace
