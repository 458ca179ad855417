// Diff engine tests: worked examples and edge cases as rows of two texts and the
// expected runs, then random pairs checked for a valid, minimal script that
// rebuilds the second text.
#include "services.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::string Compare(const std::string& a, const std::string& b, int flags = 0) {
  DiffContext context;
  DiffTexts(context, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), flags);
  std::string out;
  for (const DiffRun& run : context.Runs) {
    if (!out.empty()) out += " ";
    // The kind's number picks the letter: 1 is Equal, 2 Inserted and 3 Deleted. A "?" in the
    // output shows a run whose kind is 0.
    out += "?EID"[int(run.Kind)] + std::to_string(run.Start) + "x" + std::to_string(run.Count) +
           "/" + std::to_string(run.Bytes);
  }
  return out;
}

struct DiffCase {
  const char* name;
  // These are std::string and not char pointers because some rows hold zero bytes, which are
  // passed with an explicit length.
  std::string a, b;
  int flags;
  const char* runs;  // kind letter, start, "x" count, "/" bytes
};

TEST(DiffEngine, RunsOfKnownPairs) {
  const DiffCase cases[] = {
      {"inserted in the middle", "a\nb\n", "a\nx\nb\n", 0, "E0x1/2 I1x1/2 E1x1/2"},
      {"changed line", "a\nb\nc\n", "a\nx\nc\n", 0, "E0x1/2 I1x1/2 D1x1/2 E2x1/2"},
      {"both empty", "", "", 0, ""},
      {"first empty", "", "a\nb", 0, "I0x2/3"},
      {"second empty", "a\nb\n", "", 0, "D0x2/4"},
      {"identical", "a\nb\nc", "a\nb\nc", 0, "E0x3/5"},
      {"line end missing", "a\n", "a", 0, "I0x1/1 D0x1/2"},
      {"three equal against two", "a\na\na\n", "a\na\n", 0, "E0x2/4 D2x1/2"},
      {"inserted at start", "b\nc\n", "a\nb\nc\n", 0, "I0x1/2 E0x2/4"},
      {"inserted at end", "a\nb\n", "a\nb\nc\n", 0, "E0x2/4 I2x1/2"},
      {"deleted at start", "a\nb\nc\n", "b\nc\n", 0, "D0x1/2 E1x2/4"},
      {"deleted in the middle", "a\nb\nc\n", "a\nc\n", 0, "E0x1/2 D1x1/2 E2x1/2"},
      {"deleted at end", "a\nb\nc\n", "a\nb\n", 0, "E0x2/4 D2x1/2"},
      {"CR, LF and CRLF end lines", "a\rb\nc\r\n", "a\rb\nc\r\n", 0, "E0x3/7"},
      {"LFCR is two line ends", "a\n\rb", "a\n\rb", 0, "E0x3/4"},
      {"other line end never matches", "a\r\n", "a\n", DiffIgnoreSpaceAll, "I0x1/2 D0x1/3"},
      {"zero bytes are content", std::string("a\0b\n", 4), std::string("a\0c\n", 4), 0,
       "I0x1/4 D0x1/4"},
      {"zero byte cuts a normalised line", std::string("a\0b\n", 4), std::string("a\0c\r\n", 5),
       DiffIgnoreCase, "E0x1/4"},
      {"right blanks", "x  \ny\n", "x\ny\n", DiffIgnoreSpaceRight, "E0x2/6"},
      {"left blanks", " \t x\n", "x\n", DiffIgnoreSpaceLeft, "E0x1/5"},
      {"left blanks kept by right flag", " x\n", "x\n", DiffIgnoreSpaceRight, "I0x1/2 D0x1/3"},
      {"all blanks", " a \t b \n", "a b\n", DiffIgnoreSpaceAll, "E0x1/8"},
      {"case", "HELLO\n", "hello\n", DiffIgnoreCase, "E0x1/6"},
      {"case of Latin-1 letters", "\xC9t\xE9\n", "\xE9T\xC9\n", DiffIgnoreCase, "E0x1/4"},
      {"case kept without the flag", "HELLO\n", "hello\n", 0, "I0x1/6 D0x1/6"},
  };
  for (const DiffCase& row : cases) EXPECT_EQ(Compare(row.a, row.b, row.flags), row.runs) << row.name;
}

TEST(DiffEngine, ContextIsReusedAndReleasesSearchArrays) {
  DiffContext context;
  std::string big, other = "x\n";
  // 3000 lines exceed the initial capacity, so the line vector has to grow during the split.
  for (int i = 0; i < 3000; i++) big += std::to_string(i) + "\n";
  DiffTexts(context, big.data(), int32_t(big.size()), other.data(), 2, 0);
  EXPECT_EQ(context.CountA, 3000);
  EXPECT_GE(context.LinesA.size(), 3001u);
  EXPECT_TRUE(context.VForward.empty() && context.VBackward.empty());
  // The second, much smaller comparison on the same context shows that counts and runs start
  // afresh; leftover runs would break the size check below.
  DiffTexts(context, other.data(), 2, other.data(), 2, 0);
  EXPECT_EQ(context.CountA, 1);
  ASSERT_EQ(context.Runs.size(), 1u);
  EXPECT_GE(context.LinesA.size(), 3001u);  // capacity is kept
}

// Lines as strings, for the longest common subsequence of two texts.
std::vector<std::string> SplitForCheck(const DiffContext& context, bool isFirst) {
  std::vector<std::string> lines;
  int32_t count = isFirst ? context.CountA : context.CountB;
  const auto& source = isFirst ? context.LinesA : context.LinesB;
  // The loop goes by the count and not by the vector's size, since the entries behind it are not
  // lines of this text. The strings include the line ends, which take part in matching.
  for (int32_t i = 0; i < count; i++) lines.emplace_back(source[i].Text, source[i].Length);
  return lines;
}

int LongestCommonSubsequence(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // table[i][j] is the length for the lines from i in `a` and from j in `b`. The extra row and
  // column stay zero for the empty rest, which is why filling runs from the end.
  std::vector<std::vector<int>> table(a.size() + 1, std::vector<int>(b.size() + 1));
  for (size_t i = a.size(); i-- > 0;)
    for (size_t j = b.size(); j-- > 0;)
      table[i][j] = a[i] == b[j] ? table[i + 1][j + 1] + 1
                                 : std::max(table[i + 1][j], table[i][j + 1]);
  return table[0][0];
}

// Walks the runs as the history's delta does and checks every invariant.
void CheckScript(const std::string& a, const std::string& b) {
  DiffContext context;
  DiffTexts(context, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), 0);
  std::string rebuilt;
  // lineA and lineB are the next unread line on each side: equal runs advance both, deletions the
  // first, insertions the second.
  int32_t lineA = 0, lineB = 0, edits = 0, bytesA = 0;
  for (size_t i = 0; i < context.Runs.size(); i++) {
    const DiffRun& run = context.Runs[i];
    ASSERT_GE(run.Count, 1);
    if (i > 0) {
      // Neighbouring runs of one kind should have been joined by DiffAddRun.
      ASSERT_NE(run.Kind, context.Runs[i - 1].Kind);
    }
    ASSERT_EQ(run.Start, run.Kind == DiffKind::Inserted ? lineB : lineA);
    // Appending Bytes from Text in one piece also checks that the lines of a run lie next to each
    // other in their source.
    if (run.Kind != DiffKind::Deleted) rebuilt.append(run.Text, run.Bytes);
    if (run.Kind != DiffKind::Inserted) bytesA += run.Bytes;
    if (run.Kind != DiffKind::Equal) edits += run.Count;
    if (run.Kind != DiffKind::Inserted) lineA += run.Count;
    if (run.Kind != DiffKind::Deleted) lineB += run.Count;
  }
  ASSERT_EQ(lineA, context.CountA);
  ASSERT_EQ(lineB, context.CountB);
  ASSERT_EQ(bytesA, int32_t(a.size()));
  ASSERT_EQ(rebuilt, b) << "from:\n" << a;
  int common = LongestCommonSubsequence(SplitForCheck(context, true), SplitForCheck(context, false));
  // Every line outside the common subsequence is one edit. For "a b c" against "a x c" the
  // subsequence has 2 lines, so a minimal script has 3 + 3 - 4 = 2 edits.
  ASSERT_EQ(edits, context.CountA + context.CountB - 2 * common) << a << "\n--\n" << b;
}

std::string RandomText(std::mt19937& random, int maxLines, int alphabet) {
  // Repeating "\n" makes it three times as likely as each of the other line ends.
  static const char* const ends[] = {"\n", "\n", "\n", "\r\n", "\r"};
  std::string text;
  int lines = int(random() % (maxLines + 1));
  for (int i = 0; i < lines; i++) {
    text += char('a' + random() % alphabet);
    text += ends[random() % 5];
  }
  // About one text in four gets a last line without a line end.
  if (random() % 4 == 0) text += char('a' + random() % alphabet);  // no last line end
  return text;
}

// Mutates a text the way editing does: a few lines changed, inserted or removed.
std::string Edit(std::mt19937& random, const std::string& text, int alphabet) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    // Pieces end at "\n" alone, so a line that ends in a bare "\r" is kept or dropped together
    // with what follows it.
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    // A roll of 0 drops the piece, 1 keeps it and adds a new line after it, and 2 to 9 copy it
    // unchanged.
    int roll = int(random() % 10);
    if (roll != 0) out.append(text, start, end - start);
    if (roll == 1) out += std::string(1, char('a' + random() % alphabet)) + "\n";
    start = end;
  }
  return out;
}

TEST(DiffEngine, RandomPairsGiveValidMinimalScripts) {
  // The fixed seed gives the same pairs in each run, so a failure can be repeated.
  std::mt19937 random(12345);
  for (int round = 0; round < 3000; round++) {
    // The alphabet has 1 to 6 letters. Few letters give many equal lines and so many scripts to
    // choose from, which puts the minimality check under the most strain.
    int alphabet = 1 + round % 6;
    std::string a = RandomText(random, 1 + round % 40, alphabet);
    std::string b = round % 2 ? RandomText(random, 1 + round % 40, alphabet)
                              : Edit(random, a, alphabet);
    CheckScript(a, b);
    // A failed ASSERT leaves CheckScript but not this loop, so the loop has to stop by itself.
    if (HasFatalFailure()) return;
  }
}

TEST(DiffEngine, FilesAreComparedWhole) {
  // mkdtemp writes the final name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char folder[] = "/tmp/diffXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string first = std::string(folder) + "/a", second = std::string(folder) + "/b";
  FILE* file = fopen(first.c_str(), "wb");
  fputs("a\nb\n", file), fclose(file);
  file = fopen(second.c_str(), "wb");
  fputs("a\nx\nb\n", file), fclose(file);
  DiffContext context;
  DiffFileTexts texts;
  std::string error;
  ASSERT_TRUE(DiffFiles(context, texts, first, second, 0, error));
  EXPECT_EQ(context.Runs.size(), 3u);
  // The first file can be read and the second can't, so the error must name the second path.
  EXPECT_FALSE(DiffFiles(context, texts, first, std::string(folder) + "/missing", 0, error));
  EXPECT_EQ(error, std::string(folder) + "/missing");
  // rmdir removes only an empty folder, so both files have to go first.
  remove(first.c_str()), remove(second.c_str()), rmdir(folder);
}

}  // namespace
