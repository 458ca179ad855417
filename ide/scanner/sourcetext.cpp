// Source text access shared by every SourceText: line decoding, continued
// lines and whole statements, plus the plain-string implementation and the
// encoding helpers that turn source bytes into UTF-8 and character counts.
#include "sourcetext.h"

#include "scanner.h"

namespace {

// Length in bytes of the UTF-8 sequence that starts with `lead`.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// Skips a string, escaped string or character constant starting at i; returns
// the index after its closing quote, or text.size() when it stays open.
size_t SkipQuoted(std::string_view text, size_t i) {
  bool escaped = text[i] == '~';
  char quote = escaped ? '"' : text[i];
  i += escaped ? 2 : 1;
  while (i < text.size() && text[i] != quote) {
    if (escaped && text[i] == '\\' && i + 1 < text.size()) i++;
    i++;
  }
  return i < text.size() ? i + 1 : text.size();
}

}  // namespace

bool LineTextContinues(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first != std::string_view::npos && text[first] == '!') return false;
  size_t i = 0;
  while (i < text.size() && text[i] != ';' && text[i] != '\r' && text[i] != '\n') {
    char c = text[i];
    bool escaped = c == '~' && i + 1 < text.size() && text[i + 1] == '"';
    if (c == '"' || c == '\'' || escaped)
      i = SkipQuoted(text, i);
    else
      i++;
  }
  std::string code(text.substr(0, i));
  return LineContinuesAt(code.c_str(), code.c_str() + code.size());
}

std::string SourceText::LineText(int line) const {
  return DecodeSourceBytes(LineBytes(line), IsUtf8());
}

bool SourceText::IsContinuedLine(int line) const { return LineTextContinues(LineBytes(line)); }

std::string SourceText::LogicalLineText(int line, int* columnOffset) const {
  int first = line, last = line, lastLine = LineCount() - 1;
  while (first > 0 && IsContinuedLine(first - 1)) first--;
  while (last < lastLine && IsContinuedLine(last)) last++;
  int64_t start = LineStartPosition(first);
  std::string text = DecodeSourceBytes(BytesBetween(start, LineEndPosition(last)), IsUtf8());
  if (columnOffset) {
    *columnOffset =
        CharacterCount(DecodeSourceBytes(BytesBetween(start, LineStartPosition(line)), IsUtf8()));
  }
  return text;
}

PlainSourceText::PlainSourceText(std::string text, bool isUtf8)
    : text_(std::move(text)), isUtf8_(isUtf8) {
  lineStarts_.push_back(0);
  for (size_t i = 0; i < text_.size(); i++) {
    if (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') i++;
    if (text_[i] == '\r' || text_[i] == '\n') lineStarts_.push_back(i + 1);
  }
}

int PlainSourceText::LineCount() const { return int(lineStarts_.size()); }

int64_t PlainSourceText::LineStartPosition(int line) const {
  if (line < 0) return 0;
  if (line >= LineCount()) return int64_t(text_.size());
  return int64_t(lineStarts_[line]);
}

int64_t PlainSourceText::LineEndPosition(int line) const {
  if (line < 0 || line >= LineCount()) return int64_t(text_.size());
  size_t end = line + 1 < LineCount() ? lineStarts_[line + 1] : text_.size();
  while (end > lineStarts_[line] && (text_[end - 1] == '\n' || text_[end - 1] == '\r')) end--;
  return int64_t(end);
}

std::string PlainSourceText::LineBytes(int line) const {
  if (line < 0 || line >= LineCount()) return "";
  int64_t start = LineStartPosition(line);
  return text_.substr(size_t(start), size_t(LineEndPosition(line) - start));
}

std::string PlainSourceText::BytesBetween(int64_t start, int64_t end) const {
  int64_t size = int64_t(text_.size());
  if (start < 0) start = 0;
  if (end > size) end = size;
  if (end <= start) return "";
  return text_.substr(size_t(start), size_t(end - start));
}

std::string DecodeSourceBytes(std::string_view bytes, bool isUtf8) {
  if (isUtf8) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += char(c);
    } else {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string EncodeSourceText(std::string_view utf8, bool isUtf8) {
  if (isUtf8) return std::string(utf8);
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = utf8[i];
    size_t n = SequenceLength(c);
    if (n == 1)
      out += char(c);
    else if (n == 2 && i + 1 < utf8.size() && c <= 0xC3)
      out += char(((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F));
    else
      out += '?';
    i += n;
  }
  return out;
}

int CharacterCount(std::string_view utf8) {
  int count = 0;
  for (size_t i = 0; i < utf8.size();) {
    size_t n = SequenceLength(utf8[i]);
    count += n == 4 ? 2 : 1;  // a character beyond U+FFFF is a surrogate pair
    i += n;
  }
  return count;
}

size_t CharacterToByteOffset(std::string_view utf8, int chars) {
  size_t i = 0;
  while (i < utf8.size() && chars > 0) {
    size_t n = SequenceLength(utf8[i]);
    chars -= n == 4 ? 2 : 1;
    i += n;
  }
  return i < utf8.size() ? i : utf8.size();
}

int SubstringByteLength(std::string_view utf8, int start, bool isUtf8, int count) {
  size_t from = CharacterToByteOffset(utf8, start);
  std::string_view rest = utf8.substr(from);
  size_t to = CharacterToByteOffset(rest, count);
  if (isUtf8) return int(to);
  return CharacterCount(rest.substr(0, to));
}

int Utf8ByteCountToChars(std::string_view text, int startChar, bool isUtf8, int byteCount) {
  if (!isUtf8) return byteCount;
  size_t i = CharacterToByteOffset(text, startChar);
  int chars = 0;
  while (byteCount > 0 && i < text.size()) {
    size_t n = SequenceLength(text[i]);
    byteCount -= int(n);
    chars += n == 4 ? 2 : 1;
    i += n;
  }
  return chars;
}
