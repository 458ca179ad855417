// Percent-encoding with a caller's choice of the bytes kept as they are.
#include "percentencode.h"

std::string PercentEncoded(std::string_view text, bool (*keep)(unsigned char)) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (unsigned char c : text) {
    if (keep(c)) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += Hex[c >> 4];
      encoded += Hex[c & 15];
    }
  }
  return encoded;
}
