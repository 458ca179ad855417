// The versions feed without a display: exact version numbers, the feed reader, which
// releases are news, and the schedule of the automatic check.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/system/files.h"
#include "updates/updatefeed.h"

namespace {

// Runs the feed functions on temporary files and hand-made release lists, with no network and no
// window. Feed wraps child elements in a document whose root name and namespace a test can
// replace, and FeedFile puts it on disk because ParseVersionsXml takes a file name. Release and
// Names do the same for the selection tests: one builds entries, the other reduces a result to
// names, so that content and order are compared in one step. The tables name their rows in the
// failure text.
std::string Feed(const std::string& versions, const std::string& root = "versions",
                 const std::string& ns = "https://www.mallowscript.org/xml") {
  return "<?xml version=\"1.0\"?>\n<" + root + " xmlns=\"" + ns + "\">" + versions + "</" + root + ">";
}

// The path depends on the process id alone, so only one FeedFile may live at a time. In a loop the
// destructor removes the file before the next pass writes its own.
struct FeedFile {
  std::string Path = pl::TemporaryDirectory() + "feed-test-" + std::to_string(::getpid()) + ".xml";
  explicit FeedFile(const std::string& text) { pl::WriteFileBytes(Path, text); }
  ~FeedFile() { pl::DeleteFile(Path); }
};

TEST(UpdateFeed, VersionNumbersAreExact) {
  // The third decimal of "3.105" is dropped, not rounded; "7" has no point and is 7 * 100; "x.5"
  // stops at the x before any point is seen, so its 5 does not count.
  struct Row { const char* Text; int32_t Number; } rows[] = {
      {"4.10", 410}, {"2.30", 230}, {"2.05", 205}, {"3.1", 310}, {" 6.21 ", 621}, {"3.105", 310},
      {"7", 700}, {"10.00", 1000}, {"", 0}, {"x.5", 0}, {"5.x", 500},
  };
  for (const Row& row : rows) EXPECT_EQ(ParseFeedVersionNumber(row.Text), row.Number) << row.Text;
  // Every value from 1.00 to 9.99 comes out as written.
  for (int n = 100; n < 1000; ++n) {
    // The text is put together from digits, so no floating point blurs the expectation: 205 gives
    // "2", "0" and "5", hence "2.05".
    std::string text = std::to_string(n / 100) + "." + std::to_string(n % 100 / 10) + std::to_string(n % 10);
    ASSERT_EQ(ParseFeedVersionNumber(text), n) << text;
  }
}

TEST(UpdateFeed, ReaderKeepsKnownCategoriesSorted) {
  // The releases are out of order on purpose. The alpha entry has the highest number, so it would
  // head the list if its unknown category were let in, and the empty lts must read as 0.
  FeedFile feed(Feed("<version category=\"beta\" name=\"6.30 Beta 2\" number=\"6.30\" beta=\"2\"/>"
                     "<version category=\"final\" name=\"6.20 LTS\" number=\"6.20\" lts=\"1\"/>"
                     "<version category=\"alpha\" name=\"ignored\" number=\"9.00\"/>"
                     "<note>text</note>"
                     "<version category=\"bugfix\" name=\"6.21\" number=\" 6.21 \" lts=\"\"/>"));
  // The entry already in the list must be gone afterwards, whether the reader succeeds or fails.
  std::vector<UpdateVersion> list{{"stale"}};
  ASSERT_TRUE(ParseVersionsXml(feed.Path, list));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Name, "6.30 Beta 2");
  // 6300102, ahead of 6210200 for the 6.21 bugfix and 6200300 for the 6.20 final: the version
  // number outweighs the category.
  EXPECT_EQ(list[0].SortKey, 2 + 630 * 10000 + 100);
  EXPECT_EQ(list[1].Name, "6.21");
  EXPECT_EQ(list[1].Lts, 0);
  EXPECT_EQ(list[2].Name, "6.20 LTS");
  EXPECT_EQ(list[2].Category, CategoryFinal);
  EXPECT_EQ(list[2].Lts, 1);
}

TEST(UpdateFeed, WhatIsNoFeed) {
  // Well formed and with the right root, so only its size can get it refused: 2 MiB of blanks
  // against a limit of 1 MiB.
  std::string huge = Feed(std::string(2 << 20, ' '));
  for (const std::string& text : {Feed("", "versions", "https://other.example/xml"), Feed("", "releases"),
                                  std::string("<versions><version"), std::string(""), huge}) {
    FeedFile feed(text);
    std::vector<UpdateVersion> list{{"stale"}};
    // The text is cut to 80 characters to keep the huge feed out of a failure message.
    EXPECT_FALSE(ParseVersionsXml(feed.Path, list)) << text.substr(0, 80);
    EXPECT_TRUE(list.empty());
  }
  std::vector<UpdateVersion> list;
  EXPECT_FALSE(ParseVersionsXml("/no/such/feed.xml", list));
}

// Uses the reader's SortKey formula, so the entries look like parsed ones.
UpdateVersion Release(const char* name, int32_t category, int32_t number, int32_t beta = 0, int32_t lts = 0) {
  return {name, category, number, beta, lts, beta + number * 10000 + category * 100};
}

std::vector<std::string> Names(const std::vector<UpdateVersion>& list) {
  std::vector<std::string> names;
  for (const UpdateVersion& release : list) names.push_back(release.Name);
  return names;
}

TEST(UpdateFeed, OnlyNewsIsReported) {
  UpdateVersion own = OwnUpdateVersion(310, 65535);   // the final release 3.10
  EXPECT_EQ(own.Category, CategoryFinal);
  EXPECT_EQ(OwnUpdateVersion(311, 65535).Category, CategoryBugfix);
  UpdateVersion beta = OwnUpdateVersion(320, 2 * 256);
  EXPECT_EQ(beta.Category, CategoryBeta);
  EXPECT_EQ(beta.Beta, 2);

  // Against our final 3.10, the feed's own 3.10 is a tie and its bugfix has a lower category, so
  // neither is newer.
  std::vector<UpdateVersion> feed{Release("3.20 Beta 1", CategoryBeta, 320, 1), Release("3.11", CategoryBugfix, 311),
                                  Release("3.11 LTS", CategoryFinal, 311, 0, 1), Release("3.10", CategoryFinal, 310),
                                  Release("3.10 bugfix", CategoryBugfix, 310), Release("3.00", CategoryFinal, 300)};
  struct Row { const char* Name; int32_t Versions; std::vector<UpdateVersion> Known; std::vector<std::string> Expected; } rows[] = {
      {"all releases", 0, {}, {"3.20 Beta 1", "3.11", "3.11 LTS"}},
      {"no betas", 1, {}, {"3.11", "3.11 LTS"}},
      {"long term support only", 2, {}, {"3.11 LTS"}},
      {"known from the last check", 0, {Release("3.11", CategoryBugfix, 311)}, {"3.20 Beta 1", "3.11 LTS"}},
      {"a renamed release is news", 0, {Release("3.11 old name", CategoryBugfix, 311)}, {"3.20 Beta 1", "3.11", "3.11 LTS"}},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Names(NewReleases(feed, row.Known, own, row.Versions)), row.Expected) << row.Name;
  // Our own beta: a later beta of the same version is news, the same one is not.
  EXPECT_EQ(Names(NewReleases({Release("b2", CategoryBeta, 320, 2), Release("b3", CategoryBeta, 320, 3)}, {}, beta, 0)),
            (std::vector<std::string>{"b3"}));
}

TEST(UpdateFeed, Schedule) {
  // Midnight, so whole days added or taken away land on predictable dates.
  const int64_t day = 86400, jan15 = 1736899200;   // 2025-01-15 00:00
  // The monthly rows follow the calendar, not a length of time: 25 days within January are not
  // enough, while the 20 days from January 15 to February 4 are.
  struct Row { const char* Name; int32_t Interval; int64_t Last, Now; bool Due; } rows[] = {
      {"every start", 0, jan15, jan15, true},
      {"weekly, exactly a week", 1, jan15, jan15 + 604800, false},
      {"weekly, a second more", 1, jan15, jan15 + 604801, true},
      {"monthly, same month", 2, jan15 - 12 * day, jan15 + 13 * day, false},   // the 3rd and the 28th
      {"monthly, next month", 2, jan15, jan15 + 20 * day, true},
      {"monthly, December to January", 2, jan15 - 30 * day, jan15, true},
      {"never", 3, 0, jan15, false},
  };
  for (const Row& row : rows) EXPECT_EQ(IsUpdateCheckDue(row.Interval, row.Last, row.Now), row.Due) << row.Name;
}

}  // namespace
