// What the files of the GUI layer share and nobody else sees: the window and
// gadget records, the registries, the current gadget list, the fixed container
// and the event hand-off. Everything here runs on the GUI thread.
#pragma once

#include "platform/gui/app.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pl::gui {

// The absolute-placement container: each child gets the rectangle it was given,
// and no size request is ever forced on it.
GtkWidget* FixedNew();
void FixedPut(GtkWidget* fixed, GtkWidget* child, int x, int y, int width, int height);
void FixedMove(GtkWidget* fixed, GtkWidget* child, int x, int y, int width, int height);
bool FixedGetRect(GtkWidget* fixed, GtkWidget* child, GdkRectangle& rect);
bool IsFixed(GtkWidget* widget);
// The sizes asked for since the toolkit last laid the window out are given out
// now: read right after a resize, a size the toolkit gives (a panel's page, a
// splitter side) is already the new one, not the one before it. Before the
// window is first shown nothing is laid out.
void LayOutPendingSizes(GtkWidget* widget);

struct WindowRecord {
  int number = -1;
  int flags = 0;
  GtkWidget* window = nullptr;       // the GtkWindow
  GtkWidget* layout = nullptr;       // vertical box: menu bar, toolbar, gadget area, status bar
  GtkWidget* gadgetArea = nullptr;   // the fixed container gadget y = 0 starts at
  GtkWidget* menuBar = nullptr;      // set by the menu module
  GtkWidget* toolbar = nullptr;      // set by the toolbar module
  GtkWidget* statusBar = nullptr;    // set by the status bar module
  std::map<int, int> shortcuts;      // key | modifier bits -> menu item
  std::map<int, guint> timers;       // timer number -> GLib source
  int lastX = 0, lastY = 0, lastWidth = 0, lastHeight = 0;   // for move/size events
  int lastState = WindowNormal;
  int minimumWidth = 0, minimumHeight = 0;
  bool isOnScreen = false;            // the window manager has shown it
  // Where the program last moved the window while it was not on the screen.
  bool hasAskedPlace = false;
  int askedX = 0, askedY = 0;
  bool isClosing = false;
  bool isAboveStickyOwner = false;    // made the sticky owner's transient by SetWindowSticky
};

// Kind-specific data lives in a derived record owned by the gadget.
struct GadgetExtra {
  virtual ~GadgetExtra() = default;
};

struct GadgetRecord {
  int number = -1;
  GadgetKind kind = GadgetKind::Count;
  int window = -1;
  int flags = 0;
  GtkWidget* outer = nullptr;     // what sits in the parent (referenced by us)
  GtkWidget* inner = nullptr;     // the working widget (may equal outer)
  GtkWidget* parent = nullptr;    // the fixed container holding outer, or a splitter side
  intptr_t data = 0;              // SetGadgetData
  int frontColor = ColorDefault, backColor = ColorDefault;
  std::unique_ptr<GadgetExtra> extra;
  bool isUpdating = false;        // set while we change it, so no Change event is raised
  GadgetKeyHandler keyHandler;    // SetGadgetKeyHandler; empty when none was set

  template <typename Extra> Extra* As() { return dynamic_cast<Extra*>(extra.get()); }
};

// ---- Registries (windows.cpp, gadgets.cpp) ----

WindowRecord* FindWindowRecord(int number);
GadgetRecord* FindGadgetRecord(int number);
GadgetRecord* GadgetOfWidget(GtkWidget* widget);   // nearest gadget owning the widget
std::map<int, std::unique_ptr<WindowRecord>>& Windows();
std::map<int, std::unique_ptr<GadgetRecord>>& Gadgets();
// A free number for -1, or the requested one (whose old object the caller frees).
int ChooseNumber(int requested, bool (*isUsed)(int));

// What a closing window takes with it, in this order (CloseWindow).
void ForgetWindowGadgets(int window);   // gadgets.cpp
void ForgetWindowMenus(int window);     // menus.cpp
void ForgetWindowBars(int window);      // toolbar.cpp
void ForgetWindowEvents(int window);    // events.cpp

// The window's menu bar item of that number: whether it, or a sub-menu it is
// in, is disabled; nothing when the window's menus have no such item (menus.cpp).
std::optional<bool> IsWindowMenuItemDisabled(int window, int item);

// ---- The current gadget list and new gadgets (gadgets.cpp) ----

// Registers a new gadget in the current gadget list. Returns its number or -1.
int AddGadget(GadgetKind kind, int number, GtkWidget* outer, GtkWidget* inner,
              int x, int y, int w, int h, int flags, std::unique_ptr<GadgetExtra> extra = nullptr);
GtkWidget* CurrentGadgetList();    // the fixed container, or nullptr
int CurrentGadgetWindow();         // or -1
void PushGadgetList(GtkWidget* fixed, int window);   // a panel pushes itself: pages replace it
void ReplaceTopGadgetList(GtkWidget* fixed);
void ConnectCommonSignals(GadgetRecord& gadget);
void ApplyCss(GtkWidget* widget, const std::string& css);
void ApplyGadgetColors(GadgetRecord& gadget);   // colours and font as one CSS rule

// ---- Events (events.cpp): bound callbacks first, then the queue ----

void RaiseEvent(const Event& event);
// Around reading the clipboard, whose wait runs the main loop: keys typed
// meanwhile run their callbacks only when taken from the queue (events.cpp).
void WaitingForClipboard(bool begin);
// The program was asked to end: requesters running now are answered as if
// closed, and later ones are not shown (requesters.cpp).
void AnswerRequestersAsClosed();
bool IsEnding();
void RaiseGadgetEvent(GadgetRecord& gadget, int type);   // nothing while isUpdating
// Every toolkit event passes here first, so that a popup knows which button is
// held when it is shown (menus.cpp; set up with the GUI).
void WatchPointerButtons();

// Runs a callback body so that no exception escapes into GTK.
template <typename Body> void Guarded(Body&& body) {
  try {
    body();
  } catch (const std::exception& failure) {
    ReportCrash(failure.what());
  } catch (...) {
    ReportCrash("unknown exception");
  }
}

// ---- Conversions (app.cpp) ----

GdkRGBA ToRgba(int color, double alpha = 1.0);
std::string ToMnemonic(const std::string& text);   // "&File" -> "_File", "&&" -> "&", "_" -> "__"
std::vector<std::string> SplitText(const std::string& text, char separator);
int ShortcutFromKey(const GdkEventKey* key);        // GDK key value | Shortcut... bits

// ---- Generic operations by kind ----

// Each kind module answers text, state and attributes for its kinds.
struct KindOperations {
  bool (*setText)(GadgetRecord&, const std::string&) = nullptr;
  bool (*getText)(GadgetRecord&, std::string&) = nullptr;
  bool (*setState)(GadgetRecord&, int) = nullptr;
  bool (*getState)(GadgetRecord&, int&) = nullptr;
  bool (*setAttribute)(GadgetRecord&, int, int) = nullptr;
  bool (*getAttribute)(GadgetRecord&, int, int&) = nullptr;
};
const KindOperations& OperationsOf(GadgetKind kind);   // gadgets.cpp
extern const KindOperations BasicOperations;       // gadgets_basic.cpp
extern const KindOperations ListOperations;        // gadgets_lists.cpp
extern const KindOperations ContainerOperations;   // gadgets_containers.cpp
extern const KindOperations CanvasOperations;      // canvas.cpp
extern const KindOperations ScintillaOperations;   // scintilla.cpp
extern const KindOperations WebViewOperations;     // webview.cpp
// Set by the first WebViewGadget, which opens the web engine module.
extern const KindOperations* WebViewKindOperations;

// ---- Item gadgets (gadgets_lists.cpp) ----

// The item model shared by list views, multi-column lists, trees and combo boxes:
// the first text column, these, then the other MaximumColumns - 1 text columns.
// A row of the toolkit's stores holds a cell for every column up to the last one
// set, so what most rows set comes first: a one-column row is one cell, not 25.
constexpr int MaximumColumns = 24;
enum ItemColumn : int {
  ItemDataColumn = 1,                // gint64: SetGadgetItemData
  ItemImageColumn,                   // GdkPixbuf
  ItemFrontColumn,                   // GdkRGBA, unset when NULL
  ItemBackColumn,
  ItemCheckColumn,                   // gboolean
  ItemColumnCount = ItemCheckColumn + MaximumColumns,
};
// The model column of a gadget's text column.
constexpr int TextColumn(int column) { return column == 0 ? 0 : column + ItemCheckColumn; }
// Explorer trees keep a row's full path, not shown, in their second text column.
constexpr int ExplorerPathColumn = TextColumn(1);
const std::vector<GType>& ItemColumnTypes();
// A read-only model of one-line rows in that layout, read from their keeper
// as they are shown (rowsourcemodel.cpp); the keeper tells of its changes.
GtkTreeModel* NewRowSourceModel(int count, ItemReader reader);
bool IsRowSourceModel(GtkTreeModel* model);
void ChangeRowSourceRows(GtkTreeModel* model, int item, int removed, int added);
int AddItemView(GadgetKind kind, int number, int x, int y, int w, int h, int flags, bool tree,
                const std::string& title, int width, bool headers);
int AddComboView(GadgetKind kind, int number, int x, int y, int w, int h, int flags);
GtkTreeModel* ItemModel(GadgetRecord& gadget);
bool ItemIter(GadgetRecord& gadget, int item, GtkTreeIter& iter);
void ConnectItemViewSignals(GtkWidget* view);
void RefreshExplorer(GadgetRecord& gadget);     // explorer.cpp
void EnableDragSource(GadgetRecord& gadget);    // dragdrop.cpp

// ---- Containers (gadgets_containers.cpp) ----

GtkWidget* OpenListOf(GadgetRecord& gadget, int item);
int AddPanelPage(GadgetRecord& panel, int position, const std::string& title);
void RemovePanelPage(GadgetRecord& panel, int item);
int CountPanelPages(GadgetRecord& panel);
void ForgetSplitterSlot(int gadget);            // the gadget leaves whatever side it fills
GtkWidget* NewScrolledWindow(GtkWidget* child, bool border);   // gadgets_basic.cpp

// ---- Images and fonts (images.cpp, fonts.cpp) ----

GdkPixbuf* ImagePixbuf(int image);          // borrowed; nullptr when there is no such image
cairo_surface_t* ImageSurface(int image);   // borrowed
void ImageChanged(int image);               // drops the cached pixbuf after drawing
uint32_t Premultiply(uint32_t color);       // 0xAARRGGBB to Cairo's pixel form
uint32_t Unpremultiply(uint32_t pixel);
PangoFontDescription* FontDescription(int font);   // borrowed; nullptr when none
int FontGeneration();   // changes whenever a font number is loaded or freed
std::string DefaultFontSetting();   // the desktop's font as it names it ("Sans 10")
std::string FontCss(int font);                     // empty for -1

}  // namespace pl::gui
