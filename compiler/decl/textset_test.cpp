// The script name set: growth keeps every text, letter case counts, and a
// cleared set takes the same texts again.
#include "decl/textset.h"
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(TextSet, KeepsEveryTextThroughGrowth) {
  TextSet set;
  for (int i = 0; i < 5000; ++i) EXPECT_TRUE(set.Insert("v_" + std::to_string(i)));
  for (int i = 0; i < 5000; ++i) EXPECT_FALSE(set.Insert("v_" + std::to_string(i)));
  EXPECT_TRUE(set.Insert("v_5000"));
}

TEST(TextSet, LetterCaseCountsAndEmptyTextIsOneText) {
  TextSet set;
  EXPECT_TRUE(set.Insert("so_p$a_Foo"));
  EXPECT_TRUE(set.Insert("so_p$a_foo"));
  EXPECT_FALSE(set.Insert("so_p$a_Foo"));
  EXPECT_TRUE(set.Insert(""));
  EXPECT_FALSE(set.Insert(""));
}

TEST(TextSet, ClearedSetTakesTheTextsAgain) {
  TextSet set;
  for (int i = 0; i < 100; ++i) set.Insert("g_" + std::to_string(i));
  set.Clear();
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(set.Insert("g_" + std::to_string(i)));
}

}  // namespace
