// Array, list and map tables: per kind, the main program's and the modules'
// records (module ones keyed "Module::name") in declaration order for the
// script head, and the open procedure's locals; the scope rule over them, and
// what the three kinds share. Per compilation; ResetCollections empties them.
#include "decl/collections.h"
#include "base/errors.h"
#include "decl/arena.h"
#include "decl/collections_private.h"
#include "decl/cursor.h"
#include "decl/elements.h"
#include "decl/fieldaccess.h"
#include "decl/modules.h"
#include "decl/names.h"
#include "decl/procedures.h"
#include "decl/structures.h"
#include "decl/variables.h"
#include "emit/output.h"
#include "front/keywords.h"
#include "front/tokenizer.h"
#include "lib/descriptors.h"
#include <array>
#include <memory>
#include <unordered_map>

namespace {

// One scope's arrays, lists and maps. The three kinds share one index, so
// that asking each kind for a name reads the same slot; the records of a key
// are chained from the newest, which hides an older one of its own kind.
struct CollectionTable {
  RecordArena<CollectionRecord> Storage;
  std::vector<CollectionRecord*> Records[3];   // per kind, in declaration order
  NameIndex<CollectionRecord> ByKey;           // the newest record of each key

  CollectionRecord* Find(CollectionKind kind, const HashedName& key) const {
    for (CollectionRecord* r = ByKey.Find(key); r; r = r->OlderOfKey)
      if (r->Kind == kind) return r;
    return nullptr;
  }
  // A record made in the storage is found only once added.
  CollectionRecord* Make() { return Storage.Make(); }
  CollectionRecord* Add(CollectionRecord* made) {
    HashedName key(made->Key.View());
    made->OlderOfKey = ByKey.Find(key);
    ByKey.Add(made, key.Hash());
    Records[int(made->Kind)].push_back(made);
    return made;
  }
  void Clear() {
    Storage.Clear();
    for (auto& records : Records) records.clear();
    ByKey.Clear();
  }
};

CollectionTable Outer;                       // main program and modules
CollectionTable Local;                       // the open procedure's, statics and parameters too
std::vector<CollectionRecord*> SharedHere;   // outer records marked Shared by the open procedure

// The records of structures' Array, List and Map fields, made at their first
// use in a path (resident structures outlive a compilation, so the records
// live here).
std::unordered_map<const FieldRecord*, std::unique_ptr<CollectionRecord>> FieldCollections;

// `Dim v\field(...)`, `NewList v\field()`, `NewMap v\field()`: the path is
// compiled as an expression, and the dynamic field it ends at is declared.
struct PathDeclarationState {
  bool Active = false;
  CollectionKind Kind = CollectionKind::Array;
  bool IsReDim = false;
  bool Declared = false;   // the path reached its field
};
PathDeclarationState PathDeclaration;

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

const KindRow& RowOf(CollectionKind kind) { return KindRows[int(kind)]; }

std::string BareName(const std::string& name) { return name[0] == '*' ? name.substr(1) : name; }

// Whether a record of the used module `m` counts where the lookup stands.
bool VisibleFromModule(const CollectionRecord& r, const ModuleRecord* m, bool inProcedure) {
  bool own = m == CurrentModule();
  if (!inProcedure) return own || (r.Flags & CollectionPublic);
  return own ? (r.Flags & (CollectionGlobal | CollectionShared)) != 0 : (r.Flags & CollectionPublic) != 0;
}

// The scope rule for the kinds asked for (`wanted`, a bit 1 << kind each),
// with one probe per scope step: each kind gets the newest record of its own
// under the first key where the step accepts that record. A pending module
// prefix stays.
using KindRecords = std::array<CollectionRecord*, 3>;   // ORDER KIND
KindRecords LookupKinds(const HashedName& name, bool inProcedure, unsigned wanted = 0x7) {
  KindRecords found{};
  unsigned open = wanted;
  auto take = [&](const CollectionTable& table, const HashedName& key, auto accepts) {
    unsigned seen = 0;
    for (CollectionRecord* r = table.ByKey.Find(key); r && open; r = r->OlderOfKey) {
      unsigned bit = 1u << int(r->Kind);
      if (!(seen & bit) && (open & bit) && accepts(*r)) found[int(r->Kind)] = r, open &= ~bit;
      seen |= bit;
    }
  };
  auto any = [](const CollectionRecord&) { return true; };
  if (ModuleRecord* prefix = PendingModule()) return take(Outer, ScopedKey(*prefix, name.Text()), any), found;
  if (inProcedure) take(Local, name, any);
  for (ModuleRecord* m : UsedModules())
    if (open) take(Outer, ScopedKey(*m, name.Text()), [&](const CollectionRecord& r) { return VisibleFromModule(r, m, inProcedure); });
  if (open && !CurrentModule())
    take(Outer, name, [&](const CollectionRecord& r) { return !inProcedure || (r.Flags & (CollectionGlobal | CollectionShared)); });
  return found;
}

// The record of the first kind that has one, in kind order.
CollectionRecord* FirstOf(const KindRecords& found) {
  for (CollectionRecord* r : found)
    if (r) return r;
  return nullptr;
}

// A hit after a module prefix uses the prefix up; a private one is error 280.
CollectionRecord* TakePrefix(CollectionRecord* r, std::string_view name) {
  ModuleRecord* prefix = PendingModule();
  if (!r || !prefix) return r;
  TakePendingModule();
  if (!(r->Flags & CollectionPublic) && prefix != CurrentModule())
    return SetCompileErrorFormatted(280, {BareName(std::string(name))}), nullptr;
  return r;
}

// One kind's record: `takePrefix` uses up a pending prefix (else it stays,
// and nothing is reported).
CollectionRecord* Lookup(CollectionKind kind, const std::string& name, bool inProcedure, bool takePrefix) {
  CollectionRecord* r = LookupKinds(name, inProcedure, 1u << int(kind))[int(kind)];
  return takePrefix ? TakePrefix(r, name) : r;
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
  const char* prefix = (r.Flags & CollectionPointer) ? row.PointerPrefix : row.Prefix;
  std::string_view bare = r.Name.View().substr(r.Name.View().starts_with('*'));
  if (r.Flags & CollectionStatic) {
    r.ScriptName = StaticStorageName(std::string(prefix).append(bare));
    return;
  }
  std::string name;
  if (!r.Module.empty()) AppendLowerCase(name, r.Module), name += '$';
  r.ScriptName = name.append(std::string_view(prefix)).append(bare);
}

// Dim / NewList / NewMap: [*]name[::name][$|.type], the tokenizer left at the
// operator after it (a '\\' starts a field path). False after an error
// (`badName` for a missing name).
bool ReadDeclaredName(CollectionKind kind, int badName, std::string& name, ElementType& element) {
  SkipBlanks();
  bool pointer = *SourceCursor == '*';
  if (pointer && (SourceCursor[1] == ' ' || SourceCursor[1] == '\t')) return SetError(1), false;
  SourceCursor += pointer;
  if (!IsIdentifierStart(*SourceCursor)) return SetError(badName), false;
  ReadToken();
  if (Tokens.TokenOperator == OpModule) {
    if (!ResolveModulePrefix(std::string(Tokens.TokenText))) return false;
    if (!IsIdentifierStart(*SourceCursor)) return SetError(badName), false;
    ReadToken();
  }
  name = Tokens.TokenText;
  if (Tokens.TokenDollar) name.pop_back();
  if (pointer) name.insert(0, "*");
  if (Tokens.TokenOperator == '\\') return true;
  return ReadElementSuffix(kind, element);
}

using Declarer = void (*)(const std::string& name, const ElementType& element);

void DeclareArrayByDim(const std::string& name, const ElementType& e) { DeclareArray(name, e, false); }
void DeclareArrayByReDim(const std::string& name, const ElementType& e) { DeclareArray(name, e, true); }

struct ItemRow {
  std::string_view Word;
  CollectionKind Kind;
  bool IsReDim;
  int BadName;
  Declarer Declare;
};
constexpr ItemRow ItemRows[] = {
    {"Dim", CollectionKind::Array, false, 19, DeclareArrayByDim},
    {"ReDim", CollectionKind::Array, true, 19, DeclareArrayByReDim},
    {"NewList", CollectionKind::List, false, 175, DeclareList},
    {"NewMap", CollectionKind::Map, false, 178, DeclareMap},
};

// The path from `start` as an expression, whose last field the hook declares.
// Names in the path are used, not declared, whatever the declaration statement.
void DeclareFieldPath(const char* start, const ItemRow& row) {
  SourceCursor = start;
  DeclarationMode mode = CurrentDeclaration;
  CurrentDeclaration = DeclarationMode::None;
  PathDeclaration = {true, row.Kind, row.IsReDim, false};
  ExpressionResult path;
  CompileExpression(ExprAcceptsWhole, ClassInteger, path);
  bool declared = PathDeclaration.Declared;
  PathDeclaration = PathDeclarationState();
  CurrentDeclaration = mode;
  if (!ErrorPending() && !declared) SetError(1);
}

void CompileDeclaration(const char* arguments, const ItemRow& row) {
  SourceCursor = arguments;
  SkipBlanks();
  const char* start = SourceCursor;
  std::string name;
  ElementType element;
  if (!ReadDeclaredName(row.Kind, row.BadName, name, element)) return;
  if (Tokens.TokenOperator == '\\') return DeclareFieldPath(start, row);
  row.Declare(name, element);
}

// The record of a structure's dynamic field.
CollectionRecord& FieldCollection(const FieldRecord& f) {
  std::unique_ptr<CollectionRecord>& slot = FieldCollections[&f];
  if (slot) return *slot;
  slot = std::make_unique<CollectionRecord>();
  CollectionRecord& r = *slot;
  r.Kind = f.TypeCode == TypeArray ? CollectionKind::Array
           : f.TypeCode == TypeList ? CollectionKind::List : CollectionKind::Map;
  r.Name = r.Key = f.Name;
  r.Flags = CollectionInStructure | (f.ElementIsPointer ? unsigned(CollectionPointer) : 0u);
  r.Structure = f.ElementStructure;
  r.TypeCode = f.ElementStructure ? int(TypeStructure) : f.ElementType;
  r.ElementSize = f.ElementStructure ? uint32_t(f.ElementStructure->Size) : NativeTypeSize(f.ElementType);
  if (f.ElementType == TypeFixedString) r.ElementSize = uint32_t(f.ElementFixedLength);
  r.Dimensions = int(f.Dimensions.size());
  for (int64_t size : f.Dimensions) r.ConstantSizes.push_back(size + 1);
  NoteCollectionLibrary(r.Kind);
  return r;
}

// The declaration a path statement asked for, on the field's record.
void DeclareThroughPath(CollectionRecord& r, ExpressionResult& operand) {
  PathDeclaration.Active = false;   // the dimensions' own expressions are ordinary
  if (r.Kind != PathDeclaration.Kind) return SetError(1);
  PathDeclaration.Declared = true;
  DeclarationTarget target{operand.Text.str(), true};
  if (r.Kind == CollectionKind::Array) DimensionField(r, PathDeclaration.IsReDim, target);
  else if (r.Kind == CollectionKind::List) InitList(r, false, target);
  else InitMap(r, false, target);
  operand.Kind = KindValue;
}

// The element, current element or whole item of a record reached as `text`.
ExpressionResult CompileElementOf(CollectionRecord& r, const ElementType& written, std::string_view text) {
  if (r.Kind == CollectionKind::Array) return CompileArrayElement(r, written, text);
  if (r.Kind == CollectionKind::List) return CompileListElement(r, text);
  return CompileMapElement(r, text);
}

}  // namespace

// ---- lookups ----

CollectionRecord* FindCollection(CollectionKind kind, const std::string& name, bool asOutsideProcedures) {
  return Lookup(kind, name, InsideProcedure() && !asOutsideProcedures, true);
}

ArrayRecord* FindArray(const std::string& name) { return FindCollection(CollectionKind::Array, name); }
ArrayRecord* FindGlobalArray(const std::string& name) { return FindCollection(CollectionKind::Array, name, true); }
ListRecord* FindList(const std::string& name) { return FindCollection(CollectionKind::List, name); }
MapRecord* FindMap(const std::string& name) { return FindCollection(CollectionKind::Map, name); }

bool IsCollectionName(std::string_view word) { return VisibleCollection(word) != nullptr; }

CollectionRecord* VisibleCollection(const HashedName& word) {
  std::string_view name = word.Text();
  if (!name.ends_with('$')) return FirstOf(LookupKinds(word, InsideProcedure()));
  name.remove_suffix(1);
  return FirstOf(LookupKinds(name, InsideProcedure()));
}

int CollectionNameClash(const std::string& name) {
  CollectionRecord* r = FirstOf(LookupKinds(name, false));
  return r ? RowOf(r->Kind).ClashError : 0;
}

// ---- declarations ----

bool CheckCollectionName(CollectionKind kind, const std::string& name) {
  std::string_view bareText = std::string_view(name).substr(name[0] == '*');
  if (LookupCompilerKeyword(bareText))
    return SetCompileErrorFormatted(RowOf(kind).KeywordError, {std::string(bareText)}), false;
  HashedName bare(bareText);   // hashed once for the tables that follow
  if (const LibraryCommand* command = FindLibraryCommand(bare)) {
    std::string library = command->Owner ? command->Owner->Name : "Internal";
    return SetCompileErrorFormatted(97, {library}), false;
  }
  unsigned others = 0x7 & ~(1u << int(kind));
  HashedName key = bareText.size() == name.size() ? bare : HashedName(name);
  if (CollectionRecord* other = FirstOf(LookupKinds(key, InsideProcedure(), others)))
    return SetError(RowOf(other->Kind).ClashError), false;
  if (!PrefixPending() && IsProcedureName(bare)) return SetError(100), false;
  return true;
}

// The element type of the suffix the type descriptor holds; prototypes are no element type.
bool TakeElementType(CollectionKind kind, int type, ElementType& element) {
  if (!type) return false;
  if (CurrentTypeDescriptor.Prototype) return SetError(kind == CollectionKind::Array ? 227 : 226), false;
  element = WrittenElementType(type);
  return true;
}

bool ReadElementSuffix(CollectionKind kind, ElementType& element) {
  element = ElementType();
  if (Tokens.TokenDollar) return element.Type = TypeString, true;
  if (Tokens.TokenOperator != '.' || Tokens.BlankBeforeOperator) return true;
  ReadToken();
  return TakeElementType(kind, ReadSuffixTypeFromToken(), element);
}

ElementType WrittenElementType(int type) {
  return {type, type == TypeStructure ? CurrentTypeDescriptor.Structure : nullptr,
          type == TypeFixedString ? CurrentTypeDescriptor.FixedLength : 0};
}

bool IsSameElementType(const CollectionRecord& record, const ElementType& element) {
  if (!element.Type) return true;
  if (element.Structure) return element.Structure == record.Structure;
  bool fixed = record.TypeCode == TypeFixedString;
  if (fixed && element.Type == TypeString) return true;   // `a$(1)` and `a.s(1)` read a fixed-string array
  if (fixed && element.Type == TypeFixedString) return int(record.ElementSize) == element.FixedLength;
  return element.Type == record.TypeCode && !record.Structure;
}

CollectionRecord* CreateCollection(CollectionKind kind, const std::string& name, const ElementType& element) {
  bool pointer = name[0] == '*';
  StructureRecord* structure = element.Structure;
  if (pointer && element.Type && !structure) return SetError(264), nullptr;
  bool isInterface = structure && structure->IsInterface();
  bool holdsReference = pointer || isInterface;
  unsigned flags = NewRecordFlags(pointer) | (isInterface ? unsigned(CollectionInterfaceElements) : 0u);
  bool local = flags & CollectionLocal;
  CollectionTable& table = local ? Local : Outer;
  CollectionRecord& record = *table.Make();
  record.Kind = kind;
  record.Name = name;
  record.Structure = structure;
  record.TypeCode = holdsReference ? TypeInteger : element.Type ? element.Type : DefaultType;
  record.ElementSize = holdsReference ? 8 : structure ? uint32_t(structure->Size) : NativeTypeSize(record.TypeCode);
  if (record.TypeCode == TypeFixedString) record.ElementSize = uint32_t(element.FixedLength);
  record.Flags = flags;
  record.Key = local ? name : DeclarationKey(name);
  if (!local && CurrentModule()) record.Module = CurrentModule()->Name;
  NameForScript(record);
  NoteCollectionLibrary(kind);
  return table.Add(&record);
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

bool IsRefusedByDeclarationMode(CollectionKind kind, const std::string& name, int declaredError) {
  DeclarationMode mode = CurrentDeclaration;
  if (mode != DeclarationMode::Protected && mode != DeclarationMode::Define) return ErrorPending();
  CollectionRecord* found = FindCollection(kind, name);
  if (!found || (mode == DeclarationMode::Protected && !(found->Flags & CollectionLocal))) return ErrorPending();
  SetCompileErrorFormatted(declaredError, {CollectionDisplayName(*found)});
  return true;
}

void DeclareListOrMap(const ListOrMapRow& row, const std::string& name, const ElementType& element) {
  if (!CheckCollectionName(row.Kind, name) || IsRefusedByDeclarationMode(row.Kind, name, row.DeclaredError)) return;
  CollectionRecord* existing = ExistingForDeclaration(row.Kind, name);
  if (ErrorPending()) return;
  if (existing && !IsSameElementType(*existing, element))
    return SetCompileErrorFormatted(row.TypeError, {CollectionDisplayName(*existing)});
  if (!existing && CurrentDeclaration == DeclarationMode::Global && FindCollection(row.Kind, name, true))
    return SetCompileErrorFormatted(row.DeclaredError, {BareName(name)});
  if (Tokens.TokenOperator != '(') return SetError(row.SyntaxError);
  CollectionRecord* r = existing ? existing : CreateCollection(row.Kind, name, element);
  if (r) row.Init(*r, !existing, {r->ScriptName});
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
  return value.IsFloat() ? "mallow_BankerRound(" + value.Text.str() + ")" : value.Text.str();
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

void CompileDimStatement(const char* arguments, bool isReDim) { CompileDeclaration(arguments, ItemRows[isReDim ? 1 : 0]); }
void CompileNewListStatement(const char* arguments) { CompileDeclaration(arguments, ItemRows[2]); }
void CompileNewMapStatement(const char* arguments) { CompileDeclaration(arguments, ItemRows[3]); }

bool CompileCollectionItem() {
  const char* at = SourceCursor;
  std::string_view word = ReadIdentifierView();
  for (const ItemRow& row : ItemRows)
    if (row.Word.size() == word.size() && CaseBlindEqual()(row.Word, word))
      return CompileDeclaration(SourceCursor, row), true;
  SourceCursor = at;
  return false;
}

void ShareCollection(const std::string& word) {
  std::string name = !word.empty() && word.back() == '$' ? word.substr(0, word.size() - 1) : word;
  SkipBlanks();
  if (*SourceCursor != ')') return SetError(1);
  ++SourceCursor;
  ReadOperator();
  CollectionRecord* r = TakePrefix(FirstOf(LookupKinds(name, false)), name);
  if (ErrorPending()) return;
  if (!r) return SetCompileErrorFormatted(256, {name});
  if (!(r->Flags & (CollectionGlobal | CollectionShared))) {
    r->Flags |= CollectionShared;
    SharedHere.push_back(r);
  }
}

// ---- expressions ----

ExpressionResult CollectionOperand(std::string_view word, int writtenType) {
  bool dollar = !word.empty() && word.back() == '$';
  std::string_view name(word.data(), word.size() - dollar);
  ElementType written = WrittenElementType(dollar ? int(TypeString) : writtenType);
  CollectionRecord* r = ErrorPending() ? nullptr : TakePrefix(FirstOf(LookupKinds(name, InsideProcedure())), name);
  if (r) return CompileElementOf(*r, written, r->ScriptName);
  if (!ErrorPending()) SetCompileErrorFormatted(PrefixPending() ? 281 : 12, {std::string(name)});
  return ExpressionResult();
}

ExpressionResult CollectionOperand(CollectionRecord& record, std::string_view word, int writtenType) {
  bool dollar = !word.empty() && word.back() == '$';
  ElementType written = WrittenElementType(dollar ? int(TypeString) : writtenType);
  CollectionRecord* r = ErrorPending() ? nullptr : TakePrefix(&record, word.substr(0, word.size() - dollar));
  return r ? CompileElementOf(*r, written, r->ScriptName) : ExpressionResult();
}

void CompileCollectionField(const FieldRecord& field, ExpressionResult& operand) {
  CollectionRecord& r = FieldCollection(field);
  if (Tokens.TokenOperator != '(') return SetError(1);
  if (PathDeclaration.Active) return DeclareThroughPath(r, operand);
  operand = CompileElementOf(r, ElementType(), operand.Text);
}

void DescribeElement(const CollectionRecord& r, ExpressionResult& o, std::string_view collectionText) {
  if (r.Structure && !HoldsReferences(r))
    o.Kind = KindVariable, o.Type = TypeStructure, o.TypeFlags = FlagStructure, o.StructureOfOperand = r.Structure;
  else
    DescribePlace(o, r.TypeCode, r.TypeCode == TypeFixedString ? int(r.ElementSize) : 0);
  if (Tokens.TokenOperator != '\\') {
    if (InAddressOperand() && r.Kind != CollectionKind::Array && !(o.TypeFlags & FlagStructure))
      o.Kind = KindValue, o.TypeFlags = FlagAddress;   // the element object itself
    o.Collection = &r;
    o.CollectionTextSize = uint32_t(collectionText.size());   // the element's text begins with it
    return;
  }
  if (!r.Structure) {
    o = ExpressionResult();
    return SetError(r.Kind == CollectionKind::Array ? 24 : 75);
  }
  if (r.Structure->IsInterface()) CompileMethodCall(*r.Structure, o);
  else CompileFieldAccess(*r.Structure, o);
}

bool HoldsReferences(const CollectionRecord& record) {
  return record.Flags & (CollectionPointer | CollectionInterfaceElements);
}

bool IsNativeElement(const CollectionRecord& record) { return !record.Structure && !HoldsReferences(record); }

std::string ElementConstructorName(const CollectionRecord& record) {
  if (!record.Structure || HoldsReferences(record)) return NativeStructureName(IsNativeElement(record) ? record.TypeCode : TypeInteger);
  MarkStructureUsed(*record.Structure);
  return StructureConstructorName(*record.Structure);
}

std::string CollectionDisplayName(const CollectionRecord& record) {
  std::string bare = BareName(record.Name);
  size_t close = bare[0] == '[' ? bare.find(']') : std::string::npos;
  return close == std::string::npos ? bare : bare.substr(close + 1);
}

// ---- ForEach ----

const CollectionRecord* CompileForEachHead(std::string& loopText) {
  ExpressionResult loop;
  if (!CompileExpression(ExprWholeStatement | ExprAcceptsWhole, ClassInteger, loop)) return nullptr;
  const CollectionRecord* r = loop.Collection;
  if (!r || loop.Use != CollectionUse::Current) return SetError(160), nullptr;
  bool isList = r->Kind == CollectionKind::List;
  UseLibraryCommand(isList ? "ResetList" : "ResetMap");
  UseLibraryCommand(isList ? "NextElement" : "NextMapElement");
  const std::string& text = loopText = loop.CollectionText();
  if (isList) EmitLine("mallow_ResetList(", text, "); while (mallow_NextElement(", text, ")) {");
  else EmitLine("mallow_ResetMap(", text, "); while (mallow_NextMapElement(", text, ")) {");
  return r;
}

int ForEachNextError(const CollectionRecord* loop, const std::string& loopText) {
  SkipBlanks();
  if (AtStatementEnd()) return ReadOperator(), 0;
  ExpressionResult next;
  if (!CompileExpression(ExprWholeStatement | ExprAcceptsWhole, ClassInteger, next)) return 0;
  if (!next.Collection || next.Use != CollectionUse::Current) return 168;
  if (next.Collection == loop && next.CollectionText() == loopText) return 0;
  return next.Collection->Kind == CollectionKind::List ? 169 : 206;
}

// ---- procedures and calls ----

namespace {

// The element type suffix of a parameter at the cursor; false after an error.
bool ReadParameterSuffix(CollectionKind kind, ElementType& element) {
  element = ElementType();
  if (*SourceCursor == '$') return ++SourceCursor, element.Type = TypeString, true;
  if (*SourceCursor != '.') return true;
  ++SourceCursor;
  return TakeElementType(kind, ReadSuffixTypeAtCursor(), element);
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
  std::string name = pointer ? "*" : "";
  name.append(ReadIdentifierView());
  ElementType element;
  if (!ReadParameterSuffix(kind, element) || !CheckCollectionName(kind, name)) return nullptr;
  if (Local.Find(kind, name)) return SetCompileErrorFormatted(RowOf(kind).DeclaredError, {BareName(name)}), nullptr;
  SkipBlanks();
  if (*SourceCursor != '(') return SetError(1), nullptr;
  ++SourceCursor;
  CollectionRecord* r = CreateCollection(kind, name, element);
  if (!r) return nullptr;
  r->Flags |= CollectionParameter;
  return ReadParameterParentheses(*r) ? r : nullptr;
}

}  // namespace

CollectionRecord* ReadCollectionParameter() {
  const char* at = SourceCursor;
  std::string_view word = ReadIdentifierView();
  bool blank = *SourceCursor == ' ' || *SourceCursor == '\t';
  SkipBlanks();
  bool follows = blank && (IsIdentifierStart(*SourceCursor) || *SourceCursor == '*');
  for (CollectionKind kind : AllKinds)
    if (follows && CaseBlindEqual()(word, RowOf(kind).ParameterWord)) return ReadParameterItem(kind);
  SourceCursor = at;
  return nullptr;
}

CollectionSignature SignatureOf(const CollectionRecord& record) {
  return {.Structure = record.Structure,
          .TypeCode = record.TypeCode,
          .Dimensions = record.Kind == CollectionKind::Array ? record.Dimensions : 0,
          .FixedLength = record.TypeCode == TypeFixedString ? int(record.ElementSize) : 0,
          .Kind = record.Kind};
}

std::string CollectionScriptName(const CollectionRecord& record) { return record.ScriptName; }

bool CollectionArgumentText(CollectionKind kind, const CollectionSignature* parameter,
                            const ExpressionResult& value, ExpressionText& text) {
  const CollectionRecord* r = value.Collection;
  CollectionUse whole = kind == CollectionKind::Array ? CollectionUse::Whole : CollectionUse::Current;
  if (!r || r->Kind != kind || value.Use != whole) return SetError(RowOf(kind).ArgumentError), false;
  if (parameter) {
    CollectionSignature given = SignatureOf(*r);
    bool anyStructure = (r->Flags & CollectionPointer) != 0;
    if (anyStructure) given.Structure = parameter->Structure;
    if (!(given == *parameter)) return SetError(RowOf(kind).MismatchError), false;
  }
  text = value.CollectionText();
  return true;
}

void AppendLocalCollectionDeclarations(std::string& text) {
  for (CollectionKind kind : AllKinds)
    for (const auto& r : Local.Records[int(kind)])
      if (!(r->Flags & (CollectionParameter | CollectionStatic)))
        text.append("var ").append(r->ScriptName).append(RowOf(kind).LocalValue).append("\n");
}

void EndProcedureCollections() {
  for (CollectionRecord* r : SharedHere) r->Flags &= ~CollectionShared;
  SharedHere.clear();
  Local.Clear();
}

// ---- script head ----

void WriteGlobalCollectionDeclarations() {
  for (CollectionKind kind : AllKinds)
    for (const auto& r : Outer.Records[int(kind)]) {
      if (!(r->Flags & CollectionInStructure)) EmitLine("var ", r->ScriptName, RowOf(kind).HeaderValue);
      SpillOutputIfLarge(CurrentOutput());   // the head may spill between its lines
    }
}

void ResetCollections() {
  FieldCollections.clear();
  PathDeclaration = PathDeclarationState();
  Outer.Clear();
  Local.Clear();
  SharedHere.clear();
}
