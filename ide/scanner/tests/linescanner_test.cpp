// The line scanner's items for single statements, as table rows of source
// text and the expected item descriptions per line.
#include <gtest/gtest.h>

#include "scantest_helpers.h"

namespace {

struct Row {
  const char* Source;
  const char* Items;  // lines joined with " / "
};

// Each row gets a source of its own, so no open block or default type reaches the next row. The
// source text is printed on a failure to tell the rows apart.
void ExpectRows(const std::vector<Row>& rows) {
  for (const auto& row : rows) {
    TestSource source(row.Source);
    EXPECT_EQ(DescribeAll(source.ScanData), row.Items) << row.Source;
  }
}

class LineScanner : public ::testing::Test {
 protected:
  void SetUp() override {
    InitScannerForTests();
    // Len and OpenWindow are made known, because the scanner records calls only for functions it
    // doesn't know.
    SetKnownFunctions({{"Len", "", ""}, {"OpenWindow", "", ""}});
  }
  void TearDown() override { SetKnownFunctions({}); }
};

TEST_F(LineScanner, Declarations) {
  // The number after a variable tells how it was declared: 1 Global, 3 Protected or a parameter, 4
  // Static, 5 Shared, and -1 for a plain use or Define. Commas inside strings and call parentheses
  // don't end a declaration, so in the last row c is still global while b, an argument, is a plain
  // use. The type after Define applies to names without one of their own: a gets l, b$ stays a
  // string and c keeps its structure.
  ExpectRows({
      {"Procedure.i Foo(a, *b.Point, Array c.s(1), List d())",
       "Keyword =74 | FoldStart | Procedure Foo <(a, *b.Point, Array c.s(1), List d())> | "
       "Variable a =3 | Variable *b <point> =3 | Keyword =3 | Array c <s> =3 | "
       "Keyword =64 | List d =3"},
      {"Global NewList x.s()", "Keyword =57 | Keyword =69 | List x <s> =1"},
      {"Define.i", "Keyword =26 | DefaultType <i>"},
      {"Define.l a, b$, c.Point",
       "Keyword =26 | Variable a <l> =-1 | Variable b$ <s> =-1 | "
       "Variable c <point> =-1"},
      {"Protected x.s{20} = \"a,b\", y", "Keyword =76 | Variable x <s{20}> =3 | Variable y =3"},
      {"Static Dim grid.f(3, 4)", "Keyword =85 | Keyword =27 | Array grid <f> =4"},
      {"Shared counter, Helper()", "Keyword =84 | Variable counter =5 | Call Helper =5"},
      {"Global m.Gfx::Point", "Keyword =57 | Variable m <gfx::point> =1"},
      {"Global a = Compute(b), c",
       "Keyword =57 | Variable a =1 | Call Compute =-1 | "
       "Variable b =-1 | Variable c =1"},
  });
}

TEST_F(LineScanner, ContinuedDeclarationsDeclareIndentedNames) {
  // After a comma the next line still belongs to Global, even with a comment behind the comma or a
  // tab before the name. Without the comma the indent means nothing and b is a plain use.
  ExpectRows({
      {"Global a,\n  b.i", "Keyword =57 | Variable a =1 / Variable b <i> =1"},
      {"Global a, ; first\n\tb", "Keyword =57 | Variable a =1 / Variable b =1"},
      {"Global a\n  b", "Keyword =57 | Variable a =1 / Variable b =-1"},
  });
}

TEST_F(LineScanner, CallsAndUses) {
  TestSource source("x = Len(y) + MyProc(z)");
  // The call to Len leaves no item, but its argument y is still recorded.
  EXPECT_EQ(DescribeAll(source.ScanData),
            "Variable x =-1 | Variable y =-1 | Call MyProc =-1 | Variable z =-1");
  ScanItem* call = source.ScanData.Lines[0].FirstItem->Next->Next;
  // Positions count from 0: "x = Len(y) + " has 13 characters before the name.
  EXPECT_EQ(call->Position, 13);
  EXPECT_EQ(call->FullLength, 9);  // "MyProc(z)"
  // Names after a backslash are fields and get no item, nor do the contents of SizeOf. Strings,
  // character literals, comments and numbers in any notation leave nothing behind, while the star
  // stays part of a pointer's name.
  ExpectRows({
      {"Gfx::Draw(1) : p\\x = SizeOf(Point) + @Cb()",
       "Call Gfx::Draw =-1 | Variable p =-1 | Call Cb =-1"},
      {"a(1) = b[2] + c.Point\\d", "Call a =-1 | Variable c <point> =-1"},
      {"Debug \"x(y)\" + 'z' + ~\"q\\\"(r)\" ; w(1)", "Keyword =21"},
      {"n = $FF + %101 + 1.5e3 + *p", "Variable n =-1 | Variable *p =-1"},
  });
}

TEST_F(LineScanner, CallsContinuedOverLines) {
  TestSource source("Foo(a,\n  b) : c = 1\nd");
  EXPECT_EQ(DescribeAll(source.ScanData),
            "Call Foo =-1 | Variable a =-1 / Variable b =-1 | Variable c =-1 / Variable d =-1");
}

TEST_F(LineScanner, LineEndsAndContinuedHeaders) {
  // The final line end makes a fourth, empty line, which shows as the trailing separator. In the
  // second row the parameter text runs over both lines without the comment, while the issue stays
  // on the first line.
  ExpectRows({
      {"a\r\nb\rc\n", "Variable a =-1 / Variable b =-1 / Variable c =-1 / "},
      {"Procedure P(a, ; TODO first\n  b.s)\nx",
       "Keyword =74 | FoldStart | Procedure P <(a, b.s)> | Variable a =3 | Issue TODO first / "
       "Variable b <s> =3 / Variable x =-1"},
  });
  // The source has one byte per character, but the stored names are UTF-8.
  TestSource latin(";- caf\xE9\nx = 1 ; TODO \xE9t\xE9", false);
  EXPECT_EQ(DescribeAll(latin.ScanData),
            "MarkerComment caf\xC3\xA9 / Variable x =-1 | Issue TODO \xC3\xA9t\xC3\xA9");
}

TEST_F(LineScanner, LabelsAndConstants) {
  // A label is recognised only at the start of a line, so "y:" after a colon is a variable. A
  // value of 1 marks the definition of a label or constant, and uses carry none. "#" without a
  // name gives no item.
  ExpectRows({
      {"Start:", "Label Start =1"},
      {"  Loop: x = 1", "Label Loop =1 | Variable x =-1"},
      {"x = 1 : y:", "Variable x =-1 | Variable y =-1"},
      {"Goto ?Start", "Variable Goto =-1 | Label Start"},
      {"#Width = 10", "Constant #Width =1"},
      {"x = Max(#Width, #Title$)",
       "Variable x =-1 | Call Max =-1 | Constant #Width | Constant #Title$"},
      {"#", ""},
  });
}

TEST_F(LineScanner, CommentsFoldsAndInlineCode) {
  // "!" opens inline code only at the start of a line and is an operator elsewhere. The condition
  // of CompilerIf isn't scanned: items start again after the first ":" outside a string, so the
  // one in "a;b:c" doesn't end it. Lines between EnableJS and DisableJS are still scanned.
  ExpectRows({
      {";- Section title  ", "MarkerComment Section title"},
      {";{ open", "FoldStart"},
      {"; TODO fix this", "Issue TODO fix this"},
      {"x = 1 ; FIXME later", "Variable x =-1 | Issue FIXME later =1"},
      {"  ! var a = b; c", ""},
      {"x ! y", "Variable x =-1 | Variable y =-1"},
      {"CompilerIf #Debug And x", "Keyword =15 | FoldStart"},
      {"CompilerIf #Mode = \"a;b:c\" : y ; TODO",
       "Keyword =15 | FoldStart | Variable y =-1 | Issue TODO"},
      {"EnableJS\nvar\nDisableJS",
       "Keyword =36 | FoldStart | InlineCodeStart / Variable var =-1 / "
       "Keyword =30 | FoldEnd | InlineCodeEnd"},
  });
  // With folding off only the fold items disappear, and the keyword and procedure stay. The
  // setting is global and must be switched on again.
  ScanPreferences.EnableFolding = false;
  ExpectRows({{";{ open", ""}, {"Procedure P()", "Keyword =74 | Procedure P <()>"}});
  ScanPreferences.EnableFolding = true;
}

TEST_F(LineScanner, Blocks) {
  // The name after Extends appears twice: as the type text of the block and as a variable item.
  // Parameters of prototypes, macros and declares are kept as compact text only, without items of
  // their own, unlike those of a procedure. A name after Dim is an array only if no field access
  // follows, so "a(1)\\b" is recorded as a call.
  ExpectRows({
      {"Structure Point3 Extends Point",
       "Keyword =87 | Structure Point3 <Point> | Keyword =53 | "
       "Variable Point =-1"},
      {"Interface I Extends Gfx::Base",
       "Keyword =63 | Interface I <Gfx::Base> | Keyword =53 | "
       "Variable Gfx::Base =-1"},
      {"DeclareModule Gfx : EndDeclareModule",
       "Keyword =24 | FoldStart | DeclareModule Gfx | "
       "Keyword =39 | FoldEnd | DeclareModuleEnd"},
      {"UseModule Gfx : UnuseModule Gfx",
       "Keyword =93 | UseModule Gfx | Keyword =92 | UnuseModule Gfx"},
      {"Macro Max(a, b) : EndMacro",
       "Keyword =65 | FoldStart | Macro Max <(a, b)> | Keyword =45 | "
       "FoldEnd | MacroEnd"},
      {"Prototype.i Cb( x.i ,  Array  y.l(1) )",
       "Keyword =77 | Prototype Cb <(x.i, Array y.l(1))>"},
      {"Declare Draw(x, y = 2) ; the\n", "Keyword =23 | Declare Draw <(x, y=2)> / "},
      {"Enumeration Colors #First\n  #Red\nEndEnumeration",
       "Keyword =51 / Constant #Red / Keyword =40"},
      {"Dim a.l(10)", "Keyword =27 | Array a <l> =-1"},
      {"NewMap m.s() : ReDim x(5)", "Keyword =70 | Map m <s> =-1 | Keyword =79 | Array x =-1"},
      {"Dim a\\b = 1", "Keyword =27 | Variable a =-1"},
      {"Dim a(1)\\b = 1", "Keyword =27 | Call a =-1"},
  });
}

TEST_F(LineScanner, ImportBlocksKeepParameterText) {
  TestSource source("Import \"lib\"\n  Api.i(a.l, b)\nEndImport\nApi(1)");
  // Inside an import block a call's type text holds the return type, a line break and the
  // parameters.
  EXPECT_EQ(DescribeLine(source.ScanData, 1),
            "Call Api <i\n(a.l, b)> =-1 | Variable a <l> =-1 | Variable b =-1");
  // After EndImport the same name is an ordinary call again, without the extra text.
  EXPECT_EQ(DescribeLine(source.ScanData, 3), "Call Api =-1");
}

TEST_F(LineScanner, KeywordsWithDollarAndCase) {
  TestSource source("define$ name");
  ScanItem* keyword = source.ScanData.Lines[0].FirstItem;
  EXPECT_EQ(keyword->Value, 26);
  // The "$" counts as part of the keyword, which makes 7 characters. It also sets the default
  // type, so name becomes a string.
  EXPECT_EQ(keyword->Length, 7);
  EXPECT_EQ(DescribeLine(source.ScanData, 0), "Keyword =26 | Variable name <s> =-1");
  // Format only begins with the letters of For and stays a variable.
  ExpectRows({{"Format = ForEver", "Variable Format =-1 | Keyword =56"}});
}

TEST(LineScannerText, CompactCodeText) {
  InitScannerForTests();
  // Blanks go, except one after each comma and one after Array or List, which also get their usual
  // spelling.
  EXPECT_EQ(CompactCodeText("( a ,  Array   b.l(1) , list  c() )"), "(a, Array b.l(1), List c())");
  // The blanks inside the string are content and stay, while the comment goes up to its line end.
  EXPECT_EQ(CompactCodeText("(a = \"x , y\", ; note\n b)"), "(a=\"x , y\", b)");
  // ArrayX isn't the word Array, so the blank after it is dropped like the others.
  EXPECT_EQ(CompactCodeText("(ArrayX y)"), "(ArrayXy)");
}

TEST(LineScannerText, LineContinuation) {
  InitScannerForTests();
  struct Case {
    const char* Line;
    bool Continues;
  };
  // Blanks after the mark are skipped. For an empty or blank line that search reaches the start of
  // the text and must stop there.
  for (const Case& c : std::vector<Case>{{"a,", true},
                                         {"a |  ", true},
                                         {"x +", true},
                                         {"a Or", true},
                                         {"a xor", true},
                                         {"a Color", false},
                                         {"", false},
                                         {"   ", false},
                                         {"a = b", false}}) {
    // The copy provides one buffer for both the start and the end pointer.
    std::string line = c.Line;
    EXPECT_EQ(LineContinuesAt(line.c_str(), line.c_str() + line.size()), c.Continues) << c.Line;
  }
}

}  // namespace
