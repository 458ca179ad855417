// Shared by the tests: a scratch folder removed after each test, and a free port.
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

// A loopback port nobody listens on at the moment of asking.
inline int FreeLoopbackPort() {
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
  close(probe);
  return ntohs(address.sin_port);
}

}  // namespace pl
