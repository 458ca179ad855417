// Auto-complete's candidate lists for each context, the call at the cursor and
// quick help's markup, on scanned snippets without an editor.
#include <gtest/gtest.h>

#include "editor/callhelp.h"
#include "editor/completion.h"

namespace {

// Runs small source snippets through the real scanner and compares the resulting candidates,
// joined by blanks, with expected strings. A Scanned object owns the text and its scan data, and a
// workspace built around it is what the collectors search. The fixture fills the process-wide
// keyword, function and constant tables once, then gathers candidates into its index and reads
// back those matching a prefix. The context and quick help tests pass plain strings and need
// neither scan nor fixture.
struct Scanned {
  PlainSourceText Text;
  SourceScanData Data;
  ScanSource Source;
  // Source keeps the addresses of Data and Text, so a copied or moved object would still point
  // into the old one. Both pointers must be set before the scan, and the module index is built
  // from the finished scan.
  explicit Scanned(const std::string& text, bool inProject = false) : Text(text) {
    Source.ScanData = &Data;
    Source.Text = &Text;
    Source.InProject = inProject;
    ScanWholeSource(Source);
    BuildModuleNameIndex(Data, &Source);
  }
};

class Completion : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitKeywordTables();
    SetDefaultFoldWords(ScanPreferences);
    BuildFoldingKeywordIndex();
    SetKnownFunctions({{"OpenWindow", "(Window, x, y, Width, Height [, Flags]) - Opens a window", "OpenWindow"},
                       {"OpenFile", "(File, Name$) - Opens a file", "OpenFile"},
                       {"ElapsedMilliseconds", "() - Time", "ElapsedMilliseconds"}});
    SetConstantNames({"#PB_Any", "#TQ_Any", "#TQ_Window_Normal", "#True", "#False"});
    LoadArgumentConstants();
  }
  // GoogleTest constructs a new fixture for each test, so options switched on in one test do not
  // reach the next. Within a test they stay on for the later calls.
  CompletionOptions options;
  CompletionIndex index;

  // The words for a prefix typed at the end of `line`'s text (the caret's byte column).
  std::string Words(Scanned& active, int line, int column, const std::string& prefix, const std::string& module = "",
                    const std::string& call = "", int argument = 0, std::vector<ProjectFileScan*> project = {}) {
    ScanWorkspace workspace;
    workspace.ActiveSource = &active.Source;
    workspace.SourceList = {&active.Source};
    workspace.ProjectFiles = std::move(project);
    workspace.ProjectItems = true;
    // The index outlives a single call, so a test that asks for several prefixes starts each one
    // from an empty list.
    index.Clear();
    CollectCompletionWords(index, workspace, options, prefix, module, call, argument, {line, column});
    std::string words;
    for (const std::string& word : index.Matching(prefix)) words += (words.empty() ? "" : " ") + word;
    return words;
  }
};

TEST_F(Completion, PlainPrefixGathersKeywordsFunctionsAndScannedNames) {
  Scanned s("Procedure OpenAll(a)\nEndProcedure\nGlobal opened.i\nop");
  // Order and matching ignore case: after the common "open" come a, e, f and w, whether the name
  // was scanned or is built in.
  EXPECT_EQ(Words(s, 3, 2, "op"), "OpenAll opened OpenFile OpenWindow");
  options.AddBrackets = true;
  EXPECT_EQ(Words(s, 3, 2, "Op"), "OpenAll( opened OpenFile( OpenWindow(");
  // The empty parameter list in the function's help lets the bracket be closed at once, while
  // OpenFile( stays open for its arguments.
  EXPECT_EQ(Words(s, 3, 2, "ela"), "ElapsedMilliseconds()");
  options.AddSpaces = true;
  EXPECT_EQ(Words(s, 3, 2, "Whi"), "While ");
}

TEST_F(Completion, InsideAProcedureItsLocalsAreOffered) {
  Scanned s("Global gCount\nProcedure P(pArg)\n  Protected pLocal\n  Structure Inner\n    pField.i\n  EndStructure\n  p\nEndProcedure\n");
  std::string words = Words(s, 6, 3, "p");
  EXPECT_NE(words.find("pArg"), std::string::npos) << words;
  EXPECT_NE(words.find("pLocal"), std::string::npos) << words;
  EXPECT_EQ(words.find("pField"), std::string::npos) << words;
  EXPECT_EQ(Words(s, 6, 3, "gc"), "gCount");
}

TEST_F(Completion, ModuleItemsAfterTheModuleName) {
  Scanned s("DeclareModule Gfx\n  #Layers = 3\n  Declare Draw()\n  Global DrawCount\nEndDeclareModule\nModule Gfx\n  Procedure Draw()\n  EndProcedure\n  Procedure Hidden()\n  EndProcedure\nEndModule\nGfx::\n");
  // Draw is both declared and defined yet listed once, and Hidden is left out because only the
  // private part has it.
  EXPECT_EQ(Words(s, 11, 5, "", "Gfx"), "#Layers Draw DrawCount") << "nothing typed: the constants too";
  EXPECT_EQ(Words(s, 11, 5, "dr", "Gfx"), "Draw DrawCount");
  EXPECT_EQ(Words(s, 11, 5, "#", "Gfx"), "#Layers");
  // Inside the module its private part is in scope too.
  EXPECT_EQ(Words(s, 7, 2, "Hid"), "Hidden");
}

TEST_F(Completion, ConstantsAfterHashAndArgumentLists) {
  Scanned s("#MyValue = 1\nx = #\n");
  EXPECT_EQ(Words(s, 1, 5, "#"), "#False #MyValue #PB_Any #TQ_Any #TQ_Window_Normal #True");
  EXPECT_EQ(Words(s, 1, 5, "#t"), "#TQ_Any #TQ_Window_Normal #True");
  // The first argument of OpenWindow takes #TQ_Any only; other letters get the ordinary constants.
  EXPECT_EQ(Words(s, 1, 5, "#", "", "OPENWINDOW", 1), "#MyValue #TQ_Any");
  // The call name is in capitals, as FindCallAtCursor returns it, and arguments count from 1.
  EXPECT_EQ(Words(s, 1, 5, "#M", "", "OPENWINDOW", 1), "#MyValue");
}

TEST_F(Completion, StructureFieldsAlongAPathAcrossProjectFiles) {
  SourceScanData closed;
  ScanBytesAsClosedFile("Structure Point\n  x.i\n  y.i\nEndStructure\nStructure Shape\n  origin.Point\n  List corners.Point()\n  name.s{32}\nEndStructure\n",
                        true, closed);
  // A closed file supplies only scan data, so the middle pointer, meant for an open source, is
  // null.
  ProjectFileScan file{"shapes.mwi", nullptr, &closed};
  Scanned s("IncludeFile \"shapes.mwi\"\nDefine a.Shape\na\\\n", true);
  ScanWorkspace workspace;
  workspace.ActiveSource = &s.Source;
  workspace.SourceList = {&s.Source};
  workspace.ProjectFiles = {&file};
  workspace.ProjectItems = true;
  int line = 2;
  ScanItem* item = nullptr;
  std::vector<std::string> path;
  // The lookup must succeed before going on, since item and line feed every later member query.
  // The path stays separate, so the steps below can be varied.
  ASSERT_TRUE(ParseStructurePathBeforeCursor(workspace, "a\\", 2, item, line, path));
  auto members = [&](const std::vector<std::string>& steps) {
    std::string words;
    CollectStructureMembers(index, workspace, options, "", item, line, steps);
    for (const std::string& word : index.Matching("")) words += (words.empty() ? "" : " ") + word;
    return words;
  };
  EXPECT_EQ(members({}), "corners name origin");
  // The step origin leads to its type Point, whose fields x and y are declared in the closed file.
  EXPECT_EQ(members({"origin"}), "x y");
  EXPECT_EQ(members({"nothing"}), "");
  options.AddBrackets = true;
  // A list field gets brackets and a field of structure type gets a backslash to continue the
  // path; the fixed string gets neither.
  EXPECT_EQ(members({}), "corners() name origin\\");
  workspace.ProjectItems = false;  // the file is not consulted any more
  EXPECT_EQ(members({}), "");
}

TEST(CompletionContext, ModulePrefixTypeOperatorAndCall) {
  EXPECT_EQ(ModulePrefixBeforeColumn("x = Gfx::Dr", 9), "Gfx");
  EXPECT_EQ(ModulePrefixBeforeColumn("x = Gfx :: ", 11), "Gfx");
  // A single colon does not make the name before it a module prefix.
  EXPECT_EQ(ModulePrefixBeforeColumn("x = a:b", 6), "");
  // Column 16 is the index of the backslash itself, so the type name ends right before the caret.
  EXPECT_EQ(TypeOperatorTypeBeforeColumn("n = SizeOf(Point\\", 16), "Point");
  EXPECT_EQ(TypeOperatorTypeBeforeColumn("n = OffsetOf( M::Point \\", 23), "M::Point");
  // The operator must be a whole word; ending in SizeOf is not enough.
  EXPECT_EQ(TypeOperatorTypeBeforeColumn("n = MySizeOf(Point\\", 18), "");
  int position, argument;
  EXPECT_EQ(FindCallAtCursor("OpenWindow(0, 10, ", 18, position, argument), "OPENWINDOW");
  EXPECT_EQ(argument, 3);
  // The bracketed sum and the finished Bar(1) are skipped, leaving two commas of Foo's own, hence
  // argument 3. Position 4 is where the name Foo starts.
  EXPECT_EQ(FindCallAtCursor("x = Foo((a + b), Bar(1), ", 25, position, argument), "FOO");
  EXPECT_EQ(position, 4);
  EXPECT_EQ(argument, 3);
  // The comma and bracket inside the string do not count.
  EXPECT_EQ(FindCallAtCursor("Foo(a, \"x,(\", ", 14, position, argument), "FOO");
  EXPECT_EQ(argument, 3);
  // A comma before the comment lets the call continue on the next line, where c is the third
  // argument.
  EXPECT_EQ(FindCallAtCursor("Foo(a, b,  ; more\n  c", 21, position, argument), "FOO");
  EXPECT_EQ(argument, 3);
  EXPECT_EQ(FindCallAtCursor("Foo(a) ; Bar(", 13, position, argument), "");
  EXPECT_EQ(argument, -1);  // inside a comment
  EXPECT_EQ(FindCallAtCursor(std::string(250, '(') + "Deep(", 256, position, argument), "");
}

TEST(QuickHelp, CurrentArgumentInBoldAndTextEscaped) {
  const std::string help = "OpenWindow(Window, x, y [, Flags]) - Opens a window";
  EXPECT_EQ(QuickHelpMarkup(help, 1), "OpenWindow(<b>Window</b>, x, y [, Flags]) - Opens a window");
  // The optional parameter's square bracket and comma stay outside the bold tags.
  EXPECT_EQ(QuickHelpMarkup(help, 4), "OpenWindow(Window, x, y [, <b>Flags</b>]) - Opens a window");
  // There are four parameters, so number 5 marks nothing.
  EXPECT_EQ(QuickHelpMarkup(help, 5), "OpenWindow(Window, x, y [, Flags]) - Opens a window");
  EXPECT_EQ(QuickHelpMarkup("Less(a, b) - a < b & more", 2), "Less(a, <b>b</b>) - a &lt; b &amp; more");
  // The comma in the default value's string does not separate parameters, so n is the second.
  EXPECT_EQ(QuickHelpMarkup("Text(s$ = \"a,b\", n)", 2), "Text(s$ = \"a,b\", <b>n</b>)");
  EXPECT_EQ(QuickHelpMarkup("Now() - time", 1), "Now() - time");
}

}  // namespace
