// The diff and history windows in the running IDE under a display, on a fresh
// home: a source opened from the command line is edited with real keys and
// compared with its file (View changes), which a reload, a save or a Save As
// of the source compares again, two files and two directories are
// compared through the compare dialog, and the history window finds the file's
// versions by session and by file. States are read back from the gadgets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "diff/diff_private.h"
#include "editor/editor.h"
#include "history/history.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/process.h"
#include "preferences.h"
#include "services/services.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/sourcetabs.h"
#include "testing/gui_test_support.h"

namespace {

std::string Home;
std::vector<std::string> Messages;  // every message box, answered No

void Keys(const std::vector<std::string>& arguments) {
  pl::RunAndWait("xdotool", arguments, 10000, nullptr, {});
  Settle(300);
}

void Command(int window, int item) {
  WindowEvent event;
  event.Kind = WindowEventKind::Menu;
  event.Window = window;
  event.MenuItem = item;
  DispatchWindowEvent(event);
  Settle(200);
}

void Click(int window, int gadget, int type = pl::GadgetLeftClick) {
  WindowEvent event;
  event.Kind = WindowEventKind::Gadget;
  event.Window = window;
  event.Gadget = gadget;
  event.Type = type;
  DispatchWindowEvent(event);
  Settle(200);
}

// A view's lines by marker: '=' none, '.' filler, '+' inserted, '-' deleted, '~' changed,
// '*' after the first line of a difference; "," between lines.
std::string ViewLines(int view) {
  std::string out;
  intptr_t lines = pl::sci::GetLineCount(view);
  for (intptr_t line = 0; line < lines; line++) {
    int markers = pl::sci::MarkerGet(view, line);
    if (line == lines - 1 && markers == 0 && pl::sci::GetLine(view, line).empty()) break;  // after the last line end
    char kind = '=';
    for (int marker = 0; marker <= 4; marker++)
      if (markers & (1 << marker)) kind = ".=+-~"[marker];
    out += (line ? "," : "") + std::string(1, kind) + (markers & (1 << DiffNavigationMarker) ? "*" : "");
  }
  return out;
}

intptr_t CaretLine(int view) { return pl::sci::LineFromPosition(view, pl::sci::GetCurrentPos(view)); }

void Write(const std::string& name, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(Home + name).parent_path());
  std::ofstream(Home + name, std::ios::binary) << text;
}

constexpr const char* Original = "Procedure A()\n  x = 1\nEndProcedure\ny = 2\nz = 3";
constexpr const char* Edited = "Procedure A()\n  x = 10\nEndProcedure\ny = 2\nz = 34";

// View changes: the file on disk on the left, the edited text on the right.
void CheckViewChanges() {
  ASSERT_NE(ActiveSource, nullptr);
  SourceFile& source = *ActiveSource;
  int editor = source.Editor;
  FocusSourceEditor(source);
  Settle(300);
  for (intptr_t line : {1, 4}) {
    pl::sci::GotoPos(editor, pl::sci::GetLineEndPosition(editor, line));
    Keys({"type", "--delay", "30", line == 1 ? "0" : "4"});
  }
  ASSERT_EQ(GetSourceText(source), Edited);

  Command(WINDOW_Main, 8);
  ASSERT_TRUE(pl::IsWindow(WINDOW_Diff));
  EXPECT_EQ(pl::GetGadgetText(GADGET_Diff_Title1), Home + "a.mw");
  EXPECT_EQ(pl::GetGadgetText(GADGET_Diff_Title2), Home + "a.mw  (currently edited version)");
  EXPECT_EQ(ViewLines(GADGET_Diff_File1), "=,~*,=,=,~*");
  EXPECT_EQ(ViewLines(GADGET_Diff_File2), "=,~*,=,=,~*");
  EXPECT_EQ(pl::sci::GetText(GADGET_Diff_File2), Edited);

  // Next and previous difference from the toolbar; the other view follows.
  pl::SetActiveGadget(GADGET_Diff_File1);
  Settle(100);
  EXPECT_EQ(CaretLine(GADGET_Diff_File1), 1);
  Command(WINDOW_Diff, DiffNext);
  EXPECT_EQ(CaretLine(GADGET_Diff_File1), 4);
  EXPECT_EQ(CaretLine(GADGET_Diff_File2), 4);
  Command(WINDOW_Diff, DiffNext);  // no further difference: the caret stays
  EXPECT_EQ(CaretLine(GADGET_Diff_File1), 4);
  Command(WINDOW_Diff, DiffPrevious);
  EXPECT_EQ(CaretLine(GADGET_Diff_File1), 1);
  // Zooming one view zooms the other.
  pl::sci::SetZoom(GADGET_Diff_File1, 3);
  Settle(300);
  EXPECT_EQ(pl::sci::GetZoom(GADGET_Diff_File2), 3);
  pl::sci::SetZoom(GADGET_Diff_File1, 0);
  // Swap puts the edited text on the left, with the titles.
  Command(WINDOW_Diff, DiffSwap);
  EXPECT_EQ(pl::sci::GetText(GADGET_Diff_File1), Edited);
  EXPECT_EQ(pl::GetGadgetText(GADGET_Diff_Title2), Home + "a.mw");
  Command(WINDOW_Diff, DiffSwap);
}

void OpenCompareDialog() {
  Command(WINDOW_Main, 96);
  ASSERT_TRUE(pl::IsWindow(WINDOW_DiffDialog));
}

void CheckTwoFiles() {
  Write("b1.mw", "a\nb\nc\n");
  Write("b2.mw", "a\nc\nd\n");
  Write("binary.dat", std::string(20, '\0'));
  OpenCompareDialog();
  pl::SetGadgetText(GADGET_DiffDialog_File1, Home + "b1.mw");
  pl::SetGadgetText(GADGET_DiffDialog_File2, "");
  Click(WINDOW_DiffDialog, GADGET_DiffDialog_CompareFiles);
  ASSERT_FALSE(Messages.empty());
  EXPECT_EQ(Messages.back(), "All fields must be filled out.");
  // The focus the box hands back to Compare, or moving onto or off a button, presses nothing.
  size_t shown = Messages.size();
  for (int button : {GADGET_DiffDialog_CompareFiles, GADGET_DiffDialog_Cancel})
    for (int type : {pl::GadgetFocus, pl::GadgetLostFocus}) Click(WINDOW_DiffDialog, button, type);
  EXPECT_EQ(Messages.size(), shown);
  ASSERT_TRUE(pl::IsWindow(WINDOW_DiffDialog));
  pl::SetGadgetText(GADGET_DiffDialog_File2, Home + "binary.dat");
  Click(WINDOW_DiffDialog, GADGET_DiffDialog_CompareFiles);
  EXPECT_NE(Messages.back().find("is a binary file"), std::string::npos) << Messages.back();
  EXPECT_TRUE(pl::IsWindow(WINDOW_DiffDialog));  // refused: the dialog stays, the window keeps its comparison
  EXPECT_EQ(pl::GetGadgetText(GADGET_Diff_Title1), Home + "a.mw");

  // A file over 3 MB is asked about once; No (the hook's answer) compares nothing.
  Write("large.mw", std::string(3 * 1048576 + 600000, 'x'));
  size_t asked = Messages.size();
  pl::SetGadgetText(GADGET_DiffDialog_File2, Home + "large.mw");
  Click(WINDOW_DiffDialog, GADGET_DiffDialog_CompareFiles);
  ASSERT_EQ(Messages.size(), asked + 1);
  EXPECT_EQ(Messages.back().substr(0, 40), "Warning! This file is very large. (3.6 M");
  EXPECT_EQ(pl::GetGadgetText(GADGET_Diff_Title1), Home + "a.mw");

  pl::SetGadgetText(GADGET_DiffDialog_File2, Home + "b2.mw");
  Click(WINDOW_DiffDialog, GADGET_DiffDialog_CompareFiles);
  EXPECT_FALSE(pl::IsWindow(WINDOW_DiffDialog));
  EXPECT_EQ(pl::GetGadgetText(GADGET_Diff_Title1), Home + "b1.mw");
  EXPECT_EQ(ViewLines(GADGET_Diff_File1), "=,-*,=,.*");
  EXPECT_EQ(ViewLines(GADGET_Diff_File2), "=,.*,=,+*");
  // The dialog remembers the files it compared.
  OpenCompareDialog();
  EXPECT_EQ(pl::GetGadgetText(GADGET_DiffDialog_File2), Home + "b2.mw");
  Click(WINDOW_DiffDialog, GADGET_DiffDialog_Cancel);
}

void CheckDirectories() {
  Write("one/same.mw", "s");
  Write("two/same.mw", "s");
  Write("one/mod.mw", "abc\n");
  Write("two/mod.mw", "abd\n");
  Write("one/gone.mw", "g");
  Write("two/new.mw", "n");
  Write("two/other.txt", "t");
  OpenCompareDialog();
  pl::SetGadgetText(GADGET_DiffDialog_Directory1, Home + "one");
  pl::SetGadgetText(GADGET_DiffDialog_Directory2, Home + "two");
  pl::SetGadgetText(GADGET_DiffDialog_Pattern, "*.mw");
  Click(WINDOW_DiffDialog, GADGET_DiffDialog_CompareDirectories);
  EXPECT_FALSE(pl::IsWindow(WINDOW_DiffDialog));
  ASSERT_TRUE(pl::IsGadget(GADGET_Diff_Files));
  EXPECT_TRUE(pl::IsGadgetHidden(GADGET_Diff_Splitter));
  auto rows = [] {
    std::string out;
    for (int row = 0; row < pl::CountGadgetItems(GADGET_Diff_Files); row++)
      out += (row ? "," : "") + pl::GetGadgetItemText(GADGET_Diff_Files, row, 0) + "=" +
             pl::GetGadgetItemText(GADGET_Diff_Files, row, 1);
    return out;
  };
  EXPECT_EQ(rows(), "gone.mw=Only in (1),mod.mw=Modified,new.mw=Only in (2),same.mw=Unchanged");
  EXPECT_EQ(pl::GetGadgetState(GADGET_Diff_Files), 0);  // the first difference is selected
  EXPECT_EQ(pl::GetGadgetText(GADGET_Diff_FileTitle), "Directory 1: " + Home + "one/\nDirectory 2: " + Home + "two/");
  // Laid out once the comparison is shown, not while the title was hidden: both lines fit above the list.
  int needWidth = 0, needHeight = 0;
  pl::GadgetRequiredSize(GADGET_Diff_FileTitle, needWidth, needHeight);
  EXPECT_GE(pl::GadgetHeight(GADGET_Diff_FileTitle), needHeight) << "the directory title is cut";
  EXPECT_GE(pl::GadgetY(GADGET_Diff_Files), pl::GadgetY(GADGET_Diff_FileTitle) + needHeight) << "the list covers the title";
  // A row only on one side opens nothing; a modified one opens its pair below the list.
  Click(WINDOW_Diff, GADGET_Diff_Files, pl::GadgetLeftDoubleClick);
  EXPECT_EQ(DiffState.Mode, DiffWindowMode::ListOnly);
  pl::SetGadgetState(GADGET_Diff_Files, 1);
  Click(WINDOW_Diff, GADGET_Diff_Files, pl::GadgetLeftDoubleClick);
  EXPECT_EQ(DiffState.Mode, DiffWindowMode::ListAndViews);
  EXPECT_FALSE(pl::IsGadgetHidden(GADGET_Diff_Splitter));
  EXPECT_EQ(ViewLines(GADGET_Diff_File1), "~*");
  EXPECT_EQ(pl::GetGadgetText(GADGET_Diff_Title2), Home + "two/mod.mw");
  // Swap exchanges the sides' names in the list and the title.
  Command(WINDOW_Diff, DiffSwap);
  EXPECT_EQ(rows(), "gone.mw=Only in (2),mod.mw=Modified,new.mw=Only in (1),same.mw=Unchanged");
  EXPECT_EQ(pl::GetGadgetText(GADGET_Diff_FileTitle), "Directory 1: " + Home + "two/\nDirectory 2: " + Home + "one/");
  Command(WINDOW_Diff, DiffHideFiles);
  EXPECT_EQ(DiffState.Mode, DiffWindowMode::ListOnly);
  EXPECT_EQ(pl::CountGadgetItems(GADGET_Diff_Files), 4);
}

std::string SelectAndShow(int window, int gadget, int row) {
  pl::SetGadgetState(gadget, row);
  Click(window, gadget, pl::GadgetChange);
  return pl::sci::GetText(GADGET_History_Source);
}

void CheckHistory() {
  ASSERT_EQ(SaveActiveSource(), 1);
  Command(WINDOW_Main, 16);
  ASSERT_TRUE(pl::IsWindow(WINDOW_EditHistory));
  EXPECT_TRUE(IsSessionProcessRunning(ProcessIdText()));  // this IDE counts as running
  // By session: this run's tree holds a.mw with its Open and its Save.
  EXPECT_EQ(pl::GetGadgetText(GADGET_History_SessionCombo), "Current Session");
  int tree = GADGET_History_SessionTree;
  int fileNode = -1;
  for (int item = 0; item < pl::CountGadgetItems(tree); item++)
    if (pl::GetGadgetItemText(tree, item) == "a.mw") fileNode = item;
  ASSERT_GE(fileNode, 0);
  EXPECT_EQ(pl::GetGadgetItemData(tree, fileNode), -1);
  EXPECT_EQ(SelectAndShow(WINDOW_EditHistory, tree, fileNode + 1), Original);
  EXPECT_EQ(SelectAndShow(WINDOW_EditHistory, tree, fileNode + 2), Edited);
  // By file: the same versions across sessions, the latest selected.
  int combo = GADGET_History_FileCombo, list = GADGET_History_FileList;
  int fileItem = -1;
  for (int item = 0; item < pl::CountGadgetItems(combo); item++)
    if (pl::GetGadgetItemText(combo, item) == "a.mw") fileItem = item;
  ASSERT_GE(fileItem, 0);
  pl::SetGadgetState(combo, fileItem);
  Click(WINDOW_EditHistory, combo, pl::GadgetChange);
  ASSERT_EQ(pl::CountGadgetItems(list), 2);
  EXPECT_EQ(pl::GetGadgetState(list), 1);
  EXPECT_EQ(SelectAndShow(WINDOW_EditHistory, list, 1), Edited);
  EXPECT_EQ(SelectAndShow(WINDOW_EditHistory, list, 0), Original);
  // The focus moving onto or off the combos and lists refills nothing: the rows chosen stay.
  pl::SetGadgetState(tree, fileNode + 1);
  pl::SetActiveWindow(WINDOW_EditHistory);
  for (int gadget : {GADGET_History_SessionCombo, tree}) {
    pl::SetActiveGadget(gadget);
    Settle(200);
  }
  for (int gadget : {GADGET_History_SessionCombo, tree, combo, list})
    for (int type : {pl::GadgetFocus, pl::GadgetLostFocus}) Click(WINDOW_EditHistory, gadget, type);
  EXPECT_EQ(pl::GetGadgetState(tree), fileNode + 1);
  EXPECT_EQ(pl::GetGadgetState(list), 0);
  EXPECT_EQ(pl::sci::GetText(GADGET_History_Source), Original);
  // Opening it again lists the session once.
  Command(WINDOW_Main, 16);
  EXPECT_EQ(pl::CountGadgetItems(GADGET_History_SessionCombo), 1);
}

// The session combo keeps inside its pane, arrow and all, when the chosen
// session's text is wider than the pane: at the first splitter position and after a move.
void CheckHistoryComboFitsItsPane() {
  ASSERT_TRUE(pl::IsWindow(WINDOW_EditHistory));
  pl::AddGadgetItem(GADGET_History_SessionCombo, -1,
                    "28.12.2026 09:15:00 (1:15 hours) - someone else on another machine - 0.9 (a much older build)");
  pl::SetGadgetState(GADGET_History_SessionCombo, pl::CountGadgetItems(GADGET_History_SessionCombo) - 1);
  for (int position : {300, 180, 300}) {
    pl::SetGadgetState(GADGET_History_Splitter, position);
    Click(WINDOW_EditHistory, GADGET_History_Splitter, pl::GadgetChange);
    int width = pl::GetGadgetAttribute(GADGET_History_Panel, pl::PanelItemWidth);
    int height = pl::GetGadgetAttribute(GADGET_History_Panel, pl::PanelItemHeight);
    ASSERT_GT(width, 0);
    for (const std::string& fault :
         GadgetLayoutFaults({GADGET_History_SessionCombo, GADGET_History_SessionTree}, width, height))
      ADD_FAILURE() << "splitter at " << position << ": " << fault;
  }
}

bool IsPlacedAt(int window, int x, int y) { return std::abs(pl::WindowX(window) - x) <= 2 && std::abs(pl::WindowY(window) - y) <= 2; }

// Where the history window opens over a main window larger than it: centred over
// it without a remembered place, at a remembered place, and on the desktop when
// the remembered place lies off every desktop. The window manager keeps it there.
void CheckHistoryWindowPlace() {
  auto close = [] {
    pl::Event event;
    event.kind = pl::EventKind::CloseWindow, event.window = WINDOW_EditHistory;
    pl::PostEvent(event);
    ASSERT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_EditHistory); }, 5000));
  };
  ASSERT_NO_FATAL_FAILURE(close());
  pl::ResizeWindow(WINDOW_Main, 100, 50, 1000, 800);
  ASSERT_TRUE(WaitUntil([] { return IsPlacedAt(WINDOW_Main, 100, 50) && pl::WindowWidth(WINDOW_Main) == 1000; }, 5000));
  struct Case {
    DialogWindowPosition Place;
    int X, Y;  // -1: centred over the main window
  };
  const Case cases[] = {{{-1, -1, 800, 600, 0}, -1, -1}, {{150, 120, 700, 500, 0}, 150, 120}, {{5000, 4000, 700, 500, 0}, 100, 100}};
  for (const Case& c : cases) {
    Prefs.EditHistory.Window = c.Place;
    Command(WINDOW_Main, 16);
    ASSERT_TRUE(pl::IsWindow(WINDOW_EditHistory));
    int w = pl::WindowWidth(WINDOW_EditHistory), h = pl::WindowHeight(WINDOW_EditHistory);
    int x = c.X != -1 ? c.X : 100 + (1000 - w) / 2, y = c.Y != -1 ? c.Y : 50 + (pl::WindowHeight(WINDOW_Main) - h) / 2;
    // Once the window manager shows it, the place read is the one it gave.
    Keys({"search", "--sync", "--onlyvisible", "--name", "^Session History$"});
    EXPECT_TRUE(WaitUntil([&] { return IsPlacedAt(WINDOW_EditHistory, x, y); }, 5000)) << "remembered " << c.Place.X << "," << c.Place.Y << ": at "
        << pl::WindowX(WINDOW_EditHistory) << "," << pl::WindowY(WINDOW_EditHistory) << ", not " << x << "," << y;
    ASSERT_NO_FATAL_FAILURE(close());
  }
}

// Closing a source that is compared with its file closes the diff window.
void CheckClosingTheComparedSource() {
  ChangeActiveSource(FindSourceByFileName(Home + "a.mw"));
  Command(WINDOW_Main, 8);
  ASSERT_TRUE(pl::IsWindow(WINDOW_Diff));
  EXPECT_EQ(ViewLines(GADGET_Diff_File1), "=,=,=,=,=");  // saved: nothing differs
  CloseSource(ActiveSource);
  Settle(200);
  EXPECT_FALSE(pl::IsWindow(WINDOW_Diff));
}

// The file-change window's View Differences: the edited text on the left, the
// changed file on the right; the question stays open until it is answered.
void CheckViewDifferencesOfAChangedFile() {
  ASSERT_EQ(OpenSourceFile(Home + "a.mw", true), 1);
  Settle(300);
  Write("a.mw", std::string(Edited) + "\nw = 5");
  CheckSourcesChangedOnDisk();
  Settle(300);
  ASSERT_TRUE(pl::IsWindow(WINDOW_FileMonitor));
  Click(WINDOW_FileMonitor, GADGET_FileMonitor_ViewDiff);
  ASSERT_TRUE(pl::IsWindow(WINDOW_Diff));
  EXPECT_EQ(pl::GetGadgetText(GADGET_Diff_Title1), Home + "a.mw  (currently edited version)");
  // The edited last line has no line end; on disk one follows it, and a new line.
  EXPECT_EQ(ViewLines(GADGET_Diff_File1), "=,=,=,=,~*,.");
  EXPECT_EQ(ViewLines(GADGET_Diff_File2), "=,=,=,=,~*,~");
  EXPECT_TRUE(pl::IsWindow(WINDOW_FileMonitor));
  Click(WINDOW_FileMonitor, GADGET_FileMonitor_Cancel);
  EXPECT_FALSE(pl::IsWindow(WINDOW_FileMonitor));
}

// A reload or a save makes the edited text and its file agree: the open
// comparison of the two shows it at once, without Refresh.
void CheckReloadAndSaveCompareAgain() {
  std::string onDisk = std::string(Edited) + "\nvw = 6";   // a size of its own: the last write may share its second
  Write("a.mw", onDisk);
  CheckSourcesChangedOnDisk();
  Settle(300);
  ASSERT_TRUE(pl::IsWindow(WINDOW_FileMonitor));
  Click(WINDOW_FileMonitor, GADGET_FileMonitor_ViewDiff);
  ASSERT_TRUE(pl::IsWindow(WINDOW_Diff));
  EXPECT_EQ(ViewLines(GADGET_Diff_File1), "=,=,=,=,~*,.");
  Click(WINDOW_FileMonitor, GADGET_FileMonitor_Reload);
  EXPECT_EQ(pl::sci::GetText(GADGET_Diff_File1), onDisk) << "the edited side kept the text from before the reload";
  EXPECT_EQ(ViewLines(GADGET_Diff_File1), "=,=,=,=,=,=");

  ASSERT_NE(ActiveSource, nullptr);
  int editor = ActiveSource->Editor;
  pl::SetActiveWindow(WINDOW_Main);
  ASSERT_TRUE(WaitUntil([] { return pl::GetActiveWindow() == WINDOW_Main; }));
  FocusSourceEditor(*ActiveSource);
  Settle(300);
  pl::sci::GotoPos(editor, pl::sci::GetLength(editor));
  Keys({"type", "--delay", "30", "7"});
  Command(WINDOW_Main, 8);   // View changes: the file on the left
  EXPECT_EQ(ViewLines(GADGET_Diff_File1), "=,=,=,=,=,~*");
  Command(WINDOW_Main, 2);   // Save
  EXPECT_EQ(pl::sci::GetText(GADGET_Diff_File1), onDisk + "7") << "the file side kept the file from before the save";
  EXPECT_EQ(ViewLines(GADGET_Diff_File1), "=,=,=,=,=,=");
  // Save As: the source's file is the new one, named on both sides (the file
  // side kept the old name and file until Refresh).
  ASSERT_EQ(SaveSourceFile(Home + "b.mw"), 1);
  EXPECT_EQ(pl::GetGadgetText(GADGET_Diff_Title1), Home + "b.mw");
  EXPECT_EQ(pl::GetGadgetText(GADGET_Diff_Title2), Home + "b.mw  (currently edited version)");
  EXPECT_EQ(ViewLines(GADGET_Diff_File1), "=,=,=,=,=,=");
}

TEST(DiffAndHistory, CompareAndBrowseInTheRunningIde) {
  Home = NewHomeFolder("diffhistgui");
  Write("a.mw", Original);
  ConnectGui();
  ConnectEditor();
  ConnectSources();
  ConnectSourceTabs();
  ConnectDiff();
  ConnectHistoryWindow();
  MessageBoxHook = [](const std::string&, const std::string& text, int) {
    Messages.push_back(text);
    return 7;
  };
  EXPECT_TRUE(RunIdeScenario({"-p", Home + "session.prefs", Home + "a.mw"}, [&] {
    Settle(300);
    CheckViewChanges();
    CheckTwoFiles();
    CheckDirectories();
    CheckHistory();
    CheckHistoryComboFitsItsPane();
    CheckHistoryWindowPlace();
    CheckClosingTheComparedSource();
    CheckViewDifferencesOfAChangedFile();
    CheckReloadAndSaveCompareAgain();
  }));
  std::filesystem::remove_all(Home);
}

}  // namespace
