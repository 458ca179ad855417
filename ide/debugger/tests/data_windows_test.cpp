// The data windows in the running IDE under a display. A session with the
// stand-in program, started through the test hook, fills the variable window's
// tree (a structure opens on a double click), a watch added in the watch list
// window and then updated, and the history window's call stack with each
// frame's variables; the Kill ends the program. For the web view session the
// variable and history windows open empty and close cleanly, and there is no
// watch list window to show.
#include <gtest/gtest.h>

#include <filesystem>

#include "debugger/datawindows.h"
#include "debugger/debugger.h"
#include "mainwindow.h"
#include "platform/gui/app.h"
#include "platform/gui/events.h"
#include "editor/editor.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/clock.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "preferences.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/sources.h"
#include "testing/gui_test_support.h"
#include "testing/popup_test_support.h"

namespace {

// Set at the start of the test and used as a path prefix, so it has to end in a separator.
std::string Folder;

// WaitUntil drops the event it waits for between rounds, often the debugger's
// timer: the session's messages are taken on every round as well.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000) {
  // The messages are dispatched before the condition is checked, so it sees what they changed. The
  // condition runs once a round and should only look, not act.
  return WaitUntil(
      [&] {
        DispatchDebuggerCommands();
        return condition();
      },
      milliseconds);
}

std::string LastOutputLine(const RunningDebugger& debugger) {
  std::vector<std::string> lines = DebugOutputLines(debugger);
  return lines.empty() ? "" : lines.back();
}

// Joins the columns of each row with "|", as in "Global|a|41". An empty last column leaves the bar
// at the end: "Global|p.Point|".
std::vector<std::string> Items(int gadget) {
  std::vector<std::string> items;
  for (int i = 0; i < pl::CountGadgetItems(gadget); i++) {
    std::string line;
    for (int column = 0; column < pl::CountGadgetColumns(gadget); column++)
      line += (column ? "|" : "") + pl::GetGadgetItemText(gadget, i, column);
    items.push_back(line);
  }
  return items;
}

// Hands the event straight to the dispatcher without the mouse, so a gadget's selection has to be
// set beforehand where the handler depends on it.
void Click(int window, int gadget) {
  DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::Gadget, .Window = window, .Gadget = gadget});
}

void CloseWindowOf(int window) { DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::CloseWindow, .Window = window}); }

// Answers the range question of the view menu.
struct RangeHost : DebuggerHost {
  // Left empty, it stands for a cancelled question.
  std::string Answer;
  std::string AskInput(const std::string&, const std::string&, const std::string&) override { return Answer; }
};

// With the structure p expanded: its field and a plain value copied and put on
// the watch list from the popup menu; the global array refreshed in place; the
// view menu's range question cancelled, then answered. The values' menu is
// opened with a click of the real mouse, stays open after it, and takes the
// entry clicked.
void CheckVariablePopups(RunningDebugger& debugger) {
  // Expects the rows a, p, x and y in the global list, so row 2 is the field x. A failed ASSERT in
  // here returns to the caller, which carries on with its own checks.
  DebuggerWindowGadgets& g = *DataWindowGadgets(debugger);
  int window = debugger.Windows[VariableSlot], globals = g.GlobalVariables->Gadget;
  // Returns an AssertionResult so that a failure says which step went wrong: the row not shown,
  // the menu not staying open, or the entry not clickable.
  auto popup = [&](int gadget, int item, int menu, int entry) -> ::testing::AssertionResult {
    int x = 0, y = 0;
    if (!ItemClickPoint(gadget, item, x, y)) return ::testing::AssertionFailure() << "item " << item << " is not shown";
    if (!ClickOpensPopup(x, y, 3, menu, true))
      return ::testing::AssertionFailure() << "menu " << menu << " did not stay open after a click at " << x << "," << y;
    if (!ChoosePopupEntry(menu, entry)) return ::testing::AssertionFailure() << "entry " << entry << " could not be clicked";
    return ::testing::AssertionSuccess();
  };
  ASSERT_TRUE(popup(globals, 0, VariableValueMenu, 3));
  EXPECT_TRUE(WaitFor([] { return pl::GetClipboardText() == "a = 41"; })) << pl::GetClipboardText();
  ASSERT_TRUE(popup(globals, 2, VariableValueMenu, 3));
  EXPECT_TRUE(WaitFor([] { return pl::GetClipboardText() == "p\\x = 3"; })) << "a field is named through its structure";

  int arrays = g.GlobalArrays;
  ASSERT_TRUE(WaitFor([&] { return Items(arrays) == std::vector<std::string>{"Global|arr(1)"}; })) << ::testing::PrintToString(Items(arrays));
  pl::SetGadgetState(arrays, 0);
  UpdateDebuggerWindowsState(debugger);
  EXPECT_TRUE(WaitFor([&] { return Items(arrays) == std::vector<std::string>{"Global|arr(2)"}; })) << ::testing::PrintToString(Items(arrays));
  EXPECT_EQ(pl::GetGadgetState(arrays), 0) << "refreshed in place, the selection kept";
  ASSERT_TRUE(popup(globals, 2, VariableValueMenu, 2));  // the watch shows up with the watch list's own check below

  // The view menu as the program's side sees it: the question cancelled, then answered.
  auto popupOn = [&](int gadget, int item) {
    // The right click event carries no row, so the row is selected first.
    pl::SetGadgetState(gadget, item);
    DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::Gadget, .Window = window, .Gadget = gadget, .Type = pl::GadgetRightClick});
  };
  auto choose = [&](int item) { DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::Menu, .Window = window, .MenuItem = item}); };
  RangeHost host;
  // The IDE's host is put back before this function returns, because the replacement lives on its
  // stack. Only EXPECT is used in between: an ASSERT would return early and leave a pointer to a
  // dead object.
  DebuggerHost* ide = DebugHost;
  SetDebuggerHost(&host);
  popupOn(arrays, 0);
  choose(6);  // the question cancelled: nothing is asked of the program
  EXPECT_TRUE(pl::GetGadgetState(g.ViewerAllItems) && pl::IsGadgetDisabled(g.ViewerRangeText));
  // Exactly one output line must exist after this choice, which also proves that the cancelled
  // question sent nothing. The first number in the request follows the option: 1 for the non-zero
  // items, 2 for a range.
  choose(5);
  EXPECT_TRUE(WaitFor([&] { return DebugOutputLines(debugger).size() == 1 && DebugOutputLines(debugger)[0] == "view arr() 1 1"; }))
      << ::testing::PrintToString(DebugOutputLines(debugger));
  EXPECT_TRUE(pl::GetGadgetState(g.ViewerNonZeroItems));
  host.Answer = "1-3";
  choose(6);
  SetDebuggerHost(ide);
  EXPECT_TRUE(WaitFor([&] { return LastOutputLine(debugger) == "view arr() 2 1 1-3"; }));
  EXPECT_TRUE(pl::GetGadgetState(g.ViewerRange) && !pl::IsGadgetDisabled(g.ViewerRangeText));
  EXPECT_EQ(pl::GetGadgetText(g.ViewerRangeText), "1-3");
  // Selects the structure's row again, as the caller's next double click is meant to fold it.
  pl::SetGadgetState(globals, 1);
}

// The word under the resting mouse, or the selection around it, goes to the program.
void CheckEvaluationRequests(RunningDebugger& debugger, SourceFile& main) {
  int editor = main.Editor;
  // Position 0 is the "a" of the first line. The number at the end of the request matches the line
  // counted from zero: 0 here, 2 for the selection below.
  DebuggerEvaluateAtMouse(0);
  EXPECT_TRUE(WaitFor([&] { return LastOutputLine(debugger) == "eval a 0"; })) << LastOutputLine(debugger);
  // Two spaces, "i", a space, "=" and a space make six characters before the "n". The selection
  // covers five, and the mouse position start + 2 falls on the "+" inside it, so the whole
  // selection is sent and not a single word.
  intptr_t start = pl::sci::PositionFromLine(editor, 2) + 6;  // "n + 1" in "  i = n + 1"
  pl::sci::SetSelection(editor, start, start + 5);
  DebuggerEvaluateAtMouse(start + 2);
  EXPECT_TRUE(WaitFor([&] { return LastOutputLine(debugger) == "eval n + 1 2"; })) << LastOutputLine(debugger);
  pl::sci::SetSelection(editor, 0, 0);

  int output = debugger.Windows[DebugOutputSlot], status = debugger.DebugOutputStatusBar;
  auto evaluate = [&](const std::string& input) {
    pl::SetGadgetText(debugger.DebugInputField, input);
    Click(output, debugger.DebugDisplayButton);
  };
  ASSERT_FALSE(pl::IsGadgetDisabled(debugger.DebugInputField)) << "a program of its own evaluates what is typed";
  // The spaces around the name are trimmed before it is sent and remembered.
  evaluate(" b ");
  EXPECT_TRUE(WaitFor([&] { return LastOutputLine(debugger) == "is b"; })) << LastOutputLine(debugger);
  EXPECT_EQ(pl::GetGadgetItemText(debugger.DebugInputField, 0), "b") << "remembered first";
  EXPECT_EQ(pl::GetGadgetText(debugger.DebugInputField), "");
  evaluate("bad");
  EXPECT_TRUE(WaitFor([&] { return pl::GetStatusBarText(status, 0) == "Error: Variable not found: bad"; }));
  EXPECT_EQ(pl::GetGadgetText(debugger.DebugInputField), "bad") << "kept for correcting it";
  // The input is split at the "=" with the spaces kept: the name is "x " and the value " 5". That
  // is why the message has a space inside its quotes and the remembered entry ends in one.
  evaluate("Set x = 5");
  EXPECT_TRUE(WaitFor([&] { return pl::GetStatusBarText(status, 0) == "Variable set to: \" 5\""; })) << pl::GetStatusBarText(status, 0);
  EXPECT_EQ(LastOutputLine(debugger), "is b") << "a variable set writes no line";
}

void CheckChannelSession() {
  std::string standin = std::string(STANDIN_PROGRAM);
  RunningDebugger* debugger = StartChannelDebugger(standin, {Folder + "main.mw"}, true);
  ASSERT_TRUE(debugger) << "the stand-in never connected";
  // Kept apart because the session object must not be used after the Kill; the number can still be
  // looked up.
  int64_t id = debugger->ID;
  SourceFile* main = ActiveSource;
  ASSERT_TRUE(main && main->FileName == Folder + "main.mw");
  // Ties the session to the source, which is where its watches and evaluated expressions are kept
  // for the next one.
  debugger->TargetId = main->ID;  // what the run command gives a session of its own
  ASSERT_TRUE(debugger->Windows[WatchListSlot]) << "the session has its watch list, hidden";
  EXPECT_FALSE(pl::IsWindowVisible(debugger->Windows[WatchListSlot]));
  ASSERT_TRUE(WaitFor([&] { return debugger->State == 7 && debugger->ProcedureTable.size() == 2; }))
      << "the start, the procedures and the stop arrive through timer 3";
  EXPECT_TRUE(debugger->Is64Bit);

  OpenVariableWindow(*debugger);
  // This reference belongs to the session, so it is used only up to the Kill below.
  DebuggerWindowGadgets& g = *DataWindowGadgets(*debugger);
  int globals = g.GlobalVariables->Gadget;
  ASSERT_TRUE(WaitFor([&] { return Items(globals).size() == 2 && Items(globals)[0] == "Global|a|41"; }))
      << ::testing::PrintToString(Items(globals));
  EXPECT_EQ(Items(globals)[1], "Global|p.Point|") << "the structure is one collapsed row";
  EXPECT_TRUE(WaitFor([&] { return Items(g.LocalVariables->Gadget) == std::vector<std::string>{"Local|i|2"}; }));
  // The double click acts on the selected row, so the structure is selected first.
  pl::SetGadgetState(globals, 1);
  DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::Gadget, .Window = debugger->Windows[VariableSlot], .Gadget = globals,
                                  .Type = pl::GadgetLeftDoubleClick});
  EXPECT_EQ(Items(globals), (std::vector<std::string>{"Global|a|41", "Global|p.Point|", "Global|   x|3", "Global|   y|-4"}));
  CheckVariablePopups(*debugger);
  DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::Gadget, .Window = debugger->Windows[VariableSlot], .Gadget = globals,
                                  .Type = pl::GadgetLeftDoubleClick});
  EXPECT_EQ(Items(globals).size(), 2u) << "a second double click folds the fields away";

  pl::SetGadgetText(g.ViewerName, " pts ");
  // Emptied so that the six rows awaited below can only come from this request.
  pl::ClearGadgetItems(g.ViewerList->Gadget);
  Click(debugger->Windows[VariableSlot], g.ViewerDisplayButton);
  EXPECT_TRUE(WaitFor([&] { return LastOutputLine(*debugger) == "view pts() 2 0 1-3"; }))
      << "the typed name with its \"()\" and the range chosen last";
  ASSERT_TRUE(WaitFor([&] { return pl::CountGadgetItems(g.ViewerList->Gadget) == 6; }))
      << "a list of structures, each element shown with its fields: " << ::testing::PrintToString(Items(g.ViewerList->Gadget));
  // Each element takes three rows, its name and the fields x and y. Rows 0 to 2 are the first
  // element, so row 3 is the name of the second and row 5 its y.
  EXPECT_EQ(Items(g.ViewerList->Gadget)[3], "pts(:1:)|");
  EXPECT_EQ(Items(g.ViewerList->Gadget)[5], "   y|4");
  EXPECT_EQ(pl::GetGadgetState(g.VariablePanel), 4);

  OpenWatchListWindow(*debugger);
  int watchWindow = debugger->Windows[WatchListSlot];
  EXPECT_TRUE(pl::IsWindowVisible(watchWindow));
  // One entry comes ahead of the two procedures, which puts Gfx::Draw() at index 2.
  EXPECT_EQ(pl::CountGadgetItems(g.WatchProcedureBox), 3);
  EXPECT_EQ(pl::GetGadgetItemText(g.WatchProcedureBox, 2), "Gfx::Draw()");
  pl::SetGadgetText(g.WatchVariableField, "a");
  Click(watchWindow, g.WatchAdd);
  EXPECT_EQ(pl::GetGadgetText(g.WatchVariableField), "");
  // The first row is the watch added from the popup menu earlier, so this check depends on that
  // one having worked. The empty second column is that of a global variable, and 42 instead of the
  // 41 seen before shows that the update arrived.
  ASSERT_TRUE(WaitFor([&] { return Items(g.WatchList->Gadget) == std::vector<std::string>{"Global||p\\x|43", "Global||a|42"}; }))
      << "the watch shows the program's value, then its update: " << ::testing::PrintToString(Items(g.WatchList->Gadget));

  OpenDebuggerHistoryWindow(*debugger);
  // Waits for the variables of the second frame too, so the checks below don't run on a
  // half-filled window.
  ASSERT_TRUE(WaitFor([&] { return g.Frames.size() == 2 && pl::CountGadgetItems(g.Frames[1].VariableList->Gadget) == 1; }))
      << "the call stack with each frame's variables";
  EXPECT_EQ(pl::GetGadgetText(g.Frames[0].LineText), "Line: 2");
  EXPECT_EQ(pl::GetGadgetText(g.Frames[0].ProcedureText), "Calc(1)");
  EXPECT_EQ(pl::GetGadgetText(g.Frames[1].ProcedureText), "Main");
  EXPECT_EQ(Items(g.Frames[1].VariableList->Gadget), (std::vector<std::string>{"Local|i|11"}));
  EXPECT_EQ(pl::GetGadgetText(g.PositionLine), "Line: 5");
  EXPECT_TRUE(WaitFor([&] { return Items(g.StatisticsList) == std::vector<std::string>{"Calc()|3", "Gfx::Draw()|1"}; }))
      << ::testing::PrintToString(Items(g.StatisticsList));

  CheckEvaluationRequests(*debugger, *main);

  // Read before the Kill, after which the session can no longer be asked for it.
  int pid = debugger->Program->Pid();
  KillDebuggedProgram(debugger);
  EXPECT_EQ(FindDebuggerById(id), nullptr);
  EXPECT_FALSE(pl::ProcessExists(pid)) << "the Kill ends the program";
  EXPECT_EQ(main->Watchlist, "p\\x;a") << "the watches stay with the source";
  // The newest expression comes first, and "bad" is missing because its evaluation failed.
  EXPECT_EQ(main->DebugOutputHistory, (std::vector<std::string>{"x ", "b"})) << "and the expressions evaluated";

  // A second session on the same source shows that the watches and expressions are loaded back in
  // the order they were stored.
  debugger = StartChannelDebugger(standin, {Folder + "main.mw"}, true);
  ASSERT_TRUE(debugger);
  debugger->TargetId = main->ID;
  DebuggerWindowGadgets& next = *DataWindowGadgets(*debugger);
  EXPECT_TRUE(WaitFor([&] { return pl::CountGadgetItems(next.WatchList->Gadget) == 2; }))
      << "the next session starts with them";
  EXPECT_EQ(pl::GetGadgetItemText(next.WatchList->Gadget, 0, 2), "p\\x");
  EXPECT_EQ(pl::GetGadgetItemText(next.WatchList->Gadget, 1, 2), "a");
  EXPECT_EQ(pl::CountGadgetItems(debugger->DebugInputField), 2);
  EXPECT_EQ(pl::GetGadgetItemText(debugger->DebugInputField, 0), "x ");
  KillDebuggedProgram(debugger);
}

void CheckWebSession() {
  RunningDebugger& web = CreateWebViewDebugger();
  // Set before the window opens, since the position is taken from the settings then. The check
  // further down wants the window left of 5000.
  DebuggerSetting("HistoryWindowX") = 30000, DebuggerSetting("HistoryWindowWidth") = 500;  // left on a screen no longer there
  OpenVariableWindow(web);
  OpenDebuggerHistoryWindow(web);
  int variables = web.Windows[VariableSlot], history = web.Windows[HistorySlot];
  ASSERT_TRUE(variables && history);
  EXPECT_TRUE(pl::IsWindowVisible(variables) && pl::IsWindowVisible(history));
  DebuggerWindowGadgets& g = *DataWindowGadgets(web);
  FlushEvents();
  EXPECT_EQ(pl::CountGadgetItems(g.GlobalVariables->Gadget), 0);
  EXPECT_TRUE(g.Frames.empty());
  EXPECT_EQ(pl::CountGadgetItems(g.StatisticsList), 0);
  EXPECT_EQ(pl::GetGadgetText(g.PositionCaption), "Current Code position");
  // A program that only reports is asked nothing.
  for (int button : {g.VariableUpdateButton, g.ArrayUpdateButton, g.ListUpdateButton, g.MapUpdateButton, g.ViewerDisplayButton,
                     g.HistoryUpdateButton, g.StatisticsReset, g.StatisticsResetAll, g.StatisticsUpdate})
    EXPECT_TRUE(pl::IsGadgetDisabled(button)) << button;
  EXPECT_TRUE(WaitFor([&] { return pl::GadgetWidth(g.GlobalVariables->Gadget) > 100; }, 5000)) << "laid out";
  EXPECT_TRUE(WaitFor([&] { return pl::WindowX(history) < 5000; }, 5000)) << "moved back onto the desktop";
  // Wrong texts are planted first, so the right ones afterwards can only come from the refresh.
  pl::SetGadgetItemText(g.VariablePanel, 0, "stale");
  pl::SetGadgetText(g.HistoryUpdateButton, "stale");
  RefreshAllDebuggerWindows();
  EXPECT_EQ(pl::GetGadgetItemText(g.VariablePanel, 0), "Variables") << "texts again after a preferences change";
  EXPECT_EQ(pl::GetGadgetText(g.HistoryUpdateButton), "Update");
  OpenWatchListWindow(web);
  EXPECT_EQ(web.Windows[WatchListSlot], 0) << "the web view session has no watch list window";
  // The window numbers were copied above, so they can still be tested once the windows are closed.
  CloseWindowOf(variables);
  CloseWindowOf(history);
  EXPECT_FALSE(pl::IsWindow(variables) || pl::IsWindow(history));
  EXPECT_EQ(WebViewDebugger, &web) << "closing its windows keeps the running session";
  EndDebugger(&web);
}

TEST(DataWindows, ChannelSessionAndWebSession) {
  Folder = NewHomeFolder("datawindows");
  // The checks count on this text: "a" at position 0, and "  i = n + 1" as the third line with its
  // indentation.
  ASSERT_TRUE(pl::WriteFileBytes(Folder + "main.mw", "a = 41\nProcedure Calc(n)\n  i = n + 1\nEndProcedure\nCalc(1)\n"));
  ConnectGui();
  ConnectDebugger();
  ConnectEditor();
  ConnectSources();
  // Both sessions share one run of the IDE. An ASSERT that fails in the first check leaves only
  // that function, so the web session is still checked.
  EXPECT_TRUE(RunIdeScenario({"-p", Folder + "session.prefs", Folder + "main.mw"}, [&] {
    CheckChannelSession();
    CheckWebSession();
  }));
  // With an error code passed in, a folder that can't be removed doesn't throw and so doesn't fail
  // the test.
  std::error_code ignored;
  std::filesystem::remove_all(Folder, ignored);
}

}  // namespace
