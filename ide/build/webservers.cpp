// The web servers of compiled programs: the map of served folders to server addresses,
// the start of mwmongoose with its banner read in bounded time, the drain of its output
// and the end of every server with the IDE.
#include "build/webservers.h"

#include "build/buildcore.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "platform/system/process.h"

#include <arpa/inet.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct WebServer {
  pl::Process Process;
  std::thread Drain;
  std::mutex Reap;      // the drain's reap of a server that ended against the IDE's kill
  int CrashSlot = -1;   // its place in CrashServerPids, -1 when it has none
  bool Reaped = false;  // set by the drain, under Reap
  std::string DocumentRoot, Address;
};

std::map<std::string, std::string> WebServerMap;  // document root -> "address:port"
std::vector<std::unique_ptr<WebServer>> WebServerList;
int32_t WebServersStarted = 0;
// The servers' process ids as a signal handler may read them: appended only,
// each slot written before the count that makes it visible. A server's slot is
// zeroed before its ended process is reaped, so a reused id is never killed.
constexpr int MaxCrashServers = 256;
std::atomic<int> CrashServerPids[MaxCrashServers];
std::atomic<int> CrashServerCount{0};

// The slot given to pid, -1 when the list is full.
int NoteCrashServer(int pid) {
  int slot = CrashServerCount.load();
  if (slot >= MaxCrashServers) return -1;
  CrashServerPids[slot].store(pid);
  CrashServerCount.store(slot + 1);
  return slot;
}

// The drain thread: reads the server's log to its end, then waits for the server
// to end without reaping it, drops its id from the crash list and only then reaps.
void DrainServer(WebServer* server) {
  std::string line;
  while (server->Process.ReadLine(line, -1) != pl::ReadResult::Closed) {
  }
  siginfo_t info{};
  while (waitid(P_PID, id_t(server->Process.Pid()), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  std::lock_guard lock(server->Reap);
  if (server->CrashSlot >= 0) CrashServerPids[server->CrashSlot].store(0);
  server->Reaped = true;
  server->Process.Wait();
}

// Under the lock an unreaped server is still this process's child, so its end can
// be seen at once, before the drain has read the last of its log.
bool HasEnded(WebServer& server) {
  std::lock_guard lock(server.Reap);
  if (server.Reaped) return true;
  siginfo_t info{};
  return waitid(P_PID, id_t(server.Process.Pid()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}

// A folder whose server has ended is served by none: its next run starts another.
void ForgetEndedServers() {
  for (auto& server : WebServerList) {
    auto found = WebServerMap.find(server->DocumentRoot);
    if (found != WebServerMap.end() && found->second == server->Address && HasEnded(*server)) WebServerMap.erase(found);
  }
}

void ShowError(const std::string& text) {
  if (Build.ShowMessage) Build.ShowMessage("Error", text);
}

bool IsLoopbackIPv4(const std::string& host) {
  in_addr address{};
  return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

// The address the server listens on for an address a source's settings give: the host
// must be this machine's loopback ("localhost" listens on 127.0.0.1) unless the user typed
// it. "" when refused, after the message.
std::string ListenAddressFor(const std::string& address, bool addressFromUser) {
  size_t colon = address.find(':');
  if (colon == std::string::npos) {
    ShowError("Invalid server address (" + address + "). It should be specified as 'address:port'");
    return "";
  }
  std::string host = address.substr(0, colon);
  std::string port = address.substr(colon + 1);
  if (port.find(':') != std::string::npos) port.erase(port.find(':'));
  if (host == "localhost") host = "127.0.0.1";
  if (!addressFromUser && !IsLoopbackIPv4(host)) {
    ShowError("Invalid server address (" + address +
              "). A source can only name an address of this machine's loopback, such as 127.0.0.1:8080.");
    return "";
  }
  return port.empty() ? host : host + ":" + port;
}

std::string PortOf(const std::string& listenAddress) {
  size_t colon = listenAddress.rfind(':');
  return colon == std::string::npos ? "" : listenAddress.substr(colon + 1);
}

// Starts a server; false when it could not run or did not print its banner in time.
bool StartServer(const std::string& address, const std::string& listenAddress, const std::string& documentRoot,
                 const WebServerSettings& settings) {
  auto server = std::make_unique<WebServer>();
  server->DocumentRoot = documentRoot;
  server->Address = address;
  pl::ProcessOptions options;
  options.pipeOutput = true;
  if (!settings.LibraryPath.empty()) {
    std::string inherited = pl::GetEnvironment("LD_LIBRARY_PATH");
    options.setEnvironment["LD_LIBRARY_PATH"] = settings.LibraryPath + (inherited.empty() ? "" : ":" + inherited);
  }
  // The server ends when the thread that started it ends, however the IDE ends: this
  // is the GUI thread, which lives as long as the IDE.
  options.setEnvironment["MWMONGOOSE_PARENT_PID"] = std::to_string(getpid());
  std::vector<std::string> arguments{"-listening_ports", listenAddress, "-document_root", documentRoot,
                                     "-mallowscript_root", settings.InstallationDirectory};
  if (!server->Process.Start(settings.Program, arguments, options)) return false;
  std::string banner;
  if (server->Process.ReadLine(banner, WebServerBannerTimeout) != pl::ReadResult::Line ||
      banner.compare(0, std::string_view(WebServerBanner).size(), WebServerBanner) != 0)
    return false;  // the record's end kills the process
  server->CrashSlot = NoteCrashServer(server->Process.Pid());
  server->Drain = std::thread(DrainServer, server.get());
  WebServerList.push_back(std::move(server));
  return true;
}

// The port of the next server on the default address. Past 65535 the ports go on
// from 1024, the first one a program without special rights may listen on.
int64_t NextDefaultPort(int32_t basePort) {
  int64_t port = int64_t(basePort) + WebServersStarted;
  return port <= 65535 ? port : 1024 + (port - 65536) % (65536 - 1024);
}

}  // namespace

std::string ServeFolder(const std::string& documentRoot, const std::string& requestedAddress,
                        const WebServerSettings& settings, bool addressFromUser) {
  ForgetEndedServers();
  auto found = WebServerMap.find(documentRoot);
  std::string known = found == WebServerMap.end() ? "" : found->second;
  if (!known.empty() && (requestedAddress.empty() || requestedAddress == known)) return known;
  std::string address = requestedAddress, listenAddress;
  if (address.empty()) {
    address = listenAddress = "127.0.0.1:" + std::to_string(NextDefaultPort(settings.BasePort));
  } else {
    listenAddress = ListenAddressFor(address, addressFromUser);
    if (listenAddress.empty()) return "";
    for (const auto& [folder, used] : WebServerMap) {
      if (used == address) {
        ShowError("Invalid server address (" + address +
                  "). This adress is already in use in another mallowscript source.");
        return "";
      }
    }
  }
  if (!StartServer(address, listenAddress, documentRoot, settings)) {
    ShowError("Can't start mongoose on address " + address + " (may be the port '" + PortOf(listenAddress) +
              "' is in use)");
    return "";
  }
  WebServersStarted++;
  WebServerMap[documentRoot] = address;
  return address;
}

std::string ProgramAddress(const std::string& serverAddress, const std::string& page, int64_t seconds) {
  return "http://" + serverAddress + "/" + pl::GetFilePart(page) + "?t=" + std::to_string(seconds);
}

void KillWebServersAtCrash() {
  for (int i = 0; i < CrashServerCount.load(); ++i)
    if (int pid = CrashServerPids[i].load(); pid > 0) kill(pid, SIGKILL);
}

void StopWebServers() {
  CrashServerCount.store(0);
  for (auto& server : WebServerList) {
    std::lock_guard lock(server->Reap);
    server->Process.Kill();  // nothing when the drain has reaped it
  }
  for (auto& server : WebServerList) {
    if (server->Drain.joinable()) server->Drain.join();
  }
  WebServerList.clear();
  WebServerMap.clear();
  WebServersStarted = 0;
}
