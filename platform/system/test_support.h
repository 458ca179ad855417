// Shared by the tests: a scratch folder removed after each test, and free ports.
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

// A loopback port nobody listens on at the moment of asking.
inline int FreeLoopbackPort() {
  int probe = BindLoopbackPort(0);
  sockaddr_in address{};
  socklen_t size = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
  close(probe);
  return ntohs(address.sin_port);
}

// The first of `count` consecutive loopback ports that are all free at the
// moment of asking: the port after a free one may be another socket's (an
// outgoing connection's, or one waiting out its close).
inline int FreeLoopbackPorts(int count) {
  for (int attempt = 0;; attempt++) {
    int base = FreeLoopbackPort();
    bool free = base + count - 1 <= 65535;
    for (int port = base + 1; free && port < base + count; port++) {
      int probe = BindLoopbackPort(port);
      free = probe >= 0;
      if (free) close(probe);
    }
    if (free || attempt == 100) return base;
  }
}

}  // namespace pl
