// Compact texts: every length reads back as written on both sides of the
// 15 characters a record holds itself, through copies, moves and assignments
// (also of a part of the text itself), and as the key of a name index.
#include "decl/compacttext.h"
#include "decl/names.h"
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string TextOfLength(size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += char('a' + i % 26);
  return text;
}

TEST(CompactText, EveryLengthReadsBackThroughCopiesAndMoves) {
  for (size_t length : {0, 1, 14, 15, 16, 31, 200}) {
    std::string text = TextOfLength(length);
    CompactText made(text);
    EXPECT_EQ(made.View(), text);
    EXPECT_EQ(made.size(), length);
    EXPECT_EQ(made.data()[length], '\0') << length;   // readable as a C string
    CompactText copy = made;
    CompactText moved = std::move(made);
    EXPECT_EQ(copy.View(), text);
    EXPECT_EQ(moved.View(), text);
    EXPECT_TRUE(made.empty());
    copy = moved;
    EXPECT_EQ(copy.Text(), text);
  }
}

TEST(CompactText, AssignmentsBetweenShortAndLongTexts) {
  CompactText text = "short";
  text = TextOfLength(40);
  EXPECT_EQ(text.View(), TextOfLength(40));
  text = text.View().substr(3, 20);   // a part of its own allocation
  EXPECT_EQ(text.View(), TextOfLength(40).substr(3, 20));
  text = text.View().substr(1, 5);    // long to short, from itself
  EXPECT_EQ(text.View(), TextOfLength(40).substr(4, 5));
  text += "::Level";
  EXPECT_EQ(text.View(), TextOfLength(40).substr(4, 5) + "::Level");
  text = "";
  EXPECT_TRUE(text.empty());
  EXPECT_EQ("a" + CompactText("b") + "c", "abc");
}

TEST(CompactText, ShortTextTakesEveryPartOfItsOwnBytes) {
  const std::string whole = TextOfLength(15);
  for (size_t from = 0; from <= 15; ++from)
    for (size_t length = 0; from + length <= 15; ++length) {
      CompactText text = whole;
      text = text.View().substr(from, length);
      EXPECT_EQ(text.View(), whole.substr(from, length)) << from << " " << length;
      EXPECT_EQ(text.data()[length], '\0');
    }
}

struct CompactNamed {
  CompactText Key;
};

TEST(CompactText, IndexFindsShortAndLongKeysThroughGrowthAndClear) {
  std::vector<CompactNamed> records(2000);
  NameIndex<CompactNamed> index;
  for (int i = 0; i < 2000; ++i) {
    records[i].Key = (i % 2 ? "Unit" : "AModuleWithALongName") + std::to_string(i) + "::x";
    index.Add(&records[i]);
  }
  for (int i = 0; i < 2000; ++i)
    EXPECT_EQ(index.Find((i % 2 ? "UNIT" : "amodulewithalongname") + std::to_string(i) + "::X"), &records[i]);
  EXPECT_EQ(index.Find("Unit2001::x"), nullptr);
  index.Clear();
  EXPECT_EQ(index.Find("Unit1::x"), nullptr);
  index.Add(&records[1]);
  EXPECT_EQ(index.Find("unit1::x"), &records[1]);
}

}  // namespace
