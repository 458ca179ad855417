// The editor colour table: 38 named colours of the editor, its margins and the
// debugger's line marks, each with an on/off flag and a fallback. Owned by the
// preferences for the whole run; consumers read the Effective colours.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Colour values are r + g*256 + b*65536. ORDER COLORS: keep ColorKeyNames in step.
enum class ColorIndex {
  ASMKeywordColor, BackgroundColor, BasicKeywordColor, CommentColor, ConstantColor,
  LabelColor, NormalTextColor, NumberColor, OperatorColor, PointerColor,
  TorvKeywordColor, SeparatorColor, StringColor, StructureColor, LineNumberColor,
  LineNumberBackColor, MarkerColor, CurrentLineColor, SelectionColor, SelectionFrontColor,
  CursorColor, Debugger_LineColor, Debugger_LineSymbolColor, Debugger_ErrorColor,
  Debugger_ErrorSymbolColor, Debugger_BreakPointColor, Debugger_BreakpoinSymbolColor,
  DisabledBackColor, GoodBraceColor, BadBraceColor, ProcedureBackColor, CustomKeywordColor,
  Debugger_WarningColor, Debugger_WarningSymbolColor, IndentColor, ModuleColor,
  SelectionRepeatColor, PlainBackground, Count
};
constexpr int ColorCount = int(ColorIndex::Count);
// Colour schemes and exports carry the two tools-panel colours as 38 and 39.
constexpr int SchemeColorCount = ColorCount + 2;

struct ColorEntry {
  int32_t Enabled = 1;     // 0: the entry falls back to its base colour
  int32_t Color = 0;       // the configured colour
  int32_t PrefsColor = 0;  // working copy of the preferences window
  int32_t Effective = 0;   // the colour in force, from ComputeEffectiveColors
};

extern std::array<ColorEntry, ColorCount> ColorTable;
extern const std::array<const char*, SchemeColorCount> ColorKeyNames;
extern int32_t ToolsPanelFrontColor;
extern int32_t ToolsPanelBackColor;
extern int32_t UseProcedureBackColor;  // procedure lines get their own background

inline ColorEntry& ColorOf(ColorIndex index) { return ColorTable[size_t(index)]; }

void ComputeEffectiveColors();
// "RGB(r, g, b)" in any letter case and spacing; missing parts read as 0.
int32_t ParseColorValue(std::string_view Text);
std::string ColorToRGBText(int32_t Color);
// A stored colour as 0xRRGGBB, the order of the drawing layer and the colour
// requester; the same swap turns a requester's 0xRRGGBB back into a stored colour.
constexpr uint32_t ColorToDisplay(int32_t Color) {
  return uint32_t(Color & 0xFF) << 16 | uint32_t(Color & 0xFF00) | uint32_t(Color >> 16 & 0xFF);
}
