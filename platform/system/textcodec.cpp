// Encoding conversions written out by hand: they are small, and doing them here
// keeps the headless library free of iconv's locale dependence.
#include "platform/system/textcodec.h"

#include "platform/system/files.h"

#include <cstdint>

namespace pl {

namespace {

// Converts file bytes to UTF-8 strings and back, with code points as the step in between. NextUtf8
// is the one UTF-8 reader, shared by decoding, encoding and validation, so they agree on what is
// damaged. ReadTextFile picks the encoding, cuts off the mark and decodes the rest; WriteTextFile
// puts the mark and the encoded bytes together again.
constexpr char32_t Replacement = 0xFFFD;

// Reads one code point at pos and advances; an invalid sequence yields U+FFFD
// and skips one byte.
char32_t NextUtf8(const std::string& s, size_t& pos) {
  auto byte = [&](size_t i) { return uint8_t(s[i]); };
  uint8_t lead = byte(pos);
  // The leading bits give the length: 0xC3 >> 5 is 6 (two bytes), 0xE2 >> 4 is 14 (three), 0xF0 >>
  // 3 is 30 (four). A stray continuation byte matches none and gets 0.
  int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3
             : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || pos + length > s.size()) { ++pos; return Replacement; }
  // The mask drops the length bits. E2 82 AC starts with 2, then becomes 0x82 and finally 0x20AC.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) { ++pos; return Replacement; }
    c = (c << 6) | (byte(pos + i) & 0x3F);
  }
  // Indexed by length: a smaller value was written with more bytes than it needs, as C0 AF for
  // "/", and is refused.
  static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < Smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return Replacement;
  }
  pos += length;
  return c;
}

std::string DecodeUtf16(const std::string& bytes, bool bigEndian) {
  std::string out;
  auto unit = [&](size_t i) {
    uint8_t a = uint8_t(bytes[i]), b = uint8_t(bytes[i + 1]);
    return char32_t(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t c = unit(i);
    // The bound makes sure both bytes of the second unit are there. A high surrogate without its
    // partner is replaced alone, and the next unit is read on its own.
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
      char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    AppendUtf8(out, (c >= 0xD800 && c <= 0xDFFF) ? Replacement : c);
  }
  if (bytes.size() % 2) AppendUtf8(out, Replacement);
  return out;
}

void AppendUtf16Unit(std::string& out, char32_t unit, bool bigEndian) {
  char high = char(unit >> 8), low = char(unit & 0xFF);
  out += bigEndian ? high : low;
  out += bigEndian ? low : high;
}

std::string EncodeUtf16(const std::string& utf8, bool bigEndian) {
  std::string out;
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t c = NextUtf8(utf8, pos);
    if (c >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600; its upper ten bits give D83D and its lower ten DE00.
      AppendUtf16Unit(out, 0xD800 + ((c - 0x10000) >> 10), bigEndian);
      AppendUtf16Unit(out, 0xDC00 + ((c - 0x10000) & 0x3FF), bigEndian);
    } else {
      AppendUtf16Unit(out, c, bigEndian);
    }
  }
  return out;
}

}  // namespace

// Each continuation byte carries six bits below 0x80, the first byte the rest: U+20AC becomes E2
// 82 AC. The value is not checked here.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

std::optional<TextEncoding> DetectBom(const std::string& bytes, size_t* bomLength) {
  auto starts = [&](const char* mark, size_t length) {
    // The length is passed to compare so that the mark is taken as counted bytes, not as a
    // terminated string.
    return bytes.size() >= length && bytes.compare(0, length, mark, length) == 0;
  };
  struct Mark { const char* bytes; size_t length; TextEncoding encoding; };
  static constexpr Mark Marks[] = {
      {"\xEF\xBB\xBF", 3, TextEncoding::Utf8},
      {"\xFF\xFE", 2, TextEncoding::Utf16Le},
      {"\xFE\xFF", 2, TextEncoding::Utf16Be},
  };
  for (const Mark& mark : Marks) {
    if (starts(mark.bytes, mark.length)) {
      if (bomLength) *bomLength = mark.length;
      return mark.encoding;
    }
  }
  if (bomLength) *bomLength = 0;
  return std::nullopt;
}

std::string BomBytes(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8: return "\xEF\xBB\xBF";
    case TextEncoding::Utf16Le: return "\xFF\xFE";
    case TextEncoding::Utf16Be: return "\xFE\xFF";
    case TextEncoding::Ascii: break;
  }
  return "";
}

std::string DecodeText(const std::string& bytes, TextEncoding encoding) {
  std::string out;
  switch (encoding) {
    case TextEncoding::Ascii:
      // Without the cast to uint8_t, a signed char such as 0xE9 would turn into a huge code point.
      for (char c : bytes) AppendUtf8(out, char32_t(uint8_t(c)));
      return out;
    case TextEncoding::Utf8:
      // Decoding and writing again leaves valid text as it was and turns damaged bytes into
      // U+FFFD.
      for (size_t pos = 0; pos < bytes.size();) AppendUtf8(out, NextUtf8(bytes, pos));
      return out;
    case TextEncoding::Utf16Le: return DecodeUtf16(bytes, false);
    case TextEncoding::Utf16Be: return DecodeUtf16(bytes, true);
  }
  return out;
}

std::string EncodeText(const std::string& utf8, TextEncoding encoding) {
  std::string out;
  switch (encoding) {
    case TextEncoding::Ascii:
      for (size_t pos = 0; pos < utf8.size();) {
        char32_t c = NextUtf8(utf8, pos);
        // U+00FC fits into one byte as FC; U+20AC becomes "?", and so does damaged input, which
        // arrives as U+FFFD.
        out += c < 0x100 ? char(c) : '?';
      }
      return out;
    // Passed through unchecked, so damaged bytes stay as they are.
    case TextEncoding::Utf8: return utf8;
    case TextEncoding::Utf16Le: return EncodeUtf16(utf8, false);
    case TextEncoding::Utf16Be: return EncodeUtf16(utf8, true);
  }
  return out;
}

bool IsValidUtf8(const std::string& bytes) {
  for (size_t pos = 0; pos < bytes.size();) {
    size_t before = pos;
    // U+FFFD may also stand in the text itself; only when the bytes read are not its own encoding,
    // EF BF BD, was the input damaged.
    if (NextUtf8(bytes, pos) == Replacement &&
        bytes.compare(before, 3, "\xEF\xBF\xBD") != 0) {
      return false;
    }
  }
  return true;
}

std::optional<TextFile> ReadTextFile(const std::string& path) {
  std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  TextFile file;
  size_t bomLength = 0;
  if (std::optional<TextEncoding> bom = DetectBom(*bytes, &bomLength)) {
    file.encoding = *bom;
    file.hasBom = true;
  } else {
    // An empty file counts as valid and is reported as UTF-8.
    file.encoding = IsValidUtf8(*bytes) ? TextEncoding::Utf8 : TextEncoding::Ascii;
  }
  file.text = DecodeText(bytes->substr(bomLength), file.encoding);
  return file;
}

bool WriteTextFile(const std::string& path, const std::string& utf8,
                   TextEncoding encoding, bool withBom) {
  // Ascii has no mark, so withBom adds nothing there.
  std::string bytes = withBom ? BomBytes(encoding) : "";
  return WriteFileBytes(path, bytes + EncodeText(utf8, encoding));
}

}  // namespace pl
