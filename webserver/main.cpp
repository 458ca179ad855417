// mwmongoose: the static file server the IDE runs a compiled program with. It
// serves the program's folder at "/" and the installation at "/mallowscript/",
// prints its start banner once it listens, then one log line per request.
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <httplib.h>

#include "fileresponse.h"
#include "options.h"
#include "requestlog.h"

namespace {

// The IDE waits for a first line that begins with this text.
constexpr const char *Banner = "Mongoose web server v.4.2 started";
constexpr size_t RequestThreads = 128;  // each open keep-alive connection holds one
constexpr size_t KeepAliveRequests = 10000;

// The library listens with a backlog of 5, which drops connections when a
// page opens many at once; listen() again on the bound socket widens it.
class StaticServer : public httplib::Server {
public:
  void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

int Fail(const std::string &message, int code) {
  std::fprintf(stderr, "mwmongoose: %s\n", message.c_str());
  return code;
}

// Exclusive bind: unlike the library's default, a second server on a port in
// use must fail instead of sharing it.
void SetListenSocketOptions(int sock) {
  int yes = 1;
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

// SIGTERM and SIGINT are taken by one thread that stops the server cleanly;
// SIGPIPE is ignored so a closed log pipe is only a failed write.
sigset_t BlockStopSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  return stop_signals;
}

void ConfigureServer(StaticServer &server, const ServedRoots &roots, RequestLog &log) {
  server.new_task_queue = [] { return new httplib::ThreadPool(RequestThreads); };
  server.set_socket_options(SetListenSocketOptions);
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(KeepAliveRequests);
  server.set_pre_routing_handler([&roots](const httplib::Request &req, httplib::Response &res) {
    AnswerRequest(roots, req, res);
    return httplib::Server::HandlerResponse::Handled;
  });
  server.set_logger([&log](const httplib::Request &req, const httplib::Response &res) {
    size_t bytes = res.content_provider_ ? res.content_length_ : res.body.size();
    log.Post(FormatRequestLine(req.remote_addr, req.method, req.path, res.status, bytes));
  });
}

std::string ListenText(const ServerOptions &options) {
  bool is_ipv6 = options.listen_host.find(':') != std::string::npos;
  std::string host = is_ipv6 ? "[" + options.listen_host + "]" : options.listen_host;
  return host + ":" + std::to_string(options.listen_port);
}

}  // namespace

int main(int argc, char **argv) {
  ServerOptions options;
  std::string error = ParseServerOptions({argv + 1, argv + argc}, options);
  if (!error.empty()) return Fail(error + "\n" + ServerUsage, 2);
  if (options.wants_help) return std::fputs(ServerUsage, stdout), 0;
  ServedRoots roots{CanonicalFolder(options.document_root), ""};
  if (roots.document_root.empty())
    return Fail("document root '" + options.document_root + "' is not a folder", 2);
  if (!options.mallowscript_root.empty()) {
    roots.runtime_root = CanonicalFolder(options.mallowscript_root);
    if (roots.runtime_root.empty())
      return Fail("installation folder '" + options.mallowscript_root + "' is not a folder", 2);
  }
  sigset_t stop_signals = BlockStopSignals();
  StaticServer server;
  RequestLog log(STDOUT_FILENO);
  ConfigureServer(server, roots, log);
  if (!server.bind_to_port(options.listen_host, options.listen_port)) {
    log.Shutdown();
    std::fflush(stderr);
    _exit(Fail("cannot listen on " + ListenText(options) +
                   " (address in use or not on this machine)", 1));
  }
  server.WidenBacklog();
  log.Post(std::string(Banner) + " on http://" + ListenText(options) + "/, serving " +
           roots.document_root);
  std::thread([&server, stop_signals] {
    int signal_number;
    sigwait(&stop_signals, &signal_number);
    server.stop();
  }).detach();
  bool listened = server.listen_after_bind();
  log.Shutdown();
  _exit(listened ? 0 : 1);
}
