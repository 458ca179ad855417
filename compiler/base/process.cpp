// Runs outside tools with fork/execvp; the child's stdout and stderr share a pipe.
#include "base/process.h"
#include "base/stops.h"
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

namespace {

void PassCompleteLines(std::string& pending, const ToolLineCallback& callback) {
  size_t end;
  while ((end = pending.find('\n')) != std::string::npos) {
    std::string line = pending.substr(0, end);
    if (line.size() > 4095) line.resize(4095);
    callback(line);
    pending.erase(0, end + 1);
  }
}

// The tool leads a process group of its own, so that a stop ends all it started;
// its input is empty, as a tool outside the terminal's group cannot read there.
void StartChild(const std::vector<std::string>& arguments, int outputEnd) {
  setpgid(0, 0);
  int empty = open("/dev/null", O_RDONLY);
  if (empty >= 0) dup2(empty, 0), close(empty);
  dup2(outputEnd, 1), dup2(outputEnd, 2);
  close(outputEnd);
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

}  // namespace

bool RunTool(const std::vector<std::string>& arguments, std::string* output,
             const ToolLineCallback& lineCallback, bool keepOutputOnSuccess) {
  if (output) output->clear();
  if (arguments.empty()) return false;
  EndIfStopped();
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]), close(pipeEnds[1]);
    return false;
  }
  if (child == 0) close(pipeEnds[0]), StartChild(arguments, pipeEnds[1]);
  setpgid(child, child);  // as the child does: either may run first
  SetToolGroup(child);
  close(pipeEnds[1]);
  std::string text, pending;
  char chunk[4096];
  // A stop ends the reading even when something the tool started outside its
  // group still holds the pipe; the wait bounds a stop that came just before it.
  while (!IsStopRequested()) {
    pollfd ready{pipeEnds[0], POLLIN, 0};
    int count = poll(&ready, 1, 250);
    if (count < 0 && errno != EINTR) break;
    if (count <= 0) continue;
    ssize_t n = read(pipeEnds[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(chunk, size_t(n));
    if (lineCallback) pending.append(chunk, size_t(n)), PassCompleteLines(pending, lineCallback);
  }
  close(pipeEnds[0]);
  if (IsStopRequested()) kill(-child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
  SetToolGroup(0);
  EndIfStopped();
  bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (output && (!ok || keepOutputOnSuccess)) *output = text;
  return ok;
}

std::string FindProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  size_t from = 0;
  while (from <= folders.size()) {
    size_t to = folders.find(':', from);
    if (to == std::string::npos) to = folders.size();
    std::string folder = folders.substr(from, to - from);
    std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
    from = to + 1;
  }
  return "";
}
