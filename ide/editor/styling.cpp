// Styling runs of the source editors: the range Scintilla asks for, a line the
// caret has left (its words are case-corrected now), and the whole text. Case
// corrections are written back into the document without an undo step, and a
// source without unsaved changes stays so.
#include "editor_private.h"
#include "highlighter.h"
#include "platform/gui/scintilla.h"
#include "preferences.h"
#include "sources/sources.h"

namespace {

// Where the runs of one styling pass go; valid during that pass only.
struct StylingTarget {
  EditorRecord* Editor = nullptr;
  const char* BufferStart = nullptr;  // the text copied from the document
  intptr_t RangeStart = 0;            // its document position
};
StylingTarget Target;

HighlightSettings SettingsFor(const EditorRecord& editor) {
  HighlightSettings settings;
  settings.AsmOn = editor.Source.EnableASM != 0;
  settings.IsUtf8 = editor.Source.IsUtf8 != 0;
  settings.CaseCorrection = Prefs.Global.EnableCaseCorrection != 0;
  settings.KeywordBolding = Prefs.Global.EnableKeywordBolding != 0;
  return settings;
}

void EditorStylingCallback(char* tokenStart, size_t length, int style, bool, bool caseCorrected) {
  if (length == 0) return;
  int gadget = Target.Editor->Gadget;
  intptr_t position = tokenStart - Target.BufferStart + Target.RangeStart;
  if (caseCorrected) {
    size_t letters = length;
    while (letters > 1 && !IsIdentifierChar((unsigned char)tokenStart[letters - 1])) letters--;
    pl::sci::SetTargetRange(gadget, position, position + intptr_t(letters));
    pl::sci::ReplaceTarget(gadget, std::string(tokenStart, letters));
  }
  if (IsInlineCodeLine(*Target.Editor, pl::sci::LineFromPosition(gadget, position))) style = StyleInlineCode;
  pl::sci::SetStyling(gadget, intptr_t(length), style);
}

// Styles `text`, the document's bytes from rangeStart, keeping caret, anchor,
// the undo history and an unmodified state.
void HighlightDocumentText(EditorRecord& editor, std::string& text, intptr_t rangeStart, intptr_t cursorOffset,
                           bool inInlineCode) {
  int gadget = editor.Gadget;
  intptr_t anchor = pl::sci::GetAnchor(gadget), caret = pl::sci::GetCurrentPos(gadget);
  bool wasModified = pl::sci::IsModified(gadget);
  StylingTarget previous = Target;
  Target = {&editor, text.data(), rangeStart};
  pl::sci::SetUndoCollection(gadget, false);
  pl::sci::StartStyling(gadget, rangeStart);
  HighlightBuffer(text.data(), text.size(), cursorOffset, EditorStylingCallback, SettingsFor(editor), inInlineCode);
  if (!wasModified) pl::sci::SetSavePoint(gadget);
  pl::sci::SetUndoCollection(gadget, true);
  Target = previous;
  if (pl::sci::GetAnchor(gadget) != anchor || pl::sci::GetCurrentPos(gadget) != caret) {
    pl::sci::SetAnchor(gadget, anchor);
    pl::sci::SetCurrentPos(gadget, caret);
  }
}

}  // namespace

void StyleNeededRange(EditorRecord& editor, intptr_t endPosition) {
  int gadget = editor.Gadget;
  intptr_t endStyled = pl::sci::GetEndStyled(gadget);
  if (!editor.Source.IsCode) {
    pl::sci::StartStyling(gadget, endStyled);
    pl::sci::SetStyling(gadget, endPosition - endStyled, StyleText);
  } else {
    intptr_t line = pl::sci::LineFromPosition(gadget, endStyled);
    intptr_t rangeStart = pl::sci::PositionFromLine(gadget, line);
    std::string text = pl::sci::GetTextRange(gadget, rangeStart, endPosition);
    intptr_t caret = pl::sci::GetCurrentPos(gadget);
    HighlightDocumentText(editor, text, rangeStart, caret - rangeStart, IsInlineCodeLine(editor, line));
  }
  // Typing after a styling pass starts a new undo step.
  pl::sci::BeginUndoAction(gadget);
  pl::sci::EndUndoAction(gadget);
}

void RestyleLeftLine(EditorRecord& editor, int line) {
  int gadget = editor.Gadget;
  intptr_t start = pl::sci::PositionFromLine(gadget, line);
  intptr_t end = pl::sci::GetLineEndPosition(gadget, line);
  // The line with its line end, so that a comment or string at its end closes there.
  intptr_t next = line + 1 < pl::sci::GetLineCount(gadget) ? pl::sci::PositionFromLine(gadget, line + 1) : end;
  std::string text = pl::sci::GetTextRange(gadget, start, next);
  HighlightDocumentText(editor, text, start, -1, IsInlineCodeLine(editor, line));
}

void RehighlightSource(EditorRecord& editor) {
  int gadget = editor.Gadget;
  intptr_t length = pl::sci::GetLength(gadget);
  if (!editor.Source.IsCode) {
    pl::sci::StartStyling(gadget, 0);
    pl::sci::SetStyling(gadget, length, StyleText);
    return;
  }
  // No text may be hidden in a fold while it is restyled.
  std::string folding = EncodeSourceFolding(editor.Source);
  for (intptr_t line = 0, count = pl::sci::GetLineCount(gadget); line < count; line++)
    if ((pl::sci::GetFoldLevel(gadget, line) & FoldHeaderFlag) && !pl::sci::GetFoldExpanded(gadget, line))
      pl::sci::ToggleFold(gadget, line);
  TextTransferActive = true;
  std::string text = pl::sci::GetText(gadget);
  TextTransferActive = false;
  HighlightDocumentText(editor, text, 0, pl::sci::GetCurrentPos(gadget), false);
  RestoreFoldingState(editor.Source, folding);
}
