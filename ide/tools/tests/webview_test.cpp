// The web view tool under a display: a page served on loopback calls
// window.mallowDebug, and its debug texts reach the debug output window and
// its error the log; the web engine starts only with the first address.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "build/buildcore.h"
#include "debugger/debugger.h"
#include "platform/system/test_support.h"
#include "platform/gui/app.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/webview.h"
#include "platform/gui/windows.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "preferences.h"
#include "shell.h"
#include "testing/gui_test_support.h"
#include "sources/sources.h"
#include "tools/tools.h"

namespace {

// Drives the web view tool in one process, from tool registration to teardown, against a child web
// server that serves Page from a fresh home folder. The page's calls travel through the bound
// bridge into the debugger session and come out at two ends: the session's debug output lines and
// the log kept by LogHost. LogHost stands in for the IDE and offers one source, whose file name
// equals the one the page reports. Delivery needs the event loop, so results are polled with
// WaitUntil and not read right after a call.
struct LogHost : DebuggerHost {
  SourceFile main;
  std::vector<std::string> log;
  std::vector<SourceFile*> OpenSources() override { return {&main}; }
  SourceFile* ActiveSource() override { return &main; }
  void ShowLogLine(const std::string& line) override { log.push_back(line); }
  int SourceLineCount(SourceFile&) override { return 10; }
};

// Tests the condition before the clock, so one that already holds succeeds whatever the limit.
// Waiting for events between the tests gives the toolkit its turn to run what the condition
// depends on.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
  int64_t deadline = pl::ElapsedMilliseconds() + milliseconds;
  while (!condition()) {
    if (pl::ElapsedMilliseconds() > deadline) return false;
    pl::WaitEvent(20);
  }
  return true;
}

constexpr const char* Page = R"(<html><body><script>
if (window.mallowDebug) {
  window.mallowDebug({command: 0, filename: '/p/main.mw', sourcePath: '/p/', includes: []});
  window.mallowDebug({command: 5, text: 'first'});
  window.mallowDebug('not a message');
  for (var i = 0; i < 3; i++) window.mallowDebug({command: 5, text: 'line ' + i});
  window.mallowDebug({command: 8, lineId: 4, text: 'boom'});
}
</script></body></html>)";

TEST(WebViewTool, PageReportsThroughTheBridge) {
  std::string home = NewHomeFolder("webviewtool");  // before the toolkit starts: the web view's cache goes there
  ASSERT_TRUE(pl::InitGui());
  InstallationDirectory = std::getenv("MALLOWSCRIPT_HOME");
  static std::string english = "English", noFile;
  LoadLanguage({&english, &noFile, "", {}});
  Prefs = DefaultSettings();
  RegisterPanelTools();
  ConnectTools();
  // ConnectTools only wraps this service; the web view tool's Methods are filled when it is
  // called, so it has to run before Methods.Create below.
  CallService(Services.CreateSubsystemTables);
  PanelTool& tool = *FindPanelTool("WebView");
  LogHost host;
  host.main.FileName = "/p/main.mw";
  SetDebuggerHost(&host);

  std::string folder = home + "site";
  ASSERT_TRUE(pl::CreateDirectory(folder));
  ASSERT_TRUE(pl::WriteFileBytes(folder + "/main.html", Page));
  int port = pl::FreeLoopbackPort();
  pl::Process server;
  pl::ProcessOptions options;
  options.pipeOutput = true;
  ASSERT_TRUE(server.Start(InstallationDirectory + "compilers/mwmongoose",
                           {" -listening_ports 127.0.0.1:" + std::to_string(port) + " -document_root \"" + folder + "/\""}, options));
  std::string banner;
  // Holds the test until the server has written a line, so that the page is not requested from a
  // process still starting. Needs pipeOutput.
  ASSERT_EQ(server.ReadLine(banner, 10000), pl::ReadResult::Line);

  int window = pl::OpenWindow(-1, 20, 20, 700, 500, "WebView", pl::WindowTitleBar | pl::WindowResizable);
  // Marks the tool as living in its own window, as IsInOwnWindow reads it.
  tool.ToolWindowOpen = 1, tool.ToolWindow = window;
  tool.Methods.Create(tool);
  tool.Methods.Resize(tool, 700, 500);
  EXPECT_EQ(WebViewToolActive, 1);
  EXPECT_FALSE(pl::IsGadget(GADGET_WebView_WebView)) << "the web engine waits for the first address";

  // The session must exist before the page loads: the wait below dereferences WebViewDebugger at
  // once.
  CreateWebViewDebugger();
  std::string url = "http://127.0.0.1:" + std::to_string(port) + "/main.html?t=1";
  ShowUrlInWebViewTool(url);
  EXPECT_EQ(pl::GetGadgetText(GADGET_WebView_Url), url);
  // Four lines are 'first' and the three of the loop.
  ASSERT_TRUE(WaitUntil([&] { return DebugOutputLines(*WebViewDebugger).size() >= 4 && !host.log.empty(); }, 30000))
      << DebugOutputLines(*WebViewDebugger).size() << " lines";
  EXPECT_EQ(DebugOutputLines(*WebViewDebugger), (std::vector<std::string>{"first", "line 0", "line 1", "line 2"}));
  EXPECT_TRUE(pl::IsWindowVisible(WebViewDebugger->Windows[DebugOutputSlot]));
  ASSERT_EQ(host.log.size(), 2u);
  EXPECT_NE(host.log[0].find("[ERROR] main.mw (Line: 5)"), std::string::npos) << host.log[0];

  ShowUrlInWebViewTool("");
  EXPECT_EQ(pl::GetGadgetText(GADGET_WebView_Url), "");
  // The address field empties at once, but the blank page loads later, hence the wait.
  EXPECT_TRUE(WaitUntil([] { return pl::WebViewUrl(GADGET_WebView_WebView) == "about:blank"; }, 10000));
  // Destroy only resets the tool's state and the program's origin; its gadgets are left to
  // CloseWindow.
  tool.Methods.Destroy(tool);
  EXPECT_EQ(WebViewToolActive, 0);
  pl::CloseWindow(window);
  EndAllDebuggers();
  server.Kill();
}

}  // namespace
