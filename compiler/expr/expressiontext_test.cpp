// The expression text type: appends, prepends and moves on both sides of the
// inline room, against std::string doing the same.
#include "expr/expressiontext.h"
#include <gtest/gtest.h>
#include <string>
#include <utility>

// Six parts and two bars make 6 * step + 2 bytes: step 7 ends at 44, still inline, while step 8
// reaches 50 and moves to the heap in the last prepend. At step 24 the second part fills all 48
// bytes, so the bar itself has to grow the text.
TEST(ExpressionText, AppendsAndPrependsOfEveryLengthAcrossTheInlineRoom) {
  const std::string source = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!?";
  for (size_t step = 0; step <= 40; ++step) {
    ExpressionText text;
    std::string expected;
    for (int round = 0; round < 6; ++round) {
      // The shifting start makes neighbouring parts differ, so a misplaced one shows; 5 + 40 stays
      // within the source's 64 characters.
      std::string_view part(source.data() + round, step);
      if (round % 3 == 2) text.prepend(part), expected.insert(0, part);
      else if (round % 3 == 1) text += part, text += '|', expected.append(part) += '|';
      else text.append(part), expected.append(part);
      ASSERT_EQ(std::string_view(text), expected) << "step " << step << " round " << round;
    }
    char* front = text.OpenFront(3);
    // OpenFront leaves the opened bytes unset, so all three are filled before the text is
    // compared.
    front[0] = '(', front[1] = '(', front[2] = '-';
    EXPECT_EQ(std::string_view(text), "((-" + expected);
  }
}

TEST(ExpressionText, CopiesMovesAndAssignsKeepTheirOwnBytes) {
  // Partly filled inline room, exactly full inline room, and heap.
  for (size_t length : {size_t(5), size_t(ExpressionText::InlineCapacity), size_t(200)}) {
    const std::string expected(length, 'x');
    ExpressionText original(expected);
    ExpressionText copy = original;
    ExpressionText moved = std::move(original);
    EXPECT_EQ(std::string_view(moved), expected);
    EXPECT_TRUE(original.empty());
    original.append("after");   // a moved-from text is usable again
    EXPECT_EQ(std::string_view(original), "after");
    // At 48 this one byte pushes the copy onto the heap.
    copy.append("!");
    EXPECT_EQ(std::string_view(moved), expected);
    EXPECT_EQ(std::string_view(copy), expected + "!");
    // At 200 the target already owns a heap block, which must be freed before it takes the copy's.
    moved = std::move(copy);
    EXPECT_EQ(std::string_view(moved), expected + "!");
    moved = std::string_view(moved).substr(1);   // a view of its own bytes
    EXPECT_EQ(std::string_view(moved), expected.substr(1) + "!");
    moved.append(std::string_view(moved));       // its own bytes, growing
    EXPECT_EQ(moved.str(), expected.substr(1) + "!" + expected.substr(1) + "!");
  }
}
