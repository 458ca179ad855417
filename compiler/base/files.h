// File utilities: path joining, file and folder tests, copies, the source read
// a window at a time, the include-once registry and the temporary build folder.
// Paths use '/'. Registry and source file live per compilation.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

extern std::string IncludeDirectory;   // base of relative joins; empty: no prefix
extern std::string AppTempDirectory;   // temporary build folder, ending in '/'; empty until made

// Joins folder and name: an absolute name (2+ chars) stands alone; a relative
// folder goes under IncludeDirectory.
std::string JoinPath(const std::string& folder, const std::string& name);
std::string FilePart(const std::string& path);    // text after the last '/'
std::string PathPart(const std::string& path);    // up to and including the last '/'
std::string RemoveExtension(const std::string& path);

bool DirectoryExists(const std::string& path);
bool FileExists(const std::string& path);
bool IsRegularFile(const std::string& path);
// True when both names exist and are one file (device and inode).
bool IsSameFile(const std::string& a, const std::string& b);
std::string CurrentDirectory();

// Binary copy of a regular file, through a temporary file beside the target;
// refuses to copy a file onto itself (false).
bool CopyFile(const std::string& from, const std::string& to);
// Copies the entries matching a shell pattern, stopping at the first that fails
// and then removing what it made; a stop ends the program once that is done.
// CopyOnlyWithin refuses (false) a link to anything outside the source folder.
constexpr int CopyRecursive = 1, CopyOnlyWithin = 2;
bool CopyDirectory(const std::string& from, const std::string& to, const std::string& pattern,
                   int flags);
// Writes a whole text through a temporary file beside the target; false (errno
// set) when the file cannot be written, the target then left as it was.
bool WriteWholeFile(const std::string& path, const std::string& text);

bool ReadWholeFile(const std::string& path, std::string& text);

// A source file read a window at a time, so that a big source never stands
// whole in memory and the same few pages serve the whole read: the window
// holds the text from the line being read on, and the lines after it that
// the reader may join to it.
class SourceFile {
 public:
  SourceFile() = default;
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;
  ~SourceFile() { Close(); }
  // A regular file only; false (nothing open) otherwise.
  bool Open(const std::string& path);
  void Close();
  const std::string& Path() const { return path_; }
  uint64_t Size() const { return size_; }
  // Reads `length` bytes from `at`, or fewer at the file's end; false on a read error.
  bool ReadAt(uint64_t at, size_t length, std::string& text) const;
  // Reading stops at this offset (the text after it is not the program's).
  void EndAt(uint64_t offset) { end_ = offset; }
  // The text from `from` (a place in the window; nullptr: the file's start)
  // through the next `lines` line ends, or through the file's end, in the
  // window and ending with a zero byte; returns where `from` now is, nullptr
  // on a read error. The text before `from` is gone after the call.
  char* Ready(char* from, int lines);
  // Bytes that may be read past the zero at the text's end, so that a scan
  // can read whole 16-byte blocks up to it.
  static constexpr size_t ReadPastEnd = 16;

 private:
  bool Fill();
  const char* SafeLimit(int lines) const;
  int file_ = -1;
  std::string path_;
  uint64_t size_ = 0, end_ = UINT64_MAX, readAt_ = 0;
  std::unique_ptr<char[]> window_;
  size_t capacity_ = 0, length_ = 0;   // the window's room (its zero byte included) and bytes held
  const char* ready_ = nullptr;        // a line starting up to here is whole in the window
  bool atEnd_ = false;                 // the window holds the rest of the file
};

// The main source, opened by LoadSourceFile (error 91 when it cannot be).
extern SourceFile MainSourceFile;
void LoadSourceFile(const std::string& path);

enum class IncludeMark { Added, AlreadyIncluded, Missing };
// Registers a file by device and inode; Missing raises error 91 with the path.
IncludeMark MarkFileIncluded(const std::string& path);
// True when the path names a file this compilation has read (main file or include).
bool IsFileIncluded(const std::string& path);
void ResetIncludedFiles();

// Makes a private temporary folder (mkdtemp); false with an error recorded when it fails.
bool CreateAppTempDirectory();
// Removes it with everything in it, in-process.
void DeleteAppTempDirectory();
// The refusal CreateAppTempDirectory would give, without making the folder: for
// builds that need none (making and removing it cost a plain build about 0.15 ms).
bool CheckAppTempDirectory();

// Creates a folder and its missing parents (mode 0755); false when it fails.
bool MakeFolders(const std::string& path);
