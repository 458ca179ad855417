// Editing commands over whole lines and words: comment and uncomment, paste as
// comment, shifting trailing comments to tab stops, letter case, the recent-line
// history and the folds. Each change is one undo action.
#include <glib.h>

#include "editor_private.h"
#include "platform/gui/app.h"
#include "platform/gui/fonts.h"
#include "platform/gui/scintilla.h"
#include "preferences.h"
#include "sources/sources.h"
#include "textrules.h"

namespace {

// Lines count from 1 here. The range starts at column 1 of the first line, and the end column of
// -1 stands for the end of the last one.
void SelectWholeLines(EditorRecord& editor, int first, int last) { SelectEditorRange(editor, first, 1, last, -1); }

// Replaces each line first..last (from 1) by change(text), as one undo action.
template <typename Change>
void ChangeLines(EditorRecord& editor, int first, int last, Change change) {
  // One undo action spans the whole loop, so a single undo takes back the change on all lines.
  pl::sci::BeginUndoAction(editor.Gadget);
  // The range counts from 1 but the line functions count from 0: first 3 and last 5 visit indexes
  // 2, 3 and 4.
  for (int line = first - 1; line <= last - 1; line++) {
    std::string text = EditorLineText(editor, line), changed = change(text);
    // A line that change() leaves as it was is not written back, so it adds nothing to the undo
    // action.
    if (changed != text) ReplaceEditorLine(editor, line, changed);
  }
  pl::sci::EndUndoAction(editor.Gadget);
}

// Takes off one comment level and keeps the indentation: "\t; x" becomes "\tx", and "; ; x"
// becomes "; x". A line whose first non-blank character is not ';' comes back unchanged, as does a
// blank one.
std::string Uncomment(const std::string& text) {
  if (text.rfind("; ", 0) == 0) return text.substr(2);
  size_t code = text.find_first_not_of(" \t");
  if (code == std::string::npos || text[code] != ';') return text;
  // One space after the ';' goes with it. The size check covers a line that ends in the ';', where
  // only that character is dropped.
  size_t drop = code + 1 < text.size() && text[code + 1] == ' ' ? 2 : 1;
  return text.substr(0, code) + text.substr(code + drop);
}

// Works by character, not byte, and needs valid UTF-8: "aB1" becomes "Ab1". A character whose
// upper and lower forms are equal has no case and is copied as it is.
std::string InvertCase(const std::string& utf8) {
  std::string result;
  for (const char* p = utf8.c_str(); *p; p = g_utf8_next_char(p)) {
    gunichar c = g_utf8_get_char(p), upper = g_unichar_toupper(c), lower = g_unichar_tolower(c);
    if (upper != lower) c = c != upper ? upper : lower;
    // g_unichar_to_utf8 writes up to six bytes without a terminating zero, so its returned length
    // decides how much is appended.
    char buffer[6];
    result.append(buffer, size_t(g_unichar_to_utf8(c, buffer)));
  }
  return result;
}

}  // namespace

void CommentSelectedLines(EditorRecord& editor, bool comment) {
  if (!editor.Source.IsCode) return;
  int first, last;
  SelectedLineRange(editor, first, last);
  // Commenting puts "; " in front of every line, empty ones too. Uncommenting removes exactly
  // that, so the two commands cancel out.
  ChangeLines(editor, first, last, [comment](const std::string& text) { return comment ? "; " + text : Uncomment(text); });
  RefreshEditedLines(editor, first - 1, last - 1);
  // Selecting the same whole lines again lets the command be repeated or reversed on them at once.
  SelectWholeLines(editor, first, last);
}

void PasteAsComment(EditorRecord& editor) {
  std::string clipboard = pl::GetClipboardText();
  // With nothing to paste, the current selection must survive, so return before it is replaced.
  if (clipboard.empty()) return;
  std::string text = "; ";
  for (size_t i = 0; i < clipboard.size(); i++) {
    char c = clipboard[i];
    // The '\r' of a "\r\n" pair is skipped and its '\n' makes the break, so "a\r\nb" becomes ";
    // a\n; b" with no empty comment between. A lone '\r' counts as a break too.
    if (c == '\r' && i + 1 < clipboard.size() && clipboard[i + 1] == '\n') continue;
    text += (c == '\r' || c == '\n') ? std::string("\n; ") : std::string(1, c);
  }
  pl::sci::ReplaceSelection(editor.Gadget, EncodeSourceText(text, editor.Source.IsUtf8 != 0));
}

// Moves the comments of the selected lines to the next tab stop to the right,
// or as far left as whole tab stops allow, never over code.
void ShiftSelectedComments(EditorRecord& editor, bool right) {
  if (!editor.Source.IsCode) return;
  int first, last;
  SelectedLineRange(editor, first, last);
  // Does nothing unless the selection covers at least two lines.
  if (first >= last) return;
  // The length is a divisor below, so it must not be zero.
  int tab = std::max(Prefs.Global.TabLength, 1);
  struct Commented {
    int Line;
    std::string Text;
    size_t Comment;  // byte offset of the ';'
  };
  std::vector<Commented> lines;
  // The first pass only measures. All comments share one target, which depends on the leftmost
  // comment when moving right and on the rightmost movable one when moving left.
  int minColumn = INT32_MAX, maxMovable = 0;
  for (int line = first - 1; line <= last - 1; line++) {
    std::string text = EditorLineText(editor, line);
    int comment = FindCommentColumn(text);
    if (comment < 0) continue;
    std::string_view before = std::string_view(text).substr(0, size_t(comment));
    int column = TextDisplayWidth(before, tab), codeWidth = TextDisplayWidth(TrimTrailingBlanks(before), tab);
    minColumn = std::min(minColumn, column);
    // The left side is the last tab stop before the comment: with tab 4, column 9 gives 8 and
    // column 8 gives 4. The comment is movable only if that stop lies beyond the code, which keeps
    // a gap between them.
    if ((column - 1) - (column - 1) % tab > codeWidth) maxMovable = std::max(maxMovable, column);
    lines.push_back({line, text, size_t(comment)});
  }
  if (lines.empty()) return;
  pl::sci::BeginUndoAction(editor.Gadget);
  for (Commented& entry : lines) {
    std::string& text = entry.Text;
    int column = TextDisplayWidth(std::string_view(text).substr(0, entry.Comment), tab);
    if (right) {
      // The first tab stop after the leftmost comment: with tab 4, column 6 gives 8 and column 8
      // gives 12. Comments already there or further right stay put.
      int target = minColumn - minColumn % tab + tab;
      if (column >= target) continue;
      // One tab is enough: the column lies between minColumn and target, so target is its next
      // stop.
      std::string padding = Prefs.Global.RealTab ? std::string("\t") : std::string(size_t(target - column), ' ');
      text.insert(entry.Comment, padding);
    } else {
      int target = std::max((maxMovable - 1) - (maxMovable - 1) % tab, 0);
      // Only blanks are erased, so a comment stops at its code even if the target is further left.
      while (column > target && entry.Comment > 0 && (text[entry.Comment - 1] == ' ' || text[entry.Comment - 1] == '\t')) {
        text.erase(--entry.Comment, 1);
        column = TextDisplayWidth(std::string_view(text).substr(0, entry.Comment), tab);
      }
    }
    ReplaceEditorLine(editor, entry.Line, text);
  }
  pl::sci::EndUndoAction(editor.Gadget);
  SelectWholeLines(editor, first, last);
}

// Mode 0 upper, 1 lower, 2 inverted case, 3 select the word. An empty selection
// works on the word at the caret and stays where it was.
void ChangeSelectionCase(EditorRecord& editor, int mode) {
  int gadget = editor.Gadget;
  // Kept because selecting the word and replacing the text both move the caret and the anchor.
  intptr_t caret = pl::sci::GetCurrentPos(gadget), anchor = pl::sci::GetAnchor(gadget);
  intptr_t start = pl::sci::GetSelectionStart(gadget), end = pl::sci::GetSelectionEnd(gadget);
  if (start == end || mode == 3) {
    // The final 1 restricts the search to word characters. With no word at the caret both
    // positions are equal, and an empty selection then ends at the return below.
    intptr_t wordStart = pl::sci::Send(gadget, SCI_WORDSTARTPOSITION, uintptr_t(start), 1);
    intptr_t wordEnd = pl::sci::Send(gadget, SCI_WORDENDPOSITION, uintptr_t(end), 1);
    if (wordStart < wordEnd) {
      start = wordStart, end = wordEnd;
      pl::sci::SetSelection(gadget, start, end);
    }
  }
  if (start == end || mode == 3) return;
  pl::sci::BeginUndoAction(gadget);
  if (mode == 0) {
    pl::sci::Send(gadget, SCI_UPPERCASE);
  } else if (mode == 1) {
    pl::sci::Send(gadget, SCI_LOWERCASE);
  } else {
    bool utf8 = editor.Source.IsUtf8 != 0;
    // InvertCase needs UTF-8, so the selected bytes are decoded first and the result is encoded
    // back to the source's own encoding.
    pl::sci::ReplaceSelection(gadget, EncodeSourceText(InvertCase(DecodeSourceBytes(pl::sci::GetSelectedText(gadget), utf8)), utf8));
  }
  pl::sci::SetCurrentPos(gadget, caret);
  pl::sci::SetAnchor(gadget, anchor);
  pl::sci::EndUndoAction(gadget);
}

void GotoLastViewedLine(EditorRecord& editor) {
  auto& viewed = editor.ViewedLines;
  // Drops the front entry and moves the others up. The last slot keeps its value: 30, 12, 7
  // becomes 12, 7, 7, so repeated calls end at the oldest line. Zero means no line and moves
  // nothing.
  std::copy(viewed.begin() + 1, viewed.end(), viewed.begin());
  if (viewed[0] > 0) GotoEditorLine(editor, viewed[0], -5);
}

void ToggleCurrentFold(EditorRecord& editor) {
  int gadget = editor.Gadget;
  UpdateCursorStatus(editor);
  intptr_t line = editor.Source.CurrentLine - 1;
  // Inside a fold the caret line is not a header, so its parent header is toggled. Outside all
  // folds the parent is -1 and nothing happens.
  if (!(pl::sci::GetFoldLevel(gadget, line) & FoldHeaderFlag)) line = pl::sci::GetFoldParent(gadget, line);
  if (line >= 0) pl::sci::ToggleFold(gadget, line);
}

void ToggleAllFolds(EditorRecord& editor) {
  int gadget = editor.Gadget;
  SourceFile& source = editor.Source;
  // The flag is the state wanted for the whole source. Only folds that differ from it are toggled,
  // so a mix of open and closed folds ends up uniform.
  source.FoldsExpanded = !source.FoldsExpanded;
  intptr_t count = pl::sci::GetLineCount(gadget);
  for (intptr_t line = 0; line < count; line++)
    if ((pl::sci::GetFoldLevel(gadget, line) & FoldHeaderFlag) && pl::sci::GetFoldExpanded(gadget, line) != bool(source.FoldsExpanded))
      pl::sci::ToggleFold(gadget, line);
  intptr_t caretLine = pl::sci::LineFromPosition(gadget, pl::sci::GetCurrentPos(gadget));
  // After closing, a caret line with a fold parent is hidden, so the view is scrolled back to the
  // caret.
  if (!source.FoldsExpanded && pl::sci::GetFoldParent(gadget, caretLine) >= 0) pl::sci::ScrollCaret(gadget);
}

// Runtime font 1: the editor font that other windows showing code take too.
void LoadEditorFont() {
  const EditorSettings& settings = Prefs.Editor;
  // The font must be loaded before the loop, which restyles the open editors with it.
  pl::LoadFont(EditorFontNumber, settings.EditorFontName, settings.EditorFontSize, settings.EditorFontStyle);
  for (EditorRecord* editor : AllEditors()) ApplyEditorStyles(*editor);
}
