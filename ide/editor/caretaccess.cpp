// The caret of the shown source for the tool windows: the word under it, its line
// and column, and text put in at it. Texts come and go as UTF-8 whatever the
// source's encoding.
#include "editor_private.h"
#include "platform/gui/scintilla.h"
#include "scanner/sourcetext.h"
#include "sources/sources.h"
#include "textrules.h"

std::string GetWordAtCursor() {
  EditorRecord* editor = ShownEditor();
  if (!editor) return "";
  UpdateCaretPosition(*editor);
  std::string line = editor->Text.LineBytes(editor->Source.CurrentLine - 1);
  return DecodeSourceBytes(ExtractWordAt(line, editor->Source.CursorColumn - 1), editor->Source.IsUtf8 != 0);
}

bool GetCaretLine(std::string& lineText, int& characterColumn) {
  EditorRecord* editor = ShownEditor();
  if (!editor) return false;
  UpdateCaretPosition(*editor);
  lineText = DecodeSourceBytes(editor->Text.LineBytes(editor->Source.CurrentLine - 1), editor->Source.IsUtf8 != 0);
  characterColumn = editor->Source.CharColumn;
  return true;
}

void InsertTextAtCursor(const std::string& utf8) {
  EditorRecord* editor = ShownEditor();
  if (!editor || pl::sci::GetReadOnly(editor->Gadget)) return;
  pl::sci::ReplaceSelection(editor->Gadget, EncodeSourceText(utf8, editor->Source.IsUtf8 != 0));
}
