// Tests of per-source settings storage: each settings mode written and read back, the
// order in which places are tried, "project.cfg" sections, the older "; EOF" lines, the
// folding text, and writes that fail.
#include "testhost.h"

#include <gtest/gtest.h>

namespace {

const std::string Code = "Print 1\nPrint 2\n";

const std::vector<std::string> BlockLines = {
    "IDE Options = Mallowscript 3.10 (Linux - x64)", "CursorPosition = 4", "FirstLine = 2", "Folding = +-",
    "Markers = 4", "iOSAppOrientation = 0", "AndroidAppCode = 0", "AndroidAppOrientation = 0",
    "EnableThread", "EnableXP", "DPIAware", "CompileSourceDirectory", "Constant = #A = 1", "Custom = kept"};

std::string Joined(const std::vector<std::string>& lines, const std::string& before, const std::string& after) {
  std::string text;
  for (const std::string& line : lines) text += before + line + after;
  return text;
}

struct StoreTest : ::testing::Test {
  TempFolder Folder;
  TestHost Host;

  SourceFile NewSource(const std::string& name = "main.mw") {
    SourceFile source;
    ApplyDefaultCompileOptions(source, Host.Prefs.CompilerDefaults);
    source.FileName = Folder.Path(name);
    return source;
  }

  SourceFile EditedSource() {
    SourceFile source = NewSource();
    source.EnableThread = 1;
    source.NbConstants = 1;
    source.Constants[0] = "#A = 1";
    source.ConstantEnabled[0] = 1;
    source.ExtraSettingsLines = {"Custom = kept"};
    Host.Editor = {5, 3, 2, "+-", "4"};
    return source;
  }

  // Reads the saved file back into a fresh source; returns the text without the block.
  std::string ReadBack(SourceFile& source, SettingsValues& values, bool trailerOnly = false) {
    std::string text = ReadFileText(source.FileName);
    return text.substr(0, ReadSourceSettings(source, text, trailerOnly, Host, values));
  }

  std::vector<std::string> LinesOf(SourceFile& source) {
    SettingsWriteContext context;
    context.CompilerVersionText = Host.CompilerVersionText();
    context.IsActiveSource = true;
    context.Editor = Host.Editor;
    return BuildSettingsLines(source, &source, context);
  }
};

}  // namespace

TEST_F(StoreTest, EachModeWritesItsPlaceAndReadsBack) {
  struct { int Mode; std::string Source, Cfg, ProjectCfg, Kept; } rows[] = {
      {0, Code + Joined(BlockLines, "\n; ", "").substr(0), "<missing>", "<missing>", "Print 1\nPrint 2"},
      {1, Code, Joined(BlockLines, "", "\n"), "<missing>", Code},
      {2, Code, "<missing>", "[main.mw]" + Joined(BlockLines, "\n  ", ""), Code},
  };
  for (auto& row : rows) {
    TempFolder folder;
    Host.Prefs.Global.SaveSettingsMode = row.Mode;
    SourceFile source = EditedSource();
    source.FileName = folder.Path("main.mw");
    Host.Active = &source;
    std::string error;
    ASSERT_TRUE(SaveSourceWithSettings(source, source.FileName, Code, false, Host, error)) << error;
    EXPECT_EQ(folder.Read("main.mw"), row.Source) << row.Mode;
    EXPECT_EQ(folder.Read("main.mw.cfg"), row.Cfg) << row.Mode;
    EXPECT_EQ(folder.Read("project.cfg"), row.ProjectCfg) << row.Mode;

    SourceFile read = NewSource();
    read.FileName = source.FileName;
    SettingsValues values;
    EXPECT_EQ(ReadBack(read, values), row.Kept) << row.Mode;
    EXPECT_EQ(values.SettingsCursorPosition, 4);
    EXPECT_EQ(values.SettingsFirstLine, 2);
    EXPECT_EQ(values.SettingsFolding, "+-");
    EXPECT_EQ(values.SettingsMarkers, "4");
    EXPECT_EQ(LinesOf(read), BlockLines) << row.Mode;
  }
}

TEST_F(StoreTest, ModeThreeStoresNothingButTheCompilerCopyHasABlock) {
  Host.Prefs.Global.SaveSettingsMode = 3;
  SourceFile source = EditedSource();
  std::string error;
  ASSERT_TRUE(SaveSourceWithSettings(source, source.FileName, Code, false, Host, error));
  EXPECT_EQ(Folder.Read("main.mw"), Code);
  EXPECT_EQ(Folder.Read("main.mw.cfg"), "<missing>");
  ASSERT_TRUE(SaveSourceWithSettings(source, Folder.Path("copy.tq"), Code, true, Host, error));
  EXPECT_TRUE(Folder.Read("copy.tq").starts_with(Code + "\n; IDE Options = "));
  EXPECT_NE(Folder.Read("copy.tq").find("\n; CursorColumn = 1"), std::string::npos);

  // A block in the text stays text in mode 3, and the options stay as they were.
  Folder.Write("main.mw", Code + "\n; IDE Options = x\n; EnableAdmin");
  SourceFile read = NewSource();
  SettingsValues values;
  EXPECT_EQ(ReadBack(read, values), Code + "\n; IDE Options = x\n; EnableAdmin");
  EXPECT_EQ(read.EnableAdmin, 0);
}

TEST_F(StoreTest, PlacesAreTriedInTheOrderOfTheMode) {
  const std::string textWithBlock = "a\nb\n; IDE Options = x\n; EnableOnError";
  struct { int Mode; const char* Cfg; const char* ProjectCfg; int32_t CompileTarget::*Expected; bool KeepsText; } rows[] = {
      {1, "IDE Options\nEnableThread\n", "[main.mw]\n  IDE Options\n  EnableUser", &CompileTarget::EnableThread, true},
      {1, nullptr, "[main.mw]\n  IDE Options\n  EnableUser", &CompileTarget::EnableUser, true},
      {1, nullptr, nullptr, &CompileTarget::EnableOnError, false},
      {2, "IDE Options\nEnableThread\n", "[MAIN.MW]\n  IDE Options\n  EnableUser", &CompileTarget::EnableUser, true},
      {2, "IDE Options\nEnableThread\n", "[main.mw]\n\n[other.mw]\n  IDE Options\n  EnableUser",
       &CompileTarget::EnableThread, true},
      {2, nullptr, "[MAIN.MW]\n  IDE Options\n  EnableUser\n[main.mw]\n  IDE Options\n  EnableAdmin",
       &CompileTarget::EnableAdmin, true},
      {0, "IDE Options\nEnableThread\n", nullptr, &CompileTarget::EnableOnError, false},
  };
  for (auto& row : rows) {
    TempFolder folder;
    folder.Write("main.mw", textWithBlock);
    if (row.Cfg) folder.Write("main.mw.cfg", row.Cfg);
    if (row.ProjectCfg) folder.Write("project.cfg", row.ProjectCfg);
    Host.Prefs.Global.SaveSettingsMode = row.Mode;
    SourceFile source = NewSource();
    source.FileName = folder.Path("main.mw");
    SettingsValues values;
    std::string kept = ReadBack(source, values);
    EXPECT_EQ(source.*row.Expected, 1) << row.Mode << " " << (row.Cfg ? row.Cfg : "") << (row.ProjectCfg ? row.ProjectCfg : "");
    EXPECT_EQ(kept == textWithBlock, row.KeepsText) << kept;
    int flagsOn = source.EnableThread + source.EnableUser + source.EnableOnError + source.EnableAdmin;
    EXPECT_EQ(flagsOn, 1) << "only one place is read";
  }
}

TEST_F(StoreTest, ReloadReadsOnlyTheTrailerAndNothingFoundMeansDefaults) {
  Host.Prefs.Global.SaveSettingsMode = 1;
  Host.Prefs.CompilerDefaults.Thread = 1;
  Folder.Write("main.mw.cfg", "IDE Options\nEnableAdmin\n");
  Folder.Write("main.mw", "a\n; IDE Options = x\n; EnableOnError");
  SourceFile source = NewSource();
  SettingsValues values;
  EXPECT_EQ(ReadBack(source, values, true), "a");
  EXPECT_EQ(source.EnableOnError, 1);
  EXPECT_EQ(source.EnableAdmin, 0);

  Folder.Write("main.mw", "no settings here\n");
  std::filesystem::remove(Folder.Path("main.mw.cfg"));
  values.SettingsMarkers = "3,4";  // left over from the previous source
  source.EnableAdmin = 1;
  ReadBack(source, values);
  EXPECT_EQ(values.SettingsMarkers, "");
  EXPECT_EQ(source.EnableThread, 1);
  EXPECT_EQ(source.EnableAdmin, 0);
}

TEST_F(StoreTest, OlderEofLinesAreReadOnlyAtTheVeryEnd) {
  struct { std::string Text; size_t Kept; int32_t Asm; int32_t Cursor; int32_t Format; } rows[] = {
      {"Print 1\n; EnableAsm\n; CursorPosition=9\n; EOF", 7, 1, 10, 0},
      {"Print 1\r\n; ExecutableFormat=Console\r\n; EOF", 7, 0, 0, 1},
      {"Print 1\n; EnableAsm\n; CursorPosition=9\n; EOF\n", 45, 0, 0, 0},
      {"; EnableAsm\n; EOF and more!", 27, 0, 0, 0},
  };
  for (auto& row : rows) {
    SourceFile source = NewSource();
    SettingsValues values;
    EXPECT_EQ(ReadSourceSettings(source, row.Text, false, Host, values), row.Kept) << row.Text;
    EXPECT_EQ(source.EnableASM, row.Asm) << row.Text;
    EXPECT_EQ(values.SettingsCursorPosition, row.Cursor) << row.Text;
    EXPECT_EQ(source.ExecutableFormat, row.Format) << row.Text;
  }
}

TEST_F(StoreTest, FolderFileReplacesOnlyTheExactSection) {
  Host.Prefs.Global.SaveSettingsMode = 2;
  Folder.Write("project.cfg",
               "[other.mw]\n  IDE Options = a\n\n  EnableThread\n[MAIN.MW]\n  IDE Options = b\n"
               "[main.mw]\n  IDE Options = old\n  EnableAdmin\n[third.mw]\n  IDE Options = c\n");
  SourceFile source = NewSource();
  source.IsCode = 0;  // a text file: the first line and the kept unknown lines
  source.ExtraSettingsLines = {"[other.mw]", "Kept = 1"};
  std::string trailer;
  ASSERT_TRUE(WriteSourceSettings(source, false, true, Host, trailer));
  EXPECT_EQ(Folder.Read("project.cfg"),
            "[other.mw]\n  IDE Options = a\n  EnableThread\n[MAIN.MW]\n  IDE Options = b\n\n"
            "[third.mw]\n  IDE Options = c\n[main.mw]\n  IDE Options = Mallowscript 3.10 (Linux - x64)\n  Kept = 1");
}

TEST_F(StoreTest, CommandsFromACompanionFileAreMarked) {
  Host.Prefs.Global.SaveSettingsMode = 1;
  Folder.Write("main.mw", "a\n");
  Folder.Write("main.mw.cfg", "IDE Options\nExportCommandLine = /bin/rm\n");
  SourceFile source = NewSource();
  SettingsValues values;
  ReadBack(source, values);
  EXPECT_EQ(source.ExportCommandLine, "/bin/rm");
  EXPECT_EQ(source.RunCommandsOrigin, Folder.Path("main.mw.cfg"));
}

TEST_F(StoreTest, FailedSettingsFilesAreReportedAndKeepTheOldFiles) {
  Host.Prefs.Global.SaveSettingsMode = 1;
  SourceFile source = NewSource();
  std::filesystem::create_directory(Folder.Path("main.mw.cfg"));  // cannot be replaced by a file
  std::string error;
  EXPECT_TRUE(SaveSourceWithSettings(source, source.FileName, Code, false, Host, error));
  EXPECT_EQ(Folder.Read("main.mw"), Code);  // the source is saved all the same
  ASSERT_EQ(Host.Messages.size(), 1u);
  EXPECT_EQ(Host.Messages[0], "Mallowscript|Cannot save Compiler options to file:\n" + Folder.Path("main.mw.cfg"));

  Host.Prefs.Global.SaveSettingsMode = 2;
  Folder.Write("project.cfg", "[other.mw]\n  IDE Options\n");
  SourceFile broken = NewSource("line\nbreak.mw");
  std::string trailer;
  EXPECT_FALSE(WriteSourceSettings(broken, false, false, Host, trailer));
  EXPECT_EQ(Folder.Read("project.cfg"), "[other.mw]\n  IDE Options\n");
  EXPECT_EQ(Host.Messages.size(), 1u);  // not asked to report
}

TEST_F(StoreTest, FullDiskKeepsTheOldSource) {
  Folder.Write("main.mw", "the old text");
  SourceFile source = NewSource();
  std::string error;
  bool saved = true;
  {
    FileSizeLimit limit(64);
    saved = SaveSourceWithSettings(source, source.FileName, std::string(1000, 'x'), false, Host, error);
  }
  EXPECT_FALSE(saved);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Folder.Read("main.mw"), "the old text");
}

TEST_F(StoreTest, MainFileSettingsAreReadWholeInTheFilesEncoding) {
  std::string block = "\n; IDE Options = x\n; WebAppName = Caf\xe9";
  for (int i = 0; i < 250; ++i) block += "\n; Watchlist = variable" + std::to_string(i);  // over 5,000 bytes
  Folder.Write("main.mw", std::string(6000, 'x') + block);
  Folder.Write("utf8.mw", "\xEF\xBB\xBFx\n; IDE Options = x\n; WebAppName = Caf\xc3\xa9");
  SettingsValues values;
  SourceFile main;
  ASSERT_TRUE(ReadSourceSettingsFromFile(main, Folder.Path("main.mw"), Host, values));
  EXPECT_EQ(main.WebAppName, "Caf\xc3\xa9");
  EXPECT_EQ(main.IsUtf8, 0);
  EXPECT_TRUE(main.Watchlist.starts_with("variable0;variable1;"));
  SourceFile utf8;
  ASSERT_TRUE(ReadSourceSettingsFromFile(utf8, Folder.Path("utf8.mw"), Host, values));
  EXPECT_EQ(utf8.WebAppName, "Caf\xc3\xa9");
  EXPECT_FALSE(ReadSourceSettingsFromFile(utf8, Folder.Path("none.mw"), Host, values));
}

TEST(FoldingState, SixFoldPointsToACharacter) {
  struct { std::vector<bool> Expanded; bool IsCode; const char* Text; } rows[] = {
      {{true, true, true, true, true, true, true}, true, "--"},
      {{false, true, true, true, true, true}, true, "+-"},
      {{false, false}, true, "9"},
      {{}, true, ""},
      {{false}, false, ""},
  };
  for (auto& row : rows) {
    EXPECT_EQ(EncodeFoldingState(row.Expanded, row.IsCode), row.Text);
    if (row.IsCode) {
      EXPECT_EQ(DecodeFoldingState(row.Text, row.Expanded.size()), row.Expanded);
    }
  }
  EXPECT_EQ(DecodeFoldingState("", 3), std::vector<bool>(3, true));
}
