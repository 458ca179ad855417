// The main window: creation, layout of the work area (source container, error
// log and tools panel in two splitters), hiding and collapsing their parts,
// the title, and the geometry kept for the next start.
#include "mainwindow.h"

#include <algorithm>

#include "mainmenu.h"
#include "maintoolbar.h"
#include "platform/gui/app.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/windows.h"
#include "preferences.h"
#include "shell.h"

// Creates the main window and keeps its work area laid out while parts are hidden and shown. The
// log splitter holds the source container above the error log, and the tools splitter holds that
// splitter beside the tools panel. Hiding a part puts a dummy into the splitter side that the
// remaining work area leaves. The visibility flags in MainWindow tell ResizeMainWindow which
// gadget is outermost, so they change before it is called. Sizes of hidden parts are kept in
// MainWindow until they are shown or saved.
MainWindowState MainWindow;

namespace {

constexpr int StatusFieldLineColumnWidth = 230;
constexpr int CollapsedStripFallback = 24;

bool IsPanelOnRight() { return Prefs.ToolsPanel.Side == 0; }
// The side of the tools splitter that holds the work area; the panel takes the other, 1 -
// WorkSlot().
int WorkSlot() { return IsPanelOnRight() ? 0 : 1; }
// Returns a reference, so StoreMainWindowGeometry can assign the setting through it.
int& ErrorLogHeightSetting() { return DebuggerSetting("ErrorLogHeight"); }

bool IsMaximized() { return pl::GetWindowState(WINDOW_Main) == pl::WindowStateMaximized; }
bool IsMinimized() { return pl::GetWindowState(WINDOW_Main) == pl::WindowStateMinimized; }

// The collapsed panel's tab strip: one tab per used tool, standing on the
// window's edge with its text turned to read along it.
void CreateToolsPanelTabStrip() {
  pl::PanelGadget(GADGET_ToolsPanelFake, 0, 0, MainWindow.ToolsPanelStripWidth, 100);
  // Same list and same skipping of unknown tools as in CreateToolsPanel, so tab numbers agree and
  // CollapseToolsPanel can copy the selected one across.
  for (const PanelToolEntry* used : Prefs.ToolsPanel.UsedPanelTools)
    if (PanelTool* tool = FindPanelTool(used->ToolId)) pl::AddGadgetItem(GADGET_ToolsPanelFake, -1, Language("ToolsPanel", tool->ShortNameKey));
  pl::CloseGadgetList();
  pl::SetGadgetAttribute(GADGET_ToolsPanelFake, pl::PanelTabSide, IsPanelOnRight() ? pl::PanelTabsRight : pl::PanelTabsLeft);
  pl::HideGadget(GADGET_ToolsPanelFake, true);
}

void CreateWorkArea() {
  pl::ContainerGadget(GADGET_SourceContainer, 0, 0, 100, 100);
  // A divider dragged gives the source area its new size after the divider's own
  // event: the tab bar and the active source are laid out again when it comes.
  pl::SetGadgetAttribute(GADGET_SourceContainer, pl::ContainerResizeEvents, 1);
  // Called while the container's gadget list is open, so that the tab bar is created inside it.
  CallService(Services.CreateTabBar);
  pl::CloseGadgetList();
  pl::ListViewGadget(GADGET_ErrorLog, 0, 0, 100, 100);
  CreateToolsPanel();
  // Both splitters are built with their real contents, so both flags start true;
  // RestorePanelLayout collapses the panel afterwards if needed.
  MainWindow.ErrorLogVisible = MainWindow.ToolsPanelVisible = true;
  for (int dummy : {GADGET_LogDummy, GADGET_ToolsDummy}) {
    pl::ContainerGadget(dummy, 0, 0, 10, 10);
    pl::CloseGadgetList();
    pl::HideGadget(dummy, true);
  }
  pl::SplitterGadget(GADGET_LogSplitter, 0, 0, 100, 100, pl::SplitterSecondFixed);
  pl::SetSplitterSide(GADGET_LogSplitter, 0, GADGET_SourceContainer);
  pl::SetSplitterSide(GADGET_LogSplitter, 1, GADGET_ErrorLog);
  pl::SetGadgetAttribute(GADGET_LogSplitter, pl::SplitterFirstMinimum, 80);
  pl::SetGadgetAttribute(GADGET_LogSplitter, pl::SplitterSecondMinimum, 20);
  // The fixed side is the panel's, so a change of window width goes to the work area.
  int fixed = IsPanelOnRight() ? pl::SplitterSecondFixed : pl::SplitterFirstFixed;
  pl::SplitterGadget(GADGET_ToolsSplitter, 0, 0, 100, 100, pl::SplitterVertical | fixed);
  pl::SetSplitterSide(GADGET_ToolsSplitter, WorkSlot(), GADGET_LogSplitter);
  pl::SetSplitterSide(GADGET_ToolsSplitter, 1 - WorkSlot(), GADGET_ToolsPanel);
  pl::SetGadgetAttribute(GADGET_ToolsSplitter, pl::SplitterFirstMinimum, 30);
  pl::SetGadgetAttribute(GADGET_ToolsSplitter, pl::SplitterSecondMinimum, 30);
}

bool CreateStatusBar() {
  if (pl::CreateStatusBar(0, WINDOW_Main) == -1) return false;
  pl::AddStatusBarField(0, StatusFieldLineColumnWidth);
  pl::AddStatusBarField(0, pl::StatusFieldRest, pl::StatusFieldBorderless);
  // Field 1 is the second field, which takes the remaining width. Until this hook is set,
  // ShowStatusMessage has nowhere to send its text.
  StatusTextHook = [](const std::string& text) { pl::StatusBarText(0, 1, text); };
  return true;
}

void StoreMainWindowMetrics() {
  MainWindow.StatusBarHeight = pl::StatusBarHeight(0);
  MainWindow.MenuHeight = pl::MenuBarHeight(WINDOW_Main);
  MainWindow.ToolbarHeight = 35;
  MainWindow.ToolbarTopOffset = 0;
}

// Bound for all windows, so it sorts the events itself: the main window is laid out here, an open
// tool window goes to the dispatcher, and others are ignored.
void MainWindowSizeCallback(const pl::Event& event) {
  if (event.window == WINDOW_Main) ResizeMainWindow();
  else
    for (PanelTool& tool : PanelToolList)
      if (tool.ToolWindowOpen && tool.ToolWindow == event.window) CallService(Dispatch.ResizeToolWindow, event.window);
}

}  // namespace

// A panel collapsed without auto-hide, or one without tools, gets no strip and leaves the full
// width to the work area.
bool ToolsPanelStripShown() { return MainWindow.ToolsPanelHasTools && Prefs.ToolsPanel.AutoHide && !MainWindow.ToolsPanelVisible; }

void ResizeShownPanelTool() {
  PanelTool* tool = MainWindow.ShownPanelTool;
  if (MainWindow.ToolsPanelVisible && tool && tool->Methods.Resize)
    tool->Methods.Resize(*tool, pl::GetGadgetAttribute(GADGET_ToolsPanel, pl::PanelItemWidth),
                         pl::GetGadgetAttribute(GADGET_ToolsPanel, pl::PanelItemHeight));
}

// One tab per tool placed in the panel, in tab order, each tool built in its tab;
// a rebuild empties the existing panel first (the tools' gadgets go with the tabs).
void CreateToolsPanel() {
  // Makes the main window the parent again, whichever gadget list was current when a rebuild was
  // asked for.
  pl::UseGadgetList(WINDOW_Main);
  if (!pl::IsGadget(GADGET_ToolsPanel)) {
    pl::PanelGadget(GADGET_ToolsPanel, 0, 0, 100, 100);
    pl::CloseGadgetList();
    // The page gets its size after the panel does; the shown tool is laid out again then.
    pl::SetGadgetAttribute(GADGET_ToolsPanel, pl::PanelPageResizeEvents, 1);
  }
  pl::ClearGadgetItems(GADGET_ToolsPanel);
  // The old tabs and their gadgets are gone, so the shown tool and the list are reset before any
  // tool is created anew.
  MainWindow.ShownPanelTool = nullptr;
  MainWindow.PanelTools.clear();
  for (const PanelToolEntry* used : Prefs.ToolsPanel.UsedPanelTools) {
    PanelTool* tool = FindPanelTool(used->ToolId);
    if (!tool) continue;
    int tab = pl::AddGadgetItem(GADGET_ToolsPanel, -1, Language("ToolsPanel", tool->ShortNameKey));
    if (tool->Methods.Create && pl::OpenGadgetList(GADGET_ToolsPanel, tab)) {  // the tool's gadgets land in its tab
      tool->Methods.Create(*tool);
      pl::CloseGadgetList();
    }
    MainWindow.PanelTools.push_back(tool);
    // The first tool that was found owns tab 0, the tab selected below.
    if (!MainWindow.ShownPanelTool) MainWindow.ShownPanelTool = tool;
  }
  MainWindow.ToolsPanelHasTools = pl::CountGadgetItems(GADGET_ToolsPanel) > 0;
  pl::SetGadgetState(GADGET_ToolsPanel, 0);
  CreateToolsPanelTabStrip();
}

// Creates everything invisibly; ShowMainWindow makes it visible. The order matters: item states
// need the menu and toolbar, and the first layout needs the heights of all bars. A false return
// can leave a partly built window, which CloseMainWindow closes.
bool CreateMainWindow() {
  if (!pl::InitGui()) return false;
  LoadBuiltinImages();
  int flags = pl::WindowInvisible | pl::WindowResizable | pl::WindowCloseButton | pl::WindowTitleBar |
              pl::WindowMaximizeButton | pl::WindowMinimizeButton;
  if (pl::OpenWindow(WINDOW_Main, Prefs.Editor.X, Prefs.Editor.Y, Prefs.Editor.Width, Prefs.Editor.Height,
                     DefaultCompiler.VersionText, flags) == -1)
    return false;
  // Windows kept on top stay above this one only: the IDE's dialogs and menus come above them.
  pl::SetStickyOwner(WINDOW_Main);
  pl::RemoveKeyboardShortcut(WINDOW_Main, pl::AllShortcuts);
  pl::EnableWindowDrop(WINDOW_Main, true);
  CreateMainMenu();
  if (!pl::IsMenu(MainMenu)) return false;
  CreateWorkArea();
  if (!CreateStatusBar()) return false;
  CreatePopupMenus();
  if (CreateMainToolbar() == -1) return false;
  EnableCompilerCommands(CompilerReady);
  StoreMainWindowMetrics();
  // The size callback is not bound yet, so the first layout is made by hand. It also records the
  // normal geometry before ShowMainWindow may maximize the window.
  ResizeMainWindow();
  pl::AddWindowTimer(WINDOW_Main, TimerAutoHide, 500);
  pl::BindEvent(pl::EventKind::SizeWindow, -1, MainWindowSizeCallback);
  Host.AddWindowShortcut = [](int window, int32_t shortcut, int event) { pl::AddKeyboardShortcut(window, shortcut, event); };
  ApplyKeyboardShortcuts(WINDOW_Main);
  UpdateMainWindowTitle();
  return true;
}

void EnableCompilerCommands(bool Enable) {
  for (int item : {86, 52, 54, 59}) DisableMenuAndToolbarItem(item, !Enable);
}

// Desktop areas are turned into edges: one at x 1920 with width 1920 has its right edge at 3840.
// Only the position is corrected, and before maximizing, so that the window is restored to a place
// on screen.
void ShowMainWindow() {
  std::vector<DesktopEdges> desktops;
  for (int i = 0; i < pl::DesktopCount(); i++) {
    pl::Rect area = pl::DesktopArea(i);
    desktops.push_back({area.x, area.y, area.x + area.width, area.y + area.height});
  }
  WindowPlace place = OnScreenPosition(pl::WindowX(WINDOW_Main), pl::WindowY(WINDOW_Main), pl::WindowWidth(WINDOW_Main), desktops);
  pl::ResizeWindow(WINDOW_Main, place.X, place.Y, pl::Ignore, pl::Ignore);
  if (Prefs.Editor.IsWindowMaximized) pl::SetWindowState(WINDOW_Main, pl::WindowStateMaximized);
  pl::HideWindow(WINDOW_Main, false);
}

void ResizeMainWindow() {
  if (!pl::IsWindow(WINDOW_Main)) return;
  MainWindowState& w = MainWindow;
  w.MainWindowWidth = pl::WindowWidth(WINDOW_Main);
  w.MainWindowHeight = pl::WindowHeight(WINDOW_Main);
  // Only a normal window updates these values. Otherwise the maximized size would be saved as the
  // restore size.
  if (!IsMaximized() && !IsMinimized()) {
    w.MainWindowX = pl::WindowX(WINDOW_Main), w.MainWindowY = pl::WindowY(WINDOW_Main);
    w.RestoreWidth = w.MainWindowWidth, w.RestoreHeight = w.MainWindowHeight;
  }
  // Gadget coordinates start below the menu bar and the toolbar.
  int height = w.MainWindowHeight - pl::MenuBarHeight(WINDOW_Main) - pl::ToolbarHeight(0) - pl::StatusBarHeight(0);
  int left = 0, width = w.MainWindowWidth;
  if (ToolsPanelStripShown()) {
    int strip = w.ToolsPanelStripWidth > 0 ? w.ToolsPanelStripWidth : CollapsedStripFallback;
    // With a window 1000 wide and a strip of 24 on the right, the strip stands at 975 and the work
    // area runs from 2 with width 972. On the left, the strip stands at 3 and the work area starts
    // at 26.
    int x = IsPanelOnRight() ? w.MainWindowWidth - strip - 1 : 3;
    if (!IsPanelOnRight()) left = strip;
    pl::ResizeGadget(GADGET_ToolsPanelFake, x, 0, strip, height);
    width = w.MainWindowWidth - strip;
  }
  // The outermost visible gadget contains the others, so sizing it alone is enough; the splitters
  // pass the size on.
  int outermost = w.ToolsPanelVisible ? GADGET_ToolsSplitter : w.ErrorLogVisible ? GADGET_LogSplitter : GADGET_SourceContainer;
  pl::ResizeGadget(outermost, left + 2, 0, std::max(width - 4, 1), std::max(height, 1));
  // These two read sizes back from the gadgets, so they follow the resize above.
  ResizeShownPanelTool();
  LayoutEditorArea();
}

void LayoutEditorArea() {
  int width = pl::GadgetWidth(GADGET_SourceContainer);
  // Stays 0 without a tab bar, and the active source then starts at the top.
  int tabHeight = 0;
  if (pl::IsGadget(GADGET_FilesPanel)) {
    pl::ResizeGadget(GADGET_FilesPanel, 0, 0, width, pl::Ignore);
    tabHeight = pl::GadgetHeight(GADGET_FilesPanel);
  }
  CallService(Services.LayoutActiveSource, tabHeight);
}

void CollapseToolsPanel() {
  // Done before the early return, so the strip's selected tab is brought up to date even when the
  // panel is already collapsed.
  pl::SetGadgetState(GADGET_ToolsPanelFake, pl::GetGadgetState(GADGET_ToolsPanel));
  if (!MainWindow.ToolsPanelVisible) return;
  // Both positions are read before the splitters are taken apart. The log's is set again at the
  // end, as the new layout can move it.
  int logPosition = MainWindow.ErrorLogVisible ? pl::GetGadgetState(GADGET_LogSplitter) : 0;
  int position = pl::GetGadgetState(GADGET_ToolsSplitter);
  // On the right the panel's width is what lies beyond the divider: 1000 wide with position 750
  // gives 250. On the left it is the position itself.
  MainWindow.ToolsPanelSize = IsPanelOnRight() ? pl::GadgetWidth(GADGET_ToolsSplitter) - position : position;
  pl::SetSplitterSide(GADGET_ToolsSplitter, WorkSlot(), GADGET_ToolsDummy);
  pl::HideGadget(MainWindow.ErrorLogVisible ? GADGET_LogSplitter : GADGET_SourceContainer, false);  // now in the window itself
  // Must precede the next two calls: both the strip's visibility and the choice of the outermost
  // gadget depend on it.
  MainWindow.ToolsPanelVisible = false;
  pl::HideGadget(GADGET_ToolsPanelFake, !ToolsPanelStripShown());
  ResizeMainWindow();
  pl::HideGadget(GADGET_ToolsSplitter, true);
  if (MainWindow.ErrorLogVisible) pl::SetGadgetState(GADGET_LogSplitter, logPosition);
}

void HideErrorLog() {
  if (!MainWindow.ErrorLogVisible) return;
  // Measured from the bottom, while the splitter still has its contents: 600 high with position
  // 480 gives 120.
  MainWindow.ErrorLogHeight = pl::GadgetHeight(GADGET_LogSplitter) - pl::GetGadgetState(GADGET_LogSplitter);
  pl::HideGadget(GADGET_LogSplitter, true);
  // Only the source container leaves; the log list stays in side 1 of the hidden splitter, so
  // ShowErrorLog has just one side to refill.
  pl::SetSplitterSide(GADGET_LogSplitter, 0, GADGET_LogDummy);
  // With the panel visible the source container takes the log splitter's place beside it.
  // Otherwise it lies in the window itself and must be shown there.
  if (MainWindow.ToolsPanelVisible) pl::SetSplitterSide(GADGET_ToolsSplitter, WorkSlot(), GADGET_SourceContainer);
  else pl::HideGadget(GADGET_SourceContainer, false);
  MainWindow.ErrorLogVisible = false;
  ResizeMainWindow();
}

void ShowErrorLog() {
  if (MainWindow.ErrorLogVisible) return;
  // Reverses HideErrorLog: the log splitter takes back its slot first, which frees the source
  // container to return into it.
  if (MainWindow.ToolsPanelVisible) pl::SetSplitterSide(GADGET_ToolsSplitter, WorkSlot(), GADGET_LogSplitter);
  pl::SetSplitterSide(GADGET_LogSplitter, 0, GADGET_SourceContainer);
  pl::HideGadget(GADGET_LogSplitter, false);
  MainWindow.ErrorLogVisible = true;
  ResizeMainWindow();
  // Set after the layout, because the position is counted from the splitter's new height.
  pl::SetGadgetState(GADGET_LogSplitter, pl::GadgetHeight(GADGET_LogSplitter) - MainWindow.ErrorLogHeight);
}

// The splitters as the last session left them; an auto-hiding panel starts collapsed.
void RestorePanelLayout() {
  if (!MainWindow.ToolsPanelVisible) ResizeMainWindow();
  // A visible part gets its saved size at once; for a hidden one the size is only remembered.
  int logHeight = ErrorLogHeightSetting();
  if (MainWindow.ErrorLogVisible) pl::SetGadgetState(GADGET_LogSplitter, pl::GadgetHeight(GADGET_LogSplitter) - logHeight);
  else MainWindow.ErrorLogHeight = logHeight;
  int panelWidth = Prefs.ToolsPanel.Width;
  if (MainWindow.ToolsPanelVisible)
    pl::SetGadgetState(GADGET_ToolsSplitter, IsPanelOnRight() ? pl::GadgetWidth(GADGET_ToolsSplitter) - panelWidth : panelWidth);
  else MainWindow.ToolsPanelSize = panelWidth;
  // Comes last, so that CollapseToolsPanel records the restored width and StoreMainWindowGeometry
  // can save it again.
  if (Prefs.ToolsPanel.AutoHide || !MainWindow.ToolsPanelHasTools) CollapseToolsPanel();
}

void UpdateMainWindowTitle() {
  std::string title = DefaultCompiler.VersionText;
  // Cuts every occurrence of the system names, so "(Windows - x64)" becomes "(x64)".
  for (const std::string system : {"Windows - ", "Linux - ", "MacOS X - "})
    for (size_t at; (at = title.find(system)) != std::string::npos;) title.erase(at, system.size());
  if (Services.WindowTitleSuffix) title += Services.WindowTitleSuffix();
  pl::SetWindowTitle(WINDOW_Main, title);
}

// The geometry SavePreferences writes for the next start.
void StoreMainWindowGeometry() {
  if (!pl::IsWindow(WINDOW_Main)) return;
  // A minimized window keeps the geometry saved earlier. The restore size is stored even when
  // maximized, beside the flag.
  if (Prefs.Global.MemorizeWindow && !IsMinimized()) {
    Prefs.Editor.IsWindowMaximized = IsMaximized();
    Prefs.Editor.X = MainWindow.MainWindowX, Prefs.Editor.Y = MainWindow.MainWindowY;
    Prefs.Editor.Width = MainWindow.RestoreWidth, Prefs.Editor.Height = MainWindow.RestoreHeight;
  }
  // The log height and panel width are stored whatever MemorizeWindow says; a hidden part supplies
  // the size remembered when it was hidden or restored.
  ErrorLogHeightSetting() = MainWindow.ErrorLogVisible
                                ? pl::GadgetHeight(GADGET_LogSplitter) - pl::GetGadgetState(GADGET_LogSplitter)
                                : MainWindow.ErrorLogHeight;
  int position = pl::GetGadgetState(GADGET_ToolsSplitter);
  Prefs.ToolsPanel.Width = MainWindow.ToolsPanelVisible
                               ? (IsPanelOnRight() ? pl::GadgetWidth(GADGET_ToolsSplitter) - position : position)
                               : MainWindow.ToolsPanelSize;
}

// StoreMainWindowGeometry has to run before this, as it does nothing once the window is gone.
void CloseMainWindow() {
  if (pl::IsWindow(WINDOW_Main)) pl::CloseWindow(WINDOW_Main);
}

void AddErrorLogLine(const std::string& Line) {
  // Lines that arrive before the work area exists, or after it is gone, are dropped.
  if (!pl::IsGadget(GADGET_ErrorLog)) return;
  int item = pl::AddGadgetItem(GADGET_ErrorLog, -1, Line);
  pl::SetGadgetState(GADGET_ErrorLog, item);  // the newest line scrolled into view
}
