// The preferences window's working copy (change test and Apply) and the export
// and import of its sections.
#include "workingcopy.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "preferencefile.h"
#include "preferences.h"
#include "preferencesexchange.h"
#include "testfiles.h"

namespace {

// Runs the preferences through their whole cycle: load into the globals, take a working copy, edit
// it, then compare, commit, export or import it. Prefs, ShortcutTable, ColorTable and ToolbarItems
// are the live state shared by all tests, so the fixture resets and reloads them each time.
// WorkingCopyDiffers compares a copy with that live state, which lets the tests use it to prove
// that an operation left everything alone. The exchange tests build on the same fixture and add a
// file in the scratch folder.
class WorkingCopy : public ::testing::Test {
 protected:
  // The file name has to be set before loading. It points into the new, empty scratch folder, so
  // no settings of the user or of an earlier test are read.
  void SetUp() override {
    Prefs = DefaultSettings();
    Host = PreferencesHost();
    InitializePreferenceTables();
    PreferencesFileName = folder.path + "mallowscript.prefs";
    LoadPreferences();
  }
  ScratchFolder folder;
};

TEST_F(WorkingCopy, DiffersExactlyWhileAnEditStands) {
  PreferencesWorkingCopy copy = TakeWorkingCopy();
  EXPECT_FALSE(WorkingCopyDiffers(copy));
  // One edit of each kind of working value, then undone.
  std::vector<std::function<void(PreferencesWorkingCopy&, bool)>> edits = {
      [](PreferencesWorkingCopy& c, bool on) { c.Values.Editor.EditorFontSize += on ? 1 : -1; },
      [](PreferencesWorkingCopy& c, bool on) { c.Values.Global.SourceDirectory = on ? " " : ""; },
      [](PreferencesWorkingCopy& c, bool on) { c.Shortcuts[0] = on ? 0 : ShortcutTable[0]; },
      [](PreferencesWorkingCopy& c, bool on) { c.Colors[3] = on ? 0x123456 : ColorTable[3].Color; },
      [](PreferencesWorkingCopy& c, bool on) { c.ColorsEnabled[30] = on ? !ColorTable[30].Enabled : ColorTable[30].Enabled; },
      [](PreferencesWorkingCopy& c, bool on) { c.Toolbar.Items[2].Action = on ? "Menu:Quit" : ToolbarItems.Items[2].Action; },
      [](PreferencesWorkingCopy& c, bool on) { c.Toolbar.Count += on ? -1 : 1; },
      [](PreferencesWorkingCopy& c, bool on) { c.ToolsPanelColors[1] += on ? 1 : -1; },
      [](PreferencesWorkingCopy& c, bool on) { c.Values.Folding.FoldEndWords.back() = on ? "X" : Prefs.Folding.FoldEndWords.back(); },
      [](PreferencesWorkingCopy& c, bool on) { c.Values.Issues.IssueList[0].InBrowser ^= 1, (void)on; },
      [](PreferencesWorkingCopy& c, bool on) { DebuggerValue(c.Values, "KillOnError") ^= 1, (void)on; },
  };
  // All edits run on one copy in turn. Each undo must therefore restore the live value exactly, or
  // the next round would start from a copy that already differs. The two toggling edits ignore the
  // flag, as a second toggle undoes the first.
  for (size_t i = 0; i < edits.size(); i++) {
    edits[i](copy, true);
    EXPECT_TRUE(WorkingCopyDiffers(copy)) << "edit " << i;
    edits[i](copy, false);
    EXPECT_FALSE(WorkingCopyDiffers(copy)) << "edit " << i << " undone";
  }
  // Additional compilers are a set of programs: their order is no change.
  Prefs.ExtraCompilerList.emplace_back().Executable = "a";
  Prefs.ExtraCompilerList.emplace_back().Executable = "b";
  // Taken again because Prefs has gained two compilers; the old copy would differ by its missing
  // entries, whatever their order.
  copy = TakeWorkingCopy();
  std::swap(copy.Values.ExtraCompilerList[0], copy.Values.ExtraCompilerList[1]);
  EXPECT_FALSE(WorkingCopyDiffers(copy));
}

TEST_F(WorkingCopy, CommitCleansValuesUpAndLeavesOtherSettingsAlone) {
  PreferencesWorkingCopy copy = TakeWorkingCopy();
  // The copy was taken before this line and still holds the older window position. Commit must not
  // write that back, which the check for X = 1 proves.
  Prefs.Find.Window = {1, 2, 3, 4, 0};  // stored by another window while the preferences were open
  // With a history size of 3, index 3 is the last one kept. Index 4 is cleared, and so is 104, the
  // fourth place of a second run that starts above 100.
  Prefs.RecentFiles[4] = "four.mw", Prefs.RecentFiles[104] = "four.mwp", Prefs.RecentFiles[3] = "three.mw";
  Prefs.Find.SearchHistory = {"a", "b", "c"};
  auto& v = copy.Values;
  // The values from here on lie outside their ranges and come back at the nearest limit: tab
  // length 0 becomes 1, timer 5000 becomes 1440, timeout 50 becomes 100 and port 99999 becomes
  // 65535. The file size limit 0 becomes 1024.
  v.Global.TabLength = 0;
  v.Global.SourceDirectory = "/home/u/src";
  v.RecentHistorySize = 3;
  // Raised to 1 on commit, and the search history is then cut to that size, so only "a" remains of
  // three terms.
  v.Find.HistorySize = 0;
  v.EditHistory.Timer = 5000;
  v.EditHistory.MaxFileSize = 0;
  DebuggerValue(v, "StartupTimeout") = 50;
  v.CompilerDefaults.WebServerPort = 99999;
  // Commit stores the keywords sorted; the source directory likewise gains its closing slash
  // there.
  v.CustomKeywordList = {"beta", "Alpha", "gamma"};
  copy.Shortcuts[0] = 0;
  CommitWorkingCopy(copy);
  EXPECT_EQ(Prefs.Global.TabLength, 1);
  EXPECT_EQ(Prefs.Global.SourceDirectory, "/home/u/src/");
  EXPECT_EQ(Prefs.Find.HistorySize, 1);
  EXPECT_EQ(Prefs.EditHistory.Timer, 1440);
  EXPECT_EQ(Prefs.EditHistory.MaxFileSize, 1024);
  EXPECT_EQ(DebuggerSetting("StartupTimeout"), 100);
  EXPECT_EQ(Prefs.CompilerDefaults.WebServerPort, 65535);
  EXPECT_EQ(Prefs.CustomKeywordList, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  EXPECT_EQ(Prefs.RecentFiles[3], "three.mw");
  EXPECT_EQ(Prefs.RecentFiles[4], "");
  EXPECT_EQ(Prefs.RecentFiles[104], "");
  EXPECT_EQ(Prefs.Find.SearchHistory, std::vector<std::string>{"a"});
  EXPECT_EQ(Prefs.Find.Window.X, 1);
  EXPECT_EQ(ShortcutTable[0], 0);
  // Commit cleans values on their way into the live settings, so a copy taken afterwards shows no
  // change.
  EXPECT_FALSE(WorkingCopyDiffers(TakeWorkingCopy()));
}

class Exchange : public WorkingCopy {
 protected:
  // The base class is constructed first, so folder already has its path when this initializer
  // runs.
  std::string file = folder.path + "out.prefs";
};

TEST_F(Exchange, EverySectionRoundTrips) {
  PreferencesWorkingCopy edited = TakeWorkingCopy();
  edited.Shortcuts[7] = ShortcutCtrl | 'Q';
  edited.Shortcuts[8] = 0;
  // Toolbar items count from 1, so a count of 2 takes in Items[1] and Items[2].
  edited.Toolbar.Count = 2;
  edited.Toolbar.Items[2] = {"Space", "", 0};
  edited.Colors[1] = 0x010203;
  edited.ColorsEnabled[30] = 0;
  edited.ToolsPanelColors = {0x0A0B0C, 0x0D0E0F};
  edited.Values.Folding.FoldStartWords = {"Begin"};
  // Longer than the list of start words on purpose: the two lists need separate counts in the
  // file.
  edited.Values.Folding.FoldEndWords = {"Finish", "Stop"};
  // The four flags stand for shortcuts, toolbar, colors and folding, in that order.
  ASSERT_TRUE(ExportPreferences(file, {true, true, true, true}, edited));
  ImportFileFacts facts = CheckImportFile(file);
  EXPECT_EQ(facts.Format, ImportFormat::Export);
  EXPECT_TRUE(facts.Offered.Shortcuts && facts.Offered.Toolbar && facts.Offered.Colors && facts.Offered.Folding);

  // A new copy equals the live settings and holds none of the edits, so the values matched below
  // can only come from the file.
  PreferencesWorkingCopy imported = TakeWorkingCopy();
  ASSERT_EQ(ImportPreferences(file, {true, true, true, true}, imported), ImportFormat::Export);
  EXPECT_EQ(imported.Shortcuts, edited.Shortcuts);
  EXPECT_EQ(imported.Toolbar.Count, 2);
  EXPECT_EQ(imported.Toolbar.Items[1].Icon, edited.Toolbar.Items[1].Icon);
  EXPECT_EQ(imported.Toolbar.Items[2].Icon, "Space");
  EXPECT_EQ(imported.Colors, edited.Colors);
  EXPECT_EQ(imported.ColorsEnabled, edited.ColorsEnabled);
  EXPECT_EQ(imported.ToolsPanelColors, edited.ToolsPanelColors);
  EXPECT_EQ(imported.Values.Folding.FoldStartWords, edited.Values.Folding.FoldStartWords);
  EXPECT_EQ(imported.Values.Folding.FoldEndWords, edited.Values.Folding.FoldEndWords);

  // A section the box leaves out, or the file does not hold, is not read; a
  // value holding line breaks can't add lines or groups of its own.
  edited.Toolbar.Items[1].Action = "Menu:New\n[Shortcuts]\r\nSave = Ctrl+Q";
  ASSERT_TRUE(ExportPreferences(file, {false, true, false, false}, edited));
  std::string text = ReadFileText(file);
  EXPECT_NE(text.find("[Sections]\nIncludeToolbar = 1\n"), std::string::npos);
  EXPECT_EQ(text.find("[Colors]"), std::string::npos);
  // The search includes the line break before the name: the text may still occur inside the Action
  // value, but must not begin a line, where it would be read as a group.
  EXPECT_EQ(text.find("\n[Shortcuts]"), std::string::npos);
  EXPECT_EQ(text.find("\nSave ="), std::string::npos);
  imported = TakeWorkingCopy();
  // Asks for every section except the toolbar, the only one the file holds. Nothing is read, yet
  // the result still names the format.
  ASSERT_EQ(ImportPreferences(file, {true, false, true, true}, imported), ImportFormat::Export);
  EXPECT_FALSE(WorkingCopyDiffers(imported));
}

TEST_F(Exchange, MissingKeysKeepTheWorkingValues) {
  WriteFileText(file, "[Sections]\nIncludeColors = 1\nIncludeToolbar = 1\nIncludeFolding = 1\nIncludeShortcuts = 1\n"
                      "[Colors]\nCommentColor = RGB(1, 2, 3)\n[Toolbar]\nIcon_1 = Internal:FileSave\n"
                      "[Folding]\nStartWords = 2000000000\nStart_1 = If\n[Shortcuts]\n");
  PreferencesWorkingCopy copy = TakeWorkingCopy();
  // Set to something other than the live color, so the check below can tell a kept working value
  // from one reset to the live setting.
  copy.Colors[4] = 0x555555;
  ASSERT_EQ(ImportPreferences(file, {true, true, true, true}, copy), ImportFormat::Export);
  // Red is the lowest byte: RGB(1, 2, 3) becomes 0x030201.
  EXPECT_EQ(copy.Colors[3], 0x030201);
  EXPECT_EQ(copy.Colors[4], 0x555555);
  EXPECT_EQ(copy.Shortcuts, ShortcutTable);
  EXPECT_EQ(copy.Toolbar.Count, ToolbarItems.Count);
  // The older icon name Internal:FileSave is translated to its menu form on import.
  EXPECT_EQ(copy.Toolbar.Items[1].Icon, "Menu:Save");
  EXPECT_EQ(copy.Toolbar.Items[2].Icon, ToolbarItems.Items[2].Icon);
  // The file announces 2000000000 words but holds one. The list takes only words that are present,
  // so the count must not decide its size.
  EXPECT_EQ(copy.Values.Folding.FoldStartWords, std::vector<std::string>{"If"});
  EXPECT_TRUE(copy.Values.Folding.FoldEndWords.empty());  // a missing count empties the list
}

TEST_F(Exchange, OlderColorFilesAndFilesOfNeitherForm) {
  WriteFileText(file, "DefaultFont = Courier\nDefaultBack = FFFFFF\nDefaultFore = ff8000\nCommentFore = 12G4\n");
  EXPECT_EQ(CheckImportFile(file).Format, ImportFormat::OlderColors);
  PreferencesWorkingCopy copy = TakeWorkingCopy();
  int32_t keyword = copy.Colors[2], debuggerLine = copy.Colors[21];
  // The section flags are all off, but the older form holds only colors and is imported regardless
  // of them.
  ASSERT_EQ(ImportPreferences(file, {}, copy), ImportFormat::OlderColors);
  EXPECT_EQ(copy.Colors[1], 0xFFFFFF);
  // One key, DefaultFore, sets four colors. Its digits are taken as they stand, so ff8000 becomes
  // 0xFF8000 without the byte swap seen with RGB().
  for (int i : {5, 6, 18, 20}) EXPECT_EQ(copy.Colors[size_t(i)], 0xFF8000) << i;
  // Reading stops at the first character that is no hex digit, so "12G4" gives 0x12.
  EXPECT_EQ(copy.Colors[3], 0x12);
  EXPECT_EQ(copy.Colors[2], keyword);
  EXPECT_EQ(copy.Colors[21], debuggerLine);

  PreferencesWorkingCopy untouched = TakeWorkingCopy();
  WriteFileText(file, "[Other]\nKey = 1\n");
  EXPECT_EQ(CheckImportFile(file).Format, ImportFormat::Unknown);
  EXPECT_EQ(ImportPreferences(file, {true, true, true, true}, untouched), ImportFormat::Unknown);
  EXPECT_EQ(CheckImportFile(folder.path + "missing.prefs").Format, ImportFormat::Unreadable);
  // Passes the folder itself as the file: a path that exists but can't be read as a file counts as
  // unreadable, the same as a missing one.
  EXPECT_EQ(ImportPreferences(folder.path, {true, true, true, true}, untouched), ImportFormat::Unreadable);
  EXPECT_FALSE(WorkingCopyDiffers(untouched));
  EXPECT_EQ(HexToNumber(""), 0);
  EXPECT_EQ(HexToNumber("x12"), 0);
}

TEST_F(Exchange, AFailedExportKeepsTheOldFile) {
  WriteFileText(file, "old");
  // A file size limit makes the write fail, for root too.
  struct rlimit before;
  getrlimit(RLIMIT_FSIZE, &before);
  struct rlimit small = before;
  // Smaller than the full export, so writing breaks off partway. Only the soft limit changes,
  // which a process may raise again up to the hard limit.
  small.rlim_cur = 200;
  // By default this signal ends the process when a write exceeds the limit. Ignored, it lets the
  // write return an error that the export can report.
  void (*handler)(int) = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  bool written = ExportPreferences(file, {true, true, true, true}, TakeWorkingCopy());
  // Restored before the first check, because the limit applies to the whole process and would also
  // hit files written by the test runner. The signal handler follows last, once no write can
  // exceed the limit.
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, handler);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFileText(file), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1) << "no temporary file is left";
  // file is a regular file here, so no folder can exist beneath it and the export has nowhere to
  // write.
  EXPECT_FALSE(ExportPreferences(file + "/no/such/folder.prefs", {}, TakeWorkingCopy()));
}

}  // namespace
