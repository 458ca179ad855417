// Indentation on the source editors: the new line in keyword-sensitive mode,
// "Format indentation" and Tab/Shift+Tab over several selected lines. Each is
// one undo action and rescans only the lines it touched.
#include "editor_private.h"
#include "platform/gui/scintilla.h"
#include "preferences.h"
#include "sources/sources.h"
#include "textrules.h"

namespace {

// An editor's lines as the indentation engine sees them.
class EditorLines : public IndentableText {
 public:
  explicit EditorLines(EditorRecord& editor) : editor_(editor) {}
  int LineCount() const override { return int(pl::sci::GetLineCount(editor_.Gadget)); }
  std::string Line(int line) const override { return EditorLineText(editor_, line); }
  void SetLine(int line, const std::string& text) override { ReplaceEditorLine(editor_, line, text); }
  bool IsInlineCode(int line) const override { return IsInlineCodeLine(editor_, line); }

 private:
  EditorRecord& editor_;
};

void SelectWholeLines(EditorRecord& editor, int first, int last) { SelectEditorRange(editor, first, 1, last, -1); }

}  // namespace

IndentOptions CurrentIndentOptions() {
  IndentOptions options;
  options.RealTab = Prefs.Global.RealTab != 0;
  options.TabLength = std::max(Prefs.Global.TabLength, 1);
  options.TabIndentForSplittedLines = Prefs.Global.UseTabIndentForSplittedLines != 0;
  return options;
}

// A line feed was typed: block mode (or plain text) copies the blanks of the line
// above; keyword mode re-indents the finished line and the new one.
void IndentAfterNewLine(EditorRecord& editor) {
  int mode = Prefs.Indentation.IndentMode;
  if (mode == 0) return;
  int gadget = editor.Gadget;
  int line = int(pl::sci::LineFromPosition(gadget, pl::sci::GetCurrentPos(gadget)));
  if (line < 1) return;
  if (mode == 1 || !editor.Source.IsCode) {
    std::string blanks(LeadingBlanks(editor.Text.LineBytes(line - 1)));
    if (!blanks.empty()) pl::sci::ReplaceSelection(gadget, blanks);
    return;
  }
  EditorLines lines(editor);
  pl::sci::BeginUndoAction(gadget);
  ReindentLines(lines, line - 1, line, CurrentIndentOptions());
  pl::sci::EndUndoAction(gadget);
  intptr_t caret = pl::sci::PositionFromLine(gadget, line) + intptr_t(LeadingBlanks(editor.Text.LineBytes(line)).size());
  pl::sci::SetSelection(gadget, caret, caret);
}

void ReindentSelectedLines(EditorRecord& editor) {
  if (!editor.Source.IsCode) return;
  int first, last;
  SelectedLineRange(editor, first, last);
  EditorLines lines(editor);
  pl::sci::BeginUndoAction(editor.Gadget);
  ReindentLines(lines, first - 1, last - 1, CurrentIndentOptions());
  pl::sci::EndUndoAction(editor.Gadget);
  RefreshEditedLines(editor, first - 1, last - 1);
  SelectWholeLines(editor, first, last);
}

// Tab (right) or Shift+Tab over a selection of several lines: one step per line.
void ShiftSelectedLines(EditorRecord& editor, bool right) {
  int first, last;
  SelectedLineRange(editor, first, last);
  IndentOptions options = CurrentIndentOptions();
  pl::sci::BeginUndoAction(editor.Gadget);
  for (int line = first - 1; line <= last - 1; line++) {
    std::string text = EditorLineText(editor, line);
    std::string changed = right ? IndentLineText(text, options) : UnindentLineText(text, options);
    if (changed != text) ReplaceEditorLine(editor, line, changed);
  }
  pl::sci::EndUndoAction(editor.Gadget);
  RefreshEditedLines(editor, first - 1, last - 1);
  SelectWholeLines(editor, first, last);
}
