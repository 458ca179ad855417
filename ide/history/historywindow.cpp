// The history window: the session combo with its tree of files and events, the
// file combo with its list of events, and the code view that shows the chosen
// version. The database is read after the writer has drained; a query that fails
// (a damaged file, or one locked by another program) says so once and leaves its
// list empty. A writer held up by another program's lock is not waited for.
#include "history.h"

#include <map>

#include "dialogwindows.h"
#include "editor/editor.h"
#include "historytexts.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "preferences.h"
#include "shell.h"
#include "shell/commands.h"
#include "sources/opensources.h"

namespace {

constexpr int EscapeKey = 0xFF1B;
constexpr int CloseShortcutEvent = 1;  // Escape closes the window, as it closes the IDE's others
constexpr int FileImage = 222;
constexpr int FirstEventImage = 223;  // then one per HistoryEventKind, in order

// The one window's state. Dialog doubles as the open flag: the event handler, the close and the
// style update return at once while it is null.
struct HistoryWindowState {
  DialogWindow* Dialog = nullptr;  // while the window is open
  int64_t Today = 0;               // midnight of the day the window was last opened
  std::map<std::string, intptr_t> ScrollLines;  // file name -> first visible line when last shown
  // The file whose text is in the view, and the key under which its scroll position is saved when
  // another version is chosen.
  std::string ShownFile;
  int64_t ShownEvent = -1;
  int SplitterPosition = -1;       // as last laid out; -1 asks for a layout
};
HistoryWindowState Window;

DialogWindow* WaitWindow = nullptr;  // the writer wait window

// -1 stands for no image, so a row is still added when its icon is not loaded.
int ImageOr(int image) { return pl::IsImage(image) ? image : -1; }

// Kinds 0 to 6 map to images 223 to 229; a kind outside that range, as a stored value may be, gets
// no icon.
int EventImage(int32_t kind) { return kind >= 0 && kind <= 6 ? ImageOr(FirstEventImage + kind) : -1; }

void ReportReadError() {
  ShowMessageRequester("Mallowscript", Language("History", "ReadError") + "\n" + HistoryReadError(), 0);
}

// Takes the day from Window.Today, so that must be set before the session list is filled.
HistorySessionFacts SessionFacts() {
  return {Window.Today, CurrentHistorySession(), pl::UserName(), ShortVersionText(DefaultCompiler.VersionText),
          IsSessionProcessRunning};
}

// Rebuilds the tree for the session selected in the combo, whose item data holds the session's
// number. The tree is cleared first, so it stays empty when nothing is selected or the query
// fails.
void FillSessionTree() {
  pl::ClearGadgetItems(GADGET_History_SessionTree);
  int selected = pl::GetGadgetState(GADGET_History_SessionCombo);
  if (selected < 0) return;
  int64_t session = int64_t(pl::GetGadgetItemData(GADGET_History_SessionCombo, selected));
  std::vector<HistoryEventRow> rows;
  if (!ListSessionEvents(session, rows)) return ReportReadError();
  // minmax_element returns the end iterator for an empty list, and that must not be dereferenced
  // below.
  if (rows.empty()) return;
  auto [first, last] = std::minmax_element(rows.begin(), rows.end(),
                                           [](const auto& a, const auto& b) { return a.Time < b.Time; });
  // If the earliest and latest events share a midnight, so do all between them, and the times
  // alone are enough, even for a day long past. Otherwise each row is dated relative to today.
  bool isOneDay = MidnightOf(first->Time) == MidnightOf(last->Time);
  pl::FreezeGadget(GADGET_History_SessionTree, true);
  std::string previous;
  std::vector<int> fileNodes;
  for (const HistoryEventRow& row : rows) {
    // A file node starts wherever the name differs from the row before, so a file's events must be
    // adjacent in the query's result; otherwise it would get several nodes. The empty check gives
    // the first row a node even if its name is empty.
    if (fileNodes.empty() || row.FileName != previous) {
      int node = pl::AddGadgetItem(GADGET_History_SessionTree, -1, HistoryFileDisplayName(row.FileName, Window.Today),
                                   ImageOr(FileImage), 0);
      // File nodes carry -1 in place of an event number, which makes ShowSelectedEvent ignore a
      // click on them.
      pl::SetGadgetItemData(GADGET_History_SessionTree, node, -1);
      fileNodes.push_back(node);
      previous = row.FileName;
    }
    std::string text = isOneDay ? HistoryTimeText(row.Time) : HistoryDateText(row.Time, Window.Today);
    int item = pl::AddGadgetItem(GADGET_History_SessionTree, -1, text, EventImage(row.Event), 1);
    pl::SetGadgetItemData(GADGET_History_SessionTree, item, intptr_t(row.EventID));
  }
  pl::FreezeGadget(GADGET_History_SessionTree, false);
  // Nodes are expanded in a second pass, when their events have been added beneath them.
  for (int node : fileNodes) pl::SetGadgetItemState(GADGET_History_SessionTree, node, pl::ItemExpanded);
}

void FillSessionList(int64_t sessionId) {
  if (sessionId == -1) sessionId = CurrentHistorySession();
  pl::ClearGadgetItems(GADGET_History_SessionCombo);
  std::vector<HistorySessionRow> rows;
  if (!ListHistorySessions(rows)) ReportReadError();
  HistorySessionFacts facts = SessionFacts();
  // Falls back to the first session when the wanted one is not in the list.
  int chosen = 0;
  for (size_t index = 0; index < rows.size(); index++) {
    pl::AddGadgetItem(GADGET_History_SessionCombo, -1, HistorySessionText(rows[index], facts));
    // The combo was cleared above and rows are appended in order, so the item's index equals the
    // row's.
    pl::SetGadgetItemData(GADGET_History_SessionCombo, int(index), intptr_t(rows[index].SessionID));
    if (rows[index].SessionID == sessionId) chosen = int(index);
  }
  // With no session to select, the call still clears the tree of what it showed before.
  if (rows.empty()) return FillSessionTree();
  pl::SetGadgetState(GADGET_History_SessionCombo, chosen);
  FillSessionTree();
}

// The file combo's items hold the number of one event of the file, not its name, because item data
// is an integer. The full stored name is looked up from that event, and the file's events are then
// listed by it.
void FillFileList() {
  pl::ClearGadgetItems(GADGET_History_FileList);
  int selected = pl::GetGadgetState(GADGET_History_FileCombo);
  if (selected < 0) return;
  std::string fileName;
  if (!HistoryEventFileName(int64_t(pl::GetGadgetItemData(GADGET_History_FileCombo, selected)), fileName)) return;
  std::vector<HistoryEventRow> rows;
  if (!ListFileEvents(fileName, rows)) return ReportReadError();
  for (size_t index = 0; index < rows.size(); index++) {
    pl::AddGadgetItem(GADGET_History_FileList, -1, HistoryDateText(rows[index].Time, Window.Today),
                      EventImage(rows[index].Event));
    pl::SetGadgetItemData(GADGET_History_FileList, int(index), intptr_t(rows[index].EventID));
  }
  // Selects the last row the query returned. This function does not load its text; that is left to
  // ShowSelectedEvent.
  if (!rows.empty()) pl::SetGadgetState(GADGET_History_FileList, int(rows.size()) - 1);
}

void FillFileCombo() {
  pl::ClearGadgetItems(GADGET_History_FileCombo);
  std::vector<HistoryEventRow> rows;
  if (!ListHistoryFiles(rows)) ReportReadError();
  for (size_t index = 0; index < rows.size(); index++) {
    pl::AddGadgetItem(GADGET_History_FileCombo, -1, HistoryFileDisplayName(rows[index].FileName, Window.Today),
                      ImageOr(FileImage));
    pl::SetGadgetItemData(GADGET_History_FileCombo, int(index), intptr_t(rows[index].EventID));
  }
  if (rows.empty()) return;
  pl::SetGadgetState(GADGET_History_FileCombo, 0);
  FillFileList();
}

void ShowEvent(int64_t eventId) {
  if (eventId == Window.ShownEvent) return;
  Window.ShownEvent = eventId;
  // Must be read before the text is replaced, and stored under the old file's name, which
  // ShownFile still holds here.
  Window.ScrollLines[Window.ShownFile] = pl::sci::GetFirstVisibleLine(GADGET_History_Source);
  const HistoryTextCacheEntry& entry = LoadHistoryEventText(eventId);
  SetCodeViewText(GADGET_History_Source, entry.Text, entry.Encoding == 1);
  std::string fileName;
  if (!HistoryEventFileName(eventId, fileName)) return;
  Window.ShownFile = fileName;
  auto line = Window.ScrollLines.find(fileName);
  pl::sci::SetFirstVisibleLine(GADGET_History_Source, line == Window.ScrollLines.end() ? 0 : line->second);
}

// The selected row of a tree or list, when it stands for an event.
void ShowSelectedEvent(int gadget) {
  int row = pl::GetGadgetState(gadget);
  if (row < 0) return;
  intptr_t eventId = pl::GetGadgetItemData(gadget, row);
  if (eventId != -1) ShowEvent(int64_t(eventId));
}

// Does nothing when the window is not open, so the hook that closes all tool windows can call it
// at any time.
void CloseHistoryWindow() {
  if (!Window.Dialog) return;
  bool isMemorized = Prefs.Global.MemorizeWindow != 0;
  // Read before the dialog closes, while the splitter still exists. With memorizing off, neither
  // the splitter nor the window geometry is stored.
  if (isMemorized) Prefs.EditHistory.WindowSplitter = pl::GetGadgetState(GADGET_History_Splitter);
  Window.Dialog->DialogWindowClose(isMemorized ? &Prefs.EditHistory.Window : nullptr);
  Window.Dialog = nullptr;
  ClearHistoryTextCache();
}

int64_t HistoryWindowEvents(const WindowEvent& event) {
  if (!Window.Dialog) return 0;
  switch (event.Kind) {
    case WindowEventKind::CloseWindow: CloseHistoryWindow(); break;
    case WindowEventKind::Menu:
      if (event.MenuItem == CloseShortcutEvent) CloseHistoryWindow();
      break;
    case WindowEventKind::SizeWindow:
      Window.Dialog->DialogWindowOnResize();
      // No splitter position equals -1, so the next splitter event lays the window out again even
      // if the bar has not moved.
      Window.SplitterPosition = -1;
      break;
    case WindowEventKind::Gadget:
      if (event.IsFocusChange()) break;  // refilling a list on a focus move would lose its selection
      switch (event.Gadget) {
        case GADGET_History_Splitter:
          // Splitter events that leave the bar where it was are dropped, which avoids needless
          // layouts.
          if (pl::GetGadgetState(GADGET_History_Splitter) != Window.SplitterPosition) {
            Window.SplitterPosition = pl::GetGadgetState(GADGET_History_Splitter);
            Window.Dialog->DialogWindowOnResize();
          }
          break;
        case GADGET_History_SessionCombo: FillSessionTree(); break;
        case GADGET_History_SessionTree: ShowSelectedEvent(GADGET_History_SessionTree); break;
        case GADGET_History_FileCombo: FillFileList(); break;
        case GADGET_History_FileList: ShowSelectedEvent(GADGET_History_FileList); break;
        default: break;
      }
      break;
    default: break;
  }
  return 0;
}

// Repeated calls with the same value have no effect. If the dialog cannot be opened the pointer
// stays null, and the later call to hide it does nothing.
void ShowWaitWindow(bool isShown) {
  if (isShown && !WaitWindow) {
    if (!(WaitWindow = OpenDialogWindow("edithistoryshutdown", -1, nullptr))) return;
    pl::SetGadgetState(GADGET_HistoryShutdown_Progress, 0);
    pl::HideWindow(WINDOW_EditHistoryShutdown, false);
  } else if (!isShown && WaitWindow) {
    WaitWindow->DialogWindowClose(nullptr);
    WaitWindow = nullptr;
  }
}

}  // namespace

void OpenHistoryWindow(int64_t sessionId) {
  if (!IsHistoryOn()) return;
  // Set before the lists are filled, as their dates are written relative to it. It is renewed on
  // each opening, also of a window already open, but not as midnight passes.
  Window.Today = MidnightOf(HistoryNow());
  Window.ScrollLines.clear();
  if (Window.Dialog) {
    BringWindowToFront(WINDOW_EditHistory);
  } else {
    // On failure Dialog stays null and the function returns before touching gadgets that do not
    // exist.
    if (!(Window.Dialog = OpenDialogWindow("edithistory", WINDOW_Main, &Prefs.EditHistory.Window))) return;
    EnsureWindowOnScreen(WINDOW_EditHistory);
    SetupCodeView(GADGET_History_Source, Prefs.Global.EnableLineNumbers != 0);
    pl::HideWindow(WINDOW_EditHistory, false);
    pl::SetGadgetState(GADGET_History_Splitter, Prefs.EditHistory.WindowSplitter);
    pl::AddKeyboardShortcut(WINDOW_EditHistory, EscapeKey, CloseShortcutEvent);
  }
  if (WaitForHistoryWriter(true)) {
    FillSessionList(sessionId);
    FillFileCombo();
  } else {  // another program holds the file: say so at once rather than wait for it
    // Rows from an earlier opening are removed, so that old entries do not stand beside the error.
    for (int gadget : {GADGET_History_SessionCombo, GADGET_History_SessionTree, GADGET_History_FileCombo,
                       GADGET_History_FileList})
      pl::ClearGadgetItems(gadget);
    ReportReadError();
  }
  // Forgetting the shown event lets the user choose the same one again and have it loaded;
  // otherwise ShowEvent would return early on the equal number.
  Window.ShownFile.clear();
  Window.ShownEvent = -1;
  Window.Dialog->DialogWindowOnResize();
}

void UpdateHistoryViewerStyles() {
  if (!Window.Dialog) return;
  Window.Dialog->DialogWindowLanguageUpdate();
  SetupCodeView(GADGET_History_Source, Prefs.Global.EnableLineNumbers != 0);
  Window.Dialog->DialogWindowSizeUpdate();
}

void ConnectHistoryWindow() {
  // With history off the menu item says why rather than doing nothing.
  Commands.OpenHistoryWindow = [] {
    if (IsHistoryOn()) OpenHistoryWindow(-1);
    else ShowMessageRequester("Mallowscript", Language("History", "HistoryOff"), 0);
  };
  SetWindowHandler(WINDOW_EditHistory, HistoryWindowEvents);
  // This hook goes straight to the function, so with history off it does nothing, whereas the menu
  // command above shows a message.
  SourcesEvents.OpenHistoryWindow = OpenHistoryWindow;
  SourcesEvents.ShowHistoryWaitWindow = ShowWaitWindow;
  // The previous hook is copied before it is replaced and is called first, so the other tool
  // windows still close. Calling Services.CloseToolWindows from inside the new one would recurse
  // without end.
  auto closeOthers = Services.CloseToolWindows;
  Services.CloseToolWindows = [closeOthers] {
    CallService(closeOthers);
    CloseHistoryWindow();
  };
}
