// Cursor and order behaviour of the compiler containers.
#include "base/containers.h"
#include <gtest/gtest.h>
#include <string>

TEST(CompilerList, CursorRules) {
  CompilerList<int> list;
  list.Add()->Value = 1;
  list.Add()->Value = 2;
  list.Reset();
  list.Add()->Value = 0;   // no cursor: the head, not the end
  EXPECT_EQ(list.First()->Value, 0);
  list.Reset();
  list.Next();
  list.Delete();           // deleting the first node clears the cursor
  EXPECT_EQ(list.Current(), nullptr);
  EXPECT_EQ(list.Next()->Value, 1);
  EXPECT_EQ(list.Next()->Value, 2);
  EXPECT_EQ(list.Next(), nullptr);
  EXPECT_EQ(list.Current()->Value, 2);   // stays on the last node
  list.Reset();
  list.Next();
  EXPECT_EQ(list.Previous(), nullptr);
  EXPECT_EQ(list.Current(), nullptr);
}

TEST(NameMap, HashOrderAndCase) {
  NameMap<int> map;
  map.Add("b")->Value = 2;
  map.Add("a")->Value = 1;
  map.Add("A")->Value = 3;
  EXPECT_EQ(NameHash("a"), 97u);
  EXPECT_EQ(map.Find("a")->Value, 3);       // newest of the same bucket first
  EXPECT_EQ(map.FindExact("a")->Value, 1);
  std::string order;
  map.Reset();
  while (auto* r = map.Next()) order += r->Name;
  EXPECT_EQ(order, "Aab");
  map.Reset();
  while (auto* r = map.Next())
    if (r->Value == 1) map.DeleteCurrent();
  EXPECT_EQ(map.Count(), 2);
  EXPECT_EQ(map.Find("a")->Value, 3);
  EXPECT_EQ(map.FindExact("a"), nullptr);
}

TEST(MemoryPool, LargeRequestsTakeTheirOwnBlock) {
  MemoryPool pool;
  pool.Alloc(65537);
  EXPECT_EQ(pool.BlockCount(), 2u);
  pool.Alloc(8);
  EXPECT_EQ(pool.BlockCount(), 3u);
  EXPECT_STREQ(pool.StrNDup("abcdef", 3), "abc");
}
