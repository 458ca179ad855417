// File utilities over POSIX calls. The include registry and the source text are
// per compilation; the temporary folder lives from creation to deletion.
#include "base/files.h"
#include "base/errors.h"
#include "base/output_files.h"
#include "base/stops.h"
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <vector>

std::string IncludeDirectory;
std::string AppTempDirectory;
SourceFile MainSourceFile;

namespace {
std::set<std::pair<dev_t, ino_t>> IncludedFiles;   // include-once registry, per compilation
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (name.size() >= 2 && name[0] == '/') return name;
  if (folder.empty() && name.empty()) return "";
  std::string out;
  if ((folder.empty() || folder[0] != '/') && !IncludeDirectory.empty()) {
    out = IncludeDirectory;
    if (out.back() != '/') out += '/';
  }
  out += folder;
  if (!out.empty() && out.back() != '/') out += '/';
  return out + name;
}

std::string FilePart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? path : path.substr(slash + 1);
}

std::string PathPart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string RemoveExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(0, dot);
}

bool DirectoryExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileExists(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat x, y;
  return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
         x.st_ino == y.st_ino;
}

std::string CurrentDirectory() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

namespace {

ssize_t ReadSome(int file, char* area, size_t size) {
  ssize_t n;
  while ((n = read(file, area, size)) < 0 && errno == EINTR) {}
  return n;
}

}  // namespace

// Only a regular file is copied: a pipe would hang the compilation and a link to
// a device could fill the disk.
bool CopyFile(const std::string& from, const std::string& to) {
  if (IsSameFile(from, to)) return false;
  int in = open(from.c_str(), O_RDONLY | O_NONBLOCK);
  if (in < 0) return false;
  struct stat info;
  OutputFile out;
  if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode) || !OpenOutputFile(to, out)) {
    close(in);
    return false;
  }
  char buffer[65536];
  ssize_t n = 0;
  while (!IsStopRequested() && (n = ReadSome(in, buffer, sizeof buffer)) > 0 &&
         std::fwrite(buffer, 1, size_t(n), out.Stream) == size_t(n)) {}
  close(in);
  if (n != 0 || IsStopRequested()) return AbandonOutputFile(out), false;
  return CommitOutputFile(out);
}

namespace {

using FolderIdentity = std::pair<dev_t, ino_t>;

bool IdentityOf(const std::string& path, FolderIdentity& identity) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return false;
  identity = {info.st_dev, info.st_ino};
  return true;
}

bool IsLink(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::string RealPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  std::string text = real ? real : "";
  std::free(real);
  return text;
}

bool LiesWithin(const std::string& path, const std::string& folder) {
  std::string real = RealPath(path);
  if (real.empty() || !real.starts_with(folder)) return false;
  return real.size() == folder.size() || folder.back() == '/' || real[folder.size()] == '/';
}

// One folder copy. What it made is taken back when it fails or is stopped, so a
// failed copy leaves the destination as it found it, but for files it already
// replaced whole.
struct TreeCopy {
  std::string Match;
  int Flags = 0;
  std::string Within;                   // CopyOnlyWithin: the source folder's real path
  // The top destination and the source folders being copied: met again inside
  // the source (the output folder inside a resource folder, a link back to a
  // parent), they are left out, since copying them would nest copies without end.
  std::vector<FolderIdentity> Skipped;
  std::vector<std::string> Made;        // files and folders new to the destination, in order
};

bool MakeFolder(const std::string& path, TreeCopy& copy) {
  if (DirectoryExists(path) || path == "/") return true;
  if (mkdir(path.c_str(), 0700) != 0) return false;
  copy.Made.push_back(path);
  return true;
}

void TakeBack(const TreeCopy& copy) {
  for (auto made = copy.Made.rbegin(); made != copy.Made.rend(); ++made)
    if (unlink(made->c_str()) != 0) rmdir(made->c_str());
}

// Copies the folder from into destination, up to the first entry that fails (a
// full disk or a read-only destination fails every later one too) or a stop.
bool CopyTree(const std::string& from, const std::string& destination, TreeCopy& copy) {
  DIR* dir = opendir(from.c_str());
  if (!dir) return false;
  if (!MakeFolder(destination, copy)) {
    closedir(dir);
    return false;
  }
  bool ok = true;
  auto join = [](const std::string& folder, const std::string& name) {
    return folder.back() == '/' ? folder + name : folder + "/" + name;
  };
  while (ok && !IsStopRequested()) {
    dirent* entry = readdir(dir);
    if (!entry) break;
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string source = join(from, name), target = join(destination, name);
    FolderIdentity identity;
    // A link to a folder outside (to / itself, say) would copy the whole file
    // system, one to a file outside publish that file.
    if ((copy.Flags & CopyOnlyWithin) && IsLink(source) && !LiesWithin(source, copy.Within)) {
      ok = false;
    } else if (DirectoryExists(source)) {
      if (!(copy.Flags & CopyRecursive) || !IdentityOf(source, identity) ||
          std::find(copy.Skipped.begin(), copy.Skipped.end(), identity) != copy.Skipped.end())
        continue;
      copy.Skipped.push_back(identity);
      ok = CopyTree(source, target, copy);
      copy.Skipped.pop_back();
    } else if (fnmatch(copy.Match.c_str(), name.c_str(), FNM_NOESCAPE) == 0) {
      bool isNew = access(target.c_str(), F_OK) != 0 && !IsLink(target);
      ok = CopyFile(source, target);
      if (ok && isNew) copy.Made.push_back(target);
    }
  }
  closedir(dir);
  return ok && !IsStopRequested();
}

}  // namespace

bool CopyDirectory(const std::string& from, const std::string& to, const std::string& pattern,
                   int flags) {
  if (from.empty() || to.empty()) return false;
  std::string destination = to.size() > 1 && to.back() == '/' ? to.substr(0, to.size() - 1) : to;
  if (DirectoryExists(from) && DirectoryExists(destination) && IsSameFile(from, destination))
    return true;   // copying a folder onto itself would truncate every file
  if (!DirectoryExists(from)) return false;
  TreeCopy copy;
  copy.Match = pattern.empty() ? "*" : pattern;
  copy.Flags = flags;
  if ((flags & CopyOnlyWithin) && (copy.Within = RealPath(from)).empty()) return false;
  copy.Skipped.resize(2);
  bool ok = MakeFolder(destination, copy) && IdentityOf(destination, copy.Skipped[0]) &&
            IdentityOf(from, copy.Skipped[1]) && CopyTree(from, destination, copy);
  if (!ok) TakeBack(copy);
  EndIfStopped();   // a stop ends the program here, once the partial copy is gone
  return ok;
}

bool WriteWholeFile(const std::string& path, const std::string& text) {
  OutputFile file;
  if (!OpenOutputFile(path, file)) return false;
  std::fwrite(text.data(), 1, text.size(), file.Stream);
  return CommitOutputFile(file);
}

// Straight into the text at the size the file has, then on to its end, in case
// it grew meanwhile.
bool ReadWholeFile(const std::string& path, std::string& text) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  int file = open(path.c_str(), O_RDONLY);
  if (file < 0) return false;
  text.clear();
  text.reserve(size_t(info.st_size) + 1);   // room for the terminating zero of the reader
  text.resize(size_t(info.st_size));
  size_t length = 0;
  ssize_t n = 1;
  while (length < text.size() && (n = ReadSome(file, text.data() + length, text.size() - length)) > 0)
    length += size_t(n);
  text.resize(length);
  char more[65536];
  while (n > 0 && (n = ReadSome(file, more, sizeof more)) > 0) text.append(more, size_t(n));
  close(file);
  return n == 0;
}

void LoadSourceFile(const std::string& path) {
  IncludeDirectory = CurrentDirectory();
  if (!MainSourceFile.Open(path)) SetCompileErrorFormattedAlways(91, {path});
}

bool SourceFile::Open(const std::string& path) {
  Close();
  file_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat info;
  if (file_ < 0 || fstat(file_, &info) != 0 || !S_ISREG(info.st_mode)) return Close(), false;
  fcntl(file_, F_SETFL, 0);
  path_ = path;
  size_ = uint64_t(info.st_size);
  return true;
}

void SourceFile::Close() {
  if (file_ >= 0) close(file_);
  file_ = -1;
  path_.clear();
  size_ = readAt_ = 0;
  end_ = UINT64_MAX;
  window_.reset();
  capacity_ = length_ = 0;
  ready_ = nullptr;
  atEnd_ = false;
}

bool SourceFile::ReadAt(uint64_t at, size_t length, std::string& text) const {
  text.resize(length);
  size_t got = 0;
  ssize_t n = 1;
  while (got < length && (n = pread(file_, text.data() + got, length - got, off_t(at + got))) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    got += size_t(n);
  }
  text.resize(got);
  return true;
}

namespace {
constexpr size_t SourceWindowSize = 1 << 18;
}

char* SourceFile::Ready(char* from, int lines) {
  if (from && (atEnd_ || from <= ready_)) return from;
  if (!window_) {
    // Room for the whole of a small file, so that one read takes it in.
    capacity_ = size_t(std::min<uint64_t>(std::min(size_, end_), SourceWindowSize - 1)) + 1;
    window_.reset(new char[capacity_ + ReadPastEnd]());
  }
  size_t kept = from ? size_t(window_.get() + length_ - from) : 0;
  if (kept) std::memmove(window_.get(), from, kept);
  length_ = kept;
  ready_ = nullptr;
  for (;;) {
    if (!Fill()) return nullptr;
    if (atEnd_ || (ready_ = SafeLimit(lines)) != nullptr) return window_.get();
    // Lines longer than the window: it grows to hold them.
    std::unique_ptr<char[]> larger(new char[2 * capacity_ + ReadPastEnd]());
    std::memcpy(larger.get(), window_.get(), length_);
    window_ = std::move(larger);
    capacity_ *= 2;
  }
}

// Reads until the window is full or the file has ended.
bool SourceFile::Fill() {
  while (!atEnd_ && length_ + 1 < capacity_) {
    size_t room = capacity_ - 1 - length_;
    if (end_ - readAt_ < room) room = size_t(end_ - readAt_);
    ssize_t n = room ? ReadSome(file_, window_.get() + length_, room) : 0;
    if (n < 0) return false;
    if (n == 0) atEnd_ = true;
    length_ += size_t(n), readAt_ += uint64_t(n);
  }
  window_[length_] = 0;
  return true;
}

// The place of the `lines`-th whole line end before the window's end, counted
// back: a line starting there or before has that many after it. A carriage
// return at the window's end may be the first half of a CR LF, so it counts
// only with what follows.
const char* SourceFile::SafeLimit(int lines) const {
  const char* start = window_.get();
  const char* at = start + length_;
  if (at > start && at[-1] == '\r') --at;
  while (at > start) {
    char c = *--at;
    if (c != '\n' && c != '\r') continue;
    if (c == '\n' && at > start && at[-1] == '\r') --at;
    if (--lines == 0) return at;
  }
  return nullptr;
}

IncludeMark MarkFileIncluded(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    SetCompileErrorFormatted(91, {path});
    return IncludeMark::Missing;
  }
  return IncludedFiles.insert({info.st_dev, info.st_ino}).second ? IncludeMark::Added
                                                                 : IncludeMark::AlreadyIncluded;
}

bool IsFileIncluded(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && IncludedFiles.count({info.st_dev, info.st_ino}) > 0;
}

void ResetIncludedFiles() { IncludedFiles.clear(); }

namespace {

// Where the temporary build folder is made: $TMPDIR, else /tmp.
std::string AppTempRoot() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

bool RefuseAppTempDirectory(const std::string& pattern) {
  SetErrorText("Can't create the temporary build folder (" + pattern + ").");
  AppTempDirectory.clear();
  return false;
}

}  // namespace

bool CreateAppTempDirectory() {
  std::string pattern = AppTempRoot() + "/mallowscript-XXXXXX";
  if (!mkdtemp(pattern.data())) return RefuseAppTempDirectory(pattern);
  AppTempDirectory = pattern + "/";
  return true;
}

bool CheckAppTempDirectory() {
  std::string root = AppTempRoot();
  if (DirectoryExists(root) && access(root.c_str(), W_OK | X_OK) == 0) return true;
  return RefuseAppTempDirectory(root + "/mallowscript-XXXXXX");
}

namespace {
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }
}  // namespace

void DeleteAppTempDirectory() {
  if (AppTempDirectory.empty()) return;
  nftw(AppTempDirectory.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  AppTempDirectory.clear();
}

bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (!part.empty() && !DirectoryExists(part) && mkdir(part.c_str(), 0755) != 0 &&
        !DirectoryExists(part))
      return false;
    if (slash == std::string::npos) return true;
  }
}
