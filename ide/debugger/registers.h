// The assembly window's answers taken apart: the register layout (command 9)
// and the register values with their notes (command 10). Needs no display.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int MaximumRegisters = 36;  // the window has rows for no more

struct RegisterLayoutEntry {
  uint16_t Flags = 0;  // bits 0-14 the value slot, bit 15 a note follows the values
  std::string Name;
  int Slot() const { return Flags & 0x7FFF; }
  bool HasNote() const { return Flags & 0x8000; }
};
// Count flag words, then Count names. Only the first 36 registers are kept; a
// payload without every flag word and the kept names gives no layout at all.
std::vector<RegisterLayoutEntry> ReadRegisterLayout(const std::string& Data, int Count);

struct RegisterValue {
  std::string Value, Note;  // the value's text, the note in parentheses ("" none)
};
// One value slot per register (8 or 4 bytes), then a note per register that
// has one. A slot or note past the payload leaves its text empty.
std::vector<RegisterValue> ReadRegisterValues(const std::string& Data, const std::vector<RegisterLayoutEntry>& Layout,
                                              bool Is64Bit, bool IsHex);
std::string RegisterValueText(int64_t Value, bool Is64Bit, bool IsHex);
