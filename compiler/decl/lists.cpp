// Linked lists: NewList, the current-element operand `name()` and the
// mallow_NewList line. The records live in the collection tables.
#include "base/errors.h"
#include "decl/collections_private.h"
#include "decl/cursor.h"
#include "decl/elements.h"
#include "decl/variables.h"
#include "emit/output.h"
#include "front/tokenizer.h"

namespace {

// Pointer and interface elements keep their value in an integer structure.
bool HoldsIntegers(const ListRecord& l) { return l.Flags & (CollectionPointer | CollectionInterfaceElements); }

// The "()" after the name, then the script line unless the list is static or a field.
void InitList(ListRecord& l, bool isNew) {
  SkipBlanks();
  if (*SourceCursor != ')') return SetError(76);
  ++SourceCursor;
  ReadOperator();
  if (!CheckDeclarationEnd()) return;
  const std::string& name = l.ScriptName;
  if (l.Flags & CollectionInStructure) return;
  if (l.Flags & CollectionStatic) {
    if (isNew) AddStaticStorageLines(name, "var " + name + ";\n" + NewListLine(l, name));
    return;
  }
  EmitLine(NewListLine(l, name));
}

// Protected and Define refuse a list already there; so does Global one visible outside procedures.
bool CheckDeclarationScope(const std::string& name) {
  DeclarationMode mode = CurrentDeclaration;
  if (mode == DeclarationMode::Protected || mode == DeclarationMode::Define) {
    ListRecord* found = FindList(name);
    if (found && (mode == DeclarationMode::Define || (found->Flags & CollectionLocal)))
      return SetCompileErrorFormatted(139, {CollectionDisplayName(*found)}), false;
  }
  return !ErrorPending();
}

}  // namespace

std::string NewListLine(const ListRecord& l, const std::string& target) {
  std::string field = HoldsIntegers(l) ? "_i" : IsNativeElement(l) ? TypeNameSuffix(l.TypeCode) : "object";
  return target + "=mallow_NewList(" + ElementConstructorName(l) + ",\"" + field + "\"," +
         (IsNativeElement(l) ? "true" : "false") + ");";
}

std::string ListCurrentText(const ListRecord& l) {
  if (HoldsIntegers(l)) return l.ScriptName + ".current._i";
  if (l.Structure) return l.ScriptName + ".current";
  return l.ScriptName + ".current." + TypeNameSuffix(l.TypeCode);
}

// NewList [*]name[.type]()
void DeclareList(const std::string& name, int writtenType) {
  if (!CheckCollectionName(CollectionKind::List, name) || !CheckDeclarationScope(name)) return;
  ListRecord* existing = ExistingForDeclaration(CollectionKind::List, name);
  if (ErrorPending()) return;
  if (existing) {
    if (writtenType && writtenType != existing->TypeCode)
      return SetCompileErrorFormatted(258, {CollectionDisplayName(*existing)});
    if (Tokens.TokenOperator != '(') return SetError(76);
    return InitList(*existing, false);
  }
  if (CurrentDeclaration == DeclarationMode::Global && FindGlobalList(name))
    return SetCompileErrorFormatted(139, {name[0] == '*' ? name.substr(1) : name});
  if (Tokens.TokenOperator != '(') return SetError(76);
  if (ListRecord* l = CreateCollection(CollectionKind::List, name, writtenType)) InitList(*l, true);
}

// name(), the '(' read: the current element.
ExpressionResult CompileListElement(ListRecord& l) {
  SkipBlanks();
  if (*SourceCursor != ')') return SetError(90), ExpressionResult();
  ++SourceCursor;
  ReadOperator();
  // Structured elements continue here with field access or a method call.
  if (Tokens.TokenOperator == '\\') return SetError(75), ExpressionResult();
  ExpressionResult current = ElementOperand(l, ListCurrentText(l));
  current.Use = CollectionUse::Current;
  return current;
}
