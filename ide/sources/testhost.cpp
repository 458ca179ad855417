// Test doubles for the storage tests.
#include "testhost.h"

#include "atomicfile.h"
#include "platform/system/test_support.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// Backs the storage tests with scripted answers, a throwaway folder and two staged disk failures.
// Each question is recorded before the answer queue is looked at, so a test also sees those that
// got the default no.
bool TestHost::AskYesNo(const std::string& title, const std::string& text) {
  Messages.push_back(title + "|" + text);
  if (Answers.empty()) return false;
  bool answer = Answers.front();
  Answers.pop_front();
  return answer;
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mallow-sources-XXXXXX").string();
  // mkdtemp fills in the X characters in place, so the string holds the real path afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string& name, const std::string& contents) const {
  std::ofstream(Path(name), std::ios::binary) << contents;
}

std::string TempFolder::Read(const std::string& name) const { return ReadFileText(Path(name)); }

std::string ReadFileText(const std::string& path) {
  std::string contents;
  return ReadWholeFile(path, contents) ? contents : "<missing>";
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  getrlimit(RLIMIT_FSIZE, &saved_);
  rlimit limited = saved_;
  // Only the soft limit is lowered; with the hard limit kept, the destructor may raise it again
  // without privileges.
  limited.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

int RunWithReadOnlyFolder(const std::string& folder, const std::function<bool()>& check) {
  pid_t child = fork();
  if (child < 0) return ReadOnlyFolderUnavailable;
  if (child == 0) {
    // The bind call ignores the read-only flag, so a second, remounting call has to set it.
    if (!pl::EnterPrivateMountNamespace() || mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      _exit(ReadOnlyFolderUnavailable);
    // _exit skips the exit handlers and stream buffers inherited from the parent.
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal counts as a failed check.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
