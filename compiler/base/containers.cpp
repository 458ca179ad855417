// Pools and the case-blind name comparison of the name maps.
#include "base/containers.h"
#include <cstdlib>

// Holds the two shared pools, their allocation code and the name comparison. Alloc cuts pieces
// from the last block and starts another when a piece does not fit; the string copies build on it.
// Reset frees every block, so pointers handed out before it become invalid. SameNameIgnoringCase
// has to fold the same letters as NameHash, or equal names could fall into different buckets.
MemoryPool CompilationPool;
MemoryPool PermanentPool;

bool SameNameIgnoringCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
    if (!x) return true;
  }
}

void* MemoryPool::Alloc(size_t size) {
  // Rounds up to a multiple of 8 to keep later pieces aligned: 13 becomes 16.
  size = (size + 7) & ~size_t(7);
  if (used_ + size <= current_) {
    void* at = blocks_.back() + used_;
    used_ += size;
    return at;
  }
  // A request above BlockSize gets a block of exactly its own size.
  size_t blockSize = size > BlockSize ? size : BlockSize;
  blocks_.push_back(static_cast<char*>(std::malloc(blockSize)));
  current_ = blockSize;
  used_ = size;
  return blocks_.back();
}

char* MemoryPool::StrDup(const char* text) { return StrNDup(text, std::strlen(text)); }

char* MemoryPool::StrNDup(const char* text, size_t n) {
  char* copy = static_cast<char*>(Alloc(n + 1));
  std::memcpy(copy, text, n);
  copy[n] = 0;
  return copy;
}

void MemoryPool::FreeBlocks() {
  for (char* block : blocks_) std::free(block);
  blocks_.clear();
}

void MemoryPool::Reset() {
  FreeBlocks();
  // Alloc relies on there being a last block, so one is created at once.
  blocks_.push_back(static_cast<char*>(std::malloc(BlockSize)));
  current_ = BlockSize;
  used_ = 0;
}
