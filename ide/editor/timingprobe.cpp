// Keystroke timing for the editor benchmark: with MALLOWSCRIPT_EDITOR_TIMING
// naming a file, the time from a key reaching an editor to the end of the caret
// update that follows it (insertion, scan upkeep, styling) is appended there,
// one line "key <milliseconds>" per key. Off (one flag test) otherwise.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "editor_private.h"

namespace {

using Clock = std::chrono::steady_clock;
const char* TimingFile = std::getenv("MALLOWSCRIPT_EDITOR_TIMING");
bool KeyPending = false;
Clock::time_point KeyTime;

}  // namespace

void NoteEditorKey() {
  if (!TimingFile) return;
  KeyPending = true;
  KeyTime = Clock::now();
}

void NoteEditorUpdated() {
  if (!TimingFile || !KeyPending) return;
  KeyPending = false;
  double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - KeyTime).count();
  if (FILE* file = std::fopen(TimingFile, "a")) {
    std::fprintf(file, "key %.3f\n", milliseconds);
    std::fclose(file);
  }
}
