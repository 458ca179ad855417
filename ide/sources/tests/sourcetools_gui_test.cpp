// What the open sources tell the external tools and the debugger's log, in the
// running IDE: a tool recorder in place of the tools runner sees the triggers of
// loading, saving, closing and creating a source, and of opening a file that is no
// source (by extension first, then as text or binary; a tool that takes the file
// keeps it out of the editor); a file of a program under the debugger opens with
// that program's log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "commands.h"
#include "debugger/debugger.h"
#include "editor/editor.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/system/environment.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/sourcetabs.h"
#include "testing/gui_test_support.h"
#include "testing/ide_parts.h"
#include "tools/tools.h"

namespace {

struct ToolCall {
  int Trigger;
  std::string Name;  // the source's file part, or the file's
  bool operator==(const ToolCall&) const = default;
};
std::vector<ToolCall> Calls;
std::string TakenFile;  // a tool of trigger 15 takes this file

std::string Name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

void RunScenario(const std::string& home) {
  // Start-up may have made and replaced an empty source first.
  EXPECT_EQ(Calls.back(), (ToolCall{8, "main.mw"}));
  Calls.clear();
  SourceFile* main = FindSourceByFileName(home + "main.mw");
  ASSERT_TRUE(main);
  EXPECT_EQ(SaveSourceFile(home + "main.mw"), 1);
  NewSourceTabChosen();
  CloseSource(nullptr);
  EXPECT_EQ(Calls, (std::vector<ToolCall>{{9, "main.mw"}, {14, ""}, {13, ""}}));

  Calls.clear();
  size_t open = SourceList.size();
  EXPECT_EQ(OpenSourceFile(home + "notes.txt", true), 1);  // no tool took it: a text tab
  EXPECT_EQ(OpenSourceFile(home + "taken.dat", true), 0);
  EXPECT_EQ(OpenSourceFile(home + "image.bin", true), 0);  // no tool: the file viewer's message
  EXPECT_EQ(Calls, (std::vector<ToolCall>{{15, "notes.txt"}, {17, "notes.txt"}, {8, "notes.txt"}, {15, "taken.dat"},
                                          {15, "image.bin"}, {16, "image.bin"}}));
  EXPECT_EQ(SourceList.size(), open + 1);
  EXPECT_FALSE(FindSourceByFileName(home + "taken.dat"));

  // The program of main.mw runs under the debugger with part.mwi included.
  main = FindSourceByFileName(home + "main.mw");
  ASSERT_TRUE(main);
  main->LogLines.Lines = {"[12:00:00] Program started", "[12:00:01] Debug: 42"};
  RunningDebugger& debugger = RunningDebuggers.emplace_back();
  debugger.ID = 77;
  debugger.MainFile = home + "main.mw";
  debugger.IncludeTable = {home, home + "main.mw", home + "part.mwi"};
  debugger.IncludeCount = 1;
  debugger.TargetId = main->ID;
  EXPECT_EQ(OpenSourceFile(home + "part.mwi", true), 1);
  ASSERT_TRUE(ActiveSource);
  EXPECT_EQ(ActiveSource->LogLines.Lines, main->LogLines.Lines);
  debugger.IsEnded = 1;  // an ended program's log is not taken
  EXPECT_EQ(OpenSourceFile(home + "other.mwi", true), 1);
  EXPECT_TRUE(ActiveSource->LogLines.Lines.empty());
  RunningDebuggers.pop_back();
}

TEST(SourceTools, TriggersAndTheRunningProgramsLog) {
  std::string home = NewHomeFolder("sourcetools");
  std::ofstream(home + "main.mw") << "a = 1\n";
  std::ofstream(home + "part.mwi") << "b = 2\n";
  std::ofstream(home + "other.mwi") << "c = 3\n";
  std::ofstream(home + "notes.txt") << "plain notes\n";
  std::ofstream(home + "taken.dat") << "data\n";
  std::ofstream(home + "image.bin", std::ios::binary) << std::string(16, '\x01');
  ConnectIdeParts();
  MessageBoxHook = [](const std::string&, const std::string&, int) { return 7; };  // No to every question
  Services.RunToolsForTrigger = [](int trigger, SourceFile* source, const std::string& file) {
    if (trigger < 8) return false;
    Calls.push_back({trigger, Name(source ? source->FileName : file)});
    return trigger == 15 && Name(file) == TakenFile;
  };
  TakenFile = "taken.dat";
  EXPECT_TRUE(RunIdeScenario({"-p", home + "session.prefs", home + "main.mw"}, [&] {
    RunScenario(home);
  }));
  std::filesystem::remove_all(home);
}

}  // namespace
