// Bounds-checked reading of the installation's binary files (descriptors,
// residents, import files). Every read checks the image size first; a read past
// the end marks the cursor failed and gives 0 or an empty text from then on.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Four-character tags are stored first-character-highest, so on disk they read reversed.
inline uint32_t TagValue(const char* text) {
  return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 |
         uint32_t(uint8_t(text[2])) << 8 | uint32_t(uint8_t(text[3]));
}

class ImageCursor {
 public:
  ImageCursor(const std::string& image, size_t start = 0, size_t end = std::string::npos)
      : Image(image), Position(start), End(end < image.size() ? end : image.size()) {
    if (start > End) Failed = true;
  }

  bool HasFailed() const { return Failed; }
  bool AtEnd() const { return Failed || Position >= End; }
  size_t Offset() const { return Position; }
  size_t Remaining() const { return Failed ? 0 : End - Position; }
  void Fail() { Failed = true; }

  uint64_t Unsigned(int size) {
    if (!Take(size)) return 0;
    uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | uint8_t(Image[Position - size + i]);
    return value;
  }
  uint8_t Byte() { return uint8_t(Unsigned(1)); }
  int8_t SignedByte() { return int8_t(Unsigned(1)); }
  uint16_t Word() { return uint16_t(Unsigned(2)); }
  uint32_t Long() { return uint32_t(Unsigned(4)); }
  uint64_t Quad() { return Unsigned(8); }

  // A zero-terminated text; refused when its terminator lies past the end.
  std::string Text() { return std::string(TextView()); }
  // The same, seen in the image: valid while the image lives unchanged.
  std::string_view TextView() {
    if (Failed) return {};
    const void* zero = std::memchr(Image.data() + Position, 0, End - Position);
    if (!zero) return Failed = true, std::string_view();
    size_t length = static_cast<const char*>(zero) - (Image.data() + Position);
    std::string_view text(Image.data() + Position, length);
    Position += length + 1;
    return text;
  }

  // A run of raw bytes.
  std::string Bytes(size_t count) {
    if (!Take(count)) return {};
    return Image.substr(Position - count, count);
  }

  bool Skip(size_t count) { return Take(count); }
  // Back to an offset already passed (a tag that turned out to be another).
  void Seek(size_t offset) {
    if (offset <= End) Position = offset;
  }

 private:
  bool Take(size_t count) {
    if (Failed || count > End - Position) return Failed = true, false;
    Position += count;
    return true;
  }

  const std::string& Image;
  size_t Position;
  size_t End;
  bool Failed = false;
};

// Little-endian appending, for the writers.
inline void AppendUnsigned(std::string& out, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out += char((value >> (8 * i)) & 0xFF);
}
inline void AppendTag(std::string& out, const char* tag) { AppendUnsigned(out, TagValue(tag), 4); }
inline void AppendText(std::string& out, const std::string& text) { out += text, out += '\0'; }
