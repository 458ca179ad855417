// Explorer gadgets: a folder's entries as a list, folders as a tree loaded as it
// is expanded, and a combo box of a folder and its parents. The gadget text is
// the folder ("/src/") optionally followed by a pattern ("/src/*.mw"). List items
// carry item data 1 for folders and 0 for files.
#include "gui_private.h"

#include "platform/system/files.h"

#include <algorithm>

namespace pl::gui {

namespace {


void SplitFolderAndPattern(const std::string& text, std::string& folder, std::string& pattern) {
  std::string last = GetFilePart(text);
  bool hasPattern = last.find_first_of("*?") != std::string::npos;
  std::string path = hasPattern ? GetPathPart(text) : text;
  if (path.empty() || path.back() != '/') path.push_back('/');
  folder = std::move(path);
  pattern = hasPattern ? last : std::string("*");
}

// Returns a new reference that the caller must drop, or null if the icon cannot be loaded; callers
// then leave the row without a picture.
GdkPixbuf* ThemeIcon(bool isFolder) {
  return gtk_icon_theme_load_icon(gtk_icon_theme_get_default(), isFolder ? "folder" : "text-x-generic", 16,
                                  GTK_ICON_LOOKUP_FORCE_SIZE, nullptr);
}

// Names starting with "." are hidden unless the gadget shows hidden entries.
bool IsShown(const GadgetRecord& gadget, const DirectoryEntry& entry) {
  return entry.name[0] != '.' || (gadget.flags & ExplorerShowHidden);
}

void AddListRow(GadgetRecord& gadget, const std::string& name, bool isFolder) {
  GtkListStore* store = GTK_LIST_STORE(ItemModel(gadget));
  GtkTreeIter iter;
  gtk_list_store_append(store, &iter);
  GdkPixbuf* icon = ThemeIcon(isFolder);
  // The call is variadic, so the item data must have exactly the 64-bit type that OnListActivated
  // reads back. The store takes its own reference to the icon, so ours is dropped afterwards.
  gtk_list_store_set(store, &iter, 0, name.c_str(), ItemDataColumn, gint64(isFolder ? 1 : 0), ItemImageColumn, icon, -1);
  if (icon) g_object_unref(icon);
}

// A folder's entries in name order.
std::vector<DirectoryEntry> SortedEntries(const std::string& folder) {
  std::vector<DirectoryEntry> entries = ListDirectory(folder);
  // Names compare byte by byte, so case matters: "Zoo" comes before "apple".
  std::sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return entries;
}

void FillList(GadgetRecord& gadget, const std::string& folder, const std::string& pattern) {
  gtk_list_store_clear(GTK_LIST_STORE(ItemModel(gadget)));
  // The root has no parent to go to, so it gets no ".." row.
  if (!(gadget.flags & ExplorerNoParent) && folder != "/") AddListRow(gadget, "..", true);
  std::vector<DirectoryEntry> entries = SortedEntries(folder);
  if (!(gadget.flags & ExplorerNoDirectories)) {
    for (const DirectoryEntry& entry : entries) {
      if (entry.isDirectory && IsShown(gadget, entry)) AddListRow(gadget, entry.name, true);
    }
  }
  for (const DirectoryEntry& entry : entries) {
    // The pattern filters files only. Folders are added above whatever their names, so "*.mw"
    // still leaves a way down into them.
    if (!entry.isDirectory && IsShown(gadget, entry) && MatchesPattern(entry.name, pattern)) AddListRow(gadget, entry.name, false);
  }
}

// A folder row gets one empty child so it shows an expander; expanding it
// replaces that child with the real ones.
void AddTreeFolder(GtkTreeStore* store, GtkTreeIter* parent, const std::string& name, const std::string& path) {
  GtkTreeIter iter, placeholder;
  GdkPixbuf* icon = ThemeIcon(true);
  gtk_tree_store_append(store, &iter, parent);
  gtk_tree_store_set(store, &iter, 0, name.c_str(), ExplorerPathColumn, path.c_str(), ItemImageColumn, icon, -1);
  if (icon) g_object_unref(icon);
  // The placeholder's path column is never set and reads back as null. OnTestExpand tells it from
  // real rows by that, so every real row must have a path.
  gtk_tree_store_append(store, &placeholder, &iter);
}

// A tree lists a folder's folders, then its files matching the pattern; a file
// row's path column is its full path.
void FillTreeLevel(const GadgetRecord& gadget, GtkTreeStore* store, GtkTreeIter* parent, const std::string& folder) {
  // The pattern comes from the widget because levels are also filled later, on expansion, when
  // only the row's folder is at hand. StorePath must therefore have run before.
  auto* stored = static_cast<const char*>(g_object_get_data(G_OBJECT(gadget.inner), "pl-pattern"));
  std::string pattern = stored ? stored : "*";
  std::vector<DirectoryEntry> entries = SortedEntries(folder);
  for (const DirectoryEntry& entry : entries) {
    // The trailing "/" is needed: this path comes back as the folder argument when the row is
    // expanded, and entry names are appended to it.
    if (entry.isDirectory && IsShown(gadget, entry)) AddTreeFolder(store, parent, entry.name, folder + entry.name + "/");
  }
  for (const DirectoryEntry& entry : entries) {
    if (entry.isDirectory || !IsShown(gadget, entry) || !MatchesPattern(entry.name, pattern)) continue;
    GtkTreeIter iter;
    GdkPixbuf* icon = ThemeIcon(false);
    gtk_tree_store_append(store, &iter, parent);
    gtk_tree_store_set(store, &iter, 0, entry.name.c_str(), ExplorerPathColumn, (folder + entry.name).c_str(), ItemImageColumn, icon, -1);
    if (icon) g_object_unref(icon);
  }
}

// Runs before a row opens and loads its level on the first expansion. Afterwards the first child
// has a path, so expanding again does not read the disk. Returning FALSE lets the expansion go on.
gboolean OnTestExpand(GtkTreeView* view, GtkTreeIter* iter, GtkTreePath*, gpointer) {
  GtkTreeStore* store = GTK_TREE_STORE(gtk_tree_view_get_model(view));
  GtkTreeIter child;
  if (!gtk_tree_model_iter_children(GTK_TREE_MODEL(store), &child, iter)) return FALSE;
  gchar* path = nullptr;
  gtk_tree_model_get(GTK_TREE_MODEL(store), &child, ExplorerPathColumn, &path, -1);
  bool isPlaceholder = path == nullptr;
  g_free(path);
  if (!isPlaceholder) return FALSE;
  // Tree store iterators survive changes to other rows, so iter stays valid here. If the folder
  // has nothing to show, the row is left without children and loses its expander.
  gtk_tree_store_remove(store, &child);
  gchar* folder = nullptr;
  gtk_tree_model_get(GTK_TREE_MODEL(store), iter, ExplorerPathColumn, &folder, -1);
  if (GadgetRecord* gadget = GadgetOfWidget(GTK_WIDGET(view)); gadget && folder) FillTreeLevel(*gadget, store, iter, folder);
  g_free(folder);
  return FALSE;
}

void FillCombo(GadgetRecord& gadget, const std::string& folder) {
  GtkListStore* store = GTK_LIST_STORE(ItemModel(gadget));
  // Clearing the store and setting the active row can signal a change; while this flag is set,
  // RaiseGadgetEvent drops it.
  gadget.isUpdating = true;
  gtk_list_store_clear(store);
  std::string path = folder;
  for (;;) {
    GtkTreeIter iter;
    gtk_list_store_append(store, &iter);
    gtk_list_store_set(store, &iter, 0, path.c_str(), -1);
    if (path == "/") break;
    // The final "/" is cut first, or the path part would be the same folder again and the loop
    // would not end. "/usr/lib/" lists itself, then "/usr/", then "/".
    path = GetPathPart(path.substr(0, path.size() - 1));
    // A relative path never reaches "/"; it ends here when no parent is left.
    if (path.empty()) break;
  }
  gtk_combo_box_set_active(GTK_COMBO_BOX(gadget.inner), 0);
  gadget.isUpdating = false;
}

// Double-clicking a folder in the list opens it.
void OnListActivated(GtkTreeView* view, GtkTreePath* path, GtkTreeViewColumn*, gpointer) {
  GadgetRecord* gadget = GadgetOfWidget(GTK_WIDGET(view));
  GtkTreeIter iter;
  if (!gadget || !gtk_tree_model_get_iter(ItemModel(*gadget), &iter, path)) return;
  gchar* name = nullptr;
  gint64 isFolder = 0;
  gtk_tree_model_get(ItemModel(*gadget), &iter, 0, &name, ItemDataColumn, &isFolder, -1);
  std::string entry = name ? name : "";
  g_free(name);
  if (!isFolder) return;
  std::string folder, pattern;
  SplitFolderAndPattern(GetGadgetText(gadget->number), folder, pattern);
  folder = entry == ".." ? GetPathPart(folder.substr(0, folder.size() - 1)) : folder + entry + "/";
  SetGadgetText(gadget->number, folder + pattern);
  // Raised after the text is set, so that a handler asking for it gets the new folder.
  RaiseGadgetEvent(*gadget, GadgetChange);
}

// The widget owns these copies and frees them when they are replaced or it is destroyed.
void StorePath(GadgetRecord& gadget, const std::string& folder, const std::string& pattern) {
  g_object_set_data_full(G_OBJECT(gadget.inner), "pl-path", g_strdup(folder.c_str()), g_free);
  g_object_set_data_full(G_OBJECT(gadget.inner), "pl-pattern", g_strdup(pattern.c_str()), g_free);
}

}  // namespace

void RefreshExplorer(GadgetRecord& gadget) {
  auto* stored = static_cast<const char*>(g_object_get_data(G_OBJECT(gadget.inner), "pl-path"));
  std::string folder, pattern;
  // This copies the text out before StorePath replaces, and so frees, the string that stored
  // points to.
  SplitFolderAndPattern(stored ? stored : "/", folder, pattern);
  // Must precede the filling, since FillTreeLevel reads the pattern from the widget.
  StorePath(gadget, folder, pattern);
  if (gadget.kind == GadgetKind::ExplorerList) {
    FillList(gadget, folder, pattern);
  } else if (gadget.kind == GadgetKind::ExplorerTree) {
    GtkTreeStore* store = GTK_TREE_STORE(ItemModel(gadget));
    gtk_tree_store_clear(store);
    FillTreeLevel(gadget, store, nullptr, folder);
  } else {
    FillCombo(gadget, folder);
  }
}

}  // namespace pl::gui

namespace pl {

using namespace gui;

int ExplorerListGadget(int number, int x, int y, int w, int h, const std::string& path, int flags) {
  if (!InitGui()) return -1;
  int listFlags = (flags & ExplorerMultiSelect) ? ListMultiSelect : 0;
  int result = AddItemView(GadgetKind::ExplorerList, number, x, y, w, h, listFlags, false, "", 0, false);
  if (result == -1) return -1;
  GadgetRecord* record = FindGadgetRecord(result);
  // FillList and IsShown read the explorer flags from the record, so they must be there before the
  // path is set.
  record->flags = flags;
  g_signal_connect(record->inner, "row-activated", G_CALLBACK(OnListActivated), nullptr);
  SetGadgetText(result, path);
  return result;
}

int ExplorerTreeGadget(int number, int x, int y, int w, int h, const std::string& path, int flags) {
  if (!InitGui()) return -1;
  int result = AddItemView(GadgetKind::ExplorerTree, number, x, y, w, h, 0, true, "", 0, false);
  if (result == -1) return -1;
  GadgetRecord* record = FindGadgetRecord(result);
  record->flags = flags;
  // Without this handler, expanding a folder would show only its blank placeholder.
  g_signal_connect(record->inner, "test-expand-row", G_CALLBACK(OnTestExpand), nullptr);
  SetGadgetText(result, path);
  return result;
}

int ExplorerComboGadget(int number, int x, int y, int w, int h, const std::string& path, int flags) {
  if (!InitGui()) return -1;
  int result = AddComboView(GadgetKind::ExplorerCombo, number, x, y, w, h,
                            (flags & ExplorerComboEditable) ? ComboEditable : 0);
  if (result == -1) return -1;
  // The record keeps the explorer flags, while AddComboView got only the translated ComboEditable.
  FindGadgetRecord(result)->flags = flags;
  SetGadgetText(result, path);
  return result;
}

}  // namespace pl
