// Structured operands: a structured variable with its `\` path through fields,
// fixed arrays and pointer fields, whole structures as values, and the method
// calls of interface holders. Called by the expression compiler.
#pragma once
#include "expr/expression.h"

struct StructureRecord;
struct VariableRecord;

// A structured variable (or any variable followed by '\'): `operand` describes
// it as a native value; the tokenizer is at the operator after the name and suffix.
void StructuredVariableOperand(const VariableRecord& variable, ExpressionResult& operand);
// The part after a backslash, the '\' being the current operator; `operand`
// holds the text of the value before it and becomes the field's descriptor.
void CompileFieldAccess(StructureRecord& structure, ExpressionResult& operand);
// `object\Method(arguments)` (or the method's address inside '@'): `operand`
// holds the object's text; it becomes the call's descriptor.
void CompileMethodCall(StructureRecord& interface, ExpressionResult& operand);
