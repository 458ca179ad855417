// The auto-complete list: a borderless window under the word being typed that
// offers the names completing it (completion.h collects them). The editor keeps
// the keyboard focus all the time: typed keys reach it, and its key handler
// gives Up, Down, the confirm and the abort keys to the list while it is shown.
// Filtering after a keystroke runs from the event loop (a posted event), after
// the editor has applied the key.
#include <Scintilla.h>

#include <map>

#include "build/buildcore.h"
#include "completion.h"
#include "dispatcher.h"
#include "editor_private.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/clock.h"
#include "preferences.h"
#include "shortcuts.h"
#include "sources/sources.h"
#include "textrules.h"
#include "windownumbers.h"

namespace {

// Builds, shows, filters and applies the completion list for the word or member path at the caret.
// Typed characters post events to the list gadget; OnWindowEvent then either opens the list
// through ShowAutoComplete, which collects names into State.Index, or narrows the collected names
// through UpdateList. InsertAutoCompleteSelection replaces the typed word with the selected row
// and may open the next list straight away. All of this shares the single State, so one list
// exists at a time, and CreateAutoCompleteWindow has to succeed before anything can be shown.
constexpr int RefilterEvent = 0x40000, PopupCheckEvent = 0x40001, IndexRebuildEvent = 0x40002;
constexpr int KeyUp = 0xFF52, KeyDown = 0xFF54, KeyLeft = 0xFF51, KeyRight = 0xFF53, KeyPageUp = 0xFF55,
              KeyPageDown = 0xFF56, KeyReturn = 0xFF0D, KeyPadEnter = 0xFF8D;

// Shown_ holds the rows as source bytes while the gadget holds the same rows decoded, so a row
// number must mean the same entry in both. StructureMode and ModuleMode are never set together;
// with both false the list completes a plain word.
struct AutoCompleteState {
  bool Created = false, Shown = false;
  bool StructureMode = false, ModuleMode = false;
  // Both stay -1 when no such separator was found. A caret column is never below 0, so the checks
  // in UpdateList that compare against them then hide nothing.
  int BackslashColumn = -1, SeparatorColumn = -1;  // byte columns in the caret line
  int Column = 0;                                  // caret byte column when the list was built
  int Line = -1, Gadget = -1;                      // where the list was built
  // A word of that line for which nothing was found: longer words cannot find more.
  std::string FruitlessPrefix;
  // The prefix counts only together with this line and gadget. Setting the line to -1 is enough to
  // drop the note, because caret lines here start at 0.
  int FruitlessLine = -1, FruitlessGadget = -1;
  std::string StructureType, Module;
  std::vector<std::string> Shown_;
  // The key is the structure type or module name and the value the entry last inserted for it;
  // ShowAutoComplete preselects that entry when no letter has been typed yet.
  std::map<std::string, std::string> LastStructureChoice, LastModuleChoice;  // lower case
  // An index into KeywordTable, with 0 meaning that nothing is pending.
  int PendingEndKeyword = 0;
  CompletionIndex Index;
  int64_t CreatedAt = 0;  // ms
} State;

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast keeps bytes above 127 from reaching LowerAscii as negative numbers where char is
  // signed.
  for (char& c : lower) c = char(LowerAscii((unsigned char)c));
  return lower;
}

// Refreshes the caret position before reading the line. CaretColumn and direct reads of
// CurrentLine rely on this, so call CaretLine first.
std::string CaretLine(EditorRecord& editor) {
  UpdateCaretPosition(editor);
  return editor.Text.LineBytes(editor.Source.CurrentLine - 1);
}

// CursorColumn counts from 1; the result is a 0-based byte index into the string from CaretLine.
int CaretColumn(const EditorRecord& editor) { return editor.Source.CursorColumn - 1; }

// The word ending at the caret: its start, or -1.
int WordStartBeforeCaret(const std::string& line, int column) {
  int start, end;
  return FindWordBoundaries(line, column, 1, start, end) ? start : -1;
}

CompletionOptions CurrentCompletionOptions() {
  const AutoCompleteSettings& settings = Prefs.AutoComplete;
  CompletionOptions options;
  options.AddBrackets = settings.AddBrackets, options.AddSpaces = settings.AddSpaces;
  // Classes and AutoCompleteItemKinds are matched by position, as are the sources below, so
  // reordering either side silently switches the wrong kinds on or off.
  for (size_t i = 0; i < 13; i++) options.Classes[i] = settings.AutoCompleteItemKinds[i] != 0;
  const auto& sources = settings.AutoCompleteSources;
  options.Keywords = sources[0], options.AsmKeywords = sources[1], options.Functions = sources[2];
  options.ApiFunctions = sources[3], options.Constants = sources[4], options.Structures = sources[5];
  options.Interfaces = sources[6];
  return options;
}

// Only the window and the flag change. The index, rows and mode stay, which lets
// InsertAutoCompleteSelection still use its text and mode after hiding.
void Hide() {
  if (!State.Shown) return;
  pl::HideWindow(WINDOW_AutoComplete, true);
  State.Shown = false;
}

// The event carries no editor: OnWindowEvent works on whichever code editor is shown when the
// event is handled, and checks the list's state again then.
void PostListEvent(int type) {
  pl::Event event;
  event.kind = pl::EventKind::Gadget;
  event.window = WINDOW_AutoComplete;
  event.gadget = GADGET_AutoComplete_List;
  event.type = type;
  pl::PostEvent(event);
}

void PlaceWindow(EditorRecord& editor, const std::string& line, int wordStart) {
  int gadget = editor.Gadget;
  intptr_t anchor = pl::sci::GetCurrentPos(gadget);
  // Anchoring at the word's start rather than the caret lines the list up with the word; without a
  // word the caret itself is the anchor.
  if (wordStart >= 0) anchor = pl::sci::PositionFromLine(gadget, editor.Source.CurrentLine - 1) + wordStart;
  int editorX = 0, editorY = 0;
  pl::GadgetDesktopPosition(gadget, editorX, editorY);
  int width = Prefs.AutoComplete.Width, height = Prefs.AutoComplete.Height;
  int x = editorX + int(pl::sci::Send(gadget, SCI_POINTXFROMPOSITION, 0, anchor));
  int y = editorY + Prefs.Editor.EditorFontSize + int(pl::sci::Send(gadget, SCI_POINTYFROMPOSITION, 0, anchor)) + 8;
  int right = pl::WindowX(WINDOW_Main) + pl::WindowWidth(WINDOW_Main);
  int bottom = pl::WindowY(WINDOW_Main) + pl::WindowHeight(WINDOW_Main);
  // Shifts the list left to stay within the main window: with right 1000, width 200 and x 900, x
  // becomes 795.
  if (x + width > right) x = right - width - 5;
  // Shortens the list rather than moving it up over the word. With bottom 800, y 700 and height
  // 200, the height becomes 111; at y 790 the result would be 21, so the minimum of 40 applies.
  if (y + height > bottom + 16) height = std::max(bottom - y + 11, 40);
  pl::ResizeWindow(WINDOW_AutoComplete, x, y, width, height);
  pl::ResizeGadget(GADGET_AutoComplete_List, 0, 0, width, height);
  (void)line;
}

void SelectEntry(int index) {
  pl::SetGadgetState(GADGET_AutoComplete_List, index);
}

// Refilters the shown list after the word changed; hides it when nothing fits.
void UpdateList(EditorRecord& editor, bool firstShow, std::vector<std::string> entries = {}) {
  std::string line = CaretLine(editor);
  int column = CaretColumn(editor);
  int start = WordStartBeforeCaret(line, column);
  std::string prefix = start >= 0 ? line.substr(size_t(start), size_t(column - start)) : "";
  char noted = 0, notedBefore = 0;
  // With no word at the caret, the last characters before any blanks tell whether the caret still
  // follows the separator, which keeps a member or module list open after the typed letters are
  // deleted.
  if (start < 0 && (State.StructureMode || State.ModuleMode)) {
    int p = column - 1;
    while (p >= 0 && (line[size_t(p)] == ' ' || line[size_t(p)] == '\t')) p--;
    if (p >= 0) noted = line[size_t(p)];
    if (p >= 1) notedBefore = line[size_t(p - 1)];
  }
  if (!firstShow) {
    if (State.StructureMode) {
      // Hides once the caret is at or before the backslash: with the backslash in column 5, caret
      // column 6 keeps the list and 5 closes it. An empty word is accepted only directly after the
      // backslash, blanks aside.
      if (column + 1 <= State.BackslashColumn + 1 || (prefix.empty() && noted != '\\')) return Hide();
    } else if (State.ModuleMode) {
      // The same test for modules, where SeparatorColumn is the second colon and both colons must
      // still be there.
      if (column + 1 <= State.SeparatorColumn + 1 || (prefix.empty() && !(noted == ':' && notedBefore == ':')))
        return Hide();
    } else {
      // A lone * or # is no name yet. With automatic popup on, a word cut below the popup length
      // closes the list as well.
      if (prefix.empty() || prefix == "*" || prefix == "#" ||
          (Prefs.AutoComplete.AutoPopup && int(prefix.size()) < Prefs.AutoComplete.AutoPopupLength))
        return Hide();
      // The index was collected for the word as it stood at State.Column. Left of that the prefix
      // is shorter and may fit names that were not collected, so the list is built anew instead of
      // filtered.
      if (column < State.Column) {
        ShowAutoComplete(editor);
        return;
      }
    }
  }
  if (!firstShow) entries = State.Index.Matching(prefix);
  // A single entry equal to the typed word, ignoring case, leaves nothing to complete.
  if (entries.empty() || (entries.size() == 1 && !prefix.empty() && Lower(entries[0]) == Lower(prefix))) return Hide();
  // Refilling is skipped when the rows are unchanged. The decoded texts must be made before
  // entries is moved into Shown_; after that only Shown_ may be read.
  if (entries != State.Shown_) {
    std::vector<std::string> texts;
    texts.reserve(entries.size());
    for (const std::string& entry : entries) texts.push_back(DecodeSourceBytes(entry, editor.Source.IsUtf8 != 0));
    pl::SetGadgetItems(GADGET_AutoComplete_List, std::move(texts));
    State.Shown_ = std::move(entries);
  }
  // Nothing is typed yet, so the entry last chosen for this type or module is selected, or row 0
  // when there is none or it is no longer listed.
  if (firstShow && prefix.empty() && (State.StructureMode || State.ModuleMode)) {
    auto& choices = State.StructureMode ? State.LastStructureChoice : State.LastModuleChoice;
    auto found = choices.find(Lower(State.StructureMode ? State.StructureType : State.Module));
    int chosen = 0;
    for (size_t i = 0; found != choices.end() && i < State.Shown_.size(); i++)
      if (Lower(State.Shown_[i]) == found->second) chosen = int(i);
    return SelectEntry(chosen);
  }
  std::string lowerPrefix = Lower(prefix);
  // Selects the first entry that begins with the word. The early break relies on rows sorted by
  // their lower-case form: for "pr", "open" is passed over, "print" is selected, and reaching
  // "read" first would end the search.
  for (size_t i = 0; i < State.Shown_.size(); i++) {
    std::string entry = Lower(State.Shown_[i]);
    if (lowerPrefix == entry || (lowerPrefix < entry && entry.rfind(lowerPrefix, 0) == 0)) return SelectEntry(int(i));
    if (lowerPrefix < entry) break;
  }
  Hide();
}

EditorRecord* ActiveCodeEditor() {
  EditorRecord* editor = ShownEditor();
  return editor && editor->Source.IsCode ? editor : nullptr;
}

void OnWindowEvent(const WindowEvent& event) {
  EditorRecord* editor = ActiveCodeEditor();
  if (!editor) return Hide();
  // Confirm and abort also arrive as menu events, because the list window has the keyboard
  // shortcuts applied to it.
  if (event.Kind == WindowEventKind::Menu) {
    if (event.MenuItem == SlotAutoCompleteConfirm) InsertAutoCompleteSelection(*editor);
    else if (event.MenuItem == SlotAutoCompleteAbort) Hide();
    return;
  }
  if (event.Kind != WindowEventKind::Gadget || event.Gadget != GADGET_AutoComplete_List) return;
  // The list may have been hidden between posting and handling, so Shown is tested here and again
  // after UpdateList, which can hide it too.
  if (event.Type == RefilterEvent && State.Shown) {
    UpdateList(*editor, false);
    if (State.Shown) NoteAutoCompleteShown(false);
  } else if (event.Type == PopupCheckEvent && !State.Shown) {
    // The comment and string test is made only on this automatic route; a direct call to
    // ShowAutoComplete does not go through it.
    if (AutoPopupCheck(*editor) && !IsPositionInCommentOrString(*editor, pl::sci::GetCurrentPos(editor->Gadget)))
      ShowAutoComplete(*editor);
  } else if (event.Type == IndexRebuildEvent) {
    BuildModuleNameIndex(editor->ScanData, &editor->Scan);
  } else if (event.Type == pl::GadgetLeftDoubleClick && State.Shown) {
    InsertAutoCompleteSelection(*editor);
  }
  // A click in the list can take the focus, so it is handed back to the editor as long as the list
  // stays open.
  if (State.Shown) FocusSourceEditor(editor->Source);
}

}  // namespace

// Gathers the scans of the open sources, leaving out the project source, and refreshes InProject
// on each. The workspace points into those sources, so build it for each use instead of keeping it
// across a source being closed.
ScanWorkspace EditorScanWorkspace() {
  ScanWorkspace workspace;
  for (const auto& source : SourceList) {
    ScanSource* scan = ScanSourceOf(*source);
    if (!scan || source.get() == ProjectSource) continue;
    scan->InProject = source->ProjectFileLink != nullptr;
    workspace.SourceList.push_back(scan);
    if (source.get() == ShownSource()) workspace.ActiveSource = scan;
  }
  if (EditorEvents.ProjectFileScans) workspace.ProjectFiles = EditorEvents.ProjectFileScans();
  workspace.ProjectItems = Prefs.AutoComplete.ProjectItems != 0;
  workspace.AllFileItems = Prefs.AutoComplete.AllFileItems != 0;
  workspace.AskCompiler = QueryCompilerMembers;
  return workspace;
}

void CreateAutoCompleteWindow() {
  // The window is made once, hidden and tiny; PlaceWindow gives it its real size at each showing.
  // The no-activate flag helps the editor keep the focus.
  int flags = pl::WindowInvisible | pl::WindowBorderless | pl::WindowTool | pl::WindowNoActivate;
  // On failure Created stays false, and ShowAutoComplete then returns at once.
  if (pl::OpenWindow(WINDOW_AutoComplete, 0, 0, 1, 1, "", flags, WINDOW_Main) < 0) return;
  pl::ListViewGadget(GADGET_AutoComplete_List, 0, 0, 1, 1, pl::ListUniformRows);
  ApplyKeyboardShortcuts(WINDOW_AutoComplete);
  SetWindowHandler(WINDOW_AutoComplete, [](const WindowEvent& event) -> int64_t {
    OnWindowEvent(event);
    return 0;
  });
  State.Created = true;
  State.CreatedAt = pl::ElapsedMilliseconds();
}

bool IsAutoCompleteShown() { return State.Shown; }

// Tells whether a list should open unasked: the word is long enough, or the caret follows a
// backslash or a double colon, with or without letters after it. Each case depends on its own
// setting.
bool AutoPopupCheck(EditorRecord& editor) {
  const AutoCompleteSettings& settings = Prefs.AutoComplete;
  if (!settings.AutoPopup && !settings.CompleteStructures && !settings.CompleteModules) return false;
  std::string line = CaretLine(editor);
  if (line.empty()) return false;
  int column = CaretColumn(editor);
  int start = WordStartBeforeCaret(line, column);
  // With a popup length of 3, "pr" is not enough and "pri" is.
  if (start >= 0 && settings.AutoPopup && column - start >= settings.AutoPopupLength) return true;
  if (!settings.CompleteStructures && !settings.CompleteModules) return false;
  // Starts at the character before the word, or before the caret without one. For "a\na" the word
  // starts in column 2 and p is 1, the backslash. A word in column 0 gives -1, hence the range
  // checks below.
  int p = (start >= 0 ? start : column) - 1;
  while (p > 0 && (line[size_t(p)] == ' ' || line[size_t(p)] == '\t')) p--;
  if (settings.CompleteStructures && p >= 0 && line[size_t(p)] == '\\') return true;
  return settings.CompleteModules && p >= 1 && line[size_t(p - 1)] == ':' && line[size_t(p)] == ':';
}

// Decides between structure member, module and plain word, in that order, then collects, filters
// and shows. Returns early when the window was not made or the editor is not the shown code
// editor.
void ShowAutoComplete(EditorRecord& editor) {
  if (!State.Created || !editor.Source.IsCode || &editor != ShownEditor()) return;
  // What the last list left behind must go first, since the steps below only ever switch a mode
  // on.
  State.StructureMode = State.ModuleMode = false;
  State.BackslashColumn = State.SeparatorColumn = -1;
  State.StructureType.clear();
  State.Module.clear();
  std::string line = CaretLine(editor);
  int lineNumber = editor.Source.CurrentLine - 1;
  int column = CaretColumn(editor);
  // Only a structure path needs the caret line's own items (its base variable);
  // a rescan makes the next look-up rebuild the module index of the whole source.
  int wordStart = line.empty() ? -1 : WordStartBeforeCaret(line, column);
  int beforeWord = (wordStart >= 0 ? wordStart : column) - 1;
  while (beforeWord >= 0 && (line[size_t(beforeWord)] == ' ' || line[size_t(beforeWord)] == '\t')) beforeWord--;
  if (beforeWord >= 0 && line[size_t(beforeWord)] == '\\' && RescanSourceLine(editor.Scan, lineNumber)) {
    UpdateFoldingAndMarkers(editor, lineNumber, lineNumber + 3);
    editor.BrowserUpdatePending = true;
  }
  ScanWorkspace workspace = EditorScanWorkspace();
  // UpdateList compares later caret columns with this one, and AutoCompleteCaretMoved compares the
  // line and gadget.
  State.Column = column;
  State.Line = lineNumber, State.Gadget = editor.Gadget;
  int start = line.empty() ? -1 : WordStartBeforeCaret(line, column);
  std::string prefix = start >= 0 ? line.substr(size_t(start), size_t(column - start)) : "";
  std::string module = ModulePrefixBeforeColumn(line, start >= 0 ? start : column);
  int before = (start >= 0 ? start : column) - 1;
  ScanItem* item = nullptr;
  std::vector<std::string> path;
  std::string typeName = before >= 0 ? TypeOperatorTypeBeforeColumn(line, before) : "";
  // A type written before the caret takes precedence over a path. If qualifying it yields an empty
  // name, StructureMode stays false and the path reader below gets its turn.
  if (!typeName.empty()) {
    int itemLine = lineNumber;
    ScanItem* at = FindItemBeforeColumn(editor.ScanData, itemLine, before);
    if (at) typeName = QualifyTypeName(workspace, editor.ScanData, at, itemLine, typeName);
    State.StructureMode = !typeName.empty();
  }
  int pathLine = lineNumber;
  if (!State.StructureMode && before >= 0) {
    std::string decoded = DecodeSourceBytes(line, editor.Source.IsUtf8 != 0);
    // The path reader starts at the character before the column it is given.
    int characters = CharacterCount(DecodeSourceBytes(line.substr(0, size_t(before + 1)), editor.Source.IsUtf8 != 0));
    State.StructureMode = ParseStructurePathBeforeCursor(workspace, decoded, characters, item, pathLine, path);
  }
  std::string callName;
  int argumentIndex = 0;
  auto backOverBlanks = [&](int p) {
    while (p >= 0 && (line[size_t(p)] == ' ' || line[size_t(p)] == '\t')) p--;
    return p;
  };
  if (State.StructureMode) {
    int p = backOverBlanks(before);
    if (p >= 0 && line[size_t(p)] == '\\') State.BackslashColumn = p;
  } else if (!module.empty()) {
    State.ModuleMode = true;
    State.Module = module;
    int p = backOverBlanks(before);
    // For "M::ab" the word starts in column 3 and before is 2, so the second colon is noted.
    if (p >= 0 && line[size_t(p)] == ':') State.SeparatorColumn = p;
  } else {
    int offset = 0;
    // A statement may span several lines, so offset, the characters ahead of this line, is added
    // to the caret's own character count before converting to a byte offset. The call and argument
    // found there are passed on to the collector.
    std::string statement = editor.Text.LogicalLineText(lineNumber, &offset);
    int characters = offset + CharacterCount(DecodeSourceBytes(line.substr(0, size_t(column)), editor.Source.IsUtf8 != 0));
    int position;
    callName = FindCallAtCursor(statement, int(CharacterToByteOffset(statement, characters)), position, argumentIndex);
  }
  bool plainWord = !State.StructureMode && !State.ModuleMode && !prefix.empty();
  // If "xq" found nothing here, "xqz" cannot either, so the costly collection is skipped. This
  // holds only for plain words on the same line of the same editor.
  if (plainWord && State.FruitlessGadget == editor.Gadget && State.FruitlessLine == lineNumber &&
      Lower(prefix).starts_with(State.FruitlessPrefix))
    return;
  // The index is emptied only now, after the modes are settled, so that names of different lists
  // never mix.
  State.Index.Clear();
  CompletionOptions options = CurrentCompletionOptions();
  if (State.StructureMode) {
    // The returned type name later becomes the key under which the chosen member is remembered.
    State.StructureType = CollectStructureMembers(State.Index, workspace, options, typeName, item, pathLine, path);
  } else if (!prefix.empty() || State.ModuleMode) {
    CollectCompletionWords(State.Index, workspace, options, prefix, module, callName, argumentIndex,
                           {lineNumber, column});
  }
  // Member and module lists may open on an empty word; a plain list needs at least one character.
  if (!State.StructureMode && !State.ModuleMode && prefix.empty()) return;
  std::vector<std::string> entries = State.Index.Matching(prefix);
  if (plainWord && entries.empty()) {
    State.FruitlessPrefix = Lower(prefix);
    State.FruitlessLine = lineNumber, State.FruitlessGadget = editor.Gadget;
  }
  if (entries.empty() || (entries.size() == 1 && Lower(entries[0]) == Lower(prefix))) return Hide();
  PlaceWindow(editor, line, start);
  // With Shown_ empty and entries not, UpdateList is bound to see a difference and refill the
  // gadget. The window is revealed only after that, so on opening it does not flash old rows.
  State.Shown_.clear();
  UpdateList(editor, true, std::move(entries));
  pl::HideWindow(WINDOW_AutoComplete, false);
  State.Shown = true;
  FocusSourceEditor(editor.Source);
  NoteAutoCompleteShown(true);
}

void InsertAutoCompleteSelection(EditorRecord& editor) {
  int selected = State.Shown ? pl::GetGadgetState(GADGET_AutoComplete_List) : -1;
  if (selected < 0 || selected >= int(State.Shown_.size())) return;
  // A copy, because opening the next list at the end replaces Shown_.
  std::string text = State.Shown_[size_t(selected)];
  int gadget = editor.Gadget;
  std::string line = CaretLine(editor);
  int column = CaretColumn(editor);
  int start = WordStartBeforeCaret(line, column);
  intptr_t lineStart = pl::sci::PositionFromLine(gadget, editor.Source.CurrentLine - 1);
  // Selecting from the word's start to the caret makes the insertion replace the typed letters:
  // "pri" becomes "print", not "priprint". Text after the caret is kept, and without a word the
  // entry goes in at the caret.
  if (start >= 0) pl::sci::SetSelection(gadget, lineStart + start, lineStart + column);
  pl::sci::ReplaceSelection(gadget, text);
  if (State.StructureMode) State.LastStructureChoice[Lower(State.StructureType)] = Lower(text);
  if (State.ModuleMode) State.LastModuleChoice[Lower(State.Module)] = Lower(text);
  bool structureMode = State.StructureMode;
  Hide();
  if (Prefs.AutoComplete.AddEndKeywords && !structureMode) {
    // Trailing blanks are cut before the look-up, since an entry may end in one. A keyword whose
    // end keyword is empty leaves nothing pending.
    int keyword = FindKeyword(TrimTrailingBlanks(text));
    State.PendingEndKeyword = keyword && *KeywordTable[keyword].EndKeyword ? keyword : 0;
  }
  // An entry ending in a backslash or double colon leads on to another list. AutoPopupCheck reads
  // the line as it is after the insertion and applies the user's settings.
  bool opensNext = (structureMode && !text.empty() && text.back() == '\\') || (text.size() >= 2 && text.ends_with("::"));
  if (opensNext && AutoPopupCheck(editor)) ShowAutoComplete(editor);
}

// Inserts the end keyword remembered from the last completion and returns true, or returns false
// with the text untouched.
bool InsertPendingEndKeyword(EditorRecord& editor) {
  if (!State.PendingEndKeyword) return false;
  int gadget = editor.Gadget;
  intptr_t caret = pl::sci::GetCurrentPos(gadget);
  pl::sci::ReplaceSelection(gadget, KeywordTable[State.PendingEndKeyword].EndKeyword);
  // Puts the caret back in front of the inserted end keyword, so typing goes on inside the block.
  pl::sci::GotoPos(gadget, caret);
  State.PendingEndKeyword = 0;
  return true;
}

bool HasPendingEndKeyword() { return State.PendingEndKeyword != 0; }
void ForgetPendingEndKeyword() { State.PendingEndKeyword = 0; }

// A character was typed into the shown editor.
void AutoCompleteCharacterAdded(EditorRecord& editor, int character) {
  if (State.Shown) {
    if (character == '\\') Hide();
    else PostListEvent(RefilterEvent);
  } else if (character == '\\' || character == ':' || (character < 128 && IsIdentifierChar((unsigned char)character))) {
    // The test for character < 128 comes before the cast, which would otherwise cut wide
    // characters down: 0x141 would become 0x41 and pass as the letter A.
    PostListEvent(PopupCheckEvent);
  }
  (void)editor;
}

// A line of the shown editor scanned differently: its module index is rebuilt
// from the event loop while the user goes on typing, so that the first list
// after the edit need not wait for it.
void AutoCompleteScanChanged() {
  // The event is addressed to the list gadget, so it is posted only once the window exists, and
  // only when automatic popup makes an early index worthwhile.
  if (State.Created && Prefs.AutoComplete.AutoPopup) PostListEvent(IndexRebuildEvent);
}

// One character was deleted in the shown editor.
void AutoCompleteCharacterDeleted() { PostListEvent(State.Shown ? RefilterEvent : PopupCheckEvent); }

// The editor's keys while the list is shown: true when the list took the key.
bool AutoCompleteKey(EditorRecord& editor, int shortcut) {
  if (!State.Shown) return false;
  int key = shortcut & 0xFFFF;
  // Compared with its modifiers and ahead of the fixed keys below, so a confirm key set to Return
  // inserts the entry instead of merely closing the list.
  if (shortcut == ShortcutTable[SlotAutoCompleteConfirm]) {
    InsertAutoCompleteSelection(editor);
    return true;
  }
  if (shortcut == ShortcutTable[SlotAutoCompleteAbort]) {
    Hide();
    return true;
  }
  int count = pl::CountGadgetItems(GADGET_AutoComplete_List), selected = pl::GetGadgetState(GADGET_AutoComplete_List);
  // Only unmodified Up and Down move the selection; with a modifier they are left to the editor.
  if ((key == KeyUp || key == KeyDown) && !(shortcut & ~0xFFFF)) {
    // The selection stops at both ends: Up on row 0 gives -1, clamped to 0. With nothing selected
    // (-1), Down picks row 0.
    int next = std::clamp(selected + (key == KeyUp ? -1 : 1), 0, count - 1);
    SelectEntry(next);
    return true;
  }
  // These keys close the list but still return false, so the editor carries out the movement or
  // line break as usual. Modifiers make no difference here.
  if (key == KeyLeft || key == KeyRight || key == KeyPageUp || key == KeyPageDown || key == KeyReturn || key == KeyPadEnter)
    Hide();
  return false;
}

// The keyboard focus left the shown editor (another gadget or window took it,
// or the main window was deactivated). Focus moves while the window was being
// made are no leaving.
void AutoCompleteFocusLost() {
  if (State.Shown && pl::ElapsedMilliseconds() - State.CreatedAt > 500) Hide();
}

void HideAutoComplete() {
  // Also forgets the fruitless word, so the next look-up collects afresh even on the same line.
  State.FruitlessLine = -1;
  Hide();
}

// A click or a key moved the caret to another line: the list no longer belongs
// there, and what was found for a word of the old line no longer holds.
void AutoCompleteCaretMoved(EditorRecord& editor) {
  int line = editor.Source.CurrentLine - 1;
  // Moving within the line keeps the note, since the prefix is compared again at each look-up.
  if (editor.Gadget != State.FruitlessGadget || line != State.FruitlessLine) State.FruitlessLine = -1;
  if (State.Shown && (editor.Gadget != State.Gadget || line != State.Line)) Hide();
}
