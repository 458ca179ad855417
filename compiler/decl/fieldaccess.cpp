// Field paths: `v\a\b`, `v\list[i]\x`, `*p\next\value`, each step appending
// "._name" (".array[i]" for a fixed array) to the operand's text; the last
// field gives the operand its type.
#include "decl/fieldaccess.h"
#include "base/errors.h"
#include "decl/collections.h"
#include "decl/modules.h"
#include "decl/names.h"
#include "decl/prototypes.h"
#include "decl/structures.h"
#include "decl/variables.h"
#include "front/tokenizer.h"
#include <strings.h>

using namespace std::string_view_literals;

namespace {

// Such a field holds a reference instead of an embedded structure: at the end of a path it reads
// as an integer.
bool IsReferenceField(const FieldRecord& f) {
  return f.FieldFlags & (FieldPointerOrByName | FieldInterfaceType | FieldPrototype);
}

// The structure a pointer field points to, looked up by its type name at use.
StructureRecord* StructureByName(const FieldRecord& f) {
  if (f.TypeName.empty()) return nullptr;
  if (f.ModuleName.empty()) return FindStructure(f.TypeName);
  if (!ResolveModulePrefix(f.ModuleName)) return nullptr;
  // Cuts the module name and its "::" off: with ModuleName "Gfx" and TypeName "Gfx::Point",
  // substr(5) leaves "Point".
  return FindStructure(std::string(f.TypeName.View().substr(f.ModuleName.size() + 2)));
}

// A suffix written after the field must repeat its declared type.
void CheckRepeatedSuffix(const FieldRecord& f) {
  if (Tokens.TokenDollar) {
    if (f.TypeCode != TypeString && f.TypeCode != TypeFixedString) SetCompileErrorFormatted(219, {f.Name});
    return;
  }
  // Only a '.' directly after the name is a suffix; with a blank before it, it is left to the
  // caller.
  if (Tokens.TokenOperator != '.' || Tokens.BlankBeforeOperator) return;
  ReadToken();
  // Compares without the part from '{' on, so a declared "s{16}" matches a repeated "s".
  std::string declared(f.TypeName.View().substr(0, f.TypeName.View().find('{')));
  if (!CaseBlindEqual()(declared, Tokens.TokenText)) SetCompileErrorFormatted(219, {f.Name});
}

// `[index]` of a fixed-array field; the '[' is the current operator.
void CompileFixedIndex(ExpressionResult& operand) {
  ExpressionResult index = CompileExpression(ExprNumericOnly, ClassInteger);
  if (ErrorPending()) return;
  if (Tokens.TokenOperator != ']') return SetError(179);
  std::string text = index.Text.str();
  // A script index must be whole: a float constant is replaced by its integer value, any other
  // float is rounded at run time, giving `.array[mallow_BankerRound(x)]`.
  if (index.IsFloat()) text = index.Kind == KindConstant ? std::to_string(index.IntValue) : "mallow_BankerRound(" + text + ")";
  operand.Text.append(".array["sv).append(text) += ']';
  ReadOperator();
}

// The operand the path ends at.
void DescribeField(const FieldRecord& f, ExpressionResult& operand) {
  // The operand still carries the flags of the variable the path started from.
  operand.TypeFlags = 0;
  if (f.TypeCode == TypeStructure && f.Structure && !IsReferenceField(f)) {
    operand.Kind = KindVariable;
    operand.Type = TypeStructure;
    operand.TypeFlags = FlagStructure;
    operand.StructureOfOperand = f.Structure;
    return;
  }
  // Builds a fresh descriptor around the path text collected so far; length and flags of a fixed
  // string must therefore be set after it.
  operand = OperandOfType(IsReferenceField(f) ? int(TypeInteger) : int(f.TypeCode), operand.Text.str());
  if (f.TypeCode == TypeFixedString) operand.FixedLength = int(f.ElementSize), operand.TypeFlags |= FlagFixedString;
  // A prototype field is a call only when '(' follows; otherwise it stays the integer described
  // above.
  if ((f.FieldFlags & FieldPrototype) && f.Prototype && Tokens.TokenOperator == '(')
    operand = PrototypeCall(*f.Prototype, operand.Text.str());
}

// Another backslash after the field: into its structure, or a method call.
bool ContinuePath(const FieldRecord& f, StructureRecord*& structure, ExpressionResult& operand) {
  // A method call ends the path. False means that the path is finished or has failed, and the
  // caller just returns in both cases.
  if (f.FieldFlags & FieldInterfaceType) {
    if (f.Structure) CompileMethodCall(*f.Structure, operand);
    return false;
  }
  // A pointer field knows its target by type name only, while an embedded one is linked to its
  // structure.
  StructureRecord* next = (f.FieldFlags & FieldPointerOrByName) ? StructureByName(f) : f.Structure;
  if (ErrorPending()) return false;
  if (next) return structure = next, true;
  if (f.FieldFlags & FieldPointerOrByName) SetCompileErrorFormatted(149, {f.TypeName});
  else SetCompileErrorFormatted(314, {f.Name});
  return false;
}

}  // namespace

// Each turn reads one name, looks it up in the current structure and extends the text;
// ContinuePath then moves `structure` one level down. With operand text "v", `v\a\b` grows from
// "v._a" to "v._a._b".
void CompileFieldAccess(StructureRecord& start, ExpressionResult& operand) {
  StructureRecord* structure = &start;
  for (;;) {
    ReadToken();
    std::string_view name = Tokens.TokenText;
    // The '$' belongs to the token text but not to the field's name. All uses of `name` come
    // before CheckRepeatedSuffix, which may read the next token.
    if (Tokens.TokenDollar) name.remove_suffix(1);
    if (name.empty()) return SetError(180);
    FieldRecord* f = FindField(*structure, name);
    if (!f) return SetCompileErrorFormatted(51, {std::string(name)});
    AppendFieldScriptName(operand.Text += '.', *f);
    CheckRepeatedSuffix(*f);
    if (ErrorPending()) return;
    // Collections take over the rest of the statement's path themselves, so the loop ends here.
    if (f->TypeCode == TypeArray || f->TypeCode == TypeList || f->TypeCode == TypeMap)
      return CompileCollectionField(*f, operand);
    // A count of zero or more marks a fixed array, which has no value as a whole here and must be
    // indexed.
    if (f->FixedCount >= 0) {
      if (Tokens.TokenOperator != '[') return SetError(1);
      CompileFixedIndex(operand);
      if (ErrorPending()) return;
    }
    if (Tokens.TokenOperator != '\\') return DescribeField(*f, operand);
    if (!ContinuePath(*f, structure, operand)) return;
  }
}

// Without a backslash, only a whole structure changes the operand. An interface goes directly to
// its method table, because it has no fields to walk.
void StructuredVariableOperand(const VariableRecord& v, ExpressionResult& operand) {
  if (Tokens.TokenOperator == '\\') {
    if (!v.Structure) return SetCompileErrorFormatted(74, {v.Name});
    if (v.Structure->IsInterface()) return CompileMethodCall(*v.Structure, operand);
    return CompileFieldAccess(*v.Structure, operand);
  }
  if (!IsWholeStructure(v)) return;   // the caller described it already
  operand.Kind = KindVariable;
  operand.Type = TypeStructure;
  operand.TypeFlags = FlagStructure;
  operand.StructureOfOperand = v.Structure;
}
