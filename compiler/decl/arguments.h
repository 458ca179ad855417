// Call arguments: the list between '(' and ')' of a procedure, prototype or
// method call, each argument converted for its parameter, omitted trailing
// ones filled with their defaults. Shared by the call paths of decl/.
#pragma once
#include <charconv>
#include <string>
#include <string_view>
#include "base/errors.h"
#include "decl/cursor.h"
#include "expr/expression.h"
#include "front/tokenizer.h"

// A value's text as an argument; `rounds` when its parameter takes no float,
// so that a float value goes in rounded.
template <class List>
void AppendArgumentValue(List& list, const ExpressionResult& value, bool rounds) {
  if (!rounds || !value.IsFloat()) return list.append(std::string_view(value.Text)), void();
  if (value.Kind != KindConstant) {
    list.append(std::string_view("mallow_BankerRound(")).append(std::string_view(value.Text));
    return list.append(std::string_view(")")), void();
  }
  char digits[24];
  list.append(std::string_view(digits, size_t(std::to_chars(digits, digits + sizeof digits, value.IntValue).ptr - digits)));
}

// The '(' is read. `argument(i, list)` compiles the argument of parameter i
// and appends its converted text to `list` (false after an error);
// `defaultText(i)` gives an omitted one. Each text goes after a ',' once the
// list is longer than its first `opening` characters (a call's text before its '(').
template <class Argument, class DefaultText, class List>
bool ReadCallArguments(const std::string& name, size_t parameterCount, size_t optionalCount, Argument argument,
                       DefaultText defaultText, List& list, size_t opening = 0) {
  size_t count = 0;
  SkipBlanks();
  if (*SourceCursor == ')') {
    ++SourceCursor;
    ReadOperator();
  } else {
    do {
      if (count >= parameterCount) return SetCompileErrorFormatted(52, {name}), false;
      if (list.size() > opening) list += ',';
      if (!argument(count++, list)) return false;
    } while (Tokens.TokenOperator == ',');
    if (Tokens.TokenOperator != ')') return SetError(6), false;
    ReadOperator();
  }
  if (count + optionalCount < parameterCount) return SetCompileErrorFormatted(50, {name}), false;
  for (; count < parameterCount; ++count) {
    if (list.size() > opening) list += ',';
    list += defaultText(count);
  }
  return true;
}
