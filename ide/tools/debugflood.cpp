// Driver of bench/debug_output_bench.py: shows a page in the web view tool (its
// web engine started before) and reports, as one JSON line, the milliseconds from
// the address being loaded to
// the debug output window holding the expected number of lines, and the longest
// stall of the event loop (between two ticks of a 10 ms window timer) while the
// lines arrived.
// Usage: mwdebugflood URL LINES
#include <cstdio>
#include <cstdlib>
#include <string>

#include "build/buildcore.h"
#include "debugger/debugger.h"
#include "platform/gui/app.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "platform/system/clock.h"
#include "preferences.h"
#include "shell.h"
#include "tools/tools.h"

int main(int argc, char** argv) {
  if (argc != 3 || !pl::InitGui()) return 2;
  if (const char* home = std::getenv("MALLOWSCRIPT_HOME")) InstallationDirectory = home;
  std::string url = argv[1];
  int expected = std::atoi(argv[2]);
  static std::string english = "English", noFile;
  LoadLanguage({&english, &noFile, "", {}});
  Prefs = DefaultSettings();
  RegisterPanelTools();
  ConnectTools();
  CallService(Services.CreateSubsystemTables);
  PanelTool& tool = *FindPanelTool("WebView");
  int window = pl::OpenWindow(-1, 0, 0, 900, 600, "Flood", pl::WindowTitleBar | pl::WindowResizable);
  tool.ToolWindowOpen = 1, tool.ToolWindow = window;
  tool.Methods.Create(tool);
  tool.Methods.Resize(tool, 900, 600);
  CreateWebViewDebugger();
  pl::AddWindowTimer(window, 1, 10);

  // The web engine starts with the first address: the empty page, so that its start is not timed.
  ShowUrlInWebViewTool("");
  for (int64_t until = pl::ElapsedMilliseconds() + 3000; pl::ElapsedMilliseconds() < until;) pl::WaitEvent(20);
  int64_t start = pl::ElapsedMilliseconds(), lastTick = start, firstLine = 0, longestStall = 0;
  ShowUrlInWebViewTool(url);
  int lines = 0;
  while (lines < expected && pl::ElapsedMilliseconds() - start < 600000) {
    pl::Event event = pl::WaitEvent(50);
    int64_t now = pl::ElapsedMilliseconds();
    if (event.kind == pl::EventKind::Timer) {
      if (firstLine) longestStall = std::max(longestStall, now - lastTick);
      lastTick = now;
    }
    lines = WebViewDebugger->Windows[DebugOutputSlot] ? pl::CountGadgetItems(WebViewDebugger->DebugOutputGadget) : 0;
    if (lines && !firstLine) firstLine = now;
  }
  std::printf("{\"lines\": %d, \"ms\": %lld, \"stall_ms\": %lld}\n", lines, static_cast<long long>(pl::ElapsedMilliseconds() - start),
              static_cast<long long>(longestStall));
  return lines >= expected ? 0 : 1;
}
