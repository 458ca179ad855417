// In-memory ZIP reader: lists the usable entries of an archive held whole in
// memory and inflates one entry on demand. Entries point into the caller's
// buffer, which must outlive the list. Used by the icon themes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ZipEntry {
  std::string Name;             // file name as stored, path included (Latin-1 bytes)
  const uint8_t* Data = nullptr; // first stored byte, inside the archive buffer
  uint32_t CRC = 0;             // CRC-32 of the uncompressed data
  int32_t Method = 0;           // 0 stored, 8 deflate
  int32_t CompressedSize = 0;
  int32_t UncompressedSize = 0;
};

// Fills List with the usable entries in central-directory order; returns their
// number (0 when the buffer holds no usable archive). Every header, length and
// name is checked against the buffer.
int ReadZipDirectory(const uint8_t* Buffer, size_t Size, std::vector<ZipEntry>& List);

// The entry's data, exactly UncompressedSize bytes, or nothing when it does not
// inflate or does not match its CRC.
std::optional<std::vector<uint8_t>> InflateZipEntry(const ZipEntry& Entry);
