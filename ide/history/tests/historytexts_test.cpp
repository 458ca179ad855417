// The history window's texts: times against today, session lines and file names.
#include <gtest/gtest.h>

#include "catalog.h"
#include "history/historytexts.h"

namespace {

// 2026-12-19 00:00:00, a Saturday, in the history's wall-clock seconds.
constexpr int64_t Today = 1797638400;
constexpr int64_t Hour = 3600, Day = 86400;

// Loads the language before each test, since the expected strings are the English texts. The two
// strings are static, so the addresses handed over stay valid after SetUp returns.
class HistoryTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::string language = "English", file;
    LoadLanguage({&language, &file, "/nonexistent/", nullptr});
  }
};

// The rows sit on the edges of the rule: one second before midnight is 0 whole days back, four
// days less a second is 3 and keeps the weekday, and exactly four days switches to the full date.
TEST_F(HistoryTexts, DatesReadRelativeToToday) {
  struct Row {
    int64_t Time;
    const char* Text;
  } rows[] = {
      {Today + 9 * Hour + 15 * 60, "09:15:00"},
      {Today - 1, "Friday 23:59:59"},
      {Today - 4 * Day + 1, "Tuesday 00:00:01"},
      {Today - 4 * Day, "12/15/2026 00:00:00"},
  };
  for (const Row& row : rows) EXPECT_EQ(HistoryDateText(row.Time, Today), row.Text) << row.Time;
  EXPECT_EQ(MidnightOf(Today + 5 * Hour), Today);
}

TEST_F(HistoryTexts, SessionLines) {
  // Session 7 is the current one, and 42 is the only process reported as running, so 43 reads as
  // crashed.
  HistorySessionFacts facts{Today, 7, "ann", "6.1", [](const std::string& osId) { return osId == "42"; }};
  int64_t start = Today + 9 * Hour + 15 * 60;
  // The ends test the rounding down: 59 minutes 59 seconds gives 59 minutes, and 59 seconds gives
  // no duration. An end of 0 means that none was recorded.
  struct Row {
    HistorySessionRow Session;
    const char* Text;
  } rows[] = {
      {{7, "1", "6.1", "ann", start, 0}, "Current Session"},
      {{1, "", "6.1", "ann", start, start + 75 * 60}, "09:15:00 (1:15 hours)"},
      {{1, "", "6.1", "ann", start, start + 60 * 60}, "09:15:00 (1:00 hours)"},
      {{1, "", "6.1", "ann", start, start + 59 * 60 + 59}, "09:15:00 (59 minutes)"},
      {{1, "", "6.1", "ann", start, start + 59}, "09:15:00"},
      {{1, "42", "6.1", "ann", start, 0}, "09:15:00 (running)"},
      {{1, "43", "6.0", "bob", start, 0}, "09:15:00 (ended unexpectedly) - bob - 6.0"},
  };
  for (const Row& row : rows) EXPECT_EQ(HistorySessionText(row.Session, facts), row.Text);
}

TEST_F(HistoryTexts, FileNames) {
  EXPECT_EQ(HistoryFileDisplayName("/home/ann/src/main.mw", Today), "main.mw");
  // The 11 characters of the prefix and 32 digits fill the first 43 places, so the creation time
  // is read from the right offset.
  std::string unsaved = "::unsaved::" + std::string(32, 'A') + std::to_string(Today + 10 * Hour);
  EXPECT_EQ(HistoryFileDisplayName(unsaved, Today), "Unsaved source (10:00:00)");
}

}  // namespace
