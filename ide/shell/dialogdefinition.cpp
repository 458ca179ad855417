// Reading dialog definitions and their attributes; see dialogdefinition.h.
#include "dialogdefinition.h"

#include <cctype>

#include "catalog.h"

namespace {

// The read position in the bytes of one definition.
struct Reader {
  const uint8_t* Bytes;
  size_t Size;
  size_t At = 0;
  bool Failed = false;

  // Failed latches: after one read past the end each later read fails too, so callers can test it
  // once when they are done. With Size 10 and At 8, Has(2) passes, while Has(4) finds 12 > 10 and
  // sets Failed.
  bool Has(size_t count) { return !Failed && (Failed = At + count > Size) == false; }
  // Past the end this yields -1 without moving At. That is also the value that closes a child
  // list, so only Failed tells a short read from a real -1. The bytes 01 02 00 00 give 513.
  int32_t Int() {
    if (!Has(4)) return -1;
    uint32_t value = uint32_t(Bytes[At]) | uint32_t(Bytes[At + 1]) << 8 | uint32_t(Bytes[At + 2]) << 16 | uint32_t(Bytes[At + 3]) << 24;
    At += 4;
    return int32_t(value);
  }
  // Puts At back but not Failed: a peek past the end marks the whole read as failed.
  int32_t PeekInt() {
    size_t at = At;
    int32_t value = Int();
    At = at;
    return value;
  }
  // A UTF-16LE string ended by a 16-bit zero, as UTF-8.
  std::string String() {
    std::string text;
    for (;;) {
      if (!Has(2)) return text;
      uint32_t unit = uint32_t(Bytes[At]) | uint32_t(Bytes[At + 1]) << 8;
      At += 2;
      if (unit == 0) return text;
      // A high surrogate takes the next unit with it. The pair D83D DE00 gives 0x10000 + (0x3D <<
      // 10) + 0x200 = 0x1F600, which AppendUtf8 writes as four bytes.
      if (unit >= 0xD800 && unit < 0xDC00 && Has(2)) {
        uint32_t low = uint32_t(Bytes[At]) | uint32_t(Bytes[At + 1]) << 8;
        At += 2;
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      }
      AppendUtf8(text, unit);
    }
  }
  static void AppendUtf8(std::string& text, uint32_t code) {
    if (code < 0x80) {
      text += char(code);
    } else if (code < 0x800) {
      text += char(0xC0 | code >> 6), text += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      text += char(0xE0 | code >> 12), text += char(0x80 | ((code >> 6) & 0x3F)), text += char(0x80 | (code & 0x3F));
    } else {
      text += char(0xF0 | code >> 18), text += char(0x80 | ((code >> 12) & 0x3F));
      text += char(0x80 | ((code >> 6) & 0x3F)), text += char(0x80 | (code & 0x3F));
    }
  }
};

// element := header, four strings, attribute pairs, children, -1
DialogRecord ReadRecord(Reader& reader, int depth) {
  DialogRecord record;
  record.Kind = DialogKind(reader.Int());
  record.Id = reader.Int();
  record.Flags = reader.Int();
  record.Width = reader.Int();
  record.Height = reader.Int();
  record.Translated = reader.Int();
  // The count stands among the integers, but its pairs follow only after the four strings, so it
  // is held until then. The -1 of a failed read skips the loop.
  int32_t attributes = reader.Int();
  record.Name = reader.String();
  record.Text = reader.String();
  record.LanguageGroup = reader.String();
  record.LanguageKey = reader.String();
  for (int32_t i = 0; i < attributes && !reader.Failed; i++) {
    // The name is read in a statement of its own: C++ leaves the order in which the arguments of
    // one call are evaluated open, and the name comes first in the bytes.
    std::string name = reader.String();
    record.Attributes.emplace_back(name, reader.String());
  }
  if (depth > 64) reader.Failed = true;  // no definition nests this deep: the bytes are damaged
  while (!reader.Failed && reader.PeekInt() != -1) record.Children.push_back(ReadRecord(reader, depth + 1));
  // Takes the closing -1 that the loop only peeked at. Left unread, it would end the parent's
  // child list as well.
  reader.Int();
  return record;
}

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::optional<DialogDefinition> ReadDialogDefinition(const uint8_t* Bytes, size_t Size) {
  Reader reader{Bytes, Size};
  // Empty input ends here too: the peek then yields -1, which is not the window's kind.
  if (reader.PeekInt() != int32_t(DialogKind::Window)) return std::nullopt;
  DialogDefinition definition;
  definition.Window = ReadRecord(reader, 0);
  // The room is tested before the peek, because peeking at the regular end of the bytes would set
  // Failed and throw away a complete definition.
  while (!reader.Failed && reader.At + 4 <= Size && reader.PeekInt() == int32_t(DialogKind::ShortcutMarker)) {
    reader.Int();
    DialogShortcutRecord shortcut;
    shortcut.Shortcut = reader.Int();
    shortcut.MenuItem = reader.Int();
    definition.Shortcuts.push_back(shortcut);
  }
  // The one check for all the reads above; a tree that was read only in part is dropped as a
  // whole.
  if (reader.Failed) return std::nullopt;
  return definition;
}

// With duplicate names the first one wins. An absent attribute and one with an empty value look
// the same to the caller.
std::string DialogAttribute(const DialogRecord& Record, std::string_view Name) {
  for (const auto& [name, value] : Record.Attributes)
    if (SameName(name, Name)) return value;
  return "";
}

std::string DialogAttributeUpper(const DialogRecord& Record, std::string_view Name) {
  return Upper(DialogAttribute(Record, Name));
}

bool IsDialogAttributeYes(const DialogRecord& Record, std::string_view Name) {
  return DialogAttributeUpper(Record, Name) == "YES";
}

std::string DialogElementText(const DialogRecord& Record) {
  if (Record.LanguageGroup.empty() || Record.LanguageKey.empty()) return Record.Text;
  return Language(Record.LanguageGroup, Record.LanguageKey) + Record.Text;
}

// Reading stops at the first character that is no digit of the base, without an error: "12px"
// gives 12, "$FF" 255, "-%101" -5 and an empty value 0.
int32_t ParseDialogNumber(std::string_view Value) {
  size_t at = 0;
  while (at < Value.size() && (Value[at] == ' ' || Value[at] == '\t')) at++;
  bool negative = false;
  if (at < Value.size() && (Value[at] == '-' || Value[at] == '+')) negative = Value[at++] == '-';
  int base = 10;
  if (at < Value.size() && Value[at] == '$') base = 16, at++;
  else if (at < Value.size() && Value[at] == '%') base = 2, at++;
  int64_t number = 0;
  for (; at < Value.size(); at++) {
    // The 99 lies above each base, so any other character ends the number. A hex letter gives 10
    // to 15, which ends a decimal or binary number in the same way.
    int digit = std::isdigit(static_cast<unsigned char>(Value[at])) ? Value[at] - '0'
              : std::isxdigit(static_cast<unsigned char>(Value[at])) ? std::toupper(static_cast<unsigned char>(Value[at])) - 'A' + 10
              : 99;
    if (digit >= base) break;
    // Keeping 32 bits at each step stops the 64-bit value from overflowing on long input and lets
    // "$FFFFFFFF" come out as -1.
    number = (number * base + digit) & 0xFFFFFFFF;
  }
  return int32_t(uint32_t(negative ? -number : number));
}

// Takes no sign and skips no blanks: "TOP:12,LEFT:3" with "LEFT:" gives 3, but "TOP:-3" with
// "TOP:" gives 0.
int32_t GetAttributeNumber(std::string_view Value, std::string_view Prefix) {
  size_t at = Value.find(Prefix);
  if (at == std::string_view::npos) return 0;
  int32_t number = 0;
  for (at += Prefix.size(); at < Value.size() && std::isdigit(static_cast<unsigned char>(Value[at])); at++)
    number = number * 10 + (Value[at] - '0');
  return number;
}

DialogChildLayout ParseLayoutAttributes(const DialogRecord& Record, int32_t DefaultMargin) {
  DialogChildLayout layout;
  layout.MarginTop = layout.MarginBottom = layout.MarginLeft = layout.MarginRight = DefaultMargin;
  std::string margin = DialogAttributeUpper(Record, "MARGIN");
  if (!margin.empty() && margin.find(':') == std::string::npos) {
    layout.MarginTop = layout.MarginBottom = layout.MarginLeft = layout.MarginRight = ParseDialogNumber(margin);
  } else if (!margin.empty()) {
    // Once a side is named, the sides left out get 0 and not DefaultMargin: "LEFT:8" means 8 on
    // the left and nothing elsewhere.
    layout.MarginTop = GetAttributeNumber(margin, "TOP:");
    layout.MarginBottom = GetAttributeNumber(margin, "BOTTOM:");
    layout.MarginLeft = GetAttributeNumber(margin, "LEFT:");
    layout.MarginRight = GetAttributeNumber(margin, "RIGHT:");
    // The pair names override single sides: "TOP:3,VERTICAL:8" gives 8 above and below. The find
    // is needed because GetAttributeNumber also returns 0 for an absent prefix, which would wipe
    // out TOP and BOTTOM.
    if (margin.find("VERTICAL:") != std::string::npos) layout.MarginTop = layout.MarginBottom = GetAttributeNumber(margin, "VERTICAL:");
    if (margin.find("HORIZONTAL:") != std::string::npos) layout.MarginLeft = layout.MarginRight = GetAttributeNumber(margin, "HORIZONTAL:");
  }
  std::string expand = DialogAttributeUpper(Record, "EXPAND");
  // A missing or unknown value expands both ways; "VERTICAL" and "HORIZONTAL" each leave only
  // their own direction expanding.
  layout.ExpandVertical = expand != "HORIZONTAL" && expand != "NO";
  layout.ExpandHorizontal = expand != "VERTICAL" && expand != "NO";
  if (!DialogAttribute(Record, "EXPANDWIDTH").empty()) layout.ExpandWidth = ParseDialogNumber(DialogAttribute(Record, "EXPANDWIDTH"));
  if (!DialogAttribute(Record, "EXPANDHEIGHT").empty()) layout.ExpandHeight = ParseDialogNumber(DialogAttribute(Record, "EXPANDHEIGHT"));
  std::string align = DialogAttributeUpper(Record, "ALIGN");
  // 0 can stand for a direction that was not named, since the DialogAlign values start at 1.
  int32_t vertical = 0, horizontal = 0;
  if (align.find("TOP") != std::string::npos) vertical = AlignStart;
  if (align.find("BOTTOM") != std::string::npos) vertical = AlignEnd;
  if (align.find("LEFT") != std::string::npos) horizontal = AlignStart;
  if (align.find("RIGHT") != std::string::npos) horizontal = AlignEnd;
  // CENTER fills only the directions without a side of their own: "TOP,CENTER" is at the top and
  // centred horizontally, "CENTER" alone is centred both ways.
  int32_t unset = align.find("CENTER") != std::string::npos ? AlignCenter : AlignStart;
  layout.AlignVertical = vertical ? vertical : unset;
  layout.AlignHorizontal = horizontal ? horizontal : unset;
  return layout;
}

DialogExpandMode ParseExpandMode(const std::string& Value, DialogExpand Fallback) {
  if (Value == "YES") return {DialogExpand::Yes, -1};
  if (Value == "NO") return {DialogExpand::No, -1};
  if (Value == "EQUAL") return {DialogExpand::Equal, -1};
  // Definitions count from 1, the code from 0: "ITEM:3" gives index 2. "ITEM:" without a number
  // gives -1, which matches no child.
  if (Value.rfind("ITEM:", 0) == 0) return {DialogExpand::Item, ParseDialogNumber(Value.substr(5)) - 1};
  return {Fallback, -1};
}
