// In-memory ZIP reader. Accepts a small subset of the format: one disk,
// stored or deflated entries needing at most version 2.0, each below 3 MiB.
// Anything else is skipped silently; the callers treat it as a missing icon.
#include "zipreader.h"

#include <zlib.h>

namespace {

constexpr int32_t LocalHeaderSignature = 0x04034B50;
constexpr int32_t CentralHeaderSignature = 0x02014B50;
constexpr int32_t EndRecordSignature = 0x06054B50;
constexpr size_t LocalHeaderSize = 30;
constexpr size_t CentralHeaderSize = 46;
constexpr size_t EndRecordSize = 22;
constexpr int32_t MaxUncompressedSize = 3 * 1024 * 1024 - 1;

// Fields are read as signed values, so a size with its top bit set counts as
// negative and fails the "at least 1" tests below.
int32_t Read16(const uint8_t* p) { return int16_t(p[0] | p[1] << 8); }
int32_t Read32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
uint32_t ReadU16(const uint8_t* p) { return p[0] | p[1] << 8; }

// The end record, found by scanning back from the last place it can start.
const uint8_t* FindEndRecord(const uint8_t* buffer, size_t size) {
  for (size_t pos = size - EndRecordSize; pos > 0; pos--)
    if (Read32(buffer + pos) == EndRecordSignature) return buffer + pos;
  return nullptr;
}

bool InRange(int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; }

// Takes the entry of one central header when it is usable.
std::optional<ZipEntry> ReadEntry(const uint8_t* buffer, size_t size, const uint8_t* header) {
  int64_t compressed = Read32(header + 20), uncompressed = Read32(header + 24);
  int64_t nameLength = Read16(header + 28), localOffset = Read32(header + 42);
  int64_t method = Read16(header + 10);
  if (Read16(header + 6) > 20 || (method != 0 && method != 8)) return std::nullopt;
  if (!InRange(compressed, 1, int64_t(size) - 1)) return std::nullopt;
  if (!InRange(uncompressed, 1, MaxUncompressedSize) || nameLength < 1) return std::nullopt;
  if (localOffset < 0 || localOffset >= int64_t(size) - compressed - int64_t(LocalHeaderSize))
    return std::nullopt;
  const uint8_t* local = buffer + localOffset;
  int64_t dataStart = localOffset + LocalHeaderSize + ReadU16(local + 26) + ReadU16(local + 28);
  if (dataStart <= 0 || dataStart >= int64_t(size) - compressed) return std::nullopt;
  ZipEntry entry;
  entry.Name.assign(reinterpret_cast<const char*>(header + CentralHeaderSize), size_t(nameLength));
  entry.Data = buffer + dataStart;
  entry.CRC = uint32_t(Read32(header + 16));
  entry.Method = int32_t(method);
  entry.CompressedSize = int32_t(compressed);
  entry.UncompressedSize = int32_t(uncompressed);
  return entry;
}

}  // namespace

int ReadZipDirectory(const uint8_t* Buffer, size_t Size, std::vector<ZipEntry>& List) {
  List.clear();
  if (Size < LocalHeaderSize + EndRecordSize || Read32(Buffer) != LocalHeaderSignature) return 0;
  const uint8_t* end = FindEndRecord(Buffer, Size);
  if (!end) return 0;
  int64_t entries = Read16(end + 10), directorySize = Read32(end + 12), directoryOffset = Read32(end + 16);
  if (entries < 1 || Read16(end + 4) != Read16(end + 6)) return 0;
  if (!InRange(directoryOffset, 1, int64_t(Size) - 1) || !InRange(directorySize, 1, int64_t(Size) - 1))
    return 0;
  const uint8_t* header = Buffer + directoryOffset;
  // A header is read only when all of it, name, extra field and comment
  // included, lies before the end record.
  while (header + CentralHeaderSize <= end && Read32(header) == CentralHeaderSignature) {
    size_t length = CentralHeaderSize + ReadU16(header + 28) + ReadU16(header + 30) + ReadU16(header + 32);
    if (size_t(end - header) < length) break;
    if (auto entry = ReadEntry(Buffer, Size, header)) List.push_back(std::move(*entry));
    header += length;
  }
  return int(List.size());
}

std::optional<std::vector<uint8_t>> InflateZipEntry(const ZipEntry& Entry) {
  if (Entry.UncompressedSize < 1 || Entry.CompressedSize < 1) return std::nullopt;
  std::vector<uint8_t> block(size_t(Entry.UncompressedSize));
  if (Entry.Method == 0) {
    if (Entry.CompressedSize != Entry.UncompressedSize) return std::nullopt;
    block.assign(Entry.Data, Entry.Data + Entry.UncompressedSize);
  } else if (Entry.Method == 8) {
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) return std::nullopt;
    stream.next_in = const_cast<Bytef*>(Entry.Data);
    stream.avail_in = uInt(Entry.CompressedSize);
    stream.next_out = block.data();
    stream.avail_out = uInt(block.size());
    int result = inflate(&stream, Z_FINISH);
    bool complete = result == Z_STREAM_END && stream.total_out == block.size();
    inflateEnd(&stream);
    if (!complete) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (uint32_t(crc32(0, block.data(), uInt(block.size()))) != Entry.CRC) return std::nullopt;
  return block;
}
