// The search of find in files: a directory walk that hands every file whose name
// matches one of the patterns to the byte scan of SearchFile, which reports each
// line holding the text once. The caller's hooks show progress, take the results
// and handle pending events; Stop ends the walk at the next such point. No display
// needed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct FileSearchOptions {
  bool CaseSensitive = false, WholeWord = false, NoComments = false, NoStrings = false, Recurse = false;
};

// One result: a found line, or a match in a file judged binary (Line 0).
struct FileSearchMatch {
  std::string Path;
  int64_t Line = 0;    // from 1
  int64_t Offset = 0;  // binary match: bytes from the start of the content (after the mark)
  std::string Text;    // the line, UTF-8, tabs replaced by two blanks
};

// Files larger than this are not read (the search reports them as skipped).
constexpr int64_t FileSearchSizeLimit = int64_t(256) << 20;

class FileSearch {
 public:
  FileSearchOptions Options;
  std::string Root;          // the root directory, for the paths shown as progress
  bool IsStopped = false;    // set by Stop or by closing a window; checked at each event point
  std::function<void()> HandleEvents;                           // pending events of the IDE
  std::function<void(const std::string& Path)> FileStarted;     // the file being searched
  std::function<void(const FileSearchMatch&)> Found;
  std::function<void(const std::string& Path)> SkippedTooLarge;

  // Searches Directory (ending with "/") and, with Recurse, its sub-directories
  // first; true when the search was stopped.
  bool SearchDirectory(int Level, const std::string& Directory, const std::string& Text, const std::string& Patterns);
  // Reports the lines of one file that hold Text; unreadable files give nothing.
  void SearchFile(const std::string& Path, const std::string& Text);
  // The same scan over a file's bytes, as read from disk (with any byte order mark).
  void SearchContent(const std::string& Path, std::string_view Bytes, const std::string& Text);

 private:
  bool HandleEventsAndCheck();
  std::string Buffer;  // the file being searched, reused for the next one
};

// The fields of a pattern list split at ",", trimmed; stops after the first empty
// field and after "*" or "*.*" (which match every file); an empty list is "*".
std::vector<std::string> SplitSearchPatterns(const std::string& Patterns);
