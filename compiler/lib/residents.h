// Resident files: declarations every program sees without including anything.
// Loaded once per process into ResidentTables, marked resident so the resets
// between compilations keep them; WriteResidentFile saves the declarations the
// compiled source made as a version-9 file.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct ResidentStructure;

// A default of an optional parameter: a text for String (8) and fixed-string
// (10) parameters, else the 8 stored bytes (an integer or the bits of a double).
struct ResidentDefault {
  std::string Text;
  uint64_t Bits = 0;
};

struct ResidentParameter {
  uint8_t TypeCode = 0;
  uint8_t ElementType = 0;              // arrays, lists and maps
  uint8_t Dimensions = 0;               // arrays
  std::string ElementStructure;         // when ElementType is 7
  uint8_t Size = 0;                     // prototypes: the parameter's byte size
  uint16_t Slot = 0;                    // prototypes
};

struct ResidentField {
  std::string Name;
  uint8_t TypeCode = 0;
  uint16_t FieldFlags = 0;              // bit 0x1: pointer
  std::string TypeName;                 // the type suffix text, a structure or prototype name
  int32_t Offset = 0, ElementSize = 0, FixedCount = -1;
  // Dynamic fields: TypeCode 15 array, 14 list, 22 map.
  uint8_t ElementType = 0, Dimensions = 0;
  int32_t DynamicElementSize = 0, SlotCount = 0;
  uint32_t DynamicFlags = 0;
  std::vector<int32_t> DimensionSizes;  // each dimension's constant size plus 1
  std::string ElementStructure;
  const ResidentStructure* Structure = nullptr;  // bound by BindResidents
};

struct ResidentMethod {
  std::string Name;
  uint8_t ReturnKind = 0;
  std::vector<ResidentParameter> Parameters;
  std::vector<ResidentDefault> Defaults;  // for the trailing optional parameters
};

struct ResidentStructure {
  std::string Name;
  uint32_t Size = 0;
  uint16_t Flags = 0;                   // bit 0x4: interface; 0x2: resident
  uint8_t LargestAlignment = 1;
  uint32_t AlignValue = 0;
  std::vector<ResidentField> Fields;
  std::vector<ResidentMethod> Methods;  // interfaces only
  bool IsResident = false;
};

enum class ResidentConstantKind { Integer, Double, String };
struct ResidentConstant {
  std::string Name;                     // without '#'
  ResidentConstantKind Kind = ResidentConstantKind::Integer;
  int64_t Integer = 0;
  double Double = 0;
  std::string Text;
  bool IsResident = false;
};

struct ResidentMacro {
  std::string Name;
  uint32_t Flags = 1;                   // bit 0x1: resident
  std::vector<std::string> Parameters, Defaults;
  std::string Body;                     // lines separated by the line-end mark
  bool IsResident = false;
};

struct ResidentPrototype {
  std::string Name;
  uint8_t StringParameterCount = 0, OptionalCount = 0;
  uint16_t ParameterSize = 0;
  uint32_t Flags = 0;
  std::vector<ResidentParameter> Parameters;
  std::vector<ResidentDefault> Defaults;
  bool IsResident = false;
};

// Deques: records never move, so bound structure pointers stay valid as files are added.
struct ResidentDeclarations {
  std::deque<ResidentStructure> Structures;
  std::deque<ResidentConstant> Constants;
  std::deque<ResidentMacro> Macros;
  std::deque<ResidentPrototype> Prototypes;
};
// Everything loaded from the installation, then what the source adds for "-r".
extern ResidentDeclarations ResidentTables;

void InitResidents();
// Reads one file; unreadable, foreign and damaged files are skipped silently.
void LoadResidentFile(const std::string& path);
// Decodes a file image into `into`; false when its layout is wrong.
bool ReadResidentImage(const std::string& image, ResidentDeclarations& into);
// Binds structure names of fields to the structures loaded so far.
void BindResidents();
const ResidentStructure* FindResidentStructure(const std::string& name);

// The version-9 image of the records of `from` that are not resident.
std::string ResidentFileImage(const ResidentDeclarations& from);
// Writes the records of `from` that are not resident; error 317 when the file
// cannot be created.
void WriteResidentFile(const std::string& path, const ResidentDeclarations& from);
