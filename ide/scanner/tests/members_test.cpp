// Structure and interface members from the compiler and the sources, member
// declarations taken apart, backslash paths and the prototypes at their end.
#include <gtest/gtest.h>

#include "scantest_helpers.h"

namespace {

using Lines = std::vector<std::string>;

TEST(Members, FromTheActiveSourceWithExtends) {
  TestSource source(
      "Structure A\n  x.i\nEndStructure\n"
      "Structure B Extends A\n  *next.B : List names.s()\nEndStructure\n"
      "Structure Broken Extends A\n  y.i\n");
  ScanWorkspace workspace = WorkspaceOf(source);
  Lines members;
  EXPECT_TRUE(GetStructureMembers(workspace, "B", members));
  // Members of the base come first, and two fields on one line are split at the colon.
  EXPECT_EQ(members, (Lines{"x.i", "*next.B", "List names.s()"}));
  // Broken has no EndStructure, so the result is false and y.i is missing. The members of its base
  // are in the list all the same, so a caller can't take a false result to mean an empty list.
  EXPECT_FALSE(GetStructureMembers(workspace, "Broken", members));
  EXPECT_EQ(members, (Lines{"x.i"}));
  EXPECT_FALSE(GetStructureMembers(workspace, "Missing", members));
  // For an unknown name the list is emptied, so nothing of the previous answer remains.
  EXPECT_TRUE(members.empty());
}

TEST(Members, ExtendsChainsStopAfterDepthFifty) {
  // Loop extends itself, so only the depth limit ends the search.
  std::string text = "Structure Loop Extends Loop\n  x.i\nEndStructure\n";
  for (int level = 1; level <= 60; level++) {
    text += "Structure S" + std::to_string(level) + " Extends S" + std::to_string(level - 1) +
            "\n  f" + std::to_string(level) + ".i\nEndStructure\n";
  }
  text += "Structure S0\n  f0.i\nEndStructure\n";
  TestSource source(text);
  ScanWorkspace workspace = WorkspaceOf(source);
  Lines members;
  EXPECT_TRUE(GetStructureMembers(workspace, "Loop", members));
  EXPECT_EQ(members.size(), 51u);  // depths 0 to 50 collect, 51 collects nothing
  EXPECT_TRUE(GetStructureMembers(workspace, "S60", members));
  // S60 is depth 0 and S10 is depth 50, so the fields f10 to f60 are collected and those of S9 to
  // S0 are left out. The result is still true.
  EXPECT_EQ(members.size(), 51u);
  EXPECT_EQ(members.back(), "f60.i");
}

TEST(Members, InterfacesAndModules) {
  TestSource source(
      "DeclareModule Gfx\n"
      "  Structure Point : x.i : EndStructure\n"
      "  Interface Shape\n    Draw(x.i, y.i)\n    Area.d()\n  EndInterface\n"
      "EndDeclareModule\n"
      "Module Gfx\n  Structure Node : *next.Node : pos.Point : EndStructure\nEndModule\n");
  ScanWorkspace workspace = WorkspaceOf(source);
  Lines members;
  EXPECT_TRUE(GetInterfaceMembers(workspace, "Gfx::Shape", members));
  // A declared module's interface is found by its full name, and the built-in types of its
  // parameters get no prefix.
  EXPECT_EQ(members, (Lines{"Draw(x.i, y.i)", "Area.d()"}));
  EXPECT_TRUE(GetStructureMembers(workspace, "gfx::Node", members));
  // Types named inside a module are given the module's prefix, so that they can be looked up from
  // outside it. Without the prefix, Node isn't found below.
  EXPECT_EQ(members, (Lines{"*next.gfx::Node", "pos.gfx::Point"}));
  EXPECT_FALSE(GetStructureMembers(workspace, "Node", members));
}

TEST(Members, BuiltInTypesAskTheCompiler) {
  TestSource source("Structure Point : mine.i : EndStructure\n");
  ScanWorkspace workspace = WorkspaceOf(source);
  Lines requests;
  bool complete = true;
  workspace.AskCompiler = [&](const std::string& request, Lines& answer) {
    requests.push_back(request);
    answer = {"x.l", "y.l"};
    if (complete) answer.push_back("OUTPUT\tCOMPLETE");
    return true;
  };
  // Only names in this list count as built in. The source declares a Point too, so the result
  // shows which of the two was used.
  SetStructureNames({"Point"});
  Lines members;
  EXPECT_TRUE(GetStructureMembers(workspace, "Point", members));
  // The compiler's answer wins over the source's own Point, and its closing line isn't passed on
  // as a member.
  EXPECT_EQ(members, (Lines{"x.l", "y.l"}));
  EXPECT_EQ(requests, (Lines{"STRUCTURE\tPoint"}));
  GetStructureMembers(workspace, "mod::Point", members);
  EXPECT_EQ(requests.size(), 1u);  // a module's type is never built in
  complete = false;
  EXPECT_TRUE(GetStructureMembers(workspace, "Point", members));
  EXPECT_EQ(members, (Lines{"mine.i"}));  // a broken answer falls back to the sources
  // A compiler that can't be asked leads to the same fallback as a broken answer.
  workspace.AskCompiler = [](const std::string&, Lines&) { return false; };
  EXPECT_TRUE(GetStructureMembers(workspace, "Point", members));
  EXPECT_EQ(members, (Lines{"mine.i"}));
  SetStructureNames({});
}

TEST(Members, ClosedProjectFiles) {
  TestSource active("x = 1\n", true, true);
  SourceScanData closedData;
  // closedData is only pointed to by the project entry below, so it has to live as long as the
  // workspace is used.
  ScanBytesAsClosedFile(
      "Structure Base : id.i : EndStructure\n"
      "Structure Item Extends Base\n  label.s\n  Array parts.Base[2]\nEndStructure\n",
      true, closedData);
  ProjectFileScan closed{"lib.mwi", nullptr, &closedData};
  ScanWorkspace workspace = WorkspaceOf(active);
  workspace.ProjectFiles.push_back(&closed);
  Lines members;
  // The closed file is listed in the workspace, but it isn't searched until ProjectItems is on.
  EXPECT_FALSE(GetStructureMembers(workspace, "Item", members));
  workspace.ProjectItems = true;
  EXPECT_TRUE(GetStructureMembers(workspace, "Item", members));
  EXPECT_EQ(members, (Lines{"id.i", "label.s", "Array parts.Base[2]"}));
}

TEST(Members, DeclarationParts) {
  struct Row {
    const char* Declaration;
    const char* Name;
    const char* Type;
  };
  // The name comes without the container word and the star, and the type ends before a size or
  // length. A module prefix belongs to the type, and a field without a type gives an empty one.
  for (const Row& row : std::vector<Row>{{"List Items.s()", "Items", "s"},
                                         {"Array *Values.l(10)", "Values", "l"},
                                         {"Name.s{32}", "Name", "s"},
                                         {"*Next.Gfx::Node", "Next", "Gfx::Node"},
                                         {"\tmap  Lookup.i()", "Lookup", "i"},
                                         {"plain", "plain", ""}}) {
    EXPECT_EQ(FieldDeclarationName(row.Declaration), row.Name) << row.Declaration;
    EXPECT_EQ(FieldDeclarationType(row.Declaration), row.Type) << row.Declaration;
  }
}

TEST(Members, PathsBeforeTheCursor) {
  struct Row {
    const char* Line;
    const char* Base;
    const char* Path;
  };
  // The path is read back from the cursor to its base. Brackets and their contents are skipped, a
  // type after the base isn't part of the path, and backslashes inside strings don't count. The
  // last row has no base and no With block, so nothing is found.
  for (const Row& row : std::vector<Row>{{"a\\b\\c\\", "a", "b c"},
                                         {"x(i)\\pos\\", "x", "pos"},
                                         {"p.Point\\x\\", "p", "x"},
                                         {"Gfx::p\\x\\", "p", "x"},
                                         {"Debug \"a\\b\" + v\\", "v", ""},
                                         {"s$ = ~\"q\\\"\\\\\" + v\\ ", "v", ""},
                                         {"w(a(1), b[2])\\f\\", "w", "f"},
                                         {"x = 1 + \\", "", ""}}) {
    TestSource source(row.Line);
    ScanWorkspace workspace = WorkspaceOf(source);
    ScanItem* item = nullptr;
    int line = 0;
    Lines path;
    bool found = ParseStructurePathBeforeCursor(
        workspace, row.Line, int(std::string(row.Line).size()), item, line, path);
    // A row with an empty base is one that must fail.
    EXPECT_EQ(found, row.Base[0] != 0) << row.Line;
    EXPECT_EQ(item ? item->Name.str() : "", row.Base) << row.Line;
    std::string joined;
    for (auto& name : path) joined += (joined.empty() ? "" : " ") + name;
    EXPECT_EQ(joined, row.Path) << row.Line;
  }
}

TEST(Members, PathsInsideWithBlocks) {
  TestSource source("With a\\b(1)\\d\n  x = \\c\\\nEndWith\n\\e\\\n");
  ScanWorkspace workspace = WorkspaceOf(source);
  ScanItem* item = nullptr;
  int line = 1;
  Lines path;
  // A leading backslash takes up the expression of the enclosing With, so its path "b", "d" comes
  // before "c", with the index of b left out.
  ASSERT_TRUE(ParseStructurePathBeforeCursor(workspace, "  x = \\c\\", 9, item, line, path));
  EXPECT_EQ(item->Name, "a");
  // The line is changed from 1 to 0, where the base item a stands.
  EXPECT_EQ(line, 0);
  EXPECT_EQ(path, (Lines{"b", "d", "c"}));
  line = 3;
  EXPECT_FALSE(ParseStructurePathBeforeCursor(workspace, "\\e\\", 3, item, line, path));
}

TEST(Members, PrototypesAtTheEndOfAPath) {
  TestSource source(
      "Prototype MyCallback(a.i, b.s)\n"
      "Structure Handlers\n  *onClick.MyCallback\n  count.i\nEndStructure\n"
      "Structure Window\n  h.Handlers\nEndStructure\n"
      "Interface Shape\n  Draw(x.i, y.i)\nEndInterface\n"
      "Global win.Window, obj.Shape\n");
  ScanWorkspace workspace = WorkspaceOf(source);
  // Lines count from 0, and the Global statement is the twelfth line of the text.
  ScanItem* win = ItemNamed(source.ScanData, 11, "win");
  ScanItem* obj = ItemNamed(source.ScanData, 11, "obj");
  // The search goes from win to Window, over h to Handlers, and there finds the field onClick,
  // whose type names a prototype. The answer is that prototype with its parameters.
  EXPECT_EQ(ResolveStructurePathType(workspace, "onClick", win, 11, {"h"}), "MyCallback(a.i, b.s)");
  // A field whose type is no prototype gives an empty text, and so does a path with an unknown
  // field.
  EXPECT_EQ(ResolveStructurePathType(workspace, "count", win, 11, {"h"}), "");
  EXPECT_EQ(ResolveStructurePathType(workspace, "onClick", win, 11, {"nothing"}), "");
  // With an empty path the search starts in the type of obj itself. An interface method is its own
  // prototype.
  EXPECT_EQ(ResolveStructurePathType(workspace, "Draw", obj, 11, {}), "Draw(x.i, y.i)");
}

}  // namespace
