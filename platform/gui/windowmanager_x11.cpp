// The window manager's name as X11 tells it: the root window names a check window,
// which must name itself the same way, and carries the window manager's name.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/gui/windows.h"

namespace pl {

namespace {

// The property's items when it has this type and format, else empty.
std::string ReadProperty(Display* display, Window window, Atom property, Atom type, int format, long maxItems) {
  Atom actualType = None;
  int actualFormat = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  std::string bytes;
  if (XGetWindowProperty(display, window, property, 0, maxItems, False, type, &actualType, &actualFormat, &items,
                         &left, &data) == Success && data && actualType == type && actualFormat == format && items > 0)
    bytes.assign(reinterpret_cast<char*>(data), format == 32 ? sizeof(long) : items);
  if (data) XFree(data);
  return bytes;
}

// A check window that is gone raises BadWindow, which must not end the program.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

Window CheckWindow(Display* display, Window window, Atom check) {
  std::string value = ReadProperty(display, window, check, XA_WINDOW, 32, 1);
  return value.empty() ? None : Window(*reinterpret_cast<const long*>(value.data()));
}

}  // namespace

std::string WindowManagerName() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return "";
  XErrorHandler previous = XSetErrorHandler(IgnoreError);
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Window supporting = CheckWindow(display, DefaultRootWindow(display), check);
  std::string name;
  if (supporting != None && CheckWindow(display, supporting, check) == supporting)
    name = ReadProperty(display, supporting, XInternAtom(display, "_NET_WM_NAME", False),
                        XInternAtom(display, "UTF8_STRING", False), 8, 6400 / 4);
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return name;
}

}  // namespace pl
