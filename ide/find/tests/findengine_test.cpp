// The find engine on plain texts: a fake editor that searches as the editing
// component does (forward, or backward for a match wholly before the start; case
// folding and whole words as its flags say), with the questions answered by the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "findengine.h"

namespace {

// Bytes from 0x80 up count as word characters, so no byte of a multi-byte UTF-8 letter acts as a
// word boundary. The cast keeps isalnum defined for them, since a negative char is outside its
// range.
bool IsWordByte(char c) { return std::isalnum(uint8_t(c)) || c == '_' || uint8_t(c) >= 0x80; }

// Text stands for the document and Start and End for the selection, all in byte offsets. The
// remaining public fields script the answer to a question or record what the engine did, so a test
// can check the boxes and selections as well as the text.
class TextTarget : public FindTarget {
 public:
  explicit TextTarget(std::string text) : Text(std::move(text)) {}
  intptr_t SelectionStart() override { return Start; }
  intptr_t SelectionEnd() override { return End; }
  intptr_t TextLength() override { return intptr_t(Text.size()); }
  std::string Encode(const std::string& utf8) override { return utf8; }
  // The order of start and end picks the direction. Forward, a match must lie wholly between them;
  // backward, it must end at or before start and begin no earlier than end. In "ab ab ab ab" a
  // backward search from 11 rejects 10, where two bytes would pass the start, and finds 9. These
  // bounds also keep MatchesAt inside the text.
  intptr_t Find(intptr_t start, intptr_t end, const std::string& bytes, int flags) override {
    intptr_t n = intptr_t(bytes.size());
    if (start <= end) {
      for (intptr_t at = start; at + n <= end; at++)
        if (MatchesAt(at, bytes, flags)) return at;
    } else {
      for (intptr_t at = start - 1; at >= end; at--)
        if (at + n <= start && MatchesAt(at, bytes, flags)) return at;
    }
    return -1;
  }
  // Zero-based: counts the line feeds before the position, so a line feed itself still belongs to
  // the line it ends.
  intptr_t LineFromPosition(intptr_t position) override {
    return intptr_t(std::count(Text.begin(), Text.begin() + position, '\n'));
  }
  // Position 0 is handled apart because position - 1 would wrap around as a size_t. Right behind a
  // line feed the result is empty: in "a ; Beta\nBeta = 1" position 9 gives "", while position 4
  // gives "a ; ".
  std::string LineTextBefore(intptr_t position) override {
    size_t lineStart = Text.rfind('\n', position == 0 ? std::string::npos : size_t(position - 1));
    lineStart = lineStart == std::string::npos || position == 0 ? 0 : lineStart + 1;
    return Text.substr(lineStart, size_t(position) - lineStart);
  }
  void Select(intptr_t start, intptr_t end) override {
    Start = start, End = end;
    Selections++;
  }
  void ShowLine(intptr_t) override {}
  // The selection afterwards covers the inserted bytes, whatever their length.
  void ReplaceSelection(const std::string& bytes) override {
    Text.replace(size_t(Start), size_t(End - Start), bytes);
    End = Start + intptr_t(bytes.size());
  }
  // Start and End stay as they are, even if the text before them changes length; the caller has to
  // set the selection itself.
  void ReplaceRange(intptr_t start, intptr_t end, const std::string& bytes) override {
    Text.replace(size_t(start), size_t(end - start), bytes);
  }
  bool AskWrap(bool) override {
    Questions++;
    return WrapAnswer;
  }
  void ShowNoMoreMatches() override { NoMoreBoxes++; }
  void ShowReplaceAllCount(int count) override { ReplacedCount = count; }

  std::string Selected() const { return Text.substr(size_t(Start), size_t(End - Start)); }

  std::string Text;
  intptr_t Start = 0, End = 0;
  bool WrapAnswer = false;
  // ReplacedCount of -1 means the count box was not shown, which differs from a box reporting 0
  // replacements.
  int Questions = 0, NoMoreBoxes = 0, ReplacedCount = -1;
  int Selections = 0;  // each one scrolls the editor and claims the X selection

 private:
  // Reads Text without a bounds check, so at plus the size of bytes must not pass the end of the
  // text.
  bool MatchesAt(intptr_t at, const std::string& bytes, int flags) const {
    for (size_t k = 0; k < bytes.size(); k++) {
      char a = Text[size_t(at) + k], b = bytes[k];
      if ((flags & FindFlagMatchCase) ? a != b : std::tolower(uint8_t(a)) != std::tolower(uint8_t(b))) return false;
    }
    if (!(flags & FindFlagWholeWord)) return true;
    size_t after = size_t(at) + bytes.size();
    // The ends of the text count as boundaries. Searching "Text" in "MyText Text_1 x=Text(1)"
    // fails at 2 because of the y before it and at 7 because of the underscore behind it, and
    // succeeds at 16.
    return (at == 0 || !IsWordByte(Text[size_t(at) - 1])) && (after >= Text.size() || !IsWordByte(Text[after]));
  }
};

int Step(TextTarget& target, FindState& state, const FindOptions& options, int mode, bool previous = false) {
  return FindReplaceInTarget(target, state, options, mode, previous);
}

// All other fields keep their defaults, as for a search that has not run yet.
FindState Texts(const std::string& search, const std::string& replacement = "") {
  FindState state;
  state.SearchText = search, state.ReplaceText = replacement;
  return state;
}

TEST(FindEngine, AcceptedLexStatesFollowTheOptions) {
  FindOptions none, both{.NoComments = true, .NoStrings = true};
  for (int state : {0, 1, 2, 3}) EXPECT_TRUE(IsAcceptedLexState(state, none, false)) << state;
  EXPECT_TRUE(IsAcceptedLexState(0, both, false));
  for (int state : {1, 2, 3}) {
    EXPECT_FALSE(IsAcceptedLexState(state, both, false)) << state;
    EXPECT_FALSE(IsAcceptedLexState(state, none, true)) << "auto-complete refuses state " << state;
  }
}

// Find Next from the caret: the options decide which match is selected first.
TEST(FindEngine, FindNextHonoursTheOptions) {
  // Offsets are bytes. In the escaped string row the quote at 8 must not end the string, or the
  // beta at 9 would be taken instead of the one at 17.
  struct Row {
    const char* name;
    const char* text;
    const char* search;
    FindOptions options;
    intptr_t expectedStart;  // -1: no match
  } rows[] = {
      {"case folded", "x = Alpha", "alpha", {}, 4},
      {"case sensitive", "x = Alpha : alpha", "alpha", {.CaseSensitive = true}, 12},
      {"whole word", "MyText Text_1 x=Text(1)", "Text", {.WholeWord = true}, 16},
      {"comment skipped", "a ; Beta\nBeta = 1", "beta", {.NoComments = true}, 9},
      {"string skipped", "a$ = \"beta\" : beta = 2", "beta", {.NoStrings = true}, 14},
      {"escaped string skipped", "a$ = ~\"\\\"beta\" : beta", "beta", {.NoStrings = true}, 17},
      {"character constant skipped", "c = 'b' : b = 1", "b", {.WholeWord = true, .NoStrings = true}, 10},
      {"match at the very end", "abc xyz", "xyz", {}, 4},
      {"longer than the text", "ab", "abc", {.AutoWrap = true}, -1},
      {"UTF-8 text", "s$ = \"café\" : é = 1", "é", {}, 9},
  };
  for (const Row& row : rows) {
    TextTarget target(row.text);
    FindState state = Texts(row.search);
    int accepted = Step(target, state, row.options, FindModeFind);
    // An int is compared with a bool, so the result must be exactly 1 or 0.
    EXPECT_EQ(accepted, row.expectedStart >= 0) << row.name;
    if (row.expectedStart >= 0) {
      EXPECT_EQ(target.Start, row.expectedStart) << row.name;
      // Compares lengths only, since a case-folded match may be spelled differently from the
      // search text.
      EXPECT_EQ(target.Selected().size(), std::string(row.search).size()) << row.name;
    }
  }
}

TEST(FindEngine, EmptySearchTextDoesNothing) {
  TextTarget target("abc");
  target.Start = target.End = 1;
  FindState state;
  EXPECT_EQ(Step(target, state, {}, FindModeFind), 0);
  EXPECT_EQ(Step(target, state, {}, FindModeReplaceAll), 0);
  EXPECT_EQ(target.Start, 1);
  EXPECT_EQ(target.ReplacedCount, -1);  // not even the count box
}

TEST(FindEngine, FindNextContinuesThenAsksToWrap) {
  TextTarget target("one two one two");
  FindState state = Texts("two");
  EXPECT_EQ(Step(target, state, {}, FindModeFind), 1);
  EXPECT_EQ(target.Start, 4);
  EXPECT_EQ(Step(target, state, {}, FindModeFind), 1);
  EXPECT_EQ(target.Start, 12);
  // At the end: No keeps the selection and reports no match.
  EXPECT_EQ(Step(target, state, {}, FindModeFind), 0);
  EXPECT_EQ(target.Questions, 1);
  EXPECT_EQ(target.Start, 12);
  EXPECT_EQ(target.End, 15);
  // Yes searches again from the start.
  target.WrapAnswer = true;
  EXPECT_EQ(Step(target, state, {}, FindModeFind), 1);
  EXPECT_EQ(target.Start, 4);
}

TEST(FindEngine, AutoWrapWithoutAnyMatchShowsOneBox) {
  TextTarget target("one two");
  target.Start = target.End = 3;
  FindState state = Texts("three");
  EXPECT_EQ(Step(target, state, {.AutoWrap = true}, FindModeFind), 0);
  EXPECT_EQ(target.Questions, 0);
  EXPECT_EQ(target.NoMoreBoxes, 1);
  EXPECT_EQ(target.Start, 3);
}

// The selection is 0 to 4 before both steps, yet the first accepts it as the match and the second
// moves on to 5. What separates the two is carried in state, so one FindState has to serve the
// whole sequence.
TEST(FindEngine, FindNextStartsWithTheSelectedWord) {
  TextTarget target("beta beta");
  target.Start = 0, target.End = 4;  // the word was selected, then the window opened
  FindState state = Texts("beta");
  EXPECT_EQ(Step(target, state, {}, FindModeFind), 1);
  EXPECT_EQ(target.Start, 0);
  EXPECT_EQ(Step(target, state, {}, FindModeFind), 1);
  EXPECT_EQ(target.Start, 5);
}

TEST(FindEngine, FindPreviousStepsBackAndRestartsFromAMovedCaret) {
  TextTarget target("ab ab ab ab");
  target.Start = target.End = 11;
  FindState state = Texts("ab");
  EXPECT_EQ(Step(target, state, {}, FindModeFind, true), 1);
  EXPECT_EQ(target.Start, 9);
  EXPECT_EQ(Step(target, state, {}, FindModeFind, true), 1);
  EXPECT_EQ(target.Start, 6);
  // A match ending exactly at the caret counts as before it: from 5 the one at 3 to 5 is found.
  target.Start = target.End = 5;  // the caret moved by hand
  EXPECT_EQ(Step(target, state, {}, FindModeFind, true), 1);
  EXPECT_EQ(target.Start, 3);
}

TEST(FindEngine, ReplaceSelectsFirstThenReplacesAndMovesOn) {
  TextTarget target("x = a : y = a : z = a");
  target.Start = target.End = 2;
  FindState state = Texts("a", "bb");
  EXPECT_EQ(Step(target, state, {}, FindModeReplace), 1);
  EXPECT_EQ(target.Text, "x = a : y = a : z = a");  // only selected
  EXPECT_EQ(target.Start, 4);
  EXPECT_EQ(Step(target, state, {}, FindModeReplace), 1);
  EXPECT_EQ(target.Text, "x = bb : y = a : z = a");
  // The second a stood at 12 and moved by one, because "bb" is a byte longer than "a".
  EXPECT_EQ(target.Start, 13);  // the following match is selected
  EXPECT_EQ(target.Selected(), "a");
}

TEST(FindEngine, ReplaceAllLeavesTheCaretBehindTheLastReplacement) {
  TextTarget target("x a b a c");
  FindState state = Texts("a", "aa");
  Step(target, state, {}, FindModeReplaceAll);
  EXPECT_EQ(target.Text, "x aa b aa c");
  // The last a stood at 6, moved to 7 with the first replacement, and its two new bytes end at 9.
  EXPECT_EQ(target.Start, 9);
  EXPECT_EQ(target.End, 9);
}

// The first row would never finish if the search resumed inside a replacement, as "aa" holds "a"
// again.
TEST(FindEngine, ReplaceAllCases) {
  struct Row {
    const char* name;
    const char* text;
    const char* search;
    const char* replacement;
    FindOptions options;
    intptr_t selectionStart, selectionEnd;
    const char* expected;
    int count;
  } rows[] = {
      {"replacement holds the search text", "a a a", "a", "aa", {}, 0, 0, "aa aa aa", 3},
      {"comments left alone", "v = 1 ; v\nv = 2", "v", "w", {.NoComments = true}, 0, 0, "w = 1 ; v\nw = 2", 2},
      {"inside the selection only", "v v v v", "v", "ww", {.SelectionOnly = true}, 2, 5, "v ww ww v", 2},
      {"no match", "abc", "x", "y", {}, 0, 0, "abc", 0},
      {"shrinking replacement", "abab ab", "ab", "", {}, 0, 0, " ", 3},
  };
  for (const Row& row : rows) {
    TextTarget target(row.text);
    target.Start = row.selectionStart, target.End = row.selectionEnd;
    FindState state = Texts(row.search, row.replacement);
    // Replace All returns 0 even after replacing; the number goes to ShowReplaceAllCount.
    EXPECT_EQ(Step(target, state, row.options, FindModeReplaceAll), 0) << row.name;
    EXPECT_EQ(target.Text, row.expected) << row.name;
    EXPECT_EQ(target.ReplacedCount, row.count) << row.name;
    EXPECT_EQ(target.Questions + target.NoMoreBoxes, 0) << row.name;
    // The selection has to grow with the text inside it: 2 to 5 held "v v" and must become 2 to 7
    // to hold "ww ww".
    if (row.options.SelectionOnly) {
      EXPECT_EQ(target.Selected(), "ww ww") << row.name;
    }
    // The selection moves once, not once per match: thousands of matches replace quickly.
    EXPECT_LE(target.Selections, 1) << row.name;
    // With no match LastStart is still 0; after at least one replacement it is -1.
    EXPECT_EQ(state.LastStart, row.count ? -1 : 0) << row.name;
  }
}

}  // namespace
