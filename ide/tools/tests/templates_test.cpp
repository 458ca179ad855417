// The templates file: stored text form, reader and writer round trips, the
// atomic save, moves with subtrees, where new entries go, and inserted code.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/resource.h>
#include <csignal>

#include "platform/system/files.h"
#include "tools/data/paneldata.h"

namespace {

// Renders the flat list as one string per entry, with two blanks per level, brackets around a
// directory and a plus when it is expanded: Dir("A", 0, 1) and Tpl("a1", 1) give "[A]+" and "
// a1". One comparison thus covers order, nesting and kind, but not Code or Comment, which need
// checks of their own.
std::vector<std::string> Shape(const std::vector<CodeTemplate>& templates) {
  std::vector<std::string> shape;
  for (const CodeTemplate& t : templates)
    shape.push_back(std::string(size_t(t.Level) * 2, ' ') + (t.IsDirectory ? "[" + t.Name + "]" : t.Name) + (t.Expanded ? "+" : ""));
  return shape;
}

// Both helpers fill CodeTemplate by position, so a change in the order of its fields breaks them.
// Nesting exists only as Level: a directory owns the entries after it that have a higher level.
CodeTemplate Dir(const std::string& name, int level, int expanded = 0) { return {name, 1, level, expanded, "", ""}; }
CodeTemplate Tpl(const std::string& name, int level, const std::string& code = "") { return {name, 0, level, 0, "", code}; }

TEST(TemplatesText, EscapeRoundTrips) {
  // The samples include a real line break and a typed backslash followed by n, which must not end
  // up as the same stored text. "cr\r\nlf" has to keep its carriage return although the line break
  // passed to the reader is "\n" alone.
  for (const char* text : {"plain", "two\nlines", "back\\slash", "\\n stays", "cr\r\nlf", "lone \\ x", "end\\"}) {
    std::string stored = EscapeTemplateText(text);
    EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos) << "one line in the file: " << text;
    EXPECT_EQ(UnescapeTemplateText(stored, "\n"), text);
  }
  EXPECT_EQ(EscapeTemplateText("a\\nb"), "a\\\\nb");
  EXPECT_EQ(UnescapeTemplateText("a\\\\nb", "\n"), "a\\nb") << "a doubled backslash before n is no line break";
  // The second argument is the line break put in for a stored \n. A backslash before a letter
  // without a meaning, as in the next check, stays as it is.
  EXPECT_EQ(UnescapeTemplateText("x\\ny", "\r\n"), "x\r\ny");
  EXPECT_EQ(UnescapeTemplateText("lone \\q", "\n"), "lone \\q");
}

TEST(TemplatesFile, WriterLayout) {
  EXPECT_EQ(WriteTemplatesText({}), "TEMPLATES:1.0\n\n");
  // The list has no closing entries. The writer derives them from the levels: going from Deep at
  // level 3 to Top at level 0 gives three CloseDirectory lines, each indented like the directory
  // it closes.
  std::vector<CodeTemplate> nested = {Dir("One", 0, 1), Dir("Two", 1), Dir("Three", 2), Tpl("Deep", 3, "x = 1"),
                                      Tpl("Top", 0)};
  nested[4].Comment = "a comment";
  // Comment is written only when there is one, as Deep shows, while Code is written even when
  // empty.
  EXPECT_EQ(WriteTemplatesText(nested),
            "TEMPLATES:1.0\n\n"
            "Directory: One\nExpanded\n"
            "  Directory: Two\n"
            "    Directory: Three\n"
            "      Template: Deep\n        Code: x = 1\n"
            "    CloseDirectory\n  CloseDirectory\nCloseDirectory\n"
            "Template: Top\n  Comment: a comment\n  Code: \n");
  std::vector<CodeTemplate> back;
  ASSERT_TRUE(ReadTemplatesText(WriteTemplatesText(nested), back));
  EXPECT_EQ(Shape(back), Shape(nested));
  EXPECT_EQ(back[3].Code, "x = 1");
  EXPECT_EQ(back[4].Comment, "a comment");
}

TEST(TemplatesFile, ReaderRules) {
  std::vector<CodeTemplate> list = {Tpl("Kept", 0)};
  EXPECT_FALSE(ReadTemplatesText("TEMPLATES:2.0\nTemplate: x\n", list));
  EXPECT_FALSE(ReadTemplatesText("", list));
  EXPECT_EQ(Shape(list), std::vector<std::string>{"Kept"}) << "a wrong header leaves the list";

  // One text mixes \r\n, \n and a lone \r as line ends, keywords in any case, and blanks around
  // names. Only the first colon separates, so "TEMPLATE:a:b" is named "a:b". Three closing lines
  // follow a single open directory, and the surplus ones must not take the level below 0, or
  // "[Open]" would be misplaced. Open itself is never closed, which is accepted at the end of the
  // text. A successful read replaces the list, so "Kept" is gone.
  ASSERT_TRUE(ReadTemplatesText("TEMPLATES:1.0\r\n"
                                "code : lost\r\n"
                                "  directory :  Outer  \r\n"
                                "expanded\n"
                                "TEMPLATE:a:b\n"
                                "  comment: c\n"
                                "closedirectory\rclosedirectory\ncloseDirectory\n"
                                "Directory: Open\n"
                                "Template: Nested\n",
                                list));
  EXPECT_EQ(Shape(list), (std::vector<std::string>{"[Outer]+", "  a:b", "[Open]", "  Nested"}));
  EXPECT_EQ(list[1].Comment, "c");
  EXPECT_EQ(list[0].Code, "") << "lines before the first entry change nothing";

  // A file saved again by an editor that puts a UTF-8 mark in front.
  ASSERT_TRUE(ReadTemplatesText("\xEF\xBB\xBFTEMPLATES:1.0\nTemplate: Marked\n", list));
  EXPECT_EQ(Shape(list), std::vector<std::string>{"Marked"});
}

TEST(TemplatesFile, CarriageReturnCannotForgeLines) {
  std::vector<CodeTemplate> list = {Tpl("Evil", 0)};
  // The reader takes a lone \r as a line end, so a raw one here would close a directory and start
  // a second template. The list holds Code and Comment in their escaped form, and whoever uses the
  // text unescapes it once.
  list[0].Code = EscapeTemplateText("x = 1\rCloseDirectory\rTemplate: forged");
  list[0].Comment = EscapeTemplateText("note\r\nmore");
  std::vector<CodeTemplate> back;
  ASSERT_TRUE(ReadTemplatesText(WriteTemplatesText(list), back));
  ASSERT_EQ(Shape(back), std::vector<std::string>{"Evil"});
  EXPECT_EQ(UnescapeTemplateText(back[0].Code, "\n"), "x = 1\rCloseDirectory\rTemplate: forged");
  EXPECT_EQ(UnescapeTemplateText(back[0].Comment, "\n"), "note\r\nmore");
}

TEST(TemplatesFile, SaveIsAtomicAndReportsFailure) {
  // The process id keeps test runs at the same time out of each other's folder.
  std::string folder = std::filesystem::temp_directory_path() / ("templates-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::string path = folder + "/templates.prefs";
  std::vector<CodeTemplate> list = {Tpl("One", 0, "a")};
  // An empty string means success; otherwise the result is the error text.
  ASSERT_EQ(SaveTemplatesFile(path, list), "");
  std::vector<CodeTemplate> back;
  ASSERT_TRUE(ReadTemplatesText(*pl::ReadFileBytes(path), back));
  EXPECT_EQ(Shape(back), std::vector<std::string>{"One"});

  // A write cut short by a full disk (a file size limit here) keeps the old file whole.
  list.assign(2000, Tpl("Big", 0, std::string(100, 'x')));
  struct rlimit old{}, small{64, 64};
  getrlimit(RLIMIT_FSIZE, &old);
  // By default this signal ends the process when a write passes the size limit. Ignored, it lets
  // the write fail with an error that the save can report, so this has to come before the limit is
  // lowered. The 2000 entries hold at least 200,000 bytes of code against a limit of 64.
  signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  std::string error = SaveTemplatesFile(path, list);
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_NE(error, "") << "a failed save is reported";
  ASSERT_TRUE(ReadTemplatesText(*pl::ReadFileBytes(path), back));
  EXPECT_EQ(Shape(back), std::vector<std::string>{"One"});
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary file left";
  // Missing folders are not created by the save; it fails instead.
  EXPECT_NE(SaveTemplatesFile(folder + "/missing/templates.prefs", list), "");
  std::filesystem::remove_all(folder);
}

TEST(TemplatesList, MovesKeepSubtrees) {
  std::vector<CodeTemplate> list = {Dir("A", 0, 1), Tpl("a1", 1), Dir("A2", 1), Tpl("a21", 2), Dir("B", 0), Tpl("b1", 1),
                                    Tpl("c", 0)};
  std::vector<CodeTemplate> moved = list;
  // The arguments are the entry, the target and the place: 2 puts the entry behind the target's
  // subtree, 3 makes it the target's first child. The result is its new index. Here A and its
  // three followers go behind B (index 4); B and b1 move up to 0 and 1, so A lands at 2.
  EXPECT_EQ(MoveTemplateElement(moved, 0, NextTemplateSibling(moved, 0), 2), 2);
  EXPECT_EQ(Shape(moved), (std::vector<std::string>{"[B]", "  b1", "[A]+", "  a1", "  [A2]", "    a21", "c"}));
  moved = list;
  EXPECT_EQ(MoveTemplateElement(moved, 2, 4, 3), 3) << "a directory dropped into another";
  EXPECT_EQ(Shape(moved), (std::vector<std::string>{"[A]+", "  a1", "[B]", "  [A2]", "    a21", "  b1", "c"}));
  moved = list;
  MoveTemplateElement(moved, 4, 6, 2);
  EXPECT_EQ(Shape(moved).back(), "  b1") << "a subtree at the list's end moves whole";
  moved = list;
  // Entry 3 lies inside A's subtree, so the move is refused: the old index comes back and the list
  // is unchanged.
  EXPECT_EQ(MoveTemplateElement(moved, 0, 3, 3), 0) << "never into its own subtree";
  EXPECT_EQ(Shape(moved), Shape(list));

  EXPECT_EQ(PreviousTemplateSibling(list, 1), -1) << "Up is off for the first entry in a directory";
  // The search from B skips entries 3 to 1, which are deeper, and finds A. For a21 the next entry
  // is B at a lower level, which ends the search with -1.
  EXPECT_EQ(PreviousTemplateSibling(list, 4), 0);
  EXPECT_EQ(NextTemplateSibling(list, 3), -1);
  // The dragged entry comes first, then the target, with -1 for empty space. A's subtree covers 0
  // to 3; entry 4 is outside it and still refused, while 5, a place inside B, is accepted.
  EXPECT_FALSE(IsTemplateDropAllowed(list, 0, 0));
  EXPECT_FALSE(IsTemplateDropAllowed(list, 0, 3)) << "into its own subtree";
  EXPECT_FALSE(IsTemplateDropAllowed(list, 0, 4)) << "onto the entry right after its subtree";
  EXPECT_TRUE(IsTemplateDropAllowed(list, 0, 5));
  EXPECT_FALSE(IsTemplateDropAllowed(list, 6, -1)) << "the last entry dropped on empty space";
}

TEST(TemplatesList, NewEntryPlace) {
  std::vector<CodeTemplate> list = {Dir("Closed", 0), Tpl("in", 1), Dir("Open", 0, 1), Tpl("in2", 1), Dir("Empty", 0),
                                    Tpl("t", 0)};
  struct Case { int Selected, Index, Level; };
  // With nothing selected the new entry goes to the end. A closed directory gets it behind its
  // subtree at the same level (Closed: index 2), an expanded one as its last child (Open: index 4,
  // level 1). Empty isn't expanded but has no children, so the entry goes inside it. A selected
  // template gets it right behind, at its own level.
  for (const Case& c : std::vector<Case>{{-1, 6, 0}, {0, 2, 0}, {2, 4, 1}, {4, 5, 1}, {5, 6, 0}, {1, 2, 1}}) {
    // No expected value is -9, so a result that is left unset fails the comparison.
    int index = -9, level = -9;
    NewTemplatePlace(list, c.Selected, index, level);
    EXPECT_EQ(std::pair(index, level), std::pair(c.Index, c.Level)) << "selected " << c.Selected;
  }
}

TEST(TemplatesList, InsertedCodeFollowsTheCaretColumn) {
  // The second argument is the line's text before the caret. Its tabs are kept and its other
  // characters become blanks, so "\t\tx = 1" gives two tabs and five blanks; "b" adds its own two
  // for seven. The first line is not indented, as it starts at the caret.
  EXPECT_EQ(IndentedTemplateCode(EscapeTemplateText("If a\n  b\nEndIf"), "\t\tx = 1"), "If a\n\t\t       b\n\t\t     EndIf");
  EXPECT_EQ(IndentedTemplateCode("one\\ntwo", ""), "one\ntwo");
  // The prefix is three bytes but two characters, so two blanks are expected.
  EXPECT_EQ(IndentedTemplateCode("one\\ntwo", "\xC3\xA9="), "one\n  two") << "a blank per character";
}

}  // namespace
