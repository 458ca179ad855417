// Editor styles: fonts, the colours of the current scheme for every text style,
// the margins, markers, indicators, caret and selection, tabs and white space.
// Re-applied from the preferences each time; nothing is stored per editor.
#include <algorithm>
#include <map>
#include <tuple>

#include "colortable.h"
#include "editor_private.h"
#include "platform/gui/scintilla.h"
#include "preferences.h"
#include "sources/sources.h"

namespace {

// HighlightStyle to its colour entry, styles 3 to 16 (1 and 2 are set first).
constexpr struct {
  int Style;
  ColorIndex Color;
} StyleColors[] = {
    {StyleComment, ColorIndex::CommentColor},       {StyleConstant, ColorIndex::ConstantColor},
    {StyleString, ColorIndex::StringColor},         {StyleFunction, ColorIndex::TorvKeywordColor},
    {StyleInlineCode, ColorIndex::ASMKeywordColor}, {StyleOperator, ColorIndex::OperatorColor},
    {StyleStructure, ColorIndex::StructureColor},   {StyleNumber, ColorIndex::NumberColor},
    {StylePointer, ColorIndex::PointerColor},       {StyleSeparator, ColorIndex::SeparatorColor},
    {StyleLabel, ColorIndex::LabelColor},           {StyleCustomKeyword, ColorIndex::CustomKeywordColor},
    {StyleModule, ColorIndex::ModuleColor},         {StyleBadEscape, ColorIndex::BadBraceColor},
};

// The effective colour of an entry, already in the byte order Scintilla takes, so the result can
// go straight to its setters.
int Color(ColorIndex index) { return PreferenceColor(int(index)); }
bool InUse(ColorIndex index) { return IsColorInUse(int(index)); }

}  // namespace

// The editor font on every style, then the colours of the text styles.
void SetTextStyles(int gadget) {
  const EditorSettings& settings = Prefs.Editor;
  // Bit 0 of the font style is bold and bit 1 italic, so a value of 3 gives both.
  bool bold = settings.EditorFontStyle & 1, italic = settings.EditorFontStyle & 2;
  pl::sci::StyleSetFont(gadget, StyleDefault, settings.EditorFontName, settings.EditorFontSize);
  pl::sci::StyleSetBold(gadget, StyleDefault, bold);
  pl::sci::StyleSetItalic(gadget, StyleDefault, italic);
  pl::sci::StyleSetBack(gadget, StyleDefault, Color(ColorIndex::BackgroundColor));
  // Copies the default style to all the others. The font, bold, italic and background above must
  // be complete by now, and whatever belongs to a single style must come after, or it would be
  // wiped here.
  pl::sci::StyleClearAll(gadget);
  pl::sci::StyleSetFore(gadget, StyleText, Color(ColorIndex::NormalTextColor));
  pl::sci::StyleSetFore(gadget, StyleKeyword, Color(ColorIndex::BasicKeywordColor));
  // There is no branch to take the bold off again: when the option is off, StyleClearAll has
  // already given both styles the weight of the editor font.
  if (Prefs.Global.EnableKeywordBolding) {
    for (int style : {int(StyleKeyword), int(StyleCustomKeyword)}) {
      pl::sci::StyleSetFont(gadget, style, settings.EditorFontName, settings.EditorFontSize);
      pl::sci::StyleSetBold(gadget, style, true);
      if (italic) pl::sci::StyleSetItalic(gadget, style, true);
    }
  }
  // Only foregrounds are set, so these styles keep the background they got from the default style
  // until ApplyEditorBackground replaces it.
  for (const auto& row : StyleColors) pl::sci::StyleSetFore(gadget, row.Style, Color(row.Color));
}

namespace {

void SetMarginAndCaretColors(int gadget) {
  for (int style : {int(StyleBraceLight), int(StyleBraceBad)}) {
    // A highlighted bracket gets the current-line colour behind it even when its partner stands on
    // another line.
    pl::sci::StyleSetBack(gadget, style, Color(ColorIndex::CurrentLineColor));
    pl::sci::StyleSetBold(gadget, style, true);
  }
  pl::sci::StyleSetFore(gadget, StyleBraceLight, Color(ColorIndex::GoodBraceColor));
  pl::sci::StyleSetFore(gadget, StyleBraceBad, Color(ColorIndex::BadBraceColor));
  // The last argument switches the highlight off when its colour is disabled or equals the
  // background.
  pl::sci::SetCaretLineBack(gadget, Color(ColorIndex::CurrentLineColor), InUse(ColorIndex::CurrentLineColor));
  pl::sci::SetCaretFore(gadget, Color(ColorIndex::CursorColor));
  pl::sci::StyleSetFore(gadget, StyleIndentGuide, Color(ColorIndex::IndentColor));
  pl::sci::SetWhitespaceFore(gadget, Color(ColorIndex::IndentColor));
  pl::sci::SetSelectionBack(gadget, Color(ColorIndex::SelectionColor));
  pl::sci::SetSelectionFore(gadget, Color(ColorIndex::SelectionFrontColor));
  // The selection of an editor without the focus keeps its background: with a
  // transparent one its text colour would stand on the plain background, often
  // white on white.
  pl::sci::SetElementColour(gadget, pl::sci::ElementSelectionInactiveBack, Color(ColorIndex::SelectionColor), 0xFF);
  pl::sci::SetElementColour(gadget, pl::sci::ElementSelectionInactiveText, Color(ColorIndex::SelectionFrontColor), 0xFF);
  pl::sci::IndicatorSetFore(gadget, IndicatorMatch, Color(ColorIndex::GoodBraceColor));
  pl::sci::IndicatorSetFore(gadget, IndicatorMismatch, Color(ColorIndex::BadBraceColor));
  pl::sci::IndicatorSetFore(gadget, IndicatorOccurrence, Color(ColorIndex::SelectionRepeatColor));
  pl::sci::StyleSetBack(gadget, StyleLineNumber, Color(ColorIndex::LineNumberBackColor));
  pl::sci::StyleSetFore(gadget, StyleLineNumber, Color(ColorIndex::LineNumberColor));
  pl::sci::SetFoldMarginColours(gadget, Color(ColorIndex::LineNumberBackColor));
}

void SetMarkerColors(int gadget) {
  // Black is the foreground of the symbols only; the line markers of the table below are drawn as
  // plain backgrounds and need none.
  for (int marker : {int(MarkerUser), int(MarkerDebuggerSymbol), int(MarkerWarningSymbol), int(MarkerErrorSymbol),
                     int(MarkerBreakpointSymbol)})
    pl::sci::MarkerSetFore(gadget, marker, 0);
  constexpr struct {
    int Marker;
    ColorIndex Color;
  } Backs[] = {
      {MarkerUser, ColorIndex::MarkerColor},
      {MarkerDebuggerLine, ColorIndex::Debugger_LineColor},
      {MarkerDebuggerSymbol, ColorIndex::Debugger_LineSymbolColor},
      {MarkerWarningLine, ColorIndex::Debugger_WarningColor},
      {MarkerWarningSymbol, ColorIndex::Debugger_WarningSymbolColor},
      {MarkerErrorLine, ColorIndex::Debugger_ErrorColor},
      {MarkerErrorSymbol, ColorIndex::Debugger_ErrorSymbolColor},
      {MarkerBreakpoint, ColorIndex::Debugger_BreakPointColor},
      {MarkerBreakpointSymbol, ColorIndex::Debugger_BreakpoinSymbolColor},
      {MarkerProcedure, ColorIndex::ProcedureBackColor},
  };
  for (const auto& row : Backs) pl::sci::MarkerSetBack(gadget, row.Marker, Color(row.Color));
  for (int marker : {SC_MARKNUM_FOLDEROPEN, SC_MARKNUM_FOLDER, SC_MARKNUM_FOLDEREND, SC_MARKNUM_FOLDEROPENMID,
                     SC_MARKNUM_FOLDERSUB, SC_MARKNUM_FOLDERTAIL, SC_MARKNUM_FOLDERMIDTAIL}) {
    // The colours of the line-number margin are swapped for the fold symbols: its background is
    // their foreground, and the colour of its digits their background.
    pl::sci::MarkerSetFore(gadget, marker, Color(ColorIndex::LineNumberBackColor));
    pl::sci::MarkerSetBack(gadget, marker, Color(ColorIndex::LineNumberColor));
  }
  // Line backgrounds whose colour is off or equal to the background are not drawn.
  auto backgroundIf = [](bool inUse) { return inUse ? SC_MARK_BACKGROUND : SC_MARK_EMPTY; };
  // Provisional for this marker: ApplyEditorBackground runs later and may define it again,
  // depending on whether the editor is read-only or holds code.
  pl::sci::MarkerDefine(gadget, MarkerProcedure, backgroundIf(InUse(ColorIndex::ProcedureBackColor)));
  pl::sci::MarkerDefine(gadget, MarkerDebuggerLine, backgroundIf(InUse(ColorIndex::Debugger_LineColor)));
  pl::sci::MarkerDefine(gadget, MarkerWarningLine, backgroundIf(InUse(ColorIndex::Debugger_WarningColor)));
  pl::sci::MarkerDefine(gadget, MarkerErrorLine, backgroundIf(InUse(ColorIndex::Debugger_ErrorColor)));
  pl::sci::MarkerDefine(gadget, MarkerBreakpoint, backgroundIf(InUse(ColorIndex::Debugger_BreakPointColor)));
}

void SetIssueStyles(int gadget) {
  const auto& settings = Prefs.Issues.IssueList;
  // Issues and settings are paired by index, which relies on ApplyScannerPreferences filling
  // IssueList from the same settings in the same order. If the lists differ in length, the surplus
  // entries are left out.
  for (size_t i = 0; i < IssueList.size() && i < settings.size(); i++) {
    const Issue& issue = IssueList[i];
    // The setting holds the colour in the byte order of the preferences, so it is converted here
    // as the table colours are in PreferenceColor.
    int issueColor = PreferenceColorValue(settings[i].Color);
    // A style or marker of -1 means the issue has none. With a style, its text keeps the comment
    // colour and only the background stands out; with a marker, the whole line gets the
    // background.
    if (issue.Style != -1) {
      pl::sci::StyleSetFore(gadget, issue.Style, Color(ColorIndex::CommentColor));
      pl::sci::StyleSetBack(gadget, issue.Style, issueColor);
    }
    if (issue.Marker != -1) {
      pl::sci::MarkerDefine(gadget, issue.Marker, SC_MARK_BACKGROUND);
      pl::sci::MarkerSetBack(gadget, issue.Marker, issueColor);
    }
  }
}

void SetViewOptions(EditorRecord& editor) {
  int gadget = editor.Gadget;
  // An empty mark draws nothing, so lines can carry this marker without looking different.
  pl::sci::MarkerDefine(gadget, MarkerInlineCode, SC_MARK_EMPTY);
  // Zero equals no real digit count, which is at least 2, so the call below can't return early and
  // measures the margin anew.
  editor.LineNumberDigits = 0;  // the styles may have another font now
  if (Prefs.Global.EnableLineNumbers) UpdateLineNumberWidth(editor);
  else pl::sci::SetMarginWidth(gadget, 0, 0);
  pl::sci::SetMarginWidth(gadget, 1, 15);
  if (!Prefs.Folding.EnableFolding) ClearFoldingAndMarkers(editor);
  // A stored length of 0 or less becomes 1.
  pl::sci::SetTabWidth(gadget, std::max(Prefs.Global.TabLength, 1));
  pl::sci::SetUseTabs(gadget, Prefs.Global.RealTab != 0);
  pl::sci::SetViewWhitespace(gadget, Prefs.Global.ShowWhiteSpace ? SCWS_VISIBLEALWAYS : SCWS_INVISIBLE);
  // With SC_IV_LOOKBOTH the guides also run through empty lines, following the indentation of the
  // non-empty lines around them.
  pl::sci::SetIndentationGuides(gadget, Prefs.Global.ShowIndentGuides ? SC_IV_LOOKBOTH : SC_IV_NONE);
}

}  // namespace

// Swaps the lowest and the third byte, red and blue, and drops the top byte: 0x112233 becomes
// 0x332211. A second call restores the 24-bit value, so a colour must be converted exactly once on
// its way to Scintilla.
int PreferenceColorValue(int32_t color) {
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

int PreferenceColor(int colorIndex) { return PreferenceColorValue(ColorTable[size_t(colorIndex)].Effective); }

// Compares the values as stored, both unconverted. An enabled colour equal to the background
// counts as not in use, since drawing it would show nothing.
bool IsColorInUse(int colorIndex) {
  const ColorEntry& entry = ColorTable[size_t(colorIndex)];
  return entry.Enabled && entry.Effective != ColorOf(ColorIndex::BackgroundColor).Effective;
}

// The order matters. SetTextStyles comes first because it resets every style; SetViewOptions
// measures the line numbers, so it needs the final fonts; ApplyEditorBackground comes last because
// it overrides the text backgrounds and the procedure marker set before it.
void ApplyEditorStyles(EditorRecord& editor) {
  int gadget = editor.Gadget;
  SetTextStyles(gadget);
  SetMarginAndCaretColors(gadget);
  SetMarkerColors(gadget);
  SetIssueStyles(gadget);
  SetViewOptions(editor);
  ApplyEditorBackground(editor);
}

// Read-only editors, plain-text sources and code each have their own background.
void ApplyEditorBackground(EditorRecord& editor) {
  int gadget = editor.Gadget;
  int background;
  if (pl::sci::GetReadOnly(gadget)) {
    background = Color(ColorIndex::DisabledBackColor);
    // Procedure lines would otherwise stand out in the colour meant for editable code. If the
    // disabled background equals the normal one, the marker stays as SetMarkerColors defined it.
    if (background != Color(ColorIndex::BackgroundColor)) pl::sci::MarkerDefine(gadget, MarkerProcedure, SC_MARK_EMPTY);
  } else if (editor.Source.IsCode) {
    background = Color(ColorIndex::BackgroundColor);
    const ColorEntry& procedure = ColorOf(ColorIndex::ProcedureBackColor);
    if (procedure.Enabled || procedure.Effective != ColorOf(ColorIndex::BackgroundColor).Effective)
      pl::sci::MarkerDefine(gadget, MarkerProcedure, SC_MARK_BACKGROUND);
  } else {
    background = Color(ColorIndex::PlainBackground);
  }
  // The default style fills the area the text doesn't cover. Changing it no longer reaches the
  // other styles without StyleClearAll, so the loop sets each text style itself. It relies on
  // these being numbered without a gap from StyleText to StyleBadEscape.
  pl::sci::StyleSetBack(gadget, StyleDefault, background);
  for (int style = StyleText; style <= StyleBadEscape; style++) pl::sci::StyleSetBack(gadget, style, background);
}

namespace {

// What the line numbers' width depends on: their style's font and the editor's zoom.
using LineNumberLook = std::tuple<std::string, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t>;

LineNumberLook LineNumberLookOf(int gadget) {
  // The first call has no buffer and returns the length of the name without its closing null; the
  // second fills the string, and the null it writes lands on the string's own terminator.
  std::string font(size_t(pl::sci::Send(gadget, SCI_STYLEGETFONT, StyleLineNumber)), '\0');
  pl::sci::Send(gadget, SCI_STYLEGETFONT, StyleLineNumber, intptr_t(font.data()));
  return {font,
          pl::sci::Send(gadget, SCI_STYLEGETSIZEFRACTIONAL, StyleLineNumber),
          pl::sci::Send(gadget, SCI_STYLEGETWEIGHT, StyleLineNumber),
          pl::sci::Send(gadget, SCI_STYLEGETITALIC, StyleLineNumber),
          pl::sci::Send(gadget, SCI_STYLEGETCHARACTERSET, StyleLineNumber),
          pl::sci::Send(gadget, SCI_GETFONTQUALITY),
          pl::sci::Send(gadget, SCI_GETZOOM)};
}

// A measure makes the component lay out its styles, which a new editor does again
// once its margin is set: the widths are kept for the editors that look the same.
int LineNumberMarginWidth(int gadget, int digits) {
  // Shared by all editors and kept while the program runs. Anything that changes the width of the
  // digits must be part of LineNumberLook, or an editor would get the width measured for another
  // look.
  static std::map<std::pair<LineNumberLook, int>, int> widths;
  // One look-up both finds and inserts: a new key gets a 0 that the measured width replaces below.
  auto [entry, isNew] = widths.try_emplace({LineNumberLookOf(gadget), digits}, 0);
  if (!isNew) return entry->second;
  // For 3 digits this makes "9999", then "_999": the underscore stands for the space beside the
  // number.
  std::string text(size_t(digits) + 1, '9');
  text[0] = '_';
  return entry->second = int(pl::sci::TextWidth(gadget, StyleLineNumber, text));
}

}  // namespace

// As wide as "_" and one "9" per digit of the line count (at least two), set
// again only when the count has another number of digits.
void UpdateLineNumberWidth(EditorRecord& editor) {
  if (!Prefs.Global.EnableLineNumbers) return;
  intptr_t lines = std::max<intptr_t>(pl::sci::GetLineCount(editor.Gadget), 10);
  int digits = int(std::to_string(lines).size());
  // Going from 99 to 100 lines passes this check, from 100 to 101 doesn't. A new font or zoom
  // alone doesn't pass either: LineNumberDigits must be set to 0 first, as SetViewOptions does.
  if (digits == editor.LineNumberDigits) return;
  editor.LineNumberDigits = digits;
  pl::sci::SetMarginWidth(editor.Gadget, 0, LineNumberMarginWidth(editor.Gadget, digits));
}
