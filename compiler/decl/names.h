// Name keys of the declaration tables: names compare without letter case, and
// lookups by a view need no lower-case copy.
#pragma once
#include <cstddef>
#include <string_view>
#include <strings.h>

struct CaseBlindHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const {
    size_t h = 0;
    for (char c : name) h = h * 65599 + size_t(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return h;
  }
};

struct CaseBlindEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
  }
};
