// Colour schemes: the three built-in sets of the 40 scheme colours and the
// scheme files of the installation's "colorschemes/" folder. The list is built
// once per run; the "Accessibility" scheme always stands last.
#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <string>

#include "colortable.h"

struct ColorScheme {
  std::string Name;      // shown in the list; a file scheme's file name without extension
  std::string FileName;  // full path, empty for a built-in scheme
  std::array<int32_t, SchemeColorCount> Colors{};  // negative: not given by the scheme
  int64_t IsDefaultScheme = 0;
  int64_t IsAccessibilityScheme = 0;
};

extern std::list<ColorScheme> ColorSchemes;

// Builds ColorSchemes on the first call (InstallationDirectory ends with "/" or
// is empty when unknown); later calls do nothing.
void LoadColorSchemes(const std::string& InstallationDirectory);
// Builds the list anew: the built-in schemes, then the files, sorted by name
// when there are any, with "Accessibility" moved last.
void BuildColorSchemeList(const std::string& InstallationDirectory);
// The colours of built-in scheme Index (0 "Mallowscript", 1 "Torvane", 2 "Accessibility").
void ReadBuiltinColorScheme(ColorScheme& Scheme, int Index);
// False when the file is no colour scheme.
bool LoadColorSchemeFile(ColorScheme& Scheme, const std::string& FileName);
void RemoveColorScheme(const std::string& Name);
int32_t SchemeDefaultColor(const ColorScheme& Scheme, int Index);
// Copies the scheme into the preferences window's working colours; the window
// redraws its swatches itself.
void ApplyColorScheme(const ColorScheme* Scheme, std::array<int32_t, 2>& PrefsToolsPanelColors);
int ColorsMatchScheme(const ColorScheme& Scheme);
// Puts the configured colours and the tools-panel colours of built-in scheme Index in force.
void TakeBuiltinSchemeColors(int Index);
