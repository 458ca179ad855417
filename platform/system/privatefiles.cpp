// Private directories and files: see privatefiles.h.
#include "platform/system/privatefiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pl {

// Creates and reads files that belong to the effective user alone, using POSIX calls directly.
// Failures come back as false or nullopt, and every descriptor opened here is closed before the
// function returns.
int CurrentUserId() { return static_cast<int>(::geteuid()); }

bool EnsurePrivateDirectory(const std::string& path) {
  ::mkdir(path.c_str(), 0700);
  struct stat info {};
  // This check decides, not the result of mkdir, which also fails when the directory already
  // exists. lstat looks at a link itself and not at its target.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
  return (info.st_mode & 077) == 0 || ::chmod(path.c_str(), 0700) == 0;
}

bool CreateExclusiveFile(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) break;
    written += size_t(n);
  }
  bool ok = ::close(fd) == 0 && written == bytes.size();
  // O_EXCL guarantees that this call made the file, so removing it cannot delete an older one.
  if (!ok) ::unlink(path.c_str());
  return ok;
}

std::optional<std::string> ReadOwnFile(const std::string& path, uint64_t maxSize) {
  // O_NONBLOCK: a planted FIFO must not hang the reader.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> bytes;
  // fstat examines the opened file, so the checks and the read concern the same one even if the
  // name changes meanwhile.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
      uint64_t(info.st_size) <= maxSize) {
    std::string content(size_t(info.st_size), '\0');
    ssize_t n = ::read(fd, content.data(), content.size());
    if (n >= 0) content.resize(size_t(n)), bytes = std::move(content);
  }
  ::close(fd);
  return bytes;
}

}  // namespace pl
