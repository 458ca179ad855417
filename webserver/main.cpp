// mwmongoose: the static file server the IDE runs a compiled program with. It
// serves the program's folder at "/" and the installation at "/mallowscript/",
// prints its start banner once it listens, then one log line per request.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include "fileresponse.h"
#include "hostguard.h"
#include "httpserver.h"
#include "options.h"
#include "requestlog.h"

namespace {

// The IDE waits for a first line that begins with this text.
constexpr const char *Banner = "Mongoose web server v.4.2 started";
// The process the server ends with, by its id; the IDE sets it.
constexpr const char *ParentVariable = "MWMONGOOSE_PARENT_PID";

int Fail(const std::string &message, int code) {
  std::fprintf(stderr, "mwmongoose: %s\n", message.c_str());
  return code;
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

// A server the IDE started ends with the IDE however that ends (killed, or by the
// out-of-memory killer), rather than go on serving the program's folder, sources
// included, and holding its port. The IDE names itself in the environment: a
// parent that ended before the watch was set shows as another parent, and then
// the server does not start. Run by hand, without that name, it runs on its own.
bool WatchParent() {
  const char *named = std::getenv(ParentVariable);
  if (!named) return true;
  char *end = nullptr;
  long parent = std::strtol(named, &end, 10);
  if (end == named || *end != '\0') return false;
  prctl(PR_SET_PDEATHSIG, SIGTERM);   // taken by the thread that stops the server
  return getppid() == parent;
}

// Requests that name another host are refused before any file is looked at.
void Answer(const ServerOptions &options, const ServedRoots &roots, const HttpRequest &req,
            HttpResponse &res) {
  if (!req.HasHeader("Host")) {
    if (req.minor_version == 1) return res.SetText(400, "Bad Request");
  } else if (!IsOwnHost(req.Header("Host"), options.listen_host, options.listen_port)) {
    return res.SetText(421, "Misdirected Request");
  }
  AnswerRequest(roots, req, res);
}

// Each connection takes a descriptor: the soft limit is raised to the hard one.
void AllowManyConnections() {
  rlimit files;
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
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
  OpenServedFolders(roots);
  sigset_t stop_signals = BlockStopSignals();
  if (!WatchParent()) return Fail(std::string("the process named by ") + ParentVariable + " is not this one's parent", 1);
  AllowManyConnections();
  RequestLog log(STDOUT_FILENO);
  HttpServer server(
      [&](const HttpRequest &req, HttpResponse &res) { Answer(options, roots, req, res); },
      [](std::string &lines, const std::string &client, const HttpRequest &req, int status, size_t bytes) {
        AppendRequestLine(lines, client, req.method, req.path, status, bytes);
      },
      [&log](std::string_view lines) { log.PostLines(lines); });
  if (!server.Listen(options.listen_host, options.listen_port)) {
    log.Shutdown();
    std::fflush(stderr);
    _exit(Fail("cannot listen on " + ListenText(options) + " (address in use or not on this machine)", 1));
  }
  log.Post(std::string(Banner) + " on http://" + ListenText(options) + "/, serving " + roots.document_root);
  std::thread([&server, stop_signals] {
    int signal_number;
    sigwait(&stop_signals, &signal_number);
    server.Stop();
  }).detach();
  server.Run();
  log.Shutdown();
  _exit(0);
}
