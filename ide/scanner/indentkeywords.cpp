// The indentation keyword table: the preferences' rows sorted without regard to
// letter case and indexed by first character, so that a line is scanned with
// short comparisons that stop at the first row sorting after the word.
#include <algorithm>

#include "scanner_private.h"

std::vector<IndentKeywordRow> IndentKeywords;
int32_t IndentKeywordIndex[256];

void SortIndentKeywords(std::vector<IndentKeywordRow> rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const IndentKeywordRow& a, const IndentKeywordRow& b) {
    return LowerText(a.Keyword) < LowerText(b.Keyword);
  });
  std::erase_if(rows, [](const IndentKeywordRow& row) { return row.Keyword.empty(); });
  IndentKeywords = std::move(rows);
  std::fill(std::begin(IndentKeywordIndex), std::end(IndentKeywordIndex), -1);
  for (size_t i = 0; i < IndentKeywords.size(); i++) {
    IndentKeywordRow& row = IndentKeywords[i];
    row.Length = int32_t(row.Keyword.size());
    unsigned char first = LowerAscii((unsigned char)row.Keyword[0]);
    if (i == 0 || first != LowerAscii((unsigned char)IndentKeywords[i - 1].Keyword[0])) {
      IndentKeywordIndex[first] = int32_t(i);
      if (first >= 'a' && first <= 'z') IndentKeywordIndex[first - 32] = int32_t(i);
    }
  }
}

int FindIndentKeyword(std::string_view text) {
  if (text.empty()) return -1;
  int row = IndentKeywordIndex[(unsigned char)text[0]];
  if (row < 0) return -1;
  size_t length = 0;
  while (length < text.size() && IsIdentifierChar((unsigned char)text[length])) length++;
  std::string word = LowerText(text.substr(0, length));
  for (size_t i = size_t(row); i < IndentKeywords.size(); i++) {
    std::string keyword = LowerText(IndentKeywords[i].Keyword);
    if (word == keyword) return int(i);
    if (word < keyword) break;
  }
  return -1;
}
