// Modules give names a scope: DeclareModule / EndDeclareModule declare the
// public part, Module / EndModule implement it, `M::item` names an item from
// outside, UseModule / UnuseModule make public items visible without prefix.
// Every named item's table keys module items as "Module::name".
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include "base/errors.h"
#include "decl/names.h"
#include <vector>

struct ModuleRecord {
  std::string Name;
  bool Implemented = false;
  std::shared_ptr<const std::string> DeclareFile;   // where its DeclareModule stands
  int DeclareLine = 0;                 // one-based
  std::vector<ModuleRecord*> Used;     // visible without prefix; the module itself first
  bool SavedExplicit = false;          // the declaration's settings carry into Module
  bool SavedDebuggerLines = true;
  int SavedDefaultType = 0;
  int UndefinedProcedures = 0;         // declared in it, still without a body (EndModule looks only then)
};

// The module whose code is being compiled, none in the main program.
ModuleRecord* CurrentModule();
bool InDeclareModule();
// The module of that name (case ignored), none when there is none.
ModuleRecord* FindModuleNamed(const std::string& name);
// The table key of a name declared in the current scope.
std::string DeclarationKey(const std::string& name);
// The script name prefix of items of the current module: "m$", or "".
std::string ScriptPrefix();
void AppendScriptPrefix(std::string& text);   // ScriptPrefix() without a copy of its own
// Reads `Name::` (the word before it given); the next lookup uses that module.
// False after error 278.
bool ResolveModulePrefix(std::string_view moduleName);
bool PrefixPending();
// A module of the name is declared (letter case ignored).
bool IsModuleName(const std::string& name);
// The module named by the last `M::`, still pending; none when there is none.
ModuleRecord* PendingModule();

// A block that names an item of another module (`Enumeration M::Name`) is
// compiled as if inside that module's DeclareModule; the scope it replaced is
// handed back for the block's end.
struct ModuleScope {
  ModuleRecord* Module;   // the current module before the switch, maybe none
  bool Declaring;         // whether it was inside DeclareModule
};
ModuleScope EnterModuleScope(ModuleRecord* module);
void RestoreModuleScope(const ModuleScope& saved);

// Lookup order of a name: the prefixed module's public items; the used modules'
// public items (all of the current module's); then, outside modules, the main
// program's. `find` maps a hashed key to a record, `isPublic` tells a record's mark.
// A private item after a prefix is error `privateError` with `shown`.
template <class Find, class IsPublic>
auto FindInScope(const HashedName& name, Find find, IsPublic isPublic, int privateError,
                 std::string_view shown) -> decltype(find(name));

// The module statements; `arguments` is the text after the keyword.
void CompileDeclareModule(const char* arguments);
void CompileEndDeclareModule(const char* arguments);
void CompileModule(const char* arguments);
void CompileEndModule(const char* arguments);
void CompileUseModule(const char* arguments, bool use);
// At the program's end: an open block or a module never implemented.
void CheckModulesDefined();
void ResetModules();

// ---- template ----
ModuleRecord* TakePendingModule();
const std::vector<ModuleRecord*>& UsedModules();
// "Module::name" in one buffer that every lookup reuses: valid until the next call.
std::string_view ScopedKey(const ModuleRecord& module, std::string_view name);

// FindInScope where a prefix is pending or modules are in scope; out of line,
// so that the main program's lookups save no registers for it.
template <class Find, class IsPublic>
[[gnu::noinline]] auto FindInModules(const HashedName& name, Find find, IsPublic isPublic, int privateError,
                                     std::string_view shown) -> decltype(find(name)) {
  if (ModuleRecord* prefix = TakePendingModule()) {
    auto record = find(ScopedKey(*prefix, name.Text()));
    if (record && !isPublic(record) && prefix != CurrentModule())
      return SetCompileErrorFormatted(privateError, {std::string(shown)}), nullptr;
    return record;
  }
  for (ModuleRecord* m : UsedModules()) {
    auto record = find(ScopedKey(*m, name.Text()));
    if (record && (isPublic(record) || m == CurrentModule())) return record;
  }
  return CurrentModule() ? nullptr : find(name);
}

template <class Find, class IsPublic>
auto FindInScope(const HashedName& name, Find find, IsPublic isPublic, int privateError,
                 std::string_view shown) -> decltype(find(name)) {
  // Most names are the main program's: no prefix pending, no module in scope.
  if (!PrefixPending() && !CurrentModule() && UsedModules().empty()) return find(name);
  return FindInModules(name, find, isPublic, privateError, shown);
}
