// The compare dialog: two files, or two directories with a pattern and recursion,
// and the four ignore options. Its five combo boxes keep their histories and the
// options their values in the preferences, also when it is cancelled.
#include "diff_private.h"

#include <array>

#include "dialogwindows.h"
#include "platform/gui/app.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/requesters.h"
#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "preferences.h"
#include "shell.h"
#include "sources/opensources.h"

namespace {

// Null means closed; the functions that open, close and update the dialog test it first, so
// repeated calls do no harm.
DialogWindow* Dialog = nullptr;  // while the dialog is open
int LastFileFilter = 0;          // the file requesters' filter, for this run

// ORDER COMBOS: the combo boxes in the order of Prefs.Diff.DiffHistory.
constexpr std::array<int, 5> ComboGadgets = {GADGET_DiffDialog_File1, GADGET_DiffDialog_File2,
                                             GADGET_DiffDialog_Directory1, GADGET_DiffDialog_Directory2,
                                             GADGET_DiffDialog_Pattern};

// Ties a check box to its setting through a member pointer, so loading and storing run over one
// table and a new option needs just one more row.
struct OptionBox {
  int Gadget;
  int32_t DiffSettings::*Setting;
};
constexpr OptionBox OptionBoxes[] = {
    {GADGET_DiffDialog_Recurse, &DiffSettings::Recurse},
    {GADGET_DiffDialog_IgnoreCase, &DiffSettings::IgnoreCase},
    {GADGET_DiffDialog_IgnoreSpaceAll, &DiffSettings::IgnoreSpaceAll},
    {GADGET_DiffDialog_IgnoreSpaceLeft, &DiffSettings::IgnoreSpaceLeft},
    {GADGET_DiffDialog_IgnoreSpaceRight, &DiffSettings::IgnoreSpaceRight},
};

// At least 1, so that the entry just pushed survives the trimming; a preference of 0 gives 1, and
// 500 gives 100.
int HistorySize() { return std::clamp(Prefs.Find.HistorySize, 1, 100); }

// The combo's text becomes its first entry; an equal entry further down goes.
void PushHistory(int combo) {
  std::string text = pl::GetGadgetText(combo);
  if (text.empty()) return;
  // Runs backwards because removing an item shifts the ones after it.
  for (int item = pl::CountGadgetItems(combo) - 1; item >= 0; item--)
    if (pl::GetGadgetItemText(combo, item) == text) pl::RemoveGadgetItem(combo, item);
  pl::AddGadgetItem(combo, 0, text);
  while (pl::CountGadgetItems(combo) > HistorySize()) pl::RemoveGadgetItem(combo, pl::CountGadgetItems(combo) - 1);
  pl::SetGadgetText(combo, text);
}

void StoreOptions() {
  // Stores 0 or 1, also for boxes that are disabled at the moment.
  for (const OptionBox& box : OptionBoxes) Prefs.Diff.*box.Setting = pl::GetGadgetState(box.Gadget) != 0;
}

// Ignoring all space covers the left and right cases, so those boxes are only disabled; their
// states stay and return to use when the first box is cleared.
void UpdateSpaceOptions() {
  bool isAll = pl::GetGadgetState(GADGET_DiffDialog_IgnoreSpaceAll) != 0;
  pl::DisableGadget(GADGET_DiffDialog_IgnoreSpaceLeft, isAll);
  pl::DisableGadget(GADGET_DiffDialog_IgnoreSpaceRight, isAll);
}

void FillCombos() {
  for (size_t index = 0; index < ComboGadgets.size(); index++) {
    int combo = ComboGadgets[index];
    // Empty entries are the padding written by CloseDiffDialog and are skipped.
    for (const std::string& entry : Prefs.Diff.DiffHistory[index])
      if (!entry.empty()) pl::AddGadgetItem(combo, -1, entry);
    if (combo == GADGET_DiffDialog_Pattern && pl::CountGadgetItems(combo) == 0) pl::AddGadgetItem(combo, -1, "*.mw");
    // Selects the newest entry, as PushHistory puts it at index 0.
    if (pl::CountGadgetItems(combo) > 0) pl::SetGadgetState(combo, 0);
  }
}

void ChooseFile(int field) {
  int chosen = LastFileFilter;
  std::vector<std::string> files = pl::OpenFileRequester(Language("FileStuff", "OpenFileTitle"),
                                                         pl::GetGadgetText(field), Language("FileStuff", "Pattern"),
                                                         LastFileFilter, false, &chosen);
  // An empty result leaves both the field and the remembered filter unchanged.
  if (files.empty()) return;
  LastFileFilter = chosen;
  pl::SetGadgetText(field, files[0]);
}

void ChooseDirectory(int field) {
  std::string folder = pl::PathRequester("", pl::GetGadgetText(field));
  if (!folder.empty()) pl::SetGadgetText(field, folder);
}

// Tries the project's folder when the project tab is active, then the folder of the active source,
// and falls back to the process's current directory, for example for a source never saved.
std::string CurrentDirectoryGuess() {
  if (ActiveSource && ActiveSource == ProjectSource && Services.ProjectFileName)
    return pl::GetPathPart(Services.ProjectFileName());
  if (ActiveSource && !ActiveSource->FileName.empty()) return pl::GetPathPart(ActiveSource->FileName);
  return pl::CurrentDirectory();
}

void DropOnField(const WindowEvent& event) {
  // Dropped paths are separated by line feeds; a field takes just the first.
  std::string first = event.Data.substr(0, event.Data.find('\n'));
  if (first.empty()) return;
  bool isDirectoryField = event.Gadget == GADGET_DiffDialog_Directory1 || event.Gadget == GADGET_DiffDialog_Directory2;
  // A file dropped on a directory field stands for the folder that holds it.
  if (isDirectoryField && !pl::IsDirectory(first)) first = pl::GetPathPart(first);
  pl::SetGadgetText(event.Gadget, first);
}

void CentreOnScreen(int window) {
  // Adds the area's origin, since it need not be 0. With a width of 1920 and a window of 600, x is
  // area.x + 660.
  pl::Rect area = pl::DesktopArea(0);
  pl::ResizeWindow(window, area.x + (area.width - pl::WindowWidth(window)) / 2,
                   area.y + (area.height - pl::WindowHeight(window)) / 2, pl::Ignore, pl::Ignore);
}

std::string WithFinalSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Histories and options are recorded before the check for empty fields, so a refused comparison
// still keeps them. PushHistory must run before CloseDiffDialog, which saves the combo lists.
void CompareFromDialog(bool isFiles) {
  for (int combo : ComboGadgets) PushHistory(combo);
  StoreOptions();
  int field1 = isFiles ? GADGET_DiffDialog_File1 : GADGET_DiffDialog_Directory1;
  int field2 = isFiles ? GADGET_DiffDialog_File2 : GADGET_DiffDialog_Directory2;
  std::string text1 = pl::GetGadgetText(field1), text2 = pl::GetGadgetText(field2);
  if (text1.empty() || text2.empty()) {
    ShowMessageRequester("Mallowscript", DiffText("EmptyField"), 0);
    return;
  }
  if (isFiles) {
    // The dialog stays open when loading fails, so the names can be corrected.
    if (LoadAndCompareFiles(text1, text2, false, DiffWindowMode::TwoViews)) CloseDiffDialog();
    return;
  }
  // Everything needed from the gadgets is read before the dialog closes; the directory comparison
  // then runs without it.
  std::string pattern = pl::GetGadgetText(GADGET_DiffDialog_Pattern);
  CloseDiffDialog();
  CompareDirectories(WithFinalSlash(text1), WithFinalSlash(text2), pattern, false, DiffWindowMode::ListOnly);
}

void GadgetEvent(int gadget) {
  switch (gadget) {
    case GADGET_DiffDialog_ChooseFile1: ChooseFile(GADGET_DiffDialog_File1); break;
    case GADGET_DiffDialog_ChooseFile2: ChooseFile(GADGET_DiffDialog_File2); break;
    case GADGET_DiffDialog_ChooseDirectory1: ChooseDirectory(GADGET_DiffDialog_Directory1); break;
    case GADGET_DiffDialog_ChooseDirectory2: ChooseDirectory(GADGET_DiffDialog_Directory2); break;
    case GADGET_DiffDialog_CurrentDirectory1: pl::SetGadgetText(GADGET_DiffDialog_Directory1, CurrentDirectoryGuess()); break;
    case GADGET_DiffDialog_CurrentDirectory2: pl::SetGadgetText(GADGET_DiffDialog_Directory2, CurrentDirectoryGuess()); break;
    case GADGET_DiffDialog_IgnoreSpaceAll: UpdateSpaceOptions(); break;
    case GADGET_DiffDialog_CompareFiles: CompareFromDialog(true); break;
    case GADGET_DiffDialog_CompareDirectories: CompareFromDialog(false); break;
    case GADGET_DiffDialog_Cancel: CloseDiffDialog(); break;
    default: break;
  }
}

}  // namespace

void OpenDiffDialog() {
  if (!Dialog) {
    // Taken before OpenDialogWindow receives the same record. Only -1 in both coordinates counts
    // as no stored position, and the window is then centred at the end.
    bool hasPosition = Prefs.Diff.Dialog.X != -1 || Prefs.Diff.Dialog.Y != -1;
    if (!(Dialog = OpenDialogWindow("diffdialog", WINDOW_Main, &Prefs.Diff.Dialog))) return;
    EnsureWindowOnScreen(WINDOW_DiffDialog);
    for (int field : {GADGET_DiffDialog_File1, GADGET_DiffDialog_File2, GADGET_DiffDialog_Directory1,
                      GADGET_DiffDialog_Directory2})
      pl::EnableGadgetDrop(field, true, false);
    FillCombos();
    for (const OptionBox& box : OptionBoxes) pl::SetGadgetState(box.Gadget, Prefs.Diff.*box.Setting != 0);
    // Must follow the loop above, because it reads the state just set for ignoring all space.
    UpdateSpaceOptions();
    // Shown only after the fields and options are filled.
    pl::HideWindow(WINDOW_DiffDialog, false);
    if (!hasPosition) CentreOnScreen(WINDOW_DiffDialog);
  } else {
    BringWindowToFront(WINDOW_DiffDialog);
  }
  pl::SetActiveGadget(GADGET_DiffDialog_File1);
}

int64_t DiffDialogEvents(const WindowEvent& event) {
  switch (event.Kind) {
    case WindowEventKind::CloseWindow: CloseDiffDialog(); break;
    case WindowEventKind::SizeWindow: if (Dialog) Dialog->DialogWindowOnResize(); break;
    case WindowEventKind::Menu: GadgetEvent(event.MenuItem); break;  // shortcuts name their gadget
    case WindowEventKind::Gadget:
      // Focus moving onto a button is no press: the focus a box or requester hands back
      // to the button that showed it would show it again.
      if (!event.IsFocusChange()) GadgetEvent(event.Gadget);
      break;
    case WindowEventKind::Drop: DropOnField(event); break;
    default: break;
  }
  return 0;
}

// Runs for cancel, the close button, shutdown and a started comparison alike. Text typed but never
// compared is not kept, since only PushHistory adds it to a list.
void CloseDiffDialog() {
  if (!Dialog) return;
  StoreOptions();
  for (size_t index = 0; index < ComboGadgets.size(); index++) {
    std::vector<std::string>& history = Prefs.Diff.DiffHistory[index];
    // Resizes the history to the current limit, with empty strings in unused places: 3 items at a
    // limit of 10 leave 7 empty.
    history.assign(size_t(HistorySize()), "");
    for (int item = 0; item < std::min(pl::CountGadgetItems(ComboGadgets[index]), HistorySize()); item++)
      history[size_t(item)] = pl::GetGadgetItemText(ComboGadgets[index], item);
  }
  // The gadgets must be read before this call. With window memory switched off, null is passed in
  // place of the position record.
  Dialog->DialogWindowClose(Prefs.Global.MemorizeWindow ? &Prefs.Diff.Dialog : nullptr);
  Dialog = nullptr;
}

// Applies a changed language and history limit to the open dialog. Trimming from the end drops the
// oldest entries: a limit lowered from 10 to 5 removes items 9 down to 5. The size is updated
// last, after texts and lists have changed.
void UpdateDiffDialogPreferences() {
  if (!Dialog) return;
  Dialog->DialogWindowLanguageUpdate();
  for (int combo : ComboGadgets)
    while (pl::CountGadgetItems(combo) > HistorySize()) pl::RemoveGadgetItem(combo, pl::CountGadgetItems(combo) - 1);
  Dialog->DialogWindowSizeUpdate();
}
