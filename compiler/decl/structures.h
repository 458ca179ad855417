// Structures and interfaces: the structure tables of the main program and the
// modules (resident structures among them), the Structure / Interface blocks
// with their layout, field lookups, constructor and copy functions written into
// the script head, structured assignment and the Swap line.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "decl/compacttext.h"
#include "expr/expressiontext.h"

struct ModuleRecord;
struct PrototypeRecord;
struct ResidentStructure;

// Structure flags; Resident and Interface have these values in resident files.
enum StructureFlag : uint16_t {
  StructResident = 0x2,
  StructInterface = 0x4,
  StructConstructorWritten = 0x8,
  StructHasStrings = 0x10,
  StructHasArrays = 0x20,
  StructHasLists = 0x40,
  StructHasMaps = 0x80,
  StructUsed = 0x800,
  StructPublic = 0x1000,
};
constexpr uint16_t StructDynamicContent = StructHasStrings | StructHasArrays | StructHasLists | StructHasMaps;

// Field flags.
enum FieldFlag : uint8_t { FieldPointerOrByName = 0x1, FieldPrototype = 0x2, FieldInterfaceType = 0x4 };

// Type codes beyond the native ones.
enum ComposedType : int { TypeStructure = 7, TypeFixedString = 10, TypeList = 14, TypeArray = 15, TypeMap = 22 };

struct StructureRecord;

struct FieldRecord {
  CompactText Name;                   // as declared
  CompactText TypeName;               // the type suffix: "l", "s", a structure or prototype name
  CompactText ModuleName;             // module of a `Module::Name` type, else empty
  StructureRecord* Structure = nullptr;  // structure of a non-pointer structure field
  PrototypeRecord* Prototype = nullptr;  // a Prototype field's prototype
  uint32_t Offset = 0;
  uint32_t ElementSize = 0;           // a fixed string's length, a structure's size
  int32_t FixedCount = -1;            // n of `name.type[n]`, -1 when none
  uint8_t FieldFlags = 0;
  uint8_t TypeCode = 0;               // native code, 7 structure, 10 fixed string, 14/15/22 dynamic
  // Dynamic fields (TypeCode 14, 15, 22): the element type and the array's sizes.
  bool ElementIsPointer = false;             // `List *name()`: elements hold references
  uint8_t ElementType = 0;                   // native code or 7
  int ElementFixedLength = 0;                // fixed-string elements: their length
  StructureRecord* ElementStructure = nullptr;  // elements that are structures
  std::vector<int64_t> Dimensions;           // constant sizes of an Array field
};

// One method of an interface.
struct MethodParameter {
  int TypeCode = 0;            // native code (structures become integer), 14 list, 15 array, 22 map
  bool HasDefault = false;
  std::string DefaultString;   // a String parameter's default
  uint64_t DefaultBits = 0;    // a numeric default: the integer, or the bits of a double
};
struct MethodEntry {
  std::string Name;                       // as declared
  int ReturnType = 21;                    // native code of the return
  std::vector<MethodParameter> Parameters;
  int DefaultCount = 0;                   // trailing parameters with a default
};

struct StructureRecord {
  CompactText Name;                 // as declared
  CompactText Key;                  // table key: the name, "Module::Name" for module items
  int32_t Size = 0;                 // bytes after EndStructure (8 for an interface)
  uint16_t Flags = 0;
  std::vector<FieldRecord> Fields;  // declaration order
  std::vector<MethodEntry> Methods; // interfaces only
  ModuleRecord* Module = nullptr;
  int32_t AlignValue = 0;           // 0 none, -1 natural, n > 1 multiples of n
  int Line = 0;                     // one-based declaration line
  std::shared_ptr<const std::string> File;   // declaration file, shared by the structures of one file
  int8_t LargestAlignment = 1;
  bool IsInterface() const { return Flags & StructInterface; }
};

// The type a suffix named: a native code, a structure, or a prototype (held as integer).
struct TypeDescriptor {
  int Type = 0;                         // native code, 7 for a structure or interface
  StructureRecord* Structure = nullptr; // the structure or interface named
  PrototypeRecord* Prototype = nullptr; // the prototype named
  int FixedLength = 0;                  // a fixed string's length
};
extern TypeDescriptor CurrentTypeDescriptor;

// Resolves the suffix word just read (Tokens.TokenText; a following `::` is a
// module prefix): a type letter (`s{n}` a fixed string), a structure or
// interface, or a prototype. Fills CurrentTypeDescriptor and returns its Type;
// 0 after an error.
int ReadSuffixTypeFromToken();
// The same for a word read by hand at SourceCursor (`M::` may follow it); a
// fixed string's `{n}` is left to the caller.
int SuffixTypeOfName(std::string_view word);
// The same for a name whose module prefix, if any, is pending already.
int TypeOfSuffixName(std::string_view name);
// `{n}` of a fixed string, the '{' read: fills CurrentTypeDescriptor with the
// fixed string of n characters and returns its Type, 0 after an error. The
// cursor ends past the '}'.
int ReadFixedStringType();
// The suffix word at SourceCursor with its `M::` and a fixed string's `{n}`,
// as ReadSuffixTypeFromToken resolves it.
int ReadSuffixTypeAtCursor();

StructureRecord* FindStructure(std::string_view name);
// "Long", "Byte", ...: the names no Structure, Interface or Prototype may take.
bool IsNativeTypeName(const std::string& name);
FieldRecord* FindField(StructureRecord& structure, std::string_view name);
// "s_person", or "<module>$<name>" for a structure of a module.
std::string StructureConstructorName(const StructureRecord& structure);
std::string FieldScriptName(const FieldRecord& field);
void AppendFieldScriptName(std::string& text, const FieldRecord& field);
void AppendFieldScriptName(ExpressionText& text, const FieldRecord& field);
// A structure named by a type suffix becomes Used (it gets a constructor).
void MarkStructureUsed(StructureRecord& structure);
// True when the structure of the name got its constructor in this script head.
bool IsConstructorWritten(const std::string& name);

// Statement layer: a Structure or Interface block is open; its lines come here.
bool StructureBlockOpen();
void CompileStructure(const char* arguments);
void CompileInterface(const char* arguments);
void CompileStructureBlockLine(const char* statementStart);
// At the program's end: a block still open.
void CheckStructureBlocksClosed();

void WriteStructureConstructors();
// `destination = source` for two whole structures: "src.copy(dest)".
void WriteStructureCopy(const std::string& destination, const std::string& source);
// Swap: the first operand's text, then the line with the second one.
void SaveSwapOperand(const std::string& firstText);
void WriteSwap(const std::string& secondText);
// Every structure of the compilation, residents first (for the script writers).
const std::vector<StructureRecord*>& AllStructures();
void ResetStructureCode();

// Standby answers.
std::vector<std::string> StructureListLines(bool interfaces);
std::vector<std::string> StructureFieldLines(const std::string& name);

// Resident files: a record as loaded, and the source's own records for "-r"
// (structures and interfaces of the main program).
std::unique_ptr<StructureRecord> StructureFromResident(const ResidentStructure& resident);
void CollectResidentStructures(std::deque<ResidentStructure>& into);

// Makes the resident structures loaded so far visible (after the resident folders).
void InitStructures();
void ResetStructures();

// ---- interfaces (interfaces.cpp) ----
void DeclareMethod(StructureRecord& interface);
// The method's number from 1, 0 when none.
int FindMethod(const StructureRecord& interface, const std::string& name);
std::string MethodScriptName(const MethodEntry& method);
// ".b", ".w", ... for a type code; OmitLong leaves a long without suffix.
std::string TypeSuffixText(int typeCode, bool omitLong);
bool IsPseudoType(int typeCode);
std::vector<std::string> InterfaceMethodLines(const std::string& name);
