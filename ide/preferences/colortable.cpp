// The editor colour table, its fallback rules and the text form of a colour.
#include "colortable.h"

#include "platform/system/numbertext.h"

// Holds the editor's colours, works out which colour is in force for each entry, and converts
// colours to and from text. ComputeEffectiveColors derives Effective from Color and Enabled by
// walking a fallback table, and must run again after either changes, since nothing updates
// Effective on its own. The names in ColorKeyNames are the keys under which both the preferences
// and the scheme files store these colours.
std::array<ColorEntry, ColorCount> ColorTable;
int32_t ToolsPanelFrontColor = 0;
int32_t ToolsPanelBackColor = 0xFFFFFF;
int32_t UseProcedureBackColor = 0;

// The spelling is part of the file format: renaming an entry, even
// "Debugger_BreakpoinSymbolColor", would make stored values go unread. A missing name would be a
// null pointer at the end of the array.
const std::array<const char*, SchemeColorCount> ColorKeyNames = {
  "ASMKeywordColor", "BackgroundColor", "BasicKeywordColor", "CommentColor", "ConstantColor",
  "LabelColor", "NormalTextColor", "NumberColor", "OperatorColor", "PointerColor",
  "TorvKeywordColor", "SeparatorColor", "StringColor", "StructureColor", "LineNumberColor",
  "LineNumberBackColor", "MarkerColor", "CurrentLineColor", "SelectionColor", "SelectionFrontColor",
  "CursorColor", "Debugger_LineColor", "Debugger_LineSymbolColor", "Debugger_ErrorColor",
  "Debugger_ErrorSymbolColor", "Debugger_BreakPointColor", "Debugger_BreakpoinSymbolColor",
  "DisabledBackColor", "GoodBraceColor", "BadBraceColor", "ProcedureBackColor", "CustomKeywordColor",
  "Debugger_WarningColor", "Debugger_WarningSymbolColor", "IndentColor", "ModuleColor",
  "SelectionRepeatColor", "PlainBackground", "ToolsPanel_FrontColor", "ToolsPanel_BackColor",
};

namespace {

using C = ColorIndex;

// A disabled entry takes the effective colour of its base. The rows are in an
// order where every base is resolved before the entries that use it.
struct Fallback {
  ColorIndex entry, base;
};
// With MarkerColor and LineNumberColor both disabled, the line number first takes the normal text
// and the marker then takes that result; swapped rows would hand on the line number's own colour.
// Entries without a row, such as BackgroundColor or CursorColor, keep their colour even when
// disabled.
constexpr Fallback Fallbacks[] = {
  {C::CurrentLineColor, C::BackgroundColor}, {C::LineNumberBackColor, C::BackgroundColor},
  {C::LineNumberColor, C::NormalTextColor}, {C::MarkerColor, C::LineNumberColor},
  {C::ASMKeywordColor, C::NormalTextColor}, {C::BasicKeywordColor, C::NormalTextColor},
  {C::CustomKeywordColor, C::BasicKeywordColor}, {C::CommentColor, C::NormalTextColor},
  {C::ConstantColor, C::NormalTextColor}, {C::LabelColor, C::NormalTextColor},
  {C::NumberColor, C::NormalTextColor}, {C::OperatorColor, C::NormalTextColor},
  {C::PointerColor, C::NormalTextColor}, {C::TorvKeywordColor, C::NormalTextColor},
  {C::SeparatorColor, C::NormalTextColor}, {C::StringColor, C::NormalTextColor},
  {C::StructureColor, C::NormalTextColor}, {C::ModuleColor, C::NormalTextColor},
  {C::Debugger_LineSymbolColor, C::LineNumberColor}, {C::Debugger_ErrorSymbolColor, C::LineNumberColor},
  {C::Debugger_WarningSymbolColor, C::LineNumberColor}, {C::Debugger_BreakpoinSymbolColor, C::LineNumberColor},
  {C::Debugger_LineColor, C::BackgroundColor}, {C::Debugger_ErrorColor, C::BackgroundColor},
  {C::Debugger_WarningColor, C::BackgroundColor}, {C::Debugger_BreakPointColor, C::BackgroundColor},
  {C::GoodBraceColor, C::SeparatorColor}, {C::BadBraceColor, C::SeparatorColor},
  {C::DisabledBackColor, C::BackgroundColor}, {C::IndentColor, C::CommentColor},
  {C::SelectionRepeatColor, C::SelectionColor},
};

}  // namespace

void ComputeEffectiveColors() {
  // Starting from the configured colours makes the result independent of an earlier call.
  for (ColorEntry& entry : ColorTable) entry.Effective = entry.Color;
  for (const Fallback& rule : Fallbacks)
    if (!ColorOf(rule.entry).Enabled) ColorOf(rule.entry).Effective = ColorOf(rule.base).Effective;
  ColorEntry& procedure = ColorOf(C::ProcedureBackColor);
  int32_t background = ColorOf(C::BackgroundColor).Effective;
  if (procedure.Enabled) {
    // An enabled colour equal to the background counts as no separate background, so the flag is 0
    // then too.
    UseProcedureBackColor = procedure.Effective != background;
  } else {
    procedure.Effective = background;
    UseProcedureBackColor = 0;
  }
}

// Traced with "rgb(1, 2, 3)": blanks go and letters are raised, the markers are cut out, "1,2,3"
// remains, and the result is 0x030201.
int32_t ParseColorValue(std::string_view Text) {
  std::string compact;
  for (char c : Text)
    if (c != ' ' && c != '\t') compact += char(c >= 'a' && c <= 'z' ? c - 32 : c);
  for (std::string_view marker : {std::string_view("RGB("), std::string_view(")")})
    for (size_t at; (at = compact.find(marker)) != std::string::npos;) compact.erase(at, marker.size());
  int64_t parts[3] = {0, 0, 0};
  size_t start = 0;
  for (int i = 0; i < 3 && start <= compact.size(); i++) {
    size_t comma = compact.find(',', start);
    // Without a further comma the length is huge, and substr cuts it to the end of the text.
    parts[i] = pl::ReadNumberText(std::string_view(compact).substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Components are not clamped: one above 255 spills into the next.
  return int32_t(uint32_t(parts[0]) | uint32_t(parts[1]) << 8 | uint32_t(parts[2]) << 16);
}

// Bits above the lowest 24 are ignored: 0x030201 gives "RGB(1, 2, 3)", and -1 reads as white.
std::string ColorToRGBText(int32_t Color) {
  return "RGB(" + std::to_string(Color & 0xFF) + ", " + std::to_string(Color >> 8 & 0xFF) + ", " +
         std::to_string(Color >> 16 & 0xFF) + ")";
}
