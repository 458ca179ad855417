// Arrays: Dim and ReDim with their dimension lists, element access and the
// whole-array operand, and the mallow_Dim / mallow_ReDim lines. The records
// live in the collection tables.
#include "base/errors.h"
#include "decl/collections_private.h"
#include "decl/cursor.h"
#include "decl/variables.h"
#include "emit/output.h"
#include "front/tokenizer.h"

using namespace std::string_view_literals;

namespace {

// mallow_Dim(name,type,[dimensions],constructor): the runtime makes each
// dimension one element longer than its value.
std::string DimLine(const ArrayRecord& a, const std::string& target) {
  bool constructs = a.Structure && !(a.Flags & (CollectionPointer | CollectionInterfaceElements));
  std::string constructor = constructs ? ElementConstructorName(a) : "null";
  std::string line;
  line.append("mallow_Dim("sv).append(target) += ',';
  line.append(std::to_string(a.TypeCode)).append(",["sv);
  size_t dimensions = line.size();
  for (const std::string& text : a.DimensionTexts) {
    if (line.size() > dimensions) line += ',';
    line.append(text);
  }
  line.append("],"sv).append(constructor).append(");"sv);
  return line;
}

// The dimension expressions up to ')' (the '(' read); false after an error.
bool ReadDimensions(bool needsConstants, std::vector<std::string>& texts, std::vector<int64_t>& sizes) {
  SkipBlanks();
  if (*SourceCursor == ')') return SetError(77), false;
  do {
    ExpressionResult dimension;
    if (!CompileDeclarationExpression(ExprNumericOnly, dimension)) return false;
    bool isConstant = dimension.Kind == KindConstant;
    if (isConstant && dimension.IntValue < 0) return SetError(136), false;
    if (needsConstants && !isConstant) return SetError(207), false;
    texts.push_back(IndexText(dimension));
    sizes.push_back(int64_t(uint64_t(dimension.IntValue) + 1));   // wraps like the folded arithmetic
  } while (Tokens.TokenOperator == ',');
  if (Tokens.TokenOperator != ')') return SetError(77), false;
  ReadOperator();
  return CheckDeclarationEnd();
}

// The script line of a new or existing array after its dimensions are read.
void WriteDimensioned(ArrayRecord& a, bool isReDim, bool isNew) {
  const std::string& name = a.ScriptName;
  if (isReDim) return EmitLine("mallow_ReDim(", name, ",", a.DimensionTexts.back(), ");");
  if (a.Flags & CollectionInStructure) return;   // the structure's constructor creates it
  if (isNew && (a.Flags & CollectionStatic))
    return AddStaticStorageLines(name, "var " + name + "=new mallow_SysArray();\n" + DimLine(a, name));
  EmitLine(DimLine(a, name));
}

void ParseDimensions(ArrayRecord& a, bool isReDim, bool isNew) {
  std::vector<std::string> texts;
  std::vector<int64_t> sizes;
  if (!ReadDimensions(a.Flags & (CollectionStatic | CollectionInStructure), texts, sizes)) return;
  if (!isNew) {
    if (int(texts.size()) != a.Dimensions) return SetError(1);
    bool declaresAgain = CurrentDeclaration == DeclarationMode::Static || (a.Flags & CollectionInStructure);
    if (!isReDim && declaresAgain) return SetCompileErrorFormatted(228, {CollectionDisplayName(a)});
  }
  a.Dimensions = int(texts.size());
  a.DimensionTexts = std::move(texts);
  if (a.Flags & (CollectionStatic | CollectionInStructure)) a.ConstantSizes = std::move(sizes);
  WriteDimensioned(a, isReDim, isNew);
}

void ReDimension(const std::string& name, const ElementType& written) {
  ArrayRecord* a = FindArray(name);
  if (!a && !ErrorPending()) SetCompileErrorFormatted(190, {name[0] == '*' ? name.substr(1) : name});
  if (!a) return;
  if (!IsSameElementType(*a, written)) return SetCompileErrorFormatted(163, {"ReDim"});
  if (Tokens.TokenOperator != '(') return SetError(77);
  ParseDimensions(*a, true, false);
}

// Global, Protected and Define refuse some arrays already visible.
bool CheckDeclarationScope(const std::string& name) {
  DeclarationMode mode = CurrentDeclaration;
  auto shown = [&] { return name[0] == '*' ? name.substr(1) : name; };
  if (mode == DeclarationMode::Global) {
    ArrayRecord* global = FindGlobalArray(name);
    if (global && !(global->Flags & CollectionGlobal)) return SetCompileErrorFormatted(231, {shown()}), false;
  }
  return !IsRefusedByDeclarationMode(CollectionKind::Array, name, 217);
}

}  // namespace

// Dim [*]name[.type](dimensions) / ReDim name(dimensions)
void DeclareArray(const std::string& name, const ElementType& element, bool isReDim) {
  if (isReDim) return ReDimension(name, element);
  if (!CheckCollectionName(CollectionKind::Array, name)) return;
  if (Tokens.TokenOperator != '(') return SetError(77);
  if (!CheckDeclarationScope(name)) return;
  ArrayRecord* existing = ExistingForDeclaration(CollectionKind::Array, name);
  if (ErrorPending()) return;
  if (existing) {
    if (!IsSameElementType(*existing, element)) return SetCompileErrorFormatted(163, {"Dim"});
    return ParseDimensions(*existing, false, false);
  }
  if (ArrayRecord* a = CreateCollection(CollectionKind::Array, name, element)) ParseDimensions(*a, false, true);
}

// The dimensions of a field's array are computed at run time too: only their
// count must stay for ReDim.
void DimensionField(ArrayRecord& a, bool isReDim, const DeclarationTarget& target) {
  std::vector<std::string> texts;
  std::vector<int64_t> sizes;
  if (!ReadDimensions(false, texts, sizes)) return;
  if (isReDim && int(texts.size()) != a.Dimensions) return SetError(1);
  if (isReDim) return EmitLine("mallow_ReDim(", target.Text, ",", texts.back(), ");");
  ArrayRecord dimensioned = a;
  dimensioned.DimensionTexts = std::move(texts);
  EmitLine(DimLine(dimensioned, target.Text));
}

namespace {

// name(), the ')' next: the whole array.
ExpressionResult WholeArrayOperand(ArrayRecord& a, std::string_view name) {
  ++SourceCursor;
  ReadOperator();
  if (Tokens.TokenOperator == '\\') return SetCompileErrorFormatted(186, {CollectionDisplayName(a)}), ExpressionResult();
  ExpressionResult whole;
  whole.Kind = KindValue;
  whole.Text = name;
  whole.CollectionTextSize = uint32_t(name.size());
  whole.Collection = &a;
  whole.Use = CollectionUse::Whole;
  return whole;
}

// name(index, ...). Every return hands back `element` (with no text after an
// error), so the operand is built where the caller keeps it.
ExpressionResult IndexedElement(ArrayRecord& a, std::string_view name) {
  ExpressionResult element;
  ExpressionText& text = element.Text;
  text.append(name).append(".array"sv);
  int count = 0;
  do {
    ExpressionResult index = CompileExpression(ExprNumericOnly, ClassInteger);
    if (ErrorPending()) break;
    (text += '[').append(IndexText(index)) += ']';
    ++count;
  } while (Tokens.TokenOperator == ',' && a.Dimensions > 1);
  if (!ErrorPending() && a.Dimensions > 1 && count != a.Dimensions) SetCompileErrorFormatted(176, {CollectionDisplayName(a)});
  if (!ErrorPending() && Tokens.TokenOperator != ')') SetError(6);
  if (ErrorPending()) {
    text.clear();
    return element;
  }
  ReadOperator();
  DescribeElement(a, element, name);
  element.Use = CollectionUse::Element;
  return element;
}

}  // namespace

// name(index, ...) or name(), the '(' read.
ExpressionResult CompileArrayElement(ArrayRecord& a, const ElementType& written, std::string_view name) {
  if (!IsSameElementType(a, written)) return SetError(61), ExpressionResult();
  SkipBlanks();
  return *SourceCursor == ')' ? WholeArrayOperand(a, name) : IndexedElement(a, name);
}
