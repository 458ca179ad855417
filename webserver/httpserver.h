// The network side of the web server: one listening socket shared by a worker
// thread per core, each waiting on its own epoll set of connections. A
// connection holds no thread while it waits, so slow or idle clients never
// delay another; deadlines and limits bound what any one client can hold.
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "httprequest.h"
#include "httpresponse.h"

struct ServerLimits {
  int head_seconds = 10;          // the whole request head must arrive within this
  int idle_seconds = 30;          // a kept-alive connection waiting for its next request
  int send_stall_seconds = 30;    // an answer that makes no progress for this long
  int max_connections = 10000;    // beyond this, new connections are closed at once
};

using RequestHandler = std::function<void(const HttpRequest &, HttpResponse &)>;
// Called once an answer is out, to append its log line to the lines given: client
// address, request, status, body bytes.
using RequestLogger =
    std::function<void(std::string &, const std::string &, const HttpRequest &, int, size_t)>;
// Takes the log lines of the answers a worker sent in one wake-up, so the log is
// handed over once per wake-up rather than once per request.
using LogSink = std::function<void(std::string_view)>;

class HttpServer {
public:
  HttpServer(RequestHandler handler, RequestLogger logger, LogSink log_sink, ServerLimits limits = {});
  ~HttpServer();
  // Binds exclusively (a port in use fails) and listens; false when it can't.
  bool Listen(const std::string &host, int port);
  // Serves until Stop; returns once every worker has ended.
  void Run();
  // From any thread, a signal handler's thread included.
  void Stop();

private:
  void WorkerLoop();

  RequestHandler handler_;
  RequestLogger logger_;
  LogSink log_sink_;
  ServerLimits limits_;
  int listen_fd_ = -1;
  int stop_fd_ = -1;                       // an eventfd every worker watches
  std::atomic<int> connection_count_{0};   // over all workers
};
