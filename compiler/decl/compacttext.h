// A text held by a declaration record in 16 bytes: up to 15 characters in the
// record itself, a longer one in an allocation of exactly its length. Records
// are made by the ten thousand in a big program, and half of a std::string's
// 32 bytes would be room they never use. Reads as a std::string_view or
// converts to a std::string.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include "base/smallcopy.h"

class CompactText {
 public:
  CompactText() { Clear(); }
  CompactText(std::string_view text) { Set(text); }
  CompactText(const std::string& text) : CompactText(std::string_view(text)) {}
  CompactText(const char* text) : CompactText(std::string_view(text)) {}
  CompactText(const CompactText& other) { Set(other.View()); }
  CompactText(CompactText&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.Clear();
  }
  CompactText& operator=(const CompactText& other) {
    if (this != &other) Assign(other.View());
    return *this;
  }
  CompactText& operator=(CompactText&& other) noexcept {
    if (this == &other) return *this;
    Free();
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.Clear();
    return *this;
  }
  CompactText& operator=(std::string_view text) { return Assign(text); }
  CompactText& operator=(const std::string& text) { return Assign(text); }
  CompactText& operator=(const char* text) { return Assign(text); }
  ~CompactText() { Free(); }

  std::string_view View() const {
    if (IsLong()) return {LongData(), LongLength()};
    return {bytes_, size_t(kInline - uint8_t(bytes_[kInline]))};
  }
  operator std::string_view() const { return View(); }
  // For the many callers that take a const std::string&: a copy, which a name
  // of up to 15 characters makes without an allocation.
  operator std::string() const { return Text(); }
  std::string Text() const { return std::string(View()); }
  const char* data() const { return IsLong() ? LongData() : bytes_; }
  size_t size() const { return View().size(); }
  bool empty() const { return size() == 0; }
  CompactText& operator+=(std::string_view more) { return *this = std::string(View()).append(more); }
  friend std::string operator+(const CompactText& a, std::string_view b) { return std::string(a.View()).append(b); }
  friend std::string operator+(std::string_view a, const CompactText& b) { return std::string(a).append(b.View()); }
  friend bool operator==(const CompactText& a, const CompactText& b) { return a.View() == b.View(); }
  friend bool operator==(const CompactText& a, std::string_view b) { return a.View() == b; }
  friend bool operator==(const CompactText& a, const std::string& b) { return a.View() == b; }
  friend bool operator==(const CompactText& a, const char* b) { return a.View() == b; }

 private:
  static constexpr size_t kInline = 15;       // characters held in the record
  static constexpr uint8_t kLongMark = 0xFF;  // last byte of a text held in an allocation
  // Short: the characters, a zero, and in the last byte 15 - length (so a
  // 15-character text ends in the zero it needs). Long: the allocation's
  // address and the length, and kLongMark in the last byte.
  char bytes_[kInline + 1];

  bool IsLong() const { return uint8_t(bytes_[kInline]) == kLongMark; }
  const char* LongData() const {
    const char* at;
    std::memcpy(&at, bytes_, sizeof at);
    return at;
  }
  size_t LongLength() const {
    uint32_t length;
    std::memcpy(&length, bytes_ + sizeof(char*), sizeof length);
    return length;
  }
  void Clear() {
    bytes_[0] = 0;
    bytes_[kInline] = char(kInline);
  }
  void Free() {
    if (IsLong()) delete[] LongData();
  }
  CompactText& Assign(std::string_view text) {
    if (text.size() > kInline || IsLong()) return AssignLong(text);
    SetShort(text);
    return *this;
  }
  [[gnu::noinline]] CompactText& AssignLong(std::string_view text) {
    CompactText made(text);   // the text may be a part of this one's own
    return *this = std::move(made);
  }
  // The text may be a part of this one's own bytes, at or after their start:
  // CopySmall reads each byte before it writes over it.
  void SetShort(std::string_view text) {
    CopySmall(bytes_, text.data(), text.size());
    bytes_[text.size()] = 0;
    bytes_[kInline] = char(kInline - text.size());
  }
  void Set(std::string_view text) {
    if (text.size() <= kInline) return SetShort(text);
    char* at = new char[text.size() + 1];
    std::memcpy(at, text.data(), text.size());
    at[text.size()] = 0;
    uint32_t length = uint32_t(text.size());
    std::memcpy(bytes_, &at, sizeof at);
    std::memcpy(bytes_ + sizeof at, &length, sizeof length);
    bytes_[kInline] = char(kLongMark);
  }
};
static_assert(sizeof(CompactText) == 16);
