// What only Linux's /proc tells: our own executable and those of other processes.
#include "platform/system/environment.h"

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace pl {

namespace {

// Answers questions about a process from its /proc entry or by signal 0, with an empty string,
// false or -1 when there is no answer.
std::string ReadLink(const std::string& link) {
  char buffer[4096];
  ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, size_t(n)) : "";
}

}  // namespace

std::string ProgramFile() { return ReadLink("/proc/self/exe"); }

std::string ProcessExecutable(int pid) {
  return pid > 0 ? ReadLink("/proc/" + std::to_string(pid) + "/exe") : "";
}

bool ProcessExists(int pid) {
  // Signal 0 delivers nothing and only checks the target; EPERM means it exists under another
  // user. Zero and negative numbers would address process groups.
  return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

int ProcessUserId(int pid) {
  struct stat info {};
  if (pid <= 0 || ::stat(("/proc/" + std::to_string(pid)).c_str(), &info) != 0) return -1;
  return static_cast<int>(info.st_uid);
}

}  // namespace pl
