// The rows of a constant table of words (statement and declaration words),
// found by their word with letter case ignored. The rows are grouped by the
// word's first letter and length when the program is built, so a name meets
// only the rows it could be, and most names, of no row's letter and length,
// meet none.
#pragma once
#include "decl/names.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <type_traits>

template <auto& Table>
class WordIndex {
 public:
  using Row = std::remove_reference_t<decltype(Table[0])>;

  constexpr WordIndex() {
    for (const Row& row : Table) ++start_[GroupOf(row.Word) + 1];
    for (size_t g = 0; g < kGroupCount; ++g) start_[g + 1] += start_[g];
    uint8_t placed[kGroupCount] = {};
    for (size_t i = 0; i < kRowCount; ++i) {
      size_t group = GroupOf(Table[i].Word);
      rows_[start_[group] + placed[group]++] = uint8_t(i);
    }
  }

  // The row whose word is `word`; none.
  const Row* Find(std::string_view word) const {
    if (word.empty() || word.size() > kLongestWord) return nullptr;
    char first = char(word[0] | 0x20);
    if (first < 'a' || first > 'z') return nullptr;
    size_t group = GroupOf(word);
    for (int i = start_[group]; i < start_[group + 1]; ++i)
      if (CaseBlindEqual()(Table[rows_[i]].Word, word)) return &Table[rows_[i]];
    return nullptr;
  }

 private:
  static constexpr size_t kRowCount = std::size(Table);
  static_assert(kRowCount < 256);
  static constexpr size_t kLongestWord = [] {
    size_t longest = 0;
    for (const Row& row : Table) longest = std::max(longest, row.Word.size());
    return longest;
  }();
  static constexpr size_t kGroupCount = 26 * (kLongestWord + 1);

  // For a word that starts with a letter and is at most kLongestWord long.
  static constexpr size_t GroupOf(std::string_view word) {
    return size_t((word[0] | 0x20) - 'a') * (kLongestWord + 1) + word.size();
  }

  uint8_t start_[kGroupCount + 1] = {};   // the rows of group g: rows_[start_[g]] up to rows_[start_[g + 1]]
  uint8_t rows_[kRowCount] = {};          // row numbers in group order
};
