// The chunk bit stream: the first byte is stored as it is; then a tag bit says
// whether a literal byte or a back reference follows. Tag bits come in 16-bit
// little-endian words, highest bit first, each word read when its first bit is
// needed. A back reference is two gamma codes (length - 2, offset high part + 2)
// and the offset's low byte.
#include "brieflz.h"

#include <vector>

namespace {

constexpr size_t MinMatch = 4;             // the shortest length a reference can say
constexpr size_t MaxChainSteps = 32;       // candidates the packer tries per position

struct BitReader {
  const uint8_t* In;
  size_t Size;
  size_t At = 0;
  unsigned Tag = 0;
  int BitsLeft = 0;
  bool Failed = false;

  unsigned Bit() {
    if (BitsLeft == 0) {
      if (Size - At < 2) return Failed = true, 0;
      Tag = unsigned(In[At]) | unsigned(In[At + 1]) << 8;
      At += 2;
      BitsLeft = 16;
    }
    BitsLeft--;
    unsigned bit = (Tag >> 15) & 1;
    Tag <<= 1;
    return bit;
  }
  // A gamma code of at most `limit`; larger values fail (they could only overflow).
  size_t Gamma(size_t limit) {
    size_t value = 1;
    do {
      value = (value << 1) + Bit();
      if (value > limit) Failed = true;
    } while (!Failed && Bit());
    return value;
  }
  uint8_t Byte() {
    if (At >= Size) return Failed = true, 0;
    return In[At++];
  }
};

struct BitWriter {
  std::string Out;
  size_t TagAt = std::string::npos;  // where the word being filled goes
  unsigned Tag = 0;
  int BitsLeft = 0;

  void Bit(unsigned bit) {
    if (BitsLeft == 0) {
      Flush();
      TagAt = Out.size();
      Out.append(2, '\0');
      BitsLeft = 16;
    }
    Tag = (Tag << 1) | bit;
    BitsLeft--;
  }
  void Gamma(size_t value) {  // value >= 2
    int top = 63;
    while (!((value >> top) & 1)) top--;
    for (int i = top - 1; i >= 0; i--) {
      Bit(unsigned(value >> i) & 1);
      Bit(i > 0);
    }
  }
  void Flush() {
    if (TagAt == std::string::npos) return;
    unsigned word = (Tag << BitsLeft) & 0xFFFF;
    Out[TagAt] = char(word & 0xFF);
    Out[TagAt + 1] = char(word >> 8);
    Tag = 0;
  }
};

uint32_t HashAt(std::string_view data, size_t at) {
  uint32_t v = uint32_t(uint8_t(data[at])) | uint32_t(uint8_t(data[at + 1])) << 8 |
               uint32_t(uint8_t(data[at + 2])) << 16 | uint32_t(uint8_t(data[at + 3])) << 24;
  return (v * 2654435761u) >> 16;
}

}  // namespace

int64_t DepackChunk(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize) {
  if (outSize == 0) return 0;
  BitReader bits{in, inSize};
  out[0] = bits.Byte();
  size_t done = 1;
  while (done < outSize && !bits.Failed) {
    if (!bits.Bit()) {
      out[done++] = bits.Byte();
      continue;
    }
    size_t length = bits.Gamma(outSize) + 2;
    size_t high = bits.Gamma((outSize >> 8) + 2) - 2;
    size_t offset = (high << 8) + bits.Byte() + 1;
    if (bits.Failed || offset > done || length > outSize - done) return -1;
    for (size_t i = 0; i < length; i++, done++) out[done] = out[done - offset];
  }
  return bits.Failed ? -1 : int64_t(bits.At);
}

std::string PackChunk(std::string_view data) {
  BitWriter bits;
  if (data.empty()) return {};
  bits.Out += data[0];
  std::vector<int64_t> head(1 << 16, -1), previous(data.size(), -1);
  auto remember = [&](size_t at) {
    if (at + MinMatch > data.size()) return;
    uint32_t hash = HashAt(data, at);
    previous[at] = head[hash];
    head[hash] = int64_t(at);
  };
  remember(0);
  size_t at = 1;
  while (at < data.size()) {
    size_t bestLength = 0, bestOffset = 0;
    if (at + MinMatch <= data.size()) {
      int64_t candidate = head[HashAt(data, at)];
      for (size_t step = 0; candidate >= 0 && step < MaxChainSteps; step++, candidate = previous[candidate]) {
        size_t length = 0;
        while (at + length < data.size() && data[size_t(candidate) + length] == data[at + length]) length++;
        if (length > bestLength) bestLength = length, bestOffset = at - size_t(candidate);
      }
    }
    if (bestLength >= MinMatch) {
      bits.Bit(1);
      bits.Gamma(bestLength - 2);
      bits.Gamma(((bestOffset - 1) >> 8) + 2);
      bits.Out += char((bestOffset - 1) & 0xFF);
      for (size_t i = 0; i < bestLength; i++) remember(at + i);
      at += bestLength;
    } else {
      bits.Bit(0);
      bits.Out += data[at];
      remember(at);
      at++;
    }
  }
  bits.Flush();
  return bits.Out;
}
