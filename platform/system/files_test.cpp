// Files, listings, patterns and path helpers.
#include "platform/system/files.h"
#include "test_support.h"

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : ListDirectory(folder)) names.push_back(entry.name);
  return names;
}

// A read-only file is not replaced however open its folder; the superuser writes it as
// a plain open would let it, and the owner and the mode stay.
TEST_F(FilesTest, ReadOnlyFileIsRefusedToAUserAndKeepsOwnerAndModeForTheSuperuser) {
  ASSERT_TRUE(WriteFileBytes(Path("protected"), "old"));
  ASSERT_EQ(::chmod(Path("protected").c_str(), 0444), 0);
  EXPECT_EQ(RunAsOrdinaryUser(folder_, [&] {
              std::string error;
              return !WriteFileBytes(Path("protected"), "new", &error) &&
                     error.rfind("cannot open for writing " + Path("protected") + ": ", 0) == 0 &&
                     ReadFileBytes(Path("protected")) == "old" && Names(folder_) == std::vector<std::string>{"protected"};
            }), 0);
  if (::geteuid() != 0) return;
  ASSERT_EQ(::chown(Path("protected").c_str(), 65534, 65534), 0);
  ASSERT_TRUE(WriteFileBytes(Path("protected"), "by root"));
  struct stat info;
  ASSERT_EQ(::stat(Path("protected").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  EXPECT_EQ(ReadFileBytes(Path("protected")), "by root");
}

// Another name of the file sees the new text; so does a file in a folder where nothing
// can be created. Neither leaves a kept text behind once written.
TEST_F(FilesTest, HardLinkedFileAndFileInAReadOnlyFolderAreWrittenInPlace) {
  SetKeptTextFolder(Path("kept/"));
  ASSERT_TRUE(WriteFileBytes(Path("name"), "old"));
  ASSERT_EQ(::link(Path("name").c_str(), Path("other name").c_str()), 0);
  ASSERT_TRUE(WriteFileBytes(Path("name"), "new text"));
  EXPECT_EQ(ReadFileBytes(Path("other name")), "new text");
  EXPECT_TRUE(Names(Path("kept")).empty());

  ASSERT_TRUE(CreateDirectory(Path("locked")));
  ASSERT_TRUE(WriteFileBytes(Path("locked/file"), "old text, longer than the new"));
  EXPECT_EQ(RunAsOrdinaryUser(folder_, [&] {
              ::chmod(Path("locked").c_str(), 0555);
              std::string error;
              bool written = WriteFileBytes(Path("locked/file"), "new", &error);
              ::chmod(Path("locked").c_str(), 0755);
              if (!written) ADD_FAILURE() << error;
              return written && ReadFileBytes(Path("locked/file")) == "new" && Names(Path("kept")).empty();
            }), 0);
  SetKeptTextFolder("");
}

// A kill at the first write past a file-size limit, during the temporary file's write:
// the target keeps its old text, and the cut text is no leftover to offer, since
// opening it would lose the rest of the file. It is known by the fixed prefix, and
// the next whole write of the file removes it.
TEST_F(FilesTest, KillDuringTheTemporaryWriteLeavesTheTargetAndNoTextToOffer) {
  ASSERT_TRUE(WriteFileBytes(Path("prog.mw"), "old"));
  for (const char* other : {".mwsave-abc-prog.mw", ".mwsave-abcdef-prog.mwx", "x.mwsave-abcdef-prog.mw"})
    ASSERT_TRUE(WriteFileBytes(Path(other), "not a leftover of prog.mw"));
  EXPECT_EQ(RunInChild([&] {
              std::signal(SIGXFSZ, SIG_DFL);
              rlimit limit{1000, 1000};
              setrlimit(RLIMIT_FSIZE, &limit);
              return WriteFileBytes(Path("prog.mw"), std::string(4000, 'n'));
            }), 128 + SIGXFSZ);
  EXPECT_EQ(ReadFileBytes(Path("prog.mw")), "old");
  EXPECT_EQ(TemporaryFilesBeside(Path("prog.mw")), std::vector<std::string>{});
  auto cut = [&] {
    std::vector<std::string> names = Names(folder_);
    return std::count_if(names.begin(), names.end(), [](const std::string& name) {
      return name.starts_with(".mwsave-") && name.ends_with("-prog.mw.part") && name.size() == 8 + 6 + 13;
    });
  };
  EXPECT_EQ(cut(), 1);
  ASSERT_TRUE(WriteFileBytes(Path("prog.mw"), "saved whole"));
  EXPECT_EQ(cut(), 0);
  EXPECT_EQ(Names(folder_).size(), 4u) << "the other names stay";
}

// Ends this process at its first call of the given system call, so that a test sees
// what a write leaves at that step.
bool KillAtSystemCall(int call) {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(call), 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The temporary file of a private file is private from its creation on, not only once
// its mode is copied: another user could open it in between and read the new text
// through that descriptor. A kill at the copy of owner and mode shows its first mode.
TEST_F(FilesTest, TemporaryFileOfAPrivateFileIsNeverOpenToOthers) {
  ASSERT_TRUE(WriteFileBytes(Path("private"), "old"));
  ASSERT_EQ(::chmod(Path("private").c_str(), 0600), 0);
  EXPECT_EQ(RunInChild([&] {
              ::umask(022);
              return KillAtSystemCall(SYS_fchown) && WriteFileBytes(Path("private"), "secret");
            }), 128 + SIGSYS);
  std::vector<std::string> left = Names(folder_);
  ASSERT_EQ(left.size(), 2u);
  struct stat info;
  ASSERT_EQ(::stat(Path(left[0]).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 077, 0u) << std::oct << (info.st_mode & 0777);
  EXPECT_EQ(ReadFileBytes(Path("private")), "old");
}

// A name near the system's limit of 255 bytes leaves no room for the temporary file's
// prefix: the temporary and kept files cut the name to fit, so such a file is still
// written (new, replaced, hard-linked) and a leftover of it is still found.
TEST_F(FilesTest, FileWithANameNearTheLimitIsWrittenAndItsLeftoversFound) {
  SetKeptTextFolder(Path("kept/"));
  std::string name = Path(std::string(240, 'n') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.mw");   // 253 bytes
  std::string error;
  EXPECT_TRUE(WriteFileBytes(name, "new", &error)) << error;
  EXPECT_TRUE(WriteFileBytes(name, "replaced", &error)) << error;
  ASSERT_EQ(::link(name.c_str(), Path("other").c_str()), 0);
  EXPECT_TRUE(WriteFileBytes(name, "in place", &error)) << error;
  EXPECT_EQ(ReadFileBytes(Path("other")), "in place");
  ASSERT_EQ(::unlink(Path("other").c_str()), 0);
  EXPECT_EQ(RunInChild([&] {
              std::signal(SIGXFSZ, SIG_DFL);
              rlimit limit{4, 4};
              setrlimit(RLIMIT_FSIZE, &limit);
              return WriteFileBytes(name, "longer than the limit");
            }), 128 + SIGXFSZ);
  EXPECT_EQ(ReadFileBytes(name), "in place");
  EXPECT_TRUE(WriteFileBytes(name, "whole", &error)) << error;
  EXPECT_EQ(Names(folder_).size(), 2u) << "the cut text was found and removed";
  SetKeptTextFolder("");
}

// In a batch each file's leftovers are found as without one: beside it in a folder
// that holds some, none in a folder without, even for a folder asked about again.
TEST_F(FilesTest, LeftoverSearchBatchFindsWhatWasLeftBeforeIt) {
  ASSERT_TRUE(CreateDirectory(Path("clean")));
  for (const char* name : {"a.mw", "b.mw", "clean/c.mw", "clean/d.mw", ".mwsave-abcdef-a.mw"})
    ASSERT_TRUE(WriteFileBytes(Path(name), "text"));
  LeftoverSearchBatch batch;
  for (int pass = 0; pass < 2; pass++) {
    std::vector<std::string> found = TemporaryFilesBeside(Path("a.mw"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].ends_with("/.mwsave-abcdef-a.mw")) << found[0];
    for (const char* name : {"b.mw", "clean/c.mw", "clean/d.mw"}) EXPECT_TRUE(TemporaryFilesBeside(Path(name)).empty()) << name;
  }
}

// A kill while a hard-linked file is overwritten: the whole new text is kept in the
// private folder. The kill comes as soon as the kept text is complete.
TEST_F(FilesTest, KillDuringAWriteInPlaceLeavesTheWholeNewTextKept) {
  ASSERT_TRUE(CreateDirectory(Path("kept")));
  SetKeptTextFolder(Path("kept/"));
  const std::string old(8 << 20, 'o'), fresh = std::string(48 << 20, 'n') + "end";
  ASSERT_TRUE(WriteFileBytes(Path("linked"), old));
  ASSERT_EQ(::link(Path("linked").c_str(), Path("link").c_str()), 0);
  int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(inotify_add_watch(watch, Path("kept").c_str(), IN_MOVED_TO), 0);
  pid_t child = fork();
  if (child == 0) _exit(WriteFileBytes(Path("linked"), fresh) ? 0 : 1);
  pollfd kept{watch, POLLIN, 0};
  EXPECT_EQ(::poll(&kept, 1, 60000), 1) << "no new text was kept";
  ::kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ::close(watch);
  std::optional<std::string> target = ReadFileBytes(Path("link"));
  std::vector<std::string> texts = KeptNewTexts(Path("linked"));
  if (target != fresh) {
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(ReadFileBytes(texts[0]) == fresh) << "the kept text is not whole";
  }
  ASSERT_TRUE(WriteFileBytes(Path("linked"), "saved again"));
  EXPECT_TRUE(KeptNewTexts(Path("linked")).empty()) << "a whole write supersedes the kept text";
  SetKeptTextFolder("");
}

// A disk too full for the new text refuses the write in place before it begins: the
// file keeps its whole old text.
TEST_F(FilesTest, WriteInPlaceOnAFullDiskLeavesTheOldText) {
  ASSERT_TRUE(CreateDirectory(Path("small")));
  SetKeptTextFolder(Path("kept/"));
  int status = RunWithSmallDisk(Path("small"), 64 << 10, [&] {
    const std::string old(16 << 10, 'o');
    if (!WriteFileBytes(Path("small/file"), old) || ::link(Path("small/file").c_str(), Path("small/link").c_str()) != 0)
      return false;
    std::string error;
    bool written = WriteFileBytes(Path("small/file"), std::string(100 << 10, 'n'), &error);
    if (written || error.rfind("cannot reserve room for", 0) != 0) ADD_FAILURE() << error;
    return !written && ReadFileBytes(Path("small/file")) == old && Names(Path("kept")).empty();
  });
  EXPECT_EQ(status, 0);
  SetKeptTextFolder("");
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
