// Private directories and files against the tricks another local user could play:
// links planted in their place, files handed to another owner, FIFOs, wide modes.
#include "platform/system/privatefiles.h"
#include "test_support.h"

#include <sys/stat.h>
#include <unistd.h>

namespace pl {
namespace {

using PrivateFilesTest = ScratchFolderTest;
constexpr uid_t OtherUser = 12345;   // CI runs as root, which may hand files to anyone

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST_F(PrivateFilesTest, DirectoryIsCreatedNarrowedOrRefused) {
  EXPECT_TRUE(EnsurePrivateDirectory(Path("run")));
  EXPECT_EQ(ModeOf(Path("run")), 0700u);
  ::chmod(Path("run").c_str(), 0777);
  EXPECT_TRUE(EnsurePrivateDirectory(Path("run")));
  EXPECT_EQ(ModeOf(Path("run")), 0700u);

  ASSERT_EQ(::symlink(Path("run").c_str(), Path("link").c_str()), 0);
  EXPECT_FALSE(EnsurePrivateDirectory(Path("link")));
  ASSERT_TRUE(WriteFileBytes(Path("file"), "x"));
  EXPECT_FALSE(EnsurePrivateDirectory(Path("file")));
  ASSERT_TRUE(CreateDirectory(Path("foreign")));
  if (::chown(Path("foreign").c_str(), OtherUser, OtherUser) != 0) GTEST_SKIP() << "needs root to hand a folder over";
  EXPECT_FALSE(EnsurePrivateDirectory(Path("foreign")));
}

TEST_F(PrivateFilesTest, ExclusiveCreationNeverReplacesOrFollows) {
  ASSERT_TRUE(CreateExclusiveFile(Path("marker"), "123"));
  EXPECT_EQ(ModeOf(Path("marker")), 0600u);
  EXPECT_FALSE(CreateExclusiveFile(Path("marker"), "456"));
  EXPECT_EQ(*ReadOwnFile(Path("marker")), "123");
  // A dangling link must not create the file it points to.
  ASSERT_EQ(::symlink(Path("victim").c_str(), Path("planted").c_str()), 0);
  EXPECT_FALSE(CreateExclusiveFile(Path("planted"), "x"));
  EXPECT_FALSE(FileExists(Path("victim")));
}

TEST_F(PrivateFilesTest, OnlyOwnPlainFilesAreRead) {
  ASSERT_TRUE(CreateExclusiveFile(Path("own"), std::string("a\0b", 3)));
  EXPECT_EQ(*ReadOwnFile(Path("own")), std::string("a\0b", 3));
  EXPECT_FALSE(ReadOwnFile(Path("own"), 2).has_value());   // larger than asked for
  EXPECT_FALSE(ReadOwnFile(Path("missing")).has_value());
  ASSERT_EQ(::symlink(Path("own").c_str(), Path("link").c_str()), 0);
  EXPECT_FALSE(ReadOwnFile(Path("link")).has_value());
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  EXPECT_FALSE(ReadOwnFile(Path("fifo")).has_value());      // and does not hang
  ASSERT_TRUE(CreateExclusiveFile(Path("foreign"), "1"));
  if (::chown(Path("foreign").c_str(), OtherUser, OtherUser) != 0) GTEST_SKIP() << "needs root to hand a file over";
  EXPECT_FALSE(ReadOwnFile(Path("foreign")).has_value());
}

}  // namespace
}  // namespace pl
