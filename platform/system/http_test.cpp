// HTTP download against a local server on a free port.
#include "platform/system/http.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <atomic>
#include <chrono>
#include <thread>

namespace pl {
namespace {

TEST(Http, DownloadsFollowsRedirectsAndLimitsSize) {
  ASSERT_TRUE(IsHttpAvailable());
  httplib::Server server;
  server.Get("/feed", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<versions/>", "text/xml");
  });
  server.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("/feed");
  });
  server.Get("/big", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::string(5000, 'x'), "text/plain");
  });
  std::atomic<bool> answerNever{true};
  server.Get("/never", [&](const httplib::Request&, httplib::Response& response) {
    while (answerNever) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    response.set_content("late", "text/plain");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::string base = "http://127.0.0.1:" + std::to_string(port);

  HttpResult feed = HttpDownload(base + "/moved");
  EXPECT_TRUE(feed.ok) << feed.error;
  EXPECT_EQ(feed.body, "<versions/>");
  HttpResult missing = HttpDownload(base + "/nothing");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.status, 404);
  HttpOptions small;
  small.maximumBytes = 1000;
  EXPECT_FALSE(HttpDownload(base + "/big", small).ok);
  EXPECT_FALSE(HttpDownload("file:///etc/passwd").ok);

  // A cancelled transfer ends soon although the server never answers.
  std::atomic<bool> cancel{false};
  HttpOptions cancellable;
  cancellable.cancel = &cancel;
  auto started = std::chrono::steady_clock::now();
  std::thread cancelling([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancel = true;
  });
  HttpResult cancelled = HttpDownload(base + "/never", cancellable);
  cancelling.join();
  EXPECT_FALSE(cancelled.ok);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  answerNever = false;

  server.stop();
  serving.join();
}

}  // namespace
}  // namespace pl
