// File utilities: path joining, file and folder tests, copies, the source text
// read whole, the include-once registry and the temporary build folder.
// Paths use '/'. Registry and source text live per compilation.
#pragma once
#include <cstdio>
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
// Copies the entries matching a shell pattern; recursive with flag bit 0.
bool CopyDirectory(const std::string& from, const std::string& to, const std::string& pattern,
                   int flags);
// Writes a whole text through a temporary file beside the target; false (errno
// set) when the file cannot be written, the target then left as it was.
bool WriteWholeFile(const std::string& path, const std::string& text);

// The main source text, read whole by LoadSourceFile (error 91 when it cannot be).
extern std::string SourceText;
void LoadSourceFile(const std::string& path);
bool ReadWholeFile(const std::string& path, std::string& text);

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
