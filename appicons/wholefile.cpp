// Whole-file checks of JPEG and BMP sources, read from the file's bytes alone.
#include "wholefile.h"

namespace {

uint32_t ReadBigEndian16(std::string_view data, size_t at) {
  return uint32_t(uint8_t(data[at])) << 8 | uint8_t(data[at + 1]);
}

uint32_t ReadLittleEndian(std::string_view data, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | uint8_t(data[at + i]);
  return value;
}

// Position after the entropy-coded data that starts at `at`: the next marker
// other than a stuffed 0xFF00 or a restart marker; npos when the file ends first.
size_t SkipEntropyData(std::string_view data, size_t at) {
  for (; at + 1 < data.size(); ++at) {
    if (uint8_t(data[at]) != 0xFF) continue;
    uint8_t next = uint8_t(data[at + 1]);
    if (next != 0x00 && next != 0xFF && (next < 0xD0 || next > 0xD7)) return at;
  }
  return std::string_view::npos;
}

}  // namespace

// Walks the segments from the start marker: each segment carries its length,
// a scan is followed by its coded data, and the end marker closes the image.
// Data after the end marker (some cameras add it) is allowed.
bool IsWholeJpeg(std::string_view data) {
  if (data.size() < 4 || uint8_t(data[0]) != 0xFF || uint8_t(data[1]) != 0xD8) return false;
  size_t at = 2;
  while (at + 1 < data.size()) {
    if (uint8_t(data[at]) != 0xFF) return false;
    uint8_t marker = uint8_t(data[at + 1]);
    if (marker == 0xFF) { ++at; continue; }   // fill bytes before a marker
    if (marker == 0xD9) return true;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { at += 2; continue; }   // no length
    if (at + 4 > data.size()) return false;
    size_t length = ReadBigEndian16(data, at + 2);
    if (length < 2 || at + 2 + length > data.size()) return false;
    at += 2 + length;
    if (marker == 0xDA) {   // start of scan
      at = SkipEntropyData(data, at);
      if (at == std::string_view::npos) return false;
    }
  }
  return false;
}

// The pixel array starts at the header's offset; uncompressed rows are padded
// to four bytes, compressed ones (run-length) have the size the header gives.
bool IsWholeBmp(std::string_view data) {
  constexpr size_t FileHeaderSize = 14;
  if (data.size() < FileHeaderSize + 16 || data[0] != 'B' || data[1] != 'M') return false;
  uint64_t pixelsAt = ReadLittleEndian(data, 10, 4);
  uint32_t infoSize = ReadLittleEndian(data, 14, 4);
  uint64_t width, height, bitsPerPixel, compression = 0, compressedSize = 0;
  if (infoSize == 12) {   // the old core header: 16-bit sizes
    width = ReadLittleEndian(data, 18, 2);
    height = ReadLittleEndian(data, 20, 2);
    bitsPerPixel = ReadLittleEndian(data, 24, 2);
  } else {
    if (infoSize < 40 || data.size() < FileHeaderSize + 40) return false;
    width = ReadLittleEndian(data, 18, 4);
    int32_t signedHeight = int32_t(ReadLittleEndian(data, 22, 4));   // negative: rows top-down
    height = signedHeight < 0 ? -int64_t(signedHeight) : signedHeight;
    bitsPerPixel = ReadLittleEndian(data, 28, 2);
    compression = ReadLittleEndian(data, 30, 4);
    compressedSize = ReadLittleEndian(data, 34, 4);
  }
  if (pixelsAt > data.size()) return false;
  uint64_t room = data.size() - pixelsAt;
  if (compression == 1 || compression == 2) return compressedSize <= room;
  uint64_t rowBytes = (bitsPerPixel * (width & 0x7FFFFFFF) + 31) / 32 * 4;
  return height == 0 || rowBytes <= room / height;   // rowBytes * height <= room, without overflow
}
