// The designer's dialogs without their windows: the grids of the edit-items,
// edit-columns and image manager windows (filling them, acting on their
// events, following the form while they are open) and the parent dialog's
// choices and re-parenting. The running IDE opens the windows
// (designerdialogs.cpp); tests drive the grids directly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "grid/grid.h"
#include "ide/formdesigner/formdesigner.h"

// ---- Edit items (modal) and edit columns (not modal)

extern Grid* FormItemsGrid;       // null while the window is closed
extern Grid* FormColumnsGrid;
extern int64_t FormItemsGadget;   // id of the gadget whose items or columns are edited
extern int64_t FormColumnsGadget;

// Whether the kind has items the items window edits, or columns.
bool FormHasEditableItems(int64_t kind);
// Sets up a new grid: titles, widths and the grid's attributes.
void FormSetUpItemsGrid(Grid* grid, bool columns, bool tree);
void FillEditItemsGrid();
void FillEditColumnsGrid();
void HandleEditItemsEvents();
void HandleEditColumnsEvents();
// After any change of the form while a window is open: false when its
// gadget is gone (the window must close), else the grid is refilled when the
// entries differ from its rows.
bool EditItemsFollowForm();
bool EditColumnsFollowForm();
// Deletes an item; for a panel's tab the gadgets on it go too and the later
// tabs' gadgets follow their tab, all one undo step.
void FormDeleteGadgetItem(FormWindow& window, int64_t gadget, int item);
// The object list's commands on an entry: delete (a panel tab, or a gadget
// with what it holds) and rename a panel tab (an empty name changes nothing).
void FormDeleteObjectEntry(FormWindow& window, int64_t gadget, int item);
void FormRenameTab(FormWindow& window, int64_t panel, int item, const std::string& name);
// "#Name" for a gadget created with a constant, its variable for #TQ_Any.
std::string FormDisplayName(const FormGadget& gadget);

// ---- Parent dialog

struct FormParentChoice {
  std::string name;   // the window's or container's variable
  int64_t id = 0;     // 0 the window
};
// The window, then every container that may take the gadget: not the gadget,
// nothing inside it, nor a splitter's own two gadgets.
std::vector<FormParentChoice> FormParentChoices(const FormWindow& window, const FormGadget& gadget);
// The container's item names (a panel's tabs), none for the window.
std::vector<std::string> FormParentItems(const FormWindow& window, int64_t parent);
// Moves the gadget (with what it holds, and a splitter's two gadgets) into
// the container at its top left corner, as one undo step; marks the form modified.
void FormSetGadgetParent(FormWindow& window, int64_t gadget, int64_t parent, int64_t parentItem);

// ---- Image manager

extern Grid* ImageManagerGrid;
void FormSetUpImageManagerGrid(Grid* grid);
void FillImageManagerGrid();
void HandleImageManagerEvents();
// Refills the grid when the active window's images changed since it was filled.
void ImageManagerFollowForm();
// Called after each edit the image manager made (the shell marks the form
// modified and regenerates an open code view).
extern std::function<void()> FormImagesEdited;
// The path of `image` relative to the folder of `formFile`.
std::string FormRelativeImagePath(const std::string& formFile, const std::string& image);
