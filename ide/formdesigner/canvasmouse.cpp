// The left mouse button and the keys on the design canvas: the press decides
// what the pointer grabbed (a bar element, an insertion point or add mark of
// the menu, a handle, a gadget, the window's corner, free canvas), the moves
// carry the action out, and the release finishes it (a new gadget from the
// drawn rectangle, the undo step of a move or resize). One action at a time,
// held in FormCanvasDrag from the press to the release.
#include "ide/formdesigner/editing.h"
#include "ide/formdesigner/propertygrid.h"

#include "ide/formdesigner/canvas_private.h"
#include "platform/gui/drawing.h"

#include <algorithm>
#include <cstddef>
#include <cmath>

// A negative tool draws nothing, and 0 is replaced by the button kind before anything is drawn.
// CreateGadget also falls back to the button kind once a splitter has been drawn or refused.
int64_t FormCurrentTool = FormKindButton;
// Ids of the two gadgets chosen as sides for the next splitter, 0 for none. CreateGadget clears
// both once the splitter is placed; a refused splitter leaves them as they were.
int64_t FormSplitterGadget1 = 0, FormSplitterGadget2 = 0;
int FormCanvasCursor = 0;
// A press sets only the fields of the action it starts and relies on the others being at their
// defaults. That holds because FormCanvasRelease ends by assigning a fresh FormDragState.
FormDragState FormCanvasDrag;
// May be empty, so it is tested before a call. It gets 106 for the status bar's add mark and 103
// for the toolbar's.
std::function<void(int)> FormPopupHook;

namespace {

// These kinds are grabbed only by their edges (a panel also by its tab strip), which leaves their
// inside free for drawing or selecting. A splitter is not among them, and PressGadgets handles it
// before it asks.
bool IsContainer(int64_t kind) {
  return kind == FormKindContainer || kind == FormKindPanel || kind == FormKindScrollArea || kind == FormKindFrame;
}

// Both ends count, so a tolerance of 4 covers 9 pixels per axis. Passing 0 for both a coordinate
// and its centre switches that axis off, which is how the edge and splitter bar tests use it.
bool Near(int64_t x, int64_t y, int64_t cx, int64_t cy, int64_t tolerance) {
  return cx - tolerance <= x && x <= cx + tolerance && cy - tolerance <= y && y <= cy + tolerance;
}

// The gadget's holders, the parent first; an unknown id ends the chain, and a
// damaged (looping) chain stops after as many steps as there are gadgets.
std::vector<const FormGadget*> Holders(const FormWindow& window, const FormGadget& gadget) {
  std::vector<const FormGadget*> chain;
  const FormGadget* parent = gadget.parent ? FormFindGadget(window, gadget.parent) : nullptr;
  while (parent && chain.size() < window.gadgets.size()) {
    chain.push_back(parent);
    parent = parent->parent ? FormFindGadget(window, parent->parent) : nullptr;
  }
  return chain;
}

// A gadget's coordinates are relative to the inside of its holder, so the corners of the whole
// chain add up, less what each holder is scrolled, plus the tab strip of a panel. Example: x1 = 10
// in a scroll area at x1 = 100 scrolled by 30 gives ox = 70, and so 80 on the form.
void HolderOffset(const FormWindow& window, const FormGadget& gadget, int64_t& ox, int64_t& oy) {
  ox = oy = 0;
  for (const FormGadget* holder : Holders(window, gadget)) {
    ox += holder->x1 - holder->scrollx;
    oy += holder->y1 - holder->scrolly + (holder->type == FormKindPanel ? FormSkin.paneltabheight : 0);
  }
}

// Hidden, inside a hidden holder, or on a panel tab that is not shown.
bool OutOfReach(const FormWindow& window, const FormGadget& gadget) {
  if (gadget.hidden) return true;
  // The tab that the element just below the current holder sits on. It moves up one level with
  // each step, so a gadget deep inside a container is still found unreachable when that container
  // lies on another tab of its panel. The value -1 means no tab and is not compared.
  int64_t tab = gadget.parentitem;
  for (const FormGadget* holder : Holders(window, gadget)) {
    if (holder->hidden) return true;
    if (holder->type == FormKindPanel && tab != -1 && tab != holder->currentitem) return true;
    tab = holder->parentitem;
  }
  return false;
}

bool VisibleAreaHolds(const FormWindow& window, const FormGadget& gadget, int64_t x, int64_t y) {
  std::vector<const FormGadget*> chain = Holders(window, gadget);
  // Without a holder there is nothing to clip the gadget, so a fixed range is used instead.
  if (chain.empty()) return 0 < x && x <= 10000 && 0 <= y && y <= 10000;
  int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  for (const FormGadget* holder : chain) x1 += holder->x1, x2 += holder->x2, y1 += holder->y1, y2 += holder->y2;
  return x1 < x && x <= x2 && y1 <= y && y <= y2;
}

// The left edge is outside and the right one inside, while top and bottom both count: x1 = 10, x2
// = 20 holds x from 11 to 20.
bool Holds(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x, int64_t y) {
  return x1 < x && x <= x2 && y1 <= y && y <= y2;
}

// The pointer in form coordinates: fx, fy exact, for finding what lies under it, and sx, sy
// snapped to the grid, for placing and sizing.
struct FormPoint {
  int64_t fx, fy, sx, sy;
};

FormPoint ToForm(const FormWindow& window, int64_t x, int64_t y) {
  FormComputeHeights(window);
  FormPoint p;
  // Scrolling is added, then the border and a margin of 10 are taken off: x = 100 with scrollx 20
  // and a border of 4 gives 106.
  p.fx = x + window.scrollx - FormBorderWidth - 10;
  p.fy = y + window.scrolly - FormTitleHeight - FormToolbarHeight - FormMenuHeight - 10;
  // Snapped after the shift, so that the grid starts at the form's origin and not at the canvas's.
  p.sx = FormSnapToGrid(p.fx), p.sy = FormSnapToGrid(p.fy);
  return p;
}

// The bottom of the gadget area: the window's height less the bars inside it.
int64_t AreaBottom(const FormWindow& window) {
  int64_t bottom = window.height - FormStatusBarHeight;
  // With skin 4 the toolbar and menu are not counted in the window's height; the corner tests of
  // the press and the cursor make the same distinction.
  if (FormSkin.skin != 4) bottom -= FormToolbarHeight + FormMenuHeight;
  return bottom;
}

// Handle positions in the order the press and the cursor test them.
constexpr int HandleOrder[] = {87, 89, 88, 90, 92, 91, 93, 94};
// Codes 87 to 89 run along the top from left to right, 90 to 92 along the bottom, 93 is the middle
// of the left side and the default (94) the middle of the right. MoveEdges derives the edges to
// move from the same codes, so the two must stay in step.
void HandlePosition(int code, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t& x, int64_t& y) {
  switch (code) {
    case 87: x = x1, y = y1; break;
    case 88: x = (x1 + x2) / 2, y = y1; break;
    case 89: x = x2, y = y1; break;
    case 90: x = x1, y = y2; break;
    case 91: x = (x1 + x2) / 2, y = y2; break;
    case 92: x = x2, y = y2; break;
    case 93: x = x1, y = (y1 + y2) / 2; break;
    default: x = x2, y = (y1 + y2) / 2; break;
  }
}
// Opposite handles share a cursor because they resize along the same line: 87 with 92, 89 with 90,
// 88 with 91, and the two side handles.
int HandleCursor(int code) {
  switch (code) {
    case 87: case 92: return 9;
    case 89: case 90: return 10;
    case 88: case 91: return 8;
    default: return 7;
  }
}

// What the property grid shows: the canvas frames the shown bar element and
// opens the shown menu entry's drop-downs; a shown gadget is the align reference.
void ShowGadget(FormWindow&, const FormGadget& gadget) { PropertyGridShowGadget(gadget); }
void ShowWindowProperties() {
  if (FormActiveWindow) PropertyGridShowWindow(*FormActiveWindow);
}

void DeselectAll(FormWindow& window) {
  for (FormGadget& g : window.gadgets) g.selected = false;
}

// Tests the status bar, then the menu, then the toolbar, and stops at the first hit; true ends the
// whole press. The coordinates are compared as they come, without ToForm's shift, with the
// positions stored on the bar elements and add marks.
bool PressBars(FormWindow& window, int64_t x, int64_t y) {
  FormDragState& d = FormCanvasDrag;
  d.statuspressed = false;
  if (!window.statusbar.empty() || window.statusbarpresent) {
    for (size_t i = 0; i < window.statusbar.size(); ++i) {
      const FormStatusbar& f = window.statusbar[i];
      if (f.x1 <= x && x <= f.x2 && f.y <= y && y <= f.y + FormStatusBarHeight) {
        PropertyGridShowStatusBarField(int64_t(i));
        // Makes the following moves store a drop position, and keeps the release from replacing
        // the shown field with the window's properties.
        d.statuspressed = true;
        DeselectAll(window);
        return true;
      }
    }
    if (window.statusbaraddx <= x && x <= window.statusbaraddx + 16 && window.statusbaraddy <= y &&
        y <= window.statusbaraddy + FormStatusBarHeight) {
      if (FormPopupHook) FormPopupHook(106);
      return true;
    }
  }
  d.menuentry = -1;
  if (!window.menus.empty() || window.menupresent) {
    for (size_t i = 0; i < window.menus.size(); ++i) {
      const FormMenu& m = window.menus[i];
      // The last test leaves out an entry whose right and bottom are both 0; otherwise a press at
      // (0, 0) would hit an entry with an all-zero rectangle.
      if (m.x1 <= x && x <= m.x2 && m.y1 <= y && y <= m.y2 && (m.x2 | m.y2) != 0) {
        // The grid is not changed yet: the release shows the entry, after a possible drop has
        // given it a new index.
        d.menuentry = int64_t(i);
        DeselectAll(window);
        return true;
      }
    }
    for (const FormMenuSlot& slot : window.menuslots) {
      if (slot.x1 <= x && x <= slot.x2 && slot.y1 <= y && y <= slot.y2) {
        // List changes are recorded in pairs, the state before with true and the state after with
        // false, so the change has to stay between the two calls.
        FormRecordListUndo(true, window, FormUndoList::Menu, 0);
        FormMenu entry;
        entry.level = slot.level;
        // The new entry goes right behind the one the slot names, at the latest at the end of the
        // list: slot.menu = 2 among three entries gives 3.
        size_t at = std::min(slot.menu + 1, window.menus.size());
        window.menus.insert(window.menus.begin() + std::ptrdiff_t(at), entry);
        window.menus[at].id = FormNewMenuItemId(window);
        // The number is what follows the id's last underscore, so an id ending in _7 gives
        // MenuItem7. Without an underscore, rfind returns npos, adding 1 wraps to 0, and the whole
        // id is appended.
        window.menus[at].item = "MenuItem" + window.menus[at].id.substr(window.menus[at].id.rfind('_') + 1);
        // The new entry counts as the pressed one, so the release shows it in the grid, and
        // dragging on moves it at once.
        d.menuentry = int64_t(at);
        FormRecordListUndo(false, window, FormUndoList::Menu, 1);
        FormSetModified(true);
        return true;
      }
    }
    if (window.menuaddx <= x && x <= window.menuaddx + 16 && window.menuaddy <= y && y <= window.menuaddy + 16) {
      FormRecordListUndo(true, window, FormUndoList::Menu, 0);
      FormMenu title;
      title.item = "MenuTitle";
      window.menus.push_back(title);
      FormCanvasDirty = true;
      FormRecordListUndo(false, window, FormUndoList::Menu, 1);
      FormSetModified(true);
      return true;
    }
  }
  d.toolbarpressed = false;
  if (!window.toolbar.empty() || window.toolbarpresent) {
    for (size_t i = 0; i < window.toolbar.size(); ++i) {
      const FormToolbar& t = window.toolbar[i];
      if (t.x1 <= x && x <= t.x2 && t.y <= y && y <= t.y + 16) {
        PropertyGridShowToolbarItem(int64_t(i));
        d.toolbarpressed = true;
        DeselectAll(window);
        return true;
      }
    }
    if (window.toolbaraddx <= x && x <= window.toolbaraddx + 16 && window.toolbaraddy <= y && y <= window.toolbaraddy + 16) {
      if (FormPopupHook) FormPopupHook(103);
      return true;
    }
  }
  return false;
}

// Looks for a handle under the pointer and, on the way, drops the selection of the gadgets it
// passes, unless Control is down or at least two are selected. A group thus survives a press and
// can be moved together, while a single selection is cleared before PressGadgets picks the next
// one.
bool PressHandles(FormWindow& window, const FormPoint& p, int modifiers, size_t selectedCount) {
  for (FormGadget& g : window.gadgets) {
    // A gadget held by a splitter offers no handles, since the splitter determines its size.
    if (g.selected && g.splitter == 0 && VisibleAreaHolds(window, g, p.fx, p.fy)) {
      int64_t x1, y1, x2, y2;
      FormAbsoluteRectangle(window, g, x1, y1, x2, y2);
      for (int code : HandleOrder) {
        int64_t hx, hy;
        HandlePosition(code, x1, y1, x2, y2, hx, hy);
        if (!Near(p.fx, p.fy, hx, hy, 4)) continue;
        // The code stays on the gadget for the whole drag: ResizeByHandle reads it for the edges,
        // UpdateCursor for the cursor, and the release sets it back to 0.
        g.handle = code;
        ShowGadget(window, g);
        FormCanvasDrag.resizegadget = g.id;
        return true;
      }
    }
    if (!(modifiers & FormControlModifier) && selectedCount < 2) g.selected = false;
  }
  return false;
}

// Starts a move of the whole selection, not just of g: the selected gadgets each remember their
// present place, and MoveSelection works from those places.
void Grab(FormWindow& window, FormGadget& g, const FormPoint& p) {
  g.selected = true;
  ShowGadget(window, g);
  FormDragState& d = FormCanvasDrag;
  d.movegadget = g.id;
  d.pressx = d.lastx = p.sx, d.pressy = d.lasty = p.sy;
  for (FormGadget& s : window.gadgets)
    if (s.selected) s.dragx = s.x1, s.dragy = s.y1;
}

// Each comparison looks at one axis only, so a point far outside but level with an edge would also
// pass. Callers therefore check first that the rectangle holds the point.
bool OnEdge(int64_t fx, int64_t fy, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  return Near(fx, 0, x1, 0, 4) || Near(fx, 0, x2, 0, 4) || Near(0, fy, 0, y1, 4) || Near(0, fy, 0, y2, 4);
}

// Panel tab under fx, or -1: each tab as wide as its title plus 24 (Mac) or 12.
int64_t PanelTabAt(const FormGadget& panel, int64_t ax1, int64_t ax2, int64_t fx) {
  std::vector<int64_t> widths;
  int64_t total = 0;
  pl::DrawingFont(formcanvas::GadgetFont);
  for (const FormGadgetItems& tab : panel.items) {
    widths.push_back(int64_t(pl::PlainTextWidth(tab.name)) + (FormSkin.skin == 4 ? 24 : 12));
    total += widths.back();
  }
  // With skin 4 the tabs are centred: titles taking 100 pixels in a panel 300 wide start 100 from
  // its left edge. Otherwise they start at the edge itself.
  int64_t x = FormSkin.skin == 4 ? ax1 + (ax2 - ax1 - total) / 2 : ax1;
  for (size_t i = 0; i < widths.size(); ++i) {
    // Both ends count, so on the border between two tabs the left one wins.
    if (x <= fx && fx <= x + widths[i]) return int64_t(i);
    x += widths[i];
  }
  return -1;
}

// A press on gadgets from the topmost down; true when one was hit or grabbed.
bool PressGadgets(FormWindow& window, const FormPoint& p) {
  FormDragState& d = FormCanvasDrag;
  bool hit = false;
  // Gadgets later in the list lie on top. Testing i before the decrement takes in index 0 and ends
  // the loop there, also for an empty list, where a plain countdown of an unsigned index would
  // wrap.
  for (size_t i = window.gadgets.size(); i-- > 0;) {
    FormGadget& g = window.gadgets[i];
    int64_t x1, y1, x2, y2;
    FormAbsoluteRectangle(window, g, x1, y1, x2, y2);
    if (OutOfReach(window, g) || !Holds(x1, y1, x2, y2, p.fx, p.fy) || !VisibleAreaHolds(window, g, p.fx, p.fy)) continue;
    if (g.type == FormKindSplitter) {
      int64_t w = FormSkin.splitterwidth;
      bool vertical = g.flags & FormConstantValue("#TQ_Splitter_Vertical");
      // state is the bar's distance from the left edge, or from the top one when the splitter is
      // not vertical. With state = 50 and a width of 8 the bar is hit from 50 to 58 past that
      // edge.
      bool onBar = vertical ? Near(p.fx, 0, x1 + g.state + w / 2, 0, w / 2) : Near(0, p.fy, 0, y1 + g.state + w / 2, w / 2);
      if (OnEdge(p.fx, p.fy, x1, y1, x2, y2) || onBar) {
        Grab(window, g, p);
        hit = true;
      }
      // The search goes on below the splitter even when it was grabbed: its sides stand before it
      // in the list, and a press on one must still be able to select it. hit remembers the grab
      // meanwhile.
      continue;
    }
    if (!IsContainer(g.type)) {
      if (g.splitter != 0) {
        // A side cannot be moved on its own, so it is selected without Grab. Both sides are
        // deselected first, so that only the pressed one ends up selected.
        if (const FormGadget* s = FormFindGadget(window, g.splitter))
          for (FormGadget& c : window.gadgets)
            if (c.id == s->gadget1 || c.id == s->gadget2) c.selected = false;
        g.selected = true;
        ShowGadget(window, g);
        FormCanvasDirty = true;
        return true;
      }
      Grab(window, g, p);
      return true;
    }
    bool inTabs = g.type == FormKindPanel && y1 <= p.fy && p.fy <= y1 + FormSkin.paneltabheight;
    if (inTabs) {
      int64_t tab = PanelTabAt(g, x1, x2, p.fx);
      // A press in the strip beside the titles gives -1 and leaves the shown tab as it is.
      if (tab >= 0) g.currentitem = tab;
    }
    // The tab strip works like an edge: the press that switches the tab also grabs the panel for
    // moving.
    if (OnEdge(p.fx, p.fy, x1, y1, x2, y2) || inTabs) {
      if (g.splitter != 0) {
        g.selected = true;
        ShowGadget(window, g);
        FormCanvasDirty = true;
        return true;
      }
      Grab(window, g, p);
      return true;
    }
    // The bottom margin is tested before the right one, so the corner they share scrolls
    // horizontally.
    if (g.type == FormKindScrollArea && p.fy >= y2 - FormSkin.scrollareamargin) {
      d.hscrollgadget = g.id, d.scrollstart = p.fx;
    } else if (g.type == FormKindScrollArea && p.fx >= x2 - FormSkin.scrollareamargin) {
      d.vscrollgadget = g.id, d.scrollstart = p.fy;
    } else if (g.type != FormKindFrame) {
      // The topmost container under a press on its inside becomes the parent of what is drawn
      // next. A frame is passed over, so a gadget drawn in one belongs to whatever lies below the
      // frame.
      d.parent = g.id;
      return hit;
    }
  }
  return hit;
}

}  // namespace

// Cuts off towards zero instead of rounding: with a grid of 10, 27 gives 20 and -7 gives 0. A grid
// size below 1 counts as 1, which also avoids dividing by zero.
int64_t FormSnapToGrid(int64_t value) {
  double step = double(std::max<int64_t>(FormCanvasSettings.gridsize, 1));
  return int64_t(std::trunc(double(value) / step) * step);
}

void FormAbsoluteRectangle(const FormWindow& window, const FormGadget& gadget, int64_t& x1, int64_t& y1, int64_t& x2,
                           int64_t& y2) {
  int64_t ox, oy;
  HolderOffset(window, gadget, ox, oy);
  x1 = ox + gadget.x1, y1 = oy + gadget.y1, x2 = ox + gadget.x2, y2 = oy + gadget.y2;
}

void FormCanvasPress(int64_t x, int64_t y, int modifiers) {
  FormWindow* window = FormActiveWindow;
  if (!window) return;
  if (PressBars(*window, x, y)) return;
  FormPoint p = ToForm(*window, x, y);
  // Counted before PressHandles, which clears selections as it runs and needs the number from
  // before.
  size_t selected = size_t(std::count_if(window->gadgets.begin(), window->gadgets.end(), [](const FormGadget& g) { return g.selected; }));
  FormDragState& d = FormCanvasDrag;
  // Cleared before PressGadgets, which sets it only for a press inside a container; 0 means the
  // window itself.
  d.parent = 0;
  bool grabbed = PressHandles(*window, p, modifiers, selected);
  // Skipped once a handle is held, as otherwise the gadget under that handle would be grabbed for
  // a move as well.
  bool hit = !grabbed && PressGadgets(*window, p);
  int64_t corner = FormSkin.skin == 1 ? 10 : 2;
  // ToForm took the toolbar and menu off, but the window's height includes them except with skin
  // 4, so they are added back for the comparison.
  int64_t cornerY = p.fy + (FormSkin.skin != 4 ? FormToolbarHeight + FormMenuHeight : 0);
  if (!grabbed && !hit && d.movegadget == 0 && Near(p.fx, cornerY, window->width + corner, window->height + corner, 4)) {
    // The state before the resize; FormCanvasRelease records the one after it.
    FormRecordWindowUndo(true, *window);
    d.windowresize = true;
  }
  if (!grabbed && !hit && !d.movegadget && !d.hscrollgadget && !d.vscrollgadget && !d.windowresize) {
    size_t count = 0;
    FormGadget* only = nullptr;
    for (FormGadget& g : window->gadgets)
      if (g.selected) ++count, only = &g;
    // A single selected container stays selected, while any other selection is dropped by a press
    // on free canvas.
    for (FormGadget& g : window->gadgets)
      if (!(count == 1 && &g == only && IsContainer(g.type))) g.selected = false;
    // A tool below 0 (the chooser's rectangle selection) draws no gadget.
    if (FormCurrentTool >= 0) {
      if (FormCurrentTool == 0) FormCurrentTool = FormKindButton;
      d.creating = true;
      // The rectangle starts empty at the snapped point. If it is still without width or height at
      // the release, no gadget is created, so a plain click makes none.
      d.anchorx = d.rectx1 = d.rectx2 = p.sx;
      d.anchory = d.recty1 = d.recty2 = p.sy;
    }
    // Only a negative tool gets here without creating. If something was still selected, the press
    // merely clears it; a selection rectangle starts when nothing was.
    if (!d.creating && count == 0) {
      FormCanvasCursor = 1;
      d.lasso = d.lassofresh = true;
      // Not decided yet: RectangleSelect sets the parent on the first move.
      d.lassoparent = -1;
    }
  }
  FormCanvasDirty = true;
}

namespace {

void MoveSelection(FormWindow& window, const FormPoint& p, int64_t bottom) {
  FormDragState& d = FormCanvasDrag;
  // The whole way since the press, not since the last move. Added to the remembered starting
  // places, it keeps a gadget stopped at a border from drifting: it returns to its old place when
  // the pointer does.
  int64_t dx = p.sx - d.pressx, dy = p.sy - d.pressy;
  bool first = true;
  for (FormGadget& g : window.gadgets) {
    if (!g.selected) continue;
    int64_t w = g.x2 - g.x1, h = g.y2 - g.y1;
    int64_t x1 = g.dragx + dx, y1 = g.dragy + dy;
    int64_t bw = window.width, bh = bottom;
    if (const FormGadget* parent = g.parent ? FormFindGadget(window, g.parent) : nullptr) {
      // A scroll area keeps the width and height of its inside in min and max, and the gadget may
      // move over all of that, not just over the visible part.
      int64_t pw = parent->type == FormKindScrollArea ? parent->min : parent->x2 - parent->x1;
      int64_t ph = parent->type == FormKindScrollArea ? parent->max : parent->y2 - parent->y1;
      if (parent->type == FormKindPanel) ph += FormSkin.paneltabheight;
      // A holder size of 0 leaves the window's own bounds in force.
      if (pw != 0) bw = pw;
      if (ph != 0) bh = ph;
    }
    if (y1 < 0) y1 = 0;
    if (x1 < 0) x1 = 0;
    // The size is kept and the place gives way: 80 wide in bounds of 200, a wanted x1 of 150
    // becomes 120.
    if (y1 + h > bh) y1 = bh - h;
    if (x1 + w > bw) x1 = bw - w;
    // Nothing is recorded for a gadget that stays put, so a click or a move within one grid step
    // leaves no undo step.
    if (x1 == g.x1 && y1 == g.y1) continue;
    if (!d.undodone) {
      // Called before the coordinates change. The first gadget opens the undo step and the others
      // moved in this pass join it, which is why undodone is set only after the loop.
      FormRecordGadgetUndo(first, window, g, FormUndoAction::Change, 0);
      first = false;
      d.moveundo = true;
    }
    g.x1 = x1, g.x2 = x1 + w, g.y1 = y1, g.y2 = y1 + h;
    FormCanvasDirty = true;
  }
  if (d.moveundo) d.undodone = true;
  if (const FormGadget* moved = FormFindGadget(window, d.movegadget); moved && FormCanvasDirty)
    PropertyGridShowPlacement(*moved);
  d.lastx = p.sx, d.lasty = p.sy;
  // The sides of a splitter have the splitter's own parent as holder, so their coordinates do not
  // follow when it moves and have to be laid out again.
  FormLayoutSplitters(window);
  if (FormCanvasDirty) FormSetModified(true);
}

// Moves the edges a handle names to (x, y), keeping at least one pixel (else a grid step).
void MoveEdges(FormGadget& g, int code, int64_t x, int64_t y, bool absolute, int64_t ddx1, int64_t ddy1, int64_t ddx2,
               int64_t ddy2) {
  // A corner handle names two edges, a middle handle one; the other edges stay where they are.
  bool left = code == 87 || code == 90 || code == 93, right = code == 89 || code == 92 || code == 94;
  bool top = code == 87 || code == 88 || code == 89, bottom = code == 90 || code == 91 || code == 92;
  int64_t step = std::max<int64_t>(FormCanvasSettings.gridsize, 1);
  // The dragged gadget's edge goes to the pointer (absolute); the other selected gadgets move
  // theirs by the distance given.
  if (left) g.x1 = absolute ? x : g.x1 + ddx1;
  if (right) g.x2 = absolute ? x : g.x2 + ddx2;
  if (top) g.y1 = absolute ? y : g.y1 + ddy1;
  if (bottom) g.y2 = absolute ? y : g.y2 + ddy2;
  // The dragged edge gives way when it reaches or passes the opposite one: with x2 = 100 and a
  // step of 10, a left edge pulled to 120 ends at 90.
  if (g.x2 - g.x1 < 1) left ? g.x1 = g.x2 - step : g.x2 = g.x1 + step;
  if (g.y2 - g.y1 < 1) top ? g.y1 = g.y2 - step : g.y2 = g.y1 + step;
}

void ResizeByHandle(FormWindow& window, const FormPoint& p) {
  FormDragState& d = FormCanvasDrag;
  FormGadget* r = FormFindGadget(window, d.resizegadget);
  if (!r) return;
  int64_t ox, oy;
  // The pointer is in form coordinates and the gadget's edges are relative to its holder, so the
  // offset is taken off before MoveEdges.
  HolderOffset(window, *r, ox, oy);
  if (!d.undodone) {
    // The state before, recorded on the first move of the drag. resizeundo tells the release to
    // record the state after.
    FormRecordGadgetUndo(true, window, *r, FormUndoAction::Change, 0);
    d.resizeundo = d.undodone = true;
  }
  // Kept to learn how far the edges really went after snapping and the minimum size; the other
  // selected gadgets are changed by exactly these distances. A right edge going from 100 to 120
  // widens them by 20.
  FormGadget before = *r;
  MoveEdges(*r, r->handle, p.sx - ox, p.sy - oy, true, 0, 0, 0, 0);
  bool changed = r->x1 != before.x1 || r->x2 != before.x2 || r->y1 != before.y1 || r->y2 != before.y2;
  FormLayoutSplitters(window);
  for (FormGadget& g : window.gadgets)
    if (g.selected && g.id != r->id)
      MoveEdges(g, r->handle, 0, 0, false, r->x1 - before.x1, r->y1 - before.y1, r->x2 - before.x2, r->y2 - before.y2),
          FormCanvasDirty = true;
  if (changed) {
    FormCanvasDirty = true;
    PropertyGridShowPlacement(*r);
  }
  FormSetModified(true);
}

// Needs the raw y besides the converted point: with skins 1 and 2 the height is measured from
// below the title and includes the toolbar and menu, which ToForm has taken off.
void ResizeWindow(FormWindow& window, int64_t y, const FormPoint& p) {
  int64_t w = p.sx, h = p.sy;
  if (FormSkin.skin == 1) w = FormSnapToGrid(p.sx - 8), h = FormSnapToGrid(y + window.scrolly - FormTitleHeight - 18);
  else if (FormSkin.skin == 2) h = FormSnapToGrid(y + window.scrolly - FormTitleHeight - 10);
  // The window never gets narrower than 80 or lower than 5, however far the corner is pulled in.
  w = std::max<int64_t>(w, 80), h = std::max<int64_t>(h, 5);
  if (w == window.width && h == window.height) return;
  window.width = w, window.height = h;
  FormUpdateScrollBars(true);
}

// Dragging a scroll area's bar scrolls its inside: the pointer's way along the
// bar, scaled from the bar's length to the inner size, carrying the fraction of
// a pixel to the next move. The offset stays between 0 and the inner size plus
// the margin less the visible size (0 when the inside is the smaller).
void DragScrollAreaBar(FormWindow& window, const FormPoint& p) {
  FormDragState& d = FormCanvasDrag;
  bool horizontal = d.hscrollgadget != 0;
  FormGadget* area = FormFindGadget(window, horizontal ? d.hscrollgadget : d.vscrollgadget);
  if (!area) return;
  int64_t size = horizontal ? area->x2 - area->x1 : area->y2 - area->y1;
  int64_t inner = horizontal ? area->min : area->max;
  int64_t at = horizontal ? p.fx : p.fy;
  // A reference, so the changes below scroll the area itself.
  int64_t& offset = horizontal ? area->scrollx : area->scrolly;
  int64_t track = size - FormSkin.scrollareabar;
  if (track <= 0) return;   // no room for a bar to move in
  int64_t thumb = size / 3 + (FormSkin.skin == 4 ? 0 : 34);
  // Example with skin 1, size 200, inner 400 and a bar of 20: track = 180, thumb = 66 + 34 = 100,
  // so a pixel of the pointer scrolls 300 / 180. Ten pixels give 16.67: the offset grows by 16,
  // and 0.67 waits for the next move.
  d.scrollcarry += float(at - d.scrollstart) / float(track) * float(inner - size + thumb);
  float whole = std::trunc(d.scrollcarry);
  offset += int64_t(whole);
  int64_t most = std::max<int64_t>(inner + FormSkin.scrollareamargin - size, 0);
  // The next move measures from here, since the way so far is already in the offset and the carry.
  d.scrollstart = at;
  // At either end the whole pixels are left in the carry, so the pointer has to come back over the
  // distance it overshot before the inside scrolls again.
  if (offset < 0) {
    offset = 0;
  } else if (offset <= most) {
    d.scrollcarry -= whole;
    FormCanvasDirty = true;
  } else {
    offset = most;
  }
}

void UpdateCursor(const FormWindow& window, const FormPoint& p) {
  for (const FormGadget& g : window.gadgets) {
    if (!VisibleAreaHolds(window, g, p.fx, p.fy)) continue;
    int64_t x1, y1, x2, y2;
    FormAbsoluteRectangle(window, g, x1, y1, x2, y2);
    bool reach = !OutOfReach(window, g);
    if (g.selected && reach && g.splitter == 0)
      for (int code : HandleOrder) {
        int64_t hx, hy;
        HandlePosition(code, x1, y1, x2, y2, hx, hy);
        // The second test keeps the resize cursor during a drag, even when the pointer has got
        // away from the handle because the edge snapped or stopped.
        if (Near(p.fx, p.fy, hx, hy, 4) || g.handle == code) {
          FormCanvasCursor = HandleCursor(code);
          return;
        }
      }
    if (reach && Holds(x1, y1, x2, y2, p.fx, p.fy)) {
      if (!IsContainer(g.type)) {
        FormCanvasCursor = 3;
        return;
      }
      if (OnEdge(p.fx, p.fy, x1, y1, x2, y2) || (g.type == FormKindPanel && p.fy <= y1 + FormSkin.paneltabheight))
        FormCanvasCursor = 3;
    }
  }
  // The same corner as in FormCanvasPress. There the toolbar and menu are added to the pointer;
  // here they are taken off the corner.
  int64_t d = FormSkin.skin == 1 ? 10 : 2, e = d - (FormSkin.skin == 4 ? 0 : FormToolbarHeight + FormMenuHeight);
  FormCanvasCursor = Near(p.fx, p.fy, window.width + d, window.height + e, 4) ? 9 : 0;
}

void RectangleSelect(FormWindow& window, const FormPoint& p) {
  FormDragState& d = FormCanvasDrag;
  // The press stores no point, so the first move starts the rectangle at the pointer.
  if (d.lassofresh) d.lassofresh = false, d.lassominx = d.lassomaxx = p.fx, d.lassominy = d.lassomaxy = p.fy;
  // The rectangle only grows: pulling the pointer back neither shrinks it nor deselects anything.
  d.lassominx = std::min(d.lassominx, p.fx), d.lassomaxx = std::max(d.lassomaxx, p.fx);
  d.lassominy = std::min(d.lassominy, p.fy), d.lassomaxy = std::max(d.lassomaxy, p.fy);
  for (size_t i = window.gadgets.size(); i-- > 0;) {
    FormGadget& g = window.gadgets[i];
    if (OutOfReach(window, g) || !VisibleAreaHolds(window, g, p.fx, p.fy)) continue;
    int64_t x1, y1, x2, y2;
    FormAbsoluteRectangle(window, g, x1, y1, x2, y2);
    // A gadget is caught when the rectangle encloses it completely, or simply when the pointer is
    // on it.
    bool spanned = d.lassominx < x1 && d.lassomaxx >= x2 && d.lassominy < y1 && d.lassomaxy >= y2;
    if (!Holds(x1, y1, x2, y2, p.fx, p.fy) && !spanned) continue;
    // The first gadget caught decides the level for the whole drag: the inside of a container, the
    // side of a splitter on the pointer's side of the bar, or the window.
    if (d.lassoparent == -1) {
      if (g.type == FormKindContainer || g.type == FormKindPanel || g.type == FormKindScrollArea) d.lassoparent = g.id;
      else if (g.type == FormKindSplitter) {
        bool beyond = (g.flags & FormConstantValue("#TQ_Splitter_Vertical")) ? p.fx >= x1 + g.state : p.fy >= y1 + g.state;
        d.lassoparent = beyond ? g.gadget2 : g.gadget1;
      } else {
        d.lassoparent = 0;
      }
    }
    // Only direct children of the chosen parent join, so one rectangle does not mix gadgets of
    // different levels.
    if (g.parent == d.lassoparent && !g.selected) {
      g.selected = true, g.dragx = g.x1, g.dragy = g.y1;
      FormCanvasDirty = true;
    }
  }
  // Nothing was caught on the first move, so the rectangle started on the bare window, and
  // containers crossed later are selected instead of entered.
  if (d.lassoparent == -1) d.lassoparent = 0;
}

}  // namespace

void FormCanvasMove(int64_t x, int64_t y) {
  FormWindow* window = FormActiveWindow;
  if (!window) return;
  FormPoint p = ToForm(*window, x, y);
  FormDragState& d = FormCanvasDrag;
  // A selection rectangle excludes the other actions and keeps the cursor the press has set.
  if (d.lasso) return RectangleSelect(*window, p);
  // A drop position of 0 means that the pointer has not moved since the press; the release tests
  // for it to tell a click from a drag.
  if (d.toolbarpressed) d.toolbardropx = x, FormToolbarDropX = x, FormCanvasDirty = true;
  if (d.statuspressed) d.statusdropx = x, FormStatusDropX = x, FormCanvasDirty = true;
  if (d.menuentry >= 0) d.menudropx = x, d.menudropy = y, FormMenuDropX = x, FormMenuDropY = y, FormCanvasDirty = true;
  FormPoint corner = p;   // the window's corner follows the pointer beyond the gadget area
  int64_t bottom = AreaBottom(*window);
  // Only the snapped pair is held inside the gadget area; fx and fy stay exact for hit tests and
  // scrolling.
  p.sx = std::clamp<int64_t>(p.sx, 0, window->width);
  p.sy = std::clamp<int64_t>(p.sy, 0, bottom);
  if (d.creating) {
    // Sorted, so that drawing in any direction gives x1 <= x2: an anchor at 100 and the pointer at
    // 40 give 40 to 100. The press does not limit the anchor, so the result is clamped here.
    d.rectx1 = std::clamp(std::min(d.anchorx, p.sx), int64_t(0), window->width);
    d.rectx2 = std::clamp(std::max(d.anchorx, p.sx), int64_t(0), window->width);
    d.recty1 = std::clamp(std::min(d.anchory, p.sy), int64_t(0), window->height);
    d.recty2 = std::clamp(std::max(d.anchory, p.sy), int64_t(0), window->height);
    FormGadgetPreview = {true, d.rectx1, d.recty1, d.rectx2, d.recty2, FormCurrentTool};
    FormCanvasDirty = true;
  }
  if (d.movegadget) MoveSelection(*window, p, bottom);
  if (d.hscrollgadget || d.vscrollgadget) DragScrollAreaBar(*window, p);
  if (d.resizegadget) ResizeByHandle(*window, p);
  if (d.windowresize) ResizeWindow(*window, y, corner);
  UpdateCursor(*window, p);
}

namespace {

// Kinds 77 and 78 share a counter and hence a prefix, so their names cannot clash. For a kind that
// is not in the table named is false, and the counter returned must not be used.
FormNameCounter CounterOf(int64_t kind, bool& named) {
  static const std::pair<int64_t, FormNameCounter> table[] = {
    {50, FormNameCounter::Button}, {51, FormNameCounter::ButtonImage}, {52, FormNameCounter::String},
    {53, FormNameCounter::Checkbox}, {54, FormNameCounter::Text}, {55, FormNameCounter::OpenGL},
    {56, FormNameCounter::Option}, {57, FormNameCounter::Tree}, {58, FormNameCounter::ListView},
    {59, FormNameCounter::ListIcon}, {60, FormNameCounter::Combo}, {61, FormNameCounter::Spin},
    {62, FormNameCounter::TrackBar}, {63, FormNameCounter::ProgressBar}, {64, FormNameCounter::Image},
    {65, FormNameCounter::IP}, {66, FormNameCounter::Scrollbar}, {67, FormNameCounter::Hyperlink},
    {68, FormNameCounter::Editor}, {69, FormNameCounter::ExplorerTree}, {70, FormNameCounter::ExplorerList},
    {71, FormNameCounter::ExplorerCombo}, {72, FormNameCounter::Date}, {73, FormNameCounter::Calendar},
    {74, FormNameCounter::Scintilla}, {75, FormNameCounter::Frame}, {76, FormNameCounter::ScrollArea},
    {77, FormNameCounter::WebView}, {78, FormNameCounter::WebView}, {79, FormNameCounter::Container},
    {80, FormNameCounter::Panel}, {81, FormNameCounter::Canvas}, {83, FormNameCounter::Splitter},
  };
  for (auto [k, counter] : table)
    if (k == kind) return named = true, counter;
  named = false;
  return FormNameCounter::Button;
}

std::string NewGadgetName(FormWindow& window, int64_t kind) {
  bool named;
  FormNameCounter counter = CounterOf(kind, named);
  if (!named) return "";
  int64_t& number = window.namecounters[size_t(counter)];
  // The number is used first and raised afterwards: a counter at 3 gives a name ending in _3 and
  // stands at 4 for the next gadget.
  return std::string(FormNameCounterPrefix(counter)) + "_" + std::to_string(number++);
}

// The chosen sides of a new splitter drawn in the container `parent`: two
// different gadgets of one gadget list, neither held by a splitter yet, and
// the splitter not drawn inside either of them (it would hold its own holder).
bool SplitterSidesValid(const FormWindow& window, int64_t parent) {
  const FormGadget* first = FormFindGadget(window, FormSplitterGadget1);
  const FormGadget* second = FormFindGadget(window, FormSplitterGadget2);
  if (FormCheckSplitterGadgets(first, second) != FormSplitterChoice::Valid) return false;
  // From here on both pointers are dereferenced, which relies on Valid being returned only when
  // both gadgets exist.
  if (first->splitter != 0 || second->splitter != 0) return false;
  const FormGadget* holder = parent ? FormFindGadget(window, parent) : nullptr;
  for (const FormGadget* side : {first, second})
    if (holder && (holder->id == side->id || FormIsInside(window, *holder, side->id))) return false;
  return true;
}

// A splitter side with the gadgets inside it, in list order.
std::vector<int64_t> SideWithContents(const FormWindow& window, int64_t side) {
  // The side comes before its contents, so holders still precede what they hold after the block
  // has been moved.
  std::vector<int64_t> ids{side};
  for (const FormGadget& g : window.gadgets)
    if (g.id != side && FormIsInside(window, g, side)) ids.push_back(g.id);
  return ids;
}

// The new splitter takes its two sides into its own gadget list, right before
// it in `gadgets` (the first side, then the second, each with its contents).
void BindSplitterSides(FormWindow& window, int64_t splitterId, const std::vector<int64_t>& moving) {
  FormGadget& splitter = *FormFindGadget(window, splitterId);
  splitter.gadget1 = FormSplitterGadget1, splitter.gadget2 = FormSplitterGadget2;
  // The bar starts in the middle of the height: a splitter 100 high gets 50.
  splitter.state = (splitter.y2 - splitter.y1) / 2;
  // Copied now, because splitter is a reference into the list and no longer names this gadget once
  // the erasing below shifts the elements.
  int64_t parent = splitter.parent, parentitem = splitter.parentitem;
  for (FormGadget& g : window.gadgets)
    if (g.id == FormSplitterGadget1 || g.id == FormSplitterGadget2)
      g.splitter = splitterId, g.parent = parent, g.parentitem = parentitem;
  std::vector<FormGadget> block;
  // The ids must name present gadgets, each of them once, since the position found is used without
  // a test. CreateGadget collects them from this same list.
  for (int64_t id : moving) {
    auto at = std::find_if(window.gadgets.begin(), window.gadgets.end(), [&](const FormGadget& g) { return g.id == id; });
    block.push_back(std::move(*at));
    window.gadgets.erase(at);
  }
  // Looked up only after the erasing, which invalidates earlier positions.
  auto before = std::find_if(window.gadgets.begin(), window.gadgets.end(), [&](const FormGadget& g) { return g.id == splitterId; });
  window.gadgets.insert(before, std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
}

void CreateGadget(FormWindow& window) {
  FormDragState& d = FormCanvasDrag;
  // The bars are switched on without an undo step (no step keeps these flags),
  // but the form is marked modified so that closing it asks to save.
  bool* bar = FormCurrentTool == FormKindToolBar ? &window.toolbarpresent
              : FormCurrentTool == FormKindStatusBar ? &window.statusbarpresent
              : FormCurrentTool == FormKindMenu ? &window.menupresent : nullptr;
  // A bar tool needs no place: any rectangle drawn with it switches the bar on, and one already
  // present stays unchanged.
  if (bar) {
    if (!*bar) *bar = true, FormSetModified(true);
    return;
  }
  if (FormCurrentTool <= 0) FormCurrentTool = FormKindButton;
  int64_t kind = FormCurrentTool;
  bool splitter = kind == FormKindSplitter;
  std::vector<int64_t> sides;
  if (splitter) {
    bool valid = SplitterSidesValid(window, d.parent);
    FormCurrentTool = FormKindButton;
    // Refused before anything is recorded, named or inserted, so the form and its undo list are
    // untouched.
    if (!valid) return;
    sides = SideWithContents(window, FormSplitterGadget1);
    std::vector<int64_t> second = SideWithContents(window, FormSplitterGadget2);
    sides.insert(sides.end(), second.begin(), second.end());
    // The sides' places and lists before, so that one undo takes the splitter back whole.
    for (size_t i = 0; i < sides.size(); ++i)
      FormRecordGadgetUndo(i == 0, window, *FormFindGadget(window, sides[i]), FormUndoAction::Change, 0);
  }
  FormGadget g;
  g.variable = NewGadgetName(window, kind);
  DeselectAll(window);
  // Without a parent the gadget goes to the end of the list, on top of the others.
  size_t at = window.gadgets.size();
  g.x1 = d.rectx1, g.y1 = d.recty1, g.x2 = d.rectx2, g.y2 = d.recty2;
  if (const FormGadget* parent = d.parent ? FormFindGadget(window, d.parent) : nullptr) {
    // The rectangle was drawn in form coordinates and has to become relative to the parent's
    // inside, the reverse of FormAbsoluteRectangle. With the parent at 100 scrolled by 20, a drawn
    // x1 of 150 becomes 70.
    int64_t ox = parent->x1 - parent->scrollx, oy = parent->y1 - parent->scrolly;
    if (parent->type == FormKindPanel) oy += FormSkin.paneltabheight;
    int64_t hx, hy;
    HolderOffset(window, *parent, hx, hy);
    ox += hx, oy += hy;
    int64_t tab = parent->type == FormKindPanel ? parent->currentitem : -1;
    size_t index = size_t(parent - window.gadgets.data());
    // Walks over the parent's children that directly follow it, up to the shown tab, so the
    // children stay ordered by tab. For tabs 0, 0, 1, 2 with tab 1 shown, the new one goes in
    // after the third.
    while (index + 1 < window.gadgets.size() && window.gadgets[index + 1].parent == parent->id &&
           window.gadgets[index + 1].parentitem <= tab)
      ++index;
    at = index + 1;
    g.x1 -= ox, g.x2 -= ox, g.y1 -= oy, g.y2 -= oy;
    g.parent = parent->id, g.parentitem = tab;
  }
  g.selected = true, g.type = kind, g.id = FormNextGadgetId++;
  if (g.type == FormKindListIcon) g.columns = {{"Column 1", 100}};
  // The inside starts 200 larger than drawn in both directions, so there is something to scroll.
  if (g.type == FormKindScrollArea) g.min = d.rectx2 - d.rectx1 + 200, g.max = d.recty2 - d.recty1 + 200;
  if (g.type == FormKindScintilla) g.caption = "Callback_" + g.variable + "()";
  if (g.type == FormKindPanel) g.items = {{"Tab 1", 0, 0}};
  g.tqany = FormPreferences.variable;
  g.captionvariable = g.tooltipvariable = FormPreferences.variableCaption;
  g.lockleft = g.locktop = true;
  // Inserting may move the whole list to new memory, so parent is not used beyond this point and
  // the new gadget is looked up again by its id.
  window.gadgets.insert(window.gadgets.begin() + std::ptrdiff_t(at), g);
  FormSetModified(true);
  // Comes after the insertion, because it finds the splitter by id, and before the layout, which
  // needs to know the two sides.
  if (splitter) BindSplitterSides(window, g.id, sides);
  FormLayoutSplitters(window);
  if (splitter) {
    // The second half of the sides' record, taken after the layout has given them their new
    // places.
    for (int64_t id : sides) FormRecordGadgetUndo(false, window, *FormFindGadget(window, id), FormUndoAction::Change, 0);
    FormSplitterGadget1 = FormSplitterGadget2 = 0;
  }
  FormGadget& placed = *FormFindGadget(window, g.id);
  FormRecordGadgetUndo(true, window, placed, FormUndoAction::Create, 0);
  // The sides' changes and the creation were recorded as separate steps; joined, they are undone
  // together.
  if (splitter) FormJoinLastUndoSteps();
  RefreshFormObjectList(&window);
  ShowGadget(window, placed);
}

// A toolbar button or status field dragged to a new place: moved just before
// the target, or after the last one, as one undo step.
template <typename Item>
void DropInList(FormWindow& window, std::vector<Item>& list, int64_t& shown, int64_t target, bool after, FormUndoList which) {
  // Nothing is recorded for a drop beside the list, a drop on the element itself, or an index that
  // no longer fits the list.
  if (target < 0 || target == shown || shown < 0 || size_t(shown) >= list.size()) return;
  FormRecordListUndo(true, window, which, 0);
  Item moved = list[size_t(shown)];
  list.erase(list.begin() + std::ptrdiff_t(shown));
  // Taking the element out moves those behind it up by one. Moving A before C in A, B, C, D: the
  // target goes from 2 to 1, giving B, A, C, D.
  if (target > shown) --target;
  size_t at = size_t(target) + (after ? 1 : 0);
  list.insert(list.begin() + std::ptrdiff_t(std::min(at, list.size())), moved);
  // Keeps the property grid's index on the moved element.
  shown = int64_t(std::min(at, list.size() - 1));
  FormRecordListUndo(false, window, which, 1);
  FormSetModified(true);
}

void DropStatusField(FormWindow& window, int64_t x) {
  int64_t target = -1;
  bool after = false;
  for (size_t i = 0; i < window.statusbar.size() && target < 0; ++i) {
    const FormStatusbar& f = window.statusbar[i];
    // The zone of a field is shifted 5 pixels to the left. A last field from 100 to 200 is dropped
    // before for x from 96 to 194, and after for anything further right.
    if (f.x1 - 5 < x && x < f.x2 - 5) target = int64_t(i);
    else if (i + 1 == window.statusbar.size() && x > f.x1) target = int64_t(i), after = true;
  }
  DropInList(window, window.statusbar, PropertyStatusField, target, after, FormUndoList::StatusBar);
}

void DropToolbarItem(FormWindow& window, int64_t x) {
  // c runs along the left edges of the items as drawn, 22 for a button and 10 for a separator. A
  // drop counts only within 5 pixels of such an edge, or anywhere to the right of the last one.
  int64_t c = (FormSkin.skin == 4 ? 17 : 23) - window.scrollx, target = -1;
  bool after = false;
  for (size_t i = 0; i < window.toolbar.size() && target < 0; ++i) {
    if (c - 5 < x && x < c + 5) target = int64_t(i);
    else if (i + 1 == window.toolbar.size() && x > c + 5) target = int64_t(i), after = true;
    c += window.toolbar[i].separator ? 10 : 22;
  }
  DropInList(window, window.toolbar, PropertyToolbarItem, target, after, FormUndoList::Toolbar);
}

// The last entry of a menu entry's subtree (the entry itself when it has none).
size_t MenuSubtreeEnd(const std::vector<FormMenu>& menus, size_t entry) {
  // Entries form a tree by level alone, so a subtree is the run of deeper levels behind an entry:
  // with levels 0, 1, 2, 1, 0 the entry at 1 ends at 2 and the one at 0 ends at 3.
  size_t end = entry;
  while (end + 1 < menus.size() && menus[end + 1].level > menus[entry].level) ++end;
  return end;
}

// A menu entry dragged to (x, y) on the drawn menu: before the first title, above
// the first entry of a drop-down, after an entry (with its subtree), or as the
// first entry of a new submenu of the shown one. It moves with its submenu, as
// one undo step; a drop on itself or inside its own submenu changes nothing.
void DropMenuEntry(FormWindow& window, size_t dragged, int64_t x, int64_t y) {
  std::vector<FormMenu>& menus = window.menus;
  if (dragged >= menus.size()) return;
  int64_t target = -1, bar = menus[0].y2;
  bool after = false;
  int level = 0, previous = 0;
  for (size_t i = 0; i < menus.size() && target < 0; ++i) {
    const FormMenu& e = menus[i];
    if (i == 0 && x <= e.x1 && e.y1 <= y && y < e.y2) target = int64_t(i), level = e.level;
    else if (previous < e.level && e.y1 - 1 <= y && y < e.y1 + 1 && e.x1 < x && x <= e.x2) target = int64_t(i), level = e.level;
    else if (e.x1 < x && x <= e.x2 && e.y1 + 1 < y && y <= e.y2) target = int64_t(i), after = true, level = e.level;
    else if (PropertyMenuItem == int64_t(i) && i + 1 < menus.size() && menus[i + 1].level <= e.level && x > e.x2 && y > bar)
      target = int64_t(i), after = true, level = e.level + 1;
    previous = e.level;
  }
  size_t end = MenuSubtreeEnd(menus, dragged);
  if (target < 0 || (size_t(target) >= dragged && size_t(target) <= end)) return;
  FormRecordListUndo(true, window, FormUndoList::Menu, 0);
  std::vector<FormMenu> block(menus.begin() + std::ptrdiff_t(dragged), menus.begin() + std::ptrdiff_t(end + 1));
  menus.erase(menus.begin() + std::ptrdiff_t(dragged), menus.begin() + std::ptrdiff_t(end + 1));
  // The whole block is shifted by the same amount, so its inner structure stays: levels 1 and 2
  // dropped at level 0 become 0 and 1.
  int shift = level - block[0].level;
  for (FormMenu& entry : block) entry.level = std::max(entry.level + shift, 0);
  // A target behind the block has moved up by the block's length: with entries 1 and 2 taken out,
  // target 5 is now at 3.
  size_t at = size_t(target) > dragged ? size_t(target) - block.size() : size_t(target);
  // Goes past the target's own subtree, as otherwise the block would come between the target and
  // its submenu.
  if (after) at = MenuSubtreeEnd(menus, at) + 1;
  menus.insert(menus.begin() + std::ptrdiff_t(at), block.begin(), block.end());
  FormRecordListUndo(false, window, FormUndoList::Menu, 1);
  // The release shows this index in the grid after the drop, so it has to follow the entry.
  FormCanvasDrag.menuentry = int64_t(at);
  FormSetModified(true);
}

}  // namespace

void FormCanvasRelease(int64_t, int64_t) {
  FormWindow* window = FormActiveWindow;
  if (!window) return;
  FormDragState& d = FormCanvasDrag;
  if (d.lasso) FormCanvasCursor = 3;
  if (d.creating && d.rectx1 != d.rectx2 && d.recty1 != d.recty2) CreateGadget(*window);
  if (d.windowresize) {
    // Reset before the state is recorded and the scroll bars are updated to the new size.
    window->scrollx = window->scrolly = 0;
    FormRecordWindowUndo(false, *window);
    FormSetModified(true);
    FormUpdateScrollBars(false);
  }
  if (FormGadget* r = d.resizegadget ? FormFindGadget(*window, d.resizegadget) : nullptr) {
    if (d.resizeundo) FormRecordGadgetUndo(false, *window, *r, FormUndoAction::Change, 0);
    // Ends the hold on the handle; a code left behind would keep UpdateCursor showing the resize
    // cursor.
    for (FormGadget& g : window->gadgets) g.handle = 0;
  }
  if (d.movegadget && d.moveundo && !window->undo.empty()) {
    // The gadgets to close are those in the step that MoveSelection opened. Their ids are copied
    // first, because recording may change the very step being read.
    std::vector<int64_t> recorded;
    for (const FormGadget& copy : window->undo.back().gadgets) recorded.push_back(copy.id);
    for (int64_t id : recorded)
      if (const FormGadget* g = FormFindGadget(*window, id)) FormRecordGadgetUndo(false, *window, *g, FormUndoAction::Change, 0);
  }
  bool anySelected = false;
  for (FormGadget& g : window->gadgets)
    if (g.selected) g.dragx = g.x1, g.dragy = g.y1, anySelected = true;
  // With nothing selected and no bar element pressed, the grid falls back to the window.
  if (!anySelected && !d.toolbarpressed && !d.statuspressed && d.menuentry < 0) ShowWindowProperties();
  if (d.statusdropx != 0) DropStatusField(*window, d.statusdropx);
  if (d.toolbardropx != 0) DropToolbarItem(*window, d.toolbardropx);
  if (d.menuentry >= 0 && d.menudropx != 0 && d.menudropy != 0)
    DropMenuEntry(*window, size_t(d.menuentry), d.menudropx, d.menudropy);
  if (d.menuentry >= 0) PropertyGridShowMenuItem(d.menuentry);
  // d refers to FormCanvasDrag, so this ends the action for the next press. It has to come last,
  // since the steps above still read the drag.
  d = FormDragState{};
  FormGadgetPreview = {};
  FormToolbarDropX = FormStatusDropX = FormMenuDropX = FormMenuDropY = 0;
  FormCanvasDirty = true;
}

void FormCanvasKeyDown(int key, int modifiers) {
  FormWindow* window = FormActiveWindow;
  if (!window) return;
  constexpr int Delete = 0xFFFF, BackSpace = 0xFF08, Left = 0xFF51, Up = 0xFF52, Right = 0xFF53, Down = 0xFF54;
  if (key == Delete || key == BackSpace) {
    // One snapshot of the selection: deleting a container also removes its
    // selected children, which are then skipped.
    std::vector<int64_t> selected;
    for (const FormGadget& g : window->gadgets)
      if (g.selected) selected.push_back(g.id);
    // Works on ids, because each deletion changes the list and would invalidate pointers into it.
    for (int64_t id : selected)
      if (const FormGadget* g = FormFindGadget(*window, id)) FormCollectForDelete(*g), FormDeleteCollected();
    ShowWindowProperties();
    return;
  }
  if (key != Left && key != Right && key != Up && key != Down) return;
  // Without Shift an arrow key moves the selection; with Shift it changes the size by moving the
  // right or bottom edge.
  bool shift = modifiers & FormShiftModifier, first = true;
  int64_t step = std::max<int64_t>(FormCanvasSettings.gridsize, 1);
  for (FormGadget& g : window->gadgets) {
    if (!g.selected) continue;
    FormCanvasDirty = true;
    bool horizontal = key == Left || key == Right;
    int64_t sign = key == Left || key == Up ? -1 : 1, bound = horizontal ? window->width : window->height;
    // References to the two edges on the key's axis, so the code below serves both directions.
    int64_t& low = horizontal ? g.x1 : g.y1;
    int64_t& high = horizontal ? g.x2 : g.y2;
    int64_t newLow = low, newHigh = high;
    if (!shift) {
      // The near edge lands on the grid and the size is kept: with a grid of 10, a gadget from 13
      // to 53 goes to 20 to 60 with Right, and to 0 to 40 with Left.
      int64_t snapped = FormSnapToGrid(low + sign * step);
      if (snapped < 0 || FormSnapToGrid(high + sign * step) > bound) continue;
      newLow = snapped, newHigh = snapped + (high - low);
    } else if (sign < 0) {
      // Refuses to shrink once the snapped edge would no longer lie beyond the near one, so the
      // size stays positive.
      if (FormSnapToGrid(high - step) <= low) continue;
      newHigh = high - step;
    } else {
      if (FormSnapToGrid(high + step) > bound) continue;
      newHigh = high + step;
    }
    // Only the first gadget changed opens an undo step, so one key press is undone as a whole,
    // however many gadgets it moved.
    FormRecordGadgetUndo(first, *window, g, FormUndoAction::Change, 1);
    first = false;
    low = newLow, high = newHigh;
    // Laid out before the state after is recorded, so that the sides of a splitter have already
    // followed it.
    FormLayoutSplitters(*window);
    FormSetModified(true);
    FormRecordGadgetUndo(false, *window, g, FormUndoAction::Change, 0);
    ShowGadget(*window, g);
  }
}
