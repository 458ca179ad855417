// What the project GUI tests share: the user's pointer and keys through xdotool, posted
// window events, and reading lists.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/system/process.h"
#include "testing/gui_test_support.h"

namespace projecttest {

inline void XDoTool(const std::string& arguments) { pl::RunAndWait("xdotool", pl::SplitArguments(arguments), 10000, nullptr, {}); }

struct Point {
  int x = 0, y = 0;
};

// The widget has to sit in a realized top-level window, because the origin comes from that
// window's GdkWindow. The point is first moved into the window's coordinates and then shifted by
// where the window lies: 5 in a widget at 30, in a window at 100, gives 135.
inline Point ScreenPoint(GtkWidget* widget, int x, int y) {
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  int inTopX = 0, inTopY = 0, originX = 0, originY = 0;
  gtk_widget_translate_coordinates(widget, top, x, y, &inTopX, &inTopY);
  gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
  return {originX + inTopX, originY + inTopY};
}

// The middle of a line of a list, a little in from its left edge, on the screen.
inline Point LineOnScreen(int gadget, int line) {
  auto* view = GTK_TREE_VIEW(pl::GadgetInnerNative(gadget));
  GtkTreePath* path = gtk_tree_path_new_from_indices(line, -1);
  GdkRectangle area{};
  // The area is relative to the tree's bin window, which lies below the column headers and moves
  // with scrolling. Without the conversion below, the point would be off by the header height. A
  // line scrolled out of view gives a point outside the visible list.
  gtk_tree_view_get_background_area(view, path, nullptr, &area);
  gtk_tree_path_free(path);
  int x = 0, y = 0;
  gtk_tree_view_convert_bin_window_to_widget_coords(view, area.x + 25, area.y + area.height / 2, &x, &y);
  return ScreenPoint(GTK_WIDGET(view), x, y);
}

inline Point GadgetCentre(int gadget) {
  int x = 0, y = 0;
  pl::GadgetDesktopPosition(gadget, x, y);
  return {x + pl::GadgetWidth(gadget) / 2, y + pl::GadgetHeight(gadget) / 2};
}

inline void ClickAt(Point at, int button = 1) {
  XDoTool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " sleep 0.2 click " + std::to_string(button));
  Settle(200);
}

// Pressed, moved in steps and released while the IDE goes on handling the drag.
inline void DragWithPointer(Point from, Point to) {
  std::string script = "mousemove " + std::to_string(from.x) + " " + std::to_string(from.y) + " sleep 0.2 mousedown 1 sleep 0.2";
  // Multiplying before dividing makes the tenth step land exactly on the target: from 0 to 25 the
  // steps are 2, 5, 7 and so on up to 25.
  for (int step = 1; step <= 10; step++)
    script += " mousemove " + std::to_string(from.x + (to.x - from.x) * step / 10) + " " +
              std::to_string(from.y + (to.y - from.y) * step / 10) + " sleep 0.05";
  // Returns at once, while the script's own pauses add up to 1.2 seconds, so the caller has to
  // keep handling events until the button is released.
  pl::RunDetached("xdotool", pl::SplitArguments(script + " sleep 0.3 mouseup 1"));
}

inline void Post(pl::EventKind kind, int window, int gadget, int type = 0, const std::string& data = "", int menuItem = -1) {
  pl::Event event;
  event.kind = kind, event.window = window, event.gadget = gadget, event.type = type, event.data = data, event.menuItem = menuItem;
  pl::PostEvent(event);
  Settle(200);
}

inline void Menu(int item) { Post(pl::EventKind::Menu, WINDOW_Main, -1, 0, "", item); }
inline void Click(int window, int gadget) { Post(pl::EventKind::Gadget, window, gadget, pl::GadgetLeftClick); }

inline std::vector<std::string> Lines(int gadget, int column = 0) {
  std::vector<std::string> lines;
  for (int i = 0; i < pl::CountGadgetItems(gadget); i++) lines.push_back(pl::GetGadgetItemText(gadget, i, column));
  return lines;
}

// The first match wins when a text occurs twice; -1 means no line has it.
inline int LineOf(int gadget, const std::string& text) {
  for (int i = 0; i < pl::CountGadgetItems(gadget); i++)
    if (pl::GetGadgetItemText(gadget, i) == text) return i;
  return -1;
}

}  // namespace projecttest
