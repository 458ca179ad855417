// The colour table of the palette and name modes: palettes of named colours in
// three languages, read from the installation's catalogs/ColorTable.xml.
#include <algorithm>

#include "sources/xmltree.h"
#include "tools/data/paneldata.h"

namespace {

// Only A to Z change, so the bytes of a UTF-8 letter outside ASCII pass through as they are and
// such letters still compare by case.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return lower;
}

int ComponentOf(const XmlNode& color, std::string_view name) {
  std::string digits;
  // Blanks and tabs go first because atoi stops at the first character that is no digit: "1 28"
  // reads as 128, not 1. Text without a leading number gives 0, and the clamp turns 300 into 255
  // and -5 into 0.
  for (char c : color.Attribute(name))
    if (c != ' ' && c != '\t') digits += c;
  return std::clamp(std::atoi(digits.c_str()), 0, 255);
}

std::string NameIn(const XmlNode& node, const std::string& language) {
  std::string name = node.Attribute(language);
  return name.empty() ? node.Attribute("en") : name;
}

}  // namespace

std::string ColorTableLanguage(const std::string& currentLanguage) {
  std::string upper(currentLanguage);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return upper == "DEUTSCH" ? "de" : upper == "FRANCAIS" ? "fr" : "en";
}

std::vector<ColorPalette> ReadColorTable(std::string_view xmlText, const std::string& language) {
  std::vector<ColorPalette> palettes;
  std::unique_ptr<XmlNode> root = ParseXmlText(xmlText);
  // A null root or another root element leaves the list empty, which the fallback below turns into
  // one blank palette.
  if (root && root->Name == "table") {
    for (const auto& child : root->Children) {
      if (!child->IsElement || child->Name != "palette") continue;
      ColorPalette palette{child->Attribute("id"), NameIn(*child, language), {}};
      // The clamped components fit in eight bits each, so the shifts cannot overlap: r 255, g 128,
      // b 0 gives 0x0080FF.
      for (const auto& color : child->Children)
        if (color->IsElement && color->Name == "color")
          palette.Colors.push_back({NameIn(*color, language), uint32_t(ComponentOf(*color, "r")) |
                                                                  uint32_t(ComponentOf(*color, "g")) << 8 |
                                                                  uint32_t(ComponentOf(*color, "b")) << 16});
      palettes.push_back(std::move(palette));
    }
  }
  // Callers can take the first palette without asking whether there is one.
  if (palettes.empty()) palettes.push_back({});
  return palettes;
}

// Words are cut at every blank (a comma counts as one); empty pieces are
// skipped, so "dark, red" finds what "dark red" finds.
std::vector<PaletteColor> FilterColorNames(const std::vector<PaletteColor>& colors, std::string_view filter) {
  std::vector<PaletteColor> sorted = colors;
  // Stable, so names that differ only in case keep their order from the table.
  std::stable_sort(sorted.begin(), sorted.end(), [](const PaletteColor& a, const PaletteColor& b) { return Lower(a.Name) < Lower(b.Name); });
  std::string text;
  for (char c : filter)
    if (c != '\t') text += c == ',' ? ' ' : c;
  text = Lower(text);
  std::vector<std::string> words;
  // Runs on "dark  red" (from "dark, red") as start 0, 5, 6: "dark", an empty piece, "red". The
  // last piece has no blank after it, so its end is the text's size and start passes it, ending
  // the loop.
  for (size_t start = 0; start <= text.size();) {
    size_t blank = std::min(text.find(' ', start), text.size());
    if (blank > start) words.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  if (words.empty()) return sorted;
  std::erase_if(sorted, [&](const PaletteColor& color) {
    std::string name = Lower(color.Name);
    // Words match anywhere in the name and in any order, so "red dark" also keeps "DarkRed".
    return !std::all_of(words.begin(), words.end(), [&](const std::string& word) { return name.find(word) != std::string::npos; });
  });
  return sorted;
}
