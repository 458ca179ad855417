// Linked lists: NewList, the current-element operand `name()` and the
// mallow_NewList line. The records live in the collection tables.
#include "base/errors.h"
#include "decl/collections_private.h"
#include "decl/cursor.h"
#include "decl/elements.h"
#include "decl/variables.h"
#include "emit/output.h"
#include "front/tokenizer.h"

using namespace std::string_view_literals;

// The "()" after the name, then the script line: a static list's goes to the
// script's top, a field's is its structure's (unless reached through a path).
void InitList(ListRecord& l, bool isNew, const DeclarationTarget& target) {
  SkipBlanks();
  if (*SourceCursor != ')') return SetError(76);
  ++SourceCursor;
  ReadOperator();
  if (!CheckDeclarationEnd()) return;
  const std::string& name = target.Text;
  if (!target.IsFieldPath && (l.Flags & CollectionInStructure)) return;
  if (!target.IsFieldPath && (l.Flags & CollectionStatic)) {
    if (isNew) AddStaticStorageLines(name, "var " + name + ";\n" + NewListLine(l, name));
    return;
  }
  EmitLine(NewListLine(l, name));
}

std::string NewListLine(const ListRecord& l, const std::string& target) {
  std::string field = HoldsReferences(l) ? "_i" : IsNativeElement(l) ? TypeNameSuffix(l.TypeCode) : "object";
  std::string line = target;
  line.append("=mallow_NewList("sv).append(ElementConstructorName(l)).append(",\""sv).append(field).append("\","sv);
  return line.append(IsNativeElement(l) ? "true"sv : "false"sv).append(");"sv);
}

// The current element's text by element type; a native one's address is its element.
void AppendCurrentText(ExpressionText& text, const ListRecord& l, std::string_view name) {
  text.append(name).append(".current"sv);
  if (HoldsReferences(l)) text.append("._i"sv);
  else if (!l.Structure && !InAddressOperand()) (text += '.').append(TypeNameSuffix(l.TypeCode));
}

// NewList [*]name[.type]()
void DeclareList(const std::string& name, const ElementType& element) {
  DeclareListOrMap({CollectionKind::List, 139, 258, 76, InitList}, name, element);
}

// name(), the '(' read: the current element.
ExpressionResult CompileListElement(ListRecord& l, std::string_view name) {
  ExpressionResult current;
  SkipBlanks();
  if (*SourceCursor != ')') {
    SetError(90);
    return current;
  }
  ++SourceCursor;
  ReadOperator();
  AppendCurrentText(current.Text, l, name);
  DescribeElement(l, current, name);
  current.Use = CollectionUse::Current;
  return current;
}
