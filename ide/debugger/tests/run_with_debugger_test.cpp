// A whole debugging run in the IDE under a display, driven with keys: a program
// named on the command line gets a breakpoint with F9 that follows its line
// through an edit and a save; F5 with the web view tool open compiles it with
// the debugger and runs it in the web view; its Debug lines fill the debug
// output window, and its run-time error in an included file opens that file
// with the line marked, the caret on it and the file and line in the error log.
// Of a toolbar with every debugger command, only the buttons that can act on
// a program that only reports are enabled. The main menu's Kill empties the
// web view, and ends a program caught in an endless loop.
#include <gtest/gtest.h>

#include <filesystem>

#include "build/compilecommands.h"
#include "commands.h"
#include "build/buildcore.h"
#include "debugger/debugger.h"
#include "editor/editor.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/clock.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "platform/system/test_support.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/sources.h"
#include "sources/sourcetabs.h"
#include "testing/ide_parts.h"
#include "tools/tools.h"
#include "testing/gui_test_support.h"

namespace {

std::string Folder;

void PressKey(const std::string& key) {
  pl::RunAndWait("xdotool", {"key", "--clearmodifiers", key}, 10000, nullptr, {});
}

std::vector<std::string> ErrorLog() {
  std::vector<std::string> lines;
  for (int i = 0; i < pl::CountGadgetItems(GADGET_ErrorLog); i++) lines.push_back(pl::GetGadgetItemText(GADGET_ErrorLog, i));
  return lines;
}

bool LogHas(const std::string& text) {
  for (const std::string& line : ErrorLog())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

bool HasMarker(const SourceFile& source, int line, int marker) {
  return pl::sci::MarkerGet(source.Editor, line) & (1 << marker);
}

void FocusEditorOf(SourceFile& source) {
  pl::SetActiveWindow(WINDOW_Main);
  FocusSourceEditor(source);
  FlushEvents();
}

// The debugger's commands of a toolbar that has them all.
constexpr const char* DebuggerButtons[] = {"Stop", "Run", "Step", "StepX", "StepOver", "StepOut", "Kill", "DataBreakPoints",
                                           "DebugOutput", "WatchList", "VariableList", "Profiler", "History"};

std::string ToolbarPreferences() {
  std::string text = "[ToolbarNew]\nItemCount = " + std::to_string(std::size(DebuggerButtons)) + "\n";
  for (size_t n = 1; n <= std::size(DebuggerButtons); n++) {
    std::string action = std::string("Menu:") + DebuggerButtons[n - 1];
    text += "Icon_" + std::to_string(n) + " = " + action + "\nAction_" + std::to_string(n) + " = " + action + "\n";
  }
  return text;
}

// The web view program only reports: what would be sent to it is disabled,
// and so are the windows its session never has; the windows that show what it
// reported, or that it has no data, can be opened.
void CheckToolbarOfTheWebViewProgram() {
  FlushEvents();
  for (int item : {62, 63, 64, 65, 66, 67, 71, 77}) EXPECT_TRUE(pl::IsToolbarButtonDisabled(0, item)) << item;
  for (int item : {68, 76, 78, 79, 80}) EXPECT_FALSE(pl::IsToolbarButtonDisabled(0, item)) << item;
}

void RunWithDebugger() {
  ASSERT_TRUE(WaitUntil([] { return CompilerReady != 0; }, 60000)) << "the compiler never became ready";
  SourceFile* main = FindSourceByFileName(Folder + "main.mw");
  ASSERT_TRUE(main && ActiveSource == main);
  ASSERT_EQ(WebViewToolActive, 1) << "the web view tool is in the panel by default";
  EXPECT_EQ(main->Debugger, 1) << "Use Debugger is on for a new source";
  Prefs.CompilerDefaults.WebServerPort = pl::FreeLoopbackPort();

  // F9 on "Debug \"after\"", then a line added above it and the file saved.
  GotoSourcePosition(*main, 3, 1);
  FocusEditorOf(*main);
  PressKey("F9");
  ASSERT_TRUE(WaitUntil([&] { return HasMarker(*main, 2, MarkerBreakpoint); }, 5000)) << "F9 sets a breakpoint";
  GotoSourcePosition(*main, 1, 1);
  FocusEditorOf(*main);
  pl::sci::InsertText(main->Editor, 0, "; first\n");
  FocusEditorOf(*main);
  PressKey("ctrl+s");
  EXPECT_TRUE(WaitUntil([] { return pl::ReadFileBytes(Folder + "main.mw").value_or("").starts_with("; first\n"); }, 5000));
  EXPECT_TRUE(HasMarker(*main, 3, MarkerBreakpoint)) << "the breakpoint follows its line through the edit and the save";
  EXPECT_FALSE(HasMarker(*main, 2, MarkerBreakpoint));

  FocusEditorOf(*main);
  PressKey("F5");
  ASSERT_TRUE(WaitUntil([] { return WebViewDebugger && LogHas("[ERROR]") && DebugOutputLines(*WebViewDebugger).size() >= 2; }, 60000))
      << "no run-time error reached the IDE";
  EXPECT_EQ(DebugOutputLines(*WebViewDebugger), (std::vector<std::string>{"start", "in part"}));
  EXPECT_TRUE(pl::IsWindowVisible(WebViewDebugger->Windows[DebugOutputSlot]));
  EXPECT_TRUE(LogHas("[ERROR] part.mw (Line: 3)")) << ::testing::PrintToString(ErrorLog());
  EXPECT_TRUE(LogHas("[ERROR] Can't find variable: missingFunction")) << ::testing::PrintToString(ErrorLog());
  SourceFile* part = FindSourceByFileName(Folder + "part.mw");
  ASSERT_TRUE(part) << "the included file is opened at its error";
  EXPECT_EQ(ActiveSource, part);
  EXPECT_TRUE(HasMarker(*part, 2, MarkerError));
  EXPECT_TRUE(WaitUntil([&] { return part->CurrentLine == 3; }, 3000)) << "the caret is on line " << part->CurrentLine;
  Settle(1000);  // the caret's own update comes with the next paints
  EXPECT_EQ(pl::GetStatusBarText(0, 1), "Line: 3 - Can't find variable: missingFunction") << "the error's text stays";
  EXPECT_TRUE(HasMarker(*main, 3, MarkerBreakpoint)) << "the run keeps the breakpoint";
  EXPECT_FALSE(WebViewToolUrl().empty());
  CheckToolbarOfTheWebViewProgram();

  HandleMainMenuCommand(68);
  EXPECT_EQ(WebViewToolUrl(), "") << "Kill empties the web view";
}

// A program that never yields holds the web view's page: Kill ends it at once,
// and the next run reports as the first one did.
void KillAnEndlessLoop() {
  SourceFile* main = FindSourceByFileName(Folder + "main.mw");
  ASSERT_TRUE(main);
  ChangeActiveSource(main);
  pl::sci::SetText(main->Editor, "Debug \"looping\"\nRepeat\n  i + 1\nForEver\n");
  FocusEditorOf(*main);
  PressKey("F5");
  ASSERT_TRUE(WaitUntil([] { return WebViewDebugger && DebugOutputLines(*WebViewDebugger) == std::vector<std::string>{"looping"}; }, 60000))
      << "the endless loop never started";
  HandleMainMenuCommand(68);
  pl::sci::SetText(main->Editor, "Debug \"again\"\n");
  FocusEditorOf(*main);
  PressKey("F5");
  EXPECT_TRUE(WaitUntil([] { return WebViewDebugger && DebugOutputLines(*WebViewDebugger) == std::vector<std::string>{"again"}; }, 20000))
      << "the run after the Kill never reported";
}

TEST(RunWithDebugger, F5InTheWebViewReportsIntoTheIde) {
  Folder = NewHomeFolder("debugrun");
  ASSERT_TRUE(pl::WriteFileBytes(Folder + "main.mw", "Debug \"start\"\nIncludeFile \"part.mw\"\nDebug \"after\"\n"));
  ASSERT_TRUE(pl::WriteFileBytes(Folder + "session.prefs", ToolbarPreferences()));
  ASSERT_TRUE(pl::WriteFileBytes(Folder + "part.mw", "x = 1\nDebug \"in part\"\ny = 2 : ! missingFunction();\nz = 3\n"));

  ConnectIdeParts({ConnectCompileCommands});
  EXPECT_TRUE(RunIdeScenario({"-p", Folder + "session.prefs", Folder + "main.mw"}, [&] {
    RunWithDebugger();
    KillAnEndlessLoop();
    for (auto& source : SourceList)  // a failed check must not leave the closing asking to save
      if (source && !source->FileName.empty()) SaveSourceFile(source->FileName);
  }));
  std::error_code ignored;  // files of the ended run may still be closing
  std::filesystem::remove_all(Folder, ignored);
}

}  // namespace
