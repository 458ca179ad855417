// A set of distinct texts, letter case counting: the script names a
// compilation has given out. The texts sit one after another in a single
// buffer, so that tens of thousands of short names cost no allocation each.
// The set is open addressing over their places beside one-byte hash tags, as
// NameIndex is: adding a new text (the usual case) probes only the small tag
// array, which stays in the cache when the places of a big set do not.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "decl/names.h"

class TextSet {
 public:
  // Adds the text; false when it was there already.
  bool Insert(std::string_view text) {
    if ((count_ + 1) * 2 > places_.size()) Grow();
    size_t hash = ExactHash()(text);
    uint8_t tag = TagOf(hash);
    for (size_t at = SlotOf(hash);; at = (at + 1) & (places_.size() - 1)) {
      if (!tags_[at]) {
        tags_[at] = tag;
        places_[at] = {uint32_t(texts_.size()), uint32_t(text.size())};
        texts_.append(text);
        ++count_;
        return true;
      }
      if (tags_[at] == tag && TextOf(places_[at]) == text) return false;
    }
  }
  void Clear() {
    if (count_) tags_.assign(tags_.size(), 0);
    texts_.clear();
    count_ = 0;
  }

 private:
  // Places fit 32 bits: a program's script names come nowhere near 4 GB.
  struct Place {
    uint32_t Offset;   // where the text starts in texts_
    uint32_t Length;
  };
  std::string_view TextOf(const Place& place) const {
    return std::string_view(texts_).substr(place.Offset, place.Length);
  }
  // Fibonacci hashing and tags, as NameIndex has them.
  size_t SlotOf(size_t hash) const { return size_t((uint64_t(hash) * 0x9E3779B97F4A7C15ull) >> shift_); }
  static uint8_t TagOf(size_t hash) { return uint8_t(0x80 | (uint64_t(hash) >> 57)); }
  // The hashes are not kept: growing hashes every text again.
  void Grow() {
    std::vector<Place> old = std::move(places_);
    std::vector<uint8_t> oldTags = std::move(tags_);
    places_.assign(old.empty() ? 16 : old.size() * 2, Place());
    tags_.assign(places_.size(), 0);
    shift_ = 64;
    for (size_t size = places_.size(); size > 1; size >>= 1) --shift_;
    for (size_t i = 0; i < old.size(); ++i) {
      if (!oldTags[i]) continue;
      size_t hash = ExactHash()(TextOf(old[i]));
      size_t at = SlotOf(hash);
      while (tags_[at]) at = (at + 1) & (places_.size() - 1);
      tags_[at] = TagOf(hash), places_[at] = old[i];
    }
  }
  std::string texts_;            // every text of the set, one after another
  std::vector<Place> places_;    // a power of two in size, at most half full
  std::vector<uint8_t> tags_;    // one per place; 0 marks a free one
  size_t count_ = 0;
  int shift_ = 64;
};
