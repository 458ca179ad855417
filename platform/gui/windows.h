// Windows, by caller-chosen number (or -1: a number is picked and returned).
//
// Coordinates: a window's position is that of its frame's interior on the desktop,
// and its width and height are those of the interior, menu bar, toolbar and status
// bar included. Gadget coordinates start below the menu bar and the toolbar:
// gadget y = 0 is the first line under them, so the gadget area's height is
// WindowHeight - MenuBarHeight - ToolbarHeight - StatusBarHeight.
#pragma once

#include <string>

namespace pl {

enum WindowFlags : int {
  WindowInvisible = 0x1,
  WindowResizable = 0x2,
  WindowCloseButton = 0x4,     // and the system menu
  WindowTitleBar = 0x8,
  WindowMaximizeButton = 0x10,
  WindowMinimizeButton = 0x20,
  WindowScreenCentered = 0x40,
  WindowBorderless = 0x80,
  WindowParentCentered = 0x100,
  WindowMaximized = 0x200,
  WindowMinimized = 0x400,
  WindowTool = 0x800,
  WindowNoGadgets = 0x1000,    // no gadget list is made current
  WindowNoActivate = 0x2000,   // never takes the keyboard focus, not even from a click
  // Above every window and left alone by the window manager: no frame, no focus,
  // nothing for it to make or undo (a start-up picture).
  WindowOverlay = 0x4000,
};

enum WindowState : int { WindowNormal = 0, WindowStateMaximized = 512, WindowStateMinimized = 1024 };

constexpr int Ignore = -65535;   // ResizeWindow/ResizeGadget: keep this value

// Shortcut keys: a GDK key value (letters upper case) with these bits.
constexpr int ShortcutShift = 0x10000;
constexpr int ShortcutControl = 0x20000;
constexpr int ShortcutAlt = 0x40000;
constexpr int AllShortcuts = -1;

// Opens a window and, unless WindowNoGadgets, makes its gadget list current.
// parent -1: none. Returns the number, or -1 when it cannot be opened.
int OpenWindow(int number, int x, int y, int width, int height, const std::string& title,
               int flags, int parent = -1);
void CloseWindow(int window);
bool IsWindow(int window);

void HideWindow(int window, bool hide);
bool IsWindowVisible(int window);
void SetWindowState(int window, int state);
int GetWindowState(int window);
void ResizeWindow(int window, int x, int y, int width, int height);   // Ignore keeps
int WindowX(int window);
int WindowY(int window);
int WindowWidth(int window);
int WindowHeight(int window);
void SetWindowMinimumSize(int window, int width, int height);
void SetWindowTitle(int window, const std::string& title);
std::string GetWindowTitle(int window);
void DisableWindow(int window, bool disable);
int GetActiveWindow();              // -1 when none of ours is active
void SetActiveWindow(int window);   // raise, show and focus
void RaiseWindow(int window);       // above the others, without focus
// A sticky window stays above others: one opened with a parent above every window,
// one without above the sticky owner only, once that is set (the main window), so
// that the program's own dialogs and menus, shown later, come above it.
void SetWindowSticky(int window, bool keepAbove);
void SetStickyOwner(int window);
void SetDefaultWindowIcon(int image);
void EnableWindowDrop(int window, bool enable);   // Drop events with files
// The running window manager's own name (windowmanager_x11.cpp); "" when it names none.
std::string WindowManagerName();

// Keyboard shortcuts fire before the focused gadget sees the key (Tab and Return
// included) and deliver a Menu event with menuItem.
void AddKeyboardShortcut(int window, int shortcut, int menuItem);
void RemoveKeyboardShortcut(int window, int shortcut);   // AllShortcuts: every one

void* WindowNative(int window);   // the GtkWindow*

}  // namespace pl
