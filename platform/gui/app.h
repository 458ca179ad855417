// Start of the GUI: the display is opened only when a window is first needed, so
// command-line modes run without one. Also the crash hook that every callback
// trampoline reports escaped exceptions to, and a few desktop facts.
#pragma once

#include <functional>
#include <string>

namespace pl {

// Opens the display and starts GTK (threads are initialised for Xlib first).
// Safe to call often; false when there is no display. Every other GUI function
// calls it itself, so an explicit call is only needed to test for a display.
bool InitGui();
bool IsGuiStarted();

// Receives what escaped a callback (message, file, line; -1 when unknown). The
// default prints to stderr and aborts.
using CrashHandler = std::function<void(const std::string& message, const std::string& file, int line)>;
void SetCrashHandler(CrashHandler handler);
void ReportCrash(const std::string& message, const std::string& file = "", int line = -1);

int DoubleClickTime();       // milliseconds
double DesktopScale();       // 1.0: coordinates are device pixels on Linux

// Desktops (monitors) and the pointer.
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};
int DesktopCount();
Rect DesktopArea(int desktop);        // in desktop coordinates
void DesktopPointer(int& x, int& y);

// The desktop theme's colours (0xRRGGBB), for gadgets that draw themselves.
struct ThemeColors {
  int background = 0xF0F0F0, foreground = 0x000000;
  int dark = 0xA8A8A8, mid = 0xCCCCCC;           // shades of the background
  int selectedBackground = 0x3584E4, selectedForeground = 0xFFFFFF;
};
ThemeColors DesktopThemeColors();

// The modifier keys held now: 1 Shift, 4 Control, 8 Alt (as canvas events report them).
int KeyboardModifiers();

// Text clipboard.
void SetClipboardText(const std::string& text);
std::string GetClipboardText();

}  // namespace pl
