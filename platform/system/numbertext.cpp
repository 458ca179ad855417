// The lenient integer reader: one pass over the text, no allocation.
#include "platform/system/numbertext.h"

namespace pl {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The value of a digit in any base up to 16; 99 for what is no digit.
int DigitValue(char c) {
  return c >= '0' && c <= '9' ? c - '0'
       : c >= 'a' && c <= 'f' ? c - 'a' + 10
       : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
}

}  // namespace

int64_t ReadNumberText(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) i++;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') base = 16, i++;
  else if (i < text.size() && text[i] == '%') base = 2, i++;
  uint64_t value = 0;
  for (; i < text.size(); i++) {
    int digit = DigitValue(text[i]);
    if (digit >= base) break;
    value = value * uint64_t(base) + uint64_t(digit);
  }
  return negative ? -int64_t(value) : int64_t(value);
}

}  // namespace pl
