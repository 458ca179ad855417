// Menus, toolbar and status bar of the main window, made from the plans of
// mainmenu.cpp and maintoolbar.cpp.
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

int MainToolbar = -1;  // toolbar number, -1 when there is none

int ImageOrNone(int image) { return image != 0 && pl::IsImage(image) ? image : -1; }

void BuildMenu(const MenuPlan& plan) {
  for (const MenuEntry& entry : plan) {
    switch (entry.Kind) {
      case MenuEntryKind::Title: pl::MenuTitle(entry.Text); break;
      case MenuEntryKind::Item: pl::MenuItem(entry.Item, entry.Text, ImageOrNone(entry.Image)); break;
      case MenuEntryKind::CheckItem: pl::MenuCheckItem(entry.Item, entry.Text); break;
      case MenuEntryKind::Separator: pl::MenuBar(); break;
      case MenuEntryKind::OpenSubmenu: pl::OpenSubMenu(entry.Text); break;
      case MenuEntryKind::CloseSubmenu: pl::CloseSubMenu(); break;
    }
  }
}

void MarkCheckItems(int menu, const MenuPlan& plan) {
  for (const MenuEntry& entry : plan)
    if (entry.Kind == MenuEntryKind::CheckItem && entry.Checked) pl::SetMenuItemState(menu, entry.Item, true);
}

void AddToolbarButton(const ToolbarButtonPlan& button) {
  int image = button.Image;
  if (!button.ExternalFile.empty() && (image = pl::LoadImage(-1, button.ExternalFile)) == -1) {
    ShowMessageRequester("Mallowscript", Language("Misc", "ToolbarError") + ":\n" + button.ExternalFile, 0);
    return;
  }
  pl::ToolbarImageButton(MainToolbar, button.Item, image, button.Toggle);
  if (!button.Tooltip.empty()) pl::ToolbarToolTip(MainToolbar, button.Item, button.Tooltip);
}

}  // namespace

void CreateMainMenu() {
  if (pl::CreateMenu(MainMenu, WINDOW_Main, Prefs.Global.EnableMenuIcons != 0) == -1) return;
  MenuPlan plan = MainMenuPlan();
  BuildMenu(plan);
  MarkCheckItems(MainMenu, plan);
  ApplySourceMenuStates(MenuLists.SourceFacts ? MenuLists.SourceFacts() : SourceMenuFacts{});
  // Without an active source nothing counts as code.
  ApplyDebuggerMenuStates(MenuLists.DebuggerFacts ? MenuLists.DebuggerFacts() : DebuggerMenuFacts{.IsNonCode = true});
}

void CreatePopupMenus() {
  for (int menu : {EditorPopupMenu, TargetsPopupMenu, SourceTabPopupMenu}) {
    if (pl::IsMenu(menu)) pl::FreeMenu(menu);
    pl::CreatePopupMenu(menu, Prefs.Global.EnableMenuIcons != 0);
    BuildMenu(PopupMenuPlan(menu));
  }
}

int CreateMainToolbar() {
  if ((MainToolbar = pl::CreateToolbar(0, WINDOW_Main)) == -1) return -1;
  for (const ToolbarButtonPlan& button : MainToolbarPlan()) {
    if (button.Kind == ToolbarButtonPlan::Separator) {
      pl::ToolbarSeparator(MainToolbar);
    } else {
      AddToolbarButton(button);
      if (button.Kind == ToolbarButtonPlan::Space) pl::DisableToolbarButton(MainToolbar, button.Item, true);
    }
  }
  if (!DefaultCompiler.IsReady) {
    pl::DisableToolbarButton(MainToolbar, CompileCommand, true);
    pl::DisableToolbarButton(MainToolbar, SyntaxCheckCommand, true);
  }
  ShowMainToolbarByPreference();
  return MainToolbar;
}

void ShowMainToolbarByPreference() {
  if (MainToolbar != -1) pl::HideToolbar(MainToolbar, !Prefs.Global.ShowToolbar);
}

void DisableMenuAndToolbarItem(int MenuItem, bool Disable) {
  pl::DisableMenuItem(MainMenu, MenuItem, Disable);
  if (MainToolbar != -1) pl::DisableToolbarButton(MainToolbar, MenuItem, Disable);
}

void ApplyDebuggerMenuStates(const DebuggerMenuFacts& Facts) {
  MenuStates states = DebuggerMenuStates(Facts);
  for (auto [item, checked] : states.Checks) pl::SetMenuItemState(MainMenu, item, checked);
  if (MainToolbar != -1) pl::SetToolbarButtonState(MainToolbar, DebuggerCommand, Facts.DebuggerOn);
  for (const MenuItemState& state : states.Enable) DisableMenuAndToolbarItem(state.Item, state.Disabled);
}

void ApplySourceMenuStates(const SourceMenuFacts& Facts) {
  MenuStates states = SourceMenuStates(Facts);
  for (auto [item, checked] : states.Checks) pl::SetMenuItemState(MainMenu, item, checked);
  for (const MenuItemState& state : states.Enable) {
    bool menuOnly = state.Item >= 49 && state.Item <= 51;  // form commands: the toolbar keeps its own state
    if (menuOnly) pl::DisableMenuItem(MainMenu, state.Item, state.Disabled);
    else DisableMenuAndToolbarItem(state.Item, state.Disabled);
  }
}
