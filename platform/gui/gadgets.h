// Gadgets: every control of a window, by caller-chosen number (or -1: picked and
// returned; -1 is also the failure result). Numbers are unique across windows.
//
// A gadget is created in the current gadget list: the window opened last, or
// what UseGadgetList / OpenGadgetList made current. Its x/y are in the
// coordinates of that parent (see windows.h for a window's gadget area). Gadgets
// are placed absolutely and keep their natural size honest: GadgetRequiredSize is
// what the gadget would like, whatever size it was given.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pl {

enum class GadgetKind {
  Button, ButtonImage, CheckBox, Option, Text, String, Editor, ComboBox, ListView,
  ListIcon, Tree, Container, Frame, Panel, ScrollArea, Splitter, Image, ProgressBar,
  TrackBar, ScrollBar, HyperLink, Shortcut, ExplorerList, ExplorerTree, ExplorerCombo,
  Canvas, Scintilla, WebView, Count
};

// Creation flags, per kind.
enum GadgetFlags : int {
  ButtonToggle = 0x4,
  CheckBoxRight = 0x1,        // text on the left of the box
  CheckBoxThreeState = 0x4,
  TextRight = 0x1, TextCenter = 0x2, TextBorder = 0x4,
  StringNumeric = 0x10, StringPassword = 0x20, StringReadOnly = 0x40,
  EditorReadOnly = 0x1, EditorWordWrap = 0x2, EditorTabNavigation = 0x4,
  ComboEditable = 0x1, ComboImages = 0x8,
  ListMultiSelect = 0x1, ListCheckBoxes = 0x2, ListGridLines = 0x4,
  ListUniformRows = 0x8,       // one-line rows of one height: long lists show at once
  ListNoHeader = 0x10,         // list icon: the column titles are not shown
  // With ListUniformRows: the column is as wide as its widest row's text (measured
  // from the font's character widths), so long rows scroll sideways.
  ListWidestRow = 0x20,
  ContainerBorder = 0x4,
  ScrollAreaBorder = 0x4,
  SplitterVertical = 0x1, SplitterFirstFixed = 0x4, SplitterSecondFixed = 0x8,
  ExplorerMultiSelect = 0x20, ExplorerNoParent = 0x400, ExplorerNoDirectories = 0x2000,
  ExplorerShowHidden = 0x4000,  // names starting with "." are listed too
  ExplorerComboEditable = 0x20000,
  CanvasKeyboard = 0x1,       // takes the keyboard focus
};

// Gadget states: check boxes; list items (GetGadgetItemState bits).
constexpr int StateUnchecked = 0, StateChecked = 1, StateInbetween = 2;
constexpr int ItemSelected = 1, ItemChecked = 2, ItemExpanded = 4;

// Colours are 0xRRGGBB; ColorDefault restores the theme's.
constexpr int ColorDefault = -1;
enum GadgetColorKind { GadgetFrontColor = 1, GadgetBackColor = 2 };

// Attributes (Set/GetGadgetAttribute).
enum GadgetAttribute : int {
  AttributeMinimum = 1, AttributeMaximum = 2, AttributePageLength = 3,
  SplitterFirstMinimum = 1, SplitterSecondMinimum = 2,   // side minimum sizes
  PanelItemWidth = 1, PanelItemHeight = 2,               // inner page size
  ScrollAreaInnerWidth = 1, ScrollAreaInnerHeight = 2,
  ScrollAreaX = 3, ScrollAreaY = 4, ScrollAreaStep = 5,
  TreeScrollY = 6,      // lists and trees: scroll offset in pixels; set again once the rows are laid out
  FrameLabelHeight = 7,
  CanvasCursor = 8,     // a CursorShape
  GadgetImage = 9,      // the image of an image button or an image gadget
  PanelTabHeight = 10,  // the height the tabs take above the pages
  ItemScrollTo = 11,    // lists and trees: brings that row into view (set only), the selection stays
  PanelTabLabelHeight = 12,  // the natural height of the first page's tab label
  // Where a panel's tabs stand (PanelTabsTop, PanelTabsLeft, PanelTabsRight);
  // beside the pages their texts are turned to read bottom to top on the left,
  // top to bottom on the right.
  PanelTabSide = 13,
  PanelTabTextAngle = 14,    // the first tab's text angle in degrees (get only)
  ItemFirstVisible = 15,     // lists and trees: the first row in view (-1: none shown); set: that row scrolls to the top
  // Panels, set only: 1 makes the panel raise GadgetResize whenever the toolkit
  // gives its shown page a new size. Pages are laid out after the panel itself,
  // so what was placed in a page when the panel was resized used the old size.
  PanelPageResizeEvents = 16,
  // Containers, set only: 1 makes the container raise GadgetResize whenever the
  // toolkit gives it a new size, as a splitter does once its divider was dragged;
  // the divider's own change comes before that, while the old size still holds.
  ContainerResizeEvents = 17,
};

enum PanelTabSides : int { PanelTabsTop = 0, PanelTabsLeft = 1, PanelTabsRight = 2 };

enum CursorShape : int {
  CursorDefault = 0, CursorCross = 1, CursorText = 2, CursorHand = 3, CursorBusy = 4,
  CursorDenied = 5, CursorMove = 6, CursorLeftRight = 7, CursorUpDown = 8,
};

int ButtonGadget(int number, int x, int y, int w, int h, const std::string& text, int flags = 0);
int ButtonImageGadget(int number, int x, int y, int w, int h, int image, int flags = 0);
int CheckBoxGadget(int number, int x, int y, int w, int h, const std::string& text, int flags = 0);
// Consecutive option gadgets in one gadget list form one group.
int OptionGadget(int number, int x, int y, int w, int h, const std::string& text);
int TextGadget(int number, int x, int y, int w, int h, const std::string& text, int flags = 0);
int StringGadget(int number, int x, int y, int w, int h, const std::string& text, int flags = 0);
int EditorGadget(int number, int x, int y, int w, int h, int flags = 0);
int ComboBoxGadget(int number, int x, int y, int w, int h, int flags = 0);
int ListViewGadget(int number, int x, int y, int w, int h, int flags = 0);
int ListIconGadget(int number, int x, int y, int w, int h, const std::string& firstColumn,
                   int firstWidth, int flags = 0);
int TreeGadget(int number, int x, int y, int w, int h, int flags = 0);
int ContainerGadget(int number, int x, int y, int w, int h, int flags = 0);   // opens its list
int FrameGadget(int number, int x, int y, int w, int h, const std::string& text);
int PanelGadget(int number, int x, int y, int w, int h);                      // opens its list
int ScrollAreaGadget(int number, int x, int y, int w, int h, int innerWidth, int innerHeight,
                     int step = 10, int flags = 0);                            // opens its list
// The two sides are containers; put gadgets in them with OpenGadgetList(splitter, 0/1)
// or move a gadget into a side with SetSplitterSide.
int SplitterGadget(int number, int x, int y, int w, int h, int flags = 0);
int ImageGadget(int number, int x, int y, int w, int h, int image);
// How an editor lays out its text: wrapped at words, lines centred.
void SetEditorTextLayout(int gadget, bool wordWrap, bool centred);
// An Editor gadget's text grows by a line (after a line feed when it is not empty).
void AppendTextViewLine(int gadget, const std::string& line);
// Scrolls an Editor gadget to its last line.
void ScrollTextViewToEnd(int gadget);
int ProgressBarGadget(int number, int x, int y, int w, int h, int minimum, int maximum);
int TrackBarGadget(int number, int x, int y, int w, int h, int minimum, int maximum);
int ScrollBarGadget(int number, int x, int y, int w, int h, int minimum, int maximum,
                    int pageLength, bool vertical);
int HyperLinkGadget(int number, int x, int y, int w, int h, const std::string& text, int color);
// Captures one key combination; its state is the shortcut (windows.h bits).
int ShortcutGadget(int number, int x, int y, int w, int h, int shortcut);
// A folder's entries; text is the folder (pattern after the last "/"), e.g. "/src/*.mw".
// A tree holds folders (loaded as they open) and then the matching files; its
// text is the selected row's path (a folder's ends in "/").
int ExplorerListGadget(int number, int x, int y, int w, int h, const std::string& path, int flags = 0);
int ExplorerTreeGadget(int number, int x, int y, int w, int h, const std::string& path, int flags = 0);
int ExplorerComboGadget(int number, int x, int y, int w, int h, const std::string& path, int flags = 0);
int CanvasGadget(int number, int x, int y, int w, int h, int flags = 0);

// The current gadget list.
bool UseGadgetList(int window);
// Makes a container, a panel page (item index; -1 the last), a scroll area or a
// splitter side (0, 1) current; CloseGadgetList goes back to the one before.
bool OpenGadgetList(int gadget, int item = -1);
void CloseGadgetList();
// Makes a window's own list current on top of the others, so that CloseGadgetList
// goes back to the list that was current before.
bool OpenWindowGadgetList(int window);
// The gadget's top-left corner on the desktop (false before it is shown).
bool GadgetDesktopPosition(int gadget, int& x, int& y);
// Moves an existing gadget into a splitter side, where it fills the side; what
// was there goes back into its window's own gadget area, hidden, and may be
// shown there (ResizeGadget places it) or put somewhere else again.
void SetSplitterSide(int splitter, int side, int gadget);
int GetSplitterSide(int splitter, int side);    // the gadget filling it, or -1
// Sides next to each other (SplitterVertical) or one above the other, keeping both sides.
void SetSplitterVertical(int splitter, bool vertical);

void FreeGadget(int gadget);
bool IsGadget(int gadget);
GadgetKind GetGadgetKind(int gadget);           // Count when there is no such gadget
int GadgetWindow(int gadget);

void ResizeGadget(int gadget, int x, int y, int w, int h);   // Ignore keeps a value
int GadgetX(int gadget);
int GadgetY(int gadget);
int GadgetWidth(int gadget);
int GadgetHeight(int gadget);
void GadgetRequiredSize(int gadget, int& width, int& height);
// The width a string gadget needs to show that many characters whole (0 for other gadgets).
int StringGadgetWidthFor(int gadget, int characters);
// Where the toolkit put a shown gadget in its gadget list and the size it gave
// it: more than was asked for when the gadget cannot be that small. False while
// the gadget is not on the screen.
bool GadgetShownRect(int gadget, int& x, int& y, int& width, int& height);
void HideGadget(int gadget, bool hide);
bool IsGadgetHidden(int gadget);
void DisableGadget(int gadget, bool disable);
bool IsGadgetDisabled(int gadget);
void SetActiveGadget(int gadget);
// Keys reaching a gadget, as shortcut codes (windows.h); the handler returns true
// to keep the key from the gadget. Window shortcuts still come first.
using GadgetKeyHandler = std::function<bool(int gadget, int shortcut, bool isRelease)>;
void SetGadgetKeyHandler(int gadget, GadgetKeyHandler handler);   // nullptr removes it
int GetActiveGadget();                          // the focused gadget, or -1
void SetGadgetToolTip(int gadget, const std::string& text);
void SetGadgetFont(int gadget, int font);       // font -1: the default
void SetGadgetColor(int gadget, int colorKind, int color);
int GetGadgetColor(int gadget, int colorKind);
void RedrawGadget(int gadget);

// Text: label, field contents, selected item's text, a panel's current tab title.
void SetGadgetText(int gadget, const std::string& text);
std::string GetGadgetText(int gadget);
// State: check state, value, selected index (-1 none), position, shortcut.
void SetGadgetState(int gadget, int state);
int GetGadgetState(int gadget);
void SetGadgetAttribute(int gadget, int attribute, int value);
int GetGadgetAttribute(int gadget, int attribute);
void SetGadgetData(int gadget, intptr_t data);
intptr_t GetGadgetData(int gadget);

// Items of lists, combo boxes, trees and panels. position -1 appends. In a tree,
// level (0 the top) places the item under the nearest earlier item one level up.
// In a ListIcon the text holds the columns separated by LF.
int AddGadgetItem(int gadget, int position, const std::string& text, int image = -1, int level = 0);
// Appends an item with its item data; a list's one-line row takes one step for
// the view, not the two of AddGadgetItem and SetGadgetItemData.
int AddGadgetItemWithData(int gadget, const std::string& text, intptr_t data);
void RemoveGadgetItem(int gadget, int item);
void ClearGadgetItems(int gadget);
// Replaces every item of a list view with one-line rows in one step (a long
// list of candidates shown at a key press); no Change event is raised.
void SetGadgetItems(int gadget, std::vector<std::string> texts);
// Rows of a list view or list icon that stay with the caller: the list asks for
// a row as it shows it and holds no copy. The reader fills in the row of an item
// and leaves it empty for an item past the caller's rows (asked for while a
// change is told). A change made with the item calls above copies the rows into
// the list, which holds them from then on.
struct ListRow {
  std::string text;
  int frontColor = ColorDefault, backColor = ColorDefault;
};
using ItemReader = std::function<void(int item, ListRow& row)>;
void SetGadgetItemReader(int gadget, int count, ItemReader reader);
// The caller's rows changed: the `removed` items from `item` on are now `added`
// others. The other rows, the selection among them and the scroll offset stay.
void GadgetItemsChanged(int gadget, int item, int removed, int added);
int CountGadgetItems(int gadget);
// Where a shown item of a list or tree is on the screen: on its row, a little in
// from the row's start, for driving gadgets as a user would; false when the item
// is not shown (no such item, under a closed parent, or the gadget not mapped).
bool GadgetItemScreenPoint(int gadget, int item, int* x, int* y);
void SetGadgetItemText(int gadget, int item, const std::string& text, int column = 0);
std::string GetGadgetItemText(int gadget, int item, int column = 0);
void SetGadgetItemState(int gadget, int item, int state);   // ItemSelected | ItemChecked | ItemExpanded
int GetGadgetItemState(int gadget, int item);
void SetGadgetItemData(int gadget, int item, intptr_t data);
intptr_t GetGadgetItemData(int gadget, int item);
void SetGadgetItemImage(int gadget, int item, int image);
void SetGadgetItemColor(int gadget, int item, int colorKind, int color);
int GetGadgetItemLevel(int gadget, int item);   // trees

// ListIcon columns.
void AddGadgetColumn(int gadget, int position, const std::string& title, int width);
void RemoveGadgetColumn(int gadget, int column);
int CountGadgetColumns(int gadget);
void SetGadgetColumnTitle(int gadget, int column, const std::string& title);
void SetGadgetColumnWidth(int gadget, int column, int width);
int GetGadgetColumnWidth(int gadget, int column);
// The width a column needs to show its title and every row's text unclipped.
int GadgetColumnRequiredWidth(int gadget, int column);
// The width a column's title needs (0 when the list has no such column or shows no titles).
int GadgetColumnTitleWidth(int gadget, int column);
// Bulk updates: while frozen the view is detached from its items.
void FreezeGadget(int gadget, bool freeze);

// Drag and drop. A drag started from a list or tree (on GadgetDragStart) carries
// local files; EnableGadgetDrop makes a gadget a target for files or text.
void DragFiles(int gadget, const std::string& pathsSeparatedByLf);
void DragText(int gadget, const std::string& text);
void EnableGadgetDrop(int gadget, bool files, bool text);
// Private drags stay inside the IDE: a drag carrying a type number (> 0) that only
// gadgets accepting that type take. On such a drop on a list or tree, the row
// under the pointer is selected before the Drop event (none: nothing selected).
void DragPrivate(int gadget, int type);
void EnablePrivateDrop(int gadget, int type, bool enable = true);

void* GadgetNative(int gadget);    // the outer GtkWidget* as placed in its parent
void* GadgetInnerNative(int gadget);   // the widget doing the work (e.g. the tree view)

}  // namespace pl
