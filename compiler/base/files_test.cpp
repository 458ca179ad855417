// Path rules, the include registry and tool runs.
#include "base/errors.h"
#include "base/files.h"
#include "base/process.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <unistd.h>

// A fresh folder under /tmp, removed with all it holds when the test ends.
struct ScratchFolder {
  std::string Path;
  ScratchFolder() {
    char name[] = "/tmp/mwfilesXXXXXX";
    if (mkdtemp(name)) Path = name;
  }
  ~ScratchFolder() {
    if (Path.empty()) return;
    AppTempDirectory = Path + "/";
    DeleteAppTempDirectory();
  }
};

TEST(Files, PathRules) {
  IncludeDirectory = "/home/u";
  EXPECT_EQ(JoinPath("src", "a.mw"), "/home/u/src/a.mw");
  EXPECT_EQ(JoinPath("src", "/x/a.mw"), "/x/a.mw");
  EXPECT_EQ(JoinPath("", "a.mw"), "/home/u/a.mw");
  EXPECT_EQ(JoinPath("", ""), "");
  EXPECT_EQ(PathPart("a.mw"), "");
  EXPECT_EQ(PathPart("/p/a.mw"), "/p/");
  EXPECT_EQ(FilePart("/p/a.mw"), "a.mw");
  EXPECT_EQ(RemoveExtension("out/app.apk"), "out/app");
  IncludeDirectory.clear();
}

TEST(Files, IncludeRegistryKnowsFilesByIdentity) {
  char folder[] = "/tmp/mwfilesXXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  std::string dir = folder;
  ASSERT_TRUE(WriteWholeFile(dir + "/a.mwi", "x"));
  ResetIncludedFiles();
  EXPECT_EQ(MarkFileIncluded(dir + "/a.mwi"), IncludeMark::Added);
  EXPECT_EQ(MarkFileIncluded(dir + "/./a.mwi"), IncludeMark::AlreadyIncluded);
  EXPECT_FALSE(CopyFile(dir + "/a.mwi", dir + "/./a.mwi"));   // never onto itself
  ASSERT_TRUE(WriteWholeFile(dir + "/empty.css", ""));
  EXPECT_TRUE(CopyFile(dir + "/empty.css", dir + "/copy.css"));   // an empty file copies too
  EXPECT_EQ(MarkFileIncluded(dir + "/none.mwi"), IncludeMark::Missing);
  EXPECT_EQ(CompileError.Code, 91);
  ClearPendingError();
  AppTempDirectory = dir + "/";
  DeleteAppTempDirectory();
  EXPECT_FALSE(DirectoryExists(dir));
}

// A folder copied into one of its own subfolders leaves that subfolder out
// instead of copying it into itself again and again; so do links to parents.
TEST(Files, CopyIntoOwnSubfolderSkipsTheDestination) {
  ScratchFolder scratch;
  ASSERT_FALSE(scratch.Path.empty());
  std::string dir = scratch.Path;
  ASSERT_TRUE(MakeFolders(dir + "/res/out/web"));
  ASSERT_TRUE(WriteWholeFile(dir + "/res/a.png", "a"));
  ASSERT_TRUE(WriteWholeFile(dir + "/res/out/b.png", "b"));
  EXPECT_TRUE(CopyDirectory(dir + "/res", dir + "/res/out/web/", "*", CopyRecursive));
  EXPECT_TRUE(FileExists(dir + "/res/out/web/a.png"));
  EXPECT_TRUE(FileExists(dir + "/res/out/web/out/b.png"));
  EXPECT_FALSE(DirectoryExists(dir + "/res/out/web/out/web"));
  // A link back to a parent is left out too.
  ASSERT_EQ(symlink("..", (dir + "/res/out/up").c_str()), 0);
  EXPECT_TRUE(CopyDirectory(dir + "/res", dir + "/copy", "*", CopyRecursive));
  EXPECT_TRUE(FileExists(dir + "/copy/out/b.png"));
  EXPECT_FALSE(DirectoryExists(dir + "/copy/out/up"));
}

// A file written over holds just the new text, whatever the old one's length; a
// device, which cannot be replaced, is written to all the same.
TEST(Files, WritingOverAFileLeavesJustTheNewText) {
  ScratchFolder scratch;
  ASSERT_FALSE(scratch.Path.empty());
  std::string dir = scratch.Path, text;
  ASSERT_TRUE(WriteWholeFile(dir + "/a.js", std::string(100000, 'x')));
  ASSERT_TRUE(WriteWholeFile(dir + "/a.js", "short"));
  ASSERT_TRUE(ReadWholeFile(dir + "/a.js", text));
  EXPECT_EQ(text, "short");
  ASSERT_TRUE(WriteWholeFile(dir + "/a.js", "longer"));
  ASSERT_TRUE(ReadWholeFile(dir + "/a.js", text));
  EXPECT_EQ(text, "longer");
  auto entries = [&] {
    return std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator());
  };
  EXPECT_EQ(entries(), 1);   // the old file is gone, not left under the temporary name
  ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0700), 0);
  EXPECT_FALSE(WriteWholeFile(dir + "/folder", "x"));   // a folder is never swapped for a file
  EXPECT_TRUE(DirectoryExists(dir + "/folder"));
  EXPECT_EQ(entries(), 2);
  EXPECT_TRUE(WriteWholeFile("/dev/null", "x"));
  EXPECT_FALSE(WriteWholeFile(dir + "/none/a.js", "x"));
}

// A write that fails part-way (here past a file size limit) is reported and
// leaves the old text whole, with no temporary file beside it.
TEST(Files, AFailedWriteLeavesTheOldText) {
  ScratchFolder scratch;
  ASSERT_FALSE(scratch.Path.empty());
  std::string dir = scratch.Path, text;
  ASSERT_TRUE(WriteWholeFile(dir + "/a.js", std::string(200000, 'o')));
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = 100000;
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  bool written = WriteWholeFile(dir + "/a.js", std::string(150000, 'n'));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  ASSERT_TRUE(ReadWholeFile(dir + "/a.js", text));
  EXPECT_EQ(text, std::string(200000, 'o'));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST(Process, OutputOfBothStreamsAndPartialLines) {
  std::string output;
  std::vector<std::string> lines;
  EXPECT_FALSE(RunTool({"sh", "-c", "echo one; echo two >&2; printf tail; exit 3"}, &output,
                       [&](const std::string& line) { lines.push_back(line); }));
  EXPECT_EQ(output, "one\ntwo\ntail");
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(RunTool({"true"}, &output));
  EXPECT_FALSE(RunTool({"/no/such/program"}, &output));
  EXPECT_NE(FindProgram("sh"), "");
}
