// Keyboard shortcuts: the table of 123 command slots (0..101 the main menu's
// commands, 102..122 editor commands without a menu entry), the key names, the
// display and export text forms, and the test whether a shortcut is taken.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A shortcut is a GDK key value with modifier bits; 0 and -1 mean none.
constexpr int32_t ShortcutShift = 0x10000;
constexpr int32_t ShortcutCtrl = 0x20000;
constexpr int32_t ShortcutAlt = 0x40000;
constexpr int ShortcutCount = 123;
constexpr int ShortcutKeyCount = 108;

constexpr int SlotToggleThisFold = 31;
constexpr int SlotToggleFolds = 32;
constexpr int SlotAutoCompleteConfirm = 120;
constexpr int SlotAutoCompleteAbort = 121;

struct ShortcutDefinition {
  const char* MenuTitle;   // catalog key of group "MenuTitle", empty for slots 102..122
  const char* CommandKey;  // catalog key ("MenuItem" or "Shortcuts"), and the key in files
  int32_t Default;
};
extern const std::array<ShortcutDefinition, ShortcutCount> ShortcutDefinitions;

extern std::array<int32_t, ShortcutCount> ShortcutTable;
extern std::array<int32_t, ShortcutCount> PrefsShortcutTable;
extern std::array<std::string, ShortcutKeyCount> ShortcutKeyNames;
extern const std::array<int32_t, ShortcutKeyCount> ShortcutKeyCodes;
extern const int32_t ReservedSystemShortcuts[];  // ends with -1

void ResetShortcutTable();  // every slot to its default
int BuildKeyNameTable();    // after every catalog (re)load: numpad and named keys follow the language
int ShortcutKeyIndex(int32_t Shortcut);
std::string ShortcutToText(int32_t Shortcut);
std::string ShortcutToExportText(int32_t Shortcut);
int32_t ExportTextToShortcut(std::string_view Text);

// An external tool as the conflict test sees it.
struct ShortcutTool {
  const void* Record;     // identity of the tool record
  std::string MenuItemName;
  int32_t Shortcut;
};

// Tool is the tool being edited (nullptr when a command slot is set); Slot is -1
// when a tool is set.
int IsShortcutInUse(int32_t Shortcut, int Slot, const void* Tool);
std::string ShortcutOwnerText(int32_t Shortcut);
// The command text of a slot as the preferences list shows it ("File -> Save").
std::string ShortcutCommandText(int Slot);

// The shortcuts a window carries, as (value, slot) pairs.
struct WindowShortcut {
  int32_t Shortcut;
  int Slot;
};
std::vector<WindowShortcut> ShortcutsForWindow(int Window);
int ApplyKeyboardShortcuts(int Window);
// After loading: F4 on both fold commands moves ToggleFolds to Ctrl+F4.
void FixFoldShortcutClash();
