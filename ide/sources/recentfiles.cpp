// The recent files and projects: the list kept in the preferences, newest first, and
// the texts of its menu entries.
#include "sources.h"

#include <algorithm>

namespace {

bool HoldsControlCharacter(const std::string& text) {
  for (char c : text)
    if (uint8_t(c) < 32 || c == 127) return true;
  return false;
}

bool IsSameEntry(const std::string& entry, const std::string& fileName) {
  return !entry.empty() && paths::Normalize(entry) == paths::Normalize(fileName);
}

std::string RightAligned(int number, int width) {
  std::string text = std::to_string(number);
  return std::string(text.size() < size_t(width) ? size_t(width) - text.size() : 0, ' ') + text;
}

}  // namespace

bool AddRecentFile(std::array<std::string, 201>& recent, int historySize, const std::string& fileName,
                   bool isProject) {
  int base = isProject ? 100 : 0;
  int size = std::clamp(historySize, 1, 100);
  if (fileName.empty() || HoldsControlCharacter(fileName) || IsSameEntry(recent[size_t(base + 1)], fileName))
    return false;
  int free = size;
  for (int i = 1; i <= size; i++) {
    const std::string& entry = recent[size_t(base + i)];
    if (entry.empty() || IsSameEntry(entry, fileName)) {
      free = i;
      break;
    }
  }
  for (int k = free - 1; k >= 1; k--) recent[size_t(base + k + 1)] = recent[size_t(base + k)];
  recent[size_t(base + 1)] = fileName;
  return true;
}

std::string RecentFileMenuText(const std::array<std::string, 201>& recent, int historySize, int index) {
  if (index < 1 || index > 200) return "";
  const std::string& entry = recent[size_t(index)];
  if (settings_text::Trim(entry).empty()) return "";
  int width = int(std::to_string(std::max(historySize, 1)).size());
  if (index <= 100) return RightAligned(index, width) + ")  " + entry;
  std::string text = RightAligned(index - 100, width) + ")  " + paths::FilePart(entry);
  std::string name = pl::FileSize(entry) >= 0 ? ReadProjectName(entry) : "";
  return name.empty() ? text : text + "  (" + name + ")";
}
