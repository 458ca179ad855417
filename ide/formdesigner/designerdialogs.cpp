// The designer's dialog windows in the running IDE: edit items (modal, window
// 113), edit columns (114), the image manager (115), the splitter dialog (116)
// and the parent dialog;
// each grid window follows the form after every event and closes when its
// gadget is gone. GUI thread only.
#include "ide/formdesigner/designerpanel.h"

#include "ide/formdesigner/canvas.h"
#include "ide/formdesigner/editing.h"
#include "ide/formdesigner/formdialogs.h"
#include "ide/formdesigner/propertygrid.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "shell/catalog.h"
#include "shell/commands.h"
#include "shell/dialogwindows.h"
#include "shell/dispatcher.h"
#include "shell/shell.h"
#include "shell/windownumbers.h"

namespace {

// These numbers tie each window opened here to the handler ConnectDesignerDialogs sets for it.
constexpr int WindowItems = 113, WindowColumns = 114, WindowImages = 115, WindowSplitter = 116;
constexpr int KeyReturn = 0xFF0D, KeyEscape = 0xFF1B;
// The Escape shortcut reports this as its menu item, so GridWindowEvents sees the key as a Menu
// event.
constexpr int EscapePressed = KeyEscape;

// Not null exactly while the dialog is open; OpenParentDialog relies on that to refuse a second
// one.
DialogWindow* parentDialog = nullptr;
int64_t parentGadget = 0;   // the gadget whose parent is being chosen

std::string FormText(const std::string& key) { return Language("Form", key); }

std::string WithName(const std::string& text, const FormGadget& g) {
  std::string result = text;
  // Only the first %id% is replaced, and the 4 is its length. A text without it comes back
  // unchanged.
  if (size_t at = result.find("%id%"); at != std::string::npos) result.replace(at, 4, FormDisplayName(g));
  return result;
}

// The shortcuts arrive as Menu events of the window, which GridWindowEvents hands on to
// FormGridEditCommand.
void AddWindowKeys(int window) {
  pl::AddKeyboardShortcut(window, pl::ShortcutControl | 'C', FormGridCopy);
  pl::AddKeyboardShortcut(window, pl::ShortcutControl | 'X', FormGridCut);
  pl::AddKeyboardShortcut(window, pl::ShortcutControl | 'V', FormGridPaste);
  pl::AddKeyboardShortcut(window, KeyEscape, EscapePressed);
}

// A window holding one grid over its whole inner area.
Grid* OpenGridWindow(int number, int width, int height, const std::string& title, int columns, int flags) {
  // A null result leaves the caller's grid variable null, which the rest of the code reads as a
  // window that is not open.
  if (pl::OpenWindow(number, 0, 0, width, height, title, flags, WINDOW_Main) == -1) return nullptr;
  AddWindowKeys(number);
  return GridCreate(0, 0, pl::WindowWidth(number), pl::WindowHeight(number), number, columns, 0, 22, 100, "Lucida Grande",
                    11, 0, -1, 0);
}

// The grid comes by reference so that the caller's global is null afterwards. It is freed before
// the window that holds it closes, and either of the two may already be missing.
void CloseGridWindow(int number, Grid*& grid) {
  if (grid) GridFree(grid);
  grid = nullptr;
  if (pl::IsWindow(number)) pl::CloseWindow(number);
}

void CloseEditItems() {
  CloseGridWindow(WindowItems, FormItemsGrid);
  FormItemsGadget = 0;
  RefreshFormObjectList(FormActiveWindow);
  // Undoes the disabling in FormEditGadgetItems; without it the main window would stay locked
  // after the dialog.
  pl::DisableWindow(WINDOW_Main, false);
}

// The columns window never disables the main window, so there is nothing to enable again here.
void CloseEditColumns() {
  CloseGridWindow(WindowColumns, FormColumnsGrid);
  FormColumnsGadget = 0;
}

void CloseImageManager() {
  CloseGridWindow(WindowImages, ImageManagerGrid);
  FormCanvasDirty = true;
}

// Serves the three grid windows, with the closing function passed in. That function frees the
// grid, so no path may use grid after calling it.
int64_t GridWindowEvents(const WindowEvent& event, Grid* grid, void (*close)()) {
  if (event.Kind == WindowEventKind::SizeWindow && grid)
    GridResize(grid, 0, 0, pl::WindowWidth(event.Window), pl::WindowHeight(event.Window));
  if (event.Kind == WindowEventKind::CloseWindow) close(), FormCanvasDirty = true;
  if (event.Kind != WindowEventKind::Menu) return 0;
  if (event.MenuItem == EscapePressed) {
    // Escape gives up the cell's edit, or else closes the window.
    if (grid && GridHasActiveCell(grid)) GridCanvasInput(grid, GridInput::KeyDown, 0, 0, KeyEscape, 0), GridRedrawPending();
    else close(), FormCanvasDirty = true;
  } else {
    // Ctrl+C, Ctrl+X and Ctrl+V work on the cell being edited, never on the
    // form's gadgets behind the window.
    FormGridEditCommand(grid, event.MenuItem);
  }
  return 0;
}

// The pointer leads into the window's gadget list and holds only until that list changes.
const FormGadget* FirstSelected() {
  FormWindow* w = FormActiveWindow;
  if (!w) return nullptr;
  for (const FormGadget& g : w->gadgets)
    if (g.selected) return &g;
  return nullptr;
}

void NothingToEdit() {
  ShowMessageRequester("Mallowscript", FormText("NoGadgetSelected"), 0);
}

// ---- The parent dialog

void FillParentItems() {
  int chosen = pl::GetGadgetState(GADGET_Form_Parent_Select);
  // Nothing is chosen below 0, and the item list then stays as it was.
  if (chosen < 0 || !FormActiveWindow) return;
  pl::ClearGadgetItems(GADGET_Form_Parent_SelectItem);
  // The item data is the gadget id OpenParentDialog stored with each choice, so the name shown is
  // not needed to find the parent.
  int64_t parent = int64_t(pl::GetGadgetItemData(GADGET_Form_Parent_Select, chosen));
  for (const std::string& name : FormParentItems(*FormActiveWindow, parent))
    pl::AddGadgetItem(GADGET_Form_Parent_SelectItem, -1, name);
  // The first item is preselected; a parent without items leaves the list empty.
  if (pl::CountGadgetItems(GADGET_Form_Parent_SelectItem) > 0) pl::SetGadgetState(GADGET_Form_Parent_SelectItem, 0);
}

void CloseParentDialog() {
  if (parentDialog) parentDialog->DialogWindowClose(nullptr);
  // Cleared so that the dialog can be opened again.
  parentDialog = nullptr;
  pl::DisableWindow(WINDOW_Main, false);
}

void TakeParent() {
  int chosen = pl::GetGadgetState(GADGET_Form_Parent_Select);
  FormWindow* w = FormActiveWindow;
  // The gadget is looked up by its id, not through a kept pointer, because it may have gone since
  // the dialog opened.
  if (chosen >= 0 && w && FormFindGadget(*w, parentGadget)) {
    int64_t parent = int64_t(pl::GetGadgetItemData(GADGET_Form_Parent_Select, chosen));
    int item = pl::GetGadgetState(GADGET_Form_Parent_SelectItem);
    // A parent without items takes -1, whatever state the empty list reports.
    FormSetGadgetParent(*w, parentGadget, parent, FormParentItems(*w, parent).empty() ? -1 : item);
    if (const FormGadget* g = FormFindGadget(*w, parentGadget)) PropertyGridShowGadget(*g);
  }
  // OK closes the dialog even when there was nothing to apply.
  CloseParentDialog();
}

int64_t ParentDialogEvents(const WindowEvent& event) {
  if (event.IsFocusChange()) return 0;   // tabbing onto OK is no press, onto the list no new choice
  bool isMenu = event.Kind == WindowEventKind::Menu, isGadget = event.Kind == WindowEventKind::Gadget;
  // Menu items and gadgets fold into one number, so a shortcut that carries a button's number acts
  // like a click on it; other kinds of event give -1, which matches no button.
  int source = isMenu ? event.MenuItem : isGadget ? event.Gadget : -1;
  if (event.Kind == WindowEventKind::CloseWindow || source == GADGET_Form_Parent_Cancel) CloseParentDialog();
  else if (source == GADGET_Form_Parent_OK) TakeParent();
  else if (isGadget && source == GADGET_Form_Parent_Select) FillParentItems();
  return 0;
}

void OpenParentDialog(int64_t id) {
  FormWindow* w = FormActiveWindow;
  const FormGadget* g = w ? FormFindGadget(*w, id) : nullptr;
  if (!g || parentDialog) return;
  // The main window is disabled only after this succeeds, so a dialog that fails to open cannot
  // leave it locked.
  if (!(parentDialog = OpenDialogWindow("formparent", WINDOW_Main, nullptr))) return;
  parentGadget = id;
  pl::DisableWindow(WINDOW_Main, true);
  pl::SetWindowTitle(WINDOW_Form_Parent, WithName(FormText("ParentTitle"), *g));
  // Stays at the first choice when none of them is the gadget's present parent.
  int current = 0;
  for (const FormParentChoice& choice : FormParentChoices(*w, *g)) {
    int item = pl::AddGadgetItem(GADGET_Form_Parent_Select, -1, choice.name);
    pl::SetGadgetItemData(GADGET_Form_Parent_Select, item, intptr_t(choice.id));
    if (choice.id == g->parent) current = item;
  }
  // Has to come before FillParentItems, which reads the chosen parent from this list.
  pl::SetGadgetState(GADGET_Form_Parent_Select, current);
  FillParentItems();
  // FillParentItems preselected item 0. The gadget's own item replaces it only when it is in
  // range: with 3 items, 2 is taken, while -1 or 3 leaves item 0.
  if (g->parentitem >= 0 && g->parentitem < pl::CountGadgetItems(GADGET_Form_Parent_SelectItem))
    pl::SetGadgetState(GADGET_Form_Parent_SelectItem, int(g->parentitem));
  // Sized once the lists are filled, and shown last, so the window does not appear half built.
  parentDialog->DialogWindowSizeUpdate();
  pl::HideWindow(WINDOW_Form_Parent, false);
}

// ---- The splitter dialog: the two gadgets of the next splitter, before it is drawn

void CloseSplitterDialog() {
  if (pl::IsWindow(WindowSplitter)) pl::CloseWindow(WindowSplitter);
  pl::DisableWindow(WINDOW_Main, false);
}

int64_t ChosenGadget(int list) {
  int item = pl::GetGadgetState(list);
  // 0 stands for no choice, as it does for no gadget elsewhere in the designer.
  return item < 0 ? 0 : int64_t(pl::GetGadgetItemData(list, item));
}

// OK: two different gadgets of one gadget list close the dialog and stay chosen
// for drawing; otherwise the dialog says why and stays open.
void TakeSplitterGadgets() {
  // Both are stored before the check; if it refuses them, the next OK overwrites them.
  FormSplitterGadget1 = ChosenGadget(Form_Splitter_1st);
  FormSplitterGadget2 = ChosenGadget(Form_Splitter_2nd);
  FormWindow* w = FormActiveWindow;
  const FormGadget* first = w ? FormFindGadget(*w, FormSplitterGadget1) : nullptr;
  const FormGadget* second = w ? FormFindGadget(*w, FormSplitterGadget2) : nullptr;
  switch (FormCheckSplitterGadgets(first, second)) {
    case FormSplitterChoice::Valid: return CloseSplitterDialog();
    case FormSplitterChoice::SameOrMissing: ShowMessageRequester("Mallowscript", FormText("SelectError"), 0); break;
    case FormSplitterChoice::DifferentLists: ShowMessageRequester("Mallowscript", FormText("GadgetListError"), 0); break;
  }
}

// Cancel or closing the window: no splitter; the next rectangle draws a button.
void CancelSplitterDialog() {
  CloseSplitterDialog();
  // Without this the splitter tool would stay current with no gadgets chosen for it.
  FormCurrentTool = FormKindButton;
  FormShowCurrentTool();
}

int64_t SplitterDialogEvents(const WindowEvent& event) {
  if (event.IsFocusChange()) return 0;
  bool isMenu = event.Kind == WindowEventKind::Menu, isGadget = event.Kind == WindowEventKind::Gadget;
  int source = isMenu ? event.MenuItem : isGadget ? event.Gadget : -1;
  if (event.Kind == WindowEventKind::CloseWindow || source == Form_Splitter_Cancel) CancelSplitterDialog();
  else if (source == Form_Splitter_OK) TakeSplitterGadgets();
  return 0;
}

}  // namespace

void OpenSplitterDialog() {
  FormWindow* w = FormActiveWindow;
  // A second call while the dialog is open does nothing.
  if (!w || pl::IsWindow(WindowSplitter)) return;
  int flags = pl::WindowTitleBar | pl::WindowCloseButton | pl::WindowParentCentered;
  if (pl::OpenWindow(WindowSplitter, 0, 0, 420, 300, FormText("CreateSplitterTitle"), flags, WINDOW_Main) == -1) return;
  pl::TextGadget(-1, 10, 10, 195, 20, FormText("FirstGadget"));
  pl::TextGadget(-1, 215, 10, 195, 20, FormText("SecondGadget"));
  pl::ListViewGadget(Form_Splitter_1st, 10, 32, 195, 215);
  pl::ListViewGadget(Form_Splitter_2nd, 215, 32, 195, 215);
  pl::ButtonGadget(Form_Splitter_Cancel, 210, 260, 95, 28, FormText("Cancel"));
  pl::ButtonGadget(Form_Splitter_OK, 315, 260, 95, 28, FormText("StartDrawing"));
  // The shortcuts carry the buttons' numbers, so SplitterDialogEvents treats Return as OK and
  // Escape as Cancel.
  pl::AddKeyboardShortcut(WindowSplitter, KeyReturn, Form_Splitter_OK);
  pl::AddKeyboardShortcut(WindowSplitter, KeyEscape, Form_Splitter_Cancel);
  // A gadget already held by a splitter cannot be the side of another.
  for (const FormGadget& g : w->gadgets)
    if (g.splitter == 0)
      for (int list : {Form_Splitter_1st, Form_Splitter_2nd}) {
        // Both lists offer the same gadgets, so one gadget can be picked on both sides;
        // TakeSplitterGadgets refuses that on OK.
        int item = pl::AddGadgetItem(list, -1, FormDisplayName(g));
        // ChosenGadget reads the id back from here, so two gadgets with equal display names stay
        // distinct.
        pl::SetGadgetItemData(list, item, intptr_t(g.id));
      }
  pl::DisableWindow(WINDOW_Main, true);
  pl::SetActiveGadget(Form_Splitter_1st);
}

void FormEditGadgetItems() {
  const FormGadget* g = FirstSelected();
  if (!g || !FormHasEditableItems(g->type)) return NothingToEdit();
  // The window is modal, so one already open is only brought to the front and keeps its gadget.
  if (FormItemsGrid) return pl::SetActiveWindow(WindowItems);
  int flags = pl::WindowTitleBar | pl::WindowCloseButton | pl::WindowResizable | pl::WindowParentCentered;
  FormItemsGadget = g->id;
  bool tree = g->type == FormKindTree;
  if (!(FormItemsGrid = OpenGridWindow(WindowItems, 600, 400, WithName(FormText("EditItemsTitle"), *g), 6, flags))) return;
  // Comes after the window has opened; CloseEditItems enables the main window again.
  pl::DisableWindow(WINDOW_Main, true);
  // The grid is set up for items before it is filled, and the pending redraw then shows both at
  // once.
  FormSetUpItemsGrid(FormItemsGrid, false, tree);
  FillEditItemsGrid();
  GridRedrawPending();
}

void FormEditGadgetColumns() {
  const FormGadget* g = FirstSelected();
  if (!g || g->type != FormKindListIcon) return NothingToEdit();
  // The main window stays usable beside this one, so another gadget may be selected by now; the
  // old window closes and a new one opens for that gadget.
  if (FormColumnsGrid) CloseEditColumns();
  int flags = pl::WindowTitleBar | pl::WindowCloseButton | pl::WindowResizable | pl::WindowParentCentered;
  FormColumnsGadget = g->id;
  if (!(FormColumnsGrid = OpenGridWindow(WindowColumns, 600, 400, WithName(FormText("EditColumnsTitle"), *g), 6, flags)))
    return;
  FormSetUpItemsGrid(FormColumnsGrid, true, false);
  FillEditColumnsGrid();
  GridRedrawPending();
}

void OpenImageManager() {
  // A second command brings the open window to the front with its grid refilled.
  if (ImageManagerGrid) {
    FillImageManagerGrid();
    GridRedrawPending();
    // The refill above picks up what has changed in the form since the window was opened.
    return pl::SetActiveWindow(WindowImages);
  }
  int flags = pl::WindowTitleBar | pl::WindowCloseButton | pl::WindowMaximizeButton | pl::WindowResizable |
              pl::WindowParentCentered;
  if (!(ImageManagerGrid = OpenGridWindow(WindowImages, 770, 550, Language("Misc", "ImageManagerTitle"), 5, flags))) return;
  FormSetUpImageManagerGrid(ImageManagerGrid);
  FillImageManagerGrid();
  GridRedrawPending();
}

Grid* FormEditedGrid() {
  // The first of the four grids with a cell being edited wins; null tells the caller that no cell
  // is being edited.
  for (Grid* grid : {PropertyGrid, FormItemsGrid, FormColumnsGrid, ImageManagerGrid})
    if (grid && GridHasActiveCell(grid)) return grid;
  return nullptr;
}

bool FormGridEditCommand(Grid* grid, int command) {
  // False means the command was not used here, either because no cell is being edited or because
  // the number is unknown, so a caller can handle it otherwise.
  if (!grid || !GridHasActiveCell(grid)) return false;
  switch (command) {
    case FormGridCut: GridCutEditSelection(grid); break;
    case FormGridCopy: GridCopyEditSelection(grid); break;
    case FormGridPaste: GridPasteIntoEdit(grid); break;
    case FormGridSelectAll: GridSelectAllEditText(grid); break;
    default: return false;
  }
  // The command may have come from a menu, so the focus returns to the grid and typing continues
  // in the cell.
  GridSetFocus(grid);
  GridRedrawPending();
  return true;
}

void HandleDesignerDialogEvents() {
  HandleImageManagerEvents();
  HandleEditItemsEvents();
  HandleEditColumnsEvents();
  // Checked after the events above, so input already waiting is handled before a window closes.
  // The follow function runs only for an open grid.
  if (FormItemsGrid && !EditItemsFollowForm()) CloseEditItems();
  if (FormColumnsGrid && !EditColumnsFollowForm()) CloseEditColumns();
  ImageManagerFollowForm();
}

void ConnectDesignerDialogs() {
  // The lambdas read the grid variables when an event arrives. Passing the pointers here would fix
  // the values they have at connection time, while each opening creates a new grid.
  SetWindowHandler(WindowItems, [](const WindowEvent& e) { return GridWindowEvents(e, FormItemsGrid, CloseEditItems); });
  SetWindowHandler(WindowColumns, [](const WindowEvent& e) { return GridWindowEvents(e, FormColumnsGrid, CloseEditColumns); });
  SetWindowHandler(WindowImages, [](const WindowEvent& e) { return GridWindowEvents(e, ImageManagerGrid, CloseImageManager); });
  SetWindowHandler(WINDOW_Form_Parent, ParentDialogEvents);
  SetWindowHandler(WindowSplitter, SplitterDialogEvents);
  // Other designer code opens the parent dialog through this entry, since the function itself is
  // local to these dialogs.
  FormRequesters.openParentDialog = OpenParentDialog;
}

// Each guard skips a dialog that is not open, so its closing effects, such as enabling the main
// window, do not run needlessly. The splitter dialog goes through its cancel path, which also puts
// the tool back to the button.
void CloseDesignerDialogs() {
  if (FormItemsGrid) CloseEditItems();
  if (FormColumnsGrid) CloseEditColumns();
  if (parentDialog) CloseParentDialog();
  if (pl::IsWindow(WindowSplitter)) CancelSplitterDialog();
}
