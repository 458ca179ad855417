// Keystroke timing for the editor benchmark: with MALLOWSCRIPT_EDITOR_TIMING
// naming a file, the time from a key reaching an editor to the end of the caret
// update that follows it (insertion, scan upkeep, styling) is appended there,
// one line "key <milliseconds>" per key; the time from a key to the auto-complete
// list shown ("popup") or refiltered ("filter") after it too. Off (one flag test)
// otherwise.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "editor_private.h"

namespace {

using Clock = std::chrono::steady_clock;
const char* TimingFile = std::getenv("MALLOWSCRIPT_EDITOR_TIMING");
bool KeyPending = false;
Clock::time_point KeyTime;

void WriteTiming(const char* what) {
  double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - KeyTime).count();
  if (FILE* file = std::fopen(TimingFile, "a")) {
    std::fprintf(file, "%s %.3f\n", what, milliseconds);
    std::fclose(file);
  }
}

}  // namespace

void NoteEditorKey() {
  if (!TimingFile) return;
  KeyPending = true;
  KeyTime = Clock::now();
}

void NoteEditorUpdated() {
  if (!TimingFile || !KeyPending) return;
  KeyPending = false;
  WriteTiming("key");
}

void NoteAutoCompleteShown(bool firstShow) {
  if (TimingFile) WriteTiming(firstShow ? "popup" : "filter");
}
