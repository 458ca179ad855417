// What the library viewer reads of the program's answers: the library list
// (command 29), an object list (30), the object list's columns, and the image
// viewer's data (images and sprites): a header of five 32-bit fields (pixel
// format, bytes per pixel, pitch, width, height), then the rows. Needs no
// display. It all comes from the debugged program, so every count and size it
// names is checked against the bytes that came with it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DebuggerLibraryInfo {
  std::string LibraryIdString, LibraryTitle, ColumnTitles;
  int32_t LibraryFlags = 0;  // 2: answers object texts, 4: answers viewer data
};
std::vector<DebuggerLibraryInfo> ReadLibraryList(const std::string& Data, int Count);

struct LibraryObject {
  int64_t Id = 0;
  std::string Row;  // column values separated by line feeds
};
std::vector<LibraryObject> ReadLibraryObjects(const std::string& Data, int Count, bool Is64Bit);

// "Title<TAB>width<TAB>Title<TAB>width...": the columns until an empty title.
struct LibraryColumn {
  std::string Title;
  int Width = 0;
};
std::vector<LibraryColumn> LibraryColumns(const std::string& ColumnTitles);

// The order of the bytes of a pixel in this viewer's own buffers: blue, green,
// red (and a fourth byte). Rows in any other format have red and blue swapped.
constexpr uint32_t ViewerPixelFormat = 0x4;
constexpr int32_t MaximumImageSide = 16384;

struct LibraryImage {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;  // 0xFFRRGGBB, row by row from the top
};
// None when the header lies: depth not 3 or 4 bytes, a side not in 1 to
// 16384, a pitch shorter than a row, or rows that end past the data.
std::optional<LibraryImage> DecodeLibraryImage(const uint8_t* Data, size_t Size);
