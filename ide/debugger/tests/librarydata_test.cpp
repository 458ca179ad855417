// The library viewer's data: the column descriptions and lists, and the image
// viewer's rows copied in the viewer's own byte order or with red and blue
// swapped, padded rows, and headers that lie about the data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/librarydata.h"

namespace {

template <size_t N>
std::string Raw(const char (&bytes)[N]) {
  return std::string(bytes, N - 1);
}

std::vector<uint8_t> Image(std::vector<int32_t> header, std::vector<uint8_t> rows) {
  std::vector<uint8_t> bytes;
  for (int32_t field : header)
    for (int k = 0; k < 4; k++) bytes.push_back(uint8_t(uint32_t(field) >> (8 * k)));
  bytes.insert(bytes.end(), rows.begin(), rows.end());
  return bytes;
}

TEST(LibraryImage, Pixels) {
  // 2 x 2 pixels of 3 bytes, rows padded to 8 bytes.
  std::vector<uint8_t> rows = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12};
  auto same = DecodeLibraryImage(Image({int32_t(ViewerPixelFormat), 3, 8, 2, 2}, rows).data(), 34);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->Pixels, (std::vector<uint32_t>{0xFF030201, 0xFF060504, 0xFF090807, 0xFF0C0B0A}))
      << "the viewer's own order: blue first";
  auto other = DecodeLibraryImage(Image({99, 3, 8, 2, 2}, rows).data(), 34);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->Pixels[0], 0xFF010203u) << "another format: red and blue change places";
  auto four = DecodeLibraryImage(Image({99, 4, 4, 1, 1}, {1, 2, 3, 4}).data(), 24);
  ASSERT_TRUE(four);
  EXPECT_EQ(four->Pixels[0], 0xFF010203u);
}

TEST(LibraryImage, LyingHeaders) {
  struct Lie {
    const char* name;
    std::vector<int32_t> header;
    size_t rowBytes;
  } lies[] = {
      {"rows past the data", {4, 3, 6, 2, 3}, 17},
      {"last row cut short", {4, 3, 8, 2, 2}, 13},
      {"pitch shorter than a row", {4, 3, 5, 2, 2}, 100},
      {"negative pitch", {4, 3, -6, 2, 2}, 100},
      {"two bytes per pixel", {4, 2, 4, 2, 2}, 100},
      {"zero width", {4, 3, 6, 0, 2}, 100},
      {"negative height", {4, 3, 6, 2, -2}, 100},
      {"huge sides", {4, 4, 0x7FFFFFFC, 0x1FFFFFFF, 0x7FFFFFFF}, 100},
      {"pitch times height past 64 bits", {4, 4, 0x7FFFFFFF, 1, 16384}, 100},
  };
  for (const Lie& lie : lies) {
    std::vector<uint8_t> bytes = Image(lie.header, std::vector<uint8_t>(lie.rowBytes, 7));
    EXPECT_FALSE(DecodeLibraryImage(bytes.data(), bytes.size())) << lie.name;
  }
  std::vector<uint8_t> header = Image({4, 3, 6, 2, 1}, {});
  EXPECT_FALSE(DecodeLibraryImage(header.data(), 19)) << "no whole header";
  EXPECT_FALSE(DecodeLibraryImage(nullptr, 0));
  std::vector<uint8_t> exact = Image({4, 3, 8, 2, 2}, std::vector<uint8_t>(14, 1));
  EXPECT_TRUE(DecodeLibraryImage(exact.data(), exact.size())) << "the last row needs no padding";
}

TEST(LibraryData, ColumnsAndLists) {
  struct Row {
    const char* titles;
    std::vector<std::pair<std::string, int>> columns;
  } rows[] = {{"Name\t100\tSize\t60", {{"Name", 100}, {"Size", 60}}},
              {"", {}},
              {"Name\t100\tLast", {{"Name", 100}, {"Last", 0}}},
              {"Name\t100\t\t50\tGone\t9", {{"Name", 100}}}};
  for (const Row& row : rows) {
    std::vector<std::pair<std::string, int>> columns;
    for (const LibraryColumn& column : LibraryColumns(row.titles)) columns.push_back({column.Title, column.Width});
    EXPECT_EQ(columns, row.columns) << row.titles;
  }
  std::string list = Raw("TQ_LIBRARY_Image\0Images\0Name\t100\0\x06\0\0\0") + Raw("TQ_LIBRARY_Xml\0XML\0\0\x02");
  auto libraries = ReadLibraryList(list, 2);
  ASSERT_EQ(libraries.size(), 1u) << "the second entry's flags are cut short";
  EXPECT_EQ(libraries[0].LibraryTitle, "Images");
  EXPECT_EQ(libraries[0].LibraryFlags, 6);
  EXPECT_TRUE(ReadLibraryList(list, -3).empty());
  std::string objects = Raw("\x05\0\0\0a\tb\0\xFF\xFF\xFF\xFF" "c\0\x07\0\0\0d");
  auto entries = ReadLibraryObjects(objects, 1000, false);
  ASSERT_EQ(entries.size(), 2u) << "a count past the data and an unterminated row";
  EXPECT_EQ(entries[0].Row, "a\nb");
  EXPECT_EQ(entries[1].Id, -1) << "32-bit ids are signed";
}

}  // namespace
