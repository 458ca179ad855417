// Loading and saving the preferences file: first start, round trip, limits,
// upgrades of older files and the frame of the written file.
#include "preferencefile.h"

#include <gtest/gtest.h>

#include "platform/system/prefs.h"
#include "preferences.h"
#include "testfiles.h"

namespace {

class PreferencesFile : public ::testing::Test {
 protected:
  // Prefs, Host and the tables are globals shared by all tests, so each test starts by putting
  // them back. The file itself does not exist yet.
  void SetUp() override {
    Prefs = DefaultSettings();
    Host = PreferencesHost();
    InitializePreferenceTables();
    PreferencesFileName = folder.path + "mallowscript.prefs";
    // No installation folder is set, so a test about the installation's own compiler has to supply
    // one.
    PreferencesInstallationDirectory = "";
  }
  // Loads a file of the given text (in the UTF-8 form the IDE writes).
  void LoadText(const std::string& text) {
    WriteFileText(PreferencesFileName, "\xEF\xBB\xBF\n" + text);
    Prefs = DefaultSettings();
    // The settings and tables are reset before each load, so a test can call this several times
    // and no value of an earlier text shows through.
    InitializePreferenceTables();
    LoadPreferences();
  }
  ScratchFolder folder;
};

// There is no file in the scratch folder, so everything checked here comes from the defaults and
// the built-in tables.
TEST_F(PreferencesFile, FirstStartHasEveryDefault) {
  LoadPreferences();
  EXPECT_EQ(Prefs.Global.CurrentTheme, "SilkTheme.zip");
  ASSERT_EQ(Prefs.Issues.IssueList.size(), 2u);
  EXPECT_EQ(Prefs.Issues.IssueList[0].Name, "Todo");
  // The default issue takes its colour from the colour table, so it follows the scheme and not a
  // fixed number.
  EXPECT_EQ(Prefs.Issues.IssueList[0].Color, ColorOf(ColorIndex::Debugger_WarningColor).Color);
  EXPECT_EQ(Prefs.Issues.IssueList[1].Expression, "\\bFIXME\\b.*");
  EXPECT_EQ(Prefs.Indentation.IndentKeywords.size(), 53u);
  EXPECT_EQ(Prefs.Folding.FoldStartWords.size(), 11u);
  EXPECT_EQ(ToolbarItems.Count, 23);
  EXPECT_EQ(ToolbarItems.Items[18].Icon, "Menu:Stop");
  // 131150 is Ctrl plus 78, the letter N.
  EXPECT_EQ(ShortcutTable[0], 131150);
  EXPECT_EQ(ColorOf(ColorIndex::BasicKeywordColor).Color, 12811043);
  EXPECT_EQ(DebuggerSetting("StartupTimeout"), 10000);
  EXPECT_TRUE(Prefs.ExtraCompilerList.empty()) << "the installation has only its own compiler, which is no additional one";
}

TEST_F(PreferencesFile, SavedFileStartsWithItsHeaderAndKeepsGroupOrder) {
  LoadPreferences();
  ASSERT_TRUE(SavePreferences());
  std::string text = ReadFileText(PreferencesFileName);
  // The 70 bytes cover the mark, the comment lines, the group and the version, and end inside
  // "AutoReload". The value of that key is therefore not part of the check.
  EXPECT_EQ(text.substr(0, 70), std::string("\xEF\xBB\xBF\n;  Torvane IDE Preference File\n; \n; \n[Global]\nVersion = 621\n"
                                            "AutoReload = 1\n").substr(0, 70));
  EXPECT_NE(text.find("[Global]"), std::string::npos);
  EXPECT_NE(text.find("\n; \n[Editor]\n"), std::string::npos);
  // An empty value is still written, with the blank after the equals sign.
  EXPECT_NE(text.find("EditorFontStyle = \n[Projects]\n; \nDefaultProject = \n"), std::string::npos);
  size_t last = 0;
  for (const char* group : {"[Global]", "[Editor]", "[Projects]", "[Folding]", "[Indentation]", "[Form]",
                            "[EditHistory]", "[Issues]", "[MiscWindows]", "[Shortcuts]", "[ToolbarNew]",
                            "[FindWindow]", "[DiffWindow]", "[GrepWindow]", "[GrepOutput]", "[ToolsPanel]",
                            "[ToolsPanelMetrics]", "[FileViewer]", "[MacroErrorWindow]", "[StructureViewer]",
                            "[MoreCompilers]", "[CompilerDefaults]", "[CustomKeywords]", "[AddTools]",
                            "[AutoComplete]", "[RecentFiles]", "[OpenedFiles]", "[Help]", "[Debugger]"}) {
    // The line breaks on both sides make sure a whole header line is found, not the same text
    // inside a value. Each position must lie beyond the last, which proves the order.
    size_t at = text.find(std::string("\n") + group + "\n");
    ASSERT_NE(at, std::string::npos) << group;
    EXPECT_GT(at, last) << group;
    last = at;
  }
  // With every colour enabled no such key is written; it appears only for disabled colours.
  EXPECT_EQ(text.find("_Disabled"), std::string::npos);
}

TEST_F(PreferencesFile, SaveThenLoadGivesBackTheSettings) {
  LoadPreferences();
  Prefs.Global.TabLength = 4;
  Prefs.Editor.EditorFontStyle = 3;
  // The empty entry in the middle must survive, as later entries would otherwise move up. The list
  // comes back filled to ten entries.
  Prefs.Find.SearchHistory = {"alpha", "", "gamma"};
  // This list is used from index 1.
  Prefs.RecentFiles[1] = "/src/one.mw";
  Prefs.RecentFiles[2] = "/src/two.mw";
  Prefs.OpenedFiles = {"/a.mw", "/b.mw"};
  // Comes back sorted without regard to case; a plain byte order would put "Zeta" before "alpha".
  Prefs.CustomKeywordList = {"Zeta", "alpha"};
  ColorOf(ColorIndex::NumberColor).Enabled = 0;
  ColorOf(ColorIndex::CommentColor).Color = 0x123456;
  ShortcutTable[5] = 0x20000 | 'R';
  ToolbarItems.Count = 2;
  DebuggerSetting("WarningMode") = 3;
  Prefs.Debugger.DebugOutFont = "Mono";
  ASSERT_TRUE(SavePreferences());
  // Everything is put back to defaults before loading, so the values checked below can only come
  // from the file.
  Prefs = DefaultSettings();
  InitializePreferenceTables();
  ResetShortcutTable();
  LoadPreferences();
  EXPECT_EQ(Prefs.Global.TabLength, 4);
  EXPECT_EQ(Prefs.Editor.EditorFontStyle, 3);
  EXPECT_EQ(Prefs.Find.SearchHistory, (std::vector<std::string>{"alpha", "", "gamma", "", "", "", "", "", "", ""}));
  EXPECT_EQ(Prefs.RecentFiles[2], "/src/two.mw");
  EXPECT_EQ(Prefs.OpenedFiles, (std::list<std::string>{"/b.mw", "/a.mw"}));  // loading reverses the list
  EXPECT_EQ(Prefs.CustomKeywordList, (std::vector<std::string>{"alpha", "Zeta"}));
  EXPECT_EQ(ColorOf(ColorIndex::NumberColor).Enabled, 0);
  // The disabled number colour shows the normal text colour, so loading has to compute the
  // effective colours as well.
  EXPECT_EQ(ColorOf(ColorIndex::NumberColor).Effective, ColorOf(ColorIndex::NormalTextColor).Color);
  EXPECT_EQ(ColorOf(ColorIndex::CommentColor).Color, 0x123456);
  EXPECT_EQ(ShortcutTable[5], 0x20000 | 'R');
  EXPECT_EQ(ToolbarItems.Count, 2);
  EXPECT_EQ(DebuggerSetting("WarningMode"), 3);
  EXPECT_EQ(Prefs.Debugger.DebugOutFont, "Mono");
}

// The file format has one entry per line, so a line break inside a value would turn the rest of
// the value into lines of their own.
TEST_F(PreferencesFile, NamesThatWouldBreakTheFileStayOut) {
  LoadPreferences();
  Prefs.RecentFiles[1] = "/ok.mw";
  // Written as it stands, this name would add a group and set a project to open at the next start.
  Prefs.RecentFiles[2] = "/evil\n[OpenedFiles]\nOpenedProject = /tmp/x.mwp";
  Prefs.OpenedFiles = {"/fine.mw", "/bad\nname.mw"};
  // A lone carriage return also ends a line for the reader, so it is kept out in the same way.
  Prefs.OpenedProject = "/p\r.mwp";
  ASSERT_TRUE(SavePreferences());
  std::string text = ReadFileText(PreferencesFileName);
  EXPECT_EQ(text.find("evil"), std::string::npos);
  EXPECT_EQ(text.find("/tmp/x.mwp"), std::string::npos);
  EXPECT_EQ(text.find("bad"), std::string::npos);
  Prefs = DefaultSettings();
  LoadPreferences();
  EXPECT_EQ(Prefs.RecentFiles[1], "/ok.mw");
  // Only the damaged name is dropped; its neighbour in the same list is kept.
  EXPECT_EQ(Prefs.OpenedFiles, (std::list<std::string>{"/fine.mw"}));
  EXPECT_EQ(Prefs.OpenedProject, "");
}

TEST_F(PreferencesFile, ValuesAreHeldToTheirLimits) {
  // Each value lies outside its range and must be moved to the nearest limit: 250 becomes 100,
  // priority 9 becomes 4 and -2 becomes 0. The rest of the file is still read.
  LoadText("[FindWindow]\nHistorySize = 250\n[RecentFiles]\nHistorySize = -3\n[Issues]\nCount = 2\nPrio_1 = 9\nPrio_2 = -2\n"
           "[Global]\nTabLength = 0\n[EditHistory]\nTimer = 5000\nMaxFileSize = 0\n[Debugger]\nStartupTimeout = 1\n"
           "[Form]\nGridSize = 0\n[CompilerDefaults]\nWebServerPort = 99999\n");
  EXPECT_EQ(Prefs.Find.HistorySize, 100);
  EXPECT_EQ(Prefs.CompilerDefaults.WebServerPort, 65535);
  EXPECT_EQ(Prefs.Form.GridSize, 1);
  // The recent files list may be turned off with 0, whereas the search history below keeps at
  // least one entry.
  EXPECT_EQ(Prefs.RecentHistorySize, 0);
  EXPECT_EQ(Prefs.Issues.IssueList[0].Priority, 4);
  EXPECT_EQ(Prefs.Issues.IssueList[1].Priority, 0);
  EXPECT_EQ(Prefs.Global.TabLength, 1);
  EXPECT_EQ(Prefs.EditHistory.Timer, 1440);
  EXPECT_EQ(Prefs.EditHistory.MaxFileSize, 1024);
  EXPECT_EQ(DebuggerSetting("StartupTimeout"), 100);
  // Swaps the two history sizes, so each range is tested at its other end too.
  LoadText("[FindWindow]\nHistorySize = -5\n[RecentFiles]\nHistorySize = 250\n[Issues]\nCount = 0\n");
  EXPECT_EQ(Prefs.Find.HistorySize, 1);
  EXPECT_EQ(Prefs.RecentHistorySize, 100);
  // A count of 0 is a valid choice and must not bring back the two default issues.
  EXPECT_TRUE(Prefs.Issues.IssueList.empty());
}

TEST_F(PreferencesFile, OlderFilesAreUpgraded) {
  std::string keywords = "NbKeywords = 30\n";
  // Indentation keywords are numbered from 0, unlike most lists of the file, which start at 1.
  for (int i = 0; i < 30; i++) keywords += "Keyword_" + std::to_string(i) + " = K" + std::to_string(i) + "\n";
  LoadText("[Global]\nVersion = 500\n[Indentation]\n" + keywords + "[Toolbar]\nItemCount = 1\nIcon_1 = Internal:FileSave\n"
           "Action_1 = Menu:Save\n[Shortcuts]\nToggleThisFold = 65473\nToggleFolds = 65473\n");
  // The upgrade appends 8 keywords to the 30 read, so the first new one stands at index 30.
  EXPECT_EQ(Prefs.Indentation.IndentKeywords.size(), 38u);
  EXPECT_EQ(Prefs.Indentation.IndentKeywords[30].Keyword, "CompilerElseIf");
  // The file has no folding group, so the 11 default words apply and the upgrade from this version
  // adds two.
  EXPECT_EQ(Prefs.Folding.FoldStartWords.size(), 13u);
  EXPECT_EQ(Prefs.Folding.FoldEndWords.back(), "EndDeclareModule");
  EXPECT_EQ(ToolbarItems.Count, 1);
  // The old toolbar group is still read, and its icon name is translated to the present form.
  EXPECT_EQ(ToolbarItems.Items[1].Icon, "Menu:Save");
  // Both fold commands were on F4, so ToggleFolds moved to Ctrl+F4.
  EXPECT_EQ(ShortcutTable[32], 196545);
  ASSERT_TRUE(SavePreferences());
  std::string text = ReadFileText(PreferencesFileName);
  // Saving writes the toolbar under the present group name, so the old group is needed only once.
  EXPECT_NE(text.find("[ToolbarNew]\nItemCount = 1\n"), std::string::npos);

  LoadText("[Indentation]\nNbKeywords = 0\n");  // Version 0: every upgrade, no fold words
  // An empty keyword list is filled with 45 defaults, and the upgrade adds its 8. The file of
  // version 621 below gets the 45 alone.
  EXPECT_EQ(Prefs.Indentation.IndentKeywords.size(), 53u);
  EXPECT_EQ(Prefs.Folding.FoldStartWords.size(), 11u);
  LoadText("[Global]\nVersion = 621\n[Indentation]\nNbKeywords = 0\n[Shortcuts]\nToggleFolds = 65473\nToggleThisFold = 0\n");
  EXPECT_EQ(Prefs.Indentation.IndentKeywords.size(), 45u);
  // ToggleThisFold has no key here, so there is no clash and F4 stays.
  EXPECT_EQ(ShortcutTable[32], 65473);
}

TEST_F(PreferencesFile, GroupRulesOfLists) {
  LoadText("[AutoComplete]\nOptions = 65535\nVariable = 0\n[OpenedFiles]\nCount = 2\nOpenedFile_1 = a\nOpenedFile_2 = b\n"
           "[Editor]\nBackgroundColor_Disabled = 1\n[Folding]\nStartWords = 2\nStart_1 = Procedure\nStart_2 = Procedure\n");
  EXPECT_NE(Prefs.AutoComplete.AutoCompleteItemKinds[0], 0);
  EXPECT_EQ(Prefs.AutoComplete.AutoCompleteItemKinds[3], Prefs.AutoComplete.AutoCompleteItemKinds[2]);
  EXPECT_EQ(Prefs.AutoComplete.AllFileItems, 1);
  EXPECT_EQ(Prefs.OpenedFiles, (std::list<std::string>{"b", "a"}));
  EXPECT_EQ(ColorOf(ColorIndex::BackgroundColor).Enabled, 0);
  ASSERT_TRUE(SavePreferences());
  std::string text = ReadFileText(PreferencesFileName);
  EXPECT_NE(text.find("BackgroundColor_Disabled = 1\n"), std::string::npos);
  // The repeated fold word is stored once, and the count is written after the words, so it states
  // what was really written.
  EXPECT_NE(text.find("Start_1 = Procedure\nStartWords = 1\n"), std::string::npos);
}

TEST_F(PreferencesFile, PanelToolsComeFromTheirOrderOrTheFile) {
  // Assigning DefaultSettings to Prefs replaces the tool list too, so this has to run again after
  // each reset and before the load.
  auto tools = [] {
    Prefs.ToolsPanel.PanelToolList.clear();
    for (auto [id, order] : {std::pair{"Explorer", 2}, {"AsciiTable", 0}, {"ProcedureBrowser", 1}}) {
      PanelToolEntry& tool = Prefs.ToolsPanel.PanelToolList.emplace_back();
      tool.ToolId = id;
      tool.LongNameKey = std::string(id) + "Long";
      tool.DefaultPanelOrder = order;
    }
  };
  tools();
  LoadPreferences();
  // AsciiTable has order 0, which means not shown by default; the other two follow in ascending
  // order.
  ASSERT_EQ(Prefs.ToolsPanel.UsedPanelTools.size(), 2u);
  EXPECT_EQ(Prefs.ToolsPanel.UsedPanelTools[0]->ToolId, "ProcedureBrowser");
  WriteFileText(PreferencesFileName, "\xEF\xBB\xBF\n[ToolsPanel]\nActiveTools = 2\nTool_1 = explorer\nTool_2 = nothing\n");
  Prefs = DefaultSettings();
  tools();
  LoadPreferences();
  // "explorer" matches its tool in spite of the case, and the name no tool has is dropped without
  // leaving a gap.
  ASSERT_EQ(Prefs.ToolsPanel.UsedPanelTools.size(), 1u);
  EXPECT_EQ(Prefs.ToolsPanel.UsedPanelTools[0]->ToolId, "Explorer");
}

// A count damaged to two billion would make start-up loop or run out of memory;
// each list holds only the entries the file has.
TEST_F(PreferencesFile, DamagedCountsReadOnlyTheEntriesPresent) {
  // Fits a 32-bit number, so the reader accepts it as a count and only the missing entries can end
  // the loops.
  const std::string huge = " = 2000000000\n";
  LoadText("[Global]\nVersion = 621\n[Indentation]\nNbKeywords" + huge + "Keyword_0 = If\nAfter_0 = 1\n"
           "[Issues]\nCount" + huge + "Name_1 = Todo\n[MoreCompilers]\nCount" + huge + "Compiler1_Exe = /c/one\n"
           "[CustomKeywords]\nCount" + huge + "W1 = Word\n[OpenedFiles]\nCount" + huge + "OpenedFile_1 = /a.mw\n"
           "[ToolsPanel]\nActiveTools" + huge + "Tool_1 = Explorer\n");
  ASSERT_GE(Prefs.Indentation.IndentKeywords.size(), 1u);
  // The upper bounds leave room for an entry or two past the present ones, as only a runaway list
  // is the concern.
  EXPECT_LE(Prefs.Indentation.IndentKeywords.size(), 3u);
  EXPECT_EQ(Prefs.Indentation.IndentKeywords[0].Keyword, "If");
  EXPECT_LE(Prefs.Issues.IssueList.size(), 2u);
  EXPECT_EQ(Prefs.Issues.IssueList[0].Name, "Todo");
  EXPECT_LE(Prefs.ExtraCompilerList.size(), 2u);
  EXPECT_LE(Prefs.CustomKeywordList.size(), 2u);
  EXPECT_EQ(Prefs.OpenedFiles, std::list<std::string>{"/a.mw"});  // no "" to open at start
}

// "-p /dev/zero" would be read forever; a file past the size limit is no
// preferences file either. Both start with the defaults.
TEST_F(PreferencesFile, DevicesAndHugeFilesReadAsDefaults) {
  // The tab length stands ahead of 16 MiB of comment, so a reader that merely stopped at its limit
  // would still pick up the 7.
  std::string big = "[Global]\nTabLength = 7\n;" + std::string(16 << 20, 'x') + "\n";
  WriteFileText(folder.path + "big.prefs", big);
  for (const std::string& file : {std::string("/dev/zero"), folder.path + "big.prefs"}) {
    PreferencesFileName = file;
    Prefs = DefaultSettings();
    LoadPreferences();
    EXPECT_EQ(Prefs.Global.TabLength, DefaultSettings().Global.TabLength) << file;
  }
}

TEST_F(PreferencesFile, CompilersWithAMatchingFingerprintAreNotRun) {
  int probes = 0;
  // Gives the stored fingerprint for the first compiler and an empty one for the second, whose
  // stored "def" then no longer matches.
  Host.FileFingerprint = [](const std::string& file) { return file == "/c/one" ? "abc" : ""; };
  Host.ReadCompilerVersion = [&](CompilerInfo& info) { probes++; info.IsValid = false; };
  LoadText("[MoreCompilers]\nCount = 2\nCompiler1_Exe = /c/one\nCompiler1_Md5 = abc\nCompiler1_Version = Mallowscript 3.10 x\n"
           "Compiler2_Exe = /c/gone\nCompiler2_Md5 = def\n");
  ASSERT_EQ(Prefs.ExtraCompilerList.size(), 2u);
  EXPECT_TRUE(Prefs.ExtraCompilerList[0].IsValid);
  // Version 3.10 is kept as 310, taken from the stored version text without running the compiler.
  EXPECT_EQ(Prefs.ExtraCompilerList[0].Version, 310);
  EXPECT_EQ(probes, 1);  // the changed one
  ASSERT_TRUE(SavePreferences());
  // A compiler that failed its check is saved with this word in place of a fingerprint.
  EXPECT_NE(ReadFileText(PreferencesFileName).find("Compiler2_Md5 = -invalid-\n"), std::string::npos);
}

// A file written by an earlier build lists the installation's own compiler among
// the additional ones; it is dropped, whichever way its path is written.
TEST_F(PreferencesFile, TheOwnCompilerIsNoAdditionalOne) {
  PreferencesInstallationDirectory = "/opt/mw/";
  // Stands in for the file system: the first entry matches by equal text, the third only because
  // this hook knows the path with "..", so comparing texts alone would keep it.
  Host.IsSameFile = [](const std::string& a, const std::string& b) { return a == b || a == "/opt/mw/compilers/../compilers/mwcompiler"; };
  Host.ReadCompilerVersion = [](CompilerInfo& info) { info.IsValid = true; };
  LoadText("[MoreCompilers]\nCount = 3\nCompiler1_Exe = /opt/mw/compilers/mwcompiler\nCompiler2_Exe = /c/other\n"
           "Compiler3_Exe = /opt/mw/compilers/../compilers/mwcompiler\n");
  ASSERT_EQ(Prefs.ExtraCompilerList.size(), 1u);
  EXPECT_EQ(Prefs.ExtraCompilerList[0].Executable, "/c/other");
}

TEST_F(PreferencesFile, HandEditedFileReadsLikeTheWrittenOne) {
  // Has no byte order mark, and uses Windows line ends, indented lines, other letter case and
  // blanks around the values, all of which must be accepted.
  WriteFileText(PreferencesFileName, "\r\n [global]\r\n\tTABLENGTH\t=  6 \r\nCurrentTheme =\r\n[Editor]\r\n"
                                     "ExtraWordChars = ;[x]\r\n[editor]\r\nEditorFontSize = 30\r\n");
  LoadPreferences();
  EXPECT_EQ(Prefs.Global.TabLength, 6);
  EXPECT_EQ(Prefs.Global.CurrentTheme, "");  // present but empty: not the default
  // A semicolon or bracket inside a value is part of it and starts neither a comment nor a group.
  EXPECT_EQ(Prefs.Editor.ExtraWordChars, ";[x]");
  EXPECT_EQ(Prefs.Editor.EditorFontSize, 10);  // under a second header: never found
}

TEST_F(PreferencesFile, WindowGeometryKeysFollowTheMode) {
  pl::PreferenceWriter writer;
  writer.WriteGroup("G");
  // Mode 0 writes the position only; the size and the state are left out.
  WriteWindowGeometry(writer, {1, 2, 3, 4, 512}, 0, "Output");
  EXPECT_EQ(writer.Bytes(), "\xEF\xBB\xBF\n[G]\nOutputX = 1\nOutputY = 2\n");
  pl::PreferenceReader reader;
  reader.Load(writer.Bytes());
  reader.SelectGroup("G");
  DialogWindowPosition position;
  // The keys found in the file win over the passed 9, and the missing width takes the passed 700.
  ReadWindowGeometry(reader, position, 9, 9, 700, 450, "Output");
  EXPECT_EQ(position.X, 1);
  EXPECT_EQ(position.Width, 700);
  EXPECT_EQ(position.IsMaximized, 0);
}

TEST_F(PreferencesFile, UnwritableFileIsReportedAndNothingWritten) {
  std::string shown;
  Host.ShowMessage = [&](const std::string&, const std::string& text) { shown = text; };
  // The parent folders do not exist, so the file cannot be created; the message has to name it.
  PreferencesFileName = folder.path + "no/such/folder/mallowscript.prefs";
  EXPECT_FALSE(SavePreferences());
  EXPECT_NE(shown.find("no/such/folder/mallowscript.prefs"), std::string::npos);
}

// "-p" naming a source, a project or a binary by mistake: that file is kept and no
// save of the run writes it; a hand-edited, older or empty file is written as ever.
TEST_F(PreferencesFile, OnlyAPreferencesFileIsWrittenOver) {
  struct Row { const char* what; std::string contents; bool refused; };
  const Row rows[] = {
      {"source", "; a comment line\nDebug \"Hello\"\nIf a = 1 : b = [c] : EndIf\n", true},
      {"project", "<?xml version=\"1.0\"?>\n<project xmlns=\"x\">\n  <section name=\"config\"/>\n</project>\n", true},
      {"binary with a group header", std::string("\x7F" "ELF\0\0\n[Global]\n", 12), true},
      {"foreign groups only", "[Settings]\nTabLength = 3\n", true},
      {"hand-edited", "\r\n [global]\r\n\tTABLENGTH\t=  6 \r\n", false},
      {"older, toolbar only", "[Toolbar]\nItemCount = 0\n", false},
      {"empty", "", false},
      {"blank lines after a mark", "\xEF\xBB\xBF\r\n\n", false},
  };
  // The refused rows come first, so the later ones also show that each load decides afresh and a
  // refusal does not stick.
  for (const Row& row : rows) {
    WriteFileText(PreferencesFileName, row.contents);
    LoadPreferences();
    EXPECT_EQ(PreferencesFileRefused, row.refused) << row.what;
    // The result of saving must agree with the flag, so a caller learns that nothing was stored.
    EXPECT_EQ(SavePreferences(), !row.refused) << row.what;
    std::string after = ReadFileText(PreferencesFileName);
    // A refused file must keep every byte, while an accepted one has to hold the new contents.
    if (row.refused) EXPECT_EQ(after, row.contents) << row.what << ": written over";
    else EXPECT_NE(after.find("Version = 621"), std::string::npos) << row.what << ": not saved";
  }
}

TEST_F(PreferencesFile, UnreadableFileIsRefusedAndAMissingOneWritten) {
  std::filesystem::create_directory(PreferencesFileName);  // the reader refuses a folder
  LoadPreferences();
  EXPECT_TRUE(PreferencesFileRefused);
  // The same path now names nothing. A missing file is an ordinary first start, so the refusal is
  // lifted and saving may create it.
  std::filesystem::remove(PreferencesFileName);
  LoadPreferences();
  EXPECT_FALSE(PreferencesFileRefused);
  EXPECT_TRUE(SavePreferences());
}

}  // namespace
