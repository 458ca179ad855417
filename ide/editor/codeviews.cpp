// Code views: read-only editing components outside the source editors (the
// macro error window, the history window, the diff window) that show BASIC text
// with the editors' fonts and colours. They have no scan, markers or indicators.
#include "colortable.h"
#include "editor_private.h"
#include "highlighter.h"
#include "platform/gui/scintilla.h"
#include "preferences.h"

namespace {

int Color(ColorIndex index) { return PreferenceColor(int(index)); }

}  // namespace

int StyledGadget = -1;

void GadgetStylingCallback(char*, size_t length, int style, bool, bool) {
  if (length) pl::sci::SetStyling(StyledGadget, intptr_t(length), style);
}

void SetupCodeView(int gadget, bool showLineNumbers) {
  pl::sci::ClearCmdKey(gadget, SCK_TAB);
  pl::sci::ClearCmdKey(gadget, SCK_RETURN);
  SetEditorWordChars(gadget);
  pl::sci::SetMarginWidth(gadget, 1, 0);
  if (showLineNumbers) {
    pl::sci::SetMarginType(gadget, 0, SC_MARGIN_NUMBER);
    pl::sci::SetMarginWidth(gadget, 0, 16);
  } else {
    pl::sci::SetMarginWidth(gadget, 0, 0);
  }
  pl::sci::SetReadOnly(gadget, true);
  ApplyStylesToCodeView(gadget);
}

void ApplyStylesToCodeView(int gadget) {
  SetTextStyles(gadget);
  if (pl::sci::GetMarginWidth(gadget, 0) >= 1) {
    pl::sci::StyleSetBack(gadget, StyleLineNumber, Color(ColorIndex::LineNumberBackColor));
    pl::sci::StyleSetFore(gadget, StyleLineNumber, Color(ColorIndex::LineNumberColor));
  }
  pl::sci::SetSelectionBack(gadget, Color(ColorIndex::SelectionColor));
  pl::sci::SetSelectionFore(gadget, Color(ColorIndex::SelectionFrontColor));
  pl::sci::SetCaretLineBack(gadget, Color(ColorIndex::CurrentLineColor), IsColorInUse(int(ColorIndex::CurrentLineColor)));
  pl::sci::SetCaretFore(gadget, Color(ColorIndex::CursorColor));
  pl::sci::SetTabWidth(gadget, std::max(Prefs.Global.TabLength, 1));
  pl::sci::SetUseTabs(gadget, Prefs.Global.RealTab != 0);
  HighlightCodeView(gadget);
}

void HighlightCodeView(int gadget) {
  std::string text = pl::sci::GetText(gadget);
  int previous = StyledGadget;
  StyledGadget = gadget;
  pl::sci::StartStyling(gadget, 0);
  HighlightSettings settings;
  settings.CaseCorrection = false;  // a code view shows its text as it is
  settings.KeywordBolding = Prefs.Global.EnableKeywordBolding != 0;
  HighlightBuffer(text.data(), text.size(), 0, GadgetStylingCallback, settings, false);
  StyledGadget = previous;
  if (pl::sci::GetMarginWidth(gadget, 0) >= 1) {
    intptr_t lines = std::max<intptr_t>(pl::sci::GetLineCount(gadget), 10);
    std::string digits = "_" + std::string(std::to_string(lines).size(), '9');
    pl::sci::SetMarginWidth(gadget, 0, int(pl::sci::TextWidth(gadget, StyleLineNumber, digits)));
  }
}

void SetCodeViewText(int gadget, const std::string& text, bool isUtf8) {
  pl::sci::SetReadOnly(gadget, false);
  pl::sci::SetCodePage(gadget, isUtf8 ? SC_CP_UTF8 : 0);
  pl::sci::SetText(gadget, text);
  pl::sci::SetReadOnly(gadget, true);
  HighlightCodeView(gadget);
}
