// Candidate collection for auto-complete, in a fixed order that decides which
// spelling wins for names differing only in letter case: constants, built-in
// lists, the scanned items of the modules in scope, a procedure's locals, the
// project's files, the other open sources.
#include "completion.h"

#include <algorithm>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsName(char c) { return IsIdentifierChar((unsigned char)c); }

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = char(LowerAscii((unsigned char)c));
  return lower;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = char(std::toupper((unsigned char)c));
  return upper;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == Lower(prefix);
}

std::string WithoutBlanks(std::string_view text) {
  std::string result;
  for (char c : text)
    if (!IsBlank(c)) result += c;
  return result;
}

ModuleNameIndex* ModuleOf(const SourceScanData& scan, std::string_view key) {
  auto found = scan.Modules.find(Upper(key));
  return found == scan.Modules.end() ? nullptr : const_cast<ModuleNameIndex*>(&found->second);
}

// The item's name, with the suffix of its kind when brackets are asked for.
std::string CompletionItemWord(const ScanItem& item, const CompletionOptions& options) {
  std::string word = item.Name;
  if (!options.AddBrackets) return word;
  std::string parameters = WithoutBlanks(item.TypeText);
  switch (item.Kind) {
    case ItemProcedure:
    case ItemDeclare: return word + (parameters == "()" ? "()" : "(");
    case ItemArray:
    case ItemMap:
    case ItemCall: return word + "(";
    case ItemList: return word + "()";
    case ItemMacro: return parameters == "()" ? word + "()" : item.TypeText.find('(') != std::string::npos ? word + "(" : word;
    case ItemDeclareModule: return word + "::";
    default: return word;
  }
}

class Collector {
 public:
  Collector(CompletionIndex& index, const ScanWorkspace& workspace, const CompletionOptions& options,
            const std::string& prefix, const std::vector<std::string>& scope, ScanItem* exclude)
      : index_(index), workspace_(workspace), options_(options), prefix_(Lower(prefix)), scope_(scope), exclude_(exclude) {}

  void ModuleNames(SourceScanData& scan, bool moduleMode) {
    if (!scan.IndexValid) return;
    std::vector<int64_t> values;
    for (int slot = 0; slot < ModuleSlotCount; slot++) {
      if (!options_.Classes[size_t(slot)] || slot == SlotConstant) continue;
      if (slot == SlotModule) {
        if (!moduleMode && scan.MainModule) Add(scan.MainModule->Slots[slot], values);
        continue;
      }
      for (const std::string& key : scope_)
        if (ModuleNameIndex* module = ModuleOf(scan, key)) Add(module->Slots[slot], values);
    }
  }

  void Constants(const SourceScanData& scan, bool skipKnown) {
    AddModuleConstantsToCompletion(scan, scope_, prefix_, exclude_, skipKnown,
                                   [this](const std::string& word) { index_.Add(word); });
  }

  // The project's files and, with AllFileItems, the other open sources.
  template <typename Visit>
  void OtherSources(Visit visit) {
    const ScanSource* active = workspace_.ActiveSource;
    bool inProject = workspace_.ProjectItems && active && active->InProject;
    if (inProject)
      for (ProjectFileScan* file : workspace_.ProjectFiles) {
        SourceScanData* scan = file->Source ? (file->Source == active ? nullptr : file->Source->ScanData) : file->ScanData;
        if (scan) visit(*scan);
      }
    if (workspace_.AllFileItems)
      for (ScanSource* source : workspace_.SourceList)
        if (source != active && source->ScanData && !(workspace_.ProjectItems && source->InProject)) visit(*source->ScanData);
  }

  void Item(const ScanItem& item) { index_.Add(CompletionItemWord(item, options_)); }

 private:
  void Add(NameIndexNode* root, std::vector<int64_t>& values) {
    if (prefix_.empty()) NameIndexToList(root, values);
    else NameIndexPrefixToList(root, prefix_, values);
    for (int64_t value : values) {
      ScanItem* item = ModuleIndexEntry(value);
      if (item != exclude_) Item(*item);
    }
  }

  CompletionIndex& index_;
  const ScanWorkspace& workspace_;
  const CompletionOptions& options_;
  std::string prefix_;
  const std::vector<std::string>& scope_;
  ScanItem* exclude_;
};

// The variables, arrays, lists and maps of the procedure around the caret.
void AddLocals(Collector& collector, const SourceScanData& scan, const CompletionOptions& options, ScanItem* exclude,
               CompletionCaret caret) {
  int line = caret.Line;
  ScanItem* item = exclude ? exclude : FindItemBeforeColumn(scan, line, caret.ByteColumn);
  if (exclude && !StepBackInDocument(scan, line, item)) return;
  if (!FindEnclosingProcedure(scan, line, item)) return;
  auto skipTo = [&](auto isEnd) {
    while (StepForwardInDocument(scan, line, item))
      if (isEnd(*item)) return true;
    return false;
  };
  while (StepForwardInDocument(scan, line, item)) {
    int kind = item->Kind;
    if (kind == ItemProcedureEnd) return;
    if (kind == ItemMacro) {
      if (!skipTo([](const ScanItem& i) { return i.Kind == ItemMacroEnd; })) return;
    } else if (kind == ItemKeyword && (item->Value == KeywordStructure || item->Value == KeywordInterface || item->Value == KeywordImport)) {
      int end = item->Value == KeywordStructure ? KeywordEndStructure : item->Value == KeywordInterface ? KeywordEndInterface : KeywordEndImport;
      if (!skipTo([end](const ScanItem& i) { return i.Kind == ItemKeyword && i.Value == end; })) return;
    } else if (kind >= ItemVariable && kind <= ItemMap && item != exclude && options.Classes[size_t(kind)] &&
               item->Value != ScopeGlobal && item->Value != 2) {
      collector.Item(*item);
    }
  }
}

// Table entries whose names begin with the prefix.
void AddTableWords(CompletionIndex& index, NameIndexNode* tree, const std::string& prefix,
                   const std::function<std::string(int64_t)>& word) {
  std::vector<int64_t> values;
  NameIndexPrefixToList(tree, Lower(prefix), values);
  for (int64_t value : values) index.Add(word(value));
}

std::string FieldDeclarationKind(std::string_view declaration) {
  std::string text(declaration);
  std::replace(text.begin(), text.end(), '\t', ' ');
  size_t first = text.find_first_not_of(' ');
  text = first == std::string::npos ? "" : text.substr(first);
  for (const char* kind : {"Array", "List", "Map"})
    if (StartsWithNoCase(text, std::string(kind) + " ")) return kind;
  return "";
}

std::string StripToBareName(std::string_view text) {
  std::string name = WithoutBlanks(text);
  name = name.substr(0, name.find('('));
  return name.substr(0, name.find('.'));
}

bool IsStructureOrInterface(const ScanWorkspace& workspace, const std::string& type) {
  std::vector<std::string> members;
  return !type.empty() && (GetStructureMembers(workspace, type, members) || GetInterfaceMembers(workspace, type, members));
}

}  // namespace

void CompletionIndex::Clear() {
  NameIndexFree(root_);
  words_.clear();
}

void CompletionIndex::Add(const std::string& word) {
  if (NameIndexInsert(root_, word, int64_t(words_.size()) + 1)) words_.push_back(word);
}

std::vector<std::string> CompletionIndex::Matching(std::string_view prefix) const {
  std::vector<int64_t> values;
  if (prefix.empty()) NameIndexToList(root_, values);
  else NameIndexPrefixToList(root_, Lower(prefix), values);
  std::vector<std::string> words;
  for (int64_t value : values) words.push_back(words_[size_t(value - 1)]);
  return words;
}

void CollectCompletionWords(CompletionIndex& index, const ScanWorkspace& workspace, const CompletionOptions& given,
                            const std::string& prefix, const std::string& module, const std::string& callName,
                            int argumentIndex, CompletionCaret caret) {
  ScanSource* active = workspace.ActiveSource;
  if (!active || !active->ScanData) return;
  SourceScanData& scan = *active->ScanData;
  CompletionOptions options = given;
  options.Classes[SlotDeclare] = options.Classes[SlotProcedure];
  bool moduleMode = !module.empty();
  ScanItem* exclude = FindItemAtColumn(scan, caret.Line, caret.ByteColumn - 1);
  std::vector<std::string> scope;
  if (moduleMode) {
    scope.push_back(module);
  } else {
    int line = caret.Line;
    ScanItem* at = exclude ? exclude : FindItemBeforeColumn(scan, line, caret.ByteColumn);
    scope = ModulesInScope(scan, line, at);
  }
  BuildModuleNameIndex(scan, active);
  Collector collector(index, workspace, options, prefix, scope, exclude);

  if (prefix.empty() || prefix[0] == '#') {
    const ArgumentConstantEntry* entry = nullptr;
    if (!callName.empty()) {
      auto found = ArgumentConstantMap.find(Lower(callName) + "," + std::to_string(argumentIndex));
      if (found != ArgumentConstantMap.end()) entry = &found->second;
      size_t compared = std::min<size_t>(prefix.size(), 4);
      if (entry && entry->AllLibraryConstants && Lower(prefix.substr(0, compared)) != Lower(std::string("#TQ_").substr(0, compared)))
        entry = nullptr;
    }
    if (options.Constants && !moduleMode) {
      const std::vector<std::string>& names = entry ? entry->Constants : ConstantNames;
      for (const std::string& name : names)
        if (StartsWithNoCase(name, prefix)) index.Add(name);
    }
    if (options.Classes[SlotConstant]) {
      collector.Constants(scan, entry != nullptr);
      collector.OtherSources([&](SourceScanData& other) {
        BuildModuleNameIndex(other, nullptr);
        collector.Constants(other, entry != nullptr);
      });
    }
  }
  if (!prefix.empty() && prefix[0] == '#') return;
  if (!moduleMode) {
    if (options.Keywords)
      AddTableWords(index, KeywordNameIndex, prefix, [&](int64_t k) {
        return std::string(KeywordTable[k].Spelling) + (options.AddSpaces ? KeywordTable[k].CompletionSuffix : "");
      });
    if (options.AsmKeywords)
      AddTableWords(index, AsmKeywordNameIndex, prefix, [](int64_t k) { return AsmKeywordTable[size_t(k)]; });
    if (options.Functions)
      for (const FunctionListEntry& function : KnownFunctionTable)
        if (StartsWithNoCase(function.Name, prefix))
          index.Add(function.Name + (options.AddBrackets ? (function.Help.rfind("()", 0) == 0 ? "()" : "(") : ""));
    if (options.ApiFunctions)
      for (const FunctionListEntry& function : ApiFunctionTable)
        if (StartsWithNoCase(function.Name, prefix)) index.Add(function.Name + (options.AddBrackets ? "_(" : "_"));
    if (options.Structures)
      for (const std::string& name : StructureNames)
        if (StartsWithNoCase(name, prefix)) index.Add(name);
    if (options.Interfaces)
      for (const std::string& name : InterfaceNames)
        if (StartsWithNoCase(name, prefix)) index.Add(name);
  }
  collector.ModuleNames(scan, moduleMode);
  if (!moduleMode && (options.Classes[0] || options.Classes[1] || options.Classes[2] || options.Classes[3]))
    AddLocals(collector, scan, options, exclude, caret);
  collector.OtherSources([&](SourceScanData& other) { collector.ModuleNames(other, moduleMode); });
}

std::string CollectStructureMembers(CompletionIndex& index, const ScanWorkspace& workspace,
                                    const CompletionOptions& options, std::string typeName, ScanItem* item, int line,
                                    const std::vector<std::string>& path) {
  bool plain = !typeName.empty();
  if (!plain && item && ((item->Kind >= ItemVariable && item->Kind <= ItemMap) || item->Kind == ItemCall)) {
    int kind = -1;
    std::string resolved = ResolveVariableType(workspace, item, line, kind);
    if (kind >= ItemVariable && kind <= ItemMap) typeName = resolved;
  }
  std::vector<std::string> steps = path;
  steps.push_back("");
  for (const std::string& step : steps) {
    index.Clear();
    std::vector<std::string> members;
    if (GetStructureMembers(workspace, typeName, members)) {
      bool matched = false;
      for (const std::string& declaration : members) {
        std::string name = FieldDeclarationName(declaration), fieldType = FieldDeclarationType(declaration);
        std::string lower = Lower(name);
        if (lower == "compilerif" || lower == "compilerelseif" || lower == "structureunion" || lower == "endstructureunion")
          continue;
        if (!step.empty()) {
          if (Lower(step) == lower) {
            typeName = fieldType;
            matched = true;
            break;
          }
          continue;
        }
        if (!options.AddBrackets || plain) {
          index.Add(name);
          continue;
        }
        std::string kind = FieldDeclarationKind(declaration);
        std::string suffix = kind == "Array" || kind == "Map" ? "(" : kind == "List" ? "()"
                             : declaration.find('[') != std::string::npos ? "[" : "";
        if (!suffix.empty()) {
          index.Add(name + suffix);
        } else if (ScanItem* prototype = FindPrototypeItem(workspace, fieldType); prototype && !prototype->TypeText.empty()) {
          index.Add(name + (WithoutBlanks(prototype->TypeText) == "()" ? "()" : "("));
        } else {
          index.Add(IsStructureOrInterface(workspace, fieldType) ? name + "\\" : name);
        }
      }
      if (!step.empty() && !matched) {
        index.Clear();
        return typeName;
      }
      if (step.empty()) return typeName;
    } else if (GetInterfaceMembers(workspace, typeName, members)) {
      if (!step.empty()) {
        index.Clear();
        return typeName;
      }
      for (const std::string& method : members) {
        std::string name = StripToBareName(method);
        size_t open = method.find('(');
        std::string parameters = open == std::string::npos ? "" : WithoutBlanks(method.substr(open));
        index.Add(options.AddBrackets ? name + (plain || parameters == "()" ? "()" : "(") : name);
      }
      return typeName;
    } else {
      return typeName;
    }
  }
  return typeName;
}

std::string ModulePrefixBeforeColumn(std::string_view text, int column) {
  if (column <= 1 || column > int(text.size())) return "";
  int p = column - 1;
  while (p >= 0 && IsBlank(text[size_t(p)])) p--;
  if (p < 1 || text[size_t(p)] != ':' || text[size_t(p - 1)] != ':') return "";
  p -= 2;
  while (p >= 0 && IsBlank(text[size_t(p)])) p--;
  int end = p + 1;
  while (p >= 0 && IsName(text[size_t(p)])) p--;
  return std::string(text.substr(size_t(p + 1), size_t(end - p - 1)));
}

std::string TypeOperatorTypeBeforeColumn(std::string_view text, int column) {
  int p = std::min(column, int(text.size()) - 1);
  while (p >= 0 && IsBlank(text[size_t(p)])) p--;
  if (p < 0 || text[size_t(p)] != '\\') return "";
  p--;
  while (p >= 0 && IsBlank(text[size_t(p)])) p--;
  int end = p + 1;
  while (p >= 0 && IsName(text[size_t(p)])) p--;
  std::string type(text.substr(size_t(p + 1), size_t(end - p - 1)));
  if (type.empty() || p < 0) return "";
  while (p >= 0 && IsBlank(text[size_t(p)])) p--;
  if (p >= 1 && text[size_t(p)] == ':' && text[size_t(p - 1)] == ':') {
    p -= 2;
    while (p >= 0 && IsBlank(text[size_t(p)])) p--;
    int moduleEnd = p + 1;
    while (p >= 0 && IsName(text[size_t(p)])) p--;
    type = std::string(text.substr(size_t(p + 1), size_t(moduleEnd - p - 1))) + "::" + type;
    while (p >= 0 && IsBlank(text[size_t(p)])) p--;
  }
  if (p < 0 || text[size_t(p)] != '(') return "";
  p--;
  while (p >= 0 && IsBlank(text[size_t(p)])) p--;
  int wordEnd = p + 1;
  while (p >= 0 && IsName(text[size_t(p)])) p--;
  std::string word = Lower(text.substr(size_t(p + 1), size_t(wordEnd - p - 1)));
  return word == "offsetof" || word == "sizeof" || word == "typeof" ? type : "";
}

std::string FindCallAtCursor(std::string_view statement, int column, int& position, int& argumentIndex) {
  struct OpenCall {
    std::string Name;
    int Position = 0, ArgumentIndex = 0;
  };
  constexpr int MaxLevel = 200;
  std::vector<OpenCall> stack(MaxLevel + 1);
  std::string text = Upper(statement.substr(0, size_t(std::clamp(column, 0, int(statement.size())))));
  position = 0, argumentIndex = 0;
  size_t start = text.find_first_not_of(" \t");
  if (start != std::string::npos && text[start] == '!') {
    argumentIndex = -1;
    return "";
  }
  int level = 0;
  size_t lineStart = 0;
  for (size_t i = 0; i < text.size();) {
    char c = text[i];
    if (c == '\n' || c == '\r') {
      lineStart = ++i;
    } else if (c == ';') {
      if (!LineContinuesAt(text.c_str() + lineStart, text.c_str() + i)) {
        argumentIndex = -1;  // inside a comment
        return "";
      }
      while (i < text.size() && text[i] != '\n' && text[i] != '\r') i++;
    } else if (c == '"' || c == '\'' || (c == '~' && i + 1 < text.size() && text[i + 1] == '"')) {
      if (c == '~') {
        for (i += 2; i < text.size() && text[i] != '"'; i++)
          if (text[i] == '\\') i++;
      } else {
        size_t close = text.find(c, i + 1);
        i = close == std::string::npos ? text.size() : close;
      }
      i++;
    } else if (c == '(') {
      if (level < MaxLevel) stack[size_t(++level)] = {};
      i++;
    } else if (c == ')') {
      if (level >= 1) stack[size_t(--level)].Name.clear();
      i++;
    } else if (c == ',') {
      stack[size_t(level)].Name.clear();
      stack[size_t(level)].ArgumentIndex++;
      i++;
    } else if (IsName(c)) {
      size_t wordStart = i;
      while (i < text.size() && IsName(text[i])) i++;
      stack[size_t(level)].Name = text.substr(wordStart, i - wordStart);
      stack[size_t(level)].Position = int(wordStart);
    } else {
      if (!IsBlank(c)) stack[size_t(level)].Name.clear();
      i++;
    }
  }
  level--;
  while (level >= 1 && stack[size_t(level)].Name.empty()) level--;
  if (level < 0 || stack[size_t(level)].Name.empty()) return "";
  position = stack[size_t(level)].Position;
  argumentIndex = stack[size_t(level + 1)].ArgumentIndex + 1;
  return stack[size_t(level)].Name;
}
