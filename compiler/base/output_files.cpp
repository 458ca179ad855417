#include "base/output_files.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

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

std::string FolderOf(const std::string& target) {
  size_t slash = target.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
}

// ".name.XXXXXX" beside the target: hidden, on the same file system.
std::string TemporaryPattern(const std::string& target) {
  size_t slash = target.rfind('/');
  size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  return target.substr(0, nameAt) + "." + target.substr(nameAt) + ".XXXXXX";
}

std::string DescriptorPath(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

// A file in the target's folder that has no name, so that nothing is left if
// the compiler is killed; -1 where the file system can't make one, or where
// /proc, through which it is named at the end, is missing.
int OpenUnnamed(const std::string& target) {
  int descriptor = open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (descriptor >= 0 && access(DescriptorPath(descriptor).c_str(), F_OK) != 0) {
    close(descriptor);
    descriptor = -1;
  }
  return descriptor;
}

// Gives the finished unnamed file a fresh hidden name beside the target; the
// name then goes the way a named temporary file's does.
bool NameUnnamed(OutputFile& file) {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string from = DescriptorPath(fileno(file.Stream));
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryPattern(file.Target);
    for (size_t i = name.size() - 6; i < name.size(); ++i) name[i] = letters[arc4random_uniform(sizeof letters - 1)];
    if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      file.Temporary = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// The new file takes the target's name by exchange, and the old one, which
// then has the temporary name, is removed: a rename over an existing file makes
// ext4 write the new file's data out before it returns (about 50 ms for a 30 MB
// script), work the system otherwise does in its own time. Only a regular
// file is exchanged; anything else is replaced by a rename, as before.
bool PutInPlace(const std::string& temporary, const std::string& target) {
  struct stat info;
  if (lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    unlink(temporary.c_str());
    return true;
  }
  return rename(temporary.c_str(), target.c_str()) == 0;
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
    file.IsDirect = true;
    file.Stream = std::fopen(file.Target.c_str(), "wb");   // a device or pipe has nothing to replace
    return file.Stream != nullptr;
  }
  int descriptor = OpenUnnamed(file.Target);
  file.IsUnnamed = descriptor >= 0;
  if (!file.IsUnnamed) {
    std::string name = TemporaryPattern(file.Target);
    if ((descriptor = mkstemp(name.data())) < 0) return false;
    file.Temporary = name;
  }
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
  if (written && file.IsUnnamed && !NameUnnamed(file)) written = false, error = errno;
  bool closed = std::fclose(file.Stream) == 0;
  file.Stream = nullptr;
  if (written && !closed) written = false, error = errno;
  if (!written) return Fail(file, error);
  if (!file.IsDirect && !PutInPlace(file.Temporary, file.Target)) return Fail(file, errno);
  file.Temporary.clear();
  return true;
}

void AbandonOutputFile(OutputFile& file) {
  if (file.Stream) std::fclose(file.Stream);
  file.Stream = nullptr;
  if (!file.Temporary.empty()) unlink(file.Temporary.c_str());
  file.Temporary.clear();
}
