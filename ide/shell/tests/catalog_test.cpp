// The catalog: lookups in any letter case, the not-found marker, the group
// cache, placeholders, and catalog files laid over the built-in texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>

#include "catalog.h"

namespace {

// LoadLanguage takes both by address and writes through them, as the German and Klingon tests
// show, so they are variables that outlive the call.
std::string English = "English", NoFile;

void LoadBuiltin() {
  // The name is set again before each load, because a load can replace the string it was given.
  // The loaded catalog is shared by the whole process, so a test that expects the English texts
  // calls this first and does not depend on which test ran before.
  English = "English";
  LoadLanguage({&English, &NoFile, "", {}});
}

// A folder of its own for each test, removed by the destructor even when an ASSERT leaves the test
// early.
struct TemporaryInstall {
  std::filesystem::path Root;
  TemporaryInstall() {
    // mkdtemp writes the name it chose over the six X, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/catalogXXXXXX";
    Root = mkdtemp(pattern);
    // Makes the parents too. Write needs these folders, since an ofstream creates a file but no
    // folder.
    std::filesystem::create_directories(Root / "catalogs" / "extra" / "deeper");
  }
  ~TemporaryInstall() { std::filesystem::remove_all(Root); }
  std::string Path() const { return Root.string() + "/"; }
  // The temporary stream is closed at the end of the statement, so the file is complete on disk
  // before the catalog is loaded or scanned.
  void Write(const std::string& relative, const std::string& text) const { std::ofstream(Root / relative) << text; }
};

// The spaces around &Speichern and the %newline% are there to be processed: the tests expect the
// first trimmed and the second turned into a line break. Keys such as Open are left out on
// purpose, to show the fall-back to English.
const char* GermanCatalog =
    "[LanguageInfo]\nApplication = MW_IDE\nLanguage = Deutsch\nCreator = Anna\n"
    "[MenuItem]\nSave =   &Speichern  \n[Misc]\nWelcome = Willkommen%newline%an Bord\n";

TEST(Catalog, BuiltinTableHasEveryGroupAndKey) {
  int groups = 0, keys = 0;
  for (const CatalogEntry* entry = BuiltinCatalog; std::string(entry->Key) != "_END_"; entry++)
    (std::string(entry->Key) == "_GROUP_" ? groups : keys)++;
  // Both totals are exact, so adding or removing a built-in text or group means changing them here
  // as well.
  EXPECT_EQ(groups, 27);
  EXPECT_EQ(keys, 1546);
}

// The words of a key or a text in lower case: "&" dropped, keys split at their
// capitals ("ExeNameError" and "MaskTQF" give "exe name error" and "mask tqf").
std::vector<std::string> Words(const std::string& text) {
  auto upper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
  auto lowerOrDigit = [](char c) { return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)); };
  // "&" is taken out before the splitting starts. Treated like other punctuation it would cut
  // "Sa&ve" into "sa" and "ve".
  std::string letters;
  for (char c : text)
    if (c != '&') letters += c;
  // There is one empty word from the start, so words.back() is valid throughout the loop.
  std::vector<std::string> words(1);
  for (size_t i = 0; i < letters.size(); i++) {
    char c = letters[i];
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      // A new word is opened only when the last one has letters, so a run such as the "..." in
      // "Save All..." opens one and not three.
      if (!words.back().empty()) words.emplace_back();
      continue;
    }
    bool afterWord = i > 0 && lowerOrDigit(letters[i - 1]);
    // The last capital of a run belongs to the next word if a small letter follows. In
    // "NoJDKFound" the F comes after K and before "o", so it starts "found", while D comes before
    // K and stays in "jdk". The final F of "MaskTQF" has nothing after it and stays too.
    bool endsCapitals = i > 0 && upper(letters[i - 1]) && i + 1 < letters.size() && std::islower(static_cast<unsigned char>(letters[i + 1]));
    if (upper(c) && (afterWord || endsCapitals) && !words.back().empty()) words.emplace_back();
    words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Punctuation at the end leaves an empty word behind. A text without letters or digits therefore
  // gives an empty list.
  if (words.back().empty()) words.pop_back();
  return words;
}

TEST(Catalog, WordsSplitKeysAtCapitals) {
  EXPECT_EQ(Words("ExeNameError"), (std::vector<std::string>{"exe", "name", "error"}));
  EXPECT_EQ(Words("MaskTQF"), (std::vector<std::string>{"mask", "tqf"}));
  EXPECT_EQ(Words("NoJDKFound"), (std::vector<std::string>{"no", "jdk", "found"}));
  EXPECT_EQ(Words("Error_NoService"), (std::vector<std::string>{"error", "no", "service"}));
  EXPECT_EQ(Words("Sa&ve All..."), (std::vector<std::string>{"save", "all"}));
}

// A text a user reads is written English, not its key split at capitals; the
// keys whose name is their text by design are listed beside this test.
TEST(Catalog, BuiltinTextsAreNotTheirKeyNames) {
  std::set<std::string> keptAsKeys;
  std::ifstream list(CATALOG_KEYS_AS_TEXTS);
  // Stops here when the list cannot be read; otherwise each text that reads as its key would be
  // reported one by one.
  ASSERT_TRUE(list) << CATALOG_KEYS_AS_TEXTS;
  for (std::string line; std::getline(list, line);)
    if (!line.empty() && line[0] != '#') keptAsKeys.insert(line);
  std::string group;
  // Collects the matches that are listed as well as those that are not, so that the last loop can
  // find listed names whose text has since been rewritten.
  std::set<std::string> madeFromKeys;
  for (const CatalogEntry* entry = BuiltinCatalog; std::string(entry->Key) != "_END_"; entry++) {
    if (std::string(entry->Key) == "_GROUP_") {
      // A _GROUP_ entry carries the group's name as its text, and it holds for the entries up to
      // the next _GROUP_.
      group = entry->Text;
    } else if (!Words(entry->Text).empty() && Words(entry->Text) == Words(entry->Key)) {
      // The list file names an entry in this same form, group/key, and is compared letter for
      // letter.
      std::string name = group + "/" + entry->Key;
      madeFromKeys.insert(name);
      EXPECT_TRUE(keptAsKeys.count(name)) << name << " = \"" << entry->Text << "\" reads as its key";
    }
  }
  for (const std::string& name : keptAsKeys) EXPECT_TRUE(madeFromKeys.count(name)) << name << " listed but no longer its key";
}

TEST(Catalog, LookupRules) {
  LoadBuiltin();
  struct Row {
    const char *Group, *Key, *Expected;
  } rows[] = {
      {"MenuItem", "Save", "&Save"},
      {"menuitem", "SAVE", "&Save"},
      {"MeNuItEm", "sAvE", "&Save"},
      {"MenuItem", "NoSuchKey", StringNotFound},
      {"NoSuchGroup", "Save", StringNotFound},
      {"MenuItem", "", StringNotFound},
      {"Misc", "Welcome", "Welcome aboard !"},
      {"Shortcuts", "Key79", "Escape"},
      {"FileStuff", "Modified", "The file '%filename%' has been modified.\nDo you want to save the changes?"},
      // The setting reopens the last session's files; it has nothing to do with files changed on disk.
      {"Preferences", "AutoReload", "Reopen the files of the last session at start-up"},
      {"Form", "FileAlreadyOpened", "This file is already opened."},
  };
  for (const Row& row : rows) EXPECT_EQ(Language(row.Group, row.Key), row.Expected) << row.Group << "/" << row.Key;
}

TEST(Catalog, SameGroupTwiceSearchesTheGroupListOnce) {
  LoadBuiltin();
  Language("Compiler", "NotReady");
  // Counted after the first lookup, which may itself have had to search. From here "compiler" must
  // be answered from the remembered group despite its other spelling, and "Misc" must cost exactly
  // one search.
  int searches = CatalogGroupSearchCount();
  Language("compiler", "Busy");
  EXPECT_EQ(CatalogGroupSearchCount(), searches);
  Language("Misc", "Ok");
  EXPECT_EQ(CatalogGroupSearchCount(), searches + 1);
}

TEST(Catalog, PatternReplacesFieldsInAnyCase) {
  LoadBuiltin();
  EXPECT_EQ(LanguagePattern("Compiler", "LinesCompiled", "%COUNT%", "12"), "12 lines compiled.");
  EXPECT_EQ(LanguagePattern("Compiler", "ResponseError", "%product%", "Mallowscript"),
            "Wrong compiler response. Probably not the correct compiler version.\nPlease reinstall Mallowscript.");
}

TEST(Catalog, CatalogFileReplacesItsKeysOnly) {
  TemporaryInstall install;
  install.Write("catalogs/extra/german.catalog", GermanCatalog);
  // Written in small letters while the file says "Deutsch": the language is found in any case.
  std::string language = "deutsch", file;
  LoadLanguage({&language, &file, install.Path(), [](const std::string&) { FAIL() << "reported missing"; }});
  EXPECT_EQ(file, install.Path() + "catalogs/extra/german.catalog");
  EXPECT_EQ(Language("MenuItem", "Save"), "&Speichern");  // no byte-order mark: trimmed
  EXPECT_EQ(Language("Misc", "Welcome"), "Willkommen\nan Bord");
  EXPECT_EQ(Language("MenuItem", "Open"), "&Open...");  // missing from the file: English
}

TEST(Catalog, ScanListsOnlyRealCatalogsOneFolderDeep) {
  TemporaryInstall install;
  install.Write("catalogs/german.catalog", GermanCatalog);
  install.Write("catalogs/english.catalog", "[LanguageInfo]\nApplication = MW_IDE\nLanguage = eNgLiSh\n");
  install.Write("catalogs/other.catalog", "[LanguageInfo]\nApplication = Something\nLanguage = Dansk\n");
  install.Write("catalogs/extra/french.catalog", "[LanguageInfo]\nApplication = MW_IDE\nLanguage = Francais\n");
  install.Write("catalogs/extra/deeper/italian.catalog", "[LanguageInfo]\nApplication = MW_IDE\nLanguage = Italiano\n");
  install.Write("catalogs/notes.txt", "[LanguageInfo]\nApplication = MW_IDE\nLanguage = Suomi\n");
  ScanLanguageCatalogs(install.Path());
  std::vector<std::string> names;
  for (const LanguageCatalogInfo& info : AvailableLanguages) names.push_back(info.Language);
  // Folders are read in no fixed order, so the names are sorted, except the first: the built-in
  // English has to stay in front. The eNgLiSh file must not add a second one.
  std::sort(names.begin() + 1, names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"English", "Deutsch", "Francais"}));
  EXPECT_EQ(AvailableLanguages[0].LastUpdated, "07/30/2025");
  for (const LanguageCatalogInfo& info : AvailableLanguages) {
    if (info.Language == "Francais") {
      // The French file names no creator, and the list shows "-" in its place.
      EXPECT_EQ(info.Creator, "-");
    }
  }
}

TEST(Catalog, MissingLanguageFallsBackToEnglish) {
  TemporaryInstall install;
  std::string language = "Klingon", file, reported;
  LoadLanguage({&language, &file, install.Path(), [&](const std::string& name) { reported = name; }});
  EXPECT_EQ(reported, "Klingon");
  // The fall-back is written into the caller's string, while the callback was given the name that
  // was asked for.
  EXPECT_EQ(language, "English");
  EXPECT_EQ(Language("MenuItem", "Save"), "&Save");
}

}  // namespace
