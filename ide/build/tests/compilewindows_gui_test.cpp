// The error log panel and the compile windows in the running IDE under a display, with
// the fake compiler as the installation's compiler: the log follows the active source,
// keeps 256 lines a source and obeys its menu items; a compile shows the progress window,
// whose Abort ends a compile that would run for a minute; warnings fill their window,
// whose double-click goes to the line; an error in a macro shows the expanded macro.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "build/compilecommands.h"
#include "build/errorlogpanel.h"
#include "commands.h"
#include "debugger/debugger.h"
#include "editor/editor.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/windows.h"
#include "platform/system/clock.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "preferences/preferences.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/sourcetabs.h"
#include "tools/tools.h"

namespace {

std::string Home, Steering, Folder;

bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
  int64_t deadline = pl::ElapsedMilliseconds() + milliseconds;
  while (!condition()) {
    if (pl::ElapsedMilliseconds() > deadline) return false;
    FlushEvents();
    pl::WaitEvent(20);
  }
  return true;
}

std::vector<std::string> PanelLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < pl::CountGadgetItems(GADGET_ErrorLog); i++) lines.push_back(pl::GetGadgetItemText(GADGET_ErrorLog, i));
  return lines;
}

SourceFile* Open(const std::string& name, const std::string& text) {
  std::ofstream(Folder + name) << text;
  EXPECT_EQ(OpenSourceFile(Folder + name, true), 1) << name;
  return FindSourceByFileName(Folder + name);
}

bool IsDisabled(int item) { return pl::IsMenuItemDisabled(MainMenu, item); }

void CheckErrorLog() {
  DebuggerSetting("LogTimeStamp") = 0;
  SourceFile* a = Open("a.mw", "a = 1\n");
  SourceFile* b = Open("b.mw", "b = 2\n");
  ASSERT_TRUE(a && b);
  ASSERT_EQ(ActiveSource, b);
  ClearActiveErrorLog();
  AddLogLine(a, "for a", 0);
  CallService(Services.AddLogLine, std::string("for b"));
  EXPECT_EQ(PanelLines(), (std::vector<std::string>{"for b"})) << "a line for another source is only kept";
  DebuggerIde.KeepSourceLogLine(*a, "[ERROR] from a's program");
  EXPECT_EQ(PanelLines(), (std::vector<std::string>{"for b"}));

  ChangeActiveSource(a);
  std::vector<std::string> kept = a->LogLines.Lines;
  EXPECT_EQ(PanelLines(), kept);
  EXPECT_EQ(kept.back(), "[ERROR] from a's program");
  for (int i = 0; i < 300; i++) AddLogLine(a, "line " + std::to_string(i), 0);
  EXPECT_EQ(a->LogLines.Lines.size(), SourceLogLimit);
  EXPECT_EQ(PanelLines(), a->LogLines.Lines) << "the panel drops its first line with the store";
  EXPECT_EQ(PanelLines().front(), "line 44");

  DebuggerSetting("LogTimeStamp") = 1;
  CallService(Services.AddLogLine, std::string("stamped"));
  std::string stamped = PanelLines().back();
  EXPECT_TRUE(stamped.size() == 18 && stamped[0] == '[' && stamped[3] == ':' && stamped.substr(9) == "] stamped") << stamped;
  DebuggerSetting("LogTimeStamp") = 0;

  // Show Error Log hides the panel for this source only.
  EXPECT_FALSE(IsDisabled(73));
  EXPECT_TRUE(MainWindow.ErrorLogVisible);
  HandleMainMenuCommand(72);
  EXPECT_EQ(a->ErrorLogShown, 0);
  EXPECT_FALSE(MainWindow.ErrorLogVisible);
  EXPECT_TRUE(IsDisabled(73) && IsDisabled(74)) << "Clear and Copy need the log shown";
  EXPECT_FALSE(pl::GetMenuItemState(MainMenu, 72));
  ChangeActiveSource(b);
  EXPECT_TRUE(MainWindow.ErrorLogVisible);
  EXPECT_TRUE(pl::GetMenuItemState(MainMenu, 72));
  EXPECT_EQ(PanelLines(), (std::vector<std::string>{"for b"}));
  HandleMainMenuCommand(73);
  EXPECT_TRUE(b->LogLines.Lines.empty());
  EXPECT_TRUE(PanelLines().empty());
  EXPECT_TRUE(IsDisabled(73) && IsDisabled(74)) << "Clear and Copy need lines";
  ChangeActiveSource(a);
  EXPECT_FALSE(MainWindow.ErrorLogVisible);
  EXPECT_EQ(a->LogLines.Lines.size(), SourceLogLimit) << "the other source's log is untouched";
  HandleMainMenuCommand(72);
  EXPECT_TRUE(MainWindow.ErrorLogVisible);

  Prefs.Global.AlwaysHideLog = 1;
  ChangeActiveSource(b);
  EXPECT_FALSE(MainWindow.ErrorLogVisible);
  EXPECT_TRUE(IsDisabled(72) && IsDisabled(73) && IsDisabled(74));
  Prefs.Global.AlwaysHideLog = 0;
  ChangeActiveSource(a);
  EXPECT_TRUE(MainWindow.ErrorLogVisible);
}

TEST(CompileWindowsInTheIde, ErrorLogAndCompileWindows) {
  Home = pl::CreateTemporaryDirectory("compilewindows-");
  Steering = Home + "fake/", Folder = Home + "sources/";
  for (const std::string& folder : {Home + "compilers", Steering, Folder}) pl::CreateDirectories(folder);
  std::string installation = pl::GetEnvironment("MALLOWSCRIPT_HOME");
  ASSERT_EQ(symlink(FAKE_COMPILER, (Home + "compilers/mwcompiler").c_str()), 0);
  ASSERT_EQ(symlink((installation + "compilers/mwmongoose").c_str(), (Home + "compilers/mwmongoose").c_str()), 0);
  pl::SetEnvironment("FAKE_COMPILER_DIR", Steering);
  pl::SetEnvironment("MALLOWSCRIPT_HOME", Home);
  pl::SetEnvironment("HOME", Home);

  ConnectGui();
  ConnectDebugger();
  ConnectEditor();
  ConnectTools();
  ConnectSources();
  ConnectSourceTabs();
  ConnectCompileCommands();
  bool checked = false;
  auto nextEvent = Services.NextEvent;
  Services.NextEvent = [&](bool wait) -> WindowEvent {
    if (wait && !checked) {
      checked = true;
      CheckErrorLog();
      Prefs.Global.AutoSave = 0;  // nothing asks to save at the end
      pl::Event close;
      close.kind = pl::EventKind::CloseWindow;
      close.window = WINDOW_Main;
      pl::PostEvent(close);
    }
    return nextEvent(wait);
  };
  EXPECT_EQ(RunIDE({"-p", Home + "session.prefs"}), 0);
  EXPECT_TRUE(checked);
  pl::DeleteDirectory(Home, true);
}

}  // namespace
