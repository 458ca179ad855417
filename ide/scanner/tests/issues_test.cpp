// Issues in comments: style and marker numbering, named groups, overlapping
// matches and the runs a comment is styled in.
#include <gtest/gtest.h>

#include "scantest_helpers.h"

namespace {

// The issue list is global, so each test puts the default issues back when it ends.
class Issues : public ::testing::Test {
 protected:
  void SetUp() override { InitScannerForTests(); }
  void TearDown() override { SetDefaultIssues(); }
  void Define(std::vector<Issue> issues) {
    // The compiled expressions hang on the entries of the old list, so they are freed before the
    // list is replaced.
    FreeIssueRegexes();
    IssueList = std::move(issues);
    PrepareIssueExpressions();
  }
};

using Runs = std::vector<std::pair<size_t, int>>;

// The line end is part of the buffer but not of the comment, so the function gets three pointers:
// start, comment end and buffer end. The callback records each run as a byte count and a style.
Runs Highlight(const std::string& comment, const std::string& lineEnd, bool isUtf8) {
  std::string buffer = comment + lineEnd;
  Runs runs;
  HighlightIssuesInComment(buffer.data(), buffer.data() + comment.size(),
                           buffer.data() + buffer.size(), isUtf8,
                           [&](size_t bytes, int style) { runs.emplace_back(bytes, style); });
  return runs;
}

TEST_F(Issues, StylesAndMarkers) {
  // The last value selects the numbering: 1 takes a style, 2 a marker and 0 neither. B takes no
  // style number, so C follows A's 40 with 41.
  Define({{"A", "a", 0, 1}, {"B", "b", 0, 2}, {"C", "(", 0, 1}, {"D", "d", 0, 0}});
  EXPECT_EQ(IssueList[0].Style, 40);
  EXPECT_EQ(IssueList[2].Style, 41);  // does not compile, still numbered
  EXPECT_EQ(IssueList[2].Regex, nullptr);
  EXPECT_EQ(IssueList[1].Marker, 5);
  EXPECT_EQ(IssueList[3].Style, -1);
  EXPECT_EQ(IssueList[3].Marker, -1);
  std::vector<Issue> lines(8, Issue{"L", "x", 0, 2});
  Define(lines);
  // Markers run from 5 to 10, so the sixth entry gets the last one and later entries get -1.
  EXPECT_EQ(IssueList[5].Marker, 10);
  EXPECT_EQ(IssueList[6].Marker, -1);
}

TEST_F(Issues, NamedGroups) {
  Define({{"Todo", "TODO:?\\s*(?<display>\\w+)", 0, 1},
          {"Note", "(?<mark>NOTE)\\s+\\S+", 0, 1},
          {"Tab", "tab\\s+end", 0, 0}});
  std::vector<IssueMatch> matches;
  FindIssuesInText(" TODO: fix NOTE this \xC3\xA9 tab\t end", matches, false);
  ASSERT_EQ(matches.size(), 3u);
  EXPECT_EQ(matches[0].Text, "fix");
  EXPECT_EQ(matches[0].Position, 2);
  EXPECT_EQ(matches[0].Length, 9);
  EXPECT_EQ(matches[1].Text, "NOTE this");
  EXPECT_EQ(matches[1].Position, 12);
  EXPECT_EQ(matches[1].Length, 4);
  // The tab character becomes a blank, which gives two blanks in a row.
  EXPECT_EQ(matches[2].Text, "tab  end");
  EXPECT_EQ(matches[2].Position, 24);  // after the two-byte character
  EXPECT_EQ(matches[2].IssueIndex, 2);
  FindIssuesInText(" TODO: fix NOTE this", matches, true);
  // The result vector is filled anew, not added to.
  EXPECT_EQ(matches.size(), 2u);
}

TEST_F(Issues, OverlapsKeepTheHigherPriority) {
  // The smaller number wins: "wo" with 1 pushes out "word" with 3. "x" has 5 but overlaps nothing,
  // so it stays.
  Define({{"Low", "word", 3, 1}, {"High", "wo", 1, 1}, {"Other", "x", 5, 1}});
  std::vector<IssueMatch> matches;
  FindIssuesInText("x word", matches, true);
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0].IssueIndex, 2);
  EXPECT_EQ(matches[1].IssueIndex, 1);
  // The last run has 3 bytes: "rd", which falls back to the comment style 3, and the line feed.
  EXPECT_EQ(Highlight(";x word", "\n", true), (Runs{{1, 3}, {1, 42}, {1, 3}, {2, 41}, {3, 3}}));
}

TEST_F(Issues, CommentRuns) {
  Define({{"Todo", "TODO", 0, 1}});
  // The closing run counts " x" and both bytes of the line end.
  EXPECT_EQ(Highlight(";TODO x", "\r\n", true), (Runs{{1, 3}, {4, 40}, {4, 3}}));
  EXPECT_EQ(Highlight("; nothing", "\n", true), (Runs{{10, 3}}));
  // Runs count bytes: the accented letter takes two in UTF-8 and one in the next case. With
  // nothing after the match, no empty run is sent.
  EXPECT_EQ(Highlight(";\xC3\xA9 TODO", "", true), (Runs{{4, 3}, {4, 40}}));
  EXPECT_EQ(Highlight(";\xE9 TODO", "", false), (Runs{{3, 3}, {4, 40}}));
}

TEST_F(Issues, ScannedCommentsBecomeIssueItems) {
  Define({{"Todo", "TODO", 0, 1}, {"Any", "\\S+", 0, 0}});
  TestSource source("x ; TODO now");
  // The number is the issue's index, left out for 0. Overlapping matches all become items here,
  // even those of an issue without a style.
  EXPECT_EQ(DescribeAll(source.ScanData),
            "Variable x =-1 | Issue TODO | Issue TODO =1 | Issue now =1");
}

}  // namespace
