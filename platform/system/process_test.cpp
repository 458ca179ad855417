// Child processes: pipes both ways, line reads with and without waiting, exit
// codes, kill, the child's environment, and the argument splitter.
#include "platform/system/process.h"
#include "platform/system/clock.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "test_support.h"

#include <sys/stat.h>
#include <unistd.h>

namespace pl {
namespace {

// Starts real programs (sh, sleep, tr, printf) and checks what comes back through the pipes, the
// exit status and the error text. A test sets the pipe options before Start, talks through
// WriteInput and ReadLine, then collects the status with Wait. Time-outs of 5000 ms are upper
// bounds for a slow machine, so a passing run normally ends much sooner. Elapsed-time checks prove
// that a call gave up in time.
TEST(Process, TalksThroughPipesAndReportsExitCode) {
  Process process;
  ProcessOptions options;
  options.pipeInput = options.pipeOutput = true;
  ASSERT_TRUE(process.Start("sh", {"-c", "while read l; do echo \"got $l\"; done; printf tail; exit 3"}, options));
  std::string line;
  EXPECT_EQ(process.ReadLine(line, 0), ReadResult::NoLine);   // nothing written yet
  // The shell's read strips the LF but keeps the CR, so the child echoes "got two", CR, LF, and it
  // is ReadLine that must drop the CR.
  ASSERT_TRUE(process.WriteInput("one\ntwo\r\n"));
  ASSERT_EQ(process.ReadLine(line, 5000), ReadResult::Line);
  EXPECT_EQ(line, "got one");
  ASSERT_EQ(process.ReadLine(line, 5000), ReadResult::Line);
  EXPECT_EQ(line, "got two");   // CR LF ends a line as LF does
  // End of input makes the child's read fail, which ends its loop; without this it would never
  // print "tail" or exit.
  process.CloseInput();
  ASSERT_EQ(process.ReadLine(line, 5000), ReadResult::Line);
  EXPECT_EQ(line, "tail");
  EXPECT_EQ(process.ReadLine(line, 5000), ReadResult::Closed);
  ASSERT_TRUE(process.Wait(5000));
  EXPECT_EQ(process.ExitCode(), 3);
  EXPECT_FALSE(process.IsRunning());
}

TEST(Process, KillEndsAHangingChild) {
  Process process;
  ASSERT_TRUE(process.Start("sleep", {"30"}));
  EXPECT_TRUE(process.IsRunning());
  EXPECT_FALSE(process.Wait(50));
  process.Kill();
  ASSERT_TRUE(process.Wait(5000));
  // Signal 9 is reported as 137, which keeps a killed child apart from one that exited with 9.
  EXPECT_EQ(process.ExitCode(), 128 + 9);
}

TEST(Process, LongLinesAndOwnership) {
  Process printer;
  ProcessOptions options;
  options.pipeOutput = true;
  // 100000 bytes are more than a Linux pipe holds by default (65536), so the child blocks until
  // the reader has drained part of the line.
  ASSERT_TRUE(printer.Start("sh", {"-c", "head -c 100000 /dev/zero | tr '\\0' x; echo; echo end"}, options));
  std::string line;
  ASSERT_EQ(printer.ReadLine(line, 5000), ReadResult::Line);
  EXPECT_EQ(line, std::string(100000, 'x')) << "a line longer than one pipe read comes whole";
  ASSERT_EQ(printer.ReadLine(line, 5000), ReadResult::Line);
  EXPECT_EQ(line, "end");
  int pid = -1;
  {
    Process sleeper;
    ASSERT_TRUE(sleeper.Start("sleep", {"30"}));
    // The number is copied out because the object is gone when it is checked below.
    pid = sleeper.Pid();
    EXPECT_TRUE(ProcessExists(pid));
  }
  // A killed child that nobody waited for would still count as existing, so false here proves the
  // wait as well as the kill.
  EXPECT_FALSE(ProcessExists(pid)) << "destroying the object ends and reaps its child";
}

// A child that writes without a line end neither holds a reader past its time-out
// nor makes it keep more than a longest line.
TEST(Process, EndlessOutputWithoutLineEnds) {
  ProcessOptions options;
  options.pipeOutput = true;
  Process trickle;
  ASSERT_TRUE(trickle.Start("sh", {"-c", "while :; do printf x; sleep 0.01; done"}, options));
  std::string line;
  int64_t start = ElapsedMilliseconds();
  // An x arrives about every 10 ms, so a time-out restarted by each read would never run out.
  EXPECT_EQ(trickle.ReadLine(line, 300), ReadResult::NoLine);
  EXPECT_LT(ElapsedMilliseconds() - start, 2000);
  Process flood;
  ASSERT_TRUE(flood.Start("sh", {"-c", "tr -d '\\n' < /dev/zero"}, options));
  for (int i = 0; i < 3; ++i) {
    // The stream is zero bytes without a line end, so each piece is cut at 1 << 20 = 1048576
    // bytes.
    ASSERT_EQ(flood.ReadLine(line, 5000), ReadResult::Line);
    EXPECT_EQ(line.size(), LongestLine);
  }
}

TEST(Process, EnvironmentAndWorkingDirectory) {
  ProcessOptions options;
  options.setEnvironment["MALLOW_TEST_VALUE"] = "a b;c";
  options.removeEnvironment = {"HOME"};
  options.workingDirectory = "/";
  std::string output;
  // ${HOME-unset} prints "unset" only for a variable that does not exist; an empty HOME would
  // print nothing.
  std::optional<int> code = RunAndWait("sh", {"-c", "echo \"$MALLOW_TEST_VALUE|${HOME-unset}|$(pwd)\""},
                                       5000, &output, options);
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(output, "a b;c|unset|/\n");
}

TEST(Process, ArgumentsReachTheChildUnchanged) {
  std::string output;
  // printf repeats its format for each further argument, so the brackets show where one argument
  // ends; a shell in between would have expanded $(...) and dropped the quotes.
  RunAndWait("printf", {"[%s]", "$(rm -rf x)", "a b", "'q'"}, 5000, &output);
  EXPECT_EQ(output, "[$(rm -rf x)][a b]['q']\n");
}

TEST(Process, FailuresAreReported) {
  Process process;
  EXPECT_FALSE(process.Start("no-such-program-anywhere", {}));
  EXPECT_NE(process.Error().find("no-such-program-anywhere"), std::string::npos);
  // A program file that lost its execute bits (a copy, an unpacked archive) is named so.
  std::string plain = ::testing::TempDir() + "not-executable-" + std::to_string(::getpid());
  ASSERT_TRUE(WriteFileBytes(plain, "#!/bin/sh\n"));
  ::chmod(plain.c_str(), 0644);
  EXPECT_FALSE(process.Start(plain, {}));
  EXPECT_EQ(process.Error(), "program not executable: " + plain);
  EXPECT_FALSE(process.Start(plain + "-missing", {}));
  EXPECT_EQ(process.Error(), "program not found: " + plain + "-missing");
  DeleteFile(plain);
  EXPECT_FALSE(RunAndWait("no-such-program-anywhere", {}, 1000).has_value());
  int64_t start = ElapsedMilliseconds();
  EXPECT_FALSE(RunAndWait("sleep", {"30"}, 200).has_value());   // timed out and killed
  // Far below the 30 seconds of sleep, so the child was not waited out.
  EXPECT_LT(ElapsedMilliseconds() - start, 5000);
  EXPECT_TRUE(RunDetached("true", {}));
}

TEST(Process, SplitsArgumentStrings) {
  struct Row { const char* text; std::vector<std::string> parts; };
  const Row rows[] = {
      {"", {}},
      {"  a\tb\nc  ", {"a", "b", "c"}},
      {"-o \"my file.js\" x", {"-o", "my file.js", "x"}},
      {"\"unclosed quote", {"unclosed quote"}},
      {"\"\" empty", {"", "empty"}},
  };
  for (const Row& row : rows) EXPECT_EQ(SplitArguments(row.text), row.parts) << row.text;
}

TEST(Process, FindsProgramsInPath) {
  // Only the end is compared, as the folder differs between systems: "/usr/bin/sh" and "/bin/sh"
  // both end in "/sh".
  EXPECT_EQ(FindInPath("sh").substr(FindInPath("sh").size() - 3), "/sh");
  EXPECT_EQ(FindInPath("/bin/sh"), "/bin/sh");
  EXPECT_EQ(FindInPath("no-such-program-anywhere"), "");
  // Folders usually carry execute bits too, so a check of the permission alone would accept this
  // one.
  EXPECT_EQ(FindInPath("/tmp"), "") << "a folder is not a program";
}

}  // namespace
}  // namespace pl
