// What the memory viewer shows of a block of the debugged program's memory: the
// hex view, the tables of bytes, characters, words, longs, quads, floats and
// doubles in decimal, hexadecimal or octal, the three text views, and the text
// that Copy and Save (Text) make of the shown data. Needs no display; the
// viewer (memoryviewer.cpp) calls it for every block, mode and base.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The display modes, in the order of the viewer's mode box.
enum class MemoryMode { Hex, Byte, Character, Word, Long, Quad, Float, Double, Ascii, Unicode, Utf8, Count };
enum MemoryBase { MemoryDecimal = 0, MemoryHexadecimal = 1, MemoryOctal = 2 };

struct MemoryBlockView {
  const uint8_t* Bytes = nullptr;
  size_t Size = 0;
  uint64_t Address = 0;   // of the first byte in the program
  bool Is64Bit = false, IsUnicode = false;
};

bool IsMemoryTableMode(MemoryMode Mode);

// A table mode's rows: each row is its offset (8 hexadecimal digits), then its
// values. Titles are the value columns' offsets within a row ("0" to "F").
struct MemoryTable {
  int ValueSize = 1;
  std::string DataPrefix;               // "Data.b " ... for the Data lines
  std::vector<std::string> ColumnTitles;
  std::vector<std::vector<std::string>> Rows;
};
MemoryTable BuildMemoryTable(const MemoryBlockView& Block, MemoryMode Mode, int Base);
// One value per line, "offset:   value", for the one-column preference.
std::vector<std::string> MemoryOneColumnItems(const MemoryTable& Table);
// The table as Copy and Save (Text) give it: a line per row, the offset and the
// values after tabs, or with DataLines the row as a Data statement.
std::string MemoryTableText(const MemoryTable& Table, bool DataLines);

// The text modes, as UTF-8 for the text view.
std::string MemoryHexView(const MemoryBlockView& Block);
std::string MemoryStringView(const MemoryBlockView& Block, MemoryMode Mode);
// The bytes Save (Text) writes of a mode's text: the Unicode view as UTF-16 and
// the UTF-8 view as UTF-8, each with its byte-order mark; the rest UTF-8.
std::string MemorySaveBytes(MemoryMode Mode, const std::string& Text);

std::string FormatOctal(int64_t Value);
// A float or double: fixed point with 10 decimals, trailing zeros and a bare point left out.
std::string FormatMemoryReal(double Value);

// The request of the Display button (command 8): the start and end texts
// trimmed; an end starting with "+" is a length (Value1 1).
struct MemoryRequest {
  int Value1 = 0;
  std::string Payload;   // start and end as zero-terminated UTF-16
};
MemoryRequest BuildMemoryRequest(std::string Start, std::string End);
