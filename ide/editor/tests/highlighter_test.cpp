// The highlighting engine on snippets: each row gives a text and the style of
// every byte ('1'-'9' for styles 1-9, 'a'-'g' for 10-16), and the text after
// case correction when it changes.
#include <gtest/gtest.h>

#include <string>

#include "editor/highlighter.h"
#include "scanner/scanner.h"

namespace {

// Runs snippets through HighlightBuffer and compares what it reports, as one character per byte,
// with rows of expected text. Highlight hands the engine a copy of the snippet, because case
// correction rewrites the buffer in place, and gathers the callback's runs into a Result. The
// fixture fills the keyword, function and constant tables once before its tests, which then share
// them. The case correction test reads the rewritten text, the others read styles or the raw runs.
char StyleCode(int style) { return style < 10 ? char('0' + style) : char('a' + style - 10); }

struct Result {
  std::string Styles, Text;
  bool RunsInOrder = true;
};

Result Highlight(const std::string& input, intptr_t cursor = -1, HighlightSettings settings = {},
                 bool inInline = false) {
  Result result;
  result.Text = input;
  char* expected = result.Text.data();
  HighlightBuffer(result.Text.data(), result.Text.size(), cursor,
                  [&](char* start, size_t length, int style, bool, bool) {
                    // Runs must join without gap or overlap, so a run has to start at the byte
                    // where the one before it ended.
                    if (start != expected) result.RunsInOrder = false;
                    expected = start + length;
                    result.Styles.append(length, StyleCode(style));
                  },
                  settings, inInline);
  // The last run must also reach the end of the buffer; otherwise a highlighter that stopped early
  // would still count as in order.
  if (expected != result.Text.data() + result.Text.size()) result.RunsInOrder = false;
  return result;
}

class Highlighter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitKeywordTables();
    StructureKeywordContext = IsStructureKeywordContext;
    // The known names carry the letter case that correction restores: "openwindow" becomes
    // "OpenWindow", and "#pb_any" becomes "#PB_Any" from the constants.
    SetKnownFunctions({{"OpenWindow", "", ""}, {"Str$", "", ""}});
    SetConstantNames({"#PB_Any", "#TQ_Window"});
  }
};

TEST_F(Highlighter, StylesEveryByteOfTheDialect) {
  struct Row {
    const char* Text;
    const char* Styles;
  } rows[] = {
      // Blanks before a number or any other character are part of its run.
      {"If a = 10 ; note\n", "221118aaaa3333333"},
      {"x$ = \"hi\"\n", "1118a5555a"},
      {"Procedure Go()\n", "222222222166cca"},
      {"a = $FF + %101 + #PB_Any\n", "118aaaaa8aaaaaa8a4444444a"},
      {"label:\n", "dddddda"},
      {"Mod::Name\n", "fff8811111"},
      {"Dim a.l(10)\n", "22216c1caaca"},
      {"x.p-ascii = 1\n", "1c1111111a8aaa"},
      {"*p = 2*y\n", "bba8aa811"},
      {"!raw js ; x\n", "777777777777"},
      {"s = ~\"a\\tb\\qc\"\n", "118a555555gg55a"},
      {"c = 'x'\n", "118a444a"},
      {";- marker\n", "3333333333"},
      {"Structure Point Align 4\n", "2222222221111111222221aa"},
  };
  for (const Row& row : rows) {
    Result result = Highlight(row.Text);
    EXPECT_TRUE(result.RunsInOrder) << row.Text;
    EXPECT_EQ(result.Styles, row.Styles) << row.Text;
  }
}

// The caret is a byte offset. In "if a : endif" the last word covers bytes 7 to 11, so offset 12,
// just behind it, still protects it, while 5 lies on the colon. In the inline row the word that
// ends the block keeps its case too.
TEST_F(Highlighter, CorrectsLetterCaseExceptAtTheCaretAndInInlineCode) {
  struct Row {
    const char* Text;
    intptr_t Cursor;
    bool InInline;
    const char* Corrected;
  } rows[] = {
      {"procedure x()\nendprocedure\n", -1, false, "Procedure x()\nEndProcedure\n"},
      {"if a : endif\n", 12, false, "If a : endif\n"},   // the caret touches "endif"
      {"if a : endif\n", 5, false, "If a : EndIf\n"},
      {"x = openwindow(#pb_any)\n", -1, false, "x = OpenWindow(#PB_Any)\n"},
      {"a.l = str$(1)\n", -1, false, "a.l = Str$(1)\n"},
      {"if a\ndisablejs\nif b\n", -1, true, "if a\ndisablejs\nIf b\n"},
  };
  for (const Row& row : rows) EXPECT_EQ(Highlight(row.Text, row.Cursor, {}, row.InInline).Text, row.Corrected) << row.Text;
  HighlightSettings off;
  off.CaseCorrection = false;
  EXPECT_EQ(Highlight("endif\n", -1, off).Text, "endif\n");
}

TEST_F(Highlighter, BoldKeywordsSplitTheirBlanksIntoRunsOfTheirOwn) {
  std::vector<std::pair<int, bool>> runs;
  std::string text = "  If x\n";
  HighlightBuffer(text.data(), text.size(), -1, [&](char*, size_t length, int style, bool bold, bool) {
    // Empty runs are dropped so that the indexes below count runs that cover text.
    if (length) runs.push_back({style, bold});
  }, {}, false);
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(runs[0], std::make_pair(1, false));
  EXPECT_EQ(runs[1], std::make_pair(2, true));
  EXPECT_EQ(runs[2], std::make_pair(1, false));
}

TEST_F(Highlighter, AssemblerMnemonicsAtTheStartOfAStatementWhenTheOptionIsOn) {
  HighlightSettings asmOn;
  asmOn.AsmOn = true;
  EXPECT_EQ(Highlight("And eax\n", -1, asmOn).Styles.substr(0, 3), "777");
  // "And" starts at byte 6, inside an expression, so it stays a keyword although the option is on.
  EXPECT_EQ(Highlight("x = a And b\n", -1, asmOn).Styles.substr(6, 3), "222");
  EXPECT_EQ(Highlight("And eax\n").Styles.substr(0, 3), "222");
}

}  // namespace
