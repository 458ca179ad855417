// Replacing a file's contents so that a refusal, a full disk or a kill at any step
// leaves the old text or the whole new one on disk: see files.h.
#include "platform/system/files.h"
#include "platform/system/privatefiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace pl {

namespace {

std::string KeptTextFolder;   // where writes in place keep the new text first

// While a LeftoverSearchBatch lives on the thread: whether each folder looked into
// held any temporary name then.
thread_local int SearchBatches = 0;
thread_local std::map<std::string, bool> FoldersSearched;

bool WriteAt(int fd, const std::string& bytes, off_t offset) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// Why a step of a write failed, with the system's reason (errno unless given).
bool Failed(std::string* error, const char* step, const std::string& path, int reason = errno) {
  if (error) *error = std::string(step) + " " + path + ": " + std::strerror(reason);
  return false;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { if (fd_ >= 0) ::close(fd_); }
  int get() const { return fd_; }
  // Closes it, giving whether the close succeeded (a deferred write error shows here).
  bool Close() { int fd = fd_; fd_ = -1; return fd < 0 || ::close(fd) == 0; }

 private:
  int fd_;
};

std::string RandomLetters() {
  static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::string letters;
  for (int i = 0; i < 6; ++i) letters += Letters[random() % (sizeof Letters - 1)];
  return letters;
}

// A new file named start + six random letters + end, created exclusively with the
// mode (less the umask).
int CreateExclusively(const std::string& start, const std::string& end, mode_t mode, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = start + RandomLetters() + end;
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The end of a temporary or kept file's name: "-" and the target's name, cut (at a
// character's start) where the whole name would pass the system's limit on a name,
// which a target's name near that limit leaves no room for. `start` is what comes
// before the six random letters, `after` what follows this end.
std::string NameEnd(const std::string& path, size_t start, size_t after = 0) {
  std::string end = GetFilePart(path);
  end.insert(end.begin(), '-');
  size_t room = NAME_MAX - start - 6 - after;
  if (end.size() > room) {
    while (room > 1 && (static_cast<unsigned char>(end[room]) & 0xC0) == 0x80) --room;
    end.resize(room);
  }
  return end;
}

// Kept texts of one target carry a hash of its path, so the texts of two files of
// the same name in different folders are told apart.
std::string KeptTextStart(const std::string& path) {
  uint64_t hash = 14695981039346656037ull;   // 64-bit FNV-1a
  for (unsigned char c : path) hash = (hash ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(TemporaryFilePrefix) + hex + "-";
}

constexpr size_t KeptTextStartSize = TemporaryFilePrefix.size() + 17, PartSize = 5;   // ".part"
std::string KeptTextEnd(const std::string& path) { return NameEnd(path, KeptTextStartSize, PartSize); }
std::string TemporaryFileEnd(const std::string& path) { return NameEnd(path, TemporaryFilePrefix.size(), PartSize); }

std::string KeptFolder() { return KeptTextFolder.empty() ? TemporaryDirectory() : KeptTextFolder; }

// The whole new text, on disk and flushed, in the private folder before the target is
// touched. It is written under a ".part" name first, so a kept text is always whole.
bool KeepNewText(const std::string& path, const std::string& bytes, std::string& kept, std::string* error) {
  std::string folder = KeptFolder();
  if (!KeptTextFolder.empty() && !EnsurePrivateDirectory(folder))
    return Failed(error, "cannot use the folder", folder, EACCES);
  std::string part;
  FileDescriptor fd(CreateExclusively(folder + KeptTextStart(path), KeptTextEnd(path) + ".part", 0600, part));
  if (fd.get() < 0) return Failed(error, "cannot create a file in", folder);
  kept = part.substr(0, part.size() - PartSize);
  if (WriteAt(fd.get(), bytes, 0) && ::fsync(fd.get()) == 0 && fd.Close() && ::rename(part.c_str(), kept.c_str()) == 0)
    return true;
  int reason = errno;
  ::unlink(part.c_str());
  return Failed(error, "cannot keep the new text in", folder, reason);
}

// For a file with other names (hard links) or in a folder where nothing can be
// created: the new text is first kept whole elsewhere and the room for it reserved,
// so a kill or a failure while the file itself is overwritten loses nothing.
bool WriteInPlace(const std::string& path, int target, const std::string& bytes, std::string* error) {
  std::string kept;
  if (!KeepNewText(path, bytes, kept, error)) return false;
  if (!bytes.empty() && ::fallocate(target, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0 &&
      errno != EOPNOTSUPP) {
    int reason = errno;
    ::unlink(kept.c_str());
    return Failed(error, "cannot reserve room for", path, reason);
  }
  if (WriteAt(target, bytes, 0) && ::ftruncate(target, off_t(bytes.size())) == 0 && ::fsync(target) == 0) {
    ::unlink(kept.c_str());
    return true;
  }
  int reason = errno;
  if (error) *error = "cannot write " + path + ": " + std::strerror(reason) + "; the new text is kept in " + kept;
  return false;
}

// The owner stays where the system permits (the superuser saving another's file),
// else at least the group; the mode last, since a change of owner clears set-id bits.
void KeepOwnerAndMode(int fd, const struct stat& old) {
  bool ownerKept = ::fchown(fd, old.st_uid, old.st_gid) == 0;
  if (!ownerKept && ::fchown(fd, uid_t(-1), old.st_gid) != 0) errno = 0;  // it becomes the writer's, as a new file
  ::fchmod(fd, old.st_mode & 07777);
}

// The file a write replaces: for a symbolic link the file it leads to, so the link
// stays a link and its target gets the bytes. A dangling link is replaced.
std::string ReplacedFile(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

// Names in folder that begin with start and end with end, with something between.
std::vector<std::string> NamesBetween(const std::string& folder, const std::string& start, const std::string& end) {
  std::vector<std::string> found;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return found;
  while (dirent* item = ::readdir(dir)) {
    std::string_view name = item->d_name;
    if (name.size() > start.size() + end.size() && name.starts_with(start) && name.ends_with(end))
      found.push_back(JoinPath(folder, std::string(name)));
  }
  ::closedir(dir);
  return found;
}

// Outside a batch always true: the folder is listed for each search.
bool MayHoldTemporaryNames(const std::string& folder) {
  if (SearchBatches == 0) return true;
  auto [entry, isNew] = FoldersSearched.try_emplace(folder, false);
  if (isNew) entry->second = !NamesBetween(folder, std::string(TemporaryFilePrefix), "").empty();
  return entry->second;
}

// The temporary files beside file whose names end with end: the prefix, six random
// letters, then end.
std::vector<std::string> TemporaryNamesBeside(const std::string& file, const std::string& end) {
  std::vector<std::string> found;
  for (std::string& name : NamesBetween(GetPathPart(file), std::string(TemporaryFilePrefix), end))
    if (GetFilePart(name).size() == TemporaryFilePrefix.size() + 6 + end.size()) found.push_back(name);
  return found;
}

std::vector<std::string> KeptTextsOf(const std::string& path) {
  const std::string file = ReplacedFile(path);
  return NamesBetween(KeptFolder(), KeptTextStart(file), KeptTextEnd(file));
}

// A whole write of path supersedes the texts that interrupted writes in place kept,
// and the cut temporary files that writes killed while writing them left beside it.
bool Written(const std::string& path) {
  if (!KeptTextFolder.empty())
    for (const std::string& kept : KeptTextsOf(path)) ::unlink(kept.c_str());
  for (const std::string& cut : TemporaryNamesBeside(path, TemporaryFileEnd(path) + ".part")) ::unlink(cut.c_str());
  return true;
}

}  // namespace

void SetKeptTextFolder(const std::string& folder) { KeptTextFolder = folder; }

bool WriteFileBytes(const std::string& linkOrPath, const std::string& bytes, std::string* error) {
  const std::string path = ReplacedFile(linkOrPath);
  struct stat old;
  bool replaces = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  // The file must take writes itself, as a plain open for writing asks: a read-only
  // file stays as it is however open its folder (the superuser still writes it).
  FileDescriptor target(replaces ? ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1);
  if (replaces && target.get() < 0) return Failed(error, "cannot open for writing", path);
  if (replaces && old.st_nlink > 1) return WriteInPlace(path, target.get(), bytes, error) && Written(path);
  // A new file gets 0666 less the umask, as a plain create would (mkstemp would fix
  // 0600, and reading the umask is not thread-safe). A replacing one is private until
  // it takes the target's owner and mode: open to others in between, it could be
  // opened then and the new text of a private file read through that descriptor.
  // The text is written under a ".part" name, which takes the recognisable name once
  // it is whole: a leftover offered at the next open never holds a cut text.
  std::string part;
  FileDescriptor fd(CreateExclusively(GetPathPart(path) + std::string(TemporaryFilePrefix), TemporaryFileEnd(path) + ".part",
                                      replaces ? 0600 : 0666, part));
  if (fd.get() < 0) {
    if (replaces) return WriteInPlace(path, target.get(), bytes, error) && Written(path);
    return Failed(error, "cannot create a file beside", path);
  }
  if (replaces) KeepOwnerAndMode(fd.get(), old);
  const char* failedStep = !WriteAt(fd.get(), bytes, 0) ? "cannot write" : ::fsync(fd.get()) != 0 ? "cannot flush" : nullptr;
  int reason = errno;
  if (!fd.Close() && !failedStep) failedStep = "cannot close", reason = errno;
  if (failedStep) {
    ::unlink(part.c_str());
    return Failed(error, failedStep, part, reason);
  }
  const std::string whole = part.substr(0, part.size() - PartSize);
  bool named = ::rename(part.c_str(), whole.c_str()) == 0;
  if (named && ::rename(whole.c_str(), path.c_str()) == 0) return Written(path);
  reason = errno;
  ::unlink((named ? whole : part).c_str());
  return Failed(error, "cannot replace", path, reason);
}

std::vector<std::string> TemporaryFilesBeside(const std::string& path) {
  const std::string file = ReplacedFile(path);
  if (!MayHoldTemporaryNames(GetPathPart(file))) return {};
  return TemporaryNamesBeside(file, TemporaryFileEnd(file));
}

std::vector<std::string> KeptNewTexts(const std::string& path) {
  if (!MayHoldTemporaryNames(KeptFolder())) return {};
  return KeptTextsOf(path);
}

LeftoverSearchBatch::LeftoverSearchBatch() { SearchBatches++; }

LeftoverSearchBatch::~LeftoverSearchBatch() {
  if (--SearchBatches == 0) FoldersSearched.clear();
}

}  // namespace pl
