// The indentation engine on arrays of lines: keyword changes per statement,
// re-indenting with the built-in table, continuation alignment, trailing
// comments, and "Format indentation" of a messy fixture.
#include <gtest/gtest.h>

#include "editor/indentation.h"
#include "editor/textrules.h"
#include "scanner/scanner.h"

namespace {

// The built-in table with the rows every preferences version adds.
std::vector<IndentKeywordRow> BuiltinRows() {
  std::vector<IndentKeywordRow> rows;
  // `before` shifts the keyword's own line and `after` the lines below it, both counted in
  // indentation steps.
  auto add = [&](std::initializer_list<const char*> words, int before, int after) {
    for (const char* word : words) rows.push_back({word, 0, before, after});
  };
  add({"If", "CompilerIf", "DataSection", "Procedure", "ProcedureC", "ProcedureCDLL", "ProcedureDLL", "For",
       "ForEach", "Repeat", "While", "Import", "ImportC", "Enumeration", "Interface", "Macro", "Structure",
       "StructureUnion", "With", "DeclareModule", "Module", "EnumerationBinary", "HeaderSection"}, 0, 1);
  // With a body at level 1, "Else" moves itself back to 0 and its +1 puts the next body at level 1
  // again.
  add({"Else", "ElseIf", "Case", "Default", "CompilerCase", "CompilerDefault", "CompilerElse", "CompilerElseIf"},
      -1, 1);
  add({"EndIf", "CompilerEndIf", "EndDataSection", "EndProcedure", "Next", "ForEver", "Until", "Wend", "EndImport",
       "EndEnumeration", "EndInterface", "EndMacro", "EndStructure", "EndStructureUnion", "EndWith",
       "EndDeclareModule", "EndModule", "EndHeaderSection"}, -1, 0);
  // Two steps make room for the labels: after "Select" at level 0 the level is 2, "Case" takes
  // itself to 1 and its body back to 2, and "EndSelect" returns from 2 to 0.
  add({"Select", "CompilerSelect"}, 0, 2);
  add({"EndSelect", "CompilerEndSelect"}, -2, 0);
  return rows;
}

class Indentation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitKeywordTables();
    // The lookup returns indexes into the table sorted here, so this has to run before any test
    // searches it.
    SortIndentKeywords(BuiltinRows());
  }
  // GoogleTest builds a new fixture object for each test, so options changed in one test do not
  // reach the next.
  IndentOptions options;

  std::vector<std::string> Reindent(std::vector<std::string> lines, int first = 0, int last = -1) {
    IndentableLines text(std::move(lines));
    // A negative `last` stands for the last line; both ends of the range are included and count
    // from 0.
    ReindentLines(text, first, last < 0 ? text.LineCount() - 1 : last, options);
    return text.Lines();
  }
};

TEST_F(Indentation, KeywordLookupFollowsTheSortedTable) {
  // The whole word decides, in any letter case: "elseif" must find its own row and not stop at the
  // shorter "Else".
  EXPECT_EQ(IndentKeywords[size_t(FindIndentKeyword("elseif x"))].Keyword, "ElseIf");
  EXPECT_EQ(IndentKeywords[size_t(FindIndentKeyword("Else"))].Keyword, "Else");
  // A keyword that is merely the beginning or the end of a longer identifier gives -1, as does a
  // word of non-ASCII bytes.
  EXPECT_EQ(FindIndentKeyword("Elsewhere = 1"), -1);
  EXPECT_EQ(FindIndentKeyword("Endx"), -1);
  EXPECT_EQ(FindIndentKeyword("_If"), -1);
  EXPECT_EQ(FindIndentKeyword("\xC3\xA9t\xC3\xA9"), -1);
}

// Several keywords on one line are combined: in "If a : EndIf" the closing word takes back the
// step of the opening one, giving 0 and 0, while "Until x : Repeat" closes one block and opens
// another, giving -1 and 1. Keywords in strings, comments and inline code, or behind "#", "*" or a
// backslash, count for nothing.
TEST_F(Indentation, LineChangesOfEveryKeywordKind) {
  struct Row {
    const char* text;
    int before, after;
  } rows[] = {
      {"If a = 1", 0, 1},          {"  EndIf", -1, 0},          {"Else", -1, 1},
      {"ElseIf b", -1, 1},         {"Select x", 0, 2},          {"EndSelect", -2, 0},
      {"Case 1", -1, 1},           {"If a : EndIf", 0, 0},      {"Until x : Repeat", -1, 1},
      {"x = \"EndIf\"", 0, 0},     {"x = 1 ; EndIf", 0, 0},     {"#EndIf = 1", 0, 0},
      {"*EndIf = 0", 0, 0},        {"a\\EndIf = 2", 0, 0},      {"! If", 0, 0},
      {"MyIf = 1", 0, 0},          {"x = ~\"\\\"If\"", 0, 0},   {"Procedure Foo()", 0, 1},
      {"For i = 1 To 3 : Next", 0, 0}, {"CompilerEndSelect", -2, 0}, {"EndModule", -1, 0},
  };
  for (const Row& row : rows) {
    int before, after;
    GetLineIndentChange(row.text, before, after);
    EXPECT_EQ(before, row.before) << row.text;
    EXPECT_EQ(after, row.after) << row.text;
  }
}

TEST_F(Indentation, BlocksTakeStepsOfTheirKeywords) {
  EXPECT_EQ(Reindent({"If a", "x", "Else", "y", "EndIf"}),
            (std::vector<std::string>{"If a", "  x", "Else", "  y", "EndIf"}));
  // "Case" lands one step in and its body two, because "Select" adds two steps and "Case" takes
  // one back for its own line.
  EXPECT_EQ(Reindent({"Select a", "Case 1", "x", "EndSelect"}),
            (std::vector<std::string>{"Select a", "  Case 1", "    x", "EndSelect"}));
  // With real tabs a step is one tab character instead of two blanks.
  options.RealTab = true;
  EXPECT_EQ(Reindent({"Procedure P()", "While 1", "x", "Wend", "EndProcedure"}),
            (std::vector<std::string>{"Procedure P()", "\tWhile 1", "\t\tx", "\tWend", "EndProcedure"}));
}

// In the first case the range covers "x" and "EndIf". The reference "If a" has 4 blanks, so "x"
// gets 4 + 2 = 6 and "EndIf" returns to 4; "y" lies behind the range and keeps its text.
TEST_F(Indentation, RangeStartsFromTheStatementAbove) {
  // Lines 2-3 only: the reference skips the blank and comment line above them.
  EXPECT_EQ(Reindent({"    If a", "", "   ; note", "x", "EndIf", "y"}, 3, 4),
            (std::vector<std::string>{"    If a", "", "   ; note", "      x", "    EndIf", "y"}));
  // At the top of the file everything starts at column 0.
  EXPECT_EQ(Reindent({"   x", "   y"}), (std::vector<std::string>{"x", "y"}));
  // A blank line inside a block becomes the block's indentation.
  EXPECT_EQ(Reindent({"If a", "", "EndIf"}), (std::vector<std::string>{"If a", "  ", "EndIf"}));
  // Unindenting past the indentation stops at column 0.
  EXPECT_EQ(Reindent({"x", "EndIf", "EndIf", "y"}), (std::vector<std::string>{"x", "EndIf", "EndIf", "y"}));
}

// The lines that switch inline code on and off are indented like normal statements. What stands
// between them, and a line starting with "!", keeps its own blanks, and the level carries on
// unchanged to "b".
TEST_F(Indentation, InlineCodeIsNeitherChangedNorCounted) {
  EXPECT_EQ(Reindent({"If a", "EnableJS", "   var x;", "DisableJS", "! raw", "b", "EndIf"}),
            (std::vector<std::string>{"If a", "  EnableJS", "   var x;", "  DisableJS", "! raw", "  b", "EndIf"}));
}

// The result is the run of blanks itself. "OpenWindow(" is 11 characters long, hence 11 blanks,
// whereas the closed bracket in "y = Foo(1) +" no longer counts and the text aligns behind "= " at
// 4. A comma inside a comment does not continue the statement, so that row stays empty.
TEST_F(Indentation, ContinuationLinesAlignInsideTheirStatement) {
  struct Row {
    const char* statement;
    const char* indent;
  } rows[] = {
      {"OpenWindow(0, 10,", "           "},  // after the opening bracket
      {"x = a + b +", "    "},                // after the leftmost operator, here "="
      {"If a = 1 And", "   "},                // after If
      {"y = Foo(1) +", "    "},
      {"Global a,", "       "},
      {"  Debug \"(,\" +", "        "},        // brackets inside strings do not count
      {"x = 1 ; comment,", ""},
      {"Foo(a,\n    b,", "    "},             // the point's own physical line
  };
  for (const Row& row : rows) EXPECT_EQ(GetContinuationIndent(row.statement, options), row.indent) << row.statement;
  // With this option the brackets are ignored: the line's own 2 blanks plus one step make 4, where
  // alignment would give 6.
  options.TabIndentForSplittedLines = true;
  EXPECT_EQ(GetContinuationIndent("  Foo(a,", options), "    ");
}

// A comment moves right to the column of the one above, here 12, but not left into code: "longer =
// 22" already ends beyond column 6, so its comment stays.
TEST_F(Indentation, TrailingCommentsFollowTheLineAbove) {
  EXPECT_EQ(AlignTrailingComment("y = 2 ; two", "x = 1       ; one", options), "y = 2       ; two");
  EXPECT_EQ(AlignTrailingComment("longer = 22 ; two", "x = 1 ; one", options), "longer = 22 ; two");
  EXPECT_EQ(AlignTrailingComment("y = 2", "x = 1 ; one", options), "y = 2");
  options.RealTab = true;
  options.TabLength = 4;
  // The comment above starts at column 11. From "y" at width 1 one tab reaches 4, the next 8, and
  // three blanks fill the rest.
  EXPECT_EQ(AlignTrailingComment("y ; two", "x = 111111 ; one", options), "y\t\t   ; two");
}

TEST_F(Indentation, TabAndShiftTabOnOneLine) {
  EXPECT_EQ(IndentLineText("x", options), "  x");
  EXPECT_EQ(UnindentLineText(" x", options), "x");
  // A leading tab counts as one whole step, so the two blanks behind it remain.
  EXPECT_EQ(UnindentLineText("\t  x", options), "  x");
  EXPECT_EQ(UnindentLineText("     x", options), "   x");
}

TEST_F(Indentation, FormatIndentationOfAMessyFixture) {
  // The string holding "EndIf" must not close a block, and the line after the trailing "+" must
  // align with the text behind "Debug ".
  std::vector<std::string> messy = {
      "Procedure.i Sum(List values.i())",
      "        Protected total = 0   ; running",
      "ForEach values()",
      "total + values()      ; add",
      "   If total > 100 ; cap",
      "total = 100",
      "      ElseIf total < 0",
      "  total = 0",
      "      EndIf",
      "  Next",
      "Select total",
      "Case 0",
      "Debug \"zero\"",
      "  Default",
      "         Debug \"EndIf\" + Str(total) +",
      "\" done\"",
      "EndSelect",
      "      ProcedureReturn total",
      "    EndProcedure",
  };
  // Comment columns are taken after re-indenting: "; add" ends up at 4 + 16 + 6 = 26, so "; cap"
  // gets 8 blanks behind 4 + 14 characters to reach 26 as well.
  std::vector<std::string> expected = {
      "Procedure.i Sum(List values.i())",
      "  Protected total = 0   ; running",
      "  ForEach values()",
      "    total + values()      ; add",  // no comment above: it stays
      "    If total > 100        ; cap",
      "      total = 100",
      "    ElseIf total < 0",
      "      total = 0",
      "    EndIf",
      "  Next",
      "  Select total",
      "    Case 0",
      "      Debug \"zero\"",
      "    Default",
      "      Debug \"EndIf\" + Str(total) +",
      "            \" done\"",
      "  EndSelect",
      "  ProcedureReturn total",
      "EndProcedure",
  };
  EXPECT_EQ(Reindent(messy), expected);
  EXPECT_EQ(Reindent(expected), expected);  // stable
}

TEST(TextRules, LexStatesCommentsAndWords) {
  // The backslash hides the quote after it, so the string is still open at the end.
  EXPECT_EQ(LineEndLexState("x = ~\"a\\\"b"), LexString);
  EXPECT_EQ(LineEndLexState("c = 'a"), LexCharacter);
  EXPECT_EQ(LineEndLexState("x = 1 ; text"), LexComment);
  EXPECT_EQ(LineEndLexState("x = \";\""), LexCode);
  // The semicolon at byte 6 is inside the string; the comment starts at byte 9.
  EXPECT_EQ(FindCommentColumn("a$ = \";\" ; real"), 9);
  EXPECT_EQ(FindCommentColumn("  ! mov eax ; x"), -1);
  EXPECT_EQ(FindCommentColumn("x = \"open ; "), -1);
  int start, end;
  // Mode 1 looks back from the end of the text and keeps the "#"; mode 0 below leaves it out and
  // starts at 5.
  ASSERT_TRUE(FindWordBoundaries("x = #Const", 10, 1, start, end));
  EXPECT_EQ(std::string("x = #Const").substr(size_t(start), size_t(end - start)), "#Const");
  ASSERT_TRUE(FindWordBoundaries("x = #Const", 6, 0, start, end));
  EXPECT_EQ(start, 5);
  // Between "*" and a constant the star is an operator, so the word starts at the "#".
  ASSERT_TRUE(FindWordBoundaries("a = *#b", 7, 1, start, end));
  EXPECT_EQ(start, 5);
  EXPECT_EQ(ExtractWordAt("Debug name$ + x", 8), "name$");
  // "a" gives 1, the tab fills up to 4, "b" makes 5 and the two-byte character counts once, giving
  // 6.
  EXPECT_EQ(TextDisplayWidth("a\tb\xC3\xA9", 4), 6);
  EXPECT_TRUE(IsBlankCodeLine("   ; only a comment"));
  EXPECT_FALSE(IsBlankCodeLine(" x ; code"));
}

}  // namespace
