// The IDE command line: options in their long and short forms, values made
// absolute, patterns, and the usage errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "preferencefile.h"
#include "shell.h"

namespace {

std::string Here() { return std::filesystem::current_path().string() + "/"; }

// ParseCommandLine stores its results in globals and adds to the lists, so without this one parse
// would show up in the next. GotoLine is not reset here.
void ResetCommandLine() {
  PreferencesFileName.clear(), TemplatesFileName.clear(), ToolsFileName.clear(), HistoryDatabaseFileName.clear();
  SourceDirectory.clear(), ExplorerPath.clear(), BuildProjectFile.clear(), BuildTargetList.clear();
  FileRequestList.clear();
  SourcePathGiven = BuildMode = QuietBuild = ReadOnlyBuild = 0;
}

CommandLineResult Parse(std::vector<std::string> arguments) {
  ResetCommandLine();
  return ParseCommandLine(arguments);
}

TEST(CommandLine, ValueOptionsInLongAndShortForm) {
  struct Row {
    std::vector<std::string> Arguments;
    // Points at the global that the option fills, so one loop can check options that end in
    // different variables.
    std::string* Setting;
    std::string Expected;
  } rows[] = {
      {{"--Preferences", "x.prefs"}, &PreferencesFileName, Here() + "x.prefs"},
      {{"--PREFERENCES", "/a/x.prefs"}, &PreferencesFileName, "/a/x.prefs"},
      {{"-t", "t.prefs"}, &TemplatesFileName, Here() + "t.prefs"},
      {{"--tools", "../a.prefs"}, &ToolsFileName, std::filesystem::current_path().parent_path().string() + "/a.prefs"},
      {{"-H", "hist.db"}, &HistoryDatabaseFileName, Here() + "hist.db"},
      {{"--sourcepath", "/src"}, &SourceDirectory, "/src/"},
      {{"-e", "/ex/"}, &ExplorerPath, "/ex/"},
      {{"-b", "p.mwp"}, &BuildProjectFile, Here() + "p.mwp"},
  };
  for (Row& row : rows) {
    ASSERT_EQ(Parse(row.Arguments), CommandLineResult::Continue);
    EXPECT_EQ(*row.Setting, row.Expected) << row.Arguments[0];
  }
  // Still set from the last row: each Parse clears BuildMode first, so the "-b" row has to stay at
  // the end of the table.
  EXPECT_EQ(BuildMode, 1);
  Parse({"-s", "src"});
  EXPECT_EQ(SourcePathGiven, 1);
}

TEST(CommandLine, FlagsLinesTargetsAndFiles) {
  // Also covers a target trimmed of its spaces, two targets kept in the order given, and an empty
  // argument that adds no file.
  ASSERT_EQ(Parse({"-l", "120", "a.mw", "-T", " first ", "--TARGET", "second", "-q", "--readonly", ""}),
            CommandLineResult::Continue);
  EXPECT_EQ(GotoLine, 120);
  EXPECT_EQ(BuildTargetList, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(QuietBuild, 1);
  EXPECT_EQ(ReadOnlyBuild, 1);
  EXPECT_EQ(FileRequestList, (std::list<std::string>{Here() + "a.mw"}));
  // Short forms only as written: "-P" is a file name like any other.
  Parse({"-P", "x.prefs"});
  EXPECT_EQ(FileRequestList, (std::list<std::string>{Here() + "-P", Here() + "x.prefs"}));
  EXPECT_TRUE(PreferencesFileName.empty());
  Parse({});
  // The 120 from the first parse is gone although ResetCommandLine leaves GotoLine alone, so the
  // parser itself puts it back to -1.
  EXPECT_EQ(GotoLine, -1);
  EXPECT_FALSE(UpdateCheckFile.empty());
}

TEST(CommandLine, PatternsAddMatchingFilesOnly) {
  char folder[] = "/tmp/patternXXXXXX";
  std::string root = mkdtemp(folder);
  for (const char* name : {"a.mw", "b.mw", "c.txt"}) std::ofstream(root + "/" + name) << "x";
  // A folder whose name fits the pattern, which must not be taken for a file.
  std::filesystem::create_directory(root + "/d.mw");
  Parse({root + "/*.mw"});
  EXPECT_EQ(FileRequestList, (std::list<std::string>{root + "/a.mw", root + "/b.mw"}));
  Parse({root + "/missing/*.mw"});
  // A pattern without a match adds nothing, not even its own text as a file name.
  EXPECT_TRUE(FileRequestList.empty());
  std::filesystem::remove_all(root);
}

TEST(CommandLine, OptionWithoutItsValueIsAUsageError) {
  // "a.mw" stands before the option and not after it, where it would be taken as the missing
  // value.
  for (const char* option : {"-p", "--preferences", "-l", "-b", "-T", "-H"})
    EXPECT_EQ(Parse({"a.mw", option}), CommandLineResult::UsageError) << option;
}

// Only these command lines run without the GUI program: they must be told apart
// before anything is parsed.
TEST(CommandLine, ConsoleCommandLines) {
  // In {"-p", "-b"} the "-b" is the value of "-p" and asks for no build, so the check has to step
  // over values as the parser does. A lone "-l" lacks its value and counts as console.
  struct Row {
    std::vector<std::string> Arguments;
    bool IsConsole;
  } rows[] = {
      {{"-b", "p.mwp"}, true},          {{"--BUILD", "p.mwp", "-q"}, true}, {{"a.mw", "-h"}, true},
      {{"--version"}, true},            {{"-l"}, true},  // a usage error is printed by the console program
      {{"a.mw", "-l", "3"}, false},     {{"-p", "-b"}, false},               {{}, false},
  };
  for (const Row& row : rows) {
    std::string name;
    for (const std::string& argument : row.Arguments) name += argument + " ";
    EXPECT_EQ(IsConsoleCommandLine(row.Arguments), row.IsConsole) << name;
  }
}

TEST(CommandLine, HelpAndVersionEndParsing) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(Parse({"-h", "a.mw"}), CommandLineResult::Done);
  std::string usage = testing::internal::GetCapturedStdout();
  // rfind from position 0 can only match at the very start, so this checks how the text begins and
  // leaves the option list free to change.
  EXPECT_EQ(usage.rfind("Usage: mallowscript [options] files...\n\nOptions:\n", 0), 0u);
  // "a.mw" came after "-h" and was not read any more.
  EXPECT_TRUE(FileRequestList.empty());
  testing::internal::CaptureStdout();
  EXPECT_EQ(Parse({"--VERSION"}), CommandLineResult::Done);
  // Only the fixed beginning is compared; what follows the last semicolon is left open.
  EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("Mallowscript IDE 6.21 [mallowscript-3.10; 6e2b759abe10; ", 0), 0u);
}

}  // namespace
