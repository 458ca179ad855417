// Child processes, always started from an argument vector and never through a
// shell: with pipes to its standard input and output, line reads that can wait or
// not, exit status and kill; or detached. A Process owns its child: destroying the
// object of a child that still runs kills it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pl {

struct ProcessOptions {
  std::string workingDirectory;                  // empty: the current one
  std::map<std::string, std::string> setEnvironment;   // added to or replacing ours
  std::vector<std::string> removeEnvironment;    // names the child must not see
  bool pipeInput = false;     // WriteInput reaches the child's standard input
  bool pipeOutput = false;    // ReadLine reads the child's standard output
  bool mergeErrors = false;   // standard error joins the output pipe
  bool silent = false;        // output not piped goes to /dev/null, not ours
  std::vector<int> inheritDescriptors;  // kept by the child at their numbers; all else closes at exec
};

enum class ReadResult { Line, NoLine, Closed };

constexpr size_t LongestLine = 1 << 20;   // bytes of output taken as one line at most

class Process {
 public:
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  // program: a path, or a name searched in PATH. False with Error() set when the
  // program cannot be started.
  bool Start(const std::string& program, const std::vector<std::string>& arguments,
             const ProcessOptions& options = {});
  const std::string& Error() const { return error_; }
  int Pid() const { return pid_; }

  // One line of output without its line end (LF or CR LF). timeoutMs 0 never
  // waits, -1 waits as long as it takes; the time-out holds even while output
  // keeps coming without a line end. A line longer than LongestLine comes in
  // pieces of that size. A last line without LF is returned once the pipe closes.
  ReadResult ReadLine(std::string& line, int timeoutMs);
  std::string ReadAll();           // waits for the output pipe to close
  // Appends the output that comes within timeoutMs, bytes as they are; false once
  // the output pipe has closed (what came before is appended all the same).
  bool ReadOutput(std::string& bytes, int timeoutMs);
  bool WriteInput(const std::string& bytes);
  void CloseInput();

  bool IsRunning();
  // Waits up to timeoutMs (-1: forever); true when the child has ended.
  bool Wait(int timeoutMs = -1);
  int ExitCode() const { return exitCode_; }   // -1 until ended; 128+n after signal n
  void Kill(int signal = 9);

 private:
  bool FillBuffer(int timeoutMs);
  bool TakeLine(std::string& line);

  int pid_ = -1;
  int inputFd_ = -1;
  int outputFd_ = -1;
  int exitCode_ = -1;
  bool ended_ = true;
  std::string buffer_;     // output read but not yet returned as lines
  size_t scanned_ = 0;     // bytes of buffer_ known to hold no line end
  std::string error_;
};

// Starts a program that outlives us and is never waited for by the caller.
bool RunDetached(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& workingDirectory = "");
// The same with the child's environment and folder as for Start; output not piped goes
// to ours unless silent is set. The pipe options are ignored.
bool RunDetached(const std::string& program, const std::vector<std::string>& arguments,
                 const ProcessOptions& options);

// Runs a program to its end and returns its exit code, or nullopt when it could
// not start or ran past timeoutMs (it is killed then). Output is collected when
// asked for.
std::optional<int> RunAndWait(const std::string& program, const std::vector<std::string>& arguments,
                              int timeoutMs, std::string* output = nullptr,
                              const ProcessOptions& options = {});

// Splits an argument string at blanks, tabs and line feeds; a part beginning with
// a double quote runs to the next double quote, and the quotes are dropped.
std::vector<std::string> SplitArguments(const std::string& text);

// The full path of a program name searched in PATH (a name with "/" is checked
// as it is); empty when not found or not executable.
std::string FindInPath(const std::string& name);

}  // namespace pl
