// The edit-items and edit-columns grids: one row per entry of the gadget and a
// row for a new one, the move-up, move-down and delete buttons, typed names,
// levels and widths, each change one undo step. The grids follow the form:
// a gadget deleted, cut or undone away closes its window.
#include "ide/formdesigner/formdialogs.h"

#include "ide/formdesigner/canvas.h"
#include "ide/formdesigner/editing.h"
#include "ide/formdesigner/propertygrid.h"

#include <cstdlib>

// Turns cell events of two grids into undoable changes of a gadget's items and columns, and shows
// the result again. An event goes from HandleEvents to a clicked or changed handler, which edits
// the model through ChangeWithTabs and mostly refills the grid from the gadget. The grids and the
// gadget ids are the shared state; the gadget itself is looked up by id in the active form for
// each use. Row numbers equal item or column indices, and an item's index is also the tab number
// its child gadgets store.
Grid* FormItemsGrid = nullptr;
Grid* FormColumnsGrid = nullptr;
int64_t FormItemsGadget = 0;
int64_t FormColumnsGadget = 0;

namespace {

constexpr int NameColumn = 0, ValueColumn = 1, UpColumn = 2, DownColumn = 3, DeleteColumn = 4;

// Null when no form is active, the id is 0, or the active form holds no such gadget. The event
// handlers and the follow functions take that as the sign that there is nothing to edit.
FormGadget* Edited(int64_t id) {
  FormWindow* w = FormActiveWindow;
  return w && id ? FormFindGadget(*w, id) : nullptr;
}

std::string Catalog(const std::string& key, const std::string& builtin) {
  return FormCanvasText ? FormCanvasText(key, builtin) : builtin;
}

// Relies on the up, down and delete columns being consecutive: i = 0, 1, 2 gives columns 2, 3, 4
// in the order of the procedures.
void AddButtonCells(Grid* grid, int row) {
  const GridCellProcedure buttons[] = {DrawMoveUpButtonCell, DrawMoveDownButtonCell, DrawDeleteButtonCell};
  for (int i = 0; i < 3; ++i) {
    GridSetCellType(grid, UpColumn + i, row, GridCustomCell);
    GridSetCellProcedure(grid, UpColumn + i, row, buttons[i]);
  }
}

// Rows of (name, value) entries and the new-entry row marked "*".
void Fill(Grid* grid, const std::vector<std::pair<std::string, int64_t>>& entries) {
  // The open edit ends before the rows go, so that it does not outlive its cell.
  GridEndEdit(grid, true);
  GridClearRows(grid);
  int row = 0;
  for (const auto& [name, value] : entries) {
    GridInsertRow(grid, row);
    GridSetCellText(grid, NameColumn, row, name);
    GridSetRowTitle(grid, row, " ");
    GridSetCellText(grid, ValueColumn, row, std::to_string(value));
    AddButtonCells(grid, row);
    ++row;
  }
  // This row's index equals the number of entries, which is how the handlers tell it from a real
  // one. It gets no button cells.
  GridInsertRow(grid, row);
  GridSetRowTitle(grid, row, "*");
  GridMarkRedraw(grid);
}

std::vector<std::pair<std::string, int64_t>> ItemEntries(const FormGadget& g) {
  std::vector<std::pair<std::string, int64_t>> entries;
  for (const FormGadgetItems& item : g.items) entries.emplace_back(item.name, item.level);
  return entries;
}

std::vector<std::pair<std::string, int64_t>> ColumnEntries(const FormGadget& g) {
  std::vector<std::pair<std::string, int64_t>> entries;
  for (const FormGadgetColumns& column : g.columns) entries.emplace_back(column.name, column.width);
  return entries;
}

// The rows the grid shows, for comparing with the gadget's entries.
std::vector<std::pair<std::string, int64_t>> GridEntries(Grid* grid) {
  std::vector<std::pair<std::string, int64_t>> entries;
  // The last row is the new-entry row and is left out, so a grid with only that row gives an empty
  // list.
  for (int row = 0; row + 1 < GridGetRowCount(grid); ++row)
    entries.emplace_back(GridGetCellText(grid, NameColumn, row),
                         std::strtoll(GridGetCellText(grid, ValueColumn, row).c_str(), nullptr, 10));
  return entries;
}

// Without a requester installed the answer is no, and nothing is deleted.
bool AskYesNo(const std::string& question) { return FormRequesters.askYesNo && FormRequesters.askYesNo(question); }

// One undo step around a change of the edited gadget and of the gadgets on
// its tabs (whose tab numbers follow the items), the form marked modified.
template <typename Change>
void ChangeWithTabs(FormWindow& w, int64_t id, Change change) {
  // Holds the gadget first, then its direct children. The gadget must exist, and the change must
  // keep all of them in the form, since each is looked up again afterwards without a check.
  std::vector<int64_t> ids{id};
  for (const FormGadget& g : w.gadgets)
    if (g.parent == id) ids.push_back(g.id);
  // Only the first record opens a new undo step; the other records before and after the change
  // join it.
  bool first = true;
  for (int64_t each : ids) FormRecordGadgetUndo(first, w, *FormFindGadget(w, each), FormUndoAction::Change, 1), first = false;
  change(*FormFindGadget(w, id));
  for (int64_t each : ids) FormRecordGadgetUndo(false, w, *FormFindGadget(w, each), FormUndoAction::Change, 0);
  FormSetModified(true);
  FormCanvasDirty = true;
}

// The tab numbers of the gadgets on tabs a and b of the panel trade places.
void SwapTabs(FormWindow& w, int64_t panel, int64_t a, int64_t b) {
  // Each number is read once and replaced once, so the swap needs no temporary value: with a = 0
  // and b = 1, tab 0 becomes 1, tab 1 becomes 0, and tab 2 stays.
  for (FormGadget& g : w.gadgets)
    if (g.parent == panel) g.parentitem = g.parentitem == a ? b : g.parentitem == b ? a : g.parentitem;
}

void MoveItem(FormWindow& w, FormGadget& g, int row, int to) {
  ChangeWithTabs(w, g.id, [&](FormGadget& c) {
    std::swap(c.items[size_t(row)], c.items[size_t(to)]);
    SwapTabs(w, c.id, row, to);
  });
}

// Takes the id, not the gadget, because deleting the tab's gadgets can shift the others in the
// form's list.
void DeleteItem(FormWindow& w, int64_t id, int row) {
  if (!AskYesNo(Catalog("DeleteItemConfirm", "Do you really want to delete this item?"))) return;
  FormDeleteGadgetItem(w, id, row);
  FillEditItemsGrid();
}

void ItemClicked(FormWindow& w, FormGadget& g, int column, int row) {
  int count = int(g.items.size());
  // Also drops clicks in the new-entry row, whose index is count.
  if (row < 0 || row >= count) return;
  if (column == UpColumn && row > 0) MoveItem(w, g, row, row - 1), FillEditItemsGrid();
  else if (column == DownColumn && row < count - 1) MoveItem(w, g, row, row + 1), FillEditItemsGrid();
  else if (column == DeleteColumn) DeleteItem(w, g.id, row);
}

void ItemChanged(FormWindow& w, FormGadget& g, int row) {
  if (row < 0) return;
  std::string name = GridGetCellText(FormItemsGrid, NameColumn, row);
  // A row below the item count edits that item, and the grid already shows the typed text, so it
  // is not refilled. The row after the last item appends a new one.
  if (row < int(g.items.size())) {
    int8_t level = int8_t(std::strtoll(GridGetCellText(FormItemsGrid, ValueColumn, row).c_str(), nullptr, 10));
    ChangeWithTabs(w, g.id, [&](FormGadget& c) { c.items[size_t(row)].name = name, c.items[size_t(row)].level = level; });
    return;
  }
  ChangeWithTabs(w, g.id, [&](FormGadget& c) { c.items.push_back({name}); });
  FillEditItemsGrid();
  // After the append the item count is the index of the new-entry row: a third item fills rows 0
  // to 2 and leaves "*" at 3.
  GridSetAttribute(FormItemsGrid, 19, int64_t(FormFindGadget(w, g.id)->items.size()));
}

void ColumnClicked(FormWindow& w, FormGadget& g, int column, int row) {
  int count = int(g.columns.size());
  if (row < 0 || row >= count) return;
  // With three columns, up from row 0 gives -1 and down from row 2 gives 3; the range check below
  // refuses both.
  int to = column == UpColumn ? row - 1 : column == DownColumn ? row + 1 : -1;
  if ((column == UpColumn || column == DownColumn) && to >= 0 && to < count) {
    ChangeWithTabs(w, g.id, [&](FormGadget& c) { std::swap(c.columns[size_t(row)], c.columns[size_t(to)]); });
    FillEditColumnsGrid();
  } else if (column == DeleteColumn && AskYesNo(Catalog("DeleteItemConfirm", "Do you really want to delete this item?"))) {
    ChangeWithTabs(w, g.id, [&](FormGadget& c) { c.columns.erase(c.columns.begin() + row); });
    FillEditColumnsGrid();
  }
}

void ColumnChanged(FormWindow& w, FormGadget& g, int row) {
  if (row < 0) return;
  std::string name = GridGetCellText(FormColumnsGrid, NameColumn, row);
  if (row < int(g.columns.size())) {
    int16_t width = int16_t(std::strtoll(GridGetCellText(FormColumnsGrid, ValueColumn, row).c_str(), nullptr, 10));
    ChangeWithTabs(w, g.id, [&](FormGadget& c) { c.columns[size_t(row)].name = name, c.columns[size_t(row)].width = width; });
    return;
  }
  // A new column takes only its name from the row and starts with width 100.
  ChangeWithTabs(w, g.id, [&](FormGadget& c) { c.columns.push_back({name, 100}); });
  FillEditColumnsGrid();
}

// Cell events of one of the two grids; the others are dropped.
template <typename Clicked, typename Changed>
void HandleEvents(Grid* grid, int64_t id, Clicked clicked, Changed changed) {
  while (grid) {
    int kind = GridNextEvent(grid);
    if (kind == 0) break;
    FormWindow* w = FormActiveWindow;
    // Looked up for every event, since the one before may have changed the form's gadgets. Events
    // without a gadget are still taken from the queue.
    FormGadget* g = Edited(id);
    if (kind != GridCellAction || !w || !g) continue;
    int column = int(GridEventColumn(grid)), row = int(GridEventRow(grid));
    int64_t type = GridEventType(grid);
    if (type == GridLeftRelease) clicked(*w, *g, column, row);
    else if (type == GridCellChanged) changed(*w, *g, row);
  }
}

}  // namespace

void FormDeleteGadgetItem(FormWindow& w, int64_t id, int item) {
  FormGadget* gadget = FormFindGadget(w, id);
  if (!gadget || item < 0 || size_t(item) >= gadget->items.size()) return;
  // The tab's gadgets go first, while their tab number still names the item being deleted.
  for (const FormGadget& child : w.gadgets)
    if (child.parent == id && child.parentitem == item) FormCollectForDelete(child);
  // A moved undo position shows that deleting gadgets recorded a step of its own, which is joined
  // below with the item's step so that one undo restores both.
  int64_t steps = w.undopos;
  FormDeleteCollected();
  bool deleted = w.undopos != steps;
  PropertyGridShowWindow(w);
  // Uses the id because the deletion may have invalidated the pointer. Deleting item 1 moves
  // gadgets from tab 2 to tab 1 and leaves tab 0 alone.
  ChangeWithTabs(w, id, [&](FormGadget& c) {
    c.items.erase(c.items.begin() + item);
    for (FormGadget& g : w.gadgets)
      if (g.parent == id && g.parentitem > item) --g.parentitem;
  });
  if (deleted) FormJoinLastUndoSteps();
  RefreshFormObjectList(&w);
}

void FormRenameTab(FormWindow& w, int64_t id, int item, const std::string& name) {
  FormGadget* panel = FormFindGadget(w, id);
  if (!panel || panel->type != FormKindPanel || item < 0 || size_t(item) >= panel->items.size() || name.empty()) return;
  // Renaming leaves tab numbers as they are, so recording the panel alone is enough.
  FormRecordGadgetUndo(true, w, *panel, FormUndoAction::Change, 1);
  panel->items[size_t(item)].name = name;
  FormRecordGadgetUndo(false, w, *panel, FormUndoAction::Change, 0);
  RefreshFormObjectList(&w);
  FormSetModified(true);
  FormCanvasDirty = true;
}

void FormDeleteObjectEntry(FormWindow& w, int64_t id, int item) {
  const FormGadget* g = FormFindGadget(w, id);
  if (!g) return;
  // Only a panel's item entry deletes just that item. The gadget's own entry has item -1, and an
  // item entry of another kind, such as a tree, deletes the whole gadget.
  if (g->type == FormKindPanel && item >= 0) return FormDeleteGadgetItem(w, id, item);
  FormCollectForDelete(*g);
  FormDeleteCollected();
  PropertyGridShowWindow(w);
  RefreshFormObjectList(&w);
  FormCanvasDirty = true;
}

bool FormHasEditableItems(int64_t kind) {
  switch (kind) {
    case FormKindPanel: case FormKindTree: case FormKindListView: case FormKindListIcon: case FormKindComboBox:
    case FormKindEditor: return true;
    default: return false;
  }
}

// With the box unset, a variable Button_0 is shown as #Button_0.
std::string FormDisplayName(const FormGadget& g) { return g.tqany ? g.variable : "#" + g.variable; }

void FormSetUpItemsGrid(Grid* grid, bool columns, bool tree) {
  GridSetAttribute(grid, 5, 1);
  GridSetAttribute(grid, 24, 1);
  GridSetColumnTitle(grid, NameColumn, Catalog("Item", "Item"));
  GridSetColumnWidth(grid, NameColumn, columns ? 400 : 300, 0);
  // The columns flag wins over tree; item grids of other kinds than a tree title the value column
  // N/A.
  GridSetColumnTitle(grid, ValueColumn, columns ? Catalog("Width", "Width") : tree ? Catalog("Level", "Level") : Catalog("N/A", "N/A"));
  GridSetColumnWidth(grid, ValueColumn, columns ? 100 : 50, 0);
  for (int column : {UpColumn, DownColumn, DeleteColumn}) {
    GridSetColumnTitle(grid, column, " ");
    GridSetColumnWidth(grid, column, 22, 0);
  }
}

void FillEditItemsGrid() {
  // Does nothing without a grid or a gadget, so handlers can call it after any change.
  if (FormGadget* g = FormItemsGrid ? Edited(FormItemsGadget) : nullptr) Fill(FormItemsGrid, ItemEntries(*g));
}

void FillEditColumnsGrid() {
  if (FormGadget* g = FormColumnsGrid ? Edited(FormColumnsGadget) : nullptr) Fill(FormColumnsGrid, ColumnEntries(*g));
}

void HandleEditItemsEvents() { HandleEvents(FormItemsGrid, FormItemsGadget, ItemClicked, ItemChanged); }
void HandleEditColumnsEvents() { HandleEvents(FormColumnsGrid, FormColumnsGadget, ColumnClicked, ColumnChanged); }

bool EditItemsFollowForm() {
  FormGadget* g = Edited(FormItemsGadget);
  if (!g) return false;
  // Refilling would end an edit in progress, so it waits until no cell is active, and it happens
  // only when the entries differ, for example after an undo.
  if (!GridHasActiveCell(FormItemsGrid) && GridEntries(FormItemsGrid) != ItemEntries(*g)) FillEditItemsGrid();
  return true;
}

bool EditColumnsFollowForm() {
  FormGadget* g = Edited(FormColumnsGadget);
  // Unlike the items grid, this one also stops following when the gadget is not a ListIcon.
  if (!g || g->type != FormKindListIcon) return false;
  if (!GridHasActiveCell(FormColumnsGrid) && GridEntries(FormColumnsGrid) != ColumnEntries(*g)) FillEditColumnsGrid();
  return true;
}
