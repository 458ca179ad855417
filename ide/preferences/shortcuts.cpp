// Keyboard shortcuts: the command slots with their defaults, the key names,
// the two text forms, the conflict test and the shortcuts a window carries.
#include "shortcuts.h"

#include <algorithm>

#include "platform/system/numbertext.h"
#include "preferences.h"

// ORDER SLOTS: the row of a command is its event number in the main menu.
const std::array<ShortcutDefinition, ShortcutCount> ShortcutDefinitions = {{
  {"File", "New", 131150},  // 0
  {"File", "Open", 131151},  // 1
  {"File", "Save", 131155},  // 2
  {"File", "SaveAs", 0},  // 3
  {"File", "SaveAll", 0},  // 4
  {"File", "Reload", 0},  // 5
  {"File", "Close", 131159},  // 6
  {"File", "CloseAll", 0},  // 7
  {"File", "DiffCurrent", 0},  // 8
  {"File", "EncodingPlain", 0},  // 9
  {"File", "EncodingUtf8", 0},  // 10
  {"File", "NewlineWindows", 0},  // 11
  {"File", "NewlineLinux", 0},  // 12
  {"File", "NewlineMacOS", 0},  // 13
  {"File", "ShowInFolder", 0},  // 14
  {"File", "Preferences", 0},  // 15
  {"File", "EditHistory", 0},  // 16
  {"File", "Quit", 0},  // 17
  {"Edit", "Undo", 131162},  // 18
  {"Edit", "Redo", 131161},  // 19
  {"Edit", "Cut", 131160},  // 20
  {"Edit", "Copy", 131139},  // 21
  {"Edit", "Paste", 131158},  // 22
  {"Edit", "PasteComment", 196694},  // 23
  {"Edit", "InsertComment", 131138},  // 24
  {"Edit", "RemoveComment", 196674},  // 25
  {"Edit", "AutoIndent", 131145},  // 26
  {"Edit", "SelectAll", 131137},  // 27
  {"Edit", "Goto", 131143},  // 28
  {"Edit", "JumpToKeyword", 131147},  // 29
  {"Edit", "LastViewedLine", 131148},  // 30
  {"Edit", "ToggleThisFold", 65473},  // 31
  {"Edit", "ToggleFolds", 196545},  // 32
  {"Edit", "AddMarker", 196543},  // 33
  {"Edit", "JumpToMarker", 65471},  // 34
  {"Edit", "ClearMarkers", 0},  // 35
  {"Edit", "Find", 131142},  // 36
  {"Edit", "FindNext", 65472},  // 37
  {"Edit", "FindPrevious", 131008},  // 38
  {"Edit", "FindInFiles", 196678},  // 39
  {"Edit", "Replace", 131144},  // 40
  {"Project", "NewProject", 196686},  // 41
  {"Project", "OpenProject", 196687},  // 42
  {"Project", "CloseProject", 196695},  // 43
  {"Project", "ProjectOptions", 0},  // 44
  {"Project", "AddProjectFile", 196673},  // 45
  {"Project", "RemoveProjectFile", 196690},  // 46
  {"Project", "OpenProjectFolder", 0},  // 47
  {"Form", "NewForm", 0},  // 48
  {"Form", "FormSwitch", 0},  // 49
  {"Form", "FormDuplicate", 0},  // 50
  {"Form", "FormImageManager", 0},  // 51
  {"Compiler", "Compile", 65474},  // 52
  {"Compiler", "RunExe", 131010},  // 53
  {"Compiler", "SyntaxCheck", 0},  // 54
  {"Compiler", "DebuggerCompile", 0},  // 55
  {"Compiler", "NoDebuggerCompile", 0},  // 56
  {"Compiler", "RestartCompiler", 0},  // 57
  {"Compiler", "CompilerOptions", 0},  // 58
  {"Compiler", "CreateEXE", 0},  // 59
  {"Compiler", "BuildAllTargets", 0},  // 60
  {"Debugger", "Debugger", 0},  // 61
  {"Debugger", "Stop", 65475},  // 62
  {"Debugger", "Run", 65476},  // 63
  {"Debugger", "Step", 65477},  // 64
  {"Debugger", "StepX", 196549},  // 65
  {"Debugger", "StepOver", 65479},  // 66
  {"Debugger", "StepOut", 65480},  // 67
  {"Debugger", "Kill", 0},  // 68
  {"Debugger", "BreakPoint", 65478},  // 69
  {"Debugger", "BreakClear", 0},  // 70
  {"Debugger", "DataBreakPoints", 0},  // 71
  {"Debugger", "ShowLog", 0},  // 72
  {"Debugger", "ClearLog", 0},  // 73
  {"Debugger", "CopyLog", 0},  // 74
  {"Debugger", "ClearErrorMarks", 0},  // 75
  {"Debugger", "DebugOutput", 0},  // 76
  {"Debugger", "WatchList", 0},  // 77
  {"Debugger", "VariableList", 0},  // 78
  {"Debugger", "Profiler", 0},  // 79
  {"Debugger", "History", 0},  // 80
  {"Debugger", "Memory", 0},  // 81
  {"Debugger", "LibraryViewer", 0},  // 82
  {"Debugger", "DebugAsm", 0},  // 83
  {"Debugger", "Purifier", 0},  // 84
  {"Tools", "VisualDesigner", 262230},  // 85
  {"Tools", "StructureViewer", 262227},  // 86
  {"Tools", "FileViewer", 0},  // 87
  {"Tools", "VariableViewer", 0},  // 88
  {"Tools", "ColorPicker", 0},  // 89
  {"Tools", "AsciiTable", 262209},  // 90
  {"Tools", "Explorer", 262232},  // 91
  {"Tools", "ProcedureBrowser", 0},  // 92
  {"Tools", "Issues", 0},  // 93
  {"Tools", "ProjectPanel", 0},  // 94
  {"Tools", "Templates", 0},  // 95
  {"Tools", "Diff", 0},  // 96
  {"Tools", "WebView", 0},  // 97
  {"Tools", "AddTools", 0},  // 98
  {"Help", "Help", 65470},  // 99
  {"Help", "UpdateCheck", 0},  // 100
  {"Help", "About", 0},  // 101
  {"", "NextOpenFile", 196361},  // 102
  {"", "PreviousOpenFile", 261897},  // 103
  {"", "ShiftCommentRight", 131141},  // 104
  {"", "ShiftCommentLeft", 196677},  // 105
  {"", "SelectBlock", 131149},  // 106
  {"", "DeselectBlock", 196685},  // 107
  {"", "MoveLinesUp", 261970},  // 108
  {"", "MoveLinesDown", 261972},  // 109
  {"", "DeleteLines", 0},  // 110
  {"", "DuplicateSelection", 131140},  // 111
  {"", "UpperCase", 196693},  // 112
  {"", "LowerCase", 196684},  // 113
  {"", "InvertCase", 196696},  // 114
  {"", "SelectWord", 0},  // 115
  {"", "ZoomIn", 0},  // 116
  {"", "ZoomOut", 0},  // 117
  {"", "ZoomDefault", 131120},  // 118
  {"", "AutoComplete", 131104},  // 119
  {"", "AutoCompleteConfirm", 65289},  // 120
  {"", "AutoCompleteAbort", 65307},  // 121
  {"", "ProceduresUpdate", 65481},  // 122
}};

// The values in force, indexed by command slot. They are all 0 until ResetShortcutTable fills in
// the defaults, and windows take their keys from here alone.
std::array<int32_t, ShortcutCount> ShortcutTable;
// The preferences window's values. The conflict test and the owner text read them instead of
// ShortcutTable while that window is open.
std::array<int32_t, ShortcutCount> PrefsShortcutTable;
// Display names by key number, parallel to ShortcutKeyCodes. They stay empty until
// BuildKeyNameTable runs, and ShortcutToText tests entry 1 to find out whether it has.
std::array<std::string, ShortcutKeyCount> ShortcutKeyNames;

namespace {

// The keys numbered 71..107: English name (catalog "Shortcuts"/"Key<n>") and
// GDK key value; 0 marks a key that cannot be bound.
struct NamedKey {
  const char* english;
  // The value without modifier bits, as ShortcutKeyIndex looks it up.
  int32_t code;
};
// The position of a row is its key number: Backspace is 71, Tab 72, Minus 107. Export texts store
// that number, so a row inserted or moved would change the meaning of files already written. This
// is why rows with code 0 stay in place.
constexpr NamedKey NamedKeys[] = {
  {"Backspace", 0xFF08}, {"Tab", 0xFF09}, {"Clear", 0xFF0B}, {"Return", 0xFF0D}, {"Alt", 0},
  {"Pause", 0xFF13}, {"Print", 0xFF61}, {"Caps Lock", 0}, {"Escape", 0xFF1B}, {"Space", 0x20},
  {"Page Up", 0xFF55}, {"Page Down", 0xFF56}, {"End", 0xFF57}, {"Home", 0xFF50}, {"Left", 0xFF51},
  {"Up", 0xFF52}, {"Right", 0xFF53}, {"Down", 0xFF54}, {"Select", 0xFF60}, {"Execute", 0xFF62},
  {"Print Screen", 0}, {"Insert", 0xFF63}, {"Delete", 0xFFFF}, {"Help", 0xFF6A},
  {"Left Windows Key", 0xFFEB}, {"Right Windows Key", 0xFFEC}, {"Applications", 0xFF67},
  {"Multiply", 0xFFAA}, {"Add", 0xFFAB}, {"Separator", 0xFFAC}, {"Subtract", 0xFFAD},
  {"Decimal", 0xFFAE}, {"Divide", 0xFFAF}, {"Num Lock", 0xFF7F}, {"Scroll Lock", 0xFF14},
  {"=", 0x3D}, {"Minus", 0x2D},
};
constexpr int FirstNamedKey = 71;
// 71 plus 37 rows makes 108. A row added without raising ShortcutKeyCount stops the build here
// instead of writing past the end of the key arrays.
static_assert(FirstNamedKey + std::size(NamedKeys) == ShortcutKeyCount);

// Key numbers run 0 for none, 1..10 digits, 11..36 letters, 37..60 F1 to F24, 61..70 numpad
// digits, then the named keys. BuildKeyNameTable repeats the same offsets, so a change here needs
// the same change there. For example, "S" is number 11 + 18 = 29 with code 83.
constexpr std::array<int32_t, ShortcutKeyCount> MakeKeyCodes() {
  std::array<int32_t, ShortcutKeyCount> codes{};
  for (int i = 0; i < 10; i++) codes[size_t(1 + i)] = '0' + i;
  for (int i = 0; i < 26; i++) codes[size_t(11 + i)] = 'A' + i;
  // The function keys are consecutive GDK values from F1 at 0xFFBE, so F4 is number 40 with code
  // 0xFFC1.
  for (int i = 0; i < 24; i++) codes[size_t(37 + i)] = 0xFFBE + i;
  for (int i = 0; i < 10; i++) codes[size_t(61 + i)] = 0xFFB0 + i;
  for (size_t i = 0; i < std::size(NamedKeys); i++) codes[FirstNamedKey + i] = NamedKeys[i].code;
  return codes;
}

// Clearing these bits from a shortcut leaves the bare key value.
constexpr int32_t ModifierBits = ShortcutShift | ShortcutCtrl | ShortcutAlt;
constexpr int32_t KeyTab = 0xFF09, KeyReturn = 0xFF0D;

// The menu titles whose Alt mnemonics open a menu of the main window.
constexpr const char* MenuTitles[] = {"File", "Edit", "Project", "Form", "Compiler", "Debugger", "Tools", "Help"};

// Catalog menu texts carry "&" before their mnemonic letter, which a list or message must not
// show.
std::string RemoveAmpersands(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  return text;
}

// Alt with the letter after the "&" of a menu title, or 0 when it has none.
int32_t MnemonicShortcut(const std::string& title) {
  // Only the first "&" counts. "&File" gives ShortcutAlt | 'F', that is 0x40046; the letter is
  // made upper case because the key codes of letters are the upper-case ones.
  size_t mark = title.find('&');
  // An "&" at the very end has no letter after it, so it counts as no mnemonic.
  if (mark == std::string::npos || mark + 1 >= title.size()) return 0;
  return ShortcutAlt | std::toupper(static_cast<unsigned char>(title[mark + 1]));
}

// The titles are read from the catalog on each call, so the taken Alt letters follow the current
// language. A title without a mnemonic yields 0 and would match a shortcut of 0; both callers
// return before that for 0 and -1.
const char* MenuTitleOf(int32_t shortcut) {
  for (const char* title : MenuTitles)
    if (MnemonicShortcut(CatalogText("MenuTitle", title)) == shortcut) return title;
  return nullptr;
}

// Tab alone and Shift+Tab indent and unindent the selection; Tab with Ctrl or Alt is not covered.
bool IsTabIndent(int32_t shortcut) { return shortcut == KeyTab || shortcut == (KeyTab | ShortcutShift); }

// Walks the list up to its -1 end mark, so the list must keep that mark last.
bool IsReserved(int32_t shortcut) {
  for (const int32_t* reserved = ReservedSystemShortcuts; *reserved != -1; reserved++)
    if (*reserved == shortcut) return true;
  return false;
}

// While the preferences window is open its working copy is what counts.
const std::array<int32_t, ShortcutCount>& ActiveShortcutTable() {
  // Without the host's hook the window counts as closed, and the values in force are used.
  bool isWindowOpen = Host.IsPreferencesWindowOpen && Host.IsPreferencesWindowOpen();
  return isWindowOpen ? PrefsShortcutTable : ShortcutTable;
}

// Returns a fresh list on each call, empty when the host supplies no hook, so callers need no test
// of their own.
std::vector<ShortcutTool> ExternalTools() { return Host.ExternalTools ? Host.ExternalTools() : std::vector<ShortcutTool>(); }

}  // namespace

const std::array<int32_t, ShortcutKeyCount> ShortcutKeyCodes = MakeKeyCodes();
// Each entry has the Ctrl and Alt bits (0x60000): with Delete, with F1 to F7 and with Backspace.
const int32_t ReservedSystemShortcuts[] = {0x6FFFF, 0x6FFBE, 0x6FFBF, 0x6FFC0, 0x6FFC1, 0x6FFC2, 0x6FFC3, 0x6FFC4, 0x6FF08, -1};

// Resets the values in force only; PrefsShortcutTable keeps what it holds.
void ResetShortcutTable() {
  for (int i = 0; i < ShortcutCount; i++) ShortcutTable[size_t(i)] = ShortcutDefinitions[size_t(i)].Default;
}

int BuildKeyNameTable() {
  // Number 0 means no key, and its empty name makes ShortcutToText return "" for a shortcut of 0.
  ShortcutKeyNames[0] = "";
  for (int i = 0; i < 10; i++) ShortcutKeyNames[size_t(1 + i)] = std::string(1, char('0' + i));
  for (int i = 0; i < 26; i++) ShortcutKeyNames[size_t(11 + i)] = std::string(1, char('A' + i));
  for (int i = 0; i < 24; i++) ShortcutKeyNames[size_t(37 + i)] = "F" + std::to_string(i + 1);
  std::string numpad = CatalogText("Shortcuts", "Numpad", "Numpad");
  for (int i = 0; i < 10; i++) ShortcutKeyNames[size_t(61 + i)] = numpad + " " + char('0' + i);
  // Named keys use their key number in the catalog key, so Backspace is looked up as "Key71".
  for (size_t i = 0; i < std::size(NamedKeys); i++)
    ShortcutKeyNames[FirstNamedKey + i] =
        CatalogText("Shortcuts", "Key" + std::to_string(FirstNamedKey + i), NamedKeys[i].english);
  return 0;
}

// Finds the key number by a linear search over the codes, ignoring modifiers. 131155 is Ctrl plus
// 83, so it gives 29, the letter S. A code that no key has gives 0.
int ShortcutKeyIndex(int32_t Shortcut) {
  if (Shortcut == 0) return 0;
  int32_t code = Shortcut & ~ModifierBits;
  for (int i = 1; i < ShortcutKeyCount; i++)
    if (ShortcutKeyCodes[size_t(i)] == code) return i;
  return 0;
}

std::string ShortcutToText(int32_t Shortcut) {
  // -1 has every bit set and would otherwise read as all three modifiers.
  if (Shortcut == -1) return "";
  // Builds the names on first use. Once they exist this test no longer triggers, so a language
  // change needs its own call of BuildKeyNameTable.
  if (ShortcutKeyNames[1].empty()) BuildKeyNameTable();
  std::string text;
  if (Shortcut & ShortcutCtrl) text += "+Ctrl";
  if (Shortcut & ShortcutAlt) text += "+Alt";
  if (Shortcut & ShortcutShift) text += "+Shift";
  text += "+" + ShortcutKeyNames[size_t(ShortcutKeyIndex(Shortcut))];
  // Every part was added with a leading "+", and the first one is cut off here. 196694 becomes
  // "+Ctrl+Shift+V" and then "Ctrl+Shift+V".
  return text.substr(1);
}

// Writes the key as its number, not its name, so the text does not depend on the language. Ctrl+S,
// 131155, becomes "CONTROL+COMMAND+29".
std::string ShortcutToExportText(int32_t Shortcut) {
  if (Shortcut == -1) return "";
  std::string text;
  if (Shortcut & ShortcutCtrl) text += "CONTROL+";
  if (Shortcut & ShortcutAlt) text += "ALT+";
  if (Shortcut & ShortcutShift) text += "SHIFT+";
  if (Shortcut & ShortcutCtrl) text += "COMMAND+";  // the command modifier is Ctrl here
  return text + std::to_string(ShortcutKeyIndex(Shortcut));
}

// Reverses ShortcutToExportText, tolerating blanks, tabs and either case. "control + 29" is
// reduced to "CONTROL+29", key number 29 gives code 83, and the Ctrl bit makes it 131155.
int32_t ExportTextToShortcut(std::string_view Text) {
  std::string text;
  for (char c : Text)
    if (c != ' ' && c != '\t') text += char(std::toupper(static_cast<unsigned char>(c)));
  // The key number follows the last "+"; a text without "+" is taken as the number alone.
  size_t plus = text.rfind('+');
  int64_t index = pl::ReadNumberText(plus == std::string::npos ? text : text.substr(plus + 1));
  // Numbers outside 1..107 must not reach the array, so they give key code 0.
  int32_t shortcut = index >= 1 && index < ShortcutKeyCount ? ShortcutKeyCodes[size_t(index)] : 0;
  if (text.find("CONTROL") != std::string::npos) shortcut |= ShortcutCtrl;
  if (text.find("ALT") != std::string::npos) shortcut |= ShortcutAlt;
  if (text.find("SHIFT") != std::string::npos) shortcut |= ShortcutShift;
  return shortcut;
}

// Returns 1 when another command, another external tool, a menu mnemonic, the indent keys or the
// system already holds the shortcut. No shortcut (0 or -1) is never taken, so many commands can be
// without one.
int IsShortcutInUse(int32_t Shortcut, int Slot, const void* Tool) {
  if (Shortcut == 0 || Shortcut == -1) return 0;
  // Tab is the default for confirming auto-completion, yet the indent test below would report it
  // as taken. This exemption therefore has to come before all the other tests.
  if (Slot == SlotAutoCompleteConfirm && (Shortcut == KeyTab || Shortcut == KeyReturn)) return 0;
  const auto& table = ActiveShortcutTable();
  // The slot being edited may keep its own value. With Slot -1, when a tool is edited, no row is
  // skipped.
  for (int i = 0; i < ShortcutCount; i++)
    if (i != Slot && table[size_t(i)] == Shortcut) return 1;
  // Tools are told apart by record address, so the edited tool does not conflict with itself even
  // if another has the same name.
  for (const ShortcutTool& tool : ExternalTools())
    if (tool.Record != Tool && tool.Shortcut == Shortcut) return 1;
  if (MenuTitleOf(Shortcut) || IsTabIndent(Shortcut) || IsReserved(Shortcut)) return 1;
  return 0;
}

// Slot must lie in 0..122; it is not checked here.
std::string ShortcutCommandText(int Slot) {
  const ShortcutDefinition& row = ShortcutDefinitions[size_t(Slot)];
  // Slots without a menu have an empty title, not a null one, so looking at its first character is
  // enough.
  if (!*row.MenuTitle) return RemoveAmpersands(CatalogText("Shortcuts", row.CommandKey));
  return RemoveAmpersands(CatalogText("MenuTitle", row.MenuTitle) + " -> " + CatalogText("MenuItem", row.CommandKey));
}

// Searches in the same order as IsShortcutInUse and names the first owner found. It takes no slot
// to leave out, so a command's own shortcut yields that command. With the defaults, Tab is
// reported as AutoCompleteConfirm, not as the indent key.
std::string ShortcutOwnerText(int32_t Shortcut) {
  if (Shortcut == 0 || Shortcut == -1) return "";
  const auto& table = ActiveShortcutTable();
  for (int i = 0; i < ShortcutCount; i++)
    if (table[size_t(i)] == Shortcut) return ShortcutCommandText(i);
  for (const ShortcutTool& tool : ExternalTools())
    if (tool.Shortcut == Shortcut) return CatalogText("Shortcuts", "ExternalTool", "External Tool") + ": " + tool.MenuItemName;
  if (const char* title = MenuTitleOf(Shortcut))
    return CatalogText("Shortcuts", "Menu", "Menu") + ": " + CatalogText("MenuTitle", title);
  if (IsTabIndent(Shortcut)) return CatalogText("Shortcuts", "TabIntend", "Indent/Unindent code Selection");
  if (IsReserved(Shortcut)) return CatalogText("Shortcuts", "SystemShortcut", "Reserved Shortcut for the System");
  return "";
}

// Reads the table in force, never the preferences window's copy, so edits not yet applied do not
// reach a window.
std::vector<WindowShortcut> ShortcutsForWindow(int Window) {
  std::vector<WindowShortcut> list;
  for (int slot = 0; slot < ShortcutCount; slot++) {
    int32_t value = ShortcutTable[size_t(slot)];
    if (value == 0 || value == -1) continue;
    // Tab and Return keep their editing meaning in the main window.
    if (slot == SlotAutoCompleteConfirm && Window == WINDOW_Main && (value == KeyTab || value == KeyReturn)) continue;
    // The abort key, Escape by default, belongs to the completion list's window alone; in other
    // windows it stays free for other uses.
    if (slot == SlotAutoCompleteAbort && Window != WINDOW_AutoComplete) continue;
    list.push_back({value, slot});
  }
  return list;
}

// Registers each pair through the host and does nothing without its hook. It removes no earlier
// registrations, and the result is always 0.
int ApplyKeyboardShortcuts(int Window) {
  if (Host.AddWindowShortcut)
    for (const WindowShortcut& entry : ShortcutsForWindow(Window)) Host.AddWindowShortcut(Window, entry.Shortcut, entry.Slot);
  return 0;
}

// Acts only when both slots hold F4, so both must have been read before. ToggleFolds then becomes
// 65473 + 131072 = 196545, its default. F4 on ToggleFolds alone is left as it is.
void FixFoldShortcutClash() {
  constexpr int32_t F4 = 65473;
  if (ShortcutTable[SlotToggleThisFold] == F4 && ShortcutTable[SlotToggleFolds] == F4)
    ShortcutTable[SlotToggleFolds] = F4 | ShortcutCtrl;
}
