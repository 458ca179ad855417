// The language catalog: every user-visible text of the IDE by group and key. The
// built-in English table is the base; a "*.catalog" file of the chosen language
// is laid over it by LoadLanguage. Needs no display.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* StringNotFound = "##### String not found! #####";

struct CatalogEntry {
  const char* Key;   // "_GROUP_" starts a group named by Text, "_END_" ends the table
  const char* Text;
};
extern const CatalogEntry BuiltinCatalog[];

struct LanguageCatalogInfo {
  std::string Language, FileName, LastUpdated, Creator, Email;
};
extern std::vector<LanguageCatalogInfo> AvailableLanguages;  // first entry: built-in English

// Where LoadLanguage looks and whom it tells: the settings it reads and may
// change, the installation folder, and the report of a language with no catalog.
struct LanguageChoice {
  std::string* CurrentLanguage;  // "English" for the built-in texts
  std::string* LanguageFile;
  std::string InstallPath;       // ends with "/"
  std::function<void(const std::string& Language)> ReportMissing;
};

// Builds the tables from the built-in texts and lays the chosen language over them.
void LoadLanguage(const LanguageChoice& Choice);
void ScanLanguageCatalogs(const std::string& InstallPath);
void ReadLanguageCatalogInfo(const std::string& FileName);

// The text of a key with "%newline%" made a line feed; StringNotFound when the
// group or the key does not exist. Group and key match in any letter case.
std::string Language(std::string_view Group, std::string_view Key);
// Language() with every Field (any letter case) replaced by Value.
std::string LanguagePattern(std::string_view Group, std::string_view Key, std::string_view Field,
                            std::string_view Value);
// How many times the group list was searched; the last-group cache skips it.
int CatalogGroupSearchCount();
