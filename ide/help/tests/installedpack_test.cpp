// The help pack of the installation, as the build wrote it: every page context help
// can ask for exists, and so does every library command's page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "helppack.h"

namespace {

// The pack is loaded once for the whole suite and kept in a static member, so the tests share one
// copy. They only read it; a test that changed it would affect those run after it.
class InstalledPack : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The null check has to come before the path is built, since constructing a std::string from a
    // null pointer is undefined.
    const char* home = std::getenv("MALLOWSCRIPT_HOME");
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(LoadHelpPackFile(std::string(home) + "/mallowscript.help", Pack));
  }
  static HelpPack Pack;
};
HelpPack InstalledPack::Pack;

// The commands a program can call, by library.txt: overloads, start-up, end and
// deprecated records are not called by name.
std::vector<std::string> CallableCommands() {
  // Reads the library.txt in each library's folder; a folder without one adds no names, because
  // getline fails at once on a stream that did not open.
  std::vector<std::string> names;
  for (const auto& folder : std::filesystem::directory_iterator(LIBRARIES_FOLDER)) {
    std::ifstream in(folder.path() / "library.txt");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("command ", 0) != 0) continue;
      // Skips the 8 characters of "command " and stops before " : ", so "command Foo deprecated :
      // x" leaves "Foo deprecated". Without a " : " the count becomes huge and substr simply takes
      // the rest of the line.
      std::istringstream words(line.substr(8, line.find(" : ") - 8));
      std::string name, word;
      // The first word is the name; the words after it are flags, and one of the four listed below
      // is enough to drop the record.
      words >> name;
      bool isHidden = false;
      while (words >> word) isHidden |= word == "overload" || word == "start" || word == "end" || word == "deprecated";
      if (!isHidden) names.push_back(name);
    }
  }
  return names;
}

}  // namespace

TEST_F(InstalledPack, EveryKeywordPageAndTheReferenceExist) {
  EXPECT_NE(FindHelpPage(Pack, "reference/reference"), nullptr);
  // A set, because several keywords may share a page: the count below is of distinct pages and
  // changes when the keyword table gains or loses one.
  std::set<std::string> pages;
  for (const KeywordHelpRow& row : KeywordHelpTable) {
    EXPECT_NE(FindHelpPage(Pack, KeywordHelpPage(row.Keyword)), nullptr) << row.Keyword;
    pages.insert(row.Page);
  }
  EXPECT_EQ(pages.size(), 35u);
}

TEST_F(InstalledPack, EveryLibraryCommandHasAnIndexEntryLeadingToItsPage) {
  std::vector<std::string> commands = CallableCommands();
  // Guards the loop below, which would pass without checking anything if no command had been read.
  ASSERT_GT(commands.size(), 300u);
  for (const std::string& command : commands) {
    const HelpIndexEntry* entry = nullptr;
    // The comparison is exact, letter case included, and the loop does not stop at a match, so the
    // last of several equal entries is the one checked.
    for (const HelpIndexEntry& item : Pack.Index)
      if (item.Keyword == command) entry = &item;
    ASSERT_NE(entry, nullptr) << command;
    const HelpPageEntry* page = FindHelpPage(Pack, entry->Page);
    ASSERT_NE(page, nullptr) << command;
    std::string_view text = HelpPageText(Pack, *page);
    EXPECT_NE(text.find("{TITLE}" + command), std::string_view::npos) << command;
    EXPECT_NE(text.find("Syntax"), std::string_view::npos) << command;
    EXPECT_NE(text.find("Parameters"), std::string_view::npos) << command;
  }
}

TEST_F(InstalledPack, NamesAreLowerCaseAndEveryReferenceLeadsToAPage) {
  for (const HelpPageEntry& page : Pack.Pages) {
    for (char c : page.Name) EXPECT_FALSE(c >= 'A' && c <= 'Z') << page.Name;
    // Links are collected by rendering the page, so the targets checked are the ones the renderer
    // yields, not raw markup.
    for (const HelpLink& link : RenderHelpPage(HelpPageText(Pack, page)).Links)
      EXPECT_NE(FindHelpPage(Pack, link.Target), nullptr) << page.Name << " -> " << link.Target;
  }
  for (const HelpContentsEntry& item : Pack.Contents) EXPECT_NE(FindHelpPage(Pack, item.Page), nullptr) << item.Title;
  for (const HelpIndexEntry& item : Pack.Index) EXPECT_NE(FindHelpPage(Pack, item.Page), nullptr) << item.Keyword;
  ASSERT_FALSE(Pack.Contents.empty());
  EXPECT_EQ(Pack.Contents[0].Page, "reference/reference");
}
