// Prototype tables: the resident prototypes (kept across compilations) and the
// source's, keyed like every module item; calls through prototype holders.
#include "decl/prototypes.h"
#include "base/errors.h"
#include "decl/modules.h"
#include "decl/names.h"
#include "decl/procedures.h"
#include "decl/structures.h"
#include "decl/variables.h"
#include "front/reader.h"
#include "lib/residents.h"
#include <vector>

namespace {

// Owns every record, while ByKey holds bare pointers to them, so removing records means rebuilding
// the index too. Residents fill the slots below ResidentCount and the source's own prototypes
// follow.
std::vector<std::unique_ptr<PrototypeRecord>> Records;   // residents first
NameIndex<PrototypeRecord> ByKey;
size_t ResidentCount = 0;

PrototypeRecord* FindKey(const HashedName& key) {
  return ByKey.Find(key);
}

PrototypeRecord* FindResident(const HashedName& name) {
  PrototypeRecord* p = FindKey(name);
  return p && p->Resident ? p : nullptr;
}

// Return-type bits of a procedure's flags word, as resident files store it.
struct ReturnFlagRow { uint32_t Bit; int Type; };
constexpr ReturnFlagRow ReturnFlags[] = {{0x4, TypeByte}, {0x8, TypeLong}, {0x10, TypeString}, {0x20, TypeFloat},
                                         {0x8000000, TypeDouble}, {0x20000000, TypeQuad}};
constexpr uint32_t PrototypeHeadFlags = 0x800 | 0x4000 | 0x10000000;   // procedure, declared, prototype

// The first row whose bit is set decides, and a word with none of the bits means TypeInteger.
int ReturnTypeOfFlags(uint32_t flags) {
  for (const ReturnFlagRow& row : ReturnFlags)
    if (flags & row.Bit) return row.Type;
  return TypeInteger;
}

// TypeLong gives 0x8 | 0x10004800 = 0x10004808. A type without a row gets the head flags alone, so
// it reads back as TypeInteger.
uint32_t FlagsOfReturnType(int type) {
  for (const ReturnFlagRow& row : ReturnFlags)
    if (row.Type == type) return row.Bit | PrototypeHeadFlags;
  return PrototypeHeadFlags;
}

}  // namespace

PrototypeRecord* FindPrototype(std::string_view name) {
  // Read before the lookup, so the resident fallback depends on how the name was written even if
  // the lookup uses up the prefix.
  bool prefixed = PrefixPending();
  HashedName key(name);   // one hash for the scope's and the residents' lookups
  PrototypeRecord* p = FindInScope(key, FindKey, [](PrototypeRecord* r) { return r->Public; }, 304, name);
  // Residents are keyed by their bare name, so an unprefixed name inside a module gets this second
  // try; a prefixed one does not, nor does a lookup that reported an error.
  if (!p && !prefixed && CurrentModule() && !ErrorPending()) p = FindResident(key);
  return p;
}

void DeclarePrototype(const std::string& name, std::shared_ptr<ProcedureRecord> head) {
  if (IsNativeTypeName(name)) return SetCompileErrorFormatted(174, {name});
  std::string key = DeclarationKey(name);
  StructureRecord* structure = FindStructure(name);
  if (structure) return SetCompileErrorFormatted(structure->IsInterface() ? 68 : 298, {name});
  // Inside a module the key carries the module's prefix and cannot match a resident's bare key,
  // hence the separate test by name.
  if (FindKey(key) || FindResident(name)) return SetCompileErrorFormatted(305, {name});
  auto record = std::make_unique<PrototypeRecord>();
  record->Name = name;
  record->Key = key;
  record->Head = std::move(head);
  record->Module = CurrentModule();
  record->Public = InDeclareModule();
  record->Line = SourcePosition.CurrentLine + 1;
  record->File = Reader.CurrentFileName;
  // Must come before the push, since the move leaves `record` empty; the record itself stays at
  // the same address.
  ByKey.Add(record.get());
  Records.push_back(std::move(record));
}

bool IsPrototypeVariable(const HashedName& name) {
  VariableRecord* v = FindDeclaredVariable(name);
  return v && v->Prototype;
}

// Call only after IsPrototypeVariable returned true for the name: neither the variable nor its
// prototype is tested here.
ExpressionResult PrototypeVariableCall(const std::string& name) {
  VariableRecord* v = FindDeclaredVariable(name);
  return PrototypeCall(*v->Prototype, v->ScriptName);
}

ExpressionResult PrototypeCall(const PrototypeRecord& prototype, const std::string& calleeText) {
  return CallThroughHead(*prototype.Head, calleeText);
}

void CollectResidentPrototypes(std::deque<ResidentPrototype>& into) {
  for (size_t i = ResidentCount; i < Records.size(); ++i) {
    const PrototypeRecord& p = *Records[i];
    if (p.Module) continue;
    ResidentPrototype& r = into.emplace_back();
    r.Name = p.Name;
    r.Flags = FlagsOfReturnType(HeadReturnType(*p.Head));
    for (int type : HeadParameterTypes(*p.Head)) {
      // The last field is the count before the push, numbering parameters from 0. Each adds 8 to
      // ParameterSize, so three give 24.
      r.Parameters.push_back({uint8_t(type), 0, 0, "", 8, uint16_t(r.Parameters.size())});
      if (type == TypeString) ++r.StringParameterCount;
      r.ParameterSize = uint16_t(r.ParameterSize + 8);
    }
    r.Defaults = HeadDefaults(*p.Head);
    r.OptionalCount = uint8_t(r.Defaults.size());
  }
}

void InitPrototypes() {
  Records.clear();
  ByKey.Clear();
  for (const ResidentPrototype& r : ResidentTables.Prototypes) {
    std::vector<int> types;
    for (const ResidentParameter& p : r.Parameters) types.push_back(p.TypeCode);
    auto record = std::make_unique<PrototypeRecord>();
    record->Name = record->Key = r.Name;
    record->Head = MakeProcedureHead(r.Name, ReturnTypeOfFlags(r.Flags), types, r.Defaults);
    record->Resident = true;
    Records.push_back(std::move(record));
  }
  // Must be set before the reset, which cuts Records down to this count and fills the index.
  ResidentCount = Records.size();
  ResetPrototypes();
}

// Destroys the source's records, so a pointer FindPrototype returned for one must not be kept past
// this call.
void ResetPrototypes() {
  Records.resize(ResidentCount);
  ByKey.Clear();
  for (const auto& p : Records) ByKey.Add(p.get());   // a later file's record is found first
}
