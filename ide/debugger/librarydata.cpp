// The library viewer's data; see librarydata.h.
#include "librarydata.h"

#include <cstdlib>
#include <cstring>

#include "payload.h"

namespace {

// Turns the raw bytes of the program's answers into images, library lists, object rows and
// columns. Field copies one 32-bit header value without asking for alignment and without a size
// check, so DecodeLibraryImage tests for the whole header first. The list readers stop at the
// first incomplete entry and keep those before it, so a count that is too large costs nothing but
// the missing entries.
int32_t Field(const uint8_t* data, int index) {
  int32_t value;
  std::memcpy(&value, data + 4 * index, 4);
  return value;
}

}  // namespace

std::optional<LibraryImage> DecodeLibraryImage(const uint8_t* Data, size_t Size) {
  constexpr size_t HeaderSize = 20;
  if (!Data || Size < HeaderSize) return std::nullopt;
  uint32_t format = uint32_t(Field(Data, 0));
  int32_t depth = Field(Data, 1), pitch = Field(Data, 2), width = Field(Data, 3), height = Field(Data, 4);
  if (depth != 3 && depth != 4) return std::nullopt;
  if (width < 1 || height < 1 || width > MaximumImageSide || height > MaximumImageSide) return std::nullopt;
  int64_t rowBytes = int64_t(width) * depth;
  if (pitch < rowBytes) return std::nullopt;
  // The last row needs no padding. With width 3, depth 3, pitch 12 and height 2, the rows need 12
  // + 9 = 21 bytes after the header. The 64-bit sums keep large sides and pitches from
  // overflowing.
  if (uint64_t(Size - HeaderSize) < uint64_t(height - 1) * uint64_t(pitch) + uint64_t(rowBytes)) return std::nullopt;
  bool swapped = format != ViewerPixelFormat;
  LibraryImage image{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
  for (int32_t y = 0; y < height; y++) {
    const uint8_t* row = Data + HeaderSize + size_t(y) * size_t(pitch);
    for (int32_t x = 0; x < width; x++) {
      const uint8_t* pixel = row + size_t(x) * size_t(depth);
      uint32_t blue = swapped ? pixel[2] : pixel[0], red = swapped ? pixel[0] : pixel[2];
      // Alpha is forced to full, so the fourth byte of a 4-byte pixel is ignored.
      image.Pixels[size_t(y) * size_t(width) + size_t(x)] = 0xFF000000 | red << 16 | uint32_t(pixel[1]) << 8 | blue;
    }
  }
  return image;
}

std::vector<DebuggerLibraryInfo> ReadLibraryList(const std::string& Data, int Count) {
  PayloadReader reader(Data);
  std::vector<DebuggerLibraryInfo> libraries;
  for (int k = 0; k < Count; k++) {
    DebuggerLibraryInfo library;
    library.LibraryIdString = reader.Text8(), library.LibraryTitle = reader.Text8(), library.ColumnTitles = reader.Text8();
    library.LibraryFlags = reader.Long();
    if (!reader.Ok()) break;
    libraries.push_back(std::move(library));
  }
  return libraries;
}

std::vector<LibraryObject> ReadLibraryObjects(const std::string& Data, int Count, bool Is64Bit) {
  PayloadReader reader(Data);
  std::vector<LibraryObject> objects;
  for (int k = 0; k < Count; k++) {
    LibraryObject object;
    object.Id = reader.PointerSized(Is64Bit);
    object.Row = reader.Text8();
    if (!reader.Ok()) break;
    // Tabs part the columns in the answer, while the list gadget's rows want line feeds.
    for (char& c : object.Row)
      if (c == '\t') c = '\n';
    objects.push_back(std::move(object));
  }
  return objects;
}

std::vector<LibraryColumn> LibraryColumns(const std::string& ColumnTitles) {
  std::vector<std::string> fields(1);
  for (char c : ColumnTitles)
    if (c == '\t') fields.emplace_back();
    else fields.back() += c;
  std::vector<LibraryColumn> columns;
  // Titles sit at even places, widths after them. "Name<TAB>120<TAB>Size" gives Name with 120 and
  // Size with 0, and a trailing tab adds no column because its title is empty.
  for (size_t k = 0; k < fields.size() && !fields[k].empty(); k += 2)
    columns.push_back({fields[k], k + 1 < fields.size() ? std::atoi(fields[k + 1].c_str()) : 0});
  return columns;
}
