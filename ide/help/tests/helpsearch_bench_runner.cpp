// The driver of bench/help_search_bench.py: loads a help pack and times the help
// window's search for each word given, best of several runs. With --dump FILE it
// also writes the page texts to FILE, for the comparison with grep.
//
//   helpsearch_bench_runner <pack> [--dump FILE] word...
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "helppack.h"

int main(int argc, char** argv) {
  HelpPack pack;
  if (argc < 3 || !LoadHelpPackFile(argv[1], pack)) return std::fprintf(stderr, "cannot load the pack\n"), 1;
  int first = 2;
  if (std::strcmp(argv[2], "--dump") == 0 && argc > 3) {
    std::ofstream(argv[3], std::ios::binary) << pack.Data;
    first = 4;
  }
  std::printf("pack: %zu pages, %zu bytes of page text\n", pack.Pages.size(), pack.Data.size());
  for (int i = first; i < argc; i++) {
    double best = 1e9;
    size_t found = 0;
    for (int run = 0; run < 20; run++) {
      auto start = std::chrono::steady_clock::now();
      found = SearchHelpPages(pack, argv[i]).size();
      best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("%s\t%zu\t%.3f\n", argv[i], found, best);
  }
  return 0;
}
