// The event queue and the bound callbacks. Events are raised on the GUI thread by
// the GTK signal handlers of the other files; posts from other threads reach the
// GUI thread through an idle source and are raised there. Lives per process.
#include "gui_private.h"

#include "platform/system/clock.h"

#include <glib-unix.h>

#include <csignal>
#include <deque>

namespace pl {

namespace {

// Raised, not yet taken; GUI thread only. A key raised while others wait here
// runs its bound callbacks when it is taken, in its turn: a Return typed right
// after Ctrl+V must not end a grid cell's edit before the paste has run. The
// gadget events raised after it wait as well, so that callbacks keep the order
// of the input: a click after a Delete must not select another object first.
struct Queued {
  Event event;
  bool bindingsPending = false;
};
std::deque<Queued> queue;
int clipboardWaits = 0;   // reading the clipboard runs the main loop: keys then wait too

bool IsKeyEvent(const Event& event) {
  return event.kind == EventKind::Gadget &&
         (event.type == GadgetKeyDown || event.type == GadgetKeyUp || event.type == GadgetInput);
}

bool BindingsWait(const Event& event) {
  if (IsKeyEvent(event)) return !queue.empty() || clipboardWaits > 0;
  bool isInput = event.kind == EventKind::Gadget && event.type != GadgetResize && event.type < GadgetFirstCustomType;
  return isInput && std::ranges::any_of(queue, &Queued::bindingsPending);
}

struct Binding {
  int id;              // what BindEvent returned; 0 for gadget bindings
  EventKind kind;
  int window;          // or the gadget, for gadget bindings
  int type;            // gadget bindings: the type, or -1
  EventCallback callback;
};
std::vector<Binding> windowBindings;   // in the order bound
std::vector<Binding> gadgetBindings;

// Events of which one queued copy is enough: a newer one replaces it.
bool SameCoalescedEvent(const Event& queued, const Event& event) {
  if (queued.kind != event.kind || queued.window != event.window) return false;
  switch (event.kind) {
    case EventKind::SizeWindow:
    case EventKind::MoveWindow: return true;
    case EventKind::Timer: return queued.timer == event.timer;
    case EventKind::Repaint: return queued.gadget == event.gadget;
    default: return false;
  }
}

void Enqueue(const Event& event) {
  for (Queued& queued : queue) {
    if (!queued.bindingsPending && SameCoalescedEvent(queued.event, event)) {
      queued.event = event;
      return;
    }
  }
  queue.push_back({event});
}

void CallBindings(const Event& event) {
  // Copies: a callback may bind or unbind.
  std::vector<EventCallback> callbacks;
  for (const Binding& binding : windowBindings) {
    if (binding.kind == event.kind && (binding.window == -1 || binding.window == event.window)) {
      callbacks.push_back(binding.callback);
    }
  }
  if (event.kind == EventKind::Gadget) {
    for (const Binding& binding : gadgetBindings) {
      if ((binding.window == -1 || binding.window == event.gadget) && (binding.type == -1 || binding.type == event.type)) {
        callbacks.push_back(binding.callback);
      }
    }
  }
  for (const EventCallback& callback : callbacks) gui::Guarded([&] { callback(event); });
}

gboolean RaisePosted(gpointer data) {
  std::unique_ptr<Event> event(static_cast<Event*>(data));
  gui::RaiseEvent(*event);
  return G_SOURCE_REMOVE;
}

std::function<void()> endRequested;   // WatchEndSignals' callback

gboolean OnEndSignal(gpointer) {
  gui::AnswerRequestersAsClosed();
  queue.push_back({Event{}});   // a None event: a WaitEvent returns
  if (endRequested) gui::Guarded([] { endRequested(); });
  return G_SOURCE_REMOVE;   // the signal's own action again
}

gboolean WakeUp(gpointer fired) {
  *static_cast<bool*>(fired) = true;
  return G_SOURCE_REMOVE;
}

Event TakeFirst() {
  if (queue.empty()) return Event{};
  Queued first = std::move(queue.front());
  queue.pop_front();
  if (first.bindingsPending) CallBindings(first.event);
  return first.event;
}

struct TimerKey {
  int window, timer;
};

gboolean OnTimer(gpointer data) {
  auto* key = static_cast<TimerKey*>(data);
  Event event;
  event.kind = EventKind::Timer;
  event.window = key->window;
  event.timer = key->timer;
  gui::RaiseEvent(event);
  return G_SOURCE_CONTINUE;
}

template <typename Predicate> void EraseBindings(std::vector<Binding>& bindings, Predicate matches) {
  std::erase_if(bindings, matches);
}

}  // namespace

Event WaitEvent(int timeoutMs) {
  WaitForEvents(timeoutMs);
  return TakeFirst();
}

void WaitForEvents(int timeoutMs) {
  if (!InitGui()) return;
  int64_t deadline = ElapsedMilliseconds() + timeoutMs;
  while (queue.empty()) {
    int64_t left = deadline - ElapsedMilliseconds();
    if (timeoutMs >= 0 && left <= 0) break;
    // The time-out source only ends the iteration. It fires (and removes itself)
    // or we remove it, so the flag on our stack outlives it either way, nested
    // waits included.
    bool fired = false;
    guint source = timeoutMs >= 0 ? g_timeout_add(guint(left), WakeUp, &fired) : 0;
    g_main_context_iteration(nullptr, TRUE);
    if (source && !fired) g_source_remove(source);
  }
}

Event PollEvent() {
  if (!InitGui()) return Event{};
  // Bounded: a source that is always ready must not keep us here.
  for (int round = 0; round < 200 && g_main_context_pending(nullptr); ++round) {
    g_main_context_iteration(nullptr, FALSE);
  }
  return TakeFirst();
}

void PostEvent(const Event& event) {
  g_idle_add_full(G_PRIORITY_DEFAULT, RaisePosted, new Event(event), nullptr);
}

void WatchEndSignals(std::function<void()> onEnd) {
  endRequested = std::move(onEnd);
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    // One ignored at start (nohup, a background job) stays ignored.
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    g_unix_signal_add(signal, OnEndSignal, nullptr);
  }
}

int BindEvent(EventKind kind, int window, EventCallback callback) {
  static int lastId = 0;
  windowBindings.push_back(Binding{++lastId, kind, window, -1, std::move(callback)});
  return lastId;
}

void UnbindEventBinding(int binding) {
  EraseBindings(windowBindings, [&](const Binding& b) { return b.id == binding; });
}

void UnbindEvent(EventKind kind, int window) {
  EraseBindings(windowBindings, [&](const Binding& b) { return b.kind == kind && b.window == window; });
}

void BindGadgetEvent(int gadget, EventCallback callback, int type) {
  gadgetBindings.push_back(Binding{0, EventKind::Gadget, gadget, type, std::move(callback)});
}

void UnbindGadgetEvent(int gadget, int type) {
  EraseBindings(gadgetBindings, [&](const Binding& b) { return b.window == gadget && (type == -1 || b.type == type); });
}

bool AddWindowTimer(int window, int timer, int intervalMs) {
  gui::WindowRecord* record = gui::FindWindowRecord(window);
  if (!record || intervalMs <= 0) return false;
  RemoveWindowTimer(window, timer);
  record->timers[timer] = g_timeout_add_full(G_PRIORITY_DEFAULT, guint(intervalMs), OnTimer,
                                             new TimerKey{window, timer},
                                             [](gpointer key) { delete static_cast<TimerKey*>(key); });
  return true;
}

void RemoveWindowTimer(int window, int timer) {
  gui::WindowRecord* record = gui::FindWindowRecord(window);
  if (!record) return;
  auto found = record->timers.find(timer);
  if (found == record->timers.end()) return;
  g_source_remove(found->second);
  record->timers.erase(found);
}

}  // namespace pl

namespace pl::gui {

void RaiseEvent(const Event& event) {
  if (BindingsWait(event)) {
    queue.push_back({event, true});
    return;
  }
  CallBindings(event);
  Enqueue(event);
}

void WaitingForClipboard(bool begin) { clipboardWaits += begin ? 1 : -1; }

void RaiseGadgetEvent(GadgetRecord& gadget, int type) {
  if (gadget.isUpdating) return;
  Event event;
  event.kind = EventKind::Gadget;
  event.window = gadget.window;
  event.gadget = gadget.number;
  event.type = type;
  RaiseEvent(event);
}

// A closed window's timers stop and its queued events go: no handler may see
// the number of a window that no longer exists.
void ForgetWindowEvents(int window) {
  if (WindowRecord* record = FindWindowRecord(window)) {
    for (const auto& [timer, source] : record->timers) g_source_remove(source);
    record->timers.clear();
  }
  std::erase_if(queue, [&](const Queued& queued) { return queued.event.window == window; });
  std::erase_if(windowBindings, [&](const Binding& b) { return b.window == window; });
}

}  // namespace pl::gui
