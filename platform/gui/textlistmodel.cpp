// A read-only list model over a vector of texts, in the item model's column
// layout: the texts fill the first column, the other columns read as unset.
// Showing thousands of rows then costs no copy into a list store.
#include "gui_private.h"

namespace pl::gui {

namespace {

// Implements GTK's tree model interface straight over a vector of strings. An iterator carries
// just the model's stamp and a row number, so paths, values and steps are index arithmetic through
// SetIter and RowOf. NewTextListModel creates the object, whose init allocates the vector, and
// moves the rows in; Finalize deletes it. No row signals are sent, so the rows must stay unchanged
// once a view shows the model.
struct TextListModel {
  // Must stay the first member: GObject and Cast treat a pointer to the model as a pointer to its
  // parent.
  GObject parent;
  // A pointer, because GObject allocates the instance without running C++ constructors.
  std::vector<std::string>* rows;
  gint stamp;
};

struct TextListModelClass {
  GObjectClass parent;
};

void TextListModelInterfaceInit(GtkTreeModelIface* iface);

// Also declares text_list_model_init and text_list_model_class_init, so those two names must match
// the prefix given here.
G_DEFINE_TYPE_WITH_CODE(TextListModel, text_list_model, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(GTK_TYPE_TREE_MODEL, TextListModelInterfaceInit))

TextListModel* Cast(GtkTreeModel* model) { return reinterpret_cast<TextListModel*>(model); }

int RowCount(GtkTreeModel* model) { return int(Cast(model)->rows->size()); }

// The one bounds check behind every move. With 3 rows, stepping on from row 2 asks for row 3: the
// stamp becomes 0, which marks the iterator invalid, and the result is false.
bool SetIter(GtkTreeModel* model, GtkTreeIter* iter, int row) {
  if (row < 0 || row >= RowCount(model)) {
    iter->stamp = 0;
    return false;
  }
  iter->stamp = Cast(model)->stamp;
  iter->user_data = GINT_TO_POINTER(row);
  return true;
}

int RowOf(GtkTreeIter* iter) { return GPOINTER_TO_INT(iter->user_data); }

// Iterators persist because they hold a row number, not a pointer into the vector.
GtkTreeModelFlags GetFlags(GtkTreeModel*) {
  return GtkTreeModelFlags(GTK_TREE_MODEL_LIST_ONLY | GTK_TREE_MODEL_ITERS_PERSIST);
}

gint GetColumnCount(GtkTreeModel*) { return ItemColumnCount; }

GType GetColumnType(GtkTreeModel*, gint column) {
  return column >= 0 && column < ItemColumnCount ? ItemColumnTypes()[size_t(column)] : G_TYPE_INVALID;
}

gboolean GetIter(GtkTreeModel* model, GtkTreeIter* iter, GtkTreePath* path) {
  // Rows have no children: path "4" can name a row, "4:0" cannot.
  if (gtk_tree_path_get_depth(path) != 1) return FALSE;
  return SetIter(model, iter, gtk_tree_path_get_indices(path)[0]);
}

GtkTreePath* GetPath(GtkTreeModel*, GtkTreeIter* iter) { return gtk_tree_path_new_from_indices(RowOf(iter), -1); }

void GetValue(GtkTreeModel* model, GtkTreeIter* iter, gint column, GValue* value) {
  // Done for every column, since GTK expects an initialised value even where nothing is set.
  g_value_init(value, GetColumnType(model, column));
  if (column == 0 && RowOf(iter) < RowCount(model))
    g_value_set_string(value, (*Cast(model)->rows)[size_t(RowOf(iter))].c_str());
}

gboolean IterNext(GtkTreeModel* model, GtkTreeIter* iter) { return SetIter(model, iter, RowOf(iter) + 1); }

gboolean IterPrevious(GtkTreeModel* model, GtkTreeIter* iter) { return SetIter(model, iter, RowOf(iter) - 1); }

// A null parent means the top level, where the rows are; an empty list gives false.
gboolean IterChildren(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent) {
  return !parent && SetIter(model, iter, 0);
}

gboolean IterHasChild(GtkTreeModel*, GtkTreeIter*) { return FALSE; }

// A null iterator asks for the number of top-level rows.
gint IterChildCount(GtkTreeModel* model, GtkTreeIter* iter) { return iter ? 0 : RowCount(model); }

gboolean IterNthChild(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent, gint n) {
  return !parent && SetIter(model, iter, n);
}

gboolean IterParent(GtkTreeModel*, GtkTreeIter* iter, GtkTreeIter*) {
  iter->stamp = 0;
  return FALSE;
}

void TextListModelInterfaceInit(GtkTreeModelIface* iface) {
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

void text_list_model_init(TextListModel* model) {
  model->rows = new std::vector<std::string>;
  model->stamp = g_random_int();
}

void Finalize(GObject* object) {
  delete reinterpret_cast<TextListModel*>(object)->rows;
  // Chaining up lets GObject release its own part of the instance.
  G_OBJECT_CLASS(text_list_model_parent_class)->finalize(object);
}

void text_list_model_class_init(TextListModelClass* modelClass) { G_OBJECT_CLASS(modelClass)->finalize = Finalize; }

}  // namespace

// The caller owns the one reference returned. Moving the vector takes over its storage without
// copying the texts.
GtkTreeModel* NewTextListModel(std::vector<std::string> rows) {
  auto* model = static_cast<TextListModel*>(g_object_new(text_list_model_get_type(), nullptr));
  *model->rows = std::move(rows);
  return GTK_TREE_MODEL(model);
}

bool IsTextListModel(GtkTreeModel* model) {
  return model && G_TYPE_CHECK_INSTANCE_TYPE(model, text_list_model_get_type());
}

// Cast checks nothing, so ask IsTextListModel first; the reference lasts as long as the model.
const std::vector<std::string>& TextListRows(GtkTreeModel* model) { return *Cast(model)->rows; }

}  // namespace pl::gui
