// Module records by name, the scope state of the code being compiled and the
// main program's settings kept while a module block is open.
#include "decl/modules.h"
#include "base/errors.h"
#include "decl/constants.h"
#include "decl/cursor.h"
#include "decl/names.h"
#include "decl/procedures.h"
#include "decl/variables.h"
#include "front/datasections.h"
#include "front/debugstatements.h"
#include "front/macros.h"
#include "front/reader.h"
#include "front/tokenizer.h"
#include <algorithm>
#include <memory>

namespace {

// Owns the records. The name index, the used lists, Current and Pending hold plain pointers into
// it, which stay valid as the vector grows because each record has its own allocation.
std::vector<std::unique_ptr<ModuleRecord>> Modules;   // declaration order
NameIndex<ModuleRecord, &ModuleRecord::Name> ModulesByName;
std::vector<ModuleRecord*> MainUsed;   // UseModule outside modules
ModuleRecord* Current = nullptr;
// Good for one lookup: FindInModules takes it through TakePendingModule, so a prefix never reaches
// the name after it.
ModuleRecord* Pending = nullptr;       // named by the last `M::`
bool Declaring = false;                // inside DeclareModule (else inside Module when Current)
bool MainExplicit = false;             // the main program's settings while a block is open
bool MainDebuggerLines = true;
int MainDefaultType = TypeInteger;

ModuleRecord* FindModule(std::string_view name) {
  return ModulesByName.Find(name);
}

// The module name after the keyword; empty after an error.
std::string ReadModuleName(const char* arguments) {
  SourceCursor = arguments;
  SkipBlanks();
  std::string name = ReadIdentifier();
  // Callers test only for an empty name, as the error is already set here.
  if (name.empty() || *SourceCursor == '$') return SetError(1), "";
  SkipBlanks();
  ReadOperator();
  return name;
}

// Entering a block: the main program's settings are kept aside.
bool EnterBlock() {
  if (InsideProcedure()) return SetError(340), false;
  // Blocks don't nest, so one set of Main settings is enough to restore from.
  if (Current) return SetError(273), false;
  MainExplicit = ExplicitMode, MainDefaultType = DefaultType, MainDebuggerLines = DebuggerLinesOn();
  return true;
}

// Expects EnterBlock to have filled the Main settings. The builtins are set again as well, since
// they mirror the scope and settings that change here.
void LeaveBlock() {
  ExplicitMode = MainExplicit, DefaultType = MainDefaultType;
  SetDebuggerLines(MainDebuggerLines);
  SetBuiltinInteger("TQ_Compiler_EnableExplicit", ExplicitMode);
  SetBuiltinText(BuiltinText::Module, "");
  Current = nullptr;
  Declaring = false;
}

std::string Located(const ModuleRecord& m) {
  return m.Name + " (" + (m.DeclareFile ? *m.DeclareFile : std::string()) + " line " + std::to_string(m.DeclareLine) + ")";
}

}  // namespace

ModuleRecord* CurrentModule() { return Current; }
bool InDeclareModule() { return Current && Declaring; }
ModuleRecord* FindModuleNamed(const std::string& name) { return FindModule(name); }
// Level inside module Unit gives "Unit::Level", the spelling ScopedKey builds for lookups. Case is
// kept because the tables compare without it.
std::string DeclarationKey(const std::string& name) { return Current ? Current->Name + "::" + name : name; }
std::string ScriptPrefix() {
  std::string prefix;
  AppendScriptPrefix(prefix);
  return prefix;
}
void AppendScriptPrefix(std::string& text) {
  if (Current) AppendLowerCase(text, Current->Name), text += '$';
}
bool PrefixPending() { return Pending != nullptr; }
bool IsModuleName(const std::string& name) { return FindModule(name) != nullptr; }
ModuleRecord* PendingModule() { return Pending; }

// Declaring is set so that items made meanwhile get the module's key and count as public. Explicit
// mode, default type and debugger lines stay as they are, unlike in a real block. The module must
// not be null.
ModuleScope EnterModuleScope(ModuleRecord* module) {
  ModuleScope saved{Current, Declaring};
  Current = module;
  Declaring = true;
  SetBuiltinText(BuiltinText::Module, module->Name);
  return saved;
}

void RestoreModuleScope(const ModuleScope& saved) {
  Current = saved.Module;
  Declaring = saved.Declaring;
  SetBuiltinText(BuiltinText::Module, Current ? Current->Name : "");
}

ModuleRecord* TakePendingModule() {
  ModuleRecord* m = Pending;
  Pending = nullptr;
  return m;
}

// The live list, not a copy. In a module it begins with the module itself, which is how
// FindInModules reaches the module's own items.
const std::vector<ModuleRecord*>& UsedModules() { return Current ? Current->Used : MainUsed; }

// The name must not view the buffer itself, as the assign overwrites it before the append reads
// the name.
std::string_view ScopedKey(const ModuleRecord& module, std::string_view name) {
  static std::string key;
  key.assign(module.Name).append("::").append(name);
  return key;
}

bool ResolveModulePrefix(std::string_view moduleName) {
  if (moduleName.empty()) return SetError(1), false;
  // Assigned even when nothing is found, so a failed prefix also drops an earlier pending one.
  Pending = FindModule(moduleName);
  if (!Pending) return SetCompileErrorFormatted(278, {std::string(moduleName)}), false;
  return true;
}

void CompileDeclareModule(const char* arguments) {
  std::string name = ReadModuleName(arguments);
  if (name.empty() || !EnterBlock()) return;
  if (ModuleRecord* existing = FindModule(name)) return SetCompileErrorFormatted(274, {Located(*existing)});
  auto record = std::make_unique<ModuleRecord>();
  record->Name = name;
  record->DeclareFile = SharedFileName();
  // CurrentLine counts from zero: 9 is kept as 10.
  record->DeclareLine = SourcePosition.CurrentLine + 1;
  record->Used.push_back(record.get());
  Current = record.get();
  // The index reads its key from the record, so Name must be set by now. Current was taken before
  // the move below empties the unique_ptr.
  ModulesByName.Add(Current);
  Modules.push_back(std::move(record));
  Declaring = true;
  // A declaration starts from the defaults, not from the main program's settings.
  ExplicitMode = false, DefaultType = TypeInteger;
  SetDebuggerLines(true);
  SetBuiltinText(BuiltinText::Module, name);
}

void CompileEndDeclareModule(const char* arguments) {
  SourceCursor = arguments;
  ReadOperator();
  if (!Current || !Declaring) return SetError(276);
  // Must come before LeaveBlock, which puts the main program's settings back and clears Current.
  // CompileModule loads these values again.
  Current->SavedExplicit = ExplicitMode, Current->SavedDefaultType = DefaultType;
  Current->SavedDebuggerLines = DebuggerLinesOn();
  LeaveBlock();
}

void CompileModule(const char* arguments) {
  std::string name = ReadModuleName(arguments);
  if (name.empty() || !EnterBlock()) return;
  ModuleRecord* m = FindModule(name);
  if (!m) return SetCompileErrorFormatted(277, {name});
  if (m->Implemented) return SetCompileErrorFormatted(274, {Located(*m)});
  // Set at the opening, so a second Module block of the same name gets error 274.
  m->Implemented = true;
  Current = m;
  Declaring = false;
  ExplicitMode = m->SavedExplicit, DefaultType = m->SavedDefaultType;
  SetDebuggerLines(m->SavedDebuggerLines);
  SetBuiltinInteger("TQ_Compiler_EnableExplicit", ExplicitMode);
  SetBuiltinText(BuiltinText::Module, name);
}

void CompileEndModule(const char* arguments) {
  SourceCursor = arguments;
  ReadOperator();
  if (!Current || Declaring) return SetError(275);
  // These checks run while the module is still current; LeaveBlock would leave no record to pass.
  CheckModuleDeclaredProcedures(*Current);
  CheckLabelReferences();
  WriteModuleLabelAliases();
  LeaveBlock();
}

void CompileUseModule(const char* arguments, bool use) {
  std::string name = ReadModuleName(arguments);
  if (name.empty()) return;
  ModuleRecord* m = FindModule(name);
  if (!m) return SetCompileErrorFormatted(278, {name});
  std::vector<ModuleRecord*>& used = Current ? Current->Used : MainUsed;
  auto at = std::find(used.begin(), used.end(), m);
  // Using a module twice changes nothing. A clash found by the checks leaves an error pending, and
  // the module then stays out of the list.
  if (use && at == used.end()) {
    CheckPublicVariableClash(m->Name);
    CheckPublicConstantClash(m->Name);
    CheckPublicProcedureClash(m->Name);
    CheckPublicMacroClash(m->Name);
    if (!ErrorPending()) used.push_back(m);
  }
  // The current module never leaves its own list, or its items could no longer be found without a
  // prefix.
  if (!use && at != used.end() && m != Current) used.erase(at);
}

void CheckModulesDefined() {
  if (ErrorPending()) return;
  if (Current) return SetCompileErrorFormattedAlways(162, {Declaring ? "DeclareModule" : "Module"});
  // Reports the first such module in declaration order, even if nothing uses it.
  for (const auto& m : Modules)
    if (!m->Implemented) {
      SourcePosition.CurrentLine = -1;
      return SetCompileErrorFormattedAlways(300, {m->Name});
    }
}

void ResetModules() {
  // This frees the records, so each pointer to them is dropped below before another lookup can
  // follow it.
  Modules.clear();
  ModulesByName.Clear();
  MainUsed.clear();
  Current = Pending = nullptr;
  Declaring = false;
  MainDebuggerLines = true;
}
