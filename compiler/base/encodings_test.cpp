// Conversions between Latin-1, UTF-8 and UTF-16.
#include "base/encodings.h"
#include <gtest/gtest.h>

TEST(Encodings, Latin1AndUtf16ToUtf8) {
  unsigned char out[8];
  int count = 0;
  Latin1ToUtf8Char(out, count, 0xE9);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(out[0], 0xC3);
  EXPECT_EQ(out[1], 0xA9);
  const uint16_t euro[] = {0x20AC, 0};
  Utf16ToUtf8(euro, out);
  EXPECT_STREQ(reinterpret_cast<char*>(out), "\xE2\x82\xAC");
}

TEST(Encodings, Utf8ToUtf16) {
  struct Row {
    const char* input;
    int result;
    size_t consumed;
    size_t units;
  } rows[] = {
      {"\xF0\x9F\x98\x80", 0, 4, 2},   // surrogate pair
      {"a\xE2", 0, 1, 1},              // cut 3-byte sequence is left unconsumed
      {"\x80", -2, 0, 0},              // lone continuation byte
  };
  for (const Row& row : rows) {
    uint16_t out[4] = {};
    size_t outBytes = sizeof out, inBytes = strlen(row.input);
    EXPECT_EQ(Utf8ToUtf16(out, outBytes, reinterpret_cast<const unsigned char*>(row.input), inBytes),
              row.result) << row.input;
    EXPECT_EQ(inBytes, row.consumed);
    EXPECT_EQ(outBytes, row.units * 2);
  }
  uint16_t out[2];
  size_t outBytes = 4, inBytes = 4;
  Utf8ToUtf16(out, outBytes, reinterpret_cast<const unsigned char*>("\xF0\x9F\x98\x80"), inBytes);
  EXPECT_EQ(out[0], 0xD83D);
  EXPECT_EQ(out[1], 0xDE00);
}
