// The form designer in the running IDE follows a preferences change: with a
// form open in design view, new values of the group "Form" handed over as the
// preferences window's Apply hands them (Services.FormApplySkinMetrics) give
// the canvas the new skin at once, the new grid step and the new settings of
// new gadgets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ide/formdesigner/canvas.h"
#include "ide/formdesigner/designergui.h"
#include "ide/formdesigner/editing.h"
#include "editor/editor.h"
#include "mainwindow.h"
#include "platform/system/environment.h"
#include "preferences.h"
#include "shell.h"
#include "shell/commands.h"
#include "sources/opensources.h"
#include "testing/gui_test_support.h"

namespace {

void PreferencesReachTheDesigner() {
  Commands.NewFormFile();
  ASSERT_TRUE(WaitUntil([] { return FormActiveWindow != nullptr && FormTitleHeight == 28; }));   // the Linux skin
  Prefs.Form.FormSkin = 4;
  Prefs.Form.GridSize = 7;
  Prefs.Form.Variable = 0;
  CallService(Services.FormApplySkinMetrics);
  EXPECT_EQ(FormSkin.skin, 4);
  EXPECT_EQ(FormTitleHeight, 22);   // the canvas was drawn again in the Mac skin
  EXPECT_EQ(FormSkin.paneltabheight, 31);
  EXPECT_EQ(FormSnapToGrid(20), 14);
  EXPECT_FALSE(FormPreferences.variable);
  // A skin value without a look keeps the measures; the other settings still follow.
  Prefs.Form.FormSkin = 3;
  Prefs.Form.GridSize = 10;
  CallService(Services.FormApplySkinMetrics);
  EXPECT_EQ(FormSkin.skin, 4);
  EXPECT_EQ(FormSnapToGrid(20), 20);
}

TEST(FormDesignerInTheIde, PreferencesReachAnOpenDesigner) {
  char pattern[] = "/tmp/formprefsXXXXXX";
  std::string home = std::string(mkdtemp(pattern)) + "/";
  pl::SetEnvironment("HOME", home);
  ConnectGui();
  ConnectEditor();
  ConnectSources();
  ConnectFormDesigner();
  MessageBoxHook = [](const std::string&, const std::string&, int) { return 7; };   // No: nothing is saved
  bool ran = false;
  auto nextEvent = Services.NextEvent;
  Services.NextEvent = [&](bool wait) -> WindowEvent {
    if (wait && !ran) {
      ran = true;
      Settle(300);
      PreferencesReachTheDesigner();
      pl::Event close;
      close.kind = pl::EventKind::CloseWindow, close.window = WINDOW_Main;
      pl::PostEvent(close);
    }
    return nextEvent(wait);
  };
  EXPECT_EQ(RunIDE({"-p", home + "session.prefs"}), 0);
  EXPECT_TRUE(ran);
  std::filesystem::remove_all(home);
}

}  // namespace
