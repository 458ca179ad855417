// The project tab and the project windows in the running IDE under a display, driven
// with real clicks, keys and drags: a file dragged from the project options window's
// explorer onto its file list, the pattern box it shares with the explorer tool; the
// targets popup menu and its three commands; Return, Ctrl+Shift+Tab and a drag in the
// tab's lists; the project scope of the issues tool and the variable viewer; the window
// texts after a language change and the accessibility labels; closing the project
// with the tab's close button. Message boxes are answered by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "build/compilecommands.h"
#include "build/projectbuilds.h"
#include "catalog.h"
#include "debugger/debugger.h"
#include "editor/editor.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/process.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/project/project.h"
#include "sources/sourcetabs.h"
#include "sources/tabbar/tabbar_private.h"
#include "sources/project/tests/projecttest_support.h"
#include "testing/gui_test_support.h"
#include "testing/ide_parts.h"
#include "tools/paneltools_private.h"
#include "tools/tools.h"
#include "utilities.h"

namespace {

namespace fs = std::filesystem;
using namespace projecttest;

std::vector<std::string> Questions;  // texts of the message boxes shown
int Answer = 6;                      // what the next boxes answer

std::string ActiveName() { return ActiveSource ? fs::path(ActiveSource->FileName).filename().string() : ""; }

// A new project made in the project options window; c.mw reaches its file list by a
// drag from the window's explorer.
void MakeProjectWithADrag(const std::string& home) {
  Menu(41);
  ASSERT_TRUE(WaitUntil([] { return pl::IsWindow(WINDOW_ProjectOptions); }));
  pl::SetGadgetText(GADGET_Project_File, home + "tabs.mwp");
  pl::SetGadgetText(GADGET_Project_Name, "Tabs");
  Post(pl::EventKind::Drop, WINDOW_ProjectOptions, GADGET_Project_FileList, 0, home + "a.mw\n" + home + "b.mw\n" + home + "notes.txt");
  pl::SetGadgetState(GADGET_Project_Panel, 1);
  Click(WINDOW_ProjectOptions, GADGET_Project_Panel);

  // The pattern box holds the explorer tool's entries: the source patterns and then the
  // file viewer's, which the window's own list never had.
  std::string viewerEntry = Language("FileViewer", "Pattern");
  viewerEntry = viewerEntry.substr(0, viewerEntry.find('('));
  std::vector<std::string> entries = Lines(GADGET_Project_ExplorerPattern);
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) { return entry.starts_with(viewerEntry); }))
      << viewerEntry << " in " << ::testing::PrintToString(entries);
  EXPECT_EQ(pl::GetGadgetState(GADGET_Project_ExplorerPattern), 0);
  pl::SetGadgetState(GADGET_Project_ExplorerPattern, 1);
  Click(WINDOW_ProjectOptions, GADGET_Project_ExplorerPattern);
  EXPECT_EQ(Project.Settings.ProjectExplorerPattern, 1);
  pl::SetGadgetState(GADGET_Project_ExplorerPattern, 0);
  Click(WINDOW_ProjectOptions, GADGET_Project_ExplorerPattern);

  pl::SetGadgetText(GADGET_Project_ExplorerCombo, home);
  Click(WINDOW_ProjectOptions, GADGET_Project_ExplorerCombo);
  ASSERT_TRUE(WaitUntil([] { return LineOf(GADGET_Project_Explorer, "c.mw") >= 0; })) << ::testing::PrintToString(Lines(GADGET_Project_Explorer));
  EXPECT_EQ(LineOf(GADGET_Project_Explorer, "notes.txt"), -1) << "the first pattern shows source files only";
  int line = LineOf(GADGET_Project_Explorer, "c.mw");
  pl::SetGadgetItemState(GADGET_Project_Explorer, line, pl::ItemSelected);
  Settle(200);
  DragWithPointer(LineOnScreen(GADGET_Project_Explorer, line), GadgetCentre(GADGET_Project_FileList));
  EXPECT_TRUE(WaitUntil([] { return pl::CountGadgetItems(GADGET_Project_FileList) == 4; }, 15000));
  EXPECT_EQ(Lines(GADGET_Project_FileList), (std::vector<std::string>{"a.mw", "b.mw", "notes.txt", "c.mw"}));
  Click(WINDOW_ProjectOptions, GADGET_Project_Ok);
  ASSERT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_ProjectOptions); }));
  ASSERT_TRUE(ProjectSource);
  EXPECT_NE(TabBarGetItem(GADGET_FilesPanel, 0)->Image, 0) << "the project tab shows its image";
}

// Right-clicks a line of the targets list and waits for the popup menu.
bool OpenTargetsPopup(int line) {
  pl::SetGadgetState(GADGET_ProjectInfo_Targets, line);
  ClickAt(LineOnScreen(GADGET_ProjectInfo_Targets, line), 3);
  return WaitUntil([] { return pl::IsPopupMenuShown(TargetsPopupMenu); }, 5000);
}

void ChoosePopupItem(int item) {
  Point at;
  ASSERT_TRUE(pl::MenuItemScreenCenter(TargetsPopupMenu, item, &at.x, &at.y));
  ClickAt(at);
  EXPECT_TRUE(WaitUntil([] { return !pl::IsPopupMenuShown(TargetsPopupMenu); }, 5000));
}

std::string TargetFlags() {
  std::string flags;
  int line = 0;
  for (const CompileTarget& target : Project.ProjectTargets) {
    flags += target.Name + (target.IsDefault ? "*" : "") + (target.IsEnabled ? "" : "-") +
             (pl::GetMenuItemState(MainMenu, FirstDefaultTargetItem + line++) ? "(checked) " : " ");
  }
  return flags;
}

void CheckTargetsPopup() {
  for (const char* name : {"Second", "Third"}) {
    CompileTarget target = Project.ProjectTargets.front();
    target.Name = name, target.IsDefault = 0, target.ID = GetUniqueID();
    Project.ProjectTargets.push_back(target);
  }
  CreateMainMenu();  // the Project menu lists the three targets
  RefreshProjectInfo();
  ChangeActiveSource(ProjectSource);
  Settle(300);
  ASSERT_EQ(pl::CountGadgetItems(GADGET_ProjectInfo_Targets), 3);

  ASSERT_TRUE(OpenTargetsPopup(1));
  EXPECT_FALSE(pl::GetMenuItemState(TargetsPopupMenu, 787));
  EXPECT_TRUE(pl::GetMenuItemState(TargetsPopupMenu, 788));
  ChoosePopupItem(787);
  EXPECT_EQ(TargetFlags(), "Default Target Second*(checked) Third ");
  EXPECT_EQ(Project.DefaultTarget, &*std::next(Project.ProjectTargets.begin()));
  // Taken from the default, the flag goes to the first other target.
  ASSERT_TRUE(OpenTargetsPopup(1));
  EXPECT_TRUE(pl::GetMenuItemState(TargetsPopupMenu, 787));
  ChoosePopupItem(787);
  EXPECT_EQ(TargetFlags(), "Default Target*(checked) Second Third ");
  EXPECT_EQ(Project.DefaultTarget, &Project.ProjectTargets.front());
  ASSERT_TRUE(OpenTargetsPopup(2));
  ChoosePopupItem(788);
  EXPECT_EQ(TargetFlags(), "Default Target*(checked) Second Third- ");

  ASSERT_TRUE(OpenTargetsPopup(2));
  ChoosePopupItem(786);
  ASSERT_TRUE(WaitUntil([] { return pl::IsWindow(WINDOW_Option); }));
  EXPECT_EQ(pl::GetGadgetState(GADGET_Option_TargetList), 2) << "the compiler options of the selected target";
  // While that window holds its copies of the targets, a right click brings it forward.
  pl::SetActiveWindow(WINDOW_Main);
  Settle(300);
  pl::SetGadgetState(GADGET_ProjectInfo_Targets, 0);
  ClickAt(LineOnScreen(GADGET_ProjectInfo_Targets, 0), 3);
  Settle(500);
  EXPECT_FALSE(pl::IsPopupMenuShown(TargetsPopupMenu));
  EXPECT_TRUE(WaitUntil([] { return pl::GetActiveWindow() == WINDOW_Option; }, 5000));
  Click(WINDOW_Option, GADGET_Option_Cancel);
  ASSERT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_Option); }));
}

// Return in the files list opens the selected file; Ctrl+Shift+Tab in a list goes to the
// previous tab as it does in the editor.
void CheckListKeys() {
  ChangeActiveSource(ProjectSource);
  pl::SetActiveWindow(WINDOW_Main);
  Settle(300);
  int line = LineOf(GADGET_ProjectInfo_Files, "b.mw");
  ASSERT_GE(line, 0);
  ClickAt(LineOnScreen(GADGET_ProjectInfo_Files, line));
  XDoTool("key --clearmodifiers Return");
  EXPECT_TRUE(WaitUntil([] { return ActiveName() == "b.mw"; }, 5000)) << ActiveName();
  // A line of the files list dragged onto the tab bar opens its file like any dropped file.
  ChangeActiveSource(ProjectSource);
  Settle(300);
  line = LineOf(GADGET_ProjectInfo_Files, "c.mw");
  ASSERT_GE(line, 0);
  DragWithPointer(LineOnScreen(GADGET_ProjectInfo_Files, line), GadgetCentre(GADGET_FilesPanel));
  EXPECT_TRUE(WaitUntil([] { return ActiveName() == "c.mw"; }, 15000)) << ActiveName();
  ChangeActiveSource(ProjectSource);
  Settle(300);
  ClickAt(LineOnScreen(GADGET_ProjectInfo_Targets, 0));
  ASSERT_EQ(pl::GetActiveGadget(), GADGET_ProjectInfo_Targets);
  XDoTool("key --clearmodifiers ctrl+shift+Tab");
  EXPECT_TRUE(WaitUntil([] { return ActiveSource == SourceList.back().get(); }, 5000)) << ActiveName();
}

std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The issues tool and the variable viewer of a project file read every file of the
// project: an open one through its editor, a closed one as it is on disk. Both follow
// a switch to a file outside the project and back.
void CheckProjectScopeOfTheTools(const std::string& home) {
  CloseSource(FindSourceByFileName(home + "b.mw"));  // read from disk from now on
  OpenPanelTool("Issues");
  ASSERT_TRUE(Prefs.Issues.MultiFile);
  ASSERT_EQ(OpenSourceFile(home + "a.mw", true), 1);
  SourceFile* a = ActiveSource;
  ASSERT_TRUE(a->ProjectFileLink);
  auto issues = [] { return Sorted(Lines(GADGET_Issues_List, 1)); };
  const std::vector<std::string> projectIssues{"TODO in a", "TODO in b", "TODO in c"};
  EXPECT_TRUE(WaitUntil([&] { return issues() == projectIssues; }, 5000)) << ::testing::PrintToString(issues());
  EXPECT_EQ(Sorted(Lines(GADGET_Issues_List, 3)), (std::vector<std::string>{"a.mw", "b.mw", "c.mw"}));
  OpenPanelTool("VariableViewer");
  auto names = [] { return Lines(VariableViewerNameList()); };
  const std::vector<std::string> projectNames{"alpha", "beta", "gamma"};
  EXPECT_TRUE(WaitUntil([&] { return names() == projectNames; }, 5000)) << ::testing::PrintToString(names());
  ASSERT_EQ(OpenSourceFile(home + "outside.mw", true), 1);
  EXPECT_TRUE(WaitUntil([&] { return names() == std::vector<std::string>{"outsider"}; }, 5000)) << ::testing::PrintToString(names());
  ChangeActiveSource(a);
  EXPECT_TRUE(WaitUntil([&] { return names() == projectNames; }, 5000)) << ::testing::PrintToString(names());
  OpenPanelTool("Issues");
  ChangeActiveSource(FindSourceByFileName(home + "outside.mw"));
  EXPECT_TRUE(WaitUntil([&] { return issues() == std::vector<std::string>{"TODO outside"}; }, 5000)) << ::testing::PrintToString(issues());
  ChangeActiveSource(a);
  EXPECT_TRUE(WaitUntil([&] { return issues() == projectIssues; }, 5000)) << ::testing::PrintToString(issues());
  OpenPanelTool("ProjectPanel");
}

// The main window's title names the project while its tab or one of its files is
// shown, then the file, as its full path when the preferences ask for it.
void CheckWindowTitle(const std::string& home) {
  struct Row {
    SourceFile* Shown;
    int FullPath;
    std::string Ending;
  };
  const Row rows[] = {
      {FindSourceByFileName(home + "a.mw"), 0, " - Tabs - a.mw"},
      {FindSourceByFileName(home + "a.mw"), 1, " - Tabs - " + home + "a.mw"},
      {FindSourceByFileName(home + "outside.mw"), 1, " - " + home + "outside.mw"},
      {FindSourceByFileName(home + "outside.mw"), 0, " - outside.mw"},
      {ProjectSource, 1, " - Tabs"},
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(row.Shown) << row.Ending;
    Prefs.Global.DisplayFullPath = row.FullPath;
    ChangeActiveSource(row.Shown);
    UpdateMainWindowTitle();  // as applying the preferences does
    std::string title = pl::GetWindowTitle(WINDOW_Main);
    EXPECT_TRUE(title.ends_with(row.Ending)) << title << " does not end with " << row.Ending;
    bool isProjectShown = row.Shown == ProjectSource || row.Shown->ProjectFileLink;
    EXPECT_EQ(title.find(" - Tabs") != std::string::npos, isProjectShown) << title;
    EXPECT_EQ(title.find(" - Tabs - ") != std::string::npos, isProjectShown && row.Shown != ProjectSource) << title;
  }
  Prefs.Global.DisplayFullPath = 0;
  ChangeActiveSource(FindSourceByFileName(home + "a.mw"));
}

const char* const TestCatalog =
    "[LanguageInfo]\nApplication = MW_IDE\nLanguage = Testish\n"
    "[Project]\nTabTitle = Projekt\nProjectInfo = Projektinfo\nTitle = Projektoptionen\nFileTab = Projektdateien\n"
    "CompileCountShort = Kompilierungen\n"
    "[Compiler]\nAddTarget = Neues Ziel\nStatusOk = Gut\n";

// No column title of the tab's two lists is cut: "Compile" and "OnError" were.
void CheckColumnTitlesFit(const char* when) {
  for (int list : {GADGET_ProjectInfo_Files, GADGET_ProjectInfo_Targets})
    for (int column = 0; column < pl::CountGadgetColumns(list); column++) {
      int title = pl::GadgetColumnTitleWidth(list, column);
      EXPECT_GT(title, 0) << when;
      EXPECT_GE(pl::GetGadgetColumnWidth(list, column), title) << when << ": column " << column << " of list " << list;
    }
}

// After a language change the open project windows show the new texts, the column
// titles uncut and a column the user widened as wide; with accessibility on, the compiler options window's picture buttons
// carry their names as labels.
void CheckTextsAfterALanguageChange(const std::string& home) {
  OpenProjectOptionsWindow(false);
  ASSERT_TRUE(WaitUntil([] { return pl::IsWindow(WINDOW_ProjectOptions); }));
  ChangeActiveSource(ProjectSource);
  OpenCompilerOptionsWindow(true, -1);
  ASSERT_TRUE(WaitUntil([] { return pl::IsWindow(WINDOW_Option); }));
  EXPECT_EQ(pl::GetGadgetText(GADGET_Option_AddTarget), "");
  pl::CreateDirectories(home + "install/catalogs");
  std::ofstream(home + "install/catalogs/test.catalog") << TestCatalog;
  std::string language = "Testish", file;
  LoadLanguage({&language, &file, home + "install/", {}});
  Prefs.Global.EnableAccessibility = 1;
  pl::SetGadgetColumnWidth(GADGET_ProjectInfo_Files, 0, 420);   // widened by the user
  RefreshProjectWindowTexts();
  EXPECT_EQ(pl::GetGadgetColumnWidth(GADGET_ProjectInfo_Files, 0), 420) << "a refresh keeps a widened column";
  RefreshBuildWindowTexts();
  EXPECT_EQ(TabBarGetItem(GADGET_FilesPanel, 0)->Text, "Projekt [Tabs]");
  EXPECT_EQ(pl::GetGadgetText(GADGET_ProjectInfo_FrameProject), "Projektinfo");
  EXPECT_EQ(pl::GetGadgetText(GADGET_ProjectInfo_FrameFiles), "Projektdateien");
  CheckColumnTitlesFit("in another language");
  EXPECT_EQ(pl::GetWindowTitle(WINDOW_ProjectOptions), "Projektoptionen");
  EXPECT_EQ(pl::GetGadgetText(GADGET_Option_AddTarget), "Neues Ziel");
  EXPECT_EQ(pl::GetGadgetText(GADGET_Option_CopyTarget), "Copy target");
  Prefs.Global.EnableAccessibility = 0;
  language = "English";
  LoadLanguage({&language, &file, home + "install/", {}});
  RefreshProjectWindowTexts();
  RefreshBuildWindowTexts();
  EXPECT_EQ(TabBarGetItem(GADGET_FilesPanel, 0)->Text, "Project [Tabs]");
  EXPECT_EQ(pl::GetGadgetText(GADGET_Option_AddTarget), "");
  Click(WINDOW_Option, GADGET_Option_Cancel);
  Click(WINDOW_ProjectOptions, GADGET_Project_Cancel);
  ASSERT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_Option) && !pl::IsWindow(WINDOW_ProjectOptions); }));
}

// The project tab's close cross asks first; No keeps the project, Yes closes it.
void CloseWithTheTabsCloseButton() {
  Prefs.Editor.FilesPanelCloseButtons = 1;
  CallService(Services.ApplyTabBarPreferences);
  ChangeActiveSource(ProjectSource);
  Settle(500);
  auto closeCross = [] {
    const TabBarItem& tab = *TabBarGetItem(GADGET_FilesPanel, 0);
    return ScreenPoint(static_cast<GtkWidget*>(pl::GadgetInnerNative(GADGET_FilesPanel)), int(tab.CloseX) + 6, int(tab.CloseY) + 6);
  };
  Questions.clear();
  Answer = 7;
  ClickAt(closeCross());
  EXPECT_TRUE(WaitUntil([] { return !Questions.empty(); }, 5000));
  EXPECT_EQ(Questions, std::vector<std::string>{"Do you really want to close the project?"});
  EXPECT_TRUE(Project.Settings.IsProjectOpen);
  Answer = 6;
  ClickAt(closeCross());
  EXPECT_TRUE(WaitUntil([] { return !ProjectSource; }, 5000));
  EXPECT_FALSE(Project.Settings.IsProjectOpen);
  EXPECT_EQ(Questions.size(), 2u);
}

void RunScenario(const std::string& home) {
  pl::ResizeWindow(WINDOW_Main, 0, 0, 1000, 900);  // room for the project tab's lists
  XDoTool("search --sync --onlyvisible --name Mallowscript windowactivate --sync");
  Settle(500);
  MakeProjectWithADrag(home);
  if (::testing::Test::HasFatalFailure()) return;
  CheckColumnTitlesFit("at first");
  CheckTargetsPopup();
  CheckListKeys();
  CheckProjectScopeOfTheTools(home);
  CheckWindowTitle(home);
  CheckTextsAfterALanguageChange(home);
  CloseWithTheTabsCloseButton();
}

TEST(ProjectTabGui, TargetsPopupKeysScopeTextsAndCloseButton) {
  std::string home = pl::CreateTemporaryDirectory("projecttabgui-");
  pl::SetEnvironment("HOME", home);
  std::ofstream(home + "a.mw") << "; TODO in a\nGlobal alpha\n";
  std::ofstream(home + "b.mw") << "; TODO in b\nGlobal beta\n";
  std::ofstream(home + "c.mw") << "; TODO in c\nGlobal gamma\n";
  std::ofstream(home + "outside.mw") << "; TODO outside\nGlobal outsider\n";
  std::ofstream(home + "notes.txt") << "notes\n";
  std::ofstream(home + "session.prefs") << "\n[ToolsPanel]\nActiveTools = 3\nTool_1 = ProjectPanel\nTool_2 = Issues\n"
                                           "Tool_3 = VariableViewer\n";
  ConnectIdeParts({ConnectProjects, ConnectCompileCommands, ConnectProjectBuilds});
  MessageBoxHook = [](const std::string&, const std::string& text, int) {
    Questions.push_back(text);
    return Answer;
  };
  EXPECT_TRUE(RunIdeScenario({"-p", home + "session.prefs"}, [&] {
    RunScenario(home);
  }));
  pl::DeleteDirectory(home, true);
}

}  // namespace
