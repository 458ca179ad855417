// Icon themes: the built-in theme's icons, theme files of the "themes/"
// folder, the theme.prefs syntax and the fallbacks to the built-in theme.
#include "iconthemes.h"

#include <gtest/gtest.h>

#include <map>

// Declared outside the unnamed namespace, where the names would otherwise become local to this
// test. The extern is needed because a const object at namespace scope is local by default.
extern const uint8_t DefaultIconTheme[];
extern const size_t DefaultIconThemeSize;

#include "preferences.h"
#include "testfiles.h"

namespace {

// Records what the themes load: image number -> the PNG's width and height.
class IconThemes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops the hooks of the test before, since those captured that test's own object.
    Host = PreferencesHost();
    Host.DecodeImage = [this](int image, const std::vector<uint8_t>& bytes) {
      // Bytes 1 to 3 of a PNG spell its name, and the header holds width at 16 and height at 20.
      // The length test keeps both reads inside the data.
      bool isPng = bytes.size() > 24 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
      if (!isPng) return 0;
      // -1 asks for a new image number. These start at 1000, away from the fixed numbers such as
      // 53 and 210 that the tests look up.
      if (image == -1) image = nextImage++;
      images[image] = {Read32(bytes, 16), Read32(bytes, 20)};
      return image;
    };
    Host.FreeImage = [this](int image) { images.erase(image); };
    FillCommandIcons();
    std::filesystem::create_directories(folder.path + "themes");
  }
  // PNG stores numbers with the highest byte first.
  static int Read32(const std::vector<uint8_t>& b, size_t at) { return b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]; }
  // Every theme written here contains img/add.png, so a test decides through its prefs text alone
  // which icons can be found.
  void WriteTheme(const std::string& name, const std::string& prefs, const std::string& prefsName = "theme.prefs") {
    ZipBuilder zip;
    zip.Add(prefsName, prefs);
    // Both temporary vectors live until the end of this statement, so the string has copied the
    // bytes before they go.
    zip.Add("img/add.png", std::string(reinterpret_cast<const char*>(Png().data()), Png().size()));
    auto bytes = zip.Build();
    WriteFileText(folder.path + "themes/" + name, std::string(bytes.begin(), bytes.end()));
  }
  // One real 16 x 16 PNG taken from the built-in theme.
  std::vector<uint8_t> Png() {
    std::vector<ZipEntry> list;
    ReadZipDirectory(DefaultIconTheme, DefaultIconThemeSize, list);
    for (const ZipEntry& entry : list)
      if (entry.Name == "add.png") return *InflateZipEntry(entry);
    // Without that entry the PNG is empty, and the decode hook then rejects it for its length.
    return {};
  }
  std::map<int, std::pair<int, int>> images;
  int nextImage = 1000;
  ScratchFolder folder;
};

TEST_F(IconThemes, BuiltInThemeLoadsEveryIconAt16Pixels) {
  std::string theme;
  // An empty theme name stands for the built-in theme.
  LoadThemeIcons(folder.path, theme);
  for (int i = 1; i <= CommandIconCount; i++) EXPECT_NE(CommandIcons[size_t(i)].Image, 0) << CommandIcons[size_t(i)].IconKey;
  // The map counts distinct numbers, so two icons sharing an image number would make the total too
  // small.
  EXPECT_EQ(images.size(), size_t(CommandIconCount) + 125);  // every section icon too
  for (auto& [image, size] : images) EXPECT_EQ(size, std::make_pair(16, 16)) << image;
  EXPECT_NE(GetCommandIcon(2), 0);
  ASSERT_GT(OpenIconTheme(""), 0);
  EXPECT_EQ(ThemeInfo.Info1, "Built-in Theme");
  CloseIconTheme();
}

// The theme name is passed in and changed: after a fallback it is empty, so the caller knows which
// theme was really loaded.
TEST_F(IconThemes, MissingOrUnusableThemeFallsBackToTheBuiltInOne) {
  std::string theme = "SilkTheme.zip";
  LoadThemeIcons(folder.path, theme);
  EXPECT_EQ(theme, "");
  WriteFileText(folder.path + "themes/junk.zip", "not an archive at all, but long enough to be scanned");
  theme = "junk.zip";
  LoadThemeIcons(folder.path, theme);
  EXPECT_EQ(theme, "");
}

TEST_F(IconThemes, TwoNamesOfOneThemeFileAreTheSameTheme) {
  WriteTheme("mine.zip", "[Menu]\nSave = img/add.png\n");
  WriteTheme("other.zip", "[Menu]\nSave = img/add.png\n");
  // The error_code form of equivalent does not throw; for a file that cannot be examined it
  // returns false.
  Host.IsSameFile = [](const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
  };
  struct Case { const char* A; const char* B; bool Same; };
  // "./mine.zip" is the same file under another spelling. other.zip has the same contents as
  // mine.zip but is a different file, so contents do not count.
  for (const Case& c : {Case{"mine.zip", "mine.zip", true}, Case{"./mine.zip", "mine.zip", true}, Case{"", "", true},
                        Case{"", "mine.zip", false}, Case{"other.zip", "mine.zip", false}})
    EXPECT_EQ(IsSameIconTheme(folder.path, c.A, c.B), c.Same) << c.A << " / " << c.B;
}

TEST_F(IconThemes, ThemePrefsSyntaxAndSubfolders) {
  // Combines a byte order mark, lines ended by a bare carriage return, tabs around keys, mixed
  // case and a prefs file in a subfolder. Save appears twice and only its first value names a
  // picture that exists, so the image check below shows that the first one wins.
  WriteTheme("mine.zip",
             "\xEF\xBB\xBF[THEME]\rInfo1 = Mine\r[Menu]\rSave\t= img/ADD.png\r\tNew = missing.png\r"
             "Save = other.png\r[Template]\rAdd =\r",
             "deep/folder/Theme.PREFS");
  ASSERT_EQ(OpenIconTheme(folder.path + "themes/mine.zip"), 1);
  EXPECT_EQ(ThemeInfo.Info1, "Mine");
  // Keys are kept as section and name in lower case, which lets the lookup of "Menu:SAVE" succeed.
  EXPECT_EQ(OpenThemeKeys()[0].Key, "menu:save");
  EXPECT_NE(LoadThemeImage(-1, "Menu:SAVE"), 0);
  // The key is present but names a picture the archive lacks, so nothing is loaded.
  EXPECT_EQ(LoadThemeImage(-1, "Menu:New"), 0);
  CloseIconTheme();
  WriteTheme("plain.zip", "[Menu]\nSave = img/add.png\n");
  ASSERT_EQ(OpenIconTheme(folder.path + "themes/plain.zip"), 1);
  EXPECT_EQ(ThemeInfo.Info1, "");  // no Theme section: nothing of the theme opened before
  CloseIconTheme();
}

// The theme supplies a single icon, so each check below shows what happens to a different kind of
// icon when the chosen theme lacks it.
TEST_F(IconThemes, ChosenThemeKeepsBuiltInFallbacksOnly) {
  WriteTheme("mine.zip", "[Menu]\nSave = img/add.png\n");
  std::string theme = "mine.zip";
  LoadThemeIcons(folder.path, theme);
  EXPECT_EQ(theme, "mine.zip");
  EXPECT_EQ(images.count(53), 1u);   // Template:Add comes from the built-in theme
  EXPECT_EQ(images.count(210), 0u);  // the procedure browser's icons are the theme's or none
  EXPECT_NE(GetCommandIcon(2), 0);   // Menu:Save
  EXPECT_EQ(GetCommandIcon(0), 0);   // Menu:New: command icons have no fallback
}

}  // namespace
