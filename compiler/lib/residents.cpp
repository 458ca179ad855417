// Resident file reader (versions 1 to 9) and writer (version 9). A file is
// decoded straight into the tables, and its records are taken out again unless
// every count, length and text lies inside it, so a damaged file leaves nothing behind.
#include "lib/residents.h"
#include "base/errors.h"
#include "base/files.h"
#include "lib/binary_image.h"
#include <cstring>

ResidentDeclarations ResidentTables;

namespace {

constexpr uint8_t TypeStructure = 7, TypeString = 8, TypeFixedString = 10;
constexpr uint8_t TypeList = 14, TypeArray = 15, TypeMap = 22;

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// ---- reading ----------------------------------------------------------------

ResidentDefault ReadDefault(ImageCursor& in, uint8_t typeCode) {
  ResidentDefault value;
  if (typeCode == TypeString || typeCode == TypeFixedString) value.Text = in.Text();
  else value.Bits = in.Quad();
  return value;
}

// Defaults belong to the last `count` parameters.
void ReadDefaults(ImageCursor& in, const std::vector<ResidentParameter>& parameters, size_t count,
                  std::vector<ResidentDefault>& into) {
  if (count > parameters.size()) return in.Fail();
  for (size_t i = parameters.size() - count; i < parameters.size() && !in.HasFailed(); ++i)
    into.push_back(ReadDefault(in, parameters[i].TypeCode));
}

void ReadElementStructure(ImageCursor& in, uint8_t elementType, std::string& name) {
  if (elementType == TypeStructure) name = in.Text();
}

void ReadDynamicField(ImageCursor& in, ResidentField& field) {
  if (field.TypeCode == TypeArray) {
    field.ElementType = in.Byte();
    field.Dimensions = in.Byte();
    field.DynamicElementSize = int32_t(in.Long());
    field.DynamicFlags = in.Long();
    for (int i = 0; i < field.Dimensions && !in.HasFailed(); ++i) field.DimensionSizes.push_back(int32_t(in.Long()));
  } else if (field.TypeCode == TypeList) {
    field.ElementType = in.Byte();
    field.DynamicFlags = in.Long();
    field.DynamicElementSize = int32_t(in.Long());
  } else if (field.TypeCode == TypeMap) {
    field.ElementType = in.Byte();
    field.DynamicFlags = in.Long();
    field.SlotCount = int32_t(in.Long());
    field.DynamicElementSize = int32_t(in.Long());
  } else {
    return;
  }
  ReadElementStructure(in, field.ElementType, field.ElementStructure);
}

// Versions 1 to 5 store fields as length-prefixed records with fixed offsets.
void ReadRecordField(ImageCursor& in, int version, ResidentField& field) {
  uint32_t length = in.Long();
  std::string record = in.Bytes(length);
  if (in.HasFailed()) return;
  bool old = version <= 2;
  ImageCursor at(record);
  at.Skip(8);
  field.TypeCode = at.Byte();
  if (old) {
    field.FieldFlags = at.Byte() ? 1 : 0;
    at.Skip(2);
    field.Offset = int16_t(at.Word());
    field.ElementSize = at.SignedByte();
    at.Skip(3);
    field.FixedCount = int16_t(at.Word());
  } else {
    at.Skip(1);
    field.FieldFlags = at.Word();
    field.Offset = int32_t(at.Long());
    field.ElementSize = int32_t(at.Long());
    field.FixedCount = int32_t(at.Long());
    at.Skip(8);
  }
  field.Name = at.Text();
  field.TypeName = at.Text();
  if (at.HasFailed()) in.Fail();
}

void ReadField(ImageCursor& in, int version, ResidentField& field) {
  if (version <= 5) return ReadRecordField(in, version, field);
  field.Name = in.Text();
  field.TypeCode = in.Byte();
  field.FieldFlags = in.Word();
  field.TypeName = in.Text();
  field.Offset = int32_t(in.Long());
  field.ElementSize = int32_t(in.Long());
  field.FixedCount = int32_t(in.Long());
  ReadDynamicField(in, field);
}

void ReadParameter(ImageCursor& in, ResidentParameter& parameter) {
  parameter.TypeCode = in.Byte();
  if (parameter.TypeCode == TypeArray) {
    parameter.ElementType = in.Byte();
    parameter.Dimensions = in.Byte();
  } else if (parameter.TypeCode == TypeList || parameter.TypeCode == TypeMap) {
    parameter.ElementType = in.Byte();
  } else {
    return;
  }
  ReadElementStructure(in, parameter.ElementType, parameter.ElementStructure);
}

void ReadCurrentMethods(ImageCursor& in, size_t count, ResidentStructure& structure) {
  for (size_t i = 0; i < count && !in.HasFailed(); ++i) {
    ResidentMethod& method = structure.Methods.emplace_back();
    int parameters = in.Byte();
    method.ReturnKind = in.Byte();
    int defaults = in.Byte();
    method.Name = in.Text();
    method.Parameters.resize(size_t(parameters));
    for (ResidentParameter& parameter : method.Parameters)
      if (!in.HasFailed()) ReadParameter(in, parameter);
    ReadDefaults(in, method.Parameters, size_t(defaults), method.Defaults);
  }
}

// Versions 2 to 5: a run of fixed method records, then names and type bytes.
void ReadRecordMethods(ImageCursor& in, int version, size_t count, ResidentStructure& structure) {
  size_t recordSize = version <= 3 ? 24 : 32;
  std::vector<int> defaults;
  for (size_t i = 0; i < count && !in.HasFailed(); ++i) {
    std::string record = in.Bytes(recordSize);
    if (in.HasFailed()) return;
    ResidentMethod& method = structure.Methods.emplace_back();
    method.Parameters.resize(uint8_t(record[16]));
    method.ReturnKind = uint8_t(record[17]);
    defaults.push_back(version <= 3 ? 0 : uint8_t(record[18]));
  }
  for (size_t i = 0; i < structure.Methods.size() && !in.HasFailed(); ++i) {
    ResidentMethod& method = structure.Methods[i];
    method.Name = in.Text();
    for (ResidentParameter& parameter : method.Parameters) parameter.TypeCode = in.Byte();
    ReadDefaults(in, method.Parameters, size_t(defaults[i]), method.Defaults);
  }
}

void ReadStructureHeader(ImageCursor& in, int version, ResidentStructure& s, size_t& count) {
  s.Name = in.Text();
  s.Size = in.Long();
  if (version == 1) {
    count = in.Long();
    return;
  }
  count = in.Word();
  if (version <= 7) {
    s.Flags = uint16_t(uint8_t(in.SignedByte()));
    s.LargestAlignment = version == 7 ? in.Byte() : 4;
    return;
  }
  s.Flags = in.Word();
  s.LargestAlignment = in.Byte();
  if (version == 9) s.AlignValue = in.Long();
}

void ReadStructures(ImageCursor& in, int version, ResidentDeclarations& into) {
  while (!in.AtEnd()) {
    ResidentStructure& s = into.Structures.emplace_back();
    size_t count = 0;
    ReadStructureHeader(in, version, s, count);
    if (in.HasFailed() || count > in.Remaining()) return in.Fail();
    bool isInterface = version > 1 && (s.Flags & 0x4);
    if (isInterface && version >= 6) ReadCurrentMethods(in, count, s);
    else if (isInterface) ReadRecordMethods(in, version, count, s);
    else
      for (size_t i = 0; i < count && !in.HasFailed(); ++i) ReadField(in, version, s.Fields.emplace_back());
    s.Flags |= 0x2;
  }
}

void ReadConstantValue(ImageCursor& in, int version, ResidentConstant& c) {
  if (version == 1) return void(c.Integer = int32_t(in.Long()));
  if (version <= 3) {
    uint8_t flags = in.Byte();
    if ((flags & 0x8) && !(flags & 0x4)) return c.Kind = ResidentConstantKind::String, void(c.Text = in.Text());
    c.Integer = int32_t(in.Long());
    if (flags & 0x4) c.Kind = ResidentConstantKind::Double, c.Double = double(c.Integer);
    return;
  }
  uint64_t bits = 0;
  switch (in.Byte()) {
    case 0: c.Integer = in.SignedByte(); return;
    case 1: c.Integer = int16_t(in.Word()); return;
    case 2: c.Integer = int32_t(in.Long()); return;
    case 3: c.Integer = int64_t(in.Quad()); return;
    case 4: bits = in.Long(); break;
    case 5: bits = in.Quad(); break;
    case 6: c.Kind = ResidentConstantKind::String, c.Text = in.Text(); return;
    default: return in.Fail();
  }
  c.Kind = ResidentConstantKind::Double;
  std::memcpy(&c.Double, &bits, sizeof bits);
}

void ReadConstants(ImageCursor& in, int version, ResidentDeclarations& into) {
  while (!in.AtEnd()) {
    ResidentConstant& c = into.Constants.emplace_back();
    c.Name = in.Text();
    ReadConstantValue(in, version, c);
  }
}

void ReadMacros(ImageCursor& in, int, ResidentDeclarations& into) {
  while (!in.AtEnd()) {
    ResidentMacro& m = into.Macros.emplace_back();
    m.Name = in.Text();
    m.Flags = in.Long();
    for (int i = in.Byte(); i > 0 && !in.HasFailed(); --i) m.Parameters.push_back(in.Text());
    for (int i = in.Byte(); i > 0 && !in.HasFailed(); --i) m.Defaults.push_back(in.Text());
    m.Body = in.Text();
  }
}

void ReadPrototypes(ImageCursor& in, int, ResidentDeclarations& into) {
  while (!in.AtEnd()) {
    ResidentPrototype& p = into.Prototypes.emplace_back();
    p.Name = in.Text();
    p.StringParameterCount = in.Byte();
    p.ParameterSize = in.Word();
    int count = in.Byte();
    p.OptionalCount = in.Byte();
    p.Flags = in.Long();
    for (int i = 0; i < count && !in.HasFailed(); ++i) {
      ResidentParameter& parameter = p.Parameters.emplace_back();
      parameter.TypeCode = in.Byte();
      parameter.Size = in.Byte();
      parameter.Slot = in.Word();
      in.Skip(8);
    }
    ReadDefaults(in, p.Parameters, p.OptionalCount, p.Defaults);
  }
}

// The section with this tag at the cursor, or none.
bool OpenSection(ImageCursor& in, const char* tag, size_t& start, size_t& end) {
  if (in.Remaining() < 8) return false;
  size_t at = in.Offset();
  if (in.Long() != TagValue(tag)) return in.Seek(at), false;
  uint32_t length = in.Long();
  start = in.Offset();
  end = start + length;
  if (length > in.Remaining()) in.Fail();
  else in.Skip(length);
  return true;
}

int ResidentVersion(uint32_t tag) {
  for (int version = 1; version <= 9; ++version) {
    const char name[] = {'R', 'E', 'S', char('0' + version)};
    if (tag == TagValue(name)) return version;
  }
  return 0;
}

// The records a file added from `from` on: resident when the file was whole, dropped when not.
template <typename T>
void KeepIfWhole(std::deque<T>& records, size_t from, bool whole) {
  if (!whole) return records.resize(from);
  for (size_t i = from; i < records.size(); ++i) records[i].IsResident = true;
}

}  // namespace

bool ReadResidentImage(const std::string& image, ResidentDeclarations& into) {
  ImageCursor in(image);
  if (in.Long() != TagValue("TORV")) return false;
  in.Long();
  int version = ResidentVersion(in.Long());
  if (in.HasFailed() || version == 0) return false;
  // The sections stand in this order, each optional.
  using SectionReader = void (*)(ImageCursor&, int, ResidentDeclarations&);
  static const std::pair<const char*, SectionReader> Sections[] = {
      {"SRCT", ReadStructures}, {"CNST", ReadConstants}, {"MACR", ReadMacros}, {"PROT", ReadPrototypes}};
  for (const auto& [tag, read] : Sections) {
    size_t start = 0, end = 0;
    if (in.HasFailed() || !OpenSection(in, tag, start, end)) continue;
    ImageCursor section(image, start, end);
    read(section, version, into);
    if (section.HasFailed()) in.Fail();
  }
  return !in.HasFailed();
}

void InitResidents() { ResidentTables = {}; }

void LoadResidentFile(const std::string& path) {
  std::string image;
  if (!ReadWholeFile(path, image)) return;
  ResidentDeclarations& into = ResidentTables;
  size_t structures = into.Structures.size(), constants = into.Constants.size();
  size_t macros = into.Macros.size(), prototypes = into.Prototypes.size();
  bool whole = ReadResidentImage(image, into);
  KeepIfWhole(into.Structures, structures, whole);
  KeepIfWhole(into.Constants, constants, whole);
  KeepIfWhole(into.Macros, macros, whole);
  KeepIfWhole(into.Prototypes, prototypes, whole);
}

const ResidentStructure* FindResidentStructure(const std::string& name) {
  // A later file's record is found first.
  for (auto at = ResidentTables.Structures.rbegin(); at != ResidentTables.Structures.rend(); ++at)
    if (SameName(at->Name, name)) return &*at;
  return nullptr;
}

void BindResidents() {
  for (ResidentStructure& structure : ResidentTables.Structures)
    for (ResidentField& field : structure.Fields) {
      if (field.Structure) continue;
      if (!field.ElementStructure.empty()) field.Structure = FindResidentStructure(field.ElementStructure);
      else if (field.TypeCode == TypeStructure && !(field.FieldFlags & 1))
        field.Structure = FindResidentStructure(field.TypeName);
    }
}

// ---- writing ----------------------------------------------------------------

namespace {

void WriteDefaults(std::string& out, const std::vector<ResidentParameter>& parameters,
                   const std::vector<ResidentDefault>& defaults) {
  size_t first = parameters.size() - std::min(parameters.size(), defaults.size());
  for (size_t i = 0; i < defaults.size() && first + i < parameters.size(); ++i) {
    uint8_t type = parameters[first + i].TypeCode;
    if (type == TypeString || type == TypeFixedString) AppendText(out, defaults[i].Text);
    else AppendUnsigned(out, defaults[i].Bits, 8);
  }
}

void WriteField(std::string& out, const ResidentField& f) {
  AppendText(out, f.Name);
  AppendUnsigned(out, f.TypeCode, 1);
  AppendUnsigned(out, f.FieldFlags, 2);
  AppendText(out, f.TypeName);
  AppendUnsigned(out, uint32_t(f.Offset), 4);
  AppendUnsigned(out, uint32_t(f.ElementSize), 4);
  AppendUnsigned(out, uint32_t(f.FixedCount), 4);
  if (f.TypeCode == TypeArray) {
    AppendUnsigned(out, f.ElementType, 1);
    AppendUnsigned(out, f.DimensionSizes.size(), 1);
    AppendUnsigned(out, uint32_t(f.DynamicElementSize), 4);
    AppendUnsigned(out, f.DynamicFlags, 4);
    for (int32_t size : f.DimensionSizes) AppendUnsigned(out, uint32_t(size), 4);
  } else if (f.TypeCode == TypeList || f.TypeCode == TypeMap) {
    AppendUnsigned(out, f.ElementType, 1);
    AppendUnsigned(out, f.DynamicFlags, 4);
    if (f.TypeCode == TypeMap) AppendUnsigned(out, uint32_t(f.SlotCount), 4);
    AppendUnsigned(out, uint32_t(f.DynamicElementSize), 4);
  } else {
    return;
  }
  if (f.ElementType == TypeStructure) AppendText(out, f.ElementStructure);
}

void WriteMethod(std::string& out, const ResidentMethod& m) {
  AppendUnsigned(out, m.Parameters.size(), 1);
  AppendUnsigned(out, m.ReturnKind, 1);
  AppendUnsigned(out, m.Defaults.size(), 1);
  AppendText(out, m.Name);
  for (const ResidentParameter& p : m.Parameters) {
    AppendUnsigned(out, p.TypeCode, 1);
    if (p.TypeCode == TypeArray) AppendUnsigned(out, p.ElementType, 1), AppendUnsigned(out, p.Dimensions, 1);
    else if (p.TypeCode == TypeList || p.TypeCode == TypeMap) AppendUnsigned(out, p.ElementType, 1);
    else continue;
    if (p.ElementType == TypeStructure) AppendText(out, p.ElementStructure);
  }
  WriteDefaults(out, m.Parameters, m.Defaults);
}

void WriteStructure(std::string& out, const ResidentStructure& s) {
  bool isInterface = s.Flags & 0x4;
  AppendText(out, s.Name);
  AppendUnsigned(out, s.Size, 4);
  AppendUnsigned(out, isInterface ? s.Methods.size() : s.Fields.size(), 2);
  AppendUnsigned(out, s.Flags & ~uint16_t(0x8 | 0x20 | 0x40 | 0x800 | 0x2), 2);
  AppendUnsigned(out, s.LargestAlignment, 1);
  AppendUnsigned(out, s.AlignValue, 4);
  if (isInterface)
    for (const ResidentMethod& m : s.Methods) WriteMethod(out, m);
  else
    for (const ResidentField& f : s.Fields) WriteField(out, f);
}

// The smallest integer kind that holds the value.
void WriteConstant(std::string& out, const ResidentConstant& c) {
  AppendText(out, c.Name);
  if (c.Kind == ResidentConstantKind::String) return AppendUnsigned(out, 6, 1), AppendText(out, c.Text);
  if (c.Kind == ResidentConstantKind::Double) {
    uint64_t bits;
    std::memcpy(&bits, &c.Double, sizeof bits);
    if (bits >> 32 == 0) return AppendUnsigned(out, 4, 1), AppendUnsigned(out, bits, 4);
    return AppendUnsigned(out, 5, 1), AppendUnsigned(out, bits, 8);
  }
  int64_t v = c.Integer;
  if (v >= -128 && v <= 127) return AppendUnsigned(out, 0, 1), AppendUnsigned(out, uint64_t(v), 1);
  if (v >= -32768 && v <= 32767) return AppendUnsigned(out, 1, 1), AppendUnsigned(out, uint64_t(v), 2);
  if (v >= INT32_MIN && v <= INT32_MAX) return AppendUnsigned(out, 2, 1), AppendUnsigned(out, uint64_t(v), 4);
  AppendUnsigned(out, 3, 1), AppendUnsigned(out, uint64_t(v), 8);
}

void WriteMacro(std::string& out, const ResidentMacro& m) {
  AppendText(out, m.Name);
  AppendUnsigned(out, m.Flags | 1, 4);
  AppendUnsigned(out, m.Parameters.size(), 1);
  for (const std::string& name : m.Parameters) AppendText(out, name);
  AppendUnsigned(out, m.Defaults.size(), 1);
  for (const std::string& text : m.Defaults) AppendText(out, text);
  AppendText(out, m.Body);
}

void WritePrototype(std::string& out, const ResidentPrototype& p) {
  AppendText(out, p.Name);
  AppendUnsigned(out, p.StringParameterCount, 1);
  AppendUnsigned(out, p.ParameterSize, 2);
  AppendUnsigned(out, p.Parameters.size(), 1);
  AppendUnsigned(out, p.Defaults.size(), 1);
  AppendUnsigned(out, p.Flags, 4);
  for (const ResidentParameter& parameter : p.Parameters) {
    AppendUnsigned(out, parameter.TypeCode, 1);
    AppendUnsigned(out, parameter.Size, 1);
    AppendUnsigned(out, parameter.Slot, 2);
    AppendUnsigned(out, 0, 8);
  }
  WriteDefaults(out, p.Parameters, p.Defaults);
}

template <typename T, typename Writer>
void WriteSection(std::string& out, const char* tag, const std::deque<T>& records, Writer write) {
  std::string data;
  for (const T& record : records)
    if (!record.IsResident) write(data, record);
  AppendTag(out, tag);
  AppendUnsigned(out, data.size(), 4);
  out += data;
}

}  // namespace

std::string ResidentFileImage(const ResidentDeclarations& from) {
  std::string out;
  AppendTag(out, "TORV");
  AppendUnsigned(out, 0, 4);
  AppendTag(out, "RES9");
  WriteSection(out, "SRCT", from.Structures, WriteStructure);
  WriteSection(out, "CNST", from.Constants, WriteConstant);
  WriteSection(out, "MACR", from.Macros, WriteMacro);
  WriteSection(out, "PROT", from.Prototypes, WritePrototype);
  return out;
}

void WriteResidentFile(const std::string& path, const ResidentDeclarations& from) {
  if (!WriteWholeFile(path, ResidentFileImage(from)))
    return SetCompileErrorFormattedAlways(317, {path});
  PrintUnlessQuiet("Resident '%s' created.\n", path.c_str());
}
