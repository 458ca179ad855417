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
  bool isClosing = false;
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

  template <typename Extra> Extra* As() { return dynamic_cast<Extra*>(extra.get()); }
};

WindowRecord* FindWindowRecord(int number);
GadgetRecord* FindGadgetRecord(int number);
GadgetRecord* GadgetOfWidget(GtkWidget* widget);   // nearest gadget owning the widget
std::map<int, std::unique_ptr<WindowRecord>>& Windows();
std::map<int, std::unique_ptr<GadgetRecord>>& Gadgets();

// A free number for -1, or the requested one (whose old object the caller frees).
int ChooseNumber(int requested, bool (*isUsed)(int));

// Registers a new gadget in the current gadget list. Returns its number or -1.
int AddGadget(GadgetKind kind, int number, GtkWidget* outer, GtkWidget* inner,
              int x, int y, int w, int h, int flags, std::unique_ptr<GadgetExtra> extra = nullptr);
// The current list's fixed container and window, or nullptr/-1 when none.
GtkWidget* CurrentGadgetList();
int CurrentGadgetWindow();
void PushGadgetList(GtkWidget* fixed, int window);   // a panel pushes itself: pages replace it
void ReplaceTopGadgetList(GtkWidget* fixed);
void ForgetWindowGadgets(int window);

// Raising an event: bound callbacks first, then the queue.
void RaiseEvent(const Event& event);
void RaiseGadgetEvent(GadgetRecord& gadget, int type);
void ForgetWindowEvents(int window);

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

// Colours and conversions.
GdkRGBA ToRgba(int color, double alpha = 1.0);
std::string ToMnemonic(const std::string& text);   // "&File" -> "_File", "&&" -> "&", "_" -> "__"
std::vector<std::string> SplitText(const std::string& text, char separator);
int ShortcutFromKey(const GdkEventKey* key);
GdkPixbuf* ImagePixbuf(int image);   // borrowed; nullptr when there is no such image
void ApplyGadgetColors(GadgetRecord& gadget);

// Kind modules answer the generic operations for their kinds; false means "not
// mine" and the caller tries the next or does nothing.
struct KindOperations {
  bool (*setText)(GadgetRecord&, const std::string&) = nullptr;
  bool (*getText)(GadgetRecord&, std::string&) = nullptr;
  bool (*setState)(GadgetRecord&, int) = nullptr;
  bool (*getState)(GadgetRecord&, int&) = nullptr;
  bool (*setAttribute)(GadgetRecord&, int, int) = nullptr;
  bool (*getAttribute)(GadgetRecord&, int, int&) = nullptr;
};
const KindOperations& OperationsOf(GadgetKind kind);
extern const KindOperations BasicOperations;       // gadgets_basic.cpp
extern const KindOperations ListOperations;        // gadgets_lists.cpp
extern const KindOperations ContainerOperations;   // gadgets_containers.cpp
extern const KindOperations CanvasOperations;      // canvas.cpp

}  // namespace pl::gui

namespace pl::gui {

// Kind modules' hooks used across files.
GtkWidget* OpenListOf(GadgetRecord& gadget, int item);        // gadgets_containers.cpp
int AddPanelPage(GadgetRecord& panel, int position, const std::string& title);
void RemovePanelPage(GadgetRecord& panel, int item);
int CountPanelPages(GadgetRecord& panel);
void ForgetSplitterSlot(int gadget);                             // a gadget leaves a side
void RefreshExplorer(GadgetRecord& gadget);                     // explorer.cpp
void ApplyCss(GtkWidget* widget, const std::string& css);       // gadgets.cpp
std::string FontCss(int font);                                  // fonts.cpp; empty for -1
void ConnectCommonSignals(GadgetRecord& gadget);                // gadgets.cpp

}  // namespace pl::gui

namespace pl::gui {

// The item model shared by list views, multi-column lists, trees and combo boxes:
// MaximumColumns text columns, then these.
constexpr int MaximumColumns = 24;
enum ItemColumn : int {
  ItemDataColumn = MaximumColumns,   // gint64: SetGadgetItemData
  ItemImageColumn,                   // GdkPixbuf
  ItemFrontColumn,                   // GdkRGBA, unset when NULL
  ItemBackColumn,
  ItemCheckColumn,                   // gboolean
  ItemColumnCount,
};
GtkWidget* NewScrolledWindow(GtkWidget* child, bool border);    // gadgets_basic.cpp
GtkTreeModel* ItemModel(GadgetRecord& gadget);                  // gadgets_lists.cpp
bool ItemIter(GadgetRecord& gadget, int item, GtkTreeIter& iter);
void ConnectItemViewSignals(GtkWidget* view);

}  // namespace pl::gui

namespace pl::gui {

int AddItemView(GadgetKind kind, int number, int x, int y, int w, int h, int flags, bool tree,
                const std::string& title, int width, bool headers);
int AddComboView(GadgetKind kind, int number, int x, int y, int w, int h, int flags);

}  // namespace pl::gui

typedef struct _cairo_surface cairo_surface_t;

namespace pl::gui {

cairo_surface_t* ImageSurface(int image);   // images.cpp; borrowed
void ImageChanged(int image);               // drop the cached pixbuf after drawing
uint32_t Premultiply(uint32_t color);       // 0xAARRGGBB to Cairo's pixel form
uint32_t Unpremultiply(uint32_t pixel);
void ForgetWindowMenus(int window);         // menus.cpp
void ForgetWindowBars(int window);          // toolbar.cpp

}  // namespace pl::gui

namespace pl::gui {
PangoFontDescription* FontDescription(int font);   // fonts.cpp; borrowed, nullptr when none
extern const KindOperations ScintillaOperations;   // scintilla.cpp
extern const KindOperations WebViewOperations;     // webview.cpp
}  // namespace pl::gui

namespace pl::gui {
void EnableDragSource(GadgetRecord& gadget);   // dragdrop.cpp: lists and trees
}  // namespace pl::gui
