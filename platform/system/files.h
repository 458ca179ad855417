// Files and directories: whole-file reads and writes, sizes and dates, renames,
// copies, folder creation, directory listings with "*"/"?" patterns and the path
// helpers. Paths are UTF-8 byte strings; nothing here throws.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pl {

constexpr int64_t FileMissing = -1;      // FileSize of a path that does not exist
constexpr int64_t FileIsDirectory = -2;  // FileSize of a folder

// Only a regular file is read, and only up to maxSize bytes: a device, a FIFO
// or a larger file gives nothing, so a wrong path can neither hang the caller
// nor fill its memory.
constexpr uint64_t DefaultReadLimit = uint64_t(1) << 30;
std::optional<std::string> ReadFileBytes(const std::string& path, uint64_t maxSize = DefaultReadLimit);
// The same read into the caller's buffer, which is reused from call to call, so
// reading many files allocates once. TooLarge: a regular file over maxSize.
enum class FileRead { Done, Failed, TooLarge };
FileRead ReadFileInto(const std::string& path, std::string& buffer, uint64_t maxSize = DefaultReadLimit);
// Writes through a temporary file beside the target, flushed and renamed over it, so
// a failed write never leaves a half-written file. A file that cannot be opened for
// writing (read-only) is refused before anything is written. A replaced file keeps
// its permissions, and its owner where the system permits; a new one gets 0666 less
// the umask. A file with more than one hard link, or one beside which nothing can be
// created, is written in place, but only once the whole new text is flushed into the
// kept-text folder and the room for it is reserved (see KeptNewTexts). A path that is
// a symbolic link writes the file it leads to, and the link stays. On failure, error
// (when given) receives the step that failed and the system's reason ("cannot write
// ...: ...").
bool WriteFileBytes(const std::string& path, const std::string& bytes,
                    std::string* error = nullptr);
// Temporary files begin with this, then six random letters, "-" and the target's name
// (its end cut where the whole would pass the system's limit on a name), and ".part"
// until their text is whole.
constexpr std::string_view TemporaryFilePrefix = ".mwsave-";
// Where writes in place keep the new text (a private folder, made when first needed);
// unset: the temporary folder.
void SetKeptTextFolder(const std::string& folder);
// What interrupted writes of path left: the temporary files beside it (killed between
// the text's end and the rename) and the whole new texts of writes in place that did
// not finish (a later whole write of path removes those). Both hold whole texts: a
// temporary file is written under a ".part" name first, and what a kill cut there is
// removed by the next whole write. Full paths; the caller decides what to keep.
std::vector<std::string> TemporaryFilesBeside(const std::string& path);
std::vector<std::string> KeptNewTexts(const std::string& path);
// While one lives on a thread, the searches above made there list each folder once
// for whether it holds temporary files at all, and list it again only if it does:
// opening many files of one folder does not read the folder for each. What
// interrupted writes left is there before the batch starts.
class LeftoverSearchBatch {
 public:
  LeftoverSearchBatch();
  ~LeftoverSearchBatch();
  LeftoverSearchBatch(const LeftoverSearchBatch&) = delete;
  LeftoverSearchBatch& operator=(const LeftoverSearchBatch&) = delete;
};
bool AppendFileBytes(const std::string& path, const std::string& bytes);

int64_t FileSize(const std::string& path);   // bytes, FileMissing or FileIsDirectory
std::time_t FileDate(const std::string& path);  // modification time; 0 when missing
// The modification time in nanoseconds, 0 when missing: two writes within one second
// tell apart by it where the file system keeps the finer time.
int64_t FileDateInNanoseconds(const std::string& path);
bool FileExists(const std::string& path);      // a file or a folder
bool IsDirectory(const std::string& path);
bool DeleteFile(const std::string& path);
bool DeleteDirectory(const std::string& path, bool recursive);
// The same, recursive, with system calls only, so that a signal handler may call it.
bool DeleteDirectoryTreeSignalSafe(const char* path);
bool RenameFile(const std::string& from, const std::string& to);
bool CopyFile(const std::string& from, const std::string& to);
bool CreateDirectory(const std::string& path);      // one level
bool CreateDirectories(const std::string& path);    // every missing level

struct DirectoryEntry {
  std::string name;      // file part only, never "." or ".."
  bool isDirectory = false;
  int64_t size = 0;      // bytes; 0 for folders
  std::time_t date = 0;  // modification time
};

// Entries of a folder whose names match the pattern ("*" any run, "?" one
// character; several patterns may be joined with ";"), sorted by name. An empty
// result for a missing folder; folders match the pattern too.
std::vector<DirectoryEntry> ListDirectory(const std::string& folder,
                                          const std::string& pattern = "*");
bool MatchesPattern(const std::string& name, const std::string& pattern,
                    bool caseSensitive = true);

std::string GetPathPart(const std::string& path);    // "/a/b/c.mw" -> "/a/b/"
std::string GetFilePart(const std::string& path);    // "/a/b/c.mw" -> "c.mw"
std::string GetExtensionPart(const std::string& path);  // "/a/b/c.mw" -> "mw"
std::string RemoveExtension(const std::string& path);   // "/a/b/c.mw" -> "/a/b/c"
std::string JoinPath(const std::string& folder, const std::string& name);
std::string CurrentDirectory();       // with a trailing "/"
bool SetCurrentDirectory(const std::string& path);
std::string TemporaryDirectory();     // $TMPDIR or "/tmp/", with a trailing "/"
// A new empty folder under TemporaryDirectory(); empty on failure.
std::string CreateTemporaryDirectory(const std::string& prefix);

}  // namespace pl
