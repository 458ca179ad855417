// Shared fixtures of the scanner tests.
#include "scantest_helpers.h"

// The tables are shared by the process and set up once, so what a test changes in them stays
// changed for later tests unless it restores them.
void InitScannerForTests() {
  static bool done = false;
  if (done) return;
  done = true;
  InitKeywordTables();
  SetDefaultFoldWords(ScanPreferences);
  ScanPreferences.EnableFolding = true;
  BuildFoldingKeywordIndex();
  SetDefaultIssues();
}

std::string DescribeItem(const ScanItem* item) {
  std::string kind = ScanItemKindName(item->Kind);
  // Cuts the leading "Item" off the kind name, so ItemCall reads "Call".
  std::string out = kind.substr(4);
  if (!item->ModulePrefix().empty()) out += " " + item->ModulePrefix() + "::";
  if (!item->Name.empty()) out += (item->ModulePrefix().empty() ? " " : "") + item->Name;
  if (!item->TypeText.empty()) out += " <" + item->TypeText + ">";
  // A value of zero is left out, so an expected text without "=" also checks that the value is 0.
  if (item->Value) out += " =" + std::to_string(item->Value);
  return out;
}

std::string DescribeLine(const SourceScanData& scanData, int line) {
  std::string out;
  for (ScanItem* item = scanData.Lines[line].FirstItem; item; item = item->Next) {
    if (!out.empty()) out += " | ";
    out += DescribeItem(item);
  }
  return out;
}

std::string DescribeAll(const SourceScanData& scanData) {
  std::string out;
  for (int line = 0; line < scanData.LineCount; line++) {
    if (line) out += " / ";
    out += DescribeLine(scanData, line);
  }
  return out;
}

// Source points at the Text and ScanData members of this same object, so a copied TestSource would
// still refer to the original. The encoding must be set before the scan reads the text.
TestSource::TestSource(const std::string& text, bool isUtf8, bool inProject)
    : Text(text, isUtf8), Source{&ScanData, &Text, true, inProject} {
  InitScannerForTests();
  ScanData.IsUtf8 = isUtf8;
  ScanWholeSource(Source);
}

void TestSource::Replace(const std::string& text) {
  // Text is assigned in place, which keeps the pointer in Source valid.
  Text = PlainSourceText(text, ScanData.IsUtf8 != 0);
}

ScanItem* ItemNamed(const SourceScanData& scanData, int line, const std::string& name, int kind) {
  for (ScanItem* item = scanData.Lines[line].FirstItem; item; item = item->Next) {
    if (item->Name == name && (kind < 0 || item->Kind == kind)) return item;
  }
  return nullptr;
}

ScanWorkspace WorkspaceOf(TestSource& active, std::vector<TestSource*> others) {
  // The workspace holds only pointers, so the test sources must outlive it.
  ScanWorkspace workspace;
  workspace.ActiveSource = &active.Source;
  workspace.SourceList.push_back(&active.Source);
  for (TestSource* other : others) workspace.SourceList.push_back(&other->Source);
  return workspace;
}
