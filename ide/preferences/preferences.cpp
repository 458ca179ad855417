// The host hooks of the preferences and the catalog lookup through them.
#include "preferences.h"

PreferencesHost Host;

std::string CatalogText(std::string_view Group, std::string_view Key, std::string_view English) {
  if (Host.Language) return Host.Language(Group, Key);
  return std::string(English.empty() ? Key : English);
}
