// The fixed container of every gadget list. Unlike a GtkFixed sized with
// gtk_widget_set_size_request, it stores each child's rectangle itself, so the
// children's preferred sizes stay their natural ones and GadgetRequiredSize
// keeps telling the truth after any number of resizes.
#include "gui_private.h"

namespace {

struct FixedChild {
  GtkWidget* widget;
  GdkRectangle rect;
};

struct PlFixed {
  GtkContainer parent;
  std::vector<FixedChild>* children;
};

struct PlFixedClass {
  GtkContainerClass parentClass;
};

G_DEFINE_TYPE(PlFixed, pl_fixed, GTK_TYPE_CONTAINER)

PlFixed* AsFixed(GtkWidget* widget) { return reinterpret_cast<PlFixed*>(widget); }

FixedChild* FindChild(GtkWidget* fixed, GtkWidget* child) {
  for (FixedChild& entry : *AsFixed(fixed)->children) {
    if (entry.widget == child) return &entry;
  }
  return nullptr;
}

void FixedAdd(GtkContainer* container, GtkWidget* child) {
  pl::gui::FixedPut(GTK_WIDGET(container), child, 0, 0, 0, 0);
}

void FixedRemove(GtkContainer* container, GtkWidget* child) {
  auto& children = *AsFixed(GTK_WIDGET(container))->children;
  for (auto it = children.begin(); it != children.end(); ++it) {
    if (it->widget != child) continue;
    bool wasVisible = gtk_widget_get_visible(child);
    gtk_widget_unparent(child);
    children.erase(it);
    if (wasVisible) gtk_widget_queue_resize(GTK_WIDGET(container));
    return;
  }
}

void FixedForall(GtkContainer* container, gboolean, GtkCallback callback, gpointer data) {
  // A callback may remove children (destroy does): walk a copy.
  std::vector<FixedChild> copy = *AsFixed(GTK_WIDGET(container))->children;
  for (const FixedChild& entry : copy) callback(entry.widget, data);
}

// Nothing is required of the window holding us; what we would like is room for
// every child where it was put.
void FixedPreferredWidth(GtkWidget* widget, gint* minimum, gint* natural) {
  int extent = 0;
  for (const FixedChild& entry : *AsFixed(widget)->children) extent = std::max(extent, entry.rect.x + entry.rect.width);
  *minimum = 0;
  *natural = extent;
}

void FixedPreferredHeight(GtkWidget* widget, gint* minimum, gint* natural) {
  int extent = 0;
  for (const FixedChild& entry : *AsFixed(widget)->children) extent = std::max(extent, entry.rect.y + entry.rect.height);
  *minimum = 0;
  *natural = extent;
}

void FixedSizeAllocate(GtkWidget* widget, GtkAllocation* allocation) {
  gtk_widget_set_allocation(widget, allocation);
  for (const FixedChild& entry : *AsFixed(widget)->children) {
    if (!gtk_widget_get_visible(entry.widget)) continue;
    // GTK wants the request asked before an allocation; a child given less
    // than its CSS minimum would draw broken, so it gets at least that. The
    // minimum height is the one for the width given: a wrapping text's plain
    // minimum is its height at its narrowest, one word a line, which would
    // spill over the gadgets below it.
    int minimumWidth = 0, minimumHeight = 0;
    gtk_widget_get_preferred_width(entry.widget, &minimumWidth, nullptr);
    int width = std::max(entry.rect.width, minimumWidth);
    gtk_widget_get_preferred_height_for_width(entry.widget, width, &minimumHeight, nullptr);
    GtkAllocation child{allocation->x + entry.rect.x, allocation->y + entry.rect.y, width,
                        std::max(entry.rect.height, minimumHeight)};
    gtk_widget_size_allocate(entry.widget, &child);
  }
}

void FixedFinalize(GObject* object) {
  delete reinterpret_cast<PlFixed*>(object)->children;
  G_OBJECT_CLASS(pl_fixed_parent_class)->finalize(object);
}

void pl_fixed_class_init(PlFixedClass* klass) {
  GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(klass);
  GtkContainerClass* containerClass = GTK_CONTAINER_CLASS(klass);
  G_OBJECT_CLASS(klass)->finalize = FixedFinalize;
  widgetClass->get_preferred_width = FixedPreferredWidth;
  widgetClass->get_preferred_height = FixedPreferredHeight;
  widgetClass->size_allocate = FixedSizeAllocate;
  containerClass->add = FixedAdd;
  containerClass->remove = FixedRemove;
  containerClass->forall = FixedForall;
}

void pl_fixed_init(PlFixed* fixed) {
  fixed->children = new std::vector<FixedChild>();
  gtk_widget_set_has_window(GTK_WIDGET(fixed), FALSE);
}

}  // namespace

namespace pl::gui {

GtkWidget* FixedNew() { return GTK_WIDGET(g_object_new(pl_fixed_get_type(), nullptr)); }

bool IsFixed(GtkWidget* widget) { return G_TYPE_CHECK_INSTANCE_TYPE(widget, pl_fixed_get_type()); }

void FixedPut(GtkWidget* fixed, GtkWidget* child, int x, int y, int width, int height) {
  AsFixed(fixed)->children->push_back(FixedChild{child, GdkRectangle{x, y, width, height}});
  gtk_widget_set_parent(child, fixed);
}

void FixedMove(GtkWidget* fixed, GtkWidget* child, int x, int y, int width, int height) {
  if (FixedChild* entry = FindChild(fixed, child)) {
    entry->rect = GdkRectangle{x, y, std::max(0, width), std::max(0, height)};
    gtk_widget_queue_resize(fixed);
  }
}

void LayOutPendingSizes(GtkWidget* widget) {
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  if (GTK_IS_WINDOW(top) && gtk_widget_get_realized(top)) gtk_container_check_resize(GTK_CONTAINER(top));
}

bool FixedGetRect(GtkWidget* fixed, GtkWidget* child, GdkRectangle& rect) {
  if (!IsFixed(fixed)) return false;
  FixedChild* entry = FindChild(fixed, child);
  if (entry) rect = entry->rect;
  return entry != nullptr;
}

}  // namespace pl::gui
