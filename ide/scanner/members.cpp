// Structure members and access paths: member lists of structures and
// interfaces (built-in ones from the compiler, others from the sources,
// following Extends), member declarations taken apart, the backslash path
// before the cursor and the call prototype at its end.
#include <algorithm>

#include "scanner_private.h"

namespace {

constexpr int MaxExtendsDepth = 50;
constexpr const char* AnswerEnd = "OUTPUT\tCOMPLETE";

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

bool IsPathItemKind(int kind) {
  return kind == ItemVariable || kind == ItemArray || kind == ItemList || kind == ItemMap ||
         kind == ItemCall;
}

std::string RemoveChars(std::string_view text, std::string_view chars) {
  std::string out;
  for (char c : text) {
    if (chars.find(c) == std::string_view::npos) out += c;
  }
  return out;
}

void CutBefore(std::string& text, char c) {
  size_t at = text.find(c);
  if (at != std::string::npos) text.resize(at);
}

// Asks the compiler for a built-in type's members; false when it cannot answer.
bool AskCompilerMembers(const ScanWorkspace& workspace, const std::string& name, int kind,
                        std::vector<std::string>& members) {
  NameIndexNode* names = kind == ItemStructure ? StructureNameIndex : InterfaceNameIndex;
  if (!workspace.AskCompiler || !NameIndexLookup(names, name)) return false;
  std::string request = std::string(kind == ItemStructure ? "STRUCTURE" : "INTERFACE") + "\t" +
                        TrimBlanks(name);
  std::vector<std::string> answer;
  if (!workspace.AskCompiler(request, answer)) return false;
  for (auto& line : answer) {
    if (line == AnswerEnd) return true;
    members.push_back(line);
  }
  members.clear();  // the answer broke off: treat the type as unknown here
  return false;
}

// The header item of a type in a module part, looking at "IMPL::" too.
ScanItem* FindTypeHeader(const SourceScanData& scanData, const std::string& name,
                         const std::string& module, int kind) {
  if (ScanItem* header = FindModuleItem(scanData, name, kind, module)) return header;
  if (module.empty()) return nullptr;
  return FindModuleItem(scanData, name, kind, "IMPL::" + module);
}

bool MembersFromClosedFile(const ScanWorkspace& workspace, SourceScanData& scanData,
                           const std::string& name, const std::string& module, int kind,
                           std::vector<std::string>& members, int depth) {
  ScanItem* header = FindTypeHeader(scanData, name, module, kind);
  if (!header) return false;
  std::string base = QualifyTypeName(workspace, scanData, header, header->IndexLine,
                                     FirstLine(header->TypeText));
  if (!base.empty()) GetStructureOrInterfaceMembers(workspace, base, kind, members, depth + 1);
  size_t at = header->TypeText.find('\n');
  while (at != std::string::npos) {
    size_t next = header->TypeText.find('\n', at + 1);
    std::string line = header->TypeText.substr(at + 1, next == std::string::npos ? next : next - at - 1);
    members.push_back(kind == ItemStructure ? QualifyFieldType(workspace, scanData, header, line) : line);
    at = next;
  }
  return true;
}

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

// The fields of the With expression after its base item, in order.
std::vector<std::string> WithExpressionPath(const std::string& lineText, const ScanItem* item,
                                            bool isUtf8) {
  std::vector<std::string> names;
  std::u16string t = ToUtf16(lineText);
  if (item->Position < 0 || item->Position + item->FullLength >= int(t.size())) return names;
  size_t i = size_t(Utf8ByteCountToChars(lineText, 0, isUtf8, item->Position + item->Length));
  auto blanks = [&] { while (i < t.size() && IsBlank16(t[i])) i++; };
  auto ident = [&] { size_t s = i; while (i < t.size() && IsIdent16(t[i])) i++; return Narrow(t, int(s), int(i)); };
  for (;;) {
    blanks();
    if (i < t.size() && t[i] == '.') { i++; blanks(); ident(); blanks(); }
    if (i + 1 < t.size() && t[i] == ':' && t[i + 1] == ':') { i += 2; blanks(); ident(); blanks(); }
    if (i < t.size() && (t[i] == '(' || t[i] == '[')) {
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
        if (c == close && --depth == 0) { i++; break; }
      }
      blanks();
    }
    if (i >= t.size() || t[i] != '\\') break;
    i++;
    blanks();
    std::string name = ident();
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

}  // namespace

bool GetStructureOrInterfaceMembers(const ScanWorkspace& workspace, const std::string& fullName,
                                    int kind, std::vector<std::string>& members, int depth) {
  members.clear();
  if (depth > MaxExtendsDepth || (kind != ItemStructure && kind != ItemInterface) ||
      fullName.empty())
    return false;
  std::string module, name = fullName;
  if (size_t at = fullName.find("::"); at != std::string::npos) {
    module = fullName.substr(0, at);
    name = fullName.substr(at + 2);
  }
  if (module.empty() && AskCompilerMembers(workspace, name, kind, members)) return true;
  ScanSource* active = workspace.ActiveSource;
  if (active && active->ScanData) {
    BuildModuleNameIndex(*active->ScanData, active);
    if (GetMembersFromSource(workspace, *active, name, module, kind, members, depth)) return true;
  }
  bool projectShared = workspace.ProjectItems && active && active->InProject;
  for (ScanSource* source : workspace.SourceList) {
    if (source == active || !source->ScanData) continue;
    if (!workspace.AllFileItems && !(projectShared && source->InProject)) continue;
    if (GetMembersFromSource(workspace, *source, name, module, kind, members, depth)) return true;
  }
  if (!projectShared) return false;
  for (ProjectFileScan* entry : workspace.ProjectFiles) {
    if (entry->Source || !entry->ScanData) continue;
    if (MembersFromClosedFile(workspace, *entry->ScanData, name, module, kind, members, depth))
      return true;
  }
  return false;
}

bool GetStructureMembers(const ScanWorkspace& workspace, const std::string& name,
                         std::vector<std::string>& members) {
  return GetStructureOrInterfaceMembers(workspace, name, ItemStructure, members, 0);
}

bool GetInterfaceMembers(const ScanWorkspace& workspace, const std::string& name,
                         std::vector<std::string>& members) {
  return GetStructureOrInterfaceMembers(workspace, name, ItemInterface, members, 0);
}

bool GetMembersFromSource(const ScanWorkspace& workspace, const ScanSource& source,
                          const std::string& name, const std::string& module, int kind,
                          std::vector<std::string>& members, int depth) {
  if (!source.ScanData || !source.Text) return false;
  SourceScanData& scanData = *source.ScanData;
  ScanItem* header = FindTypeHeader(scanData, name, module, kind);
  if (!header) return false;
  int64_t start = source.Text->LineStartPosition(header->IndexLine) +
                  uint16_t(header->Position) + uint16_t(header->FullLength);
  std::string base = QualifyTypeName(workspace, scanData, header, header->IndexLine,
                                     FirstLine(header->TypeText));
  if (!base.empty()) GetStructureOrInterfaceMembers(workspace, base, kind, members, depth + 1);
  int endKeyword = kind == ItemStructure ? KeywordEndStructure : KeywordEndInterface;
  int line = header->IndexLine;
  ScanItem* item = header;
  while (StepForwardInDocument(scanData, line, item) &&
         !(item->Kind == ItemKeyword && item->Value == endKeyword)) {}
  if (!item) return false;
  int64_t end = source.Text->LineStartPosition(line) + uint16_t(item->Position);
  if (end <= start) return false;
  std::string body = source.Text->BytesBetween(start, end);
  if (body.empty()) return false;
  if (kind == ItemInterface) {
    ParseInterfaceBody(body.data(), body.size(), members);
    return true;
  }
  std::vector<std::string> fields;
  ParseStructureBody(body.data(), body.size(), fields);
  for (auto& field : fields) members.push_back(QualifyFieldType(workspace, scanData, header, field));
  return true;
}

std::string QualifyFieldType(const ScanWorkspace& workspace, SourceScanData& scanData,
                             ScanItem* item, const std::string& field) {
  size_t dot = field.find('.');
  if (dot == std::string::npos) return field;
  size_t typeEnd = field.find('(', dot);
  if (typeEnd == std::string::npos) typeEnd = field.find('[', dot);
  if (typeEnd == std::string::npos) typeEnd = field.find('{', dot);
  if (typeEnd == std::string::npos) typeEnd = field.size();
  std::string type = RemoveChars(std::string_view(field).substr(dot + 1, typeEnd - dot - 1), " \t");
  std::string qualified = QualifyTypeName(workspace, scanData, item, item->IndexLine, type);
  if (qualified.empty()) return field;
  return field.substr(0, dot + 1) + qualified + field.substr(typeEnd);
}

std::string FieldDeclarationName(std::string_view declaration) {
  std::string text(declaration);
  for (char& c : text) {
    if (c == '\t') c = ' ';
  }
  text = TrimBlanks(text);
  for (std::string_view prefix : {"Array ", "List ", "Map "}) {
    if (text.size() >= prefix.size() && SameTextNoCase(std::string_view(text).substr(0, prefix.size()), prefix)) {
      text = text.substr(prefix.size());
      break;
    }
  }
  text = RemoveChars(text, " *");
  for (char c : {'[', '(', '{', '.'}) CutBefore(text, c);
  return text;
}

std::string FieldDeclarationType(std::string_view declaration) {
  std::string text = RemoveChars(declaration, " \t");
  for (char c : {'[', '(', '{'}) CutBefore(text, c);
  size_t first = text.find('.');
  if (first == std::string::npos) return "";
  size_t second = text.find('.', first + 1);
  return text.substr(first + 1, second == std::string::npos ? second : second - first - 1);
}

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
  while (true) {
    leftmost = i;
    i--;
    SkipBlanksLeft(t, i);
    if (i >= 0 && (t[size_t(i)] == ')' || t[size_t(i)] == ']')) {
      SkipBracketLeft(t, i);
      SkipBlanksLeft(t, i);
    }
    if (i < 0 || !(t[size_t(i)] == '$' || IsIdent16(t[size_t(i)]))) break;
    int nameEnd = i + 1;
    if (t[size_t(i)] == '$') i--;
    SkipIdentLeft(t, i, true);
    int nameStart = i + 1;
    SkipBlanksLeft(t, i);
    if (i >= 1 && t[size_t(i)] == ':' && t[size_t(i - 1)] == ':') {
      i -= 2;
      SkipBlanksLeft(t, i);
      SkipIdentLeft(t, i, false);
      SkipBlanksLeft(t, i);
    }
    if (i >= 0 && t[size_t(i)] == '.') {
      i--;
      SkipBlanksLeft(t, i);
      if (i < 0 || !IsIdent16(t[size_t(i)])) break;
      nameEnd = i + 1;
      SkipIdentLeft(t, i, true);
      nameStart = i + 1;
      SkipBlanksLeft(t, i);
    }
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

std::string ResolveStructurePathType(const ScanWorkspace& workspace, const std::string& name,
                                     ScanItem* item, int line,
                                     const std::vector<std::string>& path) {
  if (!item || !IsPathItemKind(item->Kind)) return "";
  int kind = 0;
  std::string type = ResolveVariableType(workspace, item, line, kind);
  if (type.empty() || !IsPathItemKind(kind) || kind == ItemCall) return "";
  std::vector<std::string> members;
  for (const auto& field : path) {
    if (!GetStructureMembers(workspace, type, members)) return "";
    auto member = std::find_if(members.begin(), members.end(), [&](const std::string& m) {
      return !field.empty() && SameTextNoCase(FieldDeclarationName(m), field);
    });
    if (member == members.end()) return "";
    type = FieldDeclarationType(*member);
  }
  if (GetStructureMembers(workspace, type, members)) {
    for (const auto& member : members) {
      if (!SameTextNoCase(FieldDeclarationName(member), name)) continue;
      std::string memberType = FieldDeclarationType(member);
      ScanItem* prototype = FindPrototypeItem(workspace, memberType);
      if (!prototype || prototype->TypeText.empty()) return "";
      size_t at = memberType.find("::");
      return (at == std::string::npos ? memberType : memberType.substr(at + 2)) + prototype->TypeText;
    }
    return "";
  }
  if (!GetInterfaceMembers(workspace, type, members)) return "";
  for (const auto& member : members) {
    std::string bare = RemoveChars(member, " \t");
    CutBefore(bare, '(');
    CutBefore(bare, '.');
    if (!SameTextNoCase(bare, name)) continue;
    size_t open = member.find('(');
    return bare + (open == std::string::npos ? "" : TrimBlanks(member.substr(open)));
  }
  return "";
}
