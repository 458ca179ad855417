// The find window #WINDOW_Find and the engine's view of the active source's
// editing component. The window lives from OpenFindWindow to its Close button,
// Escape or close request (or the end of the IDE); its option boxes are copied into
// the "FindWindow" settings at every action, its histories only on closing.
#include "find_private.h"

#include "dialogwindows.h"
#include "editor/editor.h"
#include "editor/textrules.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/requesters.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/textcodec.h"
#include "commands.h"
#include "preferencesettings.h"
#include "shell.h"
#include "sources/sources.h"

// Kept outside the window because the engine compares each call with the one before it. A window
// action first copies the boxes into the settings and the texts into this state;
// FindReplaceInActiveSource then wraps the active editor in a target and runs the engine with
// both. It needs no open window, so a repeated find can use the texts left here.
FindState FindSearch;

namespace {

DialogWindow* FindDialog = nullptr;  // while window 7 is open

// The option boxes and the settings they are stored in, in the order of the window.
struct OptionBox {
  int Gadget;
  int32_t FindSettings::*Setting;
};
// One table serves both loading and storing, so a box added here takes part in both. The replace
// box is left out, because opening the window sets it from the caller's argument and not from the
// stored value.
constexpr OptionBox FindOptionBoxes[] = {
    {GADGET_Find_Case, &FindSettings::CaseSensitive},   {GADGET_Find_WholeWord, &FindSettings::WholeWord},
    {GADGET_Find_SelectionOnly, &FindSettings::SelectionOnly}, {GADGET_Find_AutoWrap, &FindSettings::AutoWrap},
    {GADGET_Find_NoComments, &FindSettings::NoComments}, {GADGET_Find_NoStrings, &FindSettings::NoStrings},
};

FindOptions StoredFindOptions() {
  const FindSettings& f = Prefs.Find;
  // The values are matched by position to the fields of FindOptions. All are bool, so a wrong
  // order would compile and quietly swap options.
  return {f.CaseSensitive != 0, f.WholeWord != 0, f.SelectionOnly != 0, f.AutoWrap != 0, f.NoComments != 0, f.NoStrings != 0};
}

// The active source's editing component as the find engine sees it.
class ActiveSourceTarget : public FindTarget {
 public:
  // Built for one engine call. It holds a reference to the source and the gadget number as it was
  // at that moment, so it must not be kept longer than the source.
  explicit ActiveSourceTarget(SourceFile& source) : Source(source), Gadget(source.Editor) {}
  intptr_t SelectionStart() override { return pl::sci::GetSelectionStart(Gadget); }
  intptr_t SelectionEnd() override { return pl::sci::GetSelectionEnd(Gadget); }
  intptr_t TextLength() override { return pl::sci::GetLength(Gadget); }
  std::string Encode(const std::string& utf8) override {
    // The engine's texts are UTF-8. They must be converted for a source in the other encoding, or
    // their bytes would not match the editor's.
    return Source.IsUtf8 ? utf8 : pl::EncodeText(utf8, pl::TextEncoding::Ascii);
  }
  intptr_t Find(intptr_t start, intptr_t end, const std::string& bytes, int flags) override {
    pl::sci::SetSearchFlags(Gadget, flags);
    // Set before every search, since a successful search in Scintilla moves the target onto the
    // match. A start behind the end makes it search backwards.
    pl::sci::SetTargetRange(Gadget, start, end);
    return pl::sci::SearchInTarget(Gadget, bytes);
  }
  intptr_t LineFromPosition(intptr_t position) override { return pl::sci::LineFromPosition(Gadget, position); }
  std::string LineTextBefore(intptr_t position) override {
    return pl::sci::GetTextRange(Gadget, pl::sci::PositionFromLine(Gadget, LineFromPosition(position)), position);
  }
  void Select(intptr_t start, intptr_t end) override { pl::sci::SetSelection(Gadget, start, end); }
  void ShowLine(intptr_t line) override {
    pl::sci::EnsureVisible(Gadget, line);
    pl::sci::LineScroll(Gadget, -99999, -99999);
    pl::sci::LineScroll(Gadget, 0, line - 3);
  }
  void ReplaceSelection(const std::string& bytes) override { pl::sci::ReplaceSelection(Gadget, bytes); }
  void ReplaceRange(intptr_t start, intptr_t end, const std::string& bytes) override {
    // Works on the search target instead of the selection, which is why the engine can replace
    // many matches without moving the caret.
    pl::sci::SetTargetRange(Gadget, start, end);
    pl::sci::ReplaceTarget(Gadget, bytes);
  }
  // A single replacement is rescanned by the editor when the caret leaves its line.
  void TextReplaced() override {
    if (Source.IsCode && Commands.RescanActiveSource) Commands.RescanActiveSource();
  }
  bool AskWrap(bool backward) override {
    std::string text = Language("Find", "NoMoreMatches") + ".\n" +
                       Language("Find", backward ? "ContinueSearchReverse" : "ContinueSearch");
    return ShowMessageRequester("Mallowscript", text, pl::MessageYesNo | pl::MessageQuestion) == pl::ResultYes;
  }
  void ShowNoMoreMatches() override {
    ShowMessageRequester("Mallowscript", Language("Find", "NoMoreMatches") + ".", pl::MessageInfo);
  }
  void ShowReplaceAllCount(int count) override {
    ShowMessageRequester("Mallowscript", Language("Find", "SearchComplete") + ".\n" + std::to_string(count) + " " +
                                             Language("Find", "MatchesFound") + ".",
                         pl::MessageInfo);
  }
  void FocusEditor() override { FocusSourceEditor(Source); }

 private:
  SourceFile& Source;
  int Gadget;
};

void EnableReplaceGadgets(bool enable) {
  for (int gadget : {GADGET_Find_ReplaceWord, GADGET_Find_Replace, GADGET_Find_ReplaceAll})
    pl::DisableGadget(gadget, !enable);
}

void StoreFindBoxes() {
  for (const OptionBox& box : FindOptionBoxes) Prefs.Find.*box.Setting = pl::GetGadgetState(box.Gadget) ? 1 : 0;
  Prefs.Find.DoReplace = pl::GetGadgetState(GADGET_Find_DoReplace) ? 1 : 0;
}

void FillHistory(int gadget, const std::vector<std::string>& history) {
  // Slots count from 1 and the vector from 0. Both limits are needed, as the stored list may be
  // shorter or longer than the present history size. Empty slots are padding from StoreHistory and
  // are skipped.
  for (int slot = 1; slot <= Prefs.Find.HistorySize && size_t(slot) <= history.size(); slot++)
    if (!history[size_t(slot - 1)].empty()) pl::AddGadgetItem(gadget, -1, history[size_t(slot - 1)]);
}

void StoreHistory(int gadget, std::vector<std::string>& history) {
  // Always leaves exactly HistorySize entries: with a size of 5 and two items in the box, three
  // empty ones follow.
  history.assign(size_t(Prefs.Find.HistorySize), "");
  for (int slot = 1; slot <= Prefs.Find.HistorySize; slot++)
    if (slot <= pl::CountGadgetItems(gadget)) history[size_t(slot - 1)] = pl::GetGadgetItemText(gadget, slot - 1);
}

// Focusing an editable combo box selects its whole text.
void SelectComboText(int gadget) { pl::SetActiveGadget(gadget); }

void CutComboToHistorySize(int gadget) {
  while (pl::CountGadgetItems(gadget) > Prefs.Find.HistorySize) pl::RemoveGadgetItem(gadget, pl::CountGadgetItems(gadget) - 1);
}

void CloseFindWindow() {
  if (!FindDialog) return;
  // Boxes and histories are read while the gadgets still exist, so this comes before the dialog
  // closes.
  StoreFindBoxes();
  StoreHistory(GADGET_Find_FindWord, Prefs.Find.SearchHistory);
  StoreHistory(GADGET_Find_ReplaceWord, Prefs.Find.ReplaceHistory);
  DialogWindow* dialog = FindDialog;
  // Cleared before closing, so whatever runs during the close already finds no find window and
  // returns early.
  FindDialog = nullptr;
  dialog->DialogWindowClose(Prefs.Global.MemorizeWindow ? &Prefs.Find.Window : nullptr);
}

// Find Next, Find Previous, Replace and Replace All of the window.
void RunWindowAction(int mode, bool previous) {
  if (!IsEditableSourceActive()) return;
  // The engine takes its options from the settings, not from the boxes, so they are stored before
  // the search.
  StoreFindBoxes();
  FindSearch.SearchText = pl::GetGadgetText(GADGET_Find_FindWord);
  FindSearch.ReplaceText = mode == FindModeFind ? "" : pl::GetGadgetText(GADGET_Find_ReplaceWord);
  PushComboHistory(GADGET_Find_FindWord);
  PushComboHistory(GADGET_Find_ReplaceWord);
  // The number is remembered because the active source may be another one after a message box.
  int editor = ActiveSource->Editor;
  // Groups all replacements into one undo step. The group is closed below only if the editor still
  // exists.
  if (mode == FindModeReplaceAll) pl::sci::BeginUndoAction(editor);
  int accepted = FindReplaceInActiveSource(mode, previous);
  if (mode == FindModeReplaceAll && pl::IsGadget(editor)) pl::sci::EndUndoAction(editor);
  if (!FindDialog) return;  // closed while a message box was shown
  // A successful plain find closes the window. With the replace box ticked, or without a match, it
  // stays and comes back to the front, as the engine has given the focus to the editor.
  if (mode == FindModeFind && accepted && !pl::GetGadgetState(GADGET_Find_DoReplace)) CloseFindWindow();
  else BringWindowToFront(WINDOW_Find);
}

}  // namespace

bool IsEditableSourceActive() { return ActiveSource && ActiveSource != ProjectSource && ActiveSource->Editor > 0; }

// Gives UTF-8 whatever the source's encoding, and an empty string without a selection. A whole
// line selected with its line break ends on the next line, so it counts as two lines and also
// gives an empty string.
std::string SelectedTextWithinOneLine(const SourceFile& source) {
  int editor = source.Editor;
  intptr_t start = pl::sci::GetSelectionStart(editor), end = pl::sci::GetSelectionEnd(editor);
  if (start == end || pl::sci::LineFromPosition(editor, start) != pl::sci::LineFromPosition(editor, end)) return "";
  std::string bytes = pl::sci::GetTextRange(editor, start, end);
  return source.IsUtf8 ? bytes : pl::DecodeText(bytes, pl::TextEncoding::Ascii);
}

int FindReplaceInActiveSource(int Mode, int Previous) {
  if (!IsEditableSourceActive()) return 0;
  ActiveSourceTarget target(*ActiveSource);
  return FindReplaceInTarget(target, FindSearch, StoredFindOptions(), Mode, Previous != 0);
}

// Without an editable source there is nothing to judge by, so the match is accepted.
int IsAcceptedSearchMatch(int Line, int Column, int AutoComplete) {
  if (!IsEditableSourceActive()) return 1;
  int gadget = ActiveSource->Editor;
  std::string line = pl::sci::GetTextRange(gadget, pl::sci::PositionFromLine(gadget, Line),
                                           pl::sci::GetLineEndPosition(gadget, Line));
  size_t bytes = 0;
  // Turns Column, a count of characters, into bytes by taking UTF-8 continuation bytes along with
  // their first byte. In a UTF-8 "aéb", column 2 gives 3 bytes. A column behind the line's end
  // stops at its length, which keeps the substr below in range.
  for (int characters = 0; bytes < line.size() && characters < Column; characters++) {
    bytes++;
    while (ActiveSource->IsUtf8 && bytes < line.size() && (uint8_t(line[bytes]) & 0xC0) == 0x80) bytes++;
  }
  return IsAcceptedLexState(LineEndLexState(std::string_view(line).substr(0, bytes)), StoredFindOptions(), AutoComplete != 0);
}

// Moves the text to the front of the list without a duplicate; an empty text is not entered. The
// text is read first and written back last, so the box shows it whatever the list changes did.
void PushComboHistory(int Gadget) {
  std::string text = pl::GetGadgetText(Gadget);
  if (!text.empty()) {
    for (int item = 0; item < pl::CountGadgetItems(Gadget); item++)
      if (pl::GetGadgetItemText(Gadget, item) == text) {
        pl::RemoveGadgetItem(Gadget, item);
        break;
      }
    pl::AddGadgetItem(Gadget, 0, text);
  }
  // Cut only after the insertion, so the oldest entry drops out and not the new one.
  CutComboToHistorySize(Gadget);
  pl::SetGadgetText(Gadget, text);
}

void OpenFindWindow(int Replace) {
  // An open window is only brought forward; its boxes and texts stay as they are, whatever Replace
  // says.
  if (FindDialog && pl::IsWindow(WINDOW_Find)) {
    BringWindowToFront(WINDOW_Find);
    SelectComboText(GADGET_Find_FindWord);
    return;
  }
  if (!IsEditableSourceActive()) return;
  if (!(FindDialog = OpenDialogWindow("find", WINDOW_Main, &Prefs.Find.Window))) return;
  EnsureWindowOnScreen(WINDOW_Find);
  FillHistory(GADGET_Find_FindWord, Prefs.Find.SearchHistory);
  FillHistory(GADGET_Find_ReplaceWord, Prefs.Find.ReplaceHistory);
  for (const OptionBox& box : FindOptionBoxes) pl::SetGadgetState(box.Gadget, Prefs.Find.*box.Setting ? 1 : 0);
  Prefs.Find.DoReplace = Replace ? 1 : 0;
  pl::SetGadgetState(GADGET_Find_DoReplace, Replace ? 1 : 0);
  EnableReplaceGadgets(Replace != 0);
  // The newest search text is the default, and a selection within one line overrides it below.
  if (pl::CountGadgetItems(GADGET_Find_FindWord) > 0)
    pl::SetGadgetText(GADGET_Find_FindWord, pl::GetGadgetItemText(GADGET_Find_FindWord, 0));
  int editor = ActiveSource->Editor;
  std::string selected = SelectedTextWithinOneLine(*ActiveSource);
  // Three cases follow. A selection within one line becomes the search text, and one over several
  // lines leaves the default text and the selection box usable. Without a selection that box is
  // cleared and disabled, because a search limited to an empty range would cover nothing.
  bool fromSelection = !selected.empty();
  if (fromSelection) {
    pl::SetGadgetText(GADGET_Find_FindWord, selected);
  } else if (pl::sci::GetSelectionStart(editor) == pl::sci::GetSelectionEnd(editor)) {
    pl::SetGadgetState(GADGET_Find_SelectionOnly, 0);
    pl::DisableGadget(GADGET_Find_SelectionOnly, true);
  }
  // The search text is already known here, so the replacement gets the focus.
  if (Replace && fromSelection) {
    if (pl::CountGadgetItems(GADGET_Find_ReplaceWord) > 0)
      pl::SetGadgetText(GADGET_Find_ReplaceWord, pl::GetGadgetItemText(GADGET_Find_ReplaceWord, 0));
    SelectComboText(GADGET_Find_ReplaceWord);
  } else {
    SelectComboText(GADGET_Find_FindWord);
  }
}

void FindWindowEvents(int Event, int Gadget) {
  if (!FindDialog) return;
  if (Event == 2) return CloseFindWindow();
  switch (Gadget) {
    // Only the gadgets change here; the setting follows at the next action or on closing.
    case GADGET_Find_DoReplace: EnableReplaceGadgets(pl::GetGadgetState(GADGET_Find_DoReplace) != 0); break;
    case GADGET_Find_FindNext: RunWindowAction(FindModeFind, false); break;
    case GADGET_Find_FindPrevious: RunWindowAction(FindModeFind, true); break;
    case GADGET_Find_Replace:
      // Tested here as well, so an event that arrives while the replace gadgets are disabled
      // changes no text.
      if (pl::GetGadgetState(GADGET_Find_DoReplace)) RunWindowAction(FindModeReplace, false);
      break;
    case GADGET_Find_ReplaceAll:
      if (pl::GetGadgetState(GADGET_Find_DoReplace)) RunWindowAction(FindModeReplaceAll, false);
      break;
    case GADGET_Find_Close: CloseFindWindow(); break;
    default: break;
  }
}

// The history size may have shrunk, so the lists are cut at once. The window is sized last, when
// its new texts are in place.
void UpdateFindWindowPreferences() {
  if (!FindDialog) return;
  FindDialog->DialogWindowLanguageUpdate();
  CutComboToHistorySize(GADGET_Find_FindWord);
  CutComboToHistorySize(GADGET_Find_ReplaceWord);
  FindDialog->DialogWindowSizeUpdate();
}

// Either window may be closed already, as each part returns early then. A running search in files
// is told to stop too.
void CloseFindWindows() {
  CloseFindWindow();
  CloseFindInFilesWindows();
}
