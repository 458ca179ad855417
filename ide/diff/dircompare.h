// Comparing two directory trees: the files each holds under the name patterns
// (comma-separated; "*", "*.*" or an empty field matches every name and ends the
// list), matched by relative path, and whether matched files have the same
// content. With recursion the sub-folders are walked too, but a symbolic link to a
// folder is not followed, so a link loop cannot recurse forever. Needs no display;
// the diff window shows the result.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class DirCompareState : int32_t { Unchanged = 1, OnlyInSecond = 2, OnlyInFirst = 3, Modified = 4 };

struct DirCompareEntry {
  std::string Name;   // relative to both directories, folders separated by "/"
  DirCompareState State = DirCompareState::Unchanged;
  int64_t Date1 = 0;  // modification time in the first directory; 0 when not there
  int64_t Date2 = 0;
};

// The order of the list: at the first path component where two paths differ, a
// path that goes on into a sub-folder comes before a file, else the components
// compare by character codes. -1, 0 or 1.
int ComparePathsForSort(const std::string& path1, const std::string& path2);

// Called now and then on the calling thread while other threads compare the
// contents (done of total pairs), so the caller can keep its windows alive.
using DirCompareProgress = std::function<void(size_t done, size_t total)>;

// Both directories end with "/". The entries in list order. A file that cannot be
// read counts as modified: nothing says it is unchanged.
std::vector<DirCompareEntry> CompareDirectoryTrees(const std::string& directory1, const std::string& directory2,
                                                   const std::string& pattern, bool recurse,
                                                   const DirCompareProgress& progress = nullptr);

// True only when both files could be read whole and hold the same bytes.
bool HaveSameContent(const std::string& file1, const std::string& file2);
