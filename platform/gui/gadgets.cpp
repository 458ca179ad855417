// The gadget registry, the current gadget list, and the operations every kind
// shares: geometry, visibility, focus, tool tips, fonts, colours, text and
// state (handed to the kind's module), data, and freeing.
#include "gui_private.h"

namespace pl::gui {

namespace {

// Owns the records, while each record holds one reference on its outer widget, taken in AddGadget.
// An entry must leave through ReleaseWidgets or ForgetWindowGadgets, which give that reference
// back.
std::map<int, std::unique_ptr<GadgetRecord>> gadgetRegistry;   // per process

// A place new gadgets go to: the container and the number of the window it belongs to. The
// container can be one that is not a PlFixed, and AddGadget refuses to add to it.
struct GadgetList {
  GtkWidget* fixed;
  int window;
};
// Works as a stack: opening a list pushes, closing pops, and UseGadgetList starts it afresh with
// one entry.
std::vector<GadgetList> gadgetLists;   // the current one is the last

bool IsGadgetNumberUsed(int number) { return gadgetRegistry.count(number) != 0; }

constexpr const char* GadgetKey = "pl-gadget";   // widget data: the gadget number + 1

// Adding 1 keeps gadget 0 apart from a widget without a tag, whose data reads as null: gadget 0 is
// stored as 1, gadget 7 as 8.
void TagWidget(GtkWidget* widget, int number) {
  g_object_set_data(G_OBJECT(widget), GadgetKey, GINT_TO_POINTER(number + 1));
}

// Returning FALSE lets GTK carry on with its own focus handling, such as showing the text cursor.
gboolean OnFocusIn(GtkWidget* widget, GdkEvent*, gpointer) {
  if (GadgetRecord* gadget = GadgetOfWidget(widget)) RaiseGadgetEvent(*gadget, GadgetFocus);
  return FALSE;
}

gboolean OnFocusOut(GtkWidget* widget, GdkEvent*, gpointer) {
  if (GadgetRecord* gadget = GadgetOfWidget(widget)) RaiseGadgetEvent(*gadget, GadgetLostFocus);
  return FALSE;
}

// Only text fields, combo boxes and canvases report the focus: a window
// reading any event of a button as a press must not see the focus land on it.
bool ReportsFocus(GadgetKind kind) {
  return kind == GadgetKind::String || kind == GadgetKind::ComboBox || kind == GadgetKind::Canvas;
}

// Removes the record and those of every gadget inside it; returns them so the
// widgets can be released after the registry is consistent again.
std::vector<std::unique_ptr<GadgetRecord>> TakeGadgetTree(int number) {
  std::vector<std::unique_ptr<GadgetRecord>> taken;
  auto found = gadgetRegistry.find(number);
  if (found == gadgetRegistry.end()) return taken;
  // Kept apart from the record, which is moved away next, because the tests below still compare
  // against this widget.
  GtkWidget* outer = found->second->outer;
  taken.push_back(std::move(found->second));
  gadgetRegistry.erase(found);
  for (auto it = gadgetRegistry.begin(); it != gadgetRegistry.end();) {
    // This reads the live widget tree, so it must run before ReleaseWidgets detaches anything;
    // afterwards nested gadgets would no longer be found.
    if (gtk_widget_is_ancestor(it->second->outer, outer)) {
      taken.push_back(std::move(it->second));
      it = gadgetRegistry.erase(it);
    } else {
      ++it;
    }
  }
  // Lists inside the freed gadgets would point to dead containers. If the current one is among
  // them, the list below it becomes current: with a window and one of its panel pages open,
  // freeing the panel leaves the window's list.
  std::erase_if(gadgetLists, [&](const GadgetList& list) {
    return list.fixed == outer || gtk_widget_is_ancestor(list.fixed, outer);
  });
  return taken;
}

// Works in two passes: every widget is first taken out of its parent, then each is destroyed.
// Nested gadgets are thus detached before their container is destroyed, and each one is destroyed
// once, on its own.
void ReleaseWidgets(std::vector<std::unique_ptr<GadgetRecord>>& records) {
  for (auto& record : records) {
    ForgetSplitterSlot(record->number);
    if (GtkWidget* parent = gtk_widget_get_parent(record->outer)) {
      // Removal drops the parent's reference; the record's own reference keeps the widget alive
      // for the second pass.
      gtk_container_remove(GTK_CONTAINER(parent), record->outer);
    }
  }
  for (auto& record : records) {
    UnbindGadgetEvent(record->number);
    gtk_widget_destroy(record->outer);
    g_object_unref(record->outer);
  }
}

}  // namespace

std::map<int, std::unique_ptr<GadgetRecord>>& Gadgets() { return gadgetRegistry; }

// The registry keeps ownership, so the pointer must not be used after anything that may free the
// gadget.
GadgetRecord* FindGadgetRecord(int number) {
  auto found = gadgetRegistry.find(number);
  return found == gadgetRegistry.end() ? nullptr : found->second.get();
}

// Climbs from the widget to the nearest tagged one, so a signal from an untagged part, such as the
// field inside a combo box, still finds its gadget. It stops at the first tag, and gives null if
// that number is no longer registered.
GadgetRecord* GadgetOfWidget(GtkWidget* widget) {
  for (; widget; widget = gtk_widget_get_parent(widget)) {
    int tagged = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), GadgetKey));
    if (tagged) return FindGadgetRecord(tagged - 1);
  }
  return nullptr;
}

GtkWidget* CurrentGadgetList() { return gadgetLists.empty() ? nullptr : gadgetLists.back().fixed; }
int CurrentGadgetWindow() { return gadgetLists.empty() ? -1 : gadgetLists.back().window; }
void PushGadgetList(GtkWidget* fixed, int window) { gadgetLists.push_back(GadgetList{fixed, window}); }

// Swaps the container but keeps the window number; with no list open it does nothing.
void ReplaceTopGadgetList(GtkWidget* fixed) {
  if (!gadgetLists.empty()) gadgetLists.back().fixed = fixed;
}

// Takes over the new widget and the extra data in every case. It returns the gadget's number, or
// -1 when there is no list that can hold the gadget.
int AddGadget(GadgetKind kind, int number, GtkWidget* outer, GtkWidget* inner,
              int x, int y, int w, int h, int flags, std::unique_ptr<GadgetExtra> extra) {
  GtkWidget* parent = CurrentGadgetList();
  if (!parent || !IsFixed(parent) || number < -1) {   // a panel without a page yet holds none
    // A new widget has only a floating reference. Sinking it makes that reference ours, so
    // destroying and unreferencing really frees a widget that never got a parent.
    g_object_ref_sink(outer);
    gtk_widget_destroy(outer);
    g_object_unref(outer);
    return -1;
  }
  // Needed before the duplicate test, since -1 asks for a number to be picked. A number given by
  // the caller that is already in use replaces the old gadget.
  number = ChooseNumber(number, IsGadgetNumberUsed);
  if (IsGadgetNumberUsed(number)) FreeGadget(number);
  auto record = std::make_unique<GadgetRecord>();
  record->number = number;
  record->kind = kind;
  record->window = CurrentGadgetWindow();
  record->flags = flags;
  record->outer = outer;
  record->inner = inner ? inner : outer;
  record->parent = parent;
  record->extra = std::move(extra);
  // The record's own reference, separate from the parent's: it keeps the widget alive when it is
  // removed from its container.
  g_object_ref_sink(outer);
  TagWidget(outer, number);
  // Signals may arrive on either widget, so both carry the number. When no inner widget was given,
  // this tags the same one again.
  TagWidget(record->inner, number);
  FixedPut(parent, outer, x, y, w, h);
  gtk_widget_show_all(outer);
  // Moving the unique_ptr hands over the pointer and leaves the record where it is, so this
  // reference stays good after the move below.
  GadgetRecord& added = *record;
  gadgetRegistry[number] = std::move(record);
  ConnectCommonSignals(added);
  return number;
}

// The kinds that report focus are connected on the widget that really receives it. The handlers
// get no data and look the gadget up through its tag.
void ConnectCommonSignals(GadgetRecord& gadget) {
  if (!ReportsFocus(gadget.kind)) return;
  GtkWidget* focusable = gadget.inner;
  if (GTK_IS_COMBO_BOX(focusable) && gtk_combo_box_get_has_entry(GTK_COMBO_BOX(focusable))) {
    focusable = gtk_bin_get_child(GTK_BIN(focusable));   // the field holds the focus
  }
  g_signal_connect(focusable, "focus-in-event", G_CALLBACK(OnFocusIn), nullptr);
  g_signal_connect(focusable, "focus-out-event", G_CALLBACK(OnFocusOut), nullptr);
}

// For a window being destroyed: the records go, but the widgets are neither detached nor destroyed
// here, unlike in FreeGadget.
void ForgetWindowGadgets(int window) {
  // Numbers are gathered first because erasing from the map inside the loop over it would
  // invalidate the iterator.
  std::vector<int> numbers;
  for (auto& [number, record] : gadgetRegistry) {
    if (record->window == window) numbers.push_back(number);
  }
  for (int number : numbers) {
    if (GadgetRecord* record = FindGadgetRecord(number)) {
      UnbindGadgetEvent(number);
      g_object_unref(record->outer);   // the window's destruction frees the widget
      gadgetRegistry.erase(number);
    }
  }
  std::erase_if(gadgetLists, [&](const GadgetList& list) { return list.window == window; });
}

// Gives the widget one provider of its own, kept as its data. Each call replaces all earlier
// rules, so the caller must pass the complete set.
void ApplyCss(GtkWidget* widget, const std::string& css) {
  GtkStyleContext* context = gtk_widget_get_style_context(widget);
  auto* old = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(widget), "pl-css"));
  // Without this, the old provider would stay in the style context and its rules would live on,
  // for instance a colour that has since been reset.
  if (old) gtk_style_context_remove_provider(context, GTK_STYLE_PROVIDER(old));
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  // One step above application priority, so these rules win over style sheets added at the usual
  // application level.
  gtk_style_context_add_provider(context, GTK_STYLE_PROVIDER(provider), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  // Passes our reference to the widget, and releases the one on the provider stored before.
  g_object_set_data_full(G_OBJECT(widget), "pl-css", provider, g_object_unref);
}

// Builds the whole rule from the two colours and the font number each time, because ApplyCss keeps
// nothing from before. Changing a colour therefore keeps the font, and the other way round.
void ApplyGadgetColors(GadgetRecord& gadget) {
  auto hex = [](int color) {
    // Exactly enough for "#", six digits and the ending zero. The mask holds the value to six
    // digits: 255 becomes "#0000ff".
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", color & 0xFFFFFF);
    return std::string(text);
  };
  std::string rules;
  if (gadget.frontColor != ColorDefault) rules += "color: " + hex(gadget.frontColor) + ";";
  // The image is cleared as well, since a theme's gradient is drawn over the background colour and
  // would hide it.
  if (gadget.backColor != ColorDefault) rules += "background-color: " + hex(gadget.backColor) + "; background-image: none;";
  // Undoes the + 1 of SetGadgetFont. Without a stored font the data is null, which gives -1.
  std::string font = FontCss(int(reinterpret_cast<intptr_t>(g_object_get_data(G_OBJECT(gadget.inner), "pl-font")) - 1));
  ApplyCss(gadget.inner, "* {" + rules + font + "}");
}

// Must point to a table before a WebView gadget reaches OperationsOf, which dereferences it
// without a test.
const KindOperations* WebViewKindOperations = nullptr;

// Picks the table of functions for a kind; kinds not listed share the basic one. Entries may be
// null for what a kind doesn't support, so the callers below test each before the call.
const KindOperations& OperationsOf(GadgetKind kind) {
  switch (kind) {
    case GadgetKind::ComboBox: case GadgetKind::ListView: case GadgetKind::ListIcon:
    case GadgetKind::Tree: case GadgetKind::ExplorerList: case GadgetKind::ExplorerTree:
    case GadgetKind::ExplorerCombo:
      return ListOperations;
    case GadgetKind::Container: case GadgetKind::Panel: case GadgetKind::ScrollArea:
    case GadgetKind::Splitter: case GadgetKind::Frame:
      return ContainerOperations;
    case GadgetKind::Canvas: return CanvasOperations;
    case GadgetKind::Scintilla: return ScintillaOperations;
    case GadgetKind::WebView: return *WebViewKindOperations;
    default:
      return BasicOperations;
  }
}

}  // namespace pl::gui

namespace pl {

using namespace gui;

// Drops every list still open, nested ones included, and starts with the window's own. An unknown
// window leaves the stack as it was.
bool UseGadgetList(int window) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return false;
  gadgetLists.assign(1, GadgetList{record->gadgetArea, window});
  return true;
}

// Makes a container gadget's list current until CloseGadgetList. The item is passed on to
// OpenListOf, and if that yields no container nothing is pushed, so a false result must not be
// followed by a close.
bool OpenGadgetList(int gadget, int item) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  GtkWidget* list = record ? OpenListOf(*record, item) : nullptr;
  if (!list) return false;
  PushGadgetList(list, record->window);
  return true;
}

// Unlike UseGadgetList this pushes, so CloseGadgetList brings back the list that was current
// before.
bool OpenWindowGadgetList(int window) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return false;
  PushGadgetList(record->gadgetArea, window);
  return true;
}

bool GadgetDesktopPosition(int gadget, int& x, int& y) {
  x = y = 0;
  GadgetRecord* record = FindGadgetRecord(gadget);
  GdkWindow* window = record ? gtk_widget_get_window(record->inner) : nullptr;
  // A widget has no GDK window until it is realized; the position then stays 0, 0.
  if (!window) return false;
  GtkAllocation allocation;
  gtk_widget_get_allocation(record->inner, &allocation);
  gdk_window_get_origin(window, &x, &y);
  // A widget without a window of its own draws in its parent's, and its allocation is the offset
  // there: an origin of 100, 50 and an allocation at 10, 20 give 110, 70. One with its own window
  // already has the right origin.
  if (!gtk_widget_get_has_window(record->inner)) x += allocation.x, y += allocation.y;
  return true;
}

void CloseGadgetList() {
  // The bottom list stays, so an extra close can't leave the program without a current list.
  if (gadgetLists.size() > 1) gadgetLists.pop_back();
}

// Frees the gadget and all gadgets inside it. The registry is settled first and the widgets go
// second, so a signal sent during destruction no longer finds these records. An unknown number
// does nothing.
void FreeGadget(int gadget) {
  std::vector<std::unique_ptr<GadgetRecord>> taken = TakeGadgetTree(gadget);
  ReleaseWidgets(taken);
}

bool IsGadget(int gadget) { return FindGadgetRecord(gadget) != nullptr; }

GadgetKind GetGadgetKind(int gadget) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  return record ? record->kind : GadgetKind::Count;
}

int GadgetWindow(int gadget) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  return record ? record->window : -1;
}

// An argument equal to Ignore keeps the stored value: passing 200 as w and Ignore for the rest
// changes only the width.
void ResizeGadget(int gadget, int x, int y, int w, int h) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record) return;
  GdkRectangle rect{};
  if (!FixedGetRect(record->parent, record->outer, rect)) return;   // fills a splitter side
  FixedMove(record->parent, record->outer, x == Ignore ? rect.x : x, y == Ignore ? rect.y : y,
            w == Ignore ? rect.width : w, h == Ignore ? rect.height : h);
}

namespace {

// For a gadget in a PlFixed this is the rectangle last asked for, even if GTK gave it more room to
// meet its minimum. An unknown gadget gives all zeros.
GdkRectangle GadgetRect(int gadget) {
  GdkRectangle rect{};
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (record && !FixedGetRect(record->parent, record->outer, rect)) {
    // A pending resize would leave the allocation out of date, so the layout is brought up to date
    // before it is read.
    LayOutPendingSizes(record->outer);
    gtk_widget_get_allocation(record->outer, &rect);   // in a splitter side: what it got
    rect.x = rect.y = 0;
  }
  return rect;
}

}  // namespace

int GadgetX(int gadget) { return GadgetRect(gadget).x; }
int GadgetY(int gadget) { return GadgetRect(gadget).y; }
int GadgetWidth(int gadget) { return GadgetRect(gadget).width; }
int GadgetHeight(int gadget) { return GadgetRect(gadget).height; }

void GadgetRequiredSize(int gadget, int& width, int& height) {
  width = height = 0;
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record) return;
  GtkRequisition natural;
  gtk_widget_get_preferred_size(record->outer, nullptr, &natural);
  width = natural.width, height = natural.height;
}

// Measures by setting the width in characters, asking for the natural width and putting the old
// setting back. Gadgets whose inner widget is no text entry give 0.
int StringGadgetWidthFor(int gadget, int characters) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record || !GTK_IS_ENTRY(record->inner)) return 0;
  GtkEntry* entry = GTK_ENTRY(record->inner);
  int kept = gtk_entry_get_width_chars(entry), natural = 0;
  gtk_entry_set_width_chars(entry, characters);
  gtk_widget_get_preferred_width(record->outer, nullptr, &natural);
  gtk_entry_set_width_chars(entry, kept);
  return natural;
}

// Reports where the gadget really is, relative to its parent, where GadgetX and the others report
// what was asked for. It fails while the gadget is not mapped, for instance on a panel page that
// is not showing.
bool GadgetShownRect(int gadget, int& x, int& y, int& width, int& height) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record || !record->parent || !gtk_widget_get_mapped(record->outer)) return false;
  if (!gtk_widget_translate_coordinates(record->outer, record->parent, 0, 0, &x, &y)) return false;
  width = gtk_widget_get_allocated_width(record->outer), height = gtk_widget_get_allocated_height(record->outer);
  return true;
}

void HideGadget(int gadget, bool hide) {
  if (GadgetRecord* record = FindGadgetRecord(gadget)) gtk_widget_set_visible(record->outer, !hide);
}

// Looks at the gadget's own flag only: one inside a hidden container does not count as hidden. An
// unknown gadget does.
bool IsGadgetHidden(int gadget) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  return !record || !gtk_widget_get_visible(record->outer);
}

void DisableGadget(int gadget, bool disable) {
  if (GadgetRecord* record = FindGadgetRecord(gadget)) gtk_widget_set_sensitive(record->outer, !disable);
}

// Again the gadget's own flag, not that of a disabled container around it. An unknown gadget
// counts as enabled.
bool IsGadgetDisabled(int gadget) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  return record && !gtk_widget_get_sensitive(record->outer);
}

void SetActiveGadget(int gadget) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record) return;
  // An editable combo box focuses its field, which selects the text for retyping.
  bool hasEntry = GTK_IS_COMBO_BOX(record->inner) && gtk_combo_box_get_has_entry(GTK_COMBO_BOX(record->inner));
  GtkWidget* target = hasEntry ? gtk_bin_get_child(GTK_BIN(record->inner)) : record->inner;
  // A list with no row selected keeps none: the toolkit would select its first row on focus.
  GtkTreeSelection* selection = GTK_IS_TREE_VIEW(target) ? gtk_tree_view_get_selection(GTK_TREE_VIEW(target)) : nullptr;
  if (selection && gtk_tree_selection_count_selected_rows(selection) == 0) {
    GtkSelectionMode mode = gtk_tree_selection_get_mode(selection);
    // With selection switched off, taking the focus can't select a row. Switching it off would
    // also clear an existing selection, so this path is only for lists that have none.
    gtk_tree_selection_set_mode(selection, GTK_SELECTION_NONE);
    gtk_widget_grab_focus(target);
    gtk_tree_selection_set_mode(selection, mode);
    return;
  }
  gtk_widget_grab_focus(target);
}

// Compares the keyboard focus with each gadget's inner widget, or with the field of an editable
// combo box. While another program has the focus, none matches and the result is -1.
int GetActiveGadget() {
  for (auto& [number, record] : gadgetRegistry) {
    GtkWidget* focus = record->inner;
    if (GTK_IS_COMBO_BOX(focus) && gtk_combo_box_get_has_entry(GTK_COMBO_BOX(focus))) focus = gtk_bin_get_child(GTK_BIN(focus));
    if (gtk_widget_has_focus(focus)) return number;
  }
  return -1;
}

namespace {

// Serves both press and release. A true result from the handler stops GTK's own handling of the
// key.
gboolean OnGadgetKey(GtkWidget* widget, GdkEventKey* key, gpointer) {
  GadgetRecord* record = GadgetOfWidget(widget);
  if (!record || !record->keyHandler) return FALSE;
  GadgetKeyHandler handler = record->keyHandler;   // it may replace itself
  bool consumed = false;
  // Copied like the handler, because the handler may free the gadget and the record with it.
  int number = record->number;
  Guarded([&] { consumed = handler(number, ShortcutFromKey(key), key->type == GDK_KEY_RELEASE); });
  return consumed;
}

}  // namespace

void SetGadgetKeyHandler(int gadget, GadgetKeyHandler handler) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record) return;
  if (!record->keyHandler && handler) {
    // The signals stay connected for the widget's life. OnGadgetKey reads the record's handler at
    // each key, so replacing a handler needs no new connection.
    gtk_widget_add_events(record->inner, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
    g_signal_connect(record->inner, "key-press-event", G_CALLBACK(OnGadgetKey), nullptr);
    g_signal_connect(record->inner, "key-release-event", G_CALLBACK(OnGadgetKey), nullptr);
  }
  record->keyHandler = handler ? std::move(handler) : [](int, int, bool) { return false; };
}

void SetGadgetToolTip(int gadget, const std::string& text) {
  if (GadgetRecord* record = FindGadgetRecord(gadget)) gtk_widget_set_tooltip_text(record->outer, text.c_str());
}

// Stores the number + 1, so font 0 becomes 1, and -1 becomes null, which removes the font. The
// number is looked up only when the style is built, so a font loaded later under it shows after
// the next call that restyles the gadget.
void SetGadgetFont(int gadget, int font) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record) return;
  g_object_set_data(G_OBJECT(record->inner), "pl-font", reinterpret_cast<gpointer>(intptr_t(font + 1)));
  ApplyGadgetColors(*record);
}

// Any kind other than GadgetFrontColor sets the background. ColorDefault takes the rule out, and
// the theme's colour returns.
void SetGadgetColor(int gadget, int colorKind, int color) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record) return;
  (colorKind == GadgetFrontColor ? record->frontColor : record->backColor) = color;
  ApplyGadgetColors(*record);
}

int GetGadgetColor(int gadget, int colorKind) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record) return ColorDefault;
  return colorKind == GadgetFrontColor ? record->frontColor : record->backColor;
}

void RedrawGadget(int gadget) {
  if (GadgetRecord* record = FindGadgetRecord(gadget)) gtk_widget_queue_draw(record->inner);
}

// GTK sends change signals from within the setter, so isUpdating is true for the whole call, and
// handlers can tell a change by the program from one by the user.
void SetGadgetText(int gadget, const std::string& text) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record || !OperationsOf(record->kind).setText) return;
  record->isUpdating = true;
  OperationsOf(record->kind).setText(*record, text);
  record->isUpdating = false;
}

std::string GetGadgetText(int gadget) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  std::string text;
  if (record && OperationsOf(record->kind).getText) OperationsOf(record->kind).getText(*record, text);
  return text;
}

void SetGadgetState(int gadget, int state) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record || !OperationsOf(record->kind).setState) return;
  record->isUpdating = true;
  OperationsOf(record->kind).setState(*record, state);
  record->isUpdating = false;
}

// The -1 stands when the gadget is unknown or its kind has no state to report.
int GetGadgetState(int gadget) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  int state = -1;
  if (record && OperationsOf(record->kind).getState) OperationsOf(record->kind).getState(*record, state);
  return state;
}

void SetGadgetAttribute(int gadget, int attribute, int value) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record || !OperationsOf(record->kind).setAttribute) return;
  record->isUpdating = true;
  OperationsOf(record->kind).setAttribute(*record, attribute, value);
  record->isUpdating = false;
}

// Here the fallback is 0, not the -1 of GetGadgetState.
int GetGadgetAttribute(int gadget, int attribute) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  int value = 0;
  if (record && OperationsOf(record->kind).getAttribute) OperationsOf(record->kind).getAttribute(*record, attribute, value);
  return value;
}

void SetGadgetData(int gadget, intptr_t data) {
  if (GadgetRecord* record = FindGadgetRecord(gadget)) record->data = data;
}

intptr_t GetGadgetData(int gadget) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  return record ? record->data : 0;
}

// The outermost widget, the one placed in the list. The record keeps its reference, so the caller
// must not release it.
void* GadgetNative(int gadget) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  return record ? record->outer : nullptr;
}

// The widget that does the work, carrying focus, font and colours. It is the same as the outer one
// when AddGadget got no inner widget.
void* GadgetInnerNative(int gadget) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  return record ? record->inner : nullptr;
}

}  // namespace pl
