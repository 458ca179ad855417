// mwscandump: a developer's view of the scanner. Scans a file as a closed
// project file and prints its items per line, its module indexes and the
// bodies of its structures and interfaces; with --time it measures a full
// scan and a one-line rescan instead.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "scanner/scanner.h"

namespace {

// Indexed by ModuleSlot, so the order must follow that enum.
const char* const SlotNames[ModuleSlotCount] = {
    "Variable", "Array",  "List",      "Map",       "Procedure", "Macro", "Import",
    "Constant", "Module", "Prototype", "Structure", "Interface", "Label", "Declare"};

// Filled structure and interface texts contain line breaks; writing them as \n keeps each item on
// one dump line.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

void PrintItems(const SourceScanData& scanData) {
  for (int line = 0; line < scanData.LineCount; line++) {
    for (ScanItem* item = scanData.Lines[line].FirstItem; item; item = item->Next) {
      // Lines print from 1, while the scan counts from 0. Position prints as the signed 16-bit
      // field: -1 means none, and an offset of 40000 shows as -25536.
      std::printf("%5d %-20s pos=%d len=%d", line + 1, ScanItemKindName(item->Kind), item->Position,
                  item->Length);
      if (item->FullLength) std::printf(" full=%d", item->FullLength);
      // Zero values are left out, so a line without value= has Value 0.
      if (item->Value) std::printf(" value=%lld", (long long)item->Value);
      if (!item->ModulePrefix().empty()) std::printf(" module=%s", item->ModulePrefix().c_str());
      if (!item->Name.empty()) std::printf(" name=\"%s\"", item->Name.c_str());
      if (!item->TypeText.empty()) std::printf(" type=\"%s\"", Escaped(item->TypeText).c_str());
      std::printf("\n");
    }
  }
}

void PrintModules(const SourceScanData& scanData) {
  std::vector<int64_t> values;
  for (const auto& [key, module] : scanData.Modules) {
    // Prints the upper-case map key and then the name as written; both are empty for main code.
    std::printf("module \"%s\" (%s)\n", key.c_str(), module.ModuleName.c_str());
    for (int slot = 0; slot < ModuleSlotCount; slot++) {
      NameIndexToList(module.Slots[slot], values);
      if (values.empty()) continue;
      std::printf("  %-10s", SlotNames[slot]);
      for (int64_t value : values) {
        // The index value holds both the item and its line, so no walk over the lines is needed.
        IndexedItem item = ModuleIndexEntry(value);
        std::printf(" %s@%d", item->Name.c_str(), item.Line + 1);
      }
      std::printf("\n");
    }
  }
  for (IndexedItem issue : scanData.Issues)
    std::printf("issue %d@%d: %s\n", int(issue->Value), issue.Line + 1, issue->Name.c_str());
}

void PrintBodies(const SourceScanData& scanData) {
  std::vector<int64_t> values;
  for (const auto& [key, module] : scanData.Modules) {
    for (int slot : {SlotStructure, SlotInterface}) {
      NameIndexToList(module.Slots[slot], values);
      for (int64_t value : values) {
        ScanItem* item = ModuleIndexEntry(value);
        std::printf("%s %s::%s\n", slot == SlotStructure ? "structure" : "interface",
                    module.ModuleName.c_str(), item->Name.c_str());
        // The first line is the header's own type text; the body lines that FillBodies appended
        // follow it.
        std::string text = item->TypeText;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
          std::printf("  %s\n", text.substr(start, end - start).c_str());
        }
        // Prints the piece after the last break, or the whole text if it has none, so an empty
        // text still gives one blank line.
        std::printf("  %s\n", text.substr(start).c_str());
      }
    }
  }
}

// Wall-clock and thread CPU time of one call, in milliseconds; the CPU time
// leaves out the time other processes held the processor.
struct Timing {
  // Starts far above any expected time so that the first measurement passed to Best replaces it.
  double Wall = 1e9;
  double Cpu = 1e9;
};

double CpuNow() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  // Seconds and nanoseconds both become milliseconds: 2 s and 500000000 ns give 2500.
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

template <typename Work>
Timing Measure(Work work) {
  auto wallStart = std::chrono::steady_clock::now();
  double cpuStart = CpuNow();
  work();
  // Braced initialisers are evaluated left to right, so the wall clock is read before the second
  // CPU reading.
  return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
              .count(),
          CpuNow() - cpuStart};
}

// Takes each minimum separately, so the wall and CPU times may come from different runs.
Timing Best(Timing a, Timing b) { return {std::min(a.Wall, b.Wall), std::min(a.Cpu, b.Cpu)}; }

// A first full scan (every item allocated), repeated full scans (items of the
// previous scan reused), then rescans of the middle line after editing it.
int Benchmark(const std::string& bytes) {
  PlainSourceText text(bytes, true);
  SourceScanData scanData;
  scanData.IsUtf8 = 1;
  // The benchmark drives the same entry points as an open source, with IsCode true and InProject
  // false.
  ScanSource source{&scanData, &text, true, false};
  Timing first = Measure([&] { ScanWholeSource(source); });
  Timing repeated, rescan;
  for (int run = 0; run < 5; run++)
    repeated = Best(repeated, Measure([&] { ScanWholeSource(source); }));
  int line = text.LineCount() / 2;
  std::string edited = bytes;
  // The inserted text has no line break, so line still names the same line in the edited text.
  edited.insert(size_t(text.LineStartPosition(line)), "NewName = 1 + ");
  PlainSourceText editedText(edited, true);
  // scanData still holds the items of the unedited text, so the first rescan meets a real change;
  // later runs scan the same edited line again.
  source.Text = &editedText;
  for (int run = 0; run < 20; run++)
    rescan = Best(rescan, Measure([&] { RescanEditedLines(source, line, line); }));
  std::printf("lines %d\n", text.LineCount());
  std::printf("first full scan      %8.2f ms wall %8.2f ms cpu\n", first.Wall, first.Cpu);
  std::printf("repeated full scan   %8.2f ms wall %8.2f ms cpu (best of 5)\n", repeated.Wall,
              repeated.Cpu);
  std::printf("one-line rescan      %8.4f ms wall %8.4f ms cpu (best of 20)\n", rescan.Wall,
              rescan.Cpu);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The option counts only with a file after it; a lone --time is taken as the file name.
  bool time = argc == 3 && std::string(argv[1]) == "--time";
  if (argc != 2 && !time) {
    std::fprintf(stderr, "usage: mwscandump [--time] FILE\n");
    // Exit status 2 means wrong usage, 1 a file that cannot be opened.
    return 2;
  }
  const char* fileName = argv[argc - 1];
  std::ifstream file(fileName, std::ios::binary);
  // Checked here because ScanFileOnDisk returns silently on a failed open, which would look like
  // an empty file.
  if (!file) {
    std::fprintf(stderr, "mwscandump: cannot open %s\n", fileName);
    return 1;
  }
  // Both modes need this global scanner setup, so it runs before the first scan of either.
  InitKeywordTables();
  SetDefaultFoldWords(ScanPreferences);
  BuildFoldingKeywordIndex();
  SetDefaultIssues();
  if (time) {
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return Benchmark(bytes);
  }
  // ScanFileOnDisk opens the file again by name, so this stream is no longer needed.
  file.close();
  SourceScanData scanData;
  ScanFileOnDisk(fileName, scanData);
  PrintItems(scanData);
  PrintModules(scanData);
  PrintBodies(scanData);
  return 0;
}
