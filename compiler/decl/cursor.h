// Reading declaration statements by hand at SourceCursor, where the tokenizer's
// word-and-operator tokens do not fit (names followed by a value, lists).
#pragma once
#include <string>
#include <string_view>
#include "base/errors.h"
#include "decl/names.h"
#include "front/tokenizer.h"

inline void SkipBlanks() {
  while (*SourceCursor == ' ' || *SourceCursor == '\t') ++SourceCursor;
}

inline bool AtStatementEnd() {
  char c = *SourceCursor;
  return !c || c == ':' || c == ';' || c == LineEndMark;
}

// The identifier characters at the cursor (maybe none), which are passed; the
// view is of the source line.
inline std::string_view ReadIdentifierView() {
  const char* start = SourceCursor;
  while (IsIdentifierChar(*SourceCursor)) ++SourceCursor;
  return std::string_view(start, size_t(SourceCursor - start));
}
inline std::string ReadIdentifier() { return std::string(ReadIdentifierView()); }

// Words that are operators where a name could stand.
inline bool IsOperatorWord(std::string_view word) {
  if (word.size() < 2 || word.size() > 7) return false;
  using namespace std::string_view_literals;
  for (std::string_view w : {"To"sv, "Step"sv, "Extends"sv, "As"sv, "XOr"sv, "Not"sv, "And"sv, "Or"sv})
    if (CaseBlindEqual()(w, word)) return true;
  return false;
}
