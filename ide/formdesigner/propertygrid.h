// The designer's property grid: the rows of the one form object shown (the
// window, a gadget, a menu entry, a toolbar button or a status field), the
// write-back of an edited row into the form model with one undo step, the
// grid's events (sections, requesters, the parent dialog) and the custom cells
// it draws. The model runs without a display: the requesters are hooks, and
// the grid is whatever Grid the designer attaches (none: every call is inert).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "grid/grid.h"
#include "ide/formdesigner/formdesigner.h"

struct SourceScanData;

// ---- The grid and the shown object

extern Grid* PropertyGrid;                       // null while the designer has no panel
extern GridChoiceList* PropertyProcedureList;    // offered by every "Event procedure" row
extern GridChoiceList* PropertyCustomGadgetList; // offered by a custom gadget's "Select gadget" row
// The shown object: a window, or a gadget of the active window by id (0 none);
// PropertyToolbarItem, PropertyStatusField and PropertyMenuItem (canvas.h) are
// the bar elements. At most one of the five is set.
extern FormWindow* PropertyWindow;
extern int64_t PropertyGadget;
// Collapsed states of the first, second and third section (0 open, 1 closed),
// kept across objects and forms for the whole run.
extern int PropertySectionStates[3];
extern int64_t PropertyPopupRow;                 // the row a colour popup was opened on

constexpr int64_t PropertySectionMark = -100;    // row user value of a section row

// Makes `grid` the property grid (three columns) with its two choice lists;
// null detaches it.
void PropertyGridAttach(Grid* grid);

// Show operations. They always set the shown-object reference (the canvas
// frames what is shown); the rows are built only while the grid exists. A
// value still being typed is first written into the object shown so far.
void PropertyGridShowWindow(FormWindow& window);
void PropertyGridShowGadget(const FormGadget& gadget);
void PropertyGridShowMenuItem(int64_t index);
void PropertyGridShowToolbarItem(int64_t index);
void PropertyGridShowStatusBarField(int64_t index);
// The X, Y, Width and Height rows of the gadget shown follow it while the mouse
// moves or resizes it; nothing when another object is shown.
void PropertyGridShowPlacement(const FormGadget& gadget);
// Shows again what is shown now (after undo, redo or a change on the canvas);
// the window when the shown gadget or element no longer exists.
void PropertyGridRefresh();
// Applies a pending edit, clears the five references and removes every row.
void PropertyGridReset();
// mode 0 expands, 1 collapses, any other value toggles; a row that is no
// section row is left alone.
void PropertyGridSetSectionCollapsed(Grid* grid, int row, int mode);

// The event procedure names of every open source that is no form nor the
// project tab, sorted without regard to case. The shell supplies the sources.
extern std::function<std::vector<const SourceScanData*>()> PropertyProcedureSources;
std::vector<std::string> CollectProcedureNames(const std::vector<const SourceScanData*>& sources);
void PropertyGridFillProcedureList();

// ---- Writing an edited row back

// Writes the value cell of `row` into the shown object, one undo step
// whatever the outcome; column is not used.
void ApplyPropertyEdit(int column, int row);
// False (after the message Form/WrongVarName) when the name holds a character
// no variable name may hold.
bool CheckFormVariableName(const std::string& name);

// The image entry of the active window for a path: the first whose `img`
// equals it, or a new one.
FormImg& FormAddImage(FormWindow& window, const std::string& path);

// ---- The grid's events

// What the events need of the desktop; unset hooks behave as a cancel.
struct PropertyRequesters {
  std::function<int64_t(int64_t color)> chooseColor;   // -1 cancelled
  // Name, size and style (1 bold, 2 italic); false cancelled.
  std::function<bool(std::string& name, int64_t& size, int& style)> chooseFont;
  std::function<std::string()> chooseImageFile;        // "" cancelled
  std::function<bool(const std::string& question)> askYesNo;
  std::function<bool(int64_t& width, int64_t& height, const std::string& path)> imageSize;
  std::function<void(int64_t gadget)> openParentDialog;
  std::function<void(int menu)> showPopup;             // popups 99, 100, 102
  std::function<void(const std::string& procedure)> gotoEventProcedure;
};
extern PropertyRequesters FormRequesters;

// Takes every queued event of the property grid and acts on it.
void PropertyGridHandleEvents();
// The popup commands of the rows: 127 removes the colour of PropertyPopupRow,
// 128 the shown gadget's font, 129 the shown window's event file.
void PropertyGridPopupCommand(int item);

// ---- Custom cells (drawn on the output the grid's painting opened)

void DrawSectionExpandCell(int x, int y, int width, int height, int column, int row);
void DrawTextButtonCell(int x, int y, int width, int height, int column, int row);
void DrawColorCell(int x, int y, int width, int height, int column, int row);
void DrawSelectButtonCell(int x, int y, int width, int height, int column, int row);
void DrawImageSelectButtonCell(int x, int y, int width, int height, int column, int row);
void DrawRelativePathButtonCell(int x, int y, int width, int height, int column, int row);
void DrawMoveUpButtonCell(int x, int y, int width, int height, int column, int row);
void DrawMoveDownButtonCell(int x, int y, int width, int height, int column, int row);
void DrawDeleteButtonCell(int x, int y, int width, int height, int column, int row);
// The tools-panel front colour the text-button cells draw their text in.
extern uint32_t PropertyTextColor;
