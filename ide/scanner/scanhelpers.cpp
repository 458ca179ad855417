// Cursor helpers of the line scanner: names, module prefixes, type suffixes,
// bracket groups across continued lines, strings, continuation marks and the
// compact form of parameter lists. They read raw NUL-terminated source bytes.
#include <cctype>

#include "scanner_private.h"

namespace {

// The canonical spelling of Array, List and Map, or null for other words.
const char* CollectionWord(std::string_view word) {
  // The returned pointer is to a string literal, so it stays valid after the call.
  for (const char* name : {"Array", "List", "Map"}) {
    if (SameTextNoCase(word, name)) return name;
  }
  return nullptr;
}

// Copies a string, escaped string or character constant unchanged.
size_t CopyQuoted(std::string_view text, size_t i, std::string& out) {
  // The caller has checked that a quote follows the ~, so i can step over both characters at once.
  bool escaped = text[i] == '~';
  char quote = escaped ? '"' : text[i];
  size_t start = i;
  i += escaped ? 2 : 1;
  while (i < text.size() && text[i] != quote) {
    // Only ~"..." strings have escapes: in ~"a\"b" the inner quote does not end the string, while
    // in a plain string the backslash is an ordinary character.
    if (escaped && text[i] == '\\' && i + 1 < text.size()) i++;
    i++;
  }
  // An unterminated string runs to the end of text, and the returned index is then text.size().
  if (i < text.size()) i++;
  out.append(text.substr(start, i - start));
  return i;
}

}  // namespace

bool SameTextNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::string UpperText(std::string_view text) {
  std::string out(text);
  // The cast matters for bytes above 127: toupper is undefined for negative values other than EOF.
  for (char& c : out) c = char(std::toupper((unsigned char)c));
  return out;
}

std::string LowerText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(LowerAscii(c));
  return out;
}

std::string TrimBlanks(std::string_view text) {
  // Only spaces and tabs count as blanks here; line ends stay.
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

bool NameStartsAt(const char* cursor) {
  // A * counts only when an identifier character follows directly. Reading cursor[1] stays within
  // the text, as cursor[0] is then not the NUL.
  return IsIdentifierChar(cursor[0]) || (cursor[0] == '*' && IsIdentifierChar(cursor[1]));
}

void SkipIdentifierChars(const char*& cursor) {
  while (IsIdentifierChar(*cursor)) cursor++;
}

std::string_view ReadIdentifier(const char*& cursor) {
  if (!NameStartsAt(cursor)) return {};
  const char* start = cursor;
  // The first character is passed on its own because it may be a *, at which SkipIdentifierChars
  // would stop.
  cursor++;
  SkipIdentifierChars(cursor);
  // A trailing $ belongs to the name; ReadTypeSuffix later looks for it at the end of its before
  // argument.
  if (*cursor == '$') cursor++;
  return std::string_view(start, size_t(cursor - start));
}

// Moves the cursor only when "::" really follows, so callers can try it on any name. For "Geo ::
// Point" it returns "Geo" and leaves the cursor on the P.
std::string_view ReadModulePrefix(const char*& cursor) {
  if (!IsIdentifierChar(*cursor)) return {};
  const char* end = cursor;
  SkipIdentifierChars(end);
  const char* after = end;
  SkipBlanks(after);
  if (after[0] != ':' || after[1] != ':') return {};
  std::string_view module(cursor, size_t(end - cursor));
  cursor = after + 2;
  SkipBlanks(cursor);
  return module;
}

bool SkipQuotedText(const char*& cursor) {
  bool escaped = cursor[0] == '~';
  char quote = escaped ? '"' : cursor[0];
  cursor += escaped ? 2 : 1;
  // A string cannot cross a line end. On failure the cursor stays at the line end or NUL that
  // stopped it.
  while (*cursor && !IsLineEndChar(*cursor) && *cursor != quote) {
    // An escape must not swallow a line end, or the caller would miss the line change.
    if (escaped && *cursor == '\\' && cursor[1] && !IsLineEndChar(cursor[1])) cursor++;
    cursor++;
  }
  if (*cursor != quote) return false;
  cursor++;
  return true;
}

void PassLineEnd(ScanState& state, const char*& cursor) {
  if (cursor[0] == '\r' && cursor[1] == '\n')
    cursor += 2;
  else if (IsLineEndChar(*cursor))
    cursor++;
  else
    return;
  // Number and start change together: LineContinuesAt uses the start as the limit of its backward
  // walk.
  state.ScanLineNumber++;
  state.ScanLineStart = cursor;
}

bool SkipBracketed(ScanState& state, const char*& cursor, char open, char close) {
  // No opening bracket is a success with nothing skipped; false is kept for groups that do not
  // close.
  if (*cursor != open) return true;
  int depth = 1;
  cursor++;
  for (;;) {
    char c = *cursor;
    if (c == 0) return false;
    if (IsLineEndChar(c) || c == ';') {
      // A group may span lines only if the code before the comment or line end asks for
      // continuation, such as a trailing comma. Otherwise it counts as unclosed.
      if (!LineContinuesAt(state.ScanLineStart, cursor)) return false;
      if (c == ';')
        ScanComment(state, cursor);
      else
        PassLineEnd(state, cursor);
      continue;
    }
    // Strings are skipped whole, so brackets inside them do not change the depth.
    if (c == '"' || c == '\'' || (c == '~' && cursor[1] == '"')) {
      if (!SkipQuotedText(cursor)) return false;
      continue;
    }
    // Only the bracket that brings depth to 0 ends the group: in (a(b)c) the depth goes 1, 2, 1,
    // 0. Other closing brackets fall through to the step below.
    if (c == close && --depth == 0) {
      cursor++;
      return true;
    }
    if (c == open) depth++;
    cursor++;
  }
}

// Passes the suffix without building its text. It accepts .type or .module::type, with blanks
// between the parts, then an optional {...} group.
void SkipTypeSuffix(ScanState& state, const char*& cursor) {
  SkipBlanks(cursor);
  if (*cursor == '.') {
    cursor++;
    SkipBlanks(cursor);
    SkipIdentifierChars(cursor);
    SkipBlanks(cursor);
    if (cursor[0] == ':' && cursor[1] == ':') {
      cursor += 2;
      SkipBlanks(cursor);
      SkipIdentifierChars(cursor);
      SkipBlanks(cursor);
    }
  }
  if (*cursor == '{') SkipBracketed(state, cursor, '{', '}');
}

// Reads a "{...}" group that closes, in compact form; "" otherwise.
static std::string ReadBracedLength(ScanState& state, const char*& cursor, bool& closed) {
  const char* start = cursor;
  closed = SkipBracketed(state, cursor, '{', '}');
  if (!closed) return "";
  // The span can cover several lines; compacting removes their blanks, line ends and comments.
  return CompactCodeText(std::string_view(start, size_t(cursor - start)));
}

std::string ReadTypeSuffix(ScanState& state, const char*& cursor, std::string_view before) {
  SkipBlanks(cursor);
  bool closed = false;
  // A name ending in $ gives type "s" without a dot: before "Name$" followed by {10} yields
  // "s{10}". If the group does not close, the result is empty.
  if (!before.empty() && before.back() == '$') {
    if (*cursor != '{') return "s";
    std::string length = ReadBracedLength(state, cursor, closed);
    return closed ? "s" + length : "";
  }
  if (*cursor != '.') return "";
  cursor++;
  SkipBlanks(cursor);
  const char* start = cursor;
  SkipIdentifierChars(cursor);
  std::string type = LowerText(std::string_view(start, size_t(cursor - start)));
  if (type.empty()) return "";
  SkipBlanks(cursor);
  // A length and a module are alternatives here: .S{10} gives "s{10}" and .Geo::Point gives
  // "geo::point". An unclosed group leaves the plain type without its length.
  if (*cursor == '{') {
    std::string length = ReadBracedLength(state, cursor, closed);
    if (closed) type += length;
  } else if (cursor[0] == ':' && cursor[1] == ':') {
    cursor += 2;
    SkipBlanks(cursor);
    start = cursor;
    SkipIdentifierChars(cursor);
    if (cursor > start) type += "::" + LowerText(std::string_view(start, size_t(cursor - start)));
  }
  return type;
}

std::string ReadParenthesizedText(ScanState& state, const char*& cursor) {
  SkipBlanks(cursor);
  if (*cursor != '(') return "";
  const char* start = cursor;
  bool closed = SkipBracketed(state, cursor, '(', ')');
  if (!closed || cursor == start || cursor[-1] != ')') return "";
  // Compacting works on the raw source bytes, so decoding comes last.
  return DecodeSourceBytes(CompactCodeText(std::string_view(start, size_t(cursor - start))),
                           state.ScanIsUtf8);
}

void SaveScanPosition(ScanState& state) {
  // Saves nest, and each needs its own restore. Only the line number and line start are kept; the
  // caller holds on to its own cursor.
  state.ScanPositionStack.emplace_back(state.ScanLineNumber, state.ScanLineStart);
  state.ScanLookAhead = 1;
}

void RestoreScanPosition(ScanState& state) {
  if (state.ScanPositionStack.empty()) return;
  state.ScanLineNumber = state.ScanPositionStack.back().first;
  state.ScanLineStart = state.ScanPositionStack.back().second;
  state.ScanPositionStack.pop_back();
  // Look-ahead ends with the outermost restore: after two saves and one restore the flag is still
  // 1.
  if (state.ScanPositionStack.empty()) state.ScanLookAhead = 0;
}

// Judges only the text between lineStart and position, so a caller can stop it in front of a
// comment.
bool LineContinuesAt(const char* lineStart, const char* position) {
  const char* p = position;
  while (p > lineStart && IsBlankChar(p[-1])) p--;
  if (p == lineStart) return false;
  char last = p[-1];
  if (last == ',' || last == '|' || last == '+') return true;
  if (!IsIdentifierChar(last)) return false;
  // Takes the whole last word, so "a Or" continues the line but "floor" does not.
  const char* wordEnd = p;
  while (p > lineStart && IsIdentifierChar(p[-1])) p--;
  std::string_view word(p, size_t(wordEnd - p));
  return SameTextNoCase(word, "or") || SameTextNoCase(word, "and") || SameTextNoCase(word, "xor");
}

// Blanks outside strings go, and each comma gets one blank after it: "( list  a.s() ,b )" becomes
// "(List a.s(), b)".
std::string CompactCodeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    // Tested before everything else so that blanks, commas and semicolons inside strings survive
    // unchanged.
    if (c == '"' || c == '\'' || (c == '~' && i + 1 < text.size() && text[i + 1] == '"')) {
      i = CopyQuoted(text, i, out);
    } else if (c == ';') {
      while (i < text.size() && !IsLineEndChar(text[i])) i++;
      while (i < text.size() && IsLineEndChar(text[i])) i++;
    } else if (IsBlankChar(c) || IsLineEndChar(c)) {
      i++;
    } else if (c == ',') {
      out += ", ";
      i++;
    } else if (IsIdentifierChar(c) && (i == 0 || !IsIdentifierChar(text[i - 1]))) {
      size_t end = i;
      while (end < text.size() && IsIdentifierChar(text[end])) end++;
      std::string_view word = text.substr(i, end - i);
      const char* collection = CollectionWord(word);
      bool blankAfter = end < text.size() && IsBlankChar(text[end]);
      out += collection ? collection : word;
      // Without this blank the collection word would run into the name after it, as in "Lista".
      if (collection && blankAfter) out += ' ';
      i = end;
    } else {
      out += c;
      i++;
    }
  }
  return out;
}
