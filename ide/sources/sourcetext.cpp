// Byte-level text handling of source files: marks, line endings, the two 8-bit
// conversions, wide text, and the load and save forms of a source's text.
#include "sourcetext.h"

#include "platform/system/files.h"
#include "platform/system/textcodec.h"

#include <algorithm>

namespace {

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && bytes.substr(0, prefix.size()) == prefix;
}

// Plain char may be signed, so bytes from 0x80 up would turn negative in the comparisons and
// shifts without this cast.
uint8_t Byte(std::string_view text, size_t at) { return uint8_t(text[at]); }

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The caller guarantees four bytes from at. Each is widened before the shift, since 0x80 << 24
// would not fit a signed int.
uint32_t ReadBigEndian32(std::string_view bytes, size_t at) {
  return uint32_t(Byte(bytes, at)) << 24 | uint32_t(Byte(bytes, at + 1)) << 16 |
         uint32_t(Byte(bytes, at + 2)) << 8 | Byte(bytes, at + 3);
}

// Values above 0x10FFFF and surrogates become U+FFFD, as does a tail of one to three bytes, once
// for the whole tail. Four input bytes give at most four bytes of UTF-8.
std::string Utf32ToUTF8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    uint32_t code = ReadBigEndian32(bytes, at);
    bool isCodePoint = code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    pl::AppendUtf8(out, isCodePoint ? code : 0xFFFD);
  }
  if (bytes.size() % 4) pl::AppendUtf8(out, 0xFFFD);
  return out;
}

const char* const Utf8Mark = "\xEF\xBB\xBF";

}  // namespace

MarkFound ReadByteOrderMark(std::string_view bytes) {
  if (StartsWith(bytes, Utf8Mark)) return {ByteOrderMark::Utf8, 3};
  // The length must be given: the literal begins with a zero byte, so without it the prefix would
  // be empty and match every text.
  if (StartsWith(bytes, std::string_view("\0\0\xFE\xFF", 4))) return {ByteOrderMark::Utf32BE, 4};
  if (StartsWith(bytes, "\xFF\xFE")) return {ByteOrderMark::Utf16LE, 2};
  if (StartsWith(bytes, "\xFE\xFF")) return {ByteOrderMark::Utf16BE, 2};
  return {};
}

// Answers 0 for CR LF, 1 for LF and 2 for CR. Mixed endings and text with no line break give 1:
// "a\r\nb\n" meets 0, then 1, and returns 1, while "a\rb\r" returns 2.
int32_t DetectLineEnding(std::string_view text) {
  int32_t found = -1;
  // Remembers the first kind seen and returns false as soon as another kind turns up.
  auto meet = [&found](int32_t kind) {
    if (found != -1 && found != kind) return false;
    found = kind;
    return true;
  };
  for (size_t i = 0; i < text.size(); i++) {
    char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (text[i] == '\r' && next == '\n') {
      if (!meet(0)) return 1;
      // Steps over the LF of the pair, which would otherwise be counted as a lone LF and make the
      // text look mixed.
      i++;
    } else if (text[i] == '\n' && next == '\r') {
      return 1;
    } else if (text[i] == '\n') {
      if (!meet(1)) return 1;
    } else if (text[i] == '\r') {
      if (!meet(2)) return 1;
    }
  }
  return found == -1 ? 1 : found;
}

// A CR and LF in either order count as one break, two equal characters as two: with mode 0
// "a\n\rb" becomes "a\r\nb", while "\n\n" becomes two CR LF pairs. Modes other than 0 and 2 write
// LF.
std::string ConvertLineEndings(std::string_view text, int32_t mode) {
  std::string_view lineEnd = mode == 0 ? "\r\n" : mode == 2 ? "\r" : "\n";
  size_t breaks = 0;
  // Counts for the reserve below: in mode 0 a lone break grows by one byte, so this is an upper
  // bound that avoids reallocation.
  for (char c : text) breaks += c == '\r' || c == '\n';
  std::string out;
  out.reserve(text.size() + (mode == 0 ? breaks : 0));
  for (size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    char pairEnd = c == '\r' ? '\n' : '\r';
    if (i + 1 < text.size() && text[i + 1] == pairEnd) i++;
    out += lineEnd;
  }
  return out;
}

// Bytes 0x91 and 0x92 become the curly single quotes U+2018 and U+2019. Other bytes from 0x80 up
// become two bytes: E9 gives C3 A9.
std::string Latin1ToUTF8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    uint8_t byte = uint8_t(c);
    if (byte < 0x80) out += c;
    else if (byte == 0x91) out += "\xE2\x80\x98";
    else if (byte == 0x92) out += "\xE2\x80\x99";
    else out += char(0xC0 | (byte >> 6)), out += char(0x80 | (byte & 0x3F));
  }
  return out;
}

// Reverses Latin1ToUTF8: C3 A9 gives (3 << 6) | 0x29 = E9, and the two curly quotes return to 0x91
// and 0x92. A character with no 8-bit form becomes one '?'.
std::string UTF8ToLatin1(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t p = 0, end = text.size();
  // Stops at the first byte that is not a continuation, so a damaged sequence does not swallow the
  // character after it.
  auto skipContinuations = [&](size_t most) {
    for (size_t n = 0; n < most && p < end && IsContinuation(Byte(text, p)); n++) p++;
  };
  while (p < end) {
    uint8_t lead = Byte(text, p);
    if (lead < 0x80) {
      out += char(lead), p++;
    } else if ((lead & 0xE0) == 0xC0 && p + 1 < end) {
      uint8_t next = Byte(text, p + 1);
      if (!IsContinuation(next)) {
        // Only the lead byte is replaced; the next byte starts a character of its own and is read
        // in the next round.
        out += '?', p++;
        continue;
      }
      uint32_t code = ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
      out += code < 0x100 ? char(code) : '?';
      p += 2;
    } else if ((lead & 0xF0) == 0xE0 && p + 2 < end) {
      std::string_view three = text.substr(p, 3);
      if (three == "\xE2\x80\x98" || three == "\xE2\x80\x99") {
        out += three[2] == '\x98' ? '\x91' : '\x92';
        p += 3;
        continue;
      }
      // One '?' stands for the whole character: E2 82 AC gives a single '?', as its two
      // continuations are skipped.
      out += '?', p++;
      skipContinuations(2);
    } else if ((lead & 0xF8) == 0xF0 && p + 3 < end) {
      out += '?', p++;
      skipContinuations(3);
    } else {
      p++;  // a stray continuation, F8..FF, or a sequence cut off by the end
    }
  }
  return out;
}

// Expects the bytes after the mark. Marks that are not wide return them unchanged.
std::string WideTextToUTF8(std::string_view bytes, ByteOrderMark mark) {
  switch (mark) {
    case ByteOrderMark::Utf16LE: return pl::DecodeText(std::string(bytes), pl::TextEncoding::Utf16Le);
    case ByteOrderMark::Utf16BE: return pl::DecodeText(std::string(bytes), pl::TextEncoding::Utf16Be);
    case ByteOrderMark::Utf32BE: return Utf32ToUTF8(bytes);
    default: return std::string(bytes);
  }
}

// Up to ten control bytes are tolerated and the eleventh decides. Zero bytes count; LF, CR, tab
// and bytes from 0x80 up do not.
bool IsBinaryBuffer(std::string_view bytes) {
  int control = 0;
  for (char c : bytes)
    if (uint8_t(c) < 32 && c != '\n' && c != '\r' && c != '\t' && ++control > 10) return true;
  return false;
}

bool HasNativeFileExtension(const std::string& fileName) {
  std::string filePart = pl::GetFilePart(fileName);
  size_t dot = filePart.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension;
  for (char c : filePart.substr(dot + 1)) extension += char(c >= 'a' && c <= 'z' ? c - 32 : c);
  return extension == "MW" || extension == "MWI" || extension == "MWF" || extension == "MWP";
}

DecodedSource DecodeSourceBytes(std::string_view bytes, bool isNativeFile) {
  DecodedSource decoded;
  MarkFound mark = ReadByteOrderMark(bytes);
  std::string_view body = bytes.substr(mark.Length);
  bool isWide = mark.Mark != ByteOrderMark::None && mark.Mark != ByteOrderMark::Utf8;
  // Wide or binary content goes to the viewer unless the file is a native one, which is decoded in
  // any case. Only Route is set then, so the caller must look at it before Text.
  if (!isNativeFile && (isWide || IsBinaryBuffer(body))) {
    decoded.Route = LoadRoute::FileViewer;
    return decoded;
  }
  std::string text = isWide ? WideTextToUTF8(body, mark.Mark) : std::string(body);
  // Tested after decoding, because UTF-16 and UTF-32 hold zero bytes in ordinary letters. It also
  // catches text whose few zero bytes passed IsBinaryBuffer.
  if (text.find('\0') != std::string::npos) {
    decoded.Route = LoadRoute::Refused;
    return decoded;
  }
  // Wide text counts as UTF-8 too, since it has just been converted to it. Text without a mark
  // does not, whatever its bytes are.
  decoded.IsUtf8 = mark.Mark != ByteOrderMark::None;
  decoded.WasWideText = isWide;
  // Must come before the conversion below, which leaves only LF and would make the answer 1 every
  // time.
  decoded.NewLineType = DetectLineEnding(text);
  decoded.Text = ConvertLineEndings(text, 1);
  return decoded;
}

// The saving counterpart of DecodeSourceBytes: restores the file's line endings and puts the mark
// in front for UTF-8, so text must not already carry one.
std::string EncodeSourceText(std::string_view text, int32_t newLineType, bool isUtf8) {
  std::string converted = ConvertLineEndings(text, newLineType);
  return isUtf8 ? Utf8Mark + converted : converted;
}

namespace {

// Bytes from 0x80 up are not part of a word, so a UTF-8 letter outside ASCII ends it.
bool IsIdentifierByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// For IncludeFile "a.mwi" with the caret at 3, the word spans 0 to 11, Keyword becomes
// "includefile" and FileName a.mwi. The keyword is not checked here; any word is returned, and it
// is empty when the caret touches none.
IncludeAtCaret FindIncludeAtCaret(std::string_view line, size_t byteColumn) {
  IncludeAtCaret found;
  // A caret beyond the end of the line is treated as standing at its end.
  size_t start = std::min(byteColumn, line.size()), end = start;
  while (start > 0 && IsIdentifierByte(line[start - 1])) start--;
  while (end < line.size() && IsIdentifierByte(line[end])) end++;
  for (char c : line.substr(start, end - start)) found.Keyword += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  while (end < line.size() && (line[end] == ' ' || line[end] == '\t')) end++;
  // With no quote after the word and its blanks, the result carries the keyword and an empty file
  // name.
  if (end >= line.size() || line[end] != '"') return found;
  size_t close = line.find('"', end + 1);
  // Without a closing quote the rest of the line is taken as the name.
  found.FileName = std::string(line.substr(end + 1, close == std::string_view::npos ? std::string_view::npos : close - end - 1));
  return found;
}
