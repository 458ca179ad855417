// Compile-time functions: SizeOf, OffsetOf, TypeOf, Defined, Subsystem and Bool
// are commands of the "Internal" pseudo-library that the compiler evaluates
// instead of calling; and the Swap statement. Registered once per process; the
// swap-used mark lives per compilation (ResetCompileTimeFunctions).
#pragma once
#include <string>
#include "expr/expression.h"

// Enters the six functions into the command table (after it is created).
void RegisterCompileTimeFunctions();
// The function's value; the tokenizer has just read `name(`, and the operator
// after the closing `)` is current afterwards.
ExpressionResult CompileTimeFunction(const std::string& name);
// The same written as a statement of its own: only a computed Bool() leaves a line.
void CompileCompileTimeStatement(const std::string& name);

// Swap <first>, <second>; `arguments` is the text after the keyword.
void CompileSwap(const char* arguments);
// The program swapped: the script head declares the exchange variable.
bool IsSwapUsed();

void ResetCompileTimeFunctions();
