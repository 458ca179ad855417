// Files and directories over POSIX calls. Whole-file writes are filewrite.cpp's.
#include "platform/system/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pl {

namespace {

// Wraps system calls so that failure comes back as a value (false, an empty result, a negative
// size or FileRead) and nothing is printed. Queries by path go through StatPath, which follows
// symbolic links, so a dangling link counts as missing; recursive deletion must not follow them
// and uses lstat or O_NOFOLLOW instead. ListDirectory filters names through MatchesPattern and
// feeds DeleteDirectory, while the signal-safe deletion walks descriptors with its own buffer and
// shares none of that code. Descriptors and directory streams opened here are closed before the
// function returns.
bool StatPath(const std::string& path, struct stat& info) {
  return ::stat(path.c_str(), &info) == 0;
}

// Only A to Z are folded, so the bytes of other UTF-8 letters must be equal even when case is
// ignored.
char FoldAscii(char c, bool caseSensitive) {
  return (!caseSensitive && c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Classic wildcard match with backtracking to the last "*".
bool MatchOne(const std::string& name, const std::string& pattern, bool caseSensitive) {
  // starP is the last "*" taken and starN the first name byte after the run it currently covers;
  // npos means there is nothing to go back to.
  size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' ||
        FoldAscii(pattern[p], caseSensitive) == FoldAscii(name[n], caseSensitive))) {
      ++n, ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++, starN = n;
    } else if (starP != std::string::npos) {
      // The "*" swallows one more byte and the rest of the pattern is tried again. "aXbXc" with
      // "a*c": the star starts out empty at n = 1, then grows over X, b and X until "c" meets the
      // last byte.
      p = starP + 1, n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Pattern left over here needs more name than there is: "ab" fails against "abc".
  return p == pattern.size();
}

}  // namespace

// Opened without blocking, so a FIFO with no writer is refused rather than waited
// on; the limit holds while reading too, for a file that grows meanwhile.
FileRead ReadFileInto(const std::string& path, std::string& buffer, uint64_t maxSize) {
  buffer.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FileRead::Failed;
  struct stat status;
  FileRead result = FileRead::Done;
  // The open descriptor is examined, not the path, so the file checked is the file read even if
  // the path is replaced in between.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) result = FileRead::Failed;
  else if (uint64_t(status.st_size) > maxSize) result = FileRead::TooLarge;
  // One byte more than the size, so the end of a file that did not grow is seen at once.
  size_t capacity = result == FileRead::Done ? size_t(status.st_size) + 1 : 0;
  size_t filled = 0;
  while (result == FileRead::Done) {
    // Reached only if the file grew since fstat. The cap of maxSize + 1 leaves room for the one
    // byte that proves the limit was passed, without reading further. A 10-byte file starts with
    // capacity 11: the first read gives 10, the next gives 0 and ends the loop.
    if (filled == capacity) capacity = std::min<uint64_t>(capacity * 2 + 4096, maxSize + 1);
    buffer.resize(capacity);
    ssize_t n = ::read(fd, buffer.data() + filled, capacity - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) result = FileRead::Failed;
    else if (n == 0) break;
    else if ((filled += size_t(n)) > maxSize) result = FileRead::TooLarge;
  }
  ::close(fd);
  // Cuts off the spare room after a good read; after a failure the caller gets an empty buffer,
  // never partial text.
  buffer.resize(result == FileRead::Done ? filled : 0);
  return result;
}

std::optional<std::string> ReadFileBytes(const std::string& path, uint64_t maxSize) {
  std::string bytes;
  if (ReadFileInto(path, bytes, maxSize) != FileRead::Done) return std::nullopt;
  return bytes;
}

// A failure part way leaves the bytes already appended in the file. Empty bytes still create a
// missing file.
bool AppendFileBytes(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  // close comes first in the test so that it runs even after a short write; its own failure counts
  // too, as some file systems report write errors only then.
  return (::close(fd) == 0) && done == bytes.size();
}

// Any stat failure gives FileMissing, a folder that may not be searched included. Both special
// values are negative, so test for them before using the result as a length.
int64_t FileSize(const std::string& path) {
  struct stat info;
  if (!StatPath(path, info)) return FileMissing;
  if (S_ISDIR(info.st_mode)) return FileIsDirectory;
  return int64_t(info.st_size);
}

std::time_t FileDate(const std::string& path) {
  struct stat info;
  return StatPath(path, info) ? info.st_mtime : 0;
}

int64_t FileDateInNanoseconds(const std::string& path) {
  struct stat info;
  if (!StatPath(path, info)) return 0;
  // Widened before multiplying, so the product is computed in 64 bits: 5 s and 7 ns give
  // 5000000007.
  return int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

bool FileExists(const std::string& path) {
  struct stat info;
  return StatPath(path, info);
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return StatPath(path, info) && S_ISDIR(info.st_mode);
}

bool DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// Stops at the first entry that cannot be removed, leaving the earlier ones deleted. Without
// recursive, only an empty folder goes.
bool DeleteDirectory(const std::string& path, bool recursive) {
  if (recursive) {
    // A link is removed, never followed: what it points to is not this folder's.
    for (const DirectoryEntry& entry : ListDirectory(path)) {
      std::string child = JoinPath(path, entry.name);
      struct stat info;
      bool folder = ::lstat(child.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
      if (!(folder ? DeleteDirectory(child, true) : DeleteFile(child))) return false;
    }
  }
  return ::rmdir(path.c_str()) == 0;
}

namespace {

// Empties an open folder with system calls only; true when everything in it went.
// A pass that removed something reads the folder again: entries removed while it
// is read may hide others from the same read.
bool EmptyFolderSignalSafe(int folder, int depth) {
  // Each level keeps a 4096-byte buffer on the stack, so the depth limit also bounds stack use,
  // which matters on a signal handler's stack.
  if (depth > 64) return false;
  for (bool removedSome = true; removedSome;) {
    removedSome = false;
    // Reset for each pass, so only the last pass, which removed nothing, decides the result.
    bool left = false;
    ::lseek(folder, 0, SEEK_SET);
    alignas(struct dirent64) char buffer[4096];
    for (ssize_t read; (read = ::getdents64(folder, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < read;) {
        auto* entry = reinterpret_cast<struct dirent64*>(buffer + at);
        // Advanced before the checks below, since their continue statements would otherwise stay
        // on the same record.
        at += entry->d_reclen;
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        // Tried on every entry first: it removes files and links themselves, and fails on a
        // folder, which is then opened and emptied.
        if (::unlinkat(folder, name, 0) == 0) {
          removedSome = true;
          continue;
        }
        int child = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        bool emptied = child >= 0 && EmptyFolderSignalSafe(child, depth + 1);
        if (child >= 0) ::close(child);
        if (emptied && ::unlinkat(folder, name, AT_REMOVEDIR) == 0) removedSome = true;
        else left = true;
      }
    }
    if (!removedSome) return !left;
  }
  return true;
}

}  // namespace

bool DeleteDirectoryTreeSignalSafe(const char* path) {
  int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return false;
  bool emptied = EmptyFolderSignalSafe(folder, 0);
  ::close(folder);
  return emptied && ::rmdir(path) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool CopyFile(const std::string& from, const std::string& to) {
  std::optional<std::string> bytes = ReadFileBytes(from);
  return bytes && WriteFileBytes(to, *bytes);
}

bool CreateDirectory(const std::string& path) {
  // An existing folder counts as success, an existing file does not. errno is tested before
  // IsDirectory, whose own call could change it.
  return ::mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && IsDirectory(path));
}

// Results for the upper levels are ignored, because the last call fails if one of them is missing.
// "/a/b/c" makes "/a", "/a/b", then "/a/b/c"; the search starts at 1 to skip the root slash.
bool CreateDirectories(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    CreateDirectory(path.substr(0, slash));
  }
  return CreateDirectory(path);
}

std::vector<DirectoryEntry> ListDirectory(const std::string& folder,
                                          const std::string& pattern) {
  std::vector<DirectoryEntry> entries;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return entries;
  while (dirent* item = ::readdir(dir)) {
    std::string name = item->d_name;
    if (name == "." || name == ".." || !MatchesPattern(name, pattern)) continue;
    DirectoryEntry entry;
    entry.name = name;
    struct stat info;
    // An entry that cannot be examined, such as a dangling link, is still listed, with the default
    // size and date of 0. DeleteDirectory relies on this to find every name.
    if (StatPath(JoinPath(folder, name), info)) {
      entry.isDirectory = S_ISDIR(info.st_mode);
      entry.size = entry.isDirectory ? 0 : int64_t(info.st_size);
      entry.date = info.st_mtime;
    }
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return entries;
}

bool MatchesPattern(const std::string& name, const std::string& pattern, bool caseSensitive) {
  size_t start = 0;
  for (;;) {
    size_t end = pattern.find(';', start);
    std::string one = pattern.substr(start, end == std::string::npos ? end : end - start);
    // An empty part matches everything, so "" and also "*.mw;" accept any name.
    if (MatchOne(name, one.empty() ? "*" : one, caseSensitive)) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

std::string GetPathPart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string GetFilePart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string GetExtensionPart(const std::string& path) {
  std::string file = GetFilePart(path);
  size_t dot = file.rfind('.');
  // A leading dot marks a hidden file, not an extension: ".hidden" gives "".
  return (dot == std::string::npos || dot == 0) ? "" : file.substr(dot + 1);
}

std::string RemoveExtension(const std::string& path) {
  std::string extension = GetExtensionPart(path);
  // The extra 1 is the dot: "/a/b/c.mw" keeps 9 - 2 - 1 = 6 bytes. A name ending in a bare dot has
  // an empty extension and comes back unchanged.
  return extension.empty() ? path : path.substr(0, path.size() - extension.size() - 1);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string CurrentDirectory() {
  char buffer[4096];
  if (!::getcwd(buffer, sizeof buffer)) return "";
  std::string path = buffer;
  return path.back() == '/' ? path : path + "/";
}

bool SetCurrentDirectory(const std::string& path) { return ::chdir(path.c_str()) == 0; }

std::string TemporaryDirectory() {
  const char* variable = std::getenv("TMPDIR");
  std::string path = (variable && *variable) ? variable : "/tmp";
  return path.back() == '/' ? path : path + "/";
}

std::string CreateTemporaryDirectory(const std::string& prefix) {
  std::string pattern = TemporaryDirectory() + prefix + "XXXXXX";
  // mkdtemp replaces the six X's in the string itself and creates the folder in the same step, so
  // no other process can take the name first.
  if (!::mkdtemp(pattern.data())) return "";
  return pattern + "/";
}

}  // namespace pl
