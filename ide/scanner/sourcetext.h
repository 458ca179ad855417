// Source text as the scanner reads it: the lines of one source in its own
// encoding (UTF-8 or one byte per character). The editor supplies a
// Scintilla-backed SourceText; PlainSourceText holds a string (files, tests).
// Decoded texts are UTF-8; character columns count UTF-16 code units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SourceText {
 public:
  virtual ~SourceText() = default;
  virtual int LineCount() const = 0;
  virtual bool IsUtf8() const = 0;
  // Raw bytes of a line without its line end; "" beyond the text.
  virtual std::string LineBytes(int line) const = 0;
  // Byte position of a line's start; the text's length beyond the last line.
  virtual int64_t LineStartPosition(int line) const = 0;
  // Raw bytes from `start` to `end` (byte positions, end excluded).
  virtual std::string BytesBetween(int64_t start, int64_t end) const = 0;
  // Byte position of the end of a line's content (before its line end).
  virtual int64_t LineEndPosition(int line) const = 0;
  virtual std::string AllBytes() const = 0;

  // Decoded text of a line.
  std::string LineText(int line) const;
  // Whether the statement on `line` goes on in the next line.
  bool IsContinuedLine(int line) const;
  // The whole statement `line` belongs to, decoded, line ends kept;
  // columnOffset receives the characters before the start of `line`.
  std::string LogicalLineText(int line, int* columnOffset) const;
};

// A source held in one string; lines end at CR LF, CR or LF.
class PlainSourceText : public SourceText {
 public:
  explicit PlainSourceText(std::string text, bool isUtf8 = true);
  int LineCount() const override;
  bool IsUtf8() const override { return isUtf8_; }
  std::string LineBytes(int line) const override;
  int64_t LineStartPosition(int line) const override;
  int64_t LineEndPosition(int line) const override;
  std::string BytesBetween(int64_t start, int64_t end) const override;
  std::string AllBytes() const override { return text_; }

 private:
  std::string text_;
  bool isUtf8_;
  std::vector<size_t> lineStarts_;  // byte offset of each line's first byte
};

// The text helpers below are the IDE's one copy: the editor's text access
// uses them too. Whether the code part of a line ends in a continuation mark
// (",", "|", "+", Or, And, XOr outside strings and comments).
bool LineTextContinues(std::string_view lineText);
// Bytes of the source's encoding to UTF-8 and back (one byte per character
// maps to U+0000-U+00FF; characters beyond it become "?").
std::string DecodeSourceBytes(std::string_view bytes, bool isUtf8);
std::string EncodeSourceText(std::string_view utf8, bool isUtf8);
// Characters (UTF-16 code units) of a UTF-8 text.
int CharacterCount(std::string_view utf8);
// Byte offset in a UTF-8 text of character index `chars` (clamped to the end).
size_t CharacterToByteOffset(std::string_view utf8, int chars);
// Byte length in the source's encoding of `count` characters from `start`.
int SubstringByteLength(std::string_view utf8, int start, bool isUtf8, int count);
