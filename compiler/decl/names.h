// Name keys of the declaration tables: names compare without letter case, and
// lookups by a view need no lower-case copy.
#pragma once
#include <cstddef>
#include <string_view>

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
  // Inline rather than strncasecmp: the names are short and this runs on every lookup.
  bool operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      char x = a[i], y = b[i];
      if (x != y && ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z')) return false;
    }
    return true;
  }
};
