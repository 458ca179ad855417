// How the debugger shows the values a program reports: sizes and texts by type
// code, the float and double texts, hexadecimal and the scope words. Needs no
// display.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "debugger.h"
#include "shell.h"

namespace {

template <typename T>
T Read(const uint8_t* data, size_t size) {
  // Data that is too short gives zero instead of a read past its end, and memcpy allows values at
  // unaligned addresses.
  T value{};
  if (size >= sizeof(T)) std::memcpy(&value, data, sizeof(T));
  return value;
}

int64_t ReadPointerSize(const uint8_t* data, size_t size, bool is64Bit) {
  // A 32-bit program's value is sign-extended, so its -1 stays -1 in 64 bits, which CountText
  // relies on.
  return is64Bit ? Read<int64_t>(data, size) : Read<int32_t>(data, size);
}

// Bytes of a zero-terminated UTF-16 text with its terminator, within size.
size_t Utf16Size(const uint8_t* data, size_t size) {
  for (size_t at = 0; at + 1 < size; at += 2)
    if (data[at] == 0 && data[at + 1] == 0) return at + 2;
  // Without a terminator all whole units count: 7 bytes give 6.
  return size & ~size_t(1);
}

std::string Utf16Text(const uint8_t* data, size_t size) {
  std::string text;
  size_t end = Utf16Size(data, size);
  for (size_t at = 0; at + 1 < end; at += 2) {
    uint32_t unit = data[at] | (data[at + 1] << 8);
    if (unit == 0) break;
    // Joins a surrogate pair into one code point: D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200
    // = 0x1F600, and the extra step skips the low half.
    if (unit >= 0xD800 && unit < 0xDC00 && at + 3 < end) {
      uint32_t low = data[at + 2] | (data[at + 3] << 8);
      if (low >= 0xDC00 && low < 0xE000) unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), at += 2;
    }
    if (unit < 0x80) text += char(unit);
    else if (unit < 0x800) text += char(0xC0 | unit >> 6), text += char(0x80 | (unit & 63));
    else if (unit < 0x10000) text += char(0xE0 | unit >> 12), text += char(0x80 | (unit >> 6 & 63)), text += char(0x80 | (unit & 63));
    else
      text += char(0xF0 | unit >> 18), text += char(0x80 | (unit >> 12 & 63)), text += char(0x80 | (unit >> 6 & 63)),
          text += char(0x80 | (unit & 63));
  }
  return text;
}

std::string CountText(int64_t count) { return count == -1 ? "-" : std::to_string(count); }

std::string SizeAndCurrent(const std::string& count, const std::string& current) {
  return Language("Debugger", "Size") + ": " + count + "   " + Language("Debugger", "Current") + ": " + current;
}

std::string Signed(int64_t value, int bits, bool isHex) { return isHex ? DebuggerHex(uint64_t(value), bits) : std::to_string(value); }

}  // namespace

std::string DebuggerHex(uint64_t Value, int Bits) {
  // Cuts off the sign extension: -1 from a byte arrives as sixteen F digits and leaves as "FF".
  // For 64 bits the mask is skipped, as shifting by the full width is undefined.
  if (Bits < 64) Value &= (uint64_t(1) << Bits) - 1;
  char text[20];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(Value));
  return text;
}

std::string FormatDebuggerDouble(int Decimals, double Value) {
  if (std::isinf(Value)) return Value > 0 ? "+Infinity" : "-Infinity";
  if (std::isnan(Value)) return "NaN";
  // Negative zero compares equal to 0, so the assignment replaces it by positive zero.
  if (Value == 0) Value = 0;  // no "-0"
  // The largest double has 309 digits before the point, which leaves room for sign, point and
  // terminator beside the decimals.
  std::vector<char> text(size_t(330 + Decimals));
  std::snprintf(text.data(), text.size(), "%.*f", Decimals, Value);
  std::string result = text.data();
  // snprintf writes the decimal point of the current locale, which can be a comma.
  for (char& c : result)
    if (c == ',') c = '.';
  // A text without a point must leave here, or the next step would strip the zeros of "100".
  if (result.find('.') == std::string::npos) return result;
  // "2.5000" becomes "2.5"; "3.0000" becomes "3." and then gets one zero back, "3.0".
  result.erase(result.find_last_not_of('0') + 1);
  if (result.back() == '.') result += '0';
  // A tiny negative value rounds to this text: -1e-20 with 16 decimals is all zeros behind its
  // minus sign.
  if (result == "-0.0") result = "0.0";
  return result;
}

std::string FormatDebuggerFloat(float Value) { return FormatDebuggerDouble(14, double(Value)); }

// Tells how many bytes a value takes in a payload, never more than Size, so stepping by it stays
// within the data. An unknown type takes 0 bytes.
size_t DebuggerValueSize(int Type, const uint8_t* Data, size_t Size, bool Is64Bit) {
  size_t pointer = Is64Bit ? 8 : 4, bytes = 0;
  if (Type & TypePointer) bytes = pointer;
  else
    switch (Type & 63) {
      case TypeByte: case TypeAscii: bytes = 1; break;
      case TypeWord: case TypeUnicode: bytes = 2; break;
      case TypeLong: case TypeFloat: case TypeCharacter: bytes = 4; break;
      case TypeDouble: case TypeQuad: bytes = 8; break;
      case TypeInteger: bytes = pointer; break;
      case TypeList: bytes = 2 * pointer; break;
      case TypeString: case TypeFixedString: bytes = Utf16Size(Data, Size); break;
      case TypeArray: bytes = std::min(Size, strnlen(reinterpret_cast<const char*>(Data), Size) + 1); break;
      case TypeMap:
        // A map is a count of pointer size, a flag byte and, only when the flag is not zero, the
        // current key. In a 64-bit program that is 9 bytes without a key and 15 with the key "ab",
        // whose text takes 6.
        bytes = pointer + 1;
        if (bytes <= Size && Data[pointer] != 0) bytes += Utf16Size(Data + bytes, Size - bytes);
        break;
      default: bytes = 0;
    }
  return std::min(bytes, Size);
}

// TypeByte and TypeWord are read as signed, TypeAscii and TypeUnicode as unsigned: the byte FF
// shows as -1 or as 255. IsHex affects whole numbers and pointers only.
std::string DebuggerValueText(int Type, const uint8_t* Data, size_t Size, bool Is64Bit, bool IsHex) {
  int pointerBits = Is64Bit ? 64 : 32;
  if (Type & TypePointer) return Signed(ReadPointerSize(Data, Size, Is64Bit), pointerBits, IsHex);
  switch (Type & 63) {
    case TypeByte: return Signed(Read<int8_t>(Data, Size), 8, IsHex);
    case TypeAscii: return IsHex ? DebuggerHex(Read<uint8_t>(Data, Size), 8) : std::to_string(Read<uint8_t>(Data, Size));
    case TypeWord: return Signed(Read<int16_t>(Data, Size), 16, IsHex);
    case TypeUnicode: return IsHex ? DebuggerHex(Read<uint16_t>(Data, Size), 16) : std::to_string(Read<uint16_t>(Data, Size));
    case TypeLong: case TypeCharacter: return Signed(Read<int32_t>(Data, Size), 32, IsHex);
    case TypeQuad: return Signed(Read<int64_t>(Data, Size), 64, IsHex);
    case TypeInteger: return Signed(ReadPointerSize(Data, Size, Is64Bit), pointerBits, IsHex);
    case TypeFloat: return FormatDebuggerFloat(Read<float>(Data, Size));
    case TypeDouble: return FormatDebuggerDouble(16, Read<double>(Data, Size));
    case TypeString: case TypeFixedString: return "\"" + Utf16Text(Data, Size) + "\"";
    case TypeArray: return std::string(reinterpret_cast<const char*>(Data), strnlen(reinterpret_cast<const char*>(Data), Size));
    case TypeList: {
      size_t pointer = Is64Bit ? 8 : 4;
      // The current position is the second number; when the data holds only the first, it is taken
      // as 0.
      int64_t current = Size >= 2 * pointer ? ReadPointerSize(Data + pointer, Size - pointer, Is64Bit) : 0;
      return SizeAndCurrent(CountText(ReadPointerSize(Data, Size, Is64Bit)), CountText(current));
    }
    case TypeMap: {
      size_t pointer = Is64Bit ? 8 : 4;
      bool hasCurrent = Size > pointer && Data[pointer] != 0;
      std::string current = hasCurrent ? "\"" + Utf16Text(Data + pointer + 1, Size - pointer - 1) + "\"" : "-";
      return SizeAndCurrent(CountText(ReadPointerSize(Data, Size, Is64Bit)), current);
    }
    default: return "";
  }
}

std::string DebuggerScopeName(int Scope, int Type) {
  switch (Scope) {
    case 0: return "Main";
    case 1: return "Global";
    case 2: return "Threaded";
    case 3: return (Type & 64) ? "ByRef" : "Local";
    // Bit 64 of the type turns a local into "ByRef", the same word as scope 6.
    case 4: return "Static";
    case 5: return "Shared";
    case 6: return "ByRef";
    default: return "";
  }
}
