// Menus: menu bars and popups by number, items by number within a menu, image
// items built from a box with an icon and a label (the stock image item is
// deprecated), shortcut texts right-aligned as accelerator labels.
#include "gui_private.h"

#include "platform/gui/menus.h"

namespace pl::gui {

namespace {

struct MenuRecord {
  int number = -1;
  int window = -1;                 // -1 for popups
  GtkWidget* shell = nullptr;      // GtkMenuBar or GtkMenu (referenced by us)
  bool withImages = false;
  std::map<int, GtkWidget*> items;  // item number -> GtkMenuItem
};

std::map<int, std::unique_ptr<MenuRecord>> menuRegistry;   // per process
MenuRecord* building = nullptr;          // the menu being built
std::vector<GtkWidget*> openShells;      // where items go: the last title or sub-menu

// The pointer button pressed and not yet released, as the toolkit has handled
// them; 0 when none is held.
struct HeldButton {
  guint button = 0;
  guint32 time = 0;
};
HeldButton heldButton;

void WatchButton(GdkEvent* event, gpointer) {
  if (event->type == GDK_BUTTON_PRESS) heldButton = {event->button.button, event->button.time};
  else if (event->type == GDK_BUTTON_RELEASE && event->button.button == heldButton.button) heldButton = {};
  gtk_main_do_event(event);
}

bool IsMenuNumberUsed(int number) { return menuRegistry.count(number) != 0; }

MenuRecord* FindMenu(int number) {
  auto found = menuRegistry.find(number);
  return found == menuRegistry.end() ? nullptr : found->second.get();
}

void OnActivate(GtkMenuItem* item, gpointer) {
  if (g_object_get_data(G_OBJECT(item), "pl-updating") || gtk_menu_item_get_submenu(item)) return;  // a sub-menu opens
  MenuRecord* menu = FindMenu(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "pl-menu")));
  if (!menu) return;
  Event event;
  event.kind = EventKind::Menu;
  event.window = menu->window;
  event.menuItem = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "pl-item"));
  if (menu->window == -1) event.window = int(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(menu->shell), "pl-shown-in")));
  RaiseEvent(event);
}

// The item's child: [icon] label [shortcut text].
GtkWidget* ItemContent(const std::string& text, int image, bool withImages) {
  std::vector<std::string> parts = SplitText(text, '\t');
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  if (withImages) {
    GtkWidget* icon = ImagePixbuf(image) ? gtk_image_new_from_pixbuf(ImagePixbuf(image)) : gtk_image_new();
    gtk_widget_set_size_request(icon, 16, 16);
    gtk_box_pack_start(GTK_BOX(box), icon, FALSE, FALSE, 0);
  }
  GtkWidget* label = gtk_label_new_with_mnemonic(ToMnemonic(parts[0]).c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
  g_object_set_data(G_OBJECT(box), "pl-label", label);
  if (parts.size() > 1) {
    GtkWidget* accelerator = gtk_label_new(parts[1].c_str());
    gtk_style_context_add_class(gtk_widget_get_style_context(accelerator), "accelerator");
    gtk_box_pack_end(GTK_BOX(box), accelerator, FALSE, FALSE, 0);
    g_object_set_data(G_OBJECT(box), "pl-shortcut", accelerator);
  }
  return box;
}

// The labels of content made by ItemContent take a text of the same shape (with a
// shortcut text or without); false when the text needs content of another shape.
bool RelabelContent(GtkWidget* content, const std::string& text) {
  auto* label = content ? static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(content), "pl-label")) : nullptr;
  auto* shortcut = label ? static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(content), "pl-shortcut")) : nullptr;
  std::vector<std::string> parts = SplitText(text, '\t');
  if (!label || parts.size() != (shortcut ? 2u : 1u)) return false;
  gtk_label_set_text_with_mnemonic(GTK_LABEL(label), ToMnemonic(parts[0]).c_str());
  if (shortcut) gtk_label_set_text(GTK_LABEL(shortcut), parts[1].c_str());
  return true;
}

GtkWidget* CurrentShell() { return openShells.empty() ? nullptr : openShells.back(); }

// The item's text as given, tab and shortcut included, for GetMenuItemText.
void KeepText(GtkWidget* widget, const std::string& text) {
  g_object_set_data_full(G_OBJECT(widget), "pl-text", g_strdup(text.c_str()), g_free);
}

GtkWidget* NewPlainItem(const std::string& text, int image, bool withImages) {
  GtkWidget* widget = gtk_menu_item_new();
  g_object_set_data(G_OBJECT(widget), "pl-image", GINT_TO_POINTER(image + 1));   // kept for SetMenuItemText
  KeepText(widget, text);
  gtk_container_add(GTK_CONTAINER(widget), ItemContent(text, image, withImages));
  return widget;
}

// Puts the item into shell at position (-1: last) as number of the menu.
void PlaceItem(MenuRecord& menu, GtkWidget* shell, GtkWidget* item, int number, int position) {
  g_object_set_data(G_OBJECT(item), "pl-menu", GINT_TO_POINTER(menu.number));
  g_object_set_data(G_OBJECT(item), "pl-item", GINT_TO_POINTER(number));
  if (number >= 0) {
    menu.items[number] = item;
    g_signal_connect(item, "activate", G_CALLBACK(OnActivate), nullptr);
  }
  gtk_menu_shell_insert(GTK_MENU_SHELL(shell), item, position);
  gtk_widget_show_all(item);
}

void AppendItem(GtkWidget* item, int number) {
  GtkWidget* shell = CurrentShell();
  if (!building || !shell) {
    g_object_ref_sink(item);
    g_object_unref(item);
    return;
  }
  PlaceItem(*building, shell, item, number, -1);
}

GtkWidget* FindItem(int menu, int item) {
  MenuRecord* record = FindMenu(menu);
  if (!record) return nullptr;
  auto found = record->items.find(item);
  return found == record->items.end() ? nullptr : found->second;
}

int StartMenu(int number, int window, GtkWidget* shell, bool withImages) {
  number = ChooseNumber(number, IsMenuNumberUsed);
  FreeMenu(number);
  auto record = std::make_unique<MenuRecord>();
  record->number = number;
  record->window = window;
  record->shell = GTK_WIDGET(g_object_ref_sink(shell));
  record->withImages = withImages;
  building = record.get();
  openShells.assign(1, shell);
  menuRegistry[number] = std::move(record);
  return number;
}

}  // namespace

}  // namespace pl::gui

namespace pl {

using namespace gui;

int CreateMenu(int number, int window, bool withImages) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || number < -1) return -1;
  ForgetWindowMenus(window);   // one menu bar per window
  GtkWidget* bar = gtk_menu_bar_new();
  record->menuBar = bar;
  gtk_box_pack_start(GTK_BOX(record->layout), bar, FALSE, FALSE, 0);
  gtk_box_reorder_child(GTK_BOX(record->layout), bar, 0);
  gtk_widget_show(bar);
  int result = StartMenu(number, window, bar, withImages);
  openShells.clear();   // a menu bar takes titles first
  openShells.push_back(nullptr);
  return result;
}

int CreatePopupMenu(int number, bool withImages) {
  if (!InitGui() || number < -1) return -1;
  return StartMenu(number, -1, gtk_menu_new(), withImages);
}

void FreeMenu(int menu) {
  auto found = menuRegistry.find(menu);
  if (found == menuRegistry.end()) return;
  if (building == found->second.get()) building = nullptr, openShells.clear();
  GtkWidget* shell = found->second->shell;
  if (WindowRecord* window = FindWindowRecord(found->second->window)) {
    if (window->menuBar == shell) window->menuBar = nullptr;
  }
  menuRegistry.erase(found);
  gtk_widget_destroy(shell);
  g_object_unref(shell);
}

bool IsMenu(int menu) { return FindMenu(menu) != nullptr; }

}  // namespace pl

namespace pl::gui {

void WatchPointerButtons() { gdk_event_handler_set(WatchButton, nullptr, nullptr); }

void ForgetWindowMenus(int window) {
  std::vector<int> numbers;
  for (auto& [number, menu] : menuRegistry) {
    if (menu->window == window) numbers.push_back(number);
  }
  for (int number : numbers) FreeMenu(number);
}

// Off itself, or out of reach under a disabled sub-menu or title.
bool IsItemOrMenuAboveDisabled(GtkWidget* item) {
  while (item) {
    if (!gtk_widget_get_sensitive(item)) return true;
    GtkWidget* shell = gtk_widget_get_parent(item);
    item = shell && GTK_IS_MENU(shell) ? gtk_menu_get_attach_widget(GTK_MENU(shell)) : nullptr;
  }
  return false;
}

std::optional<bool> IsWindowMenuItemDisabled(int window, int item) {
  for (auto& [number, menu] : menuRegistry) {
    if (menu->window != window) continue;
    if (auto found = menu->items.find(item); found != menu->items.end()) return IsItemOrMenuAboveDisabled(found->second);
  }
  return std::nullopt;
}

}  // namespace pl::gui

namespace pl {

void MenuTitle(const std::string& text) {
  if (!building || !GTK_IS_MENU_BAR(building->shell)) return;
  GtkWidget* title = gtk_menu_item_new_with_mnemonic(ToMnemonic(text).c_str());
  GtkWidget* submenu = gtk_menu_new();
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), submenu);
  gtk_menu_shell_append(GTK_MENU_SHELL(building->shell), title);
  gtk_widget_show_all(title);
  openShells.assign(1, submenu);
}

void MenuItem(int item, const std::string& text, int image) {
  if (!building) return;
  AppendItem(NewPlainItem(text, image, building->withImages), item);
}

void MenuCheckItem(int item, const std::string& text) {
  if (!building) return;
  GtkWidget* widget = gtk_check_menu_item_new();
  KeepText(widget, text);
  gtk_container_add(GTK_CONTAINER(widget), ItemContent(text, -1, false));
  AppendItem(widget, item);
}

void MenuBar() { AppendItem(gtk_separator_menu_item_new(), -1); }

void OpenSubMenu(const std::string& text, int image, int item) {
  if (!building || !CurrentShell()) return;
  GtkWidget* widget = gtk_menu_item_new();
  gtk_container_add(GTK_CONTAINER(widget), ItemContent(text, image, building->withImages));
  GtkWidget* submenu = gtk_menu_new();
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), submenu);
  AppendItem(widget, item);
  openShells.push_back(submenu);
}

void CloseSubMenu() {
  if (openShells.size() > 1) openShells.pop_back();
}

void SetMenuItemState(int menu, int item, bool checked) {
  GtkWidget* widget = FindItem(menu, item);
  if (!widget || !GTK_IS_CHECK_MENU_ITEM(widget)) return;
  g_object_set_data(G_OBJECT(widget), "pl-updating", GINT_TO_POINTER(1));
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), checked);
  g_object_set_data(G_OBJECT(widget), "pl-updating", nullptr);
}

bool GetMenuItemState(int menu, int item) {
  GtkWidget* widget = FindItem(menu, item);
  return widget && GTK_IS_CHECK_MENU_ITEM(widget) && gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(widget));
}

void DisableMenuItem(int menu, int item, bool disable) {
  if (GtkWidget* widget = FindItem(menu, item)) gtk_widget_set_sensitive(widget, !disable);
}

bool IsMenuItemDisabled(int menu, int item) {
  GtkWidget* widget = FindItem(menu, item);
  return widget && !gtk_widget_get_sensitive(widget);
}

void SetMenuItemText(int menu, int item, const std::string& text) {
  GtkWidget* widget = FindItem(menu, item);
  MenuRecord* record = FindMenu(menu);
  if (!widget || !record) return;
  KeepText(widget, text);
  if (RelabelContent(gtk_bin_get_child(GTK_BIN(widget)), text)) return;
  gtk_container_remove(GTK_CONTAINER(widget), gtk_bin_get_child(GTK_BIN(widget)));
  int image = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "pl-image")) - 1;
  gtk_container_add(GTK_CONTAINER(widget), ItemContent(text, image, record->withImages && !GTK_IS_CHECK_MENU_ITEM(widget)));
  gtk_widget_show_all(widget);
}

void InsertSubMenuItem(int menu, int subMenu, int position, int item, const std::string& text) {
  MenuRecord* record = FindMenu(menu);
  GtkWidget* opener = FindItem(menu, subMenu);
  GtkWidget* shell = opener ? gtk_menu_item_get_submenu(GTK_MENU_ITEM(opener)) : nullptr;
  if (!shell || item < 0 || FindItem(menu, item)) return;
  PlaceItem(*record, shell, NewPlainItem(text, -1, record->withImages), item, position);
}

void FreeMenuItem(int menu, int item) {
  GtkWidget* widget = FindItem(menu, item);
  if (!widget) return;
  FindMenu(menu)->items.erase(item);
  gtk_widget_destroy(widget);
}

std::string GetMenuItemText(int menu, int item) {
  GtkWidget* widget = FindItem(menu, item);
  auto* text = widget ? static_cast<const char*>(g_object_get_data(G_OBJECT(widget), "pl-text")) : nullptr;
  return text ? text : "";
}

void DisplayPopupMenu(int menu, int window, int x, int y) {
  MenuRecord* record = FindMenu(menu);
  WindowRecord* owner = FindWindowRecord(window);
  if (!record || !GTK_IS_MENU(record->shell) || !owner) return;
  g_object_set_data(G_OBJECT(record->shell), "pl-shown-in", GINT_TO_POINTER(window));
  if (!gtk_menu_get_attach_widget(GTK_MENU(record->shell))) {
    gtk_menu_attach_to_widget(GTK_MENU(record->shell), owner->window, nullptr);
  }
  // Menus are shown from the program's own event loop, after GTK's handler of
  // the click has returned: there is no current event to place the menu by, so
  // it is placed at a rectangle of the window, the pointer's or the given one.
  GdkWindow* target = gtk_widget_get_window(owner->window);
  if (!target) return;
  GdkRectangle place = {x, y, 1, 1};
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(target));
  GdkDevice* pointer = gdk_seat_get_pointer(seat);
  if (x < 0 || y < 0) gdk_window_get_device_position(target, pointer, &place.x, &place.y, nullptr);
  // The click that opened the menu, remade: the menu takes its grab and its
  // release handling from it. A menu shown while the button of a press is still
  // held is told that press, so the release that ends the click leaves it open,
  // as a desktop's menus stay; one shown after the release waits for the next.
  GdkEvent* trigger = gdk_event_new(GDK_BUTTON_PRESS);
  trigger->button.window = GDK_WINDOW(g_object_ref(target));
  trigger->button.send_event = TRUE;
  trigger->button.time = heldButton.button ? heldButton.time : GDK_CURRENT_TIME;
  trigger->button.x = place.x, trigger->button.y = place.y;
  trigger->button.button = heldButton.button ? heldButton.button : 3;
  gdk_event_set_device(trigger, pointer);
  gtk_menu_popup_at_rect(GTK_MENU(record->shell), target, &place, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
  gdk_event_free(trigger);
}

bool MenuItemScreenCenter(int menu, int item, int* x, int* y) {
  GtkWidget* widget = FindItem(menu, item);
  GdkWindow* window = widget && gtk_widget_get_mapped(widget) ? gtk_widget_get_window(widget) : nullptr;
  if (!window) return false;
  GtkAllocation area;
  gtk_widget_get_allocation(widget, &area);
  int originX = 0, originY = 0;
  gdk_window_get_origin(window, &originX, &originY);
  *x = originX + area.x + area.width / 2, *y = originY + area.y + area.height / 2;
  return true;
}

bool IsPopupMenuShown(int menu) {
  MenuRecord* record = FindMenu(menu);
  return record && GTK_IS_MENU(record->shell) && gtk_widget_get_mapped(record->shell);
}

int MenuBarHeight(int window) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->menuBar || !gtk_widget_get_visible(record->menuBar)) return 0;
  int natural = 0;
  gtk_widget_get_preferred_height(record->menuBar, nullptr, &natural);
  return natural;
}

}  // namespace pl
