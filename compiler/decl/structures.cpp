// Structure tables: the records of one compilation after the resident ones
// (which InitStructures takes from the resident files and every reset keeps),
// the open Structure / Interface block with its layout, type suffixes that name
// structures, and the lookups of the other stages.
#include "decl/structures.h"
#include "base/errors.h"
#include "decl/cursor.h"
#include "decl/modules.h"
#include "decl/names.h"
#include "decl/prototypes.h"
#include "decl/variables.h"
#include "expr/expression.h"
#include "front/reader.h"
#include "front/tokenizer.h"
#include "lib/descriptors.h"
#include "lib/residents.h"
#include <memory>

// Holds the result of the latest suffix read, and the next one overwrites it. Take Structure,
// Prototype or FixedLength from it before anything else can read a suffix, and that includes
// compiling an expression.
TypeDescriptor CurrentTypeDescriptor;

namespace {

// Residents first (they survive the resets), then the source's in declaration order.
std::vector<std::unique_ptr<StructureRecord>> Records;
NameIndex<StructureRecord> ByKey;
uint32_t ResidentCount = 0;   // the residents at the front of Records

// The block being declared: the record and where the next field goes.
struct BlockState {
  // Null while no block is open; StructureBlockOpen tests just this.
  StructureRecord* Record = nullptr;
  uint32_t Offset = 0;
  bool InUnion = false;
  uint32_t UnionStart = 0, UnionEnd = 0;   // the union's first offset and its end so far
};
BlockState Block;

struct NativeRow { const char* Letter; int Type; int Size; const char* StructureName; };
constexpr NativeRow NativeTypes[] = {
    {"b", 1, 1, "Byte"},      {"a", 24, 1, "Ascii"},   {"w", 3, 2, "Word"},    {"c", 11, 2, "Character"},
    {"u", 25, 2, "Unicode"},  {"l", 5, 4, "Long"},     {"i", 21, 8, "Integer"}, {"q", 13, 8, "Quad"},
    {"f", 9, 4, "Float"},     {"d", 12, 8, "Double"},  {"s", 8, 8, "String"},
};

// Longer words are not native suffixes and give null. The 0x20 bit makes an upper-case letter
// match, so `L` finds the row of `l`.
const NativeRow* NativeRowOfLetter(std::string_view letter) {
  if (letter.size() != 1) return nullptr;
  for (const NativeRow& row : NativeTypes)
    if (row.Letter[0] == (letter[0] | 0x20)) return &row;
  return nullptr;
}

const NativeRow* NativeRowOfType(int type) {
  for (const NativeRow& row : NativeTypes)
    if (row.Type == type) return &row;
  return nullptr;
}

StructureRecord* FindKey(const HashedName& key) {
  return ByKey.Find(key);
}

StructureRecord* FindResident(const HashedName& name) {
  StructureRecord* s = FindKey(name);
  return s && (s->Flags & StructResident) ? s : nullptr;
}

StructureRecord* Add(std::unique_ptr<StructureRecord> record) {
  // The raw pointer stays good after the move, because growth of Records moves the owners and not
  // the structures.
  StructureRecord* raw = record.get();
  ByKey.Add(raw);
  Records.push_back(std::move(record));
  return raw;
}

// "Name (file line n)", or "Name (in a resident file)".
std::string LocationText(const StructureRecord& s) {
  if (s.Flags & StructResident) return s.Name + " (in a resident file)";
  return s.Name + " (" + (s.File ? *s.File : std::string()) + " line " + std::to_string(s.Line) + ")";
}

// ---- layout ----

uint32_t RoundUp(uint32_t offset, uint32_t multiple) {
  // Offset 13 with multiple 8 gives (13 + 7) / 8 * 8 = 16. A multiple of 0 or 1 leaves the offset
  // as it is.
  return multiple > 1 ? (offset + multiple - 1) / multiple * multiple : offset;
}

// The multiple a field starts on under the block's Align value.
uint32_t FieldAlignment(const FieldRecord& f, const StructureRecord* sub) {
  // Align above 1 applies to every field whatever its type, -1 asks for alignment by type, and
  // anything else packs the fields without gaps.
  int32_t align = Block.Record->AlignValue;
  if (align > 1) return uint32_t(align);
  if (align != -1) return 1;
  if (f.TypeCode == TypeArray || f.TypeCode == TypeList || f.TypeCode == TypeMap) return 8;
  // A structure held whole starts on its own largest alignment, not on its total size: one of 24
  // bytes whose LargestAlignment is 4 starts on a multiple of 4.
  if (sub) return sub->LargestAlignment >= 2 ? uint32_t(sub->LargestAlignment) : 1;
  // Has to come before the size test, as ElementSize is the whole length here and `s{20}` would
  // start on a multiple of 8.
  if (f.TypeCode == TypeFixedString) return 2;
  uint32_t size = f.ElementSize;
  return size >= 8 ? 8 : size >= 4 ? 4 : size >= 2 ? 2 : 1;
}

// Places the field at the next offset and moves past it.
void PlaceField(FieldRecord& f, const StructureRecord* sub, int largest) {
  StructureRecord& s = *Block.Record;
  if (largest > s.LargestAlignment) s.LargestAlignment = int8_t(largest);
  // Each field of a union starts again at the union's first offset. With UnionStart 8, a long ends
  // at 12 and a quad at 16, so UnionEnd grows to 16, and CloseUnion continues from there.
  if (Block.InUnion) Block.Offset = Block.UnionStart;
  f.Offset = RoundUp(Block.Offset, FieldAlignment(f, sub));
  uint64_t count = f.FixedCount >= 0 ? uint64_t(f.FixedCount) : 1;
  // Worked out in 64 bits, so that a large count is caught by the limit before the end is cut to
  // 32 bits. A fixed count of 0 takes no room.
  uint64_t end = f.Offset + uint64_t(f.ElementSize) * count;
  if (end > uint64_t(INT32_MAX) - 8) return SetError(59);   // sizes are 32-bit, rounding included
  Block.Offset = uint32_t(end);
  if (Block.InUnion && Block.Offset > Block.UnionEnd) Block.UnionEnd = Block.Offset;
  s.Fields.push_back(std::move(f));
}

// ---- field lines ----

// `[n]` after a field's type: the fixed count; false after an error.
bool ReadFixedCount(FieldRecord& f) {
  ++SourceCursor;
  ExpressionResult count;
  // CompileExpression also reads the operator behind the expression, which is why the closing
  // bracket is looked for in Tokens and not at SourceCursor.
  if (!CompileExpression(0, ClassInteger, count)) return false;
  if (count.Kind != KindConstant || count.IsFloat() || Tokens.TokenOperator != ']') return SetError(1), false;
  if (count.IntValue < 0) return SetError(136), false;
  if (count.IntValue > INT32_MAX / 8) return SetError(1), false;
  f.FixedCount = int32_t(count.IntValue);
  return true;
}

// `s{n}` of a fixed string; false after an error.
bool ReadFixedLength(FieldRecord& f) {
  ++SourceCursor;
  if (!ReadFixedStringType()) return false;
  int length = CurrentTypeDescriptor.FixedLength;
  f.TypeCode = TypeFixedString;
  f.ElementSize = uint32_t(length);
  // The name keeps the length, as in `s{20}`, for StructureFieldLines and resident files.
  f.TypeName += "{" + std::to_string(length) + "}";
  return true;
}

// The type of a pointer field: any structure name, found now or at use.
bool ReadPointerFieldType(FieldRecord& f, const std::string& word) {
  // Just native letters are refused. An unknown word is accepted, so a structure can hold a
  // pointer to itself or to one declared later.
  if (NativeRowOfLetter(word)) return SetError(264), false;
  if (FindPrototype(word)) f.FieldFlags |= FieldPrototype;
  f.TypeCode = TypeInteger;
  f.ElementSize = 8;
  return true;
}

// The type after `name.`; the cursor is after the '.'. False after an error.
bool ReadFieldType(FieldRecord& f, bool pointer, int& largest, StructureRecord*& sub) {
  std::string word = ReadIdentifier();
  if (word.empty()) return SetError(1), false;
  if (SourceCursor[0] == ':' && SourceCursor[1] == ':') {
    f.ModuleName = word;
    SourceCursor += 2;
    word = ReadIdentifier();
    f.TypeName = f.ModuleName + "::";
  }
  f.TypeName += word;
  if (pointer) {
    largest = 8;
    return ReadPointerFieldType(f, word);
  }
  // The prefix has to be set just before TypeOfSuffixName, whose lookups use it up.
  if (!f.ModuleName.empty() && !ResolveModulePrefix(f.ModuleName)) return false;
  int type = TypeOfSuffixName(word);
  if (!type) return false;
  // Comes before the other tests because a prototype is reported as TypeInteger and would pass for
  // a native integer without its flag.
  if (CurrentTypeDescriptor.Prototype) {
    f.FieldFlags |= FieldPrototype, f.Prototype = CurrentTypeDescriptor.Prototype;
    f.TypeCode = TypeInteger, f.ElementSize = 8, largest = 8;
    return true;
  }
  if (type == TypeStructure) {
    sub = CurrentTypeDescriptor.Structure;
    if (sub->IsInterface()) {
      f.FieldFlags |= FieldInterfaceType, f.TypeCode = TypeStructure, f.ElementSize = 8, largest = 8;
      // Clearing sub makes FieldAlignment go by the 8 bytes of the reference and not by the
      // interface's own record.
      f.Structure = sub, sub = nullptr;   // the interface: the field holds a reference
      return true;
    }
    // The record is in the index while its block is open, so its own name is found. Its size isn't
    // known yet, and a structure that holds itself whole can have none.
    if (sub == Block.Record) return SetError(70), false;
    f.TypeCode = TypeStructure, f.Structure = sub, f.ElementSize = uint32_t(sub->Size);
    largest = sub->LargestAlignment;
    // Passed up so that marking the outer structure used also asks for the library parts its inner
    // ones need.
    Block.Record->Flags |= sub->Flags & StructDynamicContent;
    return true;
  }
  f.TypeCode = uint8_t(type);
  f.ElementSize = uint32_t(NativeRowOfType(type)->Size);
  if (*SourceCursor == '{' && type == TypeString && !ReadFixedLength(f)) return false;
  largest = f.TypeCode == TypeFixedString ? 2 : int(f.ElementSize);
  return true;
}

// [*]name[$][.type][[n]] inside a Structure block.
void DeclareField() {
  FieldRecord f;
  bool pointer = *SourceCursor == '*';
  SourceCursor += pointer;
  if (!IsIdentifierChar(*SourceCursor)) return SetCompileErrorFormatted(188, {std::string(1, *SourceCursor)});
  f.Name = ReadIdentifierView();
  // Also catches a clash with inherited fields, which ExtendStructure has copied in.
  if (FindField(*Block.Record, f.Name)) return SetError(183);
  if (pointer) f.FieldFlags |= FieldPointerOrByName;
  int largest = 1;
  StructureRecord* sub = nullptr;
  if (*SourceCursor == '$' && !pointer) {
    ++SourceCursor;
    f.TypeCode = TypeString, f.TypeName = "s", f.ElementSize = 8, largest = 8;
  } else if (*SourceCursor == '.') {
    ++SourceCursor;
    if (!ReadFieldType(f, pointer, largest, sub)) return;
  } else if (pointer) {
    f.TypeCode = TypeInteger, f.ElementSize = 8, largest = 8;
  } else {
    return SetError(66);
  }
  if (f.TypeCode == TypeString || f.TypeCode == TypeFixedString) Block.Record->Flags |= StructHasStrings;
  if (*SourceCursor == '[' && !ReadFixedCount(f)) return;
  PlaceField(f, sub, largest);
}

// The element type of a dynamic field after its name; false after an error.
bool ReadElementType(FieldRecord& f) {
  f.ElementType = TypeInteger;
  if (*SourceCursor == '$') return ++SourceCursor, f.ElementType = TypeString, true;
  if (*SourceCursor != '.') return true;
  ++SourceCursor;
  f.TypeName = ReadIdentifier();
  int type = SuffixTypeOfName(f.TypeName);
  if (type == TypeString && *SourceCursor == '{') {
    ++SourceCursor;
    type = ReadFixedStringType();
    f.ElementFixedLength = CurrentTypeDescriptor.FixedLength;
    f.TypeName += "{" + std::to_string(f.ElementFixedLength) + "}";
  }
  if (!type) return false;
  if (CurrentTypeDescriptor.Prototype) return SetError(f.TypeCode == TypeArray ? 227 : 226), false;
  // Pointer elements need a structure that already exists, unlike pointer fields; they are then
  // kept as integers with ElementIsPointer set and no structure record.
  if (f.ElementIsPointer && type != TypeStructure) return SetError(264), false;
  f.ElementType = f.ElementIsPointer ? TypeInteger : type;
  if (type == TypeStructure && !f.ElementIsPointer) f.ElementStructure = CurrentTypeDescriptor.Structure;
  if (f.ElementStructure && f.ElementStructure->IsInterface()) f.ElementStructure = nullptr, f.ElementType = TypeInteger;
  // An Array field hands the element constructor to mallow_Dim inside the structure's own
  // constructor, so an Array of the structure itself is refused. A List or Map of the structure
  // itself is accepted.
  if (f.ElementStructure == Block.Record && f.TypeCode == TypeArray) return SetError(70), false;
  return true;
}

// The constant sizes inside an Array field's parentheses, up to ')'.
bool ReadFieldDimensions(FieldRecord& f) {
  do {
    ExpressionResult size;
    if (!CompileExpression(0, ClassInteger, size)) return false;
    if (size.Kind != KindConstant || size.IsFloat()) return SetError(77), false;
    f.Dimensions.push_back(size.IntValue);
  } while (Tokens.TokenOperator == ',');
  if (Tokens.TokenOperator != ')') return SetError(6), false;
  // The count has to fit the single byte that ResidentOfField stores it in.
  if (f.Dimensions.size() > 255) return SetCompileErrorFormatted(176, {f.Name}), false;
  return true;
}

// Array name.type(dims), List name.type(), Map name.type([slots]) in a Structure.
void DeclareDynamicField(int kind) {
  FieldRecord f;
  f.TypeCode = uint8_t(kind);
  SkipBlanks();
  f.ElementIsPointer = *SourceCursor == '*';
  SourceCursor += f.ElementIsPointer;
  if (!IsIdentifierChar(*SourceCursor)) return SetError(1);
  f.Name = ReadIdentifierView();
  if (FindField(*Block.Record, f.Name)) return SetError(183);
  if (!ReadElementType(f)) return;
  SkipBlanks();
  if (*SourceCursor != '(') return SetError(kind == TypeList ? 76 : 1);
  ++SourceCursor;
  SkipBlanks();
  if (kind == TypeArray && !ReadFieldDimensions(f)) return;
  if (kind == TypeList && *SourceCursor++ != ')') return SetError(76);
  if (kind == TypeMap && *SourceCursor == ')') ++SourceCursor;
  else if (kind == TypeMap && !ReadFieldDimensions(f)) return;
  // A List takes 16 bytes, a Map and an Array of one dimension 8. More dimensions add to the base:
  // two give 8 + 16 = 24 and three give 32.
  f.ElementSize = kind == TypeList ? 16 : kind == TypeArray && f.Dimensions.size() >= 2 ? uint32_t(8 + 8 * f.Dimensions.size()) : 8;
  if (kind == TypeMap) f.Dimensions.clear();   // the slot count is not kept
  Block.Record->Flags |= kind == TypeArray ? StructHasArrays : kind == TypeList ? StructHasLists : StructHasMaps;
  if (f.ElementStructure) Block.Record->Flags |= f.ElementStructure->Flags & StructDynamicContent;
  PlaceField(f, nullptr, 8);
}

// ---- block statements ----

StructureRecord* NewStructureRecord(const std::string& name) {
  auto record = std::make_unique<StructureRecord>();
  record->Name = name;
  record->Key = DeclarationKey(name);
  record->Module = CurrentModule();
  record->Line = SourcePosition.CurrentLine + 1;
  record->File = SharedFileName();
  if (InDeclareModule()) record->Flags |= StructPublic;
  Block = BlockState();
  return Add(std::move(record));
}

// The name checks of a Structure or Interface line; none after an error.
StructureRecord* DeclareStructure(const std::string& name) {
  if (IsNativeTypeName(name)) return SetCompileErrorFormatted(174, {name}), nullptr;
  StructureRecord* existing = FindKey(DeclarationKey(name));
  // Looks for the plain name as well, so that a resident's name is refused even where
  // DeclarationKey gives a different key.
  if (!existing) existing = FindResident(name);
  if (existing) return SetCompileErrorFormatted(existing->IsInterface() ? 68 : 298, {LocationText(*existing)}), nullptr;
  if (FindPrototype(name)) return SetCompileErrorFormatted(305, {name}), nullptr;
  return NewStructureRecord(name);
}

// `Extends Base` of a structure or interface; the cursor is after the word.
void ExtendStructure(StructureRecord& s) {
  SkipBlanks();
  std::string_view name = ReadIdentifierView();
  if (SourceCursor[0] == ':' && SourceCursor[1] == ':') {
    SourceCursor += 2;
    if (!ResolveModulePrefix(name)) return;
    name = ReadIdentifierView();
  }
  StructureRecord* base = name.empty() ? nullptr : FindStructure(name);
  if (ErrorPending()) return;
  // A structure extends a structure and an interface an interface, which is why OpenBlock sets
  // StructInterface before it gets here.
  if (!base || base->IsInterface() != s.IsInterface()) return SetError(170);
  if (base == &s) return SetError(s.IsInterface() ? 319 : 318);
  // The base's fields are copied with their offsets and not linked. New fields start at the base's
  // rounded Size: if its last field ends at 17 and its size is 24, they begin at 24.
  s.Fields = base->Fields;
  s.Methods = base->Methods;
  s.Flags |= base->Flags & StructDynamicContent;
  Block.Offset = uint32_t(base->Size);
}

void SetStructureAlign(StructureRecord& s) {
  ExpressionResult value;
  if (!CompileExpression(0, ClassInteger, value)) return;
  if (value.Kind != KindConstant || value.IsFloat()) return SetError(265);
  s.AlignValue = int32_t(value.IntValue);
}

// Structure Name [Extends Base] [Align n]; Interface Name [Extends Base].
void OpenBlock(const char* arguments, bool isInterface) {
  SourceCursor = arguments;
  SkipBlanks();
  if (!IsIdentifierStart(*SourceCursor)) return SetError(isInterface ? 155 : 67);
  StructureRecord* s = DeclareStructure(ReadIdentifier());
  if (!s) return;
  if (isInterface) s->Flags |= StructInterface;
  Block.Record = s;
  SkipBlanks();
  // Remembered so that a word that is neither Extends nor Align can be put back before
  // ReadOperator runs.
  const char* word = SourceCursor;
  std::string_view next = ReadIdentifierView();
  if (CaseBlindEqual()(next, "Extends")) {
    ExtendStructure(*s);
    if (ErrorPending()) return;
    SkipBlanks();
    word = SourceCursor;
    next = ReadIdentifierView();
  }
  if (!isInterface && CaseBlindEqual()(next, "Align")) return SetStructureAlign(*s);
  SourceCursor = word;
  ReadOperator();
}

void EndBlock() {
  StructureRecord& s = *Block.Record;
  // An open union would leave Block.Offset at the end of its latest field instead of its longest
  // one.
  if (Block.InUnion) return SetError(145);
  if (s.IsInterface()) {
    // An interface is measured as one 8-byte reference, however many methods it has.
    s.Size = 8;
  } else {
    // The size is rounded so that structures laid end to end keep their fields aligned: with Align
    // -1, a largest alignment of 8 and fields ending at 17, the size is 24.
    uint32_t multiple = s.AlignValue == -1 ? uint32_t(s.LargestAlignment) : s.AlignValue > 1 ? uint32_t(s.AlignValue) : 1;
    s.Size = int32_t(RoundUp(Block.Offset, multiple));
  }
  Block = BlockState();
}

void OpenUnion() {
  if (Block.InUnion) return SetCompileErrorFormatted(123, {"StructureUnion"});
  Block.InUnion = true;
  // Both start at the current offset, so an empty union takes no room.
  Block.UnionStart = Block.UnionEnd = Block.Offset;
}

void CloseUnion() {
  if (!Block.InUnion) return SetError(1);
  Block.InUnion = false;
  Block.Offset = Block.UnionEnd;
}

void CompileInterfaceLine(std::string_view word, const char* lineStart) {
  if (CaseBlindEqual()(word, "EndInterface")) return EndBlock();
  if (CaseBlindEqual()(word, "Interface")) return SetCompileErrorFormatted(123, {"Interface"});
  if (CaseBlindEqual()(word, "Structure")) return SetError(69);
  SourceCursor = lineStart;
  DeclareMethod(*Block.Record);
}

void CompileStructureLine(std::string_view word, const char* lineStart) {
  struct Row { std::string_view Word; void (*Compile)(); };
  static constexpr Row Rows[] = {
      {"EndStructure", EndBlock}, {"StructureUnion", OpenUnion}, {"EndStructureUnion", CloseUnion},
      {"Structure", [] { SetError(69); }}, {"Interface", [] { SetError(69); }},
      {"Array", [] { DeclareDynamicField(TypeArray); }}, {"List", [] { DeclareDynamicField(TypeList); }},
      {"Map", [] { DeclareDynamicField(TypeMap); }},
  };
  bool isKeyword = *SourceCursor != '.' && *SourceCursor != '$';   // `List.l` is a field named List
  for (const Row& row : Rows)
    if (isKeyword && CaseBlindEqual()(row.Word, word)) return row.Compile();
  // The word was just a test for keywords, so the field is read from the start of the line. A line
  // that begins with `*` matches no row and gets here too.
  SourceCursor = lineStart;
  DeclareField();
}

// A resident structure's fields find their structures by name once all are
// loaded; a sub-structure (written before its users) passes on its dynamic content.
void BindResidentFields(StructureRecord& s) {
  for (FieldRecord& f : s.Fields) {
    // Pointer fields stay unbound. A name that isn't found leaves null, which the tests below pass
    // over.
    if (f.TypeCode == TypeStructure && !(f.FieldFlags & FieldPointerOrByName)) f.Structure = FindKey(f.TypeName.View());
    else if (f.ElementType == TypeStructure && !f.ElementIsPointer) f.ElementStructure = FindKey(f.TypeName.View());
    if (f.Structure && f.Structure->IsInterface()) f.FieldFlags |= FieldInterfaceType;
    else if (f.Structure) s.Flags |= f.Structure->Flags & StructDynamicContent;
  }
}

}  // namespace

// ---- suffixes ----

int TypeOfSuffixName(std::string_view name) {
  // A return of 0 means that an error has been set. A native letter counts just without a module
  // prefix; after it come structures, then prototypes, so a structure wins over a prototype of the
  // same name.
  CurrentTypeDescriptor = TypeDescriptor();
  ModuleRecord* prefix = PendingModule();
  if (const NativeRow* row = prefix ? nullptr : NativeRowOfLetter(name)) return CurrentTypeDescriptor.Type = row->Type;
  if (StructureRecord* s = FindStructure(name)) {
    MarkStructureUsed(*s);
    CurrentTypeDescriptor.Structure = s;
    return CurrentTypeDescriptor.Type = TypeStructure;
  }
  // Stops here when the structure lookup itself failed, so that its error isn't followed by a
  // later one.
  if (ErrorPending()) return 0;
  if (prefix) ResolveModulePrefix(prefix->Name);   // the structure lookup used it up
  if (PrototypeRecord* p = FindPrototype(name)) {
    CurrentTypeDescriptor.Prototype = p;
    return CurrentTypeDescriptor.Type = TypeInteger;
  }
  if (ErrorPending()) return 0;
  return SetCompileErrorFormatted(prefix ? 284 : 71, {std::string(name)}), 0;
}

int SuffixTypeOfName(std::string_view word) {
  if (SourceCursor[0] != ':' || SourceCursor[1] != ':') return TypeOfSuffixName(word);
  SourceCursor += 2;
  if (!ResolveModulePrefix(word)) return 0;
  return TypeOfSuffixName(ReadIdentifierView());
}

int ReadFixedStringType() {
  const char* at = SourceCursor;
  while (*at == ' ' || *at == '\t') ++at;
  bool noLength = *at == '}' || *at == 0 || *at == ':' || *at == LineEndMark;   // `s{}`, or `s{` alone
  if (noLength) return SetError(192), 0;
  DeclarationMode mode = CurrentDeclaration;   // the length declares no variable of its own
  CurrentDeclaration = DeclarationMode::None;
  ExpressionResult length;
  bool compiled = CompileExpression(0, ClassInteger, length);
  // Put back before the result is tested, so that an error doesn't leave the mode at None.
  CurrentDeclaration = mode;
  if (!compiled) return 0;
  if (length.Kind != KindConstant || length.IsFloat() || length.IntValue <= 0 || length.IntValue > INT32_MAX / 8)
    return SetError(192), 0;
  if (Tokens.TokenOperator != '}') return SetError(191), 0;
  CurrentTypeDescriptor = TypeDescriptor();   // the length's expression may have read a suffix of its own
  CurrentTypeDescriptor.FixedLength = int(length.IntValue);
  return CurrentTypeDescriptor.Type = TypeFixedString;
}

int ReadSuffixTypeAtCursor() {
  int type = SuffixTypeOfName(ReadIdentifierView());
  if (type != TypeString || *SourceCursor != '{') return type;
  ++SourceCursor;
  return ReadFixedStringType();
}

// Does the work of ReadSuffixTypeAtCursor for a word that is already a token. The `{` has been
// read as its operator, so the cursor is past it, and the operator after the `}` has to be read at
// the end.
int ReadSuffixTypeFromToken() {
  std::string_view word = Tokens.TokenText;
  if (Tokens.TokenOperator == OpModule) {
    if (!ResolveModulePrefix(word)) return 0;
    ReadToken();
    word = Tokens.TokenText;
  }
  int type = TypeOfSuffixName(word);
  if (type != TypeString || Tokens.TokenOperator != '{') return type;
  if (!ReadFixedStringType()) return 0;
  ReadOperator();
  return TypeFixedString;
}

// ---- lookups ----

StructureRecord* FindStructure(std::string_view name) {
  // Asked before FindInScope uses the prefix up.
  bool prefixed = PrefixPending();
  HashedName key(name);   // one hash for the scope's and the residents' lookups
  StructureRecord* s = FindInScope(key, FindKey, [](StructureRecord* r) { return (r->Flags & StructPublic) != 0; },
                                   280, name);
  // Residents are a fallback for code inside a module that named no module itself; a name written
  // with a prefix never falls back to them.
  if (!s && !prefixed && CurrentModule() && !ErrorPending()) s = FindResident(key);
  return s;
}

FieldRecord* FindField(StructureRecord& structure, std::string_view name) {
  for (FieldRecord& f : structure.Fields)
    if (CaseBlindEqual()(f.Name, name)) return &f;
  return nullptr;
}

// Point in module Game becomes `game$point`, and outside modules `s_point`. Lower case fits the
// case-blind names. DeclareStructure refuses the name Integer, whose constructor name would be the
// `s_integer` that ElementKindOf uses for integers.
std::string StructureConstructorName(const StructureRecord& structure) {
  std::string name;
  if (structure.Module) AppendLowerCase(name, structure.Module->Name), name += '$';
  else name = "s_";
  AppendLowerCase(name, structure.Name);
  return name;
}

std::string FieldScriptName(const FieldRecord& field) {
  // The underscore keeps a field named copy from replacing the structure's copy function.
  std::string name;
  AppendFieldScriptName(name, field);
  return name;
}
void AppendFieldScriptName(std::string& text, const FieldRecord& field) { (text += '_').append(field.Name); }
void AppendFieldScriptName(ExpressionText& text, const FieldRecord& field) { (text += '_').append(field.Name); }

// Works from the dynamic content flags, which include those of structures held inside; a flag
// missing there would leave its library part unrequested.
void MarkStructureUsed(StructureRecord& structure) {
  structure.Flags |= StructUsed;
  if (structure.Flags & StructHasArrays) ProgramLibraryNeeds.Arrays = true;
  if (structure.Flags & StructHasLists) ProgramLibraryNeeds.Lists = true;
  if (structure.Flags & StructHasMaps) ProgramLibraryNeeds.Maps = true;
}

bool IsNativeTypeName(const std::string& name) {
  for (const NativeRow& row : NativeTypes)
    if (CaseBlindEqual()(row.StructureName, name)) return true;
  return false;
}

// True for residents alone, and just after WriteConstructor has reached them in this compilation.
bool IsConstructorWritten(const std::string& name) {
  StructureRecord* s = FindResident(name);
  return s && (s->Flags & StructConstructorWritten);
}

// ---- statement layer ----

bool StructureBlockOpen() { return Block.Record != nullptr; }

void CompileStructure(const char* arguments) { OpenBlock(arguments, false); }

void CompileInterface(const char* arguments) { OpenBlock(arguments, true); }

void CompileStructureBlockLine(const char* statementStart) {
  SourceCursor = statementStart;
  const char* lineStart = SourceCursor;
  std::string_view word = ReadIdentifierView();
  if (Block.Record->IsInterface()) {
    if (word.empty()) {   // anything but a method line is passed over
      while (!AtStatementEnd()) ++SourceCursor;
      return ReadOperator();
    }
    CompileInterfaceLine(word, lineStart);
  } else {
    CompileStructureLine(word, lineStart);
  }
  if (ErrorPending()) return;
  SkipBlanks();
  // Whatever a line handler leaves unread is an error, so each one has to stop right behind what
  // it understood.
  if (!AtStatementEnd()) return SetError(4);
  ReadOperator();
}

void CheckStructureBlocksClosed() {
  // An earlier error is kept, since it may be the reason why the block never ended.
  if (!Block.Record || ErrorPending()) return;
  SetCompileErrorFormattedAlways(162, {Block.Record->IsInterface() ? "Interface" : "Structure"});
}

const std::vector<StructureRecord*>& AllStructures() {
  // One shared list, refilled by each call: calling this inside a loop over its result would upset
  // the loop.
  static std::vector<StructureRecord*> all;
  all.clear();
  for (const auto& s : Records) all.push_back(s.get());
  return all;
}

// ---- standby answers ----

std::vector<std::string> StructureListLines(bool interfaces) {
  // Where records share a key, just the one the index finds is listed.
  std::vector<std::string> names;
  for (const auto& s : Records)
    if (s->IsInterface() == interfaces && FindKey(s->Key.View()) == s.get()) names.push_back(s->Name);
  return names;
}

// Fields sharing their offset with a neighbour form a union.
std::vector<std::string> StructureFieldLines(const std::string& name) {
  StructureRecord* s = FindKey(name);
  if (!s) return {};
  if (s->IsInterface()) return InterfaceMethodLines(name);
  std::vector<std::string> lines;
  const std::vector<FieldRecord>& fields = s->Fields;
  bool inUnion = false;
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldRecord& f = fields[i];
    // Offsets 0, 4, 4, 8 open a union before the second field and close it after the third.
    bool sharesNext = i + 1 < fields.size() && fields[i + 1].Offset == f.Offset;
    if (!inUnion && sharesNext) lines.push_back("StructureUnion"), inUnion = true;
    std::string line = inUnion ? "    " : "";
    if (f.FieldFlags & FieldPointerOrByName) line += "*";
    line += f.Name;
    if (!f.TypeName.empty()) line += "." + f.TypeName;
    if (f.FixedCount >= 0) line += "[" + std::to_string(f.FixedCount) + "]";
    lines.push_back(line);
    if (inUnion && !sharesNext) lines.push_back("EndStructureUnion"), inUnion = false;
  }
  return lines;
}

// ---- lifetime ----

void InitStructures() {
  Records.clear();
  ByKey.Clear();
  for (const ResidentStructure& r : ResidentTables.Structures) Add(StructureFromResident(r));
  // A second loop, because the lookup by name needs every record to be in the index.
  for (const auto& s : Records) BindResidentFields(*s);
  // Has to be set before ResetStructures, which cuts Records to this number.
  ResidentCount = uint32_t(Records.size());
  ResetStructures();
}

void ResetStructures() {
  // Drops the source's structures. The index still points at them until it is cleared in the next
  // step, so nothing may look up a name in between.
  Records.resize(ResidentCount);
  ByKey.Clear();
  for (const auto& s : Records) {
    // Left set, StructConstructorWritten would keep a resident's constructor out of the next
    // program, and StructUsed would write constructors it doesn't need.
    s->Flags &= uint16_t(~(StructUsed | StructConstructorWritten));
    ByKey.Add(s.get());   // a later resident file's record is found first
  }
  Block = BlockState();
  CurrentTypeDescriptor = TypeDescriptor();
  ResetStructureCode();
}
