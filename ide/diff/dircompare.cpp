// Directory comparison: one walk of each tree, a merge of the two sorted name
// lists, and a byte comparison, on a few threads, of the files that exist on both
// sides with the same size.
#include "dircompare.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstring>
#include <memory>

#include "platform/system/files.h"

namespace {

// One listed file, with what the listing learnt of it.
struct DirListedFile {
  std::string Name;   // relative path
  int64_t Size = 0;
  int64_t Date = 0;
};

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The pattern fields in use: up to and including the first that matches every name.
std::vector<std::string> PatternFields(const std::string& pattern) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t comma = pattern.find(',', start);
    std::string field = Trimmed(pattern.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (field.empty() || field == "*" || field == "*.*") {
      fields.push_back("*");
      return fields;
    }
    fields.push_back(field);
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

bool MatchesAny(const std::string& name, const std::vector<std::string>& fields) {
  for (const std::string& field : fields)
    if (field == "*" || pl::MatchesPattern(name, field)) return true;
  return false;
}

void ListFolder(const std::string& base, const std::string& subPath, const std::vector<std::string>& fields,
                bool recurse, std::vector<DirListedFile>& list) {
  DIR* folder = opendir((base + subPath).c_str());
  if (!folder) return;  // a folder that cannot be read adds nothing
  std::vector<std::string> subFolders;
  while (dirent* entry = readdir(folder)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string path = base + subPath + name;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      if (recurse) subFolders.push_back(name);
      continue;
    }
    // A link is listed by what it points to; a link to a folder is never walked.
    if (S_ISLNK(info.st_mode) && stat(path.c_str(), &info) != 0) continue;
    if (S_ISREG(info.st_mode) && MatchesAny(name, fields))
      list.push_back({subPath + name, int64_t(info.st_size), int64_t(info.st_mtime)});
  }
  closedir(folder);
  for (const std::string& name : subFolders) ListFolder(base, subPath + name + "/", fields, recurse, list);
}

std::vector<DirListedFile> SortedListing(const std::string& directory, const std::vector<std::string>& fields,
                                         bool recurse) {
  std::vector<DirListedFile> list;
  ListFolder(directory, "", fields, recurse, list);
  std::sort(list.begin(), list.end(), [](const DirListedFile& a, const DirListedFile& b) { return a.Name < b.Name; });
  list.erase(std::unique(list.begin(), list.end(),
                         [](const DirListedFile& a, const DirListedFile& b) { return a.Name == b.Name; }),
             list.end());
  return list;
}

class OpenFile {
 public:
  explicit OpenFile(const std::string& path) : handle_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OpenFile() {
    if (handle_ >= 0) close(handle_);
  }
  bool IsOpen() const { return handle_ >= 0; }
  // Fills the buffer as far as the file goes; -1 on a read error.
  ssize_t ReadFull(char* buffer, size_t size) {
    size_t filled = 0;
    while (filled < size) {
      ssize_t got = read(handle_, buffer + filled, size - filled);
      if (got < 0) return -1;
      if (got == 0) break;
      filled += size_t(got);
    }
    return ssize_t(filled);
  }

 private:
  int handle_;
};

}  // namespace

int ComparePathsForSort(const std::string& path1, const std::string& path2) {
  size_t at1 = 0, at2 = 0;
  for (;;) {
    if (at1 >= path1.size() && at2 >= path2.size()) return 0;
    if (at1 >= path1.size()) return -1;
    if (at2 >= path2.size()) return 1;
    size_t end1 = path1.find('/', at1), end2 = path2.find('/', at2);
    bool isFolder1 = end1 != std::string::npos, isFolder2 = end2 != std::string::npos;
    if (!isFolder1) end1 = path1.size();
    if (!isFolder2) end2 = path2.size();
    // A folder and a file of the same name count as different components, so
    // the order stays consistent when one tree has a file where the other has a folder.
    if (isFolder1 != isFolder2) return isFolder1 ? -1 : 1;
    int order = path1.compare(at1, end1 - at1, path2, at2, end2 - at2);
    if (order != 0) return order < 0 ? -1 : 1;
    at1 = end1 + 1;
    at2 = end2 + 1;
  }
}

bool HaveSameContent(const std::string& file1, const std::string& file2) {
  OpenFile first(file1), second(file2);
  if (!first.IsOpen() || !second.IsOpen()) return false;
  // Kept between calls: clearing fresh buffers for each of thousands of small
  // files cost more than reading them.
  constexpr size_t ChunkSize = 1 << 16;
  thread_local std::unique_ptr<char[]> buffer1(new char[ChunkSize]), buffer2(new char[ChunkSize]);
  for (;;) {
    ssize_t got1 = first.ReadFull(buffer1.get(), ChunkSize);
    ssize_t got2 = second.ReadFull(buffer2.get(), ChunkSize);
    if (got1 < 0 || got2 < 0 || got1 != got2) return false;
    if (std::memcmp(buffer1.get(), buffer2.get(), size_t(got1)) != 0) return false;
    if (size_t(got1) < ChunkSize) return true;  // both ended here
  }
}

namespace {

// Compares the contents of the pairs on a few threads (the files are independent)
// while the calling thread reports progress, so large trees keep the caller alive.
void CompareContents(std::vector<DirCompareEntry>& results, const std::vector<size_t>& pairs,
                     const std::string& directory1, const std::string& directory2,
                     const DirCompareProgress& progress) {
  std::atomic<size_t> next{0}, done{0};
  auto work = [&] {
    for (size_t at; (at = next++) < pairs.size(); done++) {
      DirCompareEntry& entry = results[pairs[at]];
      bool isSame = HaveSameContent(directory1 + entry.Name, directory2 + entry.Name);
      entry.State = isSame ? DirCompareState::Unchanged : DirCompareState::Modified;
    }
  };
  unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> workers;
  for (unsigned i = 1; i < count && pairs.size() > 64; i++) workers.emplace_back(work);
  if (workers.empty()) {
    work();
  } else {
    while (done < pairs.size()) {
      if (progress) progress(done, pairs.size());
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (std::thread& worker : workers) worker.join();
  }
  if (progress) progress(pairs.size(), pairs.size());
}

}  // namespace

std::vector<DirCompareEntry> CompareDirectoryTrees(const std::string& directory1, const std::string& directory2,
                                                   const std::string& pattern, bool recurse,
                                                   const DirCompareProgress& progress) {
  std::vector<std::string> fields = PatternFields(pattern);
  std::vector<DirListedFile> list1, list2;
  std::thread second([&] { list2 = SortedListing(directory2, fields, recurse); });  // the trees walk side by side
  list1 = SortedListing(directory1, fields, recurse);
  second.join();
  std::vector<DirCompareEntry> results;
  std::vector<size_t> sameSized;  // matched files whose contents decide
  results.reserve(list1.size() + list2.size());
  size_t at2 = 0;
  for (const DirListedFile& file1 : list1) {
    for (; at2 < list2.size() && list2[at2].Name < file1.Name; at2++)
      results.push_back({list2[at2].Name, DirCompareState::OnlyInSecond, 0, list2[at2].Date});
    if (at2 < list2.size() && list2[at2].Name == file1.Name) {
      const DirListedFile& file2 = list2[at2++];
      if (file1.Size == file2.Size) sameSized.push_back(results.size());
      results.push_back({file1.Name, DirCompareState::Modified, file1.Date, file2.Date});
    } else {
      results.push_back({file1.Name, DirCompareState::OnlyInFirst, file1.Date, 0});
    }
  }
  for (; at2 < list2.size(); at2++)
    results.push_back({list2[at2].Name, DirCompareState::OnlyInSecond, 0, list2[at2].Date});
  CompareContents(results, sameSized, directory1, directory2, progress);
  std::sort(results.begin(), results.end(), [](const DirCompareEntry& a, const DirCompareEntry& b) {
    return ComparePathsForSort(a.Name, b.Name) < 0;
  });
  return results;
}
