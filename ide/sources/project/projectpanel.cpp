// The project panel: a tool of the tools panel showing the project's files as a tree,
// and the project files popup menu it shares with the project tab's file list.
#include "project_gui.h"

#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/menus.h"
#include "platform/gui/requesters.h"
#include "platform/system/files.h"
#include "shell/mainmenu.h"
#include "shell/paneltools.h"
#include "shell/shell.h"
#include "shell/utilities.h"
#include "sources/project/projecttree.h"

#include <deque>
#include <fstream>
#include <vector>

namespace {

// Shows the open project's entries as a tree gadget and turns mouse events and popup commands on
// it into calls that open, scan, add or remove project files. Tree items carry entry pointers as
// their data, so the tree has to be refreshed after entries are deleted. This flag guards the
// functions that other code may call while the gadget does not exist. PopupGadget carries the
// menu's origin over to the command that arrives later.
bool PanelCreated = false;               // the tree gadget exists
// Types of the tree's events in the order they were raised: the tools panel hands a
// tool's event on without its type, in the same order.
std::deque<int> PendingEventTypes;
// Written when the menu is shown and read by ChosenEntries when a command arrives, since the
// command brings just a menu item number.
int PopupGadget = GADGET_ProjectPanel;   // the gadget the popup menu was shown for

// The tree gadget as the tree algorithms see it.
class GadgetTree : public ProjectTreeView {
 public:
  int Count() override { return pl::CountGadgetItems(GADGET_ProjectPanel); }
  int Depth(int item) override { return pl::GetGadgetItemLevel(GADGET_ProjectPanel, item); }
  intptr_t Data(int item) override { return pl::GetGadgetItemData(GADGET_ProjectPanel, item); }
  std::string Text(int item) override { return pl::GetGadgetItemText(GADGET_ProjectPanel, item); }
  bool IsExpanded(int item) override { return pl::GetGadgetItemState(GADGET_ProjectPanel, item) & pl::ItemExpanded; }
  void Insert(int position, int depth, const std::string& text, intptr_t data, int image) override {
    // The data must go to the index AddGadgetItem returns, not to the requested position. An image
    // that is not loaded becomes -1.
    int item = pl::AddGadgetItem(GADGET_ProjectPanel, position, text, pl::IsImage(image) ? image : -1, depth);
    pl::SetGadgetItemData(GADGET_ProjectPanel, item, data);
  }
  void Remove(int item) override { pl::RemoveGadgetItem(GADGET_ProjectPanel, item); }
  void SetExpanded(int item, bool expanded) override {
    // The other state bits are read back and kept, so expanding or collapsing changes nothing else
    // about the item.
    int state = pl::GetGadgetItemState(GADGET_ProjectPanel, item) & ~pl::ItemExpanded;
    pl::SetGadgetItemState(GADGET_ProjectPanel, item, state | (expanded ? pl::ItemExpanded : 0));
  }
  void SetImage(int item, int image) override {
    if (pl::IsImage(image)) pl::SetGadgetItemImage(GADGET_ProjectPanel, item, image);
  }
  void Clear() override { pl::ClearGadgetItems(GADGET_ProjectPanel); }
};

// The values 0, -1 and -2 mark items that are not files. Anything else is taken as a
// ProjectFileEntry pointer, so new markers must be added here before they are stored in a tree.
bool IsEntryData(intptr_t data) { return data != 0 && data != -1 && data != -2; }
ProjectFileEntry* EntryOf(intptr_t data) { return IsEntryData(data) ? reinterpret_cast<ProjectFileEntry*>(data) : nullptr; }

// The entries of a tree item: a file's own, or those of every file below it.
std::vector<ProjectFileEntry*> EntriesBelow(int item) {
  std::vector<ProjectFileEntry*> entries;
  intptr_t data = pl::GetGadgetItemData(GADGET_ProjectPanel, item);
  if (ProjectFileEntry* entry = EntryOf(data)) return {entry};
  int depth = pl::GetGadgetItemLevel(GADGET_ProjectPanel, item);
  // The items below a folder follow it directly with a greater depth, and the first item at the
  // same or a lesser depth ends the run. With depths 0, 1, 2, 2, 1, starting at item 1 collects
  // from items 2 and 3 and stops at item 4.
  for (int i = item + 1; i < pl::CountGadgetItems(GADGET_ProjectPanel) && pl::GetGadgetItemLevel(GADGET_ProjectPanel, i) > depth; i++)
    if (ProjectFileEntry* entry = EntryOf(pl::GetGadgetItemData(GADGET_ProjectPanel, i))) entries.push_back(entry);
  return entries;
}

void CreatePanel(PanelTool&) {
  pl::TreeGadget(GADGET_ProjectPanel, 0, 0, 0, 0);
  // Types left from an earlier gadget would be paired with the wrong events of the new one.
  PendingEventTypes.clear();
  pl::BindGadgetEvent(GADGET_ProjectPanel, [](const pl::Event& event) {
    // The limit keeps the queue from growing without end when types are not taken out; with 64
    // waiting, a further type is not recorded.
    if (PendingEventTypes.size() < 64) PendingEventTypes.push_back(event.type);
  });
  // Must be set before the refresh, which returns at once while the flag is false.
  PanelCreated = true;
  RefreshProjectPanel();
}

void DestroyPanel(PanelTool&) {
  // Has to come first: it reads the gadget and does nothing once PanelCreated is false.
  StoreProjectPanelStates();
  pl::UnbindGadgetEvent(GADGET_ProjectPanel);
  pl::FreeGadget(GADGET_ProjectPanel);
  PanelCreated = false;
}

void ResizePanel(PanelTool& tool, int width, int height) {
  // In its own window the tree keeps a margin of 5 on each side, so a width of 200 leaves 190;
  // docked, it fills the given area.
  if (tool.ToolWindowOpen) pl::ResizeGadget(GADGET_ProjectPanel, 5, 5, width - 10, height - 10);
  else pl::ResizeGadget(GADGET_ProjectPanel, 0, 0, width, height);
}

void PanelEvents(PanelTool& tool, int gadget) {
  // One type is taken per event, before the selection is looked at, so an event that leads to no
  // action still uses up its type.
  if (gadget != GADGET_ProjectPanel || PendingEventTypes.empty()) return;
  int type = PendingEventTypes.front();
  PendingEventTypes.pop_front();
  int item = pl::GetGadgetState(GADGET_ProjectPanel);
  if (type == pl::GadgetDragStart && item >= 0) {
    std::string files;
    for (ProjectFileEntry* entry : EntriesBelow(item)) files += (files.empty() ? "" : "\n") + entry->FileName;
    // The file names are joined by line breaks without a trailing one. Items marked -1 or -2 are
    // not dragged, even with files below them.
    if (!files.empty() && pl::GetGadgetItemData(GADGET_ProjectPanel, item) >= 0) pl::DragFiles(GADGET_ProjectPanel, files);
  } else if (type == pl::GadgetLeftDoubleClick && item >= 0) {
    if (ProjectFileEntry* entry = EntryOf(pl::GetGadgetItemData(GADGET_ProjectPanel, item))) OpenSourceFile(entry->FileName, true);
  } else if (type == pl::GadgetRightClick) {
    // No selection is needed here: the menu still opens, with the commands that need one disabled.
    // The owner is whichever window currently holds the panel.
    ShowProjectFilesPopupMenu(GADGET_ProjectPanel, tool.ToolWindowOpen ? int(tool.ToolWindow) : WINDOW_Main);
  }
}

void CreatePopupMenu() {
  if (pl::IsMenu(ProjectFilesPopupMenu)) pl::FreeMenu(ProjectFilesPopupMenu);
  // The item numbers are the ones ProjectPanelMenuCommand switches on and
  // ShowProjectFilesPopupMenu disables, so the three must change together.
  pl::CreatePopupMenu(ProjectFilesPopupMenu, Prefs.Global.EnableMenuIcons != 0);
  pl::MenuItem(780, Language("Project", "PanelOpen"), 76);
  pl::MenuItem(781, Language("Project", "PanelOpenViewer"));
  pl::MenuItem(782, LanguagePattern("Project", "PanelOpenIn", "%name%", GetFileManagerName()));
  pl::MenuBar();
  pl::MenuItem(784, Language("Project", "PanelAdd"), 77);
  pl::MenuItem(785, Language("Project", "PanelRemove"), 78);
  pl::MenuBar();
  pl::MenuItem(783, Language("Project", "PanelRescan"), 79);
}

}  // namespace

// The popup menu is made again, in the new language, the next time it is shown.
void RefreshProjectPanelTexts() {
  if (pl::IsMenu(ProjectFilesPopupMenu)) pl::FreeMenu(ProjectFilesPopupMenu);
}

namespace {

// The entries the popup command works on and the folder it names.
std::vector<ProjectFileEntry*> ChosenEntries(std::string& folder) {
  // The result is empty when nothing usable is selected, and folder then keeps the caller's value
  // unless a tree item without files is selected, which still names a folder.
  std::vector<ProjectFileEntry*> entries;
  if (PopupGadget == GADGET_ProjectPanel) {
    if (!PanelCreated) return entries;
    int item = pl::GetGadgetState(GADGET_ProjectPanel);
    if (item < 0) return entries;
    entries = EntriesBelow(item);
    GadgetTree tree;
    folder = EntryOf(tree.Data(item)) ? paths::FolderOf(EntryOf(tree.Data(item))->FileName)
                                      : ProjectTreeItemPath(tree, item, ProjectFolder());
    return entries;
  }
  // Unlike the tree, this list may have several selected lines, so each line's state is checked;
  // the folder comes from the first selected file.
  for (int line = 0; line < pl::CountGadgetItems(PopupGadget); line++)
    if (pl::GetGadgetItemState(PopupGadget, line) & pl::ItemSelected)
      if (ProjectFileEntry* entry = EntryOf(pl::GetGadgetItemData(PopupGadget, line))) entries.push_back(entry);
  if (!entries.empty()) folder = paths::FolderOf(entries.front()->FileName);
  return entries;
}

void RemoveEntries(const std::vector<ProjectFileEntry*>& entries) {
  // A single file is removed without a question; for more, any answer but 6 leaves the project
  // untouched.
  if (entries.size() > 1 &&
      ShowMessageRequester("Mallowscript", LanguagePattern("Project", "RemoveMany", "%count%", std::to_string(entries.size())), 1) != 6)
    return;
  // The pointers were collected beforehand and stay usable because deleting one entry does not
  // move the others. The tree still holds the deleted ones until the refresh at the end.
  for (ProjectFileEntry* entry : entries) DeleteProjectFile(*entry);
  UpdateSourceMenuStates();
  RefreshProjectInfo();
  RefreshProjectPanel();
}

void AddFilesWithRequester() {
  int pattern = Prefs.Global.LastFilePattern;
  std::vector<std::string> chosen = pl::OpenFileRequester(Language("FileStuff", "OpenFileTitle"), ProjectFolder(),
                                                          Language("FileStuff", "Pattern"), pattern, true, &pattern);
  // Cancelling leaves the remembered pattern as it was.
  if (chosen.empty()) return;
  Prefs.Global.LastFilePattern = pattern;
  const std::string title = Language("FileStuff", "AddNewFileTitle");
  for (const std::string& file : chosen) {
    if (FindProjectFile(file)) continue;
    // A negative size means the file does not exist, so opening the stream cannot empty an
    // existing file. The file joins the project whether it existed, was created, was declined or
    // could not be created.
    if (pl::FileSize(file) < 0 &&
        ShowMessageRequester(title, LanguagePattern("FileStuff", "AddNewFileQuestion", "%filename%", file), 1) == 6 &&
        !std::ofstream(file, std::ios::binary))
      ShowMessageRequester(title, LanguagePattern("FileStuff", "AddNewFileError", "%filename%", file), 0);
    AppendProjectFile(file, IdeSourcesHost().IsCodeFileName(file));
  }
  UpdateSourceMenuStates();
  RefreshProjectInfo();
  RefreshProjectPanel();
}

}  // namespace

void RegisterProjectPanel() {
  PanelTool* tool = FindPanelTool("ProjectPanel");
  // Without a registered tool of this name the panel is never created, and the refresh functions
  // stay without effect.
  if (!tool) return;
  tool->Methods.Create = CreatePanel;
  tool->Methods.Destroy = DestroyPanel;
  tool->Methods.Resize = ResizePanel;
  tool->Methods.Events = PanelEvents;
}

void RefreshProjectPanel() {
  // Callers may refresh at any time; before creation and after destruction this does nothing, and
  // CreatePanel fills the tree itself.
  if (!PanelCreated) return;
  GadgetTree tree;
  RefreshProjectTree(tree, Project, Language("Project", "InternalFiles"), Language("Project", "ExternalFiles"));
}

void StoreProjectPanelStates() {
  if (!PanelCreated) return;
  // The tree is brought up to date first, so the states are read from items that match the current
  // entries.
  RefreshProjectPanel();
  GadgetTree tree;
  StoreProjectTreeStates(tree);
}

void ShowProjectFilesPopupMenu(int gadget, int ownerWindow) {
  // Set before the menu appears, because ChosenEntries uses it to decide where to look for the
  // selection.
  PopupGadget = gadget;
  if (!pl::IsMenu(ProjectFilesPopupMenu)) CreatePopupMenu();
  intptr_t data = 0;
  bool selected = false;
  if (gadget == GADGET_ProjectPanel) {
    int item = pl::GetGadgetState(gadget);
    if ((selected = item >= 0)) data = pl::GetGadgetItemData(gadget, item);
  } else {
    int line = pl::GetGadgetState(gadget);
    if ((selected = line >= 0)) data = pl::GetGadgetItemData(gadget, line);
  }
  ProjectFileEntry* entry = selected ? EntryOf(data) : nullptr;
  bool isExternalGroup = selected && data == -2;
  auto disable = [](int item, bool off) { pl::DisableMenuItem(ProjectFilesPopupMenu, item, off); };
  // Adding files, 784, is not disabled here, as it needs no selection.
  disable(780, !selected);
  disable(781, !selected);
  disable(782, !selected || isExternalGroup);
  // Removal needs a file as the current item, so a folder in the tree cannot be removed as a
  // whole.
  disable(785, !entry);
  // In the tree a file whose Scan is 0 cannot be rescanned. In the other list the command stays
  // on, and ScanClosedProjectFile passes over such entries.
  disable(783, !selected || (entry && gadget == GADGET_ProjectPanel && !entry->Scan));
  pl::DisplayPopupMenu(ProjectFilesPopupMenu, ownerWindow);
}

void ProjectPanelMenuCommand(int menuItem) {
  if (!Project.Settings.IsProjectOpen) return;
  // Handled before the selection is read, since adding does not depend on it.
  if (menuItem == 784) return AddFilesWithRequester();
  std::string folder;
  std::vector<ProjectFileEntry*> entries = ChosenEntries(folder);
  switch (menuItem) {
    case 780:
      // With a folder selected in the tree, this opens every file below it.
      for (ProjectFileEntry* entry : entries) OpenSourceFile(entry->FileName, true);
      break;
    case 781:
      for (ProjectFileEntry* entry : entries) OpenInFileViewer(entry->FileName);
      break;
    case 782:
      // The folder is empty when nothing was selected, and then nothing is opened.
      if (!folder.empty()) OpenFolderInFileManager(folder);
      break;
    case 783:  // open sources are scanned by their editor
      for (ProjectFileEntry* entry : entries) ScanClosedProjectFile(*entry);
      break;
    case 785: RemoveEntries(entries); break;
  }
}
