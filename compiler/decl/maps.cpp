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

namespace {

// What follows an element's text: its value field, none for structures.
std::string ValueField(const MapRecord& m) {
  if (m.Flags & (CollectionPointer | CollectionInterfaceElements)) return "._i";
  if (m.Structure) return "";
  return std::string(".") + TypeNameSuffix(m.TypeCode);
}

// The optional slot count (which the script does not need) and ')'.
bool ReadSlotCount(const MapRecord& m) {
  SkipBlanks();
  if (*SourceCursor == ')') {
    ++SourceCursor;
    ReadOperator();
    return true;
  }
  ExpressionResult slots;
  if (!CompileDeclarationExpression(ExprNumericOnly, slots)) return false;
  if ((m.Flags & (CollectionStatic | CollectionInStructure)) && slots.Kind != KindConstant)
    return SetError(198), false;
  if (Tokens.TokenOperator != ')') return SetError(253), false;
  ReadOperator();
  return true;
}

void InitMap(MapRecord& m, bool isNew) {
  if (!ReadSlotCount(m) || !CheckDeclarationEnd()) return;
  const std::string& name = m.ScriptName;
  if (m.Flags & CollectionInStructure) return;
  if (m.Flags & CollectionStatic) {
    if (isNew) AddStaticStorageLines(name, "var " + name + ";\n" + NewMapLine(m, name));
    return;
  }
  EmitLine(NewMapLine(m, name));
}

bool CheckDeclarationScope(const std::string& name) {
  DeclarationMode mode = CurrentDeclaration;
  if (mode == DeclarationMode::Protected || mode == DeclarationMode::Define) {
    MapRecord* found = FindMap(name);
    if (found && (mode == DeclarationMode::Define || (found->Flags & CollectionLocal)))
      return SetCompileErrorFormatted(288, {CollectionDisplayName(*found)}), false;
  }
  return !ErrorPending();
}

}  // namespace

std::string NewMapLine(const MapRecord& m, const std::string& target) {
  return target + "=mallow_NewMap(" + ElementConstructorName(m) + "," + (IsNativeElement(m) ? "true" : "false") + ");";
}

// NewMap [*]name[.type]([slots])
void DeclareMap(const std::string& name, int writtenType) {
  if (!CheckCollectionName(CollectionKind::Map, name) || !CheckDeclarationScope(name)) return;
  MapRecord* existing = ExistingForDeclaration(CollectionKind::Map, name);
  if (ErrorPending()) return;
  if (existing) {
    if (writtenType && writtenType != existing->TypeCode)
      return SetCompileErrorFormatted(259, {CollectionDisplayName(*existing)});
    if (Tokens.TokenOperator != '(') return SetError(253);
    return InitMap(*existing, false);
  }
  if (CurrentDeclaration == DeclarationMode::Global && FindGlobalMap(name))
    return SetCompileErrorFormatted(288, {name[0] == '*' ? name.substr(1) : name});
  if (Tokens.TokenOperator != '(') return SetError(253);
  if (MapRecord* m = CreateCollection(CollectionKind::Map, name, writtenType)) InitMap(*m, true);
}

// name(key) or name(), the '(' read.
ExpressionResult CompileMapElement(MapRecord& m) {
  SkipBlanks();
  bool isCurrent = *SourceCursor == ')';
  std::string text = m.ScriptName + ".current";
  if (isCurrent) {
    ++SourceCursor;
  } else {
    ExpressionResult key;
    if (!CompileExpression(ExprStringOnly, ClassInteger, key)) return ExpressionResult();
    if (Tokens.TokenOperator != ')') return SetError(1), ExpressionResult();
    text = "mallow_GetMapElement(" + m.ScriptName + "," + key.Text + ")";
  }
  ReadOperator();
  // Structured elements continue here with field access or a method call.
  if (Tokens.TokenOperator == '\\') return SetError(75), ExpressionResult();
  ExpressionResult element = ElementOperand(m, text + ValueField(m));
  element.Use = isCurrent ? CollectionUse::Current : CollectionUse::Element;
  return element;
}
