// Message table in use: starts as the English texts and takes the catalog's
// replacements. Process-wide; written only by the catalog loader at start.
#include "base/messages.h"
#include <array>

namespace {
std::array<std::string, MessageCount> ReplacedText;   // empty: English text holds
std::array<bool, MessageCount> IsReplaced{};
}

const char* MessageText(int code) {
  if (code < 0 || code >= MessageCount) return "";
  return IsReplaced[code] ? ReplacedText[code].c_str() : EnglishMessageText(code);
}

void SetMessageText(int code, const std::string& text) {
  if (code <= 0 || code >= MessageCount) return;
  ReplacedText[code] = text;
  IsReplaced[code] = true;
}
