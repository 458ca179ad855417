// The run-time constant table: every window and gadget name with its number, so
// that dialog definitions written as XML can name them in their id attributes.
#include <string>
#include <unordered_map>

#include "windownumbers.h"

namespace {

struct RegisteredName {
  const char* Name;
  int Number;
};

constexpr RegisteredName RegisteredNames[] = {
#define SHARED_WINDOW(name, number) {"#WINDOW_" #name, number},
#define WINDOW(name, number) {"#WINDOW_" #name, number},
#define GADGET(name, number) {"#GADGET_" #name, number},
#define FORM_GADGET(name, number) {"#Form_" #name, number},
#include "windownames.def"
#undef SHARED_WINDOW
#undef WINDOW
#undef GADGET
#undef FORM_GADGET
};

std::unordered_map<std::string, int> RuntimeConstantTable;  // name -> number, for the process

}  // namespace

int RegisterWindowAndGadgetNames() {
  RuntimeConstantTable.clear();
  for (const RegisteredName& entry : RegisteredNames) RuntimeConstantTable[entry.Name] = entry.Number;
  return static_cast<int>(RuntimeConstantTable.size());
}

std::optional<int> LookupRuntimeConstant(std::string_view Name) {
  auto found = RuntimeConstantTable.find(std::string(Name));
  if (found == RuntimeConstantTable.end()) return std::nullopt;
  return found->second;
}

int RuntimeConstantCount() { return static_cast<int>(RuntimeConstantTable.size()); }
