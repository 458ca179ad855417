// Whole-file reads and safe whole-file replacement through the C++ library and POSIX
// calls; the platform layer may later route these through its own file functions.
#include "atomicfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Failure(const char* step, const std::string& path) {
  return std::string(step) + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view contents) {
  size_t done = 0;
  while (done < contents.size()) {
    ssize_t written = write(fd, contents.data() + done, contents.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += size_t(written);
  }
  return true;
}

// A replaced file keeps the permissions of the old one; a new one gets the usual 0666
// less the umask, as a plain create would.
void CopyPermissions(int fd, const std::string& target) {
  struct stat old;
  if (stat(target.c_str(), &old) == 0) {
    fchmod(fd, old.st_mode & 07777);
  } else {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
}

}  // namespace

std::string ReplaceFileContents(const std::string& path, std::string_view contents) {
  std::string temporary = path + ".XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) return Failure("cannot create a file beside", path);
  CopyPermissions(fd, path);
  std::string error;
  if (!WriteAll(fd, contents)) error = Failure("cannot write", temporary);
  else if (fsync(fd) != 0) error = Failure("cannot flush", temporary);
  if (close(fd) != 0 && error.empty()) error = Failure("cannot close", temporary);
  if (error.empty() && rename(temporary.c_str(), path.c_str()) != 0) error = Failure("cannot replace", path);
  if (!error.empty()) unlink(temporary.c_str());
  return error;
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  contents = buffer.str();
  return true;
}
