// The register layout and values; see registers.h.
#include "registers.h"

#include "payload.h"

std::vector<RegisterLayoutEntry> ReadRegisterLayout(const std::string& Data, int Count) {
  if (Count <= 0) return {};
  PayloadReader reader(Data);
  std::vector<RegisterLayoutEntry> layout;
  for (int k = 0; k < Count && reader.Ok(); k++) {
    uint16_t flags = uint16_t(reader.Byte() | reader.Byte() << 8);
    // Flag words past the kept registers are still read, because the names start only after the
    // last flag word.
    if (k < MaximumRegisters) layout.push_back({flags, ""});
  }
  for (RegisterLayoutEntry& entry : layout) entry.Name = reader.Text8();
  if (!reader.Ok()) return {};
  return layout;
}

std::string RegisterValueText(int64_t Value, bool Is64Bit, bool IsHex) {
  // Keeps the low 32 bits with their sign, so 0xFFFFFFFF reads as -1 in decimal and $FFFFFFFF in
  // hex.
  if (!Is64Bit) Value = int32_t(Value);
  if (!IsHex) return std::to_string(Value);
  int digits = Is64Bit ? 16 : 8;
  uint64_t bits = Is64Bit ? uint64_t(Value) : uint32_t(Value);
  std::string text(size_t(digits), '0');
  // Fills from the right, one hex digit per four bits, so leading zeros stay: a 32-bit 255 becomes
  // $000000FF.
  for (int k = digits - 1; k >= 0; k--, bits >>= 4) text[size_t(k)] = "0123456789ABCDEF"[bits & 15];
  return "$" + text;
}

std::vector<RegisterValue> ReadRegisterValues(const std::string& Data, const std::vector<RegisterLayoutEntry>& Layout,
                                              bool Is64Bit, bool IsHex) {
  std::vector<RegisterValue> values(Layout.size());
  PayloadReader reader(Data);
  std::vector<int64_t> slots;
  std::vector<bool> hasSlot;
  for (size_t k = 0; k < Layout.size(); k++) {
    int64_t value = reader.PointerSized(Is64Bit);
    // All slots are read before any text is made, since registers may name slots in any order and
    // the notes start only after the last slot.
    slots.push_back(value), hasSlot.push_back(reader.Ok());
  }
  for (size_t i = 0; i < Layout.size(); i++) {
    size_t slot = size_t(Layout[i].Slot());
    if (slot < slots.size() && hasSlot[slot]) values[i].Value = RegisterValueText(slots[slot], Is64Bit, IsHex);
    if (Layout[i].HasNote()) {
      std::string note = reader.Text8();
      if (reader.Ok()) values[i].Note = "(" + note + ")";
    }
  }
  return values;
}
