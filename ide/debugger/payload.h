// The one way the debugger reads a binary answer of a debugged program: fields
// in order over the payload's bytes, each of which must end inside the block.
// The first field that does not spends the reader: it reads nothing more, and
// the caller drops the rest of that answer. A program may send any bytes, so
// no count, size or text it names is trusted beyond the block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class PayloadReader {
 public:
  PayloadReader(const std::string& Data) : Bytes(reinterpret_cast<const uint8_t*>(Data.data())), Size(Data.size()) {}
  PayloadReader(const uint8_t* Data, size_t DataSize) : Bytes(Data), Size(Data ? DataSize : 0) {}

  bool Ok() const { return !Failed; }
  bool AtEnd() const { return Failed || At >= Size; }
  size_t Position() const { return At; }

  uint8_t Byte();
  int32_t Long();                  // 4 bytes, little-endian, signed
  int64_t PointerSized(bool Is64Bit);  // 8 or 4 bytes, signed
  std::string Text8();             // zero-terminated, one character per byte; given as UTF-8
  std::string TextUtf8();          // zero-terminated UTF-8
  std::string TextUtf16();         // zero-terminated little-endian units; given as UTF-8
  // The bytes of one value of a type code as it lies in the program's memory.
  std::string Value(int Type, bool Is64Bit);

 private:
  const uint8_t* Take(size_t Count);  // null (and spent) when fewer are left
  size_t TerminatedLength(size_t UnitSize);  // bytes up to and with the terminator, 0 none

  const uint8_t* Bytes;
  size_t Size, At = 0;
  bool Failed = false;
};
