// zlib compression of the history's blocks, in one file.
#include "zlib_codec.h"

#include <zlib.h>

#include <new>

bool CompressHistoryBlock(const char* data, size_t size, std::string& block) {
  if (size > 0x7FFFFFFF) return false;
  try {
    uLongf bound = compressBound(uLong(size));
    block.assign(4 + bound, '\0');
    if (compress2(reinterpret_cast<Bytef*>(block.data() + 4), &bound,
                  reinterpret_cast<const Bytef*>(data), uLong(size), 1) != Z_OK)
      return false;
    block.resize(4 + bound);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int i = 0; i < 4; i++) block[i] = char((size >> (8 * i)) & 0xFF);
  return true;
}

bool UncompressExactly(const char* stream, size_t size, size_t expected, std::string& out) {
  // One spare byte tells a stream that holds more than announced from an exact one.
  try {
    out.assign(expected + 1, '\0');
  } catch (const std::bad_alloc&) {
    return false;
  }
  uLongf length = uLongf(expected + 1);
  int result = uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                          reinterpret_cast<const Bytef*>(stream), uLong(size));
  bool isExact = result == Z_OK && length == expected;
  out.resize(isExact ? expected : 0);
  return isExact;
}
