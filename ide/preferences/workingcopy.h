// The preferences window's working copy: every setting the window edits, taken
// from the settings in force when it opens, edited by its pages (also pages never
// shown keep their values here, not in gadgets), compared with the settings in
// force (the change test) and put into force by Apply.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "colortable.h"
#include "preferencesettings.h"
#include "shortcuts.h"
#include "toolbarconfig.h"

struct PreferencesWorkingCopy {
  Settings Values;  // only the fields the window edits are meaningful
  std::array<int32_t, ShortcutCount> Shortcuts{};
  std::array<int32_t, ColorCount> Colors{}, ColorsEnabled{};
  std::array<int32_t, 2> ToolsPanelColors{};  // front, back
  ToolbarLayout Toolbar;
};

// The working copy of the settings in force (Prefs and the tables).
PreferencesWorkingCopy TakeWorkingCopy();
// True when anything in the copy differs from the settings in force.
bool WorkingCopyDiffers(const PreferencesWorkingCopy& Copy);
// Puts the copy into force, with the clean-up of values the settings need
// (ranges, the source folder's slash, histories cut to their sizes). The
// refreshes of the running IDE are the caller's.
void CommitWorkingCopy(const PreferencesWorkingCopy& Copy);

// The number at the start of a number field's text (leading blanks and a sign
// allowed, else 0), held to the 32-bit range so the clean-up on Apply can hold
// it to the field's own limits.
int32_t FieldNumber(const std::string& Text);

// An integer of the Debugger group of any settings record (a dummy 0 for an unknown key).
int32_t& DebuggerValue(Settings& Values, const char* Key);
