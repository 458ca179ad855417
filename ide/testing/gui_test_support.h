// What the IDE's C++ GUI test hosts share: a fresh home folder, running the IDE
// with a scenario, letting it handle its events for a while, waiting for a state
// while it does, and clicking with the real mouse.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dispatcher.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/windows.h"
#include "platform/system/clock.h"
#include "platform/system/environment.h"
#include "platform/system/process.h"
#include "services.h"
#include "shell.h"
#include "windownumbers.h"

// Folders removed when the test program ends, whether its tests passed or not
// (and whatever the IDE's helper processes wrote into them until then).
inline void RemoveWhenTheTestsEnd(const std::string& folder) {
  static std::vector<std::string> folders;
  if (folders.empty())
    std::atexit([] {
      for (const std::string& each : folders) {
        std::error_code ignored;
        std::filesystem::remove_all(each, ignored);
      }
    });
  folders.push_back(folder);
}

// A fresh folder <prefix>XXXXXX, made the home folder of the IDE under test; ends
// with "/". It goes when the test program ends, if the test has not removed it. It
// lies in the display runner's scratch folder, which goes only after the helper
// processes of the IDE (a web view's, which write its cache) have ended too; run
// without that runner, it lies in /tmp.
inline std::string NewHomeFolder(const std::string& prefix) {
  const char* scratch = std::getenv("MALLOW_TEST_SCRATCH");
  std::string pattern = std::string(scratch && *scratch ? scratch : "/tmp") + "/" + prefix + "XXXXXX";
  std::string folder = std::string(mkdtemp(pattern.data())) + "/";
  pl::SetEnvironment("HOME", folder);
  RemoveWhenTheTestsEnd(folder);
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

// A real key (an xdotool name such as "Escape") pressed in one of the IDE's windows,
// once the window manager has made that window the active one; false when it never
// became active.
inline bool PressKeyInWindow(int window, const std::string& key) {
  pl::SetActiveWindow(window);
  if (!WaitUntil([&] { return pl::GetActiveWindow() == window; }, 10000)) return false;
  std::string press = "xdotool key --clearmodifiers " + key;
  return std::system(press.c_str()) == 0;
}

// The colour (0xRRGGBB) the screen shows at x, y of a shown gadget, from a screenshot
// of the whole desktop written to the file given; -1 when the point is not on it.
inline int64_t ScreenColorInGadget(int gadget, int x, int y, const std::string& screenshot) {
  int left = 0, top = 0;
  if (!pl::GadgetDesktopPosition(gadget, left, top)) return -1;
  pl::RunAndWait("import", {"-window", "root", screenshot}, 10000, nullptr, {});
  int image = pl::LoadImage(-1, screenshot);
  if (image == -1) return -1;
  int64_t color = pl::GetImagePixel(image, left + x, top + y) & 0xFFFFFF;
  pl::FreeImage(image);
  return color;
}

// What is wrong with how the toolkit laid out these gadgets (the hidden ones
// left out) in an area of width x height: each one that reaches outside it and
// each two that overlap. Empty when nothing is.
inline std::vector<std::string> GadgetLayoutFaults(const std::vector<int>& gadgets, int width, int height) {
  struct Shown {
    int Gadget, X, Y, Width, Height;
  };
  std::vector<Shown> shown;
  std::vector<std::string> faults;
  for (int gadget : gadgets) {
    Shown r{gadget, 0, 0, 0, 0};
    if (pl::IsGadgetHidden(gadget)) continue;
    if (!pl::GadgetShownRect(gadget, r.X, r.Y, r.Width, r.Height)) {
      faults.push_back("gadget " + std::to_string(gadget) + " is not on the screen");
      continue;
    }
    shown.push_back(r);
  }
  auto describe = [](const Shown& r) {
    return "gadget " + std::to_string(r.Gadget) + " at " + std::to_string(r.X) + "," + std::to_string(r.Y) + " " +
           std::to_string(r.Width) + "x" + std::to_string(r.Height);
  };
  for (size_t i = 0; i < shown.size(); i++) {
    const Shown& a = shown[i];
    if (a.X < 0 || a.Y < 0 || a.X + a.Width > width || a.Y + a.Height > height)
      faults.push_back(describe(a) + " reaches outside " + std::to_string(width) + "x" + std::to_string(height));
    for (size_t j = i + 1; j < shown.size(); j++) {
      const Shown& b = shown[j];
      if (a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height)
        faults.push_back(describe(a) + " overlaps " + describe(b));
    }
  }
  return faults;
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
