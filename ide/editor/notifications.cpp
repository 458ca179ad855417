// What the editing components report: each notification code goes to a small
// handler that keeps the scan, folding and markers in step with edits, rescans
// a line when the caret leaves it, updates the caret status and handles clicks
// in the symbol margin. Runs inside Scintilla's callbacks on the GUI thread.
#include <Scintilla.h>

#include <utility>

#include "editor_private.h"
#include "maintoolbar.h"
#include "platform/gui/menus.h"
#include "platform/gui/scintilla.h"
#include "preferences.h"
#include "shell.h"
#include "sources/sources.h"

namespace {

// True while OnZoom passes its level on to the other editors, so that the notifications this
// causes do not pass it on again.
bool ZoomPropagationActive = false;
bool Dwelling = false;
// Keeps its value after the dwell has ended, so it counts only while Dwelling is true.
intptr_t DwellPosition = 0;

void OnDwellStart(EditorRecord& editor, const SCNotification& notification) {
  if (notification.position < 1 || ShownEditor() != &editor || !editor.Source.IsCode ||
      !pl::sci::Send(editor.Gadget, SCI_GETFOCUS))
    return;
  Dwelling = true;
  DwellPosition = notification.position;
  if (EditorEvents.DwellStarted) EditorEvents.DwellStarted(editor.Source, notification.position);
}

void RememberViewedLine(EditorRecord& editor) {
  int32_t line = editor.Source.CurrentLine;
  auto& viewed = editor.ViewedLines;
  if (line > viewed[0] + 20 || line < viewed[0] - 20) std::copy_backward(viewed.begin(), viewed.end() - 1, viewed.end());
  viewed[0] = line;
}

// The caret left an edited line: correct the case of its words and rescan it.
void RescanLeftLine(EditorRecord& editor) {
  // LastUpdateLine counts from 1 and the scan from 0. The line may have been deleted since the
  // last update, so it is checked against the present line count.
  int left = editor.LastUpdateLine - 1;
  if (!editor.LineTouched || !editor.Source.IsCode || editor.Source.CurrentLine == editor.LastUpdateLine || left < 0 ||
      left >= pl::sci::GetLineCount(editor.Gadget))
    return;
  if (pl::sci::GetLineEndPosition(editor.Gadget, left) > pl::sci::PositionFromLine(editor.Gadget, left))
    RestyleLeftLine(editor, left);
  if (RescanSourceLine(editor.Scan, left)) {
    UpdateFoldingAndMarkers(editor, left, left + 3);
    editor.LineTouched = false;
    editor.BrowserUpdatePending = true;
  }
  // A rescan by KeywordAtCaret may also have left this flag set, so the change is announced even
  // if the line left now gave no news.
  if (editor.BrowserUpdatePending) {
    editor.BrowserUpdatePending = false;
    if (ShownEditor() == &editor) AutoCompleteScanChanged();
    if (EditorEvents.ScanChanged) EditorEvents.ScanChanged(editor.Source);
  }
}

bool WantsQuickHelp(const EditorRecord& editor) {
  int gadget = editor.Gadget;
  return editor.Source.IsCode && pl::sci::GetSelectionStart(gadget) == pl::sci::GetSelectionEnd(gadget) &&
         !pl::sci::GetReadOnly(gadget);
}

// The order matters: the caret status supplies the current line for the steps after it, and the
// line that was left is rescanned before keyword matching reads the scan. LastUpdateLine changes
// only after RescanLeftLine has compared it with the new line.
void OnUpdateUi(EditorRecord& editor, const SCNotification& notification) {
  if (ShownEditor() != &editor) return;
  UpdateCursorStatus(editor);
  AutoCompleteCaretMoved(editor);
  RememberViewedLine(editor);
  RescanLeftLine(editor);
  OnSelectionUpdate(editor, notification.updated);
  // ShowCaretQuickHelp stores the caret position for which it has just shown help. While the caret
  // is still there, this update does not show it again. The exchange resets the value, so it holds
  // for one update only.
  bool helpShown = std::exchange(editor.QuickHelpCaret, -1) == pl::sci::GetCurrentPos(editor.Gadget);
  if (!helpShown && WantsQuickHelp(editor)) UpdateQuickHelp(editor);
  editor.LastUpdateLine = editor.Source.CurrentLine;
  NoteEditorUpdated();
}

// Lines added or removed: the scan array shifts and the lines around the edit are
// rescanned; edits inside one line wait until the caret leaves it.
void OnModified(EditorRecord& editor, const SCNotification& notification) {
  if (notification.modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) editor.QuickHelpCaret = -1;
  if (!editor.Source.IsCode) return;
  editor.LineTouched = true;
  // Auto-complete hears only of a single byte deleted by the user in the active editor, not of
  // undo, redo or text being loaded.
  if ((notification.modificationType & SC_MOD_DELETETEXT) && notification.length == 1 && !TextTransferActive &&
      ShownEditor() == &editor && (notification.modificationType & (SC_PERFORMED_USER)))
    AutoCompleteCharacterDeleted();
  if (!(notification.modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) || notification.linesAdded == 0)
    return;
  // The width is adjusted even during a text transfer, whereas scanning and folding are skipped
  // for it by the next check.
  UpdateLineNumberWidth(editor);
  if (TextTransferActive) return;
  int line = int(pl::sci::LineFromPosition(editor.Gadget, notification.position));
  int added = int(notification.linesAdded);
  ShiftScanLines(editor.Scan, line, added);
  ForgetSectionStatesFrom(editor, line);
  if (added < 0) {
    RescanEditedLines(editor.Scan, line, line + 1);
    UpdateFoldingAndMarkers(editor, line - 1, line + 10);
  } else {
    RescanEditedLines(editor.Scan, line, line + added);
    UpdateFoldingAndMarkers(editor, line, line + added + 1);
  }
  if (ShownEditor() == &editor) AutoCompleteScanChanged();
  if (EditorEvents.ScanChanged) EditorEvents.ScanChanged(editor.Source);
}

void OnNeedShown(EditorRecord& editor, const SCNotification& notification) {
  int gadget = editor.Gadget;
  intptr_t first = pl::sci::LineFromPosition(gadget, notification.position);
  // The last character of the range counts, not the position after it, so a range that ends at a
  // line start does not open that line. An empty range uses its own position.
  intptr_t last = pl::sci::LineFromPosition(gadget, notification.position + std::max<intptr_t>(notification.length - 1, 0));
  for (intptr_t line = first; line <= last; line++) pl::sci::EnsureVisible(gadget, line);
  intptr_t caretLine = pl::sci::LineFromPosition(gadget, pl::sci::GetCurrentPos(gadget));
  // A closed fold header is itself visible while its contents are not, so making the line visible
  // is not enough here and the fold is opened.
  if ((pl::sci::GetFoldLevel(gadget, last) & FoldHeaderFlag) && !pl::sci::GetFoldExpanded(gadget, last) &&
      caretLine == last)
    pl::sci::ToggleFold(gadget, last);
}

// Ctrl+click toggles the user's marker, Alt+click a breakpoint; a plain click
// opens or closes a fold.
void OnMarginClick(EditorRecord& editor, const SCNotification& notification) {
  int gadget = editor.Gadget;
  intptr_t line = pl::sci::LineFromPosition(gadget, notification.position);
  // The modifiers are compared as a whole, so Ctrl together with Shift is handled like a plain
  // click.
  if (notification.modifiers == SCMOD_CTRL) {
    if (pl::sci::MarkerGet(gadget, line) & (1 << MarkerUser)) pl::sci::MarkerDelete(gadget, line, MarkerUser);
    else pl::sci::MarkerAdd(gadget, line, MarkerUser);
  } else if (notification.modifiers == SCMOD_ALT) {
    if (editor.Source.IsCode && EditorEvents.BreakpointClicked) EditorEvents.BreakpointClicked(editor.Source, int(line));
  } else if (editor.Source.IsCode &&
             (pl::sci::GetFoldLevel(gadget, line) & FoldHeaderFlag)) {
    pl::sci::ToggleFold(gadget, line);
  }
}

// One zoom level for every editor.
void OnZoom(EditorRecord& editor) {
  // Reset before the early return, so that editors which receive the zoom from another one
  // recompute their line number margin too.
  editor.LineNumberDigits = 0;
  UpdateLineNumberWidth(editor);
  if (ZoomPropagationActive) return;
  ZoomPropagationActive = true;
  int zoom = pl::sci::GetZoom(editor.Gadget);
  Prefs.Global.EditorZoom = zoom;
  for (EditorRecord* other : AllEditors())
    if (other != &editor) pl::sci::SetZoom(other->Gadget, zoom);
  ZoomPropagationActive = false;
}

// Auto-complete follows the typing; a line feed gets the indentation of its
// block; a pending end keyword is forgotten.
void OnCharAdded(EditorRecord& editor, const SCNotification& notification) {
  editor.LineTouched = true;
  bool shown = ShownEditor() == &editor;
  if (shown && editor.Source.IsCode) AutoCompleteCharacterAdded(editor, notification.ch);
  // Indenting moves the caret, so it is done before the bracket at the caret is looked for.
  if (notification.ch == '\n') IndentAfterNewLine(editor);
  if (shown) HighlightMatchingBrace(editor, pl::sci::GetCurrentPos(editor.Gadget), false);
  ForgetPendingEndKeyword();
}

}  // namespace

void ShowCaretQuickHelp(EditorRecord& editor) {
  if (ShownEditor() != &editor || !WantsQuickHelp(editor)) return;
  UpdateQuickHelp(editor);
  editor.QuickHelpCaret = pl::sci::GetCurrentPos(editor.Gadget);
}

// The position is written even when the result is false; it is then that of an earlier dwell, or 0
// if there was none.
bool EditorDwellPosition(intptr_t& position) {
  position = DwellPosition;
  return Dwelling;
}

// Notifications from a gadget that belongs to no editor are ignored. Double clicks and the loss of
// focus count only for the active editor, while edits, styling and zoom are handled for the others
// as well.
void EditorNotification(int gadget, const SCNotification& notification) {
  EditorRecord* editor = FindEditor(gadget);
  if (!editor) return;
  switch (notification.nmhdr.code) {
    case SCN_MODIFYATTEMPTRO: ShowStatusMessage(Language("Debugger", "EditError"), -1); break;
    case SCN_SAVEPOINTLEFT:
    case SCN_SAVEPOINTREACHED: UpdateSourceModifiedState(*editor); break;
    case SCN_UPDATEUI: OnUpdateUi(*editor, notification); break;
    case SCN_MODIFIED: OnModified(*editor, notification); break;
    case SCN_NEEDSHOWN: OnNeedShown(*editor, notification); break;
    case SCN_MARGINCLICK: OnMarginClick(*editor, notification); break;
    case SCN_ZOOM: OnZoom(*editor); break;
    case SCN_CHARADDED: OnCharAdded(*editor, notification); break;
    case SCN_STYLENEEDED: StyleNeededRange(*editor, notification.position); break;
    case SCN_DWELLSTART: OnDwellStart(*editor, notification); break;
    case SCN_DWELLEND:
      Dwelling = false;
      pl::sci::CallTipCancel(gadget);
      break;
    case SCN_DOUBLECLICK:
      if (ShownEditor() == editor) OnEditorDoubleClick(*editor, notification.modifiers);
      break;
    case SCN_FOCUSOUT:
      if (ShownEditor() == editor) AutoCompleteFocusLost();
      break;
  }
}
