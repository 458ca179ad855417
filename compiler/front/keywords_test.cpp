// Reserved-word lookup.
#include "front/keywords.h"
#include <gtest/gtest.h>

TEST(Keywords, LookupIgnoresCaseAndWholeWords) {
  for (const char* word : {"endif", "EndIf", "ENDIF", "And", "xor", "XIncludeFile", "with"})
    EXPECT_EQ(LookupCompilerKeyword(word), 1) << word;
  // The last three are "and", "AS" and "EnD" with one letter's top bit set, so folding that drops
  // this bit would wrongly match.
  for (const char* word : {"EndIfs", "End_If", "Zebra", "", "Andy", "_x", "A", "XOrs", "\xE1nd", "\xC1S", "En\xC4"})
    EXPECT_EQ(LookupCompilerKeyword(word), 0) << word;
  EXPECT_EQ(IsTypeLetter("L"), 1);
  EXPECT_EQ(IsTypeLetter("x"), 0);
  // Refused for its length alone: l is a type letter.
  EXPECT_EQ(IsTypeLetter("ll"), 0);
}
