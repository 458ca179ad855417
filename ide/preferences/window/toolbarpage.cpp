// The Toolbar page: the list of the working toolbar's entries and the editor of
// one entry (icon type and icon, action type and action), with Add, Set,
// Remove, Up, Down and the two built-in layouts.
#include "catalog.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/requesters.h"
#include "preferences.h"
#include "preferenceswindow_private.h"
#include "shell.h"
#include "windownumbers.h"

// Edits a working copy of the toolbar, Copy.Toolbar, whose entries count from 1 while the rows of
// the list count from 0. Selecting a row loads its entry into the editor gadgets; Add and Set go
// the other way and build an entry from what those gadgets show. Changes to the rows alter the
// copy first and then rewrite the list's texts from it. Three remembered values, the content of
// the two lists and the row last shown, keep the editor from being refilled over unsaved choices.
#define G(name) GADGET_Preferences_##name

namespace prefswindow {
namespace {

// Unknown and None both differ from any content the editor asks for, so either one makes the next
// check refill the list.
enum class ListContent { Unknown, None, Commands, Tools };
ListContent IconListContent = ListContent::Unknown, ActionListContent = ListContent::Unknown;
// Starts at -2 because -1 already means that no row is selected; the first comparison therefore
// always sees a change.
int EditorRow = -2;  // the row the editor last showed

// Without a separator the whole text comes back, as find then yields npos: "Menu:Save" gives
// "Menu", "Space" stays "Space".
std::string Before(const std::string& text, char separator) { return text.substr(0, text.find(separator)); }
// Text that lacks the prefix gives an empty string, not the text itself.
std::string After(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0 ? text.substr(prefix.size()) : "";
}
std::string WithoutAmpersands(std::string text) {
  std::erase(text, '&');
  return text;
}
std::string CommandKey(const std::string& iconKey) { return After(iconKey, "Menu:"); }
std::string CommandText(const std::string& iconKey) { return WithoutAmpersands(Language("MenuItem", CommandKey(iconKey))); }

std::vector<std::string> ToolNames() {
  std::vector<std::string> names;
  // The host may supply no tools function; the list of names is then empty.
  if (Host.ExternalTools)
    for (const ShortcutTool& tool : Host.ExternalTools()) names.push_back(tool.MenuItemName);
  return names;
}

void FillIconList() {
  pl::ClearGadgetItems(G(ToolbarIconList));
  // Row i - 1 holds command i, since the command table is read from 1. The code that reads or sets
  // this list's state relies on that shift.
  for (int i = 1; i <= CommandIconCount; i++) pl::AddGadgetItem(G(ToolbarIconList), -1, CommandKey(CommandIcons[size_t(i)].IconKey));
  IconListContent = ListContent::Commands;
}

void FillActionList(ListContent content) {
  pl::ClearGadgetItems(G(ToolbarActionList));
  if (content == ListContent::Commands)
    for (int i = 1; i <= CommandIconCount; i++) pl::AddGadgetItem(G(ToolbarActionList), -1, CommandText(CommandIcons[size_t(i)].IconKey));
  else
    for (const std::string& name : ToolNames()) pl::AddGadgetItem(G(ToolbarActionList), -1, name);
  ActionListContent = content;
}

// Rewrites the texts of existing rows only, so the list must already have one row per entry. An
// icon or action of an unknown kind shows as empty text.
void UpdateToolbarList() {
  const ToolbarLayout& toolbar = Copy.Toolbar;
  for (int n = 1; n <= toolbar.Count; n++) {
    const ToolbarItem& item = toolbar.Items[size_t(n)];
    std::string kind = Before(item.Icon, ':'), icon;
    if (kind == "Separator") icon = Text("Preferences", "Separator");
    else if (kind == "Space") icon = Text("Preferences", "Space");
    else if (kind == "Menu") icon = Text("Preferences", "ThemeIcon") + ": " + CommandKey(item.Icon);
    else if (kind == "External") icon = Text("Preferences", "ExternalIcon") + ": " + After(item.Icon, "External:");
    std::string action;
    if (item.Action.rfind("Menu", 0) == 0) action = Text("Preferences", "ActionMenu") + ": " + CommandText(item.Action);
    else if (item.Action.rfind("Tool", 0) == 0) action = Text("Preferences", "ActionTool") + ": " + After(item.Action, "Tool:");
    pl::SetGadgetItemText(G(ToolbarList), n - 1, icon, 0);
    pl::SetGadgetItemText(G(ToolbarList), n - 1, action, 1);
  }
}

void FillRows() {
  pl::ClearGadgetItems(G(ToolbarList));
  for (int n = 1; n <= Copy.Toolbar.Count; n++) pl::AddGadgetItem(G(ToolbarList), -1, "");
  UpdateToolbarList();
}

// Sets the editor from one entry. Separators and spaces carry no action, so the action gadgets
// then keep what they showed before. With no row selected the icon type falls back to separator.
void ShowEntry(int row) {
  if (row < 0) return pl::SetGadgetState(G(ToolbarIconType), 0);
  const ToolbarItem& item = Copy.Toolbar.Items[size_t(row + 1)];
  std::string kind = Before(item.Icon, ':');
  if (kind == "Separator" || kind == "Space") {
    pl::SetGadgetState(G(ToolbarIconType), kind == "Separator" ? 0 : 1);
  } else if (kind == "Menu") {
    pl::SetGadgetState(G(ToolbarIconType), 2);
    FillIconList();
    int found = FindCommandIcon(item.Icon);
    // The table position becomes a row by subtracting one, so position 4 selects row 3; a command
    // that is not found selects the first row.
    pl::SetGadgetState(G(ToolbarIconList), found > 0 ? found - 1 : 0);
  } else if (kind == "External") {
    pl::SetGadgetState(G(ToolbarIconType), 3);
    pl::SetGadgetText(G(ToolbarIconName), After(item.Icon, "External:"));
  }
  if (item.Action.rfind("Menu", 0) == 0) {
    FillActionList(ListContent::Commands);
    int found = FindCommandIcon(item.Action);
    pl::SetGadgetState(G(ToolbarActionList), found > 0 ? found - 1 : 0);
    pl::SetGadgetState(G(ToolbarActionType), 0);
  } else if (item.Action.rfind("Tool", 0) == 0) {
    FillActionList(ListContent::Tools);
    std::vector<std::string> names = ToolNames();
    auto found = std::find(names.begin(), names.end(), After(item.Action, "Tool:"));
    // Tools are matched by name, so an entry whose tool no longer exists shows the first tool
    // instead.
    pl::SetGadgetState(G(ToolbarActionList), found == names.end() ? 0 : int(found - names.begin()));
    pl::SetGadgetState(G(ToolbarActionType), 1);
  }
}

void UpdateToolbarItemEditor(bool force) {
  int row = pl::GetGadgetState(G(ToolbarList));
  // The entry is loaded only when the selection moved or the caller insists. Without this test,
  // changing the icon type would reload the stored entry and undo the user's choice.
  if (row != EditorRow || force) {
    EditorRow = row;
    ShowEntry(row);
  }
  // Read after the entry was loaded, because loading may have changed the type.
  int iconType = pl::GetGadgetState(G(ToolbarIconType));
  bool file = iconType == 3;
  if (iconType == 2 && IconListContent != ListContent::Commands) FillIconList(), pl::SetGadgetState(G(ToolbarIconList), 0);
  // Forgets the content without clearing the gadget, so going back to a theme icon refills the
  // list and selects its first row.
  if (iconType < 2) IconListContent = ListContent::None;
  pl::HideGadget(G(ToolbarIconList), file);
  pl::HideGadget(G(ToolbarIconName), !file);
  pl::HideGadget(G(ToolbarOpenIcon), !file);
  pl::DisableGadget(G(ToolbarIconList), iconType != 2);
  for (int g : {G(ToolbarActionType), G(ToolbarActionList)}) pl::DisableGadget(g, iconType < 2);
  ListContent wanted = pl::GetGadgetState(G(ToolbarActionType)) == 1 ? ListContent::Tools : ListContent::Commands;
  // Switching between command and tool replaces the rows, so the old selection means nothing and
  // the first row is taken.
  if (ActionListContent != wanted) FillActionList(wanted), pl::SetGadgetState(G(ToolbarActionList), 0);
}

// The entry the editor describes.
ToolbarItem EditedEntry() {
  int iconType = pl::GetGadgetState(G(ToolbarIconType));
  if (iconType <= 0) return {"Separator", "", 0};
  if (iconType == 1) return {"Space", "", 0};
  ToolbarItem item;
  int icon = pl::GetGadgetState(G(ToolbarIconList));
  // A list without a selection gives -1, which is raised to 0 and so means the first command; row
  // 4 means command 5.
  item.Icon = iconType == 2 ? CommandIcons[size_t(std::max(0, icon) + 1)].IconKey : "External:" + pl::GetGadgetText(G(ToolbarIconName));
  int action = pl::GetGadgetState(G(ToolbarActionList));
  if (pl::GetGadgetState(G(ToolbarActionType)) == 1) item.Action = "Tool:" + pl::GetGadgetText(G(ToolbarActionList));
  else item.Action = CommandIcons[size_t(std::max(0, action) + 1)].IconKey;
  return item;
}

void LoadLayout(const ToolbarLayout& layout) {
  // The new layout may have another number of entries, so the rows are rebuilt and not just given
  // new texts.
  Copy.Toolbar = layout;
  FillRows();
  UpdateToolbarItemEditor(false);
}

}  // namespace

void FillToolbarPage() {
  if (!NeedsFill(G(ToolbarList))) return;
  // The lists' contents are unknown when the page is filled anew, so what was remembered from an
  // earlier fill must not count.
  IconListContent = ActionListContent = ListContent::Unknown;
  EditorRow = -2;
  FillRows();
  UpdateToolbarItemEditor(true);
  pl::EnablePrivateDrop(G(ToolbarList), 2);  // its own rows
}

// The entries between the two places move by one towards the source's old place.
void MoveToolbarRow(int Source) {
  ToolbarLayout& toolbar = Copy.Toolbar;
  int target = pl::GetGadgetState(G(ToolbarList));
  // No row under the drop means the end of the list.
  if (target < 0) target = toolbar.Count - 1;
  if (Source < 0 || Source >= toolbar.Count || target == Source) return;
  // Kept aside because the shifting below overwrites its place. Only one of the two loops runs,
  // depending on the direction: moving row 0 of A, B, C, D to row 2 gives B, C, A, D.
  ToolbarItem moved = toolbar.Items[size_t(Source + 1)];
  for (int n = Source; n < target; n++) toolbar.Items[size_t(n + 1)] = toolbar.Items[size_t(n + 2)];
  for (int n = Source; n > target; n--) toolbar.Items[size_t(n + 1)] = toolbar.Items[size_t(n)];
  toolbar.Items[size_t(target + 1)] = moved;
  pl::SetGadgetState(G(ToolbarList), target);
  UpdateToolbarList();
  UpdateToolbarItemEditor(false);
}

bool ToolbarPageEvent(int Gadget) {
  ToolbarLayout& toolbar = Copy.Toolbar;
  int row = pl::GetGadgetState(G(ToolbarList));
  if (Gadget == G(ToolbarList) || Gadget == G(ToolbarIconType) || Gadget == G(ToolbarIconList) ||
      Gadget == G(ToolbarActionType) || Gadget == G(ToolbarActionList)) {
    UpdateToolbarItemEditor(false);
  } else if (Gadget == G(ToolbarAdd)) {
    // Tested before the count is raised, so an entry is never written past the permitted number.
    if (toolbar.Count >= MaxToolbarItems) {
      ShowMessageRequester("Torvane", Text("Preferences", "MaxItems"), 0);
      return true;
    }
    toolbar.Items[size_t(++toolbar.Count)] = EditedEntry();
    pl::AddGadgetItem(G(ToolbarList), -1, "");
    UpdateToolbarList();
  } else if (Gadget == G(ToolbarSet) && row >= 0) {
    toolbar.Items[size_t(row + 1)] = EditedEntry();
    UpdateToolbarList();
  } else if (Gadget == G(ToolbarDelete) && row >= 0) {
    // Closes the gap from the removed entry on. Removing row 1 of four copies entry 3 to 2 and 4
    // to 3, then clears entry 4 and lowers the count to 3.
    for (int n = row + 1; n < toolbar.Count; n++) toolbar.Items[size_t(n)] = toolbar.Items[size_t(n + 1)];
    toolbar.Items[size_t(toolbar.Count--)] = {};
    pl::RemoveGadgetItem(G(ToolbarList), row);
    // Selects the row before the removed one, or the new first row when row 0 went; -1 clears the
    // selection of an empty list.
    pl::SetGadgetState(G(ToolbarList), toolbar.Count == 0 ? -1 : std::max(0, row - 1));
    pl::SetActiveGadget(G(ToolbarList));
  } else if ((Gadget == G(ToolbarMoveUp) && row > 0) || (Gadget == G(ToolbarMoveDown) && row >= 0 && row + 1 < toolbar.Count)) {
    int other = Gadget == G(ToolbarMoveUp) ? row - 1 : row + 1;
    std::swap(toolbar.Items[size_t(row + 1)], toolbar.Items[size_t(other + 1)]);
    pl::SetGadgetState(G(ToolbarList), other);
    UpdateToolbarList();
  } else if (Gadget == G(ToolbarDefault)) {
    LoadLayout(DefaultToolbarLayout());
  } else if (Gadget == G(ToolbarClassic)) {
    LoadLayout(ClassicToolbarLayout());
  } else if (Gadget == G(ToolbarOpenIcon)) {
    std::string pattern = Text("Preferences", "IconPattern");
    // Both strings are 6 characters long, the length that is erased: "*.ico;*.png" becomes
    // "*.png". The search repeats until none is left.
    for (const char* ico : {"*.ico,", "*.ico;"})
      for (size_t at; (at = pattern.find(ico)) != std::string::npos;) pattern.erase(at, 6);
    auto chosen = pl::OpenFileRequester(Text("Preferences", "OpenIcon"), pl::GetGadgetText(G(ToolbarIconName)), pattern, 0);
    // A cancelled request leaves the name as it was. The chosen file only fills the name field;
    // the entry itself changes with Set or Add.
    if (!chosen.empty() && !chosen.front().empty()) pl::SetGadgetText(G(ToolbarIconName), chosen.front());
  } else {
    // Also reached by Set, Remove, Up and Down when the selected row does not allow them, such as
    // Up on the first row.
    return false;
  }
  return true;
}

}  // namespace prefswindow
