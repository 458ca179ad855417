// BriefLZ streams: literals and matches told apart by bits collected in 16-bit
// little-endian tag words, which sit in the stream ahead of the bytes they
// describe; lengths and offsets are gamma coded. The first byte is always a plain
// literal. The packer is greedy over hash chains.
#include "platform/system/brieflz.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pl {

namespace {

// PutGamma cannot express less than 2 and a length is stored minus 2, so 4 is the smallest that
// fits.
constexpr size_t MinimumMatch = 4;        // the shortest length the format can say
constexpr size_t WindowSize = 1 << 20;    // how far back the packer looks
constexpr int ChainDepth = 32;            // candidates tried per position
constexpr int HashBits = 16;

// Bits and bytes go to the same string. The reader fetches a tag word exactly when it runs out of
// bits, so a word's place is reserved when its first bit is put, before any byte that follows that
// bit.
class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  void PutBit(unsigned bit) {
    if (bitsLeft_ == 0) {
      Flush();
      tagPosition_ = out_.size();
      out_.append(2, '\0');
      bitsLeft_ = 16;
    }
    tag_ = (tag_ << 1) | bit;
    --bitsLeft_;
  }
  // Gamma code of value >= 2: the bits below the top one, each preceded (after
  // the first) by a 1 that says "more follows", then a closing 0.
  void PutGamma(size_t value) {
    // The top bit is implied and never written, so 5 (binary 101) becomes 0, 1, 1, 0: bit 0, more,
    // bit 1, end. A value of 1 would come back as 2, and 0 has no top bit to find.
    size_t mask = size_t(1) << (63 - __builtin_clzll(value));
    mask >>= 1;
    PutBit((value & mask) ? 1 : 0);
    while (mask >>= 1) {
      PutBit(1);
      PutBit((value & mask) ? 1 : 0);
    }
    PutBit(0);
  }
  void PutByte(uint8_t byte) { out_ += char(byte); }
  void Finish() { Flush(); }

 private:
  void Flush() {
    // Data of one byte never puts a bit, so there is no tag to fill in.
    if (tagPosition_ == std::string::npos) return;
    // The last tag may be partly filled; shifting moves its first bit up to bit 15, where the
    // reader starts. A full tag has bitsLeft_ 0 and stays as it is.
    unsigned tag = (tag_ << bitsLeft_) & 0xFFFF;
    out_[tagPosition_] = char(tag & 0xFF);
    out_[tagPosition_ + 1] = char(tag >> 8);
    tag_ = 0;
  }
  std::string& out_;
  // An index and not a pointer, since appending can move the string's storage.
  size_t tagPosition_ = std::string::npos;   // where the tag being filled goes
  unsigned tag_ = 0;
  int bitsLeft_ = 0;
};

class BitReader {
 public:
  BitReader(const std::string& in) : in_(in) {}
  bool GetBit(unsigned& bit) {
    if (bitsLeft_ == 0) {
      if (pos_ + 2 > in_.size()) return false;
      tag_ = uint8_t(in_[pos_]) | unsigned(uint8_t(in_[pos_ + 1])) << 8;
      pos_ += 2;
      bitsLeft_ = 16;
    }
    bit = (tag_ & 0x8000) ? 1 : 0;
    tag_ <<= 1;
    --bitsLeft_;
    return true;
  }
  bool GetGamma(size_t& value) {
    value = 1;
    unsigned bit = 0, more = 0;
    do {
      // The limit ends a damaged run of "more" bits before the value can overflow.
      if (!GetBit(bit) || value > (size_t(1) << 40)) return false;
      value = (value << 1) | bit;
      if (!GetBit(more)) return false;
    } while (more);
    return true;
  }
  bool GetByte(uint8_t& byte) {
    if (pos_ >= in_.size()) return false;
    byte = uint8_t(in_[pos_++]);
    return true;
  }
  size_t Position() const { return pos_; }

 private:
  const std::string& in_;
  size_t pos_ = 0;
  unsigned tag_ = 0;
  int bitsLeft_ = 0;
};

// Reads four bytes, so the caller must make sure that pos + 4 is within the data. The top HashBits
// bits of the product index the packer's head table.
uint32_t HashAt(const std::string& data, size_t pos) {
  uint32_t value = uint8_t(data[pos]) | uint32_t(uint8_t(data[pos + 1])) << 8 |
                   uint32_t(uint8_t(data[pos + 2])) << 16 | uint32_t(uint8_t(data[pos + 3])) << 24;
  return (value * 2654435761u) >> (32 - HashBits);
}

void WriteLittleEndian(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

uint64_t ReadLittleEndian(const std::string& in, size_t pos, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= uint64_t(uint8_t(in[pos + i])) << (8 * i);
  return value;
}

}  // namespace

std::string BriefLzPack(const std::string& data) {
  std::string out;
  if (data.empty()) return out;
  out += data[0];
  BitWriter writer(out);
  // head holds the latest position for each hash and previous links every position to the one
  // before it with the same hash; -1 ends a chain.
  std::vector<int64_t> head(size_t(1) << HashBits, -1), previous(data.size(), -1);
  auto insert = [&](size_t pos) {
    if (pos + MinimumMatch > data.size()) return;
    uint32_t hash = HashAt(data, pos);
    previous[pos] = head[hash];
    head[hash] = int64_t(pos);
  };
  insert(0);
  for (size_t pos = 1; pos < data.size();) {
    size_t bestLength = 0, bestOffset = 0;
    if (pos + MinimumMatch <= data.size()) {
      int64_t candidate = head[HashAt(data, pos)];
      for (int depth = 0; candidate >= 0 && depth < ChainDepth; ++depth) {
        // Chains run from near to far, so once one candidate is too far back, all after it are
        // too.
        if (pos - size_t(candidate) > WindowSize) break;
        size_t length = 0;
        while (pos + length < data.size() && data[size_t(candidate) + length] == data[pos + length]) ++length;
        // Only a longer match replaces the best, so among equals the nearest wins. Hash collisions
        // need no test of their own: they show up as short lengths.
        if (length > bestLength) bestLength = length, bestOffset = pos - size_t(candidate);
        candidate = previous[size_t(candidate)];
      }
    }
    if (bestLength >= MinimumMatch) {
      writer.PutBit(1);
      writer.PutGamma(bestLength - 2);
      // An offset of 1000 is stored as 999 = 3 * 256 + 231: gamma 5, then byte 231. Adding 2 keeps
      // the high part within what PutGamma can write.
      writer.PutGamma(((bestOffset - 1) >> 8) + 2);
      writer.PutByte(uint8_t((bestOffset - 1) & 0xFF));
      // Positions inside the match are entered too, so that later matches can start there.
      for (size_t end = pos + bestLength; pos < end; ++pos) insert(pos);
    } else {
      writer.PutBit(0);
      writer.PutByte(uint8_t(data[pos]));
      insert(pos++);
    }
  }
  writer.Finish();
  return out;
}

// Stops at unpackedSize, as the stream has no end mark, and ignores bytes after it. Input that
// runs out or a match that does not fit gives nullopt.
std::optional<std::string> BriefLzUnpack(const std::string& packed, size_t unpackedSize,
                                         size_t* consumed) {
  std::string out;
  out.reserve(std::min(unpackedSize, packed.size() * 8));   // a damaged size must not allocate
  BitReader reader(packed);
  uint8_t byte = 0;
  if (unpackedSize > 0) {
    if (!reader.GetByte(byte)) return std::nullopt;
    out += char(byte);
  }
  while (out.size() < unpackedSize) {
    unsigned isMatch = 0;
    if (!reader.GetBit(isMatch)) return std::nullopt;
    if (!isMatch) {
      if (!reader.GetByte(byte)) return std::nullopt;
      out += char(byte);
      continue;
    }
    size_t length = 0, high = 0;
    if (!reader.GetGamma(length) || !reader.GetGamma(high) || !reader.GetByte(byte)) return std::nullopt;
    length += 2;
    size_t offset = ((high - 2) << 8) + byte + 1;
    // Checked before the subtraction below, which would wrap for an offset reaching ahead of the
    // first byte; the length may not pass the promised size.
    if (offset > out.size() || length > unpackedSize - out.size()) return std::nullopt;
    size_t from = out.size() - offset;
    for (size_t i = 0; i < length; ++i) out += out[from + i];   // may overlap itself
  }
  if (consumed) *consumed = reader.Position();
  return out;
}

// A 24-byte header, with the total size at 8 and the block size at 16, then the blocks one after
// another. Each is packed on its own, so no match reaches into an earlier block: 10 bytes with
// block size 4 make blocks of 4, 4 and 2. Empty data gives the header alone.
std::string PackBlock(const std::string& data, size_t blockSize) {
  if (blockSize == 0) blockSize = BriefLzDefaultBlockSize;
  std::string out = "1zlb";
  WriteLittleEndian(out, 0, 4);
  WriteLittleEndian(out, data.size(), 8);
  WriteLittleEndian(out, blockSize, 4);
  WriteLittleEndian(out, 0, 4);
  for (size_t pos = 0; pos < data.size(); pos += blockSize) {
    out += BriefLzPack(data.substr(pos, blockSize));
  }
  return out;
}

std::optional<std::string> UnpackBlock(const std::string& block) {
  constexpr size_t HeaderSize = 24;
  if (block.size() < HeaderSize || block.compare(0, 4, "1zlb") != 0) return std::nullopt;
  uint64_t total = ReadLittleEndian(block, 8, 8);
  uint64_t blockSize = ReadLittleEndian(block, 16, 4);
  // A block size of 0 would ask for nothing each round, and the loop would never end.
  if (blockSize == 0 && total > 0) return std::nullopt;
  std::string out;
  std::string rest = block.substr(HeaderSize);
  while (out.size() < total) {
    size_t want = size_t(std::min<uint64_t>(blockSize, total - out.size()));
    size_t consumed = 0;
    std::optional<std::string> chunk = BriefLzUnpack(rest, want, &consumed);
    if (!chunk) return std::nullopt;
    out += *chunk;
    // Blocks carry no packed length; the next one starts where the unpacker stopped reading.
    rest.erase(0, consumed);
  }
  return out;
}

}  // namespace pl
