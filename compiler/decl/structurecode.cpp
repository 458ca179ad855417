// Script code of structures: the constructor and copy function of every used
// structure (written into the script head after the program is compiled),
// structured assignment and the Swap line. Swap state is per compilation.
#include "decl/structures.h"
#include "decl/elements.h"
#include "decl/variables.h"
#include "emit/output.h"
#include <string>

namespace {

std::string SwapFirst;   // the first operand of the Swap being compiled

// Elements of a dynamic field: (constructor, field text, native).
struct ElementKind { std::string Constructor, Field; bool IsNative; };

// Pointer elements are tested first, so they are held as plain integers and no structure is marked
// used for them. A TypeStructure element without a record falls into the same case.
ElementKind ElementKindOf(const FieldRecord& f) {
  if (f.ElementIsPointer || (f.ElementType == TypeStructure && !f.ElementStructure)) return {"s_integer", "_i", false};
  if (f.ElementStructure) {
    MarkStructureUsed(*f.ElementStructure);
    return {StructureConstructorName(*f.ElementStructure), "object", false};
  }
  return {NativeStructureName(f.ElementType), TypeNameSuffix(f.ElementType), true};
}

// Pointer and native elements pass null to mallow_Dim. A structure's constructor is passed by
// name, so the structure is marked used to get that constructor written.
std::string ArrayElementConstructor(const FieldRecord& f) {
  if (!f.ElementStructure || f.ElementIsPointer) return "null";
  MarkStructureUsed(*f.ElementStructure);
  return StructureConstructorName(*f.ElementStructure);
}

std::string DimensionList(const std::vector<int64_t>& sizes) {
  std::string list;
  for (int64_t size : sizes) list += (list.empty() ? "" : ",") + std::to_string(size);
  return "[" + list + "]";
}

// True where the field owns an object of its own. Constructor and copy both ask this, because
// .copy() can be called just on a field that the constructor filled with such an object.
bool IsWholeStructureField(const FieldRecord& f) {
  return f.TypeCode == TypeStructure && f.Structure && !(f.FieldFlags & (FieldPointerOrByName | FieldInterfaceType));
}

// The fixed count is tested before the type, since strings, numbers, references and whole
// structures can all carry one; a count of 5 gives mallow_Dim the bound 4. What matches no case,
// such as numbers, pointers and interface references, starts as 0.
void WriteFieldConstructor(const FieldRecord& f) {
  std::string name = FieldScriptName(f);
  if (f.FixedCount >= 0) {
    std::string element = IsWholeStructureField(f) ? StructureConstructorName(*f.Structure) : "null";
    int code = IsWholeStructureField(f) ? int(TypeStructure) : int(f.TypeCode);
    EmitLine("this.", name, "=new mallow_SysArray();");
    EmitLine("mallow_Dim(this.", name, ",", std::to_string(code), ",[", std::to_string(f.FixedCount - 1), "],",
             element, ");");
  } else if (IsWholeStructureField(f)) {
    EmitLine("this.", name, "=new ", StructureConstructorName(*f.Structure), "();");
  } else if (f.TypeCode == TypeString || f.TypeCode == TypeFixedString) {
    EmitLine("this.", name, "=\"\";");
  } else if (f.TypeCode == TypeList) {
    ElementKind element = ElementKindOf(f);
    EmitLine("this.", name, "=mallow_NewList(", element.Constructor, ",\"", element.Field, "\",",
             element.IsNative ? "true" : "false", ");");
  } else if (f.TypeCode == TypeArray) {
    EmitLine("this.", name, "=new mallow_SysArray();");
    EmitLine("mallow_Dim(this.", name, ",", std::to_string(f.ElementType), ",", DimensionList(f.Dimensions), ",",
             ArrayElementConstructor(f), ");");
  } else if (f.TypeCode == TypeMap) {
    ElementKind element = ElementKindOf(f);
    EmitLine("this.", name, "=mallow_NewMap(", element.Constructor, ",", element.IsNative ? "true" : "false", ");");
  } else {
    EmitLine("this.", name, "=0;");
  }
}

// In the written script `this` is the source and dest the target. Whole structures copy
// themselves, dynamic fields go through a helper, and the rest is plain assignment, so a pointer
// or interface field refers to the same thing in both.
void WriteFieldCopy(const FieldRecord& f) {
  std::string name = FieldScriptName(f);
  if (f.FixedCount >= 0) {
    // The loop uses the k that WriteConstructor declares at the top of the copy function.
    EmitLine("for (k = 0; k < ", std::to_string(f.FixedCount), "; k++) {");
    if (IsWholeStructureField(f)) EmitLine("this.", name, ".array[k].copy(dest.", name, ".array[k]);");
    else EmitLine("dest.", name, ".array[k] = this.", name, ".array[k];");
    EmitLine("}");
    return;
  }
  if (IsWholeStructureField(f)) return EmitLine("this.", name, ".copy(dest.", name, ");");
  const char* copier = f.TypeCode == TypeList ? "mallow_CopyList(" : f.TypeCode == TypeArray ? "mallow_CopyArray("
                       : f.TypeCode == TypeMap  ? "mallow_CopyMap("  : nullptr;
  if (copier) return EmitLine(copier, "this.", name, ", dest.", name, ");");
  EmitLine("dest.", name, "=this.", name, ";");
}

void WriteConstructor(StructureRecord& s) {
  if (s.Flags & StructConstructorWritten) return;
  // Set before the recursion and the output, so a structure reached again, as another's field or
  // in the second pass, is not written twice. Structures held whole are written even when they
  // aren't marked used.
  s.Flags |= StructConstructorWritten;
  for (const FieldRecord& f : s.Fields)
    if (IsWholeStructureField(f)) WriteConstructor(*f.Structure);
  EmitLine("function ", StructureConstructorName(s), "() {");
  for (const FieldRecord& f : s.Fields) WriteFieldConstructor(f);
  EmitLine("this.copy = function(dest) { var k;");
  for (const FieldRecord& f : s.Fields) WriteFieldCopy(f);
  EmitLine("};");
  EmitLine("}");
}

}  // namespace

// Two passes: structures first used while the first pass writes get theirs in the second.
void WriteStructureConstructors() {
  for (int pass = 0; pass < 2; ++pass)
    for (StructureRecord* s : AllStructures())
      if ((s->Flags & StructUsed) && !s->IsInterface()) WriteConstructor(*s), SpillOutputIfLarge(CurrentOutput());
}

// The call is made on the source: destination a and source b give `b.copy(a);`, which fills the
// existing object instead of replacing it.
void WriteStructureCopy(const std::string& destination, const std::string& source) {
  EmitLine(source, ".copy(", destination, ");");
}

void SaveSwapOperand(const std::string& firstText) { SwapFirst = firstText; }

// Needs SaveSwapOperand first. With a saved and b given, the line is `mallow_Swap=a; a=b;
// b=mallow_Swap;`
void WriteSwap(const std::string& secondText) {
  EmitLine("mallow_Swap=", SwapFirst, "; ", SwapFirst, "=", secondText, "; ", secondText, "=mallow_Swap;");
}

void ResetStructureCode() {
  SwapFirst.clear();
}
