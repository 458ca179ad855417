// griddemo: shows the demo grid and prints the grid events it queues.
#include "griddemo.h"

#include "platform/gui/events.h"

#include <cstdio>

int main() {
  GridDemo demo = OpenGridDemo(100, 100);
  // The grid stays null when either the window or its canvas could not be made.
  if (!demo.grid) {
    std::fprintf(stderr, "griddemo: no display\n");
    return 1;
  }
  for (;;) {
    pl::Event event = pl::WaitEvent();
    if (event.kind == pl::EventKind::CloseWindow && event.window == demo.window) break;
    // One window event may queue several grid events, so the queue is emptied each time; kind 0
    // ends it.
    while (int kind = GridNextEvent(demo.grid))
      std::printf("kind %d row %lld column %lld type %lld\n", kind, (long long)GridEventRow(demo.grid),
                  (long long)GridEventColumn(demo.grid), (long long)GridEventType(demo.grid));
  }
  CloseGridDemo(demo);
  return 0;
}
