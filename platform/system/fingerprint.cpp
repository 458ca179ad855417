// MD5 (RFC 1321) written out, and CRC32 from zlib.
#include "platform/system/fingerprint.h"

#include "platform/system/files.h"

#include <cstring>
#include <zlib.h>

namespace pl {

namespace {

// Computes MD5 and CRC32 values. Md5 collects input in a 64-byte buffer, and whenever that fills,
// Block folds it into the four-word state. HexDigest sends its padding and the message length
// through the same Add, so the last block is processed like the others, and then prints the state.
// The two MD5 helpers run that sequence for a whole string or file, while Crc32 keeps nothing
// between calls and takes the running value from its caller.
constexpr uint32_t RoundShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr uint32_t RoundConstant[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// The count must stay between 1 and 31, since a shift by 32 is undefined; the shifts in the table
// run from 4 to 23.
uint32_t RotateLeft(uint32_t value, uint32_t count) {
  return (value << count) | (value >> (32 - count));
}

}  // namespace

Md5::Md5() : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

void Md5::Block(const uint8_t* block) {
  uint32_t words[16];
  for (int i = 0; i < 16; ++i) {
    // Built by shifts rather than copied, so the words are little-endian on a host of either byte
    // order: bytes 01 02 03 04 give 0x04030201.
    words[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 |
               uint32_t(block[i * 4 + 2]) << 16 | uint32_t(block[i * 4 + 3]) << 24;
  }
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  for (uint32_t i = 0; i < 64; ++i) {
    uint32_t f, g;
    // Each group of sixteen rounds reads all sixteen words once, in its own order: round 16 takes
    // word 81 % 16 = 1, round 17 word 86 % 16 = 6.
    if (i < 16) f = (b & c) | (~b & d), g = i;
    else if (i < 32) f = (d & b) | (~d & c), g = (5 * i + 1) % 16;
    else if (i < 48) f = b ^ c ^ d, g = (3 * i + 5) % 16;
    else f = c ^ (b | ~d), g = (7 * i) % 16;
    uint32_t next = d;
    d = c;
    c = b;
    b = b + RotateLeft(a + f + RoundConstant[i] + words[g], RoundShift[i]);
    a = next;
  }
  state_[0] += a, state_[1] += b, state_[2] += c, state_[3] += d;
}

void Md5::Add(const void* data, size_t length) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  while (length > 0) {
    // The fill of the buffer follows from the total length, so there is no second counter to keep
    // in step. Feeding 100 bytes to a new object processes one block and leaves 36 pending.
    size_t used = length_ % 64;
    size_t take = std::min(length, 64 - used);
    std::memcpy(pending_ + used, bytes, take);
    length_ += take, bytes += take, length -= take;
    if (length_ % 64 == 0) Block(pending_);
  }
}

std::string Md5::HexDigest() {
  // Taken before the padding goes in, because Add counts the padding in length_ too.
  uint64_t bits = length_ * 8;
  static const uint8_t Padding[64] = {0x80};
  // Pads to 56 bytes past a block boundary, leaving eight for the bit count. After 3 bytes it adds
  // 53; after 60 there is no room left, so it adds 60 and runs into another block. The result is 1
  // to 64, within the array.
  Add(Padding, ((length_ % 64) < 56 ? 56 : 120) - (length_ % 64));
  uint8_t tail[8];
  for (int i = 0; i < 8; ++i) tail[i] = uint8_t(bits >> (8 * i));
  Add(tail, 8);
  static const char Hex[] = "0123456789abcdef";
  std::string digest;
  for (uint32_t word : state_) {
    for (int i = 0; i < 4; ++i) {
      // The low byte of each word comes first, so 0x67452301 would print as 01234567.
      uint8_t byte = uint8_t(word >> (8 * i));
      digest += Hex[byte >> 4];
      digest += Hex[byte & 15];
    }
  }
  return digest;
}

std::string Md5Fingerprint(const std::string& bytes) {
  Md5 md5;
  md5.Add(bytes);
  return md5.HexDigest();
}

std::string Md5FileFingerprint(const std::string& path) {
  std::optional<std::string> bytes = ReadFileBytes(path);
  return bytes ? Md5Fingerprint(*bytes) : "";
}

uint32_t Crc32(std::string_view bytes, uint32_t previous) {
  // Passing the result for one piece as previous continues the sum: the CRC of "b" started from
  // that of "a" equals the CRC of "ab".
  uLong crc = previous;
  const Bytef* next = reinterpret_cast<const Bytef*>(bytes.data());
  for (size_t left = bytes.size(); left > 0;) {   // zlib takes at most a uInt at a time
    uInt piece = left > 0x40000000 ? 0x40000000 : uInt(left);
    crc = ::crc32(crc, next, piece);
    next += piece, left -= piece;
  }
  return uint32_t(crc);
}

}  // namespace pl
