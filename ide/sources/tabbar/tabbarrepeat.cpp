// The auto-repeat thread: while a bar's arrow (or a dragged tab) is held it posts
// ScrollStep events to that bar, the first after 250 ms and then one every
// 150 ms. It touches no GUI: it only posts, and the GUI thread applies each step.
// Started once at start-up; stopped and joined at shutdown.
#include <chrono>
#include <condition_variable>
#include <thread>

#include "tabbar_private.h"

namespace {

using std::chrono::milliseconds;

std::thread repeatThread;
std::mutex stopMutex;                 // guards isStopping for the waits
std::condition_variable stopSignal;
bool isStopping = false;

// Waits, or returns false at once when the thread is asked to stop.
bool Pause(milliseconds duration) {
  std::unique_lock lock(stopMutex);
  return !stopSignal.wait_for(lock, duration, [] { return isStopping; });
}

void RepeatLoop(TabBarStepPoster post) {
  TabBarGlobalsRecord& g = TabBarGlobals;
  while (true) {
    if (!g.HeldBar.load()) {
      if (!Pause(milliseconds(50))) return;
      continue;
    }
    if (!Pause(milliseconds(250))) return;
    while (true) {
      {
        // Under the mutex, so a release that clears HeldBar is never followed by a step.
        std::lock_guard lock(g.RepeatMutex);
        TabBar* bar = g.HeldBar.load();
        if (!bar) break;
        post(bar->Window, bar->Gadget, g.HeldDirection.load());
      }
      if (!Pause(milliseconds(150))) return;
    }
  }
}

}  // namespace

void TabBarStartAutoRepeatWith(TabBarStepPoster poster) {
  if (repeatThread.joinable()) return;
  {
    std::lock_guard lock(stopMutex);
    isStopping = false;
  }
  repeatThread = std::thread(RepeatLoop, std::move(poster));
}

void TabBarStartAutoRepeat() {
  TabBarStartAutoRepeatWith([](int64_t window, int64_t gadget, int64_t direction) {
    BarHost().PostEvent(window, gadget, TabBarEvent::ScrollStep, direction);
  });
}

void TabBarStopAutoRepeat() {
  if (!repeatThread.joinable()) return;
  {
    std::lock_guard lock(stopMutex);
    isStopping = true;
  }
  stopSignal.notify_all();
  repeatThread.join();
}

namespace {

// A program that ends without its shutdown (a console build, an early exit) still
// joins the thread before the globals it reads are gone.
struct JoinAtExit {
  ~JoinAtExit() { TabBarStopAutoRepeat(); }
} joinAtExit;

}  // namespace
