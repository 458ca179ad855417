// Shared by the tests: a scratch folder removed after each test, and reserved ports.
#pragma once

#include "platform/system/files.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>

namespace pl {

class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = CreateTemporaryDirectory("platform-test-"); ASSERT_FALSE(folder_.empty()); }
  void TearDown() override { DeleteDirectory(folder_, true); }
  std::string Path(const std::string& name) const { return folder_ + name; }
  std::string folder_;   // ends with "/"
};

// The exit status of a child process that runs body (0 when it held, 1 when not).
inline int RunInChild(const std::function<bool()>& body) {
  pid_t child = fork();
  if (child == 0) _exit(body() ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs check in a child process as an ordinary user, so file permissions bind it: the
// superuser's child gives the folder and everything in it to "nobody" and becomes
// that user. Anyone else is an ordinary user already.
inline int RunAsOrdinaryUser(const std::string& folder, const std::function<bool()>& check) {
  return RunInChild([&] {
    constexpr uid_t Nobody = 65534;
    if (geteuid() == 0) {
      if (lchown(folder.c_str(), Nobody, Nobody) != 0) return false;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (lchown(entry.path().c_str(), Nobody, Nobody) != 0) return false;
      if (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0 || setresuid(Nobody, Nobody, Nobody) != 0)
        return false;
    }
    return check();
  });
}

// Mounts made after this are seen by this process alone: a private mount namespace,
// in a user namespace of its own for anyone but the superuser. False where neither
// can be had.
inline bool EnterPrivateMountNamespace() {
  uid_t uid = getuid();
  bool isolated = unshare(CLONE_NEWNS) == 0;
  if (!isolated && unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    isolated = true;
  }
  return isolated && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Runs check in a child process that sees a new file system of the given size mounted
// on folder, as a nearly full disk. 77 when no such mount can be made here.
inline int RunWithSmallDisk(const std::string& folder, size_t bytes, const std::function<bool()>& check) {
  return RunInChild([&] {
    std::string size = "size=" + std::to_string(bytes);
    if (!EnterPrivateMountNamespace() || mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0) _exit(77);
    return check();
  });
}

// Binds a loopback port (0: any free one); the socket, or -1 when the port is taken.
inline int BindLoopbackPort(int port) {
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return probe;
  close(probe);
  return -1;
}

// A loopback port (0: one the system chooses) that the system hands to no one for a
// minute, while a server that binds with SO_REUSEADDR, as mwmongoose does, still can;
// -1 when the port is in use or reserved. A port merely free when asked may go to
// another test's connection or server before this one's server binds it. Here a
// connection to it is closed from the port's side first, so the port waits out that
// close, and neither a bind to port 0 nor an outgoing connection is given such a port.
inline int ReserveLoopbackPort(int port) {
  int listener = BindLoopbackPort(port);   // exclusive: no reservation is taken twice
  if (listener < 0) return -1;
  int yes = 1;   // passed on to the waiting close, so the server's bind may share it
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  socklen_t size = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  int client = socket(AF_INET, SOCK_STREAM, 0);
  int accepted = -1;
  if (listen(listener, 1) == 0 && connect(client, reinterpret_cast<sockaddr*>(&address), size) == 0)
    accepted = accept(listener, nullptr, nullptr);
  if (accepted >= 0) close(accepted);
  close(client);
  close(listener);
  return accepted >= 0 ? ntohs(address.sin_port) : -1;
}

// A reserved loopback port for a test's server; -1 when none can be had.
inline int FreeLoopbackPort() {
  int port = -1;
  for (int attempt = 0; attempt < 100 && port < 0; attempt++) port = ReserveLoopbackPort(0);
  return port;
}

// The first of `count` consecutive reserved loopback ports; -1 when none can be had.
inline int FreeLoopbackPorts(int count) {
  for (int attempt = 0; attempt < 100; attempt++) {
    int base = FreeLoopbackPort();
    bool reserved = base > 0 && base + count - 1 <= 65535;
    for (int port = base + 1; reserved && port < base + count; port++) reserved = ReserveLoopbackPort(port) > 0;
    if (reserved) return base;
  }
  return -1;
}

}  // namespace pl
