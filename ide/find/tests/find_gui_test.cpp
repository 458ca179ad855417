// Find, replace, go to line and find in files in the running IDE under a display,
// driven with real keys and clicks: Ctrl+F and Find Next select the match, F3 the
// next one, ticking Replace with enables replacing, Replace All (comments left
// alone) counts and undoes as one step, Return presses the focused Replace All or
// Close button, Ctrl+G moves the caret, and find in files over a fixture tree with a
// link loop, an unreadable file, a binary file and a folder whose name holds ": "
// lists its lines; a double click on a result opens that file at its line.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "debugger/debugger.h"
#include "editor/editor.h"
#include "fileaccess.h"
#include "find.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/process.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/sourcetabs.h"
#include "testing/ide_parts.h"
#include "tools/tools.h"
#include "testing/gui_test_support.h"

namespace {

const std::string SourceText =
    "alpha = 1\n"
    "beta = 2 ; beta\n"
    "x = beta + 1\n"
    "gamma$ = \"beta\"\n"
    "done\n";

std::vector<std::string> Boxes;  // the message boxes shown, title and text

bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000) {
  for (int waited = 0; waited < milliseconds; waited += 50) {
    if (condition()) return true;
    Settle(50);
  }
  return condition();
}

void XDoTool(const std::vector<std::string>& arguments) {
  pl::RunAndWait("xdotool", arguments, 20000, nullptr, {});
  Settle(200);
}
void Key(const std::string& key) { XDoTool({"key", "--clearmodifiers", key}); }
void Type(const std::string& text) { XDoTool({"type", "--delay", "30", text}); }

void ClickAt(int x, int y, bool twice = false) {
  XDoTool({"mousemove", std::to_string(x), std::to_string(y)});
  XDoTool({"click", "--repeat", twice ? "2" : "1", "--delay", "80", "1"});
}

void ClickGadget(int gadget) {
  int x = 0, y = 0;
  ASSERT_TRUE(pl::GadgetDesktopPosition(gadget, x, y)) << gadget;
  ClickAt(x + pl::GadgetWidth(gadget) / 2, y + pl::GadgetHeight(gadget) / 2);
}

int Editor() { return ActiveSource ? ActiveSource->Editor : -1; }
std::string Selected() { return pl::sci::GetSelectedText(Editor()); }
intptr_t SelectionStart() { return pl::sci::GetSelectionStart(Editor()); }
intptr_t CaretLine() { return pl::sci::LineFromPosition(Editor(), pl::sci::GetCurrentPos(Editor())) + 1; }

void FindAndReplace() {
  XDoTool({"search", "--sync", "--onlyvisible", "--name", "^Mallowscript [0-9]", "windowactivate", "--sync"});
  Settle(300);
  Key("ctrl+f");
  ASSERT_TRUE(WaitFor([] { return pl::IsWindow(WINDOW_Find); })) << "Ctrl+F opened no find window";
  Type("beta");
  Key("Return");  // Find Next: the match is selected and the window closes
  EXPECT_TRUE(WaitFor([] { return Selected() == "beta"; })) << "selected '" << Selected() << "'";
  EXPECT_EQ(SelectionStart(), 10);
  EXPECT_TRUE(WaitFor([] { return !pl::IsWindow(WINDOW_Find); }));
  Key("F3");
  EXPECT_TRUE(WaitFor([] { return SelectionStart() == 21; })) << "F3 selected at " << SelectionStart();

  // Ticking "Replace with" in a window opened for finding only makes replacing possible; clearing it again not.
  Key("ctrl+f");
  ASSERT_TRUE(WaitFor([] { return pl::IsWindow(WINDOW_Find); }));
  auto replaceEnabled = [] {
    return !pl::IsGadgetDisabled(GADGET_Find_ReplaceWord) && !pl::IsGadgetDisabled(GADGET_Find_Replace) &&
           !pl::IsGadgetDisabled(GADGET_Find_ReplaceAll);
  };
  EXPECT_FALSE(replaceEnabled());
  ClickGadget(GADGET_Find_DoReplace);
  EXPECT_TRUE(WaitFor(replaceEnabled)) << "ticking Replace with left replacing disabled";
  ClickGadget(GADGET_Find_DoReplace);
  EXPECT_TRUE(WaitFor([] { return pl::IsGadgetDisabled(GADGET_Find_ReplaceAll); }));
  ClickGadget(GADGET_Find_Close);
  EXPECT_TRUE(WaitFor([] { return !pl::IsWindow(WINDOW_Find); }));
  XDoTool({"search", "--sync", "--onlyvisible", "--name", "^Mallowscript [0-9]", "windowactivate", "--sync"});

  // Replace All with Don't search in Comments: the comment keeps its word.
  Key("ctrl+h");
  ASSERT_TRUE(WaitFor([] { return pl::IsWindow(WINDOW_Find); }));
  EXPECT_EQ(pl::GetGadgetText(GADGET_Find_FindWord), "beta");  // from the selection
  Type("delta");  // the focus is in Replace with, since the search text came from the selection
  ClickGadget(GADGET_Find_NoComments);
  EXPECT_TRUE(WaitFor([] { return pl::GetGadgetState(GADGET_Find_NoComments) == 1; }));
  Boxes.clear();
  ClickGadget(GADGET_Find_ReplaceAll);
  EXPECT_TRUE(WaitFor([] { return !Boxes.empty(); })) << "no count box";
  EXPECT_EQ(pl::sci::GetText(Editor()), "alpha = 1\ndelta = 2 ; beta\nx = delta + 1\ngamma$ = \"delta\"\ndone\n");
  EXPECT_EQ(Boxes, (std::vector<std::string>{"Mallowscript|Search/Replace complete.\n3 matches found."}));
  ClickGadget(GADGET_Find_Close);
  EXPECT_TRUE(WaitFor([] { return !pl::IsWindow(WINDOW_Find); }));
  EXPECT_EQ(Prefs.Find.NoComments, 1);
  EXPECT_EQ(Prefs.Find.ReplaceHistory.at(0), "delta");
  XDoTool({"search", "--sync", "--onlyvisible", "--name", "^Mallowscript [0-9]", "windowactivate", "--sync"});
  Key("ctrl+z");  // one undo takes back every replacement
  EXPECT_TRUE(WaitFor([] { return pl::sci::GetText(Editor()) == SourceText; })) << pl::sci::GetText(Editor());

  // A focused button takes Return; in the text fields Return stays Find Next (above).
  Key("ctrl+h");
  ASSERT_TRUE(WaitFor([] { return pl::IsWindow(WINDOW_Find); }));
  pl::SetGadgetText(GADGET_Find_FindWord, "beta");
  pl::SetGadgetText(GADGET_Find_ReplaceWord, "delta");
  pl::SetActiveGadget(GADGET_Find_ReplaceAll);
  Boxes.clear();
  Key("Return");
  EXPECT_TRUE(WaitFor([] { return !Boxes.empty(); })) << "Return on Replace All: no count box";
  EXPECT_EQ(Boxes, (std::vector<std::string>{"Mallowscript|Search/Replace complete.\n3 matches found."}));
  EXPECT_EQ(pl::sci::GetText(Editor()), "alpha = 1\ndelta = 2 ; beta\nx = delta + 1\ngamma$ = \"delta\"\ndone\n");
  // Close: the window goes, and no Find Next looked for the word, now only in a comment.
  Boxes.clear();
  pl::SetActiveGadget(GADGET_Find_Close);
  Key("Return");
  EXPECT_TRUE(WaitFor([] { return !pl::IsWindow(WINDOW_Find); })) << "Return on Close left the window open";
  Settle(300);
  EXPECT_EQ(Boxes, std::vector<std::string>{});
  XDoTool({"search", "--sync", "--onlyvisible", "--name", "^Mallowscript [0-9]", "windowactivate", "--sync"});
  Key("ctrl+z");
  EXPECT_TRUE(WaitFor([] { return pl::sci::GetText(Editor()) == SourceText; })) << pl::sci::GetText(Editor());

  Key("ctrl+g");
  ASSERT_TRUE(WaitFor([] { return pl::IsWindow(WINDOW_Goto); }));
  Type("4");
  Key("Return");
  EXPECT_TRUE(WaitFor([] { return CaretLine() == 4; })) << "caret on line " << CaretLine();
  EXPECT_FALSE(pl::IsWindow(WINDOW_Goto));
  // A line past the end goes to the last line.
  Key("ctrl+g");
  ASSERT_TRUE(WaitFor([] { return pl::IsWindow(WINDOW_Goto); }));
  Type("999");
  Key("Return");
  EXPECT_TRUE(WaitFor([] { return !pl::IsWindow(WINDOW_Goto); }));
  EXPECT_EQ(CaretLine(), pl::sci::GetLineCount(Editor()));
}

// The centre of a result row on the screen, through GTK's own geometry of the list.
bool RowCentre(int row, int& x, int& y) {
  auto* view = static_cast<GtkWidget*>(pl::GadgetInnerNative(GADGET_GrepOutput_List));
  if (!GTK_IS_TREE_VIEW(view)) return false;
  GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
  GdkRectangle cell;
  gtk_tree_view_get_cell_area(GTK_TREE_VIEW(view), path, nullptr, &cell);
  gtk_tree_path_free(path);
  int inViewX = 0, inViewY = 0, inTopX = 0, inTopY = 0, originX = 0, originY = 0;
  gtk_tree_view_convert_bin_window_to_widget_coords(GTK_TREE_VIEW(view), cell.x + 20, cell.y + cell.height / 2, &inViewX,
                                                     &inViewY);
  GtkWidget* top = gtk_widget_get_toplevel(view);
  gtk_widget_translate_coordinates(view, top, inViewX, inViewY, &inTopX, &inTopY);
  gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
  x = originX + inTopX, y = originY + inTopY;
  return true;
}

std::vector<std::string> ResultLines() {
  std::vector<std::string> lines;
  for (int item = 0; item < pl::CountGadgetItems(GADGET_GrepOutput_List); item++)
    lines.push_back(pl::GetGadgetItemText(GADGET_GrepOutput_List, item));
  return lines;
}

void FindInFiles(const std::string& tree) {
  Key("ctrl+shift+f");
  ASSERT_TRUE(WaitFor([] { return pl::IsWindow(WINDOW_Grep) && pl::IsWindowVisible(WINDOW_Grep); }));
  Type("needle");
  ClickGadget(GADGET_Grep_Directory);
  Key("ctrl+a");
  Type(tree);
  ClickGadget(GADGET_Grep_Recurse);
  EXPECT_TRUE(WaitFor([] { return pl::GetGadgetState(GADGET_Grep_Recurse) == 1; }));
  Key("Return");  // Start
  ASSERT_TRUE(WaitFor([] {
    std::vector<std::string> lines = ResultLines();
    return !lines.empty() && lines.back().starts_with("; Search finished");
  })) << "the search did not finish";
  EXPECT_EQ(ResultLines(), (std::vector<std::string>{
                               "; Search started. 'needle'...",
                               tree + "odd: dir/deep.mw: 3 - needle here",
                               tree + "data.mw: Binary file (12)",
                               tree + "top.mw: 1 - needle one",
                               "; Search finished. 3 Line(s) found.",
                           }));
  EXPECT_TRUE(gtk_widget_get_sensitive(static_cast<GtkWidget*>(pl::GadgetNative(GADGET_Grep_Find))));
  EXPECT_EQ(pl::GetGadgetText(GADGET_GrepOutput_Current), "");
  int x = 0, y = 0;
  ASSERT_TRUE(RowCentre(1, x, y));
  ClickAt(x, y, true);
  EXPECT_TRUE(WaitFor([&] { return ActiveSource && ActiveSource->FileName == tree + "odd: dir/deep.mw"; }))
      << (ActiveSource ? ActiveSource->FileName : "no source");
  EXPECT_TRUE(WaitFor([] { return CaretLine() == 3; })) << "caret on line " << CaretLine();
}

TEST(FindGui, FindReplaceGotoAndFindInFilesInTheRunningIde) {
  std::string home = NewHomeFolder("findgui");
  std::ofstream(home + "one.mw") << SourceText;
  std::string tree = home + "tree/";
  std::filesystem::create_directories(tree + "odd: dir");
  std::ofstream(tree + "top.mw") << "needle one\n";
  std::ofstream(tree + "odd: dir/deep.mw") << "x\ny\nneedle here\n";
  std::ofstream(tree + "data.mw", std::ios::binary) << std::string(12, '\x02') << "needle";
  std::ofstream(tree + "locked.mw") << "needle locked\n";
  std::filesystem::permissions(tree + "locked.mw", std::filesystem::perms::none);
  std::filesystem::create_directory_symlink(tree, tree + "odd: dir/loop");
  ASSERT_TRUE(DropFileAccessOverride());

  ConnectIdeParts({ConnectFind});
  MessageBoxHook = [](const std::string& title, const std::string& text, int) {
    Boxes.push_back(title + "|" + text);
    return 1;
  };
  EXPECT_TRUE(RunIdeScenario({"-p", home + "session.prefs", home + "one.mw"}, [&] {
    FindAndReplace();
    FindInFiles(tree);
  }));
  std::filesystem::permissions(tree + "locked.mw", std::filesystem::perms::owner_all);
  std::filesystem::remove_all(home);
}

}  // namespace
