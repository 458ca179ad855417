// Compares two directory trees as the diff window does and prints one line per
// file that differs ("Modified", "Only in (1)", "Only in (2)") and a summary, for
// the benchmark beside diff -rq:
//   dircompare_tool <directory1> <directory2> [pattern [recurse 0|1]]
#include <chrono>
#include <cstdio>
#include <string>

#include "diff/dircompare.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: dircompare_tool <directory1> <directory2> [pattern [recurse]]\n");
    return 2;
  }
  auto slashed = [](std::string folder) { return folder.back() == '/' ? folder : folder + "/"; };
  std::string pattern = argc > 3 ? argv[3] : "*";
  bool recurse = argc > 4 ? std::string(argv[4]) != "0" : true;
  auto started = std::chrono::steady_clock::now();
  std::vector<DirCompareEntry> entries = CompareDirectoryTrees(slashed(argv[1]), slashed(argv[2]), pattern, recurse);
  double milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  static const char* const StateNames[] = {"", "Unchanged", "Only in (2)", "Only in (1)", "Modified"};
  size_t differing = 0;
  for (const DirCompareEntry& entry : entries) {
    if (entry.State == DirCompareState::Unchanged) continue;
    differing++;
    std::printf("%s: %s\n", StateNames[int(entry.State)], entry.Name.c_str());
  }
  std::printf("%zu files, %zu differ, %.1f ms\n", entries.size(), differing, milliseconds);
  return differing ? 1 : 0;
}
