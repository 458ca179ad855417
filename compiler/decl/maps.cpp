// Maps: NewMap with its slot count, the keyed element `name(key)`, the
// current element `name()` and the mallow_NewMap line. The records live in the
// collection tables.
#include "base/errors.h"
#include "decl/collections_private.h"
#include "decl/cursor.h"
#include "decl/elements.h"
#include "decl/variables.h"
#include "emit/output.h"
#include "front/tokenizer.h"

using namespace std::string_view_literals;

namespace {

// What follows an element's text: its value field, none for structures and
// inside '@' (the element itself).
void AppendValueField(ExpressionText& text, const MapRecord& m) {
  if (InAddressOperand()) return;
  if (HoldsReferences(m)) text.append("._i"sv);
  else if (!m.Structure) (text += '.').append(TypeNameSuffix(m.TypeCode));
}

// The optional slot count (which the script does not need) and ')'.
bool ReadSlotCount(const MapRecord& m, bool isFieldPath) {
  SkipBlanks();
  if (*SourceCursor == ')') {
    ++SourceCursor;
    ReadOperator();
    return true;
  }
  ExpressionResult slots;
  if (!CompileDeclarationExpression(ExprNumericOnly, slots)) return false;
  if (!isFieldPath && (m.Flags & (CollectionStatic | CollectionInStructure)) && slots.Kind != KindConstant)
    return SetError(198), false;
  if (Tokens.TokenOperator != ')') return SetError(253), false;
  ReadOperator();
  return true;
}


}  // namespace

void InitMap(MapRecord& m, bool isNew, const DeclarationTarget& target) {
  if (!ReadSlotCount(m, target.IsFieldPath) || !CheckDeclarationEnd()) return;
  const std::string& name = target.Text;
  if (!target.IsFieldPath && (m.Flags & CollectionInStructure)) return;
  if (!target.IsFieldPath && (m.Flags & CollectionStatic)) {
    if (isNew) AddStaticStorageLines(name, "var " + name + ";\n" + NewMapLine(m, name));
    return;
  }
  EmitLine(NewMapLine(m, name));
}

std::string NewMapLine(const MapRecord& m, const std::string& target) {
  return target + "=mallow_NewMap(" + ElementConstructorName(m) + "," + (IsNativeElement(m) ? "true" : "false") + ");";
}

// NewMap [*]name[.type]([slots])
void DeclareMap(const std::string& name, const ElementType& element) {
  DeclareListOrMap({CollectionKind::Map, 288, 259, 253, InitMap}, name, element);
}

// name(key) or name(), the '(' read.
// Every return hands back `element`, so the operand is built where the caller keeps it.
ExpressionResult CompileMapElement(MapRecord& m, std::string_view name) {
  SkipBlanks();
  bool isCurrent = *SourceCursor == ')';
  ExpressionResult element;
  ExpressionText& text = element.Text;
  if (isCurrent) {
    ++SourceCursor;
    text.append(name).append(".current"sv);
  } else {
    ExpressionResult key = CompileExpression(ExprStringOnly, ClassInteger);
    if (ErrorPending()) return element;
    if (Tokens.TokenOperator != ')') {
      SetError(1);
      return element;
    }
    text.append("mallow_GetMapElement("sv).append(name);
    (text += ',').append(key.Text) += ')';
  }
  ReadOperator();
  AppendValueField(text, m);
  DescribeElement(m, element, isCurrent ? name : std::string_view());   // a keyed element's text does not begin with it
  element.Use = isCurrent ? CollectionUse::Current : CollectionUse::Element;
  return element;
}
