/*
 * Paces event flushes during a long fill; Step tests the count first, so the clock is read only
 * past the next threshold.
 */
#include "fillprogress.h"

#include <utility>

FillProgress::FillProgress(int Total, std::function<int64_t()> Now)
    : Count(Total), Stride(Total / 100), Next(Total / 100), Clock(std::move(Now)) {
  Deadline = Clock() + QuietTime;
}

FillProgress::Action FillProgress::Step(int Done) {
  if (Done <= Next || (!Shown && Clock() <= Deadline)) return Action::None;
  Next += Stride;
  if (Shown || Done >= Count / 2) return Action::Flush;
  Shown = true;
  return Action::ShowBarAndFlush;
}
