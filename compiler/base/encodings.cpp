// Text encodings used by literals and the folding of character functions.
#include "base/encodings.h"

int Latin1ToUtf8Char(unsigned char* out, int& count, unsigned char byte) {
  if (byte < 0x80) {
    out[0] = byte;
    count = 1;
  } else {
    out[0] = 0xC0 | (byte >> 6);
    out[1] = 0x80 | (byte & 0x3F);
    count = 2;
  }
  return 0;
}

namespace {
// Sequence length and payload bits of a lead byte; 0 for an invalid lead.
int SequenceLength(unsigned char lead, uint32_t& value) {
  if (lead < 0x80) return value = lead, 1;
  if (lead < 0xC0 || lead > 0xF7) return 0;
  if (lead < 0xE0) return value = lead & 0x1F, 2;
  if (lead < 0xF0) return value = lead & 0x0F, 3;
  return value = lead & 0x07, 4;
}
}  // namespace

int Utf8ToUtf16(uint16_t* out, size_t& outBytes, const unsigned char* in, size_t& inBytes) {
  size_t capacity = outBytes & ~size_t(1), length = inBytes, read = 0, written = 0;
  int result = 0;
  while (read < length) {
    uint32_t value = 0;
    int need = SequenceLength(in[read], value);
    if (need == 0) {
      result = -2;
      break;
    }
    if (length - read < size_t(need)) break;
    size_t at = read + 1;
    for (int k = 1; k < need; ++k) {
      unsigned char c = in[at++];
      if ((c & 0xC0) != 0x80) break;   // ends the sequence early, consumed with it
      value = (value << 6) | (c & 0x3F);
    }
    size_t units = value > 0xFFFF ? 2 : 1;
    if (value > 0x10FFFF || written + units * 2 > capacity) break;
    if (units == 2) {
      uint32_t v = value - 0x10000;
      out[written / 2] = uint16_t(0xD800 | (v >> 10));
      out[written / 2 + 1] = uint16_t(0xDC00 | (v & 0x3FF));
    } else {
      out[written / 2] = uint16_t(value);
    }
    written += units * 2;
    read = at;
  }
  outBytes = written;
  inBytes = read;
  return result;
}

void Utf16ToUtf8(const uint16_t* units, unsigned char* out) {
  for (; *units; ++units) {
    uint16_t u = *units;
    if (u < 0x80) {
      *out++ = u;
    } else if (u < 0x800) {
      *out++ = 0xC0 | (u >> 6);
      *out++ = 0x80 | (u & 0x3F);
    } else {
      *out++ = 0xE0 | (u >> 12);
      *out++ = 0x80 | ((u >> 6) & 0x3F);
      *out++ = 0x80 | (u & 0x3F);
    }
  }
  *out = 0;
}
