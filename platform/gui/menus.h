// Menus, toolbars and status bars, each by caller-chosen number (-1: picked and
// returned). Menu items, shortcuts and toolbar buttons all deliver Menu events
// carrying the item number.
//
// Item texts: "&" marks the mnemonic, "&&" is a literal "&"; a TAB splits the text
// from a shortcut text shown right-aligned ("Save\tCtrl+S").
#pragma once

#include <string>

namespace pl {

// The menu bar of a window; the items that follow go into it until the next
// menu is made. Image menus show an icon column.
int CreateMenu(int number, int window, bool withImages = false);
// A popup menu, shown with DisplayPopupMenu.
int CreatePopupMenu(int number, bool withImages = false);
void FreeMenu(int menu);
bool IsMenu(int menu);

// Building: titles (menu bars only), items, sub-menus and separators go into the
// menu made last, or the sub-menu opened last.
void MenuTitle(const std::string& text);
void MenuItem(int item, const std::string& text, int image = -1);
void MenuCheckItem(int item, const std::string& text);
void MenuBar();                       // a separator
// A sub-menu numbered item (-1: no number) can be disabled like an item.
void OpenSubMenu(const std::string& text, int image = -1, int item = -1);
void CloseSubMenu();

void SetMenuItemState(int menu, int item, bool checked);
bool GetMenuItemState(int menu, int item);
void DisableMenuItem(int menu, int item, bool disable);
bool IsMenuItemDisabled(int menu, int item);
void SetMenuItemText(int menu, int item, const std::string& text);
std::string GetMenuItemText(int menu, int item);  // as given, "Text\tShortcut"; "" without such an item
// A plain item put into the built sub-menu numbered subMenu at position (0 the
// first, -1 the last); nothing when the menu already has that item number.
void InsertSubMenuItem(int menu, int subMenu, int position, int item, const std::string& text);
void FreeMenuItem(int menu, int item);  // the item goes from its menu
// At x, y of the window (its top left corner 0, 0), or at the pointer when x or
// y is -1. Shown from the program's event loop, so it needs no triggering event.
void DisplayPopupMenu(int menu, int window, int x = -1, int y = -1);
bool IsPopupMenuShown(int menu);
// Where a shown item is on the screen, for driving menus as a user would.
bool MenuItemScreenCenter(int menu, int item, int* x, int* y);
int MenuBarHeight(int window);                 // 0 without a menu bar

// Toolbars: one per window, at the top of the window under the menu bar.
int CreateToolbar(int number, int window);
void FreeToolbar(int toolbar);
void ToolbarImageButton(int toolbar, int item, int image, bool toggle = false);
void ToolbarSeparator(int toolbar);
void ToolbarToolTip(int toolbar, int item, const std::string& text);
// The button's text, shown only in the menu of buttons that did not fit ("&" the mnemonic).
void ToolbarButtonText(int toolbar, int item, const std::string& text);
std::string GetToolbarToolTip(int toolbar, int item);
bool IsToolbarButtonDisabled(int toolbar, int item);
std::string OverflowMenuText(int toolbar, int item);  // the row of that button in the overflow menu
void SetToolbarButtonState(int toolbar, int item, bool pressed);
bool GetToolbarButtonState(int toolbar, int item);
void DisableToolbarButton(int toolbar, int item, bool disable);
void HideToolbar(int toolbar, bool hide);
int ToolbarHeight(int toolbar);                // 0 when hidden or missing

// Status bars: fields left to right; width StatusFieldRest takes what is left.
constexpr int StatusFieldRest = -1;
constexpr int StatusFieldBorderless = 0x1;
int CreateStatusBar(int number, int window);
void FreeStatusBar(int statusBar);
void AddStatusBarField(int statusBar, int width, int flags = 0);
void StatusBarText(int statusBar, int field, const std::string& text);
// Pango markup ("<b>bold</b>"); GetStatusBarText gives the text without it.
void StatusBarMarkup(int statusBar, int field, const std::string& markup);
std::string GetStatusBarText(int statusBar, int field);
int StatusBarHeight(int statusBar);

}  // namespace pl
