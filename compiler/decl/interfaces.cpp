// Interfaces: method lines of an Interface block, calls through an object's
// method table ("obj._vt._Method(obj, ...)"), and the texts the standby
// answers show for methods. The block itself is handled with structures.
#include "decl/arguments.h"
#include "decl/collections.h"
#include "decl/cursor.h"
#include "decl/fieldaccess.h"
#include "decl/structures.h"
#include "decl/variables.h"
#include "emit/literals.h"
#include "emit/output.h"
#include "base/errors.h"
#include "front/tokenizer.h"
#include <bit>
#include <strings.h>

namespace {

// Maps a type code to the suffix shown in method texts. TypeSuffixText searches it row by row, and
// a code without a row yields an empty text.
struct SuffixRow { int Type; const char* Text; };
constexpr SuffixRow SuffixTexts[] = {
    {1, ".b"}, {3, ".w"}, {5, ".l"}, {9, ".f"}, {11, ".c"}, {12, ".d"}, {13, ".q"}, {16, ".p-ascii"},
    {17, ".p-unicode"}, {18, ".p-bstr"}, {19, ".p-utf8"}, {20, ".p-variant"}, {21, ".i"}, {24, ".a"}, {25, ".u"},
};

// Pseudo types count as strings here: their arguments and defaults must be text.
bool IsStringParameter(int type) { return type == TypeString || IsPseudoType(type); }

// `$` or `.type` after a method or parameter name: the native code it holds;
// structures are held as integers. 0 after an error.
int ReadMethodType(bool pointer) {
  // Cleared first, because the checks below and in DeclareMethod read what this suffix leaves in
  // it; an old structure or prototype would mislead them.
  CurrentTypeDescriptor = TypeDescriptor();
  if (*SourceCursor == '$') return ++SourceCursor, TypeString;
  if (*SourceCursor != '.') return TypeInteger;
  ++SourceCursor;
  int type = SuffixTypeOfName(ReadIdentifier());
  if (!type) return 0;
  // A '*' parameter with a written type needs a structure or a prototype; a bare `*name` has
  // already returned as an integer.
  if (pointer && type != TypeStructure && !CurrentTypeDescriptor.Prototype) return SetError(264), 0;
  return type == TypeStructure ? TypeInteger : type;
}

// `= constant` after a parameter: the default's value, kept as resident files keep it.
bool ReadMethodDefault(MethodParameter& p) {
  ExpressionResult value;
  // Keeping the literal pending gives access to its plain text, which is stored instead of a pool
  // entry; DefaultArgumentText makes the pool entry when a call needs it.
  if (!CompileExpression(ExprKeepLiteral, ClassOfType(p.TypeCode), value)) return false;
  bool isText = value.IsString() && value.IsPendingLiteral;
  // A string parameter needs a literal and a numeric one a constant; mixing them fails in either
  // direction.
  if (IsStringParameter(p.TypeCode) != isText || (!isText && value.Kind != KindConstant)) return SetError(1), false;
  p.HasDefault = true;
  if (isText) p.DefaultString = value.Text;
  else if (IsFloatType(p.TypeCode)) p.DefaultBits = std::bit_cast<uint64_t>(value.FloatValue);
  else p.DefaultBits = uint64_t(value.IntValue);
  // DeclareMethod reads the separator from the source itself, so it has to be under the cursor
  // again.
  --SourceCursor;   // back onto the ',' or ')' the expression consumed
  return true;
}

// An omitted argument: the default's script text (strings enter this compilation's pool).
std::string DefaultArgumentText(const MethodParameter& p) {
  if (IsStringParameter(p.TypeCode)) return LiteralPoolName(AddStringLiteral(p.DefaultString));
  if (!IsFloatType(p.TypeCode)) return std::to_string(int64_t(p.DefaultBits));
  return DoubleText(std::bit_cast<double>(p.DefaultBits));
}

// [Array|List|Map] [*]name[.type][(...)] [= default]
bool ReadMethodParameter(MethodEntry& m) {
  MethodParameter p;
  const char* start = SourceCursor;
  // Read on trial: the word is a container keyword only when a blank follows. In `List a.i()` it
  // is one, while in `list.i` the cursor goes back and `list` is the parameter's name.
  std::string word = ReadIdentifier();
  int container = strcasecmp(word.c_str(), "Array") == 0 ? TypeArray : strcasecmp(word.c_str(), "List") == 0 ? TypeList
                  : strcasecmp(word.c_str(), "Map") == 0 ? TypeMap : 0;
  if (container && (*SourceCursor == ' ' || *SourceCursor == '\t')) SkipBlanks();
  else SourceCursor = start, container = 0;
  bool pointer = *SourceCursor == '*';
  SourceCursor += pointer;
  if (!IsIdentifierStart(*SourceCursor)) return SetCompileErrorFormatted(188, {std::string(1, *SourceCursor)}), false;
  ReadIdentifier();
  p.TypeCode = ReadMethodType(pointer);
  if (!p.TypeCode) return false;
  // The length between the braces is skipped, not evaluated.
  if (p.TypeCode == TypeString && *SourceCursor == '{') {   // a fixed string is held as an integer
    while (*SourceCursor && *SourceCursor != '}' && !AtStatementEnd()) ++SourceCursor;
    if (*SourceCursor++ != '}') return SetError(191), false;
    p.TypeCode = TypeInteger;
  }
  if (container) {
    // The container code replaces the element type, which is not kept in the parameter. The text
    // inside the parentheses is passed over as well.
    p.TypeCode = container;
    SkipBlanks();
    if (*SourceCursor != '(') return SetError(1), false;
    while (*SourceCursor && *SourceCursor != ')' && !AtStatementEnd()) ++SourceCursor;
    if (*SourceCursor++ != ')') return SetError(1), false;
  }
  SkipBlanks();
  if (*SourceCursor == '=') {
    ++SourceCursor;
    if (!ReadMethodDefault(p)) return false;
    ++m.DefaultCount;
  } else if (m.DefaultCount > 0) {
    // Once one parameter has a default, all later ones need one: `a, b = 1, c` fails at `c`. This
    // lets DefaultCount alone tell which arguments may be omitted.
    return SetError(205), false;
  }
  m.Parameters.push_back(std::move(p));
  return true;
}

// The arguments of a method call up to ')', each converted for its parameter.
bool ReadMethodArguments(const MethodEntry& m, std::string& list) {
  // Called with the zero-based position of an argument; it appends the converted text to the list,
  // or returns false with the error set.
  auto argument = [&m](size_t index, std::string& list) {
    int type = m.Parameters[index].TypeCode;
    bool isContainer = type == TypeArray || type == TypeList || type == TypeMap;
    // A container parameter takes the collection as a whole, which a plain expression would not
    // accept.
    ExpressionResult value = CompileExpression(isContainer ? unsigned(ExprAcceptsWhole) : 0u, ClassOfType(type));
    if (ErrorPending()) return false;
    if (isContainer) {
      CollectionKind kind = type == TypeArray ? CollectionKind::Array
                            : type == TypeList ? CollectionKind::List : CollectionKind::Map;
      ExpressionText text;
      if (!CollectionArgumentText(kind, nullptr, value, text)) return false;
      return list.append(text), true;
    }
    // Text and numbers are not converted into each other; the error code depends on which of the
    // two was passed.
    if (IsStringParameter(type) != value.IsString()) return SetError(value.IsString() ? 36 : 14), false;
    AppendArgumentValue(list, value, !IsFloatType(type));
    return true;
  };
  auto defaultText = [&m](size_t index) { return DefaultArgumentText(m.Parameters[index]); };
  return ReadCallArguments(m.Name, m.Parameters.size(), size_t(m.DefaultCount), argument, defaultText, list);
}

// Return types other than string, double and float are described as wide integers.
void DescribeCallResult(int returnType, ExpressionResult& o) {
  o.Kind = returnType == TypeString ? KindString : KindValue;
  o.Type = returnType;
  o.TypeFlags = returnType == TypeString ? FlagStringOp : returnType == TypeDouble ? (FlagFloat | FlagDouble)
                : returnType == TypeFloat ? FlagFloat : FlagWide;
  o.IsCallResult = true;
}

}  // namespace

// Name[.type](parameters) inside an Interface block; the cursor is at the name.
void DeclareMethod(StructureRecord& interface) {
  // The method is built locally and added only after its closing ')', so a faulty line leaves the
  // interface's table unchanged.
  MethodEntry m;
  m.Name = ReadIdentifier();
  if (FindMethod(interface, m.Name)) return SetCompileErrorFormatted(158, {m.Name});
  m.ReturnType = ReadMethodType(false);
  if (!m.ReturnType) return;
  // ReadMethodType turns a structure into an integer, so a structure as return type can be
  // recognised only by the descriptor it leaves behind.
  if (CurrentTypeDescriptor.Structure) return SetError(86);
  SkipBlanks();
  if (*SourceCursor++ != '(') return SetError(1);
  SkipBlanks();
  if (*SourceCursor == ')') ++SourceCursor;
  else
    for (;;) {
      SkipBlanks();
      if (!ReadMethodParameter(m)) return;
      SkipBlanks();
      char separator = *SourceCursor++;
      if (separator == ')') break;
      if (separator != ',') return SetError(85);
    }
  interface.Methods.push_back(std::move(m));
}

// Returns a number counted from 1, leaving 0 for "not found"; subtract 1 before indexing Methods.
// Letter case is ignored, so names differing only in case are duplicates to DeclareMethod.
int FindMethod(const StructureRecord& interface, const std::string& name) {
  for (size_t i = 0; i < interface.Methods.size(); ++i)
    if (strcasecmp(interface.Methods[i].Name.c_str(), name.c_str()) == 0) return int(i + 1);
  return 0;
}

std::string MethodScriptName(const MethodEntry& method) { return "_" + method.Name; }

void CompileMethodCall(StructureRecord& interface, ExpressionResult& operand) {
  ReadToken();
  std::string name(Tokens.TokenText);
  if (name.empty() || Tokens.TokenOperator != '(') return SetError(1);
  int number = FindMethod(interface, name);
  if (!number) return SetCompileErrorFormatted(167, {name});
  const MethodEntry& m = interface.Methods[size_t(number - 1)];
  // Copied because the operand is overwritten below, while the object's text is needed twice:
  // before "._vt" and as the first argument.
  std::string object = operand.Text.str();
  if (InAddressOperand()) {   // `@object\Method()`: the method itself
    // An address names the method without calling it, so the parentheses must be empty.
    SkipBlanks();
    if (*SourceCursor++ != ')') return SetError(1);
    ReadOperator();
    operand = OperandOfType(TypeInteger, object + "._vt." + MethodScriptName(m));
    operand.TypeFlags |= FlagAddress;
    return;
  }
  std::string list = object;
  if (!ReadMethodArguments(m, list)) return;
  DescribeCallResult(m.ReturnType, operand);
  // In a dry run the arguments are still compiled and the result type is still described; only the
  // text is replaced by a plain "0".
  operand.Text = DryRunDepth > 0 ? "0" : object + "._vt." + MethodScriptName(m) + "(" + list + ")";
}

// With `omitLong` a long gets no suffix, which is how the method lines show it.
std::string TypeSuffixText(int typeCode, bool omitLong) {
  if (typeCode == TypeLong && omitLong) return "";
  for (const SuffixRow& row : SuffixTexts)
    if (row.Type == typeCode) return row.Text;
  return "";
}

// The range covers the "p-" rows of SuffixTexts up to 19; code 20 has such a suffix too but is not
// a pseudo type.
bool IsPseudoType(int typeCode) { return typeCode >= 16 && typeCode <= 19; }

// Parameter names are not stored, so letters stand in for them: a method Move with two long
// parameters shows as "Move(a, b)". After 26 parameters the letters start again at 'a'. An unknown
// name or a plain structure gives an empty list.
std::vector<std::string> InterfaceMethodLines(const std::string& name) {
  StructureRecord* interface = FindStructure(name);
  std::vector<std::string> lines;
  if (!interface || !interface->IsInterface()) return lines;
  for (const MethodEntry& m : interface->Methods) {
    std::string line = m.Name + (m.ReturnType == TypeString ? ".s" : m.ReturnType == TypeFloat ? ".f" : "") + "(";
    for (size_t i = 0; i < m.Parameters.size(); ++i)
      line += (i ? ", " : "") + std::string(1, char('a' + i % 26)) + TypeSuffixText(m.Parameters[i].TypeCode, true);
    lines.push_back(line + ")");
  }
  return lines;
}
