// Files, listings, patterns and path helpers.
#include "platform/system/files.h"
#include "test_support.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace pl {
namespace {

using FilesTest = ScratchFolderTest;

TEST_F(FilesTest, WriteReadSizeRenameDelete) {
  std::string file = Path("a.txt");
  EXPECT_EQ(FileSize(file), FileMissing);
  EXPECT_FALSE(ReadFileBytes(file).has_value());
  ASSERT_TRUE(WriteFileBytes(file, std::string("x\0y", 3)));
  EXPECT_EQ(*ReadFileBytes(file), std::string("x\0y", 3));
  EXPECT_EQ(FileSize(file), 3);
  EXPECT_EQ(FileSize(folder_), FileIsDirectory);
  EXPECT_GT(FileDate(file), 0);
  ASSERT_TRUE(AppendFileBytes(file, "z"));
  EXPECT_EQ(FileSize(file), 4);
  ASSERT_TRUE(CopyFile(file, Path("b.txt")));
  ASSERT_TRUE(RenameFile(file, Path("c.txt")));
  EXPECT_FALSE(FileExists(file));
  EXPECT_TRUE(DeleteFile(Path("c.txt")));
  EXPECT_EQ(*ReadFileBytes(Path("b.txt")), std::string("x\0yz", 4));
}

// A device or a FIFO would be read forever or wait for a writer.
TEST_F(FilesTest, ReadsOnlyRegularFilesWithinTheLimit) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  ASSERT_TRUE(CreateDirectory(Path("dir")));
  ASSERT_TRUE(WriteFileBytes(Path("ten"), "0123456789"));
  ASSERT_EQ(::symlink(Path("ten").c_str(), Path("link").c_str()), 0);
  EXPECT_FALSE(ReadFileBytes("/dev/zero").has_value());
  EXPECT_FALSE(ReadFileBytes(Path("fifo")).has_value());
  EXPECT_FALSE(ReadFileBytes(Path("dir")).has_value());
  EXPECT_FALSE(ReadFileBytes(Path("ten"), 9).has_value());
  EXPECT_EQ(ReadFileBytes(Path("ten"), 10), "0123456789");
  EXPECT_EQ(ReadFileBytes(Path("link")), "0123456789");
}

TEST_F(FilesTest, FailedWriteLeavesTargetAndNoTemporaryFile) {
  EXPECT_FALSE(WriteFileBytes(Path("missing/folder/file"), "data"));
  ASSERT_TRUE(WriteFileBytes(Path("keep"), "old"));
  ASSERT_TRUE(CreateDirectory(Path("dir")));
  EXPECT_FALSE(WriteFileBytes(Path("dir"), "cannot replace a folder"));
  EXPECT_EQ(*ReadFileBytes(Path("keep")), "old");
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : ListDirectory(folder_)) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"dir", "keep"}));
}

// A file kept elsewhere and linked in (a shared folder, a settings repository): the
// write goes to the file the link leads to, and the link stays.
TEST_F(FilesTest, WriteThroughALinkReplacesItsTarget) {
  ASSERT_TRUE(CreateDirectory(Path("real")));
  ASSERT_TRUE(WriteFileBytes(Path("real/target"), "old"));
  ASSERT_EQ(::symlink("real/target", Path("link").c_str()), 0);
  ASSERT_EQ(::symlink("link", Path("link-to-link").c_str()), 0);
  ASSERT_TRUE(WriteFileBytes(Path("link"), "new"));
  ASSERT_TRUE(WriteFileBytes(Path("link-to-link"), "newer"));
  struct stat info;
  ASSERT_EQ(::lstat(Path("link").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(ReadFileBytes(Path("real/target")), "newer");
  std::vector<std::string> names;
  for (const std::string& folder : {folder_, Path("real")})
    for (const DirectoryEntry& entry : ListDirectory(folder)) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"link", "link-to-link", "real", "target"})) << "no temporary file left";
}

TEST_F(FilesTest, WriteSetsPermissionsAndNamesTheFailedStep) {
  mode_t previousMask = ::umask(027);
  bool written = WriteFileBytes(Path("new"), "1");
  ::umask(previousMask);
  ASSERT_TRUE(written);
  struct stat info;
  ASSERT_EQ(::stat(Path("new").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);   // as a plain create under that umask
  ::chmod(Path("new").c_str(), 0600);
  ASSERT_TRUE(WriteFileBytes(Path("new"), "2"));
  ASSERT_EQ(::stat(Path("new").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);   // a replaced file keeps its own

  std::string error;
  EXPECT_FALSE(WriteFileBytes(Path("missing/file"), "x", &error));
  EXPECT_EQ(error.rfind("cannot create a file beside " + Path("missing/file") + ": ", 0), 0u) << error;
  ASSERT_TRUE(CreateDirectory(Path("dir")));
  EXPECT_FALSE(WriteFileBytes(Path("dir"), "x", &error));
  EXPECT_EQ(error.rfind("cannot replace " + Path("dir") + ": ", 0), 0u) << error;
}

TEST_F(FilesTest, ListingWithPatternsAndKinds) {
  ASSERT_TRUE(CreateDirectories(Path("sub/deeper")));
  for (const char* name : {"main.mw", "lib.mwi", "notes.txt", "x.MW"}) WriteFileBytes(Path(name), "1");
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : ListDirectory(folder_, "*.mw;*.mwi")) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"lib.mwi", "main.mw"}));
  std::vector<DirectoryEntry> all = ListDirectory(folder_);
  ASSERT_EQ(all.size(), 5u);
  EXPECT_TRUE(all[3].isDirectory);   // "sub"
  EXPECT_EQ(all[3].size, 0);
  EXPECT_EQ(all[4].size, 1);
  EXPECT_TRUE(ListDirectory(Path("nothing-here")).empty());
  EXPECT_TRUE(DeleteDirectory(Path("sub"), true));
}

// Links inside the folder go with it; the folders and files they point to stay.
TEST_F(FilesTest, DeletingAFolderRemovesItsLinksNotWhatTheyPointTo) {
  ASSERT_TRUE(CreateDirectories(Path("outside/kept")));
  ASSERT_TRUE(WriteFileBytes(Path("outside/kept/file"), "1"));
  ASSERT_TRUE(WriteFileBytes(Path("outside/file"), "1"));
  ASSERT_TRUE(CreateDirectories(Path("gone/sub")));
  ASSERT_EQ(::symlink(Path("outside").c_str(), Path("gone/folder-link").c_str()), 0);
  ASSERT_EQ(::symlink(Path("outside/file").c_str(), Path("gone/sub/file-link").c_str()), 0);
  ASSERT_EQ(::symlink(Path("missing").c_str(), Path("gone/dangling").c_str()), 0);
  EXPECT_TRUE(DeleteDirectory(Path("gone"), true));
  EXPECT_FALSE(FileExists(Path("gone")));
  EXPECT_EQ(ReadFileBytes(Path("outside/kept/file")), "1");
  EXPECT_EQ(ReadFileBytes(Path("outside/file")), "1");
}

TEST(FilePatterns, Wildcards) {
  struct Row { const char* name; const char* pattern; bool caseSensitive; bool matches; };
  const Row rows[] = {
      {"main.mw", "*.mw", true, true},    {"main.mw", "*.MW", true, false},
      {"main.mw", "*.MW", false, true},   {"main.mw", "m??n.*", true, true},
      {"main.mw", "m?n.*", true, false},  {"a.b.c", "*.c", true, true},
      {"abc", "a*b*c*", true, true},      {"abc", "", true, true},
      {"x", "*.txt;x", true, true},       {"aXbXc", "a*c", true, true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(MatchesPattern(row.name, row.pattern, row.caseSensitive), row.matches)
        << row.name << " ~ " << row.pattern;
  }
}

TEST(PathParts, SplitAndJoin) {
  EXPECT_EQ(GetPathPart("/a/b/c.mw"), "/a/b/");
  EXPECT_EQ(GetFilePart("/a/b/c.mw"), "c.mw");
  EXPECT_EQ(GetExtensionPart("/a/b/c.tar.gz"), "gz");
  EXPECT_EQ(GetExtensionPart("/a/b.d/.hidden"), "");
  EXPECT_EQ(GetExtensionPart("noext"), "");
  EXPECT_EQ(RemoveExtension("/a/b/c.mw"), "/a/b/c");
  EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
}

}  // namespace
}  // namespace pl
