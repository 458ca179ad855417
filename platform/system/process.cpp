// Child processes over posix_spawn: no shell is involved, so no argument can
// change what runs. Pipes are non-blocking on our side and read with poll.
#include "platform/system/process.h"

#include "platform/system/clock.h"
#include "platform/system/environment.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Starts programs, exchanges bytes with them over pipes and collects their exit codes. Start and
// RunDetached both find the program with FindInPath and launch it through Spawn, and RunAndWait
// drives a Process to its end. Output passes from the pipe through FillBuffer into buffer_, where
// the reading methods take it out. ended_ tells whether a child is left to signal and reap, and a
// descriptor of -1 means a pipe that is closed or was not asked for.
extern char** environ;

namespace pl {

namespace {

// The child's environment: ours, minus the removed names, with the set ones.
std::vector<std::string> ChildEnvironment(const ProcessOptions& options) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    std::string item = *entry;
    size_t equals = item.find('=');
    if (equals != std::string::npos) variables[item.substr(0, equals)] = item.substr(equals + 1);
  }
  // Removal comes before setting, so a name in both options ends up set.
  for (const std::string& name : options.removeEnvironment) variables.erase(name);
  for (const auto& [name, value] : options.setEnvironment) variables[name] = value;
  std::vector<std::string> result;
  for (const auto& [name, value] : variables) result.push_back(name + "=" + value);
  return result;
}

// The pointers lead into the given strings, which must stay alive and unchanged until posix_spawn
// returns. The final null marks the end of the list.
std::vector<char*> PointerArray(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Follows the shell convention: a child ended by SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  // With -1 stored, a second call does nothing; the old number may by then belong to another open
  // file.
  fd = -1;
}

// Spawns with the pipe ends given (or -1); returns the pid or -1 with errno set.
int Spawn(const std::string& path, std::vector<std::string> argv, const ProcessOptions& options,
          int childInput, int childOutput) {
  std::vector<std::string> environment = ChildEnvironment(options);
  std::vector<char*> argvPointers = PointerArray(argv);
  std::vector<char*> environmentPointers = PointerArray(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copy made by dup2 stays open across exec while the close-on-exec original does not.
  // Without a pipe the child reads end of file at once and doesn't compete for our own input.
  if (childInput >= 0) posix_spawn_file_actions_adddup2(&actions, childInput, 0);
  else posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (childOutput >= 0) {
    posix_spawn_file_actions_adddup2(&actions, childOutput, 1);
    if (options.mergeErrors) posix_spawn_file_actions_adddup2(&actions, childOutput, 2);
  } else if (options.silent) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  // A descriptor duplicated onto itself loses close-on-exec in the child only.
  for (int fd : options.inheritDescriptors) posix_spawn_file_actions_adddup2(&actions, fd, fd);
  if (!options.workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, so SIGPIPE is put back to its default for the
  // child whatever this process does with it.
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  int failure = posix_spawn(&pid, path.c_str(), &actions, &attributes, argvPointers.data(),
                            environmentPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failure != 0) {
    // posix_spawn returns its error code, while callers of Spawn look in errno.
    errno = failure;
    return -1;
  }
  return pid;
}

bool MakePipe(int ends[2]) {
  // Setting close-on-exec as the pipe is made leaves no moment in which a child started by another
  // thread could inherit an end and hold it open.
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  return true;
}

}  // namespace

Process::~Process() {
  CloseFd(inputFd_);
  CloseFd(outputFd_);
  if (!ended_) {
    Kill();
    Wait();
  }
}

bool Process::Start(const std::string& program, const std::vector<std::string>& arguments,
                    const ProcessOptions& options) {
  if (!ended_) {
    error_ = "a program is already running";
    return false;
  }
  std::string path = FindInPath(program);
  if (path.empty()) {
    // FindInPath returns an empty path both for a missing file and for one that can't be run; this
    // second look only picks the message.
    struct stat info;
    bool isThere = program.find('/') != std::string::npos && ::stat(program.c_str(), &info) == 0;
    error_ = (isThere ? "program not executable: " : "program not found: ") + program;
    return false;
  }
  int inputPipe[2] = {-1, -1}, outputPipe[2] = {-1, -1};
  if ((options.pipeInput && !MakePipe(inputPipe)) || (options.pipeOutput && !MakePipe(outputPipe))) {
    error_ = std::strerror(errno);
    CloseFd(inputPipe[0]), CloseFd(inputPipe[1]), CloseFd(outputPipe[0]), CloseFd(outputPipe[1]);
    return false;
  }
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  pid_ = Spawn(path, argv, options, inputPipe[0], outputPipe[1]);
  // Saved at once, because the closes below may change errno before the message is built.
  int spawnErrno = errno;
  CloseFd(inputPipe[0]);
  // The child has its own copy. While ours stayed open, reading the output would never reach end
  // of file.
  CloseFd(outputPipe[1]);
  inputFd_ = inputPipe[1];
  outputFd_ = outputPipe[0];
  buffer_.clear();
  scanned_ = 0;
  exitCode_ = -1;
  if (pid_ < 0) {
    error_ = "cannot start " + program + ": " + std::strerror(spawnErrno);
    CloseFd(inputFd_);
    CloseFd(outputFd_);
    return false;
  }
  // FillBuffer reads until the pipe is empty; on a blocking pipe that last read would wait beyond
  // the timeout.
  if (outputFd_ >= 0) ::fcntl(outputFd_, F_SETFL, O_NONBLOCK);
  // Cleared only after a successful spawn. With pid_ at -1, Kill would otherwise call kill(-1),
  // which signals every process we have permission to signal.
  ended_ = false;
  error_.clear();
  return true;
}

// Reads what is available into buffer_, waiting up to timeoutMs for the first
// bytes, and stops once a longest line is held: a child that writes without end
// can't make us read without end. False when the pipe has closed (or was never there).
bool Process::FillBuffer(int timeoutMs) {
  if (outputFd_ < 0) return false;
  pollfd watch{outputFd_, POLLIN, 0};
  int ready = ::poll(&watch, 1, timeoutMs);
  if (ready < 0 && errno == EINTR) return true;
  // True says only that the pipe is still open. A timeout gives it too, with nothing new in
  // buffer_, so callers watch the deadline themselves.
  if (ready <= 0) return true;
  char chunk[8192];
  // The size is checked before each read, so buffer_ can pass the limit by less than one chunk.
  while (buffer_.size() < LongestLine) {
    ssize_t n = ::read(outputFd_, chunk, sizeof chunk);
    if (n > 0) {
      buffer_.append(chunk, size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    CloseFd(outputFd_);
    return false;
  }
  return true;
}

// Takes the first line held, or a piece of LongestLine bytes of a longer one;
// only the bytes not searched before are searched for its end.
bool Process::TakeLine(std::string& line) {
  size_t newline = buffer_.find('\n', scanned_);
  if (newline == std::string::npos && buffer_.size() < LongestLine) {
    scanned_ = buffer_.size();
    return false;
  }
  // A newline beyond LongestLine doesn't count yet: a full piece is taken first and the rest stays
  // for later calls.
  size_t end = newline == std::string::npos ? LongestLine : std::min(newline, LongestLine);
  line = buffer_.substr(0, end);
  // A '\r' is dropped only before a real newline; at the end of a piece it is content.
  if (end == newline && !line.empty() && line.back() == '\r') line.pop_back();
  buffer_.erase(0, end == newline ? end + 1 : end);
  scanned_ = 0;
  return true;
}

ReadResult Process::ReadLine(std::string& line, int timeoutMs) {
  int64_t deadline = ElapsedMilliseconds() + timeoutMs;
  // The first round skips the deadline check, so even a timeout of 0 looks at the pipe once.
  for (bool waited = false;; waited = true) {
    if (TakeLine(line)) return ReadResult::Line;
    if (outputFd_ < 0) {
      if (buffer_.empty()) return ReadResult::Closed;
      // Output that ended without a newline is handed over as a last line; the next call then
      // returns Closed.
      line = std::move(buffer_);
      buffer_.clear();
      scanned_ = 0;
      return ReadResult::Line;
    }
    // The deadline holds even while bytes keep coming without a line end.
    if (waited && timeoutMs >= 0 && ElapsedMilliseconds() >= deadline) return ReadResult::NoLine;
    int wait = timeoutMs < 0 ? -1 : int(std::max<int64_t>(0, deadline - ElapsedMilliseconds()));
    FillBuffer(wait);
  }
}

std::string Process::ReadAll() {
  while (FillBuffer(-1)) {
  }
  std::string all = std::move(buffer_);
  buffer_.clear();
  return all;
}

bool Process::ReadOutput(std::string& bytes, int timeoutMs) {
  // The last bytes may arrive together with false, so the caller must use them before acting on
  // the result.
  bool isOpen = FillBuffer(timeoutMs);
  bytes += buffer_;
  buffer_.clear();
  scanned_ = 0;
  return isOpen;
}

bool Process::WriteInput(const std::string& bytes) {
  size_t done = 0;
  while (inputFd_ >= 0 && done < bytes.size()) {
    ssize_t n = ::write(inputFd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return inputFd_ >= 0;
}

void Process::CloseInput() { CloseFd(inputFd_); }

// This also reaps a child that has ended and stores its exit code.
bool Process::IsRunning() { return !Wait(0); }

bool Process::Wait(int timeoutMs) {
  if (ended_) return true;
  int64_t deadline = ElapsedMilliseconds() + timeoutMs;
  for (;;) {
    int status = 0;
    // A negative timeout blocks here. Otherwise WNOHANG returns 0 while the child runs, and the
    // loop looks again every 2 ms until the deadline.
    pid_t done = ::waitpid(pid_, &status, timeoutMs < 0 ? 0 : WNOHANG);
    // ECHILD means there is no such child left to wait for, so its exit code is unknown and
    // becomes -1.
    if (done == pid_ || (done < 0 && errno == ECHILD)) {
      exitCode_ = done == pid_ ? DecodeStatus(status) : -1;
      ended_ = true;
      return true;
    }
    if (done < 0 && errno == EINTR) continue;
    if (timeoutMs >= 0 && ElapsedMilliseconds() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void Process::Kill(int signal) {
  // After reaping, the system may give the same pid to another process, so no signal is sent then.
  if (!ended_) ::kill(pid_, signal);
}

bool RunDetached(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& workingDirectory) {
  ProcessOptions options;
  options.workingDirectory = workingDirectory;
  options.silent = true;
  return RunDetached(program, arguments, options);
}

bool RunDetached(const std::string& program, const std::vector<std::string>& arguments,
                 const ProcessOptions& options) {
  std::string path = FindInPath(program);
  if (path.empty()) return false;
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ProcessOptions detached = options;
  detached.pipeInput = detached.pipeOutput = detached.mergeErrors = false;
  int pid = Spawn(path, argv, detached, -1, -1);
  if (pid < 0) return false;
  // Someone must reap the child so it leaves no zombie; it is not our caller.
  std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
  return true;
}

std::optional<int> RunAndWait(const std::string& program, const std::vector<std::string>& arguments,
                              int timeoutMs, std::string* output, const ProcessOptions& options) {
  ProcessOptions actual = options;
  // The pipe depends on output alone, because one that nobody reads would fill up and stall the
  // child.
  actual.pipeOutput = output != nullptr;
  Process process;
  if (!process.Start(program, arguments, actual)) return std::nullopt;
  int64_t deadline = ElapsedMilliseconds() + timeoutMs;
  std::string line;
  while (output) {
    int left = int(std::max<int64_t>(0, deadline - ElapsedMilliseconds()));
    ReadResult result = process.ReadLine(line, left);
    if (result == ReadResult::Closed) break;
    // Line ends are made uniform: "a\r\nb" is collected as "a\nb\n".
    if (result == ReadResult::Line) *output += line + "\n";
    if (result == ReadResult::NoLine) break;
  }
  // Closed output doesn't mean the child has ended, so the wait gets what remains of the same time
  // limit.
  int left = int(std::max<int64_t>(0, deadline - ElapsedMilliseconds()));
  if (!process.Wait(left)) {
    process.Kill();
    process.Wait();
    return std::nullopt;
  }
  return process.ExitCode();
}

// Quotes group words only at the start of a part: -x "my file" gives two parts, while a"b c" is
// split at the blank and keeps its quotes. A pair of quotes with nothing between them gives an
// empty argument, and an unclosed quote takes the rest of the text.
std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<std::string> parts;
  size_t pos = 0;
  auto isSeparator = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  while (pos < text.size()) {
    while (pos < text.size() && isSeparator(text[pos])) ++pos;
    if (pos >= text.size()) break;
    if (text[pos] == '"') {
      size_t close = text.find('"', pos + 1);
      parts.push_back(text.substr(pos + 1, close == std::string::npos ? close : close - pos - 1));
      pos = close == std::string::npos ? text.size() : close + 1;
    } else {
      size_t end = pos;
      while (end < text.size() && !isSeparator(text[end])) ++end;
      parts.push_back(text.substr(pos, end - pos));
      pos = end;
    }
  }
  return parts;
}

namespace {

// A file we may run: folders have the execute bit too.
bool IsExecutableFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindInPath(const std::string& name) {
  if (name.empty()) return "";
  // A name with a slash is a path already and is not searched for in PATH.
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : "";
  std::string path = GetEnvironment("PATH");
  size_t start = 0;
  for (;;) {
    size_t colon = path.find(':', start);
    std::string folder = path.substr(start, colon == std::string::npos ? colon : colon - start);
    // An empty entry, as between the colons of "/usr/bin::/bin", stands for the current directory.
    std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string::npos) return "";
    start = colon + 1;
  }
}

}  // namespace pl
