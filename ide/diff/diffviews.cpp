// The two diff views: prepared once per window, filled from the display blocks
// with their markers and line numbers, styled with the editors' highlighter or
// plainly, stepped through difference by difference, and scrolled together.
#include "diff_private.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "colortable.h"
#include "editor/editor.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "preferences.h"
#include "shell.h"

namespace {

// Turns the two loaded texts into two read-only Scintilla views. CompareAndShowDiff runs the
// engine, builds display blocks from its result, fills and styles both sides and jumps to the
// first difference. Filling and styling are separate steps, so a colour change restyles the views
// without replacing their text. DiffState carries the inputs, blocks, swap flag and mirrored
// scroll values between the steps. PrepareDiffView must run on a new view first, because it
// defines the markers and margins that filling relies on.
constexpr int LineNumberStyle = 33;
constexpr int NumberMargin = 1, SymbolMargin = 2;

// Marker backgrounds by block kind (filler, equal, inserted, deleted, changed), 0xRRGGBB.
constexpr int KindColors[] = {0xC0C0C0, 0xFFFFFF, 0x90EE90, 0xFF7F50, 0xFFFF80};
constexpr int KindSymbols[] = {SC_MARK_EMPTY, SC_MARK_EMPTY, SC_MARK_PLUS, SC_MARK_MINUS, SC_MARK_SHORTARROW};

int Color(ColorIndex index) { return PreferenceColor(int(index)); }

// Swapping only exchanges the views: with Swapped set, the first input gives true != true, so it
// goes to GADGET_Diff_File2.
int ViewOf(bool isFirst) { return isFirst != DiffState.Swapped ? GADGET_Diff_File1 : GADGET_Diff_File2; }

void ApplyPlainStyles(int view) {
  pl::sci::StyleSetFont(view, STYLE_DEFAULT, Prefs.Editor.EditorFontName, Prefs.Editor.EditorFontSize);
  pl::sci::StyleSetBold(view, STYLE_DEFAULT, Prefs.Editor.EditorFontStyle & 1);
  pl::sci::StyleSetItalic(view, STYLE_DEFAULT, Prefs.Editor.EditorFontStyle & 2);
  pl::sci::StyleSetFore(view, STYLE_DEFAULT, 0x000000);
  pl::sci::StyleSetBack(view, STYLE_DEFAULT, 0xFFFFFF);
  // Copies STYLE_DEFAULT into every other style, so the defaults must be set before it and the
  // line number colours after it.
  pl::sci::StyleClearAll(view);
  pl::sci::SetSelectionBack(view, 0xC0C0C0);
  pl::sci::SetSelectionFore(view, 0x000000);
  pl::sci::SetCaretFore(view, 0x000000);
  pl::sci::SetTabWidth(view, std::max(Prefs.Global.TabLength, 1));
  pl::sci::SetUseTabs(view, Prefs.Global.RealTab != 0);
  pl::sci::StartStyling(view, 0);
  pl::sci::SetStyling(view, pl::sci::GetLength(view), 1);
}

void ApplyViewStyles(int view) {
  bool hasColors = Prefs.Diff.Colors != 0;
  if (hasColors) ApplyStylesToCodeView(view);  // fonts, colours and one highlighting pass
  else ApplyPlainStyles(view);
  pl::sci::SetCaretLineBack(view, 0xFFFFFF, false);
  pl::sci::StyleSetFore(view, LineNumberStyle, hasColors ? Color(ColorIndex::LineNumberColor) : 0x000000);
  pl::sci::StyleSetBack(view, LineNumberStyle, hasColors ? Color(ColorIndex::LineNumberBackColor) : 0xFFFFFF);
  for (int kind = 0; kind <= 4; kind++) {
    pl::sci::MarkerSetBack(view, kind, KindColors[kind]);
    pl::sci::MarkerSetBack(view, kind + DiffSymbolMarkerOffset, KindColors[kind]);
    pl::sci::MarkerSetFore(view, kind + DiffSymbolMarkerOffset,
                           hasColors ? Color(ColorIndex::NormalTextColor) : 0x000000);
  }
  pl::sci::SetMarginWidth(view, SymbolMargin, pl::sci::TextHeight(view, 0));
  // The floor of 10 keeps the margin at least two digits wide: 10 lines measure "_99" and 1234
  // lines measure "_9999", where the underscore adds a little space.
  int32_t lines = std::max({DiffState.CountA, DiffState.CountB, int32_t(10)});
  std::string digits = "_" + std::string(std::to_string(lines).size(), '9');
  pl::sci::SetMarginWidth(view, NumberMargin, int(pl::sci::TextWidth(view, LineNumberStyle, digits)));
}

void FillViewText(int view, const DiffViewContent& content, bool isUtf8) {
  pl::sci::SetReadOnly(view, false);
  pl::sci::SetCodePage(view, isUtf8 ? SC_CP_UTF8 : 0);
  pl::sci::SetText(view, content.Text);
  pl::sci::MarginTextClearAll(view);
  pl::sci::MarkerDeleteAll(view, -1);
  // Bit n of a line's mask stands for marker n, so a mask of 5 adds markers 0 and 2. LineNumbers
  // is read with the same index and needs an entry for each line; a number of 0 leaves the margin
  // empty.
  for (size_t line = 0; line < content.LineMarkers.size(); line++) {
    for (int marker = 0; marker <= DiffNavigationMarker; marker++)
      if (content.LineMarkers[line] & (1 << marker)) pl::sci::MarkerAdd(view, intptr_t(line), marker);
    if (int32_t number = content.LineNumbers[line]) {
      pl::sci::MarginSetText(view, intptr_t(line), std::to_string(number));
      pl::sci::MarginSetStyle(view, intptr_t(line), LineNumberStyle);
    }
  }
  pl::sci::SetReadOnly(view, true);
}

// Runs the engine on a thread of its own and keeps the windows alive meanwhile:
// a large pair of texts takes a while, and the engine shares nothing.
void CompareWithoutFreezing(DiffContext& context, int flags) {
  // The worker writes only the context and this flag. It reads the input buffers in place, so they
  // must not change until the join; that is why the loaders return early and CloseDiffWindow waits
  // while IsBusy is set.
  std::atomic<bool> isDone{false};
  const DiffInput &first = DiffState.First, &second = DiffState.Second;
  std::thread worker([&] {
    DiffTexts(context, first.Text(), first.Length(), second.Text(), second.Length(), flags);
    isDone = true;
  });
  while (!isDone) {
    FlushEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  worker.join();
}

void GoToListDifference(bool forward, bool fromStart) {
  int count = int(DiffState.Results.size());
  int selected = pl::GetGadgetState(GADGET_Diff_Files);
  // Without a selection the search starts at row 0 in either direction. With row 0 selected and
  // row 1 Unchanged, a forward step goes on to row 2; if it runs off either end, the selection
  // stays as it was.
  int row = selected < 0 || fromStart ? 0 : selected + (forward ? 1 : -1);
  pl::SetActiveGadget(GADGET_Diff_Files);
  if (row < 0 || row >= count) return;
  while (row >= 0 && row < count && DiffState.Results[size_t(row)].State == DirCompareState::Unchanged)
    row += forward ? 1 : -1;
  if (row < 0 || row >= count) return;
  pl::SetGadgetState(GADGET_Diff_Files, row);
  pl::SetGadgetAttribute(GADGET_Diff_Files, pl::ItemScrollTo, row);
}

void ShowLineInView(int view, intptr_t line) {
  pl::sci::SetXOffset(view, 0);
  pl::sci::SetFirstVisibleLine(view, std::max<intptr_t>(line - 3, 0));
  intptr_t position = pl::sci::PositionFromLine(view, line);
  pl::sci::SetSelection(view, position, position);
}

}  // namespace

void PrepareDiffView(int view) {
  pl::sci::ClearCmdKey(view, SCK_TAB);
  pl::sci::ClearCmdKey(view, SCK_RETURN);
  SetEditorWordChars(view);
  pl::sci::SetCaretLineBack(view, 0xFFFFFF, false);
  pl::sci::SetMarginWidth(view, 0, 0);
  pl::sci::SetMarginType(view, NumberMargin, SC_MARGIN_RTEXT);
  pl::sci::SetMarginMask(view, NumberMargin, 0);
  pl::sci::SetMarginSensitive(view, NumberMargin, false);
  pl::sci::SetMarginType(view, SymbolMargin, SC_MARGIN_SYMBOL);
  // Bits 0 to 24 are set, so each symbol marker number has to stay below 25 to be drawn in this
  // margin.
  pl::sci::SetMarginMask(view, SymbolMargin, 0x01FFFFFF);
  pl::sci::SetMarginSensitive(view, SymbolMargin, false);
  for (int kind = 0; kind <= 4; kind++) {
    pl::sci::MarkerDefine(view, kind, SC_MARK_BACKGROUND);
    pl::sci::MarkerDefine(view, kind + DiffSymbolMarkerOffset, KindSymbols[kind]);
  }
  // Draws nothing; it only gives MarkerNext and MarkerPrevious something to find.
  pl::sci::MarkerDefine(view, DiffNavigationMarker, SC_MARK_EMPTY);
  pl::sci::SetReadOnly(view, true);
}

void SetDiffTitles() {
  const DiffInput& left = DiffState.Swapped ? DiffState.Second : DiffState.First;
  const DiffInput& right = DiffState.Swapped ? DiffState.First : DiffState.Second;
  pl::SetGadgetText(GADGET_Diff_Title1, left.Title);
  pl::SetGadgetText(GADGET_Diff_Title2, right.Title);
}

void CompareAndShowDiff() {
  DiffState.Blocks = {};
  // Set before events are pumped: from here on commands are dropped and a close request is only
  // noted in IsCloseAsked.
  DiffState.IsBusy = true;
  ShowDiffBusy(true);
  FlushEvents();
  int flags = (Prefs.Diff.IgnoreCase ? DiffIgnoreCase : 0) | (Prefs.Diff.IgnoreSpaceAll ? DiffIgnoreSpaceAll : 0) |
              (Prefs.Diff.IgnoreSpaceLeft ? DiffIgnoreSpaceLeft : 0) |
              (Prefs.Diff.IgnoreSpaceRight ? DiffIgnoreSpaceRight : 0);
  DiffContext context;
  CompareWithoutFreezing(context, flags);
  DiffState.CountA = context.CountA;
  DiffState.CountB = context.CountB;
  DiffState.Blocks = BuildDiffBlocks(context);
  // Cleared before the close below, since CloseDiffWindow only notes the request while IsBusy is
  // set.
  DiffState.IsBusy = false;
  if (DiffState.IsCloseAsked || !pl::IsWindow(WINDOW_Diff)) return CloseDiffWindow();
  SetDiffTitles();
  FillDiffView(true, true);
  FillDiffView(false, true);
  ShowDiffBusy(false);
  UpdateDiffToolbar();
  GoToDifference(GADGET_Diff_File1, true, true);
}

// With refill false the text, markers and line numbers stay and only the styles are applied again;
// a new comparison or a swap needs true.
void FillDiffView(bool isFirst, bool refill) {
  int view = ViewOf(isFirst);
  if (refill) {
    const DiffInput& input = isFirst ? DiffState.First : DiffState.Second;
    FillViewText(view, BuildDiffViewContent(isFirst ? DiffState.Blocks.Left : DiffState.Blocks.Right,
                                            DiffState.Swapped), input.IsUtf8);
  }
  ApplyViewStyles(view);
}

void GoToDifference(int gadget, bool forward, bool fromStart) {
  if (gadget == GADGET_Diff_Files || DiffState.Mode == DiffWindowMode::ListOnly) {
    if (pl::IsGadget(GADGET_Diff_Files)) GoToListDifference(forward, fromStart);
    return;
  }
  int view = gadget == GADGET_Diff_File2 ? GADGET_Diff_File2 : GADGET_Diff_File1;
  int partner = view == GADGET_Diff_File1 ? GADGET_Diff_File2 : GADGET_Diff_File1;
  constexpr int Mask = 1 << DiffNavigationMarker;
  intptr_t line;
  if (fromStart) {
    line = pl::sci::MarkerNext(view, 0, Mask);
  } else {
    intptr_t caret = pl::sci::LineFromPosition(view, pl::sci::GetCurrentPos(view));
    line = forward ? pl::sci::MarkerNext(view, caret + 1, Mask)
                   : caret > 0 ? pl::sci::MarkerPrevious(view, caret - 1, Mask) : -1;
  }
  if (line >= 0) {
    ShowLineInView(view, line);
    ShowLineInView(partner, line);
  }
  pl::SetActiveGadget(view);
}

void SyncDiffViews(int view) {
  if (view != GADGET_Diff_File1 && view != GADGET_Diff_File2) return;
  int other = view == GADGET_Diff_File1 ? GADGET_Diff_File2 : GADGET_Diff_File1;
  // The first view can send notifications before its partner has been created.
  if (!pl::IsGadget(other)) return;
  int zoom = pl::sci::GetZoom(view), offset = pl::sci::GetXOffset(view);
  intptr_t first = pl::sci::GetFirstVisibleLine(view);
  // The mirror values change before the other view reacts, so its own
  // notification finds nothing to copy back.
  if (zoom != DiffState.MirrorZoom) {
    DiffState.MirrorZoom = zoom;
    pl::sci::SetZoom(other, zoom);
  }
  if (offset != DiffState.MirrorXOffset) {
    DiffState.MirrorXOffset = offset;
    pl::sci::SetXOffset(other, offset);
  }
  if (first != DiffState.MirrorFirstLine) {
    DiffState.MirrorFirstLine = first;
    // LineScroll is relative: with this view at 40 and the other at 25 it moves by 15.
    pl::sci::LineScroll(other, 0, first - pl::sci::GetFirstVisibleLine(other));
  }
}
