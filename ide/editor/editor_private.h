// What the editor's own files share: the per-source editor record, the editor
// text that the scanner reads, the style, marker and indicator numbers, and the
// functions that one file of the editor calls in another.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "editor.h"
#include "indentation.h"
#include "scanner/scanner.h"

struct SCNotification;

// HighlightStyle: the text styles of every editor and code view.
enum HighlightStyle : int {
  StyleText = 1,
  StyleKeyword = 2,
  StyleComment = 3,
  StyleConstant = 4,
  StyleString = 5,
  StyleFunction = 6,
  StyleInlineCode = 7,
  StyleOperator = 8,
  StyleStructure = 9,
  StyleNumber = 10,
  StylePointer = 11,
  StyleSeparator = 12,
  StyleLabel = 13,
  StyleCustomKeyword = 14,
  StyleModule = 15,
  StyleBadEscape = 16,
  StyleDefault = 32,
  StyleLineNumber = 33,
  StyleBraceLight = 34,
  StyleBraceBad = 35,
  StyleIndentGuide = 37,
};

// EditorMarker: the line markers of a source editor. The block guides are not
// markers set per line (three quarters of a large source's lines would carry
// one) but the component's own fold symbols, drawn from the fold levels.
enum EditorMarker : int {
  MarkerUnused = 3,
  MarkerProcedure = 4,
  MarkerInlineCode = 11,
  MarkerBreakpoint = 15,
  MarkerDebuggerLine = 16,
  MarkerWarningLine = 17,
  MarkerErrorLine = 18,
  MarkerWarningSymbol = 19,
  MarkerErrorSymbol = 20,
  MarkerBreakpointSymbol = 21,
  MarkerUser = 22,
  MarkerDebuggerSymbol = 23,
};

// EditorIndicator: the indicators of a source editor.
enum EditorIndicator : int { IndicatorMatch = 0, IndicatorMismatch = 1, IndicatorOccurrence = 2 };

constexpr int FoldLevelBase = 1024;
constexpr int FoldHeaderFlag = 0x2000;
constexpr int FoldLevelMask = 0x0FFF;

// The scanner's view of an open source's text: reads straight from its editor.
class EditorSourceText : public SourceText {
 public:
  EditorSourceText(int gadget, const SourceFile& source) : gadget_(gadget), source_(source) {}
  int LineCount() const override;
  bool IsUtf8() const override;
  std::string LineBytes(int line) const override;
  int64_t LineStartPosition(int line) const override;
  std::string BytesBetween(int64_t start, int64_t end) const override;
  int64_t LineEndPosition(int line) const override;
  std::string AllBytes() const override;

 private:
  int gadget_;
  const SourceFile& source_;
};

// The editor's state of one open source. Owned by the editor's registry, made by
// CreateSourceEditor and freed by FreeSourceEditor.
struct EditorRecord {
  EditorRecord(int gadget, SourceFile& source) : Gadget(gadget), Source(source), Text(gadget, source) {}
  int Gadget;                     // the editing component
  SourceFile& Source;             // the record this editor belongs to
  SourceScanData ScanData;        // the scan of the text
  EditorSourceText Text;          // what the scanner reads
  ScanSource Scan;                // ScanData and Text for the scan drivers
  int32_t LastUpdateLine = 1;     // caret line seen by the previous caret update, from 1
  bool LineTouched = false;       // the caret line was edited since the last rescan
  bool BrowserUpdatePending = false;
  std::array<int32_t, 20> ViewedLines{};  // caret lines visited, newest first
  std::vector<uint8_t> SectionStates;     // macro, procedure, inline code open at each line's start
  int SectionStatesKnown = 0;             // SectionStates holds lines 0 to this one
  intptr_t QuickHelpCaret = -1;  // caret position whose quick help was shown before its caret update came
  int LineNumberDigits = 0;      // of the line count the number margin was measured for, 0 none
};

EditorRecord* FindEditor(int gadget);
EditorRecord* FindEditor(const SourceFile& source);
EditorRecord* ShownEditor();   // the active source's editor, or null
std::vector<EditorRecord*> AllEditors();

extern bool TextTransferActive;  // the whole text is being copied in or out

// Editor creation and styles.
void ApplyEditorStyles(EditorRecord& editor);
void ApplyEditorBackground(EditorRecord& editor);
void UpdateLineNumberWidth(EditorRecord& editor);
void SetTextStyles(int gadget);
int PreferenceColor(int colorIndex);   // effective colour as 0xRRGGBB
int PreferenceColorValue(int32_t color);  // r + g*256 + b*65536 as 0xRRGGBB
bool IsColorInUse(int colorIndex);

// Styling runs.
void StyleNeededRange(EditorRecord& editor, intptr_t endPosition);
void RestyleLeftLine(EditorRecord& editor, int line);
void RehighlightSource(EditorRecord& editor);

// Notifications, folding and markers.
void EditorNotification(int gadget, const SCNotification& notification);
// Quick help for the caret as it stands, shown now rather than at the caret update
// of the next paint, which then leaves the status bar to what came after the move.
void ShowCaretQuickHelp(EditorRecord& editor);
void UpdateFoldingAndMarkers(EditorRecord& editor, int firstLine, int lastLine);
// An edit at `line`: the open sections from the line after it on are unknown.
void ForgetSectionStatesFrom(EditorRecord& editor, int line);
void ClearFoldingAndMarkers(EditorRecord& editor);
void ScanAndFoldWholeSource(EditorRecord& editor);

// Caret and status.
void UpdateCaretPosition(EditorRecord& editor);
void UpdateCursorStatus(EditorRecord& editor);
bool IsInlineCodeLine(const EditorRecord& editor, intptr_t line);
void UpdateSourceModifiedState(EditorRecord& editor);

// The scanner's tables and options from the preferences (fold words, custom
// keywords, issues); again after every change of the preferences.
void ApplyScannerPreferences();

// The benchmark's keystroke timing (off unless asked for by the environment).
void NoteEditorKey();
void NoteEditorUpdated();
void NoteAutoCompleteShown(bool firstShow);

// Fills the main menu's entry points of the editing commands.
void ConnectEditCommands();

// Keys.
bool EditorKeyPress(EditorRecord& editor, int shortcut);

// Text access in user coordinates on any editor (lines from 0 unless noted).
std::string EditorLineText(const EditorRecord& editor, int line);       // UTF-8
void ReplaceEditorLine(EditorRecord& editor, int line, const std::string& utf8);
// The selection: 1-based lines and 1-based character columns.
void GetEditorSelection(const EditorRecord& editor, int& lineStart, int& columnStart, int& lineEnd, int& columnEnd);
// Selects lines lineStart..lineEnd (from 1; -1 the last) from a column (from 1) to one (-1 line end).
void SelectEditorRange(EditorRecord& editor, int lineStart, int columnStart, int lineEnd, int columnEnd);
void GotoEditorLine(EditorRecord& editor, int line, int scrollOffset);  // line from 1
bool IsPositionInCommentOrString(const EditorRecord& editor, intptr_t position);
// The lines a whole-line command works on (from 1): a selection ending at
// column 1 leaves its last line out.
void SelectedLineRange(const EditorRecord& editor, int& first, int& last);
// After commands changed lines first..last (from 0): rescan, folds, browsers.
void RefreshEditedLines(EditorRecord& editor, int first, int last);

// Indentation.
IndentOptions CurrentIndentOptions();
void IndentAfterNewLine(EditorRecord& editor);
void ReindentSelectedLines(EditorRecord& editor);
void ShiftSelectedLines(EditorRecord& editor, bool right);

// Editing commands over lines and words (the active editor's).
constexpr int EditorFontNumber = 1;
void CommentSelectedLines(EditorRecord& editor, bool comment);
void PasteAsComment(EditorRecord& editor);
void ShiftSelectedComments(EditorRecord& editor, bool right);
void ChangeSelectionCase(EditorRecord& editor, int mode);
void GotoLastViewedLine(EditorRecord& editor);
void ToggleCurrentFold(EditorRecord& editor);
void ToggleAllFolds(EditorRecord& editor);

// Block keyword and bracket matching.
void HighlightMatchingBrace(EditorRecord& editor, intptr_t position, bool retried);
void HighlightMatchingKeywords(EditorRecord& editor, bool enabled);
void HighlightSelectionOccurrences(EditorRecord& editor);
void OnSelectionUpdate(EditorRecord& editor, int updated);  // the caret or selection moved
void GotoMatchingKeyword(EditorRecord& editor);
void ExpandSelectionBlock(EditorRecord& editor);
void ShrinkSelectionBlock(EditorRecord& editor);

// Auto-complete (the list window and the pending end keyword).
ScanWorkspace EditorScanWorkspace();  // the open sources and the project's files
void CreateAutoCompleteWindow();
bool IsAutoCompleteShown();
bool AutoPopupCheck(EditorRecord& editor);
void ShowAutoComplete(EditorRecord& editor);
void HideAutoComplete();
void AutoCompleteFocusLost();
void InsertAutoCompleteSelection(EditorRecord& editor);
bool InsertPendingEndKeyword(EditorRecord& editor);
bool HasPendingEndKeyword();
void ForgetPendingEndKeyword();
void AutoCompleteCharacterAdded(EditorRecord& editor, int character);
void AutoCompleteCharacterDeleted();
void AutoCompleteScanChanged();
bool AutoCompleteKey(EditorRecord& editor, int shortcut);
void AutoCompleteCaretMoved(EditorRecord& editor);

// Quick help, the jump to a definition and the double click.
void UpdateQuickHelp(EditorRecord& editor);
bool JumpToProcedureDefinition(EditorRecord& editor);
void OnEditorDoubleClick(EditorRecord& editor, int modifiers);
