// The macro error window's text: block keywords re-indent the expanded lines, one line
// keeps a block it opens and closes, strings hide keywords and colons, declarations get
// their empty lines, and the error's view line moves with the empty lines above it.
#include "build/buildcore.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

struct Row {
  const char* Name;
  Lines Macro;
  int ErrorLine;
  const char* Text;
  int ErrorViewLine;
};

TEST(MacroIndent, BlocksShapeTheExpansion) {
  const Row rows[] = {
      {"nested blocks", {"If a", "For i = 1 To 2", "x = i", "Next", "EndIf"}, 3,
       "If a\n  For i = 1 To 2\n    x = i\n  Next\nEndIf\n", 2},
      {"a block opened and closed on one line keeps the level", {"If a : b = 1 : EndIf", "c = 2"}, 2,
       "If a : b = 1 : EndIf\nc = 2\n", 1},
      {"a colon gets a blank after it", {"Repeat:a + 1:Until a > 2", "b = 1"}, 1, "Repeat: a + 1: Until a > 2\nb = 1\n", 0},
      {"EndSelect after Case lines goes back by two", {"Select a", "Case 1", "x = 1", "Default", "x = 2", "EndSelect", "y = 1"},
       7, "Select a\n  Case 1\n    x = 1\n  Default\n    x = 2\nEndSelect\ny = 1\n", 6},
      {"keywords and colons inside strings count for nothing", {"a$ = \"If: For\"", "b$ = ~\"\\\"Repeat:\"", "c = 1"}, 3,
       "a$ = \"If: For\"\nb$ = ~\"\\\"Repeat:\"\nc = 1\n", 2},
      {"a procedure gets an empty line before and after", {"x = 1", "Procedure P()", "y = 2", "EndProcedure", "z = 3"}, 5,
       "x = 1\n\nProcedure P()\n  y = 2\nEndProcedure\n\nz = 3\n", 6},
      {"an error on the first line stays there", {"Procedure P()", "EndProcedure"}, 1, "Procedure P()\nEndProcedure\n", 0},
      {"an unbalanced close never indents below the margin", {"EndIf", "a = 1", "If b", "c = 2"}, 4,
       "EndIf\na = 1\nIf b\n  c = 2\n", 3},
      {"empty lines stay as they are", {"While a", "", "b = 1", "Wend"}, 3, "While a\n\n  b = 1\nWend\n", 2},
  };
  for (const Row& row : rows) {
    MacroErrorView view = IndentMacroLines(row.Macro, row.ErrorLine, false, 2);
    EXPECT_EQ(view.Text, row.Text) << row.Name;
    EXPECT_EQ(view.ErrorViewLine, row.ErrorViewLine) << row.Name;
  }
}

TEST(MacroIndent, RealTabsIndentWithTabs) {
  EXPECT_EQ(IndentMacroLines({"With a", "Repeat", "b = 1", "ForEver", "EndWith"}, 1, true, 4).Text,
            "With a\n\tRepeat\n\t\tb = 1\n\tForEver\nEndWith\n");
}

}  // namespace
