// The file viewer's window #WINDOW_FileViewer: its toolbar (Open, Close, previous and
// next file), the tab panel with one file per tab, the status bar with the selected
// file's name, dropped files, and its place remembered when it closes.
#include "fileviewer_private.h"

#include "commands.h"
#include "dialogwindows.h"
#include "externaltools/externaltools.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/menus.h"
#include "platform/gui/requesters.h"
#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "preferences/preferences.h"
#include "shell.h"

// Runs the viewer's window from opening to closing and turns its events into changes of the open
// files. A record and its tab are matched by index alone, so code that adds or removes one must do
// the same to the other at the same position. Files chosen in the requester or dropped go one by
// one to OpenFileInFileViewer, which opens the window if needed and appends record and tab. After
// a change of selection, status text and toolbar buttons are set again from the panel's state.
// Toolbar and StatusBar are -1 while there is no window, and the functions that update them rely
// on that.
FileViewerState FileViewer;

namespace {

// These numbers come back as MenuItem in the window's menu events, where CloseShortcutEvent
// arrives too, so all of them must differ.
enum ViewerCommand : int { ViewerOpen = 149, ViewerClose = 150, ViewerNext = 151, ViewerPrevious = 152 };
constexpr int EscapeKey = 0xFF1B;
// Where the panel starts: a window's gadgets already start under its toolbar.
constexpr int ToolBarOffset = 0;
constexpr int CloseShortcutEvent = 1;  // Escape closes the window, as it closes the IDE's others

struct ToolbarButton {
  int Command;           // 0: a separator
  int Image;             // the theme's image of FileViewer:Open, Close, Left and Right
  const char* ToolTipKey;
};
constexpr ToolbarButton ToolbarButtons[] = {
    {ViewerOpen, 5, "Open"}, {ViewerClose, 6, "Close"}, {0, 0, nullptr}, {ViewerPrevious, 7, "Previous"}, {ViewerNext, 8, "Next"}};

int SelectedTab() { return pl::GetGadgetState(GADGET_FileViewer_Panel); }

// Also replaces an existing toolbar, which is how changed texts get in. The new buttons know
// nothing of the open files, so callers run UpdateFileViewerToolbar afterwards.
void CreateViewerToolbar() {
  if (FileViewer.Toolbar != -1) pl::FreeToolbar(FileViewer.Toolbar);
  FileViewer.Toolbar = pl::CreateToolbar(-1, WINDOW_FileViewer);
  for (const ToolbarButton& button : ToolbarButtons) {
    if (!button.Command) {
      pl::ToolbarSeparator(FileViewer.Toolbar);
      continue;
    }
    pl::ToolbarImageButton(FileViewer.Toolbar, button.Command, button.Image);
    pl::ToolbarToolTip(FileViewer.Toolbar, button.Command, Language("FileViewer", button.ToolTipKey));
  }
}

// The requester's patterns: the tools' own, then the built-in ones without the icon
// files, which the image decoders may not read.
std::string RequesterPatterns() {
  std::string pattern = Language("FileViewer", "Pattern");
  // Each spelling includes its separator, so the list stays well formed: "*.png, *.ico, *.gif"
  // becomes "*.png, *.gif". The search starts afresh after each removal until none is left.
  for (const char* ico : {", *.ico", ",*.ico", ";*.ico"})
    for (size_t at; (at = pattern.find(ico)) != std::string::npos;) pattern.erase(at, std::string(ico).size());
  return ToolFilePatterns + pattern;
}

void OpenWithRequester() {
  // Starts as the remembered pattern and reaches the preferences only once files were chosen, so
  // cancelling changes neither pattern nor path.
  int chosenPattern = Prefs.FileViewerPattern;
  std::vector<std::string> files = pl::OpenFileRequester(Language("FileStuff", "OpenFileTitle"), Prefs.FileViewerPath,
                                                         RequesterPatterns(), Prefs.FileViewerPattern, true, &chosenPattern);
  if (files.empty()) return;
  Prefs.FileViewerPattern = chosenPattern;
  Prefs.FileViewerPath = pl::GetPathPart(files[0]);
  for (const std::string& file : files) OpenFileInFileViewer(file);
}

void ShowSelectedFile() {
  int tab = SelectedTab();
  // With no tab selected the index is out of range, and the empty text then clears the name of a
  // file that was closed.
  bool hasFile = tab >= 0 && tab < int(FileViewer.Files.size());
  ShowFileViewerStatus(hasFile ? FileViewer.Files[size_t(tab)].FileName : "");
  UpdateFileViewerToolbar();
}

void CloseSelectedFile() {
  int tab = SelectedTab();
  if (tab < 0 || tab >= int(FileViewer.Files.size())) return;
  // The record holds the image's number, so the image must be freed before the record is erased. A
  // text tab has -1 here and nothing to free.
  if (FileViewer.Files[size_t(tab)].Image != -1) pl::FreeImage(FileViewer.Files[size_t(tab)].Image);
  FileViewer.Files.erase(FileViewer.Files.begin() + tab);
  pl::RemoveGadgetItem(GADGET_FileViewer_Panel, tab);
  // The left neighbour is selected, or the new first tab when the first was closed: closing tab 3
  // of 0 to 3 selects 2, closing tab 0 selects 0.
  if (!FileViewer.Files.empty()) pl::SetGadgetState(GADGET_FileViewer_Panel, tab > 0 ? tab - 1 : 0);
  ShowSelectedFile();
}

// Previous from the first file goes to the last, next from the last to the first.
void SelectNeighbour(int step) {
  int count = int(FileViewer.Files.size());
  if (count == 0) return;
  // Adding count keeps the dividend from going negative, since % in C++ keeps the sign: with 4
  // files, tab 0 and step -1 give 3 % 4 = 3, and tab 3 with step 1 gives 8 % 4 = 0.
  pl::SetGadgetState(GADGET_FileViewer_Panel, (SelectedTab() + step + count) % count);
  ShowSelectedFile();
}

// The names come in one string separated by line feeds. Empty pieces, such as the one after a
// final line feed, and folders are skipped.
void OpenDroppedFiles(const std::string& names) {
  size_t start = 0;
  while (start <= names.size()) {
    size_t end = names.find('\n', start);
    std::string name = names.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!name.empty() && !pl::IsDirectory(name)) OpenFileInFileViewer(name);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// Must run while the window still exists. A minimized window leaves the stored place alone, and a
// maximized one changes only the flag, so the earlier normal position and size survive for the
// next opening.
void StoreGeometry() {
  if (!Prefs.Global.MemorizeWindow) return;
  int state = pl::GetWindowState(WINDOW_FileViewer);
  if (state == pl::WindowStateMinimized) return;
  DialogWindowPosition& place = Prefs.FileViewer;
  place.IsMaximized = state == pl::WindowStateMaximized;
  if (!place.IsMaximized)
    place = {pl::WindowX(WINDOW_FileViewer), pl::WindowY(WINDOW_FileViewer), pl::WindowWidth(WINDOW_FileViewer),
             pl::WindowHeight(WINDOW_FileViewer), 0};
}

// Closing forgets every file.
void CloseFileViewerWindow() {
  if (!pl::IsWindow(WINDOW_FileViewer)) return;
  StoreGeometry();
  // The images are freed through the records, so this comes before the list is cleared.
  for (FileViewerFile& file : FileViewer.Files)
    if (file.Image != -1) pl::FreeImage(file.Image);
  FileViewer.Files.clear();
  pl::CloseWindow(WINDOW_FileViewer);
  FileViewer.Toolbar = FileViewer.StatusBar = -1;
}

int64_t FileViewerWindowEvents(const WindowEvent& event) {
  if (!pl::IsWindow(WINDOW_FileViewer)) return 0;
  switch (event.Kind) {
    case WindowEventKind::CloseWindow: CloseFileViewerWindow(); break;
    case WindowEventKind::SizeWindow: ResizeFileViewerWindow(); break;
    case WindowEventKind::Drop: OpenDroppedFiles(event.Data); break;
    case WindowEventKind::Menu:
      switch (event.MenuItem) {
        case ViewerOpen: OpenWithRequester(); break;
        case ViewerClose: CloseSelectedFile(); break;
        case ViewerPrevious: SelectNeighbour(-1); break;
        case ViewerNext: SelectNeighbour(1); break;
        case CloseShortcutEvent: CloseFileViewerWindow(); break;
        default: break;
      }
      break;
    case WindowEventKind::Gadget:
      // A gadget event of the panel is taken as a change of tab; the focus merely moving there
      // changes nothing.
      if (event.Gadget == GADGET_FileViewer_Panel && !event.IsFocusChange()) ShowSelectedFile();
      break;
    default: break;
  }
  return 0;
}

}  // namespace

// The window is built invisible and shown once its gadgets exist. If it cannot be opened the
// function just returns, so OpenFileInFileViewer checks for the window again before adding a tab.
void OpenFileViewerWindow() {
  if (pl::IsWindow(WINDOW_FileViewer)) return BringWindowToFront(WINDOW_FileViewer);
  const DialogWindowPosition& place = Prefs.FileViewer;
  int flags = pl::WindowInvisible | pl::WindowResizable | pl::WindowCloseButton | pl::WindowTitleBar |
              pl::WindowMaximizeButton | pl::WindowMinimizeButton;
  if (pl::OpenWindow(WINDOW_FileViewer, place.X, place.Y, place.Width, place.Height, Language("FileViewer", "Title"), flags,
                     WINDOW_Main) == -1)
    return;
  CreateViewerToolbar();
  FileViewer.StatusBar = pl::CreateStatusBar(-1, WINDOW_FileViewer);
  pl::AddStatusBarField(FileViewer.StatusBar, pl::StatusFieldRest);
  pl::UseGadgetList(WINDOW_FileViewer);
  // The height of 100 is provisional; ResizeFileViewerWindow at the end fits the panel between the
  // bars.
  pl::PanelGadget(GADGET_FileViewer_Panel, 0, ToolBarOffset, place.Width, 100);
  pl::CloseGadgetList();
  pl::EnableGadgetDrop(GADGET_FileViewer_Panel, true, false);
  pl::EnableWindowDrop(WINDOW_FileViewer, true);
  pl::AddKeyboardShortcut(WINDOW_FileViewer, EscapeKey, CloseShortcutEvent);
  EnsureWindowOnScreen(WINDOW_FileViewer);
  pl::HideWindow(WINDOW_FileViewer, false);
  if (place.IsMaximized) pl::SetWindowState(WINDOW_FileViewer, pl::WindowStateMaximized);
  ResizeFileViewerWindow();
  UpdateFileViewerToolbar();
}

// The panel is sized first because the page size read back from it depends on that. The height is
// kept at 1 or more when the bars leave no room. Resizing an image's scroll area leaves the
// picture at its own size.
void ResizeFileViewerWindow() {
  if (!pl::IsWindow(WINDOW_FileViewer)) return;
  int height = pl::WindowHeight(WINDOW_FileViewer) - pl::ToolbarHeight(FileViewer.Toolbar) - pl::StatusBarHeight(FileViewer.StatusBar);
  pl::ResizeGadget(GADGET_FileViewer_Panel, 0, ToolBarOffset, pl::WindowWidth(WINDOW_FileViewer), std::max(height, 1));
  int width = pl::GetGadgetAttribute(GADGET_FileViewer_Panel, pl::PanelItemWidth);
  int inner = pl::GetGadgetAttribute(GADGET_FileViewer_Panel, pl::PanelItemHeight);
  for (const FileViewerFile& file : FileViewer.Files)
    if (file.Content != -1) pl::ResizeGadget(file.Content, 0, 0, width, inner);
}

void UpdateFileViewerToolbar() {
  if (FileViewer.Toolbar == -1) return;
  int count = int(FileViewer.Files.size()), tab = SelectedTab();
  pl::DisableToolbarButton(FileViewer.Toolbar, ViewerClose, count == 0);
  // With three files, tab 0 allows only Next, tab 1 both and tab 2 only Previous.
  pl::DisableToolbarButton(FileViewer.Toolbar, ViewerPrevious, count <= 1 || tab <= 0);
  pl::DisableToolbarButton(FileViewer.Toolbar, ViewerNext, count <= 1 || tab >= count - 1);
}

void ShowFileViewerStatus(const std::string& Text) {
  if (FileViewer.StatusBar != -1) pl::StatusBarText(FileViewer.StatusBar, 0, Text);
}

void UpdateFileViewerLanguage() {
  if (!pl::IsWindow(WINDOW_FileViewer)) return;
  pl::SetWindowTitle(WINDOW_FileViewer, Language("FileViewer", "Title"));
  // Rebuilding loses the disabled states and may change the bar's height, hence the two updates
  // that follow.
  CreateViewerToolbar();
  UpdateFileViewerToolbar();
  ResizeFileViewerWindow();
}

void ConnectFileViewer() {
  Commands.OpenFileViewerWindow = OpenFileViewerWindow;
  Services.OpenFileInFileViewer = OpenFileInFileViewer;
  SetWindowHandler(WINDOW_FileViewer, FileViewerWindowEvents);
  // The service holds a single function, so the one already set is captured and called first;
  // otherwise the windows connected earlier would no longer be closed.
  auto closeOthers = Services.CloseToolWindows;
  Services.CloseToolWindows = [closeOthers] {
    CallService(closeOthers);
    CloseFileViewerWindow();
  };
}
