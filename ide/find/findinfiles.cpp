// Find in files: the search window #WINDOW_Grep, the result window
// #WINDOW_GrepOutput and the search run between them. The search runs inside the
// Start event on the GUI thread and hands pending events to the dispatcher at the
// search's event points, so Stop and closing either window end it; meanwhile the
// search window's gadgets are disabled except Stop and ".".
#include "find_private.h"

#include <chrono>

#include "dialogwindows.h"
#include "editor/editor.h"
#include "filesearch.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/requesters.h"
#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "preferencesettings.h"
#include "shell.h"
#include "sources/opensources.h"

namespace {

DialogWindow* GrepDialog = nullptr;        // while window 12 is open
DialogWindow* GrepOutputDialog = nullptr;  // while window 13 is open
FileSearch Search;                         // the search state; IsStopped is the stop flag
bool IsSearching = false;                  // a search runs inside an earlier event
int64_t ReportedLines = 0;                 // result lines of the current search
std::chrono::steady_clock::time_point EventsHandledAt;  // by the current search, last

// Where a result line leads: kept with its list item (the path may hold ": ").
struct ResultPlace {
  std::string Path;
  int64_t Line;
};
std::vector<ResultPlace> ResultPlaces;  // item data n refers to entry n - 1; status lines have 0

struct OptionBox {
  int Gadget;
  int32_t GrepSettings::*Setting;
  bool FileSearchOptions::*Option;
};
constexpr OptionBox GrepOptionBoxes[] = {
    {GADGET_Grep_MatchCase, &GrepSettings::CaseSensitive, &FileSearchOptions::CaseSensitive},
    {GADGET_Grep_WholeWord, &GrepSettings::WholeWord, &FileSearchOptions::WholeWord},
    {GADGET_Grep_NoComments, &GrepSettings::NoComments, &FileSearchOptions::NoComments},
    {GADGET_Grep_NoStrings, &GrepSettings::NoStrings, &FileSearchOptions::NoStrings},
    {GADGET_Grep_Recurse, &GrepSettings::Recurse, &FileSearchOptions::Recurse},
};

struct HistoryBox {
  int Gadget;
  std::vector<std::string> GrepSettings::*History;
};
constexpr HistoryBox GrepHistoryBoxes[] = {
    {GADGET_Grep_FindWord, &GrepSettings::FindHistory},
    {GADGET_Grep_Directory, &GrepSettings::DirectoryHistory},
    {GADGET_Grep_Pattern, &GrepSettings::ExtensionHistory},
};

std::string FindText(const char* key) { return Language("Find", key); }

// Result lines wait here and go to the list in batches, at the search's event
// points and at its end: a list takes each row it is given through its whole
// update, so lines added one by one cost more than the search that found them.
struct OutputLine {
  std::string Text;
  intptr_t Place;
};
std::vector<OutputLine> PendingLines;

void ListPendingLines() {
  if (GrepOutputDialog)
    for (const OutputLine& line : PendingLines) pl::AddGadgetItemWithData(GADGET_GrepOutput_List, line.Text, line.Place);
  PendingLines.clear();
}

void AddOutputLine(const std::string& text, intptr_t place) {
  if (GrepOutputDialog) PendingLines.push_back({text, place});
}

void AddStatusLine(const std::string& text) {
  AddOutputLine("; " + text, 0);
  ListPendingLines();
}

void AddMatchLine(const FileSearchMatch& match) {
  std::string text = match.Path + ": ";
  if (match.Line == 0) text += FindText("BinaryFile") + " (" + std::to_string(match.Offset) + ")";
  else text += std::to_string(match.Line) + " - " + match.Text;
  ResultPlaces.push_back({match.Path, match.Line});
  AddOutputLine(text, intptr_t(ResultPlaces.size()));
  ReportedLines++;
}

// The file being searched shows at a steady rate, not for each file: laying out
// the label's text for every small file took longer than searching it.
void ShowCurrentFile(const std::string& path) {
  static auto shown = std::chrono::steady_clock::time_point();
  auto now = std::chrono::steady_clock::now();
  if (!GrepOutputDialog || now - shown < std::chrono::milliseconds(100)) return;
  shown = now;
  pl::SetGadgetText(GADGET_GrepOutput_Current, CreateRelativePath(Search.Root, path));
}

// Hands pending events to the dispatcher 40 ms after the search started and then
// at most every 40 ms: often enough to stay responsive, seldom enough that drawing
// the windows does not slow the search. The lines found meanwhile are listed first,
// and the search window's gadgets are disabled only now: no input reaches them
// before, and a search over by then need not draw them disabled and enabled again.
void HandleSearchEvents() {
  auto now = std::chrono::steady_clock::now();
  if (now - EventsHandledAt < std::chrono::milliseconds(40)) return;
  EventsHandledAt = now;
  ListPendingLines();
  SetFindInFilesBusy(1);
  FlushEvents();
  if (QuitFlag) Search.IsStopped = true;
}

void CloseOutputWindow() {
  Search.IsStopped = true;
  if (!GrepOutputDialog) return;
  DialogWindow* dialog = GrepOutputDialog;
  GrepOutputDialog = nullptr;
  dialog->DialogWindowClose(Prefs.Global.MemorizeWindow ? &Prefs.Grep.Output : nullptr);
}

void CloseSearchWindow() {
  Search.IsStopped = true;
  if (!GrepDialog) return;
  for (const OptionBox& box : GrepOptionBoxes) Prefs.Grep.*box.Setting = pl::GetGadgetState(box.Gadget) ? 1 : 0;
  for (const HistoryBox& box : GrepHistoryBoxes) {
    std::vector<std::string>& history = Prefs.Grep.*box.History;
    history.assign(size_t(Prefs.Find.HistorySize), "");
    for (int slot = 1; slot <= Prefs.Find.HistorySize && slot <= pl::CountGadgetItems(box.Gadget); slot++)
      history[size_t(slot - 1)] = pl::GetGadgetItemText(box.Gadget, slot - 1);
  }
  DialogWindow* dialog = GrepDialog;
  GrepDialog = nullptr;
  dialog->DialogWindowClose(Prefs.Global.MemorizeWindow ? &Prefs.Grep.Window : nullptr);
}

// The folder "." puts into the root directory box.
std::string CurrentFolder() {
  if (ActiveSource && ActiveSource == ProjectSource && Services.ProjectFileName)
    return pl::GetPathPart(Services.ProjectFileName());
  if (ActiveSource && !ActiveSource->FileName.empty()) return pl::GetPathPart(ActiveSource->FileName);
  return pl::CurrentDirectory();
}

void ShowInfo(const char* key, int focus) {
  ShowMessageRequester(FindText("Info"), FindText(key) + ".", pl::MessageInfo);
  if (GrepDialog) pl::SetActiveGadget(focus);
}

void StartSearch() {
  if (IsSearching) return;
  std::string root = pl::GetGadgetText(GADGET_Grep_Directory);
  if (root.empty()) return ShowInfo("NeedPath", GADGET_Grep_Directory);
  if (root.back() != '/') root += '/';
  std::string text = pl::GetGadgetText(GADGET_Grep_FindWord);
  if (text.empty()) return ShowInfo("NeedString", GADGET_Grep_FindWord);
  OpenFindInFilesOutput();
  ReportedLines = 0;
  for (const OptionBox& box : GrepOptionBoxes) Search.Options.*box.Option = pl::GetGadgetState(box.Gadget) != 0;
  AddStatusLine(FindText("Started") + ". '" + text + "'...");
  Search.Root = root;
  Search.IsStopped = false;
  for (const HistoryBox& box : GrepHistoryBoxes) PushComboHistory(box.Gadget);
  std::string patterns = pl::GetGadgetText(GADGET_Grep_Pattern);
  IsSearching = true;
  EventsHandledAt = std::chrono::steady_clock::now();
  bool stopped = Search.SearchDirectory(0, root, text, patterns);
  IsSearching = false;
  ListPendingLines();
  std::string count = ". " + std::to_string(ReportedLines) + " " + FindText("LinesFound") + ".";
  if (!stopped) AddStatusLine(FindText("Finished") + count);
  else if (GrepOutputDialog) AddStatusLine(FindText("Aborted") + count);
  if (GrepOutputDialog) pl::SetGadgetText(GADGET_GrepOutput_Current, "");
  SetFindInFilesBusy(0);
}

void UseDroppedPath(const std::string& dropped) {
  std::string first = dropped.substr(0, dropped.find('\n'));
  if (first.empty()) return;
  pl::SetGadgetText(GADGET_Grep_Directory, pl::IsDirectory(first) ? first : pl::GetPathPart(first));
}

void OpenResultAt(int item) {
  if (item < 0) return;
  intptr_t place = pl::GetGadgetItemData(GADGET_GrepOutput_List, item);
  if (place <= 0 || size_t(place) > ResultPlaces.size()) return;  // a status line
  ResultPlace target = ResultPlaces[size_t(place - 1)];
  if (OpenSourceFile(target.Path, true) && ActiveSource && ActiveSource->Editor > 0) {
    GotoSourcePosition(*ActiveSource, int32_t(target.Line), 1);
    FocusSourceEditor(*ActiveSource);
  }
}

}  // namespace

void ConnectFindInFilesSearch() {
  Search.HandleEvents = HandleSearchEvents;
  Search.FileStarted = ShowCurrentFile;
  Search.Found = AddMatchLine;
  Search.SkippedTooLarge = [](const std::string& path) { AddStatusLine(FindText("TooLarge") + ": " + path); };
}

void SetFindInFilesBusy(int Busy) {
  if (!GrepDialog) return;
  for (int gadget : {GADGET_Grep_FindWord, GADGET_Grep_Directory, GADGET_Grep_SelectDirectory, GADGET_Grep_Pattern,
                     GADGET_Grep_Cancel, GADGET_Grep_Find})
    pl::DisableGadget(gadget, Busy != 0);
  for (const OptionBox& box : GrepOptionBoxes) pl::DisableGadget(box.Gadget, Busy != 0);
  pl::DisableGadget(GADGET_Grep_Stop, Busy == 0);
}

void OpenFindInFilesWindow() {
  if (!GrepDialog || !pl::IsWindow(WINDOW_Grep)) {
    if (!(GrepDialog = OpenDialogWindow("grep", WINDOW_Main, &Prefs.Grep.Window))) return;
    EnsureWindowOnScreen(WINDOW_Grep);
    pl::EnableGadgetDrop(GADGET_Grep_Directory, true, false);
    for (const HistoryBox& box : GrepHistoryBoxes) {
      const std::vector<std::string>& history = Prefs.Grep.*box.History;
      for (int slot = 1; slot <= Prefs.Find.HistorySize && size_t(slot) <= history.size(); slot++)
        if (!history[size_t(slot - 1)].empty()) pl::AddGadgetItem(box.Gadget, -1, history[size_t(slot - 1)]);
    }
    if (pl::CountGadgetItems(GADGET_Grep_Pattern) == 0) pl::AddGadgetItem(GADGET_Grep_Pattern, -1, "*.mw");
    for (const HistoryBox& box : GrepHistoryBoxes)
      if (pl::CountGadgetItems(box.Gadget) > 0) pl::SetGadgetText(box.Gadget, pl::GetGadgetItemText(box.Gadget, 0));
    for (const OptionBox& box : GrepOptionBoxes) pl::SetGadgetState(box.Gadget, Prefs.Grep.*box.Setting ? 1 : 0);
    if (IsEditableSourceActive()) {
      std::string selected = SelectedTextWithinOneLine(*ActiveSource);
      if (!selected.empty()) pl::SetGadgetText(GADGET_Grep_FindWord, selected);
    }
    SetFindInFilesBusy(IsSearching ? 1 : 0);
    pl::HideWindow(WINDOW_Grep, false);
  } else {
    BringWindowToFront(WINDOW_Grep);
  }
  pl::SetActiveGadget(GADGET_Grep_FindWord);
}

void OpenFindInFilesOutput() {
  if (GrepOutputDialog && pl::IsWindow(WINDOW_GrepOutput)) return BringWindowToFront(WINDOW_GrepOutput);
  if (!(GrepOutputDialog = OpenDialogWindow("grepoutput", WINDOW_Main, &Prefs.Grep.Output))) return;
  EnsureWindowOnScreen(WINDOW_GrepOutput);
}

void FindInFilesWindowEvents(int Event, int Gadget, const std::string& Dropped) {
  if (!GrepDialog) return;
  if (Event == 2) return CloseSearchWindow();
  if (Event == 11) {
    if (Gadget == GADGET_Grep_Directory && !IsSearching) UseDroppedPath(Dropped);
    return;
  }
  switch (Gadget) {
    case GADGET_Grep_SelectDirectory:
      if (!IsSearching) {
        std::string chosen = pl::PathRequester("", pl::GetGadgetText(GADGET_Grep_Directory));
        if (!chosen.empty() && GrepDialog) pl::SetGadgetText(GADGET_Grep_Directory, chosen);
      }
      break;
    case GADGET_Grep_UseCurrentDirectory: pl::SetGadgetText(GADGET_Grep_Directory, CurrentFolder()); break;
    case GADGET_Grep_Find: StartSearch(); break;
    case GADGET_Grep_Stop: Search.IsStopped = true; break;
    case GADGET_Grep_Cancel:
      if (!IsSearching) CloseSearchWindow();
      break;
    default: break;
  }
}

void FindInFilesOutputEvents(int Event, int Gadget) {
  if (!GrepOutputDialog) return;
  if (Event == 2 || Gadget == GADGET_GrepOutput_Close) return CloseOutputWindow();
  if (Event == 6) return GrepOutputDialog->DialogWindowOnResize();
  if (Gadget == GADGET_GrepOutput_Clear) {
    pl::ClearGadgetItems(GADGET_GrepOutput_List);
    if (!IsSearching) ResultPlaces.clear();
  } else if (Gadget == GADGET_GrepOutput_List) {
    OpenResultAt(pl::GetGadgetState(GADGET_GrepOutput_List));
  }
}

void UpdateFindInFilesPreferences() {
  if (!GrepDialog) return;
  GrepDialog->DialogWindowLanguageUpdate();
  for (const HistoryBox& box : GrepHistoryBoxes)
    while (pl::CountGadgetItems(box.Gadget) > Prefs.Find.HistorySize)
      pl::RemoveGadgetItem(box.Gadget, pl::CountGadgetItems(box.Gadget) - 1);
  GrepDialog->DialogWindowSizeUpdate();
}

void UpdateFindInFilesOutputLanguage() {
  if (!GrepOutputDialog) return;
  GrepOutputDialog->DialogWindowLanguageUpdate();
  GrepOutputDialog->DialogWindowSizeUpdate();
}

void CloseFindInFilesWindows() {
  CloseSearchWindow();
  CloseOutputWindow();
}
