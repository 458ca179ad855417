// The debugger channel with this test as the program's side: messages both
// ways, a header that arrives in two pieces, failures (a closed connection, a
// lying payload size, silence, a program that quit) and the FIFO files' private
// folder, gone once both ends are open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "debugger/channel.h"
#include "platform/system/clock.h"
#include "platform/system/process.h"

namespace {

// Builds the 20-byte header as five 32-bit fields, low byte first: command, payload size, two
// values and a zero. Header(5, 4, 8, 0) starts 05 00 00 00 04 00 00 00 08. The cast to uint32_t
// lets a negative size such as -4 go out as FC FF FF FF.
std::string Header(int32_t command, int32_t size, int32_t value1 = 0, int32_t value2 = 0) {
  std::string bytes;
  for (int32_t field : {command, size, value1, value2, 0})
    for (int k = 0; k < 4; k++) bytes.push_back(char(uint32_t(field) >> (8 * k)));
  return bytes;
}

// A failed assertion here leaves only this helper, so the calling test goes on to its own checks.
void Write(int fd, const std::string& bytes) { ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

// Polls about every 2 ms. The deadline is looked at only after an empty Receive, so at least one
// attempt is made however short the time.
bool WaitFor(DebuggerChannel& channel, DebuggerMessage& message, int milliseconds = 3000) {
  int64_t deadline = pl::ElapsedMilliseconds() + milliseconds;
  while (!channel.Receive(message))
    if (pl::ElapsedMilliseconds() > deadline) return false;
    else std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return true;
}

struct PipeProgram {
  std::unique_ptr<DebuggerChannel> channel = DebuggerChannel::CreatePipes();
  int writeFd = -1, readFd = -1;  // the program's ends
  PipeProgram() {
    // The ends are duplicated before the channel closes its own copies, so the pipes stay open.
    // After that writeFd is the only write end here, and closing it is what the channel sees as a
    // closed connection.
    std::vector<int> ends = channel->ProgramDescriptors();
    EXPECT_EQ(channel->ConnectString(), "Pipes;" + std::to_string(ends[0]) + ";" + std::to_string(ends[1]));
    writeFd = dup(ends[0]), readFd = dup(ends[1]);
    channel->CloseProgramDescriptors();
    EXPECT_TRUE(channel->Connect(1000));
  }
  ~PipeProgram() {
    channel.reset();
    // A test that closed the write end itself sets it to -1. Closing the old number again could
    // hit a descriptor opened since.
    if (writeFd >= 0) close(writeFd);
    close(readFd);
  }
};

// What a child started like the IDE's tools holds open: "N pipe:[inode]" lines.
std::set<std::string> ChildDescriptors(const pl::ProcessOptions& base) {
  pl::ProcessOptions options = base;
  options.pipeOutput = true;
  pl::Process child;
  // $$ stays the shell's own process id inside the command substitution, so the links read are the
  // shell's descriptors and not those of readlink.
  EXPECT_TRUE(child.Start("sh", {"-c", "cd /proc/$$/fd && for f in *; do echo \"$f $(readlink $f)\"; done"}, options));
  std::set<std::string> held;
  std::string line;
  while (child.ReadLine(line, 5000) == pl::ReadResult::Line) held.insert(line);
  child.Wait();
  return held;
}

// Gives the same text as the child's listing, for example "7 pipe:[4711]". Both ends of a pipe
// share one inode, so it is the descriptor number that tells them apart.
std::string Held(int fd) {
  struct stat info {};
  fstat(fd, &info);
  return std::to_string(fd) + " pipe:[" + std::to_string(info.st_ino) + "]";
}

// Only the debugged program gets its two ends; any other child gets none of
// the four, or the program's end would go unseen while that child lives.
std::set<std::string> PipesHeld() {
  std::set<std::string> held;
  // Starts at 3 to leave out the standard streams; fstat fails on numbers that are not open, which
  // skips them.
  for (int fd = 3; fd < 1024; fd++) {
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode)) held.insert(Held(fd));
  }
  return held;
}

TEST(DebuggerChannel, PipesReachOnlyTheProgram) {
  // Pipes the test process already had are recorded first, so that the difference afterwards is
  // the channel's own.
  std::set<std::string> before = PipesHeld();
  std::unique_ptr<DebuggerChannel> channel = DebuggerChannel::CreatePipes();
  ASSERT_TRUE(channel);
  std::vector<int> programEnds = channel->ProgramDescriptors();
  std::set<std::string> ends;  // the channel's four
  for (const std::string& line : PipesHeld())
    if (!before.count(line)) ends.insert(line);
  ASSERT_EQ(ends.size(), 4u);
  for (const std::string& line : ChildDescriptors({})) EXPECT_EQ(ends.count(line), 0u) << "a tool holds " << line;

  pl::ProcessOptions program;
  // The child must hold both ends under the same numbers as here, since the connect string passes
  // the program plain descriptor numbers.
  program.inheritDescriptors = programEnds;
  std::set<std::string> held = ChildDescriptors(program);
  for (int fd : programEnds) EXPECT_EQ(held.count(Held(fd)), 1u) << "the program lacks " << Held(fd);
  for (const std::string& line : held)
    if (ends.count(line)) EXPECT_TRUE(line == Held(programEnds[0]) || line == Held(programEnds[1])) << line;
}

TEST(DebuggerChannel, MessagesBothWays) {
  PipeProgram program;
  std::string header = Header(5, 4, 8, 0);
  // Seven bytes end inside the size field (bytes 4 to 7), so the channel can't know the payload's
  // length until the other 13 arrive. The second write carries those and the payload together.
  Write(program.writeFd, header.substr(0, 7));
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  Write(program.writeFd, header.substr(7) + std::string("ab\0\0", 4));
  Write(program.writeFd, Header(3, 0, 12, 7));
  DebuggerMessage message;
  ASSERT_TRUE(WaitFor(*program.channel, message));
  EXPECT_EQ(message.Command, 5) << "a header in two pieces is one message";
  EXPECT_EQ(message.Data, std::string("ab\0\0", 4));
  ASSERT_TRUE(WaitFor(*program.channel, message));
  EXPECT_EQ(message.Value2, 7);

  // Sends 22 bytes: the 20 of the header and a payload of two, whose zero byte must survive. The
  // read loop gathers them because a pipe may deliver fewer bytes than asked for.
  program.channel->Send(DebuggerMessage{.Command = 21, .Value1 = -1, .Value2 = 1, .Data = std::string("x\0", 2)});
  char sent[22] = {};
  size_t got = 0;
  while (got < sizeof sent) got += size_t(std::max<ssize_t>(0, read(program.readFd, sent + got, sizeof sent - got)));
  EXPECT_EQ(std::string(sent, 8), Header(21, 2).substr(0, 8)) << "the header names the payload's size";
  EXPECT_EQ(std::string(sent + 20, 2), std::string("x\0", 2));

  Write(program.writeFd, Header(1, 0));  // the program ended: no time-out or quit after it
  ASSERT_TRUE(WaitFor(*program.channel, message));
  EXPECT_EQ(message.Command, 1);
  EXPECT_FALSE(program.channel->CheckTimeout(message, [] { return false; }, 0));
}

TEST(DebuggerChannel, FailuresReplaceTheQueue) {
  struct Case {
    const char* what;
    std::string bytes;
    int kind;
  };
  // Each case gets a fresh connection, since a failure ends it. The last one promises 100 payload
  // bytes and delivers three before the end of the stream.
  for (const Case& c : {Case{"a closed connection", "", FailureBroken},
                        Case{"a negative payload size", Header(5, -4), FailureBroken},
                        Case{"a payload past the limit", Header(5, ChannelPayloadLimit + 1), FailureMemory},
                        Case{"a payload cut by the closing", Header(5, 100) + "abc", FailureBroken}}) {
    PipeProgram program;
    // Thirty good messages go ahead of the failure, so there is a queue for it to replace.
    for (int i = 0; i < 30; i++) Write(program.writeFd, Header(5, 1) + "z");
    if (!c.bytes.empty()) Write(program.writeFd, c.bytes);
    close(program.writeFd);
    program.writeFd = -1;
    DebuggerMessage message;
    // Leaves time for the failure to be noticed before the first Receive. Asked sooner, the
    // channel could still hand out one of the good messages, with command 5 instead of -1.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(WaitFor(*program.channel, message)) << c.what;
    EXPECT_EQ(message.Command, -1) << c.what << ": the queued messages are dropped";
    EXPECT_EQ(message.Value1, c.kind) << c.what;
    EXPECT_FALSE(program.channel->Receive(message)) << c.what;
  }
}

TEST(DebuggerChannel, SilenceAndAQuitProgram) {
  {
    PipeProgram silent;
    DebuggerMessage message;
    // The callback tells whether the program still runs. While it does, silence must last the
    // whole 200 ms: the first check comes too early, the one after a 250 ms sleep does not.
    EXPECT_FALSE(silent.channel->CheckTimeout(message, [] { return true; }, 200));
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(silent.channel->CheckTimeout(message, [] { return true; }, 200));
    EXPECT_EQ(message.Command, -1);
    EXPECT_EQ(message.Value1, FailureTimeout);
  }
  PipeProgram quit;
  Write(quit.writeFd, Header(4, 0));
  DebuggerMessage message;
  ASSERT_TRUE(WaitFor(*quit.channel, message));
  // The wait for a quit program counts from the first check that finds it ended, so this call is
  // needed to start it. With a time-out of 1000 the wait is 200 ms: the check after about 100 ms
  // is still false, the one after about 250 ms reports the quit.
  EXPECT_FALSE(quit.channel->CheckTimeout(message, [] { return false; }, 1000)) << "first seen ended";
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(quit.channel->CheckTimeout(message, [] { return false; }, 1000));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  ASSERT_TRUE(quit.channel->CheckTimeout(message, [] { return false; }, 1000)) << "a fifth of the time-out later";
  EXPECT_EQ(message.Value1, FailureQuit);
}

TEST(DebuggerChannel, FifoFilesArePrivateAndGoneOnceConnected) {
  std::unique_ptr<DebuggerChannel> channel = DebuggerChannel::CreateFifo();
  ASSERT_TRUE(channel);
  std::string connect = channel->ConnectString();
  ASSERT_EQ(connect.rfind("FifoFiles;", 0), 0u);
  // 10 is the length of "FifoFiles;". The path the program writes to runs up to the next
  // semicolon, the path it reads from is the rest.
  std::string toIde = connect.substr(10, connect.find(';', 10) - 10), toProgram = connect.substr(connect.find(';', 10) + 1);
  struct stat folder {}, file {};
  ASSERT_EQ(stat(channel->Folder().c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(toIde.c_str(), &file), 0);
  EXPECT_TRUE(S_ISFIFO(file.st_mode));
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  EXPECT_EQ(toIde.rfind(channel->Folder(), 0), 0u);

  int programWrite = -1, programRead = -1;
  // Opening a FIFO this way blocks until the other side opens it too, so the program's part needs
  // a thread of its own beside Connect.
  std::thread program([&] {
    programWrite = open(toIde.c_str(), O_WRONLY);
    programRead = open(toProgram.c_str(), O_RDONLY);
  });
  ASSERT_TRUE(channel->Connect(5000));
  // The join comes before the descriptors are read, as the thread writes them without a lock.
  program.join();
  ASSERT_GE(programWrite, 0);
  ASSERT_GE(programRead, 0);
  EXPECT_FALSE(std::filesystem::exists(toIde)) << "nobody else can open them now";
  EXPECT_FALSE(std::filesystem::exists(toProgram));
  EXPECT_FALSE(std::filesystem::exists(channel->Folder()));
  // Removing the names leaves the open ends working, so a message still gets through.
  Write(programWrite, Header(0, 0, 0, 12));
  DebuggerMessage message;
  ASSERT_TRUE(WaitFor(*channel, message));
  EXPECT_EQ(message.Value2, 12);
  channel.reset();
  close(programWrite);
  close(programRead);

  // With nobody at the other end Connect gives up after 100 ms, and the folder is gone while the
  // channel object still exists.
  std::unique_ptr<DebuggerChannel> unanswered = DebuggerChannel::CreateFifo();
  ASSERT_TRUE(unanswered);
  EXPECT_FALSE(unanswered->Connect(100)) << "no program opened its ends";
  EXPECT_FALSE(std::filesystem::exists(unanswered->Folder()));
}

}  // namespace
