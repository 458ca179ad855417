// The event queue. GTK signals become Event records in one FIFO on the GUI
// thread; WaitEvent and PollEvent take them out. Both may be called again from
// inside a handler (nested): the queue stays consistent and no event is lost.
// PostEvent is the only function of the GUI layer that other threads may call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace pl {

enum class EventKind {
  None,          // the queue was empty (PollEvent) or the wait timed out
  CloseWindow,   // the user asked to close; the window stays until CloseWindow()
  ActivateWindow,
  DeactivateWindow,
  SizeWindow,    // the window's inner size changed
  MoveWindow,
  MinimizeWindow,
  MaximizeWindow,
  RestoreWindow,
  Menu,          // menu item, keyboard shortcut or toolbar button: menuItem
  Gadget,        // gadget with its type
  Timer,         // window timer: timer
  Drop,          // files or text dropped on a window or a gadget (-1): data
  Repaint,       // a canvas needs drawing
  Custom,        // posted with PostEvent: type and value are the poster's
};

// Gadget event types (Event::type of EventKind::Gadget).
enum GadgetEventType : int {
  GadgetChange = 0,           // value, text, selection or state changed
  GadgetLeftClick = 1,
  GadgetRightClick = 2,
  GadgetLeftDoubleClick = 3,
  GadgetRightDoubleClick = 4,
  GadgetFocus = 5,
  GadgetLostFocus = 6,
  GadgetDragStart = 7,        // the user began dragging from a list or tree
  GadgetColumnClick = 8,      // list header: column in Event::x
  // Canvas: position in x/y, key in key (X keysym), modifiers 1 Shift, 4 Ctrl.
  GadgetMouseMove = 16,
  GadgetLeftButtonDown = 17,
  GadgetLeftButtonUp = 18,
  GadgetMiddleButtonDown = 19,
  GadgetMiddleButtonUp = 20,
  GadgetRightButtonDown = 21,
  GadgetRightButtonUp = 22,
  GadgetMouseEnter = 23,
  GadgetMouseLeave = 24,
  GadgetMouseWheel = 25,      // wheel: +1 up, -1 down
  GadgetKeyDown = 26,
  GadgetKeyUp = 27,
  GadgetInput = 28,           // a typed character (>= 32) in text, UTF-8
  GadgetResize = 29,
  GadgetFirstCustomType = 0x40000,   // types >= this belong to the poster
};

constexpr int CanvasShift = 1;       // modifier bits of canvas events
constexpr int CanvasControl = 4;
constexpr int CanvasAlt = 8;
constexpr int CanvasLeftButton = 1, CanvasMiddleButton = 2, CanvasRightButton = 4;

struct Event {
  EventKind kind = EventKind::None;
  int window = -1;         // the window it happened in
  int gadget = -1;
  int type = 0;            // GadgetEventType, or the poster's type
  int menuItem = -1;
  int timer = -1;
  std::string data;        // Drop: local paths joined by LF, or the text
  bool dropIsText = false;
  int dropPrivateType = 0; // a private drag (DragPrivate): its type; 0 for files and text
  int x = 0, y = 0;        // canvas pointer; drop position in the target
  int wheel = 0;
  int key = 0;             // canvas: X keysym
  int modifiers = 0;       // canvas: CanvasShift | CanvasControl | CanvasAlt
  int buttons = 0;         // canvas: mouse buttons held, CanvasLeftButton | ...
  std::string text;        // GadgetInput: the character
  intptr_t value = 0;      // Custom: the poster's value
};

// Waits until an event is queued or timeoutMs passes (-1: no limit).
Event WaitEvent(int timeoutMs = -1);
// The same wait, leaving the events in the queue.
void WaitForEvents(int timeoutMs);
// Lets GTK handle what is pending, then returns the first queued event or a
// None event; never waits.
Event PollEvent();
// Thread-safe: queues the event and wakes the GUI thread.
void PostEvent(const Event& event);

// Bound callbacks run on the GUI thread when the event is raised, before it is
// queued; the event is queued as well. A size callback therefore runs during a
// live resize. window or gadget -1 binds every one; type -1 every gadget type.
using EventCallback = std::function<void(const Event&)>;
// Returns the binding's number, for UnbindEventBinding.
int BindEvent(EventKind kind, int window, EventCallback callback);
void UnbindEvent(EventKind kind, int window);   // every binding of the kind and window
void UnbindEventBinding(int binding);           // only this one
void BindGadgetEvent(int gadget, EventCallback callback, int type = -1);
void UnbindGadgetEvent(int gadget, int type = -1);

// SIGTERM, SIGHUP and SIGINT ask the program to end: onEnd then runs on the GUI
// thread from the event loop (never in the signal handler), a WaitEvent wakes,
// and every requester, shown or still to come, is answered as if closed, so
// the end asks nothing. Once a signal has been taken, the next one of its kind
// ends the program at once. A signal ignored when the program started is left so.
void WatchEndSignals(std::function<void()> onEnd);

// Window timers: a Timer event every intervalMs while the window is open. A timer
// that fires while its previous event is still queued adds no second one.
bool AddWindowTimer(int window, int timer, int intervalMs);
void RemoveWindowTimer(int window, int timer);

}  // namespace pl
