// The panel tools' data without a display: character rows, the procedure
// browser's entries and current-entry rule, the variable viewer's names, the
// issues list with its CSV export, and the explorer's favourites.
#include <gtest/gtest.h>

#include "scanner.h"
#include "tools/data/paneldata.h"

namespace {

// Feeds small sources and literal values to the functions behind the panel tools and compares what
// they return, with no window involved. Tests that need a source join its lines here, parse them
// with Scan and hand the resulting Data to the function that builds the list. An expected line
// number is therefore the 1-based place of a string in the vector. Tests that expect issues call
// SetDefaultIssues before scanning.
std::string Lines(std::vector<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Procedure A on lines 10-20 with a marker on 15, Procedure B on 30-40.
std::string BrowserFixture() {
  std::vector<std::string> lines(42, "x = 1");
  lines[9] = "Procedure A(x)";
  lines[14] = ";- Marker";
  lines[19] = "EndProcedure";
  lines[29] = "Procedure.s B()";
  lines[39] = "EndProcedure";
  return Lines(lines);
}

struct Scan {
  SourceScanData Data;
  explicit Scan(const std::string& text) {
    // The keyword tables must exist before the first scan. The static local fills them once for
    // the whole process, and later Scan objects skip the call.
    static bool initialized = (InitKeywordTables(), true);
    (void)initialized;
    ScanBytesAsClosedFile(text, true, Data);
  }
};

// Joins each entry's text, parameters included, with its line, as in "A(x)@10", so one vector
// comparison covers content, order and position.
std::vector<std::string> Texts(const std::vector<ProcedureBrowserEntry>& entries) {
  std::vector<std::string> texts;
  for (const ProcedureBrowserEntry& entry : entries) texts.push_back(ProcedureEntryText(entry, true) + "@" + std::to_string(entry.Line));
  return texts;
}

TEST(CharacterTable, Rows) {
  struct Row { int Code; CharacterRow Expected; };
  // The codes sit on the borders between the rules. Below 32 a control name is shown and the HTML
  // column is empty; 32 is spelled out as Space. From 160 on the samples have named entities,
  // where 159 still has a numeric one; the quote and < have names too. Characters above 127 are
  // expected as two UTF-8 bytes.
  for (const Row& row : std::vector<Row>{{0, {"NUL", "0", "$0", ""}},
                                         {9, {"TAB", "9", "$9", ""}},
                                         {31, {"US", "31", "$1F", ""}},
                                         {32, {"Space", "32", "$20", "&#32;"}},
                                         {34, {"\"", "34", "$22", "&quot;"}},
                                         {60, {"<", "60", "$3C", "&lt;"}},
                                         {65, {"A", "65", "$41", "&#65;"}},
                                         {127, {"\x7F", "127", "$7F", "&#127;"}},
                                         {159, {"\xC2\x9F", "159", "$9F", "&#159;"}},
                                         {160, {"\xC2\xA0", "160", "$A0", "&nbsp;"}},
                                         {239, {"\xC3\xAF", "239", "$EF", "&iuml;"}},
                                         {255, {"\xC3\xBF", "255", "$FF", "&yuml;"}}}) {
    CharacterRow got = CharacterTableRow(row.Code);
    EXPECT_EQ(std::vector<std::string>({got.Char, got.Ascii, got.Hex, got.Html}),
              std::vector<std::string>({row.Expected.Char, row.Expected.Ascii, row.Expected.Hex, row.Expected.Html}))
        << row.Code;
  }
  // The second argument picks the form, 0 the character and 2 the hex text. For a control code the
  // character form is its name, so 9 gives TAB and not a tab character.
  EXPECT_EQ(CharacterInsertText(9, 0, true), "TAB");
  EXPECT_EQ(CharacterInsertText(65, 2, true), "$41");
  EXPECT_EQ(CharacterInsertText(233, 0, true), "\xC3\xA9");
  EXPECT_EQ(CharacterInsertText(233, 0, false), "\xE9") << "one byte in a source that is not UTF-8";
}

TEST(ProcedureBrowser, OrderByEachSort) {
  SetDefaultIssues();
  // The procedure inside the macro body must not be listed, while the marker beside it must be:
  // "Inside macro" appears in each expected list and InMacro in none.
  Scan scan(Lines({"Procedure Zeta()", "EndProcedure", ";- Middle", "Macro Alpha(a, b)", "  Procedure InMacro()",
                   "  ;- Inside macro", "EndMacro", "Module Mod", "  Procedure.i beta(x.i)", "  EndProcedure",
                   "EndModule", "; TODO tidy up"}));
  ProcedureListOptions options;
  options.IsIssueInBrowser = [](int64_t) { return true; };
  struct Case { int Sort; std::vector<std::string> Expected; };
  // Sort 0 is line order. Sort 1 groups procedures, macros, markers and issues, each group in line
  // order. Sort 2 goes by name in any case, ignoring the "+ " and "> " prefixes but counting the
  // module, so Mod::beta stands after Middle. Sort 3 groups like 1 and goes by name inside each
  // group.
  for (const Case& c : std::vector<Case>{
           {0, {"Zeta()@1", "> Middle@3", "+ Alpha(a, b)@4", "> Inside macro@6", "Mod::beta(x.i)@9", "TODO tidy up@12"}},
           {1, {"Zeta()@1", "Mod::beta(x.i)@9", "+ Alpha(a, b)@4", "> Middle@3", "> Inside macro@6", "TODO tidy up@12"}},
           {2, {"+ Alpha(a, b)@4", "> Inside macro@6", "> Middle@3", "Mod::beta(x.i)@9", "TODO tidy up@12", "Zeta()@1"}},
           {3, {"Mod::beta(x.i)@9", "Zeta()@1", "+ Alpha(a, b)@4", "> Inside macro@6", "> Middle@3", "TODO tidy up@12"}}}) {
    options.Sort = c.Sort;
    EXPECT_EQ(Texts(BuildProcedureList(scan.Data, options)), c.Expected) << "sort " << c.Sort;
  }
  options.Sort = 0;
  options.HideModuleName = true;
  // The filter matches in any case, so BET finds beta; with the module name hidden the entry's
  // text is only beta(x.i).
  options.Filter = "BET";
  EXPECT_EQ(Texts(BuildProcedureList(scan.Data, options)), std::vector<std::string>{"beta(x.i)@9"});
  options.Filter = "";
  options.IsIssueInBrowser = [](int64_t) { return false; };
  EXPECT_EQ(BuildProcedureList(scan.Data, options).size(), 5u) << "issues not shown in the browser stay out";
  // In line order index 2 is the macro. Leaving out the parameters keeps the "+ " that marks its
  // kind.
  EXPECT_EQ(ProcedureEntryText(BuildProcedureList(scan.Data, options)[2], false), "+ Alpha");
}

// The walk leaves a line after its last outline item: items after code, and
// several on one line, are still all found.
TEST(ProcedureBrowser, EveryOutlineItemOfALineIsListed) {
  SetDefaultIssues();
  Scan scan(Lines({"a = 1 : b = a ; TODO after code", "Procedure P(x) : y = x : EndProcedure : Procedure Q() : EndProcedure",
                   "c = 2", "  ;- Last"}));
  ProcedureListOptions options;
  options.IsIssueInBrowser = [](int64_t) { return true; };
  std::vector<ProcedureBrowserEntry> entries = BuildProcedureList(scan.Data, options);
  EXPECT_EQ(Texts(entries), (std::vector<std::string>{"TODO after code@1", "P(x)@2", "Q()@2", "> Last@4"}));
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[2].EndLine, 2);
}

// The list tells rows apart without making their texts: two entries read the
// same exactly when their texts (with or without the parameters) are equal and
// they are of one kind.
TEST(ProcedureBrowser, EntriesWithTheSameText) {
  SetDefaultIssues();
  // Same-looking entries of different kinds and modules, eight in all. The procedures A(x) and
  // A(y) read the same only when both hide their parameters.
  Scan scan(Lines({"Procedure A(x)", "EndProcedure", "Procedure A(y)", "EndProcedure", "Procedure A(x)", "EndProcedure",
                   "Macro A(x)", "EndMacro", ";- A(x)", ";- A(x)", "; TODO A", "Module M", "Procedure A(x)", "EndProcedure",
                   "EndModule"}));
  ProcedureListOptions options;
  options.IsIssueInBrowser = [](int64_t) { return true; };
  std::vector<ProcedureBrowserEntry> entries = BuildProcedureList(scan.Data, options);
  ASSERT_EQ(entries.size(), 8u);
  for (const ProcedureBrowserEntry& a : entries)
    for (const ProcedureBrowserEntry& b : entries)
      for (int prototypes = 0; prototypes < 4; prototypes++) {
        // The two bits of the counter run through all four ways to show or hide the parameters of
        // the two entries. With eight entries paired with each other and themselves, that makes 8
        // * 8 * 4 = 256 comparisons.
        bool aShows = prototypes & 1, bShows = prototypes & 2;
        // The real texts serve as the reference, so the quick comparison has to change together
        // with ProcedureEntryText.
        bool alike = a.Kind == b.Kind && ProcedureEntryText(a, aShows) == ProcedureEntryText(b, bShows);
        EXPECT_EQ(HasSameEntryText(a, aShows, b, bShows), alike)
            << ProcedureEntryText(a, aShows) << "@" << a.Line << " and " << ProcedureEntryText(b, bShows) << "@" << b.Line;
      }
}

TEST(ProcedureBrowser, CurrentEntryRule) {
  Scan scan(BrowserFixture());
  std::vector<ProcedureBrowserEntry> entries = BuildProcedureList(scan.Data, {});
  ASSERT_EQ(Texts(entries), (std::vector<std::string>{"A(x)@10", "> Marker@15", "B()@30"}));
  EXPECT_EQ(entries[0].EndLine, 20);
  struct Case { int Line; int Expected; };
  for (const Case& c : std::vector<Case>{{5, -1}, {10, 0}, {12, 0}, {15, 1}, {17, 1}, {20, 1}, {25, 0}, {35, 2}, {41, 2}}) {
    EXPECT_EQ(FindCurrentProcedureEntry(entries, c.Line, 0), c.Expected) << "line " << c.Line;
    ProcedureListOptions byName;
    byName.Sort = 2;
    std::vector<ProcedureBrowserEntry> sorted = BuildProcedureList(scan.Data, byName);  // > Marker, A, B
    int found = FindCurrentProcedureEntry(sorted, c.Line, 2);
    // The sorted list has other indexes, so the entries are compared by name. Not found becomes an
    // empty text on both sides, which also keeps -1 from being used as an index.
    EXPECT_EQ(found < 0 ? "" : sorted[size_t(found)].ListedName(), c.Expected < 0 ? "" : entries[size_t(c.Expected)].ListedName())
        << "sorted by name, line " << c.Line;
  }
  Scan markerOutside(Lines({";- Top", "Procedure A()", "EndProcedure"}));
  // A marker outside any procedure is current by itself.
  EXPECT_EQ(FindCurrentProcedureEntry(BuildProcedureList(markerOutside.Data, {}), 1, 0), 0);
}

TEST(ProcedureBrowser, CopyTextAndItemColors) {
  Scan scan(Lines({"Procedure One(a)", "EndProcedure", ";- Mark", "Macro Two(b)", "EndMacro"}));
  std::vector<ProcedureBrowserEntry> entries = BuildProcedureList(scan.Data, {});
  // The first flag adds markers and macros to the procedures, the second adds the parameters.
  // Names come without their kind prefixes, and each ends with a newline, the last one too.
  EXPECT_EQ(ProcedureNamesText(entries, false, false), "One\n");
  EXPECT_EQ(ProcedureNamesText(entries, false, true), "One(a)\n");
  EXPECT_EQ(ProcedureNamesText(entries, true, false), "One\nMark\nTwo\n");
  EXPECT_EQ(ProcedureNamesText({}, true, true), "");

  std::vector<ProcedureItemColor> colors;
  // The module part is dropped when a colour is stored, so Mod::Init is kept as Init. The text
  // form is decimal: 0xFF0000 is 16711680, and -1 stands for no colour.
  SetProcedureItemColor(colors, "Mod::Init", 0xFF0000, -1);
  ASSERT_EQ(colors.size(), 1u);
  EXPECT_EQ(FormatProcedureItemColor(colors[0]), "16711680,-1,Init");
  // A stored name matches as the beginning of an item's name once the module is removed. Init
  // therefore covers Other::InitData, but the shorter Ini does not match it.
  for (const char* name : {"Init", "InitWindow", "Other::InitData"}) EXPECT_TRUE(MatchProcedureItemColor(colors, name)) << name;
  EXPECT_FALSE(MatchProcedureItemColor(colors, "Ini"));
  // Setting a colour for a known name changes its entry in place: the front stays 16711680 and the
  // back becomes 0x00FF00, which is 65280.
  SetProcedureItemColor(colors, "Init", -1, 0x00FF00);
  EXPECT_EQ(FormatProcedureItemColor(colors[0]), "16711680,65280,Init") << "-1 leaves a colour as it was";
  RemoveProcedureItemColor(colors, "X::Init");
  EXPECT_TRUE(colors.empty());

  ProcedureItemColor read;
  // Only the first two commas separate fields; later ones belong to the name. A missing or empty
  // name makes the line invalid.
  EXPECT_TRUE(ParseProcedureItemColor("1,-1,Draw,Text", read));
  EXPECT_EQ(read.Name, "Draw,Text");
  EXPECT_EQ(read.FrontColor, 1);
  EXPECT_EQ(read.BackColor, -1);
  for (const char* bad : {"1,2", "1,2,", "12", ""}) EXPECT_FALSE(ParseProcedureItemColor(bad, read)) << bad;
}

TEST(VariableViewer, NamesOfOneKindOnceInAnyCase) {
  Scan scan(Lines({"Define counter", "Global Counter", "DeclareModule M", "  Define counter, inner", "EndDeclareModule",
                   "Module M", "  Define hidden", "EndModule",
                   "#Limit = 3", "Structure Point : x.i : EndStructure"}));
  std::vector<std::string> names;
  // The spellings counter and Counter, from the main code and the DeclareModule part, must end up
  // as one name.
  CollectModuleNames(scan.Data, VariableViewerKinds[0].ItemKind, names);
  EXPECT_EQ(SortedDistinctNames(names), (std::vector<std::string>{"counter", "inner"})) << "a module's own part stays out";
  names.clear();
  // Index 4 of the kinds is the constants, whose names keep their leading #.
  CollectModuleNames(scan.Data, VariableViewerKinds[4].ItemKind, names);
  EXPECT_EQ(SortedDistinctNames(names), std::vector<std::string>{"#Limit"});
  names.clear();
  CollectModuleNames(scan.Data, VariableViewerKinds[6].ItemKind, names);
  EXPECT_EQ(names, std::vector<std::string>{"Point"});
  EXPECT_EQ(VariableViewerKindIndex("structure"), 6);
  EXPECT_EQ(VariableViewerKindIndex("Constant"), 4);
  // An unknown kind name falls back to index 0, the variables.
  EXPECT_EQ(VariableViewerKindIndex("Nothing"), 0);
}

TEST(IssuesTool, CollectFilterAndSort) {
  SetDefaultIssues();  // 0 Todo, 1 Fixme
  Scan first(Lines({"; FIXME later", "x = 1", "; TODO one", "; TODO two"}));
  Scan second(Lines({"; TODO other file"}));
  std::vector<IssueKind> kinds = {{"Todo", 2, true}, {"Fixme", 0, true}};
  std::vector<DisplayIssue> issues;
  CollectSourceIssues(first.Data, "b.mw", kinds, 0, issues);
  // Collecting appends, so the issues of several sources gather in one list.
  CollectSourceIssues(second.Data, "a.mw", kinds, 0, issues);
  SortDisplayIssues(issues, true);
  std::vector<std::string> order;
  for (const DisplayIssue& issue : issues) order.push_back(issue.File + ":" + std::to_string(issue.Line) + " " + issue.Text);
  EXPECT_EQ(order, (std::vector<std::string>{"b.mw:1 FIXME later", "a.mw:1 TODO other file", "b.mw:3 TODO one",
                                             "b.mw:4 TODO two"}));
  struct Case { int Filter; size_t Count; };
  for (const Case& c : std::vector<Case>{{2, 1}, {4, 2}, {8, 2}, {9, 1}, {7, 3}}) {
    issues.clear();
    CollectSourceIssues(first.Data, "b.mw", kinds, c.Filter, issues);
    EXPECT_EQ(issues.size(), c.Count) << "filter " << c.Filter;
  }
  kinds[0].InTool = false;
  issues.clear();
  CollectSourceIssues(first.Data, "b.mw", kinds, 0, issues);
  EXPECT_EQ(issues.size(), 1u) << "a definition not shown in the tool is never listed";
  // With two definitions 9 is the last usable filter. Numbers outside the range, and 1 and 7,
  // which stand for no selection, become 0.
  for (auto [filter, valid] : std::vector<std::pair<int, int>>{{-1, 0}, {1, 0}, {7, 0}, {9, 9}, {10, 0}, {3, 3}})
    EXPECT_EQ(ValidIssuesFilter(filter, 2), valid) << filter;
}

TEST(IssuesTool, CsvFields) {
  // A field is quoted only when it holds a comma, a quote or a line break of either sort; quotes
  // inside are doubled. Leading blanks and an empty field stay bare.
  for (auto [text, csv] : std::vector<std::pair<std::string, std::string>>{
           {"plain", "plain"},
           {"  leading blanks", "  leading blanks"},
           {"a, b", "\"a, b\""},
           {"say \"hi\"", "\"say \"\"hi\"\"\""},
           {"two\nlines", "\"two\nlines\""},
           {"carriage\rreturn", "\"carriage\rreturn\""},
           {"", ""}})
    EXPECT_EQ(CsvQuoteField(text), csv) << text;
  // The rows go in with B.mw first and must come out ordered by file. The last number indexes the
  // priority names, 0 giving Blocker and 4 Info. The break inside the quoted text stays, so that
  // record spans two lines of the file.
  std::string file = IssuesCsvText({{"Todo", "fix, now", "B.mw", 3, 0}, {"Note", "line\nbreak", "A.mw", 10, 4}},
                                   {"File", "Line", "Issue", "Text", "Priority"},
                                   {"Blocker", "High", "Normal", "Low", "Info"});
  EXPECT_EQ(file, "File,Line,Issue,Text,Priority\nA.mw,10,Note,\"line\nbreak\",Info\nB.mw,3,Todo,\"fix, now\",Blocker\n");
}

TEST(Explorer, FavoritesNeverDouble) {
  // The caller supplies how paths are compared; here it is plain equality.
  auto same = [](const std::string& a, const std::string& b) { return a == b; };
  std::vector<std::string> favorites = {"/a/", "/b/file.mw", "/c/"};
  AddFavorite(favorites, "/a/", same);
  EXPECT_EQ(favorites, (std::vector<std::string>{"/b/file.mw", "/c/", "/a/"})) << "moved to the end";
  // DropFavorite returns the index where the entry ends up. A path already in the list is moved,
  // not added again.
  EXPECT_EQ(DropFavorite(favorites, "/a/", 0, same), 0);
  EXPECT_EQ(favorites, (std::vector<std::string>{"/a/", "/b/file.mw", "/c/"}));
  EXPECT_EQ(DropFavorite(favorites, "/a/", 0, same), 0) << "dropped on itself";
  EXPECT_EQ(favorites, (std::vector<std::string>{"/a/", "/b/file.mw", "/c/"}));
  // The target counts places before the removal. In /a/, /b/file.mw, /c/ place 2 is in front of
  // /c/; taking /a/ out shifts that place to 1.
  EXPECT_EQ(DropFavorite(favorites, "/a/", 2, same), 1) << "an entry removed before the place moves it up";
  EXPECT_EQ(favorites, (std::vector<std::string>{"/b/file.mw", "/a/", "/c/"}));
  // A target of -1 appends, so a new path lands at index 3 behind the three existing entries.
  EXPECT_EQ(DropFavorite(favorites, "/d/x.txt", -1, same), 3);

  FavoriteIcon icon;
  // A trailing slash marks a folder, and the last part of the path is its text. The root has no
  // such part and gives an empty text.
  EXPECT_EQ(FavoriteItemText("/home/me/projects/", icon), "projects");
  EXPECT_EQ(icon, FavoriteFolder);
  EXPECT_EQ(FavoriteItemText("/", icon), "");
  EXPECT_EQ(FavoriteItemText("/x/Main.MW", icon), "Main.MW");
  EXPECT_EQ(icon, FavoriteNativeFile);
  // Only the file's own extension decides the icon, in any case; the .mw in the folder name must
  // not count.
  EXPECT_EQ(FavoriteItemText("/x.mw/readme", icon), "readme");
  EXPECT_EQ(icon, FavoriteOtherFile);
  // Names and patterns alternate between the bars. The pair with an empty name and the final y
  // without a partner yield no entry.
  EXPECT_EQ(PatternPairs("Code (*.mw)|*.mw|All|*.*||x|y"),
            (std::vector<std::pair<std::string, std::string>>{{"Code (*.mw)", "*.mw"}, {"All", "*.*"}}));
}

}  // namespace
