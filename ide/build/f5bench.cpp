// Driver of bench/f5_run_bench.py: the whole IDE with one program open; once the
// compiler is ready, Compile/Run is given as F5 gives it, ROUNDS times, and each round
// reports as one JSON line the milliseconds until the command returned (compiled, served,
// the browser started) and until the page had been fetched from its server in full.
// With "webview" the page goes to the web view tool instead, and each round reports
// the milliseconds until the web view had shown it (web engine started by the first).
// Usage: mwf5bench PROGRAM PORT ROUNDS [webview]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "build/compilecommands.h"
#include "commands.h"
#include "debugger/debugger.h"
#include "editor/editor.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/webview.h"
#include "platform/system/clock.h"
#include "preferences/preferences.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/sourcetabs.h"
#include "testing/gui_test_support.h"
#include "testing/ide_parts.h"
#include "tools/tools.h"

namespace {

// The whole answer of a GET on loopback; "" when the server cannot be reached.
std::string FetchPage(int port, const std::string& path) {
  int channel = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (connect(channel, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
    if (write(channel, request.data(), request.size()) == ssize_t(request.size())) {
      char buffer[65536];
      for (ssize_t got; (got = read(channel, buffer, sizeof buffer)) > 0;) answer.append(buffer, size_t(got));
    }
  }
  close(channel);
  return answer;
}

void WaitWhile(const std::function<bool()>& busy, int milliseconds) {
  for (int64_t until = pl::ElapsedMilliseconds() + milliseconds; busy() && pl::ElapsedMilliseconds() < until;) {
    FlushEvents();
    pl::WaitEvent(5);
  }
}

void RunRounds(int port, int rounds, bool inWebView) {
  WaitWhile([] { return !CompilerReady; }, 30000);
  if (!inWebView) WebViewToolActive = 0;  // the page goes to the browser, which is a program that does nothing
  Prefs.CompilerDefaults.WebBrowser = "/bin/true";
  Prefs.Global.AutoSave = 0;
  for (int round = 0; round < rounds; round++) {
    int64_t start = pl::ElapsedMilliseconds();
    HandleMainMenuCommand(52);
    int64_t commandDone = pl::ElapsedMilliseconds();
    if (inWebView) {
      auto shown = [] {
        std::string url = WebViewToolUrl();
        return !url.empty() && pl::WebViewUrl(GADGET_WebView_WebView) == url && !pl::WebViewIsLoading(GADGET_WebView_WebView);
      };
      WaitWhile([&] { return !shown(); }, 30000);
      std::printf("{\"command_ms\": %lld, \"shown_ms\": %lld, \"ok\": %s}\n", static_cast<long long>(commandDone - start),
                  static_cast<long long>(pl::ElapsedMilliseconds() - start), shown() ? "true" : "false");
      std::fflush(stdout);
      continue;
    }
    std::string page = ActiveSource ? paths::FilePart(ActiveSource->RunExecutable) : "";
    std::string answer = FetchPage(port, "/" + page);
    int64_t served = pl::ElapsedMilliseconds();
    bool ok = !page.empty() && answer.find(" 200 ") != std::string::npos && answer.find("<html>") != std::string::npos;
    std::printf("{\"command_ms\": %lld, \"served_ms\": %lld, \"ok\": %s}\n", static_cast<long long>(commandDone - start),
                static_cast<long long>(served - start), ok ? "true" : "false");
    std::fflush(stdout);
    FlushEvents();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) return 2;
  bool inWebView = argc == 5 && std::string(argv[4]) == "webview";
  std::string program = argv[1], prefs = std::string(argv[1]) + ".prefs";
  int port = std::atoi(argv[2]), rounds = std::atoi(argv[3]);
  ConnectIdeParts({ConnectCompileCommands});
  bool ran = RunIdeScenario({"-p", prefs, program}, [&] {
    Prefs.CompilerDefaults.WebServerPort = port;
    RunRounds(port, rounds, inWebView);
  });
  return ran ? 0 : 1;
}
