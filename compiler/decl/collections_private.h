// What the array, list and map files share with the collection tables beside
// the public face in collections.h: the element types, each kind's
// declaration, element reader and script lines.
#pragma once
#include <string>
#include <string_view>
#include "decl/collections.h"

// The element type written after a name: a native type, a structure or an
// interface; Type 0 when none is written.
struct ElementType {
  int Type = 0;
  StructureRecord* Structure = nullptr;
  int FixedLength = 0;   // of a fixed string
};

// The suffix (a '$' or ".x") at the tokenizer's operator after a name; false after an error.
bool ReadElementSuffix(CollectionKind kind, ElementType& element);
// The suffix just read by the expression compiler (`type` and the current type descriptor).
ElementType WrittenElementType(int type);
// A written element type names the record's (none written matches).
bool IsSameElementType(const CollectionRecord& record, const ElementType& element);
// A new record in the current scope's table, its element type from `element`
// (the default type when none) and the declaration mode. None after an error.
CollectionRecord* CreateCollection(CollectionKind kind, const std::string& name, const ElementType& element);
// `name` may become an array, list or map: keyword, command and clash checks.
bool CheckCollectionName(CollectionKind kind, const std::string& name);
// Makes a fresh descriptor holding an element's script text the element operand
// of the record's element type; a backslash after it continues with field
// access or a method call. The element's text begins with `collectionText`.
void DescribeElement(const CollectionRecord& record, ExpressionResult& element, std::string_view collectionText);
// Element constructor: a structure's constructor name, else the native type's one.
std::string ElementConstructorName(const CollectionRecord& record);
bool IsNativeElement(const CollectionRecord& record);
// Pointer and interface elements keep a reference in an integer structure's value.
bool HoldsReferences(const CollectionRecord& record);
// The display name (no '*', no "[Structure]" prefix) for messages.
std::string CollectionDisplayName(const CollectionRecord& record);

// Where a declaration writes: the record's script name, or a structure field's path.
struct DeclarationTarget {
  std::string Text;
  bool IsFieldPath = false;
};

// Dim / ReDim of `name` (tokenizer at the operator after the name and its suffix).
void DeclareArray(const std::string& name, const ElementType& element, bool isReDim);
// The dimension list of an array field reached through a path.
void DimensionField(ArrayRecord& array, bool isReDim, const DeclarationTarget& target);
// `name(...)` of an array whose script text is `text`, the '(' read.
ExpressionResult CompileArrayElement(ArrayRecord& array, const ElementType& written, std::string_view text);

// NewList / NewMap of `name`, the tokenizer at the operator after the name and its suffix.
void DeclareList(const std::string& name, const ElementType& element);
void InitList(ListRecord& list, bool isNew, const DeclarationTarget& target);
ExpressionResult CompileListElement(ListRecord& list, std::string_view text);
// The NewList line of a list with the given target text.
std::string NewListLine(const ListRecord& list, const std::string& target);

void DeclareMap(const std::string& name, const ElementType& element);
void InitMap(MapRecord& map, bool isNew, const DeclarationTarget& target);
ExpressionResult CompileMapElement(MapRecord& map, std::string_view text);
std::string NewMapLine(const MapRecord& map, const std::string& target);

// NewList and NewMap share their steps; each kind has its messages and its
// way of making the item (`Init`).
struct ListOrMapRow {
  CollectionKind Kind;
  int DeclaredError;      // already declared where Define, Protected or Global refuse it
  int TypeError;          // declared again with another element type
  int SyntaxError;        // no '(' after the name
  void (*Init)(CollectionRecord& record, bool isNew, const DeclarationTarget& target);
};
void DeclareListOrMap(const ListOrMapRow& row, const std::string& name, const ElementType& element);
// Protected refuses an item of the open procedure, Define any one (error `declaredError`).
bool IsRefusedByDeclarationMode(CollectionKind kind, const std::string& name, int declaredError);

// The array, list or map already visible under `name` for a new declaration,
// none when the declaration makes a new record instead (Protected or Static
// over a Global or Public one).
CollectionRecord* ExistingForDeclaration(CollectionKind kind, const std::string& name);
// The declaration context (Global, Protected, Static...) is off while an
// expression inside a declaration is compiled.
bool CompileDeclarationExpression(unsigned options, ExpressionResult& out);
// An index or dimension as an integer script text (a floating one rounded).
std::string IndexText(const ExpressionResult& value);
// After the ')' of a declaration: nothing may follow but, inside a declaration
// list, a comma (error 4).
bool CheckDeclarationEnd();
// The library the kind's runtime functions live in is needed by the program.
void NoteCollectionLibrary(CollectionKind kind);
