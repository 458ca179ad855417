// Colour schemes: the built-in data, the scheme files, defaults for colours a
// scheme leaves out, and the match used to preselect a scheme.
#include "colorschemes.h"

#include <algorithm>

#include "platform/system/files.h"
#include "platform/system/numbertext.h"
#include "platform/system/prefs.h"

// Builds the list of colour schemes from compiled-in tables and scheme files, and moves a scheme's
// colours into the editor colour table. BuildColorSchemeList fills ColorSchemes;
// LoadColorSchemeFile drops a listed scheme of the same name, so a file replaces a built-in one. A
// negative value marks a colour the scheme does not give, and SchemeDefaultColor supplies a real
// one at the moment of use. ApplyColorScheme writes the working copy PrefsColor, while
// TakeBuiltinSchemeColors writes the configured Color; neither recomputes the effective colours.
std::list<ColorScheme> ColorSchemes;

namespace {

struct Rgb {
  int r, g, b;
};
// ValueOf tests r alone, so one negative component is enough to mark the colour as left out.
constexpr Rgb NotGiven{-1, -1, -1};

struct BuiltinScheme {
  const char* name;
  // A row with fewer than SchemeColorCount entries still compiles, and the missing ones become
  // black instead of NotGiven.
  Rgb colors[SchemeColorCount];
};

// ORDER COLORS: the rows follow ColorKeyNames.
constexpr BuiltinScheme BuiltinSchemes[] = {
  {"Mallowscript",
   {{128, 0, 128}, {255, 255, 255}, {35, 123, 195}, {1, 144, 0}, {146, 75, 114}, {0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {67, 155, 243}, {0, 0, 0}, {67, 155, 243},
    {0, 0, 0}, {128, 128, 128}, {240, 240, 240}, {0, 0, 0}, {248, 248, 248}, {10, 36, 106},
    {255, 255, 255}, {0, 0, 0}, {255, 255, 0}, {255, 255, 0}, {255, 0, 0}, {255, 0, 0},
    {0, 255, 255}, {0, 255, 255}, {245, 245, 245}, {0, 0, 204}, {204, 0, 0}, {255, 255, 255},
    {0, 0, 0}, {255, 128, 0}, {255, 128, 0}, {0, 128, 0}, {0, 0, 0}, {171, 236, 250},
    {255, 255, 255}, {0, 0, 0}, {255, 255, 255}}},
  {"Torvane",
   {{146, 75, 114}, {255, 255, 223}, {0, 102, 102}, {0, 170, 170}, {146, 75, 114}, {0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 102, 102}, {0, 0, 0}, {0, 128, 255},
    {0, 0, 0}, {128, 128, 128}, {255, 255, 215}, {0, 170, 170}, {255, 255, 183}, {192, 192, 192},
    {0, 0, 0}, {0, 0, 0}, {232, 232, 255}, {232, 232, 255}, {255, 0, 0}, {255, 0, 0},
    {0, 255, 255}, {0, 255, 255}, {248, 248, 248}, {0, 102, 102}, {255, 0, 0}, {255, 255, 223},
    {0, 0, 102}, {255, 208, 0}, {255, 208, 0}, {0, 170, 170}, {0, 0, 0}, {176, 255, 167},
    {255, 255, 223}, {0, 0, 0}, {255, 255, 223}}},
  {"Accessibility",
   {{0, 0, 0}, {255, 255, 255}, {0, 0, 255}, {255, 0, 0}, {0, 0, 0}, {0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {9, 0, 0}, {0, 0, 0}, {0, 0, 0},
    {0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, NotGiven,
    NotGiven, {0, 0, 0}, {255, 255, 0}, {255, 255, 0}, {255, 0, 0}, {255, 0, 0},
    {0, 128, 0}, {0, 128, 0}, {192, 192, 192}, {0, 0, 0}, {255, 0, 0}, {255, 255, 255},
    {0, 0, 0}, {255, 128, 0}, {255, 128, 0}, {255, 0, 0}, {0, 0, 0}, {255, 255, 255},
    {255, 255, 255}, {0, 0, 0}, {255, 255, 255}}},
};
// Serves both as the scheme flagged as default and as the source of fallback colours, so its row
// must give the background and the normal text.
constexpr int DefaultSchemeIndex = 0;

// Packs red into the lowest byte: {35, 123, 195} becomes 0xC37B23.
int32_t ValueOf(Rgb c) { return c.r < 0 ? -1 : c.r | c.g << 8 | c.b << 16; }

// Names that differ only in letter case compare as equal, and the list's stable sort then keeps
// them in their present order.
bool LessIgnoringCase(const ColorScheme& a, const ColorScheme& b) {
  return std::lexicographical_compare(a.Name.begin(), a.Name.end(), b.Name.begin(), b.Name.end(),
                                      [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

void AddSchemeFiles(const std::string& installation) {
  std::string folder = installation + "colorschemes/";
  for (const pl::DirectoryEntry& entry : pl::ListDirectory(folder)) {
    if (entry.isDirectory || !pl::MatchesPattern(entry.name, "*.prefs", false)) continue;
    ColorScheme scheme;
    // The scheme is filled outside the list, because loading may erase a list entry of the same
    // name. A refused file erases nothing.
    if (LoadColorSchemeFile(scheme, folder + entry.name)) ColorSchemes.push_back(std::move(scheme));
  }
}

// Indexes whose default is the scheme's background; the rest take its normal text.
bool IsBackgroundIndex(int index) {
  // Index 18 is absent and 19 present, so a scheme that gives neither selection colour gets its
  // normal text for 18 and its background for 19, an inverted pair.
  for (int background : {15, 17, 19, 21, 23, 25, 27, 30, 32, 37, 39})
    if (index == background) return true;
  return false;
}

}  // namespace

// Index must lie within BuiltinSchemes, as it is not checked. Name and the two flags of Scheme
// stay as they were.
void ReadBuiltinColorScheme(ColorScheme& Scheme, int Index) {
  Scheme.FileName.clear();
  for (int i = 0; i < SchemeColorCount; i++) Scheme.Colors[size_t(i)] = ValueOf(BuiltinSchemes[Index].colors[i]);
}

void LoadColorSchemes(const std::string& InstallationDirectory) {
  static bool isLoaded = false;
  if (isLoaded) return;
  isLoaded = true;
  BuildColorSchemeList(InstallationDirectory);
}

void BuildColorSchemeList(const std::string& InstallationDirectory) {
  ColorSchemes.clear();
  for (int i = 0; i < int(std::size(BuiltinSchemes)); i++) {
    ColorScheme& scheme = ColorSchemes.emplace_back();
    scheme.Name = BuiltinSchemes[i].name;
    ReadBuiltinColorScheme(scheme, i);
    scheme.IsDefaultScheme = i == DefaultSchemeIndex;
  }
  size_t builtinCount = ColorSchemes.size();
  if (!InstallationDirectory.empty()) AddSchemeFiles(InstallationDirectory);
  if (ColorSchemes.size() > builtinCount) ColorSchemes.sort(LessIgnoringCase);
  auto accessibility = std::find_if(ColorSchemes.begin(), ColorSchemes.end(),
                                    [](const ColorScheme& s) { return s.Name == "Accessibility"; });
  if (accessibility != ColorSchemes.end()) {
    accessibility->IsAccessibilityScheme = 1;
    // Splicing within one list relinks the node without copying it, so the iterator stays valid.
    ColorSchemes.splice(ColorSchemes.end(), ColorSchemes, accessibility);
  }
}

// The tests come before the first change, so a refused file leaves both Scheme and ColorSchemes
// alone. Scheme must not itself be a list entry with the file's name, since RemoveColorScheme
// would destroy it. Adding the result to the list is left to the caller.
bool LoadColorSchemeFile(ColorScheme& Scheme, const std::string& FileName) {
  pl::PreferenceReader store;
  if (FileName.empty() || !store.Open(FileName)) return false;
  bool isScheme = store.SelectGroup("Sections") && store.ReadInteger("IncludeColors", 0) == 1;
  if (!isScheme || !store.SelectGroup("Colors")) return false;
  std::string name = pl::RemoveExtension(pl::GetFilePart(FileName));
  RemoveColorScheme(name);
  Scheme.Name = name;
  Scheme.FileName = FileName;
  for (int i = 0; i < SchemeColorCount; i++) {
    std::string key = ColorKeyNames[size_t(i)];
    std::string text = store.ReadString(key, "");
    int32_t& color = Scheme.Colors[size_t(i)];
    // Stays in place when the key is missing or switched off by "_Used"; any negative value counts
    // as not given.
    color = -2;
    if (text.empty() || store.ReadInteger(key + "_Used", 1) != 1) continue;
    std::string upper = text;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    // A plain number is cut to 24 bits, so it cannot come out negative and be taken for a missing
    // colour.
    color = upper.find("RGB") != std::string::npos ? ParseColorValue(text)
                                                   : int32_t(pl::ReadNumberText(text) & 0xFFFFFF);
  }
  return true;
}

void RemoveColorScheme(const std::string& Name) {
  if (Name.empty()) return;
  auto match = std::find_if(ColorSchemes.begin(), ColorSchemes.end(), [&](const ColorScheme& s) { return s.Name == Name; });
  if (match != ColorSchemes.end()) ColorSchemes.erase(match);
}

// A scheme that leaves out its background or normal text takes them from the
// default scheme first, so every derived colour is a real colour.
int32_t SchemeDefaultColor(const ColorScheme& Scheme, int Index) {
  const BuiltinScheme& fallback = BuiltinSchemes[DefaultSchemeIndex];
  auto given = [&](ColorIndex index) {
    int32_t color = Scheme.Colors[size_t(index)];
    return color >= 0 ? color & 0xFFFFFF : ValueOf(fallback.colors[int(index)]);
  };
  int32_t background = given(ColorIndex::BackgroundColor);
  if (Index == int(ColorIndex::BackgroundColor)) return 0xFFFFFF;
  // Subtracting from white inverts each component: a background of 0xDFFFFF gives the text
  // 0x200000.
  if (Index == int(ColorIndex::NormalTextColor)) return 0xFFFFFF - background;
  return IsBackgroundIndex(Index) ? background : given(ColorIndex::NormalTextColor);
}

void ApplyColorScheme(const ColorScheme* Scheme, std::array<int32_t, 2>& PrefsToolsPanelColors) {
  if (!Scheme) return;
  PrefsToolsPanelColors = {Scheme->Colors[38], Scheme->Colors[39]};
  for (int i = 0; i < ColorCount; i++) ColorTable[size_t(i)].PrefsColor = Scheme->Colors[size_t(i)];
  // The missing colours are worked out from Scheme and not from the table, so the order in which
  // entries are filled does not matter.
  for (int i = 0; i < ColorCount; i++)
    if (ColorTable[size_t(i)].PrefsColor < 0) ColorTable[size_t(i)].PrefsColor = SchemeDefaultColor(*Scheme, i);
  for (int i = 0; i < 2; i++)
    if (PrefsToolsPanelColors[size_t(i)] < 0) PrefsToolsPanelColors[size_t(i)] = SchemeDefaultColor(*Scheme, 38 + i);
}

int ColorsMatchScheme(const ColorScheme& Scheme) {
  for (int i = 0; i < ColorCount; i++) {
    // The two selection colours may differ from the scheme without spoiling the match. Colours the
    // scheme leaves out are passed over below, and the tools-panel pair lies beyond the loop.
    if (i == int(ColorIndex::SelectionColor) || i == int(ColorIndex::SelectionFrontColor)) continue;
    int32_t color = Scheme.Colors[size_t(i)];
    if (color >= 0 && color != ColorTable[size_t(i)].Color) return 0;
  }
  return 1;
}

// Sets Color only; Enabled and Effective keep their values, so ComputeEffectiveColors has to
// follow, as it does when the Editor group is loaded.
void TakeBuiltinSchemeColors(int Index) {
  ColorScheme scheme;
  ReadBuiltinColorScheme(scheme, Index);
  for (int i = 0; i < ColorCount; i++) {
    int32_t color = scheme.Colors[size_t(i)];
    ColorTable[size_t(i)].Color = color >= 0 ? color : SchemeDefaultColor(scheme, i);
  }
  // Copied without a fallback, which works because the three built-in rows give both panel
  // colours.
  ToolsPanelFrontColor = scheme.Colors[38];
  ToolsPanelBackColor = scheme.Colors[39];
}
