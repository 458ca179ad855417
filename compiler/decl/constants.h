// Named constants (#Name): integers, doubles and texts known at compile time,
// declared by the source, the command line, the standby protocol and the
// compiler itself. A use compiles to the value.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "expr/expression.h"
#include "lib/residents.h"

constexpr uint32_t ConstResident = 0x2, ConstDouble = 0x4, ConstString = 0x8, ConstBuiltin = 0x10,
                   ConstPublic = 0x20, ConstRuntime = 0x40;

struct ConstantRecord {
  std::string Name;       // without '#', as declared (a trailing '$' belongs to it)
  uint32_t Flags = 0;
  int64_t IntValue = 0;   // an integer constant
  double DoubleValue = 0; // with ConstDouble
  std::string Text;       // with ConstString
};

// The constant of the name (letter case ignored), none when unknown.
ConstantRecord* FindConstant(const std::string& name);
// Declares or re-declares a constant from a constant expression result (an
// integer, a floating value or a pending literal). None after an error.
ConstantRecord* DeclareConstant(const std::string& name, const ExpressionResult& value);
// The operand of `#Name` just read by the tokenizer: the value, or error 60.
ExpressionResult ConstantOperand(const std::string& name);
// `#Name = expression` at the cursor (on the '#').
void CompileConstantStatement();

// Built-in compiler constants, defined before every compilation.
void SetBuiltinConstants();
// The integer value of a built-in constant changes (line, enumeration value, ...).
void SetBuiltinInteger(const char* name, int64_t value);
// The built-in texts that follow the compilation: the source file, the procedure
// and the module being compiled. ORDER BuiltinText
enum class BuiltinText { File, FilePath, Filename, Home, Procedure, Module, Count };
void SetBuiltinText(BuiltinText which, std::string_view text);
// Checks a "name=value" definition of "-t" or CONSTANT; prints why it is refused
// (unless quiet) and returns false then.
bool CheckConstantDefinition(const std::string& optionText, const std::string& definition, bool quiet);
// Declares the definitions of Options.ConstantDefinitions (after the built-ins).
void DeclareDefinedConstants();
// The standby CONSTANTLIST answer.
void AnswerConstantList();
// UseModule: error 63 when a public constant of the module has a main-program
// namesake of another value.
void CheckPublicConstantClash(const std::string& module);
// Registers the constant with the runtime by name.
void MarkConstantRuntime(ConstantRecord* c);
// The runtime's registration lines of the constants marked so.
void WriteRuntimeConstants();
// The main program's own constants (not built in, not from residents) for "-r".
void CollectResidentConstants(std::deque<ResidentConstant>& into);
void ResetConstants();
