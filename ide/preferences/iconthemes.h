// Icon themes: ZIP archives of PNG images with a "theme.prefs" that maps icon
// keys ("Menu:Save", "Template:Add") to images. One theme is built in; others
// lie in the installation's "themes/" folder. At most one theme is open, and
// only for the length of one operation.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "zipreader.h"

struct ThemeIconKey {
  std::string Key;  // "section:key", lower case
  const ZipEntry* Entry = nullptr;
};

struct ThemeInfoTexts {
  std::string Info1, Info2, Info3;
};
extern ThemeInfoTexts ThemeInfo;  // the "Theme" section of the theme last opened

// Opens a theme ("" for the built-in one); returns the number of icon keys, 0
// when it is no usable theme. Close the previous theme first.
int OpenIconTheme(const std::string& ThemeFile);
void CloseIconTheme();
// Loads the icon of Key into Image (-1: a new image); the image, or 0.
int LoadThemeImage(int Image, const std::string& Key);
// Loads every icon of CurrentTheme (a file of "themes/", or "" for the built-in
// theme); a theme that cannot be used turns CurrentTheme into "".
int LoadThemeIcons(const std::string& InstallationDirectory, std::string& CurrentTheme);
// Two theme names of "themes/" that stand for one theme: equal names, or two
// names of the same file ("" is the built-in theme).
bool IsSameIconTheme(const std::string& InstallationDirectory, const std::string& A, const std::string& B);
// The image of the first command icon of that command, 0 when none.
int GetCommandIcon(int Command);

// The keys a theme maps, as the open theme holds them (for tests and tools).
const std::vector<ThemeIconKey>& OpenThemeKeys();
