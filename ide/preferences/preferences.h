// Preferences and appearance: the settings of every subsystem loaded from and
// saved to the preferences file, the colour table and schemes, the shortcuts,
// the toolbar configuration and the icon themes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "colorschemes.h"
#include "colortable.h"
#include "iconthemes.h"
#include "preferencefile.h"
#include "preferencesettings.h"
#include "shortcuts.h"
#include "toolbarconfig.h"

// What the preferences need of the rest of the IDE. The shell fills these in at
// start-up; unset hooks fall back to plain behaviour (tests rely on that).
struct PreferencesHost {
  // A catalog text; unset: the English text given, or the key itself.
  std::function<std::string(std::string_view Group, std::string_view Key)> Language;
  // The external tools the shortcut test sees: the working list while the tools
  // window is open, else the live list.
  std::function<std::vector<ShortcutTool>()> ExternalTools;
  std::function<bool()> IsPreferencesWindowOpen;
  // Registers a shortcut on a window, sending Event when pressed.
  std::function<void(int Window, int32_t Shortcut, int Event)> AddWindowShortcut;
  // Decodes image bytes into image number Image (-1: a new image); returns the
  // image, 0 on failure. Scaling to the desktop is the decoder's.
  std::function<int(int Image, const std::vector<uint8_t>& Bytes)> DecodeImage;
  std::function<void(int Image)> FreeImage;
  // Called after each group is read, for the indexes other subsystems build
  // from it (fold words, indentation keywords, issue expressions, custom keywords).
  std::function<void(std::string_view Group)> GroupLoaded;
  // A font by name, size and style flags; its handle, or -1.
  std::function<int(const std::string& Name, int32_t Size, int32_t Style)> LoadFont;
  // The MD5 fingerprint of a file, "" when it cannot be read.
  std::function<std::string(const std::string& File)> FileFingerprint;
  // Runs a compiler program to learn its version and fills the record.
  std::function<void(CompilerInfo& Info)> ReadCompilerVersion;
  std::function<void(std::vector<CompilerInfo>& List)> SortCompilerList;
  std::function<bool(const std::string& A, const std::string& B)> IsSameFile;
  // Shows a message box (title, text) for failures the user must know about.
  std::function<void(const std::string& Title, const std::string& Text)> ShowMessage;
};
extern PreferencesHost Host;

// A catalog text through the host, with the English text when there is no catalog.
std::string CatalogText(std::string_view Group, std::string_view Key, std::string_view English = {});

constexpr int WINDOW_Main = 2;
constexpr int WINDOW_AutoComplete = 16;
