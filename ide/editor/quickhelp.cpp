// Quick help in the status bar: while a call is typed, the prototype of the
// function or procedure with the argument under the cursor in bold; outside a
// call, the help of the name under the cursor. Help comes from the API list, the
// compiler's function list, then the procedures, macros, declarations and imports
// the scanner found in the sources, with members of structured variables and
// variables of prototype types as special cases.
#include <cctype>

#include "callhelp.h"
#include "completion.h"
#include "editor_private.h"
#include "maintoolbar.h"
#include "platform/gui/menus.h"
#include "platform/gui/scintilla.h"
#include "shell.h"
#include "sources/sources.h"
#include "textrules.h"

namespace {

struct {
  int Gadget = -1, Line = -1;
  std::string Name, Text;
} HelpCache;

// The line (from 0) and byte column in the source of byte `position` of a statement starting at `firstLine`.
void PlaceInStatement(const std::string& statement, int firstLine, int position, bool isUtf8, int& line, int& column) {
  std::string_view before = std::string_view(statement).substr(0, size_t(position));
  size_t lineStart = before.rfind('\n');
  line = firstLine + int(std::count(before.begin(), before.end(), '\n'));
  std::string_view inLine = before.substr(lineStart == std::string_view::npos ? 0 : lineStart + 1);
  column = SubstringByteLength(inLine, 0, isUtf8, CharacterCount(inLine));
}

// Resolving a variable's type can walk the whole source; it only matters for
// quick help when some source declares a prototype.
bool AnyPrototypeDeclared(const ScanWorkspace& workspace) {
  auto declares = [](SourceScanData* scan) {
    if (!scan) return false;
    BuildModuleNameIndex(*scan, nullptr);
    for (const auto& [key, module] : scan->Modules)
      if (module.Slots[SlotPrototype]) return true;
    return false;
  };
  for (ScanSource* source : workspace.SourceList)
    if (declares(source->ScanData)) return true;
  for (ProjectFileScan* file : workspace.ProjectFiles)
    if (!file->Source && declares(file->ScanData)) return true;
  return false;
}

// Whether any module of any source defines the name as a callable: finding the
// modules in scope walks back through the source, so a word that names nothing
// (one being typed) is answered without it.
bool IsCallableAnywhere(const ScanWorkspace& workspace, const std::string& name) {
  auto defines = [&name](SourceScanData* scan) {
    if (!scan) return false;
    BuildModuleNameIndex(*scan, nullptr);
    for (const auto& [key, module] : scan->Modules)
      for (int slot : {SlotMacro, SlotProcedure, SlotDeclare, SlotImport})
        if (NameIndexLookup(module.Slots[slot], name)) return true;
    return false;
  };
  for (ScanSource* source : workspace.SourceList)
    if (defines(source->ScanData)) return true;
  for (ProjectFileScan* file : workspace.ProjectFiles)
    if (!file->Source && defines(file->ScanData)) return true;
  return false;
}

// The compiler's functions are listed by their upper-case names; a word under the
// caret comes as it is written.
std::string UpperName(std::string name) {
  for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

std::string CallableText(const ScanItem& item) {
  if (item.Kind == ItemMacro) return item.Name + item.TypeText;
  if (item.TypeText.empty()) return item.Name + "()";
  size_t feed = item.TypeText.find('\n');
  return item.Name + (feed == std::string::npos ? item.TypeText : item.TypeText.substr(feed + 1));
}

std::string CallableHelp(EditorRecord& editor, const ScanWorkspace& workspace, const std::string& name, int line,
                         int byteColumn) {
  if (HelpCache.Gadget == editor.Gadget && HelpCache.Line == line && HelpCache.Name == name) return HelpCache.Text;
  HelpCache.Gadget = editor.Gadget, HelpCache.Line = line, HelpCache.Name = name;
  std::string text;
  if (int api = FindApiFunction(name.c_str(), name.size()); api >= 0) {
    const FunctionListEntry& entry = ApiFunctionTable[size_t(api)];
    text = entry.Name + "_" + (entry.Help.empty() ? "() - " + Language("Misc", "NoQuickHelp") : entry.Help);
  } else if (int known = FindKnownFunction(UpperName(name)); known >= 0) {
    const FunctionListEntry& entry = KnownFunctionTable[size_t(known)];
    text = entry.Name + (entry.Help.empty() ? "()" : entry.Help);
  } else if (!name.empty() && name[0] != '#' && IsCallableAnywhere(workspace, name)) {
    SourceScanData& scan = editor.ScanData;
    BuildModuleNameIndex(scan, &editor.Scan);
    int itemLine = line;
    ScanItem* before = FindItemBeforeColumn(scan, itemLine, byteColumn);
    std::vector<std::string> modules;
    if (before && before->Kind == ItemCall && !before->ModulePrefix().empty()) modules.push_back(before->ModulePrefix());
    else modules = ModulesInScope(scan, itemLine, before);
    ScanItem* found = FindCallableInModules(scan, name, modules);
    const ScanSource* active = workspace.ActiveSource;
    if (!found && active && active->InProject)
      for (ProjectFileScan* file : workspace.ProjectFiles) {
        SourceScanData* other = file->Source ? (file->Source == active ? nullptr : file->Source->ScanData) : file->ScanData;
        if (other && (found = FindCallableInModules(*other, name, modules))) break;
      }
    if (!found)
      for (ScanSource* source : workspace.SourceList)
        if (source != active && !source->InProject && source->ScanData &&
            (found = FindCallableInModules(*source->ScanData, name, modules)))
          break;
    if (found) text = CallableText(*found);
  }
  HelpCache.Text = text;
  return text;
}

// The help of `name` at byte `position` of `statement` (its first line `firstLine`).
std::string HelpText(EditorRecord& editor, const std::string& statement, int firstLine, const std::string& name, int position) {
  bool isUtf8 = editor.Source.IsUtf8 != 0;
  // The scan is used as it stands: rescanning the caret line at every caret move
  // would make the next look-up rebuild the whole module index (the line is
  // rescanned when the caret leaves it).
  int line, column;
  PlaceInStatement(statement, firstLine, position, isUtf8, line, column);
  ScanWorkspace workspace = EditorScanWorkspace();
  if (position > 0) {
    ScanItem* base = nullptr;
    int baseLine = line;
    std::vector<std::string> path;
    std::string lineText = DecodeSourceBytes(editor.Text.LineBytes(line), isUtf8);
    int characters = CharacterCount(DecodeSourceBytes(editor.Text.LineBytes(line).substr(0, size_t(column)), isUtf8));
    if (ParseStructurePathBeforeCursor(workspace, lineText, characters, base, baseLine, path))
      return ResolveStructurePathType(workspace, name, base, baseLine, path);
  }
  ScanItem* item = FindItemAtColumn(editor.ScanData, line, column);
  if (item && item->Kind == ItemVariable && AnyPrototypeDeclared(workspace)) {
    int kind = -1;
    std::string type = ResolveVariableType(workspace, item, line, kind);
    if (!type.empty())
      if (ScanItem* prototype = FindPrototypeItem(workspace, type); prototype && !prototype->TypeText.empty())
        return prototype->Name + prototype->TypeText;
  }
  return CallableHelp(editor, workspace, name, line, column);
}

}  // namespace

void UpdateQuickHelp(EditorRecord& editor) {
  if (IsStatusMessageHeld()) return;  // whatever it found would not be shown
  if (!editor.Source.IsCode) return ShowStatusMessage("", 0);
  int line = editor.Source.CurrentLine - 1, offset = 0;
  std::string statement = editor.Text.LogicalLineText(line, &offset);
  int characters = offset + editor.Source.CharColumn - 1;
  if (characters > CharacterCount(statement)) return;
  int column = int(CharacterToByteOffset(statement, characters));
  int firstLine = line - int(std::count(statement.begin(), statement.begin() + long(CharacterToByteOffset(statement, offset)), '\n'));
  int position = 0, argument = 0;
  std::string name = FindCallAtCursor(statement, column, position, argument);
  if (argument < 0) return ShowStatusMessage("", 0);  // a comment or inline code
  if (name.empty()) {
    int start, end;
    std::string help;
    if (FindWordBoundaries(statement, column, 0, start, end))
      help = HelpText(editor, statement, firstLine, statement.substr(size_t(start), size_t(end - start)), start);
    return ShowStatusMessage(help, 0);
  }
  std::string help = HelpText(editor, statement, firstLine, name, position);
  if (help.find('(') == std::string::npos || help.find(')') == std::string::npos) return ShowStatusMessage(help, 0);
  if (IsStatusMessageHeld()) return;
  pl::StatusBarMarkup(0, 1, QuickHelpMarkup(help, argument));
}
