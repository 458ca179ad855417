// What the two configuration windows of the external tools share: the working copy
// of the list that the "Configure Tools" window edits and the tool editor fills in.
#pragma once

#include <string>
#include <vector>

#include "dialoglayout.h"
#include "dispatcher.h"
#include "externaltools.h"

struct ToolsWindowsState {
  DialogWindow* List = nullptr;     // #WINDOW_AddTools while it is open
  DialogWindow* Editor = nullptr;   // #WINDOW_EditTools while it is open
  std::vector<ExternalTool> Working;  // row i of the list shows element i
  int Current = -1;                 // the element the editor works on, -1 none
  bool IsNewTool = false;           // the editor was opened by New
  int DragSource = -1;              // the row a drag started from
};
extern ToolsWindowsState ToolsWindows;

// Rewrites the texts of row Index from its element, which becomes current (the check
// box is left as it is).
void UpdateToolListRow(int Index);
// Inserts the new element after the current one (at the end without one), as a
// checked row that is selected; it becomes current.
void InsertToolListRow(const ExternalTool& Tool);
std::string ToolRowTriggerText(const ExternalTool& Tool);
// Disables the buttons that cannot act on the selected row (or on a full list).
void UpdateToolListButtons();

void OpenAddToolsWindow();
void ConnectToolsWindows();

void OpenEditToolWindow();
void CloseEditToolWindow();
int64_t EditToolWindowEvents(const WindowEvent& Event);
