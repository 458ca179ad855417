// Drag and drop. Lists and trees are drag sources: GTK starts the drag, we raise
// GadgetDragStart, and the handler says what is dragged with DragFiles or
// DragText before the drop asks for it. Drop targets turn what arrives into
// Drop events: local paths joined by LF, or the text.
#include "gui_private.h"

namespace pl::gui {

namespace {

enum DragTarget : guint { TargetUris = 1, TargetText = 2 };

struct DragPayload {
  std::string data;
  bool isText = false;
};
std::map<int, DragPayload> payloads;   // gadget -> what its current drag carries

std::vector<GtkTargetEntry> Targets(bool files, bool text) {
  std::vector<GtkTargetEntry> targets;
  if (files) targets.push_back(GtkTargetEntry{const_cast<char*>("text/uri-list"), 0, TargetUris});
  if (text) {
    targets.push_back(GtkTargetEntry{const_cast<char*>("UTF8_STRING"), 0, TargetText});
    targets.push_back(GtkTargetEntry{const_cast<char*>("text/plain"), 0, TargetText});
  }
  return targets;
}

void OnDragBegin(GtkWidget* widget, GdkDragContext*, gpointer) {
  GadgetRecord* gadget = GadgetOfWidget(widget);
  if (!gadget) return;
  payloads.erase(gadget->number);
  RaiseGadgetEvent(*gadget, GadgetDragStart);
}

void OnDragDataGet(GtkWidget* widget, GdkDragContext*, GtkSelectionData* selection, guint info, guint, gpointer) {
  GadgetRecord* gadget = GadgetOfWidget(widget);
  auto found = gadget ? payloads.find(gadget->number) : payloads.end();
  if (found == payloads.end()) return;
  if (info == TargetUris && !found->second.isText) {
    std::vector<std::string> paths = SplitText(found->second.data, '\n');
    std::vector<gchar*> uris;
    for (const std::string& path : paths) {
      if (!path.empty()) uris.push_back(g_filename_to_uri(path.c_str(), nullptr, nullptr));
    }
    uris.push_back(nullptr);
    gtk_selection_data_set_uris(selection, uris.data());
    for (gchar* uri : uris) g_free(uri);
  } else {
    gtk_selection_data_set_text(selection, found->second.data.c_str(), int(found->second.data.size()));
  }
}

std::string LocalPaths(GtkSelectionData* selection) {
  std::string paths;
  gchar** uris = gtk_selection_data_get_uris(selection);
  for (gchar** uri = uris; uri && *uri; ++uri) {
    gchar* path = g_filename_from_uri(*uri, nullptr, nullptr);
    if (!path) continue;   // not a local file
    if (!paths.empty()) paths += '\n';
    paths += path;
    g_free(path);
  }
  g_strfreev(uris);
  return paths;
}

void OnDragDataReceived(GtkWidget* widget, GdkDragContext* context, gint x, gint y, GtkSelectionData* selection,
                        guint info, guint time, gpointer windowNumber) {
  Event event;
  event.kind = EventKind::Drop;
  event.x = x, event.y = y;
  if (GadgetRecord* gadget = windowNumber ? nullptr : GadgetOfWidget(widget)) {
    event.window = gadget->window;
    event.gadget = gadget->number;
  } else {
    event.window = GPOINTER_TO_INT(windowNumber) - 1;
  }
  if (info == TargetUris) {
    event.data = LocalPaths(selection);
  } else {
    guchar* text = gtk_selection_data_get_text(selection);
    event.data = text ? reinterpret_cast<char*>(text) : "";
    event.dropIsText = true;
    g_free(text);
  }
  gtk_drag_finish(context, !event.data.empty(), FALSE, time);
  if (!event.data.empty()) RaiseEvent(event);
}

void MakeDropTarget(GtkWidget* widget, bool files, bool text, int windowNumberPlusOne) {
  std::vector<GtkTargetEntry> targets = Targets(files, text);
  gtk_drag_dest_set(widget, GTK_DEST_DEFAULT_ALL, targets.data(), int(targets.size()),
                    GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE));
  if (!g_object_get_data(G_OBJECT(widget), "pl-drop")) {
    g_signal_connect(widget, "drag-data-received", G_CALLBACK(OnDragDataReceived), GINT_TO_POINTER(windowNumberPlusOne));
    g_object_set_data(G_OBJECT(widget), "pl-drop", GINT_TO_POINTER(1));
  }
}

void MakeDragSource(GadgetRecord& gadget) {
  if (g_object_get_data(G_OBJECT(gadget.inner), "pl-drag")) return;
  std::vector<GtkTargetEntry> targets = Targets(true, true);
  gtk_drag_source_set(gadget.inner, GDK_BUTTON1_MASK, targets.data(), int(targets.size()),
                      GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE));
  g_signal_connect(gadget.inner, "drag-begin", G_CALLBACK(OnDragBegin), nullptr);
  g_signal_connect(gadget.inner, "drag-data-get", G_CALLBACK(OnDragDataGet), nullptr);
  g_object_set_data(G_OBJECT(gadget.inner), "pl-drag", GINT_TO_POINTER(1));
}

}  // namespace

void EnableDragSource(GadgetRecord& gadget) { MakeDragSource(gadget); }

}  // namespace pl::gui

namespace pl {

using namespace gui;

void DragFiles(int gadget, const std::string& pathsSeparatedByLf) {
  if (IsGadget(gadget)) payloads[gadget] = DragPayload{pathsSeparatedByLf, false};
}

void DragText(int gadget, const std::string& text) {
  if (IsGadget(gadget)) payloads[gadget] = DragPayload{text, true};
}

void EnableGadgetDrop(int gadget, bool files, bool text) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record) return;
  if (!files && !text) gtk_drag_dest_unset(record->inner);
  else MakeDropTarget(record->inner, files, text, 0);
}

void EnableWindowDrop(int window, bool enable) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  if (!enable) gtk_drag_dest_unset(record->window);
  else MakeDropTarget(record->window, true, false, window + 1);
}

}  // namespace pl
