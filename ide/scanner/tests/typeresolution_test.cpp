// Type resolution: qualified type names, the type of a name at a place from
// local and global declarations, prototypes, and which files are consulted.
#include <gtest/gtest.h>

#include "scantest_helpers.h"

namespace {

// Resolves the first item of that name on the line of the active source; itemKind picks one when
// several share the name. A missing item gives "(no item)", so that a wrong line in a test cannot
// pass for an empty type.
std::string TypeAt(ScanWorkspace& workspace, int line, const std::string& name, int& kind,
                   int itemKind = -1) {
  ScanItem* item = ItemNamed(*workspace.ActiveSource->ScanData, line, name, itemKind);
  if (!item) return "(no item)";
  return ResolveVariableType(workspace, item, line, kind);
}

TEST(TypeResolution, QualifyTypeName) {
  TestSource source(
      "Structure Point : EndStructure\n"
      "DeclareModule Gfx\n  Structure Point : EndStructure\nEndDeclareModule\n"
      "Module Gfx\n  p.Point\nEndModule\n"
      "q.Point\n");
  ScanWorkspace workspace = WorkspaceOf(source);
  SourceScanData& data = source.ScanData;
  ScanItem* inModule = ItemNamed(data, 5, "p");
  ScanItem* inMain = ItemNamed(data, 7, "q");
  // A basic type, a fixed-length string, a name that already has a module, an empty name and an
  // unknown one all come back as they went in.
  for (const char* unchanged : {"l", "S{20}", "mod::Point", "", "Unknown"})
    EXPECT_EQ(QualifyTypeName(workspace, data, inMain, 7, unchanged), unchanged);
  EXPECT_EQ(QualifyTypeName(workspace, data, inMain, 7, "Point"), "Point");
  // Point exists in the main code and in Gfx; the place of the item decides which one is meant.
  EXPECT_EQ(QualifyTypeName(workspace, data, inModule, 5, "Point"), "gfx::Point");
  int kind = 0;
  // Resolving a variable gives the whole type in lower case, whereas QualifyTypeName keeps the
  // case of the type name.
  EXPECT_EQ(ResolveVariableType(workspace, inModule, 5, kind), "gfx::point");
}

TEST(TypeResolution, LocalsDecideBeforeGlobals) {
  TestSource source(
      "Global p.Point, d.Point\n"
      "Procedure A()\n  Protected p\n  x = p\nEndProcedure\n"
      "Procedure B()\n  Define d\n  x = d\nEndProcedure\n"
      "Procedure C(Array a.Point(1), cb.MyProto, nb.NoProto)\n"
      "  a(1) : cb(2) : nb(3)\nEndProcedure\n"
      "Prototype MyProto(v.i)\n");
  ScanWorkspace workspace = WorkspaceOf(source);
  int kind = 0;
  // Protected makes a new local p without a type, which hides the global p.Point.
  EXPECT_EQ(TypeAt(workspace, 3, "p", kind), "");
  EXPECT_EQ(TypeAt(workspace, 7, "d", kind), "point");
  EXPECT_EQ(TypeAt(workspace, 10, "a", kind, ItemCall), "point");
  // The item was scanned as a call; finding the parameter corrects kind to what it really is.
  EXPECT_EQ(kind, ItemArray);
  EXPECT_EQ(TypeAt(workspace, 10, "cb", kind, ItemCall), "myproto");
  // cb can be called because its type names a prototype, so it resolves to the variable. NoProto
  // names none, so nb below is not taken for a callable variable and kind stays ItemCall.
  EXPECT_EQ(kind, ItemVariable);
  EXPECT_EQ(TypeAt(workspace, 10, "nb", kind, ItemCall), "");
  EXPECT_EQ(kind, ItemCall);
}

TEST(TypeResolution, GlobalsAndMacros) {
  TestSource source(
      "Macro M : 1 : EndMacro\n"
      "Macro P(x) : x : EndMacro\n"
      "Procedure.i Calc(a.i, b.s) : EndProcedure\n"
      "NewList items.Point()\n"
      "M() : P(1) : Calc(1) : items() : M\n");
  ScanWorkspace workspace = WorkspaceOf(source);
  int kind = 0;
  // The item kind selects M() and not the bare M at the end of the line. A macro without
  // parameters has no type text.
  EXPECT_EQ(TypeAt(workspace, 4, "M", kind, ItemCall), "");
  EXPECT_EQ(TypeAt(workspace, 4, "P", kind, ItemCall), "(x)");
  EXPECT_EQ(kind, ItemMacro);
  EXPECT_EQ(TypeAt(workspace, 4, "Calc", kind, ItemCall), "(a.i, b.s)");
  EXPECT_EQ(kind, ItemProcedure);
  EXPECT_EQ(TypeAt(workspace, 4, "items", kind, ItemCall), "point");
  EXPECT_EQ(kind, ItemList);
}

TEST(TypeResolution, OtherFilesFollowThePreferences) {
  TestSource active("UseModule Gfx\nv.Shape\nw\n", true, true);
  TestSource other(
      "DeclareModule Gfx : Structure Shape : EndStructure : EndDeclareModule\n"
      "Global w.Shape\n");
  TestSource closedSource("Global w.Closed\n");
  ProjectFileScan closed{"closed.mw", nullptr, &closedSource.ScanData};
  // The closed file is indexed up front, since a scan alone leaves the index stale and look-ups in
  // it would find nothing.
  BuildModuleNameIndex(closedSource.ScanData, nullptr);
  ScanWorkspace workspace = WorkspaceOf(active, {&other});
  int kind = 0;
  // With other files switched off, v keeps the bare type it was written with, because the
  // Structure in Gfx is out of reach, and w has no declaration at all.
  EXPECT_EQ(TypeAt(workspace, 1, "v", kind), "shape");
  EXPECT_EQ(TypeAt(workspace, 2, "w", kind), "");
  workspace.AllFileItems = true;
  EXPECT_EQ(TypeAt(workspace, 1, "v", kind), "gfx::shape");
  EXPECT_EQ(TypeAt(workspace, 2, "w", kind), "shape");
  workspace.ProjectFiles.push_back(&closed);
  workspace.ProjectItems = true;
  // Both files declare w; with project items on, the project file decides before the other open
  // source.
  EXPECT_EQ(TypeAt(workspace, 2, "w", kind), "closed");
  active.Source.InProject = false;
  // Project files count only while the active source belongs to the project, so the answer falls
  // back to the open source.
  EXPECT_EQ(TypeAt(workspace, 2, "w", kind), "shape");
}

TEST(TypeResolution, Prototypes) {
  TestSource source(
      "DeclareModule Gfx\n  Prototype Cb(a)\nEndDeclareModule\n"
      "Module Gfx\n  Prototype Cb(b)\n  Prototype Inner(c)\nEndModule\n"
      "Prototype Main(d)\n");
  ScanWorkspace workspace = WorkspaceOf(source);
  // Both parts of Gfx have a Cb, and the one in the DeclareModule part is preferred. Inner exists
  // only in the Module part and is found there.
  EXPECT_EQ(FindPrototypeItem(workspace, "gfx::Cb")->TypeText, "(a)");
  EXPECT_EQ(FindPrototypeItem(workspace, "Gfx::Inner")->TypeText, "(c)");
  EXPECT_EQ(FindPrototypeItem(workspace, "Main")->TypeText, "(d)");
  // A name without a module is looked up in the main code only, so the Cb of Gfx does not match.
  EXPECT_EQ(FindPrototypeItem(workspace, "Cb"), nullptr);
  EXPECT_EQ(FindPrototypeItem(workspace, ""), nullptr);
}

}  // namespace
