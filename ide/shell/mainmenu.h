// The main menu and the popup menus as plans: lists of titles, items, separators
// and sub-menus with their final texts (catalog text, tab, shortcut text) and
// icons. The GUI turns a plan into a real menu; the item states follow the
// active source and the project (SourceMenuStates).
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

enum class MenuEntryKind { Title, Item, CheckItem, Separator, OpenSubmenu, CloseSubmenu };

struct MenuEntry {
  MenuEntryKind Kind = MenuEntryKind::Item;
  int Item = -1;      // command number of an item
  std::string Text;
  int Image = 0;      // icon-theme image, 0 none
  bool Checked = false;  // initial mark of a check item
  bool Disabled = false; // a sub-menu without entries
};
using MenuPlan = std::vector<MenuEntry>;

// Menu numbers.
constexpr int MainMenu = 0, EditorPopupMenu = 1, ProjectFilesPopupMenu = 9, TargetsPopupMenu = 10,
              SourceListPopupMenu = 11, ErrorLogPopupMenu = 12, SourceTabPopupMenu = 13;
constexpr int FirstRecentFileItem = 164, FirstDefaultTargetItem = 567, FirstBuildTargetItem = 668,
              FirstExternalToolItem = 365, FirstHelpFileItem = 466, FirstSourceListItem = 1791;
constexpr int MaxMenuTargets = 100;
// Item numbers of the sub-menus, so that an empty one can be disabled; no command has them.
constexpr int SubmenuFileFormat = 1700, SubmenuRecentFiles = 1701, SubmenuRecentProjects = 1702,
              SubmenuDefaultTarget = 1703, SubmenuBuildTarget = 1704, SubmenuErrorLog = 1705, SubmenuExternalHelp = 1706;


// "Text" or "Text\tShortcut" for a command, with its icon unless it is a check item.
MenuEntry CommandMenuEntry(int Command, const std::string& Text);
MenuPlan MainMenuPlan();
// The recent files' (offset 0) or projects' (offset 100) sub-menu: item numbers and texts.
std::vector<std::pair<int, std::string>> RecentFileMenuEntries(int offset);
MenuPlan PopupMenuPlan(int Menu);

// The facts the item states depend on.
struct SourceMenuFacts {
  bool HasActiveSource = false, IsProjectTab = false, IsProjectFile = false, IsCodeSource = true;
  bool IsFormSource = false, IsNamed = false, IsModified = false, IsProjectOpen = false, IsHistoryOpen = false;
  bool IsFormDesignView = false;  // a form shown in its design view: its editor is hidden
  int Encoding = 0;  // 0 plain, 1 UTF-8
  int NewLine = 1;   // 0 Windows, 1 Linux, 2 MacOS
};
struct MenuItemState {
  int Item;
  bool Disabled;
};
struct MenuStates {
  std::vector<MenuItemState> Enable;        // in the order they are applied
  std::vector<std::pair<int, bool>> Checks;
};
MenuStates SourceMenuStates(const SourceMenuFacts& Facts);
// The commands that only work in a visible editor: the Edit menu's comments,
// indentation, going to lines, folds, markers, find and replace, and the
// editor's shortcuts without a menu item (shifting comments, selecting blocks,
// moving lines, letter case, zoom, auto-complete, rescanning).
bool IsEditorOnlyCommand(int MenuItem);

// The facts the Debugger menu depends on.
struct DebuggerMenuFacts {
  bool HasActiveSource = false, IsProjectTab = false, IsNonCode = false;
  bool DebuggerOn = false;         // the active compile target's debugger option
  bool HasDebugger = false;        // a debugger runs for the active source
  int ProgramState = -1;           // its program: -1 none, -2 and 0 running, 5 and 6 ended, else stopped
  bool HasPurifier = false;        // the program reported the purifier at its start
  bool OnlyReports = false;        // nothing can be sent to the program (the web view's): it cannot be stopped
  bool HasWatchList = false, HasDataBreakpoints = false;  // the session has these windows (the web view's has neither)
};
// The Debugger menu's states; the check of 61 is the first entry of Checks.
MenuStates DebuggerMenuStates(const DebuggerMenuFacts& Facts);

// The facts the error log's items 72 to 74 depend on: the active log.
struct ErrorLogMenuFacts {
  bool HasActiveSource = false;
  bool IsShown = false;  // the log-shown flag of the active source's log
  size_t LineCount = 0;
};
// 72 needs a source and a log that may be shown; 73 and 74 a shown log with lines.
MenuStates ErrorLogMenuStates(const ErrorLogMenuFacts& Facts, bool AlwaysHideLog);

// What the dynamic parts of the menus list; the owning subsystems fill these in.
struct MenuSources {
  std::function<std::string(int Entry)> RecentFileMenuText;  // entry 1..200, "" when empty
  std::function<std::vector<std::pair<std::string, bool>>()> ProjectTargets;  // name, is default; empty without a project
  // The external tools' end of the Tools menu: item number and text, -1 a separator.
  std::function<std::vector<std::pair<int, std::string>>()> ExternalToolMenuItems;
  std::function<void()> AddExternalToolShortcuts;  // on the main window, as its menu is made
  std::function<std::vector<std::string>()> HelpFileMenuTexts;
  std::function<SourceMenuFacts()> SourceFacts;      // of the active source
  std::function<DebuggerMenuFacts()> DebuggerFacts;
  std::function<ErrorLogMenuFacts()> ErrorLogFacts;  // empty without the error log's store
};
extern MenuSources MenuLists;
