// Script spill: finished parts of the script (procedure functions, the main
// code as it grows, the head as it is built) wait in an unnamed scratch file
// until the script is written, so that their text leaves memory. Per
// compilation; emptied by ResetScriptSpill. Without a usable scratch file the
// parts wait in memory, and the script comes out the same.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// A stretch of spilled text: `Length` bytes from `At` of the spill.
struct SpillExtent {
  uint64_t At = 0;
  uint64_t Length = 0;
};

// Appends the texts to the spill, one after the other: one extent holds them all.
SpillExtent SpillText(std::string_view text, std::string_view more = {});
// Writes texts and spilled extents to a file in order. Extents that follow
// one another in the spill go out as one stretch, and the kernel copies a long
// stretch from the scratch file to the file itself: no byte of it passes
// through the compiler's memory.
class SpillWriter {
 public:
  explicit SpillWriter(int file) : file_(file) {}
  void Put(std::string_view text);
  void PutSpilled(const SpillExtent& extent);
  // Writes what is still gathered; false (errno set) when anything failed.
  bool Finish();

 private:
  void SendStretch();
  void SendFromScratch(uint64_t at, uint64_t length);
  void ReadFromScratch(uint64_t at, uint64_t length);
  void Gather(std::string_view text);
  void WriteOut(std::string_view text);
  void Flush();
  bool Failed() const { return error_ != 0; }
  int file_;
  int error_ = 0;
  std::string gathered_;                     // small texts, written in blocks
  uint64_t stretchAt_ = 0, stretchEnd_ = 0;  // spilled bytes not yet written
};
// Empties the spill; its scratch file stays open for the next compilation.
void ResetScriptSpill();
// Texts are gathered in memory to this size before they go to the file, and a
// buffer spills once it holds this much. A few hundred writes for a 30 MB
// script cost nothing, where each buffer's room counts in the peak memory.
constexpr size_t SpillBlockSize = 1 << 18;
