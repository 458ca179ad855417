// Copying the few bytes most script and expression parts have: at most two
// overlapping moves, where a call to memcpy costs more than the copy.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// Copies n bytes. Up to 16 of them, `in` may lie at or after `out` in the same
// bytes (CompactText takes a part of its own text so): no byte is written over
// before it has been read. Longer copies must not overlap.
[[gnu::always_inline]] inline void CopySmall(char* out, const char* in, size_t n) {
  auto move = [&]<class Word>(Word) {
    Word first, last;
    std::memcpy(&first, in, sizeof first), std::memcpy(&last, in + n - sizeof last, sizeof last);
    std::memcpy(out, &first, sizeof first), std::memcpy(out + n - sizeof last, &last, sizeof last);
  };
  if (n > 16) std::memcpy(out, in, n);
  else if (n >= 8) move(uint64_t());
  else if (n >= 4) move(uint32_t());
  else if (n > 0) out[0] = in[0], out[n / 2] = in[n / 2], out[n - 1] = in[n - 1];
}
