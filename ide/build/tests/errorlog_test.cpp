// The error log store: the limits of a source's and the project's log, and time stamps.
#include "build/buildcore.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(ErrorLog, OldestLineGoesAtTheLimit) {
  for (size_t limit : {SourceLogLimit, ProjectLogLimit}) {
    ErrorLogLines log{{}, limit};
    for (size_t i = 0; i <= limit; i++) StoreLogLine(log, "line " + std::to_string(i), 0, false);
    ASSERT_EQ(log.Lines.size(), limit);
    EXPECT_EQ(log.Lines.front(), "line 1");
    EXPECT_EQ(log.Lines.back(), "line " + std::to_string(limit));
  }
}

TEST(ErrorLog, TimeStampInFront) {
  std::tm noon{};
  noon.tm_year = 126, noon.tm_mon = 11, noon.tm_mday = 19, noon.tm_hour = 9, noon.tm_min = 5, noon.tm_sec = 7;
  ErrorLogLines log;
  StoreLogLine(log, "[COMPILER] done", std::mktime(&noon), true);
  EXPECT_EQ(log.Lines.back(), "[09:05:07] [COMPILER] done");
}

}  // namespace
