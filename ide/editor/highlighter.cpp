// The highlighting engine: one walk over a buffer, word by word. Each word is
// classified (custom keyword, keyword, module prefix, label, call, number,
// mnemonic, member, typed name, text); the byte after it decides strings,
// comments, constants, numbers, pointers and operators. Keeps no state between
// calls; case corrections are written into the caller's buffer.
#include "highlighter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "editor_private.h"
#include "scanner/scanner.h"

namespace {

// Bytes awaiting treatment are stored in terminator_ as their own value, 1 to 255. These three
// markers stay at or below zero so that the test terminator_ >= 1 in Run means "a real byte is
// still under the cursor".
constexpr int TerminatorWord = 0;      // another word follows after blanks
constexpr int TerminatorEnd = -1;      // end of the buffer or a zero byte
constexpr int TerminatorHandled = -2;  // a line end or a run already consumed the byte

constexpr std::string_view OneLetterTypes = "ABCUWLSFDQI";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsIdentifier(char c) { return IsIdentifierChar((unsigned char)c); }
// ASCII letters only: bytes from 128 up, such as the parts of a UTF-8 character, pass through
// unchanged.
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

std::string UpperWord(std::string_view word) {
  std::string upper(word);
  for (char& c : upper) c = Upper(c);
  return upper;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// A word that is a prefix of another sorts before it. The custom keyword and mnemonic tables must
// be sorted in this order, because their lookups give up at the first entry that compares greater.
int CompareNoCase(std::string_view a, std::string_view b) {
  for (size_t i = 0; i < a.size() && i < b.size(); i++) {
    char x = Upper(a[i]), y = Upper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Sorted tables with a first-letter index: the walk stops at the first entry that
// sorts after the word.
int FindCustomKeyword(std::string_view word) {
  // Result 0 means "not found", so entry 0 of the table is never returned as a match, and a table
  // with fewer than two entries has nothing to search.
  if (word.empty() || CustomKeywordTable.size() < 2) return 0;
  int first = CustomKeywordIndex[(unsigned char)Upper(word[0])];
  if (!first) return 0;
  for (size_t p = size_t(first); p < CustomKeywordTable.size(); p++) {
    int order = CompareNoCase(CustomKeywordTable[p], word);
    if (order == 0) return int(p);
    if (order > 0) break;
  }
  return 0;
}

int FindAsmKeyword(std::string_view word) {
  if (word.empty() || AsmKeywordTable.size() < 2) return 0;
  // The index is read with the first byte as typed, not upper-cased as in FindCustomKeyword, so
  // each case of a letter needs its own entry in AsmKeywordIndex.
  int first = AsmKeywordIndex[(unsigned char)word[0]];
  if (!first) return 0;
  for (size_t p = size_t(first); p < AsmKeywordTable.size(); p++) {
    int order = CompareNoCase(AsmKeywordTable[p], word);
    if (order == 0) return int(p);
    if (order > 0) break;
  }
  return 0;
}

// The compiler's constant list is sorted in the name index's key order.
const std::string* FindKnownConstant(std::string_view name) {
  // The binary search is valid only while ConstantNames is sorted by NameIndexKeyLess. It yields
  // the first entry not below the name, which may be a different name, hence the equality test
  // after it.
  auto found = std::lower_bound(ConstantNames.begin(), ConstantNames.end(), name,
                                [](const std::string& entry, std::string_view key) { return NameIndexKeyLess(entry, key); });
  if (found != ConstantNames.end() && EqualNoCase(*found, name)) return &*found;
  return nullptr;
}

// An empty word passes as a number, so ClassifyWord gives the blanks before an operator, or a
// blank line with its line end, StyleNumber. A leading e is refused because such a word is
// normally a name; the exponent test in ClassifyWord handles "e5" after a dot.
bool IsNumberText(const char* text, size_t length) {
  if (*text == 'e' || *text == 'E') return false;
  for (size_t i = 0; i < length; i++)
    if (!std::strchr("0123456789eE-+", text[i]) || !text[i]) return false;
  return true;
}

// Copies the correct spelling over the buffer from the first byte that differs.
bool CopyIfDifferent(std::string_view correct, char* buffer, size_t length) {
  // The copy is cut to the shorter of the two lengths, so a correction changes bytes in place and
  // never moves the text behind it.
  length = std::min(length, correct.size());
  for (size_t i = 0; i < length; i++) {
    if (buffer[i] != correct[i]) {
      std::memcpy(buffer + i, correct.data() + i, length - i);
      return true;
    }
  }
  return false;
}

bool OnlyBlanksBefore(const char* lineStart, const char* position) {
  for (const char* p = lineStart; p < position; p++)
    if (!IsBlank(*p)) return false;
  return true;
}

// Tells whether the word starts a statement: in "x = 1 : mov" the walk back stops after the colon
// and finds just a blank before "mov".
bool OnlyBlanksBackToColon(const char* lineStart, const char* position) {
  const char* p = position;
  while (p > lineStart && p[-1] != ':') p--;
  return OnlyBlanksBefore(p, position);
}

// Scanner state of one walk. Runs are handed out from `runStart`, always up to a
// given end, so they cannot overlap or leave gaps.
class Highlighter {
 public:
  Highlighter(char* buffer, size_t length, intptr_t cursorOffset, const StyleCallback& callback,
              const HighlightSettings& settings, bool inInlineCode)
      : buffer_(buffer), end_(buffer + length), cursorOffset_(cursorOffset), callback_(callback),
        settings_(settings), inInlineCode_(inInlineCode) {}

  void Run();

 private:
  // Hands out the bytes from runStart_ up to upTo and makes upTo the next start. upTo must not lie
  // before runStart_, or the length wraps around. The cursor is not moved, and a run may be empty,
  // so the callback has to accept length 0.
  void Emit(const char* upTo, int style, bool isBold = false, bool corrected = false) {
    callback_(runStart_, size_t(upTo - runStart_), style, isBold, corrected);
    runStart_ = const_cast<char*>(upTo);
  }
  bool MayCorrect(const char* wordStart, const char* wordEnd) const {
    if (inInlineCode_ || !settings_.CaseCorrection) return false;
    // Offset 0 means that no caret restricts the correction. Otherwise a word the caret is in or
    // touches stays as typed: for a word at offsets 4 to 8 (wordEnd at 9), carets 4 to 9 block the
    // change while 3 and 10 allow it.
    return cursorOffset_ == 0 || cursorOffset_ < wordStart - buffer_ || cursorOffset_ > wordEnd - buffer_;
  }
  void ReadWord();
  void ReadTerminator();
  void ClassifyWord();
  void EmitKeywordRuns(std::string_view spelling, int style);
  void EmitCall();
  void EmitTypedName();
  void HandleTerminatorByte();
  // A run that consumed the bytes up to `upTo` itself.
  void EmitConsumed(const char* upTo, int style) {
    Emit(upTo, style);
    cursor_ = const_cast<char*>(upTo);
    terminator_ = TerminatorHandled;
  }
  void EmitToLineEnd(const char* from, int style);
  void EmitString();
  void EmitEscapedString();
  void EmitComment();
  void EmitConstant();
  void EmitStar();
  bool StarIsPointer() const;
  const char* SkipLineEnd(const char* p) const;

  // Must stay declared before runStart_, cursor_ and lineStart_: members are initialised in
  // declaration order and those three start from this pointer.
  char* buffer_;
  const char* end_;
  intptr_t cursorOffset_;
  const StyleCallback& callback_;
  const HighlightSettings& settings_;
  // Starts from the caller's value and then follows the EnableJS and DisableJS keywords met during
  // the walk.
  bool inInlineCode_;

  char* runStart_ = buffer_;   // first byte not yet handed to the callback
  char* cursor_ = buffer_;
  const char* lineStart_ = buffer_;
  char* wordStart_ = nullptr;
  char* wordEnd_ = nullptr;
  // The terminators of this step and of the two steps before it on the same line. They are the
  // only memory of what preceded a word, such as a dot or a backslash.
  int terminator_ = 0, previous_ = 0, beforePrevious_ = 0;
  // skip_: ClassifyWord has already coloured the terminator byte, so Run just steps over it.
  // newLine_: this step consumed a line end, so the line state is reset once the step is done.
  bool skip_ = false, newLine_ = false;
};

std::string_view WordOf(const char* start, const char* end) { return {start, size_t(end - start)}; }

// Each step reads blanks, a word and blanks, looks at the byte that follows, colours the word with
// that knowledge and then treats the byte. The terminator must be known before ClassifyWord, since
// a following "(", ":" or "." decides what the word is.
void Highlighter::Run() {
  while (cursor_ < end_) {
    runStart_ = cursor_;
    newLine_ = skip_ = false;
    ReadWord();
    ReadTerminator();
    ClassifyWord();
    if (!skip_ && terminator_ >= 1) HandleTerminatorByte();
    // Steps over a byte that was coloured but not consumed. Helpers that moved the cursor
    // themselves set TerminatorHandled, which keeps this line from skipping a further byte.
    if (terminator_ >= 1) cursor_++;
    beforePrevious_ = previous_;
    previous_ = terminator_;
    // The new line start takes effect only here, after the word before the line end was classified
    // against its own line. Clearing the history keeps a dot or backslash at the end of one line
    // from affecting the first word of the next.
    if (newLine_) {
      lineStart_ = cursor_;
      previous_ = beforePrevious_ = 0;
    }
    // A zero byte ends the walk even when the buffer goes on; the bytes from there on get no run.
    if (terminator_ == TerminatorEnd) break;
  }
}

// Blanks, the word, blanks; a '$' directly after the word belongs to it.
void Highlighter::ReadWord() {
  while (cursor_ < end_ && IsBlank(*cursor_)) cursor_++;
  wordStart_ = cursor_;
  while (cursor_ < end_ && IsIdentifier(*cursor_)) cursor_++;
  wordEnd_ = cursor_;
  int blanks = 0;
  while (cursor_ < end_ && IsBlank(*cursor_)) cursor_++, blanks++;
  // A blank in between separates the two: "a$" is one word, while in "a $FF" the dollar becomes
  // the terminator and starts a hexadecimal number. Without a word before it, "$FF" is left for
  // HandleTerminatorByte as well.
  if (!blanks && cursor_ < end_ && *cursor_ == '$' && wordEnd_ > wordStart_) {
    wordEnd_ = ++cursor_;
    while (cursor_ < end_ && IsBlank(*cursor_)) cursor_++;
  }
}

void Highlighter::ReadTerminator() {
  if (cursor_ >= end_ || *cursor_ == 0) {
    terminator_ = TerminatorEnd;
  } else if (IsIdentifier(*cursor_)) {
    terminator_ = TerminatorWord;
  } else if (IsLineEnd(*cursor_)) {
    // The line end is consumed before the word is classified, so it falls into the same run as the
    // word in front of it.
    cursor_ = const_cast<char*>(SkipLineEnd(cursor_));
    newLine_ = true;
    terminator_ = TerminatorHandled;
  } else {
    terminator_ = (unsigned char)*cursor_;
  }
}

// Past one line end: CR LF (or any two line-end bytes) counts as one.
const char* Highlighter::SkipLineEnd(const char* p) const {
  p++;
  if (p < end_ && IsLineEnd(*p)) p++;
  return p;
}

// The order of the tests is their priority, and each path colours everything up to the cursor.
// HandleTerminatorByte relies on that: its run begins exactly at the terminator.
void Highlighter::ClassifyWord() {
  std::string_view word = WordOf(wordStart_, wordEnd_);
  // A word after a backslash is a structure member, so one that is spelled like a keyword is not
  // coloured or corrected as a keyword.
  bool afterBackslash = previous_ == '\\';
  if (int custom = FindCustomKeyword(word); custom && !afterBackslash) {
    EmitKeywordRuns(CustomKeywordTable[size_t(custom)], StyleCustomKeyword);
    return;
  }
  // With assembler on, a word that is both a keyword and a mnemonic counts as the mnemonic at the
  // start of a statement and as the keyword elsewhere.
  if (int keyword = word.empty() ? 0 : FindKeyword(word, lineStart_, wordStart_);
      keyword && !afterBackslash &&
      !(settings_.AsmOn && FindAsmKeyword(word) && OnlyBlanksBackToColon(lineStart_, wordStart_))) {
    EmitKeywordRuns(KeywordSpelling, StyleKeyword);
    // The state flips after the keyword is coloured. EnableJS is therefore still treated as normal
    // code, while DisableJS is treated as inline code, without bold or correction.
    if (keyword == KeywordEnableJS) inInlineCode_ = true;
    if (keyword == KeywordDisableJS) inInlineCode_ = false;
    return;
  }
  // Has to come before the label test, which would otherwise take "Name::" at the start of a line
  // for a label. Both colons are consumed here.
  if (terminator_ == ':' && cursor_ + 1 < end_ && cursor_[1] == ':') {
    Emit(cursor_, StyleModule);
    cursor_ += 2;
    Emit(cursor_, StyleOperator);
    terminator_ = TerminatorHandled;
    skip_ = true;
    return;
  }
  // Only the first word of a line can be a label; the colon in "x = y : z" separates statements.
  if (terminator_ == ':' && !word.empty() && OnlyBlanksBefore(lineStart_, wordStart_)) {
    Emit(cursor_ + 1, StyleLabel);
    skip_ = true;
    return;
  }
  if (terminator_ == '(' && !word.empty()) return EmitCall();
  // Covers a number such as "3.e5": "3." was coloured in the previous step, and "e5" now counts as
  // its exponent because the rest, "5", is numeric.
  bool exponent = previous_ == '.' && !word.empty() && (word[0] == 'e' || word[0] == 'E') &&
                  IsNumberText(wordStart_ + 1, word.size() - 1);
  if (IsNumberText(wordStart_, word.size()) || exponent) {
    // The dot joins the number: "1.5" becomes the runs "1." and "5", both StyleNumber. skip_ keeps
    // the dot from being coloured again as a separator.
    if (terminator_ == '.') {
      Emit(cursor_ + 1, StyleNumber);
      skip_ = true;
    } else {
      Emit(cursor_, StyleNumber);
    }
    return;
  }
  if (settings_.AsmOn) {
    if (int mnemonic = FindAsmKeyword(word)) {
      bool corrected = MayCorrect(wordStart_, wordEnd_) &&
                       CopyIfDifferent(AsmKeywordTable[size_t(mnemonic)], wordStart_, word.size());
      Emit(cursor_, StyleInlineCode, false, corrected);
      return;
    }
  }
  if (afterBackslash || terminator_ == '\\') return Emit(cursor_, StyleStructure);
  // The last condition is for a type with a module prefix. In "v.Mod::Point", the step for "Mod"
  // ends as TerminatorHandled with the dot one step further back, so "Point" is still recognised
  // as a type.
  if (terminator_ == '.' || previous_ == '.' || (previous_ == TerminatorHandled && beforePrevious_ == '.'))
    return EmitTypedName();
  if (cursor_ > runStart_) Emit(cursor_, StyleText);
}

// Blanks before, the word, blanks after: three runs when keywords are bold.
void Highlighter::EmitKeywordRuns(std::string_view spelling, int style) {
  size_t length = size_t(wordEnd_ - wordStart_);
  bool corrected = MayCorrect(wordStart_, wordEnd_) && CopyIfDifferent(spelling, wordStart_, length);
  // The split keeps bold off the blanks around the word. Without surrounding blanks the outer runs
  // are empty.
  if (settings_.KeywordBolding && !inInlineCode_) {
    Emit(wordStart_, StyleText);
    Emit(wordEnd_, style, true, corrected);
    Emit(cursor_, StyleText);
  } else {
    Emit(cursor_, style, false, corrected);
  }
}

// A word before "(": a built-in or API function, or a typed array or call.
void Highlighter::EmitCall() {
  std::string_view word = WordOf(wordStart_, wordEnd_);
  // An API function takes precedence; the built-in table is searched only when none is found, so
  // at most one of the two indices is valid.
  int api = FindApiFunction(wordStart_, word.size());
  int known = api < 0 ? FindKnownFunction(UpperWord(word)) : -1;
  bool corrected = false;
  // The caret is not consulted here, unlike in MayCorrect: a name followed by "(" is corrected
  // even with the caret in it.
  if (!inInlineCode_ && settings_.CaseCorrection) {
    if (known >= 0 && previous_ != '.')
      corrected = CopyIfDifferent(KnownFunctionTable[size_t(known)].AsciiName, wordStart_, word.size());
    else if (api >= 0)
      corrected = CopyIfDifferent(ApiFunctionTable[size_t(api)].AsciiName, wordStart_, word.size() - 1);
  }
  // After a dot the word is a type: in "a.l(5)" the "l" is a one-letter type and plain text, while
  // a longer type gets StyleStructure. A name after "x.Mod::" is also a type; any other name
  // before "(" is a call.
  int style;
  if (previous_ != '.')
    style = previous_ == TerminatorHandled && beforePrevious_ == '.' ? StyleStructure : StyleFunction;
  else
    style = word.size() == 1 && OneLetterTypes.find(Upper(word[0])) != std::string_view::npos ? StyleText
                                                                                              : StyleStructure;
  Emit(cursor_, style, false, corrected);
}

// A name before or after a dot: a typed variable, a member, a pseudo-type.
void Highlighter::EmitTypedName() {
  auto isOneLetterType = [](std::string_view type) {
    return type.size() == 1 && OneLetterTypes.find(Upper(type[0])) != std::string_view::npos;
  };
  if (previous_ == '.') {
    return Emit(cursor_, isOneLetterType(WordOf(wordStart_, wordEnd_)) ? StyleText : StyleStructure);
  }
  if (terminator_ != '.') return Emit(cursor_, StyleStructure);
  // Looks ahead past the type and an optional "Module::" to see what follows. Only p moves; the
  // dot and the type are coloured by later steps, except for the pseudo-types below.
  const char* p = cursor_ + 1;
  const char* typeStart = p;
  while (p < end_ && IsIdentifier(*p)) p++;
  std::string_view type = WordOf(typeStart, p);
  while (p < end_ && IsBlank(*p)) p++;
  bool hasModule = false;
  if (p + 1 < end_ && p[0] == ':' && p[1] == ':') {
    hasModule = true;
    p += 2;
    while (p < end_ && IsBlank(*p)) p++;
    while (p < end_ && IsIdentifier(*p)) p++;
    while (p < end_ && IsBlank(*p)) p++;
  }
  // A parenthesis after the type makes the name a typed array or call: in "a.l(5)" the "a" is
  // coloured as a function.
  if (p < end_ && *p == '(') return Emit(cursor_, StyleFunction);
  if (!hasModule && isOneLetterType(type)) return Emit(cursor_, StyleText);
  // These types contain a minus that would otherwise be coloured as an operator. "s.p-utf8" is
  // consumed whole as the runs "s", "." and "p-utf8". The cursor stands on the dot, which is why
  // the spellings compared include it.
  if (!hasModule && EqualNoCase(type, "P")) {
    for (std::string_view pseudo : {".p-ascii", ".p-unicode", ".p-bstr", ".p-variant", ".p-utf8"}) {
      if (size_t(end_ - cursor_) < pseudo.size() || !EqualNoCase(WordOf(cursor_, cursor_ + pseudo.size()), pseudo))
        continue;
      Emit(cursor_, StyleText);
      Emit(cursor_ + 1, StyleSeparator);
      cursor_ += pseudo.size();
      Emit(cursor_, StyleText);
      terminator_ = TerminatorHandled;
      return;
    }
  }
  Emit(cursor_, StyleStructure);
}

void Highlighter::HandleTerminatorByte() {
  char c = *cursor_;
  char next = cursor_ + 1 < end_ ? cursor_[1] : 0;
  switch (c) {
    case '!':
      // An exclamation mark that is first on its line turns the whole line into inline code;
      // anywhere else it is an operator.
      if (!OnlyBlanksBefore(lineStart_, cursor_)) return Emit(cursor_ + 1, StyleOperator);
      return EmitToLineEnd(cursor_, StyleInlineCode);
    case '"': return EmitString();
    case '~':
      if (next == '"') return EmitEscapedString();
      return Emit(cursor_ + 1, StyleOperator);
    case ';': return EmitComment();
    case '#': return EmitConstant();
    case '\'': {
      const char* p = cursor_ + 1;
      while (p < end_ && *p != '\'' && !IsLineEnd(*p) && *p) p++;
      if (p < end_ && *p == '\'') {
        p++;
      } else if (p < end_ && IsLineEnd(*p)) {
        // An unclosed literal takes the line end with it, so newLine_ has to be set here:
        // ReadTerminator will not see that line end.
        p = SkipLineEnd(p);
        newLine_ = true;
      }
      EmitConsumed(p, StyleConstant);
      return;
    }
    case '$': {
      const char* p = cursor_ + 1;
      while (p < end_ && std::isxdigit((unsigned char)*p)) p++;
      EmitConsumed(p, StyleNumber);
      return;
    }
    case '%': {
      const char* p = cursor_ + 1;
      while (p < end_ && (*p == '0' || *p == '1')) p++;
      // "%101" is a binary number; a percent sign without a 0 or 1 directly after it is the
      // operator.
      EmitConsumed(p, p > cursor_ + 1 ? StyleNumber : StyleOperator);
      return;
    }
    case '@':
    case '?': {
      const char* p = cursor_ + 1;
      while (p < end_ && (IsIdentifier(*p) || *p == '$')) p++;
      EmitConsumed(p, StylePointer);
      return;
    }
    case '*': return EmitStar();
    case '=': case '+': case '-': case '/': case '&': case '|': case '<': case '>':
      return Emit(cursor_ + 1, StyleOperator);
    case '(': case ')': case '[': case ']': case '.': case ',': case ':': case '\\':
      return Emit(cursor_ + 1, StyleSeparator);
    default: return Emit(cursor_ + 1, StyleText);
  }
}

// From `from` through the end of the line, its line end included.
void Highlighter::EmitToLineEnd(const char* from, int style) {
  const char* p = from;
  while (p < end_ && !IsLineEnd(*p) && *p) p++;
  if (p < end_ && IsLineEnd(*p)) {
    p = SkipLineEnd(p);
    newLine_ = true;
  }
  EmitConsumed(p, style);
}

// "..." up to the closing quote; an open string takes the line end with it.
void Highlighter::EmitString() {
  const char* p = cursor_ + 1;
  while (p < end_ && *p != '"' && !IsLineEnd(*p) && *p) p++;
  if (p < end_ && *p == '"') return EmitConsumed(p + 1, StyleString);
  // Reached when no closing quote was found. p already stands at the line end, zero byte or buffer
  // end, and the run still begins at the opening quote because runStart_ has not moved.
  EmitToLineEnd(p, StyleString);
}

// ~"..." with backslash escapes; an invalid escape is a run of its own.
void Highlighter::EmitEscapedString() {
  constexpr std::string_view ValidEscapes = "abfnrtv\"\\";
  const char* p = cursor_ + 2;
  while (p < end_ && *p) {
    if (*p == '"') {
      p++;
      break;
    }
    if (IsLineEnd(*p)) {
      // The LF is left for the next step, where ReadTerminator finds it and sets newLine_. That is
      // why this function does not set the flag itself.
      if (*p == '\r' && p + 1 < end_ && p[1] == '\n') p++;  // the CR stays with the string
      break;
    }
    if (*p != '\\' || p + 1 >= end_) {
      p++;
      continue;
    }
    char escaped = p[1];
    if (escaped && ValidEscapes.find(escaped) != std::string_view::npos) {
      p += 2;
      continue;
    }
    // Splits the string around the bad escape: ~"a\q b" gives the runs ~"a, then \q, then the rest
    // up to and including the closing quote.
    Emit(p, StyleString);
    const char* after = IsLineEnd(escaped) ? SkipLineEnd(p + 1) : p + 2;
    Emit(after, StyleBadEscape);
    // A backslash before a line end carries the string on to the next line within this same step,
    // so the line start is moved here instead of through newLine_.
    if (IsLineEnd(escaped)) lineStart_ = after;
    p = after;
  }
  EmitConsumed(p, StyleString);
}

// ";" to the line end; marker comments (";-") are not searched for issues.
void Highlighter::EmitComment() {
  const char* commentEnd = cursor_;
  while (commentEnd < end_ && !IsLineEnd(*commentEnd) && *commentEnd) commentEnd++;
  // The search for issues gets the text up to commentEnd, without the line end; runEnd includes
  // it, so that the final run covers it too.
  const char* runEnd = commentEnd;
  if (runEnd < end_ && IsLineEnd(*runEnd)) {
    runEnd = SkipLineEnd(runEnd);
    newLine_ = true;
  }
  if (cursor_ + 1 < end_ && cursor_[1] == '-') return EmitConsumed(runEnd, StyleComment);
  // The search reports consecutive pieces by length. Each one starts where the last ended, and
  // whatever it leaves over is coloured as comment below.
  HighlightIssuesInComment(cursor_, commentEnd, runEnd, settings_.IsUtf8, [this](size_t length, int style) {
    Emit(runStart_ + length, style);
  });
  if (runStart_ < runEnd) Emit(runEnd, StyleComment);
  cursor_ = const_cast<char*>(runEnd);
  terminator_ = TerminatorHandled;
}

// #Name or #Name$, corrected to the compiler's spelling.
void Highlighter::EmitConstant() {
  char* p = cursor_ + 1;
  while (p < end_ && IsIdentifier(*p)) p++;
  if (p < end_ && *p == '$') p++;
  bool corrected = false;
  // The name is looked up with its "#", so the entries of ConstantNames carry it too. A lone "#"
  // is not looked up.
  if (p > cursor_ + 1 && !ConstantNames.empty() && MayCorrect(cursor_, p)) {
    if (const std::string* known = FindKnownConstant(WordOf(cursor_, p)))
      corrected = CopyIfDifferent(*known, cursor_, size_t(p - cursor_));
  }
  Emit(p, StyleConstant, false, corrected);
  cursor_ = p;
  terminator_ = TerminatorHandled;
}

// "*p" is a pointer unless the star stands between two operands.
void Highlighter::EmitStar() {
  // "a * b" fails at the blank after the star, and "a *b" fails in StarIsPointer because "a" is an
  // operand; both give an operator.
  if (cursor_ + 1 >= end_ || !IsIdentifier(cursor_[1]) || !StarIsPointer())
    return Emit(cursor_ + 1, StyleOperator);
  const char* p = cursor_ + 1;
  while (p < end_ && (IsIdentifier(*p) || *p == '$')) p++;
  EmitConsumed(p, StylePointer);
}

bool Highlighter::StarIsPointer() const {
  const char* p = cursor_;
  while (p > buffer_ && IsBlank(p[-1])) p--;
  // The start of the buffer counts as the start of a line, so a star there is a pointer when a
  // name follows.
  if (p == buffer_ || IsLineEnd(p[-1])) return true;
  char before = p[-1];
  // After an opening bracket, separator or operator no left operand exists, so the star cannot
  // multiply. A closing bracket is not in the list: in "(a) *b" the star is an operator.
  if (std::strchr("(:[,*=+-/@&|!~<>%\\", before)) return true;
  if (!IsIdentifier(before)) return false;
  // After a keyword ("Define *p") or the type after one ("Define.l *p") a star is a pointer.
  const char* wordEnd = p;
  while (p > buffer_ && IsIdentifier(p[-1])) p--;
  if (FindKeyword(WordOf(p, wordEnd))) return true;
  // For "Define.l *p" the word before the star is "l", which is no keyword; the walk goes on over
  // the dot and tests "Define".
  if (p > buffer_ && p[-1] == '.') {
    const char* typeDot = p - 1;
    const char* start = typeDot;
    while (start > buffer_ && IsIdentifier(start[-1])) start--;
    if (start < typeDot && FindKeyword(WordOf(start, typeDot))) return true;
  }
  return false;
}

}  // namespace

// cursorOffset counts from the start of the buffer. inInlineCode is only the starting state: a
// change through EnableJS or DisableJS during the walk is not reported back, so a caller working
// in pieces has to track it.
void HighlightBuffer(char* buffer, size_t length, intptr_t cursorOffset, const StyleCallback& callback,
                     const HighlightSettings& settings, bool inInlineCode) {
  Highlighter(buffer, length, cursorOffset, callback, settings, inInlineCode).Run();
}

// Looks two words back from the keyword: the nearest is taken as a name, and the one before it
// decides. In "Structure A Extends B Align 8", "Extends" finds "Structure" and "Align" finds
// "Extends". The forward scan has no end limit, so a byte that is not an identifier character must
// follow the word in memory.
bool IsStructureKeywordContext(const char* lineStart, const char* wordStart) {
  const char* wordEnd = wordStart;
  while (IsIdentifier(*wordEnd)) wordEnd++;
  std::string_view keyword = WordOf(wordStart, wordEnd);
  const char* p = wordStart;
  auto skipBlanks = [&] { while (p > lineStart && IsBlank(p[-1])) p--; };
  auto previousWord = [&] {
    const char* end = p;
    while (p > lineStart && IsIdentifier(p[-1])) p--;
    return WordOf(p, end);
  };
  skipBlanks();
  // Without a name directly before it, as at the start of a line or after punctuation, the word is
  // not in a declaration.
  if (previousWord().empty()) return false;
  skipBlanks();
  std::string_view before = previousWord();
  if (EqualNoCase(before, "Structure")) return true;
  if (EqualNoCase(keyword, "Extends")) return EqualNoCase(before, "Interface");
  return EqualNoCase(keyword, "Align") && EqualNoCase(before, "Extends");
}
