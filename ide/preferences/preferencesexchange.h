// Export and import of chosen sections of the preferences (shortcuts, toolbar,
// colours, folding words) through a file of the preferences format, and the
// colours of the older colour files. Both work on the preferences window's
// working copy; nothing is in force before the window applies it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "workingcopy.h"

struct PreferenceSections {
  bool Shortcuts = false, Toolbar = false, Colors = false, Folding = false;
};

// Writes the chosen sections of Copy to File (atomically: the old file stays
// whole on failure); false when the file cannot be written.
bool ExportPreferences(const std::string& File, PreferenceSections Sections, const PreferencesWorkingCopy& Copy);

enum class ImportFormat { Unreadable, Unknown, Export, OlderColors };
struct ImportFileFacts {
  ImportFormat Format = ImportFormat::Unreadable;
  PreferenceSections Offered;  // an export file's sections; an older colour file offers Colors
};
ImportFileFacts CheckImportFile(const std::string& File);

// Reads the chosen sections (those the file offers too) into Copy; a key the
// file lacks keeps the working value. Changes nothing unless the result is
// Export or OlderColors.
ImportFormat ImportPreferences(const std::string& File, PreferenceSections Chosen, PreferencesWorkingCopy& Copy);

// The hexadecimal digits at the start of Text (either case, no prefix); 0 when none.
int64_t HexToNumber(std::string_view Text);
