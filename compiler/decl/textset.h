// A set of distinct texts, letter case counting: the script names a
// compilation has given out. The texts sit one after another in a single
// buffer and the set is open addressing over (hash, place) slots, so that tens
// of thousands of short names cost no allocation each.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TextSet {
 public:
  // Adds the text; false when it was there already.
  bool Insert(std::string_view text) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    size_t hash = std::hash<std::string_view>()(text);
    for (size_t at = SlotOf(hash);; at = (at + 1) & (slots_.size() - 1)) {
      Slot& slot = slots_[at];
      if (slot.Offset == kFree) {
        slot = {hash, uint32_t(texts_.size()), uint32_t(text.size())};
        texts_.append(text);
        ++count_;
        return true;
      }
      if (slot.Hash == hash && TextOf(slot) == text) return false;
    }
  }
  void Clear() {
    if (count_) slots_.assign(slots_.size(), Slot());
    texts_.clear();
    count_ = 0;
  }

 private:
  // Places fit 32 bits: a program's script names come nowhere near 4 GB.
  static constexpr uint32_t kFree = UINT32_MAX;
  struct Slot {
    size_t Hash = 0;
    uint32_t Offset = kFree;   // where the text starts in texts_; kFree: a free slot
    uint32_t Length = 0;
  };
  std::string_view TextOf(const Slot& slot) const { return std::string_view(texts_).substr(slot.Offset, slot.Length); }
  // Fibonacci hashing, as NameIndex does.
  size_t SlotOf(size_t hash) const { return size_t((uint64_t(hash) * 0x9E3779B97F4A7C15ull) >> shift_); }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot());
    shift_ = 64;
    for (size_t size = slots_.size(); size > 1; size >>= 1) --shift_;
    for (const Slot& slot : old) {
      if (slot.Offset == kFree) continue;
      size_t at = SlotOf(slot.Hash);
      while (slots_[at].Offset != kFree) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = slot;
    }
  }
  std::string texts_;          // every text of the set, one after another
  std::vector<Slot> slots_;    // a power of two in size, at most half full
  size_t count_ = 0;
  int shift_ = 64;
};
