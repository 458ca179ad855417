// Shared fixtures of the scanner tests: default tables, a source held in a
// string with its scan, and a one-line text form of items for table rows.
#pragma once

#include <memory>
#include <string>

#include "scanner/scanner.h"

// Keyword tables, default fold words and issues; no compiler lists.
void InitScannerForTests();

// "Kind name <type> =value" with only the parts that are set.
std::string DescribeItem(const ScanItem* item);
// The items of one line, joined with " | ".
std::string DescribeLine(const SourceScanData& scanData, int line);
// Every line's items, lines joined with " / ".
std::string DescribeAll(const SourceScanData& scanData);

// An open source held in a string, scanned whole on creation.
struct TestSource {
  PlainSourceText Text;
  SourceScanData ScanData;
  ScanSource Source;
  explicit TestSource(const std::string& text, bool isUtf8 = true, bool inProject = false);
  void Replace(const std::string& text);  // new text, no rescan
};

// The first item of `line` with this name (and kind, when not -1).
ScanItem* ItemNamed(const SourceScanData& scanData, int line, const std::string& name,
                    int kind = -1);
// A workspace whose active source is `active`, with `others` open after it.
ScanWorkspace WorkspaceOf(TestSource& active, std::vector<TestSource*> others = {});
