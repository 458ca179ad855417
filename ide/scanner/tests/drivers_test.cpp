// Scan drivers and source text access: continued lines and statements, line
// shifts, rescans with change detection, closed files and their bodies.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "scantest_helpers.h"

namespace {

// The rows are chosen so that the last visible character alone gives the wrong answer. "Color"
// ends in the letters of Or but is no such word, and "x(1, ; note" still continues because the
// comment is left out.
TEST(SourceTextAccess, ContinuedLines) {
  struct Row {
    const char* Line;
    bool Continues;
  };
  // In the ~ string the \" doesn't close the literal, so its comma is still text and only the
  // final + counts. The row starting with ! ends in a comma and yet doesn't continue.
  for (const Row& row : std::vector<Row>{{"a = b Or", true},
                                         {"c = Color", false},
                                         {"x(1, ; note", true},
                                         {"s = \"a,\"", false},
                                         {"s = ~\"a\\\",\" +", true},
                                         {"c = 'x' |", true},
                                         {"  ! var x = 1,", false},
                                         {"", false}}) {
    EXPECT_EQ(LineTextContinues(row.Line), row.Continues) << row.Line;
  }
}

TEST(SourceTextAccess, LogicalLines) {
  // The text mixes CR LF with LF, and the joined statement must keep each line end as it was.
  PlainSourceText text("a(1,\r\n  2 +\n  3)\nnext", true);
  int offset = -1;
  EXPECT_EQ(text.LogicalLineText(1, &offset), "a(1,\r\n  2 +\n  3)");
  EXPECT_EQ(offset, 6);  // "a(1," and its CR LF
  EXPECT_EQ(text.LogicalLineText(3, &offset), "next");
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(text.LineText(7), "");
  PlainSourceText latin("\xE9t\xE9", false);
  EXPECT_EQ(latin.LineText(0), "\xC3\xA9t\xC3\xA9");
  // The euro sign lies above U+00FF and has no single byte, so it turns into "?", while the
  // accented letter fits in one.
  EXPECT_EQ(EncodeSourceText("\xC3\xA9t\xE2\x82\xAC", false), "\xE9t?");
}

TEST(ScanDrivers, FullScanKeepsSpareLines) {
  TestSource source("a\nb\nc");
  EXPECT_EQ(source.ScanData.LineCount, 3);
  // The capacity is the 3 lines plus 20 spare ones, so that small insertions need no new table.
  EXPECT_EQ(source.ScanData.Capacity, 23);
  // A source that isn't code is refused, and the return value says so.
  source.Source.IsCode = false;
  EXPECT_FALSE(ScanWholeSource(source.Source));
}

TEST(ScanDrivers, ShiftingLines) {
  TestSource source("a\nb\nc\nd");
  ShiftScanLines(source.Source, 1, -2);  // remove b and c
  EXPECT_EQ(source.ScanData.LineCount, 2);
  EXPECT_EQ(DescribeAll(source.ScanData), "Variable a =-1 / Variable d =-1");
  // 2 lines plus 30 make 32, more than the table holds, so it grows to 32 + 20 = 52. Line "d"
  // moves from 1 to 31, and the inserted lines stay empty until they are scanned.
  ShiftScanLines(source.Source, 1, 30);  // beyond the spare room
  EXPECT_EQ(source.ScanData.LineCount, 32);
  EXPECT_EQ(source.ScanData.Capacity, 52);
  EXPECT_EQ(DescribeLine(source.ScanData, 31), "Variable d =-1");
  EXPECT_EQ(DescribeLine(source.ScanData, 1), "");
  // Moved lines leave the module index outdated, so it is marked invalid.
  EXPECT_EQ(source.ScanData.IndexValid, 0);
}

TEST(ScanDrivers, RescansWholeStatementsAndDetectsChanges) {
  TestSource source("Foo(a,\n  b,\n  c)\n; note\nx");
  source.Replace("Foo(a,\n  bb,\n  c)\n; notes\nx");
  EXPECT_TRUE(RescanEditedLines(source.Source, 1, 1));
  EXPECT_EQ(DescribeLine(source.ScanData, 1), "Variable bb =-1");
  EXPECT_EQ(DescribeLine(source.ScanData, 0), "Call Foo =-1 | Variable a =-1");
  EXPECT_FALSE(RescanEditedLines(source.Source, 3, 3));  // a comment without items
  source.Replace("Foo(a,\n  bb,\n  c)\n; notes TODO\nx");
  EXPECT_TRUE(RescanSourceLine(source.Source, 3));
  source.Replace("Foo(a,\n  bb,\n  c)\n; notes TODO\nxy");
  EXPECT_TRUE(RescanSourceLine(source.Source, 4));
  // The second rescan sees the same text and the same items, so it reports no change.
  EXPECT_FALSE(RescanSourceLine(source.Source, 4));
}

// A blank before a call's ")" changes only its length: the module index stays
// valid, so the line keeps the items it names and takes the new length.
TEST(ScanDrivers, RescanWithNewLengthsKeepsTheIndexedItems) {
  TestSource source("Global x = Foo(a)");
  BuildModuleNameIndex(source.ScanData, &source.Source);
  ScanItem* x = FindModuleItem(source.ScanData, "x", SlotVariable, "");
  // The index hands out the line's own item, not a copy. Replacing that item while the index is
  // still valid would leave it pointing at the old one.
  ASSERT_EQ(x, ItemNamed(source.ScanData, 0, "x"));
  source.Replace("Global x = Foo(a )");
  EXPECT_FALSE(RescanSourceLine(source.Source, 0));
  EXPECT_EQ(source.ScanData.IndexValid, 1);
  EXPECT_EQ(ItemNamed(source.ScanData, 0, "x"), x);
  // "Foo(a )" has 7 characters where "Foo(a)" had 6.
  EXPECT_EQ(ItemNamed(source.ScanData, 0, "Foo")->FullLength, 7);
}

TEST(ScanDrivers, EditedLinesAfterAnInsertion) {
  TestSource source("Procedure P()\nEndProcedure");
  source.Replace("Procedure P()\n  Protected x\n  y = x\nEndProcedure");
  ShiftScanLines(source.Source, 1, 2);
  RescanEditedLines(source.Source, 1, 3);
  EXPECT_EQ(DescribeAll(source.ScanData),
            "Keyword =74 | FoldStart | Procedure P <()> / Keyword =76 | Variable x =3 / "
            "Variable y =-1 | Variable x =-1 / Keyword =47 | FoldEnd | ProcedureEnd");
}

// Each test gets its own temporary folder with one file in it. The scan data is reused by the
// scans of a test, so a later scan must replace what an earlier one left.
class ClosedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    InitScannerForTests();
    // mkdtemp writes the real name over the X characters, which is why folder_ is a writable
    // array.
    ASSERT_TRUE(mkdtemp(folder_));
  }
  void TearDown() override {
    // The file has to go first, because rmdir removes only empty folders.
    std::remove(fileName_.c_str());
    rmdir(folder_);
  }
  void Scan(const std::string& bytes) {
    fileName_ = std::string(folder_) + "/file.mwi";
    // Binary mode keeps CR and LF as given. The stream is a temporary, so the file is written out
    // and closed before the scan opens it.
    std::ofstream(fileName_, std::ios::binary) << bytes;
    ScanFileOnDisk(fileName_, scanData_);
  }
  std::string TypeText(const std::string& name, int kind, const std::string& module = "") {
    ScanItem* item = FindModuleItem(scanData_, name, kind, module);
    // "(missing)" tells an item that wasn't found from one whose type text is empty.
    return item ? item->TypeText.str() : "(missing)";
  }
  char folder_[32] = "/tmp/scannerXXXXXX";
  std::string fileName_;
  SourceScanData scanData_;
};

TEST_F(ClosedFiles, EncodingAndLineCounts) {
  // The byte order mark marks the file as UTF-8 and doesn't become part of the first name. Bare
  // CRs end lines here.
  Scan("\xEF\xBB\xBFx\ry\rz");
  EXPECT_EQ(scanData_.IsUtf8, 1);
  EXPECT_EQ(scanData_.LineCount, 3);
  // A closed file gets exactly the lines it has, without the 20 spare ones of an open source.
  EXPECT_EQ(scanData_.Capacity, 3);
  EXPECT_EQ(DescribeLine(scanData_, 0), "Variable x =-1");
  Scan("a\r\nb\n");
  EXPECT_EQ(scanData_.IsUtf8, 0);
  // The final line end opens a third, empty line.
  EXPECT_EQ(scanData_.LineCount, 3);
  EXPECT_EQ(scanData_.IndexValid, 1);
  Scan("");
  EXPECT_EQ(scanData_.Lines, nullptr);
  ScanFileOnDisk(std::string(folder_) + "/missing.mw", scanData_);
  EXPECT_EQ(scanData_.Lines, nullptr);
}

TEST_F(ClosedFiles, StructureBodies) {
  Scan(
      "Structure Point3 Extends Point\n"
      "  z.i\n"
      "  *Next . Gfx::Node ; link\n"
      "  Array Values.l[4]\n"
      "EndStructure\n"
      "Structure Mixed Align 4\n"
      "  CompilerIf #Mode = \"a;b:c\"\n"
      "    a.i : b.s{8}\n"
      "  CompilerEndIf\n"
      "  StructureUnion\n"
      "    List Items.s() : Map Lookup.i()\n"
      "  EndStructureUnion\n"
      "EndStructure\n"
      "Structure Open\n  x.i\n");
  // The first line of the type text is the structure's base, and each field follows on a line of
  // its own, without comments and stray blanks.
  EXPECT_EQ(TypeText("Point3", SlotStructure), "Point\nz.i\n*Next.Gfx::Node\nArray Values.l[4]");
  // Without a base the first line is empty, hence the leading line break. Compiler directives and
  // union lines are dropped, but the fields inside them are kept.
  EXPECT_EQ(TypeText("Mixed", SlotStructure), "\na.i\nb.s{8}\nList Items.s()\nMap Lookup.i()");
  // A structure without its end keyword is still found, but its body isn't stored.
  EXPECT_EQ(TypeText("Open", SlotStructure), "");
}

TEST_F(ClosedFiles, InterfaceBodies) {
  Scan(
      "DeclareModule Shapes\n"
      "Interface Shape Extends Base\n"
      "  Draw.i( x.i ,\n    y.i )\n"
      "  Name$()\n"
      "  CompilerIf #A\n"
      "  Area.d() ; square units\n"
      "EndInterface\n"
      "EndDeclareModule\n");
  // The module name is passed in lower case. The parameters of Draw, split over two lines, come
  // back as one line.
  EXPECT_EQ(TypeText("Shape", SlotInterface, "shapes"),
            "Base\nDraw.i(x.i, y.i)\nName$()\nArea.d()");
}

}  // namespace
