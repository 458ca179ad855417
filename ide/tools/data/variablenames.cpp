// The variable viewer's names: one slot of a scan's module indexes, collected
// over the sources in scope and shown sorted, each name once.
#include <algorithm>

#include "scanner.h"
#include "tools/data/paneldata.h"

// VariableViewerKindIndex returns positions in this array, so changing the order changes what a
// kept index means.
const std::array<VariableViewerKind, 8> VariableViewerKinds = {{{ItemVariable, "Variable"},
                                                                {ItemArray, "Array"},
                                                                {ItemList, "List"},
                                                                {ItemMap, "Map"},
                                                                {ItemConstant, "Constant"},
                                                                {ItemPrototype, "Prototype"},
                                                                {ItemStructure, "Structure"},
                                                                {ItemInterface, "Interface"}}};

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// The four-iterator form of std::equal also compares the lengths, so a name never equals its own
// prefix.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace

// An unknown name gives 0, the same result as "Variable", so callers cannot tell the two apart.
int VariableViewerKindIndex(std::string_view name) {
  for (size_t i = 0; i < VariableViewerKinds.size(); i++)
    if (EqualIgnoringCase(VariableViewerKinds[i].Name, name)) return int(i);
  return 0;
}

// Names are added behind those already in the vector, so one vector can gather several sources.
// Duplicates stay in until SortedDistinctNames removes them.
void CollectModuleNames(const SourceScanData& scanData, int slot, std::vector<std::string>& names) {
  // A stale index may still name items that a rescan has freed.
  if (slot < 0 || slot >= ModuleSlotCount || !scanData.IndexValid) return;
  std::vector<int64_t> items;
  for (const auto& [key, module] : scanData.Modules) {
    if (key.starts_with("IMPL::")) continue;
    // The vector is reused from module to module and must start empty for each, or names of an
    // earlier module could be added again.
    items.clear();
    NameIndexToList(module.Slots[slot], items);
    for (int64_t value : items) names.push_back(ModuleIndexEntry(value)->Name);
  }
}

// std::unique drops only neighbours, so the sort must come first and ignore case in the same way.
// Being stable, it keeps the spelling that came first: "Foo", "bar", "foo" become "bar", "Foo".
std::vector<std::string> SortedDistinctNames(std::vector<std::string> names) {
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
  });
  auto end = std::unique(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return EqualIgnoringCase(a, b); });
  names.erase(end, names.end());
  return names;
}
