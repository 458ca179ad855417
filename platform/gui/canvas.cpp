// The canvas gadget: a drawing area with a backing image surface that drawing
// goes into and the draw signal shows; with mouse, wheel, key, focus and
// pointer-shape handling. Canvas events carry X keysyms and the modifier bits
// CanvasShift / CanvasControl / CanvasAlt.
#include "gui_private.h"

#include <cairo.h>

namespace pl::gui {

namespace {

// Holds what one canvas has drawn, between the code that draws and the screen. Drawing code gets
// the surface through CanvasSurface, and CanvasChanged then queues a redraw, in which OnDraw
// copies the surface to the widget. The surface stays null until the first size allocation or the
// first request to draw, whichever comes first. The extra owns it, so it goes away with the
// gadget.
struct CanvasExtra : GadgetExtra {
  cairo_surface_t* surface = nullptr;   // what was drawn; the gadget's size
  int cursor = CursorDefault;
  ~CanvasExtra() override {
    if (surface) cairo_surface_destroy(surface);
  }
};

// The kind is checked before the record is read as a canvas, so an unknown number or a gadget of
// another kind gives null.
CanvasExtra* ExtraOf(int gadget) {
  GadgetRecord* record = FindGadgetRecord(gadget);
  return record && record->kind == GadgetKind::Canvas ? record->As<CanvasExtra>() : nullptr;
}

// Folds GDK's state mask into the canvas bits, which can be combined: Shift and Control held
// together give CanvasShift | CanvasControl. Lock keys and the like are dropped.
int Modifiers(guint state) {
  return ((state & GDK_SHIFT_MASK) ? CanvasShift : 0) | ((state & GDK_CONTROL_MASK) ? CanvasControl : 0) |
         ((state & GDK_MOD1_MASK) ? CanvasAlt : 0);
}

// GDK reports the state just before the event. A left press with nothing else held therefore gives
// 0 here, while its release still gives CanvasLeftButton.
int HeldButtons(guint state) {
  return ((state & GDK_BUTTON1_MASK) ? CanvasLeftButton : 0) | ((state & GDK_BUTTON2_MASK) ? CanvasMiddleButton : 0) |
         ((state & GDK_BUTTON3_MASK) ? CanvasRightButton : 0);
}

void Raise(GadgetRecord& gadget, int type, double x, double y, guint state) {
  Event event;
  event.kind = EventKind::Gadget;
  event.window = gadget.window;
  event.gadget = gadget.number;
  event.type = type;
  event.x = int(x), event.y = int(y);
  event.modifiers = Modifiers(state);
  event.buttons = HeldButtons(state);
  RaiseEvent(event);
}

// Keeps the backing surface as large as the gadget, with its old content.
void OnSizeAllocate(GtkWidget* widget, GtkAllocation* allocation, gpointer) {
  GadgetRecord* gadget = GadgetOfWidget(widget);
  if (!gadget) return;
  auto* extra = gadget->As<CanvasExtra>();
  // A side of 0 is raised to 1, so there is always a pixel to draw on and the surface never has an
  // empty size.
  int width = std::max(1, allocation->width), height = std::max(1, allocation->height);
  // An allocation can arrive without a change of size, and going on would raise a resize and a
  // repaint for nothing.
  if (extra->surface && cairo_image_surface_get_width(extra->surface) == width &&
      cairo_image_surface_get_height(extra->surface) == height) {
    return;
  }
  cairo_surface_t* resized = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(resized);
  // White goes down first and the old content over it from the top left corner. Growing from
  // 100x50 to 150x50 leaves the 50 new columns white; shrinking cuts off the right and bottom.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  if (extra->surface) {
    cairo_set_source_surface(cr, extra->surface, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(extra->surface);
  }
  cairo_destroy(cr);
  // Stored before the events are raised, so a handler that draws at once reaches the new surface
  // and not the one just destroyed.
  extra->surface = resized;
  // For this event x and y carry the new width and height, not a position. The repaint follows it,
  // so the program learns the size before it is asked to draw.
  Raise(*gadget, GadgetResize, width, height, 0);
  Event repaint;
  repaint.kind = EventKind::Repaint;
  repaint.window = gadget->window;
  repaint.gadget = gadget->number;
  RaiseEvent(repaint);
}

gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer) {
  GadgetRecord* gadget = GadgetOfWidget(widget);
  auto* extra = gadget ? gadget->As<CanvasExtra>() : nullptr;
  if (extra && extra->surface) {
    cairo_set_source_surface(cr, extra->surface, 0, 0);
    cairo_paint(cr);
  }
  // TRUE ends the signal here: the surface is the whole picture and nothing else is painted over
  // it.
  return TRUE;
}

// Serves both the press and the release signal. For a double click GDK sends press, release,
// press, double press, release, so the program sees down, up, click, down, double click, up,
// click.
gboolean OnButton(GtkWidget* widget, GdkEventButton* button, gpointer) {
  GadgetRecord* gadget = GadgetOfWidget(widget);
  if (!gadget) return FALSE;
  // Only a canvas with CanvasKeyboard takes the focus on a click; the others leave it where it
  // was.
  if ((gadget->flags & CanvasKeyboard) && button->type == GDK_BUTTON_PRESS) gtk_widget_grab_focus(widget);
  bool press = button->type == GDK_BUTTON_PRESS, release = button->type == GDK_BUTTON_RELEASE;
  // Stays -1 for whatever has no event of its own, such as a triple press, a double press of the
  // middle button or buttons above 3.
  int type = -1;
  if (button->type == GDK_2BUTTON_PRESS) type = button->button == 1 ? GadgetLeftDoubleClick : button->button == 3 ? GadgetRightDoubleClick : -1;
  else if (button->button == 1) type = press ? GadgetLeftButtonDown : release ? GadgetLeftButtonUp : -1;
  else if (button->button == 2) type = press ? GadgetMiddleButtonDown : release ? GadgetMiddleButtonUp : -1;
  else if (button->button == 3) type = press ? GadgetRightButtonDown : release ? GadgetRightButtonUp : -1;
  if (type != -1) Raise(*gadget, type, button->x, button->y, button->state);
  // The click comes after the button-up event and is raised for each left release, without a check
  // of where the pointer is. The middle button has no click event.
  if (release && button->button == 1) Raise(*gadget, GadgetLeftClick, button->x, button->y, button->state);
  if (release && button->button == 3) Raise(*gadget, GadgetRightClick, button->x, button->y, button->state);
  return TRUE;
}

gboolean OnMotion(GtkWidget* widget, GdkEventMotion* motion, gpointer) {
  if (GadgetRecord* gadget = GadgetOfWidget(widget)) Raise(*gadget, GadgetMouseMove, motion->x, motion->y, motion->state);
  return TRUE;
}

gboolean OnCrossing(GtkWidget* widget, GdkEventCrossing* crossing, gpointer) {
  GadgetRecord* gadget = GadgetOfWidget(widget);
  if (gadget) Raise(*gadget, crossing->type == GDK_ENTER_NOTIFY ? GadgetMouseEnter : GadgetMouseLeave, crossing->x, crossing->y, crossing->state);
  // FALSE lets other handlers of the crossing run as well.
  return FALSE;
}

gboolean OnScroll(GtkWidget* widget, GdkEventScroll* scroll, gpointer) {
  GadgetRecord* gadget = GadgetOfWidget(widget);
  if (!gadget) return FALSE;
  int wheel = scroll->direction == GDK_SCROLL_UP ? 1 : scroll->direction == GDK_SCROLL_DOWN ? -1 : 0;
  // Smooth scrolling has no direction, only a delta, of which the sign alone is used: -0.3 and
  // -2.0 both give 1, which is up. Sideways scrolling leaves wheel at 0 and is swallowed without
  // an event.
  if (scroll->direction == GDK_SCROLL_SMOOTH) wheel = scroll->delta_y < 0 ? 1 : scroll->delta_y > 0 ? -1 : 0;
  if (wheel == 0) return TRUE;
  Event event;
  event.kind = EventKind::Gadget;
  event.window = gadget->window;
  event.gadget = gadget->number;
  event.type = GadgetMouseWheel;
  event.x = int(scroll->x), event.y = int(scroll->y);
  event.wheel = wheel;
  event.modifiers = Modifiers(scroll->state);
  RaiseEvent(event);
  return TRUE;
}

// One key press can raise two events, first GadgetKeyDown with the keysym and then GadgetInput
// with the text. Pressing "a" raises both, Control+A and the arrow keys only the first, and a
// release raises GadgetKeyUp alone.
gboolean OnKey(GtkWidget* widget, GdkEventKey* key, gpointer) {
  GadgetRecord* gadget = GadgetOfWidget(widget);
  if (!gadget) return FALSE;
  Event event;
  event.kind = EventKind::Gadget;
  event.window = gadget->window;
  event.gadget = gadget->number;
  event.type = key->type == GDK_KEY_PRESS ? GadgetKeyDown : GadgetKeyUp;
  event.key = int(key->keyval);
  event.modifiers = Modifiers(key->state);
  RaiseEvent(event);
  gunichar character = gdk_keyval_to_unicode(key->keyval);
  // Control characters, which lie below 32, and keys without a character, for which GDK gives 0,
  // are not text. Neither are combinations with Control or Alt.
  if (key->type == GDK_KEY_PRESS && character >= 32 && !(key->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK))) {
    // g_unichar_to_utf8 writes at most six bytes and no terminator, so the zeroed buffer is what
    // ends the string.
    char utf8[8] = {};
    g_unichar_to_utf8(character, utf8);
    // The same event is used again, so the text event also carries the key and the modifiers.
    event.type = GadgetInput;
    event.text = utf8;
    RaiseEvent(event);
  }
  return TRUE;   // a keyboard canvas keeps Tab and the arrows for itself
}

// The shape is an index into the table, so a new shape has to be added at the same place in both
// lists. Values outside the table show the normal arrow.
GdkCursorType CursorType(int shape) {
  static constexpr GdkCursorType Types[] = {   // ORDER CursorShape
      GDK_LEFT_PTR, GDK_CROSSHAIR, GDK_XTERM, GDK_HAND2, GDK_WATCH, GDK_X_CURSOR, GDK_FLEUR,
      GDK_SB_H_DOUBLE_ARROW, GDK_SB_V_DOUBLE_ARROW};
  return shape >= 0 && shape < int(std::size(Types)) ? Types[shape] : GDK_LEFT_PTR;
}

void ApplyCursor(GadgetRecord& gadget) {
  GdkWindow* window = gtk_widget_get_window(gadget.inner);
  // A widget has no GDK window until it is realized. The shape is already stored by then, and
  // OnRealize calls this again to show it.
  if (!window) return;
  GdkCursor* cursor = gdk_cursor_new_for_display(gtk_widget_get_display(gadget.inner), CursorType(gadget.As<CanvasExtra>()->cursor));
  gdk_window_set_cursor(window, cursor);
  // The window keeps its own reference to the cursor, so ours is given back.
  g_object_unref(cursor);
}

void OnRealize(GtkWidget* widget, gpointer) {
  if (GadgetRecord* gadget = GadgetOfWidget(widget)) ApplyCursor(*gadget);
}

bool SetAttribute(GadgetRecord& gadget, int attribute, int value) {
  if (attribute != CanvasCursor) return false;
  // The value is stored unchecked and GetAttribute returns it as it was given; CursorType handles
  // one that is out of range.
  gadget.As<CanvasExtra>()->cursor = value;
  ApplyCursor(gadget);
  return true;
}

bool GetAttribute(GadgetRecord& gadget, int attribute, int& value) {
  if (attribute != CanvasCursor) return false;
  value = gadget.As<CanvasExtra>()->cursor;
  return true;
}

}  // namespace

const KindOperations CanvasOperations{nullptr, nullptr, nullptr, nullptr, SetAttribute, GetAttribute};

// The surface is borrowed and must not be kept: the next change of size destroys it and puts
// another in its place. Null means that the number is not a canvas.
cairo_surface_t* CanvasSurface(int gadget) {
  CanvasExtra* extra = ExtraOf(gadget);
  if (!extra) return nullptr;
  if (!extra->surface) {
    // Drawn on before its first layout: the surface takes the size it was given.
    GadgetRecord* record = FindGadgetRecord(gadget);
    GtkAllocation allocation{0, 0, std::max(1, GadgetWidth(gadget)), std::max(1, GadgetHeight(gadget))};
    // Calling the size handler directly creates the white surface, but it also raises the resize
    // and repaint events, even though GTK has not laid the gadget out yet.
    OnSizeAllocate(record->inner, &allocation, nullptr);
  }
  return extra->surface;
}

void CanvasChanged(int gadget) {
  if (GadgetRecord* record = FindGadgetRecord(gadget)) gtk_widget_queue_draw(record->inner);
}

}  // namespace pl::gui

namespace pl {

using namespace gui;

// Returns -1 without a display. The handlers are given no user data and find their gadget from the
// widget, so one set of functions serves all canvases.
int CanvasGadget(int number, int x, int y, int w, int h, int flags) {
  if (!InitGui()) return -1;
  GtkWidget* area = gtk_drawing_area_new();
  // A drawing area does not receive these input events unless it asks for them; without the masks
  // the handlers connected below would stay silent.
  gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                  GDK_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK |
                                  GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
  gtk_widget_set_can_focus(area, (flags & CanvasKeyboard) != 0);
  g_signal_connect(area, "size-allocate", G_CALLBACK(OnSizeAllocate), nullptr);
  g_signal_connect(area, "draw", G_CALLBACK(OnDraw), nullptr);
  g_signal_connect(area, "button-press-event", G_CALLBACK(OnButton), nullptr);
  g_signal_connect(area, "button-release-event", G_CALLBACK(OnButton), nullptr);
  g_signal_connect(area, "motion-notify-event", G_CALLBACK(OnMotion), nullptr);
  g_signal_connect(area, "enter-notify-event", G_CALLBACK(OnCrossing), nullptr);
  g_signal_connect(area, "leave-notify-event", G_CALLBACK(OnCrossing), nullptr);
  g_signal_connect(area, "scroll-event", G_CALLBACK(OnScroll), nullptr);
  g_signal_connect(area, "key-press-event", G_CALLBACK(OnKey), nullptr);
  g_signal_connect(area, "key-release-event", G_CALLBACK(OnKey), nullptr);
  g_signal_connect(area, "realize", G_CALLBACK(OnRealize), nullptr);
  return AddGadget(GadgetKind::Canvas, number, area, nullptr, x, y, w, h, flags, std::make_unique<CanvasExtra>());
}

}  // namespace pl
