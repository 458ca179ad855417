// The file viewer's decisions without its window: hex dump rows, image extensions and
// the size limits at their edges.
#include <gtest/gtest.h>

#include "fileviewer/fileviewer.h"

namespace {

TEST(FileViewerFormats, HexDumpRows) {
  std::string sixteen = "ABCDEFGHIJKLMNO\x01";
  EXPECT_EQ(FormatHexDump(sixteen),
            "00000000  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 01  ABCDEFGHIJKLMNO.\n");
  // One byte more: a second row, its hex part padded to the full width.
  std::string dump = FormatHexDump(sixteen + "\xFF");
  EXPECT_EQ(dump.substr(dump.find('\n') + 1), "00000010  FF" + std::string(46, ' ') + " \xFF\n");
  EXPECT_EQ(FormatHexDump(""), "");
  EXPECT_EQ(FormatHexDump(std::string(3, '\0')), "00000000  00 00 00" + std::string(40, ' ') + " ...\n");
}

TEST(FileViewerFormats, ExtensionsAndSizeLimits) {
  for (const char* image : {"bmp", "png", "jpg", "jpeg", "tga", "ico"}) EXPECT_TRUE(IsViewerImageExtension(image)) << image;
  EXPECT_FALSE(IsViewerImageExtension("html"));
  EXPECT_FALSE(IsViewerImageExtension("txt"));
  EXPECT_TRUE(IsViewerKnownExtension("txt"));
  EXPECT_FALSE(IsViewerKnownExtension("dat"));
  constexpr int64_t MB = 1048576;
  struct Row {
    int64_t Bytes;
    ViewerSizeCheck Expected;
  } rows[] = {{-1, ViewerSizeCheck::Accept}, {4 * MB, ViewerSizeCheck::Accept}, {4 * MB + 1, ViewerSizeCheck::Ask},
              {10 * MB, ViewerSizeCheck::Ask}, {10 * MB + 1, ViewerSizeCheck::Refuse}};
  for (const Row& row : rows) EXPECT_EQ(CheckViewerFileSize(row.Bytes), row.Expected) << row.Bytes;
}

}  // namespace
