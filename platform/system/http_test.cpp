// HTTP download against a local server on a free port.
#include "platform/system/http.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/system/environment.h"

namespace pl {
namespace {

// The same checks for the download in this process and for the one in the fetch program.
class Http : public testing::TestWithParam<bool> {
 protected:
  // The parameter picks the route: false downloads in this process, true through the fetch
  // program. Its path is joined by plain concatenation, with no separator added after the
  // variable's value.
  HttpResult Get(const std::string& url, const HttpOptions& options = {}) {
    if (!GetParam()) return HttpDownload(url, options);
    return HttpDownloadInChild(GetEnvironment("MALLOWSCRIPT_HOME") + "compilers/" + FetchProgramName, url, options);
  }
};

// Bool() yields false and true, so each test of the fixture runs once per route.
INSTANTIATE_TEST_SUITE_P(InProcessAndInChild, Http, testing::Bool());

TEST_P(Http, DownloadsFollowsRedirectsAndLimitsSize) {
  ASSERT_TRUE(IsHttpAvailable());
  httplib::Server server;
  server.Get("/feed", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<versions/>", "text/xml");
  });
  server.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("/feed");
  });
  // The length is given because a plain literal would end at the first NUL, after 10 bytes. The 18
  // bytes are the 17 written ones and the literal's own closing NUL.
  const std::string bytes("line\r\nnul \0 end\n\r", 18);
  server.Get("/bytes", [&](const httplib::Request&, httplib::Response& response) {
    response.set_content(bytes, "application/octet-stream");
  });
  server.Get("/big", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::string(5000, 'x'), "text/plain");
  });
  std::atomic<bool> answerNever{true};
  // Holds the request open until the flag is cleared, so only the client can end the transfer
  // early.
  server.Get("/never", [&](const httplib::Request&, httplib::Response& response) {
    while (answerNever) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    response.set_content("late", "text/plain");
  });
  // Binding before the thread starts gives the port number here; the loop below then waits until
  // the server is running.
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::string base = "http://127.0.0.1:" + std::to_string(port);

  HttpResult feed = Get(base + "/moved");
  EXPECT_TRUE(feed.ok) << feed.error;
  EXPECT_EQ(feed.body, "<versions/>");
  EXPECT_EQ(Get(base + "/bytes").body, bytes);   // line ends and NULs as they came
  HttpResult missing = Get(base + "/nothing");
  EXPECT_FALSE(missing.ok);
  // The status is still reported for a failed download, so a caller can tell a missing page from a
  // lost connection.
  EXPECT_EQ(missing.status, 404);
  HttpOptions small;
  small.maximumBytes = 1000;
  EXPECT_FALSE(Get(base + "/big", small).ok);
  EXPECT_FALSE(Get("file:///etc/passwd").ok);

  // A cancelled transfer ends soon although the server never answers.
  std::atomic<bool> cancel{false};
  HttpOptions cancellable;
  cancellable.cancel = &cancel;
  auto started = std::chrono::steady_clock::now();
  std::thread cancelling([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancel = true;
  });
  HttpResult cancelled = Get(base + "/never", cancellable);
  cancelling.join();
  EXPECT_FALSE(cancelled.ok);
  // Well under the default time-out of 30 seconds, so a transfer that ended by timing out instead
  // of by the flag would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  // Must come before the server is stopped and joined: the handler would otherwise keep looping
  // and the join would not return.
  answerNever = false;

  server.stop();
  serving.join();
}

}  // namespace
}  // namespace pl
