// Compile-time functions and Swap. Each function reads its own arguments from
// the tokenizer and leaves an integer constant marked FlagCompileTime (Bool of a
// computed value leaves a JavaScript test). Names may carry a module prefix,
// which is applied afresh to every table a name is looked up in.
#include "expr/compiletime.h"
#include "base/errors.h"
#include "decl/collections.h"
#include "decl/constants.h"
#include "decl/cursor.h"
#include "decl/enumerations.h"
#include "decl/modules.h"
#include "decl/procedures.h"
#include "decl/prototypes.h"
#include "decl/structures.h"
#include "decl/variables.h"
#include "emit/output.h"
#include "front/datasections.h"
#include "front/tokenizer.h"
#include "lib/descriptors.h"
#include "lib/imports.h"
#include "lib/loaders.h"
#include <strings.h>

namespace {

bool SwapUsed = false;   // per compilation: a Swap statement was compiled

// Type codes of TypeOf and Defined beyond the native types.
enum ObjectType : int64_t {
  ObjectStructure = 7, ObjectList = 14, ObjectArray = 15, ObjectInterfaceMethod = 21, ObjectMap = 22,
  ObjectConstant = 50, ObjectVariable = 51, ObjectInterface = 52, ObjectProcedure = 53,
  ObjectLibraryCommand = 54, ObjectImportedFunction = 55, ObjectLabel = 56, ObjectPrototype = 57,
  ObjectModule = 58, ObjectEnumeration = 59,
};

// ---- arguments ----

// A name argument as written: `Name`, `*Name` or `Module::Name`.
struct NameArgument {
  std::string Name;     // with the pointer star and a '$' as written, without the module
  std::string Module;   // the module before `::`, empty when none
};

// `\Field` or `\Method()` after a name.
struct FieldArgument {
  bool IsPresent = false;
  std::string Name;            // without a '$'
  bool HasParentheses = false; // `()` followed, with nothing inside
};

std::string WithoutDollar(std::string name) {
  if (!name.empty() && name.back() == '$') name.pop_back();
  return name;
}

// Reads the name after `(` or `,`; its following operator is current. An empty
// name is error 1, an unknown module error 278.
bool ReadNameArgument(NameArgument& out) {
  ReadToken();
  if (Tokens.TokenText.empty() && Tokens.TokenOperator == '*') {
    ReadToken();
    if (Tokens.TokenText.empty() || !IsIdentifierStart(Tokens.TokenText[0])) return SetError(1), false;
    out.Name = "*" + std::string(Tokens.TokenText);
    return true;
  }
  if (!Tokens.TokenText.empty() && Tokens.TokenOperator == OpModule) {
    out.Module = Tokens.TokenText;
    if (!IsModuleName(out.Module)) return SetCompileErrorFormatted(278, {out.Module}), false;
    ReadToken();
  }
  if (Tokens.TokenText.empty()) return SetError(1), false;
  out.Name = Tokens.TokenText;
  return true;
}

// Reads `\Field` or `\Method()` when a backslash follows the name.
bool ReadFieldArgument(FieldArgument& out) {
  if (Tokens.TokenOperator != '\\') return true;
  ReadToken();
  if (Tokens.TokenText.empty() || !IsIdentifierStart(Tokens.TokenText[0])) return SetError(1), false;
  out.IsPresent = true;
  out.Name = WithoutDollar(std::string(Tokens.TokenText));
  if (Tokens.TokenOperator != '(') return true;
  SkipBlanks();
  if (*SourceCursor != ')') return SetError(1), false;
  ++SourceCursor;
  ReadOperator();
  out.HasParentheses = true;
  return true;
}

// Runs one table's lookup with the argument's module prefix pending, as the
// scope rule expects; the prefix never outlives the lookup.
template <class Lookup>
auto WithPrefix(const NameArgument& argument, const std::string& name, Lookup lookup) {
  if (!argument.Module.empty()) ResolveModulePrefix(argument.Module);
  auto found = lookup(name);
  TakePendingModule();
  return found;
}

// ---- structures, interfaces and variables ----

StructureRecord* FindStructureNamed(const NameArgument& argument) {
  if (argument.Name[0] == '*') return nullptr;
  return WithPrefix(argument, argument.Name, FindStructure);
}

VariableRecord* FindVariableNamed(const NameArgument& argument) {
  return WithPrefix(argument, WithoutDollar(argument.Name), FindDeclaredVariable);
}

int64_t NativeTypeSize(int type) {
  switch (type) {
    case TypeByte: case TypeAscii: return 1;
    case TypeWord: case TypeCharacter: case TypeUnicode: return 2;
    case TypeLong: case TypeFloat: return 4;
    default: return 8;
  }
}

// A structure's size, an interface's method table, or the size of a field
// (a fixed array counted whole; any member of an interface is one entry).
int64_t StructureSize(StructureRecord& s, const FieldArgument& field) {
  if (s.IsInterface()) return field.IsPresent ? 8 : 8 * int64_t(s.Methods.size());
  if (!field.IsPresent) return s.Size;
  const FieldRecord* found = FindField(s, field.Name);
  if (!found) return SetError(1), 0;
  return int64_t(found->ElementSize) * (found->FixedCount >= 0 ? found->FixedCount : 1);
}

// 7 or 52 for the structure itself, else the type code of the field or method.
int64_t StructureTypeOf(StructureRecord& s, const FieldArgument& field) {
  if (!field.IsPresent) return s.IsInterface() ? ObjectInterface : ObjectStructure;
  if (s.IsInterface()) {
    if (!FindMethod(s, field.Name)) return SetCompileErrorFormatted(167, {field.Name}), 0;
    return ObjectInterfaceMethod;
  }
  const FieldRecord* found = FindField(s, field.Name);
  if (!found) return SetError(1), 0;
  return found->FieldFlags & FieldInterfaceType ? int64_t(ObjectInterface) : found->TypeCode;
}

// The structure behind a variable's `\Field`: none is error 1.
StructureRecord* StructureOfVariable(const VariableRecord& v) {
  if (!v.Structure) SetError(1);
  return v.Structure;
}

// ---- the functions ----

// SizeOf(Name) | SizeOf(Name\Field)
int64_t SizeOfValue() {
  NameArgument name;
  FieldArgument field;
  if (!ReadNameArgument(name) || !ReadFieldArgument(field)) return 0;
  if (StructureRecord* s = FindStructureNamed(name)) return StructureSize(*s, field);
  VariableRecord* v = ErrorPending() ? nullptr : FindVariableNamed(name);
  if (!v) return ErrorPending() ? 0 : (SetError(92), 0);
  if (!field.IsPresent && v->Type == TypeFixedString) return v->FixedLength;
  if (!field.IsPresent) return IsWholeStructure(*v) ? v->Structure->Size : NativeTypeSize(v->Type);
  StructureRecord* s = StructureOfVariable(*v);
  return s ? StructureSize(*s, field) : 0;
}

// OffsetOf(Structure\Field) | OffsetOf(Interface\Method())
int64_t OffsetOfValue() {
  NameArgument name;
  FieldArgument field;
  if (!ReadNameArgument(name)) return 0;
  StructureRecord* s = FindStructureNamed(name);
  if (!s) return ErrorPending() ? 0 : (SetCompileErrorFormatted(71, {name.Name}), 0);
  if (Tokens.TokenOperator != '\\') return SetError(1), 0;
  if (!ReadFieldArgument(field)) return 0;
  if (!s->IsInterface()) {
    const FieldRecord* found = FindField(*s, field.Name);
    return found ? int64_t(found->Offset) : (SetCompileErrorFormatted(51, {field.Name}), 0);
  }
  int method = FindMethod(*s, field.Name);
  if (!method) return SetCompileErrorFormatted(167, {field.Name}), 0;
  if (!field.HasParentheses) return SetError(1), 0;
  return 8 * int64_t(method - 1);
}

// TypeOf(Name) | TypeOf(Name\Field)
int64_t TypeOfValue() {
  NameArgument name;
  FieldArgument field;
  if (!ReadNameArgument(name) || !ReadFieldArgument(field)) return 0;
  if (StructureRecord* s = FindStructureNamed(name)) return StructureTypeOf(*s, field);
  VariableRecord* v = ErrorPending() ? nullptr : FindVariableNamed(name);
  if (!v) return ErrorPending() ? 0 : (SetError(263), 0);
  if (!field.IsPresent) return v->Structure && v->Structure->IsInterface() ? int64_t(ObjectInterface) : v->Type;
  StructureRecord* s = StructureOfVariable(*v);
  return s ? StructureTypeOf(*s, field) : 0;
}

// ---- Defined ----

struct DefinedRow {
  int64_t Type;
  bool (*Exists)(const NameArgument&);
};

// What Defined(Name, Type) looks for, by type code.
constexpr DefinedRow DefinedTable[] = {
    {ObjectStructure, [](const NameArgument& a) { auto s = FindStructureNamed(a); return s && !s->IsInterface(); }},
    {ObjectList, [](const NameArgument& a) { return WithPrefix(a, WithoutDollar(a.Name), FindList) != nullptr; }},
    {ObjectArray, [](const NameArgument& a) { return WithPrefix(a, WithoutDollar(a.Name), FindArray) != nullptr; }},
    {ObjectMap, [](const NameArgument& a) { return WithPrefix(a, WithoutDollar(a.Name), FindMap) != nullptr; }},
    {ObjectConstant, [](const NameArgument& a) { return WithPrefix(a, a.Name, FindConstant) != nullptr; }},
    {ObjectVariable, [](const NameArgument& a) { return FindVariableNamed(a) != nullptr; }},
    {ObjectInterface, [](const NameArgument& a) { auto s = FindStructureNamed(a); return s && s->IsInterface(); }},
    {ObjectProcedure, [](const NameArgument& a) { return WithPrefix(a, a.Name, IsProcedureDeclared); }},
    {ObjectLibraryCommand, [](const NameArgument& a) { return a.Module.empty() && FindLibraryCommand(a.Name); }},
    {ObjectImportedFunction, [](const NameArgument& a) { return a.Module.empty() && IsImportedFunctionName(a.Name); }},
    {ObjectLabel, [](const NameArgument& a) { return WithPrefix(a, a.Name, IsLabelName); }},
    {ObjectPrototype, [](const NameArgument& a) { return WithPrefix(a, a.Name, FindPrototype) != nullptr; }},
    {ObjectModule, [](const NameArgument& a) { return a.Module.empty() && IsModuleName(a.Name); }},
    {ObjectEnumeration, [](const NameArgument& a) { return WithPrefix(a, a.Name, IsEnumerationName); }},
};

// Defined(Name, Type)
int64_t DefinedValue() {
  NameArgument name;
  if (!ReadNameArgument(name)) return 0;
  if (Tokens.TokenOperator != ',') return SetError(1), 0;
  ExpressionResult type;
  if (!CompileExpression(0, ClassInteger, type)) return 0;
  if (type.Kind != KindConstant) return SetError(1), 0;
  for (const DefinedRow& row : DefinedTable)
    if (row.Type == type.IntValue) return row.Exists(name) ? 1 : 0;
  return SetError(1), 0;
}

// Subsystem("name"): literals joined with '+' count as one.
int64_t SubsystemValue() {
  ExpressionResult name;
  if (!CompileExpression(ExprKeepLiteral, ClassInteger, name)) return 0;
  if (!name.IsPendingLiteral) return SetCompileErrorFormatted(25, {"Subsystem"}), 0;
  return IsSubsystemUsed(name.Text.str()) ? 1 : 0;
}

// The closing `)` read, and the operator after it made current.
bool CloseCall() {
  if (ErrorPending()) return false;
  if (Tokens.TokenOperator != ')') return SetError(1), false;
  ReadOperator();
  return true;
}

ExpressionResult ConstantResult(int64_t value) {
  ExpressionResult result;
  result.Kind = KindConstant;
  result.IntValue = value;
  result.FloatValue = double(value);
  result.Text = std::to_string(value);
  result.TypeFlags = FlagCompileTime;   // joined into strings at run time, not here
  return result;
}

template <int64_t (*Value)()>
ExpressionResult ConstantFunction() {
  int64_t value = Value();
  CloseCall();
  return ConstantResult(value);
}

// Bool(Expression): a constant folds to 1 or 0, anything else becomes a test.
ExpressionResult BoolFunction() {
  ExpressionResult value;
  if (!CompileExpression(ExprComparisons | ExprKeepLiteral, ClassOfOperands, value)) return value;
  if (value.IsPendingLiteral) return SetError(182), value;
  if (!CloseCall()) return value;
  if (value.Kind == KindConstant) return ConstantResult(value.IsFloat() ? value.FloatValue != 0 : value.IntValue != 0);
  ExpressionResult test;
  test.Kind = KindValue;
  test.Text = "(" + value.Text.str() + "?1:0)";
  test.TypeFlags = FlagCompileTime;
  return test;
}

struct FunctionRow {
  const char* Name;
  const char* Help;
  int ArgumentCount;
  ExpressionResult (*Compile)();
};

// Registration order is the order of this table.
constexpr FunctionRow FunctionTable[] = {
    {"Bool", "(Expression) - Test the expression and return #True or #False.", 1, BoolFunction},
    {"Defined", "(Name, Type) - Returns 1 if the object is defined, or 0 if not.", 2, ConstantFunction<DefinedValue>},
    {"OffsetOf", "(Structure\\Field) - Returns the offset of the specified structure field.", 2,
     ConstantFunction<OffsetOfValue>},
    {"SizeOf", "(Structure) - Returns the size of the given structure.", 1, ConstantFunction<SizeOfValue>},
    {"TypeOf", "(Object) - Returns the type of the given object.", 1, ConstantFunction<TypeOfValue>},
    {"Subsystem", "(Name) - Check if a subsystem is in use.", 1, ConstantFunction<SubsystemValue>},
};

const FunctionRow* FindFunction(const std::string& name) {
  for (const FunctionRow& row : FunctionTable)
    if (strcasecmp(row.Name, name.c_str()) == 0) return &row;
  return nullptr;
}

// ---- Swap ----

// An operand Swap can assign: a variable, element or field of a native type
// (not a fixed string, whose length the exchange could not keep).
bool IsSwappable(const ExpressionResult& operand) {
  if (operand.TypeFlags & (FlagStructure | FlagFixedString)) return false;
  if (operand.Kind == KindVariable) return true;
  return operand.Kind == KindString && !operand.IsPendingLiteral &&
         !(operand.TypeFlags & (FlagLiteral | FlagStringOp)) && operand.Type != TypeNone;
}

bool HaveSameNativeType(const ExpressionResult& first, const ExpressionResult& second) {
  constexpr uint32_t marks = FlagFloat | FlagDouble | FlagWide;
  return first.Kind == second.Kind && NativeTypeSize(first.Type) == NativeTypeSize(second.Type) &&
         (first.TypeFlags & marks) == (second.TypeFlags & marks);
}

}  // namespace

void RegisterCompileTimeFunctions() {
  for (const FunctionRow& row : FunctionTable) RegisterCompileTimeFunction(row.Name, row.Help, row.ArgumentCount);
}

ExpressionResult CompileTimeFunction(const std::string& name) {
  const FunctionRow* row = FindFunction(name);
  if (!row) return SetCompileErrorFormatted(12, {name}), ExpressionResult();
  return row->Compile();
}

void CompileCompileTimeStatement(const std::string& name) {
  ExpressionResult value = CompileTimeFunction(name);
  if (ErrorPending()) return;
  if (Tokens.TokenOperator != OpEnd) return SetError(4);
  if (value.Kind == KindValue) EmitLine(value.Text, ";");
}

// Swap <first>, <second>
void CompileSwap(const char* arguments) {
  SourceCursor = arguments;
  SwapUsed = true;
  ExpressionResult first;
  if (!CompileExpression(0, ClassInteger, first)) return;
  if (Tokens.TokenOperator != ',') return SetError(1);
  if (!IsSwappable(first)) return SetError(26);
  SaveSwapOperand(first.Text.str());
  ExpressionResult second;
  if (!CompileExpression(0, ClassInteger, second)) return;
  if (!IsSwappable(second) || !HaveSameNativeType(first, second)) return SetError(26);
  WriteSwap(second.Text.str());
}

bool IsSwapUsed() { return SwapUsed; }

void ResetCompileTimeFunctions() { SwapUsed = false; }
