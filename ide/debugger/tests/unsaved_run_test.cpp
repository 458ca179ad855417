// A first start as a new user has it, under a display: the empty source the IDE
// opens has Use Debugger checked and enabled at once, as the preferences have the
// debugger on. F5 runs it, never saved, in the web view; its run-time error marks
// the line, moves the caret there, writes the error's two lines into the error
// log and leaves "Line: N - message" in the status bar after the caret's update.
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

constexpr int UseDebuggerItem = 61;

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

void RunUnsavedSource() {
  SourceFile* source = ActiveSource;
  ASSERT_TRUE(source && source->FileName.empty()) << "a first start opens one new source";
  EXPECT_TRUE(pl::GetMenuItemState(MainMenu, UseDebuggerItem)) << "Use Debugger is checked for the first source";
  EXPECT_FALSE(pl::IsMenuItemDisabled(MainMenu, UseDebuggerItem));
  EXPECT_TRUE(pl::GetToolbarButtonState(0, UseDebuggerItem)) << "and its toolbar button is pressed";

  ASSERT_TRUE(WaitUntil([] { return CompilerReady != 0; }, 60000)) << "the compiler never became ready";
  ASSERT_EQ(WebViewToolActive, 1) << "the web view tool is in the panel by default";
  Prefs.CompilerDefaults.WebServerPort = pl::FreeLoopbackPort();
  pl::sci::SetText(source->Editor, "Debug \"start\"\nx = 1\ny = 2 : ! missingFunction();\nz = 3\n");
  pl::sci::GotoPos(source->Editor, 0);
  pl::SetActiveWindow(WINDOW_Main);
  FocusSourceEditor(*source);
  FlushEvents();
  pl::RunAndWait("xdotool", {"key", "--clearmodifiers", "F5"}, 10000, nullptr, {});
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
    RunUnsavedSource();
    SetSourceModified(false);  // nothing asks to save at the end
  }));
  std::error_code ignored;  // files of the ended run may still be closing
  std::filesystem::remove_all(home, ignored);
}

}  // namespace
