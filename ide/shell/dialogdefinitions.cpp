// The generated definitions, read once each; see dialogdefinitions.h.
#include "dialogdefinitions.h"

#include <map>

namespace {

// A map keeps its nodes in place, so the pointers handed out stay valid as more definitions are
// added. std::less<> allows a lookup by string_view without building a string.
std::map<std::string, DialogDefinition, std::less<>> ReadDefinitions;  // per process, filled on demand

}  // namespace

const DialogDefinition* FindDialogDefinition(std::string_view Name) {
  if (auto found = ReadDefinitions.find(Name); found != ReadDefinitions.end()) return &found->second;
  for (size_t i = 0; i < DialogDefinitionCount; i++) {
    const DialogDefinitionBytes& entry = DialogDefinitionTable[i];
    if (Name != entry.Name) continue;
    auto definition = ReadDialogDefinition(entry.Bytes, entry.Size);
    // A definition that cannot be read is not stored, so a later call for the same name reads it
    // again and gets null again.
    if (!definition) return nullptr;
    return &ReadDefinitions.emplace(std::string(Name), std::move(*definition)).first->second;
  }
  return nullptr;
}

std::vector<std::string> DialogDefinitionNames() {
  std::vector<std::string> names;
  for (size_t i = 0; i < DialogDefinitionCount; i++) names.push_back(DialogDefinitionTable[i].Name);
  return names;
}
