// Text encodings: Latin-1 bytes to UTF-8, UTF-8 to UTF-16 code units and back.
// Table-free and allocation-free; the callers provide the output areas.
#pragma once
#include <cstddef>
#include <cstdint>

// Writes one Latin-1 byte as UTF-8 (1 or 2 bytes) into out; count receives the length.
int Latin1ToUtf8Char(unsigned char* out, int& count, unsigned char byte);
// Converts until the input or the output room ends. outBytes: capacity in, bytes
// written out; inBytes: input length in, bytes consumed out. 0, or -2 on an invalid lead byte.
int Utf8ToUtf16(uint16_t* out, size_t& outBytes, const unsigned char* in, size_t& inBytes);
// Zero-terminated code units to UTF-8 plus a zero (3 bytes per unit at most).
void Utf16ToUtf8(const uint16_t* units, unsigned char* out);
