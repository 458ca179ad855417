// Enumeration records by name (letter case ignored) and the open block's state;
// members are declared as ordinary constants.
#include "decl/enumerations.h"
#include "base/errors.h"
#include "decl/constants.h"
#include "decl/cursor.h"
#include "decl/modules.h"
#include "decl/names.h"
#include "expr/expression.h"
#include "front/tokenizer.h"
#include <cstdint>
#include <string>
#include <strings.h>
#include <unordered_map>

namespace {

// What a named enumeration carries from one block to the next. CompileMember advances NextValue in
// the record itself, so a reopened block goes on from there: after members 0 and 1 with step 1,
// its next member is 2. Binary and Step also stay as the record has them, since reopening a name
// replaces none of its fields.
struct EnumerationRecord {
  bool Binary = false;
  bool Public = false;   // declared inside DeclareModule
  int64_t Step = 1;
  int64_t NextValue = 0;
};
bool RuntimeBlock = false;                  // the open block began with Runtime

std::unordered_map<std::string, EnumerationRecord, CaseBlindHash, CaseBlindEqual> Enumerations;
EnumerationRecord DefaultRecord;            // unnamed blocks
// Points at DefaultRecord or into Enumerations, whose elements keep their address when the map
// grows. Clearing the map must also null this pointer, as ResetEnumerations does.
EnumerationRecord* Current = nullptr;       // the open block's record
bool SwitchedModule = false;                // the block named `M::Name`: runs in M
// Holds a meaningful scope only while SwitchedModule is true.
ModuleScope ScopeBefore{};                  // restored at the block's end when switched

// The named enumeration by the scope rule, none when there is none.
EnumerationRecord* FindEnumeration(const std::string& name) {
  // The lookup can leave an error pending, so BeginEnumeration checks ErrorPending before it takes
  // null to mean a new name.
  return FindInScope(
      name, [](const HashedName& key) {
        auto found = Enumerations.find(key.Text());
        return found == Enumerations.end() ? nullptr : &found->second;
      },
      [](EnumerationRecord* e) { return e->Public; }, 280, name);
}

// Publishes the value the next member would take, not the last one given: after `#A = 5` with step
// 1 it is 6.
void PublishNextValue() { SetBuiltinInteger("TQ_Compiler_EnumerationValue", Current->NextValue); }

// An integer constant expression from the cursor; error `code` when it is none.
bool ReadIntegerConstant(unsigned options, int code, bool floatAllowed, int64_t& value) {
  ExpressionResult result;
  if (!CompileExpression(options, ClassInteger, result)) {
    // An error the expression already reported is kept; 4 is only the fallback.
    if (!ErrorPending()) SetError(4);
    return false;
  }
  // A step may be a float constant, of which IntValue is used; a start or member value may not.
  if (result.Kind != KindConstant || (result.IsFloat() && !floatAllowed)) return SetError(code), false;
  value = result.IntValue;
  return true;
}

// Start value and step after the keyword (and name).
void ReadStartAndStep() {
  // Writes straight into NextValue, so the start value is simply what the first member will take.
  // On failure NextValue keeps its old value.
  if (!ReadIntegerConstant(0, 154, false, Current->NextValue)) return;
  if (Tokens.TokenOperator == OpStep) {
    // Binary blocks grow by doubling and take no step.
    if (Current->Binary) return SetError(313);
    if (!ReadIntegerConstant(ExprWholeStatement, 20, true, Current->Step)) return;
  } else if (Tokens.TokenOperator != OpEnd) {
    return SetError(4);
  }
}

// Nothing is saved here, because a named record already holds its next value; only the module
// scope has to be put back.
void EndEnumeration() {
  Current = nullptr;
  if (SwitchedModule) RestoreModuleScope(ScopeBefore);
  SwitchedModule = false;
  SkipBlanks();
  ReadOperator();
}

// An explicit value is stored in NextValue first, so members with and without one share the same
// path and later members count on from it: `#A`, `#B = 10`, `#C` with step 1 become 0, 10, 11.
void CompileMember() {
  ++SourceCursor;   // the '#'
  ReadToken();
  std::string name(Tokens.TokenText);
  if (name.empty() || !IsIdentifierStart(name[0])) return SetError(64);
  if (Tokens.TokenOperator == '=') {
    if (!ReadIntegerConstant(ExprWholeStatement, 154, false, Current->NextValue)) return;
  } else if (Tokens.TokenOperator != OpEnd) {
    return SetError(4);
  }
  ExpressionResult value;
  value.Kind = KindConstant;
  value.IntValue = Current->NextValue;
  ConstantRecord* c = DeclareConstant(name, value);
  // DeclareConstant may hand back null, and then there is nothing to mark.
  if (c && RuntimeBlock) MarkConstantRuntime(c);
  int64_t next = Current->NextValue;
  // Computed unsigned so that overflow wraps instead of being undefined. Binary runs go 0, 1, 2,
  // 4; the zero case is separate because doubling 0 would never leave it.
  Current->NextValue = Current->Binary ? (next == 0 ? 1 : int64_t(uint64_t(next) * 2)) : int64_t(uint64_t(next) + uint64_t(Current->Step));
  PublishNextValue();
}

}  // namespace

bool EnumerationOpen() { return Current != nullptr; }

void BeginEnumeration(const char* arguments, bool binary, bool runtime) {
  RuntimeBlock = runtime;
  // Unnamed blocks start afresh each time, at 0 or, when binary, at 1. The same record is the
  // template copied into the map for a new name.
  DefaultRecord = EnumerationRecord{binary, false, 1, binary ? 1 : 0};
  Current = &DefaultRecord;
  SourceCursor = arguments;
  SkipBlanks();
  if (IsIdentifierStart(*SourceCursor)) {
    std::string name = ReadIdentifier();
    if (IsOperatorWord(name)) return SetError(1);
    ModuleRecord* prefixed = nullptr;
    if (SourceCursor[0] == ':' && SourceCursor[1] == ':') {
      SourceCursor += 2;
      if (!ResolveModulePrefix(name)) return;
      prefixed = PendingModule();
      name = ReadIdentifier();
      if (name.empty()) return SetError(1);
    }
    EnumerationRecord* existing = FindEnumeration(name);
    if (ErrorPending()) return;
    // The scope is entered only after the lookup has passed its error check, so the returns above
    // leave no switched module to restore.
    if (prefixed) ScopeBefore = EnterModuleScope(prefixed), SwitchedModule = true;
    bool existed = existing != nullptr;
    DefaultRecord.Public = InDeclareModule();
    Current = existed ? existing : &Enumerations.emplace(DeclarationKey(name), DefaultRecord).first->second;
    SkipBlanks();
    // A reopened enumeration continues its own values, so nothing may follow its name.
    if (existed && !AtStatementEnd()) return SetCompileErrorFormatted(289, {name});
  }
  if (AtStatementEnd()) ReadOperator();
  else ReadStartAndStep();
  PublishNextValue();
}

void CompileEnumerationLine() {
  SkipBlanks();
  if (*SourceCursor == '#') return CompileMember();
  std::string word = ReadIdentifier();
  if (strcasecmp(word.c_str(), "EndEnumeration") == 0) return EndEnumeration();
  // A nested block gets its own error instead of the general one for a foreign statement.
  if (strcasecmp(word.c_str(), "Enumeration") == 0 || strcasecmp(word.c_str(), "EnumerationBinary") == 0)
    return SetError(159);
  SetError(153);
}

void CheckEnumerationsClosed() {
  // Stays silent when an error is pending, so the first error is the one reported.
  if (Current && !ErrorPending()) SetCompileErrorFormattedAlways(162, {"Enumeration"});
}

bool IsEnumerationName(const std::string& name) { return FindEnumeration(name) != nullptr; }

// DefaultRecord and RuntimeBlock need no reset, since BeginEnumeration sets both before they are
// read.
void ResetEnumerations() {
  Enumerations.clear();
  Current = nullptr;
  SwitchedModule = false;
}
