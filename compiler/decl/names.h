// Name keys of the declaration tables: names compare without letter case, and
// lookups by a view need no lower-case copy. NameIndex finds records by their
// key in one flat array.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Eight characters at a time, each ORed with `Fold`; the last one to eight
// are read as two pieces that may overlap.
template <uint64_t Fold>
struct WordHash {
  size_t operator()(std::string_view name) const {
    const char* at = name.data();
    size_t left = name.size();
    uint64_t h = left;
    for (; left > 8; at += 8, left -= 8) h = Mix(h, Load<uint64_t>(at));
    if (left >= 4) return size_t(Mix(h, Load<uint32_t>(at) | uint64_t(Load<uint32_t>(at + left - 4)) << 32));
    if (left > 0) return size_t(Mix(h, uint8_t(at[0]) | uint8_t(at[left / 2]) << 8 | uint8_t(at[left - 1]) << 16));
    return size_t(h);
  }

 private:
  template <class Word>
  static Word Load(const char* at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
  static uint64_t Mix(uint64_t h, uint64_t chunk) {
    h = (h ^ (chunk | Fold)) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
  }
};

// Every character with its 0x20 bit set: a letter's two cases hash alike (so
// do a few other pairs, such as '@' and '`', which only costs a comparison).
struct CaseBlindHash : WordHash<0x2020202020202020ull> {
  using is_transparent = void;
};

// Letter case counting.
using ExactHash = WordHash<0>;

struct CaseBlindEqual {
  using is_transparent = void;
  // Inline rather than strncasecmp: the names are short and this runs on every
  // lookup. A program mostly writes a name the same way each time, so the bytes
  // are compared whole first, a word at a time, and letter by letter only when
  // they differ.
  bool operator()(std::string_view a, std::string_view b) const {
    return a.size() == b.size() && (SameBytes(a.data(), b.data(), a.size()) || SameLetters(a, b));
  }

 private:
  template <class Word>
  static bool SameWord(const char* x, const char* y) {
    Word u, v;
    std::memcpy(&u, x, sizeof u);
    std::memcpy(&v, y, sizeof v);
    return u == v;
  }
  // Whole words that may overlap at the end, as CaseBlindHash reads them.
  static bool SameBytes(const char* x, const char* y, size_t n) {
    if (n < 4) return n == 0 || (x[0] == y[0] && x[n / 2] == y[n / 2] && x[n - 1] == y[n - 1]);
    if (n <= 8) return SameWord<uint32_t>(x, y) && SameWord<uint32_t>(x + n - 4, y + n - 4);
    for (size_t i = 0; i + 8 < n; i += 8)
      if (!SameWord<uint64_t>(x + i, y + i)) return false;
    return SameWord<uint64_t>(x + n - 8, y + n - 8);
  }
  static bool SameLetters(std::string_view a, std::string_view b) {
    for (size_t i = 0; i < a.size(); ++i) {
      char x = a[i], y = b[i];
      if (x != y && ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z')) return false;
    }
    return true;
  }
};

// A name with its case-blind hash, handed to every table it is looked up in
// (local, then outer scope, then each kind), so that none hashes it again. The
// hash is made at the first table that has records to probe: most lookups ask
// some empty ones. The text is viewed, not copied: it must outlive the lookups.
class HashedName {
 public:
  HashedName(std::string_view text) : text_(text) {}
  HashedName(const std::string& text) : text_(text) {}
  HashedName(const char* text) : text_(text) {}
  HashedName(std::string_view text, size_t hash) : text_(text), hash_(hash), hashed_(true) {}
  std::string_view Text() const { return text_; }
  size_t Hash() const {
    if (!hashed_) hash_ = CaseBlindHash()(text_), hashed_ = true;
    return hash_;
  }

 private:
  std::string_view text_;
  mutable size_t hash_ = 0;
  mutable bool hashed_ = false;
};

// Appends the name with its letters A-Z in lower case, as script names write
// it (LowerCaseName without a copy of its own).
inline void AppendLowerCase(std::string& out, std::string_view name) {
  size_t from = out.size();
  out.append(name);
  for (size_t i = from; i < out.size(); ++i)
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = char(out[i] + 32);
}

// Records found by their own key (`Key` unless another member is named),
// case-blind: open addressing over one array of record slots beside one of
// one-byte hash tags, so that looking up a name that is not there reads no
// record at all (most lookups of a statement ask tables that miss). The
// records own their keys; the index neither copies nor frees them.
template <class Record, auto KeyMember = &Record::Key>
class NameIndex {
 public:
  Record* Find(const HashedName& key) const {
    if (!count_) return nullptr;
    size_t hash = key.Hash();
    uint8_t tag = TagOf(hash);
    for (size_t at = SlotOf(hash);; at = (at + 1) & (slots_.size() - 1)) {
      if (!tags_[at]) return nullptr;
      if (tags_[at] == tag && CaseBlindEqual()(slots_[at]->*KeyMember, key.Text())) return slots_[at];
    }
  }
  // A record already indexed under the same key gives way to this one.
  void Add(Record* record) { Add(record, CaseBlindHash()(record->*KeyMember)); }
  // The same, with the hash of the record's key already known.
  void Add(Record* record, size_t hash) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    uint8_t tag = TagOf(hash);
    for (size_t at = SlotOf(hash);; at = (at + 1) & (slots_.size() - 1)) {
      if (!tags_[at]) return ++count_, tags_[at] = tag, void(slots_[at] = record);
      if (tags_[at] == tag && CaseBlindEqual()(slots_[at]->*KeyMember, record->*KeyMember))
        return void(slots_[at] = record);
    }
  }
  // Room for `count` entries in all: adding them never regrows the slots.
  void Reserve(size_t count) {
    while (count * 2 > slots_.size()) Grow();
  }
  void Clear() {
    if (count_) slots_.assign(slots_.size(), nullptr), tags_.assign(tags_.size(), 0);
    count_ = 0;
  }

 private:
  // Fibonacci hashing: the top bits of the product spread names that differ
  // only in their last letters.
  size_t SlotOf(size_t hash) const { return size_t((uint64_t(hash) * 0x9E3779B97F4A7C15ull) >> shift_); }
  // A slot's tag: its hash's top bits with the high bit set; 0 marks a free slot.
  static uint8_t TagOf(size_t hash) { return uint8_t(0x80 | (uint64_t(hash) >> 57)); }
  // The hashes are not kept (a big table's slots would double): growing
  // hashes every key again, which costs less than a lookup's cache miss.
  void Grow() {
    std::vector<Record*> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, nullptr);
    tags_.assign(slots_.size(), 0);
    shift_ = 64;
    for (size_t size = slots_.size(); size > 1; size >>= 1) --shift_;
    for (Record* record : old) {
      if (!record) continue;
      size_t hash = CaseBlindHash()(record->*KeyMember);
      size_t at = SlotOf(hash);
      while (tags_[at]) at = (at + 1) & (slots_.size() - 1);
      tags_[at] = TagOf(hash), slots_[at] = record;
    }
  }
  std::vector<Record*> slots_;   // a power of two in size, at most half full; none: a free slot
  // One byte per slot, probed first: a lookup that misses reads only this small
  // array, which stays in the cache when the slots of a big table do not.
  std::vector<uint8_t> tags_;
  size_t count_ = 0;
  int shift_ = 64;
};
