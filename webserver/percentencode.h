// Percent-encoding of the bytes a context cannot hold as they are: URL paths in
// Location headers and request paths in the log.
#pragma once

#include <string>
#include <string_view>

// text with every byte for which keep() is false written as %XX.
std::string PercentEncoded(std::string_view text, bool (*keep)(unsigned char));
