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
// omitted one. Texts are appended to `list` with ',' between them.
template <class Argument, class DefaultText>
bool ReadCallArguments(const std::string& name, size_t parameterCount, size_t optionalCount, Argument argument,
                       DefaultText defaultText, std::string& list) {
  size_t count = 0;
  SkipBlanks();
  if (*SourceCursor == ')') {
    ++SourceCursor;
    ReadOperator();
  } else {
    do {
      if (count >= parameterCount) return SetCompileErrorFormatted(52, {name}), false;
      std::string text;
      if (!argument(count++, text)) return false;
      list += (list.empty() ? "" : ",") + text;
    } while (Tokens.TokenOperator == ',');
    if (Tokens.TokenOperator != ')') return SetError(6), false;
    ReadOperator();
  }
  if (count + optionalCount < parameterCount) return SetCompileErrorFormatted(50, {name}), false;
  for (; count < parameterCount; ++count) list += (list.empty() ? "" : ",") + defaultText(count);
  return true;
}
