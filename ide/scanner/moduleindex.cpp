// Module name indexes: per module part of a source, fourteen name trees from
// the names declared there to their items, plus the chain of issue items.
// Built lazily by the first query after a scan; valid while IndexValid is 1.
#include "scanner_private.h"

namespace {

// Walks the items of a source once in document order and files the declared names under the module
// they stand in. Main code has the empty key, a declared module its upper-cased name, and a
// module's implementation the same name behind the prefix below. BuildModuleNameIndex has to run
// after a scan before the look-ups give results, since they answer nothing while IndexValid is 0.
// The look-ups by module list take the modules in the order given, a list that ModulesInScope can
// supply for a place in the source.
constexpr const char* ImplementationPrefix = "IMPL::";

// NameIndexInsert refuses a name that already has a value, so the first declaration in document
// order keeps its place in the slot.
void RegisterIndexItem(ModuleNameIndex& module, int slot, ScanItem* item, int line) {
  NameIndexInsert(module.Slots[slot], item->Name, ModuleIndexValue(item, line));
}

// The element of `key`, emptied when it exists already.
ModuleNameIndex& FreshModule(SourceScanData& scanData, const std::string& key,
                             const std::string& name) {
  ModuleNameIndex& module = scanData.Modules[key];
  // If a module key turns up twice in one source, the names of the earlier part are dropped and
  // the later part fills the trees.
  module.Clear();
  module.ModuleName = name;
  return module;
}

// Walks the items of a source in document order while building its index.
struct IndexWalk {
  SourceScanData& ScanData;
  const ScanSource* Source;
  // The module that receives names: the main one, except between the start and end items of a
  // module.
  ModuleNameIndex* Current;
  bool InProcedure = false, InImport = false, InEnumeration = false;

  void ChainIssue(ScanItem* item, int line) { ScanData.Issues.push_back({item, line}); }

  // Moves forward to the item that ends a block, chaining issues on the way.
  bool SkipBlock(int& line, ScanItem*& item, int endKind, int endKeyword) {
    // Both references move along, so the caller's walk goes on behind the end item and nothing
    // inside the block is registered. A nonzero endKeyword selects the test by keyword, otherwise
    // endKind decides.
    while (StepForwardInDocument(ScanData, line, item)) {
      // Visit does not see the items of a skipped block, so their issues have to be chained here.
      if (item->Kind == ItemIssue) ChainIssue(item, line);
      bool isEnd = endKeyword ? item->Kind == ItemKeyword && item->Value == endKeyword
                              : item->Kind == endKind;
      if (isEnd) return true;
    }
    return false;
  }

  bool Visit(int& line, ScanItem*& item);
};

// The type text of an imported function, rebuilt from its whole statement so
// that declarations continued over several lines are complete.
void RebuildImportTypeText(const ScanSource& source, bool isUtf8, ScanItem* item, int line) {
  // Without text behind the name there are no arguments to rebuild, and the scanned TypeText
  // stays.
  if (!source.Text || item->FullLength <= item->Length) return;
  int columnOffset = 0;
  std::string text = source.Text->LogicalLineText(line, &columnOffset);
  // Position and lengths count bytes of the source encoding, while the logical line is decoded
  // text. They are turned into characters and then into offsets in that text, starting at
  // columnOffset, where this line begins within the joined statement.
  int start = columnOffset +
              Utf8ByteCountToChars(text, columnOffset, isUtf8, item->Position + item->Length);
  int count = Utf8ByteCountToChars(text, start, isUtf8, item->FullLength - item->Length);
  size_t from = CharacterToByteOffset(text, start);
  size_t to = from + CharacterToByteOffset(std::string_view(text).substr(from), count);
  std::string part = EncodeSourceText(std::string_view(text).substr(from, to - from), isUtf8);
  ScanState state;
  state.ScanLookAhead = 1;
  // The state and cursor point into part, which therefore has to stay alive and unchanged until
  // the arguments are copied out.
  state.ScanLineStart = part.c_str();
  const char* cursor = part.c_str();
  SkipTypeSuffix(state, cursor);
  SkipBlanks(cursor);
  std::string arguments = DecodeSourceBytes(CompactCodeText(cursor), isUtf8);
  // Keeps the first line of TypeText and replaces what follows it, so repeated rebuilding does not
  // make the text grow.
  item->TypeText = item->TypeText.substr(0, item->TypeText.find('\n')) + "\n" + arguments;
}

bool IndexWalk::Visit(int& line, ScanItem*& item) {
  // A name written with a module prefix is not filed under the current module, whatever its kind.
  if (!item->ModulePrefix().empty()) return true;
  switch (item->Kind) {
    case ItemModule:
      // The implementation gets a key of its own, so its names stay apart from those of the
      // declared part. No module item is registered for it; that happens at the declaration.
      Current = &FreshModule(ScanData, ImplementationPrefix + UpperText(item->Name), item->Name);
      break;
    case ItemDeclareModule:
      RegisterIndexItem(*ScanData.MainModule, SlotModule, item, line);
      Current = &FreshModule(ScanData, UpperText(item->Name), item->Name);
      break;
    case ItemDeclareModuleEnd:
    case ItemModuleEnd: Current = ScanData.MainModule; break;
    case ItemDeclare:
    case ItemPrototype:
    // For these kinds the item kind is also the slot number, as for structures, interfaces and
    // variables below.
    case ItemLabel: RegisterIndexItem(*Current, item->Kind, item, line); break;
    case ItemConstant:
      // A constant is filed when its Value is nonzero or it stands in an enumeration; other
      // mentions of constants are passed over.
      if (item->Value || InEnumeration) RegisterIndexItem(*Current, SlotConstant, item, line);
      break;
    case ItemStructure:
    case ItemInterface: {
      RegisterIndexItem(*Current, item->Kind, item, line);
      int endKeyword = item->Kind == ItemStructure ? KeywordEndStructure : KeywordEndInterface;
      return SkipBlock(line, item, 0, endKeyword);
    }
    case ItemProcedure:
      RegisterIndexItem(*Current, SlotProcedure, item, line);
      InProcedure = true;
      break;
    case ItemProcedureEnd: InProcedure = false; break;
    case ItemMacro:
      RegisterIndexItem(*Current, SlotMacro, item, line);
      return SkipBlock(line, item, ItemMacroEnd, 0);
    case ItemCall: {
      // Inside an import block a call item is the declaration of the imported function; elsewhere
      // it is left out.
      if (!InImport) break;
      if (Source) RebuildImportTypeText(*Source, ScanData.IsUtf8 != 0, item, line);
      RegisterIndexItem(*Current, SlotImport, item, line);
      // Passes over the items within the declaration, so that parameters are not filed as
      // variables. With Position 2 and FullLength 30, items that start before column 32 are
      // skipped.
      int end = item->Position + item->FullLength;
      while (item->Next && item->Next->Position < end) item = item->Next;
      break;
    }
    case ItemVariable:
    case ItemArray:
    case ItemList:
    case ItemMap:
      // Inside a procedure only global and shared variables are filed; local ones do not belong to
      // the module.
      if (item->Value == ScopeGlobal || item->Value == ScopeShared || !InProcedure || InImport)
        RegisterIndexItem(*Current, item->Kind, item, line);
      break;
    case ItemKeyword:
      if (item->Value == KeywordImport) InImport = true;
      if (item->Value == KeywordEndImport) InImport = false;
      if (item->Value == KeywordEnumeration || item->Value == KeywordEnumerationBinary)
        InEnumeration = true;
      if (item->Value == KeywordEndEnumeration) InEnumeration = false;
      break;
    case ItemIssue: ChainIssue(item, line); break;
    default: break;
  }
  return true;
}

ModuleNameIndex* FindModule(const SourceScanData& scanData, std::string_view key) {
  auto found = scanData.Modules.find(UpperText(key));
  // The scan data is const here, but the tree functions take plain node pointers, hence the cast.
  return found == scanData.Modules.end() ? nullptr : const_cast<ModuleNameIndex*>(&found->second);
}

}  // namespace

void BuildModuleNameIndex(SourceScanData& scanData, const ScanSource* source) {
  if (scanData.IndexValid || (source && !source->IsCode)) return;
  if (!scanData.Lines) {
    scanData.IndexValid = 0;
    return;
  }
  // MainModule points into Modules and is invalid from here until the next statement sets it anew.
  scanData.Modules.clear();
  scanData.MainModule = &FreshModule(scanData, "", "");
  scanData.Issues.clear();
  IndexWalk walk{scanData, source, scanData.MainModule};
  int line = -1;
  ScanItem* item = nullptr;
  while (StepForwardInDocument(scanData, line, item)) {
    if (!walk.Visit(line, item)) break;
  }
  scanData.IndexValid = 1;
}

IndexedItem FindModuleItem(const SourceScanData& scanData, std::string_view name, int kind,
                           std::string_view module) {
  // A stale index may still name items that a rescan has freed.
  if (!scanData.IndexValid) return {};
  ModuleNameIndex* index = FindModule(scanData, module);
  // The kind is used directly as an array index, so values outside the slots must be turned away
  // here.
  if (!index || kind < 0 || kind >= ModuleSlotCount) return {};
  return ModuleIndexEntry(NameIndexLookup(index->Slots[kind], name));
}

ScanItem* FindCallableInModules(const SourceScanData& scanData, std::string_view name,
                                const std::vector<std::string>& moduleList) {
  // The module order outranks the kind. Within one module a macro comes before a procedure, and a
  // procedure before its declaration, so a look-up lands on the body where there is one.
  for (const auto& key : moduleList) {
    for (int slot : {SlotMacro, SlotProcedure, SlotDeclare, SlotImport}) {
      if (ScanItem* item = FindModuleItem(scanData, name, slot, key)) return item;
    }
  }
  return nullptr;
}

std::string QualifyTypeInModules(SourceScanData& scanData, std::string_view typeName,
                                 const std::vector<std::string>& moduleList) {
  BuildModuleNameIndex(scanData, nullptr);
  for (const auto& key : moduleList) {
    if (!FindModule(scanData, key)) continue;
    for (int slot : {SlotStructure, SlotInterface, SlotPrototype}) {
      if (!FindModuleItem(scanData, typeName, slot, key)) continue;
      if (key.empty()) return std::string(typeName);
      std::string module = key;
      // The implementation prefix is internal and must not show in a type name: key "IMPL::Shapes"
      // with type "Point" gives "shapes::Point", as the key "Shapes" does.
      if (module.size() >= 6 &&
          SameTextNoCase(std::string_view(module).substr(0, 6), ImplementationPrefix))
        module = module.substr(6);
      return LowerText(module) + "::" + std::string(typeName);
    }
  }
  return "";
}

std::string MakeQualifiedName(std::string_view name, std::string_view module) {
  if (module.empty()) return std::string(name);
  return std::string(module) + "::" + std::string(name);
}

void NameIndexToQualifiedNames(NameIndexNode* root, std::string_view moduleName,
                               std::vector<std::string>& names) {
  std::vector<int64_t> values;
  NameIndexToList(root, values);
  for (int64_t value : values)
    names.push_back(MakeQualifiedName(ModuleIndexEntry(value)->Name, moduleName));
}

void AddModuleConstantsToCompletion(const SourceScanData& scanData,
                                    const std::vector<std::string>& scopeModules,
                                    std::string_view prefix, const ScanItem* excludeItem,
                                    bool skipKnown,
                                    const std::function<void(const std::string&)>& addWord) {
  if (!scanData.IndexValid) return;
  std::vector<int64_t> values;
  for (const auto& key : scopeModules) {
    ModuleNameIndex* module = FindModule(scanData, key);
    if (!module) continue;
    // Nothing typed yet (the list opened after "Module::") offers every constant.
    if (prefix.empty()) NameIndexToList(module->Slots[SlotConstant], values);
    else NameIndexPrefixToList(module->Slots[SlotConstant], prefix, values);
    // The list calls above empty values first, so this loop sees the constants of the current
    // module and does not offer earlier ones again.
    for (int64_t value : values) {
      ScanItem* item = ModuleIndexEntry(value);
      if (item == excludeItem || (skipKnown && LibraryConstantSet.count(UpperText(item->Name))))
        continue;
      addWord(item->Name);
    }
  }
}

std::vector<std::string> ModulesInScope(const SourceScanData& scanData, int line, ScanItem* item) {
  std::vector<std::string> modules;
  // line and item are copies, so the search may move them. In the implementation of Shapes after a
  // use of Math the result is "Math", "Shapes", "IMPL::Shapes"; outside a module the empty main
  // key follows the used ones.
  if (FindEnclosingModule(scanData, line, item, modules)) {
    modules.push_back(item->Name);
    if (item->Kind == ItemModule) modules.push_back(ImplementationPrefix + item->Name);
  } else {
    modules.push_back("");
  }
  return modules;
}
