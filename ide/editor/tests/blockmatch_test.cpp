// Block keyword walks on scanned snippets and bracket matching in statements.
#include <gtest/gtest.h>

#include "editor/blockmatch.h"

namespace {

// A snippet scanned on construction. Source points to the Text and Data of the same object, so a
// copy would still refer to the members of the one it was made from.
struct Scanned {
  PlainSourceText Text;
  SourceScanData Data;
  ScanSource Source;
  explicit Scanned(const std::string& text) : Text(text) {
    Source.ScanData = &Data;
    Source.Text = &Text;
    ScanWholeSource(Source);
  }
  // The first keyword item of `line` spelled `word`.
  KeywordPlace At(int line, const std::string& word, int occurrence = 1) {
    // The count goes down only for items that match, because the conditions before it fail first
    // for others; an occurrence of 2 gives the second such keyword of the line.
    for (ScanItem* item = Data.Lines[line].FirstItem; item; item = item->Next)
      if (item->Kind == ItemKeyword && item->Value == FindKeyword(word) && --occurrence == 0) return {item, line};
    return {};
  }
};

class BlockMatch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The keyword tables come first, and the fold words must be in ScanPreferences before the
    // folding index is built from them.
    InitKeywordTables();
    SetDefaultFoldWords(ScanPreferences);
    BuildFoldingKeywordIndex();
  }
};

// Writes a place as spelling and line from 0, such as "ElseIf@3", so that a whole walk can be
// compared as one string.
std::string Describe(const KeywordPlace& place) {
  if (!place.Item) return "none";
  return std::string(KeywordTable[place.Item->Value].Spelling) + "@" + std::to_string(place.Line);
}

TEST_F(BlockMatch, WalksThroughTheKeywordsOfABlock) {
  Scanned s("If a\n  If b\n  EndIf\nElseIf c\nElse\n  x = 1\nEndIf\n");
  KeywordPlace place = s.At(0, "If");
  std::string forward;
  while (FindNextMatchingKeyword(s.Data, place) && place.Item) forward += Describe(place) + " ";
  EXPECT_EQ(forward, "ElseIf@3 Else@4 EndIf@6 ");
  place = s.At(6, "EndIf");
  ASSERT_TRUE(FindPreviousMatchingKeyword(s.Data, place));
  EXPECT_EQ(Describe(place), "Else@4");
  place = s.At(0, "If");
  EXPECT_TRUE(FindPreviousMatchingKeyword(s.Data, place));  // an opener has no predecessors
  EXPECT_EQ(place.Item, nullptr);

  // Each Data line of a data section is a middle keyword of its block.
  Scanned data("DataSection\n  Data.l 1, 2\n  Data.s \"a\"\nEndDataSection\n");
  place = data.At(0, "DataSection");
  forward.clear();
  while (FindNextMatchingKeyword(data.Data, place) && place.Item) forward += Describe(place) + " ";
  EXPECT_EQ(forward, "Data@1 Data@2 EndDataSection@3 ");
  place = data.At(3, "EndDataSection");
  ASSERT_TRUE(FindPreviousMatchingKeyword(data.Data, place));
  EXPECT_EQ(Describe(place), "Data@2");
  int line = 2;
  // The call may move `line` to the line of the item it finds. Braces evaluate from left to right,
  // so the second member reads the updated value. Column 12 is the end of the line.
  place = {FindItemBeforeColumn(data.Data, line, 12), line};
  ASSERT_TRUE(FindEnclosingBlockKeyword(data.Data, place, true));
  EXPECT_EQ(Describe(place), "Data@2");
}

TEST_F(BlockMatch, MismatchAndUnfinishedBlocks) {
  Scanned s("If a\n  x\nEndSelect\n");
  KeywordPlace place = s.At(0, "If");
  // A wrong closer and a missing one both return false; the place tells them apart. Here it holds
  // the EndSelect that doesn't fit, while in the unfinished loop below its item is null.
  EXPECT_FALSE(FindNextMatchingKeyword(s.Data, place));
  EXPECT_EQ(Describe(place), "EndSelect@2");
  Scanned open("While a\n  x\n");
  place = open.At(0, "While");
  EXPECT_FALSE(FindNextMatchingKeyword(open.Data, place));
  EXPECT_EQ(place.Item, nullptr);
  // Directives match only directives.
  Scanned directives("CompilerIf 1\nIf a\nCompilerElse\nEndIf\nCompilerEndIf\n");
  place = directives.At(0, "CompilerIf");
  ASSERT_TRUE(FindNextMatchingKeyword(directives.Data, place));
  EXPECT_EQ(Describe(place), "CompilerElse@2");
}

TEST_F(BlockMatch, LoopsAndTheirExits) {
  Scanned s("For i = 1 To 3\n  While a\n    Break\n  Wend\n  If b : Break : EndIf\n  Continue\nNext\n");
  KeywordPlace inner = s.At(2, "Break");
  ASSERT_TRUE(FindLoopStart(s.Data, inner));
  EXPECT_EQ(Describe(inner), "While@1");
  KeywordPlace outer = s.At(5, "Continue");
  ASSERT_TRUE(FindLoopStart(s.Data, outer));
  EXPECT_EQ(Describe(outer), "For@0");
  std::string exits;
  for (const KeywordPlace& exit : CollectBlockExitKeywords(s.Data, s.At(6, "Next"))) exits += Describe(exit) + " ";
  EXPECT_EQ(exits, "Break@4 Continue@5 ");
  EXPECT_TRUE(CollectBlockExitKeywords(s.Data, s.At(4, "If")).empty());
  Scanned p("Procedure P()\n  If a\n    ProcedureReturn 1\n  EndIf\n  ProcedureReturn 2\nEndProcedure\nProcedureReturn 3\n");
  EXPECT_EQ(CollectBlockExitKeywords(p.Data, p.At(5, "EndProcedure")).size(), 2u);
  KeywordPlace outside = p.At(6, "ProcedureReturn");
  int line = outside.Line;
  ScanItem* item = outside.Item;
  EXPECT_FALSE(FindEnclosingProcedure(p.Data, line, item));
}

TEST_F(BlockMatch, EnclosingBlockKeyword) {
  Scanned s("If a\n  x = 1\n  If b\n  EndIf\nElse\n  y = 2\nEndIf\n");
  int line = 5;
  KeywordPlace place{FindItemBeforeColumn(s.Data, line, 2), line};
  ASSERT_TRUE(FindEnclosingBlockKeyword(s.Data, place, true));
  // The nearest middle keyword is the answer, not the If that opens the block.
  EXPECT_EQ(Describe(place), "Else@4");
  line = 1;
  place = {FindItemBeforeColumn(s.Data, line, 2), line};
  ASSERT_TRUE(FindEnclosingBlockKeyword(s.Data, place, true));
  EXPECT_EQ(Describe(place), "If@0");
}

// Matching works on the text alone, so this test does without the fixture and its keyword tables.
TEST(BraceMatch, BracketsStringsAndComments) {
  // A result of 1 is a matching pair, -1 a pair of different kinds and 0 no pair. In "x(1 ; )\n)"
  // the bracket at 6 is in a comment, so the partner is the one at 8 on the next line.
  struct Row {
    const char* text;
    int position, result, partner;
  } rows[] = {
      {"Foo(a, (b))", 3, 1, 10},
      {"Foo(a, (b))", 10, 1, 3},
      {"x(\")\" + ')' + a)", 1, 1, 15},
      {"x(1 ; )\n)", 1, 1, 8},
      {"a(1]", 1, -1, 3},
      {"a[1)", 3, -1, 1},
      {"(open", 0, 0, -1},
      {"x = \"(\")", 7, 0, -1},
      {"~\"\\\")\" )", 6, 0, -1},
  };
  for (const Row& row : rows) {
    BraceMatch match = MatchBrace(row.text, row.position);
    EXPECT_EQ(match.Result, row.result) << row.text << " @" << row.position;
    // Without a pair the position isn't checked; the -1 in those rows only fills the column.
    if (row.result) {
      EXPECT_EQ(match.Position, row.partner) << row.text;
    }
  }
}

}  // namespace
