// The bytes of a source file and the text the editor holds: byte-order marks, line
// endings, 8-bit and UTF-8 text, the tests that route a file (native, binary), and
// the decision how a file's bytes are loaded and how a text is written back.
// Headless; the opener and the savers of the open sources call it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class ByteOrderMark { None, Utf8, Utf16LE, Utf16BE, Utf32BE };

struct MarkFound {
  ByteOrderMark Mark = ByteOrderMark::None;
  size_t Length = 0;  // bytes of the mark, skipped by the reader
};
MarkFound ReadByteOrderMark(std::string_view bytes);

// 0 when every break is CR LF, 2 when every break is a lone CR, else 1 (LF, mixed,
// an LF CR pair, or no break at all).
int32_t DetectLineEnding(std::string_view text);
// Every break (CR LF, LF CR, lone CR, lone LF) written as 0 CR LF, 1 LF or 2 CR. The
// result is sized from the breaks counted, so no text is too long for it.
std::string ConvertLineEndings(std::string_view text, int32_t mode);

std::string Latin1ToUTF8(std::string_view text);
std::string UTF8ToLatin1(std::string_view text);
// UTF-16 or UTF-32 bytes after their mark as UTF-8; broken units become U+FFFD.
std::string WideTextToUTF8(std::string_view bytes, ByteOrderMark mark);

// More than 10 bytes below 32 other than LF, CR and TAB.
bool IsBinaryBuffer(std::string_view bytes);
// The extensions of the product's own files: mw, mwi, mwf, mwp, in any letter case.
bool HasNativeFileExtension(const std::string& fileName);

// Where a file's bytes go.
enum class LoadRoute {
  Editor,      // a text tab
  FileViewer,  // a binary file, or a foreign file in UTF-16 or UTF-32
  Refused,     // a text with NUL bytes: the editor would cut it at the first one
};

struct DecodedSource {
  LoadRoute Route = LoadRoute::Editor;
  std::string Text;          // with LF breaks, in the source's encoding; settings block included
  int32_t IsUtf8 = 0;        // 1 when the file had a mark
  int32_t NewLineType = 1;   // the file's own line ending
  bool WasWideText = false;  // decoded from UTF-16 or UTF-32: differs from the file, so modified
};
DecodedSource DecodeSourceBytes(std::string_view bytes, bool isNativeFile);

// The bytes a source's text (LF breaks, in its encoding) is saved as: the UTF-8 mark
// when isUtf8, then the text with its own line ending.
std::string EncodeSourceText(std::string_view text, int32_t newLineType, bool isUtf8);

// The include line under the caret: the word at byteColumn (from 0) in lower case and
// the quoted name after it ("IncludeFile "a.mwi"" gives "includefile", "a.mwi"); an
// empty name when no double quote follows the word.
struct IncludeAtCaret {
  std::string Keyword;
  std::string FileName;
};
IncludeAtCaret FindIncludeAtCaret(std::string_view line, size_t byteColumn);
