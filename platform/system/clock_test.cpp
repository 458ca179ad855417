// Date masks both ways, and the monotonic clock.
#include "platform/system/clock.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <thread>

namespace pl {
namespace {

class DateMaskTest : public ::testing::Test {
 protected:
  // The masks work in local time, so the zone is pinned to UTC to make the expected texts hold on
  // every machine. tzset makes the C library take up the changed variable.
  void SetUp() override { setenv("TZ", "UTC", 1), tzset(); }
};

TEST_F(DateMaskTest, FormatsAndParsesMasks) {
  const std::time_t date = 1753874317;   // 2025-07-30 11:18:37 UTC
  struct Row { const char* mask; const char* text; };
  const Row rows[] = {
      {"%mm/%dd/%yyyy", "07/30/2025"},
      {"%yyyy-%mm-%dd %hh:%ii", "2025-07-30 11:18"},
      {"%dd-%mm-%yy %hh:%ii:%ss", "30-07-25 11:18:37"},
      {"100%", "100%"},
  };
  for (const Row& row : rows) EXPECT_EQ(FormatDate(row.mask, date), row.text) << row.mask;
  EXPECT_EQ(ParseDate("%yyyy-%mm-%dd %hh:%ii:%ss", "2025-07-30 11:18:37"), date);
  // Without "%ss" in the mask the seconds stay 0, hence 37 less than the full date.
  EXPECT_EQ(ParseDate("%yyyy-%mm-%dd %hh:%ii", "2025-07-30 11:18"), date - 37);
}

TEST_F(DateMaskTest, TextsThatDoNotFitGiveMinusOne) {
  // In order: text ends before the space, a digit is missing, a character is left over, separators
  // differ, the day does not exist, letters stand for digits, nothing at all.
  const char* bad[] = {"2025-07-30", "2025-07-30 11:1", "2025-07-30 11:18x", "2025/07/30 11:18",
                       "2025-02-31 10:00", "abcd-07-30 11:18", ""};
  for (const char* text : bad) EXPECT_EQ(ParseDate("%yyyy-%mm-%dd %hh:%ii", text), -1) << text;
}

TEST(Clock, ElapsedMillisecondsMoveOn) {
  int64_t start = ElapsedMilliseconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Cutting both readings down to whole milliseconds cannot shrink a real wait of 20 ms below 20.
  EXPECT_GE(ElapsedMilliseconds() - start, 20);
}

}  // namespace
}  // namespace pl
