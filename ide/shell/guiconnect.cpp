// Connects start-up, the dispatcher and the preferences to the platform's GUI:
// the main window's services, message boxes, images and fonts, and the event
// queue, whose events become the dispatcher's.
#include "about.h"
#include "commands.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "platform/gui/app.h"
#include "platform/gui/events.h"
#include "platform/gui/fonts.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/menus.h"
#include "platform/gui/requesters.h"
#include "platform/gui/windows.h"
#include "preferences.h"
#include "shell.h"

namespace {

// Fills the tables of callbacks through which the rest of the IDE reaches the GUI. ConnectGui is
// the entry point and calls the three Connect functions before it; they store functions and
// lambdas that run only later. Events pass through NextWindowEvent, which takes one from the
// platform's queue and converts it with KindOf. Gadget events of the main window come back through
// Dispatch.MainWindowGadgetEvent, which serves the window's own gadgets and gives the others to
// the panel tool on show. The hooks have to be connected before the code that calls them runs.
WindowEventKind KindOf(const pl::Event& event) {
  switch (event.kind) {
    case pl::EventKind::None: return WindowEventKind::None;
    case pl::EventKind::CloseWindow: return WindowEventKind::CloseWindow;
    case pl::EventKind::ActivateWindow: return WindowEventKind::ActivateWindow;
    case pl::EventKind::SizeWindow: return WindowEventKind::SizeWindow;
    case pl::EventKind::MoveWindow: return WindowEventKind::MoveWindow;
    case pl::EventKind::Menu: return WindowEventKind::Menu;
    case pl::EventKind::Gadget: return WindowEventKind::Gadget;
    case pl::EventKind::Timer: return WindowEventKind::Timer;
    // Dropped text is reported as Other, so code that handles Drop does not meet it.
    case pl::EventKind::Drop: return event.dropIsText ? WindowEventKind::Other : WindowEventKind::Drop;
    default: return WindowEventKind::Other;
  }
}

WindowEvent NextWindowEvent(bool wait) {
  pl::Event event = wait ? pl::WaitEvent(-1) : pl::PollEvent();
  WindowEvent converted;
  converted.Kind = KindOf(event);
  converted.Window = event.window;
  converted.Gadget = event.gadget;
  converted.Type = event.type;
  converted.MenuItem = event.menuItem;
  converted.Timer = event.timer;
  converted.Data = event.data;
  // Value has two meanings: the private type for a drop, the event's own value otherwise. The test
  // is on the platform's kind, so a text drop carries its private type too, although its Kind is
  // Other.
  converted.Value = event.kind == pl::EventKind::Drop ? event.dropPrivateType : event.value;
  converted.X = event.x, converted.Y = event.y;
  // The check for -1 comes first, so the platform is not asked for the kind of a gadget that the
  // event does not name.
  if (event.kind == pl::EventKind::Gadget && event.gadget != -1 && pl::GetGadgetKind(event.gadget) == pl::GadgetKind::CheckBox)
    converted.Value = pl::GetGadgetState(event.gadget);  // a stay-on-top box reports its state
  return converted;
}

// Builds the popup anew at each right-click, so that texts, the icon preference and the available
// commands are current. The previous menu of the same number is freed first.
void ShowErrorLogPopup() {
  if (pl::IsMenu(ErrorLogPopupMenu)) pl::FreeMenu(ErrorLogPopupMenu);
  pl::CreatePopupMenu(ErrorLogPopupMenu, Prefs.Global.EnableMenuIcons != 0);
  // Two cases are enough because this menu's plan holds only plain items and separators. A check
  // item or sub-menu added to the plan would need its own case here.
  for (const MenuEntry& entry : PopupMenuPlan(ErrorLogPopupMenu)) {
    if (entry.Kind == MenuEntryKind::Separator) pl::MenuBar();
    else pl::MenuItem(entry.Item, entry.Text);
  }
  // Runs after the first loop, when all the items to be disabled exist.
  for (const MenuEntry& entry : PopupMenuPlan(ErrorLogPopupMenu))
    if (entry.Kind != MenuEntryKind::Separator && !IsCommandAvailable(entry.Item)) pl::DisableMenuItem(ErrorLogPopupMenu, entry.Item, true);
  pl::DisplayPopupMenu(ErrorLogPopupMenu, WINDOW_Main);
}

// The tab's index is used as an index into UsedPanelTools, so the tabs have to stand in the order
// of that list. With three tools in use, tabs 0 to 2 are taken; 3, or -1 for no tab, leaves the
// shown tool as it is.
void SelectPanelTab() {
  int tab = pl::GetGadgetState(GADGET_ToolsPanel);
  auto& used = Prefs.ToolsPanel.UsedPanelTools;
  if (!MainWindow.ToolsPanelHasTools || tab < 0 || size_t(tab) >= used.size()) return;
  MainWindow.ShownPanelTool = FindPanelTool(used[size_t(tab)]->ToolId);
  ResizeMainWindow();
}

void MainWindowGadgetEvent(const WindowEvent& event) {
  switch (event.Gadget) {
    case GADGET_ToolsSplitter: ResizeMainWindow(); break;
    case GADGET_LogSplitter:
    case GADGET_SourceContainer: LayoutEditorArea(); break;
    case GADGET_ToolsPanel:
      if (event.Type == pl::GadgetResize) ResizeShownPanelTool();
      else SelectPanelTab();
      break;
    case GADGET_ToolsPanelFake:  // a tab of the collapsed panel's strip brings its tool out
      // Here the index refers to MainWindow.PanelTools, not to the preference list that
      // SelectPanelTab uses.
      if (int tab = pl::GetGadgetState(GADGET_ToolsPanelFake); tab >= 0 && size_t(tab) < MainWindow.PanelTools.size())
        CallService(Commands.OpenPanelTool, MainWindow.PanelTools[size_t(tab)]->ToolId);
      break;
    case GADGET_ErrorLog:
      if (event.Type == pl::GadgetRightClick) ShowErrorLogPopup();
      break;
    default:
      // A gadget without a case above is taken to belong to the shown tool. Without a shown tool,
      // or when the tool has no Events method, the event is dropped.
      if (PanelTool* tool = MainWindow.ShownPanelTool; tool && tool->Methods.Events) {
        // Events receives only the tool and the gadget, so the type has to be in this shared
        // variable before the call.
        PanelToolEventType = event.Type;
        tool->Methods.Events(*tool, event.Gadget);
      }
  }
}

// Reads the geometry while the window still exists and closes it last. The window is closed even
// if no tool claims it.
void CloseToolWindow(int window) {
  for (PanelTool& tool : PanelToolList) {
    if (tool.ToolWindow != window) continue;
    // A minimized window keeps the position and size stored earlier, as its present ones would be
    // of no use when it is opened again.
    if (Prefs.Global.MemorizeWindow && pl::GetWindowState(window) != pl::WindowStateMinimized)
      tool.WindowX = pl::WindowX(window), tool.WindowY = pl::WindowY(window), tool.WindowWidth = pl::WindowWidth(window),
      tool.WindowHeight = pl::WindowHeight(window);
    KeepToolWindowMetrics(tool);
  }
  pl::CloseWindow(window);
}

void ConnectCommandWindow() {
  Dispatch.HandleMainMenuCommand = HandleMainMenuCommand;
  Commands.OpenAboutWindow = OpenAboutWindow;
  SetWindowHandler(WINDOW_About, AboutWindowEvents);
  CommandWindow.UpdateSourceMenuStates = UpdateMenuStates;
  CommandWindow.UpdateDebuggerMenuStates = UpdateMenuStates;
  CommandWindow.SetMenuCheck = [](int item, bool checked) { pl::SetMenuItemState(MainMenu, item, checked); };
  // The AlwaysHideLog preference wins over the request to show the log. The resize follows in both
  // cases, because the space for the other gadgets changes.
  CommandWindow.ShowOrHideErrorLog = [](int shown) {
    if (shown && !Prefs.Global.AlwaysHideLog) ShowErrorLog();
    else HideErrorLog();
    ResizeMainWindow();
  };
  // Returns copies in row order, and an empty list for an empty log.
  CommandWindow.ErrorLogLines = [] {
    std::vector<std::string> lines;
    for (int i = 0; i < pl::CountGadgetItems(GADGET_ErrorLog); i++) lines.push_back(pl::GetGadgetItemText(GADGET_ErrorLog, i));
    return lines;
  };
  CommandWindow.ClearErrorLogGadget = [] { pl::ClearGadgetItems(GADGET_ErrorLog); };
  CommandWindow.SetClipboardText = pl::SetClipboardText;
}

void ConnectDispatcher() {
  Dispatch.MainWindowGadgetEvent = MainWindowGadgetEvent;
  Dispatch.ResizeMainWindow = ResizeMainWindow;
  // Only the normal state is stored, so a maximized or minimized window keeps its last normal
  // position.
  Dispatch.StoreMainWindowPosition = [] {
    int state = pl::GetWindowState(WINDOW_Main);
    if (state == pl::WindowNormal) MainWindow.MainWindowX = pl::WindowX(WINDOW_Main), MainWindow.MainWindowY = pl::WindowY(WINDOW_Main);
  };
  Dispatch.IsMainWindowActive = [] { return pl::GetActiveWindow() == WINDOW_Main; };
  Dispatch.SetWindowSticky = [](int window, bool onTop) { pl::SetWindowSticky(window, onTop); };
  Dispatch.CloseToolWindow = CloseToolWindow;
  // The comma drops the result of the call, so true says that the file was handed on, not that it
  // could be opened.
  Dispatch.OpenDroppedFile = [](const std::string& file) { return CallService(Services.OpenSourceFile, file), true; };
}

void ConnectPreferenceHost() {
  // The platform reports failure as -1, the host gets 0 instead. The bytes are copied by range, so
  // zero bytes inside an image do not cut it short.
  Host.DecodeImage = [](int image, const std::vector<uint8_t>& bytes) {
    int result = pl::CatchImage(image, std::string(bytes.begin(), bytes.end()));
    return result == -1 ? 0 : result;
  };
  Host.FreeImage = [](int image) { pl::FreeImage(image); };
  Host.LoadFont = [](const std::string& name, int32_t size, int32_t style) { return pl::LoadFont(-1, name, size, style); };
}

}  // namespace

void ConnectGui() {
  // What escapes a GUI callback is an internal error of the IDE.
  pl::SetCrashHandler([](const std::string& message, const std::string& file, int line) { IDEErrorHandler(message, file, line); });
  MessageBoxHook = [](const std::string& title, const std::string& text, int flags) {
    return pl::MessageRequester(title, text, flags);
  };
  SplashCloser = CloseSplashWindow;
  Services.NextEvent = NextWindowEvent;
  Services.WatchEndSignals = pl::WatchEndSignals;
  Services.ShowSplashScreen = ShowSplashScreen;
  Services.CreateMainWindow = CreateMainWindow;
  Services.ShowMainWindow = ShowMainWindow;
  Services.RestorePanelLayout = RestorePanelLayout;
  Services.AddLogLine = AddErrorLogLine;
  Services.CompilerReadyChanged = EnableCompilerCommands;
  // The layout is made again once the window has been activated.
  Services.BringMainWindowToFront = [] {
    pl::SetActiveWindow(WINDOW_Main);
    ResizeMainWindow();
  };
  Services.WindowManagerName = pl::WindowManagerName;
  Commands.ShowActiveSourceFolder = ShowActiveSourceFolder;
  Services.SetRunOnceTimer = [](bool on) {
    if (on) pl::AddWindowTimer(WINDOW_Main, TimerRunOnce, 500);
    else pl::RemoveWindowTimer(WINDOW_Main, TimerRunOnce);
  };
  Services.StoreMainWindowGeometry = StoreMainWindowGeometry;
  Services.CloseMainWindow = CloseMainWindow;
  ConnectDispatcher();
  ConnectCommandWindow();
  ConnectPreferenceHost();
}
