// The bounded payload reader.
#include "payload.h"

#include "debugger.h"
#include "platform/system/textcodec.h"

// Reading moves At only after the length check here, so At stays at or below Size and Size - At
// cannot wrap. Comparing Count with that remainder, rather than At + Count with Size, also keeps a
// huge Count from overflowing the test.
const uint8_t* PayloadReader::Take(size_t Count) {
  if (Failed || Count > Size - At) {
    Failed = true;
    return nullptr;
  }
  const uint8_t* start = Bytes + At;
  At += Count;
  return start;
}

// Looks ahead without moving At, in whole units counted from At. With two-byte units, 41 00 00 00
// gives 4: the zero pair straddling two units does not count as a terminator.
size_t PayloadReader::TerminatedLength(size_t UnitSize) {
  if (Failed) return 0;
  for (size_t at = At; at + UnitSize <= Size; at += UnitSize) {
    bool zero = true;
    for (size_t k = 0; k < UnitSize; k++) zero = zero && Bytes[at + k] == 0;
    if (zero) return at + UnitSize - At;
  }
  Failed = true;
  return 0;
}

uint8_t PayloadReader::Byte() {
  const uint8_t* byte = Take(1);
  return byte ? *byte : 0;
}

int32_t PayloadReader::Long() {
  const uint8_t* bytes = Take(4);
  if (!bytes) return 0;
  // Each byte is widened to unsigned first, so shifting a top byte above 127 by 24 stays defined.
  return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}

int64_t PayloadReader::PointerSized(bool Is64Bit) {
  if (!Is64Bit) return Long();
  const uint8_t* bytes = Take(8);
  if (!bytes) return 0;
  uint64_t value = 0;
  for (int k = 7; k >= 0; k--) value = value << 8 | bytes[k];
  return int64_t(value);
}

std::string PayloadReader::Text8() {
  // A found terminator makes the length at least 1, so 0 can only mean failure.
  size_t length = TerminatedLength(1);
  const uint8_t* bytes = length ? Take(length) : nullptr;
  std::string text;
  if (bytes)
    for (size_t k = 0; k + 1 < length; k++) pl::AppendUtf8(text, bytes[k]);
  return text;
}

std::string PayloadReader::TextUtf8() {
  size_t length = TerminatedLength(1);
  const uint8_t* bytes = length ? Take(length) : nullptr;
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), length - 1) : "";
}

std::string PayloadReader::TextUtf16() {
  size_t length = TerminatedLength(2);
  const uint8_t* bytes = length ? Take(length) : nullptr;
  return bytes ? pl::DecodeText(std::string(reinterpret_cast<const char*>(bytes), length - 2), pl::TextEncoding::Utf16Le) : "";
}

// Texts must end inside the block; every other value has a size of its own.
std::string PayloadReader::Value(int Type, bool Is64Bit) {
  size_t start = At, length = 0;
  if (!(Type & TypePointer) && ((Type & 63) == TypeString || (Type & 63) == TypeFixedString)) {
    length = TerminatedLength(2);
  } else if (!(Type & TypePointer) && (Type & 63) == TypeArray) {
    length = TerminatedLength(1);
  } else if (!(Type & TypePointer) && (Type & 63) == TypeMap) {
    // A map is walked only to measure it: a pointer-sized field, a flag byte and, if that is not
    // 0, a text. At then goes back so that Take copies the whole stretch.
    PointerSized(Is64Bit);
    if (Byte() != 0) TextUtf16();
    if (Failed) return "";
    length = At - start;
    At = start;
  } else {
    uint8_t large[16] = {};  // every fixed size fits
    length = DebuggerValueSize(Type, large, sizeof large, Is64Bit);
  }
  const uint8_t* bytes = Failed ? nullptr : Take(length);
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), length) : "";
}
