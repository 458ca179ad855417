// The editing commands that act on the shown editor as they stand in the Edit
// menu and the shortcuts: clipboard, undo, select all, comments, indentation,
// case, lines, folds, zoom (one level for all editors), the user's line markers
// and a full rescan. The component's own
// Ctrl+letter bindings are removed, so these are the only way to reach them.
#include <Scintilla.h>

#include "commands.h"
#include "editor_private.h"
#include "platform/gui/scintilla.h"
#include "preferences.h"
#include "sources/sources.h"

namespace {

// Runs a message on the shown editor; nothing without one.
template <typename Function>
void OnShown(Function function) {
  if (EditorRecord* editor = ShownEditor()) function(editor->Gadget);
}

void ToggleLineMarker() {
  EditorRecord* editor = ShownEditor();
  if (!editor) return;
  UpdateCaretPosition(*editor);
  intptr_t line = editor->Source.CurrentLine - 1;
  if (pl::sci::MarkerGet(editor->Gadget, line) & (1 << MarkerUser)) pl::sci::MarkerDelete(editor->Gadget, line, MarkerUser);
  else pl::sci::MarkerAdd(editor->Gadget, line, MarkerUser);
}

// The next marked line below the caret, else the first one.
void GotoNextMarker() {
  EditorRecord* editor = ShownEditor();
  if (!editor) return;
  UpdateCaretPosition(*editor);
  intptr_t line = pl::sci::MarkerNext(editor->Gadget, editor->Source.CurrentLine, 1 << MarkerUser);
  if (line < 0) line = pl::sci::MarkerNext(editor->Gadget, 0, 1 << MarkerUser);
  if (line >= 0) GotoSourcePosition(editor->Source, int32_t(line + 1), 1);
}

// Runs a command on the shown editor's record.
template <typename Function>
std::function<void()> OnEditor(Function function) {
  return [function] {
    if (EditorRecord* editor = ShownEditor()) function(*editor);
  };
}

// The selection's lines from the start of the first to the end of the last, line end included.
void DeleteSelectedLines(int gadget) {
  intptr_t first = pl::sci::LineFromPosition(gadget, pl::sci::GetSelectionStart(gadget));
  intptr_t last = pl::sci::LineFromPosition(gadget, pl::sci::GetSelectionEnd(gadget));
  intptr_t start = pl::sci::PositionFromLine(gadget, first);
  intptr_t end = last + 1 < pl::sci::GetLineCount(gadget) ? pl::sci::PositionFromLine(gadget, last + 1) : pl::sci::GetLength(gadget);
  pl::sci::DeleteRange(gadget, start, end - start);
}

void SetZoomOfAllEditors(int zoom) {
  Prefs.Global.EditorZoom = zoom;
  for (EditorRecord* editor : AllEditors()) pl::sci::SetZoom(editor->Gadget, zoom);
}

}  // namespace

void ConnectEditCommands() {
  Commands.EditorUndo = [] { OnShown(pl::sci::Undo); };
  Commands.EditorRedo = [] { OnShown(pl::sci::Redo); };
  Commands.EditorCut = [] { OnShown(pl::sci::Cut); };
  Commands.EditorCopy = [] { OnShown(pl::sci::Copy); };
  Commands.EditorPaste = [] { OnShown(pl::sci::Paste); };
  Commands.EditorSelectAll = [] { OnShown(pl::sci::SelectAll); };
  Commands.PasteAsComment = OnEditor(PasteAsComment);
  Commands.CommentSelectedLines = OnEditor([](EditorRecord& editor) { CommentSelectedLines(editor, true); });
  Commands.UncommentSelectedLines = OnEditor([](EditorRecord& editor) { CommentSelectedLines(editor, false); });
  Commands.ReindentSelectedLines = OnEditor(ReindentSelectedLines);
  Commands.ShiftSelectedComments = [](bool right) {
    if (EditorRecord* editor = ShownEditor()) ShiftSelectedComments(*editor, right);
  };
  Commands.ChangeSelectionCase = [](int mode) {
    if (EditorRecord* editor = ShownEditor()) ChangeSelectionCase(*editor, mode);
  };
  Commands.GotoLastViewedLine = OnEditor(GotoLastViewedLine);
  Commands.GotoMatchingKeyword = OnEditor(GotoMatchingKeyword);
  Commands.ShowAutoComplete = OnEditor(ShowAutoComplete);
  Commands.ConfirmAutoComplete = OnEditor([](EditorRecord& editor) {
    if (IsAutoCompleteShown()) InsertAutoCompleteSelection(editor);
    else InsertPendingEndKeyword(editor);
  });
  Commands.ExpandSelectionBlock = OnEditor(ExpandSelectionBlock);
  Commands.ShrinkSelectionBlock = OnEditor(ShrinkSelectionBlock);
  Commands.ToggleCurrentFold = OnEditor(ToggleCurrentFold);
  Commands.ToggleAllFolds = OnEditor(ToggleAllFolds);
  Commands.MoveSelectedLinesUp = [] { OnShown([](int gadget) { pl::sci::Send(gadget, SCI_MOVESELECTEDLINESUP); }); };
  Commands.MoveSelectedLinesDown = [] { OnShown([](int gadget) { pl::sci::Send(gadget, SCI_MOVESELECTEDLINESDOWN); }); };
  Commands.DeleteSelectedLines = [] { OnShown(DeleteSelectedLines); };
  Commands.DuplicateSelection = [] { OnShown([](int gadget) { pl::sci::Send(gadget, SCI_SELECTIONDUPLICATE); }); };
  Commands.ToggleLineMarker = ToggleLineMarker;
  Commands.GotoNextMarker = GotoNextMarker;
  Commands.ClearErrorMarkers = [] { OnShown([](int gadget) { pl::sci::MarkerDeleteAll(gadget, MarkerUser); }); };
  Commands.ZoomEditor = [](int step) {
    OnShown([step](int gadget) { SetZoomOfAllEditors(pl::sci::GetZoom(gadget) + (step > 0 ? 1 : step < 0 ? -1 : 0)); });
  };
  Commands.ResetEditorZoom = [] { SetZoomOfAllEditors(0); };
  Commands.RescanActiveSource = [] {
    if (EditorRecord* editor = ShownEditor()) {
      ScanAndFoldWholeSource(*editor);
      RehighlightSource(*editor);
    }
  };
}
