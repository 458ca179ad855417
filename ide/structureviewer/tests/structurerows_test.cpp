// The structure viewer's texts: the query line, member views, the type a row
// opens, the insert texts and the name a typed text selects.
#include <gtest/gtest.h>

#include "structurerows.h"

using Lines = std::vector<std::string>;

// Breaks inside a name are removed, not turned into blanks, so the pieces join into
// "PointCOMPILE". In "\n Rect\t" the blank behind the line break must go as well.
TEST(StructureRows, QueryLinesHoldNoLineBreaksOrTabs) {
  EXPECT_EQ(MemberQueryLine(false, "  Point "), "STRUCTURE\tPoint");
  EXPECT_EQ(MemberQueryLine(true, "IShape"), "INTERFACE\tIShape");
  EXPECT_EQ(MemberQueryLine(false, "Po\tint\r\nCOMPILE"), "STRUCTURE\tPointCOMPILE");
  EXPECT_EQ(MemberQueryLine(false, "\n Rect\t"), "STRUCTURE\tRect");
}

// The closing "OUTPUT\tCOMPLETE" line yields no row, and an empty answer still gives the opening
// and closing rows. One letter alone does not make a type native: "v.q" opens "q", "flag.B[2]"
// nothing.
TEST(StructureRows, MemberViewsAndTheTypesTheyOpen) {
  EXPECT_EQ(MemberViewRows(false, "Point", {"x.l", "y.l", "OUTPUT\tCOMPLETE"}),
            (Lines{"Structure Point", "  x.l", "  y.l", "EndStructure"}));
  EXPECT_EQ(MemberViewRows(true, "IShape", {}), (Lines{"Interface IShape", "EndInterface"}));
  struct {
    const char* Row;
    const char* Type;
  } rows[] = {{"  corner.Point", "Point"}, {"  corners.Point[4]", "Point"}, {"  *next.Node", "Node"},
              {"  x.l", ""},             {"  name.s", ""},              {"  flag.B[2]", ""},
              {"  v.q", "q"},            {"  Structure Point", ""},     {"  Draw()", ""}};
  for (const auto& row : rows) EXPECT_EQ(MemberRowType(row.Row), row.Type) << row.Row;
}

// Columns count from 1, so column 8 on an empty line leaves 7 to fill: three tabs of 2 and one
// blank.
TEST(StructureRows, IndentationUnderTheCaret) {
  struct {
    const char* Line;
    int Column;
    bool RealTab;
    const char* Expected;
  } rows[] = {
      {"", 1, false, ""},
      {"    x = 1", 5, false, "    "},
      {"\t\tx", 3, false, "\t\t"},
      {"\tx", 1, false, ""},         // a tab is taken only before the caret
      {" x", 1, false, " "},         // a blank even at the caret
      {"", 8, true, "\t\t\t "},      // filler for columns past the line: tabs of 2, then a blank
      {"", 4, false, "   "},
  };
  for (const auto& row : rows)
    EXPECT_EQ(InsertIndentation(row.Line, row.Column, row.RealTab, 2), row.Expected) << row.Line << "|" << row.Column;
}

// The first line has no indentation because the caret already stands there. "yy[0]" is 5 wide, so
// "x" is padded to 5; for 100 elements the 0 is padded to the three digits of the size, "[  0]".
TEST(StructureRows, InsertWritesOneAssignmentPerMember) {
  Lines rows{"Structure Point", "  x.l", "  yy.l[5]", "EndStructure"};
  EXPECT_EQ(StructureAssignmentText(rows, "Point", "v", ""), "v.Point\nv\\x     = \nv\\yy[0] = \n");
  Lines wide{"Structure Grid", "  cells.b[100]", "  *owner.Window", "EndStructure"};
  EXPECT_EQ(StructureAssignmentText(wide, "Grid", "g", "  "), "g.Grid\n  g\\cells[  0] = \n  g\\*owner     = \n");
  EXPECT_EQ(StructureAssignmentText({"Structure Empty", "EndStructure"}, "Empty", "e", ""), "e.Empty\n");
}

// Members get the caret's indentation plus one step, 2 + 2 blanks in the first case; the closing
// line gets the caret's alone.
TEST(StructureRows, InsertCopyIndentsTheMembersOneStep) {
  Lines rows{"Structure Point", "  x.l", "  y.l", "EndStructure"};
  EXPECT_EQ(DefinitionCopyText(rows, "  ", false, 2), "Structure Point\n    x.l\n    y.l\n  EndStructure\n");
  EXPECT_EQ(DefinitionCopyText(rows, "", true, 4), "Structure Point\n\tx.l\n\ty.l\nEndStructure\n");
}

// "si" fits Size and SizeF and selects the first. "Ra" begins no name and sorts before Rect, so
// Point, the last one before it, is selected.
TEST(StructureRows, TypedNamesSelectTheNearestName) {
  Lines names{"Point", "Rect", "Size", "SizeF"};
  struct {
    const char* Text;
    int Index;
  } rows[] = {{"poi", 0}, {"RECT", 1}, {"si", 2}, {"sizef", 3}, {"Q", 0}, {"Ra", 0},
              {"A", -1},  {"Z", 3},    {"", -1}};
  for (const auto& row : rows) EXPECT_EQ(TypedNameIndex(names, row.Text, false), row.Index) << row.Text;
  Lines constants{"#Blue", "#Green", "#Red"};
  EXPECT_EQ(TypedNameIndex(constants, "#A", true), 0) << "before every constant: the first";
  EXPECT_EQ(TypedNameIndex(constants, "#gr", true), 1);
  EXPECT_EQ(TypedNameIndex({}, "x", false), -1);
}

// "#" falls into slot 0, which is why OnTextDropped passes the character after it for a constant.
TEST(StructureRows, LetterSlots) {
  EXPECT_EQ(LetterIndex('_'), 27);
  EXPECT_EQ(LetterIndex('a'), 1);
  EXPECT_EQ(LetterIndex('Z'), 26);
  EXPECT_EQ(LetterIndex('1'), 0);
  EXPECT_EQ(LetterIndex('#'), 0);
}
