// The editors of the open sources: the registry that maps each source record to
// its editing component, their creation and freeing, whole-text transfers, the
// save point and read-only state, and the editor area of the main window where
// the active source's editor is shown. Lives from the first source to shutdown.
#include <algorithm>
#include <map>

#include "editor_private.h"
#include "highlighter.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/scintilla.h"
#include "preferences.h"
#include "shell.h"
#include "sources/sources.h"

EditorHooks EditorEvents;
bool TextTransferActive = false;

namespace {

// The map owns the records. Each lives on the heap, so the plain pointers handed out stay valid
// while other editors come and go, until FreeSourceEditor erases that record.
std::map<int, std::unique_ptr<EditorRecord>> Editors;  // by gadget number
// Not owning: FreeSourceEditor must clear it before the record goes.
EditorRecord* Shown = nullptr;                         // the active source's editor
int TabBarHeight = 0;                                  // last layout of the editor area

// Scintilla's own bindings that would shadow the IDE's keys: the editor key handler
// does Tab and Return itself, and Ctrl/Alt+letters belong to the menus.
void RemoveComponentKeyBindings(int gadget) {
  pl::sci::ClearCmdKey(gadget, SCK_TAB);
  // Key definitions carry the key in the low 16 bits and the modifiers above them, hence the
  // shifts here and below.
  pl::sci::ClearCmdKey(gadget, SCK_TAB + (SCMOD_SHIFT << 16));
  pl::sci::ClearCmdKey(gadget, SCK_RETURN);
  // Shift alone is left out, since Shift+letter is ordinary typing.
  constexpr int LetterModifiers[] = {SCMOD_CTRL, SCMOD_ALT, SCMOD_CTRL | SCMOD_SHIFT, SCMOD_ALT | SCMOD_SHIFT,
                                     SCMOD_CTRL | SCMOD_ALT, SCMOD_CTRL | SCMOD_ALT | SCMOD_SHIFT};
  // Goes through every letter with each modifier set. Ctrl+D is the one combination that keeps the
  // component's binding.
  for (int letter = 'A'; letter <= 'Z'; letter++)
    for (int modifiers : LetterModifiers)
      if (!(letter == 'D' && modifiers == SCMOD_CTRL)) pl::sci::ClearCmdKey(gadget, letter + (modifiers << 16));
  pl::sci::AssignCmdKey(gadget, SCK_ADD + (SCMOD_CTRL << 16), SCI_ZOOMIN);
  pl::sci::AssignCmdKey(gadget, SCK_SUBTRACT + (SCMOD_CTRL << 16), SCI_ZOOMOUT);
}

// The debugger line, error, warning and breakpoint markers come in pairs: one colours the
// background of the line, its partner draws a symbol in the margin.
void DefineMarkers(int gadget) {
  struct MarkerSymbol {
    int Marker, Symbol;
  };
  // ORDER MARKERS: as the fold margin and the debugger expect them defined.
  constexpr MarkerSymbol Symbols[] = {
      {MarkerUser, SC_MARK_SHORTARROW},         {MarkerDebuggerLine, SC_MARK_BACKGROUND},
      {MarkerDebuggerSymbol, SC_MARK_ARROW},    {MarkerErrorLine, SC_MARK_BACKGROUND},
      {MarkerErrorSymbol, SC_MARK_CIRCLE},      {MarkerWarningLine, SC_MARK_BACKGROUND},
      {MarkerWarningSymbol, SC_MARK_CHARACTER + '!'}, {MarkerBreakpoint, SC_MARK_BACKGROUND},
      {MarkerBreakpointSymbol, SC_MARK_SMALLRECT}, {SC_MARKNUM_FOLDEROPEN, SC_MARK_BOXMINUS},
      {SC_MARKNUM_FOLDER, SC_MARK_BOXPLUS},     {SC_MARKNUM_FOLDEREND, SC_MARK_BOXPLUSCONNECTED},
      {SC_MARKNUM_FOLDEROPENMID, SC_MARK_BOXMINUSCONNECTED},
      // Block guides: a line inside a fold, the end of an outermost fold, of a nested one.
      {SC_MARKNUM_FOLDERSUB, SC_MARK_VLINE},    {SC_MARKNUM_FOLDERTAIL, SC_MARK_LCORNER},
      {SC_MARKNUM_FOLDERMIDTAIL, SC_MARK_TCORNER}, {MarkerUnused, SC_MARK_EMPTY},
      {MarkerProcedure, SC_MARK_BACKGROUND},
  };
  for (const MarkerSymbol& row : Symbols) pl::sci::MarkerDefine(gadget, row.Marker, row.Symbol);
}

void SetUpComponent(int gadget) {
  RemoveComponentKeyBindings(gadget);
  pl::sci::SetZoom(gadget, Prefs.Global.EditorZoom);
  pl::sci::SetTabIndents(gadget, false);
  // The component's own popup menu is off because a right click is passed to the main window
  // instead.
  pl::sci::UsePopup(gadget, false);
  pl::sci::SetMarginType(gadget, 0, SC_MARGIN_NUMBER);
  pl::sci::SetMarginType(gadget, 1, SC_MARGIN_SYMBOL);
  // All 32 marker bits are let through, so this one margin shows the fold symbols as well as the
  // other markers.
  pl::sci::SetMarginMask(gadget, 1, int(0xFFFFFFFF));
  // Without this, clicks in the margin would not be reported.
  pl::sci::SetMarginSensitive(gadget, 1, true);
  DefineMarkers(gadget);
  pl::sci::SetFoldFlags(gadget, 0);
  pl::sci::IndicatorSetStyle(gadget, IndicatorMatch, INDIC_PLAIN);
  pl::sci::IndicatorSetStyle(gadget, IndicatorMismatch, INDIC_PLAIN);
  pl::sci::IndicatorSetStyle(gadget, IndicatorOccurrence, INDIC_STRAIGHTBOX);
  // Fill and outline are fully opaque, so the box has to be drawn under the text or it would cover
  // the word it marks.
  pl::sci::IndicatorSetAlpha(gadget, IndicatorOccurrence, 255);
  pl::sci::IndicatorSetOutlineAlpha(gadget, IndicatorOccurrence, 255);
  pl::sci::IndicatorSetUnder(gadget, IndicatorOccurrence, true);
  SetEditorWordChars(gadget);
  pl::sci::SetMouseDwellTime(gadget, 750);
  // Starts at one pixel and lets tracking widen it to the longest line displayed, so short sources
  // get no needless horizontal scroll range.
  pl::sci::SetScrollWidth(gadget, 1);
  pl::sci::SetScrollWidthTracking(gadget, true);
  // Applies to line ends typed from now on; it does not convert those already in the text.
  pl::sci::SetEolMode(gadget, SC_EOL_LF);
  // Fold level and marker changes are not edits: only text changes are reported.
  pl::sci::SetModEventMask(gadget, SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT);
}

// Turns the press into a gadget event of the main window, which carries the editor's number so
// that the receiver can find the source.
void PostRightClick(int gadget) {
  pl::Event event;
  event.kind = pl::EventKind::Gadget;
  event.window = WINDOW_Main;
  event.gadget = gadget;
  event.type = pl::GadgetRightClick;
  pl::PostEvent(event);
}

void PlaceEditor(EditorRecord& editor) {
  int width = pl::GadgetWidth(GADGET_SourceContainer), height = pl::GadgetHeight(GADGET_SourceContainer);
  // The editor fills the container below the tab bar: 600 by 400 with a bar of 24 gives 600 by 376
  // at y 24. A container smaller than the bar still gives a size of at least 1.
  pl::ResizeGadget(editor.Gadget, 0, TabBarHeight, std::max(width, 1), std::max(height - TabBarHeight, 1));
}

}  // namespace

// Word characters for double-click selection: letters, digits, '_', the
// preference's extra characters and the 8-bit letters 0xC0-0xFF.
void SetEditorWordChars(int gadget) {
  // This is a reference, so the clean-up below changes the preference itself: blanks are removed,
  // and an empty value becomes the default set.
  std::string& extra = Prefs.Editor.ExtraWordChars;
  std::erase_if(extra, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
  if (extra.empty()) extra = "$#*%";
  // Setting word characters replaces the component's whole set, so the letters and digits must be
  // listed along with the extras.
  std::string characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_" + extra;
  for (int c = 0xC0; c <= 0xFF; c++) characters += char(c);
  pl::sci::SetWordChars(gadget, characters);
}

// Returns nullptr for a number without a record. Most functions below rely on this to do nothing
// for a source that has no editor.
EditorRecord* FindEditor(int gadget) {
  auto found = Editors.find(gadget);
  return found == Editors.end() ? nullptr : found->second.get();
}

EditorRecord* FindEditor(const SourceFile& source) { return FindEditor(source.Editor); }
EditorRecord* ShownEditor() { return Shown; }

// The list is a copy in order of gadget number, but its pointers still refer to records owned by
// the map.
std::vector<EditorRecord*> AllEditors() {
  std::vector<EditorRecord*> all;
  for (auto& [gadget, editor] : Editors) all.push_back(editor.get());
  return all;
}

int CreateSourceEditor(SourceFile& source) {
  // The preferences are loaded after start-up built the keyword tables.
  static bool scannerReady = false;
  // Runs once, before the first editor exists. The font has to be loaded before ApplyEditorStyles
  // uses it further down; LoadEditorFont finds no editors to restyle yet.
  if (!scannerReady) ApplyScannerPreferences(), LoadEditorFont(), scannerReady = true;
  bool inContainer = pl::OpenGadgetList(GADGET_SourceContainer);
  int gadget = pl::ScintillaGadget(-1, 0, 0, 1, 1, EditorNotification);
  // Closed only if it was opened, so that the caller's own gadget list is not closed by mistake.
  if (inContainer) pl::CloseGadgetList();
  // On failure nothing has been registered and source.Editor is unchanged.
  if (gadget == -1) return -1;
  // Stays hidden until ShowSourceEditor places and shows it.
  pl::HideGadget(gadget, true);
  auto record = std::make_unique<EditorRecord>(gadget, source);
  // Scan points at members of its own record, so a record must never be copied or moved to another
  // address.
  record->Scan.ScanData = &record->ScanData;
  record->Scan.Text = &record->Text;
  record->Scan.IsCode = source.IsCode != 0;
  record->ScanData.IsUtf8 = source.IsUtf8;
  source.Editor = gadget;
  // Registration comes before the set-up calls: ApplySourceEncoding finds the editor through
  // source.Editor and the map, and would silently do nothing otherwise.
  EditorRecord& editor = *Editors.emplace(gadget, std::move(record)).first->second;
  SetUpComponent(gadget);
  ApplySourceEncoding(source);
  // The handler captures nothing and looks the record up by number, so it holds no pointer that
  // could outlive the editor. Key releases are left alone.
  pl::SetGadgetKeyHandler(gadget, [](int number, int shortcut, bool isRelease) {
    EditorRecord* target = FindEditor(number);
    if (!target || isRelease) return false;
    NoteEditorKey();
    return EditorKeyPress(*target, shortcut);
  });
  // A right click is the main window's to answer (with the editor's popup menu); the press goes on to the editor.
  pl::SetScintillaPressHandler(gadget, [](int number, int button, int, int) {
    if (button == 3) PostRightClick(number);
    return false;
  });
  pl::EnableGadgetDrop(gadget, true, false);
  // The styles go on last, when the component is set up and its code page is known.
  ApplyEditorStyles(editor);
  return gadget;
}

void FreeSourceEditor(SourceFile& source) {
  EditorRecord* editor = FindEditor(source);
  if (!editor) return;
  if (Shown == editor) Shown = nullptr;
  // Copied because erasing the record destroys what editor points to. With the record gone first,
  // a callback while the gadget is being freed finds no editor.
  int gadget = editor->Gadget;
  Editors.erase(gadget);
  pl::FreeGadget(gadget);
  source.Editor = 0;
}

void SetSourceText(SourceFile& source, std::string_view bytes) {
  EditorRecord* editor = FindEditor(source);
  if (!editor) return;
  int gadget = editor->Gadget;
  bool readOnly = pl::sci::GetReadOnly(gadget);
  // A read-only component refuses new text, so the state is lifted for the transfer and restored
  // after it.
  pl::sci::SetReadOnly(gadget, false);
  // The flag is up only while the text is being transferred, here and in GetSourceText; it must be
  // lowered again before any other work.
  TextTransferActive = true;
  pl::sci::SetText(gadget, std::string(bytes));
  TextTransferActive = false;
  pl::sci::SetReadOnly(gadget, readOnly);
  // Undo must not lead back to the previous text, and the save point makes the new text count as
  // unmodified.
  pl::sci::EmptyUndoBuffer(gadget);
  pl::sci::SetSavePoint(gadget);
  pl::sci::GotoPos(gadget, 0);
  // Both fields describe edits to the old text, so they are reset before the new one is scanned.
  editor->LastUpdateLine = 1;
  editor->LineTouched = false;
  ScanAndFoldWholeSource(*editor);
  UpdateLineNumberWidth(*editor);
}

// An empty result can mean an empty text or a source without an editor.
std::string GetSourceText(const SourceFile& source) {
  EditorRecord* editor = FindEditor(source);
  if (!editor) return "";
  TextTransferActive = true;
  std::string text = pl::sci::GetText(editor->Gadget);
  TextTransferActive = false;
  return text;
}

bool IsSourceTextModified(const SourceFile& source) {
  EditorRecord* editor = FindEditor(source);
  return editor && pl::sci::IsModified(editor->Gadget);
}

// IsSourceTextModified compares against this point, so undoing back to it makes the text
// unmodified again.
void SetSourceSavePoint(SourceFile& source) {
  if (EditorRecord* editor = FindEditor(source)) pl::sci::SetSavePoint(editor->Gadget);
}

void SetSourceReadOnly(SourceFile& source, bool readOnly) {
  EditorRecord* editor = FindEditor(source);
  if (!editor) return;
  pl::sci::SetReadOnly(editor->Gadget, readOnly);
  ApplyEditorBackground(*editor);
}

bool IsSourceReadOnly(const SourceFile& source) {
  EditorRecord* editor = FindEditor(source);
  return editor && pl::sci::GetReadOnly(editor->Gadget);
}

void ApplySourceEncoding(SourceFile& source) {
  EditorRecord* editor = FindEditor(source);
  if (!editor) return;
  // The scanner's flag and the component's code page must agree on how bytes form characters.
  // Neither step converts the text itself.
  editor->ScanData.IsUtf8 = source.IsUtf8;
  pl::sci::SetCodePage(editor->Gadget, source.IsUtf8 ? SC_CP_UTF8 : 0);
}

void RefreshEditorForSourceType(SourceFile& source) {
  EditorRecord* editor = FindEditor(source);
  if (!editor) return;
  // Set before the branches, as the scan works on this record. Turning a source into plain text
  // drops its scan data, folds and markers; turning it into code builds them anew.
  editor->Scan.IsCode = source.IsCode != 0;
  if (source.IsCode) {
    ScanAndFoldWholeSource(*editor);
  } else {
    FreeScanData(editor->ScanData);
    ClearFoldingAndMarkers(*editor);
  }
  ApplyEditorBackground(*editor);
  RehighlightSource(*editor);
}

void ShowSourceEditor(SourceFile* source) {
  EditorRecord* editor = source ? FindEditor(*source) : nullptr;
  // The auto-complete list belongs to the editor being left, so it closes on a change but stays
  // when the same source is shown again.
  if (Shown != editor) HideAutoComplete();
  if (Shown && Shown != editor) pl::HideGadget(Shown->Gadget, true);
  Shown = editor;
  if (!editor) return;
  // LayoutSourceEditor resizes only the shown editor, so a hidden one may have an outdated size
  // and is placed before it becomes visible.
  PlaceEditor(*editor);
  pl::HideGadget(editor->Gadget, false);
  UpdateLineNumberWidth(*editor);
  UpdateCursorStatus(*editor);
}

SourceFile* ShownSource() { return Shown ? &Shown->Source : nullptr; }

void FocusSourceEditor(SourceFile& source) {
  if (EditorRecord* editor = FindEditor(source)) pl::SetActiveGadget(editor->Gadget);
}

void LayoutSourceEditor(int tabBarHeight) {
  // Remembered even when no editor is shown, for the next call of PlaceEditor.
  TabBarHeight = tabBarHeight;
  if (Shown) PlaceEditor(*Shown);
}

int32_t FirstVisibleSourceLine(const SourceFile& source) {
  EditorRecord* editor = FindEditor(source);
  return editor ? int32_t(pl::sci::GetFirstVisibleLine(editor->Gadget)) : 0;
}

void GotoSourcePosition(SourceFile& source, int32_t line, int32_t byteColumn) {
  EditorRecord* editor = FindEditor(source);
  if (!editor) return;
  int gadget = editor->Gadget;
  // A line past the end is the last line, as the component's own go-to-line has it.
  intptr_t target = std::clamp<intptr_t>(line - 1, 0, pl::sci::GetLineCount(gadget) - 1);
  // Goes to the top left first, so that the relative scroll below counts from a known place.
  pl::sci::LineScroll(gadget, -99999, -99999);
  // Opens any fold that hides the target line.
  pl::sci::EnsureVisible(gadget, target);
  pl::sci::LineScroll(gadget, 0, line - 5);
  intptr_t start = pl::sci::PositionFromLine(gadget, target);
  intptr_t end = pl::sci::GetLineEndPosition(gadget, target);
  // The column counts from 1 and is held within the line: 0 goes to its start, and 80 on a line of
  // 20 bytes goes to its end.
  pl::sci::GotoPos(gadget, std::min(start + std::max(byteColumn - 1, 0), end));
  // Makes this column the one that later up and down moves aim for.
  pl::sci::ChooseCaretX(gadget);
  // The caret fields and quick help are right before the next paint: a status text
  // written after the move (a run-time error's) is not replaced by the move's help.
  UpdateCursorStatus(*editor);
  ShowCaretQuickHelp(*editor);
}

EditorFacts ReadSourceEditorFacts(const SourceFile& source) {
  EditorFacts facts;
  EditorRecord* editor = FindEditor(source);
  if (!editor) return facts;
  // The caret fields of the source may be out of date, so they are refreshed before being copied.
  UpdateCaretPosition(*editor);
  facts.CurrentLine = source.CurrentLine;
  facts.CursorColumn = source.CursorColumn;
  facts.FirstVisibleLine = FirstVisibleSourceLine(source);
  facts.Folding = EncodeSourceFolding(source);
  facts.Markers = GetMarkedLinesList(source);
  return facts;
}

void UpdateSourceFolding(SourceFile& source, int firstLine, int lastLine) {
  if (EditorRecord* editor = FindEditor(source)) UpdateFoldingAndMarkers(*editor, firstLine, lastLine);
}

void UpdateSourceCursorStatus(SourceFile& source) {
  if (EditorRecord* editor = FindEditor(source)) UpdateCursorStatus(*editor);
}

// The pointer leads into the editor's record and ends with it; do not keep it beyond
// FreeSourceEditor.
SourceScanData* SourceScanDataOf(const SourceFile& source) {
  EditorRecord* editor = FindEditor(source);
  return editor ? &editor->ScanData : nullptr;
}

ScanSource* ScanSourceOf(const SourceFile& source) {
  EditorRecord* editor = FindEditor(source);
  return editor ? &editor->Scan : nullptr;
}

// Fills in the hooks through which other parts reach the editor. It must run before any of them is
// called.
void ConnectEditor() {
  StructureKeywordContext = IsStructureKeywordContext;
  Services.InitKeywordTables = InitKeywordTables;
  Services.LayoutActiveSource = LayoutSourceEditor;
  Services.CreateAutoCompleteWindow = CreateAutoCompleteWindow;
  ConnectEditCommands();
}

void ApplyEditorPreferences() {
  // The scanner settings come first because each rescan in the loop depends on them. Styling and
  // highlighting follow the scan of each editor.
  ApplyScannerPreferences();
  for (auto& [gadget, editor] : Editors) {
    SetEditorWordChars(gadget);
    editor->Scan.IsCode = editor->Source.IsCode != 0;
    ScanAndFoldWholeSource(*editor);
    ApplyEditorStyles(*editor);
    RehighlightSource(*editor);
  }
}
