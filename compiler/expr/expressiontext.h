// The script text of an expression while it is built: a growing string whose
// first bytes live inside the object, so that most operand and operator texts
// never reach the heap, and whose appends are inlined (most parts are a few
// bytes, where a library call costs more than the copy).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <cstring>
#include <string>
#include <string_view>
#include "base/smallcopy.h"

class ExpressionText {
 public:
  static constexpr uint32_t InlineCapacity = 48;

  ExpressionText() = default;
  ExpressionText(std::string_view text) { append(text); }
  ExpressionText(const char* text) { append(std::string_view(text)); }
  ExpressionText(const std::string& text) { append(std::string_view(text)); }
  ExpressionText(const ExpressionText& other) { append(other.view()); }
  ExpressionText(ExpressionText&& other) noexcept { Take(other); }
  ExpressionText& operator=(const ExpressionText& other) {
    if (this != &other) size_ = 0, append(other.view());
    return *this;
  }
  ExpressionText& operator=(ExpressionText&& other) noexcept {
    if (this != &other) Release(), Take(other);
    return *this;
  }
  // Assigning a view of this text's own bytes is allowed (they are moved, not reread).
  ExpressionText& operator=(std::string_view text) {
    if (text.size() > capacity_) Grow(text.size());
    std::memmove(data_, text.data(), text.size());
    size_ = uint32_t(text.size());
    return *this;
  }
  ExpressionText& operator=(const char* text) { return *this = std::string_view(text); }
  ExpressionText& operator=(const std::string& text) { return *this = std::string_view(text); }
  ~ExpressionText() { Release(); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char* data() const { return data_; }
  char* data() { return data_; }
  const char* begin() const { return data_; }
  const char* end() const { return data_ + size_; }
  char back() const { return data_[size_ - 1]; }
  char front() const { return data_[0]; }
  char operator[](size_t i) const { return data_[i]; }
  std::string_view view() const { return {data_, size_}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }

  ExpressionText& assign(std::string_view text) { return *this = text; }
  void clear() { size_ = 0; }
  void pop_back() { --size_; }
  void reserve(size_t size) {
    if (size > capacity_) Grow(size);
  }
  // The part may be a view of this text's own bytes.
  [[gnu::always_inline]] ExpressionText& append(std::string_view part) {
    size_t n = part.size();
    if (size_ + n > capacity_) return AppendGrowing(part);
    CopySmall(data_ + size_, part.data(), n);
    size_ += uint32_t(n);
    return *this;
  }
  [[gnu::always_inline]] void push_back(char c) {
    if (size_ == capacity_) Grow(size_ + 1);
    data_[size_++] = c;
  }
  [[gnu::always_inline]] ExpressionText& operator+=(char c) { return push_back(c), *this; }
  [[gnu::always_inline]] ExpressionText& operator+=(std::string_view part) { return append(part); }
  // Puts `part` (not a view of this text) in front of the text.
  [[gnu::always_inline]] void prepend(std::string_view part) {
    size_t n = part.size();
    if (size_ + n > capacity_) Grow(size_ + n);
    std::memmove(data_ + n, data_, size_);
    CopySmall(data_, part.data(), n);
    size_ += uint32_t(n);
  }
  // Makes room for n bytes in front of the text and returns it (to be filled).
  char* OpenFront(size_t n) {
    if (size_ + n > capacity_) Grow(size_ + n);
    std::memmove(data_ + n, data_, size_);
    size_ += uint32_t(n);
    return data_;
  }

  friend bool operator==(const ExpressionText& a, std::string_view b) { return a.view() == b; }

 private:
  char* data_ = inline_;
  uint32_t size_ = 0;
  uint32_t capacity_ = InlineCapacity;
  char inline_[InlineCapacity];

  bool IsInline() const { return data_ == inline_; }
  void Release() {
    if (!IsInline()) std::free(data_);
  }
  // Takes the other's bytes and leaves it empty.
  void Take(ExpressionText& other) {
    size_ = other.size_;
    if (other.IsInline()) {
      data_ = inline_, capacity_ = InlineCapacity;
      std::memcpy(inline_, other.inline_, InlineCapacity);
    } else {
      data_ = other.data_, capacity_ = other.capacity_;
      other.data_ = other.inline_, other.capacity_ = InlineCapacity;
    }
    other.size_ = 0;
  }
  // New room, twice the old or as much as needed, holding the text; the old
  // room is the caller's to free.
  char* Reallocate(size_t needed) {
    size_t capacity = std::max(size_t(capacity_) * 2, needed);
    char* grown = static_cast<char*>(std::malloc(capacity));
    if (!grown) throw std::bad_alloc();
    std::memcpy(grown, data_, size_);
    char* old = IsInline() ? nullptr : data_;
    data_ = grown, capacity_ = uint32_t(capacity);
    return old;
  }
  [[gnu::noinline]] void Grow(size_t needed) { std::free(Reallocate(needed)); }
  // The old room goes only after the part is copied, in case the part was in it.
  [[gnu::noinline]] ExpressionText& AppendGrowing(std::string_view part) {
    char* old = Reallocate(size_ + part.size());
    std::memcpy(data_ + size_, part.data(), part.size());
    size_ += uint32_t(part.size());
    std::free(old);
    return *this;
  }
};
