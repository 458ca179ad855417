// Variable tables of one compilation: the main program's in declaration order
// for the script head, the open procedure's locals, and the static storage list.
#include "decl/variables.h"
#include "decl/arena.h"
#include "decl/modules.h"
#include "decl/names.h"
#include "decl/procedures.h"
#include "decl/structures.h"
#include "decl/textset.h"
#include "base/errors.h"
#include "emit/output.h"
#include "front/keywords.h"
#include "front/tokenizer.h"
#include <string_view>
#include <vector>

using namespace std::string_view_literals;

DeclarationMode CurrentDeclaration = DeclarationMode::None;
bool ExplicitMode = false;
int DefaultType = TypeInteger;

namespace {

// One scope's variables in declaration order, found by name.
struct VariableTable {
  RecordArena<VariableRecord> Storage;
  std::vector<VariableRecord*> Records;   // declaration order
  NameIndex<VariableRecord> ByName;

  VariableRecord* Find(const HashedName& name) const { return ByName.Find(name); }
  // A record made in the storage is found only once added; `keyHash` is the
  // hash of its key.
  VariableRecord* Make() { return Storage.Make(); }
  VariableRecord* Add(VariableRecord* made, size_t keyHash) {
    ByName.Add(made, keyHash);
    Records.push_back(made);
    return made;
  }
  void Clear() { Storage.Clear(), Records.clear(), ByName.Clear(); }
};

VariableTable MainVariables, LocalVariables;
std::vector<VariableRecord*> SharedHere;   // main variables marked Shared by the open procedure
bool InProcedure = false;
std::string ProcedureKey;                  // lower-case name of the open procedure

// Script names of the variables declared at the script's top: a module named
// like a static's storage ("so_p") must not meet that storage, so a taken name
// gets a number.
TextSet TopLevelNames;

void MakeTopLevelNameUnique(std::string& name) {
  if (TopLevelNames.Insert(name)) return;
  std::string base = name + "_";
  for (int n = 2; !TopLevelNames.Insert(name = base + std::to_string(n)); ++n) {}
}

struct StaticStorage {
  CompactText ScriptName;
  int Type;
  CompactText Value;   // a variable's first value
  CompactText Lines;   // an array's, list's or map's whole declaration, written as it stands
};
std::vector<StaticStorage> StaticStorages;

struct SuffixRow { char Letter; int Type; };
constexpr SuffixRow Suffixes[] = {{'b', TypeByte}, {'w', TypeWord}, {'l', TypeLong}, {'s', TypeString},
                                  {'f', TypeFloat}, {'c', TypeCharacter}, {'d', TypeDouble},
                                  {'q', TypeQuad}, {'i', TypeInteger}, {'a', TypeAscii},
                                  {'u', TypeUnicode}};

void AppendInitialText(std::string& text, const VariableRecord& v) {
  if (IsWholeStructure(v)) text.append("new "sv).append(StructureConstructorName(*v.Structure)).append("()"sv);
  else text.append(IsStringType(v.Type) ? "\"\""sv : "0"sv);   // a fixed string too: it is never a number
}
std::string InitialText(const VariableRecord& v) {
  std::string text;
  AppendInitialText(text, v);
  return text;
}

// The structure or prototype a suffix just named; pointers take only those.
bool TakeNamedType(VariableRecord& record, int explicitType, bool pointer) {
  const TypeDescriptor& named = CurrentTypeDescriptor;
  if (explicitType == TypeStructure) record.Structure = named.Structure;
  else if (explicitType == TypeInteger && named.Type == TypeInteger) record.Prototype = named.Prototype;
  if (pointer && explicitType != TypeNone && !record.Structure && !record.Prototype) return SetError(264), false;
  if (record.Prototype) {
    std::string bare(record.Name.View().substr(pointer));
    if (IsProcedureDeclared(bare)) return SetCompileErrorFormatted(224, {bare}), false;
  }
  bool holdsReference = pointer || (record.Structure && record.Structure->IsInterface()) || record.Prototype;
  if (holdsReference) record.Type = TypeInteger;
  return true;
}

// `key` is the name, hashed when it is the record's key.
VariableRecord* Create(VariableTable& table, std::string_view name, const HashedName& key, int explicitType,
                       unsigned flags) {
  bool pointer = name[0] == '*';
  if (!pointer && LookupCompilerKeyword(name))
    return SetCompileErrorFormatted(142, {std::string(name)}), nullptr;
  VariableRecord& record = *table.Make();   // one refused below stays unadded, never found
  record.Name = name;
  record.Type = explicitType == TypeNone ? DefaultType : explicitType;
  if (record.Type == TypeFixedString) record.FixedLength = CurrentTypeDescriptor.FixedLength;
  if (!TakeNamedType(record, explicitType, pointer)) return nullptr;
  bool local = &table == &LocalVariables;
  record.Flags = flags | (!local && InDeclareModule() ? unsigned(VarPublic) : 0u);
  bool keyIsName = local || !CurrentModule();
  if (keyIsName) record.Key = name;
  else record.Key = DeclarationKey(std::string(name));
  bool topLevel = !local || (flags & VarStatic);
  static std::string script;   // built here and kept at its length
  script.clear();
  if (topLevel) AppendScriptPrefix(script);
  if (flags & VarStatic) script.append("so_"sv).append(ProcedureKey) += '$';
  script.append((flags & (VarGlobal | VarStatic)) == VarGlobal ? "g_"sv : pointer ? "p_"sv : "v_"sv);
  AppendLowerCase(script, std::string_view(name).substr(pointer));
  if (topLevel) MakeTopLevelNameUnique(script);
  record.ScriptName = script;
  if (flags & VarStatic) {
    record.StaticStorage = int(StaticStorages.size());
    StaticStorages.push_back({record.ScriptName, record.Type, InitialText(record), ""});
  }
  return table.Add(&record, keyIsName ? key.Hash() : CaseBlindHash()(record.Key));
}

// A suffix written again must name the variable's own type.
bool SameDeclaredType(const VariableRecord& v, int explicitType) {
  const TypeDescriptor& named = CurrentTypeDescriptor;
  if (explicitType == TypeStructure) return v.Structure == named.Structure;
  if (explicitType == TypeInteger && named.Type == TypeInteger && named.Prototype) return v.Prototype == named.Prototype;
  if (explicitType == TypeString && v.Type == TypeFixedString) return true;   // `a$` and `a.s` read it
  return explicitType == v.Type && !v.Structure && !v.Prototype;
}

VariableRecord* CheckType(VariableRecord* v, int explicitType) {
  if (!v || explicitType == TypeNone) return v;
  bool namesType = explicitType == TypeStructure || (explicitType == TypeInteger && CurrentTypeDescriptor.Prototype);
  if (v->Name.View().starts_with('*') && !namesType) return SetError(264), nullptr;
  if (!SameDeclaredType(*v, explicitType)) return SetCompileErrorFormatted(10, {v->Name}), nullptr;
  if (explicitType == TypeFixedString && CurrentTypeDescriptor.FixedLength != v->FixedLength)
    return SetError(193), nullptr;
  return v;
}

VariableRecord* Undeclared(std::string_view name) {
  return SetCompileErrorFormatted(38, {std::string(name)}), nullptr;
}

// A variable of the main program or of the current module, by the scope rule.
VariableRecord* FindOuter(std::string_view name, const HashedName& key) {
  return FindInScope(key, [](const HashedName& k) { return MainVariables.Find(k); },
                     [](VariableRecord* v) { return (v->Flags & VarPublic) != 0; }, 280, name);
}

// The record belongs to the scope being compiled (the main program or the current module).
bool IsOwnScopeRecord(const VariableRecord& v) {
  return CaseBlindEqual()(v.Key, DeclarationKey(v.Name));
}

// `M::name`: only an existing variable of that module.
VariableRecord* UsePrefixed(std::string_view name, const HashedName& key, int explicitType) {
  VariableRecord* v = FindOuter(name, key);
  if (!v && !ErrorPending()) SetCompileErrorFormatted(286, {std::string(name)});
  return CheckType(v, explicitType);
}

bool MayCreate() { return !ExplicitMode || CurrentDeclaration != DeclarationMode::None; }

VariableRecord* UseInMainProgram(std::string_view name, const HashedName& key, int explicitType) {
  VariableRecord* v = FindOuter(name, key);
  if (ErrorPending()) return nullptr;
  bool global = CurrentDeclaration == DeclarationMode::Global;
  if (v) {
    bool isGlobal = v->Flags & VarGlobal;
    if ((global && !isGlobal) || (CurrentDeclaration == DeclarationMode::Define && isGlobal))
      return SetCompileErrorFormatted(216, {std::string(name)}), nullptr;
    return CheckType(v, explicitType);
  }
  if (!MayCreate()) return Undeclared(name);
  return Create(MainVariables, name, key, explicitType, global ? unsigned(VarGlobal) : 0u);
}

VariableRecord* ShareMainVariable(std::string_view name, const HashedName& key, int explicitType) {
  VariableRecord* v = FindOuter(name, key);
  if (!v) {
    if (ExplicitMode) return Undeclared(name);
    v = Create(MainVariables, name, key, explicitType, 0);
    if (!v) return nullptr;
  }
  if (!(v->Flags & VarGlobal)) v->Flags |= VarShared, SharedHere.push_back(v);
  return CheckType(v, explicitType);
}

VariableRecord* UseInProcedure(std::string_view name, const HashedName& key, int explicitType) {
  DeclarationMode mode = CurrentDeclaration;
  VariableRecord* local = LocalVariables.Find(key);
  bool declaresLocal = mode == DeclarationMode::Protected || mode == DeclarationMode::Static;
  if (local && (declaresLocal || mode == DeclarationMode::Shared))
    return SetCompileErrorFormatted(208, {std::string(name)}), nullptr;
  if (local) {
    if (mode == DeclarationMode::Global) return SetCompileErrorFormatted(216, {std::string(name)}), nullptr;
    if (mode != DeclarationMode::None && (local->Flags & VarParameter))
      return SetCompileErrorFormatted(352, {std::string(name)}), nullptr;
    return CheckType(local, explicitType);
  }
  if (mode == DeclarationMode::Shared) return ShareMainVariable(name, key, explicitType);
  if (mode == DeclarationMode::Global) return UseInMainProgram(name, key, explicitType);
  VariableRecord* outer = FindOuter(name, key);
  if (mode == DeclarationMode::Define && outer && (outer->Flags & VarGlobal))
    return SetCompileErrorFormatted(216, {std::string(name)}), nullptr;
  if (declaresLocal && outer && (outer->Flags & VarShared)) return SetCompileErrorFormatted(208, {std::string(name)}), nullptr;
  // A used module's public variable is reached as it stands; only the own scope's need Shared.
  bool reached = outer && ((outer->Flags & (VarGlobal | VarShared)) || !IsOwnScopeRecord(*outer));
  if (!declaresLocal && reached) return CheckType(outer, explicitType);
  if (!MayCreate()) return Undeclared(name);
  unsigned flags = VarLocal | (mode == DeclarationMode::Static ? unsigned(VarStatic) : 0u);
  return Create(LocalVariables, name, key, explicitType, flags);
}

}  // namespace

int TypeOfSuffix(const std::string& letter) {
  if (letter.size() != 1) return TypeNone;
  for (const SuffixRow& row : Suffixes)
    if (row.Letter == (letter[0] | 0x20)) return row.Type;
  return TypeNone;
}

bool IsStringType(int type) { return type == TypeString || type == TypeFixedString; }

bool IsWholeStructure(const VariableRecord& v) { return v.Type == TypeStructure && v.Structure; }

VariableRecord* UseVariable(std::string_view name, int explicitType) {
  HashedName key(name);   // one hash for the local and the outer table
  if (PrefixPending()) return UsePrefixed(name, key, explicitType);
  return InProcedure ? UseInProcedure(name, key, explicitType) : UseInMainProgram(name, key, explicitType);
}

void BeginProcedureVariables(const std::string& procedureName) {
  InProcedure = true;
  ProcedureKey.clear();
  AppendLowerCase(ProcedureKey, procedureName);
  LocalVariables.Clear();
}

VariableRecord* DeclareParameter(std::string_view name, int type) {
  HashedName key(name);
  if (LocalVariables.Find(key)) return SetCompileErrorFormatted(119, {std::string(name)}), nullptr;
  if (name[0] != '*' && type == TypeNone) type = TypeInteger;
  return Create(LocalVariables, name, key, type, VarLocal | VarParameter);
}

void AppendProcedureLocalDeclarations(std::string& text) {
  for (const auto& v : LocalVariables.Records) {
    if (v->Flags & (VarParameter | VarStatic)) continue;
    text.append("var ").append(v->ScriptName).append("=");
    AppendInitialText(text, *v);
    text.append(";\n");
  }
}

void EndProcedureVariables() {
  for (VariableRecord* v : SharedHere) v->Flags &= ~VarShared;
  SharedHere.clear();
  LocalVariables.Clear();
  InProcedure = false;
}

bool InsideProcedure() { return InProcedure; }

void SetStaticInitialValue(VariableRecord* v, const std::string& valueText) {
  if (v->StaticStorage >= 0) StaticStorages[v->StaticStorage].Value = valueText;
}

std::string StaticStorageName(const std::string& ownScriptName) {
  std::string name = ScriptPrefix() + "so_" + ProcedureKey + "$" + ownScriptName;
  MakeTopLevelNameUnique(name);
  return name;
}

void AddStaticStorageLines(const std::string& storageName, std::string lines) {
  StaticStorages.push_back({storageName, TypeNone, "", std::move(lines)});
}

void CheckPublicVariableClash(const std::string& module) {
  for (const auto& v : MainVariables.Records)
    if ((v->Flags & VarPublic) && CaseBlindEqual()(v->Key, module + "::" + v->Name) && MainVariables.Find(v->Name.View()))
      return SetCompileErrorFormatted(301, {v->Name});
}

VariableRecord* DeclareImportedVariable(const std::string& name, int explicitType, const std::string& scriptName) {
  VariableRecord* v = Create(MainVariables, name, HashedName(name), explicitType, VarGlobal | VarImported);
  if (v) v->ScriptName = scriptName;
  return v;
}

VariableRecord* FindDeclaredVariable(const HashedName& key) {
  VariableRecord* local = InProcedure && !PrefixPending() ? LocalVariables.Find(key) : nullptr;
  return local ? local : FindOuter(key.Text(), key);
}

void WriteRuntimeVariableRegistrations() {
  for (const auto& v : MainVariables.Records)
    if (v->Flags & VarRuntime) EmitLine("mallow_Runtime_AddVariable(\"", v->Key, "\", \"", v->ScriptName, "\");");
}

// The head may spill between its lines: a big program declares megabytes.
void WriteGlobalVariableDeclarations() {
  for (const auto& v : MainVariables.Records) {
    if (!(v->Flags & VarImported)) EmitLine("var ", v->ScriptName, "=", InitialText(*v), ";");
    SpillOutputIfLarge(CurrentOutput());
  }
  // Every static is declared: a procedure's code may run however it is reached.
  for (const StaticStorage& s : StaticStorages) {
    if (!s.Lines.empty()) EmitLine(s.Lines);
    else EmitLine("var ", s.ScriptName, "=", s.Value, ";");
    SpillOutputIfLarge(CurrentOutput());
  }
}

void ResetVariables() {
  MainVariables.Clear();
  LocalVariables.Clear();
  SharedHere.clear();
  StaticStorages.clear();
  TopLevelNames.Clear();
  InProcedure = false;
  CurrentDeclaration = DeclarationMode::None;
  ExplicitMode = false;
  DefaultType = TypeInteger;
}
