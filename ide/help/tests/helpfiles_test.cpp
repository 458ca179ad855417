// The External Help list: the files of the installation's help folder, sorted by
// character code, without hidden files and index files of other help formats, at
// most 101, shown with their ampersands and opened in the file viewer by menu
// items 466 to 566.
#include <gtest/gtest.h>

#include <fstream>

#include "build/buildcore.h"
#include "commands.h"
#include "help.h"
#include "mainmenu.h"
#include "platform/system/files.h"
#include "services.h"

TEST(HelpFiles, ListedSortedWithoutHiddenAndIndexFiles) {
  std::string home = pl::CreateTemporaryDirectory("helpfiles-test-");
  std::string folder = home + "help/";
  pl::CreateDirectories(folder + "sub.pdf");
  for (const char* name : {"b.pdf", "A & B.txt", "a.txt", ".hidden", "old.GID", "x.cnt", "y.Chw", "z.chm"})
    std::ofstream(folder + name) << "x";
  EXPECT_EQ(ScanHelpDirectory(folder), (std::vector<std::string>{"A & B.txt", "a.txt", "b.pdf", "z.chm"}));
  EXPECT_TRUE(ScanHelpDirectory(home + "missing/").empty());

  InstallationDirectory = home;
  ConnectHelp();
  ASSERT_TRUE(MenuLists.HelpFileMenuTexts);
  EXPECT_EQ(MenuLists.HelpFileMenuTexts()[0], "A && B.txt") << "no mnemonic";
  EXPECT_EQ(HelpFileOfMenuItem(466), folder + "A & B.txt");
  EXPECT_EQ(HelpFileOfMenuItem(469), folder + "z.chm");
  EXPECT_EQ(HelpFileOfMenuItem(470), "");
  EXPECT_EQ(HelpFileOfMenuItem(465), "");
  std::vector<std::string> opened;
  Services.OpenFileInFileViewer = [&](const std::string& file) { opened.push_back(file); };
  Commands.OpenHelpFileMenuItem(467);
  Commands.OpenHelpFileMenuItem(566);
  EXPECT_EQ(opened, std::vector<std::string>{folder + "a.txt"}) << "in the file viewer; an item without a file opens nothing";
  Services.OpenFileInFileViewer = nullptr;

  for (int i = 0; i < 120; i++) std::ofstream(folder + "f" + std::to_string(1000 + i)) << "x";
  std::vector<std::string> many = ScanHelpDirectory(folder);
  ASSERT_EQ(many.size(), 101u) << "the menu's 101 items";
  EXPECT_EQ(many.back(), "f1097");  // the first 101 in order: three names, then f1000 to f1097
  pl::DeleteDirectory(home, true);
}
