// The property panel beside the design canvas and the designer's dialogs in
// the running IDE (designerpanel.cpp, designerdialogs.cpp). GUI thread only.
#pragma once

#include <cstdint>

struct Grid;

// Room for the labels of any object's rows (the longest: the explorer gadgets'
// flag names) beside values of a useful width.
constexpr int PropertyPanelWidth = 410;

// The object tree and the property grid in the current gadget list (the designer container).
void CreatePropertyPanel(int window);
void LayoutPropertyPanel(int x, int height);
// The entry of FormObjectList the object list's popup was opened on, -1 none;
// commands 125 (delete) and 126 (rename a tab) act on it.
extern int64_t ObjectPopupEntry;
void ObjectListCommand(int item);

// Commands 124 and 134 for the first selected gadget, and 51.
void FormEditGadgetItems();
void FormEditGadgetColumns();
void OpenImageManager();
// The splitter dialog (window 116): the two gadgets of the next splitter.
void OpenSplitterDialog();
// The gadget kind chooser shows FormCurrentTool as the chosen entry.
void FormShowCurrentTool();
// The dialogs' grid events, and their windows following the form; after every event.
void HandleDesignerDialogEvents();
void ConnectDesignerDialogs();
// The designer grid with a cell being edited: the property grid, then the
// edit-items, edit-columns and image manager grids; null when none is.
Grid* FormEditedGrid();
// The Edit commands a grid's edited cell takes, numbered as the main menu's.
enum FormGridEdit { FormGridCut = 20, FormGridCopy = 21, FormGridPaste = 22, FormGridSelectAll = 27 };
// The command on the text of the grid's edited cell; false when no cell of it
// is edited or the number is none of these commands.
bool FormGridEditCommand(Grid* grid, int command);
void CloseDesignerDialogs();
