// ScriptText: the text of an output buffer, whole script lines. Appending is
// almost all it does, once or more per line, so a line goes straight into the
// room at its end (ExtendInRoom) where a std::string would take it through a
// general append call and a copy of its own.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

class ScriptText {
 public:
  ScriptText() = default;
  ScriptText(const ScriptText&) = delete;
  ScriptText& operator=(const ScriptText&) = delete;
  ~ScriptText() { std::free(data_); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char* data() const { return data_; }
  char back() const { return data_[size_ - 1]; }
  operator std::string_view() const { return {data_, size_}; }

  void clear() { size_ = 0; }
  void pop_back() { --size_; }
  // Cuts the text back to its first `length` bytes (at most its size).
  void Truncate(size_t length) { size_ = length; }
  void reserve(size_t room) {
    if (room > capacity_) Reallocate(room);
  }
  size_t Room() const { return capacity_ - size_; }
  // Makes the text `length` bytes longer, at most its Room(); returns where those bytes go.
  char* ExtendInRoom(size_t length) {
    char* at = data_ + size_;
    size_ += length;
    return at;
  }
  // The text appended may be a part of this one.
  ScriptText& append(std::string_view text) {
    if (Room() < text.size()) return AppendGrowing(text);
    if (!text.empty()) std::memcpy(ExtendInRoom(text.size()), text.data(), text.size());
    return *this;
  }
  ScriptText& append(const char* first, const char* last) { return append(std::string_view(first, size_t(last - first))); }
  ScriptText& operator+=(std::string_view text) { return append(text); }
  ScriptText& operator+=(char c) { return append(std::string_view(&c, 1)); }
  ScriptText& operator=(std::string_view text) { return clear(), append(text); }

 private:
  void Reallocate(size_t room) {
    char* grown = static_cast<char*>(std::realloc(data_, room));
    if (!grown) throw std::bad_alloc();
    data_ = grown;
    capacity_ = room;
  }
  // Into new room twice the old (or as much as needed); the old room goes
  // only after the text is copied, in case the text was in it.
  [[gnu::noinline]] ScriptText& AppendGrowing(std::string_view text) {
    size_t room = std::max(2 * capacity_, size_ + text.size());
    char* grown = static_cast<char*>(std::malloc(room));
    if (!grown) throw std::bad_alloc();
    if (size_) std::memcpy(grown, data_, size_);
    std::memcpy(grown + size_, text.data(), text.size());
    std::free(data_);
    data_ = grown, capacity_ = room, size_ += text.size();
    return *this;
  }
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

inline bool operator==(const ScriptText& text, std::string_view other) { return std::string_view(text) == other; }
