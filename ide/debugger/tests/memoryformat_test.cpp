// The memory viewer's display formats on fixed bytes: every table mode in each
// base, short last rows, the hex view's padding, the text views' control names,
// the copied text with and without Data lines, the saved bytes and the request.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "debugger/memoryformat.h"

namespace {

std::vector<uint8_t> Counting(int count, int first = 1) {
  std::vector<uint8_t> bytes;
  for (int k = 0; k < count; k++) bytes.push_back(uint8_t(first + k));
  return bytes;
}

MemoryBlockView View(const std::vector<uint8_t>& bytes, bool is64Bit = false, bool isUnicode = false, uint64_t address = 0) {
  return {bytes.data(), bytes.size(), address, is64Bit, isUnicode};
}

template <typename T>
std::vector<uint8_t> BytesOf(T value) {
  std::vector<uint8_t> bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

std::string FirstValue(const std::vector<uint8_t>& bytes, MemoryMode mode, int base, bool isUnicode = false) {
  MemoryTable table = BuildMemoryTable(View(bytes, false, isUnicode), mode, base);
  return table.Rows.empty() || table.Rows[0].size() < 2 ? "<none>" : table.Rows[0][1];
}

TEST(MemoryFormat, ValuesByModeAndBase) {
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    MemoryMode mode;
    const char *decimal, *hex, *octal;
    bool isUnicode = false;
  } rows[] = {
      {"byte 255", {255}, MemoryMode::Byte, "-1", "$FF", "377"},
      {"ascii 255", {255}, MemoryMode::Character, "255", "$FF", "377"},
      {"unicode char", BytesOf<uint16_t>(0xFFFF), MemoryMode::Character, "65535", "$FFFF", "177777", true},
      {"word -2", BytesOf<int16_t>(-2), MemoryMode::Word, "-2", "$FFFE", "177776"},
      {"long -1", BytesOf<int32_t>(-1), MemoryMode::Long, "-1", "$FFFFFFFF", "37777777777"},
      {"long 8", BytesOf<int32_t>(8), MemoryMode::Long, "8", "$00000008", "10"},
      {"quad -1", BytesOf<int64_t>(-1), MemoryMode::Quad, "-1", "$FFFFFFFFFFFFFFFF", "77777777777777777777777"},
      {"quad min", BytesOf<int64_t>(INT64_MIN), MemoryMode::Quad, "-9223372036854775808", "$8000000000000000",
       "77000000000000000000000"},
      {"float 1", BytesOf<float>(1.0f), MemoryMode::Float, "1", "$3F800000", "7740000000"},
      {"float 0.1", BytesOf<float>(0.1f), MemoryMode::Float, "0.1000000015", "$3DCCCCCD", "7563146315"},
      {"float -inf", BytesOf<float>(-INFINITY), MemoryMode::Float, "-Infinity", "$FF800000", "37740000000"},
      {"double 1.5", BytesOf<double>(1.5), MemoryMode::Double, "1.5", "$3FF8000000000000", "377700000000000000000"},
      {"double -2", BytesOf<double>(-2), MemoryMode::Double, "-2", "$C000000000000000", "77400000000000000000000"},
      {"double nan", BytesOf<double>(NAN), MemoryMode::Double, "NaN", "$7FF8000000000000", "777700000000000000000"},
      {"zero", {0, 0, 0, 0}, MemoryMode::Long, "0", "$00000000", "0"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FirstValue(row.bytes, row.mode, MemoryDecimal, row.isUnicode), row.decimal) << row.name;
    EXPECT_EQ(FirstValue(row.bytes, row.mode, MemoryHexadecimal, row.isUnicode), row.hex) << row.name;
    EXPECT_EQ(FirstValue(row.bytes, row.mode, MemoryOctal, row.isUnicode), row.octal) << row.name;
  }
}

TEST(MemoryFormat, TableRowsAndColumns) {
  std::vector<uint8_t> twenty = Counting(20);
  struct Row {
    MemoryMode mode;
    bool isUnicode;
    size_t rows, firstRow, lastRow;
    std::vector<std::string> titles;
  } rows[] = {
      {MemoryMode::Byte, false, 2, 16, 4, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"}},
      {MemoryMode::Character, false, 2, 16, 4, {}},
      {MemoryMode::Character, true, 2, 8, 2, {"0", "2", "4", "6", "8", "A", "C", "E"}},
      {MemoryMode::Word, false, 2, 8, 2, {}},
      {MemoryMode::Long, false, 2, 4, 1, {"0", "4", "8", "C"}},
      {MemoryMode::Float, false, 2, 4, 1, {}},
      {MemoryMode::Quad, false, 1, 2, 2, {"0", "8"}},  // 4 bytes left: no whole quad
      {MemoryMode::Double, false, 1, 2, 2, {}},
  };
  for (const Row& row : rows) {
    MemoryTable table = BuildMemoryTable(View(twenty, false, row.isUnicode), row.mode, MemoryDecimal);
    SCOPED_TRACE(int(row.mode));
    ASSERT_EQ(table.Rows.size(), row.rows);
    EXPECT_EQ(table.Rows.front().size() - 1, row.firstRow);
    EXPECT_EQ(table.Rows.back().size() - 1, row.lastRow);
    EXPECT_EQ(table.Rows.front()[0], "00000000");
    if (row.rows == 2) EXPECT_EQ(table.Rows.back()[0], "00000010");
    if (!row.titles.empty()) EXPECT_EQ(table.ColumnTitles, row.titles);
  }
  EXPECT_TRUE(BuildMemoryTable(View({}), MemoryMode::Byte, MemoryDecimal).Rows.empty());
  EXPECT_TRUE(BuildMemoryTable(View({1, 2, 3}), MemoryMode::Long, MemoryDecimal).Rows.empty()) << "no whole value";
}

TEST(MemoryFormat, CopiedText) {
  std::vector<uint8_t> twenty = Counting(20);
  MemoryTable bytes = BuildMemoryTable(View(twenty), MemoryMode::Byte, MemoryDecimal);
  EXPECT_EQ(MemoryTableText(bytes, true), "Data.b 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\nData.b 17,18,19,20\n");
  EXPECT_EQ(MemoryTableText(bytes, false),
            "00000000\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\n00000010\t17\t18\t19\t20\n");
  MemoryTable longs = BuildMemoryTable(View(twenty), MemoryMode::Long, MemoryHexadecimal);
  EXPECT_EQ(MemoryOneColumnItems(longs),
            (std::vector<std::string>{"00000000:   $04030201", "00000004:   $08070605", "00000008:   $0C0B0A09",
                                      "0000000C:   $100F0E0D", "00000010:   $14131211"}));
  struct Prefix {
    MemoryMode mode;
    int base;
    bool isUnicode;
    const char* prefix;
  } prefixes[] = {{MemoryMode::Character, MemoryDecimal, false, "Data.a "}, {MemoryMode::Character, MemoryDecimal, true, "Data.u "},
                  {MemoryMode::Word, MemoryOctal, false, "Data.w "},      {MemoryMode::Quad, MemoryDecimal, false, "Data.q "},
                  {MemoryMode::Float, MemoryDecimal, false, "Data.f "},   {MemoryMode::Float, MemoryHexadecimal, false, "Data.l "},
                  {MemoryMode::Double, MemoryDecimal, false, "Data.d "},  {MemoryMode::Double, MemoryOctal, false, "Data.q "}};
  for (const Prefix& row : prefixes)
    EXPECT_EQ(BuildMemoryTable(View(twenty, false, row.isUnicode), row.mode, row.base).DataPrefix, row.prefix) << row.prefix;
}

TEST(MemoryFormat, HexView) {
  std::vector<uint8_t> hello = {72, 101, 108, 108, 111};
  EXPECT_EQ(MemoryHexView(View(hello, false, false, 4096)),
            "00001000  48 65 6C 6C 6F " + std::string(33, ' ') + " Hello\n");
  std::vector<uint8_t> mixed = Counting(18, 0);
  mixed[16] = 0xE9, mixed[17] = 'A';
  EXPECT_EQ(MemoryHexView(View(mixed, true, false, 0x1234567890ull)),
            "0000001234567890  00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F  ................\n"
            "00000012345678A0  E9 41 " + std::string(42, ' ') + " \u00E9A\n");
  EXPECT_EQ(MemoryHexView(View(hello, false, false, 0x1FFFFFFFFull)).substr(0, 8), "FFFFFFFF") << "32-bit: the low half";
  EXPECT_EQ(MemoryHexView(View({})), "");
}

TEST(MemoryFormat, StringViews) {
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    MemoryMode mode;
    std::string text;
  } rows[] = {
      {"ascii CR LF", {'A', 13, 10, 'B', 0}, MemoryMode::Ascii, "A[CR][LF]\nB[NULL]\n"},
      {"lone CR", {13, 'x', 13}, MemoryMode::Ascii, "[CR]\nx[CR]\n"},
      {"tab and esc", {9, 27, 31}, MemoryMode::Ascii, "[TAB][ESC][US]"},
      {"latin-1", {0xE9, 0xFF}, MemoryMode::Ascii, "\u00E9\u00FF"},
      {"utf-8", {0xC3, 0xA9, 10}, MemoryMode::Utf8, "\u00E9[LF]\n"},
      {"bad utf-8", {0xFF, 'a'}, MemoryMode::Utf8, "\uFFFDa"},
      {"utf-16", {'H', 0, 13, 0, 10, 0, 0xAC, 0x20, 'x'}, MemoryMode::Unicode, "H[CR][LF]\n\u20AC"},
      {"utf-16 pair", {0x3D, 0xD8, 0x00, 0xDE, 0, 0}, MemoryMode::Unicode, "\U0001F600[NULL]\n"},
      {"empty", {}, MemoryMode::Unicode, ""},
  };
  for (const Row& row : rows) EXPECT_EQ(MemoryStringView(View(row.bytes), row.mode), row.text) << row.name;
}

TEST(MemoryFormat, SavedBytes) {
  EXPECT_EQ(MemorySaveBytes(MemoryMode::Unicode, "A\u00E9"), std::string("\xFF\xFE" "A\0\xE9\0", 6));
  EXPECT_EQ(MemorySaveBytes(MemoryMode::Utf8, "A"), "\xEF\xBB\xBF" "A");
  EXPECT_EQ(MemorySaveBytes(MemoryMode::Byte, "1\t2\n"), "1\t2\n");
  EXPECT_EQ(MemorySaveBytes(MemoryMode::Ascii, "\u00E9"), "\u00E9") << "UTF-8 without a mark";
}

TEST(MemoryFormat, RequestTexts) {
  struct Row {
    const char *start, *end;
    int value1;
    std::string payload;
  } rows[] = {
      {"4096", "+256", 1, std::string("4\0000\0009\0006\0\0\0" "2\0005\0006\0\0\0", 18)},
      {" a ", "1000", 0, std::string("a\0\0\0" "1\0000\0000\0000\0\0\0", 14)},
      {"4096", " + 16", 1, std::string("4\0000\0009\0006\0\0\0" " \0" "1\0006\0\0\0", 18)},
      {"", "", 0, std::string(4, '\0')},
  };
  for (const Row& row : rows) {
    MemoryRequest request = BuildMemoryRequest(row.start, row.end);
    EXPECT_EQ(request.Value1, row.value1) << row.end;
    EXPECT_EQ(request.Payload, row.payload) << row.end;
  }
}

}  // namespace
