// GUI start, the crash hook, desktop facts, the clipboard and the small
// conversions the other GUI files share.
#include "gui_private.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace pl {

namespace {

// Starts GTK once per process and answers the small questions the rest of the GUI asks about
// desktop, theme, keyboard and clipboard. Functions that need the display call InitGui themselves
// and return a neutral value when it fails, so callers need no set order and also work without a
// display. Crash reporting does not depend on the GUI at all. The helpers in pl::gui keep no state
// and convert colours, label texts and key events between the program's form and GTK's.
enum class GuiStart { NotTried, Started, Failed };
// A failed start is remembered too, so later calls return false at once instead of trying the
// display again.
GuiStart guiStart = GuiStart::NotTried;   // per process

CrashHandler crashHandler;   // set by the IDE's crash handler module

}  // namespace

bool InitGui() {
  if (guiStart == GuiStart::NotTried) {
    XInitThreads();   // before any Xlib call: threads post events to the GUI
    gdk_set_allowed_backends("x11");   // root-window properties and XTest need X, also under Wayland
    // gtk_init_check reports a missing display by its result, where gtk_init would end the
    // program. It opens the display, so the two calls above must come first.
    guiStart = gtk_init_check(nullptr, nullptr) ? GuiStart::Started : GuiStart::Failed;
    if (guiStart == GuiStart::Started) gui::WatchPointerButtons();
  }
  return guiStart == GuiStart::Started;
}

// Only looks; unlike InitGui it never starts the GUI.
bool IsGuiStarted() { return guiStart == GuiStart::Started; }

void SetCrashHandler(CrashHandler handler) { crashHandler = std::move(handler); }

// Comes back to the caller if the handler returns. Only without a handler is the process certain
// to end here.
void ReportCrash(const std::string& message, const std::string& file, int line) {
  if (crashHandler) {
    crashHandler(message, file, line);
    return;
  }
  std::fprintf(stderr, "Fatal error: %s (%s line %d)\n", message.c_str(), file.c_str(), line);
  std::abort();
}

int DoubleClickTime() {
  // The answer when the GUI cannot start.
  int time = 400;
  if (InitGui()) g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &time, nullptr);
  return time;
}

double DesktopScale() { return 1.0; }

int DesktopCount() {
  return InitGui() ? gdk_display_get_n_monitors(gdk_display_get_default()) : 0;
}

Rect DesktopArea(int desktop) {
  Rect area;
  if (!InitGui()) return area;
  GdkMonitor* monitor = gdk_display_get_monitor(gdk_display_get_default(), desktop);
  // GDK gives null for an index with no monitor; the caller then gets a default Rect.
  if (!monitor) return area;
  GdkRectangle geometry;
  gdk_monitor_get_geometry(monitor, &geometry);
  // Position counts within the whole desktop, so x and y can be other than 0 on a second monitor.
  // Code that centres a window has to add them.
  return Rect{geometry.x, geometry.y, geometry.width, geometry.height};
}

void DesktopPointer(int& x, int& y) {
  // Set first, so both outputs hold a value when there is no display.
  x = y = 0;
  if (!InitGui()) return;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
}

namespace {

int PackColor(const GdkRGBA& color, double shade = 1.0) {
  // Clamped after shading, then rounded to the nearest step by the 0.5: a channel of 0.5 gives
  // 127.5 + 0.5 = 128.
  auto channel = [&](double value) { return int(std::clamp(value * shade, 0.0, 1.0) * 255 + 0.5); };
  // Red ends up in the highest of the three bytes, the layout ToRgba takes apart again. Alpha is
  // dropped.
  return (channel(color.red) << 16) | (channel(color.green) << 8) | channel(color.blue);
}

}  // namespace

ThemeColors DesktopThemeColors() {
  ThemeColors colors;
  if (!InitGui()) return colors;
  // A window's style context knows the theme's named colours.
  GtkWidget* probe = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkStyleContext* context = gtk_widget_get_style_context(probe);
  GdkRGBA color;
  // Each lookup can fail on its own, as a theme need not define these names; the field then keeps
  // its default from ThemeColors.
  if (gtk_style_context_lookup_color(context, "theme_bg_color", &color)) {
    colors.background = PackColor(color);
    colors.dark = PackColor(color, 0.7);     // the classic dark and mid shades
    colors.mid = PackColor(color, 0.85);
  }
  if (gtk_style_context_lookup_color(context, "theme_fg_color", &color)) colors.foreground = PackColor(color);
  if (gtk_style_context_lookup_color(context, "theme_selected_bg_color", &color)) colors.selectedBackground = PackColor(color);
  if (gtk_style_context_lookup_color(context, "theme_selected_fg_color", &color)) colors.selectedForeground = PackColor(color);
  // GTK itself holds the reference to a toplevel window, so without this call the probe, which is
  // never shown, would stay for the life of the process.
  gtk_widget_destroy(probe);
  return colors;
}

int KeyboardModifiers() {
  if (!InitGui()) return 0;
  guint state = gdk_keymap_get_modifier_state(gdk_keymap_get_for_display(gdk_display_get_default()));
  // The values add up: Shift with Control is 5. This is the keyboard's state now, not at the time
  // of some earlier event.
  return (state & GDK_SHIFT_MASK ? 1 : 0) | (state & GDK_CONTROL_MASK ? 4 : 0) | (state & GDK_MOD1_MASK ? 8 : 0);
}

void SetClipboardText(const std::string& text) {
  if (InitGui()) gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.c_str(), int(text.size()));
}

std::string GetClipboardText() {
  if (!InitGui()) return "";
  // gtk_clipboard_wait_for_text runs the main loop until the owner of the clipboard answers, so
  // other events can be handled inside this call. The flag marks exactly that span and must be
  // cleared right after it.
  gui::WaitingForClipboard(true);
  gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
  gui::WaitingForClipboard(false);
  // Null means the clipboard holds no text. g_free below accepts null as well.
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

}  // namespace pl

namespace pl::gui {

GdkRGBA ToRgba(int color, double alpha) {
  return GdkRGBA{((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0, alpha};
}

// GTK marks the access key with "_" where the program's texts use "&". A real underscore is
// doubled so that GTK shows it, and "&&" stands for one ampersand: "a_b && &c" becomes "a__b &
// _c".
std::string ToMnemonic(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_') out += "__";
    else if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;
    else if (text[i] == '&') out += '_';
    else out += text[i];
  }
  return out;
}

// Returns at least one part: an empty text gives one empty string, "a,,b" gives three parts, and a
// separator at the end adds an empty last one.
std::vector<std::string> SplitText(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

int ShortcutFromKey(const GdkEventKey* key) {
  // GDK reports Shift+Tab as a key of its own; mapped back, it becomes Tab plus ShortcutShift.
  // Upper case makes "a" and "A" the same key, so only the modifier tells them apart.
  guint keyval = key->keyval == GDK_KEY_ISO_Left_Tab ? GDK_KEY_Tab : gdk_keyval_to_upper(key->keyval);
  int shortcut = int(keyval);
  // Only these three modifiers are copied, so Caps Lock or Num Lock does not keep a shortcut from
  // matching.
  if (key->state & GDK_SHIFT_MASK) shortcut |= ShortcutShift;
  if (key->state & GDK_CONTROL_MASK) shortcut |= ShortcutControl;
  if (key->state & GDK_MOD1_MASK) shortcut |= ShortcutAlt;
  return shortcut;
}

}  // namespace pl::gui
