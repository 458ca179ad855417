// The memory viewer's display formats: values read little-endian from the
// block, written by the number base; the text views name control characters.
#include "memoryformat.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/system/textcodec.h"

namespace {

// Copies the bytes instead of casting the pointer, so a value may start at any alignment. The
// caller must make sure that sizeof(T) bytes are there; BuildMemoryTable does so by stopping
// before a partial value.
template <typename T>
T Read(const uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Filled from the right with exactly the given number of digits: leading zeros are kept and higher
// digits that do not fit are dropped, so Hex(0x1234, 2) is "34".
std::string Hex(uint64_t value, int digits) {
  std::string text(size_t(digits), '0');
  for (int k = digits - 1; k >= 0; k--, value >>= 4) text[size_t(k)] = "0123456789ABCDEF"[value & 15];
  return text;
}

// The names shown for the codes 0 to 31.
constexpr const char* ControlCharacterNames[32] = {
    "[NULL]", "[SOH]", "[STX]", "[ETX]", "[EOT]", "[ENQ]", "[ACK]", "[BEL]", "[BS]", "[TAB]", "[LF]",
    "[VT]",   "[FF]",  "[CR]",  "[SO]",  "[SI]",  "[DLE]", "[DC1]", "[DC2]", "[DC3]", "[DC4]", "[NAK]",
    "[SYN]",  "[ETB]", "[CAN]", "[EM]",  "[SUB]", "[ESC]", "[FS]",  "[GS]",  "[RS]",  "[US]"};

// A table mode's value: its size, Data prefix and text by base.
struct ValueKind {
  // Must divide 16, since BuildMemoryTable lays out rows of 16 bytes.
  int Size;
  const char* DataPrefix;
  std::string (*Format)(const uint8_t* at, int base);
};

// The callers pass one value in several forms because only decimal shows a sign. The byte FF gives
// "-1" in decimal, "$FF" in hexadecimal and "377" in octal; its octal form comes zero-extended so
// that no sign bits are written.
std::string Integer(int64_t signedValue, uint64_t bits, int hexDigits, int64_t octalValue, int base) {
  if (base == MemoryHexadecimal) return "$" + Hex(bits, hexDigits);
  if (base == MemoryOctal) return FormatOctal(octalValue);
  return std::to_string(signedValue);
}

std::string FormatByte(const uint8_t* at, int base) { return Integer(int8_t(*at), *at, 2, *at, base); }
// Unsigned in decimal too, unlike FormatByte: C8 is 200 here and -56 there.
std::string FormatAscii(const uint8_t* at, int base) { return Integer(*at, *at, 2, *at, base); }
std::string FormatUnicode(const uint8_t* at, int base) {
  uint16_t value = Read<uint16_t>(at);
  return Integer(value, value, 4, value, base);
}
std::string FormatWord(const uint8_t* at, int base) {
  uint16_t value = Read<uint16_t>(at);
  return Integer(int16_t(value), value, 4, value, base);
}
std::string FormatLong(const uint8_t* at, int base) {
  uint32_t value = Read<uint32_t>(at);
  return Integer(int32_t(value), value, 8, value, base);
}
std::string FormatQuad(const uint8_t* at, int base) {
  uint64_t value = Read<uint64_t>(at);
  return Integer(int64_t(value), value, 16, int64_t(value), base);
}
// Outside decimal the raw bits are shown, not the number: 1.0 is $3F800000 or octal 7740000000.
std::string FormatFloat(const uint8_t* at, int base) {
  if (base == MemoryDecimal) return FormatMemoryReal(Read<float>(at));
  return FormatLong(at, base);
}
std::string FormatDouble(const uint8_t* at, int base) {
  if (base == MemoryDecimal) return FormatMemoryReal(Read<double>(at));
  return FormatQuad(at, base);
}

// The prefix has to match what Format writes. A float in hexadecimal or octal is an integer of its
// bits, so its Data line needs "Data.l" instead of "Data.f". The default case takes Double, and
// callers keep the modes that are no tables away.
ValueKind KindOf(MemoryMode mode, bool isUnicode, int base) {
  switch (mode) {
    case MemoryMode::Byte: return {1, "Data.b ", FormatByte};
    case MemoryMode::Character:
      return isUnicode ? ValueKind{2, "Data.u ", FormatUnicode} : ValueKind{1, "Data.a ", FormatAscii};
    case MemoryMode::Word: return {2, "Data.w ", FormatWord};
    case MemoryMode::Long: return {4, "Data.l ", FormatLong};
    case MemoryMode::Quad: return {8, "Data.q ", FormatQuad};
    case MemoryMode::Float: return {4, base == MemoryDecimal ? "Data.f " : "Data.l ", FormatFloat};
    default: return {8, base == MemoryDecimal ? "Data.d " : "Data.q ", FormatDouble};
  }
}

// Control codes by name; a line feed after the names of 0, 10 and 13 (after 13
// only when no 10 follows).
template <typename Unit>
void NameControls(const Unit* units, size_t count, std::u32string& out) {
  for (size_t k = 0; k < count; k++) {
    Unit unit = units[k];
    // Unit is an unsigned type, so whatever passes this test is a valid index into the 32 names.
    if (unit >= 32) {
      out += char32_t(unit);
      continue;
    }
    for (const char* name = ControlCharacterNames[unit]; *name; name++) out += char32_t(*name);
    // The codes 65, 13, 10, 66 become "A[CR][LF]", a line feed and "B": the 13 leaves the line
    // break to the 10 behind it.
    if (unit == 0 || unit == 10 || (unit == 13 && (k + 1 == count || units[k + 1] != 10))) out += U'\n';
  }
}

// Low byte first. Two bytes are enough because each unit came from a 16-bit value or from an ASCII
// name; surrogate halves stay two separate units in their order.
std::string Utf16Bytes(const std::u32string& units) {
  std::string bytes;
  for (char32_t unit : units) bytes += char(unit & 255), bytes += char(unit >> 8);
  return bytes;
}

}  // namespace

// Relies on the enum keeping the table modes together, from Byte to Double.
bool IsMemoryTableMode(MemoryMode Mode) { return Mode >= MemoryMode::Byte && Mode <= MemoryMode::Double; }

std::string FormatOctal(int64_t Value) {
  std::string digits(23, '0');
  for (int k = 22; k >= 0; k--, Value >>= 3) digits[size_t(k)] = char('0' + (Value & 7));
  // Zero has no other digit to find and is written as a single "0"; 64 gives "100".
  size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

std::string FormatMemoryReal(double Value) {
  if (std::isnan(Value)) return "NaN";
  if (std::isinf(Value)) return Value > 0 ? "+Infinity" : "-Infinity";
  // Room for the largest double: 309 digits, a sign, the point and 10 decimals make 321
  // characters.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.10f", Value);
  std::string text = buffer;
  // The C locale may set a decimal comma, which would read as a separator between the values of a
  // Data line.
  for (char& c : text)
    if (c == ',') c = '.';
  // The format always writes a point, so the trimming stops there at the latest and cannot eat
  // zeros of the whole part: "100.0000000000" becomes "100." and then "100".
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

MemoryTable BuildMemoryTable(const MemoryBlockView& Block, MemoryMode Mode, int Base) {
  ValueKind kind = KindOf(Mode, Block.IsUnicode, Base);
  MemoryTable table;
  table.ValueSize = kind.Size;
  table.DataPrefix = kind.DataPrefix;
  int perRow = 16 / kind.Size;
  for (int column = 0; column < perRow; column++) table.ColumnTitles.push_back(Hex(uint64_t(column * kind.Size), 1));
  // A row starts only if at least one whole value fits, and bytes too few for a value at the end
  // are left out: 18 bytes shown as longs give one row of four values, and the last two bytes do
  // not appear.
  for (size_t offset = 0; offset + size_t(kind.Size) <= Block.Size; offset += 16) {
    std::vector<std::string> row{Hex(offset, 8)};
    for (size_t at = offset; at < offset + 16 && at + size_t(kind.Size) <= Block.Size; at += size_t(kind.Size))
      row.push_back(kind.Format(Block.Bytes + at, Base));
    table.Rows.push_back(std::move(row));
  }
  return table;
}

std::vector<std::string> MemoryOneColumnItems(const MemoryTable& Table) {
  std::vector<std::string> items;
  for (const std::vector<std::string>& row : Table.Rows) {
    // The row's offset is read back from its text. With longs, the third value of row "00000010"
    // is at 10 + 2 * 4, shown as "00000018".
    uint64_t offset = std::stoull(row[0], nullptr, 16);
    for (size_t k = 1; k < row.size(); k++) items.push_back(Hex(offset + (k - 1) * size_t(Table.ValueSize), 8) + ":   " + row[k]);
  }
  return items;
}

std::string MemoryTableText(const MemoryTable& Table, bool DataLines) {
  std::string text;
  for (const std::vector<std::string>& row : Table.Rows) {
    text += DataLines ? Table.DataPrefix : row[0];
    // The row's offset is not part of a Data line, and no comma follows the last value: "Data.w
    // 1,-2,3".
    for (size_t k = 1; k < row.size(); k++) text += DataLines ? row[k] + (k + 1 < row.size() ? "," : "") : "\t" + row[k];
    text += '\n';
  }
  return text;
}

std::string MemoryHexView(const MemoryBlockView& Block) {
  int addressDigits = Block.Is64Bit ? 16 : 8;
  size_t hexWidth = size_t(addressDigits) + 2 + 16 * 3;
  std::string text;
  // An estimate: a full 64-bit line has 84 ASCII characters. Bytes from 128 up take two bytes in
  // UTF-8, and the string then grows as needed.
  text.reserve((Block.Size / 16 + 2) * 85);
  for (size_t offset = 0; offset < Block.Size; offset += 16) {
    uint64_t address = Block.Address + offset;
    if (!Block.Is64Bit) address &= 0xFFFFFFFF;
    std::string line = Hex(address, addressDigits) + "  ", characters;
    for (size_t at = offset; at < offset + 16 && at < Block.Size; at++) {
      uint8_t byte = Block.Bytes[at];
      line += Hex(byte, 2) + " ";
      // Control bytes become points because a line feed or tab among the characters would break
      // the columns.
      if (byte < 32) characters += '.';
      else pl::AppendUtf8(characters, byte);
    }
    // A short last row is padded, so that its characters start in the same column as those above.
    line.resize(hexWidth, ' ');
    text += line + " " + characters + "\n";
  }
  return text;
}

std::string MemoryStringView(const MemoryBlockView& Block, MemoryMode Mode) {
  std::u32string named;
  if (Mode == MemoryMode::Unicode) {
    // An odd last byte is half a unit and is left out.
    std::vector<uint16_t> units(Block.Size / 2);
    for (size_t k = 0; k < units.size(); k++) units[k] = uint16_t(Block.Bytes[2 * k] | Block.Bytes[2 * k + 1] << 8);
    NameControls(units.data(), units.size(), named);
    return pl::DecodeText(Utf16Bytes(named), pl::TextEncoding::Utf16Le);
  }
  // Control codes are named before decoding, so zero bytes reach the decoder as "[NULL]". UTF-8
  // sequences stay whole, since their bytes are all 128 or more.
  NameControls(Block.Bytes, Block.Size, named);
  std::string bytes(named.begin(), named.end());  // every unit is a byte here
  return pl::DecodeText(bytes, Mode == MemoryMode::Utf8 ? pl::TextEncoding::Utf8 : pl::TextEncoding::Ascii);
}

std::string MemorySaveBytes(MemoryMode Mode, const std::string& Text) {
  // Text is UTF-8 in every mode, so only the Unicode view has to be converted.
  if (Mode == MemoryMode::Unicode) return pl::BomBytes(pl::TextEncoding::Utf16Le) + pl::EncodeText(Text, pl::TextEncoding::Utf16Le);
  if (Mode == MemoryMode::Utf8) return pl::BomBytes(pl::TextEncoding::Utf8) + Text;
  return Text;
}

MemoryRequest BuildMemoryRequest(std::string Start, std::string End) {
  auto trim = [](std::string& text) {
    // A text of blanks only is emptied here, and the next line then has nothing to erase.
    text.erase(0, text.find_first_not_of(" \t"));
    text.erase(text.find_last_not_of(" \t") + 1);
  };
  trim(Start), trim(End);
  MemoryRequest request;
  // Only the plus goes; blanks behind it stay in the payload, as the trimming is already done: "+
  // 64" sends " 64".
  if (!End.empty() && End[0] == '+') End.erase(0, 1), request.Value1 = 1;
  // Both texts are written even when empty, so the payload holds two terminators in any case and
  // the end is found behind the first.
  for (const std::string* text : {&Start, &End})
    request.Payload += pl::EncodeText(*text, pl::TextEncoding::Utf16Le) + std::string(2, '\0');
  return request;
}
