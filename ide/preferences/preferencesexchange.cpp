// Preference export files: a "Sections" group naming what the file holds, then
// one group per section. Older colour files have no groups and hexadecimal
// colours under their own key names.
#include "preferencesexchange.h"

#include <algorithm>
#include <cstdio>

#include "platform/system/prefs.h"

namespace {

void SectionTitle(pl::PreferenceWriter& writer, const char* title) {
  writer.WriteComment("");
  writer.WriteComment(title);
  writer.WriteComment("");
}

// Entries count from 1 in the file, so Numbered("Icon_", 3) gives "Icon_3".
std::string Numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

// Colour keys of the older colour files, for colours 0 to 20.
constexpr const char* OlderColorKeys[21] = {
    "ASMKeywordFore", "DefaultBack", "KeyCommandFore", "CommentFore", "ConstantFore", "DefaultFore", "DefaultFore",
    "DigitFore", "OperatorsFore", "VariableFore", "TQProcedureFore", "SeparatorsFore", "StringFore", "StructureFore",
    "LineNumberFore", "LineNumberBack", "BookmarkFore", "CurrentLine", "DefaultFore", "Selection", "DefaultFore"};

// The cast to unsigned prints a negative value as its 32-bit pattern, eight digits at most, which
// fits the buffer. ImportPreferences passes this text as a default that HexToNumber turns back: -1
// becomes "FFFFFFFF" and then -1 again.
std::string Hex(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", uint32_t(value));
  return text;
}

// The four values fill PreferenceSections by position, so their order has to follow its fields.
// The reader is left on "Sections", and a caller has to select another group before reading its
// keys.
PreferenceSections ReadSections(pl::PreferenceReader& reader) {
  reader.SelectGroup("Sections");
  return {reader.ReadInteger("IncludeShortcuts") != 0, reader.ReadInteger("IncludeToolbar") != 0,
          reader.ReadInteger("IncludeColors") != 0, reader.ReadInteger("IncludeFolding") != 0};
}

// The current shortcut, in export text form, is the default for each read, so a file that lacks a
// command's key leaves that command's assignment to its present value.
void ImportShortcuts(pl::PreferenceReader& reader, PreferencesWorkingCopy& copy) {
  for (int slot = 0; slot < ShortcutCount; slot++) {
    int32_t& value = copy.Shortcuts[size_t(slot)];
    value = ExportTextToShortcut(reader.ReadString(ShortcutDefinitions[size_t(slot)].CommandKey, ShortcutToExportText(value)));
  }
}

void ImportToolbar(pl::PreferenceReader& reader, PreferencesWorkingCopy& copy) {
  // The toolbar holds at most MaxToolbarItems entries: the first of a longer list are taken.
  ToolbarLayout& toolbar = copy.Toolbar;
  // A missing count keeps the current one, and a negative count becomes 0. The clamp also bounds
  // the index into Items below, which starts at 1.
  toolbar.Count = std::clamp(reader.ReadInteger("ItemCount", toolbar.Count), 0, MaxToolbarItems);
  for (int n = 1; n <= toolbar.Count; n++) {
    ToolbarItem& item = toolbar.Items[size_t(n)];
    // The name goes through the conversion whether it came from the file or is the item's current
    // icon used as the default.
    item.Icon = ConvertLegacyToolbarName(reader.ReadString(Numbered("Icon_", n), item.Icon));
    item.Action = reader.ReadString(Numbered("Action_", n), item.Action);
  }
}

void ImportColors(pl::PreferenceReader& reader, PreferencesWorkingCopy& copy) {
  for (int i = 0; i < ColorCount; i++) {
    std::string name = ColorKeyNames[size_t(i)];
    int32_t& color = copy.Colors[size_t(i)];
    color = ParseColorValue(reader.ReadString(name, ColorToRGBText(color)));
    int32_t& enabled = copy.ColorsEnabled[size_t(i)];
    // Any non-zero number is stored as 1; a missing key keeps the current state.
    enabled = reader.ReadInteger(name + "_Used", enabled) != 0;
  }
  // These two colours have no "_Used" key, so only their values are read.
  for (int i = 0; i < 2; i++) {
    int32_t& color = copy.ToolsPanelColors[size_t(i)];
    color = ParseColorValue(reader.ReadString(i == 0 ? "ToolsPanel_FrontColor" : "ToolsPanel_BackColor", ColorToRGBText(color)));
  }
}

// Unlike the other imports, this one replaces the old content: the list is emptied first, so a
// group without the count key leaves it empty.
void ImportWords(pl::PreferenceReader& reader, const char* countKey, const char* prefix, std::vector<std::string>& words) {
  words.clear();
  int32_t count = reader.ReadInteger(countKey, 0);
  std::vector<std::string> keys = reader.Keys();  // a damaged count reads only the keys present
  count = std::clamp(count, 0, int32_t(keys.size()));
  // The limit of 100 applies to the words kept, not to the numbers tried. With a count of 3 and an
  // empty second entry, entries 1 and 3 are stored side by side.
  for (int n = 1; n <= count && words.size() < 100; n++) {
    std::string word = reader.ReadString(Numbered(prefix, n));
    if (!word.empty()) words.push_back(word);
  }
}

}  // namespace

// Reads hexadecimal digits in either case up to the first other character: "1F" gives 1 * 16 + 15
// = 31, "FFxy" gives 255, and empty text gives 0. The sum is unsigned, so overlong input wraps and
// keeps its low 64 bits.
int64_t HexToNumber(std::string_view Text) {
  uint64_t value = 0;
  for (char c : Text) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) break;
    value = value * 16 + uint64_t(digit);
  }
  return int64_t(value);
}

// Key names, numbering and value formats here have to match what ReadSections and the Import
// functions read; change both sides together. The result is that of the final Save.
bool ExportPreferences(const std::string& File, PreferenceSections Sections, const PreferencesWorkingCopy& Copy) {
  pl::PreferenceWriter writer;
  writer.WriteComment("Mallowscript IDE Exported Preferences");
  writer.WriteComment("");
  writer.WriteGroup("Sections");
  // A key is written only for an included section; ReadSections takes a non-zero value as the sign
  // that the section is present.
  if (Sections.Shortcuts) writer.WriteInteger("IncludeShortcuts", 1);
  if (Sections.Toolbar) writer.WriteInteger("IncludeToolbar", 1);
  if (Sections.Colors) writer.WriteInteger("IncludeColors", 1);
  if (Sections.Folding) writer.WriteInteger("IncludeFolding", 1);
  if (Sections.Shortcuts) {
    SectionTitle(writer, "Shortcut settings");
    writer.WriteGroup("Shortcuts");
    for (int slot = 0; slot < ShortcutCount; slot++)
      writer.WriteString(ShortcutDefinitions[size_t(slot)].CommandKey, ShortcutToExportText(Copy.Shortcuts[size_t(slot)]));
  }
  if (Sections.Toolbar) {
    SectionTitle(writer, "Toolbar layout");
    writer.WriteGroup("Toolbar");
    writer.WriteInteger("ItemCount", Copy.Toolbar.Count);
    for (int n = 1; n <= Copy.Toolbar.Count; n++) {
      writer.WriteString(Numbered("Icon_", n), Copy.Toolbar.Items[size_t(n)].Icon);
      writer.WriteString(Numbered("Action_", n), Copy.Toolbar.Items[size_t(n)].Action);
    }
  }
  if (Sections.Colors) {
    SectionTitle(writer, "Color settings");
    writer.WriteGroup("Colors");
    for (int i = 0; i < ColorCount; i++) {
      std::string name = ColorKeyNames[size_t(i)];
      writer.WriteString(name, ColorToRGBText(Copy.Colors[size_t(i)]));
      writer.WriteInteger(name + "_Used", Copy.ColorsEnabled[size_t(i)] != 0);
    }
    writer.WriteString("ToolsPanel_FrontColor", ColorToRGBText(Copy.ToolsPanelColors[0]));
    writer.WriteString("ToolsPanel_BackColor", ColorToRGBText(Copy.ToolsPanelColors[1]));
  }
  if (Sections.Folding) {
    SectionTitle(writer, "Folding Keywords");
    writer.WriteGroup("Folding");
    const FoldingSettings& folding = Copy.Values.Folding;
    // ImportWords reads no further than these counts, so they have to equal the number of entries
    // written below.
    writer.WriteInteger("StartWords", int64_t(folding.FoldStartWords.size()));
    writer.WriteInteger("EndWords", int64_t(folding.FoldEndWords.size()));
    // Numbers in the file start at 1 and the vector at 0: "Start_1" holds FoldStartWords[0].
    for (size_t n = 1; n <= folding.FoldStartWords.size(); n++) writer.WriteString(Numbered("Start_", int(n)), folding.FoldStartWords[n - 1]);
    for (size_t n = 1; n <= folding.FoldEndWords.size(); n++) writer.WriteString(Numbered("End_", int(n)), folding.FoldEndWords[n - 1]);
  }
  return writer.Save(File);
}

// Finds out what a file offers without changing any settings. "Sections" is tried first; only
// without it does the key "DefaultFont" mark an older colour file, which offers colours alone.
ImportFileFacts CheckImportFile(const std::string& File) {
  pl::PreferenceReader reader;
  if (!reader.Open(File)) return {};
  if (reader.SelectGroup("Sections")) return {ImportFormat::Export, ReadSections(reader)};
  reader.SelectKeysBeforeGroups();
  if (reader.HasKey("DefaultFont")) return {ImportFormat::OlderColors, {false, false, true, false}};
  return {ImportFormat::Unknown, {}};
}

// Changes only the working copy, and leaves it untouched when the result is Unreadable or Unknown.
// The result names the format found: it is Export even when no section was both chosen and
// offered.
ImportFormat ImportPreferences(const std::string& File, PreferenceSections Chosen, PreferencesWorkingCopy& Copy) {
  pl::PreferenceReader reader;
  if (!reader.Open(File)) return ImportFormat::Unreadable;
  if (!reader.SelectGroup("Sections")) {
    reader.SelectKeysBeforeGroups();
    if (!reader.HasKey("DefaultFont")) return ImportFormat::Unknown;
    // Some colours share a key: "DefaultFore" sets colours 5, 6, 18 and 20. Colours after 20, the
    // enabled flags and the tools panel colours keep their values.
    for (int i = 0; i < 21; i++) {
      int32_t& color = Copy.Colors[size_t(i)];
      color = int32_t(HexToNumber(reader.ReadString(OlderColorKeys[i], Hex(color))));
    }
    return ImportFormat::OlderColors;
  }
  PreferenceSections offered = ReadSections(reader);
  // SelectGroup stands last because it moves the reader: it runs only for a section that is both
  // chosen and offered, and the import that follows reads from the group it selected.
  if (Chosen.Shortcuts && offered.Shortcuts && reader.SelectGroup("Shortcuts")) ImportShortcuts(reader, Copy);
  if (Chosen.Toolbar && offered.Toolbar && reader.SelectGroup("Toolbar")) ImportToolbar(reader, Copy);
  if (Chosen.Colors && offered.Colors && reader.SelectGroup("Colors")) ImportColors(reader, Copy);
  if (Chosen.Folding && offered.Folding && reader.SelectGroup("Folding")) {
    ImportWords(reader, "StartWords", "Start_", Copy.Values.Folding.FoldStartWords);
    ImportWords(reader, "EndWords", "End_", Copy.Values.Folding.FoldEndWords);
  }
  return ImportFormat::Export;
}
