// The auto-hide rule of the tools panel: when the mouse far from an expanded
// panel starts the hide time, when the panel collapses, when it comes back.
#include <gtest/gtest.h>

#include "tools/tools.h"

namespace {

TEST(AutoHide, DistanceDelayAndTrigger) {
  struct Row {
    const char* name;
    bool expanded;
    int distance;
    int64_t now, hideTime;
    int delay;
    bool collapse, expand;
    int64_t newHideTime;
  } rows[] = {
      {"41 pixels beyond the edge starts the hide time", true, 261, 1000, 0, 500, false, false, 1500},
      {"40 pixels does not", true, 260, 1000, 0, 500, false, false, 0},
      {"the time has not passed", true, 400, 1400, 1500, 500, false, false, 1500},
      {"the time has passed", true, 400, 1500, 1500, 500, true, false, 0},
      {"back over the panel keeps a pending time", true, 100, 1600, 1500, 500, false, false, 1500},
      {"near the strip of a collapsed panel", false, 23, 2000, 0, 500, false, true, 0},
      {"at the strip's width", false, 24, 2000, 0, 500, false, false, 0},
      {"a negative delay counts as none", true, 400, 1000, 0, -30, false, false, 1000},
  };
  for (const Row& row : rows) {
    AutoHideDecision decision = DecideAutoHide(row.expanded, row.distance, 220, 24, row.now, row.hideTime, row.delay);
    EXPECT_EQ(decision.Collapse, row.collapse) << row.name;
    EXPECT_EQ(decision.Expand, row.expand) << row.name;
    EXPECT_EQ(decision.HideTime, row.newHideTime) << row.name;
  }
}

}  // namespace
