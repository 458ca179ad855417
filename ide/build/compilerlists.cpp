// Compiler lists: on every READY of the installation's compiler its functions,
// constants, structures and interfaces are loaded into the scanner's tables, and the
// member queries of the scanner are answered through the same channel. Every answer is
// read to its "OUTPUT\tCOMPLETE", whatever its count line says, so the channel stays in
// step; a compile that is being answered is never interrupted by a query.
#include "buildcore_private.h"

#include "scanner/scanner.h"

#include <algorithm>

std::vector<std::string> ConstantValues;
LetterRanges StructureLetterRanges, InterfaceLetterRanges, ConstantLetterRanges;

namespace {

constexpr int ListLineTimeout = 15000;        // ms per line of a list answer
constexpr int MemberQueryLineTimeout = 5000;  // ms per line; the editor waits for it
constexpr int MaxFunctionCount = 9999;

// Sends a list request and reads the count line and the block. False (and the compiler
// is dropped) when it does not answer in time.
bool AskList(const char* request, int32_t& count, std::vector<std::string>& lines) {
  std::string countLine;
  if (!SendCompilerLine(request) || ReadCompilerLine(countLine, ListLineTimeout) != pl::ReadResult::Line ||
      ReadCompilerBlock(lines, ListLineTimeout) != pl::ReadResult::Line) {
    std::string text = "[COMPILER] " + Text("Compiler", "ListError");
    if (!ReportLine(text, -1, false) && Build.AddLogLine) Build.AddLogLine(text);
    DropCompiler();
    return false;
  }
  count = settings_text::LeadingNumber(countLine);
  return true;
}

// The first `count` non-empty names, sorted in the name index order.
std::vector<std::string> TakeNames(const std::vector<std::string>& lines, int32_t count) {
  std::vector<std::string> names;
  for (const std::string& line : lines)
    if (!line.empty() && int32_t(names.size()) < count) names.push_back(line);
  return names;
}

void LoadTypeList(const char* request, void (*store)(std::vector<std::string>), const std::vector<std::string>& stored,
                  LetterRanges& ranges) {
  int32_t count = 0;
  std::vector<std::string> lines;
  store(CompilerReady && AskList(request, count, lines) ? TakeNames(lines, count) : std::vector<std::string>{});
  ranges = MakeLetterRanges(stored, 0);
}

int LetterEntry(unsigned char c) {
  if (c == '_') return 27;
  if (c >= 'a' && c <= 'z') c = char(c - 32);
  return c >= 'A' && c <= 'Z' ? c - 'A' + 1 : -1;
}

}  // namespace

LetterRanges MakeLetterRanges(const std::vector<std::string>& names, size_t skip) {
  LetterRanges ranges;
  ranges.fill({0, -1});
  ranges[0] = {0, int32_t(names.size()) - 1};
  for (size_t i = 0; i < names.size(); i++) {
    int entry = names[i].size() > skip ? LetterEntry((unsigned char)names[i][skip]) : -1;
    if (entry < 0) continue;
    if (ranges[entry].second < 0) ranges[entry].first = int32_t(i);
    ranges[entry].second = int32_t(i);
  }
  return ranges;
}

void LoadFunctionList() {
  std::vector<FunctionListEntry> entries;
  int32_t count = 0;
  std::vector<std::string> lines;
  if (CompilerReady && AskList("FUNCTIONLIST", count, lines) && count >= 1 && count <= MaxFunctionCount) {
    for (size_t i = 0; i < lines.size() && int32_t(i) < count; i++) {
      size_t blank = lines[i].find(' ');
      FunctionListEntry entry;
      entry.Name = lines[i].substr(0, blank);
      if (blank != std::string::npos) entry.Help = lines[i].substr(blank + 1);
      entries.push_back(std::move(entry));
    }
  }
  SetKnownFunctions(std::move(entries));
  static bool isApiListRead = false;  // once per run
  if (!isApiListRead) LoadApiFunctionFile(InstallationDirectory + "compilers/apifunctions.txt");
  isApiListRead = true;
}

// "kind\tname\tvalue" lines become "#name" with its value; string constants keep their
// "$", which the name index sorts right after the same name without it.
void LoadConstantList() {
  int32_t count = 0;
  std::vector<std::string> lines;
  std::vector<std::pair<std::string, std::string>> constants;
  if (CompilerReady && AskList("CONSTANTLIST", count, lines)) {
    for (const std::string& line : lines) {
      std::vector<std::string> fields = SplitTabs(line);
      if (fields.size() < 2 || fields[1].empty()) continue;
      constants.emplace_back("#" + fields[1], fields.size() > 2 ? fields[2] : "");
    }
  }
  std::stable_sort(constants.begin(), constants.end(),
                   [](const auto& a, const auto& b) { return NameIndexKeyLess(a.first, b.first); });
  std::vector<std::string> names;
  ConstantValues.clear();
  for (auto& [name, value] : constants) {
    names.push_back(std::move(name));
    ConstantValues.push_back(std::move(value));
  }
  SetConstantNames(std::move(names));
  ConstantLetterRanges = MakeLetterRanges(ConstantNames, 1);
}

void LoadStructureAndInterfaceLists() {
  LoadConstantList();
  LoadTypeList("STRUCTURELIST", SetStructureNames, StructureNames, StructureLetterRanges);
  LoadTypeList("INTERFACELIST", SetInterfaceNames, InterfaceNames, InterfaceLetterRanges);
}

void OnCompilerReady() {
  CompilerReady = 1;
  if (Build.EnableCompileCommands) Build.EnableCompileCommands(true);
  if (CurrentCompiler == &DefaultCompiler) {
    LoadFunctionList();
    LoadStructureAndInterfaceLists();
    LoadArgumentConstants();
  }
  if (Build.RefreshAfterCompilerReady) Build.RefreshAfterCompilerReady();
}

bool QueryCompilerMembers(const std::string& request, std::vector<std::string>& answer) {
  if (!CompilerReady || CompilerBusy || CompilerAnswering) return false;
  UseDefaultCompiler();
  if (!CompilerReady) return false;
  answer.clear();
  if (!SendCompilerLine(request) || ReadCompilerBlock(answer, MemberQueryLineTimeout) != pl::ReadResult::Line) {
    answer.clear();
    RestartAfterFailure();
    return false;
  }
  answer.push_back("OUTPUT\tCOMPLETE");
  return true;
}
