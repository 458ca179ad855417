// Shortcut text forms, the conflict test and the shortcuts a window carries.
#include "shortcuts.h"

#include <gtest/gtest.h>

#include "preferences.h"

namespace {

// Checks shortcut values, which are integers made of modifier flags combined with a key code,
// against the global shortcut and key name tables. Each test begins with a fresh Host and rebuilt
// tables, then replaces single Host callbacks to play the part of the language catalog, the
// external tools or the windows. Those callbacks capture test locals by reference, and the next
// SetUp drops them by assigning a new Host.
constexpr int32_t Ctrl = ShortcutCtrl, Alt = ShortcutAlt, Shift = ShortcutShift;

class Shortcuts : public ::testing::Test {
 protected:
  // Host comes first: key names are taken from its Language callback when the table is built, so a
  // translation left by an earlier test would otherwise end up in the new names.
  void SetUp() override {
    Host = PreferencesHost();
    BuildKeyNameTable();
    ResetShortcutTable();
  }
};

TEST_F(Shortcuts, DisplayAndExportForms) {
  struct Row {
    int32_t shortcut;
    const char* display;
    const char* exported;
  };
  // In the export form COMMAND accompanies Ctrl only, and the number stands for the key: Alt+V
  // gives ALT+32, Ctrl+N gives CONTROL+COMMAND+24. A key without a name exports as 0. The value 0
  // displays as nothing but exports as "0", while -1 is empty in both forms.
  for (const Row& row : std::initializer_list<Row>{
           {Ctrl | 'N', "Ctrl+N", "CONTROL+COMMAND+24"},
           {Ctrl | Shift | 'N', "Ctrl+Shift+N", "CONTROL+SHIFT+COMMAND+24"},
           {0xFFC2, "F5", "41"},
           {Alt | 'V', "Alt+V", "ALT+32"},
           {Ctrl | Alt | Shift | 0xFFC9, "Ctrl+Alt+Shift+F12", "CONTROL+ALT+SHIFT+COMMAND+48"},
           {Ctrl | Shift | 0xFF52, "Ctrl+Shift+Up", "CONTROL+SHIFT+COMMAND+86"},
           {0xFFEB, "Left Windows Key", "95"},
           {Ctrl | 0x3D, "Ctrl+=", "CONTROL+COMMAND+106"},
           {Ctrl | 0x5B, "Ctrl+", "CONTROL+COMMAND+0"},  // "[" has no name in the key table
           {0, "", "0"},
           {-1, "", ""}}) {
    EXPECT_EQ(ShortcutToText(row.shortcut), row.display) << row.display;
    EXPECT_EQ(ShortcutToExportText(row.shortcut), row.exported) << row.display;
  }
  // Reading back tolerates spaces and lower case. A number outside the key table, such as 999,
  // drops the key but keeps the modifiers.
  EXPECT_EQ(ExportTextToShortcut(" alt + 32"), Alt | 'V');
  EXPECT_EQ(ExportTextToShortcut("CONTROL+COMMAND+24"), Ctrl | 'N');
  EXPECT_EQ(ExportTextToShortcut("SHIFT+999"), Shift);
}

TEST_F(Shortcuts, KeyNamesFollowTheCatalog) {
  Host.Language = [](std::string_view group, std::string_view key) {
    return group == "Shortcuts" && key == "Numpad" ? std::string("Ziffernblock") : std::string(key);
  };
  // Changing the callback alone does not rename keys; the table has to be built again.
  BuildKeyNameTable();
  EXPECT_EQ(ShortcutToText(0xFFB3), "Ziffernblock 3");
  EXPECT_EQ(ShortcutToText(0xFF1B), "Key79");
  EXPECT_EQ(ShortcutToText(Ctrl | 'Q'), "Ctrl+Q");
}

TEST_F(Shortcuts, ConflictTestAndOwnerTexts) {
  // The second argument is the slot asking, the third an external tool asking. Tab counts as taken
  // for slot 5, yet the confirm slot may have it.
  EXPECT_EQ(IsShortcutInUse(0xFF09, SlotAutoCompleteConfirm, nullptr), 0);
  EXPECT_EQ(IsShortcutInUse(0xFF09, 5, nullptr), 1);
  EXPECT_EQ(ShortcutOwnerText(Shift | 0xFF09), "Indent/Unindent code Selection");
  // 0xFFC0 is F3 and 0xFFC5 is F8, so Ctrl+Alt+F3 is reserved while Ctrl+Alt+F8 stays free.
  EXPECT_EQ(IsShortcutInUse(Ctrl | Alt | 0xFFC0, 5, nullptr), 1);
  EXPECT_EQ(ShortcutOwnerText(Ctrl | Alt | 0xFFC0), "Reserved Shortcut for the System");
  EXPECT_EQ(IsShortcutInUse(Ctrl | Alt | 0xFFC5, 5, nullptr), 0);
  EXPECT_EQ(IsShortcutInUse(Ctrl | 'N', 0, nullptr), 0);  // its own slot
  EXPECT_EQ(IsShortcutInUse(Ctrl | 'N', 7, nullptr), 1);
  EXPECT_EQ(ShortcutOwnerText(Ctrl | 'N'), "File -> New");
  EXPECT_EQ(ShortcutOwnerText(Ctrl | 'D'), "DuplicateSelection");

  // Only the address of this variable matters: it identifies the tool, so slot -1 with the same
  // pointer means the tool itself is asking.
  int tool = 0;
  Host.ExternalTools = [&] { return std::vector<ShortcutTool>{{&tool, "My Tool", Ctrl | 'J'}}; };
  EXPECT_EQ(IsShortcutInUse(Ctrl | 'J', 3, nullptr), 1);
  EXPECT_EQ(IsShortcutInUse(Ctrl | 'J', -1, &tool), 0);  // a tool keeps its own shortcut
  EXPECT_EQ(ShortcutOwnerText(Ctrl | 'J'), "External Tool: My Tool");

  Host.Language = [](std::string_view group, std::string_view key) {
    // The ampersand marks the menu's access key, so "&File" makes Alt+F taken.
    return group == "MenuTitle" ? "&" + std::string(key) : std::string(key);
  };
  EXPECT_EQ(IsShortcutInUse(Alt | 'F', 3, nullptr), 1);
  EXPECT_EQ(ShortcutOwnerText(Alt | 'F'), "Menu: &File");

  Host.IsPreferencesWindowOpen = [] { return true; };
  PrefsShortcutTable.fill(0);
  EXPECT_EQ(IsShortcutInUse(Ctrl | 'N', 7, nullptr), 0);  // the working copy counts while the window is open
}

TEST_F(Shortcuts, WindowsCarryTheirShortcuts) {
  std::vector<std::tuple<int, int32_t, int>> added;
  Host.AddWindowShortcut = [&](int window, int32_t shortcut, int event) { added.emplace_back(window, shortcut, event); };
  ApplyKeyboardShortcuts(WINDOW_Main);
  // Ignores the shortcut value and looks for the pair of window and slot. The list is not cleared
  // between the two calls, so the window number keeps their results apart.
  auto has = [&](int window, int slot) {
    return std::any_of(added.begin(), added.end(), [&](auto& a) { return std::get<0>(a) == window && std::get<2>(a) == slot; });
  };
  EXPECT_TRUE(has(WINDOW_Main, 0));
  EXPECT_FALSE(has(WINDOW_Main, SlotAutoCompleteConfirm));  // Tab keeps indenting in the editor
  EXPECT_FALSE(has(WINDOW_Main, SlotAutoCompleteAbort));
  ApplyKeyboardShortcuts(WINDOW_AutoComplete);
  EXPECT_TRUE(has(WINDOW_AutoComplete, SlotAutoCompleteConfirm));
  EXPECT_TRUE(has(WINDOW_AutoComplete, SlotAutoCompleteAbort));
}

}  // namespace
