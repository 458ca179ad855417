// The grid: a self-drawn, spreadsheet-like table (headers, typed cells, style runs,
// selection ranges, in-cell editing, drop-down lists) and the queue of grid events
// its user reads after each runtime event. The model (every operation below but
// those marked "view") works through GridText and GridHost only, so it runs in unit
// tests; the view (gridview.cpp) puts it on a canvas with scroll bars and a popup.
// Columns and rows are display indexes everywhere; cells, columns and rows are
// stored under the internal numbers that the order arrays give them.
#pragma once

#include "grid/gridservices.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Cell types.
enum GridCellType : int {
  GridTextCell = 0, GridCheckBoxCell = 1, GridDropDownCell = 2, GridComboCell = 3, GridCustomCell = 4,
  GridSpillCell = 5, GridSpinCell = 6
};
// Event kinds and the cell actions of kind 6.
enum GridEventKind : int {
  GridEditState = 5, GridCellAction = 6, GridEditEnded = 7, GridScrolled = 8, GridKeyPressed = 17
};
enum GridCellActionType : int {
  GridCellChanged = 10, GridCellsChanged = 11, GridLeftPress = 12, GridDoubleClick = 13, GridLeftRelease = 14,
  GridRightPress = 15, GridRightRelease = 16
};
// Style-run flags.
enum GridFontFlags : int { GridBold = 1, GridItalic = 2, GridStruck = 8 };
// Key codes (X keysyms) and canvas modifier bits the grid tests.
enum GridKey : int {
  GridKeyBackSpace = 65288, GridKeyTab = 65289, GridKeyReturn = 65293, GridKeyEscape = 65307,
  GridKeyHome = 65360, GridKeyArrowLeft = 65361, GridKeyArrowUp = 65362, GridKeyArrowRight = 65363, GridKeyArrowDown = 65364,
  GridKeyEnd = 65367, GridKeyDelete = 65535
};
constexpr int GridShift = 1, GridControl = 4;
constexpr int GridIgnore = -65535;          // GridResize: keep this value
constexpr int GridScrollBarSize = 18;
constexpr int GridMaxColumns = 20000, GridMaxRows = 2000000;   // also the counters' starting values
constexpr int GridCaretTimer = 145876, GridDragTimer = 145875;  // window timers, 500 and 50 ms

// A custom-drawn cell's procedure (x, y, width, height, column, row).
using GridCellProcedure = void (*)(int x, int y, int width, int height, int column, int row);

struct GridCellStyle {          // one style run
  int style_end = 0;            // position of its last character, from 1
  std::string fontname;
  int fontsize = 0;
  int fontflags = 0;            // GridFontFlags
  uint32_t color = 0;           // RGB r | g << 8 | b << 16
};

struct GridCell {
  int type = 0;                 // GridCellType
  int64_t data = 0;             // check state, procedure address or GridChoiceList address
  std::string text;
  int64_t user_value = 0;       // the grid user's own value
  bool locked = false;
  uint32_t back_color = 0;
  std::vector<GridCellStyle> styles;   // in text order
};

struct GridColRow {             // one cell reference, display indexes
  int64_t col = 0, row = 0;
};

struct GridLine {               // a column or row record
  int size = 0;                 // width or height; 0 for the grid's default
  int title_width = 0;          // the title measured in the grid's font
  std::string title;            // header text; an empty row title shows the row's index + 1
  int64_t user_value = 0;       // rows: -100 marks a section row of the property grid
  bool hidden = false;          // rows only
};
using GridColumn = GridLine;
using GridRow = GridLine;

struct GridSelection {          // one selected rectangle; -1 in a "from" covers the whole line
  int row_from = 0, row_to = 0, column_from = 0, column_to = 0;
};

struct GridEvent {
  int64_t kind = 0;             // GridEventKind
  int64_t row = 0, column = 0;
  int64_t type = 0;             // kind 6: GridCellActionType; kind 17: the key code
  std::vector<GridColRow> cells;   // kind 6 type 11: the cells concerned
};

struct GridChoiceItem {
  std::string text;
  int64_t value = 0;
};
struct GridChoiceList {
  std::vector<GridChoiceItem> items;
};

struct GridSpan {               // a visible column (left, right) or row (top, bottom) of the last layout
  int index = 0, start = 0, end = 0;
};

struct GridFont {               // element of GridFontMap
  std::string name;
  int size = 0;
  int flags = 0;                // GridBold | GridItalic
  int64_t font = -1;            // what GridText::LoadFont gave
};

struct Grid {
  // Colours, attributes 8 to 17 (RGB, RGBA with alpha in the top byte for 16 and 17).
  uint32_t color_header_back, color_header_text, color_header_text_selected, color_header_back_selected,
      color_header_light, color_header_line, color_grid_line, color_cell_back, color_cursor_cell, color_selection;
  int64_t canvas = -1;          // the drawing canvas gadget
  int64_t scroll_h = 0, scroll_v = 0;   // scroll bars, 0 while absent
  int64_t font = -1;            // headers and labels: "Segoe UI" 9
  int64_t window = -1;
  int64_t container = -1, container_item = 0;   // where later scroll bars go; -1 the window
  int64_t image_checked = -1, image_unchecked = -1;   // view
  std::list<GridChoiceList> choice_lists;       // stable addresses
  int64_t popup_window = -1, popup_canvas = -1;   // view
  bool popup_open = false;
  int64_t popup_column = -1, popup_row = -1;    // the cell whose list is (or was last) open
  int64_t popup_font = -1, popup_font_size = 10, popup_item_height = 17;
  int64_t popup_scroll = 0;     // view: the list's scroll bar, 0 for none
  GridChoiceList* popup_list = nullptr;
  bool redraw = true, redraw_quick = false;
  bool button_down = false;
  std::string press_key, drag_key;   // hit keys of a drag selection, empty when none
  int last_click_x = -1, last_click_y = -1;
  bool drag_scroll = false;
  int64_t tab_column = -1, tab_row = -1;   // where a run of Tab moves began
  bool caret_on = false, caret_visible = true;
  int64_t edit_image = -1;      // view
  std::string font_name;        // default style of new runs
  int font_size = 0;
  uint32_t text_color = 0;
  bool typing_style = false;    // the pending typing style
  std::string typing_font_name;
  int typing_font_size = 0;
  uint32_t typing_color = 0;
  int typing_font_flags = 0;
  int cursor_shape = 0;         // 0 default, 2 text beam, 7 left-right, 8 up-down
  bool resizing = false;
  int resize_column = -1, resize_row = -1;
  int resize_start = 0, resize_current = 0;
  int64_t row_height = 0, column_width = 0;    // defaults, scaled at creation
  int x = 0, y = 0, width = 0, height = 0;     // place and outer size, bars included
  int inner_width = 0, inner_height = 0;       // the canvas
  int row_header_width = 0;     // written by every layout pass
  bool hide_row_headers = false;
  int header_height = 21;
  bool hide_column_headers = false;
  int active_column = -1, active_row = -1;     // the edited cell
  int edit_anchor = 0, edit_end = 0;
  bool edit_selecting = false;
  int caret = 0;
  std::string edit_start_text;
  std::vector<GridCellStyle> edit_start_styles;
  int edit_left = 0, edit_top = 0, edit_right = 0, edit_bottom = 0;   // written by every layout pass
  int64_t edit_scroll = 0;      // characters scrolled out to the left
  bool keep_on_delete = false;
  bool no_scroll_h = false, no_scroll_v = false;
  bool ready = false;
  int first_column = 0, last_column = 0, first_row = 0, last_row = 0;
  int drag_step_x = 0, drag_step_y = 0;
  std::vector<GridSelection> selections;   // the last holds the cursor cell
  std::list<GridEvent> events;  // the queue, oldest first
  int64_t event_row = 0, event_column = 0, event_type = 0;
  std::vector<GridColRow> event_cells;
  int64_t event_cell = -1;
  int used_columns = 0, used_rows = 0;
  int column_count = 0, row_count = 0;
  bool no_horizontal_lines = false, no_vertical_lines = false;
  std::unordered_map<std::string, GridCell> cells;   // key "column#xrow#"
  std::unordered_map<std::string, GridColumn> columns;
  std::unordered_map<std::string, GridRow> rows;
  std::vector<int32_t> column_order, row_order;   // entries past the end read as their index
  int next_column_number = GridMaxColumns, next_row_number = GridMaxRows;

  std::vector<GridSpan> shown_columns, shown_rows;   // written by every layout pass
  int scroll_h_limit = 0, scroll_v_limit = 0;   // the bars' maximum - page length
  GridHost* host = nullptr;     // owned by the grid's creator; never null
  std::vector<GridCellProcedure> procedures;   // the custom procedures GridSetCellProcedure stored
};

// Every grid; records keep their addresses while they exist.
extern std::list<std::unique_ptr<Grid>> GridList;
// The loaded fonts of all grids, by name + size + "B" + "I"; never freed.
extern std::map<std::string, GridFont> GridFontMap;

// Records: keys, order arrays, model creation (the view's GridCreate calls it).
Grid* GridCreateModel(GridHost& host, int64_t canvas, int x, int y, int width, int height, int64_t window, int columns, int rows,
                      int rowHeight, int columnWidth, const std::string& fontName, int fontSize, uint32_t textColor,
                      int64_t container, int64_t containerItem);
void GridFreeModel(Grid* grid);
int GridColumnNumber(const Grid* grid, int column);
int GridRowNumber(const Grid* grid, int row);
std::string GridCellKey(const Grid* grid, int column, int row);
GridCell* GridFindCell(Grid* grid, int column, int row);
GridColumn* GridFindColumn(Grid* grid, int column);
GridRow* GridFindRow(Grid* grid, int row);
int GridColumnSize(Grid* grid, int column);   // the width, or column_width without a record
int GridRowSize(Grid* grid, int row);
bool GridIsRowHidden(Grid* grid, int row);
std::string GridFontKey(const std::string& name, int size, int flags);
int64_t GridEnsureFont(const std::string& name, int size, int flags);
uint32_t GridToArgb(uint32_t rgb, bool withAlpha = false);   // for the platform's 0xAARRGGBB

// Geometry and attributes.
void GridResize(Grid* grid, int x, int y, int width, int height);
void GridUpdateScrollBars(Grid* grid);
void GridSetAttribute(Grid* grid, int attribute, int64_t value);
void GridSetColor(Grid* grid, int attribute, uint32_t color);
int GridMax(int a, int b);

// Cells, columns, rows, choice lists.
void GridSetCellText(Grid* grid, int column, int row, const std::string& text);
std::string GridGetCellText(Grid* grid, int column, int row);
void GridSetCellType(Grid* grid, int column, int row, int type);
int GridGetCellType(Grid* grid, int column, int row);
void GridSetCellData(Grid* grid, int column, int row, int64_t value);
int64_t GridGetCellData(Grid* grid, int column, int row);
void GridSetCellProcedure(Grid* grid, int column, int row, GridCellProcedure procedure);
GridCellProcedure GridCellProcedureOf(Grid* grid, int column, int row);   // null unless stored as above
void GridSetCellChoiceList(Grid* grid, int column, int row, GridChoiceList* list);
GridChoiceList* GridCellChoiceList(Grid* grid, int column, int row);   // null unless one of the grid's
int64_t GridGetCellUserData(Grid* grid, int column, int row);
void GridSetCellUserData(Grid* grid, int column, int row, int64_t value);
void GridSetCellBackColor(Grid* grid, int column, int row, uint32_t color);
uint32_t GridGetCellBackColor(Grid* grid, int column, int row);
void GridSetCellLocked(Grid* grid, int column, int row, bool locked);
bool GridIsCellLocked(Grid* grid, int column, int row);
void GridSetColumnTitle(Grid* grid, int column, const std::string& text);
void GridSetColumnWidth(Grid* grid, int column, int width, int extra);
int GridGetColumnWidth(Grid* grid, int column);
std::string GridColumnLabel(int index);
void GridSetRowData(Grid* grid, int row, int64_t value);
int64_t GridGetRowData(Grid* grid, int row);
void GridSetRowTitle(Grid* grid, int row, const std::string& text);
void GridSetRowHeight(Grid* grid, int row, int height);
void GridSetRowHidden(Grid* grid, int row, bool hidden);
int GridGetRowCount(Grid* grid);
bool GridInsertRow(Grid* grid, int row);
void GridClearRows(Grid* grid);
void GridMarkRedraw(Grid* grid);
void GridGetCursor(Grid* grid, int* row, int* column);
bool GridIsCellSelected(Grid* grid, int column, int row);
bool GridIsColumnSelected(Grid* grid, int column);
bool GridIsRowSelected(Grid* grid, int row);
bool GridHasActiveCell(Grid* grid);
int GridGetActiveColumn(Grid* grid);
int GridGetActiveRow(Grid* grid);
bool GridIsActiveCell(Grid* grid, int column, int row);
std::string GridButtonAreaAt(Grid* grid, int x, int y);
GridChoiceList* GridNewChoiceList(Grid* grid);
void GridClearChoiceList(Grid* grid, GridChoiceList* list);
void GridAddChoiceItem(Grid* grid, GridChoiceList* list, int position, const std::string& text);

// The event queue and its accessors.
void GridQueueEvent(Grid* grid, int kind, int64_t row, int64_t column, int64_t type,
                    std::vector<GridColRow> cells = {});
int GridNextEvent(Grid* grid);
// Moves a type-11 event's current entry to its next cell: 1 while there is one.
int GridNextEventCell(Grid* grid);
int64_t GridEventType(Grid* grid);
int64_t GridEventRow(Grid* grid);
int64_t GridEventColumn(Grid* grid);

// Style runs, fonts and measures.
void GridSetDefaultFont(Grid* grid, const std::string& name, int size, uint32_t color);
void GridSetTextStyle(Grid* grid, int column, int row, const std::string& fontName, int fontSize, int bold,
                      int italic, int underline, int strike, int64_t color, int from, int to);
std::string GridGetCharFontName(Grid* grid, int position, int column, int row);
int GridGetCharFontSize(Grid* grid, int position, int column, int row);
int GridGetCharFontFlags(Grid* grid, int position, int column, int row);
uint32_t GridGetCharColor(Grid* grid, int position, int column, int row);
int GridCellTextWidth(Grid* grid, int column, int row);
int GridCellLineHeight(Grid* grid, int column, int row);
int GridGetCellTextHeight(Grid* grid, int column, int row);
int GridTextWidthToPosition(Grid* grid, int column, int row, int position);
int64_t GridRunFont(Grid* grid, const GridCellStyle& run);   // its font, or the grid's font

// Typing, clipboard and the end of editing.
void GridTypeCharacter(Grid* grid, uint32_t code);
void GridCutEditSelection(Grid* grid);
void GridCopyEditSelection(Grid* grid);
void GridPasteIntoEdit(Grid* grid);
// Selects the whole text of the edited cell, the caret at its end (Ctrl+A).
void GridSelectAllEditText(Grid* grid);
// Ends the edit. Callers in code force it; force false keeps editing while the
// pointer rests inside the edited cell.
void GridEndEdit(Grid* grid, bool force = true);
void GridStartEdit(Grid* grid, int column, int row);
int GridPositionFromX(Grid* grid, int column, int row, int x, int y);

// Keyboard and mouse.
void GridKeyDown(Grid* grid, int key, int modifiers);
std::string GridCellAtPosition(Grid* grid, int x, int y);
void GridLeftButtonDown(Grid* grid, int x, int y, int modifiers);
void GridMouseMove(Grid* grid, int x, int y);
void GridLeftButtonUp(Grid* grid, int x, int y);
void GridToggleCheckboxAt(Grid* grid, int x, int y);
void GridUpdateResizeCursor(Grid* grid, int x, int y);
void GridChoosePopupEntry(Grid* grid, int index);   // a click on an entry of the open list
void GridClosePopup(Grid* grid, bool keepCell);

// Runtime input as the canvas reports it, turned into grid actions and events
// (what the view's canvas, scroll-bar and timer procedures call).
enum class GridInput { Character, KeyDown, LeftDown, LeftClick, MouseMove, LeftUp, RightDown, RightUp, Wheel };
void GridCanvasInput(Grid* grid, GridInput input, int x, int y, int value, int modifiers);
void GridScrollBarMoved(Grid* grid, bool vertical, int position);
// The 50 ms tick: userActing while the user types or clicks on the canvas.
void GridDragTimerTick(Grid* grid, int x, int y, bool userActing);
void GridCaretTimerTick(Grid* grid);
// Draws every grid that asked for it (quick where that suffices) and clears the flags.
void GridRedrawPending();

// Layout: the row-header width, the last visible column and row and the edited
// rectangle, then the host paints. full false paints only the edited cell.
void GridDraw(Grid* grid, bool full);
void GridLayout(Grid* grid);

// The view: the grid on a canvas with scroll bars and a popup, in the current gadget list.
Grid* GridCreate(int x, int y, int width, int height, int64_t window, int columns, int rows, int rowHeight,
                 int columnWidth, const std::string& fontName, int fontSize, uint32_t textColor, int64_t container,
                 int64_t containerItem);
void GridFree(Grid* grid);
void GridSetFocus(Grid* grid);
int GridGetScaledInnerWidth(Grid* grid);
