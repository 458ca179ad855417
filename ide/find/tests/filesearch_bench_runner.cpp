// Runs the IDE's find-in-files search over a tree, the way the search window does,
// without a display: prints the number of result lines. Used by the benchmark.
#include <cstdio>
#include <string>

#include "filesearch.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s root text [patterns [-i]]\n", argv[0]);
    return 2;
  }
  FileSearch search;
  search.Options.Recurse = true;
  search.Options.CaseSensitive = !(argc > 4 && std::string(argv[4]) == "-i");
  long lines = 0;
  search.Found = [&](const FileSearchMatch&) { lines++; };
  std::string root = argv[1];
  if (root.back() != '/') root += '/';
  search.Root = root;
  search.SearchDirectory(0, root, argv[2], argc > 3 ? argv[3] : "*");
  std::printf("%ld\n", lines);
  return 0;
}
