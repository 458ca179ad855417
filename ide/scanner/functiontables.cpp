// The compiler's lists as the scanner searches them: built-in and API
// functions, built-in structure, interface and constant names, and the
// constants offered per function argument. Rebuilt on every compiler ready
// (the API file once per run); each list is sorted in the name index order.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "scanner_private.h"

// The lists from the compiler are sorted with NameIndexKeyLess, and all but the constants then get
// a lookup: a hash map for known functions, a first-character index for API functions, a name tree
// for structures and interfaces. The lookups store positions from 1, while FindKnownFunction and
// FindApiFunction return positions from 0, and -1 for no match. LoadArgumentConstants expands its
// rows from ConstantNames, so it has to run after SetConstantNames and again when those names
// change.
std::vector<FunctionListEntry> KnownFunctionTable;
std::unordered_map<std::string, int> KnownFunctionMap;
std::vector<FunctionListEntry> ApiFunctionTable;
std::vector<int32_t> ApiFunctionIndex(FirstByteCount, 0);
std::vector<std::string> StructureNames, InterfaceNames, ConstantNames;
NameIndexNode* StructureNameIndex = nullptr;
NameIndexNode* InterfaceNameIndex = nullptr;
std::unordered_map<std::string, ArgumentConstantEntry> ArgumentConstantMap;
std::unordered_set<std::string> LibraryConstantSet;

namespace {

constexpr size_t MaxAsciiName = 255;

// The sort key is the full name; AsciiName, cut to 255 bytes, is what FindApiFunction compares.
// Entries with equal keys keep the order they came in.
void SortEntries(std::vector<FunctionListEntry>& entries) {
  for (auto& entry : entries) entry.AsciiName = entry.Name.substr(0, MaxAsciiName);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const FunctionListEntry& a, const FunctionListEntry& b) {
                     return NameIndexKeyLess(a.Name, b.Name);
                   });
}

// Replaces a type name list and its tree (values: positions from 1).
void SetNameList(std::vector<std::string> names, std::vector<std::string>& list,
                 NameIndexNode*& tree) {
  std::stable_sort(names.begin(), names.end(), NameIndexKeyLess);
  list = std::move(names);
  NameIndexFree(tree);
  // The value is the position after sorting, so the list must not be reordered without rebuilding
  // the tree.
  for (size_t i = 0; i < list.size(); i++) NameIndexInsert(tree, list[i], int64_t(i + 1));
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameTextNoCase(text.substr(0, prefix.size()), prefix);
}

// Inner empty fields are kept and a trailing one is dropped: "a,,b" gives three fields, "a,b,"
// gives two.
std::vector<std::string> SplitFields(const std::string& row) {
  std::vector<std::string> fields;
  std::stringstream stream(row);
  for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
  return fields;
}

}  // namespace

void SetKnownFunctions(std::vector<FunctionListEntry> entries) {
  SortEntries(entries);
  KnownFunctionTable = std::move(entries);
  KnownFunctionMap.clear();
  // emplace leaves an existing key alone, so of names that differ only in letter case the first in
  // sort order is found.
  for (size_t i = 0; i < KnownFunctionTable.size(); i++)
    KnownFunctionMap.emplace(UpperText(KnownFunctionTable[i].Name), int(i + 1));
}

void SetApiFunctions(std::vector<FunctionListEntry> entries) {
  SortEntries(entries);
  ApiFunctionTable = std::move(entries);
  std::fill(ApiFunctionIndex.begin(), ApiFunctionIndex.end(), 0);
  // Walking from the end writes the lowest position for a character last: with names on "C" at 4,
  // 5 and 6, the slot for "C" ends up as 5, which is 4 counted from 1.
  for (size_t i = ApiFunctionTable.size(); i-- > 0;) {
    if (ApiFunctionTable[i].Name.empty()) continue;
    unsigned char c = std::toupper((unsigned char)ApiFunctionTable[i].Name[0]);
    ApiFunctionIndex[c] = int32_t(i + 1);
  }
}

// "compilers/apifunctions.txt": a count, then "Name[ help]" per line.
bool LoadApiFunctionFile(const std::string& fileName) {
  std::ifstream file(fileName);
  std::vector<FunctionListEntry> entries;
  std::string line;
  // The count line is read only to get past it. A file that is absent or has no first line empties
  // the API list.
  if (!file || !std::getline(file, line)) {
    SetApiFunctions({});
    return false;
  }
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    size_t blank = line.find(' ');
    FunctionListEntry entry;
    // Without a blank, find gives npos, so substr takes the whole line and the help stays empty.
    entry.Name = line.substr(0, blank);
    if (blank != std::string::npos) entry.Help = line.substr(blank + 1);
    entries.push_back(std::move(entry));
  }
  SetApiFunctions(std::move(entries));
  return true;
}

void SetStructureNames(std::vector<std::string> names) {
  SetNameList(std::move(names), StructureNames, StructureNameIndex);
}

void SetInterfaceNames(std::vector<std::string> names) {
  SetNameList(std::move(names), InterfaceNames, InterfaceNameIndex);
}

void SetConstantNames(std::vector<std::string> names) {
  std::stable_sort(names.begin(), names.end(), NameIndexKeyLess);
  ConstantNames = std::move(names);
}

int FindKnownFunction(std::string_view upperName) {
  auto found = KnownFunctionMap.find(std::string(upperName));
  return found == KnownFunctionMap.end() ? -1 : found->second - 1;
}

int FindApiFunction(const char* text, size_t length) {
  if (length < 3 || text[length - 1] != '_') return -1;
  int position = ApiFunctionIndex[std::toupper((unsigned char)text[0])];
  if (!position) return -1;
  std::string wanted = LowerText(std::string_view(text, length - 1));
  for (size_t i = size_t(position - 1); i < ApiFunctionTable.size(); i++) {
    const std::string& name = ApiFunctionTable[i].AsciiName;
    if (name.empty()) break;
    std::string lower = LowerText(name);
    // Only a name that sorts after the wanted one and does not begin with it ends the search.
    // Looking for "ab", the scan passes over "abc" and stops at "ac", so an exact name placed
    // behind longer ones is still reached.
    if (lower > wanted) {
      if (lower.compare(0, wanted.size(), wanted) != 0) break;
      continue;
    }
    if (lower == wanted) return int(i);
  }
  return -1;
}

// A row reads function, argument, constants, and an empty row ends the table. "Foo,2,#A,#B*" is
// stored under "foo,2" with "#A" and the constant names that start with "#B" in either letter
// case.
void LoadArgumentConstants() {
  ArgumentConstantMap.clear();
  for (size_t row = 0; ArgumentConstantRows[row][0]; row++) {
    std::vector<std::string> fields = SplitFields(ArgumentConstantRows[row]);
    if (fields.size() < 2) continue;
    ArgumentConstantEntry entry;
    for (size_t f = 2; f < fields.size(); f++) {
      const std::string& field = fields[f];
      if (field.empty() || field.back() != '*') {
        entry.Constants.push_back(field);
        continue;
      }
      std::string_view family(field.data(), field.size() - 1);
      for (const auto& name : ConstantNames) {
        if (StartsWithNoCase(name, family)) entry.Constants.push_back(name);
      }
    }
    entry.AllLibraryConstants =
        std::all_of(entry.Constants.begin(), entry.Constants.end(),
                    [](const std::string& name) { return name.compare(0, 3, "#TQ") == 0; });
    ArgumentConstantMap[LowerText(fields[0]) + "," + fields[1]] = std::move(entry);
  }
  LibraryConstantSet.clear();
  for (const auto& name : ConstantNames) {
    if (StartsWithNoCase(name, "#TQ_")) LibraryConstantSet.insert(UpperText(name));
  }
}
