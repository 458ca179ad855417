// Arrays, linked lists and maps: the record the three kinds share, their
// per-scope tables and scope rule, and what the statements, expressions,
// procedures, calls, ForEach and the script head need of them. Per
// compilation; ResetCollections empties every table.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "decl/compacttext.h"
#include "decl/names.h"
#include "expr/expression.h"

struct StructureRecord;   // an element structure, from the structure declarations

enum class CollectionKind : uint8_t { Array, List, Map };

enum CollectionFlag : unsigned {
  CollectionGlobal = 0x1,
  CollectionShared = 0x2,              // marked by `Shared name()` inside the open procedure
  CollectionStatic = 0x4,
  CollectionPointer = 0x8,             // declared `*name`
  CollectionLocal = 0x10,              // declared inside a procedure, or a parameter
  CollectionInterfaceElements = 0x20,
  CollectionParameter = 0x40,
  CollectionInStructure = 0x80,        // a structure field
  CollectionPublic = 0x100,            // declared inside DeclareModule
};

struct CollectionRecord {
  CompactText Name;                    // as first declared, '*' first for a pointer one
  CompactText Key;                     // table key: Name, after "Module::" for module items
  CompactText Module;                  // owning module's name; "" in the main program and for locals
  CompactText ScriptName;              // "a_", "t_", "m_" (or "ap_", "tp_", "mp_") and the bare name,
                                       // after "<module>$"; a static one's storage name
  StructureRecord* Structure = nullptr;   // element structure or interface, else none
  CollectionRecord* OlderOfKey = nullptr;   // its table's record indexed under the same key before it
  std::vector<int64_t> ConstantSizes;  // arrays: static and structure ones, each dimension + 1
  std::vector<std::string> DimensionTexts;  // arrays: the script texts of the last Dim or ReDim
  uint32_t ElementSize = 8;
  int TypeCode = 21;                   // element type code
  unsigned Flags = 0;
  int Dimensions = 0;                  // arrays: of the last Dim, or written in the parameter
  CollectionKind Kind = CollectionKind::Array;
};
using ArrayRecord = CollectionRecord;
using ListRecord = CollectionRecord;
using MapRecord = CollectionRecord;

// What a procedure parameter of an array, list or map accepts.
struct CollectionSignature {
  StructureRecord* Structure = nullptr;
  int TypeCode = 21;
  int Dimensions = 0;
  int FixedLength = 0;   // of fixed-string elements
  CollectionKind Kind = CollectionKind::Array;
  bool operator==(const CollectionSignature&) const = default;
};

// ---- lookups (the scope rule of every named item; a pointer one only as `*name`) ----
ArrayRecord* FindArray(const std::string& name);
ArrayRecord* FindGlobalArray(const std::string& name);   // as outside procedures
ListRecord* FindList(const std::string& name);
MapRecord* FindMap(const std::string& name);
CollectionRecord* FindCollection(CollectionKind kind, const std::string& name, bool asOutsideProcedures = false);
// An array, list or map of the name is visible; the pending module prefix is kept.
bool IsCollectionName(std::string_view name);
// The array, list or map IsCollectionName finds, or none.
CollectionRecord* VisibleCollection(const HashedName& name);
// A procedure may not share the name of an array (98), list (99) or map (140): the code, or 0.
int CollectionNameClash(const std::string& name);

// ---- statements ----
// Dim / ReDim / NewList / NewMap, `arguments` the text after the keyword.
void CompileDimStatement(const char* arguments, bool isReDim);
void CompileNewListStatement(const char* arguments);
void CompileNewMapStatement(const char* arguments);
// A Dim, ReDim, NewList or NewMap item of a declaration list at SourceCursor:
// compiled, and true; false (nothing read) for any other item.
bool CompileCollectionItem();
// `Shared name()`, the tokenizer just past '(' of the name.
void ShareCollection(const std::string& name);

// ---- expressions ----
// `name(` just read, with the type suffix written (0 for none): the element,
// current element or whole item. Error 12 when no array, list or map has the name.
ExpressionResult CollectionOperand(std::string_view name, int writtenType);
// The same for the record VisibleCollection found for the name.
ExpressionResult CollectionOperand(CollectionRecord& record, std::string_view name, int writtenType);
// ForEach <list or map>: the loop head written; the list or map looped over, none after an error.
// `loopText` receives its script text.
const CollectionRecord* CompileForEachHead(std::string& loopText);
// Next of a ForEach: what follows the keyword must be the loop's list or map; 0 or the error code.
int ForEachNextError(const CollectionRecord* loop, const std::string& loopText);

// ---- procedures and calls ----
// A parameter `Array name.t(dims)`, `List name.t()` or `Map name.t()` at
// SourceCursor: its local record, read past. None (nothing read) for any other
// parameter, or after an error.
CollectionRecord* ReadCollectionParameter();
CollectionSignature SignatureOf(const CollectionRecord& record);
std::string CollectionScriptName(const CollectionRecord& record);
// The argument for a parameter of the kind; `parameter` is none for library
// commands, which take any element type. False after error 15/16/103 or 73/212/242.
bool CollectionArgumentText(CollectionKind kind, const CollectionSignature* parameter,
                            const ExpressionResult& value, ExpressionText& text);
// Appends the "var" lines of the open procedure's own arrays, lists and maps.
void AppendLocalCollectionDeclarations(std::string& text);
// EndProcedure: locals go (statics live on in their storage), Shared marks are cleared.
void EndProcedureCollections();

// A dynamic field at the end of a structure path: `operand` holds the path's
// text; the tokenizer is at the operator after the field's name.
struct FieldRecord;
void CompileCollectionField(const FieldRecord& field, ExpressionResult& operand);

// ---- script head ----
void WriteGlobalCollectionDeclarations();
void ResetCollections();
