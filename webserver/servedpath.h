// Maps a decoded request path onto a file inside one of the two served folders
// and opens it. No ".." or NUL byte in a request leads outside a folder; in the
// program's folder no symlink does either, while the installation's own links
// are trusted. Used per request by the handler.
#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>

// A served folder held open for the life of the server, so a lookup walks only
// the request's own segments, and which folder it was when opened.
struct HeldFolder {
  int descriptor = -1;  // -1 when not opened
  dev_t device = 0;
  ino_t inode = 0;
};

// The two folders, canonical (symlinks resolved) and without a trailing "/".
struct ServedRoots {
  std::string document_root;  // the compiled program's folder, at "/"
  std::string runtime_root;   // the installation, at "/mallowscript/"; "" for none
  HeldFolder document_folder;
  HeldFolder runtime_folder;
};

// Opens the folders of roots whose names are set.
void OpenServedFolders(ServedRoots &roots);

enum class PathVerdict {
  Found,         // file names a regular file, open in descriptor
  NotFound,      // nothing there
  Forbidden,     // outside the root, not a regular file, or a folder without index
  BadRequest,    // not an origin path ("/...")
  AddSlash,      // a folder asked for without its trailing "/"
};

struct ServedPath {
  PathVerdict verdict = PathVerdict::NotFound;
  std::string file;          // canonical file name when Found
  bool is_runtime = false;   // served from the installation, not the program
  int descriptor = -1;       // the file open for reading when Found; owned
  struct stat info {};       // its status when Found

  ServedPath() = default;
  ServedPath(ServedPath &&other) noexcept;
  ServedPath &operator=(ServedPath &&other) noexcept;
  ~ServedPath();
  int TakeDescriptor();      // the caller owns it from here on
};

// Canonical form of a folder, "" when it is not an existing folder.
std::string CanonicalFolder(const std::string &folder);

ServedPath ResolveServedPath(const ServedRoots &roots, std::string_view url_path);

// The path again in URL form, for a Location header.
std::string EncodeUrlPath(std::string_view path);
