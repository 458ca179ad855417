// The list of open sources as a model: the records in tab order, the active one and
// the project tab, and where the activation goes when a tab closes or the user
// switches. The GUI operations (opensources.cpp) keep the tabs and editors in step.
#include "sources.h"

#include <string_view>

std::vector<std::unique_ptr<SourceFile>> SourceList;
SourceFile* ActiveSource = nullptr;
SourceFile* ProjectSource = nullptr;

int SourceIndex(const SourceFile* source) {
  for (size_t i = 0; i < SourceList.size(); i++)
    if (SourceList[i].get() == source) return int(i);
  return -1;
}

SourceFile* FindSourceByID(int64_t id) {
  if (id == 0) return nullptr;
  for (auto& source : SourceList)
    if (source->ID == id) return source.get();
  return nullptr;
}

namespace {

// What follows the last separator, which normalising a path leaves as it is.
std::string_view LastPathPart(const std::string& path) {
  size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? std::string_view(path) : std::string_view(path).substr(separator + 1);
}

}  // namespace

// Only the names that end as the wanted one does are normalised to be compared.
SourceFile* FindSourceByFileName(const std::string& fileName) {
  if (fileName.empty()) return nullptr;
  std::string wanted = paths::Normalize(fileName);
  std::string_view lastPart = LastPathPart(fileName);
  for (auto& source : SourceList)
    if (source.get() != ProjectSource && !source->FileName.empty() &&
        (wanted.empty() || LastPathPart(source->FileName) == lastPart) && paths::Normalize(source->FileName) == wanted)
      return source.get();
  return nullptr;
}

int IndexAfterClose(int closed, int active) {
  if (closed != active) return active > closed ? active - 1 : active;
  return closed > 0 ? closed - 1 : 0;
}

int SwitchedTabIndex(int current, int count, bool previous) {
  if (count <= 1) return current;
  if (previous) return current > 0 ? current - 1 : count - 1;
  return current + 1 < count ? current + 1 : 0;
}
