// Property grid rows: the show operations that fill the grid from the form
// model (sections, label and value rows by object kind), the sections' open
// state kept for the run, and the event procedure choice list. The grid is
// attached by the designer; without it only the shown-object references move.
#include "ide/formdesigner/propertygrid.h"
#include "ide/formdesigner/propertygrid_private.h"

#include "ide/formdesigner/canvas.h"
#include "ide/scanner/scanner.h"

#include <algorithm>
#include <cctype>

// The show operations all fill this grid in the same order: BeginShow writes a pending edit,
// ClearReferences and the new reference switch the object, ClearRows empties the grid, the Add
// functions append rows, and EndShow restores sections and widths. Swapping the first two would
// send a typed value to the wrong object. Without a grid only the references and the form's own
// state change.
Grid* PropertyGrid = nullptr;
GridChoiceList* PropertyProcedureList = nullptr;
GridChoiceList* PropertyCustomGadgetList = nullptr;
FormWindow* PropertyWindow = nullptr;
int64_t PropertyGadget = 0;
int PropertySectionStates[3] = {0, 0, 0};
// Stays set after the popup has closed and when another object is shown, so it has meaning only
// when compared with PropertyRows.
int64_t PropertyPopupRow = -1;
std::function<std::vector<const SourceScanData*>()> PropertyProcedureSources;
// Filled while rows are built and reset to -1 by ClearRows, so a number found here belongs to the
// object now in the grid.
PropertyShownRows PropertyRows;

namespace {

constexpr uint32_t SectionBack = 0xEEEEEE;   // RGB(238, 238, 238)

// AddRow and AddSection advance it and ClearRows sets it back to 0. Right after AddRow, nextRow -
// 1 is the row just added.
int nextRow = 0;          // where the row being built goes
bool showing = false;     // a show operation is applying its pending edit

std::string Label(const std::string& key, const std::string& builtin) {
  return FormCanvasText ? FormCanvasText(key, builtin) : builtin;
}

// Appends a row whose marker and label cells are locked, leaving column 2 as the only editable
// one. The returned number is what callers keep in PropertyRows or use to change the cell type.
int AddRow(const std::string& label, const std::string& value) {
  int row = nextRow++;
  GridInsertRow(PropertyGrid, row);
  GridSetCellBackColor(PropertyGrid, 0, row, SectionBack);
  GridSetCellText(PropertyGrid, 1, row, label);
  GridSetCellText(PropertyGrid, 2, row, value);
  GridSetCellLocked(PropertyGrid, 0, row, true);
  GridSetCellLocked(PropertyGrid, 1, row, true);
  return row;
}

// The mark in the row data is what makes this a section: RestoreSections and
// PropertyGridSetSectionCollapsed recognise it by that alone. All three cells are locked, and the
// user data of cell 0 holds the folded state.
void AddSection(const std::string& title) {
  int row = nextRow++;
  GridInsertRow(PropertyGrid, row);
  GridSetRowData(PropertyGrid, row, PropertySectionMark);
  GridSetCellType(PropertyGrid, 0, row, GridCustomCell);
  GridSetCellProcedure(PropertyGrid, 0, row, DrawSectionExpandCell);
  for (int column = 0; column < 3; ++column) {
    GridSetCellBackColor(PropertyGrid, column, row, SectionBack);
    GridSetCellLocked(PropertyGrid, column, row, true);
  }
  GridSetCellText(PropertyGrid, 1, row, title);
  GridSetTextStyle(PropertyGrid, 1, row, "", -1, 1, -1, -1, -1, -1, 0, int(title.size()));
}

// A check box keeps its state in the cell data, so the text stays empty and reading or writing the
// row must go through the data.
int AddCheck(const std::string& label, bool checked) {
  int row = AddRow(label, "");
  GridSetCellType(PropertyGrid, 2, row, GridCheckBoxCell);
  GridSetCellData(PropertyGrid, 2, row, checked ? 1 : 0);
  return row;
}

// All procedure rows share one choice list. It may still hold older names here, since EndShow
// refills it once the rows exist.
int AddProcedureRow(const std::string& procedure) {
  int row = AddRow(Label("SelectProc", "Event procedure"), "");
  GridSetCellType(PropertyGrid, 2, row, GridComboCell);
  GridSetCellChoiceList(PropertyGrid, 2, row, PropertyProcedureList);
  GridSetCellText(PropertyGrid, 2, row, procedure);
  return row;
}

// A custom cell has two carriers for its value: text for the parent and font cells, user data for
// the colour cells. Callers pass "" or 0 for the one they do not use.
int AddCustom(const std::string& label, GridCellProcedure procedure, const std::string& text, int64_t user) {
  int row = AddRow(label, "");
  GridSetCellType(PropertyGrid, 2, row, GridCustomCell);
  GridSetCellProcedure(PropertyGrid, 2, row, procedure);
  GridSetCellText(PropertyGrid, 2, row, text);   // the text a text-and-button cell shows
  GridSetCellUserData(PropertyGrid, 2, row, user);
  return row;
}

int AddLockedRow(const std::string& label, const std::string& value) {
  int row = AddRow(label, value);
  GridSetCellLocked(PropertyGrid, 2, row, true);
  return row;
}

// One check box for each flag the kind's table lists, in table order, ticked when the flag shares
// a bit with the value. A kind without a table entry adds no rows.
void AddFlagRows(int64_t kind, int64_t flags) {
  if (const FormGadgetKind* entry = FormFindKind(kind))
    for (const FormFlagConstant& flag : entry->flags) AddCheck(std::string(flag.name), (flags & flag.bit) != 0);
}

std::string Decimal(int64_t value) { return std::to_string(value); }
// Shows a sentinel by its constant name: IgnoreOr(-1, -1) gives "#TQ_Ignore", IgnoreOr(120, -1)
// gives "120".
std::string IgnoreOr(int64_t value, int64_t ignore) { return value == ignore ? "#TQ_Ignore" : Decimal(value); }

// A reference that matches no image of the window yields an empty path, so an object without an
// image shows an empty cell.
std::string ImagePath(const FormWindow& window, FormImageRef ref) {
  const FormImg* image = FormFindImage(window, ref);
  return image ? image->img : "";
}

// Steps 1 to 3 of every show: the typed value reaches the object shown so far,
// then the references change and the rows go.
bool BeginShow() {
  // False tells the caller to build no rows. It must still set the reference, because the canvas
  // frames the shown object with or without a grid.
  if (!PropertyGrid) return false;
  // The flag stops a show operation that is started from within ApplyPropertyEdit from applying
  // the same active cell a second time.
  if (GridHasActiveCell(PropertyGrid) && !showing) {
    showing = true;
    ApplyPropertyEdit(GridGetActiveColumn(PropertyGrid), GridGetActiveRow(PropertyGrid));
    showing = false;
  }
  return true;
}

// Run before each show sets its own reference, which keeps at most one of the five set. Empty is
// null for the window, 0 for the gadget id and -1 for the indexes, where 0 is a valid element.
void ClearReferences() {
  PropertyWindow = nullptr;
  PropertyGadget = 0;
  PropertyToolbarItem = PropertyStatusField = PropertyMenuItem = -1;
}

void ClearRows() {
  // Editing has to end while the active cell still exists, so this comes before the rows are
  // removed.
  PropertyStopEditing();
  GridClearRows(PropertyGrid);
  // Queued cell events name rows of the object shown before.
  std::erase_if(PropertyGrid->events, [](const GridEvent& e) { return e.kind == GridCellAction; });
  // With the rows gone, the old numbers would point at unrelated rows of the next object.
  PropertyRows = {};
  nextRow = 0;
}

// The labels are fitted to the longest one, but leave the values room for a
// name, a colour swatch with its button or a drop-down: the grid has no
// horizontal scroll bar, and a value cut to a few letters cannot be read.
constexpr int ValueRoom = 100;

void FitColumns() {
  GridSetColumnWidth(PropertyGrid, 0, 20, 0);
  GridSetColumnWidth(PropertyGrid, 1, -1, 0);
  // With an inner width of 300 and a longest label of 120, the limit is 300 - 20 - 100 = 180, so
  // the labels keep 120 and the values get 160. At 200 the limit falls to 80, which cuts the
  // labels and leaves 100 for the values. The outer max keeps a very narrow grid from producing a
  // negative width.
  int labels = std::max(0, std::min(GridGetColumnWidth(PropertyGrid, 1), PropertyGrid->inner_width - 20 - ValueRoom));
  GridSetColumnWidth(PropertyGrid, 1, labels, 0);
  int rest = PropertyGrid->inner_width - GridGetColumnWidth(PropertyGrid, 0) - GridGetColumnWidth(PropertyGrid, 1);
  // The value column never goes below 40, even where the three columns together then exceed the
  // grid.
  GridSetColumnWidth(PropertyGrid, 2, std::max(rest, 40), 0);
}

// The first, second and third section take the remembered states.
void RestoreSections() {
  int section = 0;
  for (int row = 0; row < GridGetRowCount(PropertyGrid) && section < 3; ++row)
    if (GridGetRowData(PropertyGrid, row) == PropertySectionMark) {
      // Sections are counted in the order they appear, and the call below stores the state again
      // by row position. Both ways must name the same slot, or restoring one section would
      // overwrite the state of another.
      int state = PropertySectionStates[section++];
      PropertyGridSetSectionCollapsed(PropertyGrid, row, state);
    }
}

// Menu entries, toolbar buttons and status fields have no section rows and pass false, which
// leaves the remembered states alone.
void EndShow(bool withSections) {
  PropertyGridFillProcedureList();
  if (withSections) RestoreSections();
  // Comes after all rows have been added, since the label column is fitted to their texts.
  FitColumns();
  GridSetAttribute(PropertyGrid, 18, 2);   // the cursor on the first value
  GridSetAttribute(PropertyGrid, 19, withSections ? 1 : 0);
  GridMarkRedraw(PropertyGrid);
}

// Rows 0 to 13 (a gadget) or 0 to 11 (a window), every value cell empty.
void AddCommonRows(bool forGadget) {
  // The show operations fill these rows by fixed number, so a row added or moved here shifts every
  // number in PropertyGridShowWindow, PropertyGridShowGadget, PropertyGridShowPlacement and
  // FillCaption.
  AddSection("Properties");
  AddCheck("#TQ_Any", false);
  AddRow(Label("Variable", "Variable"), "");
  AddCheck(Label("CaptionIsVariable", "Caption is a variable?"), false);
  AddRow(Label("Caption", "Caption"), "");
  if (forGadget) {
    AddCheck(Label("TooltipIsVariable", "ToolTip is a variable?"), false);
    AddRow(Label("Tooltip", "Tooltip"), "");
  }
  // This section is row 7 for a gadget and row 5 for a window, as only gadgets have the two
  // tooltip rows. X is therefore row 8 or row 6.
  AddSection("Layout");
  AddRow("X", "");
  AddRow("Y", "");
  AddRow(Label("Width", "Width"), "");
  AddRow(Label("Height", "Height"), "");
  AddCheck(Label("Hidden", "Hidden"), false);
  AddCheck(Label("Disabled", "Disabled"), false);
}

void SetText(int row, const std::string& text) { GridSetCellText(PropertyGrid, 2, row, text); }
void SetCheck(int row, bool state) { GridSetCellData(PropertyGrid, 2, row, state ? 1 : 0); }

// The caption rows 3 and 4 by kind.
void FillCaption(const FormGadget& g) {
  // The rows exist for every kind, so a kind that uses them differently relabels or locks them.
  // Removing one instead would shift the fixed numbers below it.
  switch (g.type) {
    case FormKindDate:
      GridSetCellText(PropertyGrid, 1, 4, Label("Mask", "Mask"));
      SetText(4, g.caption);
      break;
    case FormKindEditor: case FormKindCanvas:
      // These kinds show no caption: the cell stays empty and cannot be edited.
      GridSetCellLocked(PropertyGrid, 2, 4, true);
      break;
    case FormKindScintilla:
      GridSetCellText(PropertyGrid, 1, 4, "Callback");
      SetText(4, g.caption);
      // Row 3 is the "Caption is a variable?" box, which is locked here because row 4 holds a
      // callback.
      GridSetCellLocked(PropertyGrid, 2, 3, true);
      break;
    default: SetText(4, g.caption); break;
  }
}

// These rows come after the fixed ones, so their numbers vary by kind. The ones the events need
// are kept in PropertyRows.
void AddKindRows(const FormWindow& window, const FormGadget& g) {
  switch (g.type) {
    case FormKindCustom:
      AddRow(Label("SelectGadget", "Select gadget"), "");
      // AddRow made a plain text cell, and nextRow - 1 turns that same row into a drop-down.
      GridSetCellType(PropertyGrid, 2, nextRow - 1, GridDropDownCell);
      GridSetCellChoiceList(PropertyGrid, 2, nextRow - 1, PropertyCustomGadgetList);
      AddRow(Label("InitCode", "Init code"), g.custominit);
      AddRow(Label("CreateCode", "Create code"), g.customcreate);
      // Only lists the placeholders for the two code rows above, hence the locked value.
      AddLockedRow(Label("Help", "Help"), "%id% %x% %y% %w% %h% %txt% %hwnd% ");
      break;
    case FormKindSpin: case FormKindTrackBar: case FormKindProgressBar: case FormKindScrollBar:
      AddRow(Label("Min", "Min"), Decimal(g.min));
      AddRow(Label("Max", "Max"), Decimal(g.max));
      break;
    case FormKindSplitter: AddRow(Label("SplitterPosition", "Splitter position"), Decimal(g.state)); break;
    // A scroll area keeps its inner size in the min and max fields, so only the labels differ from
    // the range rows above.
    case FormKindScrollArea:
      AddRow(Label("InnerWidth", "Inner width"), Decimal(g.min));
      AddRow(Label("InnerHeight", "Inner height"), Decimal(g.max));
      break;
    case FormKindImage: case FormKindButtonImage:
      // The path is changed through the button below, which loads the file.
      PropertyRows.currentImage = AddLockedRow(Label("CurrentImage", "Current Image"), ImagePath(window, g.image));
      PropertyRows.changeImage = AddCustom(Label("ChangeImage", "Change Image"), DrawSelectButtonCell, "", 0);
      break;
    case FormKindOption: case FormKindCheckBox: AddCheck(Label("Checked", "Checked"), g.state != 0); break;
    default: break;
  }
}

}  // namespace

// The letters are added in a fixed order, whatever the flags' values. Arial at size 10 with bold
// and italic gives "Arial 10 BI"; without any style the text ends in the space after the size.
std::string PropertyFontText(const FormGadget& g) {
  if (g.fontname.empty()) return "";
  std::string text = g.fontname + " " + Decimal(g.fontsize) + " ";
  const char* letters[] = {"B", "I", "U", "S"};
  const char* names[] = {"#TQ_Font_Bold", "#TQ_Font_Italic", "#TQ_Font_Underline", "#TQ_Font_StrikeOut"};
  for (int i = 0; i < 4; ++i)
    if (g.fontflags & FormConstantValue(names[i])) text += letters[i];
  return text;
}

// Kinds that return false leave frontColor and backColor at -1 in PropertyRows.
bool PropertyHasColorRows(int64_t kind) {
  switch (kind) {
    case FormKindCalendar: case FormKindContainer: case FormKindEditor: case FormKindExplorerList:
    case FormKindExplorerTree: case FormKindHyperlink: case FormKindListIcon: case FormKindListView:
    case FormKindProgressBar: case FormKindScrollArea: case FormKindSpin: case FormKindString: case FormKindText:
    case FormKindTree: return true;
    default: return false;
  }
}

// Works by making the cell's current text the text the edit started from, so that ending the edit
// finds no difference to report. Callers must have taken the typed value first.
void PropertyStopEditing() {
  if (!PropertyGrid) return;
  // An edit ended from code reports no change: the caller has taken the value.
  if (GridHasActiveCell(PropertyGrid))
    PropertyGrid->edit_start_text = GridGetCellText(PropertyGrid, PropertyGrid->active_column, PropertyGrid->active_row);
  GridEndEdit(PropertyGrid, true);
}

// Both choice lists are made from the grid and are replaced together with it. Attaching builds no
// rows and leaves the shown object's reference alone, so a show operation or PropertyGridRefresh
// has to follow before anything appears.
void PropertyGridAttach(Grid* grid) {
  PropertyGrid = grid;
  PropertyProcedureList = grid ? GridNewChoiceList(grid) : nullptr;
  PropertyCustomGadgetList = grid ? GridNewChoiceList(grid) : nullptr;
  PropertyRows = {};
}

void PropertyGridShowWindow(FormWindow& w) {
  bool hasGrid = BeginShow();
  ClearReferences();
  PropertyWindow = &w;
  // Must not move above BeginShow: a gadget is stored only as an id of the active window, so a
  // pending edit would look for that id in the wrong window.
  FormActiveWindow = &w;
  FormUpdateScrollBars(false);   // the window's size or bars may have changed
  if (!hasGrid) return;
  ClearRows();
  AddCommonRows(false);
  SetCheck(1, w.tqany);
  SetText(2, w.variable);
  SetCheck(3, w.captionvariable);
  GridSetCellText(PropertyGrid, 1, 4, "Caption");
  SetText(4, w.caption);
  // Positions may hold the ignore value and then show its constant name, while width and height
  // always show as numbers.
  SetText(6, IgnoreOr(w.x, FormIgnore));
  SetText(7, IgnoreOr(w.y, FormIgnore));
  SetText(8, Decimal(w.width));
  SetText(9, Decimal(w.height));
  SetCheck(10, w.hidden);
  SetCheck(11, w.disabled);
  AddRow(Label("Parent", "Parent"), w.parent);
  PropertyRows.color = AddCustom(Label("Color", "Color"), DrawColorCell, "", w.color);
  AddCheck(Label("GenEventProc", "Generate events procedure?"), w.generateevents);
  PropertyRows.eventProcedure = AddProcedureRow(w.eventproc);
  AddSection(Label("ToolsPanel/Constants", "Constants"));
  AddFlagRows(FormKindWindow, w.flags);
  std::string custom;
  // Joins the flags the way they are written in code: "A" and "B" become "A | B", and an empty
  // list gives an empty cell.
  for (const std::string& flag : w.customflags) custom += (custom.empty() ? "" : " | ") + flag;
  PropertyRows.customFlags = AddRow(Label("customFlags", "Custom Flags"), custom);
  EndShow(true);
}

void PropertyGridShowPlacement(const FormGadget& g) {
  // Comparing the id is enough to know that rows 8 to 11 are the gadget's, because the references
  // are cleared whenever another object is shown.
  if (!PropertyGrid || PropertyGadget != g.id) return;
  SetText(8, Decimal(g.x1));
  SetText(9, Decimal(g.y1));
  // The model stores corners, so the size is a difference: x1 = 10 and x2 = 110 show a width of
  // 100.
  SetText(10, Decimal(g.x2 - g.x1));
  SetText(11, Decimal(g.y2 - g.y1));
}

void PropertyGridShowGadget(const FormGadget& g) {
  bool hasGrid = BeginShow();
  FormWindow* window = FormActiveWindow;
  ClearReferences();
  PropertyGadget = g.id;
  // Set even without a grid, since it belongs to the form and not to the rows.
  if (window) window->alignref = g.id;
  if (!hasGrid || !window) return;
  // The row shows the parent's variable name instead of its id. A gadget without a parent, or
  // whose parent is not found, gets an empty cell.
  const FormGadget* parent = g.parent ? FormFindGadget(*window, g.parent) : nullptr;
  ClearRows();
  AddCommonRows(true);
  SetCheck(1, g.tqany);
  SetText(2, g.variable);
  SetCheck(3, g.captionvariable);
  FillCaption(g);
  SetCheck(5, g.tooltipvariable);
  SetText(6, g.tooltip);
  SetText(8, Decimal(g.x1));
  SetText(9, Decimal(g.y1));
  SetText(10, Decimal(g.x2 - g.x1));
  SetText(11, Decimal(g.y2 - g.y1));
  SetCheck(12, g.hidden);
  SetCheck(13, g.disabled);
  PropertyRows.parent = AddCustom(Label("Parent", "Parent"), DrawTextButtonCell, parent ? parent->variable : "", 0);
  AddCheck(Label("LockLeft", "Lock Left"), g.lockleft);
  AddCheck(Label("LockRight", "Lock Right"), g.lockright);
  AddCheck(Label("LockTop", "Lock Top"), g.locktop);
  AddCheck(Label("LockBottom", "Lock Bottom"), g.lockbottom);
  PropertyRows.font = AddCustom(Label("Font", "Font"), DrawTextButtonCell, PropertyFontText(g), 0);
  // The user data carries the colours into the cells. ChangeColor and the popup command later
  // update that same user data.
  if (PropertyHasColorRows(g.type)) {
    PropertyRows.frontColor = AddCustom(Label("FrontColor", "FrontColor"), DrawColorCell, "", g.frontcolor);
    PropertyRows.backColor = AddCustom(Label("BackColor", "BackColor"), DrawColorCell, "", g.backcolor);
  }
  AddKindRows(*window, g);
  PropertyRows.eventProcedure = AddProcedureRow(g.eventproc);
  AddSection(Label("ToolsPanel/Constants", "Constants"));
  AddFlagRows(g.type, g.flags);
  EndShow(true);
}

void PropertyGridShowMenuItem(int64_t index) {
  bool hasGrid = BeginShow();
  FormWindow* window = FormActiveWindow;
  ClearReferences();
  PropertyMenuItem = index;
  // The reference is set before this check, so the index must be treated as possibly out of range
  // by whoever reads it; PropertyGridRefresh and ItemShown test it again.
  if (!hasGrid || !window || index < 0 || size_t(index) >= window->menus.size()) return;
  const FormMenu& m = window->menus[size_t(index)];
  ClearRows();
  AddRow(Label("Constant", "Constant"), m.id);
  AddRow(Label("Name", "Name"), m.item);
  AddRow(Label("Shortcut", "Shortcut"), m.shortcut);
  AddCheck(Label("Separator", "Separator"), m.separator);
  PropertyRows.currentImage = AddLockedRow(Label("CurrentImage", "Current Image"), ImagePath(*window, m.icon));
  PropertyRows.changeImage = AddCustom(Label("ChangeImage", "Change Image"), DrawSelectButtonCell, "", 0);
  PropertyRows.eventProcedure = AddProcedureRow(m.event);
  EndShow(false);
}

void PropertyGridShowToolbarItem(int64_t index) {
  bool hasGrid = BeginShow();
  FormWindow* window = FormActiveWindow;
  ClearReferences();
  PropertyToolbarItem = index;
  if (!hasGrid || !window || index < 0 || size_t(index) >= window->toolbar.size()) return;
  const FormToolbar& t = window->toolbar[size_t(index)];
  ClearRows();
  AddRow(Label("Variable", "Variable"), t.id);
  // The Caption row displays the button's tooltip field.
  AddRow(Label("Caption", "Caption"), t.tooltip);
  PropertyRows.currentImage = AddRow(Label("CurrentImage", "Current Image"), ImagePath(*window, t.img));
  PropertyRows.changeImage = AddCustom(Label("ChangeImage", "Change Image"), DrawSelectButtonCell, "", 0);
  AddCheck(Label("ToggleButton", "Toggle Button"), t.toggle);
  AddCheck(Label("Separator", "Separator"), t.separator);
  PropertyRows.eventProcedure = AddProcedureRow(t.event);
  EndShow(false);
}

void PropertyGridShowStatusBarField(int64_t index) {
  bool hasGrid = BeginShow();
  FormWindow* window = FormActiveWindow;
  ClearReferences();
  PropertyStatusField = index;
  if (!hasGrid || !window || index < 0 || size_t(index) >= window->statusbar.size()) return;
  const FormStatusbar& f = window->statusbar[size_t(index)];
  ClearRows();
  // A width of -1 shows as "#TQ_Ignore".
  AddRow(Label("Width", "Width"), IgnoreOr(f.width, -1));
  AddRow(Label("Text", "Text"), f.text);
  PropertyRows.currentImage = AddRow(Label("CurrentImage", "Current Image"), ImagePath(*window, f.img));
  PropertyRows.changeImage = AddCustom(Label("ChangeImage", "Change Image"), DrawSelectButtonCell, "", 0);
  AddCheck(Label("ProgressBar", "Progress bar"), f.progressbar);
  // The flag rows follow directly without a section heading, and a field has no event procedure
  // row, so PropertyRows.eventProcedure stays -1 here.
  AddFlagRows(FormKindStatusBar, f.flags);
  EndShow(false);
}

void PropertyGridRefresh() {
  FormWindow* window = FormActiveWindow;
  if (!window) return PropertyGridReset();
  auto inside = [](int64_t index, size_t size) { return index >= 0 && size_t(index) < size; };
  // The index is passed by value, which matters because the show operation resets the global to -1
  // before setting it again. An index past the end of its list fails the test and falls through,
  // at last to the window.
  if (inside(PropertyToolbarItem, window->toolbar.size())) return PropertyGridShowToolbarItem(PropertyToolbarItem);
  if (inside(PropertyStatusField, window->statusbar.size())) return PropertyGridShowStatusBarField(PropertyStatusField);
  if (inside(PropertyMenuItem, window->menus.size())) return PropertyGridShowMenuItem(PropertyMenuItem);
  if (const FormGadget* g = PropertyGadget ? FormFindGadget(*window, PropertyGadget) : nullptr)
    return PropertyGridShowGadget(*g);
  PropertyGridShowWindow(*window);
}

void PropertyGridReset() {
  // Keeps the order of the show operations, so a value still being typed reaches its object before
  // the reference is cleared.
  bool hasGrid = BeginShow();
  ClearReferences();
  if (hasGrid) ClearRows();
}

void PropertyGridSetSectionCollapsed(Grid* grid, int row, int mode) {
  if (!grid || GridGetRowData(grid, row) != PropertySectionMark) return;
  // Toggling starts from the state kept in cell 0: 0 becomes 1, and anything else becomes 0.
  int state = mode == 0 ? 0 : mode == 1 ? 1 : GridGetCellUserData(grid, 0, row) == 0 ? 1 : 0;
  GridSetCellUserData(grid, 0, row, state);
  // A section has no stored length. It reaches to the next section mark or to the last row.
  for (int below = row + 1; below < GridGetRowCount(grid) && GridGetRowData(grid, below) != PropertySectionMark; ++below)
    GridSetRowHidden(grid, below, state == 1);
  // The remembered states belong to the property grid alone, so folding a section in another grid
  // must not change them.
  if (grid == PropertyGrid) {
    FitColumns();
    // Finds the slot from the row: the first section is row 0, the second row 5 for a window or 7
    // for a gadget, and the third starts after row 11 in both. The bound of 8 therefore separates
    // the last two, and has to be checked again when the common rows change.
    PropertySectionStates[row == 0 ? 0 : row <= 8 ? 1 : 2] = state;
  }
  GridMarkRedraw(grid);
}

// Sources that are null or have no line table are skipped. Equal names from several sources are
// all kept.
std::vector<std::string> CollectProcedureNames(const std::vector<const SourceScanData*>& sources) {
  std::vector<std::string> names;
  for (const SourceScanData* scan : sources) {
    if (!scan || !scan->Lines) continue;
    // Starts anew for each source but carries over its lines, because a macro usually spans
    // several. Procedures between its start and end are left out of the list.
    bool inMacro = false;
    for (int line = 0; line < scan->LineCount; ++line)
      for (const ScanItem* item = scan->Lines[line].FirstItem; item; item = item->Next) {
        if (item->Kind == ItemMacro) inMacro = true;
        else if (item->Kind == ItemMacroEnd) inMacro = false;
        else if (item->Kind == ItemProcedure && !inMacro) names.push_back(item->Name);
      }
  }
  auto lower = [](std::string s) {
    // The cast is required: std::tolower is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  // Lowercase copies serve only for comparing, so the names keep their spelling. Being stable, the
  // sort leaves names that differ only in case in the order they were found.
  std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
  return names;
}

void PropertyGridFillProcedureList() {
  if (!PropertyGrid || !PropertyProcedureList) return;
  // The list is refilled at every EndShow, so without clearing it first the names would pile up.
  // With no source hook set it ends up empty.
  GridClearChoiceList(PropertyGrid, PropertyProcedureList);
  std::vector<const SourceScanData*> sources;
  if (PropertyProcedureSources) sources = PropertyProcedureSources();
  for (const std::string& name : CollectProcedureNames(sources)) GridAddChoiceItem(PropertyGrid, PropertyProcedureList, -1, name);
}
