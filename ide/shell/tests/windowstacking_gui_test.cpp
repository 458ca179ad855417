// Windows over windows in the whole running IDE under a window manager: the
// Debug Output window a new run opens comes where the user moved the last one;
// with Stay on Top it stays over the main window, yet the main window's menu and
// the IDE's own file chooser show above it, also when it is raised by new output;
// opening the Character Table leaves the Color Picker's window open.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "commands.h"
#include "debugger/debugger.h"
#include "platform/gui/windows.h"
#include "shell.h"
#include "testing/gui_test_support.h"
#include "testing/popup_test_support.h"
#include "tools/tools.h"
#include "wholeide.h"

#include <gdk/gdkx.h>  // last: its X11 names would clash with the test framework's
#include <gtk/gtk.h>

namespace {

std::string Home;

unsigned long XWindowOf(GtkWidget* widget) { return GDK_WINDOW_XID(gtk_widget_get_window(widget)); }
unsigned long XWindowOf(int window) { return XWindowOf(static_cast<GtkWidget*>(pl::WindowNative(window))); }

// Where a window is in the desktop's stacking order, bottom first: the place of
// the child of the root that holds it (its frame).
int StackPlace(unsigned long window) {
  Display* display = gdk_x11_get_default_xdisplay();
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  for (::Window at = window;; at = parent) {
    if (!XQueryTree(display, at, &root, &parent, &children, &count)) return -1;
    if (children) XFree(children);
    if (parent == root) {
      window = at;
      break;
    }
  }
  XQueryTree(display, root, &root, &parent, &children, &count);
  int place = -1;
  for (unsigned i = 0; i < count; i++)
    if (children[i] == window) place = int(i);
  if (children) XFree(children);
  return place;
}

// The IDE window of a kind that is shown now: a menu's or a dialog's.
GtkWidget* ShownToplevel(const std::function<bool(GtkWidget*)>& isKind) {
  GtkWidget* found = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* at = all; at; at = at->next)
    if (gtk_widget_get_mapped(GTK_WIDGET(at->data)) && isKind(GTK_WIDGET(at->data))) found = GTK_WIDGET(at->data);
  g_list_free(all);
  return found;
}

bool IsMenuWindow(GtkWidget* window) { return GTK_IS_MENU(gtk_bin_get_child(GTK_BIN(window))); }

void Report(const std::string& json) { WebViewDebuggerCallback("[" + json + "]"); }

void StartRun() {
  Report(R"({"command": 0, "filename": ")" + Home + R"(a.mw", "sourcePath": ")" + Home + R"(", "includes": []})");
  Report(R"({"command": 5, "text": "hello"})");
}

int DebugOutputWindow() { return WebViewDebugger ? WebViewDebugger->Windows[DebugOutputSlot] : 0; }

void NewRunOpensWhereTheLastWindowWasLeft() {
  StartRun();
  int first = DebugOutputWindow();
  ASSERT_TRUE(first && WaitUntil([&] { return pl::IsWindowVisible(first); }));
  Settle(500);
  RunXDoTool("windowmove " + std::to_string(XWindowOf(first)) + " 333 222");
  ASSERT_TRUE(WaitUntil([&] { return pl::WindowX(first) != 100 && pl::WindowY(first) != 100; }, 5000));
  Settle(300);
  int x = pl::WindowX(first), y = pl::WindowY(first);
  StartRun();
  int second = DebugOutputWindow();
  ASSERT_TRUE(second && second != first && WaitUntil([&] { return pl::IsWindowVisible(second); }));
  Settle(500);
  EXPECT_EQ(pl::WindowX(second), x);
  EXPECT_EQ(pl::WindowY(second), y);
}

// The Debug Output window over the main window's middle and menu bar.
void DialogsAndMenusShowAboveStayOnTopWindows() {
  int output = DebugOutputWindow();
  ASSERT_TRUE(output);
  pl::ResizeWindow(output, pl::WindowX(WINDOW_Main), pl::WindowY(WINDOW_Main), 700, 500);
  Settle(500);
  EXPECT_GT(StackPlace(XWindowOf(output)), StackPlace(XWindowOf(WINDOW_Main))) << "it stays over the main window";
  pl::SetActiveWindow(WINDOW_Main);
  Settle(500);
  EXPECT_GT(StackPlace(XWindowOf(output)), StackPlace(XWindowOf(WINDOW_Main))) << "it stays over the active main window";

  ASSERT_TRUE(PressKeyInWindow(WINDOW_Main, "alt+f"));
  GtkWidget* menu = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (menu = ShownToplevel(IsMenuWindow)) != nullptr; }, 5000)) << "the File menu did not open";
  Settle(300);
  EXPECT_GT(StackPlace(XWindowOf(menu)), StackPlace(XWindowOf(output))) << "the open menu is above it";
  ShowDebugOutputWindow(*WebViewDebugger, false);  // new output raises it
  Settle(500);
  EXPECT_GT(StackPlace(XWindowOf(menu)), StackPlace(XWindowOf(output))) << "the open menu is above it once it is raised";
  RunXDoTool("key Escape");
  Settle(300);

  // The file chooser runs its own loop: it is looked at from there, then cancelled.
  struct Look {
    int Output;
    int DialogPlace = -1, OutputPlace = -1;
  } look{output};
  g_timeout_add(200, [](gpointer data) -> gboolean {
    auto& l = *static_cast<Look*>(data);
    GtkWidget* dialog = ShownToplevel([](GtkWidget* w) { return GTK_IS_FILE_CHOOSER_DIALOG(w); });
    if (!dialog) return G_SOURCE_CONTINUE;
    ShowDebugOutputWindow(*WebViewDebugger, false);
    Settle(500);
    l.DialogPlace = StackPlace(XWindowOf(dialog)), l.OutputPlace = StackPlace(XWindowOf(l.Output));
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    return G_SOURCE_REMOVE;
  }, &look);
  pl::SetActiveWindow(WINDOW_Main);
  Settle(300);
  Commands.SaveSourceAs();
  EXPECT_GT(look.DialogPlace, look.OutputPlace) << "the Save dialog is above it";
}

void CharacterTableLeavesTheColorPickerOpen() {
  Commands.OpenPanelTool("ColorPicker");
  PanelTool* picker = FindPanelTool("ColorPicker");
  ASSERT_TRUE(picker && picker->ToolWindowOpen);
  int window = int(picker->ToolWindow);
  ASSERT_TRUE(WaitUntil([&] { return pl::IsWindowVisible(window); }));
  Commands.OpenPanelTool("AsciiTable");
  PanelTool* table = FindPanelTool("AsciiTable");
  ASSERT_TRUE(table && table->ToolWindowOpen && WaitUntil([&] { return pl::IsWindowVisible(int(table->ToolWindow)); }));
  Settle(1000);
  EXPECT_TRUE(picker->ToolWindowOpen && pl::IsWindow(window) && pl::IsWindowVisible(window));
}

TEST(WindowStackingGui, DebugOutputPlaceDialogsMenusAndToolWindows) {
  Home = NewHomeFolder("windowstackinggui-");
  std::ofstream(Home + "a.mw") << "a = 1\n";
  std::ofstream(Home + "session.prefs") << "\n[ToolsPanel]\nActiveTools = 0\n";
  ConnectWholeIde();
  MessageBoxHook = [](const std::string&, const std::string& text, int) {
    std::fprintf(stderr, "message box: %s\n", text.c_str());
    return 7;
  };
  EXPECT_TRUE(RunIdeScenario({"-p", Home + "session.prefs", Home + "a.mw"}, [] {
    pl::ResizeWindow(WINDOW_Main, 0, 0, 1000, 800);
    RunXDoTool("search --sync --onlyvisible --name Mallowscript windowactivate --sync");
    Settle(500);
    CreateWebViewDebugger();
    NewRunOpensWhereTheLastWindowWasLeft();
    DialogsAndMenusShowAboveStayOnTopWindows();
    CharacterTableLeavesTheColorPickerOpen();
  }));
}

}  // namespace
