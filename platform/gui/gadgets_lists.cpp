// Item gadgets: list views, multi-column lists, trees and combo boxes over one
// GtkTreeModel layout. Items are numbered in display order (a tree's too, depth
// first); the model can be detached during bulk updates.
#include "gui_private.h"

namespace pl::gui {

// Columns are strings unless listed with another type. The table is built at the first call and
// shared by list and tree stores, which lets the row functions use the same column numbers on
// both.
const std::vector<GType>& ItemColumnTypes() {
  static const std::vector<GType> types = [] {
    std::vector<GType> list(ItemColumnCount, G_TYPE_STRING);
    for (auto [column, type] : {std::pair{ItemDataColumn, G_TYPE_INT64}, {ItemImageColumn, GDK_TYPE_PIXBUF},
                                {ItemFrontColumn, GDK_TYPE_RGBA}, {ItemBackColumn, GDK_TYPE_RGBA}, {ItemCheckColumn, G_TYPE_BOOLEAN}})
      list[size_t(column)] = type;
    return list;
  }();
  return types;
}

namespace {

// The functions below read rows from model and not from the view, whose own model is null while
// isFrozen is set. The reference held here keeps the rows alive during that time.
struct ItemExtra : GadgetExtra {
  GtkTreeModel* model = nullptr;   // owned: one reference
  int columns = 1;                 // text columns in use (ListIcon)
  bool isFrozen = false;
  // ListWidestRow: the width of each character in the view's font (the widest
  // for those outside ASCII), measured at the first row, and the widest row's.
  std::vector<int> characterWidths;
  int widestRow = 0;
  ~ItemExtra() override {
    if (model) g_object_unref(model);
  }
};

GtkTreeModel* NewModel(bool tree) {
  // The store constructors take a non-const pointer although they just read the types, hence the
  // cast.
  auto* types = const_cast<GType*>(ItemColumnTypes().data());
  return tree ? GTK_TREE_MODEL(gtk_tree_store_newv(ItemColumnCount, types))
              : GTK_TREE_MODEL(gtk_list_store_newv(ItemColumnCount, types));
}

// Puts a new model in place of the gadget's own, which is released once the
// event loop is idle: freeing many rows costs as much as making them, and can
// wait until the view shows the new ones.
void ReplaceModel(GadgetRecord& gadget, ItemExtra& extra, GtkTreeModel* model) {
  GtkTreeModel* old = extra.model;
  extra.model = model;
  gadget.isUpdating = true;
  // A frozen view stays without a model; FreezeGadget attaches whatever extra.model is when the
  // gadget is thawed, so a replacement made meanwhile appears then.
  if (!extra.isFrozen) gtk_tree_view_set_model(GTK_TREE_VIEW(gadget.inner), model);
  gadget.isUpdating = false;
  // The reference that ItemExtra held on the old model passes to this callback. extra.model
  // already points to the new one, so the destructor and the callback release different models.
  g_idle_add_full(G_PRIORITY_LOW, [](gpointer unused) -> gboolean {
    g_object_unref(unused);
    return G_SOURCE_REMOVE;
  }, old, nullptr);
}

// Rows read from their keeper are read-only: a change copies them into a list
// store first, with their colours and the selection.
void MakeItemsWritable(GadgetRecord& gadget) {
  // A gadget without ItemExtra, such as a panel, or with an ordinary store returns at once, so
  // callers can ask before any change. After a copy the old model and its iterators no longer
  // belong to the gadget, so the model has to be fetched after this call.
  ItemExtra* extra = gadget.As<ItemExtra>();
  if (!extra || !IsRowSourceModel(extra->model)) return;
  GtkListStore* store = GTK_LIST_STORE(NewModel(false));
  GtkTreeIter from, to;
  for (bool more = gtk_tree_model_get_iter_first(extra->model, &from); more; more = gtk_tree_model_iter_next(extra->model, &from)) {
    gchar* text = nullptr;
    GdkRGBA *front = nullptr, *back = nullptr;
    // The text and both colours come back as copies owned by this loop and are freed below, after
    // the store has made its own.
    gtk_tree_model_get(extra->model, &from, 0, &text, ItemFrontColumn, &front, ItemBackColumn, &back, -1);
    gtk_list_store_insert_with_values(store, &to, -1, 0, text, -1);
    if (front || back) gtk_list_store_set(store, &to, ItemFrontColumn, front, ItemBackColumn, back, -1);
    g_free(text);
    if (front) gdk_rgba_free(front);
    if (back) gdk_rgba_free(back);
  }
  GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(gadget.inner));
  // Taken before the model is replaced, since a tree view drops its selection with its model. The
  // paths are plain row positions and the copy keeps the row order, so they fit the new model as
  // well.
  GList* selected = gtk_tree_selection_get_selected_rows(selection, nullptr);
  ReplaceModel(gadget, *extra, GTK_TREE_MODEL(store));
  gadget.isUpdating = true;
  for (GList* row = selected; row; row = row->next) gtk_tree_selection_select_path(selection, (GtkTreePath*)row->data);
  gadget.isUpdating = false;
  g_list_free_full(selected, GFreeFunc(gtk_tree_path_free));
}

// The way in for functions that write to a row. Functions that just read use FindGadgetRecord,
// because on a list with a row source this call copies all rows at the first change.
GadgetRecord* FindWritableRecord(int gadget) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (record) MakeItemsWritable(*record);
  return record;
}

bool IsTreeModel(GtkTreeModel* model) { return GTK_IS_TREE_STORE(model); }

// Every row in display order.
void Flatten(GtkTreeModel* model, GtkTreeIter* parent, std::vector<GtkTreeIter>& rows) {
  // A parent is added before its children: A with A1 and A2, followed by B, gives A, A1, A2, B as
  // items 0 to 3. Rows under a collapsed parent count too. A null parent starts at the top level.
  GtkTreeIter child;
  if (!gtk_tree_model_iter_children(model, &child, parent)) return;
  do {
    rows.push_back(child);
    Flatten(model, &child, rows);
  } while (gtk_tree_model_iter_next(model, &child));
}

// Built anew at each call, at a cost that grows with the number of rows. For a tree this order is
// what defines the item numbers.
std::vector<GtkTreeIter> Rows(GadgetRecord& gadget) {
  std::vector<GtkTreeIter> rows;
  Flatten(ItemModel(gadget), nullptr, rows);
  return rows;
}

// Turns a path into an item number: with A, A1, A2 and B as rows, the path 0:1 is item 2. The
// search compares row by row, and -1 means that the path has no row in the model.
int IndexOfPath(GadgetRecord& gadget, GtkTreePath* path) {
  std::vector<GtkTreeIter> rows = Rows(gadget);
  GtkTreeModel* model = ItemModel(gadget);
  for (size_t i = 0; i < rows.size(); ++i) {
    GtkTreePath* candidate = gtk_tree_model_get_path(model, &rows[i]);
    bool same = gtk_tree_path_compare(candidate, path) == 0;
    gtk_tree_path_free(candidate);
    if (same) return int(i);
  }
  return -1;
}

bool IsCombo(GadgetRecord& gadget) {
  return gadget.kind == GadgetKind::ComboBox || gadget.kind == GadgetKind::ExplorerCombo;
}

// Null for a combo box, which has no tree selection; callers use that to tell the two apart.
GtkTreeSelection* Selection(GadgetRecord& gadget) {
  return GTK_IS_TREE_VIEW(gadget.inner) ? gtk_tree_view_get_selection(GTK_TREE_VIEW(gadget.inner)) : nullptr;
}

void SetRowText(GtkTreeModel* model, GtkTreeIter& iter, int column, const std::string& text) {
  if (IsTreeModel(model)) gtk_tree_store_set(GTK_TREE_STORE(model), &iter, column, text.c_str(), -1);
  else gtk_list_store_set(GTK_LIST_STORE(model), &iter, column, text.c_str(), -1);
}

// The value travels through C variable arguments without conversion, so its type must be the
// column's own: gint64 for the item data, gboolean for the check, a pointer for image and colours.
// A plain int in place of a gint64 would be read with the wrong size.
template <typename Value> void SetRowValue(GtkTreeModel* model, GtkTreeIter& iter, int column, Value value) {
  if (IsTreeModel(model)) gtk_tree_store_set(GTK_TREE_STORE(model), &iter, column, value, -1);
  else gtk_list_store_set(GTK_LIST_STORE(model), &iter, column, value, -1);
}

// --- signals ---

void OnSelectionChanged(GtkTreeSelection* selection, gpointer) {
  GtkWidget* view = GTK_WIDGET(gtk_tree_selection_get_tree_view(selection));
  if (GadgetRecord* gadget = GadgetOfWidget(view)) RaiseGadgetEvent(*gadget, GadgetChange);
}

void OnRowActivated(GtkTreeView* view, GtkTreePath*, GtkTreeViewColumn*, gpointer) {
  if (GadgetRecord* gadget = GadgetOfWidget(GTK_WIDGET(view))) RaiseGadgetEvent(*gadget, GadgetLeftDoubleClick);
}

gboolean OnViewButton(GtkWidget* view, GdkEventButton* button, gpointer) {
  GadgetRecord* gadget = GadgetOfWidget(view);
  // The bin window is the part of the view that draws the rows, so a press on the column headers
  // goes no further. It also means that x and y are already in the coordinates that the path
  // lookup expects.
  if (!gadget || button->window != gtk_tree_view_get_bin_window(GTK_TREE_VIEW(view))) return FALSE;
  if (button->button == 3) {
    // The row under a right click becomes the selected one, as users expect.
    GtkTreePath* path = nullptr;
    if (gtk_tree_view_get_path_at_pos(GTK_TREE_VIEW(view), int(button->x), int(button->y), &path, nullptr, nullptr, nullptr)) {
      GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view));
      // A right click on a row that is already selected leaves the selection as it is, so a
      // command for several selected rows can start from one of them.
      if (!gtk_tree_selection_path_is_selected(selection, path)) {
        gtk_tree_selection_unselect_all(selection);
        gtk_tree_selection_select_path(selection, path);
      }
      gtk_tree_path_free(path);
    }
    // GDK delivers ordinary presses before GDK_2BUTTON_PRESS, so a right double click is preceded
    // by right click events. Returning TRUE then ends the handling of the press, and the view does
    // not act on it itself.
    RaiseGadgetEvent(*gadget, button->type == GDK_2BUTTON_PRESS ? GadgetRightDoubleClick : GadgetRightClick);
    return TRUE;
  }
  // The second press of a double click arrives with another type and is not reported here;
  // OnRowActivated raises the left double click. FALSE lets the view go on with its own work, such
  // as selecting the row.
  if (button->button == 1 && button->type == GDK_BUTTON_PRESS) RaiseGadgetEvent(*gadget, GadgetLeftClick);
  return FALSE;
}

void OnCheckToggled(GtkCellRendererToggle*, gchar* pathText, gpointer view) {
  GadgetRecord* gadget = GadgetOfWidget(GTK_WIDGET(view));
  if (!gadget) return;
  // This comes before the model is fetched because it may replace it. The path text still names
  // the same row afterwards, as the copy keeps the order.
  MakeItemsWritable(*gadget);
  GtkTreeModel* model = ItemModel(*gadget);
  GtkTreeIter iter;
  if (!gtk_tree_model_get_iter_from_string(model, &iter, pathText)) return;
  gboolean checked = FALSE;
  gtk_tree_model_get(model, &iter, ItemCheckColumn, &checked, -1);
  // A toggle renderer reports the click but does not change the model, so the new value is written
  // here.
  SetRowValue(model, iter, ItemCheckColumn, !checked);
  RaiseGadgetEvent(*gadget, GadgetChange);
}

void OnColumnClicked(GtkTreeViewColumn* column, gpointer) {
  GtkWidget* view = gtk_tree_view_column_get_tree_view(column);
  GadgetRecord* gadget = view ? GadgetOfWidget(view) : nullptr;
  if (!gadget) return;
  // The event is filled in by hand because it also carries the column's number, in x. That number
  // is the one RenumberColumns keeps up to date.
  Event event;
  event.kind = EventKind::Gadget;
  event.window = gadget->window;
  event.gadget = gadget->number;
  event.type = GadgetColumnClick;
  event.x = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(column), "pl-column"));
  RaiseEvent(event);
}

void OnComboChanged(GtkComboBox* combo, gpointer) {
  if (GadgetRecord* gadget = GadgetOfWidget(GTK_WIDGET(combo))) RaiseGadgetEvent(*gadget, GadgetChange);
}

// --- columns ---

GtkTreeViewColumn* NewTextColumn(GtkWidget* view, int index, const std::string& title, int width, bool first, int flags) {
  GtkTreeViewColumn* column = gtk_tree_view_column_new();
  gtk_tree_view_column_set_title(column, title.c_str());
  // Packing order is display order: check box, image, text. The view goes along as user data
  // because "toggled" passes just the renderer and a path text.
  if (first && (flags & ListCheckBoxes)) {
    GtkCellRenderer* check = gtk_cell_renderer_toggle_new();
    gtk_tree_view_column_pack_start(column, check, FALSE);
    gtk_tree_view_column_add_attribute(column, check, "active", ItemCheckColumn);
    g_signal_connect(check, "toggled", G_CALLBACK(OnCheckToggled), view);
  }
  if (first) {
    GtkCellRenderer* image = gtk_cell_renderer_pixbuf_new();
    gtk_tree_view_column_pack_start(column, image, FALSE);
    gtk_tree_view_column_add_attribute(column, image, "pixbuf", ItemImageColumn);
  }
  GtkCellRenderer* text = gtk_cell_renderer_text_new();
  gtk_tree_view_column_pack_start(column, text, TRUE);
  gtk_tree_view_column_add_attribute(column, text, "text", TextColumn(index));
  // Both colours belong to the row, not to a cell, so the columns of one row share them. A null
  // colour in the model leaves the view's own.
  gtk_tree_view_column_add_attribute(column, text, "foreground-rgba", ItemFrontColumn);
  gtk_tree_view_column_add_attribute(column, text, "cell-background-rgba", ItemBackColumn);
  gtk_tree_view_column_set_resizable(column, TRUE);
  // Without a positive width the column keeps GTK's default sizing and follows its content.
  if (width > 0) {
    gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_fixed_width(column, width);
  }
  g_object_set_data(G_OBJECT(column), "pl-column", GINT_TO_POINTER(index));
  g_signal_connect(column, "clicked", G_CALLBACK(OnColumnClicked), nullptr);
  return column;
}

// Column titles are numbered again after an insert or removal.
void RenumberColumns(GtkTreeView* view) {
  int count = int(gtk_tree_view_get_n_columns(view));
  for (int i = 0; i < count; ++i) {
    GtkTreeViewColumn* column = gtk_tree_view_get_column(view, i);
    g_object_set_data(G_OBJECT(column), "pl-column", GINT_TO_POINTER(i));
    // Text renderers are bound again so that the view's column i reads TextColumn(i), the
    // numbering that SetGadgetItemText and GetGadgetItemText use. The check box and image
    // renderers read the same model columns wherever they stand and are skipped.
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(column));
    for (GList* cell = cells; cell; cell = cell->next) {
      if (GTK_IS_CELL_RENDERER_TEXT(cell->data)) {
        // This drops the colour bindings along with the text one, so all three are added again.
        gtk_tree_view_column_clear_attributes(column, GTK_CELL_RENDERER(cell->data));
        gtk_tree_view_column_add_attribute(column, GTK_CELL_RENDERER(cell->data), "text", TextColumn(i));
        gtk_tree_view_column_add_attribute(column, GTK_CELL_RENDERER(cell->data), "foreground-rgba", ItemFrontColumn);
        gtk_tree_view_column_add_attribute(column, GTK_CELL_RENDERER(cell->data), "cell-background-rgba", ItemBackColumn);
      }
    }
    g_list_free(cells);
  }
}

GtkWidget* NewItemView(GtkTreeModel* model, const std::string& firstTitle, int firstWidth, int flags, bool headers) {
  GtkWidget* view = gtk_tree_view_new_with_model(model);
  gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view), headers);
  gtk_tree_view_set_headers_clickable(GTK_TREE_VIEW(view), headers);
  gtk_tree_view_append_column(GTK_TREE_VIEW(view), NewTextColumn(view, 0, firstTitle, firstWidth, true, flags));
  if (flags & ListGridLines) gtk_tree_view_set_grid_lines(GTK_TREE_VIEW(view), GTK_TREE_VIEW_GRID_LINES_BOTH);
  if (flags & ListUniformRows) {
    // The view then neither measures every row nor sizes the column to its widest
    // text (ListWidestRow sizes it from character widths).
    GtkTreeViewColumn* column = gtk_tree_view_get_column(GTK_TREE_VIEW(view), 0);
    // Fixed height mode requires fixed sizing of the view's columns, so the sizing has to be set
    // before the mode is switched on.
    gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_expand(column, TRUE);
    gtk_tree_view_set_fixed_height_mode(GTK_TREE_VIEW(view), TRUE);
  }
  gtk_tree_selection_set_mode(gtk_tree_view_get_selection(GTK_TREE_VIEW(view)),
                              (flags & ListMultiSelect) ? GTK_SELECTION_MULTIPLE : GTK_SELECTION_SINGLE);
  ConnectItemViewSignals(view);
  return view;
}

// The text's width in the view's font, from its characters' widths: no shaping per
// row, and never narrower than the text (kerning only narrows it).
int RowTextWidth(GtkWidget* view, ItemExtra& extra, const std::string& text) {
  constexpr int Characters = 128;
  // The table is filled at the first call and then reused. Entries 32 to 127 hold the width of
  // that character, the extra last entry the largest of them, and control characters stay at 0.
  if (extra.characterWidths.empty()) {
    extra.characterWidths.assign(Characters + 1, 0);
    for (int c = 32; c < Characters; c++) {
      char one[2] = {char(c), 0};
      PangoLayout* layout = gtk_widget_create_pango_layout(view, one);
      pango_layout_get_pixel_size(layout, &extra.characterWidths[size_t(c)], nullptr);
      g_object_unref(layout);
      extra.characterWidths[Characters] = std::max(extra.characterWidths[Characters], extra.characterWidths[size_t(c)]);
    }
  }
  int width = 0;
  for (size_t i = 0; i < text.size(); i++) {
    auto c = static_cast<unsigned char>(text[i]);
    // For "aé", the bytes 61 C3 A9, the a counts with its own width, C3 as the first byte of a
    // character with the widest one, and A9 is skipped. With widths of 8 and 15 the result is 23.
    if (c >= 0x80 && (c & 0xC0) == 0x80) continue;   // one width per UTF-8 character
    width += extra.characterWidths[c < Characters ? c : Characters];
  }
  return width;
}

// ListWidestRow: the column widens to a new row's text, and narrows again when
// the rows are cleared.
void FitColumnToRow(GadgetRecord& gadget, const std::string* text) {
  ItemExtra* extra = gadget.As<ItemExtra>();
  if (!extra || !(gadget.flags & ListWidestRow) || !GTK_IS_TREE_VIEW(gadget.inner)) return;
  // A null text means that the rows are gone: the width becomes 0 and the column shrinks to the
  // padding alone.
  int width = text ? RowTextWidth(gadget.inner, *extra, *text) : 0;
  // With a widest row of 80, a text of 60 changes nothing, while one of 95 sets the column to 95 +
  // 12 = 107. Most added rows end here, without touching the column.
  if (text && width <= extra->widestRow) return;
  extra->widestRow = width;
  constexpr int CellPadding = 12;   // the renderer's and the column's padding, with room to spare
  gtk_tree_view_column_set_fixed_width(gtk_tree_view_get_column(GTK_TREE_VIEW(gadget.inner), 0), width + CellPadding);
}

}  // namespace

int AddItemView(GadgetKind kind, int number, int x, int y, int w, int h, int flags, bool tree,
                const std::string& title, int width, bool headers) {
  auto extra = std::make_unique<ItemExtra>();
  // The reference from creation belongs to extra; the view takes one of its own when it is built
  // on the model.
  extra->model = NewModel(tree);
  GtkWidget* view = NewItemView(extra->model, title, width, flags, headers);
  int result = AddGadget(kind, number, NewScrolledWindow(view, true), view, x, y, w, h, flags, std::move(extra));
  if (result != -1) EnableDragSource(*FindGadgetRecord(result));
  return result;
}

namespace {

// --- generic operations ---

bool SetText(GadgetRecord& gadget, const std::string& text) {
  if (gadget.kind == GadgetKind::ExplorerList || gadget.kind == GadgetKind::ExplorerTree ||
      gadget.kind == GadgetKind::ExplorerCombo) {
    // The object owns this copy of the path and frees it when another replaces it or the widget
    // goes. It is stored before the refresh, so that the new path is in place when the refresh
    // runs.
    g_object_set_data_full(G_OBJECT(gadget.inner), "pl-path", g_strdup(text.c_str()), g_free);
    RefreshExplorer(gadget);
    return true;
  }
  if (IsCombo(gadget) && gtk_combo_box_get_has_entry(GTK_COMBO_BOX(gadget.inner))) {
    gtk_entry_set_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(gadget.inner))), text.c_str());
    return true;
  }
  return false;
}

bool GetText(GadgetRecord& gadget, std::string& text) {
  if (gadget.kind == GadgetKind::ExplorerTree) {
    // The selected folder's path; the tree's root folder while nothing is selected.
    GtkTreeModel* model = nullptr;
    GtkTreeIter iter;
    if (gtk_tree_selection_get_selected(Selection(gadget), &model, &iter)) {
      gchar* path = nullptr;
      gtk_tree_model_get(model, &iter, ExplorerPathColumn, &path, -1);
      text = path ? path : "";
      g_free(path);
      return true;
    }
  }
  // An explorer combo is not in this list: it answers from its entry when it has one, and
  // otherwise with the text of its selected item.
  if (gadget.kind == GadgetKind::ExplorerList || gadget.kind == GadgetKind::ExplorerTree) {
    auto* path = static_cast<const char*>(g_object_get_data(G_OBJECT(gadget.inner), "pl-path"));
    text = path ? path : "";
    return true;
  }
  if (IsCombo(gadget) && gtk_combo_box_get_has_entry(GTK_COMBO_BOX(gadget.inner))) {
    text = gtk_entry_get_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(gadget.inner))));
    return true;
  }
  int state = -1;
  // Called through the table because GetState is defined further down. With nothing selected the
  // state is -1 and the text is empty.
  ListOperations.getState(gadget, state);
  text = state >= 0 ? GetGadgetItemText(gadget.number, state) : "";
  return true;
}

bool SetState(GadgetRecord& gadget, int state) {
  if (IsCombo(gadget)) {
    gtk_combo_box_set_active(GTK_COMBO_BOX(gadget.inner), state);
    return true;
  }
  GtkTreeSelection* selection = Selection(gadget);
  // Clearing first means that -1, or a number without a row, ends with nothing selected.
  gtk_tree_selection_unselect_all(selection);
  GtkTreeIter iter;
  if (state >= 0 && ItemIter(gadget, state, iter)) {
    GtkTreePath* path = gtk_tree_model_get_path(ItemModel(gadget), &iter);
    // A row inside a collapsed parent is not part of the visible tree and cannot be selected, so
    // its parents are opened before the selection is made.
    gtk_tree_view_expand_to_path(GTK_TREE_VIEW(gadget.inner), path);
    gtk_tree_selection_select_iter(selection, &iter);
    gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(gadget.inner), path, nullptr, FALSE, 0, 0);
    gtk_tree_path_free(path);
  }
  return true;
}

bool GetState(GadgetRecord& gadget, int& state) {
  if (IsCombo(gadget)) {
    state = gtk_combo_box_get_active(GTK_COMBO_BOX(gadget.inner));
    return true;
  }
  state = -1;
  GList* selected = gtk_tree_selection_get_selected_rows(Selection(gadget), nullptr);
  // With several rows selected this is the topmost one. IndexOfPath turns it into an item number
  // that also counts the rows under collapsed parents.
  if (selected) state = IndexOfPath(gadget, static_cast<GtkTreePath*>(selected->data));
  g_list_free_full(selected, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
  return true;
}

// The vertical offset, within what the view can scroll to now; a view not yet
// realized takes it too.
void ScrollTo(GtkWidget* view, int offset) {
  if (GtkAdjustment* adjustment = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view)))
    gtk_adjustment_set_value(adjustment, offset);
}

// Rows just added are measured in idle time, and until then the view is too
// short for a far offset: the offset is set again once that work is done.
void ScrollOnceLaidOut(int number, int offset) {
  struct Pending { int number, offset; };
  // The gadget is remembered by number and looked up again, because it may be freed before the
  // event loop is idle. The low priority places this after the view's own row measuring, and the
  // last function frees the request once it has run.
  g_idle_add_full(G_PRIORITY_LOW, [](gpointer data) -> gboolean {
    auto* pending = static_cast<Pending*>(data);
    GadgetRecord* record = FindGadgetRecord(pending->number);
    if (record && GTK_IS_TREE_VIEW(record->inner)) ScrollTo(record->inner, pending->offset);
    return G_SOURCE_REMOVE;
  }, new Pending{number, offset}, [](gpointer data) { delete static_cast<Pending*>(data); });
}

bool SetAttribute(GadgetRecord& gadget, int attribute, int value) {
  GtkTreeIter iter;
  if (attribute == ItemScrollTo && GTK_IS_TREE_VIEW(gadget.inner) && ItemIter(gadget, value, iter)) {
    // Scrolled once the view has measured the rows: right after a row was added too.
    GtkTreePath* path = gtk_tree_model_get_path(ItemModel(gadget), &iter);
    // Without alignment the view scrolls just far enough to show the row, and not at all if it is
    // already visible.
    gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(gadget.inner), path, nullptr, FALSE, 0, 0);
    gtk_tree_path_free(path);
    return true;
  }
  if (attribute == ItemFirstVisible && GTK_IS_TREE_VIEW(gadget.inner) && ItemIter(gadget, value, iter)) {
    GtkTreePath* path = gtk_tree_model_get_path(ItemModel(gadget), &iter);
    // Here the row is aligned to the top edge, as far as the rows after it allow.
    gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(gadget.inner), path, nullptr, TRUE, 0, 0);
    gtk_tree_path_free(path);
    return true;
  }
  if (attribute != TreeScrollY || !GTK_IS_TREE_VIEW(gadget.inner)) return false;
  // Set at once for a view whose rows are measured, and again later for one that has just got new
  // rows. In the first case the repeat sets the same offset.
  ScrollTo(gadget.inner, value);
  ScrollOnceLaidOut(gadget.number, value);
  return true;
}

// The row at the top of the view (-1 when it shows none). It is looked up one
// pixel down: at the very edge the view answers with the row that ends there.
int FirstVisibleRow(GadgetRecord& gadget) {
  GtkTreePath* top = nullptr;
  // Realized is tested first because the lookup needs the view's bin window, which exists from
  // then on.
  if (!gtk_widget_get_realized(gadget.inner) ||
      !gtk_tree_view_get_path_at_pos(GTK_TREE_VIEW(gadget.inner), 0, 1, &top, nullptr, nullptr, nullptr))
    return -1;
  int index = IndexOfPath(gadget, top);
  gtk_tree_path_free(top);
  return index;
}

bool GetAttribute(GadgetRecord& gadget, int attribute, int& value) {
  if (!GTK_IS_TREE_VIEW(gadget.inner)) return false;
  if (attribute == ItemFirstVisible) {
    value = FirstVisibleRow(gadget);
    return true;
  }
  if (attribute != TreeScrollY) return false;
  GtkAdjustment* adjustment = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(gadget.inner));
  value = adjustment ? int(gtk_adjustment_get_value(adjustment)) : 0;
  return true;
}

// Two iterators for the same row need not hold the same bytes and GTK offers no comparison for
// them, so their paths are compared.
bool SameRow(GtkTreeModel* model, GtkTreeIter& a, GtkTreeIter& b) {
  GtkTreePath* first = gtk_tree_model_get_path(model, &a);
  GtkTreePath* second = gtk_tree_model_get_path(model, &b);
  bool same = gtk_tree_path_compare(first, second) == 0;
  gtk_tree_path_free(first);
  gtk_tree_path_free(second);
  return same;
}

// Where a tree item of the level goes when appended: under the last earlier item
// one level up (or at the top).
bool TreeParentFor(GadgetRecord& gadget, int position, int level, GtkTreeIter& parent) {
  GtkTreeModel* model = ItemModel(gadget);
  std::vector<GtkTreeIter> rows = Rows(gadget);
  size_t end = position < 0 || size_t(position) > rows.size() ? rows.size() : size_t(position);
  // Walks back from the insert position to the nearest row above the wanted level. With depths 0,
  // 1, 2, 0, position 3 and level 2, row 2 is passed over and row 1, at depth 1, is the parent.
  for (size_t i = end; i-- > 0;) {
    int depth = gtk_tree_store_iter_depth(GTK_TREE_STORE(model), &rows[i]);
    if (depth < level) {
      parent = rows[i];
      // When a level is skipped, for example level 3 right after a row of depth 0, this is false
      // and the item goes to the top level. parent has been written by then, so it counts only
      // when the result is true.
      return depth == level - 1;
    }
  }
  return false;
}

// The parent is the nearest earlier item one level up; the item goes before the
// one at position when that one has the same parent, else last under the parent.
void InsertTreeRow(GadgetRecord& gadget, int position, int level, int count, GtkTreeIter& iter) {
  GtkTreeModel* model = ItemModel(gadget);
  GtkTreeIter parent, sibling, siblingParent;
  // For A, A1 under A, and B: position 2 with level 1 finds A as parent, and as B is not under A
  // the item is appended there as item 2. Position 1 with level 0 meets A1, which has a parent, so
  // the item goes to the end of the top level.
  bool hasParent = level > 0 && TreeParentFor(gadget, position, level, parent);
  bool hasSibling = position >= 0 && position < count && ItemIter(gadget, position, sibling);
  if (hasSibling) {
    bool siblingHasParent = gtk_tree_model_iter_parent(model, &siblingParent, &sibling);
    // siblingParent is filled only when the sibling has a parent. The order of the tests keeps
    // SameRow from reading it otherwise.
    hasSibling = siblingHasParent == hasParent && (!hasParent || SameRow(model, siblingParent, parent));
  }
  if (hasSibling) gtk_tree_store_insert_before(GTK_TREE_STORE(model), &iter, hasParent ? &parent : nullptr, &sibling);
  else gtk_tree_store_append(GTK_TREE_STORE(model), &iter, hasParent ? &parent : nullptr);
}

}  // namespace

int AddComboView(GadgetKind kind, int number, int x, int y, int w, int h, int flags) {
  auto extra = std::make_unique<ItemExtra>();
  extra->model = NewModel(false);
  GtkWidget* combo = (flags & ComboEditable) ? gtk_combo_box_new_with_model_and_entry(extra->model)
                                             : gtk_combo_box_new_with_model(extra->model);
  if (flags & ComboEditable) {
    gtk_combo_box_set_entry_text_column(GTK_COMBO_BOX(combo), 0);
    // A GtkEntry asks for room for many characters by default, which would keep the combo box from
    // being laid out narrow.
    gtk_entry_set_width_chars(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(combo))), 1);
  } else {
    // ComboImages has an effect only without an entry, since the editable form keeps the cells GTK
    // makes for it.
    if (flags & ComboImages) {
      GtkCellRenderer* image = gtk_cell_renderer_pixbuf_new();
      gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(combo), image, FALSE);
      gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(combo), image, "pixbuf", ItemImageColumn);
    }
    // Ellipsized, a long item asks for its width without insisting on it, so the
    // combo box can be laid out narrower than its text and keep its arrow shown.
    GtkCellRenderer* text = gtk_cell_renderer_text_new();
    g_object_set(text, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
    gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(combo), text, TRUE);
    gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(combo), text, "text", 0);
  }
  g_signal_connect(combo, "changed", G_CALLBACK(OnComboChanged), nullptr);
  return AddGadget(kind, number, combo, nullptr, x, y, w, h, flags, std::move(extra));
}

// Matched by position with the fields of KindOperations. GetText above also calls getState through
// this table.
const KindOperations ListOperations{SetText, GetText, SetState, GetState, SetAttribute, GetAttribute};

// Read from ItemExtra and not from the view, so it also works while the gadget is frozen. A gadget
// that holds no items, such as a panel, gives null.
GtkTreeModel* ItemModel(GadgetRecord& gadget) {
  ItemExtra* extra = gadget.As<ItemExtra>();
  return extra ? extra->model : nullptr;
}

bool ItemIter(GadgetRecord& gadget, int item, GtkTreeIter& iter) {
  if (!ItemModel(gadget) || item < 0) return false;
  // In a list the item number is the row number and is found directly. A tree is flattened for
  // each lookup, so a loop over its items by number costs the square of their count.
  if (!IsTreeModel(ItemModel(gadget))) return gtk_tree_model_iter_nth_child(ItemModel(gadget), &iter, nullptr, item);
  std::vector<GtkTreeIter> rows = Rows(gadget);
  if (size_t(item) >= rows.size()) return false;
  iter = rows[size_t(item)];
  return true;
}

// The handlers find the gadget from the widget when a signal arrives and ignore a widget without a
// record, so connecting can come before the gadget is registered.
void ConnectItemViewSignals(GtkWidget* view) {
  g_signal_connect(gtk_tree_view_get_selection(GTK_TREE_VIEW(view)), "changed", G_CALLBACK(OnSelectionChanged), nullptr);
  g_signal_connect(view, "row-activated", G_CALLBACK(OnRowActivated), nullptr);
  g_signal_connect(view, "button-press-event", G_CALLBACK(OnViewButton), nullptr);
}

}  // namespace pl::gui

namespace pl {

using namespace gui;

int ListViewGadget(int number, int x, int y, int w, int h, int flags) {
  if (!InitGui()) return -1;
  return AddItemView(GadgetKind::ListView, number, x, y, w, h, flags, false, "", 0, false);
}

int ListIconGadget(int number, int x, int y, int w, int h, const std::string& firstColumn, int firstWidth, int flags) {
  if (!InitGui()) return -1;
  // ListNoHeader is taken out of the flags and passed on as the separate headers argument, the
  // form NewItemView expects.
  return AddItemView(GadgetKind::ListIcon, number, x, y, w, h, flags & ~ListNoHeader, false, firstColumn, firstWidth,
                     !(flags & ListNoHeader));
}

int TreeGadget(int number, int x, int y, int w, int h, int flags) {
  if (!InitGui()) return -1;
  // The tree argument selects a tree store, and from then on the functions here tell a tree by its
  // model, not by the gadget's kind.
  return AddItemView(GadgetKind::Tree, number, x, y, w, h, flags, true, "", 0, false);
}

int ComboBoxGadget(int number, int x, int y, int w, int h, int flags) {
  if (!InitGui()) return -1;
  return AddComboView(GadgetKind::ComboBox, number, x, y, w, h, flags);
}

namespace {

// AddGadgetItem, with the item data (0 is every item's own) set as the row is made.
int AddItem(int gadget, int position, const std::string& text, int image, int level, intptr_t data) {
  // A list with a row source is copied into a store here, so the model must be fetched after this
  // line.
  GadgetRecord* record = FindWritableRecord(gadget);
  if (!record) return -1;
  // A panel's items are its pages; image, level and data have no use there.
  if (record->kind == GadgetKind::Panel) return AddPanelPage(*record, position, text);
  GtkTreeModel* model = ItemModel(*record);
  if (!model) return -1;
  record->isUpdating = true;
  GtkTreeIter iter;
  int count = CountGadgetItems(gadget);
  // A negative position or one past the end appends: with 5 items, -1 and 9 both become 5.
  int index = position < 0 || position > count ? count : position;
  // Line feeds separate the columns, so "a\nb\nc" fills text columns 0, 1 and 2 of one row.
  std::vector<std::string> columns = SplitText(text, '\n');
  if (IsTreeModel(model)) {
    InsertTreeRow(*record, position, level, count, iter);
  } else if (columns.size() == 1) {  // the common one-column row: one signal for the view, not two or three
    if (data) {
      // Passed as gint64 because that is the column's type and the argument list is not converted.
      gtk_list_store_insert_with_values(GTK_LIST_STORE(model), &iter, index, 0, columns[0].c_str(), ItemDataColumn,
                                        gint64(data), -1);
      data = 0;  // set with the row
    } else {
      gtk_list_store_insert_with_values(GTK_LIST_STORE(model), &iter, index, 0, columns[0].c_str(), -1);
    }
    FitColumnToRow(*record, &columns[0]);
    // The text is already in the row. Emptying the list makes the loop below pass, which would
    // otherwise write it a second time and signal another change.
    columns.clear();
  } else {
    gtk_list_store_insert(GTK_LIST_STORE(model), &iter, index);
  }
  // Texts beyond MaximumColumns are dropped, since the model has no column for them.
  for (size_t column = 0; column < columns.size() && column < size_t(MaximumColumns); ++column) {
    SetRowText(model, iter, TextColumn(int(column)), columns[column]);
  }
  if (data) SetRowValue(model, iter, ItemDataColumn, gint64(data));
  if (GdkPixbuf* pixbuf = ImagePixbuf(image)) SetRowValue(model, iter, ItemImageColumn, pixbuf);
  record->isUpdating = false;
  if (IsTreeModel(model)) {   // under a parent the item may land before the end
    GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
    // The number is looked up again after the insert because InsertTreeRow may have placed the row
    // elsewhere: of A, A1, B, asking for position 1 at level 0 ends as item 3.
    index = IndexOfPath(*record, path);
    gtk_tree_path_free(path);
  }
  return index;
}

}  // namespace

int AddGadgetItem(int gadget, int position, const std::string& text, int image, int level) {
  return AddItem(gadget, position, text, image, level, 0);
}

int AddGadgetItemWithData(int gadget, const std::string& text, intptr_t data) {
  return AddItem(gadget, -1, text, -1, 0, data);
}

namespace {

// Runs a removal of rows so that the rows left keep their selection: the toolkit
// selects the row that takes the cursor's place when the cursor's row goes,
// where a caller removing the selected rows one by one expects the others to stay.
template <typename Removal> void KeepingSelection(GadgetRecord& record, Removal&& removal) {
  GtkTreeSelection* selection = Selection(record);
  // A combo box has no tree selection to keep, so the removal runs as it is.
  if (!selection) return removal();
  // A row reference follows its row through the model's insert and delete signals, where a plain
  // path would go on naming the old position. With rows 2, 5 and 7 selected, removing row 2 leaves
  // references to rows 4 and 6.
  std::vector<GtkTreeRowReference*> kept;
  GList* selected = gtk_tree_selection_get_selected_rows(selection, nullptr);
  for (GList* row = selected; row; row = row->next)
    kept.push_back(gtk_tree_row_reference_new(ItemModel(record), static_cast<GtkTreePath*>(row->data)));
  g_list_free_full(selected, GFreeFunc(gtk_tree_path_free));
  removal();
  // The former value is put back instead of false, because GadgetItemsChanged has already set the
  // flag and still counts on it afterwards.
  bool wasUpdating = record.isUpdating;
  record.isUpdating = true;
  // Clears what the toolkit selected in place of the removed row before the kept rows are selected
  // again.
  gtk_tree_selection_unselect_all(selection);
  for (GtkTreeRowReference* reference : kept) {
    if (GtkTreePath* path = gtk_tree_row_reference_get_path(reference)) {  // null once its row is gone
      gtk_tree_selection_select_path(selection, path);
      gtk_tree_path_free(path);
    }
    gtk_tree_row_reference_free(reference);
  }
  record.isUpdating = wasUpdating;
}

}  // namespace

void RemoveGadgetItem(int gadget, int item) {
  GadgetRecord* record = FindWritableRecord(gadget);
  if (!record) return;
  if (record->kind == GadgetKind::Panel) return RemovePanelPage(*record, item);
  GtkTreeIter iter;
  if (!ItemIter(*record, item, iter)) return;
  GtkTreeModel* model = ItemModel(*record);
  // iter was found before this call and still names the row, as collecting the selection does not
  // change the model.
  KeepingSelection(*record, [&] {
    if (IsTreeModel(model)) gtk_tree_store_remove(GTK_TREE_STORE(model), &iter);
    else gtk_list_store_remove(GTK_LIST_STORE(model), &iter);
  });
}

void ClearGadgetItems(int gadget) {
  // Looks up the plain record and not the writable one, which would copy all the rows of a row
  // source just to delete them.
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record) return;
  if (record->kind == GadgetKind::Panel) {
    while (CountPanelPages(*record) > 0) RemovePanelPage(*record, 0);
    return;
  }
  GtkTreeModel* model = ItemModel(*record);
  if (!model) return;
  // Rows of a row source cannot be cleared one by one, so the model gives way to an empty list
  // store, and later additions go there without a copy.
  if (IsRowSourceModel(model)) return ReplaceModel(*record, *record->As<ItemExtra>(), NewModel(false));
  record->isUpdating = true;
  if (IsTreeModel(model)) gtk_tree_store_clear(GTK_TREE_STORE(model));
  else gtk_list_store_clear(GTK_LIST_STORE(model));
  record->isUpdating = false;
  // Takes back the width that earlier rows gave the column in a ListWidestRow list.
  FitColumnToRow(*record, nullptr);
}

void SetGadgetItems(int gadget, std::vector<std::string> texts) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  ItemExtra* extra = record ? record->As<ItemExtra>() : nullptr;
  // Works for lists in a tree view; trees and combo boxes are left unchanged, as are gadgets
  // without items.
  if (!extra || !GTK_IS_TREE_VIEW(record->inner) || IsTreeModel(extra->model)) return;
  // The texts are moved into one shared vector that the reader captures. They live as long as the
  // reader does, and a copy of the reader shares them instead of copying the rows.
  auto rows = std::make_shared<const std::vector<std::string>>(std::move(texts));
  ReplaceModel(*record, *extra, NewRowSourceModel(int(rows->size()), [rows](int item, ListRow& row) {
    if (size_t(item) < rows->size()) row.text = (*rows)[size_t(item)];
  }));
}

// Like SetGadgetItems, but the caller supplies the rows. What the reader refers to has to stay
// valid while the list uses it, because rows are read when needed and not taken over here. The
// first change to an item ends this and copies the rows into a store.
void SetGadgetItemReader(int gadget, int count, ItemReader reader) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  ItemExtra* extra = record ? record->As<ItemExtra>() : nullptr;
  if (!extra || !GTK_IS_TREE_VIEW(record->inner) || IsTreeModel(extra->model)) return;
  ReplaceModel(*record, *extra, NewRowSourceModel(count, std::move(reader)));
}

void GadgetItemsChanged(int gadget, int item, int removed, int added) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  GtkTreeModel* model = record ? ItemModel(*record) : nullptr;
  // Has an effect only while the list still reads from its row source. After a change such as
  // SetGadgetItemText the rows are the gadget's own, and the notice is ignored.
  if (!IsRowSourceModel(model)) return;
  record->isUpdating = true;
  // The selection is carried over the change by the same row references as in RemoveGadgetItem, so
  // rows that move keep being selected.
  KeepingSelection(*record, [&] { ChangeRowSourceRows(model, item, removed, added); });
  record->isUpdating = false;
}

int CountGadgetItems(int gadget) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record) return 0;
  if (record->kind == GadgetKind::Panel) return CountPanelPages(*record);
  GtkTreeModel* model = ItemModel(*record);
  if (!model) return 0;
  // Counts a tree's rows at all levels, collapsed ones included, to match the item numbers; a list
  // answers directly.
  return IsTreeModel(model) ? int(Rows(*record).size()) : gtk_tree_model_iter_n_children(model, nullptr);
}

bool GadgetItemScreenPoint(int gadget, int item, int* x, int* y) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  GtkTreeIter iter;
  if (!record || !GTK_IS_TREE_VIEW(record->inner) || !gtk_widget_get_mapped(record->inner) || !ItemIter(*record, item, iter))
    return false;
  auto* view = GTK_TREE_VIEW(record->inner);
  GtkTreePath* path = gtk_tree_model_get_path(ItemModel(*record), &iter);
  GdkRectangle area{};
  // Without a column just the row's vertical extent is filled in and x stays 0. A row hidden under
  // a collapsed parent has height 0 and is answered with false below.
  gtk_tree_view_get_background_area(view, path, nullptr, &area);
  gtk_tree_path_free(path);
  if (area.height <= 0) return false;
  int inView = 0, inViewY = 0, inTop = 0, inTopY = 0, originX = 0, originY = 0;
  // The point goes from the row area to the view, to the top-level window and then to the screen.
  // A row at y 40 with a height of 20 gives y 50 in the first step, its middle.
  gtk_tree_view_convert_bin_window_to_widget_coords(view, area.x + 30, area.y + area.height / 2, &inView, &inViewY);
  GtkWidget* top = gtk_widget_get_toplevel(record->inner);
  gtk_widget_translate_coordinates(record->inner, top, inView, inViewY, &inTop, &inTopY);
  gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
  *x = originX + inTop, *y = originY + inTopY;
  return true;
}

void SetGadgetItemText(int gadget, int item, const std::string& text, int column) {
  GadgetRecord* record = FindWritableRecord(gadget);
  if (!record) return;
  if (record->kind == GadgetKind::Panel) {
    GtkWidget* page = gtk_notebook_get_nth_page(GTK_NOTEBOOK(record->inner), item);
    if (page) gtk_notebook_set_tab_label_text(GTK_NOTEBOOK(record->inner), page, text.c_str());
    return;
  }
  GtkTreeIter iter;
  // The column check keeps TextColumn within the model's text columns. A wrong column or item
  // changes nothing.
  if (column >= 0 && column < MaximumColumns && ItemIter(*record, item, iter)) {
    SetRowText(ItemModel(*record), iter, TextColumn(column), text);
  }
}

std::string GetGadgetItemText(int gadget, int item, int column) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record) return "";
  if (record->kind == GadgetKind::Panel) {
    GtkWidget* page = gtk_notebook_get_nth_page(GTK_NOTEBOOK(record->inner), item);
    const char* title = page ? gtk_notebook_get_tab_label_text(GTK_NOTEBOOK(record->inner), page) : nullptr;
    return title ? title : "";
  }
  GtkTreeIter iter;
  if (column < 0 || column >= MaximumColumns || !ItemIter(*record, item, iter)) return "";
  // The model hands out a copy that is freed below, and a cell that was not set yields null,
  // returned as an empty text. Reading does not turn a row source into a store.
  gchar* text = nullptr;
  gtk_tree_model_get(ItemModel(*record), &iter, TextColumn(column), &text, -1);
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

// Sets the whole state, not just the bits given: passing ItemChecked alone also unselects the row
// and collapses it. To change one part, start from GetGadgetItemState.
void SetGadgetItemState(int gadget, int item, int state) {
  GadgetRecord* record = FindWritableRecord(gadget);
  GtkTreeIter iter;
  if (!record || !ItemIter(*record, item, iter)) return;
  record->isUpdating = true;
  SetRowValue(ItemModel(*record), iter, ItemCheckColumn, gboolean((state & ItemChecked) != 0));
  if (GtkTreeSelection* selection = Selection(*record)) {
    if (state & ItemSelected) gtk_tree_selection_select_iter(selection, &iter);
    else gtk_tree_selection_unselect_iter(selection, &iter);
    GtkTreePath* path = gtk_tree_model_get_path(ItemModel(*record), &iter);
    // FALSE opens the row's direct children and leaves deeper levels as they are. On a flat list
    // neither call has an effect.
    if (state & ItemExpanded) gtk_tree_view_expand_row(GTK_TREE_VIEW(record->inner), path, FALSE);
    else gtk_tree_view_collapse_row(GTK_TREE_VIEW(record->inner), path);
    gtk_tree_path_free(path);
  }
  record->isUpdating = false;
}

int GetGadgetItemState(int gadget, int item) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  GtkTreeIter iter;
  // A missing gadget or item answers 0, the same as an item that is unchecked, unselected and
  // collapsed.
  if (!record || !ItemIter(*record, item, iter)) return 0;
  gboolean checked = FALSE;
  gtk_tree_model_get(ItemModel(*record), &iter, ItemCheckColumn, &checked, -1);
  int state = checked ? ItemChecked : 0;
  if (GtkTreeSelection* selection = Selection(*record)) {
    if (gtk_tree_selection_iter_is_selected(selection, &iter)) state |= ItemSelected;
    GtkTreePath* path = gtk_tree_model_get_path(ItemModel(*record), &iter);
    if (gtk_tree_view_row_expanded(GTK_TREE_VIEW(record->inner), path)) state |= ItemExpanded;
    gtk_tree_path_free(path);
  } else if (IsCombo(*record) && gtk_combo_box_get_active(GTK_COMBO_BOX(record->inner)) == item) {
    state |= ItemSelected;
  }
  return state;
}

void SetGadgetItemData(int gadget, int item, intptr_t data) {
  GadgetRecord* record = FindWritableRecord(gadget);
  GtkTreeIter iter;
  if (record && ItemIter(*record, item, iter)) SetRowValue(ItemModel(*record), iter, ItemDataColumn, gint64(data));
}

intptr_t GetGadgetItemData(int gadget, int item) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  GtkTreeIter iter;
  // Stays 0 for a missing item, which is also the data of an item that was given none.
  gint64 data = 0;
  if (record && ItemIter(*record, item, iter)) gtk_tree_model_get(ItemModel(*record), &iter, ItemDataColumn, &data, -1);
  return intptr_t(data);
}

void SetGadgetItemImage(int gadget, int item, int image) {
  GadgetRecord* record = FindWritableRecord(gadget);
  GtkTreeIter iter;
  // The image is written without a test, so a null pixbuf removes the one the row had; AddItem
  // leaves the column alone in that case.
  if (record && ItemIter(*record, item, iter)) SetRowValue(ItemModel(*record), iter, ItemImageColumn, ImagePixbuf(image));
}

void SetGadgetItemColor(int gadget, int item, int colorKind, int color) {
  GadgetRecord* record = FindWritableRecord(gadget);
  GtkTreeIter iter;
  if (!record || !ItemIter(*record, item, iter)) return;
  GdkRGBA rgba = ToRgba(color);
  // ColorDefault stores null, and the cell falls back to the view's own colour. The store copies
  // the colour, so the address of a local is enough. A kind other than GadgetFrontColor sets the
  // background.
  SetRowValue(ItemModel(*record), iter, colorKind == GadgetFrontColor ? ItemFrontColumn : ItemBackColumn,
              color == ColorDefault ? nullptr : &rgba);
}

int GetGadgetItemLevel(int gadget, int item) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  GtkTreeIter iter;
  // Flat lists have no levels and answer 0, as does an item that does not exist.
  if (!record || !ItemIter(*record, item, iter) || !IsTreeModel(ItemModel(*record))) return 0;
  return gtk_tree_store_iter_depth(GTK_TREE_STORE(ItemModel(*record)), &iter);
}

void AddGadgetColumn(int gadget, int position, const std::string& title, int width) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record || record->kind != GadgetKind::ListIcon) return;
  GtkTreeView* view = GTK_TREE_VIEW(record->inner);
  int count = int(gtk_tree_view_get_n_columns(view));
  // The model's text columns are fixed in number when it is made, so a further view column would
  // have none to read.
  if (count >= MaximumColumns) return;
  int index = position < 0 || position > count ? count : position;
  gtk_tree_view_insert_column(view, NewTextColumn(record->inner, index, title, width, false, 0), index);
  // Columns to the right of the new one have moved by one, and their numbers and text bindings
  // must follow.
  RenumberColumns(view);
}

void RemoveGadgetColumn(int gadget, int column) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  // The first column cannot be removed: it is the one built with the check box and the image.
  if (!record || record->kind != GadgetKind::ListIcon || column <= 0) return;
  GtkTreeView* view = GTK_TREE_VIEW(record->inner);
  if (GtkTreeViewColumn* found = gtk_tree_view_get_column(view, column)) {
    gtk_tree_view_remove_column(view, found);
    RenumberColumns(view);
  }
}

int CountGadgetColumns(int gadget) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  // List views and trees have one column even though they show no header for it.
  return record && GTK_IS_TREE_VIEW(record->inner) ? int(gtk_tree_view_get_n_columns(GTK_TREE_VIEW(record->inner))) : 0;
}

void SetGadgetColumnTitle(int gadget, int column, const std::string& title) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record || !GTK_IS_TREE_VIEW(record->inner)) return;
  if (GtkTreeViewColumn* found = gtk_tree_view_get_column(GTK_TREE_VIEW(record->inner), column)) {
    gtk_tree_view_column_set_title(found, title.c_str());
  }
}

void SetGadgetColumnWidth(int gadget, int column, int width) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record || !GTK_IS_TREE_VIEW(record->inner)) return;
  if (GtkTreeViewColumn* found = gtk_tree_view_get_column(GTK_TREE_VIEW(record->inner), column)) {
    // Fixed sizing stops the column from following its content, so the width given here stays.
    gtk_tree_view_column_set_sizing(found, GTK_TREE_VIEW_COLUMN_FIXED);
    // A width of at least 1 also keeps GetGadgetColumnWidth on the value that was set, as it takes
    // 0 or less for no fixed width.
    gtk_tree_view_column_set_fixed_width(found, std::max(1, width));
  }
}

int GetGadgetColumnWidth(int gadget, int column) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record || !GTK_IS_TREE_VIEW(record->inner)) return 0;
  GtkTreeViewColumn* found = gtk_tree_view_get_column(GTK_TREE_VIEW(record->inner), column);
  if (!found) return 0;
  int fixed = gtk_tree_view_column_get_fixed_width(found);
  // The fixed width is preferred because it is known before the view is laid out, when the actual
  // width may still be 0.
  return fixed > 0 ? fixed : gtk_tree_view_column_get_width(found);
}

namespace {

// The natural width of the header button, which includes its own padding around the title.
int TitleWidth(GtkTreeViewColumn* column) {
  int title = 0;
  if (GtkWidget* button = gtk_tree_view_column_get_button(column)) gtk_widget_get_preferred_width(button, nullptr, &title);
  return title;
}

}  // namespace

int GadgetColumnTitleWidth(int gadget, int column) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record || !GTK_IS_TREE_VIEW(record->inner) || !gtk_tree_view_get_headers_visible(GTK_TREE_VIEW(record->inner))) return 0;
  GtkTreeViewColumn* found = gtk_tree_view_get_column(GTK_TREE_VIEW(record->inner), column);
  return found ? TitleWidth(found) : 0;
}

int GadgetColumnRequiredWidth(int gadget, int column) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  if (!record || !GTK_IS_TREE_VIEW(record->inner) || !ItemModel(*record)) return 0;
  GtkTreeViewColumn* found = gtk_tree_view_get_column(GTK_TREE_VIEW(record->inner), column);
  if (!found) return 0;
  int widest = 0, separator = 0;
  // Each row's values are loaded into the column's renderers and measured, so the cost grows with
  // the number of rows. Rows under collapsed parents count as well.
  for (GtkTreeIter& row : Rows(*record)) {
    gtk_tree_view_column_cell_set_cell_data(found, ItemModel(*record), &row, FALSE, FALSE);
    int width = 0;
    gtk_tree_view_column_cell_get_size(found, nullptr, nullptr, nullptr, &width, nullptr);
    widest = std::max(widest, width);
  }
  gtk_widget_style_get(record->inner, "horizontal-separator", &separator, nullptr);
  // With a widest cell of 90 and a separator of 2, a title of 70 gives 92 and a title of 120 gives
  // 120.
  return std::max(widest + separator, TitleWidth(found));
}

void FreezeGadget(int gadget, bool freeze) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  ItemExtra* extra = record ? record->As<ItemExtra>() : nullptr;
  // Freezing does not nest: a second freeze changes nothing, and the first thaw attaches the model
  // again.
  if (!extra || !GTK_IS_TREE_VIEW(record->inner) || extra->isFrozen == freeze) return;
  extra->isFrozen = freeze;
  // Without a model the view does no work for rows added or removed in bulk, and ItemExtra's
  // reference keeps the model alive. The view loses its selection and its expanded rows with the
  // model, and they are not restored on thawing.
  gtk_tree_view_set_model(GTK_TREE_VIEW(record->inner), freeze ? nullptr : extra->model);
}

}  // namespace pl
