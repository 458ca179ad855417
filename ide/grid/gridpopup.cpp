// The drop-down list of a grid: a borderless window owned by the grid's window,
// shown under the cell whose button was clicked, with a scroll bar when the list
// is longer than the window; a click on an entry chooses it.
#include "grid/gridview.h"

#include "platform/gui/app.h"
#include "platform/gui/drawing.h"
#include "platform/gui/events.h"
#include "platform/gui/fonts.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"

#include <cmath>

namespace {

constexpr int PopupHeight = 200;

Grid* GridOfPopupGadget(int gadget) {
  for (const std::unique_ptr<Grid>& grid : GridList)
    if (grid->popup_canvas == gadget || (grid->popup_scroll && grid->popup_scroll == gadget)) return grid.get();
  return nullptr;
}

int PointerYInPopup(Grid* grid) {
  int desktopX, desktopY, canvasX, canvasY;
  pl::DesktopPointer(desktopX, desktopY);
  pl::GadgetDesktopPosition(int(grid->popup_canvas), canvasX, canvasY);
  bool inside = desktopX >= canvasX && desktopX < canvasX + pl::GadgetWidth(int(grid->popup_canvas));
  return inside ? desktopY - canvasY : -1;
}

int FirstShownEntry(Grid* grid) { return grid->popup_scroll ? pl::GetGadgetState(int(grid->popup_scroll)) : 0; }

void PopupEvent(const pl::Event& event) {
  Grid* grid = GridOfPopupGadget(event.gadget);
  if (!grid) return;
  if (event.gadget == grid->popup_scroll) {
    GridDrawPopupList(grid);
    return;
  }
  switch (event.type) {
    case pl::GadgetLeftClick: {
      int y = PointerYInPopup(grid);
      int index = y < 0 ? -1 : int(y / grid->popup_item_height) + FirstShownEntry(grid);
      GridChoosePopupEntry(grid, index);
      GridRedrawPending();
      break;
    }
    case pl::GadgetMouseMove:
    case pl::GadgetMouseLeave: GridDrawPopupList(grid); break;
    case pl::GadgetMouseWheel:
      if (grid->popup_scroll) {
        pl::SetGadgetState(int(grid->popup_scroll), FirstShownEntry(grid) - event.wheel);
        GridDrawPopupList(grid);
      }
      break;
    case pl::GadgetKeyDown:
      if (event.key == GridKeyEscape) GridClosePopup(grid, false);
      break;
    default: break;
  }
}

}  // namespace

void GridCreatePopup(Grid* grid) {
  int window = pl::OpenWindow(-1, 0, 0, PopupHeight, PopupHeight, "",
                              pl::WindowBorderless | pl::WindowInvisible | pl::WindowNoGadgets, int(grid->window));
  grid->popup_window = window;
  if (window != -1 && pl::OpenWindowGadgetList(window)) {
    grid->popup_canvas = pl::CanvasGadget(-1, 0, 0, PopupHeight, PopupHeight, pl::CanvasKeyboard);
    pl::CloseGadgetList();
    pl::BindGadgetEvent(int(grid->popup_canvas), PopupEvent);
  }
  grid->popup_row = grid->popup_column = -1;
  grid->popup_font_size = 10;
  grid->popup_font = pl::LoadFont(-1, "Arial", 10);
  grid->popup_item_height = 17;
  pl::SetWindowSticky(window, true);
}

void GridFreePopup(Grid* grid) {
  if (grid->popup_canvas != -1) pl::UnbindGadgetEvent(int(grid->popup_canvas));
  if (grid->popup_scroll) pl::UnbindGadgetEvent(int(grid->popup_scroll));
  pl::FreeFont(int(grid->popup_font));
  if (grid->popup_window != -1) pl::CloseWindow(int(grid->popup_window));
}

void GridShowPopup(Grid* grid, int left, int bottom, int right) {
  int canvasX, canvasY;
  pl::GadgetDesktopPosition(int(grid->canvas), canvasX, canvasY);
  int width = std::max(1, right - left);
  pl::ResizeWindow(int(grid->popup_window), canvasX + left, canvasY + bottom, width, PopupHeight);
  pl::ResizeGadget(int(grid->popup_canvas), 0, 0, width, PopupHeight);
  pl::HideWindow(int(grid->popup_window), false);
  pl::SetWindowSticky(int(grid->popup_window), true);
  pl::SetActiveWindow(int(grid->popup_window));
  GridDrawPopupList(grid);
}

void GridHidePopup(Grid* grid) {
  if (grid->popup_scroll) {
    pl::UnbindGadgetEvent(int(grid->popup_scroll));
    pl::FreeGadget(int(grid->popup_scroll));
    grid->popup_scroll = 0;
  }
  pl::HideWindow(int(grid->popup_window), true);
  pl::SetActiveWindow(int(grid->window));
}

void GridDrawPopupList(Grid* grid) {
  GridChoiceList* list = grid->popup_list;
  if (!list) return;
  int canvas = int(grid->popup_canvas), itemHeight = int(grid->popup_item_height);
  int count = int(list->items.size()), height = pl::GadgetHeight(canvas);
  if (count * itemHeight > height && !grid->popup_scroll) {
    int width = pl::GadgetWidth(canvas) - GridScrollBarSize;
    pl::ResizeGadget(canvas, 0, 0, width, height);
    int maximum = int(std::ceil(double(count * itemHeight - height) / itemHeight)) + 1;
    if (pl::OpenWindowGadgetList(int(grid->popup_window))) {
      int bar = pl::ScrollBarGadget(-1, width, 0, GridScrollBarSize, height, 0, maximum, 0, true);
      pl::CloseGadgetList();
      if (bar != -1) {
        grid->popup_scroll = bar;
        pl::BindGadgetEvent(bar, PopupEvent);
      }
    }
  } else if (count * itemHeight <= height && grid->popup_scroll) {
    pl::UnbindGadgetEvent(int(grid->popup_scroll));
    pl::FreeGadget(int(grid->popup_scroll));
    grid->popup_scroll = 0;
  }
  if (!pl::StartDrawingCanvas(canvas)) return;
  int width = pl::OutputWidth();
  pl::DrawingMode(pl::DrawTransparent);
  pl::DrawingFont(int(grid->popup_font));
  pl::Box(0, 0, width, pl::OutputHeight(), 0xFFFFFF);
  int pointerY = PointerYInPopup(grid);
  for (int index = FirstShownEntry(grid), top = 0; index < count && top < height; ++index, top += itemHeight) {
    if (pointerY >= 0 && pointerY >= top && pointerY < top + itemHeight) pl::Box(1, top, width - 2, itemHeight, 0xC0DAFF);
    pl::DrawText(2, top + grid->popup_font_size / 0.82 - grid->popup_font_size, list->items[index].text, 0x000000);
  }
  pl::DrawingMode(pl::DrawOutlined | pl::DrawTransparent);
  pl::Box(0, 0, width, pl::OutputHeight(), 0x646464);
  pl::StopDrawing();
}
