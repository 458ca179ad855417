// Scan drivers: which text the line scanner sees and how each scan result
// keeps in step with its source: full scans, rescans of edited statements,
// line shifts on insertions and removals, and scans of closed files from disk
// with the bodies of their structures and interfaces.
#include <fstream>
#include <iterator>

#include "scanner_private.h"

namespace {

constexpr int SpareLines = 20;  // room for lines that edits add

// The entries start out empty because make_unique value-initialises them. Old chains are not freed
// here, so both callers run FreeScanData first.
void AllocateLines(SourceScanData& scanData, int lineCount, int capacity) {
  scanData.Lines = std::make_unique<ScanLineEntry[]>(size_t(capacity));
  scanData.LineCount = lineCount;
  scanData.Capacity = capacity;
}

// Counts line ends plus one, so empty text has one line and "a\r\nb\n" has three.
int CountLines(std::string_view text) {
  int count = 1;
  for (size_t i = 0; i < text.size(); i++) {
    // Steps onto the \n of a \r\n pair so that the pair counts as one line end.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') i++;
    if (text[i] == '\r' || text[i] == '\n') count++;
  }
  return count;
}

// Byte offset of each line's start in text.
std::vector<size_t> LineStarts(std::string_view text) {
  // Must split lines by the same rules as CountLines, since scan line numbers index this list. For
  // "a\r\nbc\n" it holds 0, 3 and 6.
  std::vector<size_t> starts{0};
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') i++;
    if (text[i] == '\r' || text[i] == '\n') starts.push_back(i + 1);
  }
  return starts;
}

// The first keyword item `keyword` after `item`, in document order.
ScanItem* FindKeywordAfter(const SourceScanData& scanData, int& line, ScanItem* item, int keyword) {
  // Both line and item move with the walk, so on success the caller's line is that of the keyword
  // found.
  while (StepForwardInDocument(scanData, line, item)) {
    if (item->Kind == ItemKeyword && item->Value == keyword) return item;
  }
  return nullptr;
}

// Appends the body lines of every structure or interface of one slot.
void FillBodies(SourceScanData& scanData, std::string_view text, const std::vector<size_t>& starts,
                int slot) {
  bool isStructure = slot == SlotStructure;
  int endKeyword = isStructure ? KeywordEndStructure : KeywordEndInterface;
  std::vector<int64_t> values;
  for (auto& [key, module] : scanData.Modules) {
    NameIndexToList(module.Slots[slot], values);
    for (int64_t value : values) {
      auto [header, line] = ModuleIndexEntry(value);
      // Keeps only the header's own first line, so body lines from an earlier fill are not
      // appended twice. Without a line break, find gives npos and the whole text stays.
      header->TypeText = header->TypeText.substr(0, header->TypeText.find('\n'));
      // Positions keep only their low 16 bits in a signed field: column 40000 is stored as -25536,
      // and the cast through uint16_t brings back 40000. The start is computed before
      // FindKeywordAfter, which moves line.
      size_t bodyStart = starts[size_t(line)] + size_t(uint16_t(header->Position)) +
                         size_t(uint16_t(header->FullLength));
      ScanItem* end = FindKeywordAfter(scanData, line, header, endKeyword);
      // Without an end keyword there is no body, and the header keeps just its own text.
      if (!end) continue;
      size_t bodyEnd = starts[size_t(line)] + size_t(uint16_t(end->Position));
      // Also keeps the unsigned subtraction below from wrapping when the end does not lie after
      // the start.
      if (bodyEnd <= bodyStart || bodyEnd > text.size()) continue;
      std::vector<std::string> lines;
      if (isStructure)
        ParseStructureBody(text.data() + bodyStart, bodyEnd - bodyStart, lines);
      else
        ParseInterfaceBody(text.data() + bodyStart, bodyEnd - bodyStart, lines);
      for (auto& entry : lines) header->TypeText += "\n" + entry;
    }
  }
}

}  // namespace

bool ScanWholeSource(ScanSource& source) {
  if (!source.IsCode || !source.ScanData || !source.Text) return false;
  SourceScanData& scanData = *source.ScanData;
  FreeScanData(scanData);
  int lineCount = source.Text->LineCount();
  // The spare entries let ShiftScanLines insert up to 20 lines before it has to reallocate.
  AllocateLines(scanData, lineCount, lineCount + SpareLines);
  std::string text = source.Text->AllBytes();
  ScanSourceText(scanData, text.c_str(), text.size(), 0, lineCount - 1, false);
  // True means that a scan ran, not that items changed; RescanEditedLines answers the latter.
  return true;
}

bool RescanEditedLines(ScanSource& source, int firstLine, int lastLine) {
  if (!source.IsCode || !source.ScanData || !source.ScanData->Lines || !source.Text) return false;
  const SourceText& text = *source.Text;
  int lastEditorLine = text.LineCount() - 1;
  while (firstLine >= 1 && text.IsContinuedLine(firstLine - 1)) firstLine--;
  while (lastLine < lastEditorLine && text.IsContinuedLine(lastLine)) lastLine++;
  int64_t start = text.LineStartPosition(firstLine), end = text.LineEndPosition(lastLine);
  if (end < start) return false;
  std::string bytes = text.BytesBetween(start, end);
  return ScanSourceText(*source.ScanData, bytes.c_str(), bytes.size(), firstLine, lastLine, true);
}

bool RescanSourceLine(ScanSource& source, int line) {
  return source.IsCode && RescanEditedLines(source, line, line);
}

// Inserts empty entries for a positive delta and removes entries for a negative one. Nothing is
// scanned here, so inserted lines have no items until a rescan covers them.
void ShiftScanLines(ScanSource& source, int startLine, int delta) {
  if (!source.IsCode || !source.ScanData || !source.ScanData->Lines) return;
  SourceScanData& scanData = *source.ScanData;
  ScanLineEntry* lines = scanData.Lines.get();
  // A start equal to LineCount is allowed and appends at the end.
  startLine = std::clamp(startLine, 0, scanData.LineCount);
  // Index values carry line numbers in their high 32 bits, so a shift makes them stale.
  scanData.IndexValid = 0;
  if (delta <= 0) {
    // Removal stops at the last line: with 10 lines, start 8 and delta -5, only 2 go.
    int removed = std::min(-delta, scanData.LineCount - startLine);
    for (int line = startLine; line < startLine + removed; line++) {
      // The chains must be freed before the move below overwrites the only links to them.
      FreeLineItems(lines[line].FirstItem);
      lines[line] = ScanLineEntry{};
    }
    std::move(lines + startLine + removed, lines + scanData.LineCount, lines + startLine);
    // Clears the vacated tail so that no chain can be reached from two lines.
    std::fill(lines + scanData.LineCount - removed, lines + scanData.LineCount, ScanLineEntry{});
    scanData.LineCount -= removed;
    return;
  }
  // With 100 lines and capacity 120, inserting 25 needs 125 entries, so the new array gets 145.
  if (scanData.Capacity < scanData.LineCount + delta) {
    int capacity = scanData.LineCount + delta + SpareLines;
    auto grown = std::make_unique<ScanLineEntry[]>(size_t(capacity));
    std::copy(lines, lines + scanData.LineCount, grown.get());
    scanData.Lines = std::move(grown);
    scanData.Capacity = capacity;
    // The old array is gone after the assignment above, so the pointer is taken again.
    lines = scanData.Lines.get();
  }
  // Moves from the end because source and target overlap when more than delta lines follow
  // startLine.
  std::move_backward(lines + startLine, lines + scanData.LineCount,
                     lines + scanData.LineCount + delta);
  std::fill(lines + startLine, lines + startLine + delta, ScanLineEntry{});
  scanData.LineCount += delta;
}

void ScanBytesAsClosedFile(std::string_view bytes, bool isUtf8, SourceScanData& scanData) {
  FreeScanData(scanData);
  scanData.IsUtf8 = isUtf8;
  if (bytes.empty()) return;
  // The scanner needs a NUL after the text, which a string_view does not promise.
  std::string text(bytes);
  int lineCount = CountLines(text);
  AllocateLines(scanData, lineCount, lineCount);
  ScanSourceText(scanData, text.c_str(), text.size(), 0, lineCount - 1, false);
  // FillBodies finds its headers through Modules, so the index has to be built first.
  BuildModuleNameIndex(scanData, nullptr);
  std::vector<size_t> starts = LineStarts(text);
  FillBodies(scanData, text, starts, SlotStructure);
  FillBodies(scanData, text, starts, SlotInterface);
}

void ScanFileOnDisk(const std::string& fileName, SourceScanData& scanData) {
  // Freeing comes before opening, so a file that cannot be opened leaves an empty scan rather than
  // the previous one.
  FreeScanData(scanData);
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return;
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Any byte-order mark makes the file UTF-8; the mark is not part of the text.
  size_t mark = 0;
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
    mark = 3;
  else if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0)
    mark = 2;
  ScanBytesAsClosedFile(std::string_view(bytes).substr(mark), mark != 0, scanData);
}
