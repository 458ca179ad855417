// Shared by the platform_system tests: a scratch folder removed after each test.
#pragma once

#include "platform/system/files.h"

#include <gtest/gtest.h>

namespace pl {

class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = CreateTemporaryDirectory("platform-test-"); ASSERT_FALSE(folder_.empty()); }
  void TearDown() override { DeleteDirectory(folder_, true); }
  std::string Path(const std::string& name) const { return folder_ + name; }
  std::string folder_;   // ends with "/"
};

}  // namespace pl
