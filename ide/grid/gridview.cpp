// The grid on a window: its canvas, scroll bars, timers and window bindings, the
// host that serves the model, and the procedures that turn the platform's events
// into grid input and then draw every grid that asked for it.
#include "grid/gridview.h"

#include "platform/gui/app.h"
#include "platform/gui/drawing.h"
#include "platform/gui/events.h"
#include "platform/gui/fonts.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/windows.h"
#include "platform/system/clock.h"

#include <map>

// Only bold and italic reach the platform font; a struck style loads the same face as a plain one.
int64_t PlatformGridText::LoadFont(const std::string& name, int size, int flags) {
  return pl::LoadFont(-1, name, size, ((flags & GridBold) ? pl::FontBold : 0) | ((flags & GridItalic) ? pl::FontItalic : 0));
}

double PlatformGridText::TextWidth(int64_t font, const std::string& text) {
  if (text.empty()) return 0;
  // The separator keeps font 1 with text "2a" apart from font 12 with text "a".
  std::string key = std::to_string(font) + '\1' + text;
  auto found = widths_.find(key);
  if (found != widths_.end()) return found->second;
  // Scrolling through a large grid keeps bringing new texts, so the cache is emptied when it
  // passes this size and fills again from what is measured next.
  if (widths_.size() > 200000) widths_.clear();
  // The platform measures with the current drawing font, so it has to be chosen before the width
  // is asked.
  pl::DrawingFont(int(font));
  double width = pl::PlainTextWidth(text);
  widths_[key] = width;
  return width;
}

double PlatformGridText::TextHeight(int64_t font, const std::string& text) {
  // Empty text must return before the cache, or its height would be kept for the whole font.
  if (text.empty()) return 0;
  auto found = heights_.find(font);
  if (found != heights_.end()) return found->second;
  pl::DrawingFont(int(font));
  return heights_[font] = pl::PlainTextHeight(text);
}

namespace {

PlatformGridText platformText;   // the measures of every grid on screen

// The procedures bound to a window, shared by its grids: bound with the first
// grid and unbound with the last, so freeing one grid leaves the others working.
struct WindowBindings {
  // Grids alive on this window; BindWindow and UnbindWindow act when it leaves and returns to 0.
  int grids = 0;
  int timer = 0, moved = 0, repaint = 0;
};
std::map<int64_t, WindowBindings> windowBindings;

// Passes the model's requests on to the platform. Each grid made by GridCreate has one of its own,
// kept in hosts.
class PlatformHost : public GridHost {
 public:
  double ScaleX() override { return pl::DesktopScale(); }
  double ScaleY() override { return pl::DesktopScale(); }

  int64_t CreateScrollBar(Grid& grid, bool vertical, int x, int y, int w, int h) override {
    // Bars made after creation go into the container or the window, not the current list.
    bool opened = grid.ready && (grid.container != -1 ? pl::OpenGadgetList(int(grid.container), int(grid.container_item))
                                                      : pl::OpenWindowGadgetList(int(grid.window)));
    int bar = pl::ScrollBarGadget(-1, x, y, w, h, 0, 1, 1, vertical);
    if (opened) pl::CloseGadgetList();
    // The model knows a missing bar as 0, while the platform reports failure as -1.
    if (bar == -1) return 0;
    Grid* target = &grid;
    // The handler holds a plain pointer to the grid, so the bar must be unbound before the grid
    // goes; FreeScrollBar does that when the model is freed.
    pl::BindGadgetEvent(bar, [target, vertical, bar](const pl::Event&) {
      GridScrollBarMoved(target, vertical, pl::GetGadgetState(bar));
      GridRedrawPending();
    }, pl::GadgetChange);
    return bar;
  }
  void FreeScrollBar(Grid&, int64_t bar) override {
    pl::UnbindGadgetEvent(int(bar));
    pl::FreeGadget(int(bar));
  }
  void SetScrollBarRange(int64_t bar, int maximum, int page) override {
    pl::SetGadgetAttribute(int(bar), pl::AttributeMaximum, maximum);
    pl::SetGadgetAttribute(int(bar), pl::AttributePageLength, page);
  }
  void SetScrollBarState(int64_t bar, int position) override { pl::SetGadgetState(int(bar), position); }
  void PlaceGadget(int64_t gadget, int x, int y, int w, int h) override { pl::ResizeGadget(int(gadget), x, y, w, h); }
  void SetCursorShape(Grid& grid, int shape) override {
    pl::SetGadgetAttribute(int(grid.canvas), pl::CanvasCursor, shape);
  }
  void FocusCanvas(Grid& grid) override { pl::SetActiveGadget(int(grid.canvas)); }
  void OpenPopup(Grid& grid, int left, int bottom, int right) override { GridShowPopup(&grid, left, bottom, right); }
  void ClosePopup(Grid& grid) override { GridHidePopup(&grid); }
  void SetClipboardText(const std::string& text) override { pl::SetClipboardText(text); }
  std::string ClipboardText() override { return pl::GetClipboardText(); }
  // Works from desktop coordinates, so it also answers outside the canvas: a pointer at 250 with
  // the canvas at 300 gives -50. A drag past the edge depends on this.
  void PointerOnCanvas(Grid& grid, int& x, int& y) override {
    int desktopX, desktopY, canvasX, canvasY;
    pl::DesktopPointer(desktopX, desktopY);
    pl::GadgetDesktopPosition(int(grid.canvas), canvasX, canvasY);
    x = desktopX - canvasX, y = desktopY - canvasY;
  }
  int64_t NowMilliseconds() override { return pl::ElapsedMilliseconds(); }
  int DoubleClickTime() override { return pl::DoubleClickTime(); }
  void Paint(Grid& grid, bool full) override {
    int canvas = int(grid.canvas);
    GridPaint(grid, full, [canvas] { return pl::StartDrawingCanvas(canvas); });
  }

  int pressX = 0, pressY = 0;   // where the left button went down, for clicks
};

// Owns the hosts. The model holds a reference to its host, so an entry may only go after the model
// does, or be moved out first as GridFree does.
std::map<const Grid*, std::unique_ptr<PlatformHost>> hosts;

// Null when the gadget is not a grid's canvas, which the event procedures take as nothing to do.
Grid* GridOfCanvas(int canvas) {
  for (const std::unique_ptr<Grid>& grid : GridList)
    if (grid->canvas == canvas) return grid.get();
  return nullptr;
}

// Decodes the first UTF-8 character: the lead byte gives the number of bytes that follow, and each
// of those adds six bits. C3 A9 gives 3 << 6 | 0x29, which is 0xE9. The size check stops at the
// end of a sequence cut short, and empty text gives 0.
uint32_t FirstCharacter(const std::string& text) {
  if (text.empty()) return 0;
  unsigned char lead = text[0];
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  uint32_t code = extra ? lead & (0x3F >> extra) : lead;
  for (int i = 1; i <= extra && i < int(text.size()); ++i) code = code << 6 | (text[i] & 0x3F);
  return code;
}

void CanvasEvent(const pl::Event& event) {
  Grid* grid = GridOfCanvas(event.gadget);
  auto found = hosts.find(grid);
  if (!grid || found == hosts.end()) return;
  PlatformHost& host = *found->second;
  int x = event.x, y = event.y;
  switch (event.type) {
    case pl::GadgetInput: GridCanvasInput(grid, GridInput::Character, x, y, int(FirstCharacter(event.text)), 0); break;
    case pl::GadgetKeyDown: GridCanvasInput(grid, GridInput::KeyDown, x, y, event.key, event.modifiers); break;
    case pl::GadgetLeftButtonDown:
      // Kept for the click event, which counts only if the pointer has moved at most 2 pixels in
      // each direction since the press.
      host.pressX = x, host.pressY = y;
      GridCanvasInput(grid, GridInput::LeftDown, x, y, 0, event.modifiers);
      break;
    case pl::GadgetLeftClick:   // a press and release at one place
      if (std::abs(x - host.pressX) <= 2 && std::abs(y - host.pressY) <= 2)
        GridCanvasInput(grid, GridInput::LeftClick, x, y, 0, event.modifiers);
      break;
    case pl::GadgetMouseMove: GridCanvasInput(grid, GridInput::MouseMove, x, y, 0, event.modifiers); break;
    case pl::GadgetLeftButtonUp: GridCanvasInput(grid, GridInput::LeftUp, x, y, 0, event.modifiers); break;
    case pl::GadgetRightButtonDown: GridCanvasInput(grid, GridInput::RightDown, x, y, 0, event.modifiers); break;
    case pl::GadgetRightButtonUp: GridCanvasInput(grid, GridInput::RightUp, x, y, 0, event.modifiers); break;
    case pl::GadgetMouseWheel: GridCanvasInput(grid, GridInput::Wheel, x, y, event.wheel, event.modifiers); break;
    // Events the grid does not use skip the redraw below.
    default: return;
  }
  GridRedrawPending();
}

// A window's timers drive only the grids of that window.
void TimerEvent(const pl::Event& event) {
  for (const std::unique_ptr<Grid>& each : GridList) {
    Grid* grid = each.get();
    if (grid->window != event.window) continue;
    if (event.timer == GridDragTimer) {
      int x, y;
      // The position is asked from the host because a drag may have left the canvas.
      grid->host->PointerOnCanvas(*grid, x, y);
      GridDragTimerTick(grid, x, y, pl::GetActiveGadget() == grid->canvas);
    } else if (event.timer == GridCaretTimer) {
      GridCaretTimerTick(grid);
    }
  }
  // Drawn once after the loop, when all grids of the window have had their tick.
  GridRedrawPending();
}

// Closes the popups of all grids, not just those on the window that moved, since it ignores the
// event.
void CloseAllPopups(const pl::Event&) {
  for (const std::unique_ptr<Grid>& grid : GridList)
    if (grid->popup_open) GridClosePopup(grid.get(), false);
}

void RepaintEvent(const pl::Event& event) {
  if (Grid* grid = GridOfCanvas(event.gadget)) {
    // Clearing redraw_quick asks for the whole grid and not just a partial paint, as the system
    // has asked for the canvas again.
    grid->redraw = true, grid->redraw_quick = false;
    GridRedrawPending();
  }
}

void BindWindow(int64_t window) {
  WindowBindings& bindings = windowBindings[window];
  // A new entry starts at 0, so only the first grid goes on to bind. With a second binding each
  // tick would reach the grids twice.
  if (bindings.grids++ > 0) return;
  bindings.timer = pl::BindEvent(pl::EventKind::Timer, int(window), TimerEvent);
  bindings.moved = pl::BindEvent(pl::EventKind::MoveWindow, int(window), CloseAllPopups);
  bindings.repaint = pl::BindEvent(pl::EventKind::Repaint, int(window), RepaintEvent);
}

void UnbindWindow(int64_t window) {
  auto found = windowBindings.find(window);
  // The count goes down inside the condition: with two grids the first call leaves 1 and returns,
  // the second reaches 0 and unbinds.
  if (found == windowBindings.end() || --found->second.grids > 0) return;
  pl::UnbindEventBinding(found->second.timer);
  pl::UnbindEventBinding(found->second.moved);
  pl::UnbindEventBinding(found->second.repaint);
  windowBindings.erase(found);
}

}  // namespace

// The measures and the canvas come before the model, which needs both. Returns null when the
// canvas cannot be made; at that point nothing else exists that would have to be undone.
Grid* GridCreate(int x, int y, int width, int height, int64_t window, int columns, int rows, int rowHeight,
                 int columnWidth, const std::string& fontName, int fontSize, uint32_t textColor, int64_t container,
                 int64_t containerItem) {
  GridUseText(&platformText);
  // The canvas leaves a strip at the right and the bottom for the scroll bars.
  int canvas = pl::CanvasGadget(-1, x, y, width - GridScrollBarSize, height - GridScrollBarSize, pl::CanvasKeyboard);
  if (canvas == -1) return nullptr;
  auto host = std::make_unique<PlatformHost>();
  Grid* grid = GridCreateModel(*host, canvas, x, y, width, height, window, columns, rows, rowHeight, columnWidth,
                               fontName, fontSize, textColor, container, containerItem);
  // Moving the pointer leaves the host at its address, so the reference the model took stays good.
  hosts[grid] = std::move(host);
  pl::AddWindowTimer(int(window), GridCaretTimer, 500);
  pl::AddWindowTimer(int(window), GridDragTimer, 50);
  GridMakeCheckImages(grid);
  // Tab and Shift+Tab must reach the canvas as keys, where they end an edit and move the cursor,
  // and not be taken by the window.
  pl::RemoveKeyboardShortcut(int(window), GridKeyTab);
  pl::RemoveKeyboardShortcut(int(window), pl::ShortcutShift | GridKeyTab);
  GridCreatePopup(grid);
  // Bound only now, when the host is in hosts and the popup exists, so CanvasEvent finds a
  // complete grid.
  pl::BindGadgetEvent(canvas, CanvasEvent);
  BindWindow(window);
  pl::SetActiveWindow(int(window));
  return grid;
}

// Events are unbound first so that none reaches a grid half taken down. The model goes last
// because the steps before it still read its fields. Null is accepted.
void GridFree(Grid* grid) {
  if (!grid) return;
  pl::UnbindGadgetEvent(int(grid->canvas));
  UnbindWindow(grid->window);
  GridFreePopup(grid);
  pl::FreeGadget(int(grid->canvas));
  // -1 marks an image that was not made.
  for (int64_t image : {grid->edit_image, grid->image_checked, grid->image_unchecked})
    if (image != -1) pl::FreeImage(int(image));
  // Taken out of the map into a local, the host lives until this function returns and so outlasts
  // GridFreeModel.
  std::unique_ptr<PlatformHost> host = std::move(hosts[grid]);
  hosts.erase(grid);
  GridFreeModel(grid);   // frees the scroll bars through the host, which goes last
}

void GridSetFocus(Grid* grid) { pl::SetActiveGadget(int(grid->canvas)); }

// The scaled width is cut to whole pixels, not rounded: 101 at a scale of 1.25 gives 126.
int GridGetScaledInnerWidth(Grid* grid) { return int(grid->inner_width * pl::DesktopScale()); }
