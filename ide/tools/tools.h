// The tools panel's running side and the web view tool: bringing a tool into
// view (its panel tab or a window of its own), expanding a collapsed panel and
// the auto-hide check, and the web view in which compiled programs run.
#pragma once
#include <cstdint>
#include <string>

struct PanelTool;

// 1 while the web view tool's gadgets exist, in the panel or in its own window.
extern int WebViewToolActive;
// Shows an address in the web view tool and brings the tool to the front; ""
// empties the view, which stops the page. Only pages of this address's origin
// may report to the debugger. Does nothing while the tool is not open.
void ShowUrlInWebViewTool(const std::string& Url);
// The run command's end: clears every source's warning and error marks and,
// while the web view tool is open, shows the program there in the web view
// session (made on the first run, kept for later ones) with its breakpoints
// read back. False when the tool is not open: the caller opens the browser.
bool ShowProgramInWebView(const std::string& Url);
// A program is being compiled to run: the web view's engine starts loading meanwhile.
void PrepareWebView();
// The address the web view tool shows, "" none.
std::string WebViewToolUrl();

// Selects the tool's tab (expanding a collapsed panel for at least 2.5 s) or
// opens it in a window of its own, or raises that window.
void OpenPanelTool(const std::string& ToolId);
void ExpandToolsPanel();
// Builds the panel again after the preferences changed the used tools, the side
// or auto-hide: every tool leaves the panel and its own window (the window's
// place kept with MemorizeWindow), the tabs and the strip are made anew from
// Prefs.ToolsPanel.UsedPanelTools, the panel moves to its side keeping its
// width, and it collapses with auto-hide or without tools, else it expands.
void RebuildToolsPanel();
// Timer 5 of the main window: collapses an auto-hiding panel the mouse has
// left and expands it when the mouse comes near its edge.
void ToolsPanelAutoHideCheck();
void ResizeToolWindow(int Window);

// The auto-hide rule without the window: where the mouse is (distance from the
// panel's window edge), how wide the panel is, and the clock.
struct AutoHideDecision {
  bool Collapse = false, Expand = false;
  int64_t HideTime = 0;   // the new pending hide time, 0 none
};
AutoHideDecision DecideAutoHide(bool IsExpanded, int Distance, int PanelWidth, int TriggerWidth, int64_t Now,
                                int64_t HideTime, int HideDelay);

// Refills the pattern boxes of the explorer and of the project options window: the
// external tools' patterns, then the IDE's own (call it after the external tools changed).
void FillExplorerPatternCombos();
// The pattern of an entry of those boxes ("*.mw;*.mwi"); "*" for no entry.
std::string ExplorerPatternOf(int index);

// Fills the panel tools' operations and the dispatcher's tool entries.
void ConnectTools();
