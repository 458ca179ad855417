// The issues tool's list: the issue comments of the scans in scope under the
// filter, their order, and the CSV text of an export.
#include <algorithm>

#include "scanner.h"
#include "tools/data/paneldata.h"

namespace {

constexpr int FirstPriorityEntry = 2, FirstDefinitionEntry = 8;  // entries 1 and 7 are separators

}  // namespace

void CollectSourceIssues(const SourceScanData& scanData, const std::string& file, const std::vector<IssueKind>& kinds,
                         int filter, std::vector<DisplayIssue>& issues) {
  // One filter number carries both choices, and -1 means not restricted: filter 4 gives priority 2
  // and no definition, filter 10 gives definition 2 and no priority, filter 0 gives neither.
  int priority = filter >= FirstPriorityEntry && filter < FirstPriorityEntry + 5 ? filter - FirstPriorityEntry : -1;
  int definition = filter >= FirstDefinitionEntry ? filter - FirstDefinitionEntry : -1;
  for (IndexedItem item : scanData.Issues) {
    // The value is an index into `kinds`, so its range is checked before it is used; an issue
    // without a definition there is skipped.
    if (item->Value < 0 || size_t(item->Value) >= kinds.size() || (definition >= 0 && item->Value != definition)) continue;
    const IssueKind& kind = kinds[size_t(item->Value)];
    if (!kind.InTool || (priority >= 0 && kind.Priority != priority)) continue;
    // Scan lines count from 0, displayed ones from 1.
    issues.push_back({kind.Name, item->Name, file, item.Line + 1, kind.Priority});
  }
}

// Stable, so issues that tie on all keys keep the order in which they were collected. Without
// multiFile the file names play no part and lines alone decide within a priority.
void SortDisplayIssues(std::vector<DisplayIssue>& issues, bool multiFile) {
  std::stable_sort(issues.begin(), issues.end(), [multiFile](const DisplayIssue& a, const DisplayIssue& b) {
    if (a.Priority != b.Priority) return a.Priority < b.Priority;
    if (multiFile && a.File != b.File) return a.File < b.File;
    return a.Line < b.Line;
  });
}

int IssuesFilterEntryCount(size_t kindCount) { return FirstDefinitionEntry + int(kindCount); }

int ValidIssuesFilter(int filter, size_t kindCount) {
  // With 3 kinds there are 11 entries, so 10 is the last valid filter and 11 falls back to 0, the
  // entry for all issues.
  if (filter < 0 || filter == 1 || filter == 7 || filter >= IssuesFilterEntryCount(kindCount)) return 0;
  return filter;
}

// A line break inside a field is quoted too, so a comment text can never break
// a row of the file in two.
std::string CsvQuoteField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  // Quotes inside are doubled so that they don't end the field: a"b becomes "a""b".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The issues come by value, so this sort leaves the caller's list in its own order.
std::string IssuesCsvText(std::vector<DisplayIssue> issues, const std::array<std::string, 5>& header,
                          const std::array<std::string, 5>& priorityNames) {
  std::stable_sort(issues.begin(), issues.end(), [](const DisplayIssue& a, const DisplayIssue& b) {
    return a.File != b.File ? a.File < b.File : a.Line < b.Line;
  });
  auto row = [](const std::array<std::string, 5>& fields) {
    std::string line;
    // Header and issue rows both pass through here, so translated column titles are quoted by the
    // same rule as comment texts.
    for (size_t i = 0; i < fields.size(); i++) line += (i ? "," : "") + CsvQuoteField(fields[i]);
    return line + "\n";
  };
  std::string text = row(header);
  for (const DisplayIssue& issue : issues) {
    // A priority outside 0 to 4 gives an empty last field, which keeps five columns in the row and
    // the index inside the array.
    const std::string& priority = issue.Priority >= 0 && issue.Priority < 5 ? priorityNames[size_t(issue.Priority)] : "";
    text += row({issue.File, std::to_string(issue.Line), issue.Name, issue.Text, priority});
  }
  return text;
}
