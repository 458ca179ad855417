// The purifier's intervals: normalising, slider positions and the saved text.
#include <gtest/gtest.h>

#include "debugger/purifiersettings.h"

namespace {

TEST(PurifierSettings, Intervals) {
  struct Row {
    int64_t interval;
    int position;
    int32_t stored;
  } rows[] = {{100, 6, 64}, {20000, 13, 8192}, {16384, 13, 8192}, {8192, 13, 8192}, {0, 14, 0},
              {-5, 14, 0},  {1, 0, 1},         {2, 1, 2},         {3, 1, 2},         {4095, 11, 2048}};
  for (const Row& row : rows) {
    EXPECT_EQ(PurifierIntervalToPosition(row.interval), row.position) << row.interval;
    EXPECT_EQ(NormalizedPurifierInterval(row.interval), row.stored) << row.interval;
  }
  EXPECT_EQ(PurifierPositionToInterval(14), 0);
  EXPECT_EQ(PurifierPositionToInterval(13), 8192);
}

TEST(PurifierSettings, SavedText) {
  EXPECT_EQ(PurifierSettingsText({1, 1, 64, 1}), "") << "the defaults are not saved";
  EXPECT_EQ(PurifierSettingsText({0, 2, 64, 8192}), "0,2,64,8192");
  struct Row {
    const char* text;
    bool isRead;
    PurifierIntervals intervals;
  } rows[] = {{" 16 ,\t4, 100 ,0", true, {16, 4, 64, 0}},
              {"1,2,3", false, {7, 7, 7, 7}},
              {"8,8,8,abc", true, {8, 8, 8, 0}},
              {"$10,%11,20000,-1", true, {16, 2, 8192, 0}},
              {"1,1,1,1,99", true, {1, 1, 1, 1}}};
  for (const Row& row : rows) {
    PurifierIntervals intervals = {7, 7, 7, 7};
    EXPECT_EQ(ReadPurifierSettingsText(row.text, intervals), row.isRead) << row.text;
    EXPECT_EQ(intervals, row.intervals) << row.text;
  }
}

}  // namespace
