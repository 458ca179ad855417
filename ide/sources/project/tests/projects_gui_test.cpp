// Projects in the running IDE under a display, driven through the events a user's
// clicks and drops make: a new project made in the project options window with files
// and a folder dropped on its list, its tab, panel and file, closed and opened again;
// two targets with different constants made in the compiler options window (names typed
// into the name requester), given outputs and exported in the create-app window, built
// in the build window, and the default target's Compile/Run served to a browser
// stand-in. Message boxes are answered by the test and their texts recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "build/compilecommands.h"
#include "build/projectbuilds.h"
#include "debugger/debugger.h"
#include "editor/editor.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/process.h"
#include "platform/system/test_support.h"
#include "scanner/scanner.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/project/project.h"
#include "sources/sourcetabs.h"
#include "testing/ide_parts.h"
#include "tools/tools.h"
#include "testing/gui_test_support.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Questions;  // texts of the message boxes shown

// The browser: records the address it was given, the page and the page's own script.
const char* const Browser = R"(#!/usr/bin/env python3
import os, re, sys, urllib.request
url = sys.argv[1]
parts = [url]
try:
    page = urllib.request.urlopen(url, timeout=10).read().decode("utf-8", "replace")
    parts.append(page)
    base = url[:url.rindex("/") + 1]
    for script in re.findall(r'src="([^"/:?]+[.]js)', page):
        parts.append(urllib.request.urlopen(base + script, timeout=10).read().decode("utf-8", "replace"))
except Exception as error:
    parts.append("FAILED " + repr(error))
record = os.path.join(os.path.dirname(sys.argv[0]), "browser.record")
with open(record + ".part", "w") as f:
    f.write("\n".join(parts))
os.rename(record + ".part", record)
)";
int Answer = 6;                      // what the next boxes answer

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

// What auto-complete reads of each project file: an open one's scan through its
// editor, a closed one's scan of the file on disk (its item names).
std::string ProjectScans() {
  std::string text;
  for (ProjectFileScan* scan : EditorEvents.ProjectFileScans()) {
    text += fs::path(scan->FileName).filename().string() + (scan->Source ? ":open" : ":");
    for (int line = 0; !scan->Source && line < scan->ScanData->LineCount; line++)
      for (ScanItem* item = scan->ScanData->Lines[line].FirstItem; item; item = item->Next) text += item->Name;
    text += " ";
  }
  return text;
}

void CheckClosedFileScans(const std::string& home) {
  EXPECT_EQ(ProjectScans(), "second.mw:open main.mw:text$#KIND$ util.mwi:x ");
  std::ofstream(home + "lib/util.mwi") << "Global counter = 1\n";
  pl::SetGadgetState(GADGET_ProjectPanel, 2);  // lib/util.mwi
  ASSERT_EQ(pl::GetGadgetItemText(GADGET_ProjectPanel, 2), "util.mwi");
  Menu(783);  // Rescan
  EXPECT_TRUE(SettleUntil([] { return ProjectScans() == "second.mw:open main.mw:text$#KIND$ util.mwi:counter "; }))
      << ProjectScans();
  CloseSource(FindSourceByFileName(home + "second.mw"));
  Settle(200);
  EXPECT_EQ(ProjectScans(), "second.mw: main.mw:text$#KIND$ util.mwi:counter ");
  ASSERT_EQ(OpenSourceFile(home + "second.mw", true), 1);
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


// Types a target's name into the name requester that the click opens, once it is shown.
void ClickAndTypeName(int gadget, const std::string& name) {
  std::string typing = "(for i in $(seq 50); do xdotool search --name 'Add new target' >/dev/null && break; sleep 0.2; done; sleep 0.5; xdotool key ctrl+a type --delay 50 '" + name +
                       "'; sleep 0.3; xdotool key Return) &";
  EXPECT_EQ(std::system(typing.c_str()), 0);
  Click(WINDOW_Option, gadget);
  Settle(300);
}

void AddConstant(const std::string& constant) {
  pl::SetGadgetText(GADGET_Option_ConstantLine, constant);
  Click(WINDOW_Option, GADGET_Option_ConstantAdd);
}

std::vector<std::string> TargetNames() {
  std::vector<std::string> names;
  for (const CompileTarget& target : Project.ProjectTargets) names.push_back(target.Name);
  return names;
}

// Two targets with the same main file and their own constant.
void MakeTwoTargets() {
  Menu(58);  // Compiler Options, with the project tab active: the project form
  ASSERT_TRUE(SettleUntil([] { return pl::IsWindow(WINDOW_Option); }));
  ASSERT_TRUE(pl::IsGadget(GADGET_Option_TargetList));
  EXPECT_EQ(pl::CountGadgetItems(GADGET_Option_TargetList), 1);
  EXPECT_EQ(pl::GetGadgetState(GADGET_Option_TargetList), 0);
  pl::SetGadgetText(GADGET_Option_MainFile, "main.mw");
  AddConstant("#KIND$ = \"first\"");
  ClickAndTypeName(GADGET_Option_AddTarget, "Second");
  ASSERT_TRUE(SettleUntil([] { return pl::CountGadgetItems(GADGET_Option_TargetList) == 2; }, 15000));
  EXPECT_EQ(pl::GetGadgetItemText(GADGET_Option_TargetList, 1), "Second");
  EXPECT_EQ(pl::GetGadgetText(GADGET_Option_MainFile), "");  // a new target has every option off
  pl::SetGadgetText(GADGET_Option_MainFile, "main.mw");
  AddConstant("#KIND$ = \"second\"");
  // A name taken in another letter case is refused.
  Questions.clear();
  ClickAndTypeName(GADGET_Option_AddTarget, "SECOND");
  SettleUntil([] { return !Questions.empty(); }, 15000);
  EXPECT_EQ(Questions, std::vector<std::string>{"This name is already used by another target."});
  EXPECT_EQ(pl::CountGadgetItems(GADGET_Option_TargetList), 2);
  Click(WINDOW_Option, GADGET_Option_Ok);
  ASSERT_TRUE(SettleUntil([] { return !pl::IsWindow(WINDOW_Option); }));
  ASSERT_EQ(TargetNames(), (std::vector<std::string>{"Default Target", "Second"}));
  EXPECT_EQ(Project.ProjectTargets.back().Constants[0], "#KIND$ = \"second\"");
  EXPECT_EQ(Project.ProjectTargets.back().ConstantFromUser[0], 1);
  EXPECT_EQ(pl::CountGadgetItems(GADGET_ProjectInfo_Targets), 2);
}

// The default target's export settings: OK stores the output; Create on the web tab
// exports it and logs it by the name it is set to.
void ExportThroughTheCreateAppWindow(const std::string& home, const std::string& output, bool create) {
  Menu(59);
  ASSERT_TRUE(SettleUntil([] { return pl::IsWindow(WINDOW_CreateApp); }));
  pl::SetGadgetState(GADGET_App_Panel, 0);
  pl::SetGadgetText(GADGET_WebApp_HtmlFilename, output);
  Click(WINDOW_CreateApp, create ? GADGET_App_Create : GADGET_App_OK);
  ASSERT_TRUE(SettleUntil([] { return !pl::IsWindow(WINDOW_CreateApp); }));
  EXPECT_EQ(Project.DefaultTarget->HtmlFilename, output);
  if (!create) return;
  ASSERT_TRUE(SettleUntil([&] { return fs::exists(home + output); }, 30000)) << home + output;
  bool logged = false;
  for (const std::string& line : ProjectLogLines.Lines) logged |= line.find("Export successful (" + output + ").") != std::string::npos;
  EXPECT_TRUE(logged) << "the output is named as it is set";
}

std::string ScriptBeside(const std::string& page) {
  std::string text = ReadFile(page), script;
  for (const auto& entry : fs::directory_iterator(fs::path(page).parent_path()))
    if (entry.path().extension() == ".js") script += ReadFile(entry.path().string());
  return script;
}

void BuildAll(const std::string& home) {
  for (const char* folder : {"out1", "out2"}) fs::remove_all(home + folder), fs::create_directory(home + folder);
  Menu(60);
  ASSERT_TRUE(SettleUntil([] { return pl::IsWindow(WINDOW_Build) && !pl::IsGadgetHidden(GADGET_Build_DoneContainer); }, 60000));
  ASSERT_EQ(pl::CountGadgetItems(GADGET_Build_Targets), 2);
  for (int row = 0; row < 2; row++) EXPECT_EQ(pl::GetGadgetItemText(GADGET_Build_Targets, row, 1), "Ok") << row;
  std::vector<std::string> log = Lines(GADGET_Build_Log);
  std::string logText;
  for (const std::string& line : log) logText += line + "\n";
  EXPECT_NE(std::find(log.begin(), log.end(), "  2 targets compiled successfully."), log.end()) << logText;
  EXPECT_NE(ScriptBeside(home + "out1/index.html").find("first"), std::string::npos);
  EXPECT_NE(ScriptBeside(home + "out2/index.html").find("second"), std::string::npos);
  EXPECT_EQ(ScriptBeside(home + "out1/index.html").find("second"), std::string::npos);
  Click(WINDOW_Build, GADGET_Build_Close);
  EXPECT_TRUE(SettleUntil([] { return !pl::IsWindow(WINDOW_Build); }));
}

// Compile/Run of the default target after an Android export is still a web application,
// served on loopback and handed to the browser.
void CompileAndRunTheDefaultTarget(const std::string& home) {
  Project.DefaultTarget->AppFormat = 2;
  ChangeActiveSource(ProjectSource);
  Menu(52);
  ASSERT_TRUE(SettleUntil([&] { return fs::exists(home + "browser.record"); }, 30000));
  std::string record = ReadFile(home + "browser.record");
  EXPECT_EQ(record.rfind("http://127.0.0.1:", 0), 0u) << record;
  EXPECT_NE(record.find("<html"), std::string::npos) << record;
  EXPECT_NE(record.find("first"), std::string::npos) << record;  // the default target's constant, in its script
}

void RunScenario(const std::string& home) {
  Settle(500);
  MakeNewProject(home);
  CheckNewProject(home);
  CheckPanel();
  CloseAndReopen(home);
  CheckClosedFileScans(home);
  ChangeActiveSource(ProjectSource);
  ASSERT_TRUE(SettleUntil([] { return CompilerReady != 0; }, 30000));
  MakeTwoTargets();
  ExportThroughTheCreateAppWindow(home, "out1/index.html", false);
  Menu(FirstDefaultTargetItem + 1);
  EXPECT_EQ(Project.DefaultTarget->Name, "Second");
  ExportThroughTheCreateAppWindow(home, "out2/index.html", true);
  Menu(FirstDefaultTargetItem);
  BuildAll(home);
  CompileAndRunTheDefaultTarget(home);
  // The targets are in the project file after it closes, and back when it opens.
  Menu(43);
  ASSERT_TRUE(SettleUntil([] { return !ProjectSource; }));
  std::string stored = ReadFile(home + "app.mwp");
  EXPECT_NE(stored.find("name=\"Second\""), std::string::npos) << stored;
  EXPECT_NE(stored.find("out2/index.html"), std::string::npos) << stored;
  // Opened with one file gone and one changed on disk meanwhile: the boxes name both.
  fs::rename(home + "lib/util.mwi", home + "util.moved");
  std::ofstream(home + "main.mw", std::ios::app) << "; changed\n";
  Questions.clear();
  Answer = 7;  // no search for the missing file
  ASSERT_TRUE(Services.LoadProject(home + "app.mwp"));
  EXPECT_EQ(Questions, (std::vector<std::string>{
                           "The file '" + home + "lib/util.mwi' cannot be found.\nDo you want to search for it?",
                           "The following files were modified while the project was closed:\n\n" + home + "main.mw"}));
  fs::rename(home + "util.moved", home + "lib/util.mwi");
  EXPECT_EQ(TargetNames(), (std::vector<std::string>{"Default Target", "Second"}));
  // At shutdown a project file that cannot be written is asked about, not dropped.
  Project.Settings.ProjectFileName = home + "gone/app.mwp";
  Questions.clear();
  Answer = 2;  // quit without saving
}

TEST(ProjectsGui, MakeBuildExportRunAndReopenAProject) {
  std::string home = NewHomeFolder("projectsgui");
  for (const char* name : {"second.mw", "outside.mw"}) std::ofstream(home + name) << "Debug \"" << name << "\"\n";
  std::ofstream(home + "main.mw") << "text$ = \"kind \" + #KIND$\n! console.log(v_text);\n";  // each target defines #KIND$
  for (const char* folder : {"lib", "out1", "out2"}) fs::create_directory(home + folder);
  std::ofstream(home + "lib/util.mwi") << "x = 1\n";
  fs::create_directory_symlink(home + "lib", home + "lib/again");
  std::ofstream(home + "browser.py") << Browser;
  fs::permissions(home + "browser.py", fs::perms::owner_all);
  // The project panel is the only tool, so that programs go to the browser stand-in.
  std::ofstream(home + "session.prefs") << "\n[ToolsPanel]\nActiveTools = 1\nTool_1 = ProjectPanel\n\n[CompilerDefaults]\nWebBrowser = "
                                        << home << "browser.py\nWebServerPort = " << pl::FreeLoopbackPort() << "\n";
  ConnectIdeParts({ConnectProjects, ConnectCompileCommands, ConnectProjectBuilds});
  MessageBoxHook = [](const std::string&, const std::string& text, int) {
    Questions.push_back(text);
    return Answer;
  };
  EXPECT_TRUE(RunIdeScenario({"-p", home + "session.prefs"}, [&] { RunScenario(home); }));
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_NE(Questions[0].find("'" + home + "gone/app.mwp' cannot be saved"), std::string::npos) << Questions[0];
}

}  // namespace
