// Text encodings of files: byte-order-mark detection, and conversion between the
// UTF-8 strings used everywhere in the layer and UTF-8 / Latin-1 ("ASCII") /
// UTF-16 file bytes. Invalid input never fails: it decodes to U+FFFD.
#pragma once

#include <optional>
#include <string>

namespace pl {

enum class TextEncoding {
  Ascii,      // one byte per character, read as Latin-1
  Utf8,
  Utf16Le,
  Utf16Be,
};

// The encoding a byte-order mark at the start of the bytes names, with the
// mark's length; nullopt (length 0) when there is none.
std::optional<TextEncoding> DetectBom(const std::string& bytes, size_t* bomLength = nullptr);
std::string BomBytes(TextEncoding encoding);   // empty for Ascii

// Bytes (without a mark) to UTF-8, and back.
std::string DecodeText(const std::string& bytes, TextEncoding encoding);
std::string EncodeText(const std::string& utf8, TextEncoding encoding);
bool IsValidUtf8(const std::string& bytes);
// Appends one code point as UTF-8; the caller keeps out surrogates and values past U+10FFFF.
void AppendUtf8(std::string& out, char32_t code);

struct TextFile {
  std::string text;                        // UTF-8
  TextEncoding encoding = TextEncoding::Utf8;
  bool hasBom = false;
};

// Reads a text file: a mark decides the encoding; without one, valid UTF-8 is
// taken as UTF-8 and anything else as Latin-1.
std::optional<TextFile> ReadTextFile(const std::string& path);
bool WriteTextFile(const std::string& path, const std::string& utf8,
                   TextEncoding encoding, bool withBom);

}  // namespace pl
