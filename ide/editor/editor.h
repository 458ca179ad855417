// The source editor: one Scintilla editing component per open source, with the
// IDE's own highlighting, folding and line markers kept in step with the scan,
// the editor keys, the caret status and the editor area of the main window.
// The sources subsystem creates and frees an editor with its source record;
// everything else reaches a source's text through the functions below.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "build/build.h"

struct SourceFile;
struct SourceScanData;
struct ScanSource;
struct ProjectFileScan;

// ---- Lifetime and text (called by the sources subsystem)

// Creates the editing component of a source inside the editor area (hidden until
// ShowSourceEditor) and stores its gadget number in source.Editor. The record must
// stay where it is until FreeSourceEditor. -1 when the component cannot be made.
int CreateSourceEditor(SourceFile& source);
void FreeSourceEditor(SourceFile& source);

// Replaces the whole text by `bytes`: the source's encoding (source.IsUtf8), line
// ends LF (the editor always holds LF; the file's ending is the loader's and saver's
// business). Clears undo, sets the save point, scans a code source and refreshes its
// folding and markers.
void SetSourceText(SourceFile& source, std::string_view bytes);
// The whole text as the editor holds it: the source's encoding, LF line ends.
std::string GetSourceText(const SourceFile& source);

bool IsSourceTextModified(const SourceFile& source);  // unsaved changes since the save point
void SetSourceSavePoint(SourceFile& source);          // after a save
void SetSourceReadOnly(SourceFile& source, bool readOnly);
bool IsSourceReadOnly(const SourceFile& source);

// After source.IsUtf8 changed: the editor's code page follows (the text is not
// converted: ChangeSourceEncoding converts it and calls SetSourceText).
void ApplySourceEncoding(SourceFile& source);
// After source.IsCode changed (renamed to another extension): rescans or clears the
// scan, folds, markers and styles.
void RefreshEditorForSourceType(SourceFile& source);

// ---- The editor area of the main window

// Shows this source's editor in the editor area and hides the one shown before;
// null hides every editor. It becomes the editor that the notifications, the status
// bar and the keys treat as the active one.
void ShowSourceEditor(SourceFile* source);
SourceFile* ShownSource();
void FocusSourceEditor(SourceFile& source);
// Places the shown editor below the tab bar (the main window's layout calls it).
void LayoutSourceEditor(int tabBarHeight);

// ---- Folds, markers and caret, per source (never only the active one)

std::string EncodeSourceFolding(const SourceFile& source);  // the "Folding" settings value
void RestoreFoldingState(SourceFile& source, const std::string& encoded);
std::string GetMarkedLinesList(const SourceFile& source);   // the "Markers" value: "3,17"
void RestoreLineMarkers(SourceFile& source, const std::string& list);
int32_t FirstVisibleSourceLine(const SourceFile& source);   // from 0
// Caret, first visible line, folds and markers of any source, for its settings block.
EditorFacts ReadSourceEditorFacts(const SourceFile& source);
// Fold levels and markers of lines firstLine..lastLine (from 0; -1: the last line).
void UpdateSourceFolding(SourceFile& source, int firstLine, int lastLine);
// The caret fields of the record and, for the shown source, the caret status text.
void UpdateSourceCursorStatus(SourceFile& source);
// Caret to a line (from 1) and column (bytes, from 1), scrolled near the top.
void GotoSourcePosition(SourceFile& source, int32_t line, int32_t byteColumn);

// ---- The caret of the shown source, for the tool windows (UTF-8 texts)

std::string GetWordAtCursor();   // the word around the caret, "" without one
// The caret line and the caret's character column (from 1); false without a source.
bool GetCaretLine(std::string& lineText, int& characterColumn);
void InsertTextAtCursor(const std::string& utf8);   // replaces the selection

// ---- Scan data of an open source (the scanner's view of it)

SourceScanData* SourceScanDataOf(const SourceFile& source);
ScanSource* ScanSourceOf(const SourceFile& source);

// ---- Code views: read-only highlighted BASIC text outside the source editors

// Prepares an editing component (the caller's gadget) as a read-only code view.
void SetupCodeView(int gadget, bool showLineNumbers);
void ApplyStylesToCodeView(int gadget);   // after a preferences change
void HighlightCodeView(int gadget);
void SetCodeViewText(int gadget, const std::string& text, bool isUtf8);
void SetEditorWordChars(int gadget);
int PreferenceColor(int colorIndex);   // a ColorIndex's effective colour as 0xRRGGBB
// The style callback of views styled by their owner (the diff window): SCI_STARTSTYLING
// on StyledGadget first, then HighlightBuffer (highlighter.h) with this callback.
extern int StyledGadget;
void GadgetStylingCallback(char* tokenStart, size_t length, int style, bool isBold, bool caseCorrected);

// ---- Start-up and preferences

// Connects the editor to the shell's services (editor area layout) once at start-up.
void ConnectEditor();
// Re-applies fonts, colours, margins and the indentation table to every editor
// after a preferences change.
void ApplyEditorPreferences();
// Loads runtime font 1 from the editor font preferences (windows that show code
// use it) and restyles every editor. At start-up and after a preferences change.
void LoadEditorFont();

// What the editor tells the rest of the IDE. The sources subsystem fills these in.
struct EditorHooks {
  // The modified state of a source's text changed (save point left or reached).
  std::function<void(SourceFile&)> ModifiedChanged;
  // An edit changed the scanned items of a source (lines added or removed, or an
  // edited line left): the procedure browser and the variable viewer follow.
  std::function<void(SourceFile&)> ScanChanged;
  // Alt+click into the symbol margin of a code source: the breakpoint of that line (from 0).
  std::function<void(SourceFile&, int Line)> BreakpointClicked;
  // The files of the open project with their scans (closed files keep their own),
  // for auto-complete, quick help and the jump to a definition. Empty: no project.
  std::function<std::vector<ProjectFileScan*>()> ProjectFileScans;
  // The mouse rested over a code source's text (byte position); the debugger
  // evaluates the expression there in a running program.
  std::function<void(SourceFile&, intptr_t Position)> DwellStarted;
  // Opens a file in a tab (or activates its tab); false when it cannot be loaded.
  std::function<bool(const std::string& FileName)> OpenSource;
  std::function<void(SourceFile&)> ActivateSource;   // makes an open source the active one
  std::function<void()> OpenIncludeFileAtCursor;     // the file an include statement at the caret names
};
extern EditorHooks EditorEvents;
// While the mouse rests over the active editor's text: true and its byte position.
bool EditorDwellPosition(intptr_t& position);
