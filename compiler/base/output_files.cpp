#include "base/output_files.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// An output written through a link replaces the file the link points to, as
// writing in place did, not the link itself.
std::string ResolvedTarget(const std::string& path) {
  struct stat info;
  char resolved[PATH_MAX];
  if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && realpath(path.c_str(), resolved))
    return resolved;
  return path;
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// ".name.XXXXXX" beside the target: hidden, on the same file system.
std::string TemporaryPattern(const std::string& target) {
  size_t slash = target.rfind('/');
  size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  return target.substr(0, nameAt) + "." + target.substr(nameAt) + ".XXXXXX";
}

bool Fail(OutputFile& file, int error) {
  AbandonOutputFile(file);
  errno = error;
  return false;
}

}  // namespace

bool OpenOutputFile(const std::string& path, OutputFile& file) {
  file = OutputFile{};
  file.Target = ResolvedTarget(path);
  struct stat info;
  bool exists = stat(file.Target.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    file.Stream = std::fopen(file.Target.c_str(), "wb");   // a device or pipe has nothing to replace
    return file.Stream != nullptr;
  }
  std::string name = TemporaryPattern(file.Target);
  int descriptor = mkstemp(name.data());
  if (descriptor < 0) return false;
  file.Temporary = name;
  if (fchmod(descriptor, exists ? info.st_mode & 07777 : NewFileMode()) != 0 ||
      !(file.Stream = fdopen(descriptor, "wb"))) {
    int error = errno;
    close(descriptor);
    return Fail(file, error);
  }
  return true;
}

bool CommitOutputFile(OutputFile& file) {
  bool written = std::fflush(file.Stream) == 0 && !std::ferror(file.Stream);
  int error = written ? 0 : (errno ? errno : EIO);
  bool closed = std::fclose(file.Stream) == 0;
  file.Stream = nullptr;
  if (written && !closed) written = false, error = errno;
  if (!written) return Fail(file, error);
  if (!file.Temporary.empty() && rename(file.Temporary.c_str(), file.Target.c_str()) != 0)
    return Fail(file, errno);
  file.Temporary.clear();
  return true;
}

void AbandonOutputFile(OutputFile& file) {
  if (file.Stream) std::fclose(file.Stream);
  file.Stream = nullptr;
  if (!file.Temporary.empty()) unlink(file.Temporary.c_str());
  file.Temporary.clear();
}
