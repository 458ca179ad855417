// Variables of the main program: declared on first use (or with a type suffix),
// named "v_" and the name in lower case in the script, declared in its head.
#pragma once
#include <string>

// Native type codes.
enum NativeType : int {
  TypeNone = 0, TypeByte = 1, TypeWord = 3, TypeLong = 5, TypeString = 8, TypeFloat = 9,
  TypeCharacter = 11, TypeDouble = 12, TypeQuad = 13, TypeInteger = 21, TypeAscii = 24,
  TypeUnicode = 25,
};

struct VariableRecord {
  std::string Name;        // as first written, without '$'
  int Type = TypeInteger;  // native type code
  std::string ScriptName;  // "v_" + lower-case name
};

// Type of a suffix letter ("b", "l", ...), TypeNone when it is none.
int TypeOfSuffix(const std::string& letter);
// The variable of the name; declares it on first use. explicitType is TypeNone
// when the name carried no suffix. Raises error 10 on a type clash.
VariableRecord* UseVariable(const std::string& name, int explicitType);
bool IsFloatType(int type);
void WriteGlobalVariableDeclarations();
void ResetVariables();
