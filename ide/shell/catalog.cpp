// Catalog tables and lookup. LoadLanguage rebuilds the tables; Language finds a
// key by a short forward scan from the first key with the same first character,
// in the group that the previous lookup found (kept as a cache).
#include "catalog.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "build/build.h"
#include "platform/system/files.h"
#include "platform/system/prefs.h"

namespace {

struct LanguageGroup {
  std::string Name;                       // upper case
  int FirstIndex = 0, LastIndex = -1;     // keys FirstIndex..LastIndex; none when LastIndex < FirstIndex
  std::array<int, 256> FirstCharIndex{};  // first key beginning with each character, 0 none
};

std::vector<LanguageGroup> LanguageGroups;  // index 1..count; 0 unused
std::vector<std::string> LanguageKeys;      // index 1..count; upper case, sorted per group
std::vector<std::string> LanguageTexts;
size_t LastLanguageGroup = 0;
int GroupSearches = 0;

constexpr const char* BuiltinLastUpdated = "07/30/2025";

using settings_text::UpperAscii;

void ReplaceAll(std::string& text, std::string_view field, std::string_view value, bool ignoreCase) {
  if (field.empty()) return;
  std::string haystack = ignoreCase ? UpperAscii(text) : text;
  std::string needle = ignoreCase ? UpperAscii(field) : std::string(field);
  std::string result;
  size_t from = 0;
  for (size_t at; (at = haystack.find(needle, from)) != std::string::npos; from = at + needle.size())
    result.append(text, from, at - from).append(value);
  text = result.append(text, from, std::string::npos);
}

// Copies the built-in table into the runtime arrays, one group after another.
void BuildTables() {
  LanguageGroups.assign(1, {});
  LanguageKeys.assign(1, {});
  LanguageTexts.assign(1, {});
  LastLanguageGroup = 0;
  for (const CatalogEntry* entry = BuiltinCatalog; UpperAscii(entry->Key) != "_END_"; entry++) {
    if (UpperAscii(entry->Key) == "_GROUP_") {
      LanguageGroup group;
      group.Name = UpperAscii(entry->Text);
      group.FirstIndex = static_cast<int>(LanguageKeys.size());
      group.LastIndex = group.FirstIndex - 1;
      LanguageGroups.push_back(group);
      continue;
    }
    if (LanguageGroups.size() < 2) continue;  // a key before the first group has no home
    LanguageKeys.push_back(UpperAscii(entry->Key));
    LanguageTexts.push_back(entry->Text);
    LanguageGroups.back().LastIndex = static_cast<int>(LanguageKeys.size()) - 1;
  }
}

// Sorts each group's keys (equal keys by their text) and indexes first characters.
void SortGroups() {
  for (size_t g = 1; g < LanguageGroups.size(); g++) {
    LanguageGroup& group = LanguageGroups[g];
    if (group.LastIndex < group.FirstIndex) continue;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = group.FirstIndex; i <= group.LastIndex; i++) pairs.emplace_back(LanguageKeys[i], LanguageTexts[i]);
    std::sort(pairs.begin(), pairs.end());
    for (int i = group.FirstIndex; i <= group.LastIndex; i++) {
      std::tie(LanguageKeys[i], LanguageTexts[i]) = pairs[size_t(i - group.FirstIndex)];
      unsigned char first = LanguageKeys[i].empty() ? 0 : static_cast<unsigned char>(LanguageKeys[i][0]);
      if (group.FirstCharIndex[first] == 0) group.FirstCharIndex[first] = i;
    }
  }
}

bool HasUtf8Mark(const std::string& fileName) {
  auto bytes = pl::ReadFileBytes(fileName);
  return bytes && bytes->rfind("\xEF\xBB\xBF", 0) == 0;
}

// Replaces the texts of every group by the file's values of the same keys.
void OverlayCatalogFile(const std::string& fileName) {
  bool keepAsStored = HasUtf8Mark(fileName);
  pl::PreferenceReader file;
  if (!file.Open(fileName)) return;
  for (size_t g = 1; g < LanguageGroups.size(); g++) {
    const LanguageGroup& group = LanguageGroups[g];
    if (group.LastIndex < group.FirstIndex || !file.SelectGroup(group.Name)) continue;
    for (int i = group.FirstIndex; i <= group.LastIndex; i++) {
      std::string text = file.ReadString(LanguageKeys[i], LanguageTexts[i]);
      LanguageTexts[i] = keepAsStored ? text : settings_text::Trim(text);
    }
  }
}

const LanguageCatalogInfo* FindLanguage(const std::string& name) {
  for (const LanguageCatalogInfo& info : AvailableLanguages)
    if (UpperAscii(info.Language) == UpperAscii(name)) return &info;
  return nullptr;
}

void LayChosenLanguage(const LanguageChoice& choice) {
  std::string& current = *choice.CurrentLanguage;
  if (!choice.LanguageFile->empty()) ReadLanguageCatalogInfo(*choice.LanguageFile);
  const LanguageCatalogInfo* found = FindLanguage(current);
  if (!found) {
    ScanLanguageCatalogs(choice.InstallPath);
    found = FindLanguage(current);
  }
  if (found) {
    *choice.LanguageFile = found->FileName;
    OverlayCatalogFile(found->FileName);
    return;
  }
  if (choice.ReportMissing) choice.ReportMissing(current);
  current = "English";
}

}  // namespace

std::vector<LanguageCatalogInfo> AvailableLanguages = {
    {"English", "-------", BuiltinLastUpdated, "Mallowscript Team", "support@mallowscript.org"}};

void LoadLanguage(const LanguageChoice& Choice) {
  BuildTables();
  SortGroups();
  if (Choice.CurrentLanguage && Choice.LanguageFile && *Choice.CurrentLanguage != "English")
    LayChosenLanguage(Choice);
}

void ScanLanguageCatalogs(const std::string& InstallPath) {
  AvailableLanguages.resize(1);
  std::string folder = InstallPath + "catalogs/";
  for (const pl::DirectoryEntry& entry : pl::ListDirectory(folder, "*")) {
    if (!entry.isDirectory) {
      if (pl::MatchesPattern(entry.name, "*.catalog")) ReadLanguageCatalogInfo(folder + entry.name);
      continue;
    }
    if (entry.name == "." || entry.name == "..") continue;
    for (const pl::DirectoryEntry& inner : pl::ListDirectory(folder + entry.name + "/", "*.catalog"))
      if (!inner.isDirectory) ReadLanguageCatalogInfo(folder + entry.name + "/" + inner.name);
  }
}

void ReadLanguageCatalogInfo(const std::string& FileName) {
  pl::PreferenceReader file;
  if (!file.Open(FileName) || !file.SelectGroup("LanguageInfo")) return;
  if (file.ReadString("Application") != "MW_IDE") return;
  std::string language = file.ReadString("Language");
  if (language.empty() || UpperAscii(language) == "ENGLISH") return;
  AvailableLanguages.push_back({language, FileName, file.ReadString("LastUpdated", "-"),
                                file.ReadString("Creator", "-"), file.ReadString("Email", "-")});
}

std::string Language(std::string_view Group, std::string_view Key) {
  std::string group = UpperAscii(Group), key = UpperAscii(Key);
  std::string result = StringNotFound;
  if (LastLanguageGroup == 0 || LastLanguageGroup >= LanguageGroups.size() ||
      LanguageGroups[LastLanguageGroup].Name != group) {
    GroupSearches++;
    LastLanguageGroup = 0;
    for (size_t g = 1; g < LanguageGroups.size(); g++)
      if (LanguageGroups[g].Name == group) {
        LastLanguageGroup = g;
        break;
      }
  }
  if (LastLanguageGroup != 0 && !key.empty()) {
    const LanguageGroup& found = LanguageGroups[LastLanguageGroup];
    for (int i = found.FirstCharIndex[static_cast<unsigned char>(key[0])]; i != 0 && i <= found.LastIndex; i++) {
      if (LanguageKeys[i] == key) {
        result = LanguageTexts[i];
        break;
      }
      if (key < LanguageKeys[i]) break;
    }
  }
  ReplaceAll(result, "%newline%", "\n", false);
  return result;
}

std::string LanguagePattern(std::string_view Group, std::string_view Key, std::string_view Field,
                            std::string_view Value) {
  std::string text = Language(Group, Key);
  ReplaceAll(text, Field, Value, true);
  return text;
}

int CatalogGroupSearchCount() { return GroupSearches; }
