// zlib calls of the services: the CRC-32 of lines and texts (the platform's), and
// the compressed blocks of the history.
#pragma once

#include "platform/system/fingerprint.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline uint32_t Crc32(const void* bytes, size_t length) {   // reflected 0xEDB88320, start 0
  return pl::Crc32(std::string_view(static_cast<const char*>(bytes), length));
}
// A block of the 4-byte little-endian uncompressed size and a level-1 zlib stream.
bool CompressHistoryBlock(const char* data, size_t size, std::string& block);
// Inflates exactly `expected` bytes from a zlib stream; anything else fails.
bool UncompressExactly(const char* stream, size_t size, size_t expected, std::string& out);
