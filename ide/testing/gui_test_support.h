// What the IDE's C++ GUI test hosts share: a fresh home folder, running the IDE
// with a scenario, letting it handle its events for a while, waiting for a state
// while it does, and clicking with the real mouse.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "dispatcher.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/system/clock.h"
#include "platform/system/environment.h"
#include "services.h"
#include "shell.h"
#include "windownumbers.h"

// A fresh folder /tmp/<prefix>XXXXXX, made the home folder of the IDE under test;
// ends with "/".
inline std::string NewHomeFolder(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "XXXXXX";
  std::string folder = std::string(mkdtemp(pattern.data())) + "/";
  pl::SetEnvironment("HOME", folder);
  return folder;
}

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

// A real click with the mouse at a point of the desktop, made in the background
// so that the IDE goes on meanwhile; true when it was started.
inline bool ClickDesktopPoint(int x, int y) {
  std::string click = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.2 click 1 &";
  return std::system(click.c_str()) == 0;
}

// The same at the middle of a shown gadget; false also when it is not on the desktop.
inline bool ClickGadgetMiddle(int gadget) {
  int x = 0, y = 0;
  if (!pl::GadgetDesktopPosition(gadget, x, y)) return false;
  return ClickDesktopPoint(x + pl::GadgetWidth(gadget) / 2, y + pl::GadgetHeight(gadget) / 2);
}

// Runs the IDE with these arguments; once its loop first waits for an event, the
// scenario runs and the main window is then closed. True when the scenario ran and
// the IDE ended normally.
inline bool RunIdeScenario(const std::vector<std::string>& arguments, const std::function<void()>& scenario) {
  bool ran = false;
  auto nextEvent = Services.NextEvent;
  Services.NextEvent = [&](bool wait) -> WindowEvent {
    if (wait && !ran) {
      ran = true;
      scenario();
      pl::Event close;
      close.kind = pl::EventKind::CloseWindow;
      close.window = WINDOW_Main;
      pl::PostEvent(close);
    }
    return nextEvent(wait);
  };
  int status = RunIDE(arguments);
  Services.NextEvent = nextEvent;
  return ran && status == 0;
}
