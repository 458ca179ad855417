// The running IDE's commands under a real display: toolbar buttons carry their
// tooltips and overflow texts and follow their commands' states, items follow
// the active source, a disabled item's shortcut does nothing, and a popup menu shown from the IDE's own event loop opens
// and delivers the item chosen with the mouse; Help > About opens its window.
// The recent files' sub-menu follows the list without the menu being made again.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <thread>

#include "commands.h"
#include "maintoolbar.h"
#include "mainwindow.h"
#include "platform/gui/app.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/process.h"
#include "shell.h"
#include "testing/gui_test_support.h"

namespace {

// Lets GTK and the IDE's dispatcher handle everything that comes for a while.
void Settle(int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 10) {
    FlushEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void CheckToolbar() {
  EXPECT_EQ(pl::GetToolbarToolTip(0, 52), "Compile/Run");
  EXPECT_EQ(pl::OverflowMenuText(0, 52), "Compile/Run");  // the mnemonic is not shown
  EXPECT_EQ(pl::GetToolbarToolTip(0, 62), "");  // Stop shows the placeholder image: no tooltip
  EXPECT_FALSE(pl::OverflowMenuText(0, 62).empty());
  // Without its subsystem Use Debugger is disabled, its button with its item.
  Commands.ToggleTargetDebugger = nullptr;
  UpdateMenuStates();
  EXPECT_TRUE(pl::IsMenuItemDisabled(MainMenu, 61));
  EXPECT_TRUE(pl::IsToolbarButtonDisabled(0, 61));
  EXPECT_FALSE(pl::IsToolbarButtonDisabled(0, 101) && pl::IsMenuItemDisabled(MainMenu, 101));
}

void CheckStatesWithAndWithoutSource() {
  MenuLists.SourceFacts = [] { return SourceMenuFacts{}; };
  UpdateMenuStates();
  for (int item : {2, 43, 44, 60}) EXPECT_TRUE(pl::IsMenuItemDisabled(MainMenu, item)) << item;
  for (int submenu : {SubmenuRecentFiles, SubmenuRecentProjects, SubmenuDefaultTarget, SubmenuBuildTarget})
    EXPECT_TRUE(pl::IsMenuItemDisabled(MainMenu, submenu)) << submenu;
  EXPECT_FALSE(pl::IsMenuItemDisabled(MainMenu, SubmenuFileFormat));
  Commands.SaveActiveSource = [] {};
  Commands.CloseProject = [] {};
  MenuLists.SourceFacts = [] { return SourceMenuFacts{.HasActiveSource = true, .IsNamed = true}; };
  UpdateMenuStates();
  EXPECT_FALSE(pl::IsMenuItemDisabled(MainMenu, 2));
  EXPECT_TRUE(pl::IsMenuItemDisabled(MainMenu, 43));  // still no project
  Commands.EditorUndo = Commands.FormUndo = nullptr;
  UpdateMenuStates();
  EXPECT_TRUE(pl::IsMenuItemDisabled(MainMenu, 18));  // Undo without an editor
  MenuLists.SourceFacts = [] { return SourceMenuFacts{}; };
  UpdateMenuStates();
  EXPECT_TRUE(pl::IsMenuItemDisabled(MainMenu, 2));
}

// A disabled item's shortcut does nothing, whether or not its command would
// check for itself; enabled, it runs the command.
void CheckShortcutOfADisabledItem() {
  int saves = 0;
  Commands.SaveActiveSource = [&] { ++saves; };
  pl::SetActiveWindow(WINDOW_Main);
  Settle(200);
  auto pressCtrlS = [] {
    pl::RunAndWait("xdotool", {"key", "ctrl+s"}, 10000, nullptr, {});
    Settle(300);
  };
  MenuLists.SourceFacts = [] { return SourceMenuFacts{}; };
  UpdateMenuStates();
  ASSERT_TRUE(pl::IsMenuItemDisabled(MainMenu, 2));
  pressCtrlS();
  EXPECT_EQ(saves, 0) << "the shortcut of the disabled Save ran it";
  MenuLists.SourceFacts = [] { return SourceMenuFacts{.HasActiveSource = true, .IsNamed = true}; };
  UpdateMenuStates();
  pressCtrlS();
  EXPECT_EQ(saves, 1);
  Commands.SaveActiveSource = [] {};
  MenuLists.SourceFacts = [] { return SourceMenuFacts{}; };
  UpdateMenuStates();
}

// The texts of the labels under widget, top to bottom.
void CollectLabels(GtkWidget* widget, std::vector<std::string>& texts) {
  if (GTK_IS_LABEL(widget)) texts.push_back(gtk_label_get_text(GTK_LABEL(widget)));
  else if (GTK_IS_CONTAINER(widget))
    gtk_container_forall(GTK_CONTAINER(widget), [](GtkWidget* child, gpointer data) {
      CollectLabels(child, *static_cast<std::vector<std::string>*>(data));
    }, &texts);
}

// The sub-menu opened by the menu item labelled title, anywhere under widget.
GtkWidget* FindSubMenu(GtkWidget* widget, const std::string& title) {
  GtkWidget* submenu = GTK_IS_MENU_ITEM(widget) ? gtk_menu_item_get_submenu(GTK_MENU_ITEM(widget)) : nullptr;
  if (submenu) {
    std::vector<std::string> labels;
    CollectLabels(gtk_bin_get_child(GTK_BIN(widget)), labels);
    if (!labels.empty() && labels[0] == title) return submenu;
    if (GtkWidget* found = FindSubMenu(submenu, title)) return found;
  }
  GtkWidget* found = nullptr;
  if (!GTK_IS_MENU_ITEM(widget) && GTK_IS_CONTAINER(widget)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child && !found; child = child->next) found = FindSubMenu(GTK_WIDGET(child->data), title);
    g_list_free(children);
  }
  return found;
}

// Entries that move down take the next texts, new ones come in where they stand
// in the list, dropped ones go, an empty list disables the sub-menu; an entry put
// in later opens its file.
void CheckRecentFilesFollowTheList() {
  std::vector<std::string> list{"old.mw"};
  MenuLists.RecentFileMenuText = [&](int entry) {
    return entry >= 1 && entry <= int(list.size()) ? list[size_t(entry - 1)] : std::string();
  };
  std::vector<int> opened;
  Commands.OpenRecentFileEntry = [&](int entry) { opened.push_back(entry); };
  CreateMainMenu();
  GtkWidget* window = static_cast<GtkWidget*>(pl::WindowNative(WINDOW_Main));
  struct Step {
    std::vector<std::string> list, shown;
  };
  const Step steps[] = {
      {{"a.mw", "b.mw"}, {"a.mw", "b.mw"}},
      {{"c.mw", "a.mw", "b.mw"}, {"c.mw", "a.mw", "b.mw"}},
      {{"c.mw", "", "b.mw"}, {"c.mw", "b.mw"}},
      {{"c.mw", "d.mw", "b.mw"}, {"c.mw", "d.mw", "b.mw"}},
      {{}, {}},
      {{"e.mw"}, {"e.mw"}},
  };
  for (const Step& step : steps) {
    list = step.list;
    UpdateRecentFilesMenus();
    GtkWidget* submenu = FindSubMenu(window, "Recent Files");
    ASSERT_TRUE(submenu);
    std::vector<std::string> shown;
    CollectLabels(submenu, shown);
    EXPECT_EQ(shown, step.shown) << "after " << step.list.size() << " entries";
    EXPECT_EQ(pl::IsMenuItemDisabled(MainMenu, SubmenuRecentFiles), step.shown.empty());
    if (step.shown.size() == 3 && step.list[1] == "d.mw") {
      GList* items = gtk_container_get_children(GTK_CONTAINER(submenu));
      gtk_menu_item_activate(GTK_MENU_ITEM(g_list_nth_data(items, 1)));
      g_list_free(items);
      Settle(200);
      EXPECT_EQ(opened, std::vector<int>{2}) << "the entry put in the gap";
    }
  }
  MenuLists.RecentFileMenuText = nullptr;
  Commands.OpenRecentFileEntry = nullptr;
  CreateMainMenu();
}

void PostMenu(int window, int item) {
  pl::Event menu;
  menu.kind = pl::EventKind::Menu;
  menu.window = window;
  menu.menuItem = item;
  pl::PostEvent(menu);
}

void RightClickErrorLog() {
  pl::Event click;
  click.kind = pl::EventKind::Gadget;
  click.window = WINDOW_Main;
  click.gadget = GADGET_ErrorLog;
  click.type = pl::GadgetRightClick;
  pl::PostEvent(click);
}

TEST(CommandsGui, ToolbarStatesAndPopupMenus) {
  std::string home = NewHomeFolder("commandsgui");
  ConnectGui();
  int stage = 0;
  auto nextEvent = Services.NextEvent;
  Services.NextEvent = [&](bool wait) -> WindowEvent {
    if (!wait) return nextEvent(wait);
    if (stage == 0) {
      stage = 1;
      Settle(300);
      CheckToolbar();
      CheckStatesWithAndWithoutSource();
      CheckShortcutOfADisabledItem();
      CheckRecentFilesFollowTheList();
      pl::SetClipboardText("");
      pl::SetActiveWindow(WINDOW_Main);
      Settle(200);
      RightClickErrorLog();
    } else if (stage == 1) {
      stage = 2;
      Settle(300);
      EXPECT_TRUE(pl::IsPopupMenuShown(ErrorLogPopupMenu));
      int x = 0, y = 0;
      EXPECT_TRUE(pl::MenuItemScreenCenter(ErrorLogPopupMenu, 74, &x, &y));
      EXPECT_TRUE(ClickDesktopPoint(x, y));
      for (int waited = 0; waited < 5000 && pl::GetClipboardText().empty(); waited += 100) Settle(100);
      EXPECT_EQ(pl::GetClipboardText(), "Welcome aboard !\n");
      EXPECT_FALSE(pl::IsPopupMenuShown(ErrorLogPopupMenu));
      // Help > About opens the About window; its Escape shortcut closes it.
      PostMenu(WINDOW_Main, 101);
      Settle(300);
      EXPECT_TRUE(pl::IsWindow(WINDOW_About) && pl::IsWindowVisible(WINDOW_About));
      PostMenu(WINDOW_About, GADGET_About_Ok);
      Settle(200);
      EXPECT_FALSE(pl::IsWindow(WINDOW_About));
      pl::Event close;
      close.kind = pl::EventKind::CloseWindow;
      close.window = WINDOW_Main;
      pl::PostEvent(close);
    }
    return nextEvent(wait);
  };
  EXPECT_EQ(RunIDE({"-p", home + "session.prefs"}), 0);
  EXPECT_EQ(stage, 2);
  std::filesystem::remove_all(home);
}

}  // namespace
