// Source text access on the editor: the SourceText the scanner reads from an
// open source, the caret fields of the source record, the caret text in the
// status bar and the modified state handed to the sources subsystem.
#include "editor_private.h"
#include "platform/gui/menus.h"
#include "platform/gui/scintilla.h"
#include "shell.h"
#include "sources/sources.h"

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
  if (ShownEditor() == &editor) pl::StatusBarText(0, 0, text);
}

bool IsInlineCodeLine(const EditorRecord& editor, intptr_t line) {
  return (pl::sci::MarkerGet(editor.Gadget, line) >> MarkerInlineCode) & 1;
}

void UpdateSourceModifiedState(EditorRecord& editor) {
  if (EditorEvents.ModifiedChanged) EditorEvents.ModifiedChanged(editor.Source);
}
