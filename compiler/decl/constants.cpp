// Constant table of one compilation in declaration order (the standby list
// answers in that order), the built-in constants and "name=value" definitions.
#include "decl/constants.h"
#include "base/errors.h"
#include "base/options.h"
#include "base/protocol.h"
#include "decl/arena.h"
#include "decl/modules.h"
#include "decl/names.h"
#include "emit/literals.h"
#include "emit/output.h"
#include "expr/numbers.h"
#include "front/tokenizer.h"
#include "lib/residents.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <vector>

namespace {

// The table is three views of the same records: the arenas own them, this vector gives their order
// and ConstantsByName finds them by key. AddConstant enters a record in all of them, and
// ResetConstants has to take it out of all of them, since the vector and the index hold bare
// pointers into the arenas.
std::vector<ConstantRecord*> Constants;       // declaration order
RecordArena<ConstantRecord> ResidentRecords;  // the residents' constants: per process
RecordArena<ConstantRecord> OwnRecords;       // every other constant: per compilation (ResetConstants)
NameIndex<ConstantRecord, &ConstantRecord::Name> ConstantsByName;

// Names a definition may not use (letter case ignored); the empty name too.
constexpr const char* BuiltinConstantNames[] = {
    "TQ_Compiler_OS", "TQ_Compiler_Processor", "TQ_Compiler_Backend", "TQ_Compiler_Date",
    "TQ_Compiler_Debugger", "TQ_Compiler_LineNumbering", "TQ_Compiler_Optimizer", "TQ_Compiler_Line",
    "TQ_Compiler_EnumerationValue", "TQ_Compiler_InlineJavaScript", "TQ_Compiler_32Bit",
    "TQ_Compiler_64Bit", "TQ_Compiler_ExecutableFormat", "TQ_Compiler_InlineAssembly",
    "TQ_Compiler_Unicode", "TQ_Compiler_Thread", "TQ_Compiler_Version", "TQ_Compiler_File",
    "TQ_Compiler_FilePath", "TQ_Compiler_Filename", "TQ_Compiler_Home", "TQ_Compiler_Procedure",
    "TQ_Compiler_Module", "TQ_Compiler_EnableExplicit", "TQ_Compiler_IsMainFile",
    "TQ_Compiler_IsIncludeFile", "TQ_Compiler_DPIAware", "Null$", ""};

// The names of the BuiltinText constants. ORDER BuiltinText
constexpr const char* BuiltinTextNames[] = {"TQ_Compiler_File", "TQ_Compiler_FilePath", "TQ_Compiler_Filename",
                                            "TQ_Compiler_Home", "TQ_Compiler_Procedure", "TQ_Compiler_Module"};
// A BuiltinText value is used directly as the index into the names and the records, so a new
// enumerator needs its name at the same position. This check catches a differing count, not a
// swapped order.
static_assert(std::size(BuiltinTextNames) == size_t(BuiltinText::Count));
// The records of the constants the compiler sets or reads all along (procedure
// heads and ends, every constant operand), as the index finds them: found again
// whenever the index is built (SetBuiltinConstants, ResetConstants).
ConstantRecord* BuiltinTextRecords[size_t(BuiltinText::Count)] = {};
// The record of TQ_Compiler_Line, compared by address in ConstantOperand so that each operand
// needs no name test.
ConstantRecord* LineRecord = nullptr;

bool IsBuiltinName(std::string_view name) {
  for (const char* builtin : BuiltinConstantNames)
    if (CaseBlindEqual()(name, builtin)) return true;
  return false;
}

// The kinds must agree before the values count: the integer 1 and the double 1.0 differ. Texts
// compare with letter case, and a NaN differs even from itself.
bool SameValue(const ConstantRecord& c, const ConstantRecord& other) {
  if (other.Flags & ConstString) return (c.Flags & ConstString) && c.Text == other.Text;
  if (other.Flags & ConstDouble) return (c.Flags & ConstDouble) && c.DoubleValue == other.DoubleValue;
  return !(c.Flags & (ConstString | ConstDouble)) && c.IntValue == other.IntValue;
}

// Only the field of the stored kind is written, so a reader must test the flags before it picks a
// field; neither flag means an integer. The kind flags are cleared first, the other flags stay.
void StoreValue(ConstantRecord& c, const ExpressionResult& v) {
  c.Flags &= ~(ConstString | ConstDouble);
  if (v.IsString()) c.Flags |= ConstString, c.Text = v.Text;
  else if (v.IsFloat()) c.Flags |= ConstDouble, c.DoubleValue = v.FloatValue;
  else c.IntValue = v.IntValue;
}

// Both number fields are filled, so the value can be read as either; beyond 2^53 the double is
// rounded.
ExpressionResult IntegerValue(int64_t n) {
  ExpressionResult v;
  v.Kind = KindConstant;
  v.IntValue = n;
  v.FloatValue = double(n);
  return v;
}

// IsPendingLiteral is what marks a text as known at compile time; CompileConstantStatement refuses
// a string result without it.
ExpressionResult TextValue(const std::string& text) {
  ExpressionResult v;
  v.Kind = KindString;
  v.IsPendingLiteral = true;
  v.Text = text;
  return v;
}

// IntValue keeps its default here; ConstantOperand fills it in itself for a floating constant.
ExpressionResult DoubleValue(double x) {
  ExpressionResult v;
  v.Kind = KindConstant;
  v.TypeFlags = FlagFloat | FlagDouble;
  v.FloatValue = x;
  return v;
}

// Tests the first character only; what follows it is taken as it comes.
bool IsConstantName(const std::string& name) { return !name.empty() && IsIdentifierStart(name[0]); }

// Enters a new constant, once the lookup has found none of its name: `made`
// holds its key and value.
ConstantRecord* AddConstant(ConstantRecord&& made, RecordArena<ConstantRecord>& records) {
  // back() needs a name that is not empty, which both callers ensure through IsConstantName. A '$'
  // at the end demands a text, but a text may do without the '$', as TQ_Compiler_File does.
  if (made.Name.back() == '$' && !(made.Flags & ConstString)) return SetError(237), nullptr;
  // The caller's lookup also answers none when it has raised an error, so its null alone does not
  // prove the name free.
  if (ErrorPending()) return nullptr;
  ConstantRecord* record = records.Keep(std::move(made));
  // Constants declared in a DeclareModule part are the ones visible through the module's prefix
  // and checked by CheckPublicConstantClash.
  if (InDeclareModule()) record->Flags |= ConstPublic;
  ConstantsByName.Add(record);
  Constants.push_back(record);
  return record;
}

// A repeated declaration of the same value gets the existing record back, which then becomes built
// in too. The flag also opens the constant to module code and keeps it out of
// CollectResidentConstants.
ConstantRecord* DeclareBuiltin(const char* name, const ExpressionResult& value) {
  ConstantRecord* c = DeclareConstant(name, value);
  if (c) c->Flags |= ConstBuiltin;
  return c;
}

// A resident constant as a record, its name and text moved out of `r`.
ConstantRecord TakeResidentConstant(ResidentConstant& r) {
  ConstantRecord made;
  made.Name = std::move(r.Name);
  if (r.Kind == ResidentConstantKind::String) made.Flags |= ConstString, made.Text = std::move(r.Text);
  else if (r.Kind == ResidentConstantKind::Double) made.Flags |= ConstDouble, made.DoubleValue = r.Double;
  else made.IntValue = r.Integer;
  return made;
}

// The loaded residents' constants join the table once, handed over by the
// resident tables; resets keep them.
void DeclareResidentConstants() {
  // Lives as long as ResidentRecords: ResetConstants keeps the resident constants, so later
  // compilations find them in the table already. While the resident tables are empty it stays
  // false, and a later call can still take them.
  static bool taken = false;
  if (taken || ResidentTables.Constants.empty()) return;
  taken = true;
  Constants.reserve(Constants.size() + ResidentTables.Constants.size());
  ConstantsByName.Reserve(Constants.size() + ResidentTables.Constants.size());
  for (ResidentConstant& r : ResidentTables.Constants) {
    ConstantRecord made = TakeResidentConstant(r);
    // Two residents may bring the same constant with the same value; the first record stays.
    // Another value is error 220.
    if (ConstantRecord* existing = FindConstant(made.Name)) {
      if (!SameValue(*existing, made)) SetCompileErrorFormatted(220, {made.Name});
      continue;
    }
    if (!IsConstantName(made.Name)) {
      SetError(64);
      continue;
    }
    // Only after the lookup, because FindConstant takes the bare name and works out the scope
    // itself.
    if (CurrentModule()) made.Name = DeclarationKey(made.Name);
    // The flag and the arena belong together: ResetConstants keeps the records with this flag and
    // clears OwnRecords, so a flagged record kept there would leave a dangling pointer.
    made.Flags |= ConstResident;
    AddConstant(std::move(made), ResidentRecords);
  }
  ResidentTables.Constants.clear();
}

// Local date and time as seconds since 1970, counted as if local time were UTC.
int64_t LocalSecondsNow() {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  // tm_gmtoff is the seconds east of UTC: at UTC+2 it is 7200, so 12:00 UTC gives a count that
  // reads 14:00 when formatted as UTC.
  return int64_t(now) + local.tm_gmtoff;
}

// The value of a definition's text after '=': a number when it is one.
bool ParseDefinitionValue(const std::string& text, ExpressionResult& value) {
  // On an empty string text[0] is the terminating zero, so this is valid; `numeric` then starts
  // false and the value becomes an empty text.
  size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
  int dots = 0;
  bool numeric = !text.empty();
  // Accepts digits with at most one point after the sign: "-12" is an integer, "1.5" a double,
  // while "1.2.3" and "1e5" stay texts.
  for (size_t k = i; k < text.size() && numeric; ++k)
    if (text[k] == '.') numeric = ++dots <= 1;
    else numeric = IsDigit(text[k]);
  if (!numeric) return value = TextValue(text), true;
  if (i == text.size()) return value = IntegerValue(0), true;   // a sign alone
  if (dots) return value = DoubleValue(std::strtod(text.c_str(), nullptr)), true;
  // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE would
  // refuse a good number. "9223372036854775808" is refused, the same digits with a minus just fit.
  errno = 0;
  long long n = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return false;   // refused rather than wrapped
  return value = IntegerValue(n), true;
}

// A text as one field of a protocol line.
std::string ListedText(const std::string& text) {
  // The marker is how Null$ is told from an ordinary text inside the compiler; the list shows it
  // as an empty field.
  if (text == NullStringMarker) return "";
  std::string out;
  for (char c : text) {
    // Tested before each character, so an escape is never split: at 2046 characters one more
    // escape still fits and the result ends at 2048.
    if (out.size() > 2046) break;
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";   // a tab would split the line's fields
    else out += c;
  }
  return out;
}

}  // namespace

namespace {
// Looks up the exact key without the scope rules of FindConstant. A module's constant is found
// only under its full key, such as "Mod::Size".
ConstantRecord* FindRecord(const HashedName& key) {
  return ConstantsByName.Find(key);
}

// Must run after each change that drops or creates these records, or the cached pointers would
// lead to cleared ones. A name not in the table leaves null, which SetBuiltinText tests.
void FindBuiltinRecords() {
  for (size_t i = 0; i < std::size(BuiltinTextNames); ++i) BuiltinTextRecords[i] = FindRecord(BuiltinTextNames[i]);
  LineRecord = FindRecord("TQ_Compiler_Line");
}
}  // namespace

ConstantRecord* FindConstant(const std::string& name) {
  // Module code sees the compiler's and the residents' constants, not the main program's.
  if (CurrentModule() && !PrefixPending()) {
    // A main-program constant of that name has neither flag and is passed over here; FindInScope
    // then decides.
    ConstantRecord* shared = FindRecord(name);
    if (shared && (shared->Flags & (ConstResident | ConstBuiltin))) return shared;
  }
  return FindInScope(name, FindRecord, [](ConstantRecord* c) { return (c->Flags & ConstPublic) != 0; }, 283, name);
}

// Declaring a constant again with the same kind and value is allowed and gives the existing
// record. After the integer 1, the double 1.0 under the same name is error 63.
ConstantRecord* DeclareConstant(const std::string& name, const ExpressionResult& value) {
  if (!IsConstantName(name)) return SetError(64), nullptr;
  ConstantRecord made;
  StoreValue(made, value);
  if (ConstantRecord* existing = FindConstant(name)) {
    if (!SameValue(*existing, made)) return SetCompileErrorFormatted(63, {name}), nullptr;
    return existing;
  }
  made.Name = DeclarationKey(name);
  return AddConstant(std::move(made), OwnRecords);
}

ExpressionResult ConstantOperand(const std::string& name) {
  // Noted before the lookup resolves the prefix, as the error depends on it: 282 for an unknown
  // name with a prefix, 60 without one.
  bool prefixed = PrefixPending();
  ConstantRecord* c = FindConstant(name);
  if (!c && !ErrorPending()) SetCompileErrorFormatted(prefixed ? 282 : 60, {name});
  if (!c) return ExpressionResult();
  if (c->Flags & ConstString) return TextValue(c->Text);
  // The line is worked out when used, so no one has to update the record on each source line.
  // CurrentLine 0 gives 1.
  if (c == LineRecord) c->IntValue = SourcePosition.CurrentLine + 1;
  // A floating constant's text is that of a literal of its value; taken whole as
  // an integer it gives its value cut to 32 bits, where a literal is rounded.
  ExpressionResult v = c->Flags & ConstDouble ? DoubleValue(c->DoubleValue) : IntegerValue(c->IntValue);
  if (c->Flags & ConstDouble) v.IntValue = TruncateToInt32(c->DoubleValue);
  else if (v.IntValue < INT32_MIN || v.IntValue > INT32_MAX) v.TypeFlags = FlagWide;
  // Comes last because the text is made from the finished operand, its integer value and type
  // flags included.
  v.Text = ConstantText(v, v.IsFloat());
  return v;
}

void CompileConstantStatement() {
  ++SourceCursor;   // the '#'
  ReadToken();
  // Copied, because CompileExpression reads on and replaces the token.
  std::string name(Tokens.TokenText);
  if (name.empty() || !IsIdentifierStart(name[0])) return SetError(64);
  // A type suffix as in `#Name.l = 5` gets its own error rather than the general one for a missing
  // '='.
  if (Tokens.TokenOperator == '.') return SetError(185);
  if (Tokens.TokenOperator != '=') return SetError(1);
  ExpressionResult value;
  if (!CompileExpression(ExprWholeStatement | ExprKeepLiteral | ExprConstantValue, ClassInteger, value)) return;
  // Either a number known now or a literal text passes; a result that exists only at run time
  // cannot be a constant.
  if (value.Kind != KindConstant && !(value.IsString() && value.IsPendingLiteral)) return SetError(62);
  DeclareConstant(name, value);
}

// Residents come first, so they also lead the declaration order, and a built-in that clashes with
// one is reported as the redeclaration. The cached records are found last, once all the names
// exist.
void SetBuiltinConstants() {
  DeclareResidentConstants();
  struct IntegerRow { const char* Name; int64_t Value; };
  // A DLL counts as built without the debugger even when the option is on.
  bool debugger = Options.Debugger && !Options.DllMode;
  const IntegerRow integers[] = {
      {"TQ_Compiler_OS", 5}, {"TQ_Compiler_Processor", 5}, {"TQ_Compiler_Backend", 0},
      {"TQ_Compiler_Date", LocalSecondsNow()}, {"TQ_Compiler_Debugger", debugger},
      {"TQ_Compiler_LineNumbering", Options.OnError}, {"TQ_Compiler_Optimizer", Options.Optimize},
      {"TQ_Compiler_DPIAware", Options.DpiAware}, {"TQ_Compiler_Line", 1},
      {"TQ_Compiler_EnumerationValue", 0}, {"TQ_Compiler_InlineJavaScript", 0},
      {"TQ_Compiler_32Bit", 0}, {"TQ_Compiler_64Bit", 1},
      {"TQ_Compiler_App", Options.Android ? 1 : Options.IOS ? 2 : 0},
      {"TQ_Compiler_Version", CompilerVersionNumber()}, {"TQ_Compiler_EnableExplicit", 0},
      {"TQ_Compiler_IsMainFile", 1}, {"TQ_Compiler_IsIncludeFile", 0}};
  for (const IntegerRow& row : integers) DeclareBuiltin(row.Name, IntegerValue(row.Value));
  for (const char* name : BuiltinTextNames) DeclareBuiltin(name, TextValue(""));
  DeclareBuiltin("Null$", TextValue(NullStringMarker));
  FindBuiltinRecords();
}

// Changes the record in place, since DeclareConstant would answer a new value with error 63. Only
// IntValue is written, so the constant must be an integer one; an unknown name is ignored.
void SetBuiltinInteger(const char* name, int64_t value) {
  if (ConstantRecord* c = FindRecord(name)) c->IntValue = value;
}

// `which` must be below Count. The text is copied into the record, so the caller's view need not
// outlive the call; without a record the call does nothing.
void SetBuiltinText(BuiltinText which, std::string_view text) {
  if (ConstantRecord* c = BuiltinTextRecords[size_t(which)]) c->Text = text;
}

bool CheckConstantDefinition(const std::string& optionText, const std::string& definition, bool quiet) {
  auto refuse = [quiet](const char* format, const std::string& argument) {
    if (!quiet) std::printf(format, argument.c_str());
    return false;
  };
  if (definition.empty()) return refuse("Error in constant definition: %s.\n", "no value specified");
  // The first '=' splits the definition: "A=b=c" defines A as "b=c".
  size_t equal = definition.find('=');
  if (equal == std::string::npos) return refuse("Error in constant definition: %s.\n", definition);
  ExpressionResult value;
  if (!ParseDefinitionValue(definition.substr(equal + 1), value))
    return refuse("Error in constant definition: %s.\n", definition);
  // Has to come before the built-in test, whose list holds the empty name and would report "=5" as
  // a built-in constant.
  if (equal == 0) return refuse("A constant name must be specified after %s.\n", optionText);
  if (IsBuiltinName(std::string_view(definition).substr(0, equal)))
    return refuse("Can't define a value for a built-in constant: %s\n", definition.substr(0, equal));
  return true;
}

void DeclareDefinedConstants() {
  for (const std::string& definition : Options.ConstantDefinitions) {
    size_t equal = definition.find('=');
    ExpressionResult value;
    // Definitions without '=' or with a number out of range are passed over silently;
    // CheckConstantDefinition is what reports them.
    if (equal == std::string::npos || !ParseDefinitionValue(definition.substr(equal + 1), value)) continue;
    DeclareBuiltin(definition.substr(0, equal).c_str(), value);
  }
}

// Builds the table as a compilation would, writes the number of constants and then one
// tab-separated line for each: kind (0 integer, 1 double, 2 text), name and value.
void AnswerConstantList() {
  SetBuiltinConstants();
  DeclareDefinedConstants();
  ClearPendingError();   // a clash of two definitions is the compilation's to report
  WriteProtocolLine(std::to_string(Constants.size()));
  // The largest double takes 309 digits before the point; with sign, point, 16 decimals and the
  // final zero that is 328 characters.
  char number[400];
  for (const auto& c : Constants) {
    if (c->Flags & ConstString) WriteProtocolLine("2\t" + c->Name + "\t" + ListedText(c->Text));
    else if (c->Flags & ConstDouble)
      std::snprintf(number, sizeof number, "%.16f", c->DoubleValue), WriteProtocolLine("1\t" + c->Name + "\t" + number);
    else WriteProtocolLine("0\t" + c->Name + "\t" + std::to_string(c->IntValue));
  }
  WriteProtocolLine("OUTPUT\tCOMPLETE");
  // The next SetBuiltinConstants must not meet these records: TQ_Compiler_Date, for one, would
  // have another value by then and raise error 63.
  ResetConstants();
}

void CheckPublicConstantClash(const std::string& module) {
  std::string prefix = module + "::";
  for (const auto& c : Constants) {
    // The length test also makes sure that something is left after the prefix, so `bare` is never
    // empty.
    if (!(c->Flags & ConstPublic) || c->Name.size() <= prefix.size() || !CaseBlindEqual()(c->Name.substr(0, prefix.size()), prefix))
      continue;
    std::string bare = c->Name.substr(prefix.size());
    // The bare name is the key of a main-program constant: "Mod::Size" is compared with "Size".
    ConstantRecord* main = FindRecord(bare);
    if (!main) continue;
    if (!SameValue(*main, *c)) return SetCompileErrorFormatted(63, {bare});
  }
}

void MarkConstantRuntime(ConstantRecord* c) {
  c->Flags |= ConstRuntime;
  if (c->Flags & ConstString) AddStringLiteral(c->Text);   // pooled before the pool is written
}

void WriteRuntimeConstants() {
  for (const auto& c : Constants) {
    if (!(c->Flags & ConstRuntime)) continue;
    size_t colons = c->Name.find("::");
    // The '#' goes after the module prefix: "Size" is registered as "#Size", "Mod::Size" as
    // "Mod::#Size".
    std::string shown = colons == std::string::npos ? "#" + c->Name
                                                    : c->Name.substr(0, colons + 2) + "#" + c->Name.substr(colons + 2);
    if (c->Flags & ConstString)
      EmitLine("mallow_Runtime_AddString(\"", shown, "\", ", LiteralPoolName(AddStringLiteral(c->Text)), ");");
    else if (c->Flags & ConstDouble)
      EmitLine("mallow_Runtime_AddDouble(\"", shown, "\", ", DoubleText(c->DoubleValue), ");");
    else EmitLine("mallow_Runtime_AddInteger(\"", shown, "\", ", std::to_string(c->IntValue), ");");
  }
}

void CollectResidentConstants(std::deque<ResidentConstant>& into) {
  for (const auto& c : Constants) {
    // A "::" in the key marks a module's constant, which is left out. Command-line definitions
    // carry ConstBuiltin and are left out too.
    if ((c->Flags & (ConstResident | ConstBuiltin)) || c->Name.find("::") != std::string::npos) continue;
    ResidentConstant r;
    r.Name = c->Name;
    r.Kind = c->Flags & ConstString ? ResidentConstantKind::String
             : c->Flags & ConstDouble ? ResidentConstantKind::Double : ResidentConstantKind::Integer;
    // All three fields are copied, but TakeResidentConstant reads only the one that Kind names.
    r.Integer = c->IntValue, r.Double = c->DoubleValue, r.Text = c->Text;
    into.push_back(std::move(r));
  }
}

void ResetConstants() {
  // Must precede the clearing of OwnRecords, because the test reads the flags of the records about
  // to go.
  std::erase_if(Constants, [](const ConstantRecord* c) { return !(c->Flags & ConstResident); });
  OwnRecords.Clear();
  ConstantsByName.Clear();
  // The index is rebuilt from the survivors, as it would otherwise still point to cleared records.
  for (ConstantRecord* c : Constants) ConstantsByName.Add(c);
  FindBuiltinRecords();
}
