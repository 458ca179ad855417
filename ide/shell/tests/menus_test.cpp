// Menu plans, item states, the toolbar plan and the status message hold rule.
#include <gtest/gtest.h>

#include <thread>

#include "catalog.h"
#include "mainmenu.h"
#include "maintoolbar.h"
#include "preferencefile.h"
#include "shortcuts.h"
#include "toolbarconfig.h"

namespace {

struct MenusTest : testing::Test {
  // Tests change the shortcut table, the settings and the list hooks, which are all global, so
  // each test starts from the defaults and with no lists.
  void SetUp() override {
    std::string language = "English", file;
    LoadLanguage({&language, &file, "", {}});
    InitializePreferenceTables();
    ResetShortcutTable();
    Prefs = DefaultSettings();
    MenuLists = {};
  }
};

// An item that no setting mentions counts as enabled, so a test that expects an item to be enabled
// also passes when the states never name it.
bool DisabledIn(const MenuStates& states, int item) {
  bool result = false;
  for (const MenuItemState& state : states.Enable)
    if (state.Item == item) result = state.Disabled;  // the last setting wins
  return result;
}

// Returns the first match, or null if the plan has none. The pointer leads into the plan, so with
// a temporary plan it may be used only within the same expression.
const MenuEntry* FindItem(const MenuPlan& plan, int item) {
  for (const MenuEntry& entry : plan)
    if (entry.Item == item) return &entry;
  return nullptr;
}

// The entries between the title Title and the next title.
MenuPlan MenuOf(const MenuPlan& plan, const std::string& title) {
  MenuPlan part;
  bool inside = false;
  for (const MenuEntry& entry : plan) {
    // A title switches the copying on or off and is not copied itself. A title that isn't in the
    // plan gives an empty part.
    if (entry.Kind == MenuEntryKind::Title) inside = entry.Text == title;
    else if (inside) part.push_back(entry);
  }
  return part;
}

TEST_F(MenusTest, ItemTextsCarryTheirShortcuts) {
  MenuPlan plan = MainMenuPlan();
  EXPECT_EQ(FindItem(plan, 2)->Text, "&Save\tCtrl+S");
  // The table is indexed by item number, and 0 means no shortcut. The new plan then has neither
  // the tab nor a key text for that item.
  ShortcutTable[18] = 0;
  EXPECT_EQ(FindItem(MainMenuPlan(), 18)->Text, "&Undo");
  EXPECT_EQ(FindItem(plan, 59)->Text, "&Create App...");
  EXPECT_EQ(FindItem(plan, 9)->Kind, MenuEntryKind::CheckItem);
  EXPECT_EQ(plan.front().Text, "&File");
}

TEST_F(MenusTest, RecentFilesSkipEmptyEntriesAndDoubleAmpersands) {
  Prefs.RecentHistorySize = 10;
  // Entries 3 and 7 are empty, and so is everything above 100, which leaves eight of the ten that
  // the history size allows.
  MenuLists.RecentFileMenuText = [](int entry) {
    return entry == 3 || entry == 7 || entry > 100 ? std::string() : "/src/a&b" + std::to_string(entry) + ".mw";
  };
  std::vector<int> items;
  for (const MenuEntry& entry : MainMenuPlan())
    if (entry.Item >= FirstRecentFileItem && entry.Item < FirstRecentFileItem + 200) items.push_back(entry.Item);
  // Empty entries leave gaps in the numbers instead of closing up: entry 1 is item 164, entry 3
  // would be 166 and entry 7 would be 170. An item number therefore still tells which entry was
  // chosen.
  EXPECT_EQ(items, (std::vector<int>{164, 165, 167, 168, 169, 171, 172, 173}));
  // A single ampersand in a menu text marks the access key, so one in a file name has to be
  // doubled to be shown.
  EXPECT_EQ(FindItem(MainMenuPlan(), 164)->Text, "/src/a&&b1.mw");
}

// The form commands and the update check are reached from the menus: with
// the default shortcuts nothing else leads to them.
TEST_F(MenusTest, FormMenuStandsBetweenProjectAndCompiler) {
  MenuPlan plan = MainMenuPlan();
  std::vector<std::string> titles;
  for (const MenuEntry& entry : plan)
    if (entry.Kind == MenuEntryKind::Title) titles.push_back(entry.Text);
  EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Edit", "&Project", "F&orm", "&Compiler", "&Debugger", "&Tools", "&Help"}));
  std::vector<std::string> texts;
  for (const MenuEntry& entry : MenuOf(plan, "F&orm")) texts.push_back(entry.Text);
  EXPECT_EQ(texts, (std::vector<std::string>{"New &Form", "&Switch Code/Design View", "&Duplicate Object", "&Image Manager..."}));
  // The two high bits are the modifiers, shown as Ctrl and Alt, and the low part is the key's
  // character.
  ShortcutTable[48] = 0x20000 | 0x40000 | 'N';
  EXPECT_EQ(FindItem(MainMenuPlan(), 48)->Text, "New &Form\tCtrl+Alt+N");
}

TEST_F(MenusTest, FormItemsFollowTheView) {
  // Named but not a form, so the three items that need a form are off.
  SourceMenuFacts code{.HasActiveSource = true, .IsNamed = true};
  MenuStates states = SourceMenuStates(code);
  for (int item : {49, 50, 51}) EXPECT_TRUE(DisabledIn(states, item)) << item;
  EXPECT_FALSE(DisabledIn(states, 48));
  EXPECT_FALSE(DisabledIn(SourceMenuStates({}), 48));   // a new form needs no source
  SourceMenuFacts design{.HasActiveSource = true, .IsFormSource = true, .IsFormDesignView = true};
  states = SourceMenuStates(design);
  for (int item : {48, 49, 50, 51}) EXPECT_FALSE(DisabledIn(states, item)) << item;
  design.IsFormDesignView = false;
  states = SourceMenuStates(design);
  EXPECT_TRUE(DisabledIn(states, 50));   // the code view has no gadgets to duplicate
  for (int item : {49, 51}) EXPECT_FALSE(DisabledIn(states, item)) << item;
}

TEST_F(MenusTest, HelpMenuWithAndWithoutHelpFiles) {
  MenuPlan help = MenuOf(MainMenuPlan(), "&Help");
  ASSERT_EQ(help.size(), 3u);
  EXPECT_EQ(help[0].Item, 99);
  EXPECT_EQ(help[1].Item, 100);
  EXPECT_EQ(help[1].Text, "Check for &updates");
  EXPECT_EQ(help[2].Item, 101);
  MenuLists.HelpFileMenuTexts = [] { return std::vector<std::string>{"Library.chm"}; };
  help = MenuOf(MainMenuPlan(), "&Help");
  // Eight entries: help, separator, start of the submenu, the file, end of the submenu, separator,
  // update check, about. That puts the update check at index 6.
  EXPECT_EQ(help.size(), 8u);  // help | submenu(file) | update check, about
  EXPECT_EQ(FindItem(help, FirstHelpFileItem)->Text, "Library.chm");
  EXPECT_EQ(help[6].Item, 100);
}

TEST_F(MenusTest, AtMostAHundredTargets) {
  MenuLists.ProjectTargets = [] {
    std::vector<std::pair<std::string, bool>> targets;
    // More than the limit, with only target 2 marked as the default.
    for (int i = 0; i < 120; i++) targets.push_back({"T" + std::to_string(i), i == 2});
    return targets;
  };
  MenuPlan plan = MainMenuPlan();
  // Target 99 is the last one listed. The numbers from there to 119 are dropped, both in this list
  // and in the build list below.
  EXPECT_TRUE(FindItem(plan, FirstDefaultTargetItem + 99) && !FindItem(plan, FirstDefaultTargetItem + 100));
  EXPECT_TRUE(FindItem(plan, FirstBuildTargetItem + 99) && !FindItem(plan, FirstBuildTargetItem + 100));
  EXPECT_TRUE(FindItem(plan, FirstDefaultTargetItem + 2)->Checked);
}

TEST_F(MenusTest, StatesFollowTheActiveSource) {
  SourceMenuFacts project{.HasActiveSource = true, .IsProjectTab = true, .IsProjectOpen = true};
  MenuStates states = SourceMenuStates(project);
  for (int item : {2, 3, 6, 9, 10, 11, 12, 13, 18, 27, 38}) EXPECT_TRUE(DisabledIn(states, item)) << item;
  EXPECT_FALSE(DisabledIn(states, 43));
  SourceMenuFacts code{.HasActiveSource = true, .IsNamed = true, .NewLine = 0};
  states = SourceMenuStates(code);
  EXPECT_TRUE(DisabledIn(states, 60));  // no project: never Build all Targets
  EXPECT_FALSE(DisabledIn(states, 52));
  EXPECT_TRUE(DisabledIn(states, 8));  // not modified
  // The check for the line ending stands third in Checks, and NewLine 0 ticks item 11. Changing
  // the order in which the checks are added breaks this line.
  EXPECT_EQ(states.Checks[2], std::make_pair(11, true));
  // Leaving the project tab enables again what it disabled.
  for (int item : {2, 3, 6, 18, 27, 38}) EXPECT_FALSE(DisabledIn(states, item)) << item;
}

// A form's design view hides its editor: what works only there is disabled,
// and the rest of the Edit menu, which works on the form, stays.
TEST_F(MenusTest, FormDesignViewDisablesTheEditorOnlyCommands) {
  SourceMenuFacts design{.HasActiveSource = true, .IsFormSource = true, .IsNamed = true, .IsFormDesignView = true};
  MenuStates states = SourceMenuStates(design);
  for (int item : {23, 24, 25, 26, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 40}) EXPECT_TRUE(DisabledIn(states, item)) << item;
  for (int item : {18, 19, 20, 21, 22, 27, 39, 49}) EXPECT_FALSE(DisabledIn(states, item)) << item;
  design.IsFormDesignView = false;   // the code view
  states = SourceMenuStates(design);
  for (int item : {24, 28, 36, 40}) EXPECT_FALSE(DisabledIn(states, item)) << item;
  // Item 23 stays disabled in both views, so unlike the others it doesn't depend on the design
  // view being shown.
  EXPECT_TRUE(DisabledIn(states, 23));
}

TEST_F(MenusTest, StatesWithoutAnySource) {
  MenuStates states = SourceMenuStates({});
  // The target items are disabled by number even though no project supplies any targets.
  for (int item : {2, 3, 4, 6, 7, 18, 28, 36, 43, 44, 47, 52, 58, 59, 60, FirstDefaultTargetItem, FirstBuildTargetItem + 5})
    EXPECT_TRUE(DisabledIn(states, item)) << item;
  for (int item : {0, 1, 15, 17, 39, 41, 42, 57}) EXPECT_FALSE(DisabledIn(states, item)) << item;
  // An open project alone, without an active source, is enough for the project's own commands.
  states = SourceMenuStates({.IsProjectOpen = true});
  for (int item : {43, 44, 47}) EXPECT_FALSE(DisabledIn(states, item)) << item;
}

TEST_F(MenusTest, EmptySubmenusAreDisabled) {
  MenuPlan plan = MainMenuPlan();
  // No list hooks are set after SetUp, so these four submenus have nothing in them.
  for (int submenu : {SubmenuRecentFiles, SubmenuRecentProjects, SubmenuDefaultTarget, SubmenuBuildTarget})
    EXPECT_TRUE(FindItem(plan, submenu) && FindItem(plan, submenu)->Disabled) << submenu;
  EXPECT_FALSE(FindItem(plan, SubmenuFileFormat)->Disabled);
  // One entry with a text is enough to enable the submenu, even when those before it are empty.
  MenuLists.RecentFileMenuText = [](int entry) { return entry == 3 ? std::string("a.mw") : std::string(); };
  plan = MainMenuPlan();
  EXPECT_FALSE(FindItem(plan, SubmenuRecentFiles)->Disabled);
  EXPECT_TRUE(FindItem(plan, SubmenuRecentProjects)->Disabled);
}

TEST_F(MenusTest, ToolbarPlan) {
  // The order matters: a tool's button number follows from its place in this list, and "Format" is
  // the second.
  ToolbarExternalTools = [] { return std::vector<std::string>{"Lint", "Format"}; };
  int compileIcon = FindCommandIcon("Menu:Compile");
  ASSERT_GT(compileIcon, 0);
  CommandIcons[size_t(compileIcon)].Image = 40;
  ToolbarItems.Count = 0;
  // Count is raised before it is used as the index, so the items start at 1 and slot 0 stays
  // unused.
  auto add = [](const char* icon, const char* action) { ToolbarItems.Items[size_t(++ToolbarItems.Count)] = {icon, action}; };
  add("Space", "");
  add("Menu:Compile", "Menu:Compile");
  add("Separator", "");
  add("Menu:NoSuchIcon", "Menu:EditHistory");
  add("Space", "");
  add("Menu:VisualDesigner", "Menu:VisualDesigner");
  add("External:/no/such.png", "Tool:Format");
  add("Menu:Debugger", "Menu:Debugger");
  add("Menu:Compile", "Menu:NoSuchCommand");
  std::vector<ToolbarButtonPlan> plan = MainToolbarPlan();
  // Nine items go in and seven buttons come out. "Menu:NoSuchCommand" and "Menu:VisualDesigner"
  // lead to no command and are dropped without leaving a gap.
  ASSERT_EQ(plan.size(), 7u);
  // Each space gets a number of its own, 792 and then 793, so two spaces don't share one.
  EXPECT_EQ(plan[0].Item, 792);
  EXPECT_EQ(plan[0].Image, SpaceImage);
  EXPECT_EQ(plan[1].Item, 52);
  EXPECT_EQ(plan[1].Image, 40);
  EXPECT_EQ(plan[1].Tooltip, "Compile/Run");
  EXPECT_EQ(plan[2].Kind, ToolbarButtonPlan::Separator);
  EXPECT_EQ(plan[3].Item, 16);  // the session history
  // An unknown icon name doesn't cost the button: it keeps its command and shows the placeholder.
  EXPECT_EQ(plan[3].Image, PlaceholderImage);
  EXPECT_EQ(plan[3].Tooltip, "");
  EXPECT_EQ(plan[4].Item, 793);
  EXPECT_EQ(plan[5].Item, 366);
  // The path is passed on as it stands, although no such file exists; making the plan doesn't
  // check it.
  EXPECT_EQ(plan[5].ExternalFile, "/no/such.png");
  EXPECT_EQ(plan[5].Tooltip, "Format");
  EXPECT_TRUE(plan[6].Toggle);
}

TEST_F(MenusTest, StatusMessageHoldRule) {
  std::string shown;
  StatusTextHook = [&](const std::string& text) { shown = text; };
  // A positive number is a hold time in milliseconds, during which a routine message with 0 is
  // dropped.
  ShowStatusMessage("held", 3000);
  ShowStatusMessage("routine", 0);
  EXPECT_EQ(shown, "held");
  // With -1 the message gets through a running hold and ends it without starting another, so the
  // routine message after it is shown.
  ShowStatusMessage("replaces", -1);
  EXPECT_EQ(shown, "replaces");
  ShowStatusMessage("routine", 0);
  EXPECT_EQ(shown, "routine");
  // No hold is running at this point, so the message is dropped because of its -2 alone.
  ShowStatusMessage("ignored", -2);
  EXPECT_EQ(shown, "routine");
  ShowStatusMessage("short", 20);
  // Sleeps twice as long as the hold of 20 ms, so the next routine message must get through.
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  ShowStatusMessage("after", 0);
  EXPECT_EQ(shown, "after");
}

}  // namespace

namespace {

TEST(DebuggerMenu, StatesFollowTheProgram) {
  // Each row names only the items that matter for its case; an item in neither list is not
  // checked.
  struct Row {
    const char* Name;
    DebuggerMenuFacts Facts;
    std::vector<int> Enabled, Disabled;
  } rows[] = {
      {"running",
       {.HasActiveSource = true, .HasDebugger = true, .ProgramState = 0, .HasWatchList = true, .HasDataBreakpoints = true},
       {62, 68, 71, 76, 77, 69},
       {63, 67, 84}},
      {"stopped", {.HasActiveSource = true, .HasDebugger = true, .ProgramState = 3, .HasPurifier = true}, {63, 67, 84}, {62}},
      {"ended", {.HasActiveSource = true, .HasDebugger = true, .ProgramState = 6}, {68}, {62, 63, 67}},
      {"in the web view", {.HasActiveSource = true, .HasDebugger = true, .ProgramState = 0, .OnlyReports = true},
       {68, 76, 78, 79, 69}, {62, 63, 67, 71, 77}},
      {"debugger on, no program", {.HasActiveSource = true, .DebuggerOn = true}, {61, 69}, {62, 68, 71, 84}},
      {"off, not code", {.HasActiveSource = true, .IsNonCode = true}, {69, 75}, {61, 62, 68, 72, 84}},
      {"project tab", {.HasActiveSource = true, .IsProjectTab = true}, {61}, {69, 70, 75}},
  };
  for (const Row& row : rows) {
    MenuStates states = DebuggerMenuStates(row.Facts);
    for (int item : row.Enabled) EXPECT_FALSE(DisabledIn(states, item)) << row.Name << " " << item;
    for (int item : row.Disabled) EXPECT_TRUE(DisabledIn(states, item)) << row.Name << " " << item;
    // The check of item 61 must come first in Checks, and it follows DebuggerOn alone, whatever
    // the state of the program.
    EXPECT_EQ(states.Checks.front(), std::make_pair(61, row.Facts.DebuggerOn)) << row.Name;
  }
}

}  // namespace
