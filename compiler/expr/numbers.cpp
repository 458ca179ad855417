// Numeric literal reader. Integers are accumulated in 128 bits, so an overflow
// is found exactly; 2^63 alone is kept (it reads as the smallest 64-bit value).
#include "expr/numbers.h"
#include "base/errors.h"
#include "front/tokenizer.h"
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

// Beyond the 64-bit range, and for NaN, the result is the smallest 64-bit value,
// as the processor's own conversion gives it (in C++ that conversion is undefined).
int64_t RoundToInteger(double value) {
  double rounded = std::nearbyint(value);
  if (!(rounded >= -0x1p63 && rounded < 0x1p63)) return INT64_MIN;
  return int64_t(rounded);
}

// NaN falls outside the range too.
int64_t TruncateToInt32(double value) {
  double truncated = std::trunc(value);
  if (!(truncated >= INT32_MIN && truncated <= INT32_MAX)) return INT32_MIN;
  return int64_t(truncated);
}

namespace {

// A decimal literal holds at most this many characters (up to its exponent's `e`).
constexpr size_t MaxDecimalCharacters = 21;

void SetIntegerConstant(ExpressionResult& out, int64_t value) {
  out.Kind = KindConstant;
  out.IntValue = value;
  out.FloatValue = double(value);
  out.TypeFlags = (value < INT32_MIN || value > INT32_MAX) ? FlagWide : 0;
  out.Text = std::to_string(value);
}

void ParseRadixInteger(std::string_view word, int radix, ExpressionResult& out) {
  size_t limit = radix == 16 ? 16 : 64;
  if (word.empty()) return SetError(1);
  if (word.size() > limit) return SetError(306);
  uint64_t value = 0;
  for (char c : word) {
    int digit = std::isdigit((unsigned char)c) ? c - '0'
                : std::isxdigit((unsigned char)c) ? std::tolower(c) - 'a' + 10 : 99;
    if (digit >= radix) return SetError(radix == 16 ? 57 : 58);
    value = value * uint64_t(radix) + uint64_t(digit);
  }
  SetIntegerConstant(out, int64_t(value));
}

// The decimal text of the literal: the word, and a fraction or exponent after it.
std::string ReadDecimalText() {
  std::string text(Tokens.TokenText);
  if (Tokens.TokenOperator == '.') {
    // `1 .5` and `1. 5` are no numbers: the dot belongs to the literal or to nothing.
    if (Tokens.BlankBeforeOperator || *SourceCursor == ' ' || *SourceCursor == '\t') return SetError(1), text;
    text += '.';
    while (IsIdentifierChar(*SourceCursor) || *SourceCursor == '.') text += *SourceCursor++;
    ReadOperator();
  }
  char last = text.back();
  if ((last == 'e' || last == 'E') && (Tokens.TokenOperator == '-' || Tokens.TokenOperator == '+') &&
      !Tokens.BlankBeforeOperator) {
    text += char(Tokens.TokenOperator);
    while (IsDigit(*SourceCursor)) text += *SourceCursor++;
    ReadOperator();
  }
  return text;
}

// Any decimal literal but a short plain integer: a fraction, an exponent, or
// digits that may pass the 64-bit range. Kept out of line, so that the plain
// integers, by far the most frequent literals, take a light call.
[[gnu::noinline]] void ParseDecimalLiteral(ExpressionResult& out) {
  std::string text = ReadDecimalText();
  bool isFloat = false;
  int dots = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '.') {
      if (++dots > 1) return SetError(87);
      isFloat = true;
    } else if (c == 'e' || c == 'E') {
      isFloat = true;
      bool signedExponent = i + 1 < text.size() && (text[i + 1] == '-' || text[i + 1] == '+');
      size_t digits = i + 1 + (signedExponent ? 1 : 0);
      if (digits >= text.size()) return SetError(1);
      for (size_t k = digits; k < text.size(); ++k)
        if (!IsDigit(text[k])) return SetError(1);
      break;
    } else if (!IsDigit(c)) {
      return SetError(56);
    }
  }
  size_t exponentAt = text.find_first_of("eE");
  if ((exponentAt == std::string::npos ? text.size() : exponentAt + 1) > MaxDecimalCharacters) return SetError(306);
  if (isFloat) {
    double value = std::strtod(text.c_str(), nullptr);
    out.Kind = KindConstant;
    out.FloatValue = value;
    out.IntValue = RoundToInteger(value);
    out.TypeFlags = FlagFloat | FlagDouble;
    out.Text = ConstantText(out, true);
    return;
  }
  unsigned __int128 value = 0;
  const unsigned __int128 limit = (unsigned __int128)1 << 63;
  for (char c : text) {
    value = value * 10 + unsigned(c - '0');
    if (value > limit) return SetError(306);
  }
  SetIntegerConstant(out, int64_t(uint64_t(value)));
}

}  // namespace

void ParseNumericLiteral(int radix, ExpressionResult& out) {
  if (radix != 10) {
    ParseRadixInteger(Tokens.TokenText, radix, out);
    return;
  }
  std::string_view word = Tokens.TokenText;
  if (Tokens.TokenOperator == '.' || word.size() >= 10) return ParseDecimalLiteral(out);
  int64_t value = 0;   // fits 32 bits: no overflow check needed
  for (char c : word) {
    unsigned digit = unsigned(c - '0');
    if (digit > 9) return ParseDecimalLiteral(out);   // an exponent, or no number
    value = value * 10 + digit;
  }
  out.Kind = KindConstant;
  out.IntValue = value;
  out.FloatValue = double(value);
  out.TypeFlags = 0;
  if (word[0] != '0' || word.size() == 1) out.Text.assign(word);   // already its decimal text
  else out.Text = std::to_string(value);
}
