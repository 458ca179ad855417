// Toolbars and status bars of windows, by number. A toolbar sits under the menu
// bar, a status bar at the bottom; both live in the window's layout box, so
// gadget y = 0 stays the first line under the toolbar.
#include "gui_private.h"

#include "platform/gui/menus.h"

namespace pl::gui {

namespace {

// Keeps toolbars and status bars in two registries from number to record, while the widgets belong
// to the window's layout box. Creating a bar first frees the one with the same number and the one
// the window already has, then notes the new widget in the WindowRecord. Tool buttons carry their
// window and item number as object data, from which a click becomes a menu event. Each bar ends
// through its Free function, and ForgetWindowBars calls these for a whole window. Unknown numbers
// are ignored or give an empty result.
struct ToolbarRecord {
  int window = -1;
  GtkWidget* toolbar = nullptr;
  // Borrowed pointers: the toolbar widget owns the buttons, so they are gone once it is destroyed.
  std::map<int, GtkToolItem*> buttons;   // item number -> button
};

struct StatusBarRecord {
  int window = -1;
  GtkWidget* box = nullptr;              // a horizontal box of field labels
  // The index is the field number, in the order the fields were added.
  std::vector<GtkWidget*> labels;
};

std::map<int, std::unique_ptr<ToolbarRecord>> toolbars;       // per process
std::map<int, std::unique_ptr<StatusBarRecord>> statusBars;   // per process

// Each registry has its own check, so a toolbar and a status bar may have the same number.
bool IsToolbarNumberUsed(int number) { return toolbars.count(number) != 0; }
bool IsStatusBarNumberUsed(int number) { return statusBars.count(number) != 0; }

// Uses find rather than operator[], which would add an empty record for an unknown number.
template <typename Record> Record* Find(std::map<int, std::unique_ptr<Record>>& registry, int number) {
  auto found = registry.find(number);
  return found == registry.end() ? nullptr : found->second.get();
}

void OnToolClicked(GtkToolButton* button, gpointer) {
  // Set while SetToolbarButtonState changes a toggle, so that a change by the program raises no
  // event.
  if (g_object_get_data(G_OBJECT(button), "pl-updating")) return;
  Event event;
  event.kind = EventKind::Menu;
  event.window = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "pl-window"));
  event.menuItem = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "pl-item"));
  RaiseEvent(event);
}

// An unknown toolbar and an unknown item both give nullptr, so callers need a single check.
GtkToolItem* FindButton(int toolbar, int item) {
  ToolbarRecord* record = Find(toolbars, toolbar);
  if (!record) return nullptr;
  auto found = record->buttons.find(item);
  return found == record->buttons.end() ? nullptr : found->second;
}

template <typename Record> void FreeWindowBar(std::map<int, std::unique_ptr<Record>>& registry, int window, void (*free)(int)) {
  // The numbers are collected first because free erases from this registry, which would invalidate
  // the iterator of a loop still running over it.
  std::vector<int> numbers;
  for (auto& [number, record] : registry) {
    if (record->window == window) numbers.push_back(number);
  }
  for (int number : numbers) free(number);
}

// With two fields added, 0 and 1 give a label; -1 and 2 give nullptr.
GtkWidget* FieldLabel(int statusBar, int field) {
  StatusBarRecord* record = Find(statusBars, statusBar);
  if (!record || field < 0 || size_t(field) >= record->labels.size()) return nullptr;
  return record->labels[size_t(field)];
}

}  // namespace

}  // namespace pl::gui

namespace pl {

using namespace gui;

int CreateToolbar(int number, int window) {
  WindowRecord* owner = FindWindowRecord(window);
  // -1 is let through to ChooseNumber; anything lower is refused, as is an unknown window.
  if (!owner || number < -1) return -1;
  number = ChooseNumber(number, IsToolbarNumberUsed);
  // The number may belong to a toolbar in another window, which the per-window call below would
  // not reach.
  FreeToolbar(number);
  // Must come before the new record is registered, or it would free that one as well.
  FreeWindowBar(toolbars, window, FreeToolbar);   // one toolbar per window
  auto record = std::make_unique<ToolbarRecord>();
  record->window = window;
  record->toolbar = gtk_toolbar_new();
  gtk_toolbar_set_style(GTK_TOOLBAR(record->toolbar), GTK_TOOLBAR_ICONS);
  gtk_box_pack_start(GTK_BOX(owner->layout), record->toolbar, FALSE, FALSE, 0);
  // Packing puts the toolbar after the existing children; this moves it to the top, or to place 1
  // when the menu bar holds place 0.
  gtk_box_reorder_child(GTK_BOX(owner->layout), record->toolbar, owner->menuBar ? 1 : 0);
  gtk_widget_show(record->toolbar);
  owner->toolbar = record->toolbar;
  toolbars[number] = std::move(record);
  return number;
}

void FreeToolbar(int toolbar) {
  auto found = toolbars.find(toolbar);
  if (found == toolbars.end()) return;
  // The widget is destroyed only while the window's record can still be found; without it just the
  // number is released.
  if (WindowRecord* owner = FindWindowRecord(found->second->window)) {
    // Cleared before the widget goes, so the window record is not left pointing at a destroyed
    // toolbar.
    if (owner->toolbar == found->second->toolbar) owner->toolbar = nullptr;
    gtk_widget_destroy(found->second->toolbar);
  }
  toolbars.erase(found);
}

void ToolbarImageButton(int toolbar, int item, int image, bool toggle) {
  ToolbarRecord* record = Find(toolbars, toolbar);
  if (!record) return;
  GtkToolItem* button = toggle ? gtk_toggle_tool_button_new() : gtk_tool_button_new(nullptr, nullptr);
  // An image number without a pixbuf still gives a button, with an empty icon.
  GtkWidget* icon = ImagePixbuf(image) ? gtk_image_new_from_pixbuf(ImagePixbuf(image)) : gtk_image_new();
  gtk_tool_button_set_icon_widget(GTK_TOOL_BUTTON(button), icon);
  // Copied onto the button so that OnToolClicked needs no search through the registry.
  g_object_set_data(G_OBJECT(button), "pl-window", GINT_TO_POINTER(record->window));
  g_object_set_data(G_OBJECT(button), "pl-item", GINT_TO_POINTER(item));
  g_signal_connect(button, "clicked", G_CALLBACK(OnToolClicked), nullptr);
  gtk_toolbar_insert(GTK_TOOLBAR(record->toolbar), button, -1);
  gtk_widget_show_all(GTK_WIDGET(button));
  record->buttons[item] = button;
}

// Separators get no item number, so the functions that take an item cannot reach them.
void ToolbarSeparator(int toolbar) {
  ToolbarRecord* record = Find(toolbars, toolbar);
  if (!record) return;
  GtkToolItem* separator = gtk_separator_tool_item_new();
  gtk_toolbar_insert(GTK_TOOLBAR(record->toolbar), separator, -1);
  gtk_widget_show(GTK_WIDGET(separator));
}

void ToolbarToolTip(int toolbar, int item, const std::string& text) {
  if (GtkToolItem* button = FindButton(toolbar, item)) gtk_tool_item_set_tooltip_text(button, text.c_str());
}

void ToolbarButtonText(int toolbar, int item, const std::string& text) {
  GtkToolItem* button = FindButton(toolbar, item);
  if (!button || !GTK_IS_TOOL_BUTTON(button)) return;
  // The toolbar style shows icons only; the label serves the overflow menu, where the underscore
  // marks the mnemonic.
  gtk_tool_button_set_label(GTK_TOOL_BUTTON(button), ToMnemonic(text).c_str());
  gtk_tool_button_set_use_underline(GTK_TOOL_BUTTON(button), TRUE);
}

std::string GetToolbarToolTip(int toolbar, int item) {
  GtkToolItem* button = FindButton(toolbar, item);
  GtkWidget* shown = button ? gtk_bin_get_child(GTK_BIN(button)) : nullptr;  // the item sets it on its button
  // GTK returns a new copy, freed below; g_free accepts the nullptr of a missing tooltip.
  gchar* text = shown ? gtk_widget_get_tooltip_text(shown) : nullptr;
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

bool IsToolbarButtonDisabled(int toolbar, int item) {
  GtkToolItem* button = FindButton(toolbar, item);
  // Reads the button's own flag, not the state of its parents; an unknown button does not count as
  // disabled.
  return button && !gtk_widget_get_sensitive(GTK_WIDGET(button));
}

// Reads the label of the menu item that GTK offers for the button when the toolbar is too narrow.
// Any missing link in the chain gives an empty text.
std::string OverflowMenuText(int toolbar, int item) {
  GtkToolItem* button = FindButton(toolbar, item);
  GtkWidget* proxy = button ? gtk_tool_item_retrieve_proxy_menu_item(button) : nullptr;
  GtkWidget* child = proxy && GTK_IS_BIN(proxy) ? gtk_bin_get_child(GTK_BIN(proxy)) : nullptr;
  return child && GTK_IS_LABEL(child) ? gtk_label_get_text(GTK_LABEL(child)) : "";
}

void SetToolbarButtonState(int toolbar, int item, bool pressed) {
  GtkToolItem* button = FindButton(toolbar, item);
  if (!button || !GTK_IS_TOGGLE_TOOL_BUTTON(button)) return;
  // GTK emits "clicked" from within set_active, so the mark needs to stand only around that call.
  g_object_set_data(G_OBJECT(button), "pl-updating", GINT_TO_POINTER(1));
  gtk_toggle_tool_button_set_active(GTK_TOGGLE_TOOL_BUTTON(button), pressed);
  g_object_set_data(G_OBJECT(button), "pl-updating", nullptr);
}

bool GetToolbarButtonState(int toolbar, int item) {
  GtkToolItem* button = FindButton(toolbar, item);
  return button && GTK_IS_TOGGLE_TOOL_BUTTON(button) && gtk_toggle_tool_button_get_active(GTK_TOGGLE_TOOL_BUTTON(button));
}

void DisableToolbarButton(int toolbar, int item, bool disable) {
  if (GtkToolItem* button = FindButton(toolbar, item)) gtk_widget_set_sensitive(GTK_WIDGET(button), !disable);
}

// Hiding keeps the record and its buttons, so they can still be changed and shown again later.
void HideToolbar(int toolbar, bool hide) {
  if (ToolbarRecord* record = Find(toolbars, toolbar)) gtk_widget_set_visible(record->toolbar, !hide);
}

int ToolbarHeight(int toolbar) {
  ToolbarRecord* record = Find(toolbars, toolbar);
  if (!record || !gtk_widget_get_visible(record->toolbar)) return 0;
  int natural = 0;
  // The natural height is known before the first layout, unlike an allocated one.
  gtk_widget_get_preferred_height(record->toolbar, nullptr, &natural);
  return natural;
}

}  // namespace pl

namespace pl::gui {

// Call it while the window's record can still be found: the Free functions need it to destroy the
// widgets.
void ForgetWindowBars(int window) {
  FreeWindowBar(toolbars, window, FreeToolbar);
  FreeWindowBar(statusBars, window, FreeStatusBar);
}

}  // namespace pl::gui

namespace pl {

int CreateStatusBar(int number, int window) {
  WindowRecord* owner = FindWindowRecord(window);
  if (!owner || number < -1) return -1;
  number = ChooseNumber(number, IsStatusBarNumberUsed);
  FreeStatusBar(number);
  FreeWindowBar(statusBars, window, FreeStatusBar);   // one status bar per window
  auto record = std::make_unique<StatusBarRecord>();
  record->window = window;
  record->box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  gtk_style_context_add_class(gtk_widget_get_style_context(record->box), "statusbar");
  // Packed from the end, so it stays at the bottom whatever is packed from the start.
  gtk_box_pack_end(GTK_BOX(owner->layout), record->box, FALSE, FALSE, 0);
  gtk_widget_show(record->box);
  owner->statusBar = record->box;
  statusBars[number] = std::move(record);
  return number;
}

void FreeStatusBar(int statusBar) {
  auto found = statusBars.find(statusBar);
  if (found == statusBars.end()) return;
  if (WindowRecord* owner = FindWindowRecord(found->second->window)) {
    if (owner->statusBar == found->second->box) owner->statusBar = nullptr;
    gtk_widget_destroy(found->second->box);
  }
  statusBars.erase(found);
}

void AddStatusBarField(int statusBar, int width, int flags) {
  StatusBarRecord* record = Find(statusBars, statusBar);
  if (!record) return;
  GtkWidget* label = gtk_label_new("");
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  // A long text is shortened with an ellipsis instead of widening its field and pushing the
  // others.
  gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
  gtk_widget_set_margin_start(label, 4);
  gtk_widget_set_margin_top(label, 2);
  gtk_widget_set_margin_bottom(label, 2);
  // What goes into the box: the frame around the label, or the bare label when borderless.
  GtkWidget* field = label;
  if (!(flags & StatusFieldBorderless)) {
    field = gtk_frame_new(nullptr);
    gtk_container_add(GTK_CONTAINER(field), label);
  }
  // A width of 100 asks for at least 100 pixels; a StatusFieldRest field asks for none and takes
  // the spare room, shared if there are several.
  if (width != StatusFieldRest) gtk_widget_set_size_request(field, width, -1);
  gtk_box_pack_start(GTK_BOX(record->box), field, width == StatusFieldRest, TRUE, 0);
  gtk_widget_show_all(field);
  // The label is kept, not the frame, since the text functions work on labels.
  record->labels.push_back(label);
}

void StatusBarText(int statusBar, int field, const std::string& text) {
  if (GtkWidget* label = FieldLabel(statusBar, field)) gtk_label_set_text(GTK_LABEL(label), text.c_str());
}

// The text is parsed as Pango markup, so a literal & or < must be escaped; StatusBarText shows
// them as they are.
void StatusBarMarkup(int statusBar, int field, const std::string& markup) {
  if (GtkWidget* label = FieldLabel(statusBar, field)) gtk_label_set_markup(GTK_LABEL(label), markup.c_str());
}

std::string GetStatusBarText(int statusBar, int field) {
  GtkWidget* label = FieldLabel(statusBar, field);
  // Returns the text without markup: "<b>Ready</b>" set as markup reads back as "Ready".
  return label ? gtk_label_get_text(GTK_LABEL(label)) : "";
}

// Unlike ToolbarHeight it ignores visibility, as no function here hides a status bar.
int StatusBarHeight(int statusBar) {
  StatusBarRecord* record = Find(statusBars, statusBar);
  if (!record) return 0;
  int natural = 0;
  gtk_widget_get_preferred_height(record->box, nullptr, &natural);
  return natural;
}

}  // namespace pl
