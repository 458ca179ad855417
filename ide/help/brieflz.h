// The compression of the help pack's entries: a depacker that checks every read and
// every back reference against its buffers, and the packer the pack writer uses.
// Plain functions on byte ranges; no state between calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Unpacks one chunk of exactly `outSize` bytes into `out`. Returns the number of
// input bytes the chunk took, or -1 when the input ends early or refers outside
// what has been unpacked so far.
int64_t DepackChunk(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize);

// Packs `data` into one chunk that DepackChunk unpacks again.
std::string PackChunk(std::string_view data);
