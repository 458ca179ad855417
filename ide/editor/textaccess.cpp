// Source text access on the editor: the SourceText the scanner reads from an
// open source, the caret fields of the source record, the caret text in the
// status bar and the modified state handed to the sources subsystem.
#include <Scintilla.h>

#include "editor_private.h"
#include "platform/gui/gadgets.h"
#include "textrules.h"
#include "platform/gui/menus.h"
#include "platform/gui/scintilla.h"
#include "shell.h"
#include "sources/sources.h"

// Reads and changes text through the Scintilla gadget of an editor record. Scintilla counts lines
// from 0 and positions in bytes, while the source record and the selection functions count lines
// and columns from 1, so the conversions happen here. Text leaves the editor in the source's
// encoding and is decoded to UTF-8 before the line rules see it. Moving the caret or selection
// ends in UpdateCursorStatus, which refreshes the record's caret fields before showing them.
int EditorSourceText::LineCount() const { return int(pl::sci::GetLineCount(gadget_)); }
bool EditorSourceText::IsUtf8() const { return source_.IsUtf8 != 0; }

std::string EditorSourceText::LineBytes(int line) const {
  if (line < 0 || line >= LineCount()) return "";
  return pl::sci::GetTextRange(gadget_, pl::sci::PositionFromLine(gadget_, line), pl::sci::GetLineEndPosition(gadget_, line));
}

int64_t EditorSourceText::LineStartPosition(int line) const {
  if (line >= LineCount()) return pl::sci::GetLength(gadget_);
  return pl::sci::PositionFromLine(gadget_, std::max(line, 0));
}

std::string EditorSourceText::BytesBetween(int64_t start, int64_t end) const {
  return pl::sci::GetTextRange(gadget_, intptr_t(start), intptr_t(end));
}

int64_t EditorSourceText::LineEndPosition(int line) const {
  if (line >= LineCount()) return pl::sci::GetLength(gadget_);
  return pl::sci::GetLineEndPosition(gadget_, std::max(line, 0));
}

std::string EditorSourceText::AllBytes() const { return pl::sci::GetText(gadget_); }

// Keeps three columns for one caret, each from 1: bytes, characters and display cells. In a UTF-8
// source with a tab width of 4, a caret behind a tab and one two-byte letter has 4, 3 and 6.
void UpdateCaretPosition(EditorRecord& editor) {
  int gadget = editor.Gadget;
  SourceFile& source = editor.Source;
  intptr_t caret = pl::sci::GetCurrentPos(gadget);
  intptr_t line = pl::sci::LineFromPosition(gadget, caret);
  intptr_t lineStart = pl::sci::PositionFromLine(gadget, line);
  source.CurrentLine = int32_t(line + 1);
  source.CursorColumn = int32_t(caret - lineStart + 1);
  source.CharColumn = int32_t(pl::sci::CountCharacters(gadget, lineStart, caret) + 1);
  source.DisplayColumn = int32_t(pl::sci::GetColumn(gadget, caret) + 1);
}

// "Line: 12   Column: 5", with " - [n]" characters selected.
void UpdateCursorStatus(EditorRecord& editor) {
  UpdateCaretPosition(editor);
  int gadget = editor.Gadget;
  std::string text = Language("Misc", "Line") + ": " + std::to_string(editor.Source.CurrentLine) + "   " +
                     Language("Misc", "Column") + ": " + std::to_string(editor.Source.DisplayColumn);
  intptr_t start = pl::sci::GetSelectionStart(gadget), end = pl::sci::GetSelectionEnd(gadget);
  if (end > start) text += " - [" + std::to_string(pl::sci::CountCharacters(gadget, start, end)) + "]";
  // The record is brought up to date for a hidden editor too, but the status bar belongs to the
  // one shown.
  if (ShownEditor() == &editor) pl::StatusBarText(0, 0, text);
}

bool IsInlineCodeLine(const EditorRecord& editor, intptr_t line) {
  // MarkerGet returns a bit mask with one bit per marker number, hence the shift.
  return (pl::sci::MarkerGet(editor.Gadget, line) >> MarkerInlineCode) & 1;
}

void UpdateSourceModifiedState(EditorRecord& editor) {
  if (EditorEvents.ModifiedChanged) EditorEvents.ModifiedChanged(editor.Source);
}

std::string EditorLineText(const EditorRecord& editor, int line) {
  return DecodeSourceBytes(editor.Text.LineBytes(line), editor.Source.IsUtf8 != 0);
}

// The target stops at the line end position, before the line break, so the break stays and `utf8`
// should hold the line's text without one.
void ReplaceEditorLine(EditorRecord& editor, int line, const std::string& utf8) {
  int gadget = editor.Gadget;
  pl::sci::SetTargetRange(gadget, pl::sci::PositionFromLine(gadget, line), pl::sci::GetLineEndPosition(gadget, line));
  pl::sci::ReplaceTarget(gadget, EncodeSourceText(utf8, editor.Source.IsUtf8 != 0));
}

// Columns count characters, not bytes, so the results can go straight back into SelectEditorRange.
void GetEditorSelection(const EditorRecord& editor, int& lineStart, int& columnStart, int& lineEnd, int& columnEnd) {
  int gadget = editor.Gadget;
  auto place = [gadget](intptr_t position, int& line, int& column) {
    intptr_t l = pl::sci::LineFromPosition(gadget, position);
    line = int(l + 1);
    column = int(pl::sci::CountCharacters(gadget, pl::sci::PositionFromLine(gadget, l), position) + 1);
  };
  place(pl::sci::GetSelectionStart(gadget), lineStart, columnStart);
  place(pl::sci::GetSelectionEnd(gadget), lineEnd, columnEnd);
}

// A negative `lineEnd` means the last line, and a negative `columnEnd` selects through the end of
// that line instead of to a column.
void SelectEditorRange(EditorRecord& editor, int lineStart, int columnStart, int lineEnd, int columnEnd) {
  int gadget = editor.Gadget;
  intptr_t count = pl::sci::GetLineCount(gadget);
  if (lineEnd < 0) lineEnd = int(count);
  auto relative = [gadget](intptr_t position, int characters) {
    // Steps by whole characters, so a column behind a multi-byte letter does not land inside it.
    return pl::sci::Send(gadget, SCI_POSITIONRELATIVE, uintptr_t(position), characters);
  };
  intptr_t start = relative(pl::sci::PositionFromLine(gadget, lineStart - 1), columnStart - 1);
  intptr_t lineEndStart = pl::sci::PositionFromLine(gadget, lineEnd - 1);
  intptr_t end = columnEnd >= 0 ? relative(lineEndStart, columnEnd - 1)
                 : lineEnd < count ? pl::sci::PositionFromLine(gadget, lineEnd) - 1
                                   : pl::sci::GetLength(gadget);
  pl::sci::SetSelection(gadget, start, end);
  UpdateCursorStatus(editor);
}

void GotoEditorLine(EditorRecord& editor, int line, int scrollOffset) {
  int gadget = editor.Gadget;
  // LineScroll moves relative to the current view. Going to the top left first makes the later
  // scroll by line + scrollOffset count from the top.
  pl::sci::LineScroll(gadget, -99999, -99999);
  // Folds hiding the line are opened before the view is scrolled and the caret placed.
  pl::sci::EnsureVisible(gadget, line - 1);
  pl::sci::LineScroll(gadget, 0, line + scrollOffset);
  pl::sci::GotoLine(gadget, line - 1);
  pl::SetActiveGadget(gadget);
  // Makes the caret's new horizontal place the one that moving up and down keeps to.
  pl::sci::ChooseCaretX(gadget);
  UpdateCursorStatus(editor);
}

// Looks at the text before `position` on its own line, so a position right in front of an opening
// quote is still code. Character constants count as strings here.
bool IsPositionInCommentOrString(const EditorRecord& editor, intptr_t position) {
  int gadget = editor.Gadget;
  intptr_t line = pl::sci::LineFromPosition(gadget, position);
  std::string before = pl::sci::GetTextRange(gadget, pl::sci::PositionFromLine(gadget, line), position);
  return LineEndLexState(DecodeSourceBytes(before, editor.Source.IsUtf8 != 0)) != LexCode;
}

void SelectedLineRange(const EditorRecord& editor, int& first, int& last) {
  int columnStart, columnEnd;
  GetEditorSelection(editor, first, columnStart, last, columnEnd);
  if (columnEnd <= 1 && last > first) last--;
}

void RefreshEditedLines(EditorRecord& editor, int first, int last) {
  if (!editor.Source.IsCode) return;
  // Folding, markers and listeners are updated when the rescan reports true, after the scan data
  // is renewed.
  if (RescanEditedLines(editor.Scan, first, last)) {
    UpdateFoldingAndMarkers(editor, first, last);
    if (EditorEvents.ScanChanged) EditorEvents.ScanChanged(editor.Source);
  }
}
