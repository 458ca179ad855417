// Block keyword and bracket matching on the shown editor: the marks that follow
// the caret (brackets, the keywords of the block at the caret, other
// occurrences of a selected word), the jump to the next keyword of a block and
// growing and shrinking the selection block by block.
#include <Scintilla.h>

#include "blockmatch.h"
#include "colortable.h"
#include "editor_private.h"
#include "platform/gui/scintilla.h"
#include "preferences.h"
#include "sources/sources.h"
#include "textrules.h"

namespace {

// Two document positions, as Scintilla counts them, with Start at or before End.
struct SelectionRange {
  intptr_t Start, End;
};
// Ordered from the innermost range to the outermost. An empty list means that the next expansion
// has to build it again; OnSelectionUpdate empties it as soon as the selection changes by other
// means.
std::vector<SelectionRange> BlockRanges;  // element 0: the selection the first SelectBlock started from
// Index into BlockRanges of the range now selected. Expanding steps it up and shrinking steps it
// down, and it starts again at 0 with each rebuilt list.
size_t CurrentRange = 0;
bool BlockSelectionActive = false;        // the next selection change is SelectBlock's own
// The editor the ranges were built for. Positions mean nothing in another editor, so expanding
// there rebuilds the list and shrinking there does nothing.
int BlockRangesGadget = -1;

// The selection that was last looked at, and whether any occurrence was marked for it. The initial
// -2 is no document position, so the first real selection always counts as a change.
struct {
  intptr_t Start = -2, End = -2;
  bool Drawn = false;
} Occurrences;

bool ColorEnabled(ColorIndex index) { return ColorOf(index).Enabled; }

// Changes ASCII letters only, byte by byte, so the result is as long as the input.
// HighlightSelectionOccurrences relies on that when it compares slices of equal size.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = char(LowerAscii((unsigned char)c));
  return lower;
}

std::string LineBytes(const EditorRecord& editor, int line) { return editor.Text.LineBytes(line); }

int KeywordMarksGadget = -1;  // the editor whose keywords carry marks

// An item's Position is an offset within its line, so the line's start is added to it. The editor
// is remembered for keyword marks, because HighlightMatchingKeywords later clears them there even
// when another editor has become the current one.
void Mark(const EditorRecord& editor, int indicator, const KeywordPlace& place) {
  int gadget = editor.Gadget;
  if (indicator != IndicatorOccurrence) KeywordMarksGadget = gadget;
  pl::sci::SetIndicatorCurrent(gadget, indicator);
  pl::sci::IndicatorFillRange(gadget, pl::sci::PositionFromLine(gadget, place.Line) + place.Item->Position,
                              place.Item->Length);
}

// The keyword item under the caret, after the caret line was rescanned.
bool KeywordAtCaret(EditorRecord& editor, KeywordPlace& place, int foldLines) {
  int gadget = editor.Gadget;
  intptr_t caret = pl::sci::GetCurrentPos(gadget);
  int line = int(pl::sci::LineFromPosition(gadget, caret));
  std::string text = LineBytes(editor, line);
  int start, end;
  int column = int(caret - pl::sci::PositionFromLine(gadget, line));
  // The word test needs only the line's text, so a caret on an ordinary word returns here before
  // anything is rescanned.
  if (!FindWordBoundaries(text, column, 0, start, end)) return false;
  if (!FindKeyword(std::string_view(text).substr(size_t(start), size_t(end - start)))) return false;
  // The rescan comes before the item lookup, so that the item returned reflects the line as it
  // reads now. The listeners are not told here: BrowserUpdatePending leaves that to
  // GotoMatchingKeyword or RescanLeftLine.
  if (RescanSourceLine(editor.Scan, line)) {
    UpdateFoldingAndMarkers(editor, line, line + foldLines);
    editor.BrowserUpdatePending = true;
  }
  // Looked up at the word's first column, whichever column of the word the caret is in. The scan
  // has the last say: a word spelled like a keyword but scanned as another kind of item is
  // refused.
  ScanItem* item = FindItemAtColumn(editor.ScanData, line, start);
  if (!item || item->Kind != ItemKeyword) return false;
  place = {item, line};
  return true;
}

// The start of the block that a ProcedureReturn, Break or Continue belongs to.
bool ExitBlockStart(const SourceScanData& scan, KeywordPlace& place) {
  // On success `place` is moved to the opening keyword. A caller that goes on after a failure must
  // return to its own copy of the place, as HighlightMatchingKeywords does.
  int keyword = int(place.Item->Value);
  if (keyword == KeywordBreak || keyword == KeywordContinue) return FindLoopStart(scan, place);
  int line = place.Line;
  ScanItem* item = place.Item;
  if (!FindEnclosingProcedure(scan, line, item)) return false;
  // The item delivered by FindEnclosingProcedure is tested before the first step back, as it may
  // already be the Procedure keyword itself.
  do {
    if (item->Kind == ItemKeyword && item->Value == KeywordProcedure) {
      place = {item, line};
      return true;
    }
  } while (StepBackInDocument(scan, line, item));
  return false;
}

bool IsExitKeyword(int keyword) {
  return keyword == KeywordBreak || keyword == KeywordContinue || keyword == KeywordProcedureReturn;
}

// Just after the statement that the keyword at `place` begins: the next ':'
// that is no "::", or the start of the line after the statement.
intptr_t KeywordStatementEnd(const EditorRecord& editor, const KeywordPlace& place) {
  // Walks the text from the end of the keyword, passing over strings and comments so that a colon
  // inside them does not count. In "If a : b" the keyword ends at column 2 and the result is
  // column 5, the colon itself, which therefore stays outside the statement.
  int gadget = editor.Gadget;
  int line = place.Line, lines = int(pl::sci::GetLineCount(gadget));
  std::string text = LineBytes(editor, line);
  size_t i = size_t(place.Item->Position + place.Item->Length);
  while (true) {
    while (i < text.size()) {
      char c = text[i];
      // Both colons are passed in one step; otherwise the second one would be taken for a
      // statement separator.
      if (c == ':' && i + 1 < text.size() && text[i + 1] == ':') {
        i += 2;
      } else if (c == ':') {
        return pl::sci::PositionFromLine(gadget, line) + intptr_t(i);
      } else if (c == ';') {
        // A comment runs to the end of the line, so no separator can follow. The statement may
        // still go on in the next line, which is decided below.
        i = text.size();
      } else if (c == '"' || c == '\'' || (c == '~' && i + 1 < text.size() && text[i + 1] == '"')) {
        // A string opened by ~" can hold escaped quotes, so a backslash also skips the character
        // after it: in ~"a\"b" the quote after the backslash does not close the string. The other
        // quoted forms have no escapes and end at the next equal quote; without one, the rest of
        // the line belongs to the string.
        if (c == '~') {
          for (i += 2; i < text.size() && text[i] != '"'; i++)
            if (text[i] == '\\') i++;
        } else {
          size_t close = text.find(c, i + 1);
          i = close == std::string::npos ? text.size() : close;
        }
        i++;
      } else {
        i++;
      }
    }
    // A continued statement is followed into the next line, where the search starts at column 0.
    // The line count stops it when the last line of the document ends in a continuation.
    if (!LineTextContinues(text) || line + 1 >= lines) break;
    text = LineBytes(editor, ++line);
    i = 0;
  }
  // The last line has no line after it, so the end of its text is used there.
  return line + 1 < lines ? pl::sci::PositionFromLine(gadget, line + 1) : pl::sci::GetLineEndPosition(gadget, line);
}

bool OnlyBlanksBefore(const EditorRecord& editor, const KeywordPlace& place) {
  return TrimLeadingBlanks(LineBytes(editor, place.Line).substr(0, size_t(place.Item->Position))).empty();
}

intptr_t KeywordPosition(const EditorRecord& editor, const KeywordPlace& place) {
  return pl::sci::PositionFromLine(editor.Gadget, place.Line) + place.Item->Position;
}

// Where a range starting with the keyword starts: at its line's start when only blanks precede it.
intptr_t StartWithKeyword(const EditorRecord& editor, const KeywordPlace& place) {
  return OnlyBlanksBefore(editor, place) ? pl::sci::PositionFromLine(editor.Gadget, place.Line) : KeywordPosition(editor, place);
}

// Where a range ending before the keyword ends: at its line's start when only blanks precede it.
intptr_t EndBeforeKeyword(const EditorRecord& editor, const KeywordPlace& place) {
  // On the first line of the document the keyword's own position is used even when only blanks
  // precede it: with two leading blanks the result is 2, not 0.
  if (OnlyBlanksBefore(editor, place) && place.Line > 0) return pl::sci::PositionFromLine(editor.Gadget, place.Line);
  return KeywordPosition(editor, place);
}

// Skips a range equal to the one added before it, since selecting it would be a step without
// visible effect. BlockRanges must already hold an element, which BuildBlockSelectionRanges sees
// to.
void AddRange(intptr_t start, intptr_t end) {
  if (BlockRanges.back().Start != start || BlockRanges.back().End != end) BlockRanges.push_back({start, end});
}

// The ranges SelectBlock walks through, innermost first.
void BuildBlockSelectionRanges(EditorRecord& editor) {
  int gadget = editor.Gadget;
  const SourceScanData& scan = editor.ScanData;
  intptr_t selectionStart = pl::sci::GetSelectionStart(gadget);
  // The present selection becomes element 0. Shrinking can thus return to it, and AddRange has
  // something to compare with.
  BlockRanges.assign(1, {selectionStart, pl::sci::GetSelectionEnd(gadget)});
  BlockRangesGadget = gadget;
  int line = int(pl::sci::LineFromPosition(gadget, selectionStart));
  ScanItem* item = FindItemBeforeColumn(scan, line, int(selectionStart - pl::sci::PositionFromLine(gadget, line)));
  KeywordPlace place{item, line};
  // Each round handles one enclosing block and goes on outward from its opener. With the lines "If
  // a", "x", "Else", "y", "EndIf" and the caret in "y", the round adds the line "y", then "Else"
  // with "y", then everything from "If a" through "EndIf".
  for (bool first = true; FindEnclosingBlockKeyword(scan, place, first); first = false) {
    KeywordPlace end = place;
    // Without a following keyword this block has no end to select up to, but the blocks around it
    // may be complete, so the search goes on from here.
    if (!FindNextMatchingKeyword(scan, end) || !end.Item) continue;
    AddRange(KeywordStatementEnd(editor, place), EndBeforeKeyword(editor, end));
    KeywordPlace opener = place;
    // The keyword stands in the middle of a block, so its own section is a step of its own before
    // the whole block. The walk back then finds the opener; if it fails, the ranges collected so
    // far remain usable.
    if (HasPredecessors(int(place.Item->Value))) {
      AddRange(StartWithKeyword(editor, place), EndBeforeKeyword(editor, end));
      while (HasPredecessors(int(opener.Item->Value)))
        if (!FindPreviousMatchingKeyword(scan, opener) || !opener.Item) return;
    }
    // Walks from the section's end to the keyword that closes the block. If the chain breaks, the
    // range for the whole block is left out, while outer blocks are still tried.
    KeywordPlace last = end;
    bool closed = true;
    while (HasFollowers(int(last.Item->Value))) {
      if (!FindNextMatchingKeyword(scan, last) || !last.Item) {
        closed = false;
        break;
      }
    }
    if (closed) AddRange(StartWithKeyword(editor, opener), KeywordStatementEnd(editor, last));
    // Continuing from the opener instead of the middle keyword keeps the next round from finding
    // the same block again.
    place = opener;
  }
}

}  // namespace

void HighlightMatchingBrace(EditorRecord& editor, intptr_t position, bool retried) {
  int gadget = editor.Gadget;
  if (!Prefs.Global.EnableBraceMatch || !editor.Source.IsCode ||
      !(ColorEnabled(ColorIndex::GoodBraceColor) || ColorEnabled(ColorIndex::BadBraceColor)))
    return;
  int line = int(pl::sci::LineFromPosition(gadget, position));
  intptr_t lineStart = pl::sci::PositionFromLine(gadget, line);
  // The character before the position is tried first. At a line start there is none on that line,
  // so the character at the position is taken.
  intptr_t at = position > lineStart ? position - 1 : position;
  char c = at < pl::sci::GetLength(gadget) ? char(pl::sci::GetCharAt(gadget, at)) : '\n';
  bool bracket = std::string_view("()[]{}").find(c) != std::string_view::npos;
  if (bracket && !IsPositionInCommentOrString(editor, at)) {
    // A statement can run over several continued lines. The range is widened to all of them, so
    // that a bracket finds its partner on another line.
    int first = line, last = line;
    while (first > 0 && editor.Text.IsContinuedLine(first - 1)) first--;
    while (last + 1 < editor.Text.LineCount() && editor.Text.IsContinuedLine(last)) last++;
    intptr_t start = pl::sci::PositionFromLine(gadget, first);
    std::string statement = pl::sci::GetTextRange(gadget, start, pl::sci::GetLineEndPosition(gadget, last));
    BraceMatch match = MatchBrace(statement, int(at - start));
    // With a result of 0 there is no partner to show, so this bracket alone is marked as bad. With
    // any other result both ends are marked, in the good color for 1 and in the bad color
    // otherwise.
    if (match.Result == 0) {
      pl::sci::Send(gadget, SCI_BRACEBADLIGHT, uintptr_t(at));
    } else {
      ColorIndex color = match.Result == 1 ? ColorIndex::GoodBraceColor : ColorIndex::BadBraceColor;
      // Good and bad pairs share one style, so its color has to be set before each highlight.
      pl::sci::StyleSetFore(gadget, StyleBraceLight, PreferenceColor(int(color)));
      // MatchBrace counts from the start of the joined statement, so that start is added to get a
      // document position.
      pl::sci::Send(gadget, SCI_BRACEHIGHLIGHT, uintptr_t(at), start + match.Position);
    }
    return;
  }
  if (!retried && c != '\n' && c != '\r') {
    // The call looks one character before its position. In the middle of a line, position 10 first
    // tests character 9, and the second call with 11 tests character 10. The flag ends the search
    // after this second try.
    HighlightMatchingBrace(editor, at + 2, true);  // the character at the caret (after it at a line start)
    return;
  }
  // The position -1 makes Scintilla remove a highlight left from an earlier caret place.
  pl::sci::Send(gadget, SCI_BRACEBADLIGHT, uintptr_t(-1));
}

void HighlightMatchingKeywords(EditorRecord& editor, bool enabled) {
  int gadget = editor.Gadget;
  // Clearing comes before all the checks below, so old marks also vanish when matching is switched
  // off, the caret has left the keyword or text is selected.
  if (KeywordMarksGadget != -1) {  // only an editor that was marked is cleared
    intptr_t length = pl::sci::GetLength(KeywordMarksGadget);
    for (int indicator : {int(IndicatorMatch), int(IndicatorMismatch)}) {
      pl::sci::SetIndicatorCurrent(KeywordMarksGadget, indicator);
      pl::sci::IndicatorClearRange(KeywordMarksGadget, 0, length);
    }
    KeywordMarksGadget = -1;
  }
  pl::sci::Send(gadget, SCI_SETHIGHLIGHTGUIDE, 0);
  bool match = ColorEnabled(ColorIndex::GoodBraceColor), mismatch = ColorEnabled(ColorIndex::BadBraceColor);
  if (!Prefs.Global.EnableKeywordMatch || !enabled || !editor.Source.IsCode || !(match || mismatch) ||
      IsPositionInCommentOrString(editor, pl::sci::GetCurrentPos(gadget)))
    return;
  KeywordPlace caret;
  if (!KeywordAtCaret(editor, caret, 2)) return;
  const SourceScanData& scan = editor.ScanData;
  // `matched` records that the keyword at the caret has at least one partner, `misfit` that a
  // search for one failed. Both can be true in a block that is only partly complete.
  bool matched = false, misfit = false;
  KeywordPlace start = caret;
  // An exit keyword is not part of the chain from opener to end, so the searches start from the
  // opener of the block it leaves.
  if (IsExitKeyword(int(caret.Item->Value))) {
    if (ExitBlockStart(scan, start)) {
      matched = true;
      if (match) Mark(editor, IndicatorMatch, start);
    } else {
      misfit = true;
      start = caret;
    }
  }
  // Follows the chain backward and then forward, each time from the same start. A search that
  // returns false means a missing partner, and the keyword reached last gets the mismatch mark;
  // true with no item means that this end of the chain was reached properly.
  for (bool forward : {false, true}) {
    KeywordPlace place = start;
    while (true) {
      bool found = forward ? FindNextMatchingKeyword(scan, place) : FindPreviousMatchingKeyword(scan, place);
      if (!found) {
        misfit = true;
        if (place.Item && mismatch) Mark(editor, IndicatorMismatch, place);
        break;
      }
      if (!place.Item) break;
      matched = true;
      if (match) Mark(editor, IndicatorMatch, place);
    }
  }
  // The other exits of the block are marked as well. The one at the caret is left to the final
  // step, which marks it together with the block.
  for (const KeywordPlace& exit : CollectBlockExitKeywords(scan, start)) {
    matched = true;
    if (match && exit.Item != caret.Item) Mark(editor, IndicatorMatch, exit);
  }
  if (matched && match) Mark(editor, IndicatorMatch, caret);
  else if (!matched && misfit && mismatch) Mark(editor, IndicatorMismatch, caret);
}

// Marks every other whole-word occurrence of a selected word, in any letter case.
void HighlightSelectionOccurrences(EditorRecord& editor) {
  int gadget = editor.Gadget;
  intptr_t start = pl::sci::GetSelectionStart(gadget), end = pl::sci::GetSelectionEnd(gadget);
  // Leaves the marks alone while the selection stays the same, as the search below goes through
  // the whole document.
  if (start == Occurrences.Start && end == Occurrences.End) return;
  pl::sci::SetIndicatorCurrent(gadget, IndicatorOccurrence);
  if (Occurrences.Drawn) pl::sci::IndicatorClearRange(gadget, 0, pl::sci::GetLength(gadget));
  Occurrences = {start, end, false};
  auto wordStart = [gadget](intptr_t p) { return pl::sci::Send(gadget, SCI_WORDSTARTPOSITION, uintptr_t(p), 1); };
  auto wordEnd = [gadget](intptr_t p) { return pl::sci::Send(gadget, SCI_WORDENDPOSITION, uintptr_t(p), 1); };
  // Only a selection that is exactly one whole word is searched for. Selecting "foo" within
  // "foobar" ends here, because the word reaches beyond the selection.
  if (!ColorEnabled(ColorIndex::SelectionRepeatColor) || start == end || wordStart(start) != start || wordEnd(start) != end)
    return;
  // Gives direct access to the text without copying the document. The pointer holds only while the
  // text is unchanged, and the loop only sets indicators.
  const char* text = reinterpret_cast<const char*>(pl::sci::Send(gadget, SCI_GETCHARACTERPOINTER));
  intptr_t length = pl::sci::GetLength(gadget), size = end - start;
  std::string word = Lower(std::string_view(text + start, size_t(size)));
  for (intptr_t p = 0; p + size <= length;) {
    // Comparing the first byte rejects most places before a lowered copy of the slice has to be
    // made.
    if (LowerAscii((unsigned char)text[p]) != (unsigned char)word[0] || Lower(std::string_view(text + p, size_t(size))) != word) {
      p++;
      continue;
    }
    // The selected word itself gets no mark, and neither does a match inside a longer word.
    if (p != start && wordStart(p) == p && wordEnd(p) == p + size) {
      pl::sci::IndicatorFillRange(gadget, p, size);
      Occurrences.Drawn = true;
    }
    p += size;
  }
}

void OnSelectionUpdate(EditorRecord& editor, int updated) {
  // A selection change that did not come from expanding or shrinking makes the ranges outdated.
  // The flag is reset right after this test, so it covers a single update.
  if ((updated & SC_UPDATE_SELECTION) && !BlockSelectionActive && !BlockRanges.empty()) BlockRanges.clear();
  BlockSelectionActive = false;
  int gadget = editor.Gadget;
  intptr_t start = pl::sci::GetSelectionStart(gadget);
  if (!IsInlineCodeLine(editor, pl::sci::LineFromPosition(gadget, start))) {
    HighlightMatchingBrace(editor, start, false);
    // With text selected the call still takes place, but disabled, so that it only removes the old
    // marks.
    HighlightMatchingKeywords(editor, start == pl::sci::GetSelectionEnd(gadget));
  }
  HighlightSelectionOccurrences(editor);
}

// JumpToKeyword: a loop or procedure goes to its first exit, an exit to the next
// one; otherwise the next keyword of the block, and from its end back to its first.
void GotoMatchingKeyword(EditorRecord& editor) {
  int gadget = editor.Gadget;
  UpdateCursorStatus(editor);
  if (!editor.Source.IsCode || pl::sci::GetSelectionStart(gadget) != pl::sci::GetSelectionEnd(gadget) ||
      IsPositionInCommentOrString(editor, pl::sci::GetCurrentPos(gadget)))
    return;
  KeywordPlace caret;
  if (!KeywordAtCaret(editor, caret, 3)) return;
  // Announces the rescan made for the caret line before the caret moves. Clearing both flags then
  // keeps RescanLeftLine from rescanning and announcing the same line again.
  if (editor.BrowserUpdatePending && EditorEvents.ScanChanged) EditorEvents.ScanChanged(editor.Source);
  editor.BrowserUpdatePending = editor.LineTouched = false;
  const SourceScanData& scan = editor.ScanData;
  int keyword = int(caret.Item->Value);
  KeywordPlace target;
  if (IsLoopOpener(keyword) || keyword == KeywordProcedure) {
    // When the block has no exit, `target` stays empty and the search for the block's next keyword
    // takes over.
    std::vector<KeywordPlace> exits = CollectBlockExitKeywords(scan, caret);
    if (!exits.empty()) target = exits[0];
  } else if (IsExitKeyword(keyword)) {
    KeywordPlace start = caret;
    if (ExitBlockStart(scan, start))
      for (const KeywordPlace& exit : CollectBlockExitKeywords(scan, start))
        if (exit.Line > caret.Line || (exit.Line == caret.Line && exit.Item->Position >= caret.Item->Position + caret.Item->Length)) {
          target = exit;
          break;
        }
  }
  // An exit keyword without a later exit leaves the caret where it is. The other keywords go on to
  // the next one of their block; when there is none, the walk back keeps the last keyword it
  // found, which is the first of the block.
  if (!target.Item && !IsExitKeyword(keyword)) {
    KeywordPlace next = caret;
    if (FindNextMatchingKeyword(scan, next) && next.Item) {
      target = next;
    } else {
      for (KeywordPlace back = caret; FindPreviousMatchingKeyword(scan, back) && back.Item;) target = back;
    }
  }
  if (!target.Item) return;
  pl::sci::GotoPos(gadget, KeywordPosition(editor, target));
  // The target may lie inside a closed fold, so its line is made visible.
  pl::sci::EnsureVisible(gadget, target.Line);
  UpdateCursorStatus(editor);
}

void ExpandSelectionBlock(EditorRecord& editor) {
  if (!editor.Source.IsCode) return;
  int gadget = editor.Gadget;
  if (BlockRanges.empty() || BlockRangesGadget != gadget) {
    BuildBlockSelectionRanges(editor);
    CurrentRange = 0;
  }
  // The outermost range is already selected, or no block encloses the selection.
  if (CurrentRange + 1 >= BlockRanges.size()) return;
  const SelectionRange& range = BlockRanges[++CurrentRange];
  // Set before the selection changes; otherwise the update that follows would empty BlockRanges
  // and the next step would start from a new list.
  BlockSelectionActive = true;
  pl::sci::SetSelection(gadget, range.End, range.Start);
  UpdateCursorStatus(editor);
  // Scintilla counts the first visible line in display lines, which differ from document lines
  // when folds are closed, so it is converted before the comparison. A range starting right at the
  // top is then scrolled down by three lines to show what precedes it.
  intptr_t firstShown = pl::sci::Send(gadget, SCI_DOCLINEFROMVISIBLE, uintptr_t(pl::sci::GetFirstVisibleLine(gadget)));
  if (firstShown == pl::sci::LineFromPosition(gadget, range.Start)) pl::sci::LineScroll(gadget, 0, -3);
}

void ShrinkSelectionBlock(EditorRecord& editor) {
  // At index 0 the original selection is already back, so there is nothing smaller to return to.
  if (!editor.Source.IsCode || BlockRanges.empty() || CurrentRange == 0 || BlockRangesGadget != editor.Gadget) return;
  const SelectionRange& range = BlockRanges[--CurrentRange];
  BlockSelectionActive = true;
  if (CurrentRange == 0) pl::sci::SetSelection(editor.Gadget, range.Start, range.End);
  else pl::sci::SetSelection(editor.Gadget, range.End, range.Start);
  UpdateCursorStatus(editor);
}
