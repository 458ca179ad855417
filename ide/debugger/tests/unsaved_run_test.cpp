// A first start as a new user has it, under a display: the empty source the IDE
// opens has Use Debugger checked and enabled at once, as the preferences have the
// debugger on. F5 runs it, never saved, in the web view: a program caught in a loop
// is ended with Kill Program from the menu, and a run-time error marks its line,
// moves the caret there, writes the error's two lines into the error log and leaves
// "Line: N - message" in the status bar after the caret's update.
#include <gtest/gtest.h>

#include <filesystem>

#include "build/buildcore.h"
#include "build/compilecommands.h"
#include "build/projectbuilds.h"
#include "debugger/debugger.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/process.h"
#include "platform/system/test_support.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/project/project.h"
#include "sources/sources.h"
#include "testing/gui_test_support.h"
#include "testing/ide_parts.h"
#include "tools/tools.h"

namespace {

constexpr int UseDebuggerItem = 61, KillItem = 68;

std::vector<std::string> ErrorLog() {
  std::vector<std::string> lines;
  for (int i = 0; i < pl::CountGadgetItems(GADGET_ErrorLog); i++) lines.push_back(pl::GetGadgetItemText(GADGET_ErrorLog, i));
  return lines;
}

// The lines without their time stamps.
std::vector<std::string> ErrorLogTexts() {
  std::vector<std::string> texts;
  for (const std::string& line : ErrorLog()) texts.push_back(line.starts_with("[") && line.find("] ") == 9 ? line.substr(11) : line);
  return texts;
}

void CheckFirstStart() {
  SourceFile* source = ActiveSource;
  ASSERT_TRUE(source && source->FileName.empty()) << "a first start opens one new source";
  EXPECT_TRUE(pl::GetMenuItemState(MainMenu, UseDebuggerItem)) << "Use Debugger is checked for the first source";
  EXPECT_FALSE(pl::IsMenuItemDisabled(MainMenu, UseDebuggerItem));
  EXPECT_TRUE(pl::GetToolbarButtonState(0, UseDebuggerItem)) << "and its toolbar button is pressed";
  EXPECT_TRUE(pl::IsMenuItemDisabled(MainMenu, KillItem)) << "no program to kill yet";
  ASSERT_TRUE(WaitUntil([] { return CompilerReady != 0; }, 60000)) << "the compiler never became ready";
  ASSERT_EQ(WebViewToolActive, 1) << "the web view tool is in the panel by default";
  Prefs.CompilerDefaults.WebServerPort = pl::FreeLoopbackPort();
}

// The program as the active source's text, run with F5 pressed in the editor.
void TypeAndRun(const std::string& program) {
  pl::sci::SetText(ActiveSource->Editor, program);
  pl::sci::GotoPos(ActiveSource->Editor, 0);
  pl::SetActiveWindow(WINDOW_Main);
  FocusSourceEditor(*ActiveSource);
  FlushEvents();
  pl::RunAndWait("xdotool", {"key", "--clearmodifiers", "F5"}, 10000, nullptr, {});
}

// The first run is caught in a loop: Kill Program, chosen in the Debugger menu
// with the keyboard while it runs, ends it.
void KillALoopingProgram() {
  TypeAndRun("Debug \"looping\"\nRepeat\n  i + 1\nForEver\n");
  ASSERT_TRUE(WaitUntil([] { return WebViewDebugger && DebugOutputLines(*WebViewDebugger) == std::vector<std::string>{"looping"}; }, 60000))
      << "the loop never started";
  EXPECT_FALSE(pl::IsMenuItemDisabled(MainMenu, KillItem)) << "Kill Program can be chosen while the program runs";
  pl::SetActiveWindow(WINDOW_Main);
  ASSERT_TRUE(WaitUntil([] { return pl::GetActiveWindow() == WINDOW_Main; })) << "the main window never became active";
  FocusSourceEditor(*ActiveSource);   // the page, caught in its loop, answers no key
  FlushEvents();
  // The item's key goes once the menu is on the screen, however long a busy machine
  // takes to open it.
  pl::RunAndWait("xdotool", {"key", "--clearmodifiers", "alt+d"}, 10000, nullptr, {});
  int x = 0, y = 0;
  ASSERT_TRUE(WaitUntil([&] { return pl::MenuItemScreenCenter(MainMenu, KillItem, &x, &y); }, 20000))
      << "the Debugger menu did not open";
  pl::RunAndWait("xdotool", {"key", "--clearmodifiers", "k"}, 10000, nullptr, {});
  EXPECT_TRUE(WaitUntil([] { return WebViewToolUrl().empty(); }, 20000)) << "Debugger > Kill Program did not end the program";
}

void ShowARunTimeError() {
  SourceFile* source = ActiveSource;
  TypeAndRun("Debug \"start\"\nx = 1\ny = 2 : ! missingFunction();\nz = 3\n");
  const std::vector<std::string> lines{"[ERROR] Line: 3", "[ERROR] Can't find variable: missingFunction"};
  auto lastTwo = [] {
    std::vector<std::string> texts = ErrorLogTexts();
    return std::vector<std::string>(texts.end() - std::min<long>(long(texts.size()), 2), texts.end());
  };
  EXPECT_TRUE(WaitUntil([&] { return lastTwo() == lines; }, 60000)) << ::testing::PrintToString(ErrorLogTexts());
  EXPECT_EQ(ActiveSource, source);
  ASSERT_GE(source->LogLines.Lines.size(), 2u) << "the source keeps them for when it is shown again";
  EXPECT_TRUE(pl::sci::MarkerGet(source->Editor, 2) & (1 << MarkerError));
  EXPECT_EQ(source->CurrentLine, 3);
  // The caret's own update comes with the next paints: the error's text stays after it.
  const std::string status = "Line: 3 - Can't find variable: missingFunction";
  EXPECT_EQ(pl::GetStatusBarText(0, 1), status);
  Settle(1500);
  EXPECT_EQ(pl::GetStatusBarText(0, 1), status);
}

TEST(RunWithDebugger, AnUnsavedSourceShowsItsRunTimeError) {
  std::string home = NewHomeFolder("unsavedrun");
  ConnectIdeParts({ConnectProjects, ConnectCompileCommands, ConnectProjectBuilds});  // as the program has them
  EXPECT_TRUE(RunIdeScenario({"-p", home + "session.prefs"}, [&] {
    CheckFirstStart();
    KillALoopingProgram();
    ShowARunTimeError();
    SetSourceModified(false);  // nothing asks to save at the end
  }));
  std::error_code ignored;  // files of the ended run may still be closing
  std::filesystem::remove_all(home, ignored);
}

}  // namespace
