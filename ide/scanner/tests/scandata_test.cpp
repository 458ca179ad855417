// Scan data look-ups: items by column, the enclosing procedure and module,
// chain comparison, 16-bit positions and character counts of UTF-8 text.
#include <gtest/gtest.h>

#include "scantest_helpers.h"

namespace {

// With no item to start from, PreviousInLine gives the last item of the line. The line has to
// exist, as it is used as an index unchecked.
ScanItem* LastItem(TestSource& source, int line) { return PreviousInLine(source.ScanData.Lines[line], nullptr); }

TEST(ScanData, FindItemsByColumn) {
  TestSource source("EndProcedure\nabc = de\n");
  const SourceScanData& data = source.ScanData;
  EXPECT_EQ(FindItemAtColumn(data, 1, 0)->Name, "abc");
  EXPECT_EQ(FindItemAtColumn(data, 1, 3)->Name, "abc");  // the end is inclusive
  // Column 4 is the "=", which leaves no item of its own.
  EXPECT_EQ(FindItemAtColumn(data, 1, 4), nullptr);
  // EndProcedure yields a keyword item and also an ItemProcedureEnd, which is the last item of the
  // line as the end of this test shows. The search by column answers with the keyword.
  EXPECT_EQ(FindItemAtColumn(data, 0, 3)->Kind, ItemKeyword);
  EXPECT_EQ(FindItemAtColumn(data, 5, 0), nullptr);
  int line = 1;
  EXPECT_EQ(FindItemBeforeColumn(data, line, 5)->Name, "abc");
  line = 2;
  ScanItem* before = FindItemBeforeColumn(data, line, 0);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(before->Name, "de");
  line = 1;
  ScanItem* upper = FindItemBeforeColumn(data, line, -1);  // falls back to line 0's last item
  EXPECT_EQ(line, 0);
  EXPECT_EQ(upper->Kind, ItemProcedureEnd);
}

TEST(ScanData, EnclosingProcedure) {
  TestSource source(
      "Procedure A()\n"
      "  Macro M()\n  x\n  EndMacro\n"
      "  y\n"
      "EndProcedure\n"
      "z\n");
  int line = 4;
  ScanItem* item = LastItem(source, 4);
  ASSERT_TRUE(FindEnclosingProcedure(source.ScanData, line, item));
  EXPECT_EQ(item->Name, "A");
  EXPECT_EQ(line, 0);
  line = 0;
  item = FindItemAtColumn(source.ScanData, 0, 10);  // the procedure item itself
  ASSERT_TRUE(FindEnclosingProcedure(source.ScanData, line, item));
  line = 6;
  item = LastItem(source, 6);
  // After EndProcedure there is no enclosing procedure, and the item is reset to null, so it must
  // be set again before the next call.
  EXPECT_FALSE(FindEnclosingProcedure(source.ScanData, line, item));
  EXPECT_EQ(item, nullptr);
  line = 2;
  item = LastItem(source, 2);  // inside the macro
  // A macro body is cut off from the code around it, so the walk does not go on to procedure A.
  EXPECT_FALSE(FindEnclosingProcedure(source.ScanData, line, item));
}

TEST(ScanData, EnclosingModuleAndUsedModules) {
  TestSource source(
      "UseModule A\nUseModule B\nUnuseModule A\n"
      "Module C : UseModule D : EndModule\n"
      "x\n"
      "Module E\n y\n");
  std::vector<std::string> used;
  int line = 4;
  ScanItem* item = LastItem(source, 4);
  EXPECT_FALSE(FindEnclosingModule(source.ScanData, line, item, used));
  EXPECT_EQ(used, std::vector<std::string>{"B"});
  line = 6;
  item = LastItem(source, 6);
  ASSERT_TRUE(FindEnclosingModule(source.ScanData, line, item, used));
  EXPECT_EQ(item->Name, "E");
  EXPECT_EQ(line, 5);
  // Inside module E the main code's UseModule B does not count. The list still held B from the
  // call before, so the function also has to clear it.
  EXPECT_TRUE(used.empty());
}

// The walk skips lines without module items; edits and line shifts must keep
// that mark in step with the items.
TEST(ScanData, EnclosingModuleFollowsRescansAndShifts) {
  TestSource source("Module M\nUseModule A\nx\ny\n");
  // Gives the name of the enclosing module, or "-" for the main code, and fills used on the way.
  auto modules = [&](int line, std::vector<std::string>& used) {
    ScanItem* item = LastItem(source, line);
    return FindEnclosingModule(source.ScanData, line, item, used) ? item->Name : std::string("-");
  };
  std::vector<std::string> used;
  EXPECT_EQ(modules(3, used), "M");
  // Replace changes only the text, so the edited line has to be rescanned before its items match.
  // The rescan returns true because the items changed: the UseModule is gone.
  source.Replace("Module M\nz\nx\ny\n");
  ASSERT_TRUE(RescanSourceLine(source.Source, 1));
  source.Replace("Module M : EndModule\nz\nx\ny\n");
  ASSERT_TRUE(RescanSourceLine(source.Source, 0));
  EXPECT_EQ(modules(3, used), "-");
  source.Replace("UseModule B\nModule M : EndModule\nz\nx\ny\n");
  ShiftScanLines(source.Source, 0, 1);
  ASSERT_TRUE(RescanSourceLine(source.Source, 0));
  EXPECT_EQ(modules(4, used), "-");
  EXPECT_EQ(used, std::vector<std::string>{"B"});
}

TEST(ScanData, ChainsCompareWithoutLengths) {
  TestSource a("x.i = y"), b("x.i = y"), c("x.l = y");
  EXPECT_TRUE(SameItemChains(a.ScanData.Lines[0].FirstItem, b.ScanData.Lines[0].FirstItem));
  // A changed length alone does not make two chains differ, while a changed type, as in c, does.
  b.ScanData.Lines[0].FirstItem->Length = 9;
  EXPECT_TRUE(SameItemChains(a.ScanData.Lines[0].FirstItem, b.ScanData.Lines[0].FirstItem));
  EXPECT_FALSE(SameItemChains(a.ScanData.Lines[0].FirstItem, c.ScanData.Lines[0].FirstItem));
  EXPECT_FALSE(SameItemChains(a.ScanData.Lines[0].FirstItem, nullptr));
  EXPECT_TRUE(SameItemChains(nullptr, nullptr));
}

TEST(ScanData, FarPositionsAreInvisible) {
  std::string line = "a = \"" + std::string(40000, 'x') + "\" + far";
  TestSource source(line);
  ScanItem* far = LastItem(source, 0);
  EXPECT_EQ(far->Name, "far");
  // far starts at byte 40009, which wraps to -25527 in a 16-bit position.
  EXPECT_LT(far->Position, 0);
  // Column -25526 would fall inside the wrapped range of far, so the search must turn such
  // positions down and not merely compare numbers.
  EXPECT_EQ(FindItemAtColumn(source.ScanData, 0, 40010 - 65536), nullptr);
  EXPECT_EQ(FindItemAtColumn(source.ScanData, 0, 0)->Name, "a");
}

TEST(ScanData, Utf8CharacterCounts) {
  // One two-byte character before x: x sits at byte 12 and character 11.
  TestSource source("s$ = \"\xC3\xA9\" : x");
  ScanItem* x = LastItem(source, 0);
  EXPECT_EQ(x->Position, 12);
  std::string text = source.Text.LineText(0);
  EXPECT_EQ(Utf8ByteCountToChars(text, 0, true, 12), 11);
  // Without UTF-8 each byte is one character, so the count stays 12.
  EXPECT_EQ(Utf8ByteCountToChars(text, 0, false, 12), 12);
  // A character beyond U+FFFF is four bytes and two UTF-16 units.
  std::string pair =
      "a\xF0\x9F\x98\x80"
      "b";
  // The five bytes are "a" with one unit and the emoji with two, which makes 3.
  EXPECT_EQ(Utf8ByteCountToChars(pair, 0, true, 5), 3);
  EXPECT_EQ(Utf8ByteCountToChars(pair, 3, true, 1), 1);
  EXPECT_EQ(Utf8ByteCountToChars("\xE2\x82\xAC"
                                 "x",
                                 0, true, 4),
            2);
  EXPECT_EQ(CharacterCount(pair), 4);
  // Two units from position 1 are both halves of the emoji, so they cover its four bytes.
  EXPECT_EQ(SubstringByteLength(pair, 1, true, 2), 4);
  // In text that is not UTF-8 two characters are two bytes; read as UTF-8, the same two would take
  // three.
  EXPECT_EQ(SubstringByteLength("\xC3\xA9z", 0, false, 2), 2);
}

}  // namespace
