// Labels and data: one label table per scope (main program, each module, the
// open procedure), the references waiting for the end of their scope, and the
// data items as script text. Per compilation; ResetLabels empties everything.
#include "front/datasections.h"
#include "base/errors.h"
#include "decl/cursor.h"
#include "decl/modules.h"
#include "decl/names.h"
#include "decl/procedures.h"
#include "decl/structures.h"
#include "decl/variables.h"
#include "emit/literals.h"
#include "emit/output.h"
#include "expr/expression.h"
#include "front/reader.h"
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct LabelRecord {
  std::string Name;               // as written
  ModuleRecord* Module = nullptr; // owning module, none in the main program
  bool Public = false;            // defined inside DeclareModule
  int Value = 0;                  // index of the next data item at the label
};

// Where a reference stands, for an error found at the end of its scope.
struct SourcePlace {
  int Line = -1;                  // zero-based
  std::string IncludeName;        // its included file, empty in the main source
};

SourcePlace Here() {
  return {SourcePosition.CurrentLine, SourcePosition.IncludeDepth > 0 ? SourcePosition.CurrentIncludeName : ""};
}

struct LabelReference {
  std::string Name;
  SourcePlace At;                 // the Restore or `?label`
  bool FromProcedure = false;     // made inside a procedure, waiting in an outer scope
  std::string Procedure;          // that procedure's name
};

// A procedure's use of a label: written as "var ll_<procedure>_<label>=...".
struct LabelAlias {
  std::string Procedure, Label;
  int Value = 0;
  ModuleRecord* Module = nullptr;
};

struct LabelScope {
  LabelScope() = default;
  LabelScope(LabelScope&&) = default;   // moves only: the index points into Labels
  LabelScope& operator=(LabelScope&&) = default;
  std::deque<LabelRecord> Labels;       // in order of definition; a deque, so they stay in place
  NameIndex<LabelRecord, &LabelRecord::Name> Index;   // Labels by name
  std::vector<LabelReference> References;
  // Emptied in place: a procedure's scope is cleared at every procedure head,
  // and most procedures have no labels.
  void Clear() {
    if (Labels.empty() && References.empty()) return;
    Labels.clear();
    Index.Clear();
    References.clear();
  }
};

LabelScope MainScope, ProcedureScope;
std::unordered_map<ModuleRecord*, LabelScope> ModuleScopes;
std::vector<ModuleRecord*> ModulesWithLabels;   // in order of their first label
std::vector<LabelAlias> ProcedureAliases;
bool DataSectionOpen = false;
std::string DataItems;    // the items of every Data statement, one line per statement
int DataIndex = 0;        // items written so far
bool ReadUsed = false;    // a Read needs the data array even when no Data was written

// A `@name()` item naming a procedure not declared yet: its function name goes
// in at Offset of DataItems once the whole program is read.
struct PendingProcedureItem {
  std::string Name;
  ModuleRecord* Module = nullptr;   // the module whose code holds the item
  SourcePlace At;
  size_t Offset = 0;
};
std::vector<PendingProcedureItem> PendingProcedureItems;

LabelScope& OuterScope() {
  ModuleRecord* m = CurrentModule();
  if (!m) return MainScope;
  auto [entry, isNew] = ModuleScopes.try_emplace(m);
  if (isNew) ModulesWithLabels.push_back(m);
  return entry->second;
}

LabelScope& CurrentScope() { return InsideProcedure() ? ProcedureScope : OuterScope(); }

// The current scope when it holds anything, none otherwise: a module's scope
// is made only for its first label or reference, since most modules have none.
LabelScope* ExistingCurrentScope() {
  if (InsideProcedure()) return &ProcedureScope;
  ModuleRecord* m = CurrentModule();
  if (!m) return &MainScope;
  auto scope = ModuleScopes.find(m);
  return scope == ModuleScopes.end() ? nullptr : &scope->second;
}

LabelRecord* FindIn(LabelScope& scope, const std::string& name) { return scope.Index.Find(name); }

// A module's label (the main program's for none), without creating its scope.
LabelRecord* FindInModule(ModuleRecord* m, const std::string& name) {
  if (!m) return FindIn(MainScope, name);
  auto scope = ModuleScopes.find(m);
  return scope == ModuleScopes.end() ? nullptr : FindIn(scope->second, name);
}

std::string ModulePart(const ModuleRecord* m) { return m ? LowerCaseName(m->Name) + "$" : ""; }

// The label's script name as code of the current scope writes it.
std::string LabelScriptName(const ModuleRecord* module, const std::string& name) {
  const std::string lower = LowerCaseName(name);
  if (InsideProcedure() && module == CurrentModule())
    return ModulePart(module) + "ll_" + LowerCaseName(OpenProcedureName()) + "_" + lower;
  return ModulePart(module) + "l_" + lower;
}

// The module whose label `name` means; false after an error. A prefix names
// the module; without one a used module's public label wins, the last one found.
bool FindLabelModule(const std::string& name, ModuleRecord*& owner) {
  owner = CurrentModule();
  if (ModuleRecord* prefix = TakePendingModule()) {
    if (prefix == owner) return true;
    LabelRecord* label = FindInModule(prefix, name);
    if (!label) return SetCompileErrorFormatted(101, {name}), false;
    if (!label->Public) return SetCompileErrorFormatted(280, {name}), false;
    owner = prefix;
    return true;
  }
  for (ModuleRecord* m : UsedModules())
    if (LabelRecord* label = FindInModule(m, name); label && label->Public) owner = m;
  return true;
}

// A name with an optional `Module::` before it, the module left pending; empty
// after an error or when no name stands at the cursor.
std::string ReadQualifiedName() {
  SkipBlanks();
  std::string name = ReadIdentifier();
  if (SourceCursor[0] != ':' || SourceCursor[1] != ':') return name;
  SourceCursor += 2;
  return ResolveModulePrefix(name) ? ReadIdentifier() : "";
}

void ReportAt(const SourcePlace& at, int code, const std::string& name) {
  SourcePositionState saved = SourcePosition;
  const char* cursor = SourceCursor;
  SourceCursor = nullptr;
  SourcePosition.CurrentLine = at.Line;
  SourcePosition.IncludeDepth = at.IncludeName.empty() ? 0 : 1;
  SourcePosition.CurrentIncludeName = at.IncludeName;
  SetCompileErrorFormattedAlways(code, {name});
  SourcePosition = saved;
  SourceCursor = cursor;
}

// The script name of the label a Restore or `?label` names; a label of the
// current scope is checked at the scope's end. Empty after an error.
std::string LabelReferenceText(const std::string& name) {
  ModuleRecord* owner = nullptr;
  if (!FindLabelModule(name, owner)) return "";
  if (owner == CurrentModule()) {
    bool inProcedure = InsideProcedure();
    CurrentScope().References.push_back({name, Here(), inProcedure, inProcedure ? OpenProcedureName() : ""});
  }
  return LabelScriptName(owner, name);
}

// ---- data items ----

struct RangeRow {
  int Type;
  int64_t Low, High;
  int Error;
};

constexpr RangeRow Ranges[] = {
    {TypeByte, -128, 255, 5},           {TypeAscii, 0, 255, 202},
    {TypeCharacter, 0, 65535, 203},     {TypeUnicode, 0, 65535, 203},
    {TypeWord, -32768, 65535, 102},     {TypeLong, -2147483648LL, 4294967295LL, 218},
    {TypeString, 0, 255, 171},
};

bool InRange(int type, int64_t value) {
  for (const RangeRow& row : Ranges)
    if (row.Type == type && (value < row.Low || value > row.High)) return SetError(row.Error), false;
  return true;
}

bool IsWideType(int type) { return type == TypeQuad || type == TypeInteger; }

// A number for an item of the type; a string item takes it as a character code.
bool NumberItemText(int type, const ExpressionResult& value, std::string& text) {
  if (IsFloatType(type)) return text = DoubleText(value.FloatValue), true;
  if (!InRange(type, value.IntValue)) return false;
  if (type == TypeString) text = "String.fromCharCode(" + std::to_string(value.IntValue) + ")";
  else if (IsWideType(type)) text = std::to_string(value.IntValue);
  else text = std::to_string(int32_t(value.IntValue));
  return true;
}

// `@name()`: the procedure's function, for integer items wide enough for it; a
// procedure declared later is filled in at the program's end.
bool ProcedureItemText(int type, std::string& text) {
  ++SourceCursor;
  std::string name = ReadQualifiedName();
  SkipBlanks();
  if (ErrorPending()) return false;
  if (name.empty() || *SourceCursor != '(') return TakePendingModule(), SetError(1), false;
  ++SourceCursor;
  SkipBlanks();
  if (*SourceCursor != ')') return SetError(1), false;
  ++SourceCursor;
  ReadOperator();
  if (!IsWideType(type)) return TakePendingModule(), SetError(201), false;
  bool prefixed = PrefixPending();   // a module's public procedures are all declared by now
  text = ProcedureAddressText(name);
  if (text.empty() && prefixed) SetCompileErrorFormatted(232, {name});
  if (text.empty() && !ErrorPending()) PendingProcedureItems.push_back({name, CurrentModule(), Here(), 0});
  return !ErrorPending();
}

// The pending `@name()` items, last first so that the offsets stay right.
void FillPendingProcedureItems() {
  for (auto item = PendingProcedureItems.rbegin(); item != PendingProcedureItems.rend(); ++item) {
    ModuleScope saved{CurrentModule(), InDeclareModule()};
    if (item->Module) saved = EnterModuleScope(item->Module);
    std::string text = ProcedureAddressText(item->Name);
    if (item->Module) RestoreModuleScope(saved);
    if (ErrorPending()) return;
    if (text.empty()) return ReportAt(item->At, 232, item->Name);
    DataItems.insert(item->Offset, text);
  }
}

// `?label`: the label's data index, for integer items wide enough for an address.
bool LabelItemText(int type, std::string& text) {
  ++SourceCursor;
  std::string name = ReadQualifiedName();
  if (ErrorPending()) return false;
  if (name.empty()) return TakePendingModule(), SetError(1), false;
  ReadOperator();
  if (!IsWideType(type)) return TakePendingModule(), SetError(201), false;
  text = LabelReferenceText(name);
  return !text.empty();
}

bool ItemText(int type, std::string& text) {
  SkipBlanks();
  if (*SourceCursor == '@') return ProcedureItemText(type, text);
  if (*SourceCursor == '?') return LabelItemText(type, text);
  ExpressionResult value;
  if (!CompileExpression(ExprKeepLiteral, ClassOfType(type), value)) return false;
  if (value.IsString() && value.IsPendingLiteral) {
    if (type != TypeString && type != TypeAscii && type != TypeUnicode) return SetError(346), false;
    std::string literal = value.Text == NullStringMarker ? "" : value.Text.str();
    text = "\"" + PooledStringText(literal) + "\"";
    return true;
  }
  if (value.Kind != KindConstant) return SetError(1), false;
  return NumberItemText(type, value, text);
}

// The type after Data or Read: `$`, `.x`, or none (TypeNone).
int ReadStatementType(bool stringType) {
  if (stringType) return TypeString;
  if (*SourceCursor != '.') return TypeNone;
  ++SourceCursor;
  int type = TypeOfSuffix(ReadIdentifier());
  if (type == TypeNone || *SourceCursor == '{') return SetError(1), -1;
  return type;
}

}  // namespace

bool InDataSection() { return DataSectionOpen; }

void CompileDataSection(const char* arguments) {
  SourceCursor = arguments;
  ReadOperator();
  DataSectionOpen = true;
}

void CompileEndDataSection(const char* arguments) {
  SourceCursor = arguments;
  ReadOperator();
  if (!DataSectionOpen) return SetError(240);
  DataSectionOpen = false;
}

void CompileData(const char* arguments, bool stringType) {
  if (!DataSectionOpen) return SetError(116);
  SourceCursor = arguments;
  int type = ReadStatementType(stringType);
  if (type < 0) return;
  if (type == TypeNone) return SetError(115);
  SkipBlanks();
  if (AtStatementEnd()) return SetError(1);
  do {
    std::string item;
    size_t pending = PendingProcedureItems.size();
    if (!ItemText(type, item)) return;
    if (DataIndex > 0) DataItems += ',';
    if (PendingProcedureItems.size() > pending) PendingProcedureItems.back().Offset = DataItems.size();
    DataItems += item;
    ++DataIndex;
  } while (Tokens.TokenOperator == ',');
  if (Tokens.TokenOperator != OpEnd) return SetError(1);
  DataItems += '\n';
}

bool CompileLabelLine(std::string_view name, const char* afterName) {
  if (afterName[0] != ':' || afterName[1] == ':') return false;
  SourceCursor = afterName + 1;
  SkipBlanks();
  if ((*SourceCursor && *SourceCursor != LineEndMark) || !IsIdentifierStart(name[0]) || name.back() == '$')
    return SetError(1), true;
  ReadOperator();
  LabelScope& scope = CurrentScope();
  if (FindIn(scope, std::string(name))) return SetError(107), true;
  if (!DataSectionOpen) return SetError(325), true;
  scope.Index.Add(&scope.Labels.emplace_back(LabelRecord{std::string(name), CurrentModule(), InDeclareModule(), DataIndex}));
  return true;
}

void CompileRestore(const char* arguments) {
  SourceCursor = arguments;
  std::string name = ReadQualifiedName();
  if (ErrorPending()) return;
  SkipBlanks();
  if (name.empty()) return TakePendingModule(), SetError(1);
  if (!AtStatementEnd()) return TakePendingModule(), SetError(4);
  ReadOperator();
  std::string label = LabelReferenceText(name);
  if (!label.empty()) EmitLine("mw_datapointer=", label, ";");
}

// A variable, element or field that can take a string: not a computed string.
bool IsStringTarget(const ExpressionResult& target) {
  return target.IsString() && (target.Type == TypeString || target.Type == TypeFixedString) &&
         !target.IsPendingLiteral && !(target.TypeFlags & (FlagStringOp | FlagLiteral));
}

void CompileRead(const char* arguments, bool stringType) {
  SourceCursor = arguments;
  int type = ReadStatementType(stringType);
  if (type < 0) return;
  if (type == TypeNone) type = DefaultType;
  ExpressionResult target;
  if (!CompileExpression(ExprWholeStatement, ClassInteger, target)) return;
  bool stringTarget = IsStringTarget(target);
  if (target.TypeFlags & FlagStructure) return SetError(1);
  if (target.Kind != KindVariable && !stringTarget) return SetError(1);
  if (stringTarget != (type == TypeString)) return SetError(stringTarget ? 239 : 9);
  ReadUsed = true;
  std::string item = "mw_data[mw_datapointer++]";
  if (target.Type == TypeFixedString)
    item = "mallow_AssignFixedString(" + item + "," + std::to_string(target.FixedLength) + ")";
  else if (IsFloatType(type) && !IsFloatType(target.Type) && !stringTarget)
    item = "mallow_CastQuad(" + item + ")";
  EmitLine(target.Text, "=", item, ";");
}

void CheckLabelReferences() {
  if (ErrorPending()) return;
  bool inProcedure = InsideProcedure();
  LabelScope* scope = ExistingCurrentScope();
  if (!scope) return;
  for (const LabelReference& reference : scope->References) {
    if (LabelRecord* label = FindIn(*scope, reference.Name)) {
      if (inProcedure) ProcedureAliases.push_back({OpenProcedureName(), label->Name, label->Value, CurrentModule()});
    } else if (inProcedure) {
      LabelReference moved = reference;
      moved.FromProcedure = true;
      OuterScope().References.push_back(std::move(moved));
    } else {
      return ReportAt(reference.At, 101, reference.Name);
    }
  }
}

void WriteModuleLabelAliases() {
  ModuleRecord* m = CurrentModule();
  auto scope = ModuleScopes.find(m);
  if (!m || scope == ModuleScopes.end() || DryRunDepth > 0) return;
  const std::string module = ModulePart(m);
  ScriptText& text = DataSectionBuffer.Text;
  for (const LabelReference& reference : scope->second.References)
    if (reference.FromProcedure)
      text += "var " + module + "ll_" + LowerCaseName(reference.Procedure) + "_" + LowerCaseName(reference.Name) +
              "=" + module + "l_" + LowerCaseName(reference.Name) + ";\n";
}

void ClearProcedureLabels() { ProcedureScope.Clear(); }

void FinishDataSections() {
  if (ErrorPending()) return;
  if (DataSectionOpen) return SetCompileErrorFormattedAlways(177, {"EndDataSection"});
  FillPendingProcedureItems();
}

void WriteDataSectionHeader() {
  bool anyLabel = !MainScope.Labels.empty() || !ModulesWithLabels.empty();
  if (DataIndex == 0 && !anyLabel && !ReadUsed) return;
  EmitLine("var mw_datapointer=0;");
  auto writeLabels = [](const LabelScope& scope) {
    for (const LabelRecord& label : scope.Labels)
      EmitLine(ModulePart(label.Module), "l_", LowerCaseName(label.Name), "=", std::to_string(label.Value), ";");
  };
  writeLabels(MainScope);
  for (ModuleRecord* m : ModulesWithLabels) writeLabels(ModuleScopes[m]);
  for (const LabelReference& reference : MainScope.References)
    if (reference.FromProcedure)
      EmitLine("var ll_", LowerCaseName(reference.Procedure), "_", LowerCaseName(reference.Name), "=l_",
               LowerCaseName(reference.Name), ";");
  for (const LabelAlias& alias : ProcedureAliases)
    EmitLine("var ", ModulePart(alias.Module), "ll_", LowerCaseName(alias.Procedure), "_", LowerCaseName(alias.Label),
             "=", std::to_string(alias.Value), ";");
  if (DryRunDepth <= 0) AppendDeclarationText("var mw_data = [" + DataItems + "];\n");
}

bool IsLabelName(const std::string& name) {
  ModuleRecord* own = CurrentModule();
  if (ModuleRecord* prefix = TakePendingModule()) {
    LabelRecord* label = prefix == own && InsideProcedure() ? FindIn(ProcedureScope, name) : FindInModule(prefix, name);
    return label && (label->Public || prefix == own);
  }
  if (InsideProcedure() ? FindIn(ProcedureScope, name) : FindInModule(own, name)) return true;
  for (ModuleRecord* m : UsedModules())
    if (LabelRecord* label = FindInModule(m, name); label && label->Public) return true;
  return false;
}

void ResetLabels() {
  MainScope.Clear();
  ProcedureScope.Clear();
  ModuleScopes.clear();
  ModulesWithLabels.clear();
  ProcedureAliases.clear();
  PendingProcedureItems.clear();
  DataSectionOpen = ReadUsed = false;
  DataItems.clear();
  DataIndex = 0;
}
