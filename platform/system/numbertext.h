// The runtime's lenient integer reader, for numbers typed by users and kept in
// settings files: leading blanks and tabs, an optional sign, then "$" hexadecimal,
// "%" binary or decimal digits. Reading stops at the first character that is no
// digit of the base; no digits give 0, and values past 64 bits wrap.
#pragma once

#include <cstdint>
#include <string_view>

namespace pl {

int64_t ReadNumberText(std::string_view text);

}  // namespace pl
