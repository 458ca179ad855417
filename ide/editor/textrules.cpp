// Line rules of the dialect shared by indentation, matching, comments and
// auto-complete: strings, escaped strings and character constants are stepped
// over the same way everywhere.
#include "textrules.h"

#include "scanner/scantables.h"

namespace {

// Walks a line from its first byte and steps over quoted parts as a whole, so that a ";" inside
// them is not taken for a comment. LineEndLexState and FindCommentColumn share OpensQuoted and
// SkipQuoted for this and differ in what they report. The word search works outward from a column
// and does not look at quotes. The trimming helpers return views into the caller's text, which
// must outlive them.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsWordChar(char c) { return IsIdentifierChar((unsigned char)c); }

// Steps over a quoted text starting at `i`; false when it runs to the end.
bool SkipQuoted(std::string_view text, size_t& i) {
  char c = text[i];
  if (c == '~') {
    // Skips the "~" and the opening quote together.
    for (i += 2; i < text.size(); i++) {
      if (text[i] == '\\') {
        // The character after a backslash is passed over unseen, so an escaped quote does not
        // close the string.
        if (++i >= text.size()) return false;
      } else if (text[i] == '"') {
        i++;
        return true;
      }
    }
    return false;
  }
  // Without "~" there are no escapes: the next character equal to the opener closes.
  size_t close = text.find(c, i + 1);
  if (close == std::string_view::npos) return false;
  i = close + 1;
  return true;
}

bool OpensQuoted(std::string_view text, size_t i) {
  return text[i] == '"' || text[i] == '\'' || (text[i] == '~' && i + 1 < text.size() && text[i + 1] == '"');
}

}  // namespace

LexState LineEndLexState(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ';') return LexComment;
    if (OpensQuoted(text, i)) {
      // Kept before the call, because SkipQuoted can move `i` even when it fails.
      char opener = text[i];
      if (!SkipQuoted(text, i)) return opener == '\'' ? LexCharacter : LexString;
    } else {
      i++;
    }
  }
  return LexCode;
}

int FindCommentColumn(std::string_view text) {
  bool seenCode = false;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == ';') return int(i);
    // A "!" marks inline code just as the first non-blank character; later in the line it is
    // ordinary text.
    if (c == '!' && !seenCode) return -1;
    if (!IsBlank(c)) seenCode = true;
    if (OpensQuoted(text, i)) {
      if (!SkipQuoted(text, i)) return -1;
    } else {
      i++;
    }
  }
  return -1;
}

bool FindWordBoundaries(std::string_view text, int column, int mode, int& start, int& end) {
  int length = int(text.size());
  start = 0, end = length;
  // Mode 1 looks at the byte before the column and therefore accepts columns at and just past the
  // end.
  if (column < 0 || column >= length + 2 || (mode == 0 && column >= length)) return false;
  bool found = false;
  int p = column;
  // A column right behind a word still finds it, since the search starts one byte earlier.
  if (mode == 1 || p >= length || !IsWordChar(text[size_t(p)])) p--;
  if (p >= length) p = length - 1;
  for (; p >= 0; p--) {
    char c = text[size_t(p)];
    bool wordChar = IsWordChar(c) || (mode == 1 && (c == '#' || c == '*'));
    if (!wordChar) {
      start = p + 1;
      break;
    }
    found = true;
  }
  for (int q = column; q < length; q++) {
    char c = text[size_t(q)];
    if (!IsWordChar(c) && c != '$') {
      end = q;
      break;
    }
    found = true;
  }
  if (!found) return false;
  // A star inside the range is a multiplication: for "a*b" in mode 1 at column 3 the start moves
  // from 0 to 2. A star at the very start is kept as a prefix.
  for (size_t star = text.find('*', size_t(start) + 1); star != std::string_view::npos && int(star) < end;
       star = text.find('*', size_t(start) + 1))
    start = int(star) + 1;
  if (start + 1 < end && text[size_t(start)] == '*' && text[size_t(start) + 1] == '#') start++;
  return end > start;
}

std::string ExtractWordAt(std::string_view text, int column) {
  int start, end;
  if (!FindWordBoundaries(text, column, 0, start, end)) return "";
  return std::string(text.substr(size_t(start), size_t(end - start)));
}

std::string_view LeadingBlanks(std::string_view text) {
  size_t n = 0;
  while (n < text.size() && IsBlank(text[n])) n++;
  return text.substr(0, n);
}

std::string_view TrimLeadingBlanks(std::string_view text) { return text.substr(LeadingBlanks(text).size()); }

std::string_view TrimTrailingBlanks(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && IsBlank(text[n - 1])) n--;
  return text.substr(0, n);
}

int TextDisplayWidth(std::string_view text, int tabLength) {
  // Keeps the modulo below from dividing by zero.
  if (tabLength < 1) tabLength = 1;
  int width = 0;
  for (char c : text) {
    // At width 5 with a tab length of 4 a tab adds 3 and reaches 8.
    if (c == '\t') width += tabLength - width % tabLength;
    else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) width++;
  }
  return width;
}

bool IsBlankCodeLine(std::string_view text) {
  // An inline-code line gives -1 here, so it keeps its text and does not count as blank.
  int comment = FindCommentColumn(text);
  if (comment >= 0) text = text.substr(0, size_t(comment));
  return TrimLeadingBlanks(text).empty();
}
