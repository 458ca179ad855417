// Structures and resident files: the records made from a loaded resident
// structure or interface, and the resident records of the source's own
// structures and interfaces that "-r" writes.
#include "decl/structures.h"
#include "decl/variables.h"
#include "lib/residents.h"

namespace {

// ReturnKind bits of a method as resident files keep them: String, Float, Other, Quad, Double, Integer.
struct ReturnKindRow { uint8_t Bit; int Type; };
// Both directions read this table. With several bits set, the first row that matches wins, so 0x21
// gives TypeString.
constexpr ReturnKindRow ReturnKinds[] = {
    {0x1, TypeString}, {0x2, TypeFloat}, {0x8, TypeQuad}, {0x10, TypeDouble}, {0x20, TypeInteger},
};
constexpr uint8_t ReturnKindOther = 0x4;

int ReturnTypeOfKind(uint8_t kind) {
  for (const ReturnKindRow& row : ReturnKinds)
    if (kind & row.Bit) return row.Type;
  // Reached for the Other bit and for no bit at all: a method whose type has no row is written as
  // 0x4 and comes back as an integer.
  return TypeInteger;
}

uint8_t ReturnKindOfType(int type) {
  for (const ReturnKindRow& row : ReturnKinds)
    if (row.Type == type) return row.Bit;
  return ReturnKindOther;
}

constexpr uint32_t DynamicPointerElements = 0x8;   // a dynamic field's flags: `List *name()`

bool IsTextType(int type) { return type == TypeString || type == TypeFixedString; }

// What a field of the type adds to its structure's dynamic content.
uint16_t DynamicContentOf(int type) {
  return IsTextType(type) ? StructHasStrings : type == TypeArray ? StructHasArrays : type == TypeList ? StructHasLists
         : type == TypeMap ? StructHasMaps : 0;
}

FieldRecord FieldFromResident(const ResidentField& r) {
  FieldRecord f;
  f.Name = r.Name;
  // A leading dot is dropped, so `.Point` is kept as `Point`, the form that BindResidentFields
  // looks up.
  f.TypeName = !r.TypeName.empty() && r.TypeName[0] == '.' ? r.TypeName.substr(1) : r.TypeName;
  f.TypeCode = r.TypeCode;
  f.FieldFlags = (r.FieldFlags & 1) ? FieldPointerOrByName : 0;
  f.Offset = uint32_t(r.Offset), f.ElementSize = uint32_t(r.ElementSize), f.FixedCount = r.FixedCount;
  f.ElementType = r.ElementType;
  // The stored element size is the string length just for fixed strings; for other elements it
  // isn't carried over.
  if (f.ElementType == TypeFixedString) f.ElementFixedLength = r.DynamicElementSize;
  f.ElementIsPointer = r.DynamicFlags & DynamicPointerElements;
  // Element structures are found through TypeName later, so an empty one takes the element
  // structure's name.
  if (f.TypeName.empty()) f.TypeName = r.ElementStructure;
  // The file keeps element counts and the record keeps highest indexes: 10 in the file becomes 9
  // here, and ResidentOfField adds the 1 again.
  for (int32_t size : r.DimensionSizes) f.Dimensions.push_back(size - 1);
  return f;
}

ResidentField ResidentOfField(const FieldRecord& f) {
  ResidentField r;
  r.Name = f.Name;
  r.TypeCode = f.TypeCode;
  // The interface flag is not stored, since BindResidentFields sets it again from the structure
  // the name leads to.
  r.FieldFlags = (f.FieldFlags & FieldPointerOrByName) ? 1 : 0;
  r.TypeName = f.TypeName;
  r.Offset = int32_t(f.Offset), r.ElementSize = int32_t(f.ElementSize), r.FixedCount = f.FixedCount;
  // Plain fields stop here and leave the element values at their defaults.
  if (f.TypeCode != TypeArray && f.TypeCode != TypeList && f.TypeCode != TypeMap) return r;
  r.ElementType = uint8_t(f.ElementStructure ? int(TypeStructure) : f.ElementType);
  if (f.ElementStructure) r.ElementStructure = f.ElementStructure->Name;
  r.Dimensions = uint8_t(f.Dimensions.size());
  for (int64_t size : f.Dimensions) r.DimensionSizes.push_back(int32_t(size + 1));
  r.DynamicElementSize = f.ElementStructure ? f.ElementStructure->Size : 8;
  if (f.ElementType == TypeFixedString) r.DynamicElementSize = f.ElementFixedLength;
  if (f.ElementIsPointer) r.DynamicFlags |= DynamicPointerElements;
  return r;
}

MethodEntry MethodFromResident(const ResidentMethod& m) {
  MethodEntry method;
  method.Name = m.Name;
  method.ReturnType = ReturnTypeOfKind(m.ReturnKind);
  // Defaults belong to the last parameters: with 3 parameters and 1 default, firstDefault is 2.
  // The min keeps the unsigned subtraction from wrapping when there are more defaults than
  // parameters.
  size_t firstDefault = m.Parameters.size() - std::min(m.Parameters.size(), m.Defaults.size());
  for (size_t i = 0; i < m.Parameters.size(); ++i) {
    MethodParameter& p = method.Parameters.emplace_back();
    p.TypeCode = m.Parameters[i].TypeCode;
    if (i < firstDefault) continue;
    const ResidentDefault& value = m.Defaults[i - firstDefault];
    p.HasDefault = true, p.DefaultString = value.Text, p.DefaultBits = value.Bits;
    ++method.DefaultCount;
  }
  return method;
}

ResidentMethod ResidentOfMethod(const MethodEntry& m) {
  ResidentMethod r;
  r.Name = m.Name;
  r.ReturnKind = ReturnKindOfType(m.ReturnType);
  for (const MethodParameter& p : m.Parameters) {
    ResidentParameter& parameter = r.Parameters.emplace_back();
    parameter.TypeCode = uint8_t(p.TypeCode);
    // Defaults are stored without their parameter's position, so reading them back relies on them
    // being the trailing ones.
    if (p.HasDefault) r.Defaults.push_back({IsTextType(p.TypeCode) ? p.DefaultString : "", p.DefaultBits});
  }
  return r;
}

}  // namespace

std::unique_ptr<StructureRecord> StructureFromResident(const ResidentStructure& r) {
  auto s = std::make_unique<StructureRecord>();
  // Key is the plain name, since structures of modules are not written to resident files.
  s->Name = s->Key = r.Name;
  s->Size = int32_t(r.Size);
  s->Flags = uint16_t((r.Flags & StructInterface) | StructResident);
  s->LargestAlignment = int8_t(r.LargestAlignment);
  s->AlignValue = int32_t(r.AlignValue);
  for (const ResidentField& field : r.Fields) {
    s->Fields.push_back(FieldFromResident(field));
    // This covers the structure's own fields; the content of structures it holds is added by
    // BindResidentFields once all records exist.
    s->Flags |= DynamicContentOf(field.TypeCode);
  }
  for (const ResidentMethod& m : r.Methods) s->Methods.push_back(MethodFromResident(m));
  return s;
}

void CollectResidentStructures(std::deque<ResidentStructure>& into) {
  for (const StructureRecord* s : AllStructures()) {
    // Loaded residents and structures of modules are left out. The rest follow in declaration
    // order, which puts a structure before those that hold it whole, as BindResidentFields needs.
    if ((s->Flags & StructResident) || s->Module) continue;
    ResidentStructure& r = into.emplace_back();
    r.Name = s->Name;
    r.Size = uint32_t(s->Size);
    r.Flags = uint16_t(s->Flags & StructInterface);
    r.LargestAlignment = uint8_t(s->LargestAlignment);
    r.AlignValue = uint32_t(s->AlignValue);
    for (const FieldRecord& f : s->Fields) r.Fields.push_back(ResidentOfField(f));
    for (const MethodEntry& m : s->Methods) r.Methods.push_back(ResidentOfMethod(m));
  }
}
