// Item storage: chains that span many pool blocks, the memory a freed scan
// gives back, module prefixes beside the pool, and texts shared between items.
#include <gtest/gtest.h>

#include "scantest_helpers.h"

namespace {

// Three lines and five items per procedure: 2,000 of them fill several blocks.
std::string ManyProcedures(int count) {
  std::string text;
  for (int n = 1; n <= count; n++)
    text += "Procedure P" + std::to_string(n) + "(a.l)\n  x = a\nEndProcedure\n";
  return text;
}

TEST(ScanStorage, ScansSpanningBlocksGiveThemBackWhenFreedOrRescanned) {
  InitScannerForTests();
  size_t blocks = PoolBlockCount(), texts = ScanString::LiveCount();
  {
    TestSource source(ManyProcedures(2000));
    size_t scanned = PoolBlockCount();
    EXPECT_GE(scanned, blocks + 2);
    EXPECT_NE(DescribeLine(source.ScanData, 3 * 1999).find("P2000"), std::string::npos);
    int items = 0;
    for (int line = 0; line < source.ScanData.LineCount; line++)
      for (ScanItem* item = source.ScanData.Lines[line].FirstItem; item; item = item->Next) items++;
    EXPECT_GT(items, int(2 * scanpool::ItemsPerBlock));
    ScanWholeSource(source.Source);
    EXPECT_EQ(PoolBlockCount(), scanned);
    EXPECT_EQ(ScanString::LiveCount(), texts + 2000 + 4);  // the names, "(a.l)", "a", "l" and "x"
  }
  EXPECT_EQ(PoolBlockCount(), blocks);
  EXPECT_EQ(ScanString::LiveCount(), texts);
}

// Module prefixes live in a table beside the pool: freeing an item, by a
// rescan or with its scan, frees its entry, and a kept line keeps it.
TEST(ScanStorage, ModulePrefixesLiveAsLongAsTheirItems) {
  InitScannerForTests();
  size_t prefixes = ModulePrefixCount();
  {
    TestSource source("Gfx::Draw(Gfx::#Red)\nx = Gfx::y");
    EXPECT_EQ(DescribeAll(source.ScanData),
              "Call Gfx::Draw =-1 | Constant Gfx::#Red / Variable x =-1 | Variable Gfx::y =-1");
    EXPECT_EQ(ModulePrefixCount(), prefixes + 3);
    EXPECT_FALSE(RescanSourceLine(source.Source, 1));
    EXPECT_EQ(ItemNamed(source.ScanData, 1, "y")->ModulePrefix(), "Gfx");
    EXPECT_EQ(ModulePrefixCount(), prefixes + 3);
    source.Replace("Gfx::Draw(Gfx::#Red)\nx = y");
    EXPECT_TRUE(RescanSourceLine(source.Source, 1));
    EXPECT_EQ(ModulePrefixCount(), prefixes + 2);
    ScanWholeSource(source.Source);
    EXPECT_EQ(ModulePrefixCount(), prefixes + 2);
  }
  EXPECT_EQ(ModulePrefixCount(), prefixes);
}

TEST(ScanStorage, EqualTextsAreOneAndLiveAsLongAsAUser) {
  size_t texts = ScanString::LiveCount();
  ScanString a, b;
  a = "Total";
  b = std::string("To") + "tal";
  EXPECT_TRUE(a == b);
  EXPECT_EQ(ScanString::LiveCount(), texts + 1);
  ScanString copy = a;
  a.clear();
  b = "Other";
  EXPECT_EQ(copy, "Total");
  copy = copy;
  EXPECT_EQ(copy + "s", "Totals");
  copy.clear();
  b.clear();
  EXPECT_TRUE(a.empty() && a == std::string_view());
  EXPECT_EQ(ScanString::LiveCount(), texts);
}

TEST(ScanStorage, TextsFreedAmongOthersLeaveTheRestFound) {
  size_t texts = ScanString::LiveCount();
  std::vector<ScanString> held(3000);
  for (size_t i = 0; i < held.size(); i++) held[i] = "text" + std::to_string(i * 7919 % 3001);
  for (size_t i = 0; i < held.size(); i += 2) held[i].clear();
  EXPECT_EQ(ScanString::LiveCount(), texts + 1500);
  std::vector<ScanString> again(held.size());
  for (size_t i = 1; i < held.size(); i += 2) {
    again[i] = "text" + std::to_string(i * 7919 % 3001);
    EXPECT_TRUE(again[i] == held[i]) << i;
  }
  EXPECT_EQ(ScanString::LiveCount(), texts + 1500);
  held.clear();
  again.clear();
  EXPECT_EQ(ScanString::LiveCount(), texts);
}

}  // namespace
