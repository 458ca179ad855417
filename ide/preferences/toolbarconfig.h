// The toolbar configuration: up to 50 entries, each an icon and an action; the
// table of commands a toolbar entry can name; the default and classic layouts;
// the translation of entry names written by older versions.
#pragma once
#include <array>
#include <string>
#include <string_view>

constexpr int MaxToolbarItems = 50;
constexpr int CommandIconCount = 77;

struct ToolbarItem {
  std::string Icon;    // "Separator", "Space", "Menu:<command>" or "External:<image file>"
  std::string Action;  // empty, "Menu:<command>" or "Tool:<external tool menu text>"
  int Image = 0;       // image of an "External:" icon while the toolbar exists
};

// Entries are numbered from 1; slot 0 stays empty.
struct ToolbarLayout {
  std::array<ToolbarItem, MaxToolbarItems + 1> Items;
  int Count = 0;
};
extern ToolbarLayout ToolbarItems;  // the live toolbar
extern ToolbarLayout PrefsToolbar;  // the preferences window's working copy

struct CommandIcon {
  int CommandId = 0;    // main menu event number
  std::string IconKey;  // "Menu:" and the command key
  int Image = 0;        // loaded from the icon theme, 0 when none
};
// Entries 1..77; slot 0 stays empty. Filled once at start-up.
extern std::array<CommandIcon, CommandIconCount + 1> CommandIcons;

void FillCommandIcons();
ToolbarLayout DefaultToolbarLayout();
ToolbarLayout ClassicToolbarLayout();
std::string ConvertLegacyToolbarName(std::string_view Name);
// The CommandIcons entry whose IconKey is Key, 0 when none.
int FindCommandIcon(std::string_view Key);
