// The project options window and the project files popup menu in the running IDE under
// a display: the question before adding more than 50 files, the mixed state of a flag
// box over two lines, the Return and Escape bindings, Cancel keeping the project's
// files and the explorer's folder, OK unlinking a removed open file, the default
// project box; the popup's rescan item in the panel and in the tab's list, and removing
// one file without a question and two with one; a folder path typed key by key into the
// explorer's path box. Message boxes are answered by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "build/compilecommands.h"
#include "build/projectbuilds.h"
#include "debugger/debugger.h"
#include "editor/editor.h"
#include "mainmenu.h"
#include "platform/gui/menus.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/project/project.h"
#include "sources/project/tests/projecttest_support.h"
#include "sources/sourcetabs.h"
#include "testing/gui_test_support.h"
#include "testing/ide_parts.h"
#include "tools/tools.h"

namespace {

namespace fs = std::filesystem;
using namespace projecttest;

std::vector<std::string> Questions;  // texts of the message boxes shown

// Folders are added, many files are not, everything else is confirmed.
int AnswerFor(const std::string& text) {
  if (text.starts_with("Do you really want to add")) return 7;
  return 6;
}

std::vector<std::string> ProjectFileNames() {
  std::vector<std::string> names;
  for (const ProjectFileEntry& entry : Project.ProjectFiles) names.push_back(fs::path(entry.FileName).filename().string());
  return names;
}

const ProjectFileEntry* Entry(const std::string& name) {
  for (const ProjectFileEntry& entry : Project.ProjectFiles)
    if (fs::path(entry.FileName).filename() == name) return &entry;
  return nullptr;
}

void SelectLines(int gadget, const std::vector<std::string>& texts) {
  for (int line = 0; line < pl::CountGadgetItems(gadget); line++)
    pl::SetGadgetItemState(gadget, line, std::find(texts.begin(), texts.end(), pl::GetGadgetItemText(gadget, line)) != texts.end()
                                             ? pl::ItemSelected : 0);
}

void Drop(const std::string& files) { Post(pl::EventKind::Drop, WINDOW_ProjectOptions, GADGET_Project_FileList, 0, files); }

void PressKeyIn(int window, const std::string& key) {
  pl::SetActiveWindow(window);
  WaitUntil([window] { return pl::GetActiveWindow() == window; }, 3000);
  Settle(200);
  XDoTool("key --clearmodifiers " + key);
}

void MakeProject(const std::string& home) {
  Menu(41);
  ASSERT_TRUE(WaitUntil([] { return pl::IsWindow(WINDOW_ProjectOptions); }));
  pl::SetGadgetText(GADGET_Project_File, home + "opts.mwp");
  pl::SetGadgetText(GADGET_Project_Name, "Opts");
  // 51 files of a folder ask first (answered No: none is added); 50 do not ask.
  Questions.clear();
  Drop(home + "many51");
  EXPECT_EQ(Questions.size(), 2u);
  EXPECT_EQ(Questions.back(), "Do you really want to add 51 files to the project?");
  EXPECT_EQ(pl::CountGadgetItems(GADGET_Project_FileList), 0);
  Questions.clear();
  Drop(home + "many50");
  EXPECT_EQ(Questions.size(), 1u) << "only the folder's question";
  EXPECT_EQ(pl::CountGadgetItems(GADGET_Project_FileList), 50);
  for (int line = 0; line < 50; line++) pl::SetGadgetItemState(GADGET_Project_FileList, line, pl::ItemSelected);
  Click(WINDOW_ProjectOptions, GADGET_Project_RemoveFile);
  EXPECT_EQ(pl::CountGadgetItems(GADGET_Project_FileList), 0);

  Drop(home + "a.mw\n" + home + "b.mw\n" + home + "c.mw\n" + home + "notes.txt");
  pl::SetGadgetState(GADGET_Project_Panel, 1);
  Click(WINDOW_ProjectOptions, GADGET_Project_Panel);
  // a.mw is scanned, notes.txt is not: the box shows both, and a click sets both, a
  // second one clears both.
  SelectLines(GADGET_Project_FileList, {"a.mw", "notes.txt"});
  Click(WINDOW_ProjectOptions, GADGET_Project_FileList);
  EXPECT_EQ(pl::GetGadgetState(GADGET_Project_FileScan), pl::StateInbetween);
  pl::SetActiveWindow(WINDOW_ProjectOptions);
  Settle(300);
  ClickAt(GadgetCentre(GADGET_Project_FileScan));
  EXPECT_TRUE(WaitUntil([] { return pl::GetGadgetState(GADGET_Project_FileScan) == pl::StateChecked; }, 3000));
  SelectLines(GADGET_Project_FileList, {"notes.txt"});
  Click(WINDOW_ProjectOptions, GADGET_Project_FileList);
  EXPECT_EQ(pl::GetGadgetState(GADGET_Project_FileScan), pl::StateChecked) << "the click reached notes.txt";
  ClickAt(GadgetCentre(GADGET_Project_FileScan));
  EXPECT_TRUE(WaitUntil([] { return pl::GetGadgetState(GADGET_Project_FileScan) == pl::StateUnchecked; }, 3000));

  pl::SetGadgetState(GADGET_Project_Panel, 0);
  pl::SetGadgetState(GADGET_Project_SetDefault, 1);
  PressKeyIn(WINDOW_ProjectOptions, "Return");  // works as Create
  ASSERT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_ProjectOptions); }, 5000));
  EXPECT_EQ(ProjectFileNames(), (std::vector<std::string>{"a.mw", "b.mw", "c.mw", "notes.txt"}));
  EXPECT_EQ(Entry("a.mw")->Scan, 1);
  EXPECT_EQ(Entry("notes.txt")->Scan, 0);
  EXPECT_EQ(Prefs.DefaultProject, home + "opts.mwp");
}

void OpenOptionsFromTheTab() {
  ChangeActiveSource(ProjectSource);
  Click(WINDOW_Main, GADGET_ProjectInfo_OpenOptions);
  ASSERT_TRUE(WaitUntil([] { return pl::IsWindow(WINDOW_ProjectOptions); }));
}

// Escape cancels: the removed line is still a project file, the explorer keeps the folder
// chosen meanwhile. OK then removes the open a.mw from the project, and it stays open
// as an ordinary file; the default project box clears the preference for this project
// only.
void CancelAndOk(const std::string& home) {
  ASSERT_EQ(OpenSourceFile(home + "a.mw", true), 1);
  SourceFile* a = ActiveSource;
  ASSERT_TRUE(a->ProjectFileLink);
  OpenOptionsFromTheTab();
  EXPECT_EQ(pl::GetGadgetState(GADGET_Project_SetDefault), 1);
  SelectLines(GADGET_Project_FileList, {"a.mw"});
  Click(WINDOW_ProjectOptions, GADGET_Project_RemoveFile);
  EXPECT_EQ(pl::CountGadgetItems(GADGET_Project_FileList), 3);
  pl::SetGadgetText(GADGET_Project_ExplorerCombo, home + "many50/");
  Click(WINDOW_ProjectOptions, GADGET_Project_ExplorerCombo);
  PressKeyIn(WINDOW_ProjectOptions, "Escape");
  ASSERT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_ProjectOptions); }, 5000));
  EXPECT_EQ(ProjectFileNames().size(), 4u);
  EXPECT_EQ(Project.Settings.ProjectExplorerPath, home + "many50/");

  OpenOptionsFromTheTab();
  EXPECT_EQ(pl::GetGadgetText(GADGET_Project_ExplorerCombo), home + "many50/");
  SelectLines(GADGET_Project_FileList, {"a.mw"});
  Click(WINDOW_ProjectOptions, GADGET_Project_RemoveFile);
  pl::SetGadgetState(GADGET_Project_SetDefault, 0);
  Click(WINDOW_ProjectOptions, GADGET_Project_Ok);
  ASSERT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_ProjectOptions); }, 5000));
  EXPECT_EQ(ProjectFileNames(), (std::vector<std::string>{"b.mw", "c.mw", "notes.txt"}));
  ASSERT_EQ(FindSourceByFileName(home + "a.mw"), a) << "a.mw stays open";
  EXPECT_EQ(a->ProjectFileLink, nullptr);
  EXPECT_EQ(Prefs.DefaultProject, "");

  Prefs.DefaultProject = home + "other.mwp";
  OpenOptionsFromTheTab();
  EXPECT_EQ(pl::GetGadgetState(GADGET_Project_SetDefault), 0);
  Click(WINDOW_ProjectOptions, GADGET_Project_Ok);
  ASSERT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_ProjectOptions); }, 5000));
  EXPECT_EQ(Prefs.DefaultProject, home + "other.mwp") << "another project stays the default";
}

// The user's clicks on the Project Files page: Remove with the one line clicked takes
// that line only, whichever line it is, and a click in the explorer shows its folder in
// the path box with one slash at its end. Escape then keeps the project as it was.
void RemoveClickedLinesAndExplorerFolder(const std::string& home) {
  OpenOptionsFromTheTab();
  pl::SetGadgetState(GADGET_Project_Panel, 1);
  Click(WINDOW_ProjectOptions, GADGET_Project_Panel);
  pl::SetActiveWindow(WINDOW_ProjectOptions);
  ASSERT_TRUE(WaitUntil([] { return pl::GetActiveWindow() == WINDOW_ProjectOptions; }, 3000));
  Settle(300);
  for (const char* name : {"b.mw", "notes.txt"}) {
    std::vector<std::string> left = Lines(GADGET_Project_FileList);
    left.erase(std::find(left.begin(), left.end(), name));
    ClickAt(LineOnScreen(GADGET_Project_FileList, LineOf(GADGET_Project_FileList, name)));
    ASSERT_TRUE(WaitUntil([] { return !pl::IsGadgetDisabled(GADGET_Project_RemoveFile); }, 3000));
    ClickAt(GadgetCentre(GADGET_Project_RemoveFile));
    EXPECT_TRUE(WaitUntil([&] { return Lines(GADGET_Project_FileList) == left; }, 3000))
        << name << ": " << ::testing::PrintToString(Lines(GADGET_Project_FileList));
  }
  pl::SetGadgetText(GADGET_Project_ExplorerCombo, home);
  Click(WINDOW_ProjectOptions, GADGET_Project_ExplorerCombo);
  ASSERT_NE(LineOf(GADGET_Project_Explorer, "c.mw"), -1);
  ClickAt(LineOnScreen(GADGET_Project_Explorer, LineOf(GADGET_Project_Explorer, "c.mw")));
  EXPECT_TRUE(WaitUntil([] { return !pl::IsGadgetDisabled(GADGET_Project_AddFile); }, 3000));
  EXPECT_EQ(pl::GetGadgetText(GADGET_Project_ExplorerCombo), home);
  EXPECT_EQ(Project.Settings.ProjectExplorerPath, home);
  PressKeyIn(WINDOW_ProjectOptions, "Escape");
  ASSERT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_ProjectOptions); }, 5000));
  EXPECT_EQ(ProjectFileNames(), (std::vector<std::string>{"b.mw", "c.mw", "notes.txt"}));
}

// Shows the popup for the selection of a list, reads whether rescan is enabled, closes it.
bool RescanEnabled(int gadget) {
  ShowProjectFilesPopupMenu(gadget, WINDOW_Main);
  WaitUntil([] { return pl::IsPopupMenuShown(ProjectFilesPopupMenu); }, 3000);
  bool enabled = !pl::IsMenuItemDisabled(ProjectFilesPopupMenu, 783);
  XDoTool("key Escape");
  WaitUntil([] { return !pl::IsPopupMenuShown(ProjectFilesPopupMenu); }, 3000);
  return enabled;
}

// notes.txt is not scanned: the panel offers no rescan for it, the tab's list does.
// One file is removed without a question, two with one.
void PopupMenu() {
  OpenPanelTool("ProjectPanel");
  ChangeActiveSource(ProjectSource);
  Settle(300);
  int item = LineOf(GADGET_ProjectPanel, "notes.txt");
  ASSERT_GE(item, 0);
  pl::SetGadgetState(GADGET_ProjectPanel, item);
  EXPECT_FALSE(RescanEnabled(GADGET_ProjectPanel));
  pl::SetGadgetState(GADGET_ProjectPanel, LineOf(GADGET_ProjectPanel, "b.mw"));
  EXPECT_TRUE(RescanEnabled(GADGET_ProjectPanel));
  SelectLines(GADGET_ProjectInfo_Files, {"notes.txt"});
  EXPECT_TRUE(RescanEnabled(GADGET_ProjectInfo_Files));

  Questions.clear();
  SelectLines(GADGET_ProjectInfo_Files, {"c.mw"});
  EXPECT_TRUE(RescanEnabled(GADGET_ProjectInfo_Files));
  Menu(785);
  EXPECT_TRUE(Questions.empty());
  EXPECT_EQ(ProjectFileNames(), (std::vector<std::string>{"b.mw", "notes.txt"}));
  EXPECT_EQ(LineOf(GADGET_ProjectPanel, "c.mw"), -1) << "the panel follows";
  SelectLines(GADGET_ProjectInfo_Files, {"b.mw", "notes.txt"});
  EXPECT_TRUE(RescanEnabled(GADGET_ProjectInfo_Files));
  Menu(785);
  EXPECT_EQ(Questions, std::vector<std::string>{"Do you really want to remove these 2 files from the project?"});
  EXPECT_TRUE(Project.ProjectFiles.empty());
  EXPECT_EQ(pl::CountGadgetItems(GADGET_ProjectInfo_Files), 0);
}

// Each typed key changes the path box, and the explorer follows; the box itself is
// not rewritten under the cursor (it was: "/t" became "/t/" with the cursor at its
// start), and a file added from the explorer lies in the folder typed.
void TypedFolderPath(const std::string& home) {
  OpenOptionsFromTheTab();
  pl::SetGadgetState(GADGET_Project_Panel, 1);
  Click(WINDOW_ProjectOptions, GADGET_Project_Panel);
  pl::SetActiveWindow(WINDOW_ProjectOptions);
  WaitUntil([] { return pl::GetActiveWindow() == WINDOW_ProjectOptions; }, 3000);
  Settle(300);
  Point box = GadgetCentre(GADGET_Project_ExplorerCombo);
  ClickAt({box.x - pl::GadgetWidth(GADGET_Project_ExplorerCombo) / 4, box.y});
  XDoTool("key --clearmodifiers ctrl+a");
  std::string typed = home + "many51";
  pl::RunDetached("xdotool", pl::SplitArguments("type --delay 40 " + typed));
  EXPECT_TRUE(WaitUntil([&] { return pl::GetGadgetText(GADGET_Project_ExplorerCombo) == typed; }, 20000))
      << pl::GetGadgetText(GADGET_Project_ExplorerCombo);
  Settle(300);
  EXPECT_EQ(pl::GetGadgetText(GADGET_Project_ExplorerCombo), typed);
  EXPECT_NE(LineOf(GADGET_Project_Explorer, "f50.mw"), -1) << "the explorer shows the folder typed";
  SelectLines(GADGET_Project_Explorer, {"f50.mw"});
  Click(WINDOW_ProjectOptions, GADGET_Project_Explorer);
  Click(WINDOW_ProjectOptions, GADGET_Project_AddFile);
  EXPECT_EQ(Lines(GADGET_Project_FileList), std::vector<std::string>{"many51/f50.mw"});
  PressKeyIn(WINDOW_ProjectOptions, "Escape");
  EXPECT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_ProjectOptions); }, 5000));
}

TEST(ProjectOptionsGui, FileListQuestionsKeysCancelOkAndThePopupMenu) {
  std::string home = pl::CreateTemporaryDirectory("projectoptionsgui-");
  pl::SetEnvironment("HOME", home);
  for (const char* name : {"a.mw", "b.mw", "c.mw"}) std::ofstream(home + name) << "x = 1\n";
  std::ofstream(home + "notes.txt") << "notes\n";
  for (int count : {50, 51}) {
    std::string folder = home + "many" + std::to_string(count) + "/";
    pl::CreateDirectories(folder);
    for (int i = 0; i < count; i++) std::ofstream(folder + "f" + std::to_string(i) + ".mw") << "\n";
  }
  std::ofstream(home + "session.prefs") << "\n[ToolsPanel]\nActiveTools = 1\nTool_1 = ProjectPanel\n";
  ConnectIdeParts({ConnectProjects, ConnectCompileCommands, ConnectProjectBuilds});
  MessageBoxHook = [](const std::string&, const std::string& text, int) {
    Questions.push_back(text);
    return AnswerFor(text);
  };
  EXPECT_TRUE(RunIdeScenario({"-p", home + "session.prefs"}, [&] {
    pl::ResizeWindow(WINDOW_Main, 0, 0, 1000, 900);
    XDoTool("search --sync --onlyvisible --name Mallowscript windowactivate --sync");
    Settle(500);
    MakeProject(home);
    if (!::testing::Test::HasFatalFailure()) CancelAndOk(home);
    if (!::testing::Test::HasFatalFailure()) RemoveClickedLinesAndExplorerFolder(home);
    if (!::testing::Test::HasFatalFailure()) PopupMenu();
    if (!::testing::Test::HasFatalFailure()) TypedFolderPath(home);
  }));
  pl::DeleteDirectory(home, true);
}

}  // namespace
