// The hand-over between two processes of this very program: a forked child plays the
// running IDE and answers with the requests it took. The GUI test covers two real IDEs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "platform/system/privatefiles.h"
#include "shell.h"

namespace {

struct RunOnceTest : ::testing::Test {
  std::string Home;
  void SetUp() override {
    Home = pl::CreateTemporaryDirectory("runonce-");
    pl::SetEnvironment("HOME", Home);
    pl::SetEnvironment("XDG_RUNTIME_DIR", "");
    FileRequestList.clear();
  }
  void TearDown() override { std::filesystem::remove_all(Home); }

  // A child that takes requests for a while and writes what it took, NUL-ended, to a pipe.
  pid_t StartRunningIDE(int& readEnd) {
    int channel[2];
    EXPECT_EQ(pipe(channel), 0);
    pid_t child = fork();
    if (child == 0) {
      close(channel[0]);
      for (int i = 0; i < 400 && FileRequestList.empty(); ++i) ReadRunOnceRequests(), usleep(10000);
      for (const std::string& entry : FileRequestList) (void)!write(channel[1], entry.c_str(), entry.size() + 1);
      _exit(0);
    }
    close(channel[1]);
    readEnd = channel[0];
    return child;
  }
  void Advertise(pid_t pid) {
    pl::DeleteFile(RunOnceDirectory() + "running");
    ASSERT_TRUE(pl::CreateExclusiveFile(RunOnceDirectory() + "running", std::to_string(pid)));
  }
};

std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[256];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, size_t(n));
  close(fd);
  return bytes;
}

TEST_F(RunOnceTest, RequestsArriveWholeWithTheLine) {
  int taken = -1;
  pid_t child = StartRunningIDE(taken);
  Advertise(child);
  FileRequestList = {"/a\nb.mw", "/--LINE 7.mw"};
  EXPECT_EQ(HandOverToRunningInstance(5), 1);
  EXPECT_EQ(ReadAll(taken), std::string("/a\nb.mw\0/--LINE 7.mw\0--LINE 5\0", 30));
  waitpid(child, nullptr, 0);
  EXPECT_EQ(pl::ListDirectory(RunOnceDirectory()).size(), 1u);   // only the marker
}

TEST_F(RunOnceTest, WhoIsTheRunningIDE) {
  EXPECT_EQ(IsIDEProcess(pl::CurrentPid()), 0);   // ourselves: a marker left from before
  EXPECT_EQ(IsIDEProcess(0), 0);
  EXPECT_EQ(IsIDEProcess(-1), 0);
  pid_t other = fork();
  if (other == 0) execlp("sleep", "sleep", "30", nullptr), _exit(1);
  while (pl::ProcessExecutable(other) == pl::ProgramFile()) usleep(1000);   // until it runs sleep
  pid_t same = fork();
  if (same == 0) pause(), _exit(0);
  EXPECT_EQ(IsIDEProcess(other), 0);                // another program
  EXPECT_EQ(IsIDEProcess(same), 1);
  kill(other, SIGKILL), kill(same, SIGKILL);
  waitpid(other, nullptr, 0), waitpid(same, nullptr, 0);
  EXPECT_EQ(IsIDEProcess(same), 0);                 // gone

  Advertise(same);                                  // stale: taken over
  EXPECT_EQ(CheckRunningInstance(), 0);
  EXPECT_EQ(*pl::ReadOwnFile(RunOnceDirectory() + "running"), std::to_string(pl::CurrentPid()));
  RemoveRunOnceFiles();
  EXPECT_FALSE(pl::FileExists(RunOnceDirectory() + "running"));
  Advertise(same);                                  // another IDE's marker stays
  RemoveRunOnceFiles();
  EXPECT_TRUE(pl::FileExists(RunOnceDirectory() + "running"));
}

}  // namespace
