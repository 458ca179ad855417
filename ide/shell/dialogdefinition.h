// Dialog definitions: the binary element records that describe a dialog window
// (little-endian int32 fields, UTF-16LE strings, each child list closed by -1,
// then the window's shortcut records), read into a record tree, and the
// attribute rules every dialog element shares. Headless; the definitions
// themselves are generated from ide/shell/dialogs/*.dialog at build time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class DialogKind : int32_t {
  Window = 1, ShortcutMarker = 2, Button = 3, CheckBox = 4, Image = 5, Option = 6, ListView = 7, ListIcon = 8,
  Tree = 9, Container = 10, ComboBox = 11, Text = 12, String = 13, Panel = 14, Tab = 15, ScrollArea = 16,
  Frame = 17, Item = 18, Column = 19, Editor = 20, Scintilla = 21, ScrollBar = 22, ProgressBar = 23,
  ExplorerList = 24, ExplorerTree = 25, ExplorerCombo = 26, Splitter = 27, Shortcut = 28, ButtonImage = 29,
  TrackBar = 30, HyperLink = 31, VBox = 32, HBox = 33, MultiBox = 34, SingleBox = 35, GridBox = 36, Empty = 37,
};

struct DialogRecord {
  DialogKind Kind = DialogKind::Empty;
  int32_t Id = -1;          // window or gadget number, -1: chosen by the toolkit
  int32_t Flags = 0;        // creation flags; an item's tree level
  int32_t Width = 0, Height = 0;  // 0 none, -1 requests nothing in that direction
  int32_t Translated = 0;   // the text comes from the catalog
  std::string Name, Text, LanguageGroup, LanguageKey;  // UTF-8
  std::vector<std::pair<std::string, std::string>> Attributes;
  std::vector<DialogRecord> Children;  // items and columns among them, in order
};

struct DialogShortcutRecord {
  int32_t Shortcut = 0;  // key code with modifier bits
  int32_t MenuItem = 0;  // the menu event the window receives
};

struct DialogDefinition {
  DialogRecord Window;
  std::vector<DialogShortcutRecord> Shortcuts;
};

// Nothing when the bytes end early or the first record is not a window.
std::optional<DialogDefinition> ReadDialogDefinition(const uint8_t* Bytes, size_t Size);

// The value of an attribute ("" when absent); names compared without case.
std::string DialogAttribute(const DialogRecord& Record, std::string_view Name);
std::string DialogAttributeUpper(const DialogRecord& Record, std::string_view Name);
bool IsDialogAttributeYes(const DialogRecord& Record, std::string_view Name);
// The catalog text followed by Text when group and key are set, else Text.
std::string DialogElementText(const DialogRecord& Record);
// The toolkit's number parser: blanks, a sign, then "$" hex, "%" binary or decimal.
int32_t ParseDialogNumber(std::string_view Value);
// The run of digits right behind Prefix anywhere in Value (both upper case); 0 without it.
int32_t GetAttributeNumber(std::string_view Value, std::string_view Prefix);

// Margins, expansion and alignment of the single-child elements.
enum DialogAlign : int32_t { AlignStart = 1, AlignCenter = 2, AlignEnd = 3 };
struct DialogChildLayout {
  int32_t MarginTop = 0, MarginBottom = 0, MarginLeft = 0, MarginRight = 0;
  bool ExpandVertical = true, ExpandHorizontal = true;
  int32_t ExpandHeight = 0, ExpandWidth = 0;  // caps on the expanded size, 0 none
  int32_t AlignVertical = AlignStart, AlignHorizontal = AlignStart;
};
DialogChildLayout ParseLayoutAttributes(const DialogRecord& Record, int32_t DefaultMargin);

// Growth modes of boxes and grids.
enum class DialogExpand : int32_t { Yes = 1, No = 2, Equal = 3, Item = 4 };
struct DialogExpandMode {
  DialogExpand Mode = DialogExpand::Yes;
  int32_t Item = -1;  // 0-based child, column or row of item mode
};
// Value upper-cased; Fallback is the kind's mode for values that name none.
DialogExpandMode ParseExpandMode(const std::string& Value, DialogExpand Fallback);
