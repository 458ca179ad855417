// The row of source tabs above the editors: the main window's tab bar
// (GADGET_FilesPanel), one tab per element of SourceList in the same order, with
// the FilesPanel preferences, its events, the source list menu of the list
// button and the tab menu of a right click.
#include "sourcetabs.h"

#include <algorithm>

#include "opensources.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/menus.h"
#include "shell/mainmenu.h"
#include "shell/mainwindow.h"
#include "shell/shell.h"
#include "sources/tabbar/tabbar.h"
#include "sources/tabbar/tabbargadget.h"

namespace {

constexpr int NewTabImage = 50;          // the theme's Misc:FilePanelNew
// Source i of the list menu gets the item number 1791 + i, so the third source is 1793.
constexpr int SourceListFirstItem = 1791;

// Exactly one of MultiRow and ListButton is set: a bar with several rows gets no list button.
// ApplySourceTabsPreferences keeps the same pairing.
int64_t AttributesFromPreferences() {
  const auto& editor = Prefs.Editor;
  return (editor.FilesPanelMultiline ? TabBarAttribute::MultiRow : TabBarAttribute::ListButton) |
         (editor.FilesPanelCloseButtons ? TabBarAttribute::CloseButtons : 0);
}

// The button goes to a special position instead of an index, so it does not shift the tab indexes,
// which must equal the SourceList indexes. A missing theme image falls back to 0, no image.
void AddNewTabButton() {
  if (Prefs.Editor.FilesPanelNewButton)
    TabBarAddItem(GADGET_FilesPanel, TabBarNewTabItemPosition, "", pl::IsImage(NewTabImage) ? NewTabImage : 0, 0);
}

// A dragged tab changed places in the bar: its source (the active one, selected
// by the press) moves to the same place in SourceList.
void MoveActiveSourceTo(int index) {
  int from = SourceIndex(ActiveSource);
  // Nothing moves when the active source is not in the list, the target is outside it, or the tab
  // came back to its old place.
  if (from < 0 || index < 0 || index >= int(SourceList.size()) || index == from) return;
  auto begin = SourceList.begin();
  // Rotating shifts the sources in between by one and keeps their order. In A B C D, moving B from
  // 1 to 3 gives A C D B; moving D from 3 to 1 gives A D B C. Only the owning pointers move, so
  // ActiveSource stays valid.
  if (index > from) std::rotate(begin + from, begin + from + 1, begin + index + 1);
  else std::rotate(begin + index, begin + from, begin + from + 1);
}

// The menu is built anew at each opening, so it shows the current titles and order; the previous
// one is freed first.
void ShowSourceListMenu() {
  if (pl::IsMenu(SourceListPopupMenu)) pl::FreeMenu(SourceListPopupMenu);
  pl::CreatePopupMenu(SourceListPopupMenu, false);
  for (size_t i = 0; i < SourceList.size(); i++) pl::MenuItem(SourceListFirstItem + int(i), SourceTabTitle(SourceList[i].get()));
  pl::DisplayPopupMenu(SourceListPopupMenu, WINDOW_Main);
}

// A right click on a tab activates its source and offers the tab menu for it.
void ShowSourceTabMenu() {
  TabBar* bar = TabBarOfGadget(GADGET_FilesPanel);
  TabBarItem* hovered = bar ? bar->HoverItem : nullptr;
  // The tab comes from the bar's hover item, not from the event. No bar, no hovered item or the
  // new-tab button gives -1, which the next line rejects.
  int index = bar && hovered && hovered != &bar->NewTabItem ? int(TabBarGetItemIndex(GADGET_FilesPanel, hovered)) : -1;
  if (index < 0 || index >= int(SourceList.size())) return;
  if (SourceList[size_t(index)].get() != ActiveSource) {
    ChangeActiveSource(SourceList[size_t(index)].get());
    // Redrawn at once so the new selection is visible before the menu opens.
    TabBarRedraw(GADGET_FilesPanel);
  }
  // Read after the switch above, so the facts below describe the clicked tab and the menu commands
  // act on that source.
  SourceFile* source = ActiveSource;
  bool isProjectTab = source == ProjectSource, isProjectOpen = ProjectSource != nullptr;
  bool isProjectFile = source->ProjectFileLink != nullptr, isNamed = !source->FileName.empty();
  int menu = SourceTabPopupMenu;
  // Add and Remove complement each other: with a project open and an ordinary tab exactly one of
  // them is enabled, otherwise neither.
  pl::DisableMenuItem(menu, 45, !isProjectOpen || isProjectTab || isProjectFile);   // AddProjectFile
  pl::DisableMenuItem(menu, 46, !isProjectOpen || isProjectTab || !isProjectFile);  // RemoveProjectFile
  pl::DisableMenuItem(menu, 2, isProjectTab);                                        // Save
  pl::DisableMenuItem(menu, 3, isProjectTab);                                        // SaveAs
  // Reload needs a file on record and is also off for a source with a form window.
  pl::DisableMenuItem(menu, 5, !isNamed || isProjectTab || source->FormWindow);      // Reload
  pl::DisableMenuItem(menu, 14, isProjectTab || !isNamed);                           // ShowInFolder
  pl::DisplayPopupMenu(menu, WINDOW_Main);
}

}  // namespace

void CreateSourceTabs() {
  TabBarLoadSystemColors();
  TabBarGadget(GADGET_FilesPanel, 0, 0, 0, 0, AttributesFromPreferences(), WINDOW_Main);
  AddNewTabButton();
}

void ApplySourceTabsPreferences() {
  // AddNewTabButton can only add, so the button is removed first; this is what makes it disappear
  // when the preference is switched off.
  TabBarRemoveItem(GADGET_FilesPanel, TabBarNewTabItemPosition);
  AddNewTabButton();
  const auto& editor = Prefs.Editor;
  TabBarSetAttribute(GADGET_FilesPanel, TabBarAttribute::MultiRow, editor.FilesPanelMultiline, 1);
  TabBarSetAttribute(GADGET_FilesPanel, TabBarAttribute::ListButton, !editor.FilesPanelMultiline, 1);
  TabBarSetAttribute(GADGET_FilesPanel, TabBarAttribute::CloseButtons, editor.FilesPanelCloseButtons, 1);
}

// An index of -1 appends. The caller has to change SourceList in the same way, because tabs and
// sources are matched by position alone.
void AddSourceTab(const std::string& text) { TabBarAddItem(GADGET_FilesPanel, -1, text, 0, 0); }

void InsertSourceTab(int index, const std::string& text) { TabBarAddItem(GADGET_FilesPanel, index, text, 0, 0); }

void RemoveSourceTab(int index) { TabBarRemoveItem(GADGET_FilesPanel, index); }

void SelectSourceTab(int index) { TabBarSetState(GADGET_FilesPanel, index); }

void SetSourceTabText(int index, const std::string& text) { TabBarSetItemText(GADGET_FilesPanel, index, text); }

void SetSourceTabColors(int index, int textColor, int backColor) {
  // Colour slot 1 takes the text colour and slot 2 the background.
  TabBarSetItemColor(GADGET_FilesPanel, index, 1, textColor);
  TabBarSetItemColor(GADGET_FilesPanel, index, 2, backColor);
}

void SetSourceTabImage(int index, int image) { TabBarSetItemImage(GADGET_FilesPanel, index, image); }

// Gives 0 before the bar exists, so a layout can be computed without it.
int SourceTabsHeight() { return pl::IsGadget(GADGET_FilesPanel) ? pl::GadgetHeight(GADGET_FilesPanel) : 0; }

void SourceTabsEvent(const WindowEvent& event) {
  // Holds a tab index only for the Selected, CloseTab and Moved events; the other cases do not use
  // it. For Moved it is the new place of the tab.
  int index = int(event.Value);
  switch (event.Type) {
    case TabBarEvent::Selected: SourceTabChosen(index); break;
    case TabBarEvent::CloseTab: SourceTabCloseChosen(index); break;
    case TabBarEvent::NewTab: NewSourceTabChosen(); break;
    case TabBarEvent::Moved: MoveActiveSourceTo(index); break;
    case TabBarEvent::ListButton: ShowSourceListMenu(); break;
    case TabBarEvent::SizeChanged: ResizeMainWindow(); break;
    case pl::GadgetRightClick: ShowSourceTabMenu(); break;
    default: break;
  }
}

// Wraps the two hooks it finds: their earlier work runs first, then the tab bar is started or shut
// down. It must run before the shell calls those hooks, and a second run would start and stop the
// bar twice.
void ConnectSourceTabs() {
  Services.ApplyTabBarPreferences = ApplySourceTabsPreferences;
  auto createTables = Services.CreateSubsystemTables;
  Services.CreateSubsystemTables = [createTables] {
    if (createTables) createTables();
    TabBarStartUp();
  };
  auto stopThreads = Services.StopSubsystemThreads;
  Services.StopSubsystemThreads = [stopThreads] {
    if (stopThreads) stopThreads();
    TabBarShutDown();
  };
}
