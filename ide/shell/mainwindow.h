// The main window: its layout state, the window itself with menus, toolbar,
// status bar, source area, error log and tools panel, and the start-up window.
// Built on the platform's GUI layer; ConnectGui hands these to start-up.
#pragma once
#include <string>
#include <vector>

#include "mainmenu.h"
#include "paneltools.h"

struct MainWindowState {
  int MainWindowX = 0, MainWindowY = 0, MainWindowWidth = 0, MainWindowHeight = 0;
  int RestoreWidth = 0, RestoreHeight = 0;   // size when neither maximised nor minimised
  bool ToolsPanelVisible = false, ErrorLogVisible = false, ToolsPanelHasTools = false;
  PanelTool* ShownPanelTool = nullptr;
  std::vector<PanelTool*> PanelTools;  // the tools built in the panel's tabs, in tab order
  int ToolsPanelSize = 0;         // panel width, remembered while collapsed
  int ToolsPanelStripWidth = 24;  // width of the collapsed panel's tab strip
  int ErrorLogHeight = 0;         // remembered while the log is hidden
  int StatusBarHeight = 0, MenuHeight = 0, ToolbarTopOffset = 0, ToolbarHeight = 35;
};
extern MainWindowState MainWindow;

bool CreateMainWindow();
void ShowMainWindow();
void ResizeMainWindow();
void LayoutEditorArea();
// The tool shown in the panel laid out in the panel page's size.
void ResizeShownPanelTool();
void CollapseToolsPanel();
// The panel's tabs with their tools built in them, and the collapsed panel's tab
// strip; again on the existing panel for a rebuild (the tools' gadgets go with
// the old tabs).
void CreateToolsPanel();
// The strip stands in for an auto-hiding panel that is collapsed.
bool ToolsPanelStripShown();
void ShowErrorLog();
void HideErrorLog();
void UpdateMainWindowTitle();
void RestorePanelLayout();
void StoreMainWindowGeometry();
void CloseMainWindow();
void AddErrorLogLine(const std::string& Line);
void EnableCompilerCommands(bool Enable);

void CreateMainMenu();
// The recent files' and projects' sub-menus of the main menu follow the list again.
void UpdateRecentFilesMenus();
void CreatePopupMenus();
int CreateMainToolbar();
void ShowMainToolbarByPreference();
void DisableMenuAndToolbarItem(int MenuItem, bool Disable);
// Every state that follows the active source, the debugger and the compiler, again.
void UpdateMenuStates();
// Enables, disables and checks the items that follow the active source (UpdateSourceMenuStates).
void ApplySourceMenuStates(const SourceMenuFacts& Facts);
// The same for the Debugger menu and the debugger toolbar button (UpdateDebuggerMenuStates).
void ApplyDebuggerMenuStates(const DebuggerMenuFacts& Facts);
// Items 72 to 74 and the check of 72 as the active source's error log allows (UpdateErrorLogMenu).
void ApplyErrorLogMenuStates(const ErrorLogMenuFacts& Facts);

void ShowSplashScreen();
void CloseSplashWindow();
void LoadBuiltinImages();

// Fills the start-up services with the GUI's and turns platform events into
// the dispatcher's. Without a display the window cannot be made and start-up
// ends with its critical error.
void ConnectGui();
