// Windows: the registry by number, opening with the flag set, the signals that
// become window events, keyboard shortcuts, geometry and state.
#include "gui_private.h"

namespace pl::gui {

namespace {

std::map<int, std::unique_ptr<WindowRecord>> windowRegistry;   // per process
int stickyOwner = -1;   // the window sticky windows without a parent stay above

WindowRecord* RecordOf(GtkWidget* window) {
  for (auto& [number, record] : windowRegistry) {
    if (record->window == window) return record.get();
  }
  return nullptr;
}

Event WindowEvent(const WindowRecord& record, EventKind kind) {
  Event event;
  event.kind = kind;
  event.window = record.number;
  return event;
}

gboolean OnDelete(GtkWidget* widget, GdkEvent*, gpointer) {
  if (WindowRecord* record = RecordOf(widget)) RaiseEvent(WindowEvent(*record, EventKind::CloseWindow));
  return TRUE;   // only CloseWindow() closes
}

// Ctrl+Z, Ctrl+Y or Ctrl+Shift+Z: a text field's undo and redo keys.
bool IsUndoKey(const GdkEventKey* key) {
  guint letter = gdk_keyval_to_lower(key->keyval);
  return (key->state & GDK_CONTROL_MASK) && (letter == GDK_KEY_z || letter == GDK_KEY_y);
}

// A text field with the focus edits with its own keys first: Ctrl+V pastes into
// the field, not into the source the window's Paste shortcut is for. Return,
// Escape and Tab stay the window's (a dialog's default, cancel and focus moves).
// Undo and redo, which the toolkit's fields lack, do nothing there rather than
// undo the source unseen. Only the field is asked: the containers around it
// have keys of their own (a splitter's F6 and F8, a panel's Ctrl+Page Down)
// that must not take the window's shortcuts.
bool FocusedFieldTakesKey(GtkWidget* window, GdkEventKey* key) {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
  if (!focus || !GTK_IS_EDITABLE(focus)) return false;
  switch (key->keyval) {
    case GDK_KEY_Return: case GDK_KEY_KP_Enter: case GDK_KEY_ISO_Enter:
    case GDK_KEY_Escape: case GDK_KEY_Tab: case GDK_KEY_ISO_Left_Tab: return false;
    default: return gtk_widget_event(focus, reinterpret_cast<GdkEvent*>(key)) || IsUndoKey(key);
  }
}

// A shortcut stands for the window's menu item of its number, or in a window
// without a menu bar for its button of that number (a dialog's Return and
// Escape). While that item or button is disabled its key does nothing.
bool IsShortcutTargetDisabled(const WindowRecord& record, int item) {
  if (std::optional<bool> disabled = IsWindowMenuItemDisabled(record.number, item)) return *disabled;
  if (record.menuBar) return false;
  GadgetRecord* button = FindGadgetRecord(item);
  if (!button || button->window != record.number) return false;
  if (button->kind != GadgetKind::Button && button->kind != GadgetKind::ButtonImage) return false;
  return !gtk_widget_is_sensitive(button->outer);
}

// A focused push button takes Return as it takes Space: the button the user moved
// to is pressed, not the window's default. Check boxes and a combo box's own
// button leave Return to the window.
bool FocusedButtonTakesReturn(GtkWidget* window, GdkEventKey* key) {
  if (key->keyval != GDK_KEY_Return && key->keyval != GDK_KEY_KP_Enter && key->keyval != GDK_KEY_ISO_Enter) return false;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
  if (!focus || !GTK_IS_BUTTON(focus) || GTK_IS_CHECK_BUTTON(focus) || gtk_widget_get_ancestor(focus, GTK_TYPE_COMBO_BOX))
    return false;
  if (gtk_widget_is_sensitive(focus)) gtk_widget_activate(focus);
  return true;
}

// Shortcuts are looked at before GTK hands the key to the focused widget,
// unless that is a text field that uses the key or a button that takes Return.
gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* key, gpointer) {
  WindowRecord* record = RecordOf(widget);
  if (!record) return FALSE;
  auto found = record->shortcuts.find(ShortcutFromKey(key));
  if (found == record->shortcuts.end()) return FALSE;
  if (FocusedFieldTakesKey(widget, key) || FocusedButtonTakesReturn(widget, key)) return TRUE;
  if (IsShortcutTargetDisabled(*record, found->second)) return TRUE;
  Event event = WindowEvent(*record, EventKind::Menu);
  event.menuItem = found->second;
  RaiseEvent(event);
  return TRUE;
}

gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure*, gpointer) {
  WindowRecord* record = RecordOf(widget);
  if (!record) return FALSE;
  int x, y, width, height;
  gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
  gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
  if (width != record->lastWidth || height != record->lastHeight) {
    record->lastWidth = width, record->lastHeight = height;
    RaiseEvent(WindowEvent(*record, EventKind::SizeWindow));
  }
  if (x != record->lastX || y != record->lastY) {
    record->lastX = x, record->lastY = y;
    RaiseEvent(WindowEvent(*record, EventKind::MoveWindow));
  }
  return FALSE;
}

gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* change, gpointer) {
  WindowRecord* record = RecordOf(widget);
  if (!record) return FALSE;
  int state = (change->new_window_state & GDK_WINDOW_STATE_ICONIFIED) ? WindowStateMinimized
            : (change->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) ? WindowStateMaximized
            : WindowNormal;
  if (state == record->lastState) return FALSE;
  record->lastState = state;
  RaiseEvent(WindowEvent(*record, state == WindowStateMinimized ? EventKind::MinimizeWindow
                                  : state == WindowStateMaximized ? EventKind::MaximizeWindow
                                  : EventKind::RestoreWindow));
  return FALSE;
}

void OnActiveChanged(GObject* object, GParamSpec*, gpointer) {
  WindowRecord* record = RecordOf(GTK_WIDGET(object));
  if (!record) return;
  bool active = gtk_window_is_active(GTK_WINDOW(object));
  RaiseEvent(WindowEvent(*record, active ? EventKind::ActivateWindow : EventKind::DeactivateWindow));
}

// A window that is not resizable keeps its size through geometry hints, so that
// its size stays ours to set rather than its contents' request.
void ApplySizeHints(WindowRecord& record, int width, int height) {
  GdkGeometry hints{};
  int mask = GDK_HINT_MIN_SIZE;
  hints.min_width = record.minimumWidth;
  hints.min_height = record.minimumHeight;
  if (!(record.flags & WindowResizable)) {
    hints.min_width = hints.max_width = width;
    hints.min_height = hints.max_height = height;
    mask |= GDK_HINT_MAX_SIZE;
  }
  gtk_window_set_geometry_hints(GTK_WINDOW(record.window), nullptr, &hints, GdkWindowHints(mask));
}

// Until the window manager has shown a window, the toolkit reports no reliable
// place for it: a window the program moved meanwhile is where it was asked to go.
void MoveWindowTo(WindowRecord& record, int x, int y) {
  gtk_window_move(GTK_WINDOW(record.window), x, y);
  record.hasAskedPlace = !record.isOnScreen;
  record.askedX = x, record.askedY = y;
}

void WindowPlace(const WindowRecord& record, int& x, int& y) {
  if (record.hasAskedPlace) x = record.askedX, y = record.askedY;
  else gtk_window_get_position(GTK_WINDOW(record.window), &x, &y);
}

// Shown, the window is where the window manager put it; hidden, it comes back
// where the toolkit puts it, unless it is moved again.
gboolean OnWindowMapChanged(GtkWidget* widget, GdkEvent* event, gpointer) {
  if (WindowRecord* record = RecordOf(widget)) {
    record->isOnScreen = event->type == GDK_MAP;
    record->hasAskedPlace = false;
  }
  return FALSE;
}

void PlaceWindow(WindowRecord& record, int x, int y, int width, int height, int parent) {
  GtkWindow* window = GTK_WINDOW(record.window);
  gtk_window_set_default_size(window, width, height);
  gtk_window_resize(window, std::max(1, width), std::max(1, height));
  WindowRecord* owner = FindWindowRecord(parent);
  if (owner) gtk_window_set_transient_for(window, GTK_WINDOW(owner->window));
  if ((record.flags & WindowParentCentered) && owner) {
    int ox, oy, ow, oh;
    WindowPlace(*owner, ox, oy);
    gtk_window_get_size(GTK_WINDOW(owner->window), &ow, &oh);
    x = ox + (ow - width) / 2, y = oy + (oh - height) / 2;
  } else if (record.flags & (WindowScreenCentered | WindowParentCentered)) {
    Rect area = DesktopArea(0);
    x = area.x + (area.width - width) / 2, y = area.y + (area.height - height) / 2;
  }
  MoveWindowTo(record, x, y);
}

// The window manager's buttons and actions follow the flags (Motif hints).
void OnWindowRealize(GtkWidget* widget, gpointer) {
  WindowRecord* record = RecordOf(widget);
  if (!record) return;
  int flags = record->flags;
  int functions = GDK_FUNC_MOVE;
  if (flags & WindowResizable) functions |= GDK_FUNC_RESIZE;
  if (flags & WindowMinimizeButton) functions |= GDK_FUNC_MINIMIZE;
  if (flags & WindowMaximizeButton) functions |= GDK_FUNC_MAXIMIZE;
  if (flags & WindowCloseButton) functions |= GDK_FUNC_CLOSE;
  gdk_window_set_functions(gtk_widget_get_window(widget), GdkWMFunction(functions));
}

void ConnectWindowSignals(GtkWidget* window) {
  g_signal_connect(window, "realize", G_CALLBACK(OnWindowRealize), nullptr);
  g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete), nullptr);
  g_signal_connect(window, "key-press-event", G_CALLBACK(OnKeyPress), nullptr);
  g_signal_connect(window, "configure-event", G_CALLBACK(OnConfigure), nullptr);
  g_signal_connect(window, "window-state-event", G_CALLBACK(OnWindowState), nullptr);
  g_signal_connect(window, "notify::is-active", G_CALLBACK(OnActiveChanged), nullptr);
  g_signal_connect(window, "map-event", G_CALLBACK(OnWindowMapChanged), nullptr);
  g_signal_connect(window, "unmap-event", G_CALLBACK(OnWindowMapChanged), nullptr);
}

bool IsWindowNumberUsed(int number) { return windowRegistry.count(number) != 0; }

}  // namespace

std::map<int, std::unique_ptr<WindowRecord>>& Windows() { return windowRegistry; }

WindowRecord* FindWindowRecord(int number) {
  auto found = windowRegistry.find(number);
  return found == windowRegistry.end() ? nullptr : found->second.get();
}

int ChooseNumber(int requested, bool (*isUsed)(int)) {
  static int nextAutomatic = 0x10000000;   // far above every fixed number
  if (requested != -1) return requested;
  while (isUsed(nextAutomatic)) ++nextAutomatic;
  return nextAutomatic++;
}

}  // namespace pl::gui

namespace pl {

using namespace gui;

int OpenWindow(int number, int x, int y, int width, int height, const std::string& title,
               int flags, int parent) {
  if (!InitGui() || number < -1) return -1;
  number = ChooseNumber(number, IsWindowNumberUsed);
  if (IsWindow(number)) CloseWindow(number);
  auto record = std::make_unique<WindowRecord>();
  record->number = number;
  record->flags = flags;
  record->window = gtk_window_new((flags & WindowOverlay) ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(record->window);
  gtk_window_set_title(window, title.c_str());
  gtk_window_set_decorated(window, !(flags & WindowBorderless));
  gtk_window_set_deletable(window, (flags & WindowCloseButton) != 0);
  if (flags & WindowTool) gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_UTILITY);
  // Borderless and tool windows are popups of their owner: not in the task bar.
  gtk_window_set_skip_taskbar_hint(window, (flags & (WindowBorderless | WindowTool)) != 0);
  gtk_window_set_skip_pager_hint(window, (flags & (WindowBorderless | WindowTool)) != 0);
  if (flags & WindowNoActivate) {
    gtk_window_set_focus_on_map(window, FALSE);
    gtk_window_set_accept_focus(window, FALSE);
  }
  record->layout = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  record->gadgetArea = FixedNew();
  gtk_box_pack_start(GTK_BOX(record->layout), record->gadgetArea, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), record->layout);
  gtk_widget_show_all(record->layout);
  WindowRecord& placed = *record;
  windowRegistry[number] = std::move(record);
  ApplySizeHints(placed, width, height);
  PlaceWindow(placed, x, y, width, height, parent);
  ConnectWindowSignals(placed.window);
  if (!(flags & WindowNoGadgets)) UseGadgetList(number);
  if (flags & WindowMaximized) gtk_window_maximize(window);
  if (flags & WindowMinimized) gtk_window_iconify(window);
  if (!(flags & WindowInvisible)) gtk_widget_show(placed.window);
  return number;
}

void CloseWindow(int window) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || record->isClosing) return;
  record->isClosing = true;
  ForgetWindowGadgets(window);
  ForgetWindowMenus(window);
  ForgetWindowBars(window);
  ForgetWindowEvents(window);
  GtkWidget* widget = record->window;
  windowRegistry.erase(window);
  gtk_widget_destroy(widget);
}

bool IsWindow(int window) { return FindWindowRecord(window) != nullptr; }

void HideWindow(int window, bool hide) {
  if (WindowRecord* record = FindWindowRecord(window)) {
    if (hide) gtk_widget_hide(record->window);
    else gtk_widget_show(record->window);
  }
}

bool IsWindowVisible(int window) {
  WindowRecord* record = FindWindowRecord(window);
  return record && gtk_widget_get_visible(record->window);
}

void SetWindowState(int window, int state) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  GtkWindow* widget = GTK_WINDOW(record->window);
  if (state == WindowStateMinimized) {
    gtk_window_iconify(widget);
  } else if (state == WindowStateMaximized) {
    gtk_window_deiconify(widget);
    gtk_window_maximize(widget);
  } else {
    gtk_window_deiconify(widget);
    gtk_window_unmaximize(widget);
  }
}

int GetWindowState(int window) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !gtk_widget_get_realized(record->window)) return WindowNormal;
  GdkWindowState state = gdk_window_get_state(gtk_widget_get_window(record->window));
  if (state & GDK_WINDOW_STATE_ICONIFIED) return WindowStateMinimized;
  if (state & GDK_WINDOW_STATE_MAXIMIZED) return WindowStateMaximized;
  return WindowNormal;
}

void ResizeWindow(int window, int x, int y, int width, int height) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  GtkWindow* widget = GTK_WINDOW(record->window);
  int oldX, oldY, oldWidth, oldHeight;
  WindowPlace(*record, oldX, oldY);
  gtk_window_get_size(widget, &oldWidth, &oldHeight);
  bool keepsPlace = x == Ignore && y == Ignore;
  x = x == Ignore ? oldX : x, y = y == Ignore ? oldY : y;
  width = width == Ignore ? oldWidth : width, height = height == Ignore ? oldHeight : height;
  ApplySizeHints(*record, width, height);
  gtk_window_resize(widget, std::max(1, width), std::max(1, height));
  // A size alone leaves the place to the window manager: a window it has not
  // placed yet reports 0, 0, and moving it there would undo where it opened.
  if (keepsPlace) return;
  MoveWindowTo(*record, x, y);
}

int WindowX(int window) {
  WindowRecord* record = FindWindowRecord(window);
  int x = 0, y = 0;
  if (record) WindowPlace(*record, x, y);
  return x;
}

int WindowY(int window) {
  WindowRecord* record = FindWindowRecord(window);
  int x = 0, y = 0;
  if (record) WindowPlace(*record, x, y);
  return y;
}

int WindowWidth(int window) {
  WindowRecord* record = FindWindowRecord(window);
  int width = 0, height = 0;
  if (record) gtk_window_get_size(GTK_WINDOW(record->window), &width, &height);
  return width;
}

int WindowHeight(int window) {
  WindowRecord* record = FindWindowRecord(window);
  int width = 0, height = 0;
  if (record) gtk_window_get_size(GTK_WINDOW(record->window), &width, &height);
  return height;
}

void SetWindowMinimumSize(int window, int width, int height) {
  WindowRecord* record = FindWindowRecord(window);
  // Unchanged hints are not sent again: a window that sets them on each of its
  // size events would otherwise be asked to lay itself out over and over.
  if (record && (record->minimumWidth != width || record->minimumHeight != height)) {
    record->minimumWidth = width, record->minimumHeight = height;
    ApplySizeHints(*record, WindowWidth(window), WindowHeight(window));
  }
}

void SetWindowTitle(int window, const std::string& title) {
  if (WindowRecord* record = FindWindowRecord(window)) gtk_window_set_title(GTK_WINDOW(record->window), title.c_str());
}

std::string GetWindowTitle(int window) {
  WindowRecord* record = FindWindowRecord(window);
  const char* title = record ? gtk_window_get_title(GTK_WINDOW(record->window)) : nullptr;
  return title ? title : "";
}

void DisableWindow(int window, bool disable) {
  if (WindowRecord* record = FindWindowRecord(window)) gtk_widget_set_sensitive(record->window, !disable);
}

int GetActiveWindow() {
  for (auto& [number, record] : windowRegistry) {
    if (gtk_window_is_active(GTK_WINDOW(record->window))) return number;
  }
  return -1;
}

void SetActiveWindow(int window) {
  if (WindowRecord* record = FindWindowRecord(window)) {
    gtk_widget_show(record->window);
    gtk_window_present_with_time(GTK_WINDOW(record->window), GDK_CURRENT_TIME);
  }
}

void RaiseWindow(int window) {
  WindowRecord* record = FindWindowRecord(window);
  if (record && gtk_widget_get_realized(record->window)) gdk_window_raise(gtk_widget_get_window(record->window));
}

void SetStickyOwner(int window) { stickyOwner = window; }

// Above the owner as its transient: the window manager keeps it over the owner
// and stacks the owner's later dialogs over both; above everything otherwise.
void SetWindowSticky(int window, bool keepAbove) {
  WindowRecord* record = FindWindowRecord(window);
  WindowRecord* owner = FindWindowRecord(stickyOwner);
  if (!record) return;
  GtkWindow* gtkWindow = GTK_WINDOW(record->window);
  bool hasParent = gtk_window_get_transient_for(gtkWindow) && !record->isAboveStickyOwner;
  if (!owner || owner == record || hasParent) return gtk_window_set_keep_above(gtkWindow, keepAbove);
  gtk_window_set_transient_for(gtkWindow, keepAbove ? GTK_WINDOW(owner->window) : nullptr);
  record->isAboveStickyOwner = keepAbove;
}

void SetDefaultWindowIcon(int image) {
  if (GdkPixbuf* icon = ImagePixbuf(image)) gtk_window_set_default_icon(icon);   // GTK keeps a reference
}

void AddKeyboardShortcut(int window, int shortcut, int menuItem) {
  if (WindowRecord* record = FindWindowRecord(window)) record->shortcuts[shortcut] = menuItem;
}

void RemoveKeyboardShortcut(int window, int shortcut) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  if (shortcut == AllShortcuts) record->shortcuts.clear();
  else record->shortcuts.erase(shortcut);
}

void* WindowNative(int window) {
  WindowRecord* record = FindWindowRecord(window);
  return record ? record->window : nullptr;
}

}  // namespace pl
