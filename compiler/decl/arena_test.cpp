// The record arena: records keep their address and value while chunks are
// added, and a cleared arena takes new records.
#include "decl/arena.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Named {
  std::string Name;
};

TEST(RecordArena, RecordsKeepTheirAddressThroughManyChunks) {
  RecordArena<Named> arena;
  std::vector<Named*> kept;
  // With 64 records to a chunk, 1000 records fill 15 chunks and put 40 in a sixteenth; the
  // pointers are read only after the last one is added, so a moved record would show.
  for (int i = 0; i < 1000; ++i) kept.push_back(arena.Keep({"a name longer than sixteen characters " + std::to_string(i)}));
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(kept[i]->Name, "a name longer than sixteen characters " + std::to_string(i));
}

TEST(RecordArena, RecordsMadeInPlaceStartEmptyAndKeepTheirAddress) {
  RecordArena<Named> arena;
  std::vector<Named*> made;
  for (int i = 0; i < 200; ++i) {
    made.push_back(arena.Make());
    // Checked before the name is written, as Make must hand out a default-constructed record.
    EXPECT_TRUE(made.back()->Name.empty());
    made.back()->Name = "made " + std::to_string(i);
  }
  for (int i = 0; i < 200; ++i) EXPECT_EQ(made[i]->Name, "made " + std::to_string(i));
}

TEST(RecordArena, ClearedArenaTakesNewRecords) {
  RecordArena<Named> arena;
  // 200 records take four chunks (3 * 64 + 8), so Clear has chunks to drop as well as a first one
  // to empty.
  for (int i = 0; i < 200; ++i) arena.Keep({"old"});
  arena.Clear();
  Named* first = arena.Keep({"new"});
  Named* second = arena.Keep({"newer"});
  // Read after the second Keep, which must leave the first record in place.
  EXPECT_EQ(first->Name, "new");
  EXPECT_EQ(second->Name, "newer");
}

}  // namespace
