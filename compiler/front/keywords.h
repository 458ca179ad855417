// Keyword table: the 92 reserved words, used by the declaration parsers to
// refuse names that are keywords, and the type letters of suffixes.
#pragma once
#include <string>
#include <string_view>

// 1 when the word, letter case ignored, is reserved.
int LookupCompilerKeyword(std::string_view word);
// 1 when the word is one of the type letters a b c d f i l q s u w.
int IsTypeLetter(const std::string& word);
