// The expression under the mouse and the call tips of the program's answers.
#include "debugger/evaluationtext.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::string Utf16(const std::string& ascii) {
  std::string bytes;
  for (char c : ascii) bytes += std::string{c, '\0'};
  return bytes + std::string(2, '\0');
}
template <typename T>
std::string Bytes(T value) {
  std::string bytes(sizeof value, '\0');
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

TEST(Evaluation, TheWordUnderTheMouse) {
  struct Case {
    const char* Line;
    int Column;
    const char* Expression;
  } cases[] = {
      {"x = arr(5)", 5, "arr"},          // only "()" right after the word belongs to it
      {"ForEach list()", 9, "list()"},
      {"a$ = b", 0, "a$"},
      {"Print %flags", 8, "%flags"},
      {"x =  ", 4, ""},
      {"", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpressionAtColumn(c.Line, c.Column), c.Expression) << c.Line;
}

TEST(Evaluation, TipsOfEachKind) {
  struct Case {
    int Kind;
    std::string Data;
    const char* Text;
    int HighlightEnd;
  } cases[] = {
      {0, std::string("Division by zero\0", 17), "Debugger: Division by zero", 9},
      {2, Bytes<int64_t>(-7) + Utf16("big"), "big = -7", 3},
      {3, Bytes<double>(0.5) + Utf16("d"), "d = 0.5", 1},
      {4, Utf16("hi") + Utf16("s$"), "s$ = \"hi\"", 2},
      {6, Bytes<int32_t>(42) + Utf16("a"), "a = 42", 1},
      {7, Bytes<float>(1.5f) + Utf16("f"), "f = 1.5", 1},
  };
  for (const Case& c : cases) {
    EvaluationTip tip = EvaluationTipText(c.Kind, c.Data, false, true, 80, 20);
    EXPECT_TRUE(tip.Show) << c.Kind;
    EXPECT_EQ(tip.Text, c.Text) << c.Kind;
    EXPECT_EQ(tip.HighlightEnd, c.HighlightEnd) << c.Kind;
  }
  EXPECT_FALSE(EvaluationTipText(1, Utf16("x"), false, true, 80, 20).Show) << "kind 1 shows nothing";
  EXPECT_FALSE(EvaluationTipText(2, "abc", false, true, 80, 20).Show) << "a value cut short";
}

TEST(Evaluation, AMissingWordIsQuietButASelectionsErrorShows) {
  std::string missing("Variable not found: zz\0", 23);
  EXPECT_FALSE(EvaluationTipText(0, missing, false, true, 80, 20).Show);
  EXPECT_TRUE(EvaluationTipText(0, missing, true, true, 80, 20).Show);
}

TEST(Evaluation, LongTextsAreCut) {
  EvaluationTip tip = EvaluationTipText(4, Utf16(std::string(120, 'x')) + Utf16("s$"), false, true, 80, 20);
  EXPECT_EQ(tip.Text, "s$ = \"" + std::string(96, 'x') + "...\"");
}

// A structure of three long fields: every field read, as many shown as there is room for.
TEST(Evaluation, StructureFieldsWithinTheRoom) {
  std::string data = std::string("Point\0", 6) + Bytes<int32_t>(3);
  for (const char* name : {"x", "y", "z"}) data += std::string{5, 0} + Bytes<int32_t>(1) + name + std::string(1, '\0') + Bytes<int32_t>(7);
  data += Utf16("p");
  EvaluationTip all = EvaluationTipText(5, data, false, true, 80, 20);
  EXPECT_EQ(all.Text, "Structure: p\n   \\x = 7\n   \\y = 7\n   \\z = 7");
  EXPECT_EQ(all.HighlightEnd, 12);
  EXPECT_EQ(EvaluationTipText(5, data, false, true, 80, 3).Text, all.Text) << "three lines of room";
  EXPECT_EQ(EvaluationTipText(5, data, false, true, 80, 2).Text, "Structure: p\n   \\x = 7\n...")
      << "one field less than the room, then the dots";
  EXPECT_EQ(EvaluationTipText(5, data, false, true, 9, 20).Text, all.Text);
  EXPECT_EQ(EvaluationTipText(5, data, false, true, 8, 20).Text, "Structure: p\n   \\ ...\n   \\ ...\n   \\ ...") << "lines cut to the width";
  EXPECT_FALSE(EvaluationTipText(5, data.substr(0, 20), false, true, 80, 20).Show) << "fields cut short";
}

}  // namespace
