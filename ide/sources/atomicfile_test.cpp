// Tests of safe file replacement: a failed write keeps the old file and says why.
#include "atomicfile.h"
#include "testhost.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

size_t EntriesIn(const std::string& folder) {
  size_t count = 0;
  for (auto& entry : std::filesystem::directory_iterator(folder)) count += entry.exists();
  return count;
}

}  // namespace

TEST(ReplaceFileContents, ReplacesAndKeepsPermissions) {
  TempFolder folder;
  folder.Write("a.mw", "old");
  chmod(folder.Path("a.mw").c_str(), 0640);
  EXPECT_EQ(ReplaceFileContents(folder.Path("a.mw"), "new text"), "");
  EXPECT_EQ(folder.Read("a.mw"), "new text");
  struct stat info;
  stat(folder.Path("a.mw").c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(ReplaceFileContents, FullDiskKeepsTheOldFile) {
  TempFolder folder;
  folder.Write("a.mw", "old contents");
  std::string error;
  {
    FileSizeLimit limit(1024);
    error = ReplaceFileContents(folder.Path("a.mw"), std::string(4096, 'x'));
  }
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(folder.Read("a.mw"), "old contents");
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);  // no temporary file left behind
}

TEST(ReplaceFileContents, UnwritableFolderIsReported) {
  TempFolder folder;
  folder.Write("plain", "not a folder");
  EXPECT_NE(ReplaceFileContents(folder.Path("missing/a.mw"), "x"), "");
  EXPECT_NE(ReplaceFileContents(folder.Path("plain/a.mw"), "x"), "");
  std::filesystem::create_directory(folder.Path("locked"));
  folder.Write("locked/a.mw", "old");
  int status = RunWithReadOnlyFolder(folder.Path("locked"), [&] {
    return ReplaceFileContents(folder.Path("locked/a.mw"), "new") != "";
  });
  if (status == ReadOnlyFolderUnavailable) GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(folder.Read("locked/a.mw"), "old");
}
