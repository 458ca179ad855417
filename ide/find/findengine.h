// The find engine of the find window: searching, selecting and replacing in one
// editor, one call per Find Next, Find Previous, Replace or Replace All. It works
// through FindTarget, so the same steps run on a source's editing component in the
// IDE and on a plain text in the tests. No display needed.
#pragma once

#include <cstdint>
#include <string>

enum FindMode { FindModeFind = 1, FindModeReplace = 2, FindModeReplaceAll = 3 };

struct FindOptions {
  bool CaseSensitive = false, WholeWord = false, SelectionOnly = false;
  bool AutoWrap = false, NoComments = false, NoStrings = false;
};

// Whether a match in that lexical state (LexState of editor/textrules.h: 0 code,
// 1 comment, 2 string, 3 character constant) counts: for the search as the options say,
// for auto-complete never inside a comment, a string or a character constant.
bool IsAcceptedLexState(int state, const FindOptions& options, bool autoComplete);

// The find state that outlives the find window and ties consecutive finds together.
struct FindState {
  std::string SearchText;      // set by the find window's actions (UTF-8)
  std::string ReplaceText;     // empty for Find Next and Find Previous
  std::string LastSearchText;  // the search text of the previous call
  intptr_t LastStart = 0;      // where the last find placed its selection; -1 after Replace All
  intptr_t LastEnd = 0;        // behind the last found or replaced text
};

// The editing component's search flags.
constexpr int FindFlagWholeWord = 2, FindFlagMatchCase = 4;

// One editor as the engine sees it. Positions are byte positions of its text.
class FindTarget {
 public:
  virtual ~FindTarget() = default;
  virtual intptr_t SelectionStart() = 0;
  virtual intptr_t SelectionEnd() = 0;
  virtual intptr_t TextLength() = 0;
  virtual std::string Encode(const std::string& utf8) = 0;  // into the text's encoding
  // The start of the first match of `bytes` between start and end; with start > end
  // the last match lying wholly before start. -1 when there is none.
  virtual intptr_t Find(intptr_t start, intptr_t end, const std::string& bytes, int flags) = 0;
  virtual intptr_t LineFromPosition(intptr_t position) = 0;
  virtual std::string LineTextBefore(intptr_t position) = 0;  // from the start of its line
  virtual void Select(intptr_t start, intptr_t end) = 0;
  virtual void ShowLine(intptr_t line) = 0;  // unfolded, with three lines above it
  virtual void ReplaceSelection(const std::string& bytes) = 0;
  // Replaces start..end, leaving the selection and the view alone: Replace All
  // moves the selection once at its end, not once per match.
  virtual void ReplaceRange(intptr_t start, intptr_t end, const std::string& bytes) = 0;
  virtual void LineReplaced(intptr_t) {}     // Replace changed that line
  virtual void TextReplaced() {}             // Replace All changed the text
  virtual bool AskWrap(bool backward) = 0;   // true: search again from the other end
  virtual void ShowNoMoreMatches() = 0;
  virtual void ShowReplaceAllCount(int count) = 0;
  virtual void FocusEditor() {}
};

// Runs one find, replace or replace all (FindMode) forward or backward with the
// state's texts. 1 when the last match it examined was accepted (Replace All: 0).
int FindReplaceInTarget(FindTarget& target, FindState& state, const FindOptions& options, int mode, bool previous);
