// Path rules for stored file names: normalising, and the relative names that project
// files and settings blocks keep. Pure text work; nothing touches the disk.
#include "build.h"

namespace paths {

std::string Normalize(const std::string& input) {
  std::string path = input;
  for (char& c : path)
    if (c == '\\') c = '/';
  size_t i = 0;
  while (i < path.size()) {
    if (path[i] != '/') { ++i; continue; }
    if (path.compare(i, 4, "/../") == 0) {
      if (i == 0) return "";
      size_t previous = path.rfind('/', i - 1);
      if (previous == std::string::npos) return "";
      path.erase(previous, i + 3 - previous);  // the folder and "/.." after it
      i = previous;
    } else if (path.compare(i, 3, "/./") == 0) {
      path.erase(i, 2);
    } else if (path.compare(i, 2, "//") == 0) {
      path.erase(i, 1);
    } else {
      ++i;
    }
  }
  return path;
}

std::string CreateRelativePath(const std::string& baseDirectory, const std::string& fileName) {
  if (fileName.empty()) return "";
  std::string base = Normalize(baseDirectory);
  std::string file = Normalize(fileName);
  if (base.empty() || file.empty() || base[0] != '/' || file[0] != '/') return file;
  if (base.back() != '/') base += '/';
  size_t common = 0;
  for (size_t length = base.size(); length >= 1; --length) {
    if (base[length - 1] == '/' && file.compare(0, length, base, 0, length) == 0) {
      common = length;
      break;
    }
  }
  std::string restOfBase = base.substr(common);
  size_t levels = 0;
  for (char c : restOfBase)
    if (c == '/') ++levels;
  if (levels >= 4) return file;
  std::string relative;
  for (size_t i = 0; i < levels; ++i) relative += "../";
  return relative + file.substr(common);
}

std::string ResolveRelativePath(const std::string& baseDirectory, const std::string& fileName) {
  std::string file = fileName;
  if (!baseDirectory.empty()) {
    std::string base = Normalize(baseDirectory);
    if (base.empty() || base.back() != '/') base += '/';
    if (file.empty() || file[0] != '/') file = base + file;
  }
  return Normalize(file);
}

}  // namespace paths
