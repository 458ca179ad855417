// Request path to file: picks the root from the "/mallowscript/" prefix, refuses
// ".." segments and NUL bytes outright, then looks at the name beneath the
// root's open folder and opens it there when it is a regular file, no link is
// on the way and that folder still is the one the root names. Otherwise the
// path is resolved with realpath and, in the program's folder, kept only when
// the result still lies inside it.
#include "servedpath.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

#include "percentencode.h"

namespace {

constexpr std::string_view RuntimePrefix = "/mallowscript";

// Without blocking, so a FIFO put in a file's place just before the open can't
// hold up a worker.
constexpr int OpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// realpath into a string; "" with errno set on failure.
std::string RealPath(const std::string &name) {
  char buffer[PATH_MAX];
  return realpath(name.c_str(), buffer) ? std::string(buffer) : std::string();
}

bool IsInside(const std::string &canonical, const std::string &root) {
  if (canonical == root) return true;
  if (root == "/") return true;
  return canonical.size() > root.size() &&
         canonical.compare(0, root.size(), root) == 0 && canonical[root.size()] == '/';
}

// Joins the segments of rest under root; false when a segment is "..".
bool JoinSegments(const std::string &root, std::string_view rest, std::string &joined) {
  joined = root;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") return false;
    joined += '/';
    joined += segment;
  }
  return true;
}

// The verdict for an open descriptor of the canonical name file.
void TakeOpened(int descriptor, const std::string &file, ServedPath &result) {
  result.descriptor = descriptor;
  result.file = file;
  if (fstat(descriptor, &result.info) != 0) result.verdict = PathVerdict::Forbidden;
  else if (S_ISDIR(result.info.st_mode)) result.verdict = PathVerdict::AddSlash;
  else result.verdict = S_ISREG(result.info.st_mode) ? PathVerdict::Found : PathVerdict::Forbidden;
  if (result.verdict != PathVerdict::Found) close(std::exchange(result.descriptor, -1));
}

// As TakeOpened, for a file looked at by name before it was opened: one replaced
// between the look and the open is refused rather than served unchecked.
void TakeOpenedAsSeen(int descriptor, const std::string &file, const struct stat &seen, ServedPath &result) {
  TakeOpened(descriptor, file, result);
  if (result.verdict == PathVerdict::Found &&
      (result.info.st_dev != seen.st_dev || result.info.st_ino != seen.st_ino)) {
    result.verdict = PathVerdict::Forbidden;
    close(std::exchange(result.descriptor, -1));
  }
}

// Whether the held folder still is the one at the root's name: a folder moved
// away or removed and made again under that name (a clean rebuild) is not, and
// then the name is what is served.
bool IsStillNamed(const HeldFolder &folder, const std::string &root) {
  struct stat named;
  return stat(root.c_str(), &named) == 0 && named.st_dev == folder.device && named.st_ino == folder.inode;
}

// Opens joined beneath the root's folder when no segment is a link: then joined
// is already canonical. What the name leads to is looked at first, by name or
// through a path-only descriptor, and only a regular file is opened for reading,
// so a FIFO or a device node is never opened. False when the slow way must decide (a link on
// the way, a folder no longer at the root's name, or a kernel without openat2).
bool OpenWithoutLinks(const HeldFolder &folder, const std::string &root, const std::string &joined,
                      ServedPath &result) {
  // A name reached through the installation's links may lie elsewhere.
  if (folder.descriptor < 0 || !IsInside(joined, root) || !IsStillNamed(folder, root)) return false;
  size_t start = joined.find_first_not_of('/', root.size());
  std::string relative = start == std::string::npos ? "." : joined.substr(start);
  auto open_beneath = [&](uint64_t flags) {
    open_how how{};
    how.flags = flags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    return int(syscall(SYS_openat2, folder.descriptor, relative.c_str(), &how, sizeof how));
  };
  struct stat seen;
  // Most names are plain files: a look by name, which takes no link at its end,
  // finds a regular file and the open beneath the folder takes it. A link on the
  // way makes that open fail, and then the careful way below decides.
  if (fstatat(folder.descriptor, relative.c_str(), &seen, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(seen.st_mode)) {
    int descriptor = open_beneath(OpenFlags);
    if (descriptor >= 0) return TakeOpenedAsSeen(descriptor, joined, seen, result), true;
  }
  int found = open_beneath(O_PATH | O_CLOEXEC);
  if (found < 0) {
    if (errno == ENOENT || errno == ENOTDIR) result.verdict = PathVerdict::NotFound;
    else if (errno == EACCES) result.verdict = PathVerdict::Forbidden;
    else return false;
    return true;
  }
  bool looked = fstat(found, &seen) == 0;
  close(found);
  result.file = joined;
  if (!looked || !S_ISREG(seen.st_mode)) {
    result.verdict = looked && S_ISDIR(seen.st_mode) ? PathVerdict::AddSlash : PathVerdict::Forbidden;
    return true;
  }
  int descriptor = open_beneath(OpenFlags);
  if (descriptor < 0) {
    result.verdict = errno == ENOENT ? PathVerdict::NotFound : PathVerdict::Forbidden;
    return true;
  }
  TakeOpenedAsSeen(descriptor, joined, seen, result);
  return true;
}

// Canonical name, verdict and descriptor for one joined name through realpath;
// the result must stay inside root unless the root is trusted to hold links that
// lead anywhere. Only a regular file is opened, so no device is touched.
void OpenThroughLinks(const std::string &root, const std::string &joined, bool links_may_leave,
                      ServedPath &result) {
  std::string file = RealPath(joined);
  if (file.empty()) {
    result.verdict = errno == EACCES ? PathVerdict::Forbidden : PathVerdict::NotFound;
    return;
  }
  struct stat info;
  result.file = file;
  if ((!links_may_leave && !IsInside(file, root)) || stat(file.c_str(), &info) != 0) {
    result.verdict = PathVerdict::Forbidden;
  } else if (S_ISDIR(info.st_mode)) {
    result.verdict = PathVerdict::AddSlash;
  } else if (!S_ISREG(info.st_mode)) {
    result.verdict = PathVerdict::Forbidden;
  } else {
    int descriptor = open(file.c_str(), OpenFlags | O_NOFOLLOW);
    if (descriptor >= 0) return TakeOpened(descriptor, file, result);
    result.verdict = errno == ENOENT ? PathVerdict::NotFound : PathVerdict::Forbidden;
  }
}

ServedPath Locate(const HeldFolder &folder, const std::string &root, const std::string &joined,
                  bool links_may_leave) {
  ServedPath result;
  if (!OpenWithoutLinks(folder, root, joined, result)) OpenThroughLinks(root, joined, links_may_leave, result);
  return result;
}

}  // namespace

ServedPath::ServedPath(ServedPath &&other) noexcept
    : verdict(other.verdict), file(std::move(other.file)), is_runtime(other.is_runtime),
      descriptor(std::exchange(other.descriptor, -1)), info(other.info) {}

ServedPath &ServedPath::operator=(ServedPath &&other) noexcept {
  if (this == &other) return *this;
  if (descriptor >= 0) close(descriptor);
  verdict = other.verdict;
  file = std::move(other.file);
  is_runtime = other.is_runtime;
  descriptor = std::exchange(other.descriptor, -1);
  info = other.info;
  return *this;
}

ServedPath::~ServedPath() {
  if (descriptor >= 0) close(descriptor);
}

int ServedPath::TakeDescriptor() { return std::exchange(descriptor, -1); }

void OpenServedFolders(ServedRoots &roots) {
  auto open_folder = [](const std::string &name) {
    HeldFolder folder;
    struct stat info;
    if (name.empty()) return folder;
    folder.descriptor = open(name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder.descriptor >= 0 && fstat(folder.descriptor, &info) == 0)
      folder.device = info.st_dev, folder.inode = info.st_ino;
    else if (folder.descriptor >= 0)
      close(std::exchange(folder.descriptor, -1));
    return folder;
  };
  roots.document_folder = open_folder(roots.document_root);
  roots.runtime_folder = open_folder(roots.runtime_root);
}

std::string CanonicalFolder(const std::string &folder) {
  std::string canonical = RealPath(folder);
  struct stat info;
  if (canonical.empty() || stat(canonical.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return "";
  return canonical;
}

ServedPath ResolveServedPath(const ServedRoots &roots, std::string_view url_path) {
  ServedPath result;
  if (url_path.empty() || url_path.front() != '/') {
    result.verdict = PathVerdict::BadRequest;
    return result;
  }
  if (url_path.find('\0') != std::string_view::npos) {
    result.verdict = PathVerdict::Forbidden;
    return result;
  }
  const std::string *root = &roots.document_root;
  const HeldFolder *folder = &roots.document_folder;
  std::string_view rest = url_path;
  bool is_runtime = !roots.runtime_root.empty() && rest.starts_with(RuntimePrefix) &&
                    (rest.size() == RuntimePrefix.size() || rest[RuntimePrefix.size()] == '/');
  if (is_runtime) {
    root = &roots.runtime_root;
    folder = &roots.runtime_folder;
    rest.remove_prefix(RuntimePrefix.size());
  }
  std::string joined;
  if (!JoinSegments(*root, rest, joined)) {
    result.verdict = PathVerdict::Forbidden;
    return result;
  }
  // The installation is a trusted tree, and packaged ones are often made of
  // links: those it holds are followed wherever they point. The request itself
  // still can't climb out, since ".." was refused above.
  result = Locate(*folder, *root, joined, is_runtime);
  // A folder is served through its index page, never as a listing.
  if (result.verdict == PathVerdict::AddSlash && url_path.back() == '/') {
    result = Locate(*folder, *root, result.file + "/index.html", is_runtime);
    if (result.verdict != PathVerdict::Found) result.verdict = PathVerdict::Forbidden;
  }
  result.is_runtime = is_runtime;
  return result;
}

std::string EncodeUrlPath(std::string_view path) {
  return PercentEncoded(path, [](unsigned char c) {
    return std::isalnum(c) || std::string_view("/-._~!$&'()*+,;=:@").find(c) != std::string_view::npos;
  });
}
