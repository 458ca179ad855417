// Structure members and access paths: member lists of structures and
// interfaces (built-in ones from the compiler, others from the sources,
// following Extends), member declarations taken apart, the backslash path
// before the cursor and the call prototype at its end.
#include <algorithm>

#include "scanner_private.h"

namespace {

// Collects the members of a structure or interface by name and follows field paths through them. A
// request goes to the compiler's built-in types, the active source, the other open sources and the
// closed project files in turn, and the first that knows the type answers. A base type's members
// come first, through a recursive call with a raised depth. Members stay plain declaration text,
// from which the FieldDeclaration functions take name and type when a path is resolved. Types of a
// source are found through its module name index, which must be valid.
constexpr int MaxExtendsDepth = 50;
constexpr const char* AnswerEnd = "OUTPUT\tCOMPLETE";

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
  // The name tree is asked first, so a name that is not in it costs no request to the compiler.
  NameIndexNode* names = kind == ItemStructure ? StructureNameIndex : InterfaceNameIndex;
  if (!workspace.AskCompiler || !NameIndexLookup(names, name)) return false;
  std::string request =
      std::string(kind == ItemStructure ? "STRUCTURE" : "INTERFACE") + "\t" + TrimBlanks(name);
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
IndexedItem FindTypeHeader(const SourceScanData& scanData, const std::string& name,
                           const std::string& module, int kind) {
  if (IndexedItem header = FindModuleItem(scanData, name, kind, module)) return header;
  // The main code has the empty module name and no implementation part, so there is no second
  // place to look.
  if (module.empty()) return {};
  return FindModuleItem(scanData, name, kind, "IMPL::" + module);
}

// Works without source text: the first line of the header's TypeText names the base and the lines
// after it are the members. "Base\nx.l\ny.l" gives the members of Base, then x.l and y.l.
bool MembersFromClosedFile(const ScanWorkspace& workspace, SourceScanData& scanData,
                           const std::string& name, const std::string& module, int kind,
                           std::vector<std::string>& members, int depth) {
  IndexedItem header = FindTypeHeader(scanData, name, module, kind);
  if (!header) return false;
  std::string base = QualifyTypeName(workspace, scanData, header, header.Line,
                                     FirstLineOf(header->TypeText));
  // This has to come before the first push_back, because the call clears members on entry. Its
  // result is ignored, so an unknown base does not keep the type's own members from being listed.
  if (!base.empty()) GetStructureOrInterfaceMembers(workspace, base, kind, members, depth + 1);
  size_t at = header->TypeText.find('\n');
  // A TypeText without a line break skips the loop; the type still counts as found, with no
  // members of its own.
  while (at != std::string::npos) {
    size_t next = header->TypeText.find('\n', at + 1);
    std::string line =
        header->TypeText.substr(at + 1, next == std::string::npos ? next : next - at - 1);
    members.push_back(kind == ItemStructure ? QualifyFieldType(workspace, scanData, header, header.Line, line)
                                            : line);
    at = next;
  }
  return true;
}

}  // namespace

bool GetStructureOrInterfaceMembers(const ScanWorkspace& workspace, const std::string& fullName,
                                    int kind, std::vector<std::string>& members, int depth) {
  members.clear();
  // The depth limit ends a circular Extends chain, such as two types naming each other as base:
  // the call at depth 51 returns false and the recursion unwinds.
  if (depth > MaxExtendsDepth || (kind != ItemStructure && kind != ItemInterface) ||
      fullName.empty())
    return false;
  std::string module, name = fullName;
  // Splits at the first "::", so "Shapes::Point" becomes module "Shapes" and name "Point". A name
  // with a module skips the compiler below.
  if (size_t at = fullName.find("::"); at != std::string::npos) {
    module = fullName.substr(0, at);
    name = fullName.substr(at + 2);
  }
  if (module.empty() && AskCompilerMembers(workspace, name, kind, members)) return true;
  ScanSource* active = workspace.ActiveSource;
  if (active && active->ScanData) {
    // FindModuleItem finds nothing in a stale index, so it is rebuilt before the look-up; with a
    // valid index this returns at once.
    BuildModuleNameIndex(*active->ScanData, active);
    if (GetMembersFromSource(workspace, *active, name, module, kind, members, depth)) return true;
  }
  bool projectShared = workspace.ProjectItems && active && active->InProject;
  for (ScanSource* source : workspace.SourceList) {
    if (source == active || !source->ScanData) continue;
    // Without AllFileItems, another open source counts only if ProjectItems is on and both it and
    // the active source belong to the project.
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
  IndexedItem header = FindTypeHeader(scanData, name, module, kind);
  if (!header) return false;
  // The body starts behind the header's full length. The casts to uint16_t undo the negative sign
  // that a large column gets in a signed 16-bit field.
  int64_t start = source.Text->LineStartPosition(header.Line) + uint16_t(header->Position) +
                  uint16_t(header->FullLength);
  std::string base = QualifyTypeName(workspace, scanData, header, header.Line,
                                     FirstLineOf(header->TypeText));
  // Inherited members go in first; the call clears the list, so nothing of this type may be in it
  // yet.
  if (!base.empty()) GetStructureOrInterfaceMembers(workspace, base, kind, members, depth + 1);
  int endKeyword = kind == ItemStructure ? KeywordEndStructure : KeywordEndInterface;
  int line = header.Line;
  ScanItem* item = header;
  // Steps to the first end keyword of this kind and moves line along with item. If the document
  // ends first, item becomes null and the type is not reported from this source.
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
  // The fields get a list of their own, so that the inherited ones already in members are not
  // qualified a second time from this header.
  std::vector<std::string> fields;
  ParseStructureBody(body.data(), body.size(), fields);
  for (auto& field : fields)
    members.push_back(QualifyFieldType(workspace, scanData, header, header.Line, field));
  return true;
}

std::string QualifyFieldType(const ScanWorkspace& workspace, SourceScanData& scanData,
                             ScanItem* item, int line, const std::string& field) {
  size_t dot = field.find('.');
  if (dot == std::string::npos) return field;
  // The type runs from the dot to the first bracket, looked for as "(", then "[", then "{". In
  // "pos.Point[4]" that is 4 to 9, and a qualified "shapes::Point" gives "pos.shapes::Point[4]".
  size_t typeEnd = field.find('(', dot);
  if (typeEnd == std::string::npos) typeEnd = field.find('[', dot);
  if (typeEnd == std::string::npos) typeEnd = field.find('{', dot);
  if (typeEnd == std::string::npos) typeEnd = field.size();
  std::string type = RemoveChars(std::string_view(field).substr(dot + 1, typeEnd - dot - 1), " \t");
  std::string qualified = QualifyTypeName(workspace, scanData, item, line, type);
  if (qualified.empty()) return field;
  return field.substr(0, dot + 1) + qualified + field.substr(typeEnd);
}

std::string FieldDeclarationName(std::string_view declaration) {
  std::string text(declaration);
  for (char& c : text) {
    // Tabs become blanks first, because the prefixes below end in a blank and would miss "Array"
    // followed by a tab.
    if (c == '\t') c = ' ';
  }
  text = TrimBlanks(text);
  // The blank in each prefix keeps a field like "ListCount.l" whole. "Array items.Point(3)" loses
  // "Array " here and ends as "items".
  for (std::string_view prefix : {"Array ", "List ", "Map "}) {
    if (text.size() >= prefix.size() &&
        SameTextNoCase(std::string_view(text).substr(0, prefix.size()), prefix)) {
      text = text.substr(prefix.size());
      break;
    }
  }
  text = RemoveChars(text, " *");
  for (char c : {'[', '(', '{', '.'}) CutBefore(text, c);
  return text;
}

std::string FieldDeclarationType(std::string_view declaration) {
  // With blanks gone, "Array items.Point(3)" is "Arrayitems.Point(3)"; the cut at "(" and the part
  // behind the dot give "Point". A declaration without a dot gives an empty type.
  std::string text = RemoveChars(declaration, " \t");
  for (char c : {'[', '(', '{'}) CutBefore(text, c);
  size_t first = text.find('.');
  if (first == std::string::npos) return "";
  size_t second = text.find('.', first + 1);
  return text.substr(first + 1, second == std::string::npos ? second : second - first - 1);
}

std::string ResolveStructurePathType(const ScanWorkspace& workspace, const std::string& name,
                                     ScanItem* item, int line,
                                     const std::vector<std::string>& path) {
  if (!item || !IsPathItemKind(item->Kind)) return "";
  int kind = 0;
  std::string type = ResolveVariableType(workspace, item, line, kind);
  if (type.empty() || !IsPathItemKind(kind) || kind == ItemCall) return "";
  std::vector<std::string> members;
  // Each path field replaces type by the type of that field, so the next round searches one level
  // deeper. A field that is missing, or a type that is not a structure, ends the search with an
  // empty result.
  for (const auto& field : path) {
    if (!GetStructureMembers(workspace, type, members)) return "";
    auto member = std::find_if(members.begin(), members.end(), [&](const std::string& m) {
      return !field.empty() && SameTextNoCase(FieldDeclarationName(m), field);
    });
    if (member == members.end()) return "";
    type = FieldDeclarationType(*member);
  }
  // In a structure, name has to be a field whose type is a prototype; the result is the
  // prototype's name without its module, followed by its TypeText. Interfaces are tried when the
  // type is no known structure.
  if (GetStructureMembers(workspace, type, members)) {
    for (const auto& member : members) {
      if (!SameTextNoCase(FieldDeclarationName(member), name)) continue;
      std::string memberType = FieldDeclarationType(member);
      ScanItem* prototype = FindPrototypeItem(workspace, memberType);
      if (!prototype || prototype->TypeText.empty()) return "";
      size_t at = memberType.find("::");
      return (at == std::string::npos ? memberType : memberType.substr(at + 2)) +
             prototype->TypeText;
    }
    return "";
  }
  if (!GetInterfaceMembers(workspace, type, members)) return "";
  for (const auto& member : members) {
    // For the method "Draw.l(x, y)" the cuts leave "Draw" to compare, and the argument list is
    // taken from the untouched member, giving "Draw(x, y)".
    std::string bare = RemoveChars(member, " \t");
    CutBefore(bare, '(');
    CutBefore(bare, '.');
    if (!SameTextNoCase(bare, name)) continue;
    size_t open = member.find('(');
    return bare + (open == std::string::npos ? "" : TrimBlanks(member.substr(open)));
  }
  return "";
}
