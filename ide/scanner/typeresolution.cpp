// Type resolution: the type of a name at a place, the qualified form of a
// type name, and the prototype a type names, answered from the module indexes
// of the active source and, by preference, of project files and other sources.
#include "scanner_private.h"

namespace {

// Native types are a single letter from the set, in either case, or text that starts with "s{" in
// either case, such as "S{16}". An empty string is not native, and the size test keeps type[0]
// from being read for it.
bool IsNativeType(const std::string& type) {
  constexpr std::string_view NativeLetters = "bawuclqifd";
  if (type.size() == 1 && NativeLetters.find(char(LowerAscii(type[0]))) != std::string_view::npos)
    return true;
  return type.size() >= 2 && SameTextNoCase(std::string_view(type).substr(0, 2), "s{");
}

bool ActiveInProject(const ScanWorkspace& workspace) {
  return workspace.ActiveSource && workspace.ActiveSource->InProject;
}

// A project file that has a source is answered from that source's scan data, even when that is
// null; the entry's own data counts only without a source.
SourceScanData* EntryScanData(const ProjectFileScan& entry) {
  return entry.Source ? entry.Source->ScanData : entry.ScanData;
}

// Visits the project's files, then the other open sources, as the
// preferences allow; stops when `visit` answers true.
template <typename Visit>
bool ForEachOtherFile(const ScanWorkspace& workspace, const SourceScanData* skip, Visit visit) {
  // Project files are shared only with an active source that belongs to the project itself.
  if (workspace.ProjectItems && ActiveInProject(workspace)) {
    for (ProjectFileScan* entry : workspace.ProjectFiles) {
      SourceScanData* scanData = EntryScanData(*entry);
      if (scanData && scanData != skip && visit(*scanData, entry->Source)) return true;
    }
  }
  if (!workspace.AllFileItems) return false;
  for (ScanSource* source : workspace.SourceList) {
    // With ProjectItems set, sources in the project are passed over here, which keeps the files of
    // the first loop from being visited twice.
    if (source == workspace.ActiveSource || !source->ScanData || source->ScanData == skip ||
        (workspace.ProjectItems && source->InProject))
      continue;
    if (visit(*source->ScanData, source)) return true;
  }
  return false;
}

// The module keys of the place of `item`, without the used modules.
std::vector<std::string> PlaceModules(const SourceScanData& scanData, int line, ScanItem* item) {
  std::vector<std::string> used;
  std::vector<std::string> keys;
  // FindEnclosingModule moves `line` and `item` to the enclosing module. Both are copies here, so
  // the caller's position stays as it was. The used modules are dropped because
  // ResolveVariableType has collected them already.
  if (FindEnclosingModule(scanData, line, item, used)) {
    keys.push_back(item->Name);
    // Inside the module "Foo" the keys are "Foo" and then "IMPL::Foo", so the declared part is
    // searched before the implementation. Outside any module the one key is the empty string.
    if (item->Kind == ItemModule) keys.push_back("IMPL::" + item->Name);
  } else {
    keys.push_back("");
  }
  return keys;
}

bool IsCollectionKind(int kind) { return kind == ItemArray || kind == ItemList || kind == ItemMap; }

// Skips a macro body or a Structure/Interface/Import block inside a procedure.
bool SkipLocalBlock(const SourceScanData& scanData, int& line, ScanItem*& item) {
  int endKeyword = 0;
  if (item->Kind == ItemKeyword && item->Value == KeywordStructure)
    endKeyword = KeywordEndStructure;
  if (item->Kind == ItemKeyword && item->Value == KeywordInterface)
    endKeyword = KeywordEndInterface;
  if (item->Kind == ItemKeyword && item->Value == KeywordImport) endKeyword = KeywordEndImport;
  // Nothing to skip also answers true. False means that the items ran out before the block closed,
  // and the caller then ends its walk.
  if (item->Kind != ItemMacro && !endKeyword) return true;
  while (StepForwardInDocument(scanData, line, item)) {
    if (endKeyword ? item->Kind == ItemKeyword && item->Value == endKeyword
                   : item->Kind == ItemMacroEnd)
      return true;
  }
  return false;
}

// The local declarations of the procedure around `item`; "" with `decided`
// false when they leave the type open.
std::string ResolveLocally(const ScanWorkspace& workspace, SourceScanData& scanData, ScanItem* item,
                           int line, int& kind, int64_t& scope, bool& decided) {
  decided = false;
  ScanItem* walker = item;
  if (!FindEnclosingProcedure(scanData, line, walker)) return "";
  // The walk begins at the enclosing procedure and runs to its end, not to the place of `item`, so
  // a declaration further down counts as well. The first one that settles the type wins.
  for (bool more = true; more; more = StepForwardInDocument(scanData, line, walker)) {
    if (walker->Kind == ItemProcedureEnd) break;
    // A name with a module prefix refers to something outside the procedure and declares nothing
    // local.
    if (!walker->ModulePrefix().empty()) continue;
    if (!SkipLocalBlock(scanData, line, walker)) break;
    if (!SameTextNoCase(walker->Name, item->Name)) continue;
    std::string type = FirstLineOf(walker->TypeText);
    if (walker->Kind == ItemVariable && kind == ItemVariable) {
      if (!type.empty()) {
        decided = true;
        return QualifyTypeName(workspace, scanData, walker, line, type);
      }
      // An untyped declaration still passes on its scope, which the last test below uses. A scope
      // that is already set is not overwritten.
      if (scope == ScopePlain) scope = walker->Value;
    } else if (walker->Kind == ItemVariable && kind == ItemCall) {
      std::string qualified = QualifyTypeName(workspace, scanData, walker, line, type);
      // A call such as name() fits a variable only when the variable's type names a known
      // prototype. Otherwise the walk goes on, since the name may still be a procedure or a
      // collection elsewhere.
      if (!qualified.empty() && FindPrototypeItem(workspace, qualified)) {
        kind = ItemVariable;
        decided = true;
        return qualified;
      }
    } else if (IsCollectionKind(walker->Kind) && (kind == walker->Kind || kind == ItemCall)) {
      // The kind is corrected even if the declaration has no type, so the caller learns that the
      // call is really an array, list or map access.
      kind = walker->Kind;
      if (!type.empty()) {
        decided = true;
        return QualifyTypeName(workspace, scanData, walker, line, type);
      }
      if (scope == ScopePlain) scope = walker->Value;
    }
  }
  // A protected or static name belongs to this procedure, so an open type is final: "" with
  // `decided` true stops the caller from finding a module-level name of the same spelling. Any
  // other scope leaves the search to the modules.
  decided = scope == ScopeProtected || scope == ScopeStatic;
  return "";
}

}  // namespace

std::string QualifyTypeName(const ScanWorkspace& workspace, SourceScanData& scanData,
                            ScanItem* item, int line, const std::string& typeName) {
  // Empty, already qualified and native names come back unchanged and cost no lookup.
  if (typeName.empty() || typeName.find("::") != std::string::npos || IsNativeType(typeName))
    return typeName;
  // The module list is taken once, from the place of `item`, and is used for the other files too,
  // since visibility depends on where the name is written and not on the file that holds the type.
  std::vector<std::string> modules = ModulesInScope(scanData, line, item);
  std::string answer = QualifyTypeInModules(scanData, typeName, modules);
  if (!answer.empty()) return answer;
  ForEachOtherFile(workspace, &scanData, [&](SourceScanData& other, const ScanSource*) {
    answer = QualifyTypeInModules(other, typeName, modules);
    return !answer.empty();
  });
  // An unknown type comes back as written, so the result is empty only for an empty `typeName`. A
  // caller can't tell from it that the type exists and must ask FindPrototypeItem or the like.
  return answer.empty() ? typeName : answer;
}

std::string ResolveNameInModules(const ScanWorkspace& workspace, SourceScanData& scanData,
                                 ScanItem* item, const std::vector<std::string>& moduleList,
                                 int& kind, const ScanSource* source) {
  // The index must be up to date before Modules is read and FindModuleItem is called below.
  BuildModuleNameIndex(scanData, source);
  for (const auto& key : moduleList) {
    // Keys of Modules are in upper case, so the lookup has to convert the name first. Modules that
    // this file lacks are skipped.
    if (!scanData.Modules.count(UpperText(key))) continue;
    if (ScanItem* macro = FindModuleItem(scanData, item->Name, SlotMacro, key)) {
      bool hasParameters = !macro->TypeText.empty();
      // A macro with parameters fits a call, one without fits a variable. On a misfit the search
      // of this file ends with "", without trying the remaining modules.
      if ((item->Kind == ItemVariable) == hasParameters) return "";
      kind = ItemMacro;
      return macro->TypeText;
    }
    // The type is qualified from the place of the declaration, whose visible modules can differ
    // from those at the place of use.
    auto qualified = [&](IndexedItem found) {
      return QualifyTypeName(workspace, scanData, found, found.Line,
                             FirstLineOf(found->TypeText));
    };
    if (item->Kind == ItemCall) {
      // Procedures come before declares, and both before collections and variables. Their TypeText
      // is returned whole and unqualified, unlike the other kinds, which give their qualified
      // first line.
      for (int slot : {SlotProcedure, SlotDeclare}) {
        if (ScanItem* found = FindModuleItem(scanData, item->Name, slot, key)) {
          kind = found->Kind;
          return found->TypeText;
        }
      }
      for (int slot : {SlotArray, SlotList, SlotMap}) {
        if (IndexedItem found = FindModuleItem(scanData, item->Name, slot, key)) {
          kind = found->Kind;
          return qualified(found);
        }
      }
      if (IndexedItem found = FindModuleItem(scanData, item->Name, SlotVariable, key)) {
        std::string type = qualified(found);
        if (!type.empty() && FindPrototypeItem(workspace, type)) {
          kind = ItemVariable;
          return type;
        }
      }
    } else if (item->Kind <= ItemDeclare) {
      // For these kinds the item kind itself serves as the slot number, so the kinds up to
      // ItemDeclare and the slots must keep the same values.
      if (IndexedItem found = FindModuleItem(scanData, item->Name, item->Kind, key)) {
        kind = found->Kind;
        return qualified(found);
      }
    }
  }
  return "";
}

std::string ResolveVariableType(const ScanWorkspace& workspace, ScanItem* item, int line,
                                int& kind) {
  // `kind` starts as the kind at the place of use and is corrected by whichever step finds the
  // declaration.
  kind = item->Kind;
  if (!workspace.ActiveSource || !workspace.ActiveSource->ScanData) return "";
  SourceScanData& scanData = *workspace.ActiveSource->ScanData;
  int64_t scope = item->Value;
  std::string written = FirstLineOf(item->TypeText);
  // A type written at the name itself beats every lookup. The text of a call is not taken as its
  // type.
  if (item->Kind != ItemCall && !written.empty())
    return QualifyTypeName(workspace, scanData, item, line, written);
  std::vector<std::string> modules;
  {
    // The search moves its line and item, so it works on copies; `line` and `item` are needed
    // again below. Here the used modules are what is wanted.
    int walkLine = line;
    ScanItem* walker = item;
    FindEnclosingModule(scanData, walkLine, walker, modules);
  }
  bool decided = false;
  std::string local = ResolveLocally(workspace, scanData, item, line, kind, scope, decided);
  // This may return "": a protected name without a type must not pick up the type of a global one.
  if (decided) return local;
  // A prefix replaces the modules of the place: Foo::x is looked up in the used modules and Foo,
  // not in the enclosing module.
  if (!item->ModulePrefix().empty())
    modules.push_back(item->ModulePrefix());
  else
    for (auto& key : PlaceModules(scanData, line, item)) modules.push_back(key);
  std::string answer =
      ResolveNameInModules(workspace, scanData, item, modules, kind, workspace.ActiveSource);
  if (!answer.empty()) return answer;
  ForEachOtherFile(workspace, nullptr, [&](SourceScanData& other, const ScanSource* source) {
    // The active source has just been searched, and the project loop can come across it again.
    if (&other == &scanData) return false;
    answer = ResolveNameInModules(workspace, other, item, modules, kind, source);
    return !answer.empty();
  });
  return answer;
}

ScanItem* FindPrototypeInSources(const ScanWorkspace& workspace, std::string_view name,
                                 std::string_view moduleKey) {
  bool projectShared = workspace.ProjectItems && ActiveInProject(workspace);
  for (ScanSource* source : workspace.SourceList) {
    // A source is searched if it is the active one, if all files are shared, or if it and the
    // active source are both in the project.
    bool searched = source == workspace.ActiveSource || workspace.AllFileItems ||
                    (projectShared && source->InProject);
    if (!searched || !source->ScanData) continue;
    if (ScanItem* found = FindModuleItem(*source->ScanData, name, SlotPrototype, moduleKey))
      return found;
  }
  if (!projectShared) return nullptr;
  for (ProjectFileScan* entry : workspace.ProjectFiles) {
    // Entries with a source were covered by the loop above; this one adds the project files that
    // have scan data of their own.
    if (entry->Source || !entry->ScanData) continue;
    if (ScanItem* found = FindModuleItem(*entry->ScanData, name, SlotPrototype, moduleKey))
      return found;
  }
  return nullptr;
}

ScanItem* FindPrototypeItem(const ScanWorkspace& workspace, const std::string& qualifiedName) {
  if (qualifiedName.empty()) return nullptr;
  if (workspace.ActiveSource && workspace.ActiveSource->ScanData)
    BuildModuleNameIndex(*workspace.ActiveSource->ScanData, workspace.ActiveSource);
  size_t separator = qualifiedName.find("::");
  // A name without a module is looked up under the empty key, which stands for code outside any
  // module.
  if (separator == std::string::npos) return FindPrototypeInSources(workspace, qualifiedName, "");
  std::string module = qualifiedName.substr(0, separator);
  std::string name = qualifiedName.substr(separator + 2);
  if (ScanItem* found = FindPrototypeInSources(workspace, name, module)) return found;
  // For "Foo::Bar" the key "Foo" is tried in every searched file before "IMPL::Foo", so a
  // prototype in the declared part wins even if it lies in a later file.
  return FindPrototypeInSources(workspace, name, "IMPL::" + module);
}
