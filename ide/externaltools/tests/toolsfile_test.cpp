// The tools file and the rules of the argument template: written and read back, the
// cap on the number of tools, the requester patterns, placeholders in one pass.
#include <gtest/gtest.h>

#include <fstream>

#include "externaltools/externaltools.h"
#include "platform/system/files.h"

namespace {

std::string TemporaryFolder() {
  char pattern[] = "/tmp/toolsfileXXXXXX";
  return std::string(mkdtemp(pattern)) + "/";
}

TEST(ToolsFile, WrittenAndReadBack) {
  std::string folder = TemporaryFolder();
  ExternalTool lint{.Command = "/usr/bin/lint", .Arguments = "\"%FILE\" -q", .WorkingDir = "/w", .MenuItemName = "Lint it",
                    .Shortcut = 0x4004A, .ConfigLine = "", .Trigger = 3, .Flags = 3, .ReloadSource = 2, .HideEditor = 1,
                    .HideFromMenu = 1, .SourceSpecific = 1, .Deactivate = 1};
  std::vector<ExternalTool> tools{lint, ExternalTool{.Command = "b", .MenuItemName = "B"}};
  ASSERT_TRUE(WriteToolsFile(folder + "tools.prefs", tools));
  EXPECT_EQ(ReadToolsFile(folder + "tools.prefs"), tools);
  EXPECT_TRUE(ReadToolsFile(folder + "missing.prefs").empty());
  pl::DeleteDirectory(folder, true);
}

// A file may name more tools than the Tools menu has items for.
TEST(ToolsFile, CappedAtOneHundredTools) {
  std::string folder = TemporaryFolder();
  std::ofstream file(folder + "tools.prefs");
  file << "[ToolsInfo]\nToolCount = 150\n";
  for (int n = 0; n < 150; n++) file << "[Tool_" << n << "]\nCommand = t" << n << "\n";
  file.close();
  std::vector<ExternalTool> tools = ReadToolsFile(folder + "tools.prefs");
  ASSERT_EQ(tools.size(), MaxExternalTools);
  EXPECT_EQ(tools.back().Command, "t99");
  pl::DeleteDirectory(folder, true);
}

// Every stored trigger is kept; one outside them (older builds saved a new tool with -1)
// reads as "Menu Or Shortcut", so the tool shows and runs from the Tools menu.
TEST(ToolsFile, TriggersOutsideTheKnownOnesReadAsMenuOrShortcut) {
  std::string folder = TemporaryFolder();
  std::vector<std::pair<std::string, int>> rows{{"-1", TriggerMenuOrShortcut}, {"18", TriggerMenuOrShortcut},
                                                {"1000", TriggerMenuOrShortcut}};
  for (int trigger = 0; trigger < ToolTriggerCount; trigger++) rows.emplace_back(std::to_string(trigger), trigger);
  std::ofstream file(folder + "tools.prefs");
  file << "[ToolsInfo]\nToolCount = " << rows.size() << "\n";
  for (size_t n = 0; n < rows.size(); n++) file << "[Tool_" << n << "]\nTrigger = " << rows[n].first << "\n";
  file.close();
  std::vector<ExternalTool> tools = ReadToolsFile(folder + "tools.prefs");
  ASSERT_EQ(tools.size(), rows.size());
  for (size_t n = 0; n < rows.size(); n++) EXPECT_EQ(tools[n].Trigger, rows[n].second) << rows[n].first;
  pl::DeleteDirectory(folder, true);
}

TEST(ToolsFile, RequesterPatternsOfToolsChosenByExtension) {
  std::vector<ExternalTool> tools{
      {.MenuItemName = "T", .ConfigLine = "a, b,", .Trigger = TriggerReplaceViewerSpecial},
      {.MenuItemName = "Logs", .ConfigLine = " txt , log ,", .Trigger = TriggerOpenFileByExtension, .Deactivate = 1},
      {.MenuItemName = "Other", .ConfigLine = "x", .Trigger = TriggerReplaceViewerAll},
  };
  EXPECT_EQ(MakeToolFilePatterns(tools), "T (*.a,*.b)|*.a;*.b|Logs (*.txt,*.log)|*.txt;*.log|");
  EXPECT_EQ(MakeToolFilePatterns({}), "");
}

TEST(ToolArguments, PlaceholdersReplacedOnceInTheirOwnPart) {
  auto values = [](Placeholder which) -> std::string {
    switch (which) {
      case Placeholder::File: return "/a b/%PATH \"x\".mw";
      case Placeholder::Path: return "/a b/";
      case Placeholder::Home: return "/opt/m/";
      default: return "<" + std::to_string(int(which)) + ">";
    }
  };
  struct Row {
    const char* Part;
    const char* Expected;
  } rows[] = {
      {"%FILE", "/a b/%PATH \"x\".mw"},             // a value is never searched again
      {"--in=%file", "--in=/a b/%PATH \"x\".mw"},   // any letter case
      {"%PATH%HOME", "/a b//opt/m/"},
      {"%TEMPFILE", "<1>"},                         // not %FILE inside it
      {"100%", "100%"},
      {"%%FILE%", "%/a b/%PATH \"x\".mw%"},
      {"%FILES", "/a b/%PATH \"x\".mwS"},
      {"", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(SubstitutePlaceholders(row.Part, values), row.Expected) << row.Part;
  EXPECT_EQ(PlaceholdersIn({"%home", "x%Cursor%FILE", "%compilefile"}),
            (std::vector<Placeholder>{Placeholder::File, Placeholder::CompileFile, Placeholder::Cursor, Placeholder::Home}));
}

TEST(ToolArguments, ExtensionListsAndTheSourceGate) {
  EXPECT_TRUE(ListsExtension(" TXT , log ,", "txt"));
  EXPECT_TRUE(ListsExtension(" TXT , log ,", "log"));
  EXPECT_FALSE(ListsExtension("txt,,log", "log"));  // the list ends at its first empty entry
  EXPECT_FALSE(ListsExtension("txt", ""));
  EXPECT_EQ(ToolGateKey("  My tool "), "MY_TOOL");
  ExternalTool tool{.MenuItemName = "My tool"};
  EXPECT_TRUE(IsToolEnabledFor(tool, "LINT,MY_TOOL"));
  EXPECT_FALSE(IsToolEnabledFor(tool, "MY_TOOLS"));
  EXPECT_FALSE(IsToolEnabledFor(tool, ""));
}

}  // namespace
