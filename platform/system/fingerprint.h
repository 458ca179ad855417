// Fingerprints of bytes and files: MD5 as 32 lower-case hex digits and CRC32
// (the zlib polynomial). Md5 can also be fed in pieces.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pl {

class Md5 {
 public:
  Md5();
  void Add(const void* data, size_t length);
  void Add(const std::string& bytes) { Add(bytes.data(), bytes.size()); }
  std::string HexDigest();    // finishes; the object must not be fed afterwards

 private:
  void Block(const uint8_t* block);
  uint32_t state_[4];
  uint64_t length_ = 0;       // bytes fed so far
  uint8_t pending_[64];       // the incomplete block
};

std::string Md5Fingerprint(const std::string& bytes);
std::string Md5FileFingerprint(const std::string& path);  // empty when unreadable
uint32_t Crc32(std::string_view bytes, uint32_t previous = 0);

}  // namespace pl
