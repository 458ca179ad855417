// What the IDE's C++ GUI test hosts share: letting the IDE handle its events for a
// while, and waiting for a state while it does.
#pragma once
#include <cstdint>
#include <functional>

#include "dispatcher.h"
#include "platform/gui/events.h"
#include "platform/system/clock.h"

// Lets GTK and the IDE's dispatcher handle everything that comes for a while.
inline void Settle(int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 10) {
    FlushEvents();
    pl::WaitForEvents(10);
  }
}

// True once the condition holds, false when it still doesn't after the time given.
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 10000) {
  int64_t deadline = pl::ElapsedMilliseconds() + milliseconds;
  while (!condition()) {
    if (pl::ElapsedMilliseconds() > deadline) return false;
    FlushEvents();
    pl::WaitForEvents(20);
  }
  return true;
}
