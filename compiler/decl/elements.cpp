// One row per native type: its built-in structure, value field and size. The
// structures used by the program's lists and maps get their constructors in
// the script head, in this table's order.
#include "decl/elements.h"
#include "decl/structures.h"
#include "decl/variables.h"
#include "emit/output.h"
#include <iterator>

namespace {

struct NativeRow {
  int Type;
  const char* Constructor;   // the built-in structure's constructor
  const char* Field;         // its value field
  const char* Initial;       // the field's first value
  int Size;
};

constexpr NativeRow NativeRows[] = {
    {TypeByte, "s_byte", "_b", "0", 1},       {TypeWord, "s_word", "_w", "0", 2},
    {TypeLong, "s_long", "_l", "0", 4},       {TypeString, "s_string", "_s", "\"\"", 8},
    {TypeFloat, "s_float", "_f", "0", 4},     {TypeCharacter, "s_character", "_c", "0", 2},
    {TypeDouble, "s_double", "_d", "0", 8},   {TypeQuad, "s_quad", "_q", "0", 8},
    {TypeInteger, "s_integer", "_i", "0", 8}, {TypeAscii, "s_ascii", "_a", "0", 1},
    {TypeUnicode, "s_unicode", "_u", "0", 2},
};

constexpr size_t IntegerRow = 8;   // pointers and unknown codes are integers
static_assert(NativeRows[IntegerRow].Type == TypeInteger);

bool Used[std::size(NativeRows)];   // per compilation: the constructor is written

size_t RowIndex(int type) {
  if (type == TypeFixedString) type = TypeString;   // a fixed string's element is a string object
  for (size_t i = 0; i < std::size(NativeRows); ++i)
    if (NativeRows[i].Type == type) return i;
  return IntegerRow;
}

}  // namespace

int NativeTypeSize(int type) { return NativeRows[RowIndex(type)].Size; }

std::string NativeStructureName(int type) {
  size_t row = RowIndex(type);
  if (DryRunDepth <= 0) Used[row] = true;
  return NativeRows[row].Constructor;
}

const char* TypeNameSuffix(int type) { return NativeRows[RowIndex(type)].Field; }

void WriteNativeStructureConstructors() {
  for (size_t i = 0; i < std::size(NativeRows); ++i) {
    const NativeRow& row = NativeRows[i];
    // A resident structure the program named itself ("Long") has its constructor already.
    if (!Used[i] || IsConstructorWritten(row.Constructor + 2)) continue;
    EmitLine("function ", row.Constructor, "() {");
    EmitLine("this.", row.Field, "=", row.Initial, ";");
    EmitLine("this.copy = function(dest) { var k;");
    EmitLine("dest.", row.Field, "=this.", row.Field, ";");
    EmitLine("};");
    EmitLine("}");
  }
}

void ResetNativeStructures() {
  for (bool& used : Used) used = false;
}
