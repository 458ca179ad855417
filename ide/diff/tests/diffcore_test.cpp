// The diff tool's glue without a display: the display blocks and view lines built
// from the engine's runs, and the directory comparison on a fixture pair of trees.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "diff/diffblocks.h"
#include "diff/dircompare.h"

namespace {

// One view as "<kind><*><number>:<text>" per line, "|" between lines: kind '=' equal,
// '+' inserted, '-' deleted, '~' changed, '.' filler; '*' starts a difference.
std::string Describe(const DiffViewContent& view) {
  std::string out, text = view.Text;
  size_t start = 0;
  for (size_t line = 0; line < view.LineMarkers.size(); line++) {
    size_t end = text.find('\n', start);
    std::string lineText = text.substr(start, end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    int markers = view.LineMarkers[line];
    char kind = '=';
    for (int marker = 0; marker <= 4; marker++)
      if (markers & (1 << marker)) kind = ".=+-~"[marker];
    out += (line ? "|" : "") + std::string(1, kind) + (markers & (1 << DiffNavigationMarker) ? "*" : "");
    if (view.LineNumbers[line]) out += std::to_string(view.LineNumbers[line]) + ":" + lineText;
  }
  return out;
}

struct Views {
  std::string Left, Right;
  size_t LeftLines, RightLines;
};

Views Compare(const std::string& a, const std::string& b, int flags, bool swapped = false) {
  DiffContext context;
  DiffTexts(context, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), flags);
  DiffBlockLists blocks = BuildDiffBlocks(context);
  DiffViewContent left = BuildDiffViewContent(blocks.Left, swapped), right = BuildDiffViewContent(blocks.Right, swapped);
  return {Describe(left), Describe(right), left.LineMarkers.size(), right.LineMarkers.size()};
}

TEST(DiffBlocks, RunsBecomeAlignedViews) {
  struct Row {
    const char* Name;
    const char* A;
    const char* B;
    int Flags;
    const char* Left;
    const char* Right;
  } rows[] = {
      {"two empty texts", "", "", 0, ".*", ".*"},
      {"identical", "a\nb\n", "a\nb\n", 0, "=1:a|=2:b", "=1:a|=2:b"},
      {"insert at the start", "b\nc\n", "a\nb\nc\n", 0, ".*|=1:b|=2:c", "+*1:a|=2:b|=3:c"},
      {"insert in the middle", "a\nc\n", "a\nb\nc\n", 0, "=1:a|.*|=2:c", "=1:a|+*2:b|=3:c"},
      {"delete at the end", "a\nb\nc\n", "a\nb\n", 0, "=1:a|=2:b|-*3:c", "=1:a|=2:b|.*"},
      {"three lines changed to one", "x\n1\n2\n3\ny\n", "x\nz\ny\n", 0, "=1:x|~*2:1|~3:2|~4:3|=5:y",
       "=1:x|~*2:z|.|.|=3:y"},
      {"one line changed to two", "x\n1\n", "x\n2\n3\n", 0, "=1:x|~*2:1|.", "=1:x|~*2:2|~3:3"},
      {"everything changed", "a\nb\n", "c\nd\n", 0, "~*1:a|~2:b", "~*1:c|~2:d"},
      {"two separate differences", "a\nb\nc\nd\n", "a\nB\nc\nD\n", 0, "=1:a|~*2:b|=3:c|~*4:d",
       "=1:a|~*2:B|=3:c|~*4:D"},
      {"first text empty", "", "a\n", 0, ".*", "+*1:a"},
      {"case ignored: shown from the first text", "Hello\n", "hello\n", DiffIgnoreCase, "=1:Hello", "=1:Hello"},
      {"case counts without the option", "Hello\n", "hello\n", 0, "~*1:Hello", "~*1:hello"},
      {"trailing blanks ignored", "a  \nb\n", "a\nb\n", DiffIgnoreSpaceRight, "=1:a  |=2:b", "=1:a  |=2:b"},
      {"blank runs ignored", " a \t b\n", "a b\n", DiffIgnoreSpaceAll, "=1: a \t b", "=1: a \t b"},
      {"leading blanks ignored", "\t  a\n", "a\n", DiffIgnoreSpaceLeft, "=1:\t  a", "=1:\t  a"},
      // The last line has no line end, and a filler follows it on the left.
      {"last line without a line end", "a\nb", "a\nb\nc\n", 0, "=1:a|~*2:b|.", "=1:a|~*2:b|~3:c"},
  };
  for (const Row& row : rows) {
    Views views = Compare(row.A, row.B, row.Flags);
    EXPECT_EQ(views.Left, row.Left) << row.Name;
    EXPECT_EQ(views.Right, row.Right) << row.Name;
    EXPECT_EQ(views.LeftLines, views.RightLines) << row.Name;
  }
}

// Swapped, the second text is shown on the left: its added lines read as removed.
TEST(DiffBlocks, SwappedViewsExchangeAddedAndRemoved) {
  Views views = Compare("a\n", "a\nb\n", 0, true);
  EXPECT_EQ(views.Right, "=1:a|-*2:b");
  EXPECT_EQ(views.Left, "=1:a|.*");
}

TEST(DiffBlocks, LineNumbersSkipFillersAndCountEachSide) {
  std::string a, b;
  for (int line = 0; line < 12345; line++) a += "x\n";
  b = "y\n" + a;
  DiffContext context;
  DiffTexts(context, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), 0);
  DiffViewContent left = BuildDiffViewContent(BuildDiffBlocks(context).Left, false);
  EXPECT_EQ(left.LineNumbers.front(), 0);
  EXPECT_EQ(left.LineNumbers.back(), 12345);
}

class DirectoryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("dircompare" + std::to_string(getpid()));
    std::filesystem::remove_all(root_);
    Write("one/same.mw", "same");
    Write("two/same.mw", "same");
    Write("one/sized.mw", "abc");  // same size, other bytes
    Write("two/sized.mw", "abd");
    Write("one/longer.mw", "a");
    Write("two/longer.mw", "ab");
    Write("one/gone.mwi", "x");
    Write("two/new.mw", "x");
    Write("one/Case.mw", "x");
    Write("two/case.mw", "x");
    Write("one/notes.txt", "t");
    Write("two/notes.txt", "t");
    Write("one/sub/deep.mw", "d");
    Write("two/sub/deep.mw", "D");
    // Two files that stat as equal (size 0) but cannot be read: not "Unchanged".
    std::filesystem::create_symlink("/proc/self/mem", root_ / "one/unreadable.mw");
    std::filesystem::create_symlink("/proc/self/mem", root_ / "two/unreadable.mw");
    // A link back to the tree's own top: walking it would never end.
    std::filesystem::create_directory_symlink(root_ / "one", root_ / "one/loop");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((root_ / name).parent_path());
    std::ofstream(root_ / name) << text;
  }
  std::string Dir(const char* name) { return (root_ / name).string() + "/"; }
  // "name=state" per entry, "," between.
  std::string Compared(const std::string& pattern, bool recurse) {
    std::string out;
    for (const DirCompareEntry& entry : CompareDirectoryTrees(Dir("one"), Dir("two"), pattern, recurse)) {
      out += (out.empty() ? "" : ",") + entry.Name + "=" + std::to_string(int(entry.State));
      bool hasDate1 = entry.State != DirCompareState::OnlyInSecond, hasDate2 = entry.State != DirCompareState::OnlyInFirst;
      EXPECT_EQ(entry.Date1 != 0, hasDate1) << entry.Name;
      EXPECT_EQ(entry.Date2 != 0, hasDate2) << entry.Name;
    }
    return out;
  }
  std::filesystem::path root_;
};

TEST_F(DirectoryFixture, ComparesTreesByPatternAndRecursion) {
  // 1 unchanged, 2 only in the second, 3 only in the first, 4 modified.
  EXPECT_EQ(Compared("*.mw", false),
            "Case.mw=3,case.mw=2,longer.mw=4,new.mw=2,same.mw=1,sized.mw=4,unreadable.mw=4");
  EXPECT_EQ(Compared("*.mw, *.mwi", false),
            "Case.mw=3,case.mw=2,gone.mwi=3,longer.mw=4,new.mw=2,same.mw=1,sized.mw=4,unreadable.mw=4");
  // Sub-folder paths come first; the link loop is not walked.
  EXPECT_EQ(Compared("*.mw", true),
            "sub/deep.mw=4,Case.mw=3,case.mw=2,longer.mw=4,new.mw=2,same.mw=1,sized.mw=4,unreadable.mw=4");
  // A blank pattern, or "*" after others, lists every file; overlapping patterns list a file once.
  std::string all = "Case.mw=3,case.mw=2,gone.mwi=3,longer.mw=4,new.mw=2,notes.txt=1,same.mw=1,sized.mw=4,unreadable.mw=4";
  EXPECT_EQ(Compared(" ", false), all);
  EXPECT_EQ(Compared("*.mw, *, *.txt", false), all);
  EXPECT_EQ(Compared("*.txt, notes.*", false), "notes.txt=1");
}

TEST(DirectoryCompare, PathOrder) {
  struct Row {
    const char* A;
    const char* B;
    int Order;
  } rows[] = {
      {"a", "a", 0},        {"a", "b", -1},         {"b", "a", 1},        {"sub/x", "a", -1},
      {"a", "sub/x", 1},    {"a/x", "b/a", -1},     {"s/b", "s/a", 1},    {"s/t/x", "s/a", -1},
      {"B", "a", -1},       // by character codes
  };
  for (const Row& row : rows) EXPECT_EQ(ComparePathsForSort(row.A, row.B), row.Order) << row.A << " " << row.B;
}

TEST(DirectoryCompare, MissingDirectoriesGiveNothing) {
  EXPECT_TRUE(CompareDirectoryTrees("/nonexistent-1/", "/nonexistent-2/", "*", true).empty());
  EXPECT_FALSE(HaveSameContent("/nonexistent-1", "/nonexistent-2"));
}

}  // namespace
