// The configuration windows and the Tools menu in the running IDE: a tool made with
// New in the editor window (its dependent fields, its checks), reordered, deactivated,
// stored by OK in the tools file and in the Tools menu, then run from its menu item
// on the active source, which is saved first; the IDE's environment stays its own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "commands.h"
#include "debugger/debugger.h"
#include "editor/editor.h"
#include "externaltools/toolswindows_private.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "preferences/preferences.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/sourcetabs.h"
#include "testing/gui_test_support.h"
#include "testing/ide_parts.h"
#include "tools/tools.h"

namespace {

std::vector<std::string> Messages;

void Post(pl::EventKind kind, int window, int number) {
  pl::Event event;
  event.kind = kind;
  event.window = window;
  if (kind == pl::EventKind::Menu) event.menuItem = number;
  else event.gadget = number;
  pl::PostEvent(event);
  Settle(100);
}
void Press(int window, int gadget) { Post(pl::EventKind::Gadget, window, gadget); }
void Changed(int gadget) { Press(WINDOW_EditTools, gadget); }

void FillTool(const std::string& command, const std::string& arguments, const std::string& name, int trigger) {
  pl::SetGadgetText(GADGET_EditTools_CommandLine, command);
  pl::SetGadgetText(GADGET_EditTools_Arguments, arguments);
  pl::SetGadgetText(GADGET_EditTools_MenuEntry, name);
  pl::SetGadgetState(GADGET_EditTools_Trigger, trigger);
  pl::SetGadgetState(GADGET_EditTools_WaitForQuit, 1);
  Changed(GADGET_EditTools_Trigger);
}

// A row dragged onto another; the toolkit selects the row under the drop first.
void DragRow(int from, int to) {
  pl::SetGadgetState(GADGET_AddTools_List, from);
  pl::Event start;
  start.kind = pl::EventKind::Gadget, start.window = WINDOW_AddTools, start.gadget = GADGET_AddTools_List;
  start.type = pl::GadgetDragStart;
  pl::PostEvent(start);
  Settle(100);
  pl::SetGadgetState(GADGET_AddTools_List, to);
  pl::Event drop;
  drop.kind = pl::EventKind::Drop, drop.window = WINDOW_AddTools, drop.gadget = GADGET_AddTools_List;
  pl::PostEvent(drop);
  Settle(100);
}

// New, Edit, Delete, Move up and Move Down: which are disabled.
std::vector<bool> DisabledListButtons() {
  std::vector<bool> disabled;
  for (int button : {GADGET_AddTools_New, GADGET_AddTools_Edit, GADGET_AddTools_Delete, GADGET_AddTools_Up, GADGET_AddTools_Down})
    disabled.push_back(pl::IsGadgetDisabled(button));
  return disabled;
}

std::string Row(int row, int column) { return pl::GetGadgetItemText(GADGET_AddTools_List, row, column); }

void CheckDependentFields() {
  pl::SetGadgetState(GADGET_EditTools_Shortcut, 0x2004A);
  pl::SetGadgetState(GADGET_EditTools_Trigger, TriggerBeforeCompile);
  Changed(GADGET_EditTools_Trigger);
  EXPECT_TRUE(pl::IsGadgetDisabled(GADGET_EditTools_Shortcut));
  EXPECT_EQ(pl::GetGadgetState(GADGET_EditTools_Shortcut), 0);
  EXPECT_FALSE(pl::IsGadgetDisabled(GADGET_EditTools_SourceSpecific));
  pl::SetGadgetState(GADGET_EditTools_Trigger, TriggerMenuOrShortcut);
  pl::SetGadgetState(GADGET_EditTools_WaitForQuit, 1);
  pl::SetGadgetText(GADGET_EditTools_Arguments, "%tempfile");
  Changed(GADGET_EditTools_Arguments);
  EXPECT_FALSE(pl::IsGadgetDisabled(GADGET_EditTools_Shortcut));
  EXPECT_TRUE(pl::IsGadgetDisabled(GADGET_EditTools_SourceSpecific));
  EXPECT_TRUE(pl::IsGadgetDisabled(GADGET_EditTools_Reload));  // the placeholder is looked for in upper case
  pl::SetGadgetText(GADGET_EditTools_Arguments, "%TEMPFILE");
  Changed(GADGET_EditTools_Arguments);
  EXPECT_FALSE(pl::IsGadgetDisabled(GADGET_EditTools_Reload));
  EXPECT_TRUE(pl::IsGadgetDisabled(GADGET_EditTools_ReloadNew));
}

bool IsNear(int value, int expected) { return std::abs(value - expected) <= 2; }

// Opened without a remembered place and a narrow remembered size, the window is
// widened for its column titles and stands centred over the main window at that
// final width, where the window manager shows it.
void CheckWidenedWindowIsCentred() {
  pl::ResizeWindow(WINDOW_Main, 100, 50, 1000, 800);
  ASSERT_TRUE(WaitUntil([] { return IsNear(pl::WindowX(WINDOW_Main), 100) && pl::WindowWidth(WINDOW_Main) == 1000; }, 5000));
  Prefs.AddTools = {-1, -1, 120, 300, 0};
  Commands.OpenAddToolsWindow();
  ASSERT_TRUE(pl::IsWindow(WINDOW_AddTools));
  Settle(300);  // the window's requests reach the X server
  ASSERT_EQ(pl::RunAndWait("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^" + pl::GetWindowTitle(WINDOW_AddTools) + "$"}, 10000,
                           nullptr, {}),
            0);
  int width = pl::WindowWidth(WINDOW_AddTools), height = pl::WindowHeight(WINDOW_AddTools);
  EXPECT_GT(width, 120);
  int x = 100 + (1000 - width) / 2, y = pl::WindowY(WINDOW_Main) + (pl::WindowHeight(WINDOW_Main) - height) / 2;
  EXPECT_TRUE(WaitUntil([&] { return IsNear(pl::WindowX(WINDOW_AddTools), x) && IsNear(pl::WindowY(WINDOW_AddTools), y); }, 5000))
      << "at " << pl::WindowX(WINDOW_AddTools) << "," << pl::WindowY(WINDOW_AddTools) << " (" << width << " x " << height << "), not " << x
      << "," << y;
  Press(WINDOW_AddTools, GADGET_AddTools_Cancel);
  ASSERT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_AddTools); }, 5000));
}

void MakeToolsInTheWindows(const std::string& home) {
  Commands.OpenAddToolsWindow();
  ASSERT_TRUE(pl::IsWindow(WINDOW_AddTools));
  // At its first width each column shows its whole title.
  for (int column = 0; column < 3; column++)
    EXPECT_GE(pl::GetGadgetColumnWidth(GADGET_AddTools_List, column), pl::GadgetColumnTitleWidth(GADGET_AddTools_List, column))
        << "column " << column << " of a list " << pl::GadgetWidth(GADGET_AddTools_List) << " wide";
  // Without a selected row only New can act.
  EXPECT_EQ(DisabledListButtons(), (std::vector<bool>{false, true, true, true, true}));
  Press(WINDOW_AddTools, GADGET_AddTools_New);
  ASSERT_TRUE(pl::IsWindow(WINDOW_EditTools));
  EXPECT_TRUE(pl::IsGadgetDisabled(GADGET_AddTools_OK));
  // A new tool is a menu tool: its trigger is chosen, its shortcut can be set, it takes no extensions.
  EXPECT_EQ(pl::GetGadgetState(GADGET_EditTools_Trigger), TriggerMenuOrShortcut);
  EXPECT_FALSE(pl::IsGadgetDisabled(GADGET_EditTools_Shortcut));
  EXPECT_TRUE(pl::IsGadgetDisabled(GADGET_EditTools_ConfigLine));
  EXPECT_EQ(pl::GetGadgetState(GADGET_EditTools_ReloadNew), 1);
  CheckDependentFields();
  pl::SetGadgetText(GADGET_EditTools_Arguments, "");
  Press(WINDOW_EditTools, GADGET_EditTools_Ok);  // no command
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0], "You have to specify a command to execute.");
  FillTool(home + "recorder.sh", "%FILE --word %WORD", "Record", TriggerMenuOrShortcut);
  Press(WINDOW_EditTools, GADGET_EditTools_Ok);
  ASSERT_FALSE(pl::IsWindow(WINDOW_EditTools));
  EXPECT_FALSE(pl::IsGadgetDisabled(GADGET_AddTools_OK));
  ASSERT_EQ(pl::CountGadgetItems(GADGET_AddTools_List), 1);
  EXPECT_EQ(Row(0, 0), "Record");
  EXPECT_EQ(Row(0, 1), "Menu Or Shortcut");
  EXPECT_EQ(Row(0, 2), home + "recorder.sh");

  Press(WINDOW_AddTools, GADGET_AddTools_New);
  FillTool("true", "", "  RECORD ", TriggerEditorStartup);
  Press(WINDOW_EditTools, GADGET_EditTools_Ok);  // the name is taken, in other letter case
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_EQ(Messages[1], "The name you specified is already used.");
  pl::SetGadgetText(GADGET_EditTools_MenuEntry, "Startup");
  Press(WINDOW_EditTools, GADGET_EditTools_Ok);
  ASSERT_EQ(pl::CountGadgetItems(GADGET_AddTools_List), 2);
  EXPECT_EQ(Row(1, 1), "Editor Startup");
  EXPECT_EQ(DisabledListButtons(), (std::vector<bool>{false, false, false, false, true})) << "the new last row is selected";

  pl::SetGadgetState(GADGET_AddTools_List, 1);
  Press(WINDOW_AddTools, GADGET_AddTools_Up);
  EXPECT_EQ(Row(0, 0), "Startup");
  EXPECT_EQ(pl::GetGadgetState(GADGET_AddTools_List), 0);
  EXPECT_EQ(DisabledListButtons(), (std::vector<bool>{false, false, false, true, false})) << "the first row is selected";
  Press(WINDOW_AddTools, GADGET_AddTools_Down);
  EXPECT_EQ(Row(1, 0), "Startup");
  DragRow(0, 1);
  EXPECT_EQ(Row(1, 0), "Record");
  EXPECT_EQ(pl::GetGadgetState(GADGET_AddTools_List), 1);
  DragRow(1, 0);
  EXPECT_EQ(Row(1, 0), "Startup");
  // The focus moving onto or off a button is no press: the tools stay and the window open.
  for (int button : {GADGET_AddTools_Delete, GADGET_AddTools_Up, GADGET_AddTools_Cancel})
    for (int type : {pl::GadgetFocus, pl::GadgetLostFocus}) {
      pl::Event focus;
      focus.kind = pl::EventKind::Gadget, focus.window = WINDOW_AddTools, focus.gadget = button, focus.type = type;
      pl::PostEvent(focus);
      Settle(100);
    }
  ASSERT_TRUE(pl::IsWindow(WINDOW_AddTools));
  ASSERT_EQ(pl::CountGadgetItems(GADGET_AddTools_List), 2);
  EXPECT_EQ(Row(1, 0), "Startup");
  pl::SetGadgetItemState(GADGET_AddTools_List, 1, 0);  // unchecked: deactivated
  Post(pl::EventKind::Menu, WINDOW_AddTools, GADGET_AddTools_OK);  // Return
  EXPECT_FALSE(pl::IsWindow(WINDOW_AddTools));
}

void RunScenario(const std::string& home) {
  ASSERT_NO_FATAL_FAILURE(CheckWidenedWindowIsCentred());
  MakeToolsInTheWindows(home);
  ASSERT_EQ(ExternalToolList.size(), 2u);
  EXPECT_EQ(ExternalToolList[1].Deactivate, 1);
  EXPECT_EQ(ReadToolsFile(home + "tools.prefs"), ExternalToolList);
  EXPECT_EQ(pl::GetMenuItemText(MainMenu, FirstToolMenuItem), "Record");
  EXPECT_EQ(pl::GetMenuItemText(MainMenu, FirstToolMenuItem + 1), "");

  // The tool runs on the active source, saved first with what the editor holds.
  SourceFile* main = FindSourceByFileName(home + "main.mw");
  ASSERT_TRUE(main);
  ChangeActiveSource(main);
  pl::sci::SetText(main->Editor, "counter = 2\n");
  pl::sci::GotoPos(main->Editor, 3);
  Post(pl::EventKind::Menu, WINDOW_Main, FirstToolMenuItem);
  std::string saved = pl::ReadFileBytes(home + "main.mw").value_or("");
  EXPECT_EQ(saved.substr(0, 12), "counter = 2\n");
  EXPECT_EQ(pl::ReadFileBytes(home + "recorder.sh.out").value_or(""), home + "main.mw\n--word\ncounter\n");
  EXPECT_FALSE(pl::HasEnvironment("TQ_TOOL_IDE"));
  EXPECT_FALSE(pl::IsGadgetDisabled(main->Editor));
}

TEST(ToolsWindows, ToolMadeStoredAndRunFromTheToolsMenu) {
  std::string home = NewHomeFolder("toolswindows");
  std::ofstream(home + "main.mw") << "a = 1\n";
  std::ofstream(home + "recorder.sh") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.out\"\n";
  chmod((home + "recorder.sh").c_str(), 0755);
  ConnectIdeParts({ConnectExternalTools});
  MessageBoxHook = [](const std::string&, const std::string& text, int) {
    Messages.push_back(text);
    return 7;
  };
  EXPECT_TRUE(RunIdeScenario({"-p", home + "session.prefs", "-a", home + "tools.prefs", home + "main.mw"}, [&] {
    RunScenario(home);
  }));
  std::filesystem::remove_all(home);
}

}  // namespace
