// The Scintilla editor gadget and the typed functions every Scintilla message
// goes through: no other file sends one. Send is there for messages without a
// typed function yet; add the typed function here when a message is used twice.
// In debug builds each call checks Scintilla's status and logs the caller's
// file and line when it reports an error.
#pragma once

#include <Scintilla.h>

#include <cstdint>
#include <functional>
#include <source_location>
#include <string>

namespace pl {

// Called synchronously for every notification Scintilla sends.
using ScintillaCallback = std::function<void(int gadget, const SCNotification& notification)>;
int ScintillaGadget(int number, int x, int y, int w, int h, ScintillaCallback callback = nullptr);
// Called on a mouse button press in the component with the button (1 left, 3 right)
// and the point in the component's coordinates, before the component sees it;
// returning true keeps the press from the component. nullptr removes it.
using ScintillaPressHandler = std::function<bool(int gadget, int button, int x, int y)>;
void SetScintillaPressHandler(int gadget, ScintillaPressHandler handler);

}  // namespace pl

namespace pl::sci {

intptr_t Send(int gadget, unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0,
              std::source_location caller = std::source_location::current());

// Text.
void SetText(int gadget, const std::string& text);
std::string GetText(int gadget);
intptr_t GetLength(int gadget);
std::string GetTextRange(int gadget, intptr_t start, intptr_t end);
void AppendText(int gadget, const std::string& text);
void InsertText(int gadget, intptr_t position, const std::string& text);
void DeleteRange(int gadget, intptr_t start, intptr_t length);
void ClearAll(int gadget);
int GetCharAt(int gadget, intptr_t position);
void SetCodePageUtf8(int gadget);

// Lines and positions.
intptr_t GetLineCount(int gadget);
intptr_t LineFromPosition(int gadget, intptr_t position);
intptr_t PositionFromLine(int gadget, intptr_t line);
intptr_t GetLineEndPosition(int gadget, intptr_t line);
std::string GetLine(int gadget, intptr_t line);     // with its line end
intptr_t GetColumn(int gadget, intptr_t position);
intptr_t GetCurrentPos(int gadget);
void SetCurrentPos(int gadget, intptr_t position);
void GotoPos(int gadget, intptr_t position);
void GotoLine(int gadget, intptr_t line);
intptr_t GetFirstVisibleLine(int gadget);
void SetFirstVisibleLine(int gadget, intptr_t line);
intptr_t LinesOnScreen(int gadget);
void EnsureVisible(int gadget, intptr_t line);
void ScrollCaret(int gadget);

// Selection and clipboard.
void SetSelection(int gadget, intptr_t anchor, intptr_t caret);
intptr_t GetSelectionStart(int gadget);
intptr_t GetSelectionEnd(int gadget);
std::string GetSelectedText(int gadget);
void ReplaceSelection(int gadget, const std::string& text);
void SelectAll(int gadget);
void Cut(int gadget);
void Copy(int gadget);
void Paste(int gadget);

// Undo and the save point.
void Undo(int gadget);
void Redo(int gadget);
bool CanUndo(int gadget);
bool CanRedo(int gadget);
void EmptyUndoBuffer(int gadget);
void BeginUndoAction(int gadget);
void EndUndoAction(int gadget);
bool IsModified(int gadget);
void SetSavePoint(int gadget);
void SetReadOnly(int gadget, bool readOnly);
bool GetReadOnly(int gadget);

// Search in the target range.
void SetTargetRange(int gadget, intptr_t start, intptr_t end);
void SetSearchFlags(int gadget, int flags);
intptr_t SearchInTarget(int gadget, const std::string& text);   // -1 when not found
intptr_t GetTargetStart(int gadget);
intptr_t GetTargetEnd(int gadget);
void ReplaceTarget(int gadget, const std::string& text);

// Styles: colours are 0xRRGGBB.
void StyleSetFont(int gadget, int style, const std::string& name, int size);
void StyleSetFore(int gadget, int style, int color);
int StyleGetFore(int gadget, int style);
int StyleGetSize(int gadget, int style);  // points
void StyleSetBack(int gadget, int style, int color);
void StyleSetBold(int gadget, int style, bool bold);
void StyleSetItalic(int gadget, int style, bool italic);
void StyleClearAll(int gadget);
void StartStyling(int gadget, intptr_t position);
void SetStyling(int gadget, intptr_t length, int style);
int GetStyleAt(int gadget, intptr_t position);
void SetCaretFore(int gadget, int color);
void SetSelectionBack(int gadget, int color);
void SetCaretLineBack(int gadget, int color, bool visible);

// Indentation, tabs, line ends, wrapping, zoom.
void SetTabWidth(int gadget, int width);
void SetUseTabs(int gadget, bool useTabs);
void SetIndent(int gadget, int width);
intptr_t GetLineIndentation(int gadget, intptr_t line);
void SetLineIndentation(int gadget, intptr_t line, intptr_t indentation);
void SetEolMode(int gadget, int mode);       // SC_EOL_CRLF, SC_EOL_CR, SC_EOL_LF
int GetEolMode(int gadget);
void ConvertEols(int gadget, int mode);
void SetWrapMode(int gadget, int mode);
void SetZoom(int gadget, int zoom);
int GetZoom(int gadget);

// Margins, markers and folding.
void SetMarginType(int gadget, int margin, int type);
void SetMarginWidth(int gadget, int margin, int width);
void SetMarginMask(int gadget, int margin, int mask);
void SetMarginSensitive(int gadget, int margin, bool sensitive);
intptr_t TextWidth(int gadget, int style, const std::string& text);
void MarkerDefine(int gadget, int marker, int symbol);
void MarkerSetFore(int gadget, int marker, int color);
void MarkerSetBack(int gadget, int marker, int color);
int MarkerAdd(int gadget, intptr_t line, int marker);
void MarkerDelete(int gadget, intptr_t line, int marker);
void MarkerDeleteAll(int gadget, int marker);
int MarkerGet(int gadget, intptr_t line);
intptr_t MarkerNext(int gadget, intptr_t fromLine, int mask);
void SetFoldLevel(int gadget, intptr_t line, int level);
int GetFoldLevel(int gadget, intptr_t line);
void ToggleFold(int gadget, intptr_t line);
bool GetFoldExpanded(int gadget, intptr_t line);

// Indicators, auto-complete and call tips.
void IndicatorSetStyle(int gadget, int indicator, int style);
void IndicatorSetFore(int gadget, int indicator, int color);
void SetIndicatorCurrent(int gadget, int indicator);
void IndicatorFillRange(int gadget, intptr_t start, intptr_t length);
void IndicatorClearRange(int gadget, intptr_t start, intptr_t length);
void AutoCompleteShow(int gadget, intptr_t typedLength, const std::string& words);
void AutoCompleteCancel(int gadget);
bool AutoCompleteActive(int gadget);
void CallTipShow(int gadget, intptr_t position, const std::string& text);
void CallTipCancel(int gadget);
void UsePopup(int gadget, bool usePopup);

// Keys, commands and behaviour.
void ClearCmdKey(int gadget, int keyDefinition);    // key + (SCMOD_ modifiers << 16)
void AssignCmdKey(int gadget, int keyDefinition, int command);
void NewLine(int gadget);
void Tab(int gadget);
void BackTab(int gadget);
void SetTabIndents(int gadget, bool tabIndents);
void SetWordChars(int gadget, const std::string& characters);
void SetMouseDwellTime(int gadget, int milliseconds);
void SetScrollWidth(int gadget, int width);
void SetScrollWidthTracking(int gadget, bool tracking);
void SetModEventMask(int gadget, int mask);
void SetUndoCollection(int gadget, bool collect);
void SetCodePage(int gadget, int codePage);         // 0 or SC_CP_UTF8
intptr_t CountCharacters(int gadget, intptr_t start, intptr_t end);
intptr_t GetAnchor(int gadget);
void SetAnchor(int gadget, intptr_t position);
void ChooseCaretX(int gadget);
void LineScroll(int gadget, intptr_t columns, intptr_t lines);
intptr_t GetEndStyled(int gadget);

// More colours, views and folding.
void SetSelectionFore(int gadget, int color);
// Element colours of Scintilla 5 (the SC_ELEMENT_ numbers below), with alpha 0-255.
constexpr int ElementSelectionInactiveText = 16;
constexpr int ElementSelectionInactiveBack = 17;
void SetElementColour(int gadget, int element, int color, int alpha);
void SetWhitespaceFore(int gadget, int color);
void SetViewWhitespace(int gadget, int mode);
void SetIndentationGuides(int gadget, int mode);
void SetFoldMarginColours(int gadget, int color);  // the fold margin and its highlight
void SetFoldFlags(int gadget, int flags);
int GetMarginWidth(int gadget, int margin);
void ShowLines(int gadget, intptr_t first, intptr_t last);
bool GetLineVisible(int gadget, intptr_t line);
bool GetAllLinesVisible(int gadget);
intptr_t GetFoldParent(int gadget, intptr_t line);
void IndicatorSetAlpha(int gadget, int indicator, int alpha);
void IndicatorSetOutlineAlpha(int gadget, int indicator, int alpha);
void IndicatorSetUnder(int gadget, int indicator, bool under);

// Margin texts, scrolling and measures of the side-by-side views.
void MarginSetText(int gadget, intptr_t line, const std::string& text);
void MarginSetStyle(int gadget, intptr_t line, int style);
void MarginTextClearAll(int gadget);
intptr_t MarkerPrevious(int gadget, intptr_t fromLine, int mask);
int GetXOffset(int gadget);
void SetXOffset(int gadget, int offset);
int TextHeight(int gadget, intptr_t line);

}  // namespace pl::sci
