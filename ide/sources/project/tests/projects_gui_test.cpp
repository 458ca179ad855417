// Projects in the running IDE under a display, driven through the events a user's
// clicks and drops make: a new project made in the project options window with files
// and a folder dropped on its list, its tab, panel and file, closed and opened again.
// Message boxes are answered by the test and their texts recorded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "build/compilecommands.h"
#include "debugger/debugger.h"
#include "editor/editor.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/project/project.h"
#include "sources/sourcetabs.h"
#include "tools/tools.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Questions;  // texts of the message boxes shown
int Answer = 6;                      // what the next boxes answer

void Settle(int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 10) {
    FlushEvents();
    pl::WaitEvent(10);
  }
}

template <typename Predicate>
bool SettleUntil(Predicate done, int milliseconds = 10000) {
  for (int waited = 0; waited < milliseconds && !done(); waited += 50) Settle(50);
  return done();
}

void Post(pl::EventKind kind, int window, int gadget, int type = 0, const std::string& data = "", int menuItem = -1) {
  pl::Event event;
  event.kind = kind;
  event.window = window;
  event.gadget = gadget;
  event.type = type;
  event.data = data;
  event.menuItem = menuItem;
  pl::PostEvent(event);
  Settle(200);
}

void Menu(int item) { Post(pl::EventKind::Menu, WINDOW_Main, -1, 0, "", item); }
void Click(int window, int gadget) { Post(pl::EventKind::Gadget, window, gadget, pl::GadgetLeftClick); }

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> ProjectFileNames() {
  std::vector<std::string> names;
  for (const ProjectFileEntry& entry : Project.ProjectFiles) names.push_back(fs::path(entry.FileName).filename().string());
  return names;
}

std::vector<std::string> Lines(int gadget) {
  std::vector<std::string> lines;
  for (int i = 0; i < pl::CountGadgetItems(gadget); i++) lines.push_back(pl::GetGadgetItemText(gadget, i));
  return lines;
}

void MakeNewProject(const std::string& home) {
  Menu(41);
  ASSERT_TRUE(SettleUntil([] { return pl::IsWindow(WINDOW_ProjectOptions); }));
  EXPECT_EQ(pl::GetWindowTitle(WINDOW_ProjectOptions), "Create new Project");
  EXPECT_EQ(pl::GetGadgetText(GADGET_Project_Ok), "Create");
  pl::SetGadgetText(GADGET_Project_File, home + "app");  // no extension: ".mwp" is added
  pl::SetGadgetText(GADGET_Project_Name, "Demo");
  pl::SetGadgetState(GADGET_Project_Panel, 1);  // the files page: names relative to the new folder
  Click(WINDOW_ProjectOptions, GADGET_Project_Panel);
  EXPECT_EQ(pl::GetGadgetText(GADGET_Project_File), home + "app.mwp");
  // Files and a folder dropped on the list; the folder's question is answered Yes and
  // its link back to itself is not followed.
  Post(pl::EventKind::Drop, WINDOW_ProjectOptions, GADGET_Project_FileList, 0,
       home + "main.mw\n" + home + "second.mw\n" + home + "lib");
  EXPECT_EQ(Lines(GADGET_Project_FileList), (std::vector<std::string>{"main.mw", "second.mw", "lib/util.mwi"}));
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_NE(Questions[0].find(home + "lib/"), std::string::npos);
  // A file already in the list is selected, not added again.
  Post(pl::EventKind::Drop, WINDOW_ProjectOptions, GADGET_Project_FileList, 0, home + "main.mw");
  EXPECT_EQ(pl::CountGadgetItems(GADGET_Project_FileList), 3);
  EXPECT_TRUE(pl::GetGadgetItemState(GADGET_Project_FileList, 0) & pl::ItemSelected);
  Click(WINDOW_ProjectOptions, GADGET_Project_Ok);
  ASSERT_TRUE(SettleUntil([] { return !pl::IsWindow(WINDOW_ProjectOptions); }));
}

void CheckNewProject(const std::string& home) {
  EXPECT_EQ(Project.Settings.ProjectFileName, home + "app.mwp");
  EXPECT_EQ(Project.Settings.ProjectName, "Demo");
  EXPECT_EQ(ProjectFileNames(), (std::vector<std::string>{"main.mw", "second.mw", "util.mwi"}));
  ASSERT_EQ(Project.ProjectTargets.size(), 1u);
  EXPECT_EQ(Project.DefaultTarget, &Project.ProjectTargets.front());
  ASSERT_NE(ProjectSource, nullptr);
  EXPECT_EQ(SourceList.front().get(), ProjectSource);
  EXPECT_EQ(ActiveSource, ProjectSource);
  EXPECT_FALSE(pl::IsGadgetHidden(GADGET_ProjectInfo));
  EXPECT_EQ(pl::CountGadgetItems(GADGET_ProjectInfo_Files), 3);
  EXPECT_EQ(pl::GetGadgetItemText(GADGET_ProjectInfo_Files, 2), "lib/util.mwi");
  EXPECT_EQ(pl::CountGadgetItems(GADGET_ProjectInfo_Targets), 1);
  EXPECT_NE(ReadFile(home + "app.mwp").find("main.mw"), std::string::npos);
}

// The project panel, opened from the View menu, shows the files by folder.
void CheckPanel() {
  Menu(94);
  ASSERT_TRUE(SettleUntil([] { return pl::IsGadget(GADGET_ProjectPanel); }));
  std::vector<std::string> items;
  for (int i = 0; i < pl::CountGadgetItems(GADGET_ProjectPanel); i++)
    items.push_back(std::to_string(pl::GetGadgetItemLevel(GADGET_ProjectPanel, i)) + ":" +
                    pl::GetGadgetItemText(GADGET_ProjectPanel, i));
  EXPECT_EQ(items, (std::vector<std::string>{"0:Project Folder", "1:lib", "2:util.mwi", "1:main.mw", "1:second.mw"}));
}

// A project file opened in a tab is linked to its entry; closing the project closes it
// (ProjectCloseFiles) and writes where it was open; opening the project brings it back.
void CloseAndReopen(const std::string& home) {
  ASSERT_EQ(OpenSourceFile(home + "second.mw", true), 1);
  SourceFile* second = ActiveSource;
  ASSERT_NE(second->ProjectFileLink, nullptr);
  EXPECT_EQ(second->ProjectFileLink->Source, second);
  OpenSourceFile(home + "outside.mw", true);  // not a project file: stays open
  Menu(43);
  ASSERT_TRUE(SettleUntil([] { return !ProjectSource; }));
  EXPECT_FALSE(Project.Settings.IsProjectOpen);
  EXPECT_EQ(FindSourceByFileName(home + "second.mw"), nullptr);
  EXPECT_NE(FindSourceByFileName(home + "outside.mw"), nullptr);
  std::string stored = ReadFile(home + "app.mwp");
  EXPECT_NE(stored.find("lib/util.mwi"), std::string::npos) << stored;
  ASSERT_TRUE(Services.LoadProject(home + "app.mwp"));
  Settle(300);
  EXPECT_EQ(ProjectFileNames(), (std::vector<std::string>{"second.mw", "main.mw", "util.mwi"}));  // the open one first
  SourceFile* reopened = FindSourceByFileName(home + "second.mw");
  ASSERT_NE(reopened, nullptr);
  EXPECT_NE(reopened->ProjectFileLink, nullptr);
  EXPECT_EQ(SourceList.front().get(), ProjectSource);
}

void RunScenario(const std::string& home) {
  Settle(500);
  MakeNewProject(home);
  CheckNewProject(home);
  CheckPanel();
  CloseAndReopen(home);
  // At shutdown a project file that cannot be written is asked about, not dropped.
  Project.Settings.ProjectFileName = home + "gone/app.mwp";
  Questions.clear();
  Answer = 2;  // quit without saving
}

TEST(ProjectsGui, MakeCloseAndReopenAProject) {
  char pattern[] = "/tmp/projectsguiXXXXXX";
  std::string home = std::string(mkdtemp(pattern)) + "/";
  pl::SetEnvironment("HOME", home);
  for (const char* name : {"main.mw", "second.mw", "outside.mw"}) std::ofstream(home + name) << "Debug \"" << name << "\"\n";
  fs::create_directory(home + "lib");
  std::ofstream(home + "lib/util.mwi") << "x = 1\n";
  fs::create_directory_symlink(home + "lib", home + "lib/again");
  ConnectGui();
  ConnectDebugger();
  ConnectEditor();
  ConnectTools();
  ConnectSources();
  ConnectSourceTabs();
  ConnectProjects();
  ConnectCompileCommands();
  MessageBoxHook = [](const std::string&, const std::string& text, int) {
    Questions.push_back(text);
    return Answer;
  };
  bool ran = false;
  auto nextEvent = Services.NextEvent;
  Services.NextEvent = [&](bool wait) -> WindowEvent {
    if (wait && !ran) {
      ran = true;
      RunScenario(home);
      pl::Event close;
      close.kind = pl::EventKind::CloseWindow;
      close.window = WINDOW_Main;
      pl::PostEvent(close);
    }
    return nextEvent(wait);
  };
  EXPECT_EQ(RunIDE({"-p", home + "session.prefs"}), 0);
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_NE(Questions[0].find("'" + home + "gone/app.mwp' cannot be saved"), std::string::npos) << Questions[0];
}

}  // namespace
