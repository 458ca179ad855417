// The find engine: the search range of a call, the walk over its matches with the
// comment and string filter, the wrap question and the replacements.
#include "findengine.h"

#include "editor/textrules.h"

namespace {

// What one call searches: from Start towards End (backwards when Start > End).
struct SearchRange {
  // The order of the two carries the direction, and equal values count as forwards. The engine
  // moves Start past each refused or replaced match, while End stays the far limit.
  intptr_t Start, End;
};

// A find continues the last one when the selection still starts where that one placed it and the
// text is the same. In "ab ab" the first find of "ab" selects 0..2, so the next starts at 2 and
// selects 3..5. Find Previous then starts at 4, which the match 3..5 no longer fits before, and
// returns to 0..2. Replace never continues: it must meet the selected match again.
SearchRange ChooseRange(FindTarget& target, const FindState& state, const FindOptions& options, int mode,
                        bool previous, intptr_t selectionStart, intptr_t selectionEnd) {
  if (options.SelectionOnly) return {selectionStart, selectionEnd};
  if (mode == FindModeReplaceAll) return {0, target.TextLength()};
  bool continuing = mode != FindModeReplace && selectionStart == state.LastStart &&
                    state.SearchText == state.LastSearchText;
  if (previous) return {continuing ? state.LastEnd - 1 : selectionEnd, 0};
  return {continuing ? state.LastEnd : selectionStart, target.TextLength()};
}

// Only the text of the match's own line in front of it is scanned, so a match that begins with the
// sign opening a comment is judged by the state before that sign.
bool IsAcceptedMatch(FindTarget& target, const FindOptions& options, intptr_t position) {
  return IsAcceptedLexState(LineEndLexState(target.LineTextBefore(position)), options, false);
}

void ShowAndSelect(FindTarget& target, intptr_t start, intptr_t end) {
  target.ShowLine(target.LineFromPosition(start));
  target.Select(start, end);
}

}  // namespace

bool IsAcceptedLexState(int state, const FindOptions& options, bool autoComplete) {
  if (autoComplete) return state == 0;
  if (state == 1) return !options.NoComments;
  if (state == 2 || state == 3) return !options.NoStrings;
  return true;
}

int FindReplaceInTarget(FindTarget& target, FindState& state, const FindOptions& options, int mode, bool previous) {
  if (state.SearchText.empty()) return 0;
  intptr_t selectionStart = target.SelectionStart(), selectionEnd = target.SelectionEnd();
  // Encoded first, because positions and lengths count bytes of the editor's text and not of the
  // UTF-8 input.
  const std::string search = target.Encode(state.SearchText), replacement = target.Encode(state.ReplaceText);
  const intptr_t searchLength = intptr_t(search.size()), growth = intptr_t(replacement.size()) - searchLength;
  SearchRange range = ChooseRange(target, state, options, mode, previous, selectionStart, selectionEnd);
  bool backward = range.Start > range.End;
  int flags = (options.CaseSensitive ? FindFlagMatchCase : 0) | (options.WholeWord ? FindFlagWholeWord : 0);
  int count = 0;
  intptr_t lastReplacedEnd = -1;  // Replace All: the caret's place once it is done
  bool accepted = false, wrapped = false, replaced = false;
  for (;;) {
    intptr_t match = target.Find(range.Start, range.End, search, flags);
    accepted = match >= 0 && IsAcceptedMatch(target, options, match);
    if (accepted) {
      count++;
      if (mode == FindModeFind) {
        ShowAndSelect(target, match, match + searchLength);
        state.LastStart = match, state.LastEnd = match + searchLength;
        break;
      }
      if (mode == FindModeReplace) {
        // Replaces only when the match is exactly the selection, so the user has seen what is
        // about to change.
        if (match == selectionStart && match + searchLength == selectionEnd) {
          ShowAndSelect(target, match, match + searchLength);
          target.ReplaceSelection(replacement);
          target.Select(match, match + intptr_t(replacement.size()));
          target.LineReplaced(target.LineFromPosition(match));
          state.LastStart = match, state.LastEnd = match + intptr_t(replacement.size());
          replaced = true;
        } else {
          // The first press only selects the next match; the second replaces it.
          ShowAndSelect(target, match, match + searchLength);
          state.LastStart = state.LastEnd = match;
        }
        break;
      }
      target.ReplaceRange(match, match + searchLength, replacement);
      // No selection starts at -1, so the next find starts from the caret instead of continuing.
      state.LastStart = -1, state.LastEnd = 0;
      // Behind the inserted text, so a replacement holding the search text ends.
      range.Start = lastReplacedEnd = match + intptr_t(replacement.size());
      // The limit moves with the text: for "a" to "bb" in "a a", End goes from 3 to 4 to 5.
      range.End += growth;
      selectionEnd += growth;
      continue;
    }
    if (match >= 0) {  // refused by the comment or string filter
      // Steps over the refused match; the search text is not empty, so the loop always advances.
      range.Start = backward ? match : match + searchLength;
      continue;
    }
    if (mode == FindModeReplaceAll) break;
    target.Select(selectionStart, selectionEnd);
    // The second time without a match ends the loop, even if the filter refused every match.
    if (wrapped) {
      target.ShowNoMoreMatches();
      break;
    }
    wrapped = true;
    if (!options.AutoWrap && !target.AskWrap(backward)) break;
    if (backward) range = {target.TextLength(), 0};
    else range.Start = 0;
  }
  // Must precede the follow-up find, which continues behind the replacement only if both texts are
  // equal.
  state.LastSearchText = state.SearchText;
  if (replaced) return FindReplaceInTarget(target, state, options, FindModeFind, previous);
  if (mode == FindModeReplaceAll) {
    if (options.SelectionOnly) target.Select(selectionStart, selectionEnd);
    else if (count > 0) target.Select(lastReplacedEnd, lastReplacedEnd);
    if (count > 0) target.TextReplaced();
    target.ShowReplaceAllCount(count);
  }
  target.FocusEditor();
  return mode == FindModeReplaceAll ? 0 : accepted;
}
