// The web servers of compiled programs, with the installation's mwmongoose: one server per
// folder on loopback, the refused addresses, the failure that names the port really
// asked for, the bounded banner wait, the drained request log and the end of every server.
#include "build/buildcore.h"
#include "platform/system/test_support.h"
#include "build/webservers.h"
#include "platform/system/files.h"
#include "platform/system/process.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A new network namespace starts with its loopback down.
bool BringUpLoopback() {
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  ifreq request{};
  std::strcpy(request.ifr_name, "lo");
  bool up = ioctl(s, SIOCGIFFLAGS, &request) == 0;
  request.ifr_flags |= IFF_UP;
  up = up && ioctl(s, SIOCSIFFLAGS, &request) == 0;
  close(s);
  return up;
}

// Whether state came true within the seconds, looked at every 10 ms: deadlines far
// beyond what a quiet machine needs, so a busy one never fails a test.
bool WaitFor(const std::function<bool()>& state, int seconds = 60) {
  for (int look = 0; look < seconds * 100; ++look) {
    if (state()) return true;
    usleep(10000);
  }
  return state();
}

// One HTTP GET on loopback; the status line, or "" when nothing answered.
std::string Get(int port, const std::string& path) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    std::string request =
        "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nConnection: close\r\n\r\n";
    if (write(s, request.data(), request.size()) == ssize_t(request.size())) {
      char buffer[4096];
      for (ssize_t n; (n = read(s, buffer, sizeof buffer)) > 0;) answer.append(buffer, size_t(n));
    }
  }
  close(s);
  return answer.substr(0, answer.find("\r\n"));
}

// Runs check in namespaces of its own (CLONE_NEWPID, CLONE_NEWNET), as the first process
// of a new pid namespace, where process ids are handed out in order and can be chosen,
// and with a network of its own, where every port is free and loopback is up; returns
// what it reports, or "unavailable" when no such namespaces can be made.
std::string RunInOwnNamespaces(int namespaces, const std::function<std::string()>& check) {
  int report[2];
  if (pipe(report) != 0) return "unavailable";
  pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    uid_t uid = getuid();
    bool isolated = unshare(namespaces) == 0;
    if (!isolated && unshare(CLONE_NEWUSER | namespaces) == 0) {
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      isolated = true;
    }
    pid_t first = isolated ? fork() : -1;
    if (first == 0) {
      std::string text = (namespaces & CLONE_NEWNET) && !BringUpLoopback() ? "unavailable" : check();
      ssize_t written = write(report[1], text.data(), text.size());
      _exit(written == ssize_t(text.size()) ? 0 : 1);
    }
    if (first < 0) {
      ssize_t written = write(report[1], "unavailable", 11);
      _exit(written == 11 ? 0 : 1);
    }
    waitpid(first, nullptr, 0);
    _exit(0);
  }
  close(report[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(report[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return text;
}

class WebServers : public testing::Test {
 protected:
  void SetUp() override {
    settings.Program = std::string(std::getenv("MALLOWSCRIPT_HOME")) + "compilers/mwmongoose";
    settings.InstallationDirectory = std::getenv("MALLOWSCRIPT_HOME");
    settings.BasePort = pl::FreeLoopbackPorts(2);  // the second folder takes the next port
    Build.ShowMessage = [this](const std::string& title, const std::string& text) {
      messages.push_back(title + ": " + text);
    };
    first = pl::CreateTemporaryDirectory("webservers-");
    second = pl::CreateTemporaryDirectory("webservers-");
    std::ofstream(first + "page.html") << "<html>first</html>";
  }
  void TearDown() override {
    StopWebServers();
    Build.ShowMessage = nullptr;
    pl::DeleteDirectory(first, true);
    pl::DeleteDirectory(second, true);
  }

  WebServerSettings settings;
  std::vector<std::string> messages;
  std::string first, second;
};

// A crash's signal handler kills the servers too, so their ports are free for the next IDE.
TEST_F(WebServers, ACrashKillsEveryServer) {
  ASSERT_FALSE(ServeFolder(first, "", settings).empty());
  ASSERT_FALSE(ServeFolder(second, "", settings).empty());
  KillWebServersAtCrash();
  for (int port : {settings.BasePort, settings.BasePort + 1}) {
    // The kill is sent; the port closes once the process is gone.
    EXPECT_TRUE(WaitFor([port] { return Get(port, "/page.html").empty(); })) << port;
  }
}

// A server that ends by itself is reaped and its id leaves the crash list before that,
// so a process given the same id later is killed neither by a crash nor by the IDE's end.
TEST_F(WebServers, AnEndedServersIdReusedLaterIsNotKilled) {
  settings.Program = first + "short-server";
  std::ofstream(settings.Program) << "#!/bin/sh\necho 'Mongoose web server v.4.2 started'\n";
  chmod(settings.Program.c_str(), 0700);
  std::string report = RunInOwnNamespaces(CLONE_NEWPID, [this]() -> std::string {
    if (ServeFolder(first, "", settings).empty()) return "the server did not start";
    pid_t server = 0;   // the only child so far: the namespace's second process
    for (pid_t pid = 2; pid < 10 && !server; ++pid)
      if (kill(pid, 0) == 0) server = pid;
    if (!server) return "no server process";
    if (!WaitFor([server] { return kill(server, 0) != 0 && errno == ESRCH; }))
      return "the ended server was not reaped";
    std::ofstream("/proc/sys/kernel/ns_last_pid") << server - 1;
    pl::Process standIn;
    if (!standIn.Start("sleep", {"60"})) return "no stand-in";
    if (standIn.Pid() != server) return "the stand-in took id " + std::to_string(standIn.Pid());
    KillWebServersAtCrash();
    StopWebServers();
    standIn.Kill(SIGTERM);
    standIn.Wait();
    return standIn.ExitCode() == 128 + SIGTERM ? "ok" : "the stand-in was killed";
  });
  if (report == "unavailable") GTEST_SKIP() << "no pid namespace can be made here";
  EXPECT_EQ(report, "ok");
}

TEST_F(WebServers, OneServerPerFolderOnConsecutivePortsEndedWithTheIDE) {
  std::string base = "127.0.0.1:" + std::to_string(settings.BasePort);
  EXPECT_EQ(ServeFolder(first, "", settings), base);
  EXPECT_EQ(ServeFolder(first, "", settings), base);
  std::string next = "127.0.0.1:" + std::to_string(settings.BasePort + 1);
  EXPECT_EQ(ServeFolder(second, "", settings), next);
  EXPECT_EQ(Get(settings.BasePort, "/page.html"), "HTTP/1.1 200 OK");
  EXPECT_TRUE(messages.empty());
  StopWebServers();
  EXPECT_EQ(Get(settings.BasePort, "/page.html"), "");
  EXPECT_EQ(Get(settings.BasePort + 1, "/page.html"), "");
}

// The port after 65535 is one a server can listen on. These two ports are asked for by
// number, so the test has a network of its own, where no other test holds them.
TEST_F(WebServers, PortsPastTheLastGoOnFromTheFirstUnreserved) {
  settings.BasePort = 65535;
  std::ofstream(second + "page.html") << "<html>second</html>";
  std::string report = RunInOwnNamespaces(CLONE_NEWNET, [this]() -> std::string {
    std::string served = ServeFolder(first, "", settings);
    served += " " + ServeFolder(second, "", settings);
    served += " " + Get(1024, "/page.html");
    StopWebServers();
    return messages.empty() ? served : messages.front();
  });
  if (report == "unavailable") GTEST_SKIP() << "no network namespace can be made here";
  EXPECT_EQ(report, "127.0.0.1:65535 127.0.0.1:1024 HTTP/1.1 200 OK");
}

// A folder whose server has ended gets a live one at its next run, not the dead address.
TEST_F(WebServers, AFolderWhoseServerEndedIsServedAgain) {
  std::string base = "127.0.0.1:" + std::to_string(settings.BasePort);
  ASSERT_EQ(ServeFolder(first, "", settings), base);
  KillWebServersAtCrash();  // the server ends; the IDE goes on
  std::string again;
  WaitFor([&] { return (again = ServeFolder(first, "", settings)) != base; });
  EXPECT_EQ(again, "127.0.0.1:" + std::to_string(settings.BasePort + 1));
  EXPECT_EQ(Get(settings.BasePort + 1, "/page.html"), "HTTP/1.1 200 OK");
  EXPECT_TRUE(messages.empty());
}

// A server whose log outgrows the pipe goes on only while the IDE reads the log.
TEST_F(WebServers, AServerLogLongerThanThePipeIsReadToItsEnd) {
  settings.Program = first + "chatty-server";
  std::ofstream(settings.Program) << "#!/bin/sh\necho 'Mongoose web server v.4.2 started'\n"
                                     "head -c 1000000 /dev/zero | tr '\\0' x\necho\ntouch \"$0.done\"\nexec sleep 60\n";
  chmod(settings.Program.c_str(), 0700);
  ASSERT_FALSE(ServeFolder(first, "", settings).empty());
  EXPECT_TRUE(WaitFor([this] { return pl::FileExists(settings.Program + ".done"); }));
}

TEST_F(WebServers, AddressesOfASourceMustBeLoopback) {
  int port = pl::FreeLoopbackPort();
  struct Case {
    std::string Address, Message;
  } cases[] = {
      {"127.0.0.1", "Error: Invalid server address (127.0.0.1). It should be specified as 'address:port'"},
      {"192.168.1.20:80", "Error: Invalid server address (192.168.1.20:80). A source can only name an address of "
                          "this machine's loopback, such as 127.0.0.1:8080."},
      {"example.com:80", "Error: Invalid server address (example.com:80). A source can only name an address of "
                         "this machine's loopback, such as 127.0.0.1:8080."},
  };
  for (const Case& c : cases) {
    messages.clear();
    EXPECT_EQ(ServeFolder(first, c.Address, settings), "") << c.Address;
    EXPECT_EQ(messages, std::vector<std::string>{c.Message});
  }
  messages.clear();
  std::string local = "localhost:" + std::to_string(port);
  EXPECT_EQ(ServeFolder(first, local, settings), local);
  EXPECT_EQ(Get(port, "/page.html"), "HTTP/1.1 200 OK");
  EXPECT_EQ(ServeFolder(second, local, settings), "");
  EXPECT_EQ(messages, std::vector<std::string>{"Error: Invalid server address (" + local +
                                               "). This adress is already in use in another mallowscript source."});
}

// An address the user typed in the compiler options window may name another address of
// this machine (here every interface); the same text from a file is refused.
TEST_F(WebServers, AnAddressTypedByTheUserMayLeaveLoopback) {
  std::string everywhere = "0.0.0.0:" + std::to_string(pl::FreeLoopbackPort());
  EXPECT_EQ(ServeFolder(first, everywhere, settings), "");
  ASSERT_EQ(messages.size(), 1u);
  messages.clear();
  EXPECT_EQ(ServeFolder(first, everywhere, settings, true), everywhere);
  EXPECT_EQ(messages, std::vector<std::string>{});
  EXPECT_EQ(Get(std::stoi(everywhere.substr(8)), "/page.html"), "HTTP/1.1 200 OK");
}

TEST_F(WebServers, ABusyPortIsNamedAndTheFolderStaysUnserved) {
  int busy = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(busy, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  listen(busy, 1);
  socklen_t length = sizeof address;
  getsockname(busy, reinterpret_cast<sockaddr*>(&address), &length);
  std::string port = std::to_string(ntohs(address.sin_port));
  std::string requested = "localhost:" + port;
  EXPECT_EQ(ServeFolder(first, requested, settings), "");
  EXPECT_EQ(messages, std::vector<std::string>{"Error: Can't start mongoose on address " + requested +
                                               " (may be the port '" + port + "' is in use)"});
  messages.clear();
  EXPECT_EQ(ServeFolder(first, "", settings), "127.0.0.1:" + std::to_string(settings.BasePort));
  EXPECT_TRUE(messages.empty());
  close(busy);
}

TEST_F(WebServers, AServerWithoutItsBannerIsEndedAfterTheWait) {
  settings.Program = first + "silent-server";
  std::ofstream(settings.Program) << "#!/bin/sh\nexec sleep 60\n";
  chmod(settings.Program.c_str(), 0700);
  EXPECT_EQ(ServeFolder(first, "", settings), "");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Error: Can't start mongoose on address 127.0.0.1:", 0), 0u);
}

TEST(ProgramAddress, PageFileAndTime) {
  EXPECT_EQ(ProgramAddress("127.0.0.1:19080", "/run/x/Mallowscript_Compilation0.html", 1766131200),
            "http://127.0.0.1:19080/Mallowscript_Compilation0.html?t=1766131200");
}

}  // namespace
