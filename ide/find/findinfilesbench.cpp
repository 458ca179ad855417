// Driver of bench/findinfiles_bench.py: the whole IDE; the find-in-files window
// searches ROOT (with sub-folders, every file) for WORD, ROUNDS times, as its Find
// button does, and each round reports as one JSON line the milliseconds from the
// button until the search had ended and the result window had laid out and drawn
// what it lists, with the number of lines found.
// Usage: mwfindinfilesbench ROOT WORD ROUNDS [-i]
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "find.h"
#include "platform/gui/gadgets.h"
#include "platform/system/clock.h"
#include "shell.h"
#include "testing/gui_test_support.h"
#include "testing/ide_parts.h"

namespace {

// Every pending event and idle task, the list's row measuring among them.
void DrainMainLoop() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

void RunRounds(const std::string& root, const std::string& word, int rounds, bool ignoreCase) {
  OpenFindInFilesWindow();
  pl::SetGadgetText(GADGET_Grep_FindWord, word);
  pl::SetGadgetText(GADGET_Grep_Directory, root);
  pl::SetGadgetText(GADGET_Grep_Pattern, "*");
  pl::SetGadgetState(GADGET_Grep_Recurse, 1);
  pl::SetGadgetState(GADGET_Grep_MatchCase, ignoreCase ? 0 : 1);
  for (int option : {GADGET_Grep_WholeWord, GADGET_Grep_NoComments, GADGET_Grep_NoStrings}) pl::SetGadgetState(option, 0);
  DrainMainLoop();
  for (int round = 0; round < rounds; round++) {
    FindInFilesOutputEvents(0, GADGET_GrepOutput_Clear);
    DrainMainLoop();
    int64_t start = pl::ElapsedMilliseconds();
    FindInFilesWindowEvents(0, GADGET_Grep_Find, "");
    DrainMainLoop();
    int64_t done = pl::ElapsedMilliseconds();
    int items = pl::CountGadgetItems(GADGET_GrepOutput_List);
    std::printf("{\"window_ms\": %lld, \"lines\": %d}\n", static_cast<long long>(done - start), items - 2);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) return 2;
  std::string root = argv[1], word = argv[2];
  int rounds = std::atoi(argv[3]);
  bool ignoreCase = argc == 5 && std::string(argv[4]) == "-i";
  std::string home = NewHomeFolder("findinfilesbench");
  ConnectIdeParts({ConnectFind});
  bool ran = RunIdeScenario({"-p", home + "bench.prefs"}, [&] { RunRounds(root, word, rounds, ignoreCase); });
  return ran ? 0 : 1;
}
