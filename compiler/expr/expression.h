// Expression compiler: reads an expression through the tokenizer and gives back
// a descriptor (kind, type marks, constant value, JavaScript text). Constants
// fold before anything is written; folds that would fail are errors.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "expr/expressiontext.h"

struct CollectionRecord;

enum OperandKind : int { KindNone = 0, KindVariable = 10, KindConstant = 20, KindValue = 30, KindString = 40 };

// Type marks of an operand (TypeFlags).
constexpr uint32_t FlagLiteral = 0x1, FlagPointer = 0x2, FlagStringOp = 0x4, FlagFloat = 0x40,
                   FlagStructure = 0x100, FlagComparison = 0x400, FlagFixedString = 0x2000,
                   FlagUnsigned = 0x4000, FlagDouble = 0x8000, FlagWide = 0x20000, FlagLogical = 0x80000,
                   FlagAddress = 0x200000,
                   FlagCompileTime = 0x400000;   // the value of a compile-time function

// How an operand names an array, list or map (the record travels with it to a
// call's argument, a ForEach or an assignment).
enum class CollectionUse : uint8_t {
  None,
  Whole,     // `a()`: the whole array
  Current,   // `L()`, `M()`: the current element, or the whole list or map as an argument
  Element,   // `a(i)`, `M(key)`
};

// Arithmetic of the expression being compiled. ClassOfOperands is for an
// expression with no target type (Debug, conditions, Select, call arguments
// that take any integer): it starts as ClassInteger and widens to ClassWide
// once a 64-bit operand takes part, so such a value is never cut to 32 bits.
enum NumericClass : int { ClassInteger = 0, ClassFloat = 4, ClassDouble = 12, ClassWide = 32, ClassOfOperands = 64 };

struct StructureRecord;

struct ExpressionResult {
  int Kind = KindNone;
  uint32_t TypeFlags = 0;
  int64_t IntValue = 0;       // value of a constant (a floating one rounded, ties to even)
  double FloatValue = 0;      // value of a constant
  ExpressionText Text;            // JavaScript text; a pending literal's own text
  int Type = 0;               // native type of a variable operand
  bool IsPendingLiteral = false;   // string literal text still held for joining (in Text)
  const CollectionRecord* Collection = nullptr;   // the array, list or map read, while the operand stands alone
  CollectionUse Use = CollectionUse::None;
  uint32_t CollectionTextSize = 0;   // length of the array's, list's or map's own script text
  int FixedLength = 0;             // length of a fixed-string operand
  StructureRecord* StructureOfOperand = nullptr;  // the structure of a whole-structure operand
  bool IsCallResult = false;       // the text is a call: as a statement it is written as it stands
  bool IsFloat() const { return TypeFlags & FlagFloat; }
  // The collection's own script text, which a whole array's or a current
  // element's Text begins with.
  std::string_view CollectionText() const { return std::string_view(Text).substr(0, CollectionTextSize); }
  bool IsString() const { return Kind == KindString; }
};

// Options of CompileExpression.
enum : unsigned {
  ExprComparisons = 0x400,     // comparisons and logical operators are allowed (If, While...)
  ExprNumericOnly = 0x10,      // a string result is error 146
  ExprIntegerOnly = 0x8,       // a string or floating result is error 146
  ExprStringOnly = 0x100,      // a non-string result is error 13
  ExprWholeStatement = 0x80,   // anything left before the statement's end is error 4
  ExprKeepLiteral = 0x1000,    // a literal result stays pending (not pooled): constant declarations
  ExprAcceptsWhole = 0x2000,   // a whole array `a()` may be the result (call arguments)
  ExprConstantValue = 0x4000,  // the value of a constant definition: no run-time address in it
};

// Compiles one expression starting at the current token (its first token already
// read unless startFresh). The descriptor is built where the caller keeps it;
// ErrorPending() tells whether it failed.
ExpressionResult CompileExpression(unsigned options, int numericClass);
// The same into `out`; true when no error is pending afterwards.
bool CompileExpression(unsigned options, int numericClass, ExpressionResult& out);
// Statement form `target = value` or compound `a + 1`, with the target's word
// read; writes the line and returns the target's descriptor.
// With wholeStatement clear the value may be followed by more (For ... To).
ExpressionResult CompileAssignment(const char* statementStart, bool wholeStatement = true);
// The arithmetic of an expression whose result goes into a value of the type.
int ClassOfType(int type);
// The operand of a readable and assignable place of a native type: variables,
// array, list and map elements; `fixedLength` is a fixed string's length.
ExpressionResult OperandOfType(int type, std::string text, int fixedLength = 0);
// The same kind and type marks given to a fresh descriptor in place.
void DescribePlace(ExpressionResult& operand, int type, int fixedLength = 0);
// True while the operand of '@' is compiled (a method call gives the method's address).
bool InAddressOperand();
// Type of a descriptor's variable is a floating one.
bool IsFloatOperand(const ExpressionResult& value);
// Integer and floating constant texts as the script writes them.
std::string ConstantText(const ExpressionResult& value, bool asFloat);
void ResetExpressionState();
