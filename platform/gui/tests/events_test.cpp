// The event queue: order, posts from threads, nested polls inside a handler,
// timers, keyboard shortcuts (Tab included) ahead of the focused gadget and
// none for a disabled item or button, key callbacks in turn after a queued
// shortcut, focus reports, the synchronous size callback, and drops.
#include "gui_test_support.h"

#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/windows.h"
#include "platform/system/process.h"

#include <gtk/gtk.h>

#include <atomic>
#include <thread>

namespace pl {
namespace {

using testing::DrainEvents;
using testing::Settle;
using testing::WaitFor;

// Drags with the real pointer from one desktop point to another, in steps, and
// returns the Drop event it caused (kind None when there was none).
Event DragWithPointer(int x, int y, int toX, int toY) {
  std::string script = "mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.2 mousedown 1 sleep 0.2";
  for (int step = 1; step <= 10; ++step) {
    script += " mousemove " + std::to_string(x + (toX - x) * step / 10) + " " + std::to_string(y + (toY - y) * step / 10) +
              " sleep 0.05";
  }
  script += " sleep 0.3 mouseup 1";
  Process pointer;
  Event drop;
  if (!pointer.Start("xdotool", SplitArguments(script))) return drop;
  WaitFor([&](const Event& e) {
    if (e.kind == EventKind::Drop) drop = e;
    return e.kind == EventKind::Drop;
  }, 8000);
  pointer.Wait(5000);
  return drop;
}

class EventTest : public testing::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    window_ = OpenWindow(-1, 50, 50, 400, 300, "Events", WindowCloseButton | WindowTitleBar | WindowResizable);
    ASSERT_NE(window_, -1);
    Settle(300);
  }
  void TearDown() override { CloseWindow(window_); }

  Event Custom(int type) {
    Event event;
    event.kind = EventKind::Custom;
    event.window = window_;
    event.type = type;
    return event;
  }

  // A key as the X server would deliver it to the window.
  void Press(guint keyval, GdkModifierType modifiers) {
    GtkWidget* toplevel = static_cast<GtkWidget*>(WindowNative(window_));
    GdkEvent* key = gdk_event_new(GDK_KEY_PRESS);
    key->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(toplevel)));
    key->key.keyval = keyval;
    key->key.state = modifiers;
    // Key bindings (focus moves among them) look at the hardware code.
    GdkKeymapKey* codes = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval, &codes, &count) && count > 0) {
      key->key.hardware_keycode = guint16(codes[0].keycode);
      key->key.group = guint8(codes[0].group);
    }
    g_free(codes);
    key->key.time = GDK_CURRENT_TIME;
    gdk_event_set_device(key, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(key);
    gdk_event_free(key);
  }

  int window_ = -1;
};

TEST_F(EventTest, PostedEventsArriveInOrderFromAnyThread) {
  for (int i = 0; i < 5; ++i) PostEvent(Custom(i));
  std::vector<int> order;
  ASSERT_TRUE(WaitFor([&](const Event& e) {
    if (e.kind == EventKind::Custom) order.push_back(e.type);
    return order.size() == 5;
  }));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));

  constexpr int Threads = 4, PerThread = 50;
  std::vector<std::thread> posters;
  for (int t = 0; t < Threads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < PerThread; ++i) {
        Event event = Custom(1000 + t);
        event.value = i;
        PostEvent(event);
      }
    });
  }
  std::map<int, std::vector<intptr_t>> received;
  int count = 0;
  bool all = WaitFor([&](const Event& e) {
    if (e.kind == EventKind::Custom) received[e.type].push_back(e.value), ++count;
    return count == Threads * PerThread;
  }, 10000);
  for (std::thread& poster : posters) poster.join();
  ASSERT_TRUE(all) << count;
  for (auto& [type, values] : received) {
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "posts of one thread stay in order";
  }
}

TEST_F(EventTest, NestedPollsInsideAHandlerLoseNothing) {
  // A handler that flushes the queue itself, as FlushEvents does, while the
  // outer loop is still handling the first event.
  std::vector<int> handled;
  std::function<void(const Event&)> handle = [&](const Event& event) {
    if (event.kind != EventKind::Custom) return;
    handled.push_back(event.type);
    if (event.type == 0) {
      PostEvent(Custom(10));
      for (Event inner = PollEvent(); handled.size() < 4; inner = PollEvent()) handle(inner);
    }
  };
  for (int type : {0, 1, 2}) PostEvent(Custom(type));
  ASSERT_TRUE(WaitFor([&](const Event& e) {
    handle(e);
    return handled.size() >= 4;
  }));
  EXPECT_EQ(handled, (std::vector<int>{0, 1, 2, 10}));
  EXPECT_EQ(PollEvent().kind, EventKind::None);
}

// The test display runs openbox, which names itself on its check window.
TEST(WindowManager, NamesTheRunningOne) { EXPECT_EQ(WindowManagerName(), "Openbox"); }

TEST_F(EventTest, TimersFireAndStop) {
  ASSERT_TRUE(AddWindowTimer(window_, 7, 30));
  int fired = 0;
  ASSERT_TRUE(WaitFor([&](const Event& e) {
    if (e.kind == EventKind::Timer && e.window == window_ && e.timer == 7) ++fired;
    return fired == 3;
  }));
  RemoveWindowTimer(window_, 7);
  Settle(50);
  DrainEvents();
  EXPECT_FALSE(WaitFor([&](const Event& e) { return e.kind == EventKind::Timer; }, 200));
  EXPECT_FALSE(AddWindowTimer(-12345, 1, 10));
}

TEST_F(EventTest, ShortcutsFireBeforeTheFocusedGadget) {
  int field = StringGadget(-1, 10, 10, 200, 30, "text");
  int other = StringGadget(-1, 10, 50, 200, 30, "");
  AddKeyboardShortcut(window_, 0xFF09, 501);                                   // Tab
  AddKeyboardShortcut(window_, 0xFF0D, 502);                                   // Return
  AddKeyboardShortcut(window_, 'N' | ShortcutControl, 503);                    // Ctrl+N
  AddKeyboardShortcut(window_, 0xFF09 | ShortcutShift | ShortcutControl, 504); // Ctrl+Shift+Tab
  SetActiveWindow(window_);
  SetActiveGadget(field);
  Settle(200);
  struct Row { guint keyval; GdkModifierType modifiers; int item; };
  const Row rows[] = {
      {GDK_KEY_Tab, GdkModifierType(0), 501},
      {GDK_KEY_Return, GdkModifierType(0), 502},
      {GDK_KEY_n, GDK_CONTROL_MASK, 503},
      {GDK_KEY_ISO_Left_Tab, GdkModifierType(GDK_SHIFT_MASK | GDK_CONTROL_MASK), 504},
  };
  for (const Row& row : rows) {
    Press(row.keyval, row.modifiers);
    EXPECT_TRUE(WaitFor([&](const Event& e) { return e.kind == EventKind::Menu && e.menuItem == row.item; }, 2000))
        << row.item;
  }
  EXPECT_EQ(GetActiveGadget(), field) << "Tab went to the shortcut, not to focus navigation";
  RemoveKeyboardShortcut(window_, AllShortcuts);
  Press(GDK_KEY_Tab, GdkModifierType(0));
  Settle(100);
  EXPECT_EQ(GetActiveGadget(), other) << "without the shortcut Tab moves the focus again";
}

// A focused text field takes its own editing keys; every other shortcut runs,
// also one that the splitter or panel around the field has a key binding for,
// and the focus stays in the field.
TEST_F(EventTest, FieldInSplitterAndPanelLeavesOtherKeysToTheShortcuts) {
  int splitter = SplitterGadget(-1, 0, 0, 380, 200, SplitterVertical);
  ASSERT_TRUE(OpenGadgetList(splitter, 1));
  int panel = PanelGadget(-1, 0, 0, 180, 180);
  AddGadgetItem(panel, -1, "First");
  int field = StringGadget(-1, 5, 5, 150, 30, "text");
  AddGadgetItem(panel, -1, "Second");
  CloseGadgetList();
  CloseGadgetList();
  ASSERT_TRUE(OpenGadgetList(splitter, 0));
  StringGadget(-1, 5, 5, 150, 30, "left");
  CloseGadgetList();
  struct Row { guint keyval; GdkModifierType modifiers; int shortcut, item; };
  const Row rows[] = {
      {GDK_KEY_F6, GdkModifierType(0), 0xFFC3, 701},
      {GDK_KEY_F8, GdkModifierType(0), 0xFFC5, 702},
      {GDK_KEY_Page_Down, GDK_CONTROL_MASK, 0xFF56 | ShortcutControl, 703},
      {GDK_KEY_a, GDK_CONTROL_MASK, 'A' | ShortcutControl, 0},   // the field's select all
  };
  for (const Row& row : rows) AddKeyboardShortcut(window_, row.shortcut, row.item ? row.item : 704);
  SetActiveWindow(window_);
  for (const Row& row : rows) {
    SetActiveGadget(field);
    Settle(100);
    std::vector<Event> seen;
    Press(row.keyval, row.modifiers);
    WaitFor([](const Event& e) { return e.kind == EventKind::Menu; }, row.item ? 2000 : 300, &seen);
    std::vector<int> items;
    for (const Event& e : seen)
      if (e.kind == EventKind::Menu) items.push_back(e.menuItem);
    EXPECT_EQ(items, row.item ? std::vector<int>{row.item} : std::vector<int>{}) << row.shortcut;
    EXPECT_EQ(GetActiveGadget(), field) << row.shortcut;
  }
  RemoveKeyboardShortcut(window_, AllShortcuts);
}

// The shortcut of a disabled menu item, of an item under a disabled sub-menu
// and, in a window without menus, of a disabled button does nothing; enabled
// again, each runs. A menu item hides a button of its number from the shortcut.
TEST_F(EventTest, ShortcutsOfDisabledItemsAndButtonsDoNothing) {
  int button = ButtonGadget(-1, 10, 10, 100, 30, "OK");
  int dialog = OpenWindow(-1, 500, 50, 300, 200, "Dialog", WindowTitleBar);
  ASSERT_NE(dialog, -1);
  int dialogButton = ButtonGadget(-1, 10, 10, 100, 30, "OK");
  int menu = CreateMenu(-1, window_);
  MenuTitle("File");
  MenuItem(801, "Off");
  MenuItem(802, "On");
  OpenSubMenu("More", -1, 803);
  MenuItem(804, "Inside");
  CloseSubMenu();
  struct Row { int window; guint keyval; int shortcut, item; };
  const Row rows[] = {{window_, GDK_KEY_F2, 0xFFBF, 801}, {window_, GDK_KEY_F3, 0xFFC0, 802},
                      {window_, GDK_KEY_F4, 0xFFC1, 804}, {window_, GDK_KEY_F5, 0xFFC2, button},
                      {dialog, GDK_KEY_Return, 0xFF0D, dialogButton}};
  for (const Row& row : rows) AddKeyboardShortcut(row.window, row.shortcut, row.item);
  auto menuItems = [&](const Row& row) {
    SetActiveWindow(row.window);
    Settle(100);
    DrainEvents();
    int saved = window_;
    window_ = row.window;
    Press(row.keyval, GdkModifierType(0));
    window_ = saved;
    std::vector<Event> seen;
    WaitFor([](const Event& e) { return e.kind == EventKind::Menu; }, 500, &seen);
    std::vector<int> items;
    for (const Event& e : seen)
      if (e.kind == EventKind::Menu) items.push_back(e.menuItem);
    return items;
  };
  DisableMenuItem(menu, 801, true);
  DisableMenuItem(menu, 803, true);
  DisableGadget(button, true);
  DisableGadget(dialogButton, true);
  const std::vector<int> none;
  EXPECT_EQ(menuItems(rows[0]), none) << "a disabled item";
  EXPECT_EQ(menuItems(rows[1]), std::vector<int>{802});
  EXPECT_EQ(menuItems(rows[2]), none) << "an item under a disabled sub-menu";
  EXPECT_EQ(menuItems(rows[3]), std::vector<int>{button}) << "a window with menus: the shortcut is no button's";
  EXPECT_EQ(menuItems(rows[4]), none) << "a disabled button";
  DisableMenuItem(menu, 801, false);
  DisableMenuItem(menu, 803, false);
  DisableGadget(dialogButton, false);
  EXPECT_EQ(menuItems(rows[0]), std::vector<int>{801});
  EXPECT_EQ(menuItems(rows[2]), std::vector<int>{804});
  EXPECT_EQ(menuItems(rows[4]), std::vector<int>{dialogButton});
  FreeMenu(menu);
  CloseWindow(dialog);
}

// Return presses a focused push button, not the window's Return shortcut; on a
// check box or in a field it stays the window's, and Escape is the window's
// everywhere.
TEST_F(EventTest, AFocusedButtonTakesReturn) {
  int field = StringGadget(-1, 10, 10, 200, 30, "");
  int button = ButtonGadget(-1, 10, 50, 100, 30, "Other");
  int check = CheckBoxGadget(-1, 10, 90, 100, 30, "Check");
  AddKeyboardShortcut(window_, 0xFF0D, 801);   // Return
  AddKeyboardShortcut(window_, 0xFF1B, 802);   // Escape
  SetActiveWindow(window_);
  struct Row { int gadget; guint keyval; int item, clicked; };
  const Row rows[] = {
      {button, GDK_KEY_Return, 0, button},
      {button, GDK_KEY_KP_Enter, 0, button},
      {button, GDK_KEY_Escape, 802, 0},
      {check, GDK_KEY_Return, 801, 0},
      {field, GDK_KEY_Return, 801, 0},
  };
  for (const Row& row : rows) {
    SetActiveGadget(row.gadget);
    Settle(100);
    DrainEvents();
    std::vector<Event> seen;
    Press(row.keyval, GdkModifierType(0));
    // Everything the key brings: a button pressed by a key is released after a moment.
    WaitFor([](const Event&) { return false; }, 800, &seen);
    int item = 0, clicked = 0;
    for (const Event& e : seen) {
      if (e.kind == EventKind::Menu) item = e.menuItem;
      if (e.kind == EventKind::Gadget && e.type == GadgetLeftClick) clicked = e.gadget;
    }
    EXPECT_EQ(item, row.item) << row.gadget << " " << row.keyval;
    EXPECT_EQ(clicked, row.clicked) << row.gadget << " " << row.keyval;
  }
  EXPECT_EQ(GetGadgetState(check), 0) << "Return toggled the check box";
  RemoveKeyboardShortcut(window_, AllShortcuts);
}

TEST_F(EventTest, OnlyFieldsAndCanvasesReportTheFocus) {
  int field = StringGadget(-1, 10, 10, 200, 30, "");
  int button = ButtonGadget(-1, 10, 50, 100, 30, "OK");
  int check = CheckBoxGadget(-1, 10, 90, 100, 30, "Check");
  SetActiveWindow(window_);
  Settle(200);
  std::vector<Event> seen;
  auto focusEvents = [&](int gadget) {
    std::vector<int> types;
    for (const Event& e : seen) {
      if (e.kind == EventKind::Gadget && e.gadget == gadget) types.push_back(e.type);
    }
    return types;
  };
  auto fieldFocused = [&](const Event& e) { return e.gadget == field && e.type == GadgetFocus; };
  SetActiveGadget(field);
  ASSERT_TRUE(WaitFor(fieldFocused, 5000, &seen));
  SetActiveGadget(button);
  SetActiveGadget(check);
  SetActiveGadget(field);   // its report comes after any of the others
  ASSERT_TRUE(WaitFor(fieldFocused, 5000, &seen));
  EXPECT_TRUE(focusEvents(button).empty()) << "the focus landing on a button is no press";
  EXPECT_TRUE(focusEvents(check).empty());
  EXPECT_EQ(focusEvents(field), (std::vector<int>{GadgetFocus, GadgetLostFocus, GadgetFocus}));
}

TEST_F(EventTest, GadgetKeyHandlerSeesKeysAfterWindowShortcuts) {
  int list = ListViewGadget(-1, 10, 10, 200, 100);
  std::vector<int> keys;
  SetGadgetKeyHandler(list, [&](int gadget, int shortcut, bool isRelease) {
    EXPECT_EQ(gadget, list);
    if (!isRelease) keys.push_back(shortcut);
    return shortcut == 0xFF0D;   // Return is the list's own
  });
  AddKeyboardShortcut(window_, 0xFF1B, 600);   // Escape belongs to the window
  SetActiveWindow(window_);
  SetActiveGadget(list);
  Settle(200);
  Press(GDK_KEY_Return, GdkModifierType(0));
  Press(GDK_KEY_Escape, GdkModifierType(0));
  Press(GDK_KEY_a, GDK_CONTROL_MASK);
  EXPECT_TRUE(WaitFor([](const Event& e) { return e.kind == EventKind::Menu && e.menuItem == 600; }, 2000));
  EXPECT_EQ(keys, (std::vector<int>{0xFF0D, 'A' | ShortcutControl}));
}

// A key that comes while a shortcut's menu event waits in the queue runs its
// bound callbacks only when its turn comes: after the program took the menu
// event (a grid cell's Return ran before the Paste typed just before it).
TEST_F(EventTest, KeyCallbacksRunInTurnAfterAQueuedShortcut) {
  int canvas = CanvasGadget(-1, 20, 20, 200, 150, CanvasKeyboard);
  AddKeyboardShortcut(window_, 'V' | ShortcutControl, 901);
  std::vector<std::string> order;
  BindGadgetEvent(canvas, [&](const Event&) { order.push_back("key"); }, GadgetKeyDown);
  SetActiveWindow(window_);
  SetActiveGadget(canvas);
  Settle(200);
  DrainEvents();
  Press(GDK_KEY_v, GDK_CONTROL_MASK);
  Press(GDK_KEY_Return, GdkModifierType(0));
  EXPECT_TRUE(order.empty()) << "the Return's callback ran before the shortcut was taken";
  EXPECT_TRUE(WaitFor([&](const Event& e) {
    if (e.kind == EventKind::Menu && e.menuItem == 901) order.push_back("menu");
    return e.kind == EventKind::Gadget && e.gadget == canvas && e.type == GadgetKeyDown;
  }, 2000));
  EXPECT_EQ(order, (std::vector<std::string>{"menu", "key"}));
  // With nothing waiting, the callback runs at once.
  DrainEvents();
  Press(GDK_KEY_Return, GdkModifierType(0));
  EXPECT_EQ(order.size(), 3u);
  UnbindGadgetEvent(canvas);
  RemoveKeyboardShortcut(window_, AllShortcuts);
}

// Input that comes after a key waiting behind a queued shortcut waits too, so
// that the callbacks run in the order of the input: a Delete on the canvas and
// then a click elsewhere must not see the click first (it would select another
// object for the Delete).
TEST_F(EventTest, InputAfterAWaitingKeyKeepsItsOrder) {
  int canvas = CanvasGadget(-1, 20, 20, 200, 150, CanvasKeyboard);
  int button = ButtonGadget(-1, 240, 20, 100, 30, "Other");
  AddKeyboardShortcut(window_, 'V' | ShortcutControl, 901);
  std::vector<std::string> order;
  BindGadgetEvent(canvas, [&](const Event& e) {
    if (e.type == GadgetKeyDown) order.push_back("key");
    if (e.type == GadgetLeftButtonDown) order.push_back("canvas press");
  });
  BindGadgetEvent(button, [&](const Event&) { order.push_back("button click"); }, GadgetLeftClick);
  SetActiveWindow(window_);
  SetActiveGadget(canvas);
  Settle(200);
  DrainEvents();
  auto clickCanvas = [&] {
    GdkWindow* target = gtk_widget_get_window(static_cast<GtkWidget*>(GadgetInnerNative(canvas)));
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
      GdkEvent* button = gdk_event_new(type);
      button->button.window = GDK_WINDOW(g_object_ref(target));
      button->button.button = 1;
      button->button.x = 30, button->button.y = 30;
      button->button.time = GDK_CURRENT_TIME;
      gdk_event_set_device(button, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
      gtk_main_do_event(button);
      gdk_event_free(button);
    }
  };
  Press(GDK_KEY_v, GDK_CONTROL_MASK);
  Press(GDK_KEY_Delete, GdkModifierType(0));
  gtk_button_clicked(GTK_BUTTON(GadgetNative(button)));
  clickCanvas();
  EXPECT_TRUE(order.empty()) << order.front() << " ran before the shortcut was taken";
  EXPECT_TRUE(WaitFor([&](const Event& e) {
    if (e.kind == EventKind::Menu && e.menuItem == 901) order.push_back("menu");
    return e.kind == EventKind::Gadget && e.gadget == canvas && e.type == GadgetLeftClick;
  }, 2000));
  EXPECT_EQ(order, (std::vector<std::string>{"menu", "key", "button click", "canvas press"}));
  UnbindGadgetEvent(canvas);
  UnbindGadgetEvent(button);
  RemoveKeyboardShortcut(window_, AllShortcuts);
}

TEST_F(EventTest, CanvasReportsPointerWheelAndKeys) {
  int canvas = CanvasGadget(-1, 20, 20, 200, 150, CanvasKeyboard);
  SetActiveWindow(window_);
  Settle(300);
  int x, y;
  gdk_window_get_origin(gtk_widget_get_window(static_cast<GtkWidget*>(GadgetInnerNative(canvas))), &x, &y);
  Process pointer;
  ASSERT_TRUE(pointer.Start("xdotool", SplitArguments(
      "mousemove " + std::to_string(x + 50) + " " + std::to_string(y + 40) + " mousedown 1 mousemove " +
      std::to_string(x + 60) + " " + std::to_string(y + 45) + " mouseup 1 click 4 click 5 key q")));
  std::vector<Event> seen;
  auto canvasEvent = [&](int type) {
    return std::find_if(seen.begin(), seen.end(), [&](const Event& e) { return e.gadget == canvas && e.type == type; });
  };
  WaitFor([&](const Event& e) { return e.gadget == canvas && e.type == GadgetInput; }, 8000, &seen);
  pointer.Wait(5000);
  auto down = canvasEvent(GadgetLeftButtonDown);
  ASSERT_NE(down, seen.end());
  EXPECT_EQ(down->x, 50);
  EXPECT_EQ(down->y, 40);
  auto drag = std::find_if(down, seen.end(), [&](const Event& e) { return e.type == GadgetMouseMove; });
  ASSERT_NE(drag, seen.end());
  EXPECT_EQ(drag->buttons, CanvasLeftButton);
  EXPECT_NE(canvasEvent(GadgetLeftButtonUp), seen.end());
  std::vector<int> wheel;
  for (const Event& e : seen) {
    if (e.gadget == canvas && e.type == GadgetMouseWheel) wheel.push_back(e.wheel);
  }
  EXPECT_EQ(wheel, (std::vector<int>{1, -1}));
  auto typed = canvasEvent(GadgetInput);
  ASSERT_NE(typed, seen.end());
  EXPECT_EQ(typed->text, "q");
  EXPECT_NE(canvasEvent(GadgetKeyDown), seen.end());
}

TEST_F(EventTest, WindowStateChangesAreReported) {
  SetActiveWindow(window_);
  Settle(200);
  SetWindowState(window_, WindowStateMaximized);
  EXPECT_TRUE(WaitFor([&](const Event& e) { return e.kind == EventKind::MaximizeWindow && e.window == window_; }));
  EXPECT_EQ(GetWindowState(window_), WindowStateMaximized);
  SetWindowState(window_, WindowNormal);
  EXPECT_TRUE(WaitFor([&](const Event& e) { return e.kind == EventKind::RestoreWindow && e.window == window_; }));
  EXPECT_EQ(GetWindowState(window_), WindowNormal);
}

TEST_F(EventTest, SizeCallbackRunsBeforeTheEventIsTaken) {
  std::vector<std::string> order;
  BindEvent(EventKind::SizeWindow, -1, [&](const Event& e) {
    if (e.window == window_) order.push_back("callback " + std::to_string(WindowWidth(window_)));
  });
  ResizeWindow(window_, Ignore, Ignore, 520, 330);
  ASSERT_TRUE(WaitFor([&](const Event& e) {
    if (e.kind == EventKind::SizeWindow && e.window == window_) order.push_back("event");
    return !order.empty() && order.back() == "event";
  }));
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order.front(), "callback 520");
  EXPECT_EQ(WindowWidth(window_), 520);
  EXPECT_EQ(WindowHeight(window_), 330);
  UnbindEvent(EventKind::SizeWindow, -1);
}

TEST_F(EventTest, ClosingAWindowDropsItsQueuedEvents) {
  int other = OpenWindow(-1, 0, 0, 100, 100, "Other", WindowInvisible);
  Event event = Custom(1);
  event.window = other;
  PostEvent(event);
  Settle(50);   // raised into the queue, not taken
  CloseWindow(other);
  EXPECT_FALSE(WaitFor([&](const Event& e) { return e.window == other; }, 200));
}

// A real drag with the pointer, from a list that offers files to a window that
// takes them.
TEST_F(EventTest, FilesDraggedFromAListDropOnAWindow) {
  int list = ListIconGadget(-1, 10, 10, 180, 120, "Name", 150);
  AddGadgetItem(list, -1, "first.mw");
  int target = OpenWindow(-1, 600, 50, 300, 300, "Target", WindowTitleBar);
  EnableWindowDrop(target, true);
  BindGadgetEvent(list, [&](const Event&) { DragFiles(list, "/tmp/a b.mw\n/tmp/c.mw"); }, GadgetDragStart);
  Settle(400);
  auto origin = [](void* widget, int& x, int& y) {
    gdk_window_get_origin(gtk_widget_get_window(static_cast<GtkWidget*>(widget)), &x, &y);
  };
  int x, y, tx, ty;
  origin(GadgetInnerNative(list), x, y);   // the list view: header, then the first row
  origin(WindowNative(target), tx, ty);
  Event drop = DragWithPointer(x + 40, y + 40, tx + 150, ty + 150);
  ASSERT_EQ(drop.kind, EventKind::Drop);
  EXPECT_EQ(drop.window, target);
  EXPECT_EQ(drop.gadget, -1);
  EXPECT_FALSE(drop.dropIsText);
  EXPECT_EQ(drop.data, "/tmp/a b.mw\n/tmp/c.mw");
  CloseWindow(target);
}

// A row dragged inside its own list with a private type: the row under the drop
// is current when the Drop event arrives.
TEST_F(EventTest, PrivateDragsReorderInsideAList) {
  int list = ListIconGadget(-1, 10, 10, 250, 200, "Tool", 200);
  for (const char* name : {"first", "second", "third", "fourth"}) AddGadgetItem(list, -1, name);
  EnablePrivateDrop(list, 3);
  BindGadgetEvent(list, [&](const Event&) { DragPrivate(list, 3); }, GadgetDragStart);
  SetActiveWindow(window_);
  Settle(400);
  GtkTreeView* view = GTK_TREE_VIEW(GadgetInnerNative(list));
  int x, y;
  gdk_window_get_origin(gtk_tree_view_get_bin_window(view), &x, &y);
  GdkRectangle row;
  GtkTreePath* last = gtk_tree_path_new_from_indices(3, -1);
  gtk_tree_view_get_cell_area(view, last, nullptr, &row);
  gtk_tree_path_free(last);
  Event drop = DragWithPointer(x + 30, y + row.height / 2, x + 30, y + 3 * row.height + row.height / 2);
  ASSERT_EQ(drop.kind, EventKind::Drop);
  EXPECT_EQ(drop.gadget, list);
  EXPECT_EQ(drop.dropPrivateType, 3);
  EXPECT_EQ(GetGadgetState(list), 3) << "the row under the drop";
}

}  // namespace
}  // namespace pl
