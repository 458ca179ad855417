// The lenient integer reader, as rows of text and value.
#include "platform/system/numbertext.h"

#include <gtest/gtest.h>

namespace pl {
namespace {

// Checks ReadNumberText against a table of texts and expected values; a failing row prints its
// text in quotes and the others still run.
TEST(NumberText, ReadsLeniently) {
  struct Row { const char* text; int64_t value; };
  // In "%102" the 2 is no binary digit, so "10" is read and gives 2.
  const Row rows[] = {
      {"42", 42},          {" \t-17", -17},      {"+8", 8},
      {"$FF", 255},        {"$ff00", 0xFF00},    {"-$10", -16},
      {"%1011", 11},       {"%102", 2},          {"12abc", 12},
      {"$1G", 1},          {"", 0},              {"abc", 0},
      {"-", 0},            {"$", 0},             {"1 2", 1},
      {"- 5", 0},          {"$FFFFFFFFFFFFFFFF", -1},
  };
  for (const Row& row : rows) EXPECT_EQ(ReadNumberText(row.text), row.value) << '"' << row.text << '"';
}

}  // namespace
}  // namespace pl
