// What the array, list and map files share with the collection tables beside
// the public face in collections.h: each kind's declaration, element reader
// and script lines.
#pragma once
#include <string>
#include "decl/collections.h"

// Dim / ReDim of `name` (tokenizer at the operator after the name and its suffix).
void DeclareArray(const std::string& name, int writtenType, bool isReDim);
ExpressionResult CompileArrayElement(ArrayRecord& array, int writtenType);

// NewList / NewMap of `name`, the tokenizer at the operator after the name and its suffix.
void DeclareList(const std::string& name, int writtenType);
ExpressionResult CompileListElement(ListRecord& list);
std::string ListCurrentText(const ListRecord& list);
// The NewList line of a list with the given target text.
std::string NewListLine(const ListRecord& list, const std::string& target);

void DeclareMap(const std::string& name, int writtenType);
ExpressionResult CompileMapElement(MapRecord& map);
std::string NewMapLine(const MapRecord& map, const std::string& target);

// The array, list or map already visible under `name` for a new declaration,
// and whether the declaration makes a new record instead (Protected or Static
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
