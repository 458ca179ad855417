// Array, list and map tables: per kind, the main program's and the modules'
// records (module ones keyed "Module::name") in declaration order for the
// script head, and the open procedure's locals; the scope rule over them, and
// what the three kinds share. Per compilation; ResetCollections empties them.
#include "decl/collections.h"
#include "base/errors.h"
#include "decl/collections_private.h"
#include "decl/cursor.h"
#include "decl/elements.h"
#include "decl/modules.h"
#include "decl/names.h"
#include "decl/procedures.h"
#include "decl/variables.h"
#include "emit/output.h"
#include "front/keywords.h"
#include "front/tokenizer.h"
#include "lib/descriptors.h"
#include <memory>
#include <strings.h>
#include <unordered_map>

namespace {

struct CollectionTable {
  std::vector<std::unique_ptr<CollectionRecord>> Records;   // declaration order
  std::unordered_map<std::string, CollectionRecord*, CaseBlindHash, CaseBlindEqual> ByKey;

  CollectionRecord* Find(const std::string& key) const {
    auto found = ByKey.find(std::string_view(key));
    return found == ByKey.end() ? nullptr : found->second;
  }
  CollectionRecord* Add(std::unique_ptr<CollectionRecord> record) {
    CollectionRecord* raw = record.get();
    ByKey[raw->Key] = raw;
    Records.push_back(std::move(record));
    return raw;
  }
  void Clear() { Records.clear(), ByKey.clear(); }
};

struct KindTables {
  CollectionTable Outer;                       // main program and modules
  CollectionTable Local;                       // the open procedure's, statics and parameters too
  std::vector<CollectionRecord*> SharedHere;   // outer records marked Shared by the open procedure
};
KindTables Tables[3];

// ORDER KIND: one row per CollectionKind.
struct KindRow {
  const char* Prefix;          // script name prefix
  const char* PointerPrefix;
  int KeywordError;            // a name that is a keyword
  int ClashError;              // another kind already has the name
  const char* HeaderValue;     // the script head's declaration, after "var name"
  const char* LocalValue;      // a procedure's
  const char* ParameterWord;   // starts a parameter of the kind
  int DeclaredError;           // a parameter of a name the procedure already has
  int ArgumentError;           // an argument of another kind
  int MismatchError;           // an argument of another element type
};
constexpr KindRow KindRows[] = {
    {"a_", "ap_", 143, 98, "=new mallow_SysArray();", "=new mallow_SysArray();", "Array", 217, 15, 73},
    {"t_", "tp_", 144, 99, ";", ";", "List", 139, 16, 212},
    {"m_", "mp_", 144, 140, "={};", ";", "Map", 288, 103, 242},
};
constexpr CollectionKind AllKinds[] = {CollectionKind::Array, CollectionKind::List, CollectionKind::Map};

KindTables& TablesOf(CollectionKind kind) { return Tables[int(kind)]; }
const KindRow& RowOf(CollectionKind kind) { return KindRows[int(kind)]; }

std::string BareName(const std::string& name) { return name[0] == '*' ? name.substr(1) : name; }

// Whether a record of the used module `m` counts where the lookup stands.
bool VisibleFromModule(const CollectionRecord& r, const ModuleRecord* m, bool inProcedure) {
  bool own = m == CurrentModule();
  if (!inProcedure) return own || (r.Flags & CollectionPublic);
  return own ? (r.Flags & (CollectionGlobal | CollectionShared)) != 0 : (r.Flags & CollectionPublic) != 0;
}

// The scope rule. `takePrefix`: a pending module prefix is used up by a hit
// (a private hit is error 280); else it stays, and nothing is reported.
CollectionRecord* Lookup(CollectionKind kind, const std::string& name, bool inProcedure, bool takePrefix) {
  KindTables& t = TablesOf(kind);
  if (ModuleRecord* prefix = PendingModule()) {
    CollectionRecord* r = t.Outer.Find(prefix->Name + "::" + name);
    if (!r || !takePrefix) return r;
    TakePendingModule();
    if (!(r->Flags & CollectionPublic) && prefix != CurrentModule())
      return SetCompileErrorFormatted(280, {BareName(name)}), nullptr;
    return r;
  }
  if (inProcedure)
    if (CollectionRecord* local = t.Local.Find(name)) return local;
  for (ModuleRecord* m : UsedModules()) {
    CollectionRecord* r = t.Outer.Find(m->Name + "::" + name);
    if (r && VisibleFromModule(*r, m, inProcedure)) return r;
  }
  if (CurrentModule()) return nullptr;
  CollectionRecord* r = t.Outer.Find(name);
  if (r && inProcedure && !(r->Flags & (CollectionGlobal | CollectionShared))) return nullptr;
  return r;
}

// The flags of a new record from the declaration mode and the scope.
unsigned NewRecordFlags(bool pointer) {
  unsigned flags = pointer ? unsigned(CollectionPointer) : 0u;
  if (CurrentDeclaration == DeclarationMode::Static) return flags | CollectionStatic | CollectionLocal;
  if (InDeclareModule()) flags |= CollectionPublic;
  if (CurrentDeclaration == DeclarationMode::Global) return flags | CollectionGlobal;
  return flags | (InsideProcedure() ? unsigned(CollectionLocal) : 0u);
}

// The item's own script name; a static one lives on in its storage.
void NameForScript(CollectionRecord& r) {
  const KindRow& row = RowOf(r.Kind);
  std::string own = ((r.Flags & CollectionPointer) ? row.PointerPrefix : row.Prefix) + BareName(r.Name);
  if (r.Flags & CollectionStatic) r.ScriptName = StaticStorageName(own);
  else r.ScriptName = (r.Module.empty() ? "" : LowerCaseName(r.Module) + "$") + own;
}

// Dim / NewList / NewMap: [*]name[::name][$|.type], the tokenizer left at the
// operator after it. False after an error (`badName` for a missing name).
bool ReadDeclaredName(int badName, std::string& name, int& type) {
  SkipBlanks();
  bool pointer = *SourceCursor == '*';
  if (pointer && (SourceCursor[1] == ' ' || SourceCursor[1] == '\t')) return SetError(1), false;
  SourceCursor += pointer;
  if (!IsIdentifierStart(*SourceCursor)) return SetError(badName), false;
  ReadToken();
  if (Tokens.TokenOperator == OpModule) {
    if (!ResolveModulePrefix(Tokens.TokenText)) return false;
    if (!IsIdentifierStart(*SourceCursor)) return SetError(badName), false;
    ReadToken();
  }
  name = Tokens.TokenText;
  if (Tokens.TokenDollar) name.pop_back();
  // A structure field path (`Dim v\Items(10)`) is declared by the structure declarations.
  if (Tokens.TokenOperator == '\\') return SetError(1), false;
  type = ReadElementSuffix();
  if (pointer) name.insert(0, "*");
  return type >= 0;
}

using Declarer = void (*)(const std::string& name, int writtenType);

void CompileDeclaration(const char* arguments, int badName, Declarer declare) {
  SourceCursor = arguments;
  std::string name;
  int type = 0;
  if (ReadDeclaredName(badName, name, type)) declare(name, type);
}

void DeclareArrayByDim(const std::string& name, int type) { DeclareArray(name, type, false); }
void DeclareArrayByReDim(const std::string& name, int type) { DeclareArray(name, type, true); }

struct ItemRow {
  const char* Word;
  int BadName;
  Declarer Declare;
};
constexpr ItemRow ItemRows[] = {
    {"Dim", 19, DeclareArrayByDim},
    {"ReDim", 19, DeclareArrayByReDim},
    {"NewList", 175, DeclareList},
    {"NewMap", 178, DeclareMap},
};

}  // namespace

// ---- lookups ----

CollectionRecord* FindCollection(CollectionKind kind, const std::string& name, bool asOutsideProcedures) {
  return Lookup(kind, name, InsideProcedure() && !asOutsideProcedures, true);
}

ArrayRecord* FindArray(const std::string& name) { return FindCollection(CollectionKind::Array, name); }
ArrayRecord* FindGlobalArray(const std::string& name) { return FindCollection(CollectionKind::Array, name, true); }
ListRecord* FindList(const std::string& name) { return FindCollection(CollectionKind::List, name); }
ListRecord* FindGlobalList(const std::string& name) { return FindCollection(CollectionKind::List, name, true); }
MapRecord* FindMap(const std::string& name) { return FindCollection(CollectionKind::Map, name); }
MapRecord* FindGlobalMap(const std::string& name) { return FindCollection(CollectionKind::Map, name, true); }

bool IsCollectionName(const std::string& word) {
  std::string name = !word.empty() && word.back() == '$' ? word.substr(0, word.size() - 1) : word;
  for (CollectionKind kind : AllKinds)
    if (Lookup(kind, name, InsideProcedure(), false)) return true;
  return false;
}

int CollectionNameClash(const std::string& name) {
  for (CollectionKind kind : AllKinds)
    if (Lookup(kind, name, false, false)) return RowOf(kind).ClashError;
  return 0;
}

// ---- declarations ----

bool CheckCollectionName(CollectionKind kind, const std::string& name) {
  std::string bare = BareName(name);
  if (LookupCompilerKeyword(bare)) return SetCompileErrorFormatted(RowOf(kind).KeywordError, {bare}), false;
  if (const LibraryCommand* command = FindLibraryCommand(bare)) {
    std::string library = command->Owner ? command->Owner->Name : "Internal";
    return SetCompileErrorFormatted(97, {library}), false;
  }
  for (CollectionKind other : AllKinds)
    if (other != kind && Lookup(other, name, InsideProcedure(), false)) return SetError(RowOf(other).ClashError), false;
  if (!PrefixPending() && IsProcedureName(bare)) return SetError(100), false;
  return true;
}

int ReadElementSuffix() {
  if (Tokens.TokenDollar) return TypeString;
  if (Tokens.TokenOperator != '.' || Tokens.BlankBeforeOperator) return 0;
  ReadToken();
  // Structure and interface element types join here with the structure declarations.
  int type = TypeOfSuffix(Tokens.TokenText);
  if (type == TypeNone) return SetError(1), -1;
  return type;
}

CollectionRecord* CreateCollection(CollectionKind kind, const std::string& name, int writtenType) {
  bool pointer = name[0] == '*';
  if (pointer && writtenType != 0) return SetError(264), nullptr;
  auto record = std::make_unique<CollectionRecord>();
  record->Kind = kind;
  record->Name = name;
  record->TypeCode = pointer ? TypeInteger : writtenType ? writtenType : DefaultType;
  record->ElementSize = pointer ? 8 : NativeTypeSize(record->TypeCode);
  record->Flags = NewRecordFlags(pointer);
  bool local = record->Flags & CollectionLocal;
  record->Key = local ? name : DeclarationKey(name);
  if (!local && CurrentModule()) record->Module = CurrentModule()->Name;
  NameForScript(*record);
  NoteCollectionLibrary(kind);
  KindTables& t = TablesOf(kind);
  return (local ? t.Local : t.Outer).Add(std::move(record));
}

CollectionRecord* ExistingForDeclaration(CollectionKind kind, const std::string& name) {
  bool prefixed = PrefixPending();
  CollectionRecord* r = FindCollection(kind, name);
  if (ErrorPending()) return nullptr;
  if (prefixed && !r) {
    TakePendingModule();
    return SetCompileErrorFormatted(281, {BareName(name)}), nullptr;
  }
  bool makesNew = CurrentDeclaration == DeclarationMode::Protected || CurrentDeclaration == DeclarationMode::Static;
  if (r && makesNew && (r->Flags & (CollectionGlobal | CollectionPublic))) return nullptr;
  return r;
}

bool CompileDeclarationExpression(unsigned options, ExpressionResult& out) {
  DeclarationMode mode = CurrentDeclaration;
  CurrentDeclaration = DeclarationMode::None;
  bool compiled = CompileExpression(options, ClassInteger, out);
  CurrentDeclaration = mode;
  return compiled;
}

std::string IndexText(const ExpressionResult& value) {
  if (value.Kind == KindConstant) return std::to_string(value.IntValue);
  return value.IsFloat() ? "mallow_BankerRound(" + value.Text + ")" : value.Text;
}

bool CheckDeclarationEnd() {
  if (Tokens.TokenOperator == OpEnd) return true;
  if (Tokens.TokenOperator == ',' && CurrentDeclaration != DeclarationMode::None) return true;
  return SetError(4), false;
}

void NoteCollectionLibrary(CollectionKind kind) {
  bool& need = kind == CollectionKind::Array ? ProgramLibraryNeeds.Arrays
               : kind == CollectionKind::List ? ProgramLibraryNeeds.Lists : ProgramLibraryNeeds.Maps;
  need = true;
}

void CompileDimStatement(const char* arguments, bool isReDim) {
  CompileDeclaration(arguments, 19, isReDim ? DeclareArrayByReDim : DeclareArrayByDim);
}
void CompileNewListStatement(const char* arguments) { CompileDeclaration(arguments, 175, DeclareList); }
void CompileNewMapStatement(const char* arguments) { CompileDeclaration(arguments, 178, DeclareMap); }

bool CompileCollectionItem() {
  const char* at = SourceCursor;
  std::string word = ReadIdentifier();
  for (const ItemRow& row : ItemRows)
    if (strcasecmp(row.Word, word.c_str()) == 0) return CompileDeclaration(SourceCursor, row.BadName, row.Declare), true;
  SourceCursor = at;
  return false;
}

void ShareCollection(const std::string& word) {
  std::string name = !word.empty() && word.back() == '$' ? word.substr(0, word.size() - 1) : word;
  SkipBlanks();
  if (*SourceCursor != ')') return SetError(1);
  ++SourceCursor;
  ReadOperator();
  for (CollectionKind kind : AllKinds) {
    CollectionRecord* r = Lookup(kind, name, false, true);
    if (ErrorPending()) return;
    if (!r) continue;
    if (!(r->Flags & (CollectionGlobal | CollectionShared))) {
      r->Flags |= CollectionShared;
      TablesOf(kind).SharedHere.push_back(r);
    }
    return;
  }
  SetCompileErrorFormatted(256, {name});
}

// ---- expressions ----

ExpressionResult CollectionOperand(const std::string& word, int writtenType) {
  bool dollar = !word.empty() && word.back() == '$';
  std::string name = dollar ? word.substr(0, word.size() - 1) : word;
  if (dollar) writtenType = TypeString;
  if (ArrayRecord* a = FindArray(name)) return CompileArrayElement(*a, writtenType);
  if (ListRecord* l = !ErrorPending() ? FindList(name) : nullptr) return CompileListElement(*l);
  if (MapRecord* m = !ErrorPending() ? FindMap(name) : nullptr) return CompileMapElement(*m);
  if (!ErrorPending()) SetCompileErrorFormatted(PrefixPending() ? 281 : 12, {name});
  return ExpressionResult();
}

ExpressionResult ElementOperand(const CollectionRecord& record, std::string text) {
  ExpressionResult o = OperandOfType(record.TypeCode, std::move(text));
  o.Collection = &record;
  o.CollectionText = record.ScriptName;
  return o;
}

bool IsNativeElement(const CollectionRecord& record) {
  return !record.Structure && !(record.Flags & (CollectionPointer | CollectionInterfaceElements));
}

std::string ElementConstructorName(const CollectionRecord& record) {
  // Structure element types name their structure's constructor here.
  return NativeStructureName(IsNativeElement(record) ? record.TypeCode : TypeInteger);
}

std::string CollectionDisplayName(const CollectionRecord& record) {
  std::string bare = BareName(record.Name);
  size_t close = bare[0] == '[' ? bare.find(']') : std::string::npos;
  return close == std::string::npos ? bare : bare.substr(close + 1);
}

// ---- ForEach ----

const CollectionRecord* CompileForEachHead() {
  ExpressionResult loop;
  if (!CompileExpression(ExprWholeStatement | ExprAcceptsWhole, ClassInteger, loop)) return nullptr;
  const CollectionRecord* r = loop.Collection;
  if (!r || loop.Use != CollectionUse::Current) return SetError(160), nullptr;
  bool isList = r->Kind == CollectionKind::List;
  UseLibraryCommand(isList ? "ResetList" : "ResetMap");
  UseLibraryCommand(isList ? "NextElement" : "NextMapElement");
  const std::string& text = loop.CollectionText;
  if (isList) EmitLine("mallow_ResetList(", text, "); while (mallow_NextElement(", text, ")) {");
  else EmitLine("mallow_ResetMap(", text, "); while (mallow_NextMapElement(", text, ")) {");
  return r;
}

int ForEachNextError(const CollectionRecord* loop) {
  SkipBlanks();
  if (AtStatementEnd()) return ReadOperator(), 0;
  ExpressionResult next;
  if (!CompileExpression(ExprWholeStatement | ExprAcceptsWhole, ClassInteger, next)) return 0;
  if (!next.Collection || next.Use != CollectionUse::Current) return 168;
  if (next.Collection == loop) return 0;
  return next.Collection->Kind == CollectionKind::List ? 169 : 206;
}

// ---- procedures and calls ----

namespace {

// The element type suffix of a parameter at the cursor: 0 none, -1 after an error.
int ReadParameterSuffix() {
  if (*SourceCursor == '$') return ++SourceCursor, TypeString;
  if (*SourceCursor != '.') return 0;
  ++SourceCursor;
  int type = TypeOfSuffix(ReadIdentifier());
  if (type == TypeNone) return SetError(1), -1;
  return type;
}

// `(dims)` of an array parameter, `()` of a list or map one; the cursor after '('.
bool ReadParameterParentheses(CollectionRecord& r) {
  if (r.Kind != CollectionKind::Array) {
    SkipBlanks();
    if (*SourceCursor != ')') return SetError(1), false;
    return ++SourceCursor, true;
  }
  ExpressionResult count;
  if (!CompileDeclarationExpression(0, count)) return false;
  if (count.Kind != KindConstant || count.IsFloat() || count.IntValue < 1 || count.IntValue > 255)
    return SetCompileErrorFormatted(176, {CollectionDisplayName(r)}), false;
  if (Tokens.TokenOperator != ')') return SetError(1), false;
  r.Dimensions = int(count.IntValue);
  return true;
}

// [*]name[$|.type](...) after the parameter's kind word.
CollectionRecord* ReadParameterItem(CollectionKind kind) {
  bool pointer = *SourceCursor == '*';
  SourceCursor += pointer;
  if (!IsIdentifierStart(*SourceCursor)) return SetError(85), nullptr;
  std::string name = (pointer ? "*" : "") + ReadIdentifier();
  int type = ReadParameterSuffix();
  if (type < 0 || !CheckCollectionName(kind, name)) return nullptr;
  if (TablesOf(kind).Local.Find(name)) return SetCompileErrorFormatted(RowOf(kind).DeclaredError, {BareName(name)}), nullptr;
  SkipBlanks();
  if (*SourceCursor != '(') return SetError(1), nullptr;
  ++SourceCursor;
  CollectionRecord* r = CreateCollection(kind, name, type);
  if (!r) return nullptr;
  r->Flags |= CollectionParameter;
  return ReadParameterParentheses(*r) ? r : nullptr;
}

}  // namespace

CollectionRecord* ReadCollectionParameter() {
  const char* at = SourceCursor;
  std::string word = ReadIdentifier();
  bool blank = *SourceCursor == ' ' || *SourceCursor == '\t';
  SkipBlanks();
  bool follows = blank && (IsIdentifierStart(*SourceCursor) || *SourceCursor == '*');
  for (CollectionKind kind : AllKinds)
    if (follows && strcasecmp(word.c_str(), RowOf(kind).ParameterWord) == 0) return ReadParameterItem(kind);
  SourceCursor = at;
  return nullptr;
}

CollectionSignature SignatureOf(const CollectionRecord& record) {
  return {record.Kind, record.TypeCode, record.Kind == CollectionKind::Array ? record.Dimensions : 0,
          record.Structure};
}

std::string CollectionScriptName(const CollectionRecord& record) { return record.ScriptName; }

bool CollectionArgumentText(CollectionKind kind, const CollectionSignature* parameter,
                            const ExpressionResult& value, std::string& text) {
  const CollectionRecord* r = value.Collection;
  CollectionUse whole = kind == CollectionKind::Array ? CollectionUse::Whole : CollectionUse::Current;
  if (!r || r->Kind != kind || value.Use != whole) return SetError(RowOf(kind).ArgumentError), false;
  if (parameter) {
    CollectionSignature given = SignatureOf(*r);
    bool anyStructure = (r->Flags & CollectionPointer) != 0;
    if (anyStructure) given.Structure = parameter->Structure;
    if (!(given == *parameter)) return SetError(RowOf(kind).MismatchError), false;
  }
  text = value.CollectionText;
  return true;
}

std::string LocalCollectionDeclarations() {
  std::string text;
  for (CollectionKind kind : AllKinds)
    for (const auto& r : TablesOf(kind).Local.Records)
      if (!(r->Flags & (CollectionParameter | CollectionStatic)))
        text += "var " + r->ScriptName + RowOf(kind).LocalValue + "\n";
  return text;
}

void EndProcedureCollections() {
  for (KindTables& t : Tables) {
    for (CollectionRecord* r : t.SharedHere) r->Flags &= ~CollectionShared;
    t.SharedHere.clear();
    t.Local.Clear();
  }
}

// ---- script head ----

void WriteGlobalCollectionDeclarations() {
  for (CollectionKind kind : AllKinds)
    for (const auto& r : TablesOf(kind).Outer.Records)
      if (!(r->Flags & CollectionInStructure)) EmitLine("var ", r->ScriptName, RowOf(kind).HeaderValue);
}

void ResetCollections() {
  for (KindTables& t : Tables) {
    t.Outer.Clear();
    t.Local.Clear();
    t.SharedHere.clear();
  }
}
