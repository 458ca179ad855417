// Variables and their scopes: the main program's variables (plain "v_", Global
// "g_"), the locals of the open procedure ("v_", Static ones living on as
// "so_<procedure>$v_<name>"), the declaration mode of Define, Global, Protected,
// Shared and Static, and EnableExplicit.
#pragma once
#include <string>
#include <string_view>
#include "decl/compacttext.h"
#include "decl/names.h"

// Native type codes.
enum NativeType : int {
  TypeNone = 0, TypeByte = 1, TypeWord = 3, TypeLong = 5, TypeString = 8, TypeFloat = 9,
  TypeCharacter = 11, TypeDouble = 12, TypeQuad = 13, TypeInteger = 21, TypeAscii = 24,
  TypeUnicode = 25,
};

// Scope flags of a variable.
enum VariableFlag : unsigned {
  VarGlobal = 0x1, VarShared = 0x2, VarParameter = 0x4, VarStatic = 0x8, VarLocal = 0x10,
  VarPublic = 0x20,   // declared inside DeclareModule
  VarRuntime = 0x40,  // registered with the runtime by name
  VarImported = 0x80, // a JavaScript variable of an Import block: never declared by the script
};

struct StructureRecord;
struct PrototypeRecord;

struct VariableRecord {
  CompactText Name;        // as first written, without '$'
  CompactText Key;         // table key: the name, "Module::name" for module items
  CompactText ScriptName;  // "v_", "g_" or "so_<procedure>$v_" + lower-case name, after
                           // "<module>$" for module items
  StructureRecord* Structure = nullptr;  // of a structured variable, a structure pointer or an
                                         // interface holder (whole structures have Type 7)
  PrototypeRecord* Prototype = nullptr;  // the prototype the variable holds
  int Type = TypeInteger;  // native type code
  unsigned Flags = 0;
  int FixedLength = 0;                   // the length of a fixed string (Type 10)
  int StaticStorage = -1;                // a Static's place in the list of static storages
};

// The declaration statement whose items are being resolved.
enum class DeclarationMode { None, Define, Global, Protected, Shared, Static };
extern DeclarationMode CurrentDeclaration;
extern bool ExplicitMode;   // EnableExplicit: undeclared variables are errors
extern int DefaultType;     // type of a name written without a suffix

// Type of a suffix letter ("b", "l", ...), TypeNone when it is none.
// A suffix naming a structure or prototype passes TypeStructure or TypeInteger,
// and a fixed string TypeFixedString, with the type descriptor of
// decl/structures.h filled just before.
int TypeOfSuffix(const std::string& letter);
// The variable of the name as the current scope and declaration mode see it;
// declares it when allowed. explicitType is TypeNone when the name carried no
// suffix. None after an error (type clash, scope clash, explicit mode).
VariableRecord* UseVariable(std::string_view name, int explicitType);
// A whole structure value: a structured variable that is no pointer and no interface.
bool IsWholeStructure(const VariableRecord& v);
inline bool IsFloatType(int type) { return type == TypeFloat || type == TypeDouble; }
// String or fixed string.
bool IsStringType(int type);
// Procedure scope: locals live from BeginProcedureVariables to EndProcedureVariables.
void BeginProcedureVariables(const std::string& procedureName);
// A parameter's local; none when the name is taken (error 119).
VariableRecord* DeclareParameter(std::string_view name, int type);
// Appends the "var" lines of the procedure's locals (parameters and statics excepted).
void AppendProcedureLocalDeclarations(std::string& text);
void EndProcedureVariables();
bool InsideProcedure();
// A Static variable's first value, as the script text of its storage.
void SetStaticInitialValue(VariableRecord* v, const std::string& valueText);
// A Static array, list or map of the open procedure: its storage name (made of
// the item's own script name), and the lines that create it at the script's top.
std::string StaticStorageName(const std::string& ownScriptName);
void AddStaticStorageLines(const std::string& storageName, std::string lines);
// UseModule: error 301 when a public variable of the module has a main-program namesake.
void CheckPublicVariableClash(const std::string& module);
// A variable of an Import block, visible to procedures, under its JavaScript name.
VariableRecord* DeclareImportedVariable(const std::string& name, int explicitType, const std::string& scriptName);
// An existing variable as the current scope sees it, none when there is none.
VariableRecord* FindDeclaredVariable(const HashedName& name);
void WriteGlobalVariableDeclarations();
// The runtime's registration lines of the variables marked Runtime.
void WriteRuntimeVariableRegistrations();
void ResetVariables();
