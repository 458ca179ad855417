// Evaluating the expression under the mouse in the editor: when the mouse rests
// over a source of a running program, the selection (when the mouse is in it)
// or the word there is sent to the program, and its answer is shown as a call
// tip while the mouse still rests.
#include <Scintilla.h>

#include <algorithm>

#include "debugger_private.h"
#include "editor/editor.h"
#include "evaluationtext.h"
#include "platform/gui/app.h"
#include "platform/gui/scintilla.h"
#include "platform/system/textcodec.h"

namespace {

constexpr int32_t EditorEvaluation = 0x5343494E;  // "SCIN": asked by the editor's mouse dwell
bool IsFromSelection = false;                     // the last expression asked was the selected text

pl::TextEncoding SourceEncoding(const SourceFile& source) {
  return source.IsUtf8 ? pl::TextEncoding::Utf8 : pl::TextEncoding::Ascii;
}

// The room below and right of the mouse for a structure's field lines.
void TipRoom(int editor, intptr_t position, int& maxChars, int& maxLines) {
  pl::Rect desktop = pl::DesktopArea(0);
  int x = 0, y = 0;
  pl::DesktopPointer(x, y);
  int charWidth = std::max(int(pl::sci::TextWidth(editor, STYLE_DEFAULT, "A")), 1);
  int lineHeight = std::max(pl::sci::TextHeight(editor, 0), 1);
  maxChars = (desktop.width - x) / charWidth + 1;
  intptr_t line = pl::sci::LineFromPosition(editor, position);
  maxLines = std::max((desktop.height - y - lineHeight) / lineHeight - 1, int(line - pl::sci::GetFirstVisibleLine(editor)) - 2);
}

}  // namespace

void DebuggerEvaluateAtMouse(intptr_t Position) {
  SourceFile* source = DebugHost->ActiveSource();
  if (DebugHost->IsProjectTabActive() || !source || source->Editor < 0) return;
  RunningDebugger* debugger = FindDebuggerForSource(source);
  if (!debugger) return;
  int editor = source->Editor;
  intptr_t start = pl::sci::GetSelectionStart(editor), end = pl::sci::GetSelectionEnd(editor);
  if (start > end) std::swap(start, end);
  std::string expression;
  intptr_t line = pl::sci::LineFromPosition(editor, Position);
  if (start != end && Position >= start && Position <= end) {
    expression = pl::DecodeText(pl::sci::GetTextRange(editor, start, end), SourceEncoding(*source));
    size_t first = expression.find_first_not_of(" \t"), last = expression.find_last_not_of(" \t");
    expression = first == std::string::npos ? "" : expression.substr(first, last + 1 - first);
    IsFromSelection = true;
  } else {
    std::string text = pl::sci::GetLine(editor, line);
    text = text.substr(0, text.find_first_of("\r\n"));
    int column = int(Position - pl::sci::PositionFromLine(editor, line));
    expression = pl::DecodeText(ExpressionAtColumn(text, column), SourceEncoding(*source));
    IsFromSelection = false;
  }
  if (expression.empty()) return;
  int32_t lineId = DebuggerFileIndexOfSource(*debugger, source) << LineIdLineBits | int32_t(line);
  SendDebuggerCommandData(*debugger, 34, EditorEvaluation, lineId,
                          pl::EncodeText(expression, pl::TextEncoding::Utf16Le) + std::string(2, '\0'));
}

void ShowEvaluationTip(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  intptr_t position = 0;
  SourceFile* source = DebugHost->ActiveSource();
  if (d.Value1 != EditorEvaluation || d.Data.empty() || !EditorDwellPosition(position) || !source || source->Editor < 0) return;
  int maxChars = 0, maxLines = 0;
  if (d.Value2 == 5) TipRoom(source->Editor, position, maxChars, maxLines);
  EvaluationTip tip = EvaluationTipText(d.Value2, d.Data.substr(0, size_t(d.DataSize)), IsFromSelection, d.Is64Bit, maxChars, maxLines);
  if (!tip.Show) return;
  // The tip goes in the editor's own encoding; its highlight counts that encoding's bytes.
  size_t at = 0;
  for (int seen = 0; at < tip.Text.size(); at++)
    if ((uint8_t(tip.Text[at]) & 0xC0) != 0x80 && seen++ == tip.HighlightEnd) break;
  pl::TextEncoding encoding = SourceEncoding(*source);
  std::string text = pl::EncodeText(tip.Text, encoding);
  size_t highlightEnd = pl::EncodeText(tip.Text.substr(0, at), encoding).size();
  pl::sci::CallTipShow(source->Editor, position, text);
  pl::sci::Send(source->Editor, SCI_CALLTIPSETHLT, 0, intptr_t(highlightEnd));
}
