// The IDE under a real display: splash, main window with menus, toolbar,
// status bar, tools panel and the log's welcome line once the real compiler
// is ready; then a close request ends it cleanly. A screenshot of the main
// window and one of the splash are kept in the build tree (screenshots/).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/process.h"
#include "shell.h"
#include "testing/gui_test_support.h"

namespace {

void TakeScreenshot(const std::string& file) {
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  pl::RunAndWait("import", {"-window", "root", file}, 10000, nullptr, {});
}

TEST(MainWindow, StartsReadyShowsEverythingAndQuitsCleanly) {
  std::string home = NewHomeFolder("mainwindow");
  ConnectGui();
  bool sawSplash = false, checked = false;
  int compilerPid = 0;
  auto showSplash = Services.ShowSplashScreen;
  Services.ShowSplashScreen = [&] {
    showSplash();
    sawSplash = pl::IsWindow(WINDOW_Startup);
    Settle(200);
    TakeScreenshot(std::string(SCREENSHOT_FOLDER) + "/splash.png");
  };
  auto nextEvent = Services.NextEvent;
  Services.NextEvent = [&](bool wait) -> WindowEvent {
    if (wait && !checked) {
      checked = true;
      Settle(500);
      EXPECT_TRUE(CompilerReady);
      compilerPid = CompilerProcessId();
      EXPECT_FALSE(pl::IsWindow(WINDOW_Startup));  // the splash is gone
      EXPECT_TRUE(pl::IsWindowVisible(WINDOW_Main));
      EXPECT_EQ(pl::GetWindowTitle(WINDOW_Main), "Mallowscript 3.10 (x64)");
      EXPECT_TRUE(pl::IsMenu(0));
      EXPECT_GT(pl::MenuBarHeight(WINDOW_Main), 0);
      EXPECT_GT(pl::ToolbarHeight(0), 0);
      EXPECT_GT(pl::StatusBarHeight(0), 0);
      EXPECT_GT(pl::CountGadgetItems(GADGET_ToolsPanel), 0);
      EXPECT_EQ(pl::CountGadgetItems(GADGET_ErrorLog), 1);
      EXPECT_EQ(pl::GetGadgetItemText(GADGET_ErrorLog, 0), "Welcome aboard !");
      TakeScreenshot(std::string(SCREENSHOT_FOLDER) + "/main-window.png");
      std::ofstream(home + "run.js") << "compiled";
      RegisterTemporaryFile(home + "run.js");
      pl::Event close;
      close.kind = pl::EventKind::CloseWindow;
      close.window = WINDOW_Main;
      pl::PostEvent(close);
    }
    return nextEvent(wait);
  };
  EXPECT_EQ(RunIDE({"-p", home + "session.prefs"}), 0);
  EXPECT_TRUE(sawSplash);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(std::filesystem::exists(home + "session.prefs"));
  EXPECT_FALSE(std::filesystem::exists(home + "run.js"));
  EXPECT_FALSE(pl::IsWindow(WINDOW_Main));
  ASSERT_GT(compilerPid, 0);
  EXPECT_FALSE(pl::ProcessExists(compilerPid));
  std::filesystem::remove_all(home);
}

}  // namespace
