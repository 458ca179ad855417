// The designer's editing of the active form window: the undo history, the
// gadget clipboard and selection commands, and the mouse and keyboard on the
// design canvas (press, move, release: creating, moving and resizing gadgets,
// rectangle selection, window resize, the menu editor). Headless: the canvas
// gadget's events arrive as plain calls, so tests drive them directly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ide/formdesigner/formdesigner.h"

// ---- Undo history (each step holds whole copies taken before and after)

enum class FormUndoList { Toolbar, StatusBar, Menu };
// A gadget's state into the window's history: newStep opens a step with
// `action`, otherwise the last step grows; placement 1 puts the copy among the
// step's "before" half, 0 appends it.
void FormRecordGadgetUndo(bool newStep, FormWindow& window, const FormGadget& gadget, FormUndoAction action, int placement);
// The whole toolbar, status bar or menu: placement 0 the "before", 1 the "after" copy.
void FormRecordListUndo(bool newStep, FormWindow& window, FormUndoList list, int placement);
// The window's own properties.
void FormRecordWindowUndo(bool newStep, FormWindow& window);
void FormUndo();
void FormRedo();
// Makes the last step one with the step before it: one undo takes back both
// (a panel tab deleted with the gadgets on it).
void FormJoinLastUndoSteps();

// ---- Selection and clipboard (on FormActiveWindow)

void FormCopySelection();
void FormPasteGadgets();
void FormCutSelection();
void FormDuplicateGadget();
// Deletes the selected gadgets with their children, each gadget once, as one step.
void FormDeleteSelection();
void FormCollectForDelete(const FormGadget& gadget);
void FormDeleteCollected();
// Align the selection on the reference gadget (`alignref`): left, top, width, height.
enum class FormAlignment { Left, Top, Width, Height };
void FormAlignSelection(FormAlignment alignment);
void FormSelectAll();
extern int64_t FormPasteCounter;

// ---- The canvas mouse and keyboard

// The kind the next drawn rectangle creates (84 to 86 switch a bar on; below 0
// a press on free canvas starts a rectangle selection instead).
extern int64_t FormCurrentTool;
// The ids of the two gadgets the splitter dialog chose for the next splitter
// (0 none). Drawing with the tool 83 makes the splitter of these two, when
// they still are two different gadgets of one gadget list, and sets the tool
// back to 50; without them it draws nothing.
extern int64_t FormSplitterGadget1, FormSplitterGadget2;
// The pointer shape the last move asked for (0 arrow, 1 crosshair, 3 hand,
// 7 left-right, 8 up-down, 9 and 10 diagonals).
extern int FormCanvasCursor;

struct FormDragState {
  bool creating = false;
  int64_t anchorx = 0, anchory = 0, rectx1 = 0, recty1 = 0, rectx2 = 0, recty2 = 0;
  int64_t parent = 0;             // container the new gadget goes into, 0 the window
  int64_t movegadget = 0;         // id of the gadget grabbed to move the selection
  int64_t pressx = 0, pressy = 0, lastx = 0, lasty = 0;
  int64_t resizegadget = 0;       // id of the gadget whose handle is dragged
  bool windowresize = false;
  int64_t hscrollgadget = 0, vscrollgadget = 0;   // scroll area whose bar is dragged
  int64_t scrollstart = 0;
  float scrollcarry = 0;
  bool undodone = false, moveundo = false, resizeundo = false;
  int64_t menuentry = -1;         // index of the pressed menu entry, -1 none
  int64_t menudropx = 0, menudropy = 0;
  bool toolbarpressed = false, statuspressed = false;
  int64_t toolbardropx = 0, statusdropx = 0;
  bool lasso = false, lassofresh = false;
  int64_t lassoparent = -1, lassominx = 0, lassomaxx = 0, lassominy = 0, lassomaxy = 0;
};
extern FormDragState FormCanvasDrag;

constexpr int FormControlModifier = 4, FormShiftModifier = 1;
// A left press, a move and the release at canvas positions.
void FormCanvasPress(int64_t x, int64_t y, int modifiers);
void FormCanvasMove(int64_t x, int64_t y);
void FormCanvasRelease(int64_t x, int64_t y);
// A key on the canvas (X key values: Delete, BackSpace, the arrows).
void FormCanvasKeyDown(int key, int modifiers);

// truncate(value / GridSize) * GridSize, with the grid size preference.
int64_t FormSnapToGrid(int64_t value);
// A gadget's rectangle in window coordinates, through its holders.
void FormAbsoluteRectangle(const FormWindow& window, const FormGadget& gadget, int64_t& x1, int64_t& y1, int64_t& x2,
                           int64_t& y2);

// What the designer asks of the shell: marking the form's tab modified, and
// the popup menus of the bars' add marks (103 toolbar, 106 status bar).
extern std::function<void(bool modified)> FormModifiedHook;
extern std::function<void(int menu)> FormPopupHook;
// Marks the active form window changed (1) or saved (0), and its tab.
void FormSetModified(bool modified);

// The bar commands of the popups: add a toolbar button, toggle button or
// separator, a status field (image, label, progress bar), remove one or all.
enum class FormToolbarAddition { Button, Toggle, Separator };
void FormAddToolbarItem(FormToolbarAddition kind);
enum class FormStatusAddition { Image, Label, ProgressBar };
void FormAddStatusField(FormStatusAddition kind);

// Removes a menu entry with the deeper entries that follow it, as one step.
void FormRemoveMenuEntry(size_t index);
