// One table row per declaration keyword; the variable lists of Define, Global,
// Protected, Shared and Static, each item a name with an optional type and value.
#include "decl/declarations.h"
#include "base/errors.h"
#include "decl/collections.h"
#include "decl/constants.h"
#include "decl/cursor.h"
#include "decl/enumerations.h"
#include "decl/modules.h"
#include "decl/names.h"
#include "decl/procedures.h"
#include "decl/structures.h"
#include "decl/variables.h"
#include "decl/wordindex.h"
#include "emit/literals.h"
#include "expr/expression.h"
#include "front/tokenizer.h"
#include "lib/descriptors.h"
#include <cstdint>
#include <string_view>
#include <strings.h>

namespace {

// `Define.Point a, b`: the structure or prototype every item without a suffix takes.
TypeDescriptor ListDefaultType;
// The type itself is then in DefaultType and ListDefaultType stays empty, so only one of the two
// ways is in force for a list.
bool NativeListType = false;   // `Define.l a, b`: a native type was written after the keyword

// An integer as a variable of the type holds it (the storage's first value).
int64_t InTypeWidth(int type, int64_t n) {
  // Keeps the low bits of the type's width: 300 in a byte becomes 44, and 200 becomes -56 in a
  // byte but stays 200 in an ascii.
  switch (type) {
    case TypeByte: return int8_t(n);
    case TypeAscii: return uint8_t(n);
    case TypeWord: return int16_t(n);
    case TypeCharacter: case TypeUnicode: return uint16_t(n);
    case TypeLong: return int32_t(n);
    default: return n;
  }
}

// A Static string's first value: the literal, cut or padded for a fixed string.
std::string StaticTextValue(const VariableRecord& v, const std::string& literal) {
  std::string pooled = LiteralPoolName(AddStringLiteral(literal));
  if (v.Type != TypeFixedString) return pooled;
  // A fixed string of length 4 gets a call with the pooled literal and 4 instead of the bare pool
  // name.
  return "mallow_AssignFixedString(" + pooled + "," + std::to_string(v.FixedLength) + ")";
}

// A Static item's "= value": a literal that becomes the storage's first value.
void ReadStaticValue(VariableRecord* v) {
  ExpressionResult value;
  // The wide class lets a 64-bit integer arrive whole; InTypeWidth then cuts it to the variable's
  // type.
  if (!CompileExpression(ExprKeepLiteral, IsFloatType(v->Type) ? ClassDouble : ClassWide, value)) return;
  bool isText = value.IsString() && value.IsPendingLiteral;
  if (!isText && value.Kind != KindConstant) return SetError(198);
  // A text for a numeric variable is error 251, a number for a string variable 198.
  if (isText != IsStringType(v->Type)) return SetError(isText ? 251 : 198);
  if (isText) return SetStaticInitialValue(v, StaticTextValue(*v, value.Text.str()));
  // The floating form is asked for even when the literal was written as an integer.
  if (IsFloatType(v->Type)) return SetStaticInitialValue(v, ConstantText(value, true));
  SetStaticInitialValue(v, std::to_string(InTypeWidth(v->Type, value.IntValue)));
}

// The variable item at the cursor: name, optional suffix, optional "= value".
void CompileVariableItem(DeclarationMode mode) {
  // Collection items are tried first; when one was there, the item is done and the list loop goes
  // on from the token it left.
  if (CompileCollectionItem()) return;
  // Remembered so that an item with a value can be read a second time as an assignment.
  const char* itemStart = SourceCursor;
  bool pointer = *SourceCursor == '*';
  SourceCursor += pointer;
  ReadToken();
  std::string name(Tokens.TokenText);
  if (name.empty() || !IsIdentifierStart(name[0])) return SetError(mode == DeclarationMode::Define ? 34 : 1);
  // The star is part of the variable's name, so it must be there before the lookup in UseVariable.
  if (pointer) name.insert(0, "*");
  if (mode == DeclarationMode::Shared && Tokens.TokenOperator == '(') return ShareCollection(name);
  int type = Tokens.TokenDollar ? TypeString : TypeNone;
  // The '$' turns into the string type and leaves the name; MarkRuntimeItem strips it likewise to
  // find the variable again.
  if (Tokens.TokenDollar) name.pop_back();
  // Without this an item that has no suffix would inherit the structure or prototype of the item
  // before it.
  CurrentTypeDescriptor = TypeDescriptor();
  // The order of precedence: the item's own suffix, then its '$', then the structure or prototype
  // after the keyword, then the native type after it. A dot after a blank is no suffix.
  if (Tokens.TokenOperator == '.' && !Tokens.BlankBeforeOperator) {
    ReadToken();
    type = ReadSuffixTypeFromToken();
    // The suffix reader may have raised a more exact error, which is kept.
    if (type == TypeNone) return ErrorPending() ? void() : SetError(1);
  } else if (type == TypeNone && ListDefaultType.Type) {
    type = ListDefaultType.Type;
    CurrentTypeDescriptor = ListDefaultType;
  } else if (type == TypeNone && NativeListType && !pointer && mode == DeclarationMode::Define) {
    type = DefaultType;   // `Define.l a` checks an existing a against the type as a suffix would
  }
  VariableRecord* v = UseVariable(name, type);
  // Without a value the item ends here, and the list loop looks at the operator left in Tokens for
  // a comma.
  if (!v || Tokens.TokenOperator != '=') return;
  if (mode == DeclarationMode::Static) return ReadStaticValue(v);
  // The value is an ordinary assignment, its names resolved outside the declaration.
  CurrentDeclaration = DeclarationMode::None;
  // Goes back to the name behind the star, so `Define a.l = 5` is read again in full as an
  // assignment. The star is then put back on the token by PrefixTokenWithStar.
  SourceCursor = itemStart + pointer;
  ReadToken();
  if (pointer) PrefixTokenWithStar();
  CompileAssignment(itemStart, false);
}

// Takes the type written after the keyword, if there is one, and compiles the items up to the last
// comma. DefaultType and the list's own type hold for this statement only and must be put back
// before it ends.
void CompileVariableList(DeclarationMode mode, const char* keyword, const char* arguments) {
  bool localOnly = mode == DeclarationMode::Protected || mode == DeclarationMode::Shared ||
                   mode == DeclarationMode::Static;
  if (localOnly && !InsideProcedure()) return SetCompileErrorFormatted(40, {keyword});
  SourceCursor = arguments;
  int savedDefault = DefaultType;
  ListDefaultType = TypeDescriptor();
  NativeListType = false;
  if (*SourceCursor == '.') {
    ++SourceCursor;
    int type = ReadSuffixTypeAtCursor();
    // Nothing has been changed yet at this point, so there is no default type to restore.
    if (!type) return;
    // These types need their whole descriptor, such as the structure or the fixed length; a native
    // type is fully given by its number and can go into DefaultType.
    if (CurrentTypeDescriptor.Structure || CurrentTypeDescriptor.Prototype || type == TypeFixedString)
      ListDefaultType = CurrentTypeDescriptor;
    else DefaultType = type, NativeListType = true;
    SkipBlanks();
    // `Define.l` with no item is an error, and DefaultType may just have been replaced, so it is
    // restored first.
    if (AtStatementEnd() && mode == DeclarationMode::Define) return DefaultType = savedDefault, SetError(1);
  }
  do {
    // Set for each item, because an item with a value resets it to None before its assignment is
    // compiled.
    CurrentDeclaration = mode;
    SkipBlanks();
    CompileVariableItem(mode);
  } while (!ErrorPending() && Tokens.TokenOperator == ',');
  // Reached after an error in an item too, so that the state of this list does not leak into later
  // statements.
  CurrentDeclaration = DeclarationMode::None;
  DefaultType = savedDefault;
  ListDefaultType = TypeDescriptor();
  // Something other than a comma or the end follows an item, as in `Define a b`.
  if (!ErrorPending() && Tokens.TokenOperator != OpEnd) SetError(mode == DeclarationMode::Define ? 34 : 1);
}

void SetExplicit(bool on, const char* arguments) {
  ExplicitMode = on;
  // Keeps the built-in constant in step with the mode, so the source can ask for it.
  SetBuiltinInteger("TQ_Compiler_EnableExplicit", on);
  SourceCursor = arguments;
  // Reads what follows the keyword, so that CompileDeclarationStatement can see whether the
  // statement ends there.
  ReadOperator();
}

// One item of a Runtime list: `name()`, `#name` or a variable, maybe `M::` first.
void MarkRuntimeItem() {
  SkipBlanks();
  bool constant = *SourceCursor == '#';
  if (constant) ++SourceCursor;
  std::string name = ReadIdentifier();
  // Two colons are a module prefix, a single one ends the statement. The '#' is then expected
  // behind the prefix, as in `M::#Size`.
  if (!constant && SourceCursor[0] == ':' && SourceCursor[1] == ':') {
    SourceCursor += 2;
    if (!ResolveModulePrefix(name)) return;
    constant = *SourceCursor == '#';
    if (constant) ++SourceCursor;
    name = ReadIdentifier();
  }
  if (name.empty()) return SetError(1);
  // ReadIdentifier stops before a '$'. It belongs to the name of a constant, while the variable
  // branch below takes it off again.
  if (*SourceCursor == '$') name += *SourceCursor++;
  if (constant) {
    ConstantRecord* c = FindConstant(name);
    if (!c) return SetCompileErrorFormatted(290, {"#" + name});
    return MarkConstantRuntime(c);
  }
  SkipBlanks();
  if (*SourceCursor == '(') {
    ++SourceCursor;
    SkipBlanks();
    // Only empty parentheses are allowed: they tell a procedure from a variable and carry no
    // parameters.
    if (*SourceCursor++ != ')') return SetError(1);
    if (!MarkProcedureRuntime(name)) return SetCompileErrorFormatted(290, {name});
    return;
  }
  if (!name.empty() && name.back() == '$') name.pop_back();
  VariableRecord* v = FindDeclaredVariable(name);
  if (!v) return SetCompileErrorFormatted(290, {name});
  // A single value can be registered by name; a whole structure and a fixed string each get an
  // error of their own.
  if (IsWholeStructure(*v)) return SetCompileErrorFormatted(291, {name});
  if (v->Type == TypeFixedString) return SetCompileErrorFormatted(292, {name});
  // Only a mark: the registration line is written later through WriteRuntimeRegistrations.
  v->Flags |= VarRuntime;
}

// Runtime before a Procedure or Enumeration statement, or a list of declared items.
void CompileRuntime(const char* arguments) {
  SourceCursor = arguments;
  SkipBlanks();
  if (AtStatementEnd()) return SetError(1);
  // Set before the rest is read, so each form of the statement, a procedure and an enumeration
  // included, asks for the runtime library.
  ProgramLibraryNeeds.Runtime = true;
  const char* start = SourceCursor;
  std::string word = ReadIdentifier();
  bool dollar = *SourceCursor == '$';
  if (strcasecmp(word.c_str(), "Procedure") == 0) {
    // Tells the procedure head that it stands behind Runtime; taken back at once so the next
    // procedure is not marked as well.
    RuntimeHeadPending = true;
    CompileProcedureHead(SourceCursor + dollar, dollar, false);
    RuntimeHeadPending = false;
    return;
  }
  bool binary = strcasecmp(word.c_str(), "EnumerationBinary") == 0;
  if (binary || strcasecmp(word.c_str(), "Enumeration") == 0) return BeginEnumeration(SourceCursor, binary, true);
  // The word was no keyword but the start of the first item, so it is read again from there.
  SourceCursor = start;
  for (;;) {
    MarkRuntimeItem();
    if (ErrorPending()) return;
    SkipBlanks();
    // Leaves the end operator in Tokens, which CompileDeclarationStatement checks after the
    // handler returns.
    if (AtStatementEnd()) return ReadOperator();
    if (*SourceCursor++ != ',') return SetError(1);
  }
}

// The DLL spellings: not inside a module.
void CompileDllProcedureHead(const char* arguments, bool stringReturn, bool declareOnly) {
  // Refused before anything of the head is read; otherwise the work is that of an ordinary head
  // with the DLL argument set.
  if (CurrentModule()) return SetError(299);
  CompileProcedureHead(arguments, stringReturn, declareOnly, true);
}

// `arguments` points behind the keyword, and `dollar` tells that the keyword was written with a
// '$', as in `Procedure$`. Plain function pointers let the table be a compile-time constant.
struct DeclarationRow {
  std::string_view Word;
  void (*Compile)(const char* arguments, bool dollar);
};

// The C spellings do the same as the plain ones. EndStructure and EndInterface answer only with an
// error when they arrive here as statements of their own. EndProcedure places the cursor itself,
// since its function takes no arguments.
constexpr DeclarationRow DeclarationTable[] = {
    {"Define", [](const char* a, bool) { CompileVariableList(DeclarationMode::Define, "Define", a); }},
    {"Global", [](const char* a, bool) { CompileVariableList(DeclarationMode::Global, "Global", a); }},
    {"Protected", [](const char* a, bool) { CompileVariableList(DeclarationMode::Protected, "Protected", a); }},
    {"Shared", [](const char* a, bool) { CompileVariableList(DeclarationMode::Shared, "Shared", a); }},
    {"Static", [](const char* a, bool) { CompileVariableList(DeclarationMode::Static, "Static", a); }},
    {"Dim", [](const char* a, bool) { CompileDimStatement(a, false); }},
    {"ReDim", [](const char* a, bool) { CompileDimStatement(a, true); }},
    {"NewList", [](const char* a, bool) { CompileNewListStatement(a); }},
    {"NewMap", [](const char* a, bool) { CompileNewMapStatement(a); }},
    {"EnableExplicit", [](const char* a, bool) { SetExplicit(true, a); }},
    {"DisableExplicit", [](const char* a, bool) { SetExplicit(false, a); }},
    {"Procedure", [](const char* a, bool s) { CompileProcedureHead(a, s, false); }},
    {"ProcedureC", [](const char* a, bool s) { CompileProcedureHead(a, s, false); }},
    {"ProcedureDLL", [](const char* a, bool s) { CompileDllProcedureHead(a, s, false); }},
    {"ProcedureCDLL", [](const char* a, bool s) { CompileDllProcedureHead(a, s, false); }},
    {"Declare", [](const char* a, bool s) { CompileProcedureHead(a, s, true); }},
    {"DeclareC", [](const char* a, bool s) { CompileProcedureHead(a, s, true); }},
    {"DeclareDLL", [](const char* a, bool s) { CompileDllProcedureHead(a, s, true); }},
    {"DeclareCDLL", [](const char* a, bool s) { CompileDllProcedureHead(a, s, true); }},
    {"EndProcedure", [](const char* a, bool) { SourceCursor = a, CompileEndProcedure(); }},
    {"ProcedureReturn", [](const char* a, bool) { CompileProcedureReturn(a); }},
    {"Runtime", [](const char* a, bool) { CompileRuntime(a); }},
    {"DeclareModule", [](const char* a, bool) { CompileDeclareModule(a); }},
    {"EndDeclareModule", [](const char* a, bool) { CompileEndDeclareModule(a); }},
    {"Module", [](const char* a, bool) { CompileModule(a); }},
    {"EndModule", [](const char* a, bool) { CompileEndModule(a); }},
    {"UseModule", [](const char* a, bool) { CompileUseModule(a, true); }},
    {"UnuseModule", [](const char* a, bool) { CompileUseModule(a, false); }},
    {"Structure", [](const char* a, bool) { CompileStructure(a); }},
    {"EndStructure", [](const char*, bool) { SetError(65); }},
    {"Interface", [](const char* a, bool) { CompileInterface(a); }},
    {"EndInterface", [](const char*, bool) { SetError(157); }},
    {"Prototype", [](const char* a, bool s) { CompilePrototypeHead(a, s); }},
    {"PrototypeC", [](const char* a, bool s) { CompilePrototypeHead(a, s); }},
};

// Built from the table at compile time, so a new keyword needs only its row.
constexpr WordIndex<DeclarationTable> DeclarationWords;

const DeclarationRow* FindDeclaration(std::string_view word) { return DeclarationWords.Find(word); }

}  // namespace

// Each call writes the lines for one kind of item marked earlier: constants, then variables, then
// procedures.
void WriteRuntimeRegistrations() {
  WriteRuntimeConstants();
  WriteRuntimeVariableRegistrations();
  WriteRuntimeProcedures();
}

// False means that the word is no declaration keyword and nothing has been read, so the caller can
// try it as something else. True means that it was handled, maybe with an error pending.
bool CompileDeclarationStatement(std::string_view word, const char* arguments) {
  bool dollar = !word.empty() && word.back() == '$';
  // The '$' is cut off for the lookup: `Procedure$` finds the row "Procedure" and passes the
  // dollar on.
  const DeclarationRow* row = FindDeclaration(word.substr(0, word.size() - dollar));
  if (!row) return false;
  row->Compile(arguments, dollar);
  // A handler that succeeds must leave the operator behind its statement in Tokens; anything but
  // the end there is error 4.
  if (!ErrorPending() && Tokens.TokenOperator != OpEnd) SetError(4);
  return true;
}
