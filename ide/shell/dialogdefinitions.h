// The dialog definitions of the IDE's windows, compiled at build time from
// ide/shell/dialogs/*.dialog into their binary records, each named after its
// file ("find", "preferences", "optionsproject").
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogdefinition.h"

struct DialogDefinitionBytes {
  const char* Name;
  const uint8_t* Bytes;
  size_t Size;
};
extern const DialogDefinitionBytes DialogDefinitionTable[];  // generated
extern const size_t DialogDefinitionCount;

// Read on first use and kept for the run; null for an unknown name.
const DialogDefinition* FindDialogDefinition(std::string_view Name);
std::vector<std::string> DialogDefinitionNames();
