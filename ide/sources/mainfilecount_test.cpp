// The compile counter of a closed main file, in each place the settings mode keeps it:
// only the counter changes, the code before a block of any length keeps every byte and
// its line ends, another file's section keeps its own counter, and a file without
// settings is left alone.
#include "testhost.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct MainFileCountTest : ::testing::Test {
  TempFolder Folder;
  TestHost Host;

  SourceFile ReadBack(const std::string& name) {
    SourceFile source;
    SettingsValues values;
    EXPECT_TRUE(ReadSourceSettingsFromFile(source, Folder.Path(name), Host, values));
    return source;
  }

  bool NoFileLeftBeside() {
    for (const auto& entry : std::filesystem::directory_iterator(Folder.Path()))
      if (entry.path().filename().string().find(".new") != std::string::npos ||
          entry.path().filename().string().starts_with("."))
        return false;
    return true;
  }
};

TEST_F(MainFileCountTest, TrailerOfAnyLengthGetsTheNewCounterOnly) {
  // The code mentions the key itself: a search for it would hit the wrong line.
  std::string code = "; EnableCompileCount = 99 is written below\r\nPrint 1\r\n";
  std::string block = "\r\n; IDE Options = Mallowscript 3.10 (Linux - x64)\r\n; CursorPosition = 1\r\n; Markers = 2";
  for (int i = 0; i < 200; ++i) block += "\r\n; Custom" + std::to_string(i) + " = kept with a long value";  // 7,000 bytes
  block += "\r\n; EnableCompileCount = 7";
  Folder.Write("main.mw", code + block);
  ASSERT_TRUE(StoreMainFileCompileCount(Folder.Path("main.mw"), 8, Host));
  std::string written = Folder.Read("main.mw");
  EXPECT_TRUE(written.starts_with(code + "\r\n; IDE Options")) << written.substr(0, 200);
  SourceFile main = ReadBack("main.mw");
  EXPECT_EQ(main.CompileCount, 8);
  EXPECT_EQ(main.EnableCompileCount, 1);
  EXPECT_EQ(main.ExtraSettingsLines.size(), 200u);
  EXPECT_NE(written.find("; Markers = 2\r\n"), std::string::npos) << "the caret and markers stay";
  EXPECT_TRUE(NoFileLeftBeside());
}

TEST_F(MainFileCountTest, CompanionAndFolderFilesChangeOnlyTheMainFilesCounter) {
  Folder.Write("main.mw", "Print 1\n");
  Host.Prefs.Global.SaveSettingsMode = 1;
  Folder.Write("main.mw.cfg", "IDE Options = Mallowscript 3.10 (Linux - x64)\nEnableCompileCount = 3\nWebAppName = App\n");
  ASSERT_TRUE(StoreMainFileCompileCount(Folder.Path("main.mw"), 4, Host));
  EXPECT_EQ(Folder.Read("main.mw"), "Print 1\n");
  EXPECT_EQ(ReadBack("main.mw").CompileCount, 4);
  EXPECT_EQ(ReadBack("main.mw").WebAppName, "App");

  Host.Prefs.Global.SaveSettingsMode = 2;
  Folder.Write("project.cfg", "[other.mw]\n  IDE Options = x\n  EnableCompileCount = 40\n\n[main.mw]\n  IDE Options = x\n"
                              "  EnableCompileCount = 5\n");
  ASSERT_TRUE(StoreMainFileCompileCount(Folder.Path("main.mw"), 6, Host));
  std::string folderFile = Folder.Read("project.cfg");
  EXPECT_NE(folderFile.find("[other.mw]\n  IDE Options = x\n  EnableCompileCount = 40\n"), std::string::npos) << folderFile;
  EXPECT_NE(folderFile.find("\n  EnableCompileCount = 6"), std::string::npos) << folderFile;
  EXPECT_EQ(ReadBack("main.mw").CompileCount, 6);
  EXPECT_TRUE(NoFileLeftBeside());
}

TEST_F(MainFileCountTest, NothingIsWrittenWithoutSettingsOrWhereTheModeKeepsNone) {
  Folder.Write("bare.mw", "Print 1\n");
  EXPECT_FALSE(StoreMainFileCompileCount(Folder.Path("bare.mw"), 2, Host));
  EXPECT_EQ(Folder.Read("bare.mw"), "Print 1\n");
  Host.Prefs.Global.SaveSettingsMode = 1;  // the block is at the end, but this mode writes a companion
  Folder.Write("main.mw", "Print 1\n; IDE Options = x\n; EnableCompileCount = 1");
  EXPECT_FALSE(StoreMainFileCompileCount(Folder.Path("main.mw"), 2, Host));
  EXPECT_FALSE(std::filesystem::exists(Folder.Path("main.mw.cfg")));
  Host.Prefs.Global.SaveSettingsMode = 3;
  EXPECT_FALSE(StoreMainFileCompileCount(Folder.Path("main.mw"), 2, Host));
  EXPECT_FALSE(StoreMainFileCompileCount(Folder.Path("missing.mw"), 2, Host));
}

}  // namespace
