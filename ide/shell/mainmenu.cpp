// The plans of the main menu and the popup menus, and the item states that
// depend on the active source. Texts come from the catalog when the plan is made.
#include "mainmenu.h"

#include "catalog.h"
#include "iconthemes.h"
#include "preferencesettings.h"
#include "shortcuts.h"

// Describes the menus as plain data and computes which items are enabled or checked, without
// touching the GUI. A PlanWriter collects entries in display order for MainMenuPlan and
// PopupMenuPlan; the variable parts, such as recent files and targets, come from the callbacks in
// MenuLists, and a callback that is not set adds no entries. The functions returning MenuStates
// turn facts into lists of item states. An item may occur several times in such a list, and since
// the lists are applied from front to back, the last occurrence decides.
MenuSources MenuLists;

namespace {

// These are also the items for which the state functions below return check marks: 9 to 13 for the
// source, 61 for the debugger, 72 for the error log. An item added to one side has to be added to
// the other.
constexpr int CheckItems[] = {9, 10, 11, 12, 13, 61, 72};
// Negative, so they cannot be mistaken for command numbers, which start at 0 and serve as indexes.
constexpr int Separator = -1, SubmenuEnd = -2;

MenuEntry Entry(MenuEntryKind kind, int item = -1, std::string text = {}) {
  MenuEntry entry;
  entry.Kind = kind, entry.Item = item, entry.Text = std::move(text);
  return entry;
}

bool IsCheckItem(int command) {
  for (int item : CheckItems)
    if (item == command) return true;
  return false;
}

// Appends entries to one flat list, in which a sub-menu is a pair of opening and closing entries.
// Each Submenu therefore needs its EndSubmenu, or a SubmenuEnd in a command list, or the entries
// that follow would land inside it.
class PlanWriter {
 public:
  MenuPlan Plan;
  void Title(const char* key) { Plan.push_back(Entry(MenuEntryKind::Title, -1, Language("MenuTitle", key))); }
  void Bar() { Plan.push_back(Entry(MenuEntryKind::Separator)); }
  void Submenu(const char* key, int number) { Plan.push_back(Entry(MenuEntryKind::OpenSubmenu, number, Language("MenuItem", key))); }
  // A sub-menu that got no entry is disabled rather than opening as a blank box.
  void EndSubmenu() {
    // If the last entry is still the opening one, nothing was added since. The list cannot be
    // empty here, because Submenu has to come first.
    if (Plan.back().Kind == MenuEntryKind::OpenSubmenu) Plan.back().Disabled = true;
    Plan.push_back(Entry(MenuEntryKind::CloseSubmenu));
  }
  void Plain(int item, const std::string& text) { Plan.push_back(Entry(MenuEntryKind::Item, item, text)); }
  // Commands by number; Separator and SubmenuEnd stand between them.
  void Commands(std::initializer_list<int> commands) {
    // Any number other than the two markers is used unchecked as an index into
    // ShortcutDefinitions, so only commands with an entry there may be listed.
    for (int command : commands) {
      if (command == Separator) Bar();
      else if (command == SubmenuEnd) EndSubmenu();
      else Plan.push_back(CommandMenuEntry(command, Language("MenuItem", ShortcutDefinitions[size_t(command)].CommandKey)));
    }
  }
};

// Turns A&B into A&&B, so that a menu which takes a single ampersand for a mnemonic mark shows the
// name as it is.
std::string DoubleAmpersands(const std::string& text) {
  std::string doubled;
  for (char c : text) doubled += c == '&' ? std::string("&&") : std::string(1, c);
  return doubled;
}

void RecentFiles(PlanWriter& menu, int offset) {
  for (const auto& [item, text] : RecentFileMenuEntries(offset)) menu.Plain(item, text);
}

// Item numbers follow the target's index, so target 2 gets firstItem + 2. The limit keeps them
// within the block that the state functions enable and disable. With checkDefault the entry just
// written is changed into a check item that carries the target's mark.
void Targets(PlanWriter& menu, int firstItem, bool checkDefault) {
  if (!MenuLists.ProjectTargets) return;
  auto targets = MenuLists.ProjectTargets();
  for (size_t i = 0; i < targets.size() && i < MaxMenuTargets; i++) {
    menu.Plain(firstItem + int(i), targets[i].first);
    if (checkDefault) menu.Plan.back().Kind = MenuEntryKind::CheckItem, menu.Plan.back().Checked = targets[i].second;
  }
}

std::vector<std::string> HelpFiles() { return MenuLists.HelpFileMenuTexts ? MenuLists.HelpFileMenuTexts() : std::vector<std::string>{}; }

// The item number is FirstHelpFileItem plus the index in the list, so a chosen item can be traced
// back only while the list keeps its order.
void ExternalHelp(PlanWriter& menu) {
  menu.Submenu("ExternalHelp", SubmenuExternalHelp);
  std::vector<std::string> files = HelpFiles();
  for (size_t i = 0; i < files.size(); i++) menu.Plain(FirstHelpFileItem + int(i), files[i]);
  menu.EndSubmenu();
}

void FileAndEditMenus(PlanWriter& menu) {
  menu.Title("File");
  menu.Commands({0, 1, 2, 3, 4, 5, 6, 7, 8, Separator, 14, Separator});
  menu.Submenu("FileFormat", SubmenuFileFormat);
  // The SubmenuEnd in this list closes the FileFormat sub-menu opened just before.
  menu.Commands({9, 10, Separator, 11, 12, 13, SubmenuEnd, Separator, 15, Separator, 16});
  menu.Submenu("RecentFiles", SubmenuRecentFiles);
  RecentFiles(menu, 0);
  menu.EndSubmenu();
  menu.Commands({Separator, 17});
  menu.Title("Edit");
  menu.Commands({18, 19, Separator, 20, 21, 22, 23, Separator, 24, 25, 26, Separator, 27, Separator, 28, 29, 30});
  if (Prefs.Folding.EnableFolding) menu.Commands({Separator, 31, 32});
  menu.Commands({Separator, 33, 34, 35, Separator, 36, 37, 38, 39, 40});
}

void ProjectFormAndCompilerMenus(PlanWriter& menu) {
  menu.Title("Project");
  menu.Commands({41, 42});
  menu.Submenu("RecentProjects", SubmenuRecentProjects);
  RecentFiles(menu, 100);
  menu.EndSubmenu();
  menu.Commands({43, Separator, 44, 45, 46, Separator, 47});
  menu.Title("Form");
  menu.Commands({48, 49, 50, 51});
  menu.Title("Compiler");
  menu.Commands({52, 54, Separator, 55, 56, Separator, 57, Separator, 58, 59, Separator});
  // Both sub-menus list the same targets under separate blocks of numbers; only the first one
  // marks the default target.
  menu.Submenu("SetDefaultTarget", SubmenuDefaultTarget);
  Targets(menu, FirstDefaultTargetItem, true);
  menu.EndSubmenu();
  menu.Submenu("BuildTarget", SubmenuBuildTarget);
  Targets(menu, FirstBuildTargetItem, false);
  menu.EndSubmenu();
  menu.Commands({60});
}

void DebuggerToolsHelpMenus(PlanWriter& menu) {
  menu.Title("Debugger");
  menu.Commands({61, Separator, 68});
  // When the log is always hidden, its sub-menu is left out and only item 75 remains, placed
  // directly in the menu.
  if (!Prefs.Global.AlwaysHideLog) {
    menu.Submenu("ErrorLog", SubmenuErrorLog);
    menu.Commands({72, Separator, 73, 74, Separator, 75, SubmenuEnd});
  } else {
    menu.Commands({75});
  }
  menu.Commands({Separator, 76});
  menu.Title("Tools");
  menu.Commands({97, 87, 86, 88, 96, 92, 93, 94, 95, 91, 89, 90, Separator, 98});
  // The callback supplies its own separators as items numbered -1.
  if (MenuLists.ExternalToolMenuItems)
    for (const auto& [item, text] : MenuLists.ExternalToolMenuItems()) item == -1 ? menu.Bar() : menu.Plain(item, text);
  menu.Title("Help");
  menu.Commands({99});
  // The bars belong to the sub-menu, so without help files no empty group is left behind.
  if (!HelpFiles().empty()) {
    menu.Bar();
    ExternalHelp(menu);
    menu.Bar();
  }
  menu.Commands({100, 101});
}

}  // namespace

// Check items get no icon. A shortcut is appended after a tab, as in Save, tab, Ctrl+S.
MenuEntry CommandMenuEntry(int Command, const std::string& Text) {
  MenuEntry entry = Entry(IsCheckItem(Command) ? MenuEntryKind::CheckItem : MenuEntryKind::Item, Command, Text);
  if (!IsCheckItem(Command)) entry.Image = GetCommandIcon(Command);
  // A number outside the shortcut table gives an empty text and so no tab, which lets callers pass
  // items that have no shortcut.
  std::string shortcut = Command >= 0 && Command < ShortcutCount ? ShortcutToText(ShortcutTable[size_t(Command)]) : "";
  if (!shortcut.empty()) entry.Text += "\t" + shortcut;
  return entry;
}

// Entry i gets the number FirstRecentFileItem - 1 + i + offset: entry 3 of the projects, at offset
// 100, becomes FirstRecentFileItem + 102. The limit of 100 keeps the files out of the projects'
// block. An empty text is skipped without moving up the later ones, so the numbers ascend but may
// have gaps.
std::vector<std::pair<int, std::string>> RecentFileMenuEntries(int offset) {
  std::vector<std::pair<int, std::string>> entries;
  if (!MenuLists.RecentFileMenuText) return entries;
  for (int i = 1; i <= Prefs.RecentHistorySize && i <= 100; i++) {
    std::string text = MenuLists.RecentFileMenuText(i + offset);
    if (!text.empty()) entries.emplace_back(FirstRecentFileItem - 1 + i + offset, DoubleAmpersands(text));
  }
  return entries;
}

MenuPlan MainMenuPlan() {
  PlanWriter menu;
  FileAndEditMenus(menu);
  ProjectFormAndCompilerMenus(menu);
  DebuggerToolsHelpMenus(menu);
  return menu.Plan;
}

// An unknown menu number gives an empty plan.
MenuPlan PopupMenuPlan(int Menu) {
  PlanWriter menu;
  switch (Menu) {
    case EditorPopupMenu:
      menu.Commands({20, 21, 22, 23, Separator, 24, 25, 26, Separator, 30});
      if (Prefs.Folding.EnableFolding) menu.Commands({Separator, 31, 32});
      menu.Commands({Separator, 33, 34, Separator, 27, Separator});
      if (!HelpFiles().empty()) ExternalHelp(menu), menu.Bar();
      menu.Commands({99, 4, 7, 6});
      break;
    case ErrorLogPopupMenu: menu.Commands({73, 74, Separator, 75}); break;
    case SourceTabPopupMenu: menu.Commands({2, 3, 4, Separator, 5, Separator, 45, 46, Separator, 14, Separator, 6, 7}); break;
    case TargetsPopupMenu:
      // Items 786 to 788 are written directly rather than through CommandMenuEntry, so they get no
      // icon and no shortcut text.
      menu.Plain(786, Language("Compiler", "EditTarget"));
      menu.Bar();
      menu.Plan.push_back(Entry(MenuEntryKind::CheckItem, 787, Language("Compiler", "DefaultTarget")));
      menu.Plan.push_back(Entry(MenuEntryKind::CheckItem, 788, Language("Compiler", "EnableTarget")));
      break;
    default: break;
  }
  return menu.Plan;
}

namespace {

// Without an active source nothing can be saved, edited or compiled.
MenuStates StatesWithoutSource(const SourceMenuFacts& facts) {
  MenuStates states;
  // Takes a closed range, both ends included.
  auto set = [&](int first, int last, bool disabled) {
    for (int item = first; item <= last; item++) states.Enable.push_back({item, disabled});
  };
  set(2, 14, true);
  set(16, 16, !facts.IsHistoryOpen);
  set(18, 38, true);
  set(40, 40, true);
  set(43, 47, true);
  // Overrides part of the range disabled just before: with a project open, 43, 44 and 47 are
  // enabled again, while 45 and 46 stay disabled.
  if (facts.IsProjectOpen) set(43, 44, false), set(47, 47, false);
  set(49, 56, true);
  set(58, 60, true);  // restarting the compiler needs no source
  for (int i = 0; i < MaxMenuTargets; i++) set(FirstDefaultTargetItem + i, FirstDefaultTargetItem + i, !facts.IsProjectOpen),
                                             set(FirstBuildTargetItem + i, FirstBuildTargetItem + i, !facts.IsProjectOpen);
  return states;
}

}  // namespace

// True for 23 to 40 except 27 and 39, and for 104 to 122 except 121. SourceMenuStates uses the
// first block to decide what is disabled in the form design view.
bool IsEditorOnlyCommand(int MenuItem) {
  if (MenuItem >= 23 && MenuItem <= 40) return MenuItem != 27 && MenuItem != 39;
  return MenuItem >= 104 && MenuItem <= 122 && MenuItem != 121;   // 102, 103 switch tabs; 121 is the list's own
}

MenuStates SourceMenuStates(const SourceMenuFacts& Facts) {
  if (!Facts.HasActiveSource) return StatesWithoutSource(Facts);
  MenuStates states;
  auto set = [&](std::initializer_list<int> items, bool disabled) {
    for (int item : items) states.Enable.push_back({item, disabled});
  };
  // The project tab and files of the project count as code whatever IsCodeSource says, so for them
  // nonCode is false.
  bool inProject = Facts.IsProjectTab || Facts.IsProjectFile;
  bool nonCode = !inProject && !Facts.IsCodeSource;
  set({4, 7, 40}, false);  // disabled while there was no source
  set({49, 50, 51}, !Facts.IsFormSource);
  // Comes after the line that enables 49 to 51 for a form, and takes 50 back.
  if (Facts.IsFormSource && !Facts.IsFormDesignView) set({50}, true);   // nothing to duplicate in the code view
  states.Checks = {{9, Facts.Encoding == 0}, {10, Facts.Encoding == 1}, {11, Facts.NewLine == 0},
                   {12, Facts.NewLine == 1}, {13, Facts.NewLine == 2}};
  set({16}, !Facts.IsHistoryOpen);
  // Items 45 and 46 are opposites for a file: outside the project 45 is enabled and 46 disabled,
  // inside it the other way round. On the project tab both are disabled.
  if (Facts.IsProjectOpen) {
    set({43, 44, 47}, false);
    set({45}, Facts.IsProjectTab || inProject);
    set({46}, Facts.IsProjectTab || !inProject);
  } else {
    set({43, 44, 45, 46, 47}, true);
  }
  for (int i = 0; i < MaxMenuTargets; i++) set({FirstDefaultTargetItem + i, FirstBuildTargetItem + i}, !Facts.IsProjectOpen);
  // Each state is set both ways, so that leaving the project tab enables again what it disabled.
  set({2, 3, 6, 9, 10, 11, 12, 13}, Facts.IsProjectTab);
  set({5}, !Facts.IsNamed || Facts.IsProjectTab || Facts.IsFormSource);
  set({8}, !Facts.IsNamed || Facts.IsProjectTab || Facts.IsFormSource || !Facts.IsModified);
  set({14}, !Facts.IsProjectTab && !Facts.IsNamed);
  // Sets the whole range first; the next lines then narrow it for sources that are not code and
  // for forms. Moved below them, this loop would enable their items again.
  for (int item = 18; item <= 38; item++) set({item}, Facts.IsProjectTab);
  if (!Facts.IsProjectTab) set({24, 25, 26, 29, 31, 32}, nonCode);
  if (Facts.IsFormSource) set({23}, true);   // never pasted into a form's code
  // Applies only while the form is shown in its design view; of the range, 27 and 39 keep the
  // state they were given above.
  if (Facts.IsFormDesignView)
    for (int item = 23; item <= 40; item++)
      if (IsEditorOnlyCommand(item)) set({item}, true);
  set({52, 53, 54, 55, 56, 58, 59}, nonCode);
  set({60}, nonCode || !Facts.IsProjectOpen);
  return states;
}

// Each condition builds on the one before. A shown log without lines leaves 72 enabled and checked
// but disables 73 and 74; with AlwaysHideLog all three are disabled and the check is cleared.
MenuStates ErrorLogMenuStates(const ErrorLogMenuFacts& Facts, bool AlwaysHideLog) {
  bool usable = Facts.HasActiveSource && !AlwaysHideLog;
  bool hasLines = usable && Facts.IsShown && Facts.LineCount > 0;
  return {.Enable = {{72, !usable}, {73, !hasLines}, {74, !hasLines}}, .Checks = {{72, usable && Facts.IsShown}}};
}

MenuStates DebuggerMenuStates(const DebuggerMenuFacts& Facts) {
  MenuStates states;
  auto range = [&](int first, int last, bool disabled) {
    for (int item = first; item <= last; item++) states.Enable.push_back({item, disabled});
  };
  states.Checks.push_back({61, Facts.DebuggerOn});
  // Three cases: a debugger with a program, a debugger present or switched on but no program
  // (ProgramState -1), and neither of them.
  if (Facts.HasDebugger && Facts.ProgramState != -1) {
    // States -2 and 0 count as running, 5 and 6 as ended. In state 0, item 62 is enabled unless
    // OnlyReports is set, and 63 to 67 are disabled. In state 3 it is the reverse, and in state 5
    // all of 62 to 67 are disabled.
    bool running = Facts.ProgramState == -2 || Facts.ProgramState == 0;
    bool ended = Facts.ProgramState == 5 || Facts.ProgramState == 6;
    range(62, 62, !running || Facts.OnlyReports);
    range(63, 67, running || ended);
    range(84, 84, !Facts.HasPurifier);
    range(68, 68, false);
    range(71, 71, !Facts.HasDataBreakpoints);
    range(76, 83, false);
    // Has to follow the line above, which enables the whole range 76 to 83, 77 included.
    range(77, 77, !Facts.HasWatchList);
  } else if (Facts.HasDebugger || Facts.DebuggerOn) {
    range(61, 61, false);
    range(62, 68, true);  // no program to control or kill
    range(71, 71, true);
    range(76, 84, true);
  } else {
    for (int item : {61, 69, 70}) range(item, item, Facts.IsNonCode);
    range(62, 68, true);
    range(71, 72, true);
    range(76, 84, true);
  }
  bool onSource = Facts.HasActiveSource && !Facts.IsProjectTab;
  // Runs after whichever case applied, so without a source, or on the project tab, these three end
  // up disabled.
  for (int item : {69, 70, 75}) range(item, item, !onSource);
  return states;
}
