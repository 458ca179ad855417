// Procedure records in declaration order (the order their functions are
// written), the open procedure's state and the call texts.
#include "decl/procedures.h"
#include "base/errors.h"
#include "base/options.h"
#include "decl/arena.h"
#include "decl/collections.h"
#include "decl/compacttext.h"
#include "decl/arguments.h"
#include "decl/constants.h"
#include "decl/importblocks.h"
#include "decl/cursor.h"
#include "decl/modules.h"
#include "decl/names.h"
#include "decl/prototypes.h"
#include "decl/structures.h"
#include "decl/variables.h"
#include "emit/literals.h"
#include "emit/output.h"
#include "expr/librarycalls.h"
#include "front/datasections.h"
#include "front/debugstatements.h"
#include "front/keywords.h"
#include "front/statements.h"
#include "front/tokenizer.h"
#include "lib/descriptors.h"
#include "lib/imports.h"
#include "lib/residents.h"
#include <bit>
#include <memory>
#include <strings.h>
#include <unordered_map>
#include <vector>

struct ProcedureRecord;

namespace {

// A parameter of a head. Heads are kept for the whole compilation, so the
// record is small: the parameters' script names live only while their
// procedure is open (OpenParameterNames).
struct Parameter {
  CompactText DefaultText;       // the default's script text
  CompactText DefaultString;     // a String default as resident files keep it
  uint64_t DefaultBits = 0;      // a numeric default as resident files keep it (the bits of a double)
  CollectionSignature Signature; // what an Array, List or Map parameter accepts
  uint8_t Type = TypeInteger;
  bool HasDefault = false;
  bool PoolsDefault = false;     // a resident head's String default: pooled by each compilation at the call
  bool IsCollection = false;     // an Array, List or Map parameter
  bool AcceptsString = false;    // an imported function's parameter written without a suffix

  ResidentDefault DefaultValue() const { return {DefaultString.Text(), DefaultBits}; }
};

}  // namespace

struct ProcedureRecord {
  CompactText Name;
  CompactText Key;            // the name, "Module::name" in a module
  CompactText Module;         // its module's name, "" in the main program
  CompactText ScriptName;     // its function's name in the script, once asked for (ScriptNameOf);
                              // an imported function's JavaScript name from the start
  std::vector<Parameter> Parameters;
  SpillExtent Function;       // its function text, spilled at EndProcedure
  int UseCount = 0;
  int OptionalCount = 0;
  uint8_t ReturnType = TypeInteger;
  bool Public = false;        // declared inside DeclareModule
  bool Runtime = false;       // registered with the runtime by name
  bool Declared = false;      // Declare seen, body still missing
  bool Dll = false;           // a DLL spelling (ProcedureDLL, DeclareCDLL, ...)
  bool Imported = false;      // a JavaScript function of an Import block: no function text
  bool Waits = false;           // its body waits (for events): an async function, awaited by its callers
  bool CalledUnawaited = false; // a call was written before the procedure was known to wait
};

namespace {

RecordArena<ProcedureRecord> ProcedureStorage;
std::vector<ProcedureRecord*> Procedures;   // declaration order
NameIndex<ProcedureRecord> ProceduresByName;
// The parameters of the head being read, kept from head to head so that each
// record takes its own in one allocation of the right size.
std::vector<Parameter> HeadParameters;
// The script names of the head's parameters, comma-separated, as its function
// lists them; the open procedure's are kept until its function is written.
std::string HeadParameterNames, OpenParameterNames;
ProcedureRecord* Open = nullptr;   // between Procedure and EndProcedure
size_t OpenBodyStart = 0;          // where its body starts in the ProcedureCodeBuffer
// The functions of the installation's import files that this compilation calls.
std::unordered_map<std::string, std::unique_ptr<ProcedureRecord>, CaseBlindHash, CaseBlindEqual> FileImports;

ProcedureRecord* FindRecord(const HashedName& key) {
  return ProceduresByName.Find(key);
}

ProcedureRecord* Find(const HashedName& name) {
  return FindInScope(name, FindRecord, [](ProcedureRecord* p) { return p->Public; }, 285, name.Text());
}

// Return bits of an import file's entry: flags, then extra flags; none is Word.
int ImportedReturnType(const ImportedFunction& f) {
  struct Bit { uint32_t Mask; int Type; };
  static constexpr Bit FlagBits[] = {{0x4, TypeByte}, {0x8, TypeLong}, {0x10, TypeString}, {0x20, TypeFloat},
                                     {0x8000000, TypeDouble}, {0x20000000, TypeQuad}};
  static constexpr Bit ExtraBits[] = {{0x2, TypeCharacter}, {0x4, TypeInteger}, {0x20, TypeAscii}, {0x40, TypeUnicode}};
  for (const Bit& bit : FlagBits)
    if (f.Flags & bit.Mask) return bit.Type;
  for (const Bit& bit : ExtraBits)
    if (f.ExtraFlags & bit.Mask) return bit.Type;
  return TypeWord;
}

std::unique_ptr<ProcedureRecord> FileImportRecord(const ImportedFunction& f) {
  auto record = std::make_unique<ProcedureRecord>();
  record->Name = record->Key = f.Name;
  record->Imported = record->Declared = true;
  record->ScriptName = f.ScriptName;
  record->ReturnType = ImportedReturnType(f);
  record->OptionalCount = f.OptionalCount;
  size_t texts = 0, values = 0, firstDefault = f.Parameters.size() - size_t(f.OptionalCount);
  for (size_t i = 0; i < f.Parameters.size(); ++i) {
    Parameter& p = record->Parameters.emplace_back();
    p.Type = f.Parameters[i].TypeCode ? uint8_t(f.Parameters[i].TypeCode) : uint8_t(TypeInteger);
    p.AcceptsString = p.Type == TypeInteger;
    if (i < firstDefault) continue;
    p.HasDefault = true;
    if (p.Type == TypeString) p.DefaultText = LiteralPoolName(AddStringLiteral(f.TextDefaults[texts++]));
    else if (IsFloatType(p.Type)) p.DefaultText = DoubleText(std::bit_cast<double>(f.ValueDefaults[values++]));
    else p.DefaultText = DecimalText(int64_t(f.ValueDefaults[values++]));
  }
  return record;
}

// A procedure, else a function of the import files (its use counted).
ProcedureRecord* FindCallable(std::string_view name) {
  if (ProcedureRecord* p = Find(name); p || PrefixPending() || ErrorPending()) return p;
  if (auto known = FileImports.find(name); known != FileImports.end()) return known->second.get();
  const ImportedFunction* f = FindImportedFunction(std::string(name));
  return f ? (FileImports[f->Name] = FileImportRecord(*f)).get() : nullptr;
}

// Made at the first use: every call writes it.
std::string_view ScriptNameOf(ProcedureRecord& p) {
  if (!p.ScriptName.empty() || p.Imported) return p.ScriptName;
  std::string name;
  if (!p.Module.empty()) AppendLowerCase(name, p.Module), name += '$';
  name.append(std::string_view("f_"));
  AppendLowerCase(name, p.Name);
  return p.ScriptName = name;
}

void AddHeadParameterName(std::string_view name) {
  if (!HeadParameterNames.empty()) HeadParameterNames += ',';
  HeadParameterNames.append(name);
}

// The default value's script text, from a constant of the parameter's class.
bool ReadDefault(Parameter& p) {
  ExpressionResult value;
  if (!CompileExpression(ExprKeepLiteral, ClassOfType(p.Type), value)) return false;
  bool isText = value.IsString() && value.IsPendingLiteral;
  if ((p.Type == TypeString) != isText || (!isText && value.Kind != KindConstant)) return SetError(1), false;
  p.HasDefault = true;
  p.DefaultText = isText ? LiteralPoolName(AddStringLiteral(value.Text))
                         : ConstantText(value, IsFloatType(p.Type));
  if (isText) p.DefaultString = value.Text;
  else if (IsFloatType(p.Type)) p.DefaultBits = std::bit_cast<uint64_t>(value.FloatValue);
  else p.DefaultBits = uint64_t(value.IntValue);
  return true;
}

// `Array a(1)`, `List l()`, `Map m()`; false after an error.
bool AddCollectionParameter(ProcedureRecord& record, const CollectionRecord& item) {
  if (record.OptionalCount > 0) return SetError(205), false;
  static constexpr int KindTypes[] = {15, 14, 22};   // ORDER KIND
  Parameter p;
  p.Type = uint8_t(KindTypes[int(item.Kind)]);
  AddHeadParameterName(CollectionScriptName(item));
  p.IsCollection = true;
  p.Signature = SignatureOf(item);
  HeadParameters.push_back(std::move(p));
  return true;
}

// One parameter; the cursor is at its name. False after an error.
bool ReadParameter(ProcedureRecord& record) {
  if (const CollectionRecord* item = ReadCollectionParameter()) return AddCollectionParameter(record, *item);
  if (ErrorPending()) return false;
  Parameter p;
  const char* nameStart = SourceCursor;   // with its star: `*p`
  bool pointer = *SourceCursor == '*';
  SourceCursor += pointer;
  if (!IsIdentifierStart(*SourceCursor)) return SetError(85), false;
  ReadIdentifierView();
  std::string_view name(nameStart, size_t(SourceCursor - nameStart));
  int type = ReadSuffixAtCursor();
  if (type < 0) return false;
  if (type == TypeString && *SourceCursor == '{') return SetError(72), false;
  TypeDescriptor named = CurrentTypeDescriptor;
  bool holdsReference = named.Prototype || (named.Structure && (pointer || named.Structure->IsInterface()));
  if (pointer && type != TypeNone && !holdsReference) return SetError(264), false;
  if (type == TypeStructure && !holdsReference) return SetError(1), false;
  p.Type = uint8_t(type == TypeNone || holdsReference ? TypeInteger : type);
  p.AcceptsString = record.Imported && p.Type == TypeInteger;
  SkipBlanks();
  if (*SourceCursor == '=') {
    ++SourceCursor;
    if (!ReadDefault(p)) return false;
    --SourceCursor;   // back onto the ',' or ')' the expression consumed
    ++record.OptionalCount;
  } else if (record.OptionalCount > 0) {
    return SetError(205), false;
  }
  CurrentTypeDescriptor = named;   // the default's expression may have read another suffix
  VariableRecord* local = DeclareParameter(name, named.Structure ? TypeStructure : pointer ? TypeNone : int(p.Type));
  if (!local) return false;
  AddHeadParameterName(local->ScriptName);
  HeadParameters.push_back(std::move(p));
  return true;
}

bool ReadParameterList(ProcedureRecord& record) {
  SkipBlanks();
  if (*SourceCursor == ')') return ++SourceCursor, true;
  for (;;) {
    SkipBlanks();
    if (!ReadParameter(record)) return false;
    SkipBlanks();
    if (*SourceCursor == ')') return ++SourceCursor, true;
    if (*SourceCursor != ',') return SetError(AtStatementEnd() ? 84 : 85), false;
    ++SourceCursor;
  }
}

bool ReadParameters(ProcedureRecord& record) {
  HeadParameters.clear();
  HeadParameterNames.clear();
  bool read = ReadParameterList(record);
  record.Parameters.assign(std::make_move_iterator(HeadParameters.begin()), std::make_move_iterator(HeadParameters.end()));
  return read;
}

bool SameParameters(const ProcedureRecord& a, const ProcedureRecord& b) {
  if (a.Parameters.size() != b.Parameters.size() || a.OptionalCount != b.OptionalCount ||
      a.ReturnType != b.ReturnType)
    return false;
  for (size_t i = 0; i < a.Parameters.size(); ++i)
    if (a.Parameters[i].Type != b.Parameters[i].Type || a.Parameters[i].DefaultText != b.Parameters[i].DefaultText ||
        !(a.Parameters[i].Signature == b.Parameters[i].Signature))
      return false;
  return true;
}

// A procedure may not take the name of a library command: calls would still reach the command.
bool RefuseCommandName(const std::string& name) {
  const LibraryCommand* command = FindLibraryCommand(name);
  if (!command) return false;
  SetCompileErrorFormatted(97, {command->Owner ? command->Owner->Name : "Internal"});
  return true;
}

// The name after the keyword with its checks; empty after an error. A prototype
// names a type, which no command name can shadow.
std::string ReadProcedureName(bool isPrototype) {
  SkipBlanks();
  if (!IsIdentifierStart(*SourceCursor)) return SetError(81), "";
  std::string name = ReadIdentifier();
  if (IsOperatorWord(name)) return SetCompileErrorFormatted(210, {name}), "";
  if (*SourceCursor == '$') return SetError(1), "";
  if (LookupCompilerKeyword(name)) return SetCompileErrorFormatted(213, {name}), "";
  if (!isPrototype && RefuseCommandName(name)) return "";
  if (int clash = CollectionNameClash(name)) return SetError(clash), "";
  if (IsPrototypeVariable(name)) return SetCompileErrorFormatted(225, {name}), "";
  SkipBlanks();
  if (*SourceCursor != '(') return SetError(82), "";
  ++SourceCursor;
  return name;
}

// Head of Procedure or Declare into a new record; none after an error.
std::unique_ptr<ProcedureRecord> ParseHead(bool stringReturn, bool isPrototype) {
  auto record = std::make_unique<ProcedureRecord>();
  int type = stringReturn ? TypeString : ReadSuffixAtCursor();
  if (type < 0) return nullptr;
  if (type == TypeStructure) return SetError(86), nullptr;
  record->ReturnType = type == TypeNone ? TypeInteger : type;
  record->Name = ReadProcedureName(isPrototype);
  if (record->Name.empty()) return nullptr;
  BeginProcedureVariables(record->Name);
  if (!ReadParameters(*record)) return nullptr;
  SkipBlanks();
  ReadOperator();
  return record;
}

// Stores a head: a new record, or the completion of a declaration.
ProcedureRecord* Register(std::unique_ptr<ProcedureRecord> head, bool declareOnly) {
  HashedName name(head->Name.View());
  ProcedureRecord* existing = Find(name);
  if (existing && (!existing->Declared || existing->Imported || head->Imported))
    return SetCompileErrorFormatted(83, {head->Name}), nullptr;
  if (existing) {
    if (existing->Dll != head->Dll) return SetError(345), nullptr;
    if (!SameParameters(*existing, *head)) return SetError(118), nullptr;
    if (!declareOnly) {
      head->UseCount = existing->UseCount, head->CalledUnawaited = existing->CalledUnawaited;
      head->Key = existing->Key, head->Module = existing->Module, head->Public = existing->Public;
      if (!head->Module.empty()) --FindModuleNamed(head->Module)->UndefinedProcedures;
      *existing = std::move(*head);
    }
    return existing;
  }
  head->Declared = declareOnly;
  ModuleRecord* module = CurrentModule();
  size_t keyHash = module ? 0 : name.Hash();   // the key is the name outside modules
  if (module) head->Key = DeclarationKey(head->Name), head->Module = module->Name;
  else head->Key = head->Name;
  head->Public = InDeclareModule();
  if (declareOnly && !head->Imported && module) ++module->UndefinedProcedures;
  ProcedureRecord* kept = ProcedureStorage.Keep(std::move(*head));
  if (module) ProceduresByName.Add(kept);
  else ProceduresByName.Add(kept, keyHash);
  Procedures.push_back(kept);
  return kept;
}

void EmitReturnLine(int type, std::string_view value) {
  struct CastRow { int Type; std::string_view Cast; };
  static constexpr CastRow casts[] = {{TypeByte, "mallow_CastByte("}, {TypeLong, "mallow_CastLong("},
                                      {TypeCharacter, "mallow_CastCharacter("}, {TypeAscii, "mallow_CastAscii("},
                                      {TypeUnicode, "mallow_CastUnicode("}, {TypeWord, "mallow_CastWord("}};
  for (const CastRow& row : casts)
    if (row.Type == type) return EmitLine("if (1) return ", row.Cast, value, ");");
  EmitLine("if (1) return ", value, ";");
}

// An argument's script text converted for its parameter, appended to the
// call's text; false after an error.
bool AppendArgumentText(const Parameter& p, const ExpressionResult& value, ExpressionText& call) {
  if (p.IsCollection) {
    ExpressionText text;
    if (!CollectionArgumentText(p.Signature.Kind, &p.Signature, value, text)) return false;
    return call.append(text), true;
  }
  if (p.Type == TypeString && !value.IsString()) return SetError(14), false;
  if (p.Type != TypeString && value.IsString() && !p.AcceptsString) return SetError(36), false;
  AppendArgumentValue(call, value, !IsFloatType(p.Type) && p.Type != TypeString);
  return true;
}

// Arguments up to the closing ')' (the '(' is read), appended to the call's text.
bool ReadArguments(const ProcedureRecord& p, ExpressionText& call) {
  auto argument = [&p](size_t index, ExpressionText& list) {
    const Parameter& parameter = p.Parameters[index];
    unsigned options = parameter.IsCollection ? unsigned(ExprAcceptsWhole) : 0u;
    ExpressionResult value = CompileExpression(options, ClassOfType(parameter.Type));
    return !ErrorPending() && AppendArgumentText(parameter, value, list);
  };
  auto defaultText = [&p](size_t index) {
    const Parameter& parameter = p.Parameters[index];
    return parameter.PoolsDefault ? LiteralPoolName(AddStringLiteral(parameter.DefaultString.Text()))
                                  : parameter.DefaultText.Text();
  };
  return ReadCallArguments(p.Name, p.Parameters.size(), size_t(p.OptionalCount), argument, defaultText, call,
                           call.size());
}

// The open procedure's function text: its end lines, then the header above the body.
void CloseProcedureBody() {
  EmitLine(Open->ReturnType == TypeString ? "return \"\";" : "return 0;");
  EmitLine("}");
  PopOutputBuffer();
  static std::string header;   // built here and kept at its length: one allocation a procedure
  header.assign(Open->Waits ? "async function " : "function ").append(ScriptNameOf(*Open)).append("(");
  header.append(OpenParameterNames);
  header.append(") {\n");
  AppendProcedureLocalDeclarations(header);
  AppendLocalCollectionDeclarations(header);
  // The function is finished: it waits in the spill for the head.
  ScriptText& bodies = ProcedureCodeBuffer.Text;
  if (DryRunDepth == 0) Open->Function = SpillText(header, std::string_view(bodies).substr(OpenBodyStart));
  bodies.Truncate(OpenBodyStart);
}

// An exported DLL procedure's caller may not pass the runtime's arrays, lists and maps.
void WarnOfDllCollectionParameters(const ProcedureRecord& p) {
  if (!Options.DllMode || !p.Dll) return;
  for (const Parameter& parameter : p.Parameters)
    if (parameter.IsCollection) return ReportWarning(248);
}

}  // namespace

// ".x" or "$" after a name; TypeNone when none is written, -1 after an error.
// A structure or prototype name fills the type descriptor.
int ReadSuffixAtCursor() {
  CurrentTypeDescriptor = TypeDescriptor();
  if (*SourceCursor == '$') return ++SourceCursor, TypeString;
  if (*SourceCursor != '.') return TypeNone;
  ++SourceCursor;
  int type = SuffixTypeOfName(ReadIdentifier());
  if (!type) return -1;
  return type;
}

bool RuntimeHeadPending = false;

bool MarkProcedureRuntime(const std::string& name) {
  ProcedureRecord* p = Find(name);
  if (!p) return false;
  p->Runtime = true;
  ++p->UseCount;
  return true;
}

void WriteRuntimeProcedures() {
  for (const auto& p : Procedures)
    if (p->Runtime) EmitLine("mallow_Runtime_AddProcedure(\"", p->Key, "()\", \"", ScriptNameOf(*p), "\");");
}

void CompileProcedureHead(const char* arguments, bool stringReturn, bool declareOnly, bool dll) {
  if (Open || InsideProcedure()) return SetError(35);
  if (!declareOnly && MissingBlockEnd()) return SetError(113);
  if (!declareOnly && InDeclareModule()) return SetError(296);
  SourceCursor = arguments;
  std::unique_ptr<ProcedureRecord> head = ParseHead(stringReturn, false);
  if (head) head->Dll = dll;
  ProcedureRecord* record = head ? Register(std::move(head), declareOnly) : nullptr;
  if (declareOnly || !record) {
    EndProcedureVariables();
    EndProcedureCollections();
    return;
  }
  WarnOfDllCollectionParameters(*record);
  if (RuntimeHeadPending) record->Runtime = true, ++record->UseCount;
  Open = record;
  OpenParameterNames.swap(HeadParameterNames);   // the next head clears what it gets back
  ClearProcedureLabels();
  SetBuiltinText(BuiltinText::Procedure, record->Name);
  if (!Options.PreprocessFile.empty()) return;   // the body stays in the source order
  PushOutputBuffer(ProcedureCodeBuffer);
  OpenBodyStart = ProcedureCodeBuffer.Text.size();
  WriteLineMarkerIfActive();   // an error in the body's first steps names the Procedure line
}

void CompileEndProcedure() {
  if (!Open) return SetError(37);
  if (const char* missing = MissingBlockEnd()) return *missing ? SetCompileErrorFormatted(177, {missing}) : SetError(32);
  CheckLabelReferences();
  if (ErrorPending()) return;
  if (Options.PreprocessFile.empty()) CloseProcedureBody();
  EndProcedureVariables();
  EndProcedureCollections();
  SetBuiltinText(BuiltinText::Procedure, "");
  Open = nullptr;
  ReadOperator();
}

void CompileProcedureReturn(const char* arguments) {
  if (!Open) return SetCompileErrorFormatted(40, {"ProcedureReturn"});
  SourceCursor = arguments;
  SkipBlanks();
  bool isString = Open->ReturnType == TypeString;
  if (AtStatementEnd()) return EmitLine(isString ? "if (1) return \"\";" : "if (1) return 0;"), ReadOperator();
  if (IsOperatorWord(ReadIdentifierView())) return SetError(1);   // `ProcedureReturn To`
  SourceCursor = arguments;
  ExpressionResult value = CompileExpression(ExprWholeStatement, ClassOfType(Open->ReturnType));
  if (ErrorPending()) return;
  if (isString && !value.IsString()) return SetCompileErrorFormatted(94, {"ProcedureReturn"});
  if (!isString && value.IsString()) return SetCompileErrorFormatted(189, {"ProcedureReturn"});
  bool wide = Open->ReturnType == TypeInteger || Open->ReturnType == TypeQuad;
  if (wide && value.IsFloat()) value.Text = "mallow_BankerRound(" + value.Text.str() + ")";
  EmitReturnLine(Open->ReturnType, value.Text);
}

std::string OpenProcedureName() { return Open ? Open->Name.Text() : std::string(); }

std::string ProcedureAddressText(const std::string& name) {
  ProcedureRecord* p = Find(name);
  if (!p) return "";
  ++p->UseCount;
  return std::string(ScriptNameOf(*p));
}

bool IsProcedureName(const HashedName& name) {
  bool isProcedureName;
  ProcedureForCall(name, isProcedureName);
  return isProcedureName;
}

ProcedureRecord* ProcedureForCall(const HashedName& name, bool& isProcedureName) {
  // After a prefix the call reports what the prefix misses: Find would use the prefix up.
  ProcedureRecord* p = PrefixPending() ? nullptr : Find(name);
  isProcedureName = PrefixPending() || p || (!ErrorPending() && IsImportedFunctionName(name.Text()));
  return p;
}
bool IsProcedureDeclared(const std::string& name) { return Find(name) != nullptr; }

ExpressionResult CallThroughHead(const ProcedureRecord& p, std::string_view calleeText) {
  ExpressionResult result;
  ExpressionText& text = result.Text;   // the call written in place: callee, '(', arguments
  text.assign(calleeText).append("(");
  if (!ReadArguments(p, text)) {
    text.clear();
    return result;
  }
  if (DryRunDepth > 0) text = "0";
  else text += ')';
  result.Type = p.ReturnType;
  result.IsCallResult = true;
  result.Kind = p.ReturnType == TypeString ? KindString : KindValue;
  if (p.ReturnType == TypeString) result.TypeFlags = FlagStringOp;
  else if (IsFloatType(p.ReturnType)) result.TypeFlags = FlagFloat | (p.ReturnType == TypeDouble ? FlagDouble : 0);
  else result.TypeFlags = FlagWide;
  return result;
}

namespace {

// A procedure that waits is awaited, which makes the code calling it wait too.
// Every return hands back `result`, so the call is built where the caller keeps it.
ExpressionResult CallOperandOf(ProcedureRecord& p) {
  ++p.UseCount;
  ExpressionResult result = CallThroughHead(p, ScriptNameOf(p));
  if (ErrorPending() || DryRunDepth > 0) return result;
  if (!p.Waits) {
    p.CalledUnawaited = true;
    return result;
  }
  result.Text = "(await " + result.Text.str() + ")";
  NoteAwaitedCall();
  return result;
}

}  // namespace

ExpressionResult ProcedureCallOperand(std::string_view name) {
  bool prefixed = PrefixPending();
  ProcedureRecord* p = FindCallable(name);
  if (!p && !ErrorPending()) SetCompileErrorFormatted(prefixed ? 281 : 12, {std::string(name)});
  return p ? CallOperandOf(*p) : ExpressionResult();
}

ExpressionResult ProcedureCallOperand(ProcedureRecord& procedure) { return CallOperandOf(procedure); }

void NoteOpenProcedureWaits() {
  if (!Open || Open->Waits) return;
  Open->Waits = true;
  if (Open->CalledUnawaited)
    SetErrorText("Procedure " + Open->Name.Text() + "() waits for events, so it must be defined before it is called.");
}

void CompilePrototypeHead(const char* arguments, bool stringReturn) {
  if (Open || InsideProcedure()) return SetError(35);
  SourceCursor = arguments;
  std::unique_ptr<ProcedureRecord> head = ParseHead(stringReturn, true);
  EndProcedureVariables();
  if (!head) return;
  std::string name = head->Name;
  DeclarePrototype(name, std::shared_ptr<ProcedureRecord>(std::move(head)));
}

void CompileImportedFunctionHead(const std::string& name, int returnType) {
  if (returnType == TypeString) return SetError(234);
  auto head = std::make_unique<ProcedureRecord>();
  head->Name = name;
  head->ReturnType = returnType == TypeNone ? TypeInteger : returnType;
  head->Imported = true;
  BeginProcedureVariables(name);   // the parameters are locals of the head only
  bool read = ReadParameters(*head);
  EndProcedureVariables();
  EndProcedureCollections();
  std::string scriptName;
  if (!read || !ReadImportedScriptName(name, scriptName)) return;
  head->ScriptName = scriptName;
  Register(std::move(head), true);
}

int HeadReturnType(const ProcedureRecord& head) { return head.ReturnType; }

std::vector<int> HeadParameterTypes(const ProcedureRecord& head) {
  std::vector<int> types;
  for (const Parameter& p : head.Parameters) types.push_back(p.Type);
  return types;
}

std::vector<ResidentDefault> HeadDefaults(const ProcedureRecord& head) {
  std::vector<ResidentDefault> defaults;
  for (const Parameter& p : head.Parameters)
    if (p.HasDefault) defaults.push_back(p.DefaultValue());
  return defaults;
}

std::shared_ptr<ProcedureRecord> MakeProcedureHead(const std::string& name, int returnType,
                                                   const std::vector<int>& parameterTypes,
                                                   const std::vector<ResidentDefault>& defaults) {
  auto head = std::make_shared<ProcedureRecord>();
  head->Name = name;
  head->ReturnType = returnType;
  size_t firstDefault = parameterTypes.size() - std::min(parameterTypes.size(), defaults.size());
  for (size_t i = 0; i < parameterTypes.size(); ++i) {
    Parameter& p = head->Parameters.emplace_back();
    p.Type = uint8_t(parameterTypes[i]);
    if (i < firstDefault) continue;
    const ResidentDefault& given = defaults[i - firstDefault];
    p.HasDefault = true, p.DefaultString = given.Text, p.DefaultBits = given.Bits;
    p.PoolsDefault = p.Type == TypeString;
    double value = std::bit_cast<double>(p.DefaultBits);
    if (!p.PoolsDefault) p.DefaultText = IsFloatType(p.Type) ? DoubleText(value) : std::to_string(int64_t(p.DefaultBits));
  }
  head->OptionalCount = int(defaults.size() < parameterTypes.size() ? defaults.size() : parameterTypes.size());
  return head;
}

ExpressionResult ProcedureAddressOperand(const std::string& name) {
  ExpressionResult result;
  ProcedureRecord* p = Find(name);
  SkipBlanks();
  if (!p || *SourceCursor != ')') return SetError(1), result;
  ++SourceCursor;
  ReadOperator();
  ++p->UseCount;
  result.Text = DryRunDepth > 0 ? "0" : ScriptNameOf(*p);
  result.Kind = KindValue;
  result.TypeFlags = FlagPointer | FlagWide;
  return result;
}

void CheckDeclaredProcedures() {
  if (ErrorPending()) return;
  if (Open) return SetCompileErrorFormattedAlways(162, {"Procedure"});
  for (const auto& p : Procedures)
    if (p->Declared && !p->Imported && p->UseCount > 0 && p->Module.empty()) {
      SourcePosition.CurrentLine = -1;
      return SetCompileErrorFormattedAlways(148, {p->Name});
    }
}

void CheckModuleDeclaredProcedures(const ModuleRecord& module) {
  if (module.UndefinedProcedures <= 0) return;
  for (const auto& p : Procedures)
    if (p->Declared && !p->Imported && p->Module == module.Name) return SetCompileErrorFormatted(293, {p->Name});
}

void CheckPublicProcedureClash(const std::string& module) {
  for (const auto& p : Procedures)
    if (p->Public && CaseBlindEqual()(p->Module, module) && FindRecord(p->Name.View()))
      return SetCompileErrorFormatted(287, {p->Name});
}

void WriteProcedureTexts() {
  if (DryRunDepth > 0) return;
  for (const auto& p : Procedures)
    if (!p->Declared) AppendKeptText(p->Function);
}

void ResetProcedures() {
  Procedures.clear();
  ProcedureStorage.Clear();
  ProceduresByName.Clear();
  FileImports.clear();
  Open = nullptr;
}
