// A read-only list model in the item model's column layout whose rows stay
// with their keeper: the view asks for a row's text and colours as it shows
// the row, so a long list holds no copy of them. The other columns read as
// unset. The keeper tells of rows it replaced, added or removed, and the view
// keeps its scroll position and selection as over a list store.
#include "gui_private.h"

namespace pl::gui {

namespace {

struct RowSource {
  int count = 0;
  ItemReader reader;
  int cachedItem = -1;  // the view reads a row's text and colours one after another
  ListRow cached;
};

struct RowSourceModel {
  GObject parent;
  RowSource* source;
  gint stamp;
};

struct RowSourceModelClass {
  GObjectClass parent;
};

void RowSourceModelInterfaceInit(GtkTreeModelIface* iface);

G_DEFINE_TYPE_WITH_CODE(RowSourceModel, row_source_model, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(GTK_TYPE_TREE_MODEL, RowSourceModelInterfaceInit))

RowSource& SourceOf(GtkTreeModel* model) { return *reinterpret_cast<RowSourceModel*>(model)->source; }

bool SetIter(GtkTreeModel* model, GtkTreeIter* iter, int row) {
  if (row < 0 || row >= SourceOf(model).count) {
    iter->stamp = 0;
    return false;
  }
  iter->stamp = reinterpret_cast<RowSourceModel*>(model)->stamp;
  iter->user_data = GINT_TO_POINTER(row);
  return true;
}

int RowOf(GtkTreeIter* iter) { return GPOINTER_TO_INT(iter->user_data); }

const ListRow& ReadRow(RowSource& source, int row) {
  if (source.cachedItem != row) {
    source.cached = ListRow();
    source.reader(row, source.cached);
    source.cachedItem = row;
  }
  return source.cached;
}

GtkTreeModelFlags GetFlags(GtkTreeModel*) { return GTK_TREE_MODEL_LIST_ONLY; }

gint GetColumnCount(GtkTreeModel*) { return ItemColumnCount; }

GType GetColumnType(GtkTreeModel*, gint column) {
  return column >= 0 && column < ItemColumnCount ? ItemColumnTypes()[size_t(column)] : G_TYPE_INVALID;
}

gboolean GetIter(GtkTreeModel* model, GtkTreeIter* iter, GtkTreePath* path) {
  if (gtk_tree_path_get_depth(path) != 1) return FALSE;
  return SetIter(model, iter, gtk_tree_path_get_indices(path)[0]);
}

GtkTreePath* GetPath(GtkTreeModel*, GtkTreeIter* iter) { return gtk_tree_path_new_from_indices(RowOf(iter), -1); }

void SetColor(GValue* value, int color) {
  if (color == ColorDefault) return;
  GdkRGBA rgba = ToRgba(color);
  g_value_set_boxed(value, &rgba);
}

void GetValue(GtkTreeModel* model, GtkTreeIter* iter, gint column, GValue* value) {
  g_value_init(value, GetColumnType(model, column));
  RowSource& source = SourceOf(model);
  if (RowOf(iter) >= source.count || (column != 0 && column != ItemFrontColumn && column != ItemBackColumn)) return;
  const ListRow& row = ReadRow(source, RowOf(iter));
  if (column == 0) g_value_set_string(value, row.text.c_str());
  else SetColor(value, column == ItemFrontColumn ? row.frontColor : row.backColor);
}

gboolean IterNext(GtkTreeModel* model, GtkTreeIter* iter) { return SetIter(model, iter, RowOf(iter) + 1); }

gboolean IterPrevious(GtkTreeModel* model, GtkTreeIter* iter) { return SetIter(model, iter, RowOf(iter) - 1); }

gboolean IterChildren(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent) {
  return !parent && SetIter(model, iter, 0);
}

gboolean IterHasChild(GtkTreeModel*, GtkTreeIter*) { return FALSE; }

gint IterChildCount(GtkTreeModel* model, GtkTreeIter* iter) { return iter ? 0 : SourceOf(model).count; }

gboolean IterNthChild(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent, gint n) {
  return !parent && SetIter(model, iter, n);
}

gboolean IterParent(GtkTreeModel*, GtkTreeIter* iter, GtkTreeIter*) {
  iter->stamp = 0;
  return FALSE;
}

void RowSourceModelInterfaceInit(GtkTreeModelIface* iface) {
  iface->get_flags = GetFlags;
  iface->get_n_columns = GetColumnCount;
  iface->get_column_type = GetColumnType;
  iface->get_iter = GetIter;
  iface->get_path = GetPath;
  iface->get_value = GetValue;
  iface->iter_next = IterNext;
  iface->iter_previous = IterPrevious;
  iface->iter_children = IterChildren;
  iface->iter_has_child = IterHasChild;
  iface->iter_n_children = IterChildCount;
  iface->iter_nth_child = IterNthChild;
  iface->iter_parent = IterParent;
}

void row_source_model_init(RowSourceModel* model) {
  model->source = new RowSource;
  model->stamp = g_random_int();
}

void Finalize(GObject* object) {
  delete reinterpret_cast<RowSourceModel*>(object)->source;
  G_OBJECT_CLASS(row_source_model_parent_class)->finalize(object);
}

void row_source_model_class_init(RowSourceModelClass* modelClass) { G_OBJECT_CLASS(modelClass)->finalize = Finalize; }

// One row's signal, with its path and iterator.
template <typename Signal> void Emit(GtkTreeModel* model, int row, Signal signal) {
  GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
  GtkTreeIter iter;
  SetIter(model, &iter, row);
  signal(model, path, &iter);
  gtk_tree_path_free(path);
}

}  // namespace

GtkTreeModel* NewRowSourceModel(int count, ItemReader reader) {
  auto* model = static_cast<RowSourceModel*>(g_object_new(row_source_model_get_type(), nullptr));
  model->source->count = std::max(count, 0);
  model->source->reader = std::move(reader);
  return GTK_TREE_MODEL(model);
}

bool IsRowSourceModel(GtkTreeModel* model) {
  return model && G_TYPE_CHECK_INSTANCE_TYPE(model, row_source_model_get_type());
}

// The rows in between are told as changed, then the extra ones as removed or
// added one by one, the count following each: the view asks for no row that
// is not there yet.
void ChangeRowSourceRows(GtkTreeModel* model, int item, int removed, int added) {
  RowSource& source = SourceOf(model);
  source.cachedItem = -1;
  item = std::clamp(item, 0, source.count);
  removed = std::clamp(removed, 0, source.count - item);
  added = std::max(added, 0);
  int changed = std::min(removed, added);
  for (int row = item; row < item + changed; row++) Emit(model, row, gtk_tree_model_row_changed);
  for (int row = changed; row < removed; row++) {
    source.count--;
    GtkTreePath* path = gtk_tree_path_new_from_indices(item + changed, -1);
    gtk_tree_model_row_deleted(model, path);
    gtk_tree_path_free(path);
  }
  for (int row = item + changed; row < item + added; row++) {
    source.count++;
    Emit(model, row, gtk_tree_model_row_inserted);
  }
}

}  // namespace pl::gui
