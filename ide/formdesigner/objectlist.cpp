// Object list: the flat tree of one form window (window, gadgets under their
// containers and panel tabs, items after their gadget) in the order the form code
// writes them. Rebuilt by RefreshFormObjectList after every change of the gadgets.
// Also the two lookups that work with gadgets in lists and files: the line of an
// event procedure and the check of a splitter's two gadgets.
#include "ide/formdesigner/formdesigner.h"

#include <filesystem>
#include <fstream>

std::vector<FormObjectEntry> FormObjectList;
std::function<void()> FormObjectListRefreshed;

namespace {

// Where a gadget's entry goes: the position in entries and its level. A gadget
// goes after its container (or its panel tab) and everything already placed
// under it; one whose container has no entry yet goes to the end at level 1.
std::pair<size_t, int> FindPlace(const std::vector<FormObjectEntry>& entries, const FormGadget& gadget) {
  size_t end = entries.size();
  if (gadget.parent == 0) return {end, 1};
  bool found = false;
  int level = 1;
  for (size_t i = 0; i < end; i++) {
    const FormObjectEntry& entry = entries[i];
    if (found && entry.level < level) return {i, level};
    if (!found && entry.gadgetid == gadget.parent &&
        (gadget.parentitem <= -1 || gadget.parentitem == entry.item)) {
      found = true;
      level = entry.level + 1;
    }
  }
  return {end, level};
}

}  // namespace

std::vector<FormObjectEntry> FormObjectEntries(const FormWindow& window) {
  std::vector<FormObjectEntry> list{{0, &window, nullptr, 0, -1, window.variable}};
  for (const FormGadget& gadget : window.gadgets) {
    auto [position, level] = FindPlace(list, gadget);
    std::vector<FormObjectEntry> entries{{level, &window, &gadget, gadget.id, -1, gadget.variable}};
    for (size_t i = 0; i < gadget.items.size(); i++)
      entries.push_back({level + 1, &window, &gadget, gadget.id, int64_t(i), gadget.items[i].name});
    list.insert(list.begin() + position, entries.begin(), entries.end());
  }
  return list;
}

void RefreshFormObjectList(const FormWindow* window) {
  FormObjectList = window ? FormObjectEntries(*window) : std::vector<FormObjectEntry>{};
  if (FormObjectListRefreshed) FormObjectListRefreshed();
}

int64_t FormEventProcedureLine(const std::string& file, std::string_view name) {
  std::error_code error;
  if (file.empty() || !std::filesystem::is_regular_file(file, error)) return -1;
  std::ifstream in(file);
  std::string line, call = std::string(name) + "(", word = std::string(name) + " ";
  int64_t found = 0;
  for (int64_t number = 0; std::getline(in, line); number++)
    if (line.find(call) != std::string::npos || line.find(word) != std::string::npos) found = number;
  return found;
}

FormSplitterChoice FormCheckSplitterGadgets(const FormGadget* first, const FormGadget* second) {
  if (!first || !second || first == second || first->id == second->id) return FormSplitterChoice::SameOrMissing;
  if (first->parent != second->parent || first->parentitem != second->parentitem)
    return FormSplitterChoice::DifferentLists;
  return FormSplitterChoice::Valid;
}
