// Runs outside tools with fork/execvp; the child's stdout and stderr share a pipe.
#include "base/process.h"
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

}  // namespace

bool RunTool(const std::vector<std::string>& arguments, std::string* output,
             const ToolLineCallback& lineCallback, bool keepOutputOnSuccess) {
  if (output) output->clear();
  if (arguments.empty()) return false;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]), close(pipeEnds[1]);
    return false;
  }
  if (child == 0) {
    dup2(pipeEnds[1], 1), dup2(pipeEnds[1], 2);
    close(pipeEnds[0]), close(pipeEnds[1]);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  std::string text, pending;
  char chunk[4096];
  for (;;) {
    ssize_t n = read(pipeEnds[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(chunk, size_t(n));
    if (lineCallback) pending.append(chunk, size_t(n)), PassCompleteLines(pending, lineCallback);
  }
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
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
