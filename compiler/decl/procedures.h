// User procedures: Procedure / Declare heads with typed and optional
// parameters, ProcedureReturn, EndProcedure, calls inside expressions and as
// statements, and the function texts placed in the script head.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "decl/names.h"
#include "expr/expression.h"

struct ProcedureRecord;
struct ResidentDefault;

// Statements; `arguments` is the text after the keyword.
// `dll` for the DLL spellings, which a declaration and its body must share.
void CompileProcedureHead(const char* arguments, bool stringReturn, bool declareOnly, bool dll = false);
void CompileEndProcedure();
void CompileProcedureReturn(const char* arguments);

// Set by `Runtime Procedure ...`: the next head is registered with the runtime.
extern bool RuntimeHeadPending;
// Marks a visible procedure for the runtime; false when there is none.
bool MarkProcedureRuntime(const std::string& name);
void WriteRuntimeProcedures();

// The name of the procedure whose body is open, empty outside one.
std::string OpenProcedureName();
// `@name()`: the visible procedure's function name, counted as a use; empty when none.
std::string ProcedureAddressText(const std::string& name);
// Prototype / PrototypeC: a head parsed as a Declare, kept as a prototype.
void CompilePrototypeHead(const char* arguments, bool stringReturn);
// ".x" or "$" at the cursor: the type, TypeNone when none is written, -1 after
// an error. A structure or prototype name fills the type descriptor.
int ReadSuffixAtCursor();
// A function line of an Import block, the cursor just past `name(`: the
// parameters, then `As "script.name"` or nothing (calls then write the name).
void CompileImportedFunctionHead(const std::string& name, int returnType);
// A head made from type codes and the defaults of its trailing parameters (resident prototypes).
std::shared_ptr<ProcedureRecord> MakeProcedureHead(const std::string& name, int returnType,
                                                   const std::vector<int>& parameterTypes,
                                                   const std::vector<ResidentDefault>& defaults);
// The return type and parameter types of a head (for resident files).
int HeadReturnType(const ProcedureRecord& head);
std::vector<int> HeadParameterTypes(const ProcedureRecord& head);
std::vector<ResidentDefault> HeadDefaults(const ProcedureRecord& head);
// A call through `calleeText` (a prototype variable or field) with the head's
// parameters; the tokenizer has just read the '('.
ExpressionResult CallThroughHead(const ProcedureRecord& head, std::string_view calleeText);

// True when a procedure of the name is visible (or a module prefix is pending,
// so that the call reports what the prefix misses).
bool IsProcedureName(const HashedName& name);
// The visible procedure of the name, or none; `isProcedureName` receives what
// IsProcedureName tells. The pending module prefix is kept.
ProcedureRecord* ProcedureForCall(const HashedName& name, bool& isProcedureName);
// True only when a procedure of the name is visible.
bool IsProcedureDeclared(const std::string& name);
// The call of the named procedure; the tokenizer has just read `name(`.
ExpressionResult ProcedureCallOperand(std::string_view name);
// The same for the procedure ProcedureForCall found.
ExpressionResult ProcedureCallOperand(ProcedureRecord& procedure);
// The open procedure's body waits: it becomes an async function. An error when
// a call of it was written already, since that call could not wait for it.
void NoteOpenProcedureWaits();
// `@name()`, the tokenizer having read `name(`: the procedure's function itself,
// which callback parameters take; nothing may stand between the parentheses.
ExpressionResult ProcedureAddressOperand(const std::string& name);

// At the program's end: a procedure declared, called and never defined is an error.
void CheckDeclaredProcedures();
// At EndModule: every procedure the module declared must be defined.
struct ModuleRecord;
void CheckModuleDeclaredProcedures(const ModuleRecord& module);
// UseModule: error 287 when a public procedure of the module has a main-program namesake.
void CheckPublicProcedureClash(const std::string& module);
// The function texts, kept in the current output: headers and bodies stay where they are.
void WriteProcedureTexts();
void ResetProcedures();
