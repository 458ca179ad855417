// Drag and drop. Lists and trees are drag sources: GTK starts the drag, we raise
// GadgetDragStart, and the handler says what is dragged with DragFiles or
// DragText before the drop asks for it. Drop targets turn what arrives into
// Drop events: local paths joined by LF, or the text.
#include "gui_private.h"

#include <cstdlib>

namespace pl::gui {

namespace {

// The numbers GTK hands back as info when data is asked for or arrives. OnDragDataGet and
// OnDragDataReceived choose the format by them, so one list, built by Targets, serves sources and
// destinations alike. The two text formats share one number because both are handled the same way.
enum DragTarget : guint { TargetUris = 1, TargetText = 2, TargetPrivate = 3 };
constexpr const char* PrivateTarget = "application/x-mallow-private";

// One of three forms: paths joined by LF, text when isText is set, or a private drag when
// privateType is above 0, in which case data is empty.
struct DragPayload {
  std::string data;
  bool isText = false;
  int privateType = 0;
};
// An entry outlives its drag and is dropped when the next drag from the same gadget begins.
std::map<int, DragPayload> payloads;                 // gadget -> what its current drag carries
std::map<int, std::vector<int>> acceptedPrivate;     // gadget -> private types it takes

std::vector<GtkTargetEntry> Targets(bool files, bool text, bool privateDrags = false) {
  std::vector<GtkTargetEntry> targets;
  // First, so that a target taking private drags and files picks the private form.
  if (privateDrags) targets.push_back(GtkTargetEntry{const_cast<char*>(PrivateTarget), GTK_TARGET_SAME_APP, TargetPrivate});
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
  // Erased before the event, so that a handler which names nothing does not send what the last
  // drag carried. For the same reason a payload set before the drag begins is lost.
  payloads.erase(gadget->number);
  RaiseGadgetEvent(*gadget, GadgetDragStart);
}

// Runs when a destination asks for the data. Returning without setting any leaves the selection
// empty, and the receiving side here treats that as a failed drop.
void OnDragDataGet(GtkWidget* widget, GdkDragContext*, GtkSelectionData* selection, guint info, guint, gpointer) {
  GadgetRecord* gadget = GadgetOfWidget(widget);
  auto found = gadget ? payloads.find(gadget->number) : payloads.end();
  if (found == payloads.end()) return;
  if (info == TargetPrivate) {
    if (found->second.privateType <= 0) return;
    // The type travels as decimal text, 12 as the two bytes "12", and TakePrivateDrop reads it
    // back with atoi.
    std::string type = std::to_string(found->second.privateType);
    gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                           reinterpret_cast<const guchar*>(type.data()), int(type.size()));
  } else if (found->second.privateType > 0) {
    return;   // a private drag gives nothing to the outside
  } else if (info == TargetUris && !found->second.isText) {
    std::vector<std::string> paths = SplitText(found->second.data, '\n');
    std::vector<gchar*> uris;
    for (const std::string& path : paths) {
      // Empty lines are skipped, so "/a", an empty line and "/b" give two URIs.
      if (!path.empty()) uris.push_back(g_filename_to_uri(path.c_str(), nullptr, nullptr));
    }
    // GTK expects the array to end with a null pointer. The loop that frees the strings meets it
    // too, which g_free allows.
    uris.push_back(nullptr);
    gtk_selection_data_set_uris(selection, uris.data());
    for (gchar* uri : uris) g_free(uri);
  } else {
    // A file drag asked for as text also ends here and hands over its paths joined by LF.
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

// The row under a private drop becomes the list's current row.
void SelectRowAt(GadgetRecord& gadget, int x, int y) {
  if (!GTK_IS_TREE_VIEW(gadget.inner)) return;
  GtkTreeView* view = GTK_TREE_VIEW(gadget.inner);
  GtkTreeSelection* selection = gtk_tree_view_get_selection(view);
  GtkTreePath* path = nullptr;
  // The flag is up while the selection is changed from code and is lowered again whether or not a
  // row was found.
  gadget.isUpdating = true;
  // Cleared first, so a drop below the last row can leave the list with no current row.
  gtk_tree_selection_unselect_all(selection);
  if (gtk_tree_view_get_dest_row_at_pos(view, x, y, &path, nullptr) && path) {
    gtk_tree_selection_select_path(selection, path);
    gtk_tree_path_free(path);
  }
  gadget.isUpdating = false;
}

// A private drop counts only where its type is accepted.
bool TakePrivateDrop(GadgetRecord* gadget, GtkSelectionData* selection, Event& event) {
  const guchar* bytes = gtk_selection_data_get_data(selection);
  int length = gtk_selection_data_get_length(selection);
  // The bytes are copied by their length before atoi reads them, as they need not end in a zero.
  // Missing or unreadable data gives 0, which is refused below.
  int type = bytes && length > 0 ? std::atoi(std::string(reinterpret_cast<const char*>(bytes), size_t(length)).c_str()) : 0;
  if (!gadget || type <= 0) return false;
  const std::vector<int>& accepted = acceptedPrivate[gadget->number];
  if (std::find(accepted.begin(), accepted.end(), type) == accepted.end()) return false;
  event.dropPrivateType = type;
  // Done only once the type is accepted, so a refused drop leaves the selection as it was.
  SelectRowAt(*gadget, event.x, event.y);
  return true;
}

// A window's handler gets its number plus one, so that 0 can mean a gadget, which is found from
// the widget. Window 0 arrives as 1 and is turned back into 0 below.
void OnDragDataReceived(GtkWidget* widget, GdkDragContext* context, gint x, gint y, GtkSelectionData* selection,
                        guint info, guint time, gpointer windowNumber) {
  Event event;
  event.kind = EventKind::Drop;
  event.x = x, event.y = y;
  GadgetRecord* gadget = windowNumber ? nullptr : GadgetOfWidget(widget);
  if (gadget) {
    event.window = gadget->window;
    event.gadget = gadget->number;
  } else {
    event.window = GPOINTER_TO_INT(windowNumber) - 1;
  }
  if (info == TargetPrivate) {
    bool taken = TakePrivateDrop(gadget, selection, event);
    // GTK is told the outcome before the program hears of the drop, so the drag is finished by the
    // time the event is raised. The FALSE says that the source is not asked to delete what was
    // dragged, even for a move.
    gtk_drag_finish(context, taken, FALSE, time);
    if (taken) RaiseEvent(event);
    return;
  }
  if (info == TargetUris) {
    event.data = LocalPaths(selection);
  } else {
    guchar* text = gtk_selection_data_get_text(selection);
    event.data = text ? reinterpret_cast<char*>(text) : "";
    event.dropIsText = true;
    g_free(text);
  }
  // Empty text, or a list with no local file in it, counts as a failed drop and raises nothing.
  gtk_drag_finish(context, !event.data.empty(), FALSE, time);
  if (!event.data.empty()) RaiseEvent(event);
}

void MakeDropTarget(GtkWidget* widget, bool files, bool text, bool privateDrags, int windowNumberPlusOne) {
  std::vector<GtkTargetEntry> targets = Targets(files, text, privateDrags);
  // With GTK_DEST_DEFAULT_ALL GTK itself checks the formats, highlights the widget and fetches the
  // data on a drop. Calling this again replaces the accepted formats.
  gtk_drag_dest_set(widget, GTK_DEST_DEFAULT_ALL, targets.data(), int(targets.size()),
                    GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE));
  // The mark survives gtk_drag_dest_unset, so switching drops off and on does not connect the
  // handler twice, which would report each drop twice.
  if (!g_object_get_data(G_OBJECT(widget), "pl-drop")) {
    g_signal_connect(widget, "drag-data-received", G_CALLBACK(OnDragDataReceived), GINT_TO_POINTER(windowNumberPlusOne));
    g_object_set_data(G_OBJECT(widget), "pl-drop", GINT_TO_POINTER(1));
  }
}

void MakeDragSource(GadgetRecord& gadget) {
  if (g_object_get_data(G_OBJECT(gadget.inner), "pl-drag")) return;
  // All forms are offered, since what is dragged becomes known only in GadgetDragStart, after GTK
  // has started the drag.
  std::vector<GtkTargetEntry> targets = Targets(true, true, true);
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

// Meant to be called while GadgetDragStart is handled. A later call during the same drag replaces
// the payload, whichever of the three functions set it.
void DragFiles(int gadget, const std::string& pathsSeparatedByLf) {
  if (IsGadget(gadget)) payloads[gadget] = DragPayload{pathsSeparatedByLf, false, 0};
}

void DragText(int gadget, const std::string& text) {
  if (IsGadget(gadget)) payloads[gadget] = DragPayload{text, true, 0};
}

namespace {

// The drop targets of a gadget: files and text as asked, private drags while it
// accepts a type.
void ApplyGadgetDrop(GadgetRecord& record, bool files, bool text) {
  // Remembers the choice on the widget, 1 for files plus 2 for text, so that EnablePrivateDrop can
  // build the targets again without losing it.
  g_object_set_data(G_OBJECT(record.inner), "pl-drop-kinds", GINT_TO_POINTER((files ? 1 : 0) | (text ? 2 : 0)));
  bool privateDrags = !acceptedPrivate[record.number].empty();
  // The widget stops being a drop target only when none of the three forms is left.
  if (!files && !text && !privateDrags) gtk_drag_dest_unset(record.inner);
  else MakeDropTarget(record.inner, files, text, privateDrags, 0);
}

}  // namespace

void EnableGadgetDrop(int gadget, bool files, bool text) {
  if (GadgetRecord* record = FindGadgetRecord(gadget)) ApplyGadgetDrop(*record, files, text);
}

void DragPrivate(int gadget, int type) {
  if (IsGadget(gadget) && type > 0) payloads[gadget] = DragPayload{"", false, type};
}

void EnablePrivateDrop(int gadget, int type, bool enable) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record || type <= 0) return;
  std::vector<int>& accepted = acceptedPrivate[gadget];
  // Removing the type first serves both cases: enabling it twice still leaves one entry, and
  // disabling one that is not there does nothing.
  std::erase(accepted, type);
  if (enable) accepted.push_back(type);
  // Reads as 0 when EnableGadgetDrop was never called, so the gadget then takes private drags
  // alone.
  int kinds = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(record->inner), "pl-drop-kinds"));
  ApplyGadgetDrop(*record, kinds & 1, kinds & 2);
}

void EnableWindowDrop(int window, bool enable) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  // Windows take files only, never text or private drags.
  if (!enable) gtk_drag_dest_unset(record->window);
  else MakeDropTarget(record->window, true, false, false, window + 1);
}

}  // namespace pl
