// Value texts of the debugger: floats and doubles in fixed point, hexadecimal
// without leading zeros, and the texts of each type code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "debugger/debugger.h"
#include "shell.h"

namespace {

std::vector<uint8_t> Bytes(const void* value, size_t size) {
  auto* bytes = static_cast<const uint8_t*>(value);
  return {bytes, bytes + size};
}

TEST(DebuggerFormat, FloatsAndDoubles) {
  EXPECT_EQ(FormatDebuggerFloat(0.1f), "0.10000000149012");
  struct Row {
    double value;
    const char* text;
  } rows[] = {{2, "2.0"}, {100, "100.0"}, {1e-20, "0.0"}, {1.5, "1.5"}, {-0.0, "0.0"}, {-2.25, "-2.25"},
              {INFINITY, "+Infinity"}, {-INFINITY, "-Infinity"}, {NAN, "NaN"},
              {1e22, "10000000000000000000000.0"}};
  for (const Row& row : rows) EXPECT_EQ(FormatDebuggerDouble(16, row.value), row.text) << row.text;
  EXPECT_EQ(FormatDebuggerDouble(16, 1e300).size(), 303u) << "never an exponent";
}

TEST(DebuggerFormat, ValueTextsByType) {
  static std::string english = "English", noFile;
  LoadLanguage({&english, &noFile, "", {}});
  int8_t minusOne = -1;
  int16_t minusTwo = -2;
  int32_t zero = 0;
  int64_t list32 = (int64_t(-1) << 32) | 5;  // count 5, no current element (32-bit program)
  struct Row {
    int type;
    std::vector<uint8_t> data;
    bool isHex;
    const char* text;
  } rows[] = {
      {TypeByte, Bytes(&minusOne, 1), false, "-1"},     {TypeByte, Bytes(&minusOne, 1), true, "FF"},
      {TypeAscii, Bytes(&minusOne, 1), false, "255"},   {TypeWord, Bytes(&minusTwo, 2), true, "FFFE"},
      {TypeUnicode, Bytes(&minusTwo, 2), false, "65534"}, {TypeLong, Bytes(&zero, 4), true, "0"},
      {TypeList, Bytes(&list32, 8), false, "Size: 5   Current: -"},
      {TypeMap, {1, 0, 0, 0, 1, 'a', 0, 0, 0}, false, "Size: 1   Current: \"a\""},
      {TypeMap, {0xFF, 0xFF, 0xFF, 0xFF, 0}, false, "Size: -   Current: -"},
      {TypeString, {'h', 0, 'i', 0, 0, 0}, false, "\"hi\""},
      {TypeStructure | TypePointer, {0xFF, 0xFF, 0xFF, 0xFF}, true, "FFFFFFFF"},
      {TypeArray, {'1', '0', 0}, false, "10"},
      {63, {1, 2, 3}, false, ""},
  };
  for (const Row& row : rows)
    EXPECT_EQ(DebuggerValueText(row.type, row.data.data(), row.data.size(), false, row.isHex), row.text) << row.text;
  EXPECT_EQ(DebuggerValueSize(TypeString, rows[9].data.data(), 6, false), 6u);
  EXPECT_EQ(DebuggerValueSize(63, nullptr, 0, false), 0u);
  EXPECT_EQ(DebuggerValueSize(TypeString, rows[9].data.data(), 3, false), 2u) << "never past the block";
}

}  // namespace
