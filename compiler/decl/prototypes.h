// Prototypes: procedure signatures declared with Prototype / PrototypeC (and
// from the resident files), the tables of the main program and the modules,
// and the calls through variables and fields that hold a prototype.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include "decl/names.h"
#include "expr/expression.h"

struct ModuleRecord;
struct ProcedureRecord;
struct ResidentPrototype;

struct PrototypeRecord {
  std::string Name;                       // as declared
  std::string Key;                        // table key: the name, "Module::Name" for module items
  std::shared_ptr<ProcedureRecord> Head;  // parameters and return type, as a Declare has them
  ModuleRecord* Module = nullptr;
  bool Public = false;                    // declared inside DeclareModule
  bool Resident = false;                  // from a resident file; survives the resets
  int Line = 0;                           // one-based declaration line
  std::string File;
};

PrototypeRecord* FindPrototype(std::string_view name);
// A parsed Prototype head; refused when the name is taken (174, 68, 298, 305).
void DeclarePrototype(const std::string& name, std::shared_ptr<ProcedureRecord> head);
// `name(` of a variable holding a prototype, the '(' just read; none when the
// name is no such variable (nothing is read then).
bool IsPrototypeVariable(const HashedName& name);
ExpressionResult PrototypeVariableCall(const std::string& name);
// A call through an operand text holding the prototype; the '(' just read.
ExpressionResult PrototypeCall(const PrototypeRecord& prototype, const std::string& calleeText);

// The source's own prototypes of the main program, for "-r" (their defaults are not kept).
void CollectResidentPrototypes(std::deque<ResidentPrototype>& into);

void InitPrototypes();
void ResetPrototypes();
