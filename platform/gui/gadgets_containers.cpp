// Gadgets that hold gadget lists: containers, panels (one list per page), scroll
// areas, and splitters whose two sides are slots holding either their own list
// or one gadget that fills the side. Frames are only a border with a label.
#include "gui_private.h"

#include <algorithm>

namespace pl::gui {

namespace {

// With ContainerBorder the gadget's outer widget is a GtkFrame around list; without it, list is
// the outer widget itself. Code that places gadgets therefore goes through list, and size events
// are watched on outer.
struct ContainerExtra : GadgetExtra {
  GtkWidget* list = nullptr;     // the fixed container gadgets are created in
};

// innerWidth and innerHeight are the size requested for list, from which the scrolled window gets
// its range. pending is indexed by the bool vertical, 0 for x and 1 for y, and -1 means that
// nothing is waiting.
struct ScrollAreaExtra : GadgetExtra {
  GtkWidget* list = nullptr;
  int innerWidth = 0, innerHeight = 0, step = 10;
  int pending[2] = {-1, -1};     // x, y asked for before the area could scroll that far
};

// A slot stays in the paned while its child changes: lists[side] when occupants[side] is -1,
// otherwise the outer widget of that gadget. A list that is out of its slot has no parent, so the
// reference held here is what keeps it and its gadgets alive until ForgetSplitterSlot puts it
// back.
struct SplitterExtra : GadgetExtra {
  GtkWidget* slots[2] = {};      // boxes in the paned; hold the minimum sizes
  GtkWidget* lists[2] = {};      // each side's own gadget list (referenced by us)
  int occupants[2] = {-1, -1};   // the gadget filling a side, or -1 for its list
  int minimums[2] = {0, 0};
  ~SplitterExtra() override {
    for (GtkWidget* list : lists) {
      if (list) g_object_unref(list);
    }
  }
};

void OnSwitchPage(GtkNotebook* notebook, GtkWidget*, guint, gpointer) {
  if (GadgetRecord* gadget = GadgetOfWidget(GTK_WIDGET(notebook))) RaiseGadgetEvent(*gadget, GadgetChange);
}

constexpr const char* PageResizeEventsKey = "pl-page-resize-events";

// The shown page of a panel that asked for it got a new size from the toolkit.
void OnPageSizeAllocate(GtkWidget* page, GtkAllocation* allocation, gpointer) {
  // The handler is connected to the page, but the gadget record and the opt-in key belong to the
  // notebook, hence the step up to the parent. AddPanelPage connects it for pages of any panel, so
  // a panel without PanelPageResizeEvents leaves here on the missing key.
  GtkWidget* notebook = gtk_widget_get_parent(page);
  if (!GTK_IS_NOTEBOOK(notebook) || !g_object_get_data(G_OBJECT(notebook), PageResizeEventsKey)) return;
  GtkNotebook* panel = GTK_NOTEBOOK(notebook);
  // A page that is not the current one leaves without its size being recorded, so the event still
  // comes when it is allocated again as the current page.
  if (gtk_notebook_page_num(panel, page) != gtk_notebook_get_current_page(panel)) return;
  // The last size told is kept per page: a page made anew (a panel filled again)
  // gets the size its predecessor had, and its gadgets still need laying out.
  auto size = GINT_TO_POINTER((allocation->width << 16) | (allocation->height & 0xFFFF));
  // A page of 300 by 200 packs to (300 << 16) | 200 = 19661000. GTK may allocate the same size
  // repeatedly, and this comparison keeps the repeats from raising more events. The new size is
  // stored before the event is raised, so an allocation of that size made while the event is
  // handled also stops here.
  if (g_object_get_data(G_OBJECT(page), "pl-page-size") == size) return;
  g_object_set_data(G_OBJECT(page), "pl-page-size", size);
  if (GadgetRecord* gadget = GadgetOfWidget(notebook)) RaiseGadgetEvent(*gadget, GadgetResize);
}

constexpr const char* ResizeEventsKey = "pl-resize-events";

// A container that asked for it got a new size from the toolkit.
void OnContainerSizeAllocate(GtkWidget* outer, GtkAllocation* allocation, gpointer) {
  // Switching the events off clears this key but leaves the handler connected. The remembered size
  // is not updated meanwhile, so after switching on again the next allocation is compared with the
  // last size that was told.
  if (!g_object_get_data(G_OBJECT(outer), ResizeEventsKey)) return;
  auto size = GINT_TO_POINTER((allocation->width << 16) | (allocation->height & 0xFFFF));  // last size told
  if (g_object_get_data(G_OBJECT(outer), "pl-size") == size) return;
  g_object_set_data(G_OBJECT(outer), "pl-size", size);
  if (GadgetRecord* gadget = GadgetOfWidget(outer)) RaiseGadgetEvent(*gadget, GadgetResize);
}

// The position property changes when the user drags the divider, but also when SetState or a new
// layout moves it, and this handler runs in those cases too.
void OnDividerMoved(GObject* paned, GParamSpec*, gpointer) {
  if (GadgetRecord* gadget = GadgetOfWidget(GTK_WIDGET(paned))) RaiseGadgetEvent(*gadget, GadgetChange);
}

GtkAdjustment* ScrollAdjustment(GadgetRecord& gadget, bool vertical) {
  GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(gadget.outer);
  return vertical ? gtk_scrolled_window_get_vadjustment(scrolled) : gtk_scrolled_window_get_hadjustment(scrolled);
}

// A scroll position asked for before layout is kept until the range allows it.
void ScrollTo(GadgetRecord& gadget, bool vertical, int value) {
  GtkAdjustment* adjustment = ScrollAdjustment(gadget, vertical);
  auto* extra = gadget.As<ScrollAreaExtra>();
  // With an upper bound of 1000 and a page size of 200 the furthest position is 800: asking for
  // 500 fits and clears pending, asking for 900 is kept as pending.
  bool fits = gtk_adjustment_get_upper(adjustment) - gtk_adjustment_get_page_size(adjustment) >= value;
  extra->pending[vertical] = fits ? -1 : value;
  // The adjustment clamps the value to its present range, so a request that does not fit yet goes
  // as far as it can, and OnRangeChanged repeats it later. Setting the value emits "value-changed"
  // and not "changed", so that repeat does not call itself.
  gtk_adjustment_set_value(adjustment, value);
}

void OnRangeChanged(GtkAdjustment* adjustment, gpointer outer) {
  GadgetRecord* gadget = GadgetOfWidget(GTK_WIDGET(outer));
  if (!gadget || gadget->kind != GadgetKind::ScrollArea) return;
  auto* extra = gadget->As<ScrollAreaExtra>();
  bool vertical = adjustment == ScrollAdjustment(*gadget, true);
  // With nothing pending, a change of range leaves the scroll position to the toolkit. Otherwise
  // ScrollTo decides again whether the value fits, and clears it or keeps it for the next change.
  if (extra->pending[vertical] >= 0) ScrollTo(*gadget, vertical, extra->pending[vertical]);
}

// The size request on the list is what creates the scroll range: an inner size larger than the
// view can be scrolled, a smaller one leaves nothing to scroll. A larger request also widens the
// range at the next layout, which gives a pending position its next chance through OnRangeChanged.
void ApplyInnerSize(GadgetRecord& gadget) {
  auto* extra = gadget.As<ScrollAreaExtra>();
  gtk_widget_set_size_request(extra->list, extra->innerWidth, extra->innerHeight);
  gtk_adjustment_set_step_increment(ScrollAdjustment(gadget, false), extra->step);
  gtk_adjustment_set_step_increment(ScrollAdjustment(gadget, true), extra->step);
}

// Puts a widget into a splitter slot so it fills it.
void FillSlot(GtkWidget* slot, GtkWidget* widget) {
  GList* children = gtk_container_get_children(GTK_CONTAINER(slot));
  // Removing a child drops the slot's reference to it, so a widget that is to be used again needs
  // another one; a splitter's lists have theirs from SplitterExtra. The children come as a
  // separate GList, which allows removing them while walking it.
  for (GList* child = children; child; child = child->next) gtk_container_remove(GTK_CONTAINER(slot), GTK_WIDGET(child->data));
  g_list_free(children);
  gtk_box_pack_start(GTK_BOX(slot), widget, TRUE, TRUE, 0);
  gtk_widget_show(widget);
}

// The sides of a vertical splitter lie next to each other, so the minimum is a width: 80 becomes a
// request of (80, -1), or (-1, 80) when the sides are stacked. The -1 also takes back an earlier
// request in the other direction, which matters after SetSplitterVertical.
void ApplySlotMinimums(SplitterExtra& extra, bool vertical) {
  for (int side = 0; side < 2; ++side) {
    gtk_widget_set_size_request(extra.slots[side], vertical ? extra.minimums[side] : -1,
                                vertical ? -1 : extra.minimums[side]);
  }
}

bool IsVerticalSplitter(GadgetRecord& gadget) { return (gadget.flags & SplitterVertical) != 0; }

GtkWidget* PanelPage(GadgetRecord& panel, int item) {
  GtkNotebook* notebook = GTK_NOTEBOOK(panel.inner);
  // A negative item means the last page. In a panel without pages the index becomes -1 and GTK
  // finds no page, so the result can be null.
  int index = item < 0 ? gtk_notebook_get_n_pages(notebook) - 1 : item;
  return gtk_notebook_get_nth_page(notebook, index);
}

// A panel's text is the tab text of its current page. Without pages the current page is -1, and
// the text is dropped although the call still counts as handled; false means that the kind has no
// text here.
bool SetText(GadgetRecord& gadget, const std::string& text) {
  if (gadget.kind == GadgetKind::Frame) {
    gtk_frame_set_label(GTK_FRAME(gadget.inner), text.c_str());
    return true;
  }
  if (gadget.kind == GadgetKind::Panel) {
    int page = gtk_notebook_get_current_page(GTK_NOTEBOOK(gadget.inner));
    if (page >= 0) SetGadgetItemText(gadget.number, page, text);
    return true;
  }
  return false;
}

bool GetText(GadgetRecord& gadget, std::string& text) {
  if (gadget.kind == GadgetKind::Frame) {
    const char* label = gtk_frame_get_label(GTK_FRAME(gadget.inner));
    text = label ? label : "";
    return true;
  }
  if (gadget.kind == GadgetKind::Panel) {
    text = GetGadgetItemText(gadget.number, gtk_notebook_get_current_page(GTK_NOTEBOOK(gadget.inner)));
    return true;
  }
  return false;
}

bool SetState(GadgetRecord& gadget, int state) {
  // GTK takes a negative number as the last page and ignores one past the end.
  if (gadget.kind == GadgetKind::Panel) gtk_notebook_set_current_page(GTK_NOTEBOOK(gadget.inner), state);
  else if (gadget.kind == GadgetKind::Splitter) gtk_paned_set_position(GTK_PANED(gadget.inner), state);
  else return false;
  return true;
}

bool GetState(GadgetRecord& gadget, int& state) {
  if (gadget.kind == GadgetKind::Panel) state = gtk_notebook_get_current_page(GTK_NOTEBOOK(gadget.inner));
  else if (gadget.kind == GadgetKind::Splitter) state = gtk_paned_get_position(GTK_PANED(gadget.inner));
  else return false;
  return true;
}

// Tab texts beside the pages are turned a quarter, to read along the edge.
double TabTextAngle(GtkNotebook* notebook) {
  switch (gtk_notebook_get_tab_pos(notebook)) {
    case GTK_POS_LEFT: return 90;
    case GTK_POS_RIGHT: return 270;
    default: return 0;
  }
}

// Handles the pages that exist when the tab side changes; AddPanelPage sets the angle for a page
// made later. A tab whose label is not a GtkLabel is left alone.
void TurnTabTexts(GtkNotebook* notebook) {
  for (int page = 0; page < gtk_notebook_get_n_pages(notebook); page++)
    if (GtkWidget* label = gtk_notebook_get_tab_label(notebook, gtk_notebook_get_nth_page(notebook, page)); GTK_IS_LABEL(label))
      gtk_label_set_angle(GTK_LABEL(label), TabTextAngle(notebook));
}

bool SetAttribute(GadgetRecord& gadget, int attribute, int value) {
  if (gadget.kind == GadgetKind::Panel && attribute == PanelPageResizeEvents) {
    // Zero is stored as a null pointer, which reads the same as a key that was not set, so the
    // handler needs one test for both.
    g_object_set_data(G_OBJECT(gadget.inner), PageResizeEventsKey, GINT_TO_POINTER(value != 0));
    return true;
  }
  if (gadget.kind == GadgetKind::Container && attribute == ContainerResizeEvents) {
    // Connected once per container: without this mark, asking for the events twice would run the
    // handler twice for each allocation.
    if (!g_object_get_data(G_OBJECT(gadget.outer), "pl-resize-connected")) {
      g_signal_connect(gadget.outer, "size-allocate", G_CALLBACK(OnContainerSizeAllocate), nullptr);
      g_object_set_data(G_OBJECT(gadget.outer), "pl-resize-connected", GINT_TO_POINTER(1));
    }
    g_object_set_data(G_OBJECT(gadget.outer), ResizeEventsKey, GINT_TO_POINTER(value != 0));
    return true;
  }
  if (gadget.kind == GadgetKind::Panel && attribute == PanelTabSide) {
    GtkNotebook* notebook = GTK_NOTEBOOK(gadget.inner);
    gtk_notebook_set_tab_pos(notebook, value == PanelTabsLeft ? GTK_POS_LEFT : value == PanelTabsRight ? GTK_POS_RIGHT : GTK_POS_TOP);
    TurnTabTexts(notebook);
    return true;
  }
  if (gadget.kind == GadgetKind::Splitter && (attribute == SplitterFirstMinimum || attribute == SplitterSecondMinimum)) {
    auto* extra = gadget.As<SplitterExtra>();
    // Kept as well as applied, because GetAttribute answers from it and SetSplitterVertical
    // applies it again in the other direction.
    extra->minimums[attribute == SplitterFirstMinimum ? 0 : 1] = value;
    ApplySlotMinimums(*extra, IsVerticalSplitter(gadget));
    return true;
  }
  if (gadget.kind != GadgetKind::ScrollArea) return false;
  auto* extra = gadget.As<ScrollAreaExtra>();
  switch (attribute) {
    case ScrollAreaInnerWidth: extra->innerWidth = value; break;
    case ScrollAreaInnerHeight: extra->innerHeight = value; break;
    case ScrollAreaStep: extra->step = value; break;
    // A scroll position changes no size, so it returns here; the cases that break go on to
    // ApplyInnerSize.
    case ScrollAreaX: ScrollTo(gadget, false, value); return true;
    case ScrollAreaY: ScrollTo(gadget, true, value); return true;
    default: return false;
  }
  ApplyInnerSize(gadget);
  return true;
}

// A panel page's size: what the page got, or before the first layout the panel's
// rectangle less the tabs' height.
void PanelPageSize(GadgetRecord& gadget, int& width, int& height) {
  LayOutPendingSizes(gadget.outer);
  GtkWidget* page = PanelPage(gadget, gtk_notebook_get_current_page(GTK_NOTEBOOK(gadget.inner)));
  GtkAllocation allocation{};
  if (page) gtk_widget_get_allocation(page, &allocation);
  // Until the page is mapped its allocation may still be the toolkit's initial one, so the size is
  // worked out from the panel's rectangle instead.
  if (page && gtk_widget_get_mapped(page)) {
    width = allocation.width, height = allocation.height;
    return;
  }
  GdkRectangle rect{};
  FixedGetRect(gadget.parent, gadget.outer, rect);
  GtkWidget* label = page ? gtk_notebook_get_tab_label(GTK_NOTEBOOK(gadget.inner), page) : nullptr;
  int tabHeight = 0;
  if (label) gtk_widget_get_preferred_height(label, nullptr, &tabHeight);
  // For a panel of 300 by 200 whose tab label wants 17 pixels this gives 296 by 200 - 17 - 14 =
  // 169, and PanelTabHeight then answers 200 - 169 = 31. Very small panels stop at 0 instead of
  // going negative.
  width = std::max(0, rect.width - 4);
  height = std::max(0, rect.height - tabHeight - 14);
}

bool GetAttribute(GadgetRecord& gadget, int attribute, int& value) {
  if (gadget.kind == GadgetKind::Panel && (attribute == PanelItemWidth || attribute == PanelItemHeight || attribute == PanelTabHeight)) {
    int width = 0, height = 0;
    PanelPageSize(gadget, width, height);
    GdkRectangle rect{};
    FixedGetRect(gadget.parent, gadget.outer, rect);
    value = attribute == PanelItemWidth ? width : attribute == PanelItemHeight ? height : std::max(0, rect.height - height);
    return true;
  }
  if (gadget.kind == GadgetKind::Panel && (attribute == PanelTabSide || attribute == PanelTabTextAngle)) {
    GtkNotebook* notebook = GTK_NOTEBOOK(gadget.inner);
    GtkPositionType side = gtk_notebook_get_tab_pos(notebook);
    value = side == GTK_POS_LEFT ? PanelTabsLeft : side == GTK_POS_RIGHT ? PanelTabsRight : PanelTabsTop;
    if (attribute == PanelTabTextAngle) {
      // The angle is read from the first tab's label itself, not derived from the side; a panel
      // without pages answers 0.
      GtkWidget* page = PanelPage(gadget, 0);
      GtkWidget* label = page ? gtk_notebook_get_tab_label(notebook, page) : nullptr;
      value = GTK_IS_LABEL(label) ? int(gtk_label_get_angle(GTK_LABEL(label))) : 0;
    }
    return true;
  }
  if (gadget.kind == GadgetKind::Panel && attribute == PanelTabLabelHeight) {
    GtkWidget* page = PanelPage(gadget, 0);
    GtkWidget* label = page ? gtk_notebook_get_tab_label(GTK_NOTEBOOK(gadget.inner), page) : nullptr;
    value = 0;
    if (label) gtk_widget_get_preferred_height(label, nullptr, &value);
    return true;
  }
  if (gadget.kind == GadgetKind::Frame && attribute == FrameLabelHeight) {
    GtkWidget* label = gtk_frame_get_label_widget(GTK_FRAME(gadget.inner));
    value = 0;
    if (label) gtk_widget_get_preferred_height(label, nullptr, &value);
    return true;
  }
  if (gadget.kind == GadgetKind::Splitter && (attribute == SplitterFirstMinimum || attribute == SplitterSecondMinimum)) {
    value = gadget.As<SplitterExtra>()->minimums[attribute == SplitterFirstMinimum ? 0 : 1];
    return true;
  }
  if (gadget.kind != GadgetKind::ScrollArea) return false;
  auto* extra = gadget.As<ScrollAreaExtra>();
  switch (attribute) {
    case ScrollAreaInnerWidth: value = extra->innerWidth; return true;
    case ScrollAreaInnerHeight: value = extra->innerHeight; return true;
    case ScrollAreaStep: value = extra->step; return true;
    // This is the position reached so far. While a request is pending it differs from the value
    // that was asked for.
    case ScrollAreaX: value = int(gtk_adjustment_get_value(ScrollAdjustment(gadget, false))); return true;
    case ScrollAreaY: value = int(gtk_adjustment_get_value(ScrollAdjustment(gadget, true))); return true;
    default: return false;
  }
}

}  // namespace

// The initializers are matched by position, so their order has to follow the fields of
// KindOperations. The functions return false for a kind or attribute they do not handle.
const KindOperations ContainerOperations{SetText, GetText, SetState, GetState, SetAttribute, GetAttribute};

// item is a page for a panel, where a negative one means the last, and a side for a splitter. A
// splitter's list is returned even while a gadget fills that side; gadgets put in it then become
// visible when the list returns to its slot.
GtkWidget* OpenListOf(GadgetRecord& gadget, int item) {
  switch (gadget.kind) {
    case GadgetKind::Container: return gadget.As<ContainerExtra>()->list;
    case GadgetKind::ScrollArea: return gadget.As<ScrollAreaExtra>()->list;
    case GadgetKind::Panel: return PanelPage(gadget, item);
    case GadgetKind::Splitter: return item == 0 || item == 1 ? gadget.As<SplitterExtra>()->lists[item] : nullptr;
    default: return nullptr;
  }
}

int AddPanelPage(GadgetRecord& panel, int position, const std::string& title) {
  GtkWidget* page = FixedNew();
  // A notebook does not switch to a page whose widget is hidden, so the page is shown before it is
  // inserted.
  gtk_widget_show(page);
  g_signal_connect(page, "size-allocate", G_CALLBACK(OnPageSizeAllocate), nullptr);
  GtkWidget* label = gtk_label_new(title.c_str());
  gtk_label_set_angle(GTK_LABEL(label), TabTextAngle(GTK_NOTEBOOK(panel.inner)));
  // The first page put into an empty notebook becomes current at once and emits "switch-page",
  // which runs OnSwitchPage; isUpdating marks that change as one made by the program.
  panel.isUpdating = true;
  int index = gtk_notebook_insert_page(GTK_NOTEBOOK(panel.inner), page, label, position);
  panel.isUpdating = false;
  // While the panel's list is open, each new page becomes the current list.
  GtkWidget* current = CurrentGadgetList();
  // The open list is the notebook itself right after PanelGadget, and a page of it once one was
  // added. If some other list is open, the new page leaves it in place.
  if (current == panel.inner || (current && gtk_widget_get_parent(current) == panel.inner)) ReplaceTopGadgetList(page);
  return index;
}

void RemovePanelPage(GadgetRecord& panel, int item) {
  GtkWidget* page = gtk_notebook_get_nth_page(GTK_NOTEBOOK(panel.inner), item);
  if (!page) return;
  // The page's gadgets go with it.
  std::vector<int> inside;
  // The numbers are gathered first so that the loop does not walk Gadgets() while gadgets are
  // being freed. Gadgets deeper inside, such as those in a container on the page, have another
  // parent and are not gathered here.
  for (auto& [number, record] : Gadgets()) {
    if (record->outer != page && gtk_widget_is_ancestor(record->outer, page) && record->parent == page) inside.push_back(number);
  }
  for (int number : inside) FreeGadget(number);
  gtk_notebook_remove_page(GTK_NOTEBOOK(panel.inner), item);
}

int CountPanelPages(GadgetRecord& panel) { return gtk_notebook_get_n_pages(GTK_NOTEBOOK(panel.inner)); }

// Searches the splitters for the gadget and gives the side it filled its own list again. The
// gadget's own parent field is not changed here; SetSplitterSide writes it when the gadget gets
// its new place.
void ForgetSplitterSlot(int gadget) {
  for (auto& [number, record] : Gadgets()) {
    if (record->kind != GadgetKind::Splitter) continue;
    auto* extra = record->As<SplitterExtra>();
    for (int side = 0; side < 2; ++side) {
      if (extra->occupants[side] == gadget) {
        extra->occupants[side] = -1;
        FillSlot(extra->slots[side], extra->lists[side]);
      }
    }
  }
}

}  // namespace pl::gui

namespace pl {

using namespace gui;

int ContainerGadget(int number, int x, int y, int w, int h, int flags) {
  if (!InitGui()) return -1;
  auto extra = std::make_unique<ContainerExtra>();
  extra->list = FixedNew();
  GtkWidget* outer = extra->list;
  if (flags & ContainerBorder) {
    outer = gtk_frame_new(nullptr);
    gtk_container_add(GTK_CONTAINER(outer), extra->list);
  }
  // Copied out because extra is moved into the call, after which it no longer holds the pointer.
  GtkWidget* list = extra->list;
  int result = AddGadget(GadgetKind::Container, number, outer, list, x, y, w, h, flags, std::move(extra));
  // On success the new list becomes the current one, so gadgets created next go inside. Panels and
  // scroll areas do the same, while SplitterGadget opens neither of its sides; OpenListOf hands
  // those out.
  if (result != -1) PushGadgetList(list, GadgetWindow(result));
  return result;
}

int FrameGadget(int number, int x, int y, int w, int h, const std::string& text) {
  if (!InitGui()) return -1;
  GtkWidget* frame = gtk_frame_new(text.c_str());
  return AddGadget(GadgetKind::Frame, number, frame, nullptr, x, y, w, h, 0);
}

int PanelGadget(int number, int x, int y, int w, int h) {
  if (!InitGui()) return -1;
  GtkWidget* notebook = gtk_notebook_new();
  gtk_notebook_set_scrollable(GTK_NOTEBOOK(notebook), TRUE);
  g_signal_connect(notebook, "switch-page", G_CALLBACK(OnSwitchPage), nullptr);
  int result = AddGadget(GadgetKind::Panel, number, notebook, nullptr, x, y, w, h, 0);
  if (result != -1) PushGadgetList(notebook, GadgetWindow(result));   // pages are added next
  return result;
}

int ScrollAreaGadget(int number, int x, int y, int w, int h, int innerWidth, int innerHeight, int step, int flags) {
  if (!InitGui()) return -1;
  auto extra = std::make_unique<ScrollAreaExtra>();
  extra->list = FixedNew();
  extra->innerWidth = innerWidth, extra->innerHeight = innerHeight, extra->step = step;
  GtkWidget* list = extra->list;
  GtkWidget* scrolled = NewScrolledWindow(list, (flags & ScrollAreaBorder) != 0);
  int result = AddGadget(GadgetKind::ScrollArea, number, scrolled, list, x, y, w, h, flags, std::move(extra));
  if (result == -1) return -1;
  GadgetRecord* record = FindGadgetRecord(result);
  ApplyInnerSize(*record);
  // Connected after the record exists, since the handler looks the gadget up through the scrolled
  // window. One handler serves both directions and tells them apart by comparing adjustments.
  for (bool vertical : {false, true}) {
    g_signal_connect(ScrollAdjustment(*record, vertical), "changed", G_CALLBACK(OnRangeChanged), scrolled);
  }
  PushGadgetList(list, GadgetWindow(result));
  return result;
}

int SplitterGadget(int number, int x, int y, int w, int h, int flags) {
  if (!InitGui()) return -1;
  bool vertical = (flags & SplitterVertical) != 0;
  // The flag names the direction of the divider and GTK the direction in which the children follow
  // each other, so a vertical splitter is a horizontal paned.
  GtkWidget* paned = gtk_paned_new(vertical ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL);
  auto extra = std::make_unique<SplitterExtra>();
  for (int side = 0; side < 2; ++side) {
    extra->slots[side] = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    extra->lists[side] = FixedNew();
    // Taken before the list is packed: this turns the new widget's floating reference into the one
    // that ~SplitterExtra releases. Otherwise the slot would own it, and filling the side with a
    // gadget would destroy the list.
    g_object_ref_sink(extra->lists[side]);
    FillSlot(extra->slots[side], extra->lists[side]);
  }
  // A side marked fixed keeps its size when the splitter itself is resized. The final FALSE stops
  // a side from shrinking below its size request, which is what makes the minimums hold.
  gtk_paned_pack1(GTK_PANED(paned), extra->slots[0], !(flags & SplitterFirstFixed), FALSE);
  gtk_paned_pack2(GTK_PANED(paned), extra->slots[1], !(flags & SplitterSecondFixed), FALSE);
  g_signal_connect(paned, "notify::position", G_CALLBACK(OnDividerMoved), nullptr);
  return AddGadget(GadgetKind::Splitter, number, paned, nullptr, x, y, w, h, flags, std::move(extra));
}

void SetSplitterVertical(int splitter, bool vertical) {
  GadgetRecord* record = FindGadgetRecord(splitter);
  if (!record || record->kind != GadgetKind::Splitter || IsVerticalSplitter(*record) == vertical) return;
  // The check above has established that the direction differs, so flipping the bit sets the
  // wanted one. The flag must follow the widget because later changes of the minimums read it.
  record->flags ^= SplitterVertical;
  gtk_orientable_set_orientation(GTK_ORIENTABLE(record->inner),
                                 vertical ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL);
  ApplySlotMinimums(*record->As<SplitterExtra>(), vertical);
}

void SetSplitterSide(int splitter, int side, int gadget) {
  GadgetRecord* record = FindGadgetRecord(splitter);
  GadgetRecord* occupant = FindGadgetRecord(gadget);
  if (!record || record->kind != GadgetKind::Splitter || !occupant || (side != 0 && side != 1)) return;
  auto* extra = record->As<SplitterExtra>();
  // Filling a side with the gadget it already holds would only take it out and put it back.
  if (extra->occupants[side] == gadget) return;
  ForgetSplitterSlot(gadget);   // it may be filling another side
  // The side's former gadget is not freed but goes back, hidden, to its window's gadget area.
  // Moving gadget 7 from side 0 to side 1, where 9 was, returns list 0 to its slot, hides 9 and
  // leaves the occupants at -1 and 7.
  if (GadgetRecord* previous = FindGadgetRecord(extra->occupants[side])) {
    GtkAllocation size{};
    gtk_widget_get_allocation(previous->outer, &size);
    gtk_container_remove(GTK_CONTAINER(extra->slots[side]), previous->outer);
    gtk_widget_hide(previous->outer);
    WindowRecord* window = FindWindowRecord(previous->window);
    previous->parent = window ? window->gadgetArea : nullptr;
    // It keeps the size it had in the slot, but at least 1 by 1 in case the slot was not laid out
    // yet.
    if (previous->parent) FixedPut(previous->parent, previous->outer, 0, 0, std::max(size.width, 1), std::max(size.height, 1));
  }
  // GTK allows a widget one parent, so it first leaves the place where it was created. The parent
  // can already be null here, when ForgetSplitterSlot has just taken it out of another side.
  if (GtkWidget* parent = gtk_widget_get_parent(occupant->outer)) gtk_container_remove(GTK_CONTAINER(parent), occupant->outer);
  FillSlot(extra->slots[side], occupant->outer);
  occupant->parent = extra->slots[side];
  extra->occupants[side] = gadget;
}

// -1 stands both for a side that shows its own list and for a wrong splitter or side.
int GetSplitterSide(int splitter, int side) {
  GadgetRecord* record = FindGadgetRecord(splitter);
  if (!record || record->kind != GadgetKind::Splitter || (side != 0 && side != 1)) return -1;
  return record->As<SplitterExtra>()->occupants[side];
}

}  // namespace pl
