// zlib calls of the services: the CRC-32 of lines and texts, and the compressed
// blocks of the history. Kept apart so they can later go through the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

uint32_t Crc32(const void* bytes, size_t length);  // reflected 0xEDB88320, start 0
// A block of the 4-byte little-endian uncompressed size and a level-1 zlib stream.
bool CompressHistoryBlock(const char* data, size_t size, std::string& block);
// Inflates exactly `expected` bytes from a zlib stream; anything else fails.
bool UncompressExactly(const char* stream, size_t size, size_t expected, std::string& out);
