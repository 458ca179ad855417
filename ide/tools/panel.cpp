// The tools panel at run time: the used tools built in their tabs, bringing a
// tool into view, tool windows of their own, and the auto-hide of a panel that
// collapses to its tab strip.
#include <algorithm>

#include "mainwindow.h"
#include "platform/gui/app.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "platform/system/clock.h"
#include "preferences.h"
#include "shell.h"
#include "tools/paneltools_private.h"
#include "tools/tools.h"

namespace {

constexpr int OpenPanelMinimumTime = 2500;  // ms a panel opened for a tool stays open
constexpr int HideDistance = 40;            // pixels beyond the panel's inner edge

// OpenPanelTool and ToolsPanelAutoHideCheck both set it. While it is nonzero the countdown is
// running, and DecideAutoHide does not start a new one.
int64_t ToolsPanelHideTime = 0;  // clock value after which the panel may collapse, 0 none

// Any Side value other than 0 counts as left.
bool IsPanelOnRight() { return Prefs.ToolsPanel.Side == 0; }

// The position among the used tools doubles as the tab index that OpenPanelTool selects; -1 means
// the tool has no tab.
int UsedToolIndex(const std::string& id) {
  auto& used = Prefs.ToolsPanel.UsedPanelTools;
  for (size_t i = 0; i < used.size(); i++)
    if (used[i]->ToolId == id) return int(i);
  return -1;
}

// The size is read from the panel at the time of the call, so the panel must already have its
// final layout.
void ResizeInPanel(PanelTool& tool) {
  if (tool.Methods.Resize)
    tool.Methods.Resize(tool, pl::GetGadgetAttribute(GADGET_ToolsPanel, pl::PanelItemWidth),
                        pl::GetGadgetAttribute(GADGET_ToolsPanel, pl::PanelItemHeight));
}

// When the window cannot be opened the tool stays marked as closed, so a later OpenPanelTool tries
// again.
void OpenToolWindow(PanelTool& tool) {
  TakeToolWindowMetrics(tool);
  int width = std::max(tool.WindowWidth, tool.MinWindowWidth), height = std::max(tool.WindowHeight, tool.MinWindowHeight);
  int flags = pl::WindowTitleBar | pl::WindowCloseButton | pl::WindowMinimizeButton | pl::WindowResizable;
  // A stored x of 0 stands for no position yet, and the window is centred.
  if (tool.WindowX == 0) flags |= pl::WindowScreenCentered;
  int window = pl::OpenWindow(-1, tool.WindowX, tool.WindowY, width, height, Language("ToolsPanel", tool.ShortNameKey), flags);
  if (window == -1) return;
  pl::SetWindowMinimumSize(window, tool.MinWindowWidth, tool.MinWindowHeight);
  // The tool is recorded as open before Create runs, so whatever Create calls can already tell
  // that the tool sits in its own window.
  tool.ToolWindowOpen = 1;
  tool.ToolWindow = window;
  if (tool.Methods.Create) tool.Methods.Create(tool);
  pl::UseGadgetList(window);
  tool.StayOnTopGadget = pl::CheckBoxGadget(-1, 5, 0, 10, 10, Language("Misc", "StayOnTop"));
  pl::SetGadgetState(int(tool.StayOnTopGadget), tool.IsStayOnTop ? pl::StateChecked : pl::StateUnchecked);
  pl::SetWindowSticky(window, tool.IsStayOnTop != 0);
  // This comes last because ResizeToolWindow skips tools not marked open and places the check box
  // made above.
  ResizeToolWindow(window);
}

}  // namespace

// A collapse takes two calls: the first starts the countdown, a later one ends it. With a panel
// 200 wide, distance 240 does nothing; 241 at clock 10000 with a delay of 1000 sets the hide time
// to 11000, and a call from 11000 on with the pointer still out there collapses. A negative delay
// counts as 0.
AutoHideDecision DecideAutoHide(bool IsExpanded, int Distance, int PanelWidth, int TriggerWidth, int64_t Now,
                                int64_t HideTime, int HideDelay) {
  AutoHideDecision decision;
  decision.HideTime = HideTime;
  if (IsExpanded && Distance > PanelWidth + HideDistance) {
    if (HideTime == 0) decision.HideTime = Now + std::max(HideDelay, 0);
    else if (Now >= HideTime) decision.Collapse = true, decision.HideTime = 0;
  } else if (!IsExpanded && Distance < TriggerWidth) {
    decision.Expand = true, decision.HideTime = 0;
  }
  return decision;
}

// Puts a collapsed panel back beside the editor area, at the width it had.
void ExpandToolsPanel() {
  MainWindowState& w = MainWindow;
  if (w.ToolsPanelVisible || !w.ToolsPanelHasTools) return;
  // The log's position is read before the editor area moves into the tools splitter and is put
  // back as the last step, once the sizes are settled.
  int logPosition = w.ErrorLogVisible ? pl::GetGadgetState(GADGET_LogSplitter) : 0;
  int editorArea = w.ErrorLogVisible ? GADGET_LogSplitter : GADGET_SourceContainer;
  pl::HideGadget(GADGET_ToolsSplitter, false);
  pl::SetSplitterSide(GADGET_ToolsSplitter, IsPanelOnRight() ? 0 : 1, editorArea);
  w.ToolsPanelVisible = true;
  pl::HideGadget(GADGET_ToolsPanelFake, true);
  ResizeMainWindow();
  int splitterWidth = pl::GadgetWidth(GADGET_ToolsSplitter);
  // The splitter position counts from the left. In a splitter 1000 wide, a panel of 250 gives 750
  // on the right and 250 on the left, so the width must be read after the main window's layout.
  pl::SetGadgetState(GADGET_ToolsSplitter, IsPanelOnRight() ? splitterWidth - w.ToolsPanelSize : w.ToolsPanelSize);
  if (w.ErrorLogVisible) pl::SetGadgetState(GADGET_LogSplitter, logPosition);
}

// Every tool leaves the panel and its own window, and the panel is built again
// from the used tools, on the side the preferences name.
void RebuildToolsPanel() {
  MainWindowState& w = MainWindow;
  if (!pl::IsWindow(WINDOW_Main)) return;
  for (PanelTool* tool : w.PanelTools) CallPanelToolDestroy(*tool);
  for (PanelTool& tool : PanelToolList) {
    if (!tool.ToolWindowOpen) continue;
    CallPanelToolDestroy(tool);
    int window = int(tool.ToolWindow);
    // A minimized window's position and size are not taken, so the values stored earlier stay in
    // force.
    if (Prefs.Global.MemorizeWindow && pl::GetWindowState(window) != pl::WindowStateMinimized)
      tool.WindowX = pl::WindowX(window), tool.WindowY = pl::WindowY(window), tool.WindowWidth = pl::WindowWidth(window),
      tool.WindowHeight = pl::WindowHeight(window);
    KeepToolWindowMetrics(tool);
    pl::CloseWindow(window);
    tool.ToolWindow = -1, tool.ToolWindowOpen = 0;
  }
  // The panel is built only after every tool has been destroyed, because a tool that moves between
  // tab and window creates its gadgets again.
  CreateToolsPanel();
  // The work area and the panel change places; the panel keeps its width.
  bool panelOnLeft = pl::GetSplitterSide(GADGET_ToolsSplitter, 0) == GADGET_ToolsPanel;
  // The two are equal exactly when the panel sits on the wrong side, for example on the left while
  // the preferences say right.
  if (panelOnLeft == IsPanelOnRight()) {
    int first = pl::GetSplitterSide(GADGET_ToolsSplitter, 0), second = pl::GetSplitterSide(GADGET_ToolsSplitter, 1);
    int position = pl::GetGadgetState(GADGET_ToolsSplitter);
    pl::SetSplitterSide(GADGET_ToolsSplitter, 0, second);
    pl::SetSplitterSide(GADGET_ToolsSplitter, 1, first);
    // Swapping the sides mirrors the position: 250 in a splitter 1000 wide becomes 750.
    if (w.ToolsPanelVisible) pl::SetGadgetState(GADGET_ToolsSplitter, pl::GadgetWidth(GADGET_ToolsSplitter) - position);
  }
  if (Prefs.ToolsPanel.AutoHide || !w.ToolsPanelHasTools) CollapseToolsPanel();
  else ExpandToolsPanel();
  pl::HideGadget(GADGET_ToolsPanelFake, !ToolsPanelStripShown());
  ResizeMainWindow();
  if (w.ToolsPanelVisible && w.ShownPanelTool) ResizeInPanel(*w.ShownPanelTool);
}

// A tool with a tab is shown in the panel; any other known tool gets its own window, or has that
// window activated if it is already open. An unknown id does nothing.
void OpenPanelTool(const std::string& ToolId) {
  int index = MainWindow.ToolsPanelHasTools ? UsedToolIndex(ToolId) : -1;
  if (index >= 0) {
    PanelTool* tool = FindPanelTool(ToolId);
    pl::SetGadgetState(GADGET_ToolsPanel, index);
    MainWindow.ShownPanelTool = tool;
    if (tool) ResizeInPanel(*tool);
    if (Prefs.ToolsPanel.AutoHide && !MainWindow.ToolsPanelVisible) {
      // The hide time is set in advance, so the panel is not collapsed at once when the pointer is
      // far away. A delay of 1000 gives 2500 here, a delay of 4000 stays 4000.
      ToolsPanelHideTime = pl::ElapsedMilliseconds() + std::max(Prefs.ToolsPanel.HideDelay, OpenPanelMinimumTime);
      ExpandToolsPanel();
    }
    return;
  }
  PanelTool* tool = FindPanelTool(ToolId);
  if (!tool) return;
  if (tool->ToolWindowOpen) pl::SetActiveWindow(int(tool->ToolWindow));
  else OpenToolWindow(*tool);
}

void ResizeToolWindow(int Window) {
  for (PanelTool& tool : PanelToolList) {
    if (!tool.ToolWindowOpen || tool.ToolWindow != Window) continue;
    int w = pl::WindowWidth(Window), h = pl::WindowHeight(Window), boxWidth = 0, boxHeight = 0;
    pl::GadgetRequiredSize(int(tool.StayOnTopGadget), boxWidth, boxHeight);
    // The check box takes the bottom row and the tool gets what is above it. In a window 300 high
    // with a box of 20, the box starts at 275 and the tool's area is 275 high.
    pl::ResizeGadget(int(tool.StayOnTopGadget), 5, h - boxHeight - 5, std::max(w - 10, 1), boxHeight);
    if (tool.Methods.Resize) tool.Methods.Resize(tool, w, h - boxHeight - 5);
  }
}

void FitToolWindow(PanelTool& tool, int areaWidth, int areaHeight) {
  if (!IsInOwnWindow(tool)) return;
  int window = int(tool.ToolWindow), box = GadgetNaturalHeight(int(tool.StayOnTopGadget));
  // This reverses the sum in ResizeToolWindow: an area of 200 with a box of 20 needs 225.
  int width = std::max(tool.MinWindowWidth, areaWidth), height = std::max(tool.MinWindowHeight, areaHeight + box + 5);
  pl::SetWindowMinimumSize(window, width, height);
  // Resizing only a window that is too small ends the cycle in which a tool's Resize calls this
  // and the size event calls Resize again.
  if (pl::WindowWidth(window) < width || pl::WindowHeight(window) < height)
    pl::ResizeWindow(window, pl::Ignore, pl::Ignore, std::max(width, pl::WindowWidth(window)), std::max(height, pl::WindowHeight(window)));
}

void ToolsPanelAutoHideCheck() {
  MainWindowState& w = MainWindow;
  if (!Prefs.ToolsPanel.AutoHide || !w.ToolsPanelHasTools || !pl::IsWindow(WINDOW_Main)) return;
  int x = 0, y = 0;
  pl::DesktopPointer(x, y);
  x -= pl::WindowX(WINDOW_Main), y -= pl::WindowY(WINDOW_Main);
  // With the pointer outside the main window nothing changes, not even a running countdown.
  if (x < 0 || y < 0 || x >= w.MainWindowWidth || y >= w.MainWindowHeight) return;
  int position = pl::GetGadgetState(GADGET_ToolsSplitter);
  // The distance is measured from the window edge the panel sits at: in a window 1000 wide, x 990
  // is 10 away from a panel on the right.
  int distance = IsPanelOnRight() ? w.MainWindowWidth - x : x;
  int panelWidth = w.ToolsPanelVisible ? (IsPanelOnRight() ? pl::GadgetWidth(GADGET_ToolsSplitter) - position : position) : w.ToolsPanelSize;
  if (w.ToolsPanelVisible) Prefs.ToolsPanel.Width = panelWidth;
  AutoHideDecision decision = DecideAutoHide(w.ToolsPanelVisible, distance, panelWidth, w.ToolsPanelStripWidth,
                                             pl::ElapsedMilliseconds(), ToolsPanelHideTime, Prefs.ToolsPanel.HideDelay);
  ToolsPanelHideTime = decision.HideTime;
  if (decision.Collapse) CollapseToolsPanel();
  if (decision.Expand) ExpandToolsPanel();
}

