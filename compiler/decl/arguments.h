// Call arguments: the list between '(' and ')' of a procedure, prototype or
// method call, each argument converted for its parameter, omitted trailing
// ones filled with their defaults. Shared by the call paths of decl/.
#pragma once
#include <string>
#include "base/errors.h"
#include "decl/cursor.h"
#include "front/tokenizer.h"

// The '(' is read. `argument(i, text)` compiles the argument of parameter i
// into its converted text (false after an error); `defaultText(i)` gives an
// omitted one. Texts are appended to `list`, each after a ',' once the list
// is longer than its first `opening` characters (a call's text before its '(').
template <class Argument, class DefaultText, class List>
bool ReadCallArguments(const std::string& name, size_t parameterCount, size_t optionalCount, Argument argument,
                       DefaultText defaultText, List& list, size_t opening = 0) {
  size_t count = 0;
  std::string text;   // one argument's text, its buffer kept for the next
  SkipBlanks();
  if (*SourceCursor == ')') {
    ++SourceCursor;
    ReadOperator();
  } else {
    do {
      if (count >= parameterCount) return SetCompileErrorFormatted(52, {name}), false;
      if (!argument(count++, text)) return false;
      if (list.size() > opening) list += ',';
      list += text;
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
