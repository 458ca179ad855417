// When a long fill of a debugger list flushes the events and shows its bar.
#include "debugger/fillprogress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Action = FillProgress::Action;

// The actions of the entries 1 to Total when the clock passes 750 ms after entry Late.
std::vector<Action> Actions(int total, int late) {
  int64_t now = 0;
  FillProgress progress(total, [&] { return now; });
  std::vector<Action> actions;
  for (int done = 1; done <= total; done++) {
    if (done == late + 1) now = 751;
    actions.push_back(progress.Step(done));
  }
  return actions;
}

int Count(const std::vector<Action>& actions, Action action) { return int(std::count(actions.begin(), actions.end(), action)); }

TEST(FillProgress, QuietForTheFirst750Milliseconds) {
  EXPECT_EQ(Count(Actions(1000, 1000), Action::None), 1000);
}

TEST(FillProgress, ABarWhenLessThanHalfIsDoneThenAFlushPerHundredth) {
  std::vector<Action> actions = Actions(1000, 200);
  EXPECT_EQ(actions[200], Action::ShowBarAndFlush);
  EXPECT_EQ(Count(actions, Action::ShowBarAndFlush), 1);
  EXPECT_EQ(Count(actions, Action::Flush), 98) << "catching up with the entries done, then every tenth";
  EXPECT_EQ(Count(std::vector<Action>(actions.begin() + 900, actions.begin() + 910), Action::Flush), 1);
}

TEST(FillProgress, NoBarPastHalfWay) {
  std::vector<Action> actions = Actions(1000, 600);
  EXPECT_EQ(Count(actions, Action::ShowBarAndFlush), 0);
  EXPECT_EQ(actions[600], Action::Flush);
}

TEST(FillProgress, FewEntriesFlushEachOneLate) {
  std::vector<Action> actions = Actions(50, 10);
  EXPECT_EQ(actions[10], Action::ShowBarAndFlush);
  EXPECT_EQ(Count(actions, Action::Flush), 39);
}

}  // namespace
