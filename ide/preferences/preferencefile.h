// The preferences file: where it is, the order of its groups, and loading and
// saving every setting. Loading runs once at start-up; saving at shutdown and
// after the preferences window applies a change.
#pragma once
#include <string>

#include "preferencesettings.h"

namespace pl {
class PreferenceReader;
class PreferenceWriter;
}  // namespace pl

// The file named with "-p", else the per-user folder's "mallowscript.prefs".
extern std::string PreferencesFileName;
// The installation folder, ending with "/" (empty when unknown).
extern std::string PreferencesInstallationDirectory;

// Puts the command icon table and the default toolbar in place; runs once at
// start-up before LoadPreferences, whose toolbar defaults they are.
void InitializePreferenceTables();
// Every setting at its default, as before a first start.
Settings DefaultSettings();
void LoadPreferences();
// Set by LoadPreferences when the file holds something else (a source, a project, a
// binary named with "-p" by mistake): it is kept, and nothing is saved in this run.
extern bool PreferencesFileRefused;
// False (after telling the user) when the file could not be written; false without a
// word when the file is refused.
bool SavePreferences();

void ReadWindowGeometry(const pl::PreferenceReader& Store, DialogWindowPosition& Position, int32_t DefaultX,
                        int32_t DefaultY, int32_t DefaultWidth, int32_t DefaultHeight, const std::string& Prefix);
void WriteWindowGeometry(pl::PreferenceWriter& Store, const DialogWindowPosition& Position, int Mode, const std::string& Prefix);
std::string ReadPreferenceStringTrimmed(const pl::PreferenceReader& Store, const std::string& Key, const std::string& Default);

// The version the file receives on saving; older versions are upgraded on loading.
constexpr int32_t PreferencesVersion = 621;
