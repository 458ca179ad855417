// Script spill: finished parts of the script (procedure functions, the main
// code as it grows, the head as it is built) wait in an unnamed scratch file
// until the script is written, so that their text leaves memory. Per
// compilation; emptied by ResetScriptSpill. Without a usable scratch file the
// parts wait in memory, and the script comes out the same.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string_view>

// A stretch of spilled text: `Length` bytes from `At` of the spill.
struct SpillExtent {
  uint64_t At = 0;
  uint64_t Length = 0;
};

// Appends the texts to the spill, one after the other: one extent holds them all.
SpillExtent SpillText(std::string_view text, std::string_view more = {});
// Appends the extent's text to the stream; false (errno set) when it cannot be read back.
bool WriteSpilledText(const SpillExtent& extent, std::FILE* stream);
// Empties the spill; its scratch file stays open for the next compilation.
void ResetScriptSpill();
// Texts are gathered in memory to this size before they go to the file, and a
// buffer spills once it holds this much. A few hundred writes for a 30 MB
// script cost nothing, where each buffer's room counts in the peak memory.
constexpr size_t SpillBlockSize = 1 << 18;
