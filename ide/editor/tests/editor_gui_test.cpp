// The editor inside the running IDE under a display, on a fresh home: the .mw
// file named on the command line is shown in the editor area; its styles, fold
// points and case correction are read back from the editing component, and it
// is typed into with real key events (Return, Tab, the main window's shortcuts);
// a right click in it offers the editor's popup menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "colortable.h"
#include "commands.h"
#include "preferences.h"
#include "editor/editor.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/process.h"
#include "scanner/scanner.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/sources.h"
#include "testing/gui_test_support.h"

namespace {

void Keys(const std::vector<std::string>& arguments) {
  pl::RunAndWait("xdotool", arguments, 10000, nullptr, {});
  Settle(300);
}

constexpr const char* Program =
    "Procedure Test()\n"
    "  a = 10 ; count\n"
    "  s$ = \"text\"\n"
    "EndProcedure\n";

// The source named on the command line, shown in the editor area.
void CheckEditor() {
  ASSERT_NE(ShownSource(), nullptr);
  SourceFile& source = *ShownSource();
  int editor = source.Editor;
  FocusSourceEditor(source);
  Settle(500);
  EXPECT_FALSE(pl::IsGadgetHidden(editor));
  EXPECT_GT(pl::GadgetWidth(editor), 100);

  std::string text = Program;
  auto styleAt = [&](const std::string& word) { return pl::sci::GetStyleAt(editor, intptr_t(text.find(word))); };
  EXPECT_EQ(styleAt("Procedure"), 2);   // keyword
  EXPECT_EQ(styleAt("\"text\""), 5);    // string
  EXPECT_EQ(styleAt("; count"), 3);     // comment
  EXPECT_EQ(styleAt("10"), 10);         // number
  EXPECT_EQ(styleAt("Test"), 6);        // procedure name before "("
  EXPECT_TRUE(pl::sci::GetFoldLevel(editor, 0) & SC_FOLDLEVELHEADERFLAG);
  EXPECT_EQ(pl::sci::GetFoldLevel(editor, 1) & SC_FOLDLEVELNUMBERMASK, SC_FOLDLEVELBASE + 1);
  EXPECT_EQ(pl::sci::GetFoldLevel(editor, 4) & SC_FOLDLEVELNUMBERMASK, SC_FOLDLEVELBASE);
  EXPECT_FALSE(IsSourceTextModified(source));

  // Typing at the end: Return and Tab work, keywords are corrected when the caret leaves them.
  int scanChanges = 0;
  EditorEvents.ScanChanged = [&](SourceFile& changed) { scanChanges += &changed == &source; };
  pl::sci::GotoPos(editor, pl::sci::GetLength(editor));
  Keys({"type", "--delay", "20", "procedure two()"});
  Keys({"key", "Return"});  // the new line takes the block's indentation
  Keys({"type", "--delay", "20", "x = 1"});
  Keys({"key", "Return"});
  Keys({"key", "BackSpace", "BackSpace"});
  Keys({"type", "--delay", "20", "endprocedure"});
  // The caret still touches the word, so it keeps its letters until the caret leaves the line.
  EXPECT_EQ(GetSourceText(source), text + "Procedure two()\n  x = 1\nendprocedure");
  Keys({"key", "Up"});
  EXPECT_EQ(GetSourceText(source), text + "Procedure two()\n  x = 1\nEndProcedure");
  EXPECT_TRUE(IsSourceTextModified(source));
  EXPECT_GE(scanChanges, 3);  // each Return, and leaving the edited line
  EditorEvents.ScanChanged = nullptr;
  EXPECT_TRUE(pl::sci::GetFoldLevel(editor, 4) & SC_FOLDLEVELHEADERFLAG);
  EXPECT_EQ(pl::sci::GetFoldLevel(editor, 6) & SC_FOLDLEVELNUMBERMASK, SC_FOLDLEVELBASE + 1);
  EXPECT_EQ(pl::GetStatusBarText(0, 0), "Line: 6   Column: 8");

  // Shift+Tab within a line moves back one tab stop; keypad Enter is a line end too.
  Keys({"key", "shift+Tab"});
  EXPECT_EQ(pl::GetStatusBarText(0, 0), "Line: 6   Column: 7");
  Keys({"key", "End", "KP_Enter"});
  EXPECT_EQ(pl::sci::GetLineCount(editor), 8);

  // The main window's shortcuts work while the editor has the focus (the
  // component's own Ctrl+letter bindings are gone).
  std::string before = GetSourceText(source);
  Keys({"type", "y"});
  Keys({"key", "ctrl+z"});
  EXPECT_EQ(GetSourceText(source), before);
  Keys({"key", "ctrl+a"});
  EXPECT_EQ(pl::sci::GetSelectionEnd(editor) - pl::sci::GetSelectionStart(editor), pl::sci::GetLength(editor));
  EXPECT_NE(pl::GetStatusBarText(0, 0).find(" - [" + std::to_string(pl::sci::GetLength(editor)) + "]"), std::string::npos);
  SetSourceSavePoint(source);  // closes without the save question
}

// Typing into the shown source: Return indents by block keywords, Tab and
// Shift+Tab move selected lines, Format indentation and the comment commands
// work on whole selected lines, each one undo step.
void CheckEditingKeys() {
  ASSERT_NE(ShownSource(), nullptr);
  SourceFile& source = *ShownSource();
  int editor = source.Editor;
  SetSourceText(source, "");
  FocusSourceEditor(source);
  Keys({"type", "--delay", "20", "If x"});
  Keys({"key", "Return"});
  Keys({"type", "--delay", "20", "y = 1"});
  Keys({"key", "Return"});
  EXPECT_EQ(GetSourceText(source), "If x\n  y = 1\n  ");
  Keys({"type", "--delay", "20", "EndIf"});
  Keys({"key", "Return"});
  EXPECT_EQ(GetSourceText(source), "If x\n  y = 1\nEndIf\n");
  EXPECT_EQ(pl::GetStatusBarText(0, 0), "Line: 4   Column: 1");

  // A selection ending at the start of line 4 covers lines 1 to 3.
  pl::sci::SetSelection(editor, 0, pl::sci::PositionFromLine(editor, 3));
  Keys({"key", "Tab"});
  EXPECT_EQ(GetSourceText(source), "  If x\n    y = 1\n  EndIf\n");
  Keys({"key", "shift+Tab"});
  EXPECT_EQ(GetSourceText(source), "If x\n  y = 1\nEndIf\n");

  const std::string messy = "While a\n      x = 1 ; one\nIf x\ny = 2   ; two\n   EndIf\n     Wend\n";
  SetSourceText(source, messy);
  Keys({"key", "ctrl+a", "ctrl+i"});
  EXPECT_EQ(GetSourceText(source), "While a\n  x = 1 ; one\n  If x\n    y = 2   ; two\n  EndIf\nWend\n");
  Keys({"key", "ctrl+z"});
  EXPECT_EQ(GetSourceText(source), messy);

  SetSourceText(source, "a = 1\n  ;b = 2\nc = 3\n");
  pl::sci::SetSelection(editor, 0, pl::sci::PositionFromLine(editor, 2));
  Keys({"key", "ctrl+b"});
  EXPECT_EQ(GetSourceText(source), "; a = 1\n;   ;b = 2\nc = 3\n");
  Keys({"key", "ctrl+shift+b"});
  Keys({"key", "ctrl+shift+b"});
  EXPECT_EQ(GetSourceText(source), "a = 1\n  b = 2\nc = 3\n");

  // Shift comments right: to the next tab stop above the leftmost comment (TabLength 4).
  Prefs.Global.TabLength = 4;
  SetSourceText(source, "abcdefgh  ; one\nabcdefghijkl ; two\n");
  pl::sci::SetSelection(editor, 0, pl::sci::GetLength(editor));
  Keys({"key", "ctrl+e"});
  EXPECT_EQ(GetSourceText(source), "abcdefgh    ; one\nabcdefghijkl ; two\n");
  // Left: no comment can move by a whole tab stop, so each loses the blanks before it.
  Keys({"key", "ctrl+shift+e"});
  EXPECT_EQ(GetSourceText(source), "abcdefgh; one\nabcdefghijkl; two\n");
  Prefs.Global.TabLength = 2;

  // Case changes of the word at the caret keep the caret where it was.
  SetSourceText(source, "x = someWord\n");
  pl::sci::GotoPos(editor, 7);
  Keys({"key", "ctrl+shift+x"});
  EXPECT_EQ(GetSourceText(source), "x = SOMEwORD\n");
  EXPECT_EQ(pl::sci::GetCurrentPos(editor), 7);
  Keys({"key", "ctrl+shift+l"});
  EXPECT_EQ(GetSourceText(source), "x = someword\n");

  // F4 folds the procedure around the caret, Ctrl+F4 toggles every fold.
  SetSourceText(source, "Procedure A()\n  x = 1\nEndProcedure\nProcedure B()\nEndProcedure\n");
  pl::sci::GotoPos(editor, pl::sci::PositionFromLine(editor, 1));
  Keys({"key", "F4"});
  EXPECT_FALSE(pl::sci::GetFoldExpanded(editor, 0));
  EXPECT_TRUE(pl::sci::GetFoldExpanded(editor, 3));
  Keys({"key", "F4", "ctrl+F4"});
  EXPECT_FALSE(pl::sci::GetFoldExpanded(editor, 0));
  EXPECT_FALSE(pl::sci::GetFoldExpanded(editor, 3));
  Keys({"key", "ctrl+F4"});
  EXPECT_TRUE(pl::sci::GetFoldExpanded(editor, 3));

  // Ctrl+L goes back to the line viewed before a jump of more than 20 lines.
  SetSourceText(source, std::string(60, '\n'));
  pl::sci::GotoPos(editor, pl::sci::PositionFromLine(editor, 4));
  Settle(200);
  pl::sci::GotoPos(editor, pl::sci::PositionFromLine(editor, 49));
  Settle(200);
  Keys({"key", "ctrl+l"});
  EXPECT_EQ(pl::GetStatusBarText(0, 0), "Line: 5   Column: 1");
  SetSourceSavePoint(source);
}

// The keywords of the block at the caret are marked (a misfit with the other
// indicator), Ctrl+K walks them, Ctrl+M and Ctrl+Shift+M grow and shrink the
// selection block by block, and a selected word marks its other occurrences.
void CheckMatching() {
  SourceFile& source = *ShownSource();
  int editor = source.Editor;
  for (ColorIndex color : {ColorIndex::GoodBraceColor, ColorIndex::BadBraceColor, ColorIndex::SelectionRepeatColor})
    ColorOf(color).Enabled = 1;
  const std::string text = "While a\n  If b\n    x = 1\n  Else\n    y = 2\n    y = x\n  EndSelect\nWend\n";
  SetSourceText(source, text);
  FocusSourceEditor(source);
  auto at = [&](const char* word, size_t from = 0) { return intptr_t(text.find(word, from)); };
  auto marked = [&](int indicator, intptr_t position) {
    constexpr unsigned IndicatorValueAt = 2507;
    return pl::sci::Send(editor, IndicatorValueAt, uintptr_t(indicator), position) != 0;
  };
  pl::sci::GotoPos(editor, at("Else") + 1);
  Settle(300);
  EXPECT_TRUE(marked(0, at("If")));
  EXPECT_TRUE(marked(0, at("Else")));
  EXPECT_TRUE(marked(1, at("EndSelect")));
  EXPECT_FALSE(marked(0, at("While")));

  SetSourceText(source, "If a\n  x = 1\nElseIf b\n  y = 2\nEndIf\n");
  pl::sci::GotoPos(editor, 0);
  Keys({"key", "ctrl+k"});
  EXPECT_EQ(pl::GetStatusBarText(0, 0), "Line: 3   Column: 1");
  Keys({"key", "ctrl+k", "ctrl+k"});
  EXPECT_EQ(pl::GetStatusBarText(0, 0), "Line: 1   Column: 1");

  const std::string blocks = "While a\n  If b\n    x = 1\n  Else\n    y = 2\n  EndIf\nWend\nz = 3\n";
  SetSourceText(source, blocks);
  pl::sci::GotoPos(editor, intptr_t(blocks.find("y = 2")));
  Settle(200);
  auto selected = [&] {
    intptr_t start = pl::sci::GetSelectionStart(editor), end = pl::sci::GetSelectionEnd(editor);
    return blocks.substr(size_t(start), size_t(end - start));
  };
  Keys({"key", "ctrl+m"});
  EXPECT_EQ(selected(), "    y = 2\n");
  Keys({"key", "ctrl+m"});
  EXPECT_EQ(selected(), "  Else\n    y = 2\n");
  Keys({"key", "ctrl+m"});
  EXPECT_EQ(selected(), "  If b\n    x = 1\n  Else\n    y = 2\n  EndIf\n");
  Keys({"key", "ctrl+shift+m", "ctrl+shift+m", "ctrl+shift+m"});
  EXPECT_EQ(pl::sci::GetCurrentPos(editor), intptr_t(blocks.find("y = 2")));
  EXPECT_EQ(selected(), "");

  pl::sci::SetSelection(editor, intptr_t(blocks.find("x = 1")), intptr_t(blocks.find("x = 1")) + 1);
  Settle(300);
  EXPECT_FALSE(marked(2, intptr_t(blocks.find("x = 1"))));
  SetSourceText(source, "x = 1\nX = ax + x\n");
  pl::sci::SetSelection(editor, 0, 1);
  Settle(300);
  EXPECT_TRUE(marked(2, 6));
  EXPECT_FALSE(marked(2, 11));
  EXPECT_TRUE(marked(2, 15));
  SetSourceSavePoint(source);
}

bool ListShown() { return pl::IsWindowVisible(WINDOW_AutoComplete); }

std::string ListEntries() {
  std::string entries;
  for (int i = 0; i < pl::CountGadgetItems(GADGET_AutoComplete_List); i++)
    entries += (i ? " " : "") + pl::GetGadgetItemText(GADGET_AutoComplete_List, i);
  return entries;
}

// The auto-complete list opens on the third typed character, follows the word,
// hides when the word shrinks, inserts with Tab; after a backslash it lists the
// fields of a structure declared in another file of the project, closed or open;
// an inserted block keyword leaves its end keyword for the confirm key.
void CheckAutoComplete() {
  SourceFile& source = *ShownSource();
  int editor = source.Editor;
  SetSourceText(source, "Global zcounter, zcountry\nDefine pt.Shape\n");
  pl::sci::GotoPos(editor, pl::sci::GetLength(editor));
  FocusSourceEditor(source);
  Keys({"type", "--delay", "30", "zc"});
  EXPECT_FALSE(ListShown());
  Keys({"type", "o"});
  EXPECT_TRUE(ListShown());
  EXPECT_EQ(ListEntries(), "zcounter zcountry");
  Keys({"key", "BackSpace"});
  EXPECT_FALSE(ListShown());
  Keys({"type", "--delay", "30", "ou"});
  EXPECT_EQ(ListEntries(), "zcounter zcountry");
  Keys({"key", "Down", "Tab"});
  EXPECT_FALSE(ListShown());
  EXPECT_EQ(GetSourceText(source), "Global zcounter, zcountry\nDefine pt.Shape\nzcountry");

  // Leaving the edited line rebuilds the module index from the event loop, so
  // that the next list need not wait for it.
  Keys({"key", "Return"});
  EXPECT_TRUE(WaitUntil([&] { return SourceScanDataOf(source)->IndexValid == 1; }, 5000));

  // A click into the list leaves the focus in the editor: a double click
  // inserts. Another window taking the focus hides the list.
  Keys({"type", "--delay", "30", "zco"});
  ASSERT_TRUE(ListShown());
  int rowX = pl::WindowX(WINDOW_AutoComplete) + 20, rowY = pl::WindowY(WINDOW_AutoComplete) + 8;
  Keys({"mousemove", std::to_string(rowX), std::to_string(rowY), "click", "--repeat", "2", "--delay", "80", "1"});
  EXPECT_FALSE(ListShown());
  EXPECT_EQ(GetSourceText(source).substr(GetSourceText(source).rfind('\n') + 1), "zcounter");
  Keys({"key", "Return"});
  Keys({"type", "--delay", "30", "zco"});
  ASSERT_TRUE(ListShown());
  int otherWindow = pl::OpenWindow(-1, 100, 100, 200, 100, "other", pl::WindowTitleBar | pl::WindowCloseButton);
  WaitUntil([] { return !ListShown(); }, 5000);
  EXPECT_FALSE(ListShown());
  pl::CloseWindow(otherWindow);
  Settle(300);
  FocusSourceEditor(source);
  SetSourceText(source, "Global zcounter, zcountry\nDefine pt.Shape\nzcountry");
  pl::sci::GotoPos(editor, pl::sci::GetLength(editor));

  // Shape is declared in a closed file of the project, then in one open in a tab.
  SourceScanData closed;
  ScanBytesAsClosedFile("Structure Shape\n  width.i\n  weight.d\nEndStructure\n", true, closed);
  ProjectFileScan closedFile{"shapes.mwi", nullptr, &closed};
  ProjectFileEntry entry;
  source.ProjectFileLink = &entry;
  EditorEvents.ProjectFileScans = [&] { return std::vector<ProjectFileScan*>{&closedFile}; };
  Keys({"key", "Return"});
  Keys({"type", "--delay", "30", "pt\\"});
  EXPECT_TRUE(ListShown());
  EXPECT_EQ(ListEntries(), "weight width");
  Keys({"type", "--delay", "30", "wi"});
  EXPECT_EQ(ListEntries(), "width");
  Keys({"key", "Tab"});
  EXPECT_EQ(GetSourceText(source).substr(GetSourceText(source).rfind('\n') + 1), "pt\\width");

  // The same file open in a tab of its own (not the shown one).
  std::string openName = std::filesystem::path(source.FileName).parent_path() / "open.mwi";
  std::ofstream(openName) << "Structure Shape\n  length.i\nEndStructure\n";
  SourceFile* shown = &source;
  OpenSourceFile(openName, false);
  SourceFile* other = FindSourceByFileName(openName);
  ASSERT_NE(other, nullptr);
  ChangeActiveSource(shown);
  ProjectFileScan openFile{openName, ScanSourceOf(*other), nullptr};
  other->ProjectFileLink = &entry;
  EditorEvents.ProjectFileScans = [&] { return std::vector<ProjectFileScan*>{&openFile}; };
  FocusSourceEditor(source);
  Keys({"key", "Return"});
  Keys({"type", "--delay", "30", "pt\\"});
  EXPECT_TRUE(ListShown());
  EXPECT_EQ(ListEntries(), "length");
  Keys({"key", "Escape"});
  EXPECT_FALSE(ListShown());
  EditorEvents.ProjectFileScans = nullptr;
  source.ProjectFileLink = nullptr;
  CloseSource(other);
  ChangeActiveSource(shown);
  FocusSourceEditor(source);

  // Ctrl+Space opens the list for a short word; a chosen While leaves Wend pending.
  Prefs.AutoComplete.AddEndKeywords = 1;
  Prefs.AutoComplete.AddSpaces = 1;
  Keys({"key", "Return"});
  Keys({"type", "Wh"});
  EXPECT_FALSE(ListShown());
  Keys({"key", "ctrl+space"});
  EXPECT_TRUE(ListShown());
  EXPECT_EQ(ListEntries(), "While ");
  Keys({"key", "Tab"});
  Keys({"key", "Tab"});
  std::string text = GetSourceText(source);
  EXPECT_EQ(text.substr(text.rfind('\n') + 1), "While Wend");
  EXPECT_EQ(pl::sci::GetCurrentPos(editor), intptr_t(text.size() - 4));
  Prefs.AutoComplete.AddEndKeywords = 0;
  Prefs.AutoComplete.AddSpaces = 0;
  SetSourceSavePoint(source);
}

// Quick help shows a procedure's parameters while its call is typed (a "<" in
// them shows as itself) and a built-in function's help on its name; Ctrl+double
// click on a call jumps to the procedure, in the same source or in a closed file
// of the project, which opens.
void CheckQuickHelpAndJump() {
  SourceFile& source = *ShownSource();
  int editor = source.Editor;
  const std::string text = "Procedure Shift(x, n = 1 << 2)\nEndProcedure\n\n\n\n\n\n\n\n\n";
  SetSourceText(source, text);
  pl::sci::GotoPos(editor, pl::sci::GetLength(editor));
  FocusSourceEditor(source);
  Keys({"type", "--delay", "30", "Shift(1, "});
  EXPECT_EQ(pl::GetStatusBarText(0, 1), "Shift(x, n=1<<2)");  // the markup is escaped
  Keys({"key", "Escape"});
  Keys({"type", "--delay", "30", ") ; Shift("});
  EXPECT_EQ(pl::GetStatusBarText(0, 1), "");  // inside a comment

  auto doubleClickWithControl = [&](intptr_t position) {
    int x = int(pl::sci::Send(editor, SCI_POINTXFROMPOSITION, 0, position)) + 3;
    int y = int(pl::sci::Send(editor, SCI_POINTYFROMPOSITION, 0, position)) + 5;
    int editorX = 0, editorY = 0;
    pl::GadgetDesktopPosition(editor, editorX, editorY);
    Keys({"mousemove", std::to_string(editorX + x), std::to_string(editorY + y)});
    Keys({"keydown", "ctrl", "click", "--repeat", "2", "--delay", "80", "1", "keyup", "ctrl"});
  };
  pl::sci::GotoPos(editor, 0);
  Settle(200);
  doubleClickWithControl(intptr_t(text.size()) + 1);
  EXPECT_EQ(pl::GetStatusBarText(0, 0).rfind("Line: 1 ", 0), 0u) << pl::GetStatusBarText(0, 0);

  // A call of a procedure that only a closed file of the project defines.
  std::string folder = std::filesystem::path(source.FileName).parent_path();
  std::string library = folder + "/library.mwi";
  std::ofstream(library) << "; helpers\n\nProcedure Helper()\nEndProcedure\n";
  SourceScanData closed;
  ScanFileOnDisk(library, closed);
  ProjectFileScan closedFile{library, nullptr, &closed};
  ProjectFileEntry entry;
  source.ProjectFileLink = &entry;
  EditorEvents.ProjectFileScans = [&] { return std::vector<ProjectFileScan*>{&closedFile}; };
  SetSourceText(source, "x = Helper()\n");
  SourceFile* shown = &source;
  doubleClickWithControl(5);
  SourceFile* opened = FindSourceByFileName(library);
  EXPECT_NE(opened, nullptr);
  EXPECT_EQ(ShownSource(), opened);
  if (opened) EXPECT_EQ(pl::GetStatusBarText(0, 0).rfind("Line: 3 ", 0), 0u) << pl::GetStatusBarText(0, 0);
  EditorEvents.ProjectFileScans = nullptr;
  source.ProjectFileLink = nullptr;
  if (opened) CloseSource(opened);
  ChangeActiveSource(shown);

  // On a built-in function's name before its bracket, written as the user writes it.
  SetKnownFunctions({{"AddDate", "(Date, Type, Value) - Adds to a date", "AddDate"}});
  SetSourceText(source, "x = AddDate(Date(), 1, 2)\n");
  pl::sci::GotoPos(editor, 0);
  FocusSourceEditor(source);
  for (int i = 0; i < 7; i++) Keys({"key", "Right"});
  EXPECT_TRUE(WaitUntil([] { return pl::GetStatusBarText(0, 1) == "AddDate(Date, Type, Value) - Adds to a date"; }, 5000))
      << pl::GetStatusBarText(0, 1);
  SetKnownFunctions({});
  SetSourceSavePoint(source);
}

// Fold level of each line, 'H' after it for a fold point: "0H 1 1 0".
std::string FoldLevels(int editor) {
  std::string levels;
  for (intptr_t line = 0; line < pl::sci::GetLineCount(editor); line++) {
    int level = pl::sci::GetFoldLevel(editor, line);
    levels += (line ? " " : "") + std::to_string((level & SC_FOLDLEVELNUMBERMASK) - SC_FOLDLEVELBASE);
    if (level & SC_FOLDLEVELHEADERFLAG) levels += "H";
  }
  return levels;
}

// Lines (from 0) that carry a marker, joined by ",".
std::string LinesWithMarker(int editor, int marker) {
  std::string lines;
  for (intptr_t line = 0; line < pl::sci::GetLineCount(editor); line++)
    if (pl::sci::MarkerGet(editor, line) & (1 << marker)) lines += (lines.empty() ? "" : ",") + std::to_string(line);
  return lines;
}

void CheckFoldingAndMarkers() {
  constexpr int ProcedureMarker = 4, InlineMarker = 11, UserMarker = 22;
  UseProcedureBackColor = 1;
  struct Row {
    const char* Text;
    const char* Levels;
    const char* ProcedureLines;
    const char* InlineLines;
  } rows[] = {
      {"Procedure A()\n  x = 1\nEndProcedure\ny = 2\n", "0H 1 1 0 0", "0,1,2", ""},
      // A macro's body opens no folds of its own and has no procedure background.
      {"Macro M\n  Procedure P()\n  EndProcedure\nEndMacro\nx = 1", "0H 1 1 1 0", "", ""},
      // The EnableJS and DisableJS lines themselves are not inline code.
      {"EnableJS\n  var a = 1;\nDisableJS\n", "0H 1 1 0", "", "1"},
  };
  for (const Row& row : rows) {
    SourceFile source;
    source.FileName = "folds.mw";
    CreateSourceEditor(source);
    SetSourceText(source, row.Text);
    EXPECT_EQ(FoldLevels(source.Editor), row.Levels) << row.Text;
    EXPECT_EQ(LinesWithMarker(source.Editor, ProcedureMarker), row.ProcedureLines) << row.Text;
    EXPECT_EQ(LinesWithMarker(source.Editor, InlineMarker), row.InlineLines) << row.Text;
    FreeSourceEditor(source);
  }

  // Deleting a line shifts the scan and refreshes the folds from the line above.
  {
    SourceFile source;
    source.FileName = "delete.mw";
    CreateSourceEditor(source);
    SetSourceText(source, "Procedure A()\nx = 1\nEndProcedure\ny = 2\n");
    intptr_t start = pl::sci::PositionFromLine(source.Editor, 2);
    pl::sci::DeleteRange(source.Editor, start, pl::sci::PositionFromLine(source.Editor, 3) - start);
    EXPECT_EQ(FoldLevels(source.Editor), "0H 1 1 1");
    FreeSourceEditor(source);
  }

  // Fold state and marked lines of a source that is not the shown one.
  SourceFile source;
  source.FileName = "state.mw";
  CreateSourceEditor(source);
  SetSourceText(source, "Procedure A()\nEndProcedure\nProcedure B()\nEndProcedure\nProcedure C()\nEndProcedure\n");
  pl::sci::ToggleFold(source.Editor, 2);
  std::string folding = EncodeSourceFolding(source);
  EXPECT_EQ(folding, "0");  // 61: expanded, collapsed, expanded, then the unused bits set
  SetSourceText(source, pl::sci::GetText(source.Editor));
  RestoreFoldingState(source, " \n" + folding);  // blanks and line ends do not count
  EXPECT_TRUE(pl::sci::GetFoldExpanded(source.Editor, 0));
  EXPECT_FALSE(pl::sci::GetFoldExpanded(source.Editor, 2));
  EXPECT_TRUE(pl::sci::GetFoldExpanded(source.Editor, 4));
  RestoreLineMarkers(source, "2,,5");  // an empty field ends the list
  EXPECT_EQ(LinesWithMarker(source.Editor, UserMarker), "1");
  EXPECT_EQ(GetMarkedLinesList(source), "2");
  EditorFacts facts = ReadSourceEditorFacts(source);
  EXPECT_EQ(facts.Folding, folding);
  EXPECT_EQ(facts.Markers, "2");

  // Renamed to plain text: no folds, no scan markers, one style.
  source.IsCode = 0;
  RefreshEditorForSourceType(source);
  EXPECT_EQ(FoldLevels(source.Editor), "0 0 0 0 0 0 0");
  EXPECT_EQ(LinesWithMarker(source.Editor, ProcedureMarker), "");
  EXPECT_EQ(LinesWithMarker(source.Editor, UserMarker), "1");
  EXPECT_EQ(pl::sci::GetStyleAt(source.Editor, 0), 1);
  FreeSourceEditor(source);
}

// Shown for the first time: words away from the caret are corrected without an
// undo step or unsaved changes; the line-number margin follows the line count.
void CheckShownSource(SourceFile& shown) {
  SourceFile source;
  source.FileName = "case.mw";
  CreateSourceEditor(source);
  SetSourceText(source, "x = 1\nprocedure x()\nendprocedure\n" + std::string(95, '\n'));
  ShowSourceEditor(&source);
  Settle(300);
  EXPECT_EQ(GetSourceText(source).substr(0, 33), "x = 1\nProcedure x()\nEndProcedure\n");
  EXPECT_FALSE(IsSourceTextModified(source));
  EXPECT_FALSE(pl::sci::CanUndo(source.Editor));
  int editor = source.Editor;
  auto width = [&](const char* text) { return int(pl::sci::TextWidth(editor, STYLE_LINENUMBER, text)); };
  EXPECT_EQ(pl::sci::GetLineCount(editor), 99);
  EXPECT_EQ(pl::sci::GetMarginWidth(editor, 0), width("_99"));
  pl::sci::AppendText(editor, "\n");
  EXPECT_EQ(pl::sci::GetMarginWidth(editor, 0), width("_999"));
  // Zoomed, the numbers are measured in their larger font; unzoomed, the margin is as it was.
  int plain = pl::sci::GetMarginWidth(editor, 0), zoom = pl::sci::GetZoom(editor);
  pl::sci::SetZoom(editor, zoom + 4);
  EXPECT_EQ(pl::sci::GetMarginWidth(editor, 0), width("_999"));
  EXPECT_GT(pl::sci::GetMarginWidth(editor, 0), plain);
  pl::sci::SetZoom(editor, zoom);
  EXPECT_EQ(pl::sci::GetMarginWidth(editor, 0), plain);
  // Edit > Add/Remove Marker on two lines, then Clear Markers takes both away.
  constexpr int UserMarker = 22;
  GotoSourcePosition(source, 1, 1);
  HandleMainMenuCommand(33);
  GotoSourcePosition(source, 3, 1);
  HandleMainMenuCommand(33);
  EXPECT_EQ(LinesWithMarker(editor, UserMarker), "0,2");
  EXPECT_FALSE(pl::IsMenuItemDisabled(MainMenu, 35));
  HandleMainMenuCommand(35);
  EXPECT_EQ(LinesWithMarker(editor, UserMarker), "");
  // An editor without the focus keeps its selection's background.
  constexpr unsigned GetElementColour = 2754;
  EXPECT_EQ(uint32_t(pl::sci::Send(editor, GetElementColour, pl::sci::ElementSelectionInactiveBack)) >> 24, 0xFFu);
  ShowSourceEditor(&shown);
  FreeSourceEditor(source);
}

void CheckCodeView() {
  pl::UseGadgetList(WINDOW_Main);
  int view = pl::ScintillaGadget(-1, 0, 0, 200, 100);
  SetupCodeView(view, true);
  SetCodeViewText(view, "If x ; note\n", true);
  EXPECT_TRUE(pl::sci::GetReadOnly(view));
  EXPECT_EQ(pl::sci::GetStyleAt(view, 0), 2);
  EXPECT_EQ(pl::sci::GetStyleAt(view, 5), 3);
  EXPECT_GT(pl::sci::GetMarginWidth(view, 0), 0);
  pl::FreeGadget(view);
}

// A right click in the editor offers its popup menu; Select All chosen there with the mouse selects the text.
void CheckPopupMenu() {
  ASSERT_NE(ShownSource(), nullptr);
  int editor = ShownSource()->Editor;
  pl::sci::SetSelection(editor, 0, 0);
  int x = 0, y = 0;
  ASSERT_TRUE(pl::GadgetDesktopPosition(editor, x, y));
  Keys({"mousemove", std::to_string(x + pl::GadgetWidth(editor) / 2), std::to_string(y + 40), "click", "3"});
  ASSERT_TRUE(WaitUntil([] { return pl::IsPopupMenuShown(EditorPopupMenu); }, 5000)) << "a right click showed no menu";
  int itemX = 0, itemY = 0;
  ASSERT_TRUE(pl::MenuItemScreenCenter(EditorPopupMenu, 27, &itemX, &itemY));
  EXPECT_TRUE(ClickDesktopPoint(itemX, itemY));
  EXPECT_TRUE(WaitUntil([&] { return pl::sci::GetSelectionEnd(editor) - pl::sci::GetSelectionStart(editor) == pl::sci::GetLength(editor); }, 5000))
      << "selected " << pl::sci::GetSelectionStart(editor) << "-" << pl::sci::GetSelectionEnd(editor);
  EXPECT_TRUE(WaitUntil([] { return !pl::IsPopupMenuShown(EditorPopupMenu); }, 5000));
}

TEST(Editor, HighlightsFoldsAndTypesInTheRunningIde) {
  std::string home = NewHomeFolder("editorgui");
  std::ofstream(home + "test.mw") << Program;
  ConnectGui();
  ConnectEditor();
  ConnectSources();
  EXPECT_TRUE(RunIdeScenario({"-p", home + "session.prefs", home + "test.mw"}, [&] {
    Settle(300);
    SourceFile* shown = ShownSource();
    CheckEditor();
    CheckEditingKeys();
    CheckMatching();
    CheckAutoComplete();
    CheckQuickHelpAndJump();
    CheckFoldingAndMarkers();
    if (shown) CheckShownSource(*shown);
    CheckCodeView();
    CheckPopupMenu();
  }));
  std::filesystem::remove_all(home);
}

}  // namespace
