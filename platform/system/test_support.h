// Shared by the tests: a scratch folder removed after each test, and free ports.
#pragma once

#include "platform/system/files.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pl {

class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = CreateTemporaryDirectory("platform-test-"); ASSERT_FALSE(folder_.empty()); }
  void TearDown() override { DeleteDirectory(folder_, true); }
  std::string Path(const std::string& name) const { return folder_ + name; }
  std::string folder_;   // ends with "/"
};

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
