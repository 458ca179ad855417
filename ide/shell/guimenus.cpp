// Menus, toolbar and status bar of the main window, made from the plans of
// mainmenu.cpp and maintoolbar.cpp.
#include <set>

#include "commands.h"
#include "iconthemes.h"
#include "mainmenu.h"
#include "maintoolbar.h"
#include "mainwindow.h"
#include "platform/gui/images.h"
#include "platform/gui/menus.h"
#include "platform/gui/requesters.h"
#include "preferencesettings.h"
#include "shell.h"
#include "toolbarconfig.h"

namespace {

// Turns menu and toolbar plans into platform objects and then keeps their item states up to date.
// CreateMainMenu builds the menu, sets its check marks, disables what is unavailable and lets
// UpdateMenuStates apply the facts about source, debugger and compiler. State changes go mostly
// through DisableMenuAndToolbarItem, which also notes them in DisabledItems. CreateMainToolbar,
// called later, reads that set so that new buttons start in the state of their items.
int MainToolbar = -1;  // toolbar number, -1 when there is none
std::set<int> DisabledItems;  // items of menu 0 disabled last, for buttons made later

// Plans use 0 for no image, the platform calls get -1. An image number that no longer exists is
// treated in the same way.
int ImageOrNone(int image) { return image != 0 && pl::IsImage(image) ? image : -1; }

// The calls name no menu and add to the one being built, so this has to follow directly on the
// creation of a menu. Check marks and disabled states are not set here.
void BuildMenu(const MenuPlan& plan) {
  for (const MenuEntry& entry : plan) {
    switch (entry.Kind) {
      case MenuEntryKind::Title: pl::MenuTitle(entry.Text); break;
      case MenuEntryKind::Item: pl::MenuItem(entry.Item, entry.Text, ImageOrNone(entry.Image)); break;
      case MenuEntryKind::CheckItem: pl::MenuCheckItem(entry.Item, entry.Text); break;
      case MenuEntryKind::Separator: pl::MenuBar(); break;
      case MenuEntryKind::OpenSubmenu: pl::OpenSubMenu(entry.Text, -1, entry.Item); break;
      case MenuEntryKind::CloseSubmenu: pl::CloseSubMenu(); break;
    }
  }
}

// Runs after BuildMenu, since it addresses entries by number. Sub-menus with number -1 cannot be
// addressed and are passed over.
void MarkCheckItems(int menu, const MenuPlan& plan) {
  for (const MenuEntry& entry : plan) {
    if (entry.Kind == MenuEntryKind::CheckItem && entry.Checked) pl::SetMenuItemState(menu, entry.Item, true);
    if (entry.Kind == MenuEntryKind::OpenSubmenu && entry.Item != -1) pl::DisableMenuItem(menu, entry.Item, entry.Disabled);
  }
}

void AddToolbarButton(const ToolbarButtonPlan& button) {
  int image = button.Image;
  // The condition also loads the image: an external file replaces the planned one. If loading
  // fails, the user is told and only this button is left out.
  if (!button.ExternalFile.empty() && (image = pl::LoadImage(-1, button.ExternalFile)) == -1) {
    ShowMessageRequester("Mallowscript", Language("Misc", "ToolbarError") + ":\n" + button.ExternalFile, 0);
    return;
  }
  pl::ToolbarImageButton(MainToolbar, button.Item, image, button.Toggle);
  pl::ToolbarButtonText(MainToolbar, button.Item, button.Text);
  if (!button.Tooltip.empty()) pl::ToolbarToolTip(MainToolbar, button.Item, button.Tooltip);
  // The set supplies states decided before the toolbar existed. Availability is asked only for
  // real buttons, not for the Space kind.
  bool disabled = DisabledItems.count(button.Item) || (button.Kind == ToolbarButtonPlan::Button && !IsCommandAvailable(button.Item));
  pl::DisableToolbarButton(MainToolbar, button.Item, disabled);
}

SourceMenuFacts CurrentSourceFacts() { return MenuLists.SourceFacts ? MenuLists.SourceFacts() : SourceMenuFacts{}; }

// Without an active source nothing counts as code.
DebuggerMenuFacts CurrentDebuggerFacts() {
  return MenuLists.DebuggerFacts ? MenuLists.DebuggerFacts() : DebuggerMenuFacts{.IsNonCode = true};
}

// Commands whose subsystem is missing, on the menu and in the popups too.
void DisableUnavailableItems(int menu, const MenuPlan& plan) {
  for (const MenuEntry& entry : plan)
    if ((entry.Kind == MenuEntryKind::Item || entry.Kind == MenuEntryKind::CheckItem) && !IsCommandAvailable(entry.Item))
      pl::DisableMenuItem(menu, entry.Item, true);
}

}  // namespace

// A new menu starts with its items enabled, so the old notes in DisabledItems are cleared before
// UpdateMenuStates fills the set again. If the menu cannot be created, the notes stay untouched.
void CreateMainMenu() {
  if (pl::CreateMenu(MainMenu, WINDOW_Main, Prefs.Global.EnableMenuIcons != 0) == -1) return;
  if (MenuLists.AddExternalToolShortcuts) MenuLists.AddExternalToolShortcuts();
  MenuPlan plan = MainMenuPlan();
  BuildMenu(plan);
  MarkCheckItems(MainMenu, plan);
  DisabledItems.clear();
  DisableUnavailableItems(MainMenu, plan);
  UpdateMenuStates();
}

// The items that stay take their new texts in place; those that come or go are
// put in or taken out where they stand, so the rest of the menu is not made again.
void UpdateRecentFilesMenus() {
  if (!pl::IsMenu(MainMenu)) return CreateMainMenu();
  // Files and projects use two blocks of 100 item numbers, at offsets 0 and 100 from
  // FirstRecentFileItem.
  for (auto [offset, submenu] : {std::pair{0, SubmenuRecentFiles}, std::pair{100, SubmenuRecentProjects}}) {
    std::vector<std::pair<int, std::string>> entries = RecentFileMenuEntries(offset);
    auto entry = entries.begin();
    int position = 0;
    // Walks the numbers and the entries in step, which works because both ascend. If items +0, +1
    // and +2 are shown and the entries are now +0 and +2, then +1 is freed and +2 stays, updated
    // in place.
    for (int item = FirstRecentFileItem + offset; item < FirstRecentFileItem + offset + 100; item++) {
      std::string shown = pl::GetMenuItemText(MainMenu, item);
      if (entry == entries.end() || entry->first != item) {
        if (!shown.empty()) pl::FreeMenuItem(MainMenu, item);
        continue;
      }
      // Position counts the entries already settled, all of which stand before this one, so the
      // new item lands in its right place.
      if (shown.empty()) {
        pl::InsertSubMenuItem(MainMenu, submenu, position, item, entry->second);
        if (!IsCommandAvailable(item)) pl::DisableMenuItem(MainMenu, item, true);
      } else if (shown != entry->second) {
        pl::SetMenuItemText(MainMenu, item, entry->second);
      }
      ++entry, ++position;
    }
    // An empty list disables its sub-menu, the same rule that EndSubmenu applies when the whole
    // menu is planned.
    pl::DisableMenuItem(MainMenu, submenu, entries.empty());
  }
}

// An item set by more than one of these calls keeps the state of the last one.
void UpdateMenuStates() {
  ApplySourceMenuStates(CurrentSourceFacts());
  ApplyDebuggerMenuStates(CurrentDebuggerFacts());
  EnableCompilerCommands(CompilerReady);
}

// The popups are rebuilt whole from their plans. The error log's popup is not among them, as it is
// built each time it is shown.
void CreatePopupMenus() {
  for (int menu : {EditorPopupMenu, TargetsPopupMenu, SourceTabPopupMenu}) {
    if (pl::IsMenu(menu)) pl::FreeMenu(menu);
    pl::CreatePopupMenu(menu, Prefs.Global.EnableMenuIcons != 0);
    MenuPlan plan = PopupMenuPlan(menu);
    BuildMenu(plan);
    DisableUnavailableItems(menu, plan);
  }
}

int CreateMainToolbar() {
  if ((MainToolbar = pl::CreateToolbar(0, WINDOW_Main)) == -1) return -1;
  for (const ToolbarButtonPlan& button : MainToolbarPlan()) {
    if (button.Kind == ToolbarButtonPlan::Separator) {
      pl::ToolbarSeparator(MainToolbar);
    } else {
      AddToolbarButton(button);
      // A Space entry needs a button to take up room, but that button must not be clickable.
      if (button.Kind == ToolbarButtonPlan::Space) pl::DisableToolbarButton(MainToolbar, button.Item, true);
    }
  }
  UpdateMenuStates();  // the buttons follow their items, set before the toolbar existed
  ShowMainToolbarByPreference();
  return MainToolbar;
}

void ShowMainToolbarByPreference() {
  if (MainToolbar != -1) pl::HideToolbar(MainToolbar, !Prefs.Global.ShowToolbar);
}

// Availability is merged in first, so the set, the menu and the button all receive the same final
// state.
void DisableMenuAndToolbarItem(int MenuItem, bool Disable) {
  Disable = Disable || !IsCommandAvailable(MenuItem);  // never enabled and inert
  if (Disable) DisabledItems.insert(MenuItem);
  else DisabledItems.erase(MenuItem);
  pl::DisableMenuItem(MainMenu, MenuItem, Disable);
  if (MainToolbar != -1) pl::DisableToolbarButton(MainToolbar, MenuItem, Disable);
}

void ApplyDebuggerMenuStates(const DebuggerMenuFacts& Facts) {
  MenuStates states = DebuggerMenuStates(Facts);
  for (auto [item, checked] : states.Checks) pl::SetMenuItemState(MainMenu, item, checked);
  if (MainToolbar != -1) pl::SetToolbarButtonState(MainToolbar, DebuggerCommand, Facts.DebuggerOn);
  for (const MenuItemState& state : states.Enable) DisableMenuAndToolbarItem(state.Item, state.Disabled);
  // Has to come last: without a debugger the states above disable item 72, and the error log's own
  // facts then decide about it.
  if (MenuLists.ErrorLogFacts) ApplyErrorLogMenuStates(MenuLists.ErrorLogFacts());
}

void ApplyErrorLogMenuStates(const ErrorLogMenuFacts& Facts) {
  MenuStates states = ErrorLogMenuStates(Facts, Prefs.Global.AlwaysHideLog != 0);
  for (auto [item, checked] : states.Checks) pl::SetMenuItemState(MainMenu, item, checked);
  for (const MenuItemState& state : states.Enable) DisableMenuAndToolbarItem(state.Item, state.Disabled);
}

void ApplySourceMenuStates(const SourceMenuFacts& Facts) {
  MenuStates states = SourceMenuStates(Facts);
  for (auto [item, checked] : states.Checks) pl::SetMenuItemState(MainMenu, item, checked);
  for (const MenuItemState& state : states.Enable) {
    bool menuOnly = state.Item >= 49 && state.Item <= 51;  // form commands: the toolbar keeps its own state
    // Items 49 to 51 also bypass DisabledItems, so their state is not handed on to buttons made
    // later.
    if (menuOnly) pl::DisableMenuItem(MainMenu, state.Item, state.Disabled || !IsCommandAvailable(state.Item));
    else DisableMenuAndToolbarItem(state.Item, state.Disabled);
  }
}
