// The "Configure Tools" window: the tools as rows of a list with a check box for the
// active ones, New, Edit, Delete, moving rows up and down (by button or by dragging
// them), and OK, which writes the tools file and makes the edited list the live one.
#include "toolswindows_private.h"

#include <algorithm>

#include "commands.h"
#include "dialogwindows.h"
#include "mainwindow.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "preferences/preferences.h"
#include "shell.h"

ToolsWindowsState ToolsWindows;

namespace {

constexpr int ToolRowDragType = 14;  // private drags of the list's own rows

int SelectedRow() { return pl::GetGadgetState(GADGET_AddTools_List); }

void SetRowTexts(int row, const ExternalTool& tool) {
  pl::SetGadgetItemText(GADGET_AddTools_List, row, tool.MenuItemName, 0);
  pl::SetGadgetItemText(GADGET_AddTools_List, row, ToolRowTriggerText(tool), 1);
  pl::SetGadgetItemText(GADGET_AddTools_List, row, tool.Command, 2);
}

void AddRow(int row, const ExternalTool& tool, bool isChecked) {
  pl::AddGadgetItem(GADGET_AddTools_List, row, tool.MenuItemName);
  SetRowTexts(row, tool);
  pl::SetGadgetItemState(GADGET_AddTools_List, row, isChecked ? pl::ItemChecked : 0);
}

bool IsRowChecked(int row) { return (pl::GetGadgetItemState(GADGET_AddTools_List, row) & pl::ItemChecked) != 0; }

// Exchanges two elements with their rows' texts and check marks.
void SwapToolEntries(int a, int b) {
  std::swap(ToolsWindows.Working[size_t(a)], ToolsWindows.Working[size_t(b)]);
  bool checkedA = IsRowChecked(a), checkedB = IsRowChecked(b);
  SetRowTexts(a, ToolsWindows.Working[size_t(a)]);
  SetRowTexts(b, ToolsWindows.Working[size_t(b)]);
  pl::SetGadgetItemState(GADGET_AddTools_List, a, checkedB ? pl::ItemChecked : 0);
  pl::SetGadgetItemState(GADGET_AddTools_List, b, checkedA ? pl::ItemChecked : 0);
}

void SelectRow(int row) { pl::SetGadgetState(GADGET_AddTools_List, row); }

constexpr int ColumnShares[] = {2, 1, 3};  // of the list's width less 20, in sixths

void LayOutColumns() {
  int unit = (pl::GadgetWidth(GADGET_AddTools_List) - 20) / 6;
  for (int column = 0; column < 3; column++) pl::SetGadgetColumnWidth(GADGET_AddTools_List, column, ColumnShares[column] * unit);
}

// The window opens at least as wide as its list needs for each column's share
// to hold the column's whole title.
void WidenForColumnTitles() {
  int unit = 0;
  for (int column = 0; column < 3; column++)
    unit = std::max(unit, (pl::GadgetColumnTitleWidth(GADGET_AddTools_List, column) + ColumnShares[column] - 1) / ColumnShares[column]);
  int missing = 6 * unit + 20 - pl::GadgetWidth(GADGET_AddTools_List);
  if (missing <= 0) return;
  ToolsWindows.List->SetWindowSize(pl::WindowWidth(WINDOW_AddTools) + missing, pl::WindowHeight(WINDOW_AddTools));
}

void CloseAddToolsWindow() {
  if (ToolsWindows.Editor) CloseEditToolWindow();
  if (!ToolsWindows.List) return;
  DialogWindow* dialog = ToolsWindows.List;
  ToolsWindows.List = nullptr;
  dialog->DialogWindowClose(Prefs.Global.MemorizeWindow ? &Prefs.AddTools : nullptr);
}

void EditRow(int row) {
  if (row < 0 || row >= int(ToolsWindows.Working.size())) return;
  ToolsWindows.IsNewTool = false;
  ToolsWindows.Current = row;
  OpenEditToolWindow();
}

// Moves the dragged row to the row it was dropped on, the rows between moving by one.
void DropRow() {
  int source = ToolsWindows.DragSource, count = int(ToolsWindows.Working.size());
  if (source < 0 || source >= count) return;
  int target = SelectedRow() >= 0 ? SelectedRow() : count - 1;
  for (int row = source; row < target; row++) SwapToolEntries(row, row + 1);
  for (int row = source; row > target; row--) SwapToolEntries(row, row - 1);
  SelectRow(target);
  ToolsWindows.DragSource = -1;
}

// The edited list into force: written to the tools file (a failure is reported, the
// tools are used all the same), the Tools menu and the shortcuts made anew.
void AcceptTools() {
  if (ToolsWindows.Editor) return;
  std::vector<ExternalTool> tools = ToolsWindows.Working;
  for (size_t i = 0; i < tools.size(); i++) tools[i].Deactivate = IsRowChecked(int(i)) ? 0 : 1;
  if (!WriteToolsFile(ToolsFileName, tools))
    ShowMessageRequester("Mallowscript", LanguagePattern("Misc", "PreferenceError", "%filename%", ToolsFileName), 0);
  SetExternalTools(std::move(tools));
  ToolsWindows.Working.clear();
  pl::RemoveKeyboardShortcut(WINDOW_Main, pl::AllShortcuts);
  CreateMainMenu();
  ApplyKeyboardShortcuts(WINDOW_Main);
  CreateMainToolbar();  // its tool buttons follow the names
  CloseAddToolsWindow();
}

void ListGadgetEvent(const WindowEvent& event) {
  int count = int(ToolsWindows.Working.size()), row = SelectedRow();
  switch (event.Gadget) {
    case GADGET_AddTools_List:
      if (event.Type == pl::GadgetDragStart && row >= 0) {
        ToolsWindows.DragSource = row;
        pl::DragPrivate(GADGET_AddTools_List, ToolRowDragType);
      } else if (event.Type == pl::GadgetLeftDoubleClick) {
        EditRow(row);
      }
      break;
    case GADGET_AddTools_New:
      if (count >= int(MaxExternalTools)) break;
      ToolsWindows.IsNewTool = true;
      OpenEditToolWindow();
      break;
    case GADGET_AddTools_Edit: EditRow(row); break;
    case GADGET_AddTools_Delete:
      if (row < 0) break;
      ToolsWindows.Working.erase(ToolsWindows.Working.begin() + row);
      pl::RemoveGadgetItem(GADGET_AddTools_List, row);
      if (ToolsWindows.Current == row) ToolsWindows.Current = -1;
      else if (ToolsWindows.Current > row) ToolsWindows.Current--;
      break;
    case GADGET_AddTools_Up:
      if (row > 0) SwapToolEntries(row, row - 1), SelectRow(row - 1);
      break;
    case GADGET_AddTools_Down:
      if (row >= 0 && row < count - 1) SwapToolEntries(row, row + 1), SelectRow(row + 1);
      break;
    case GADGET_AddTools_OK: AcceptTools(); break;
    case GADGET_AddTools_Cancel: CloseAddToolsWindow(); break;
    default: break;
  }
}

// Whatever the event did, the buttons follow the selection it left.
void ToolsListEvent(const WindowEvent& event) {
  ListGadgetEvent(event);
  UpdateToolListButtons();
}

int64_t AddToolsWindowEvents(const WindowEvent& event) {
  if (!ToolsWindows.List) return 0;
  switch (event.Kind) {
    case WindowEventKind::CloseWindow: CloseAddToolsWindow(); break;
    case WindowEventKind::SizeWindow:
      ToolsWindows.List->DialogWindowOnResize();
      break;
    case WindowEventKind::Drop:
      if (event.Gadget == GADGET_AddTools_List) DropRow(), UpdateToolListButtons();
      break;
    case WindowEventKind::Menu: {  // Return and Escape send the numbers of OK and Cancel
      WindowEvent asGadget = event;
      asGadget.Kind = WindowEventKind::Gadget;
      asGadget.Gadget = event.MenuItem;
      ToolsListEvent(asGadget);
      break;
    }
    case WindowEventKind::Gadget:
      if (!event.IsFocusChange()) ToolsListEvent(event);  // the focus landing on Delete deletes nothing
      break;
    default: break;
  }
  return 0;
}

// What the shortcut check compares with: the working list while the window is open.
std::vector<ShortcutTool> ToolsForShortcutCheck() {
  const std::vector<ExternalTool>& tools = ToolsWindows.List ? ToolsWindows.Working : ExternalToolList;
  std::vector<ShortcutTool> list;
  for (const ExternalTool& tool : tools) list.push_back({&tool, tool.MenuItemName, tool.Shortcut});
  return list;
}

}  // namespace

std::string ToolRowTriggerText(const ExternalTool& Tool) {
  if (Tool.Trigger == TriggerMenuOrShortcut && Tool.Shortcut != 0 && Tool.Shortcut != -1) return ShortcutToText(Tool.Shortcut);
  return Language("AddTools", "Trigger" + std::to_string(Tool.Trigger));
}

void UpdateToolListButtons() {
  if (!ToolsWindows.List || ToolsWindows.Editor) return;  // the editor keeps them all disabled
  int count = int(ToolsWindows.Working.size()), row = SelectedRow();
  pl::DisableGadget(GADGET_AddTools_New, count >= int(MaxExternalTools));
  pl::DisableGadget(GADGET_AddTools_Edit, row < 0);
  pl::DisableGadget(GADGET_AddTools_Delete, row < 0);
  pl::DisableGadget(GADGET_AddTools_Up, row <= 0);
  pl::DisableGadget(GADGET_AddTools_Down, row < 0 || row >= count - 1);
}

void UpdateToolListRow(int Index) {
  ToolsWindows.Current = Index;
  SetRowTexts(Index, ToolsWindows.Working[size_t(Index)]);
}

void InsertToolListRow(const ExternalTool& Tool) {
  int position = ToolsWindows.Current >= 0 ? ToolsWindows.Current + 1 : int(ToolsWindows.Working.size());
  position = std::min(position, int(ToolsWindows.Working.size()));
  ToolsWindows.Working.insert(ToolsWindows.Working.begin() + position, Tool);
  AddRow(position, Tool, true);
  SelectRow(position);
  ToolsWindows.Current = position;
}

void OpenAddToolsWindow() {
  if (ToolsWindows.List) {
    BringWindowToFront(WINDOW_AddTools);
  } else {
    if (!(ToolsWindows.List = OpenDialogWindow("addtools", WINDOW_Main, &Prefs.AddTools))) return;
    WidenForColumnTitles();
    EnsureWindowOnScreen(WINDOW_AddTools);
    pl::EnablePrivateDrop(GADGET_AddTools_List, ToolRowDragType);
    ToolsWindows.Working = ExternalToolList;
    ToolsWindows.Current = -1;
    for (size_t i = 0; i < ToolsWindows.Working.size(); i++)
      AddRow(int(i), ToolsWindows.Working[i], !ToolsWindows.Working[i].Deactivate);
    pl::HideWindow(WINDOW_AddTools, false);
    LayOutColumns();
    UpdateToolListButtons();
  }
  pl::SetActiveGadget(GADGET_AddTools_List);
}

void ConnectToolsWindows() {
  Commands.OpenAddToolsWindow = OpenAddToolsWindow;
  SetWindowHandler(WINDOW_AddTools, AddToolsWindowEvents);
  SetWindowHandler(WINDOW_EditTools, EditToolWindowEvents);
  Host.ExternalTools = ToolsForShortcutCheck;
  auto closeOthers = Services.CloseToolWindows;
  Services.CloseToolWindows = [closeOthers] {
    CallService(closeOthers);
    CloseAddToolsWindow();
  };
}
