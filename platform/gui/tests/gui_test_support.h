// Shared by the GUI tests: waiting for events with a deadline, and a screenshot
// check through ImageMagick.
#pragma once

#include "platform/gui/app.h"
#include "platform/gui/events.h"
#include "platform/gui/webview.h"
#include "platform/system/clock.h"

#include <gtest/gtest.h>
#include <cstdlib>

#include <functional>
#include <vector>

namespace pl::testing {

// Takes events until one matches or timeoutMs passes; the events seen are kept.
inline bool WaitFor(const std::function<bool(const Event&)>& matches, int timeoutMs = 5000,
                    std::vector<Event>* seen = nullptr) {
  int64_t deadline = ElapsedMilliseconds() + timeoutMs;
  while (ElapsedMilliseconds() < deadline) {
    Event event = WaitEvent(50);
    if (event.kind == EventKind::None) continue;
    if (seen) seen->push_back(event);
    if (matches(event)) return true;
  }
  return false;
}

// Runs the loop until the condition holds (checked after every iteration).
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
  int64_t deadline = ElapsedMilliseconds() + timeoutMs;
  while (!condition()) {
    if (ElapsedMilliseconds() >= deadline) return false;
    WaitEvent(20);
  }
  return true;
}

// Lets GTK lay out and draw for a while, discarding events.
inline void Settle(int milliseconds = 200) {
  int64_t deadline = ElapsedMilliseconds() + milliseconds;
  while (ElapsedMilliseconds() < deadline) WaitEvent(20);
}

inline void DrainEvents() {
  while (PollEvent().kind != EventKind::None) {
  }
}

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitGui()) << "no display";
    if (const char* home = std::getenv("MALLOWSCRIPT_HOME")) SetWebEngineFolder(std::string(home) + "compilers/");
    DrainEvents();
  }
};

}  // namespace pl::testing
