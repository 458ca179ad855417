// Compact storage of scan items: a large source has hundreds of thousands of
// them, so an item's links to other items are 32-bit numbers in the item pool
// and its texts are numbers of shared, reference-counted strings. Both convert
// to and from what they stand for (ScanItem*, std::string), so the scanner's
// users read and write them as pointers and strings.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

struct ScanItem;

// ------------------------------------------------------------- item links

// A pooled item as its number in the pool (0: none).
uint32_t PoolNumberOfItem(const ScanItem* item);
inline ScanItem* PoolItemOfNumber(uint32_t number);

class ItemLink {
 public:
  ItemLink() = default;
  ItemLink(ScanItem* item) : number_(PoolNumberOfItem(item)) {}
  ItemLink& operator=(ScanItem* item) {
    number_ = PoolNumberOfItem(item);
    return *this;
  }
  operator ScanItem*() const { return PoolItemOfNumber(number_); }
  ScanItem* operator->() const { return PoolItemOfNumber(number_); }

 private:
  uint32_t number_ = 0;
};

// Items come from a fresh pool item and go back to it; a block of the pool
// whose items are all free goes back to the system.
ScanItem* NewPoolItem();
void FreePoolItem(ScanItem* item);
size_t PoolBlockCount();  // blocks held now

// --------------------------------------------------------------- scan texts

// One text of an item. Equal texts share one string: comparing two is
// comparing their numbers, and a text is freed with its last user.
class ScanString {
 public:
  ScanString() = default;
  ScanString(const ScanString& other) : id_(other.id_) { Retain(id_); }
  ScanString& operator=(const ScanString& other) {
    Retain(other.id_);
    Release(id_);
    id_ = other.id_;
    return *this;
  }
  ~ScanString() { Release(id_); }
  ScanString& operator=(std::string_view text);
  ScanString& assign(const char* text, size_t length) { return *this = std::string_view(text, length); }
  ScanString& operator+=(std::string_view more) { return *this = str() + std::string(more); }
  void clear() { *this = std::string_view(); }

  const std::string& str() const;
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }
  bool empty() const { return id_ == 0; }
  size_t size() const { return str().size(); }
  const char* c_str() const { return str().c_str(); }
  const char* data() const { return str().data(); }
  char operator[](size_t at) const { return str()[at]; }
  size_t find(char c, size_t from = 0) const { return str().find(c, from); }
  size_t find(std::string_view text, size_t from = 0) const { return str().find(text, from); }
  std::string substr(size_t at, size_t count = std::string::npos) const { return str().substr(at, count); }

  friend bool operator==(const ScanString& a, const ScanString& b) { return a.id_ == b.id_; }
  friend bool operator==(const ScanString& a, std::string_view b) { return a.str() == b; }

  static size_t LiveCount();  // distinct texts held now, the empty one not counted

 private:
  static void Retain(uint32_t id);
  static void Release(uint32_t id);
  uint32_t id_ = 0;  // 0: the empty text
};

inline std::string operator+(const ScanString& a, const ScanString& b) { return a.str() + b.str(); }
inline std::string operator+(const ScanString& a, std::string_view b) { return a.str() + std::string(b); }
inline std::string operator+(std::string_view a, const ScanString& b) { return std::string(a) + b.str(); }
std::ostream& operator<<(std::ostream& out, const ScanString& text);
