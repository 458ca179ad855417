// Tokenizer: the pair model of word and operator, string and character
// literals. Process-wide state, one statement at a time; ResetTokenBuffers
// clears it between compilations.
#include "front/tokenizer.h"
#include "base/encodings.h"
#include "base/errors.h"
#include "front/reader.h"
#include <array>
#include <charconv>
#include <cctype>
#include <cstring>
#include <iterator>
#include <string_view>

TokenizerState Tokens;

namespace {

// Per process: the words that are not in the source, which TokenText views: a
// character literal's value in decimal, and a pointer name whose star stands apart.
char CharacterDigits[24];
std::string StarredWord;

// ORDER OPERATOR: one name per operator code (32 entries).
constexpr const char* OperatorNames[32] = {
    "", "", "", "", "<>", "<=", ">=", "", "", "", "<<", "", "", ">>", "", "", "", "",
    "To", "Step", "Extends", "As", "XOr", "Not", "And", "Or", "Align", "", "", "", "", ""};
static_assert(std::size(OperatorNames) == 32);

bool IsBlank(char c) { return CharacterTable.Is(c, CharacterClasses::Blank); }

const char* SkipBlanksFrom(const char* at) {
  while (IsBlank(*at)) ++at;
  return at;
}

constexpr int PrecedenceOf(int code) {
  switch (code) {
    case OpXOr: case OpNot: case OpAnd: case OpOr: return 1;
    case '<': case '=': case '>': case OpNotEqual: case OpLessEqual: case OpGreaterEqual: return 2;
    case '+': case '-': return 3;
    case '*': case '/': return 4;
    case '&': case '|': return 5;
    case OpShiftLeft: case 11: case 12: case OpShiftRight: case '%': case '!': return 7;
    case '~': return 9;
    default: return 0;
  }
}

// PrecedenceOf for every operator code (they are all below 256), looked up per token.
constexpr auto Precedences = [] {
  std::array<int8_t, 256> table{};
  for (int code = 0; code < 256; ++code) table[code] = int8_t(PrecedenceOf(code));
  return table;
}();

void SetOperator(int code) {
  Tokens.TokenOperator = code;
  Tokens.OperatorPrecedence = Precedences[code];
}

// Error 79 names the word (its first 255 characters).
[[gnu::noinline]] void ReportNoOperatorWord(const char* start) {
  const char* end = start;
  while (IsIdentifierChar(*end) && end - start < 255) ++end;
  SetCompileErrorFormatted(79, {std::string(start, end)});
}

// Operator words; any other word is error 79, left unread. Out of line, so
// that ReadOperator, which runs for every token, stays small.
[[gnu::noinline]] void ReadOperatorWord() {
  Tokens.TokenOperator = OpNone;
  const char* start = SourceCursor;
  struct Row { std::string_view Text; int Code; };
  static constexpr Row rows[] = {{"AND", OpAnd}, {"OR", OpOr},   {"XOR", OpXOr},         {"NOT", OpNot},
                                 {"TO", OpTo},   {"STEP", OpStep}, {"EXTENDS", OpExtends}, {"AS", OpAs}};
  constexpr size_t longest = 7;
  constexpr unsigned lengths = [] {   // bit n: some operator word has n letters
    unsigned mask = 0;
    for (const Row& row : rows) mask |= 1u << row.Text.size();
    return mask;
  }();
  static_assert(lengths >> (longest + 1) == 0);
  size_t length = 0;
  while (length <= longest && IsIdentifierChar(start[length])) ++length;
  auto allowed = [](int code) {
    return code == OpExtends ? Tokens.InStructureBlock : code == OpAs ? Tokens.InImportBlock : true;
  };
  // Letters, digits and '_' without bit 5 match an upper-case letter only as that letter.
  auto sameWord = [start](std::string_view upper) {
    for (size_t i = 0; i < upper.size(); ++i)
      if ((start[i] & ~0x20) != upper[i]) return false;
    return true;
  };
  if (lengths >> length & 1)
    for (const Row& row : rows)
      if (row.Text.size() == length && sameWord(row.Text) && allowed(row.Code)) {
        SourceCursor = start + length;
        return SetOperator(row.Code);
      }
  // The first word of a statement may be followed by another word (If a, For i...).
  if (!Tokens.ReadingFirstWord) ReportNoOperatorWord(start);
  Tokens.OperatorPrecedence = -1;
}

// After '<', '=' or '>': blanks, then a second character may join.
void ReadComparison(char first) {
  const char* after = SourceCursor;
  while (IsBlank(*SourceCursor)) ++SourceCursor;
  char c = *SourceCursor;
  int joined = OpNone;
  if (first == '<') joined = c == '>' ? OpNotEqual : c == '=' ? OpLessEqual : c == '<' ? OpShiftLeft : OpNone;
  if (first == '=') joined = c == '<' ? OpLessEqual : c == '>' ? OpGreaterEqual : OpNone;
  if (first == '>') joined = c == '=' ? OpGreaterEqual : c == '>' ? OpShiftRight : OpNone;
  if (joined != OpNone) return ++SourceCursor, SetOperator(joined);
  SourceCursor = after;
  SetOperator(first);
}

void AppendLiteralByte(unsigned char byte) {
  unsigned char utf8[2];
  int count = 1;
  if (Reader.Utf8Source) utf8[0] = byte;
  else Latin1ToUtf8Char(utf8, count, byte);
  if (Tokens.LiteralBuffer.size() + count > LiteralLimit) return SetError(252);
  Tokens.LiteralBuffer.append(reinterpret_cast<char*>(utf8), count);
}

// A string literal from the opening quote; escapes after '~'. Out of line, like
// the character literal below: ReadToken then saves no registers for names.
[[gnu::noinline]] void ReadStringLiteral() {
  ++SourceCursor;
  Tokens.LiteralBuffer.clear();
  bool store = SkipDepth == 0;
  while ((unsigned char)*SourceCursor >= 2 && *SourceCursor != '"' && !ErrorPending()) {
    unsigned char c = *SourceCursor++;
    if (Tokens.EscapedStringMode && c == '\\') {
      static const char from[] = "abfnrtv\"\\", to[] = "\a\b\f\n\r\t\v\"\\";
      const char* hit = *SourceCursor ? std::strchr(from, *SourceCursor) : nullptr;
      if (!hit) return SetCompileErrorFormatted(320, {std::string(1, *SourceCursor)});
      c = to[hit - from];
      ++SourceCursor;
      if (store && Tokens.LiteralBuffer.size() + 1 <= LiteralLimit) Tokens.LiteralBuffer += char(c);
      else if (store) SetError(252);
      continue;
    }
    if (store) AppendLiteralByte(c);
  }
  if (*SourceCursor == '"') ++SourceCursor;
  else SetError(108);
  Tokens.EscapedStringMode = false;
  Tokens.StringLiteralLength = int64_t(Tokens.LiteralBuffer.size());
  ReadOperator();
}

// One UTF-8 sequence at the cursor, as its code point; a stray byte stands for itself.
int64_t ReadUtf8CodePoint() {
  unsigned char lead = *SourceCursor++;
  int following = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  int64_t value = following ? lead & (0x3F >> following) : lead;
  for (; following > 0 && (*SourceCursor & 0xC0) == 0x80; --following)
    value = value << 6 | (*SourceCursor++ & 0x3F);
  return value;
}

[[gnu::noinline]] void ReadCharacterLiteral() {
  ++SourceCursor;
  int64_t value = 0;
  if (*SourceCursor != '\'' && *SourceCursor)
    value = Reader.Utf8Source ? ReadUtf8CodePoint() : (unsigned char)*SourceCursor++;
  Tokens.CharacterValue = value;
  Tokens.IsCharacterLiteral = true;
  char* end = std::to_chars(CharacterDigits, CharacterDigits + sizeof CharacterDigits, value).ptr;
  Tokens.TokenText = std::string_view(CharacterDigits, size_t(end - CharacterDigits));
  if (*SourceCursor != '\'') return SetError(54), ReadOperator();
  ++SourceCursor;
  ReadOperator();
}

// A word over 128 characters is an error; its first 128 are read. Out of line,
// so that ReadToken, which runs for every token, saves no registers for it.
[[gnu::noinline]] void ReadOverlongWord(const char* start) {
  SetError(295);
  SourceCursor = start + 128;
  Tokens.TokenText = std::string_view(start, 128);
  ReadOperator();
}

// What the first byte of an operator asks ReadOperator to do.
enum class OperatorStart : uint8_t { Single, Blank, Word, TextEnd, LineEnd, Colon, Semicolon, Comparison, Minus };

constexpr auto OperatorStarts = [] {
  std::array<OperatorStart, 256> table{};
  for (int c = 0; c < 256; ++c)
    if (CharacterTable.Of[c] & (CharacterClasses::Letter | CharacterClasses::Underscore)) table[c] = OperatorStart::Word;
  table[uint8_t(' ')] = table[uint8_t('\t')] = OperatorStart::Blank;
  table[0] = OperatorStart::TextEnd;
  table[uint8_t(LineEndMark)] = OperatorStart::LineEnd;
  table[uint8_t(':')] = OperatorStart::Colon;
  table[uint8_t(';')] = OperatorStart::Semicolon;
  table[uint8_t('<')] = table[uint8_t('=')] = table[uint8_t('>')] = OperatorStart::Comparison;
  table[uint8_t('-')] = OperatorStart::Minus;
  return table;
}();

}  // namespace

void ReadOperator() {
  const char* from = SourceCursor;
  const char* at = from;
  OperatorStart start;   // what the first byte after the blanks asks for
  while ((start = OperatorStarts[(unsigned char)*at]) == OperatorStart::Blank) ++at;
  unsigned char c = *at;   // read before the stores below, which could alias the text
  Tokens.BlankBeforeOperator = at != from;
  SourceCursor = at;
  if (start == OperatorStart::Word) return ReadOperatorWord();
  Tokens.StatementEnded = Tokens.LineEnded = false;
  // The two most frequent first, ahead of the switch.
  if (start == OperatorStart::Single) return SourceCursor = at + 1, SetOperator(c);
  if (start == OperatorStart::TextEnd) return SetOperator(OpEnd);   // the end stays under the cursor
  switch (start) {
    case OperatorStart::LineEnd:
      SourceCursor = at + 1;
      SetOperator(OpEnd);
      Tokens.StatementEnded = Tokens.LineEnded = true;
      return;
    case OperatorStart::Colon:
      if (at == from && at[1] == ':') return SourceCursor = at + 2, SetOperator(OpModule);
      SourceCursor = at + 1;
      SetOperator(OpEnd);
      Tokens.StatementEnded = true;
      return;
    case OperatorStart::Semicolon: return SourceCursor = at + 1, SetOperator(OpEnd);
    case OperatorStart::Comparison: return SourceCursor = at + 1, ReadComparison(char(c));
    case OperatorStart::Minus: {
      bool negation = Tokens.OperatorPrecedence != 0 && Tokens.TokenText.empty();
      SourceCursor = at + 1;
      SetOperator('-');
      Tokens.OperatorPrecedence = negation ? 9 : 3;
      return;
    }
    default: return;   // Blank, Word, Single and TextEnd are read above
  }
}

char ReadToken() {
  Tokens.TokenText = {};
  Tokens.StringLiteralLength = -1;
  Tokens.TokenDollar = false;
  Tokens.IsCharacterLiteral = false;
  const char* start = SourceCursor = SkipBlanksFrom(SourceCursor);
  char c = *start;
  if (c == '"') return ReadStringLiteral(), 0;
  if (c == '\'') return ReadCharacterLiteral(), Tokens.TokenText[0];
  if (!IsIdentifierChar(c)) return ReadOperator(), 0;
  const char* end = start + 1;
  while (IsIdentifierChar(*end)) ++end;
  if (end - start > 128) return ReadOverlongWord(start), c;
  if (IsIdentifierStart(c) && *end == '$') ++end, Tokens.TokenDollar = true;
  SourceCursor = end;
  Tokens.TokenText = std::string_view(start, size_t(end - start));
  ReadOperator();
  return c;
}

int PeekToken() {
  const char* saved = SourceCursor;
  std::string savedLiteral = Tokens.LiteralBuffer;
  ReadToken();
  SourceCursor = saved;
  Tokens.LiteralBuffer = savedLiteral;
  return !Tokens.TokenText.empty() || Tokens.StringLiteralLength >= 0;
}

void PrefixTokenWithStar() {
  std::string_view word = Tokens.TokenText;
  if (word.data()[-1] == '*') {   // `*name`: the star is the byte before the word
    Tokens.TokenText = std::string_view(word.data() - 1, word.size() + 1);
    return;
  }
  StarredWord.assign(1, '*').append(word);
  Tokens.TokenText = StarredWord;
}

void ResetTokenBuffers() {
  Tokens = TokenizerState();
  Tokens.LiteralBuffer.reserve(LiteralLimit);
}

std::string LowerCaseName(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c += 32;
  return out;
}

const char* OperatorName(int code) { return code >= 0 && code < 32 ? OperatorNames[code] : ""; }
