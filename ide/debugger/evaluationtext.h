// The texts of evaluating an expression in the running program from the
// editor: what the mouse rests on, and the call tip of the program's answer.
#pragma once
#include <string>
#include <string_view>

// The word at a byte column of a line, with "()" right after it and a "$" or
// "%" right before it; "" when there is no word.
std::string ExpressionAtColumn(std::string_view Line, int Column);

struct EvaluationTip {
  bool Show = false;
  std::string Text;          // UTF-8
  int HighlightEnd = 0;      // characters from the start of Text
};
// The tip for an answer of kind Kind (Value2 of command 36) with its data.
// FromSelection: the expression was the selected text, whose errors always
// show. MaxChars and MaxLines: the room for a structure's field lines.
EvaluationTip EvaluationTipText(int Kind, const std::string& Data, bool FromSelection, bool Is64Bit, int MaxChars,
                                int MaxLines);
