// Access paths: the backslash path that ends before the cursor, its base
// item, and the fields of an enclosing With expression. Lines are read as
// UTF-16 code units, the unit of the editor's character columns.
#include "scanner_private.h"

namespace {

// Character-indexed view of a line: UTF-16 code units as the columns count.
std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = utf8[i];
    uint32_t code = c;
    size_t n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (n > 1) code = c & (0x3F >> (n - 1));
    for (size_t k = 1; k < n && i + k < utf8.size(); k++) code = (code << 6) | (utf8[i + k] & 0x3F);
    if (code >= 0x10000) {
      code -= 0x10000;
      out += char16_t(0xD800 + (code >> 10));
      out += char16_t(0xDC00 + (code & 0x3FF));
    } else {
      out += char16_t(code);
    }
    i += n;
  }
  return out;
}

// Bytes in the source's encoding of the first `count` units of `text`.
int ByteColumn(const std::u16string& text, int count, bool isUtf8) {
  int bytes = 0;
  for (int i = 0; i < count && i < int(text.size()); i++) {
    char16_t c = text[size_t(i)];
    bytes += !isUtf8 ? 1 : c < 0x80 ? 1 : c < 0x800 ? 2 : (c >= 0xD800 && c < 0xE000) ? 2 : 3;
  }
  return bytes;
}

bool IsIdent16(char16_t c) { return c < 128 && IsIdentifierChar((unsigned char)c); }
bool IsBlank16(char16_t c) { return c == ' ' || c == '\t'; }

// The line with every string literal blanked, character for character.
void BlankStrings(std::u16string& text) {
  for (size_t i = 0; i < text.size(); i++) {
    char16_t c = text[i];
    bool escaped = c == '~' && i + 1 < text.size() && text[i + 1] == '"';
    if (c != '"' && c != '\'' && !escaped) continue;
    char16_t quote = escaped ? u'"' : c;
    size_t j = i + (escaped ? 2 : 1);
    while (j < text.size() && text[j] != quote) {
      if (escaped && text[j] == '\\' && j + 1 < text.size()) text[j++] = ' ';
      text[j++] = ' ';
    }
    size_t end = j < text.size() ? j : text.size() - 1;
    for (size_t k = i; k <= end; k++) text[k] = ' ';
    i = end;
  }
}

void SkipBlanksLeft(const std::u16string& t, int& i) {
  while (i >= 0 && IsBlank16(t[size_t(i)])) i--;
}

void SkipIdentLeft(const std::u16string& t, int& i, bool withStar) {
  while (i >= 0 && (IsIdent16(t[size_t(i)]) || (withStar && t[size_t(i)] == '*'))) i--;
}

// Moves left from a closing bracket to before its opening one.
void SkipBracketLeft(const std::u16string& t, int& i) {
  char16_t close = t[size_t(i)], open = close == ')' ? u'(' : u'[';
  int depth = 0;
  for (; i >= 0; i--) {
    if (t[size_t(i)] == close) depth++;
    if (t[size_t(i)] == open && --depth == 0) break;
  }
  i--;
}

std::string Narrow(const std::u16string& t, int from, int to) {
  std::string out;
  for (int i = from; i < to; i++) out += char(t[size_t(i)]);
  return out;
}

void SkipBlanksRight(const std::u16string& t, size_t& i) {
  while (i < t.size() && IsBlank16(t[i])) i++;
}

std::string ReadIdentRight(const std::u16string& t, size_t& i) {
  size_t start = i;
  while (i < t.size() && IsIdent16(t[i])) i++;
  return Narrow(t, int(start), int(i));
}

// Moves right past a bracket group, stepping over string literals in it.
void SkipBracketRight(const std::u16string& t, size_t& i) {
  char16_t open = t[i], close = open == '(' ? u')' : u']';
  int depth = 0;
  for (; i < t.size(); i++) {
    char16_t c = t[i];
    if (c == '"' || c == '\'' || (c == '~' && i + 1 < t.size() && t[i + 1] == '"')) {
      bool escaped = c == '~';
      char16_t quote = escaped ? u'"' : c;
      for (i += escaped ? 2 : 1; i < t.size() && t[i] != quote; i++) {
        if (escaped && t[i] == '\\') i++;
      }
      continue;
    }
    if (c == open) depth++;
    if (c == close && --depth == 0) {
      i++;
      return;
    }
  }
}

// The fields of the With expression after its base item, in order.
std::vector<std::string> WithExpressionPath(const std::string& lineText, const ScanItem* item,
                                            bool isUtf8) {
  std::vector<std::string> names;
  std::u16string t = ToUtf16(lineText);
  if (item->Position < 0 || item->Position + item->FullLength >= int(t.size())) return names;
  size_t i = size_t(Utf8ByteCountToChars(lineText, 0, isUtf8, item->Position + item->Length));
  for (;;) {
    SkipBlanksRight(t, i);
    if (i < t.size() && t[i] == '.') {
      i++;
      SkipBlanksRight(t, i);
      ReadIdentRight(t, i);
      SkipBlanksRight(t, i);
    }
    if (i + 1 < t.size() && t[i] == ':' && t[i + 1] == ':') {
      i += 2;
      SkipBlanksRight(t, i);
      ReadIdentRight(t, i);
      SkipBlanksRight(t, i);
    }
    if (i < t.size() && (t[i] == '(' || t[i] == '[')) {
      SkipBracketRight(t, i);
      SkipBlanksRight(t, i);
    }
    if (i >= t.size() || t[i] != '\\') break;
    i++;
    SkipBlanksRight(t, i);
    std::string name = ReadIdentRight(t, i);
    if (name.empty()) break;
    names.push_back(name);
  }
  return names;
}

// Finds the With block around a path that starts with a backslash.
ScanItem* FindWithBase(const ScanWorkspace& workspace, SourceScanData& scanData, int& line,
                       int column, std::vector<std::string>& path) {
  ScanItem* item = FindItemBeforeColumn(scanData, line, column);
  for (bool more = item != nullptr; more; more = StepBackInDocument(scanData, line, item)) {
    if (item->Kind == ItemKeyword && item->Value == KeywordWith) break;
    if ((item->Kind == ItemKeyword && item->Value == KeywordEndWith) || item->Kind == ItemMacro)
      return nullptr;
    if (item->Kind == ItemMacroEnd) {
      while (StepBackInDocument(scanData, line, item) && item->Kind != ItemMacro) {}
      if (!item) return nullptr;
    }
  }
  if (!item) return nullptr;
  ScanItem* expression = item->Next;
  while (expression && (expression->Kind == ItemFoldStart || expression->Kind == ItemFoldEnd))
    expression = expression->Next;
  if (!expression || !IsPathItemKind(expression->Kind)) return nullptr;
  const ScanSource* active = workspace.ActiveSource;
  if (active && active->Text) {
    std::vector<std::string> names =
        WithExpressionPath(active->Text->LineText(line), expression, scanData.IsUtf8 != 0);
    path.insert(path.begin(), names.begin(), names.end());
  }
  return expression;
}

// From the backslash at i, reads the name the backslash follows: a bracket
// group, "Module::" and a "Name.Type" are stepped over. False when no name
// stands there; i is left before the name.
bool ReadNameBeforeBackslash(const std::u16string& t, int& i, int& nameStart, int& nameEnd) {
  i--;
  SkipBlanksLeft(t, i);
  if (i >= 0 && (t[size_t(i)] == ')' || t[size_t(i)] == ']')) {
    SkipBracketLeft(t, i);
    SkipBlanksLeft(t, i);
  }
  if (i < 0 || !(t[size_t(i)] == '$' || IsIdent16(t[size_t(i)]))) return false;
  nameEnd = i + 1;
  if (t[size_t(i)] == '$') i--;
  SkipIdentLeft(t, i, true);
  nameStart = i + 1;
  SkipBlanksLeft(t, i);
  if (i >= 1 && t[size_t(i)] == ':' && t[size_t(i - 1)] == ':') {
    i -= 2;
    SkipBlanksLeft(t, i);
    SkipIdentLeft(t, i, false);
    SkipBlanksLeft(t, i);
  }
  if (i < 0 || t[size_t(i)] != '.') return true;
  i--;  // the word read was a type: the name stands before its dot
  SkipBlanksLeft(t, i);
  if (i < 0 || !IsIdent16(t[size_t(i)])) return false;
  nameEnd = i + 1;
  SkipIdentLeft(t, i, true);
  nameStart = i + 1;
  SkipBlanksLeft(t, i);
  return true;
}

}  // namespace

bool ParseStructurePathBeforeCursor(const ScanWorkspace& workspace, const std::string& lineText,
                                    int column, ScanItem*& item, int& line,
                                    std::vector<std::string>& path) {
  path.clear();
  item = nullptr;
  ScanSource* active = workspace.ActiveSource;
  if (!active || !active->ScanData) return false;
  SourceScanData& scanData = *active->ScanData;
  bool isUtf8 = scanData.IsUtf8 != 0;
  std::u16string t = ToUtf16(lineText);
  BlankStrings(t);
  int i = std::min(column, int(t.size())) - 1;
  SkipBlanksLeft(t, i);
  if (i < 0 || t[size_t(i)] != '\\') return false;
  int leftmost = i;
  for (;;) {
    leftmost = i;
    int nameStart = 0, nameEnd = 0;
    if (!ReadNameBeforeBackslash(t, i, nameStart, nameEnd)) break;
    if (i >= 0 && t[size_t(i)] == '\\') {
      path.insert(path.begin(), Narrow(t, nameStart, nameEnd));
      continue;
    }
    ScanItem* base = FindItemAtColumn(scanData, line, ByteColumn(t, nameStart, isUtf8));
    if (base && IsPathItemKind(base->Kind)) item = base;
    break;
  }
  if (!item) item = FindWithBase(workspace, scanData, line, ByteColumn(t, leftmost, isUtf8), path);
  return item != nullptr;
}
