// One row per native type: its value field and size. The built-in structures
// themselves are resident structures.
#include "decl/elements.h"
#include "decl/structures.h"
#include "decl/variables.h"
#include <iterator>

namespace {

struct NativeRow {
  int Type;
  const char* Field;   // the value field of the type's built-in structure
  int Size;
};

constexpr NativeRow NativeRows[] = {
    {TypeByte, "_b", 1},   {TypeWord, "_w", 2},      {TypeLong, "_l", 4},   {TypeString, "_s", 8},
    {TypeFloat, "_f", 4},  {TypeCharacter, "_c", 2}, {TypeDouble, "_d", 8}, {TypeQuad, "_q", 8},
    {TypeInteger, "_i", 8}, {TypeAscii, "_a", 1},    {TypeUnicode, "_u", 2},
};

constexpr size_t IntegerRow = 8;   // pointers and unknown codes are integers
static_assert(NativeRows[IntegerRow].Type == TypeInteger);

const NativeRow& RowOf(int type) {
  for (const NativeRow& row : NativeRows)
    if (row.Type == type) return row;
  return NativeRows[IntegerRow];
}

}  // namespace

int NativeTypeSize(int type) { return RowOf(type).Size; }

std::string NativeStructureName(int type) {
  StructureRecord* native = NativeStructure(RowOf(type).Type);
  return native ? StructureConstructorName(*native) : "s_integer";
}

const char* TypeNameSuffix(int type) { return RowOf(type).Field; }
