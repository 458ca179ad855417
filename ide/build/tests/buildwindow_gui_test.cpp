// The build window and the create-app window's Android export in the running IDE
// under a display, with the fake compiler as the installation's compiler: Build All
// with a target that warns, one without a main file and one that fails, double clicks
// on the log's warning and error lines, the log saved through the real save requester;
// a build of four targets aborted during the second; the Android checks of Create with
// their messages, and an export naming the package and its store bundle; a web export
// whose post-processing command comes from the project file, iOS's Check install, and
// the window's target over a replacement of the project's targets and a new default;
// the compiler options' list of the tools switched on per source or target.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "build/compilecommands.h"
#include "build/tests/fakecompiler.h"
#include "build/projectbuilds.h"
#include "catalog.h"
#include "debugger/debugger.h"
#include "editor/editor.h"
#include "externaltools/externaltools.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/project/project.h"
#include "sources/sourcetabs.h"
#include "testing/colorchooser_answer.h"
#include "testing/gui_test_support.h"
#include "testing/ide_parts.h"
#include "tools/tools.h"
#include "utilities.h"

namespace {

std::string Home, Steering;
std::vector<std::string> Messages;  // texts of the message boxes shown
int Answer = 6;                     // the button they are answered with

// The answers of the next compiles, separated by "!NEXT".
void Steer(const std::string& answers) { std::ofstream(Steering + "answers") << answers; }

void Post(pl::EventKind kind, int window, int gadget, int type = 0, const std::string& data = "", int menuItem = -1) {
  pl::Event event;
  event.kind = kind, event.window = window, event.gadget = gadget, event.type = type, event.data = data, event.menuItem = menuItem;
  pl::PostEvent(event);
  Settle(200);
}

void Menu(int item) { Post(pl::EventKind::Menu, WINDOW_Main, -1, 0, "", item); }
void Click(int window, int gadget) { Post(pl::EventKind::Gadget, window, gadget, pl::GadgetLeftClick); }

std::vector<std::string> Lines(int gadget, int column = 0) {
  std::vector<std::string> lines;
  for (int i = 0; i < pl::CountGadgetItems(gadget); i++) lines.push_back(pl::GetGadgetItemText(gadget, i, column));
  return lines;
}

int LineOf(int gadget, const std::string& text) {
  for (int i = 0; i < pl::CountGadgetItems(gadget); i++)
    if (pl::GetGadgetItemText(gadget, i) == text) return i;
  return -1;
}

std::string FileText(const std::string& file) { return pl::ReadFileBytes(file).value_or(""); }

bool BuildIsDone() { return pl::IsWindow(WINDOW_Build) && !pl::IsGadgetHidden(GADGET_Build_DoneContainer); }

void MakeProject() {
  Menu(41);
  ASSERT_TRUE(WaitUntil([] { return pl::IsWindow(WINDOW_ProjectOptions); }));
  pl::SetGadgetText(GADGET_Project_File, Home + "builds.mwp");
  pl::SetGadgetText(GADGET_Project_Name, "Builds");
  Click(WINDOW_ProjectOptions, GADGET_Project_Ok);
  ASSERT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_ProjectOptions); }));
  CompileTarget model = Project.ProjectTargets.front();
  Project.ProjectTargets.clear();
  for (int i = 1; i <= 4; i++) {
    CompileTarget& target = Project.ProjectTargets.emplace_back(model);
    target.Name = "T" + std::to_string(i), target.ID = GetUniqueID();
    target.MainFile = "main.mw", target.HtmlFilename = "out" + std::to_string(i) + ".html";
    target.IsDefault = i == 1, target.IsEnabled = i != 4;
  }
  Project.DefaultTarget = &Project.ProjectTargets.front();
  RefreshProjectInfo();
}

CompileTarget& Target(int index) { return *std::next(Project.ProjectTargets.begin(), index); }

// Use Debugger flips the debugger option of what a compile of the active source
// uses: the default target on the project tab, a lone source's own settings.
void UseDebuggerFollowsTheActiveTarget() {
  ASSERT_EQ(ActiveSource, ProjectSource);
  for (int round = 0; round < 2; round++) {
    bool before = Project.DefaultTarget->Debugger != 0;
    EXPECT_FALSE(pl::IsMenuItemDisabled(MainMenu, 61));
    EXPECT_EQ(pl::GetMenuItemState(MainMenu, 61), before);
    Menu(61);
    EXPECT_EQ(Project.DefaultTarget->Debugger != 0, !before);
    EXPECT_EQ(pl::GetMenuItemState(MainMenu, 61), !before);
  }
  std::ofstream(Home + "lone.mw") << "x = 1\n";
  ASSERT_EQ(OpenSourceFile(Home + "lone.mw", true), 1);
  SourceFile* lone = ActiveSource;
  int projectDebugger = Project.DefaultTarget->Debugger, loneDebugger = lone->Debugger;
  Menu(61);
  EXPECT_EQ(lone->Debugger, !loneDebugger);
  EXPECT_EQ(Project.DefaultTarget->Debugger, projectDebugger);
  EXPECT_EQ(pl::GetMenuItemState(MainMenu, 61), !loneDebugger);
  CloseSource(lone);
  ChangeActiveSource(ProjectSource);
}

std::string SelectedText(int editor) {
  return pl::sci::GetTextRange(editor, pl::sci::GetSelectionStart(editor), pl::sci::GetSelectionEnd(editor));
}

void DoubleClickLogLine(int line) {
  pl::SetGadgetState(GADGET_Build_Log, line);
  Post(pl::EventKind::Gadget, WINDOW_Build, GADGET_Build_Log, pl::GadgetLeftDoubleClick);
}

// Build All: T1 warns twice, T2 has no main file, T3 fails on line 3; T4 is disabled.
// With close-when-done on, the failures keep the window open.
void BuildAllWithFailures() {
  Target(1).MainFile.clear();
  Project.Settings.ProjectAutoCloseBuildWindow = 1;
  Steer("WARNING\t2\nMESSAGE\tfirst\nOUTPUT\tCOMPLETE\nWARNING\t4\nMESSAGE\tsecond\nOUTPUT\tCOMPLETE\nSUCCESS\n!NEXT\n"
        "ERROR\tSYNTAX\t3\nMESSAGE\tbroken\nOUTPUT\tCOMPLETE");
  Menu(60);
  ASSERT_TRUE(WaitUntil(BuildIsDone, 60000));
  EXPECT_EQ(Lines(GADGET_Build_Targets, 1), (std::vector<std::string>{"Warnings: 2", "Error", "Error"}));
  std::vector<std::string> log = Lines(GADGET_Build_Log);
  std::string text;
  for (const std::string& line : log) text += line + "\n";
  EXPECT_NE(text.find("The target 'T2' for this Project has no main sourcefile"), std::string::npos) << text;
  EXPECT_NE(text.find("  1 targets compiled successfully.\n  2 targets compiled with errors.\n  2 warnings total.\n"),
            std::string::npos) << text;
  EXPECT_EQ(text.find("Building 'T4'"), std::string::npos) << "a disabled target is left out";

  // Double clicks on the log's lines go to the lines they name.
  int error = LineOf(GADGET_Build_Log, "Line 3: broken"), warning = LineOf(GADGET_Build_Log, "Line 4: Warning: second");
  ASSERT_GE(error, 0) << text;
  ASSERT_GE(warning, 0) << text;
  DoubleClickLogLine(error);
  ASSERT_TRUE(WaitUntil([] { return ActiveSource && ActiveSource->FileName == Home + "main.mw"; }, 5000));
  EXPECT_EQ(SelectedText(ActiveSource->Editor), "c = 3");
  DoubleClickLogLine(warning);
  EXPECT_TRUE(WaitUntil([] { return SelectedText(ActiveSource->Editor) == "d = 4"; }, 5000)) << SelectedText(ActiveSource->Editor);
  SourceFile* main = ActiveSource;
  DoubleClickLogLine(0);  // a line of its own, no place
  EXPECT_EQ(ActiveSource, main);
  EXPECT_EQ(SelectedText(main->Editor), "d = 4");

  // Save: a name without extension gets ".txt" with the text pattern; the file holds
  // every line of the log.
  std::string script = "xdotool search --sync --onlyvisible --name '^Save File as' windowactivate --sync; sleep 1; "
                       "xdotool key ctrl+a; xdotool type --delay 20 buildlog; sleep 0.5; "
                       "for i in 1 2 3; do xdotool search --onlyvisible --name '^Save File as' >/dev/null || break; "
                       "xdotool key alt+s; sleep 1; done";
  pl::RunDetached("sh", {"-c", script});
  pl::SetActiveWindow(WINDOW_Build);
  EXPECT_TRUE(ClickGadgetMiddle(GADGET_Build_Save));
  ASSERT_TRUE(WaitUntil([] { return pl::FileExists(Home + "buildlog.txt"); }, 30000)) << "the log was not saved";
  EXPECT_TRUE(WaitUntil([&] { return pl::ReadFileBytes(Home + "buildlog.txt").value_or("") == text; }, 5000));
  Click(WINDOW_Build, GADGET_Build_Close);
  EXPECT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_Build); }));
}

// Abort during the second of four targets: the build stops after it, the rest stays
// unbuilt, and the compiler is started again.
void AbortDuringTheSecondTarget() {
  Target(1).MainFile = "main.mw";
  Target(3).IsEnabled = 1;
  Project.Settings.ProjectAutoCloseBuildWindow = 0;
  ChangeActiveSource(ProjectSource);
  ASSERT_TRUE(WaitUntil([] { return CompilerReady && !CompilerBusy; }, 15000));
  Steer("SUCCESS\n!NEXT\nPROGRESS\tLINES\t10\n!SLEEP 60\nSUCCESS");
  pl::DeleteFile(Steering + "signals.log");
  bool clicked = false;
  auto pump = Build.PumpEvents;
  Build.PumpEvents = [&] {
    pump();
    if (!clicked && pl::IsWindow(WINDOW_Build) && pl::GetGadgetState(GADGET_Build_Targets) == 1 &&
        !pl::IsGadgetHidden(GADGET_Build_WorkContainer)) {
      clicked = true;
      EXPECT_TRUE(ClickGadgetMiddle(GADGET_Build_Abort));
    }
  };
  int64_t start = pl::ElapsedMilliseconds();
  Menu(60);
  ASSERT_TRUE(WaitUntil(BuildIsDone, 60000));
  Build.PumpEvents = pump;
  EXPECT_TRUE(clicked);
  EXPECT_LT(pl::ElapsedMilliseconds() - start, 30000) << "Abort did not end the compile";
  EXPECT_EQ(Lines(GADGET_Build_Targets, 1), (std::vector<std::string>{"Ok", "Error", "-", "-"}));
  std::vector<std::string> log = Lines(GADGET_Build_Log);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "  The build sequence was aborted.");
  EXPECT_TRUE(WaitUntil([] { return CompilerReady != 0; }, 15000)) << "the compiler is started again";
  // Asked to end before it is killed, so that it can end the tools it runs.
  EXPECT_EQ(FileText(Steering + "signals.log"), "SIGTERM\n");
  Click(WINDOW_Build, GADGET_Build_Close);
  EXPECT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_Build); }));
}

// Create on the Android tab: each refused setting gives its message and keeps the window
// open with what was typed; a valid one exports and logs the package and its bundle.
void AndroidExportChecks() {
  ChangeActiveSource(ProjectSource);
  Menu(59);
  ASSERT_TRUE(WaitUntil([] { return pl::IsWindow(WINDOW_CreateApp); }));
  pl::SetActiveWindow(WINDOW_CreateApp);
  pl::SetGadgetState(GADGET_App_Panel, 2);
  Settle(100);
  // The start-up colour's text and its swatch button, filled in after the window was
  // made, have their room and stay apart.
  for (int gadget : {GADGET_AndroidApp_StartupColor, GADGET_AndroidApp_SelectStartupColor}) {
    int width = 0, height = 0;
    pl::GadgetRequiredSize(gadget, width, height);
    EXPECT_GE(pl::GadgetWidth(gadget), width) << gadget;
  }
  EXPECT_EQ(pl::GetGadgetText(GADGET_AndroidApp_StartupColor), "#FFFFFF");
  EXPECT_LE(pl::GadgetX(GADGET_AndroidApp_StartupColor) + pl::GadgetWidth(GADGET_AndroidApp_StartupColor),
            pl::GadgetX(GADGET_AndroidApp_SelectStartupColor));
  // A colour chosen for the start-up screen shows as itself in its preview.
  GdkRGBA offered;
  AnswerColorChooserWith({1, 0, 0, 1}, offered);
  ASSERT_TRUE(WaitUntil([] { return pl::GetActiveWindow() == WINDOW_CreateApp; }, 5000));
  ASSERT_TRUE(ClickGadgetMiddle(GADGET_AndroidApp_SelectStartupColor));
  ASSERT_TRUE(WaitUntil([&] { return offered.red >= 0; }));
  EXPECT_TRUE(WaitUntil([] { return pl::GetGadgetText(GADGET_AndroidApp_StartupColor) == "#FF0000"; }, 5000));
  Settle(300);
  int previewX = pl::GadgetWidth(GADGET_AndroidApp_SelectStartupColor) / 2, previewY = pl::GadgetHeight(GADGET_AndroidApp_SelectStartupColor) / 2;
  EXPECT_EQ(ScreenColorInGadget(GADGET_AndroidApp_SelectStartupColor, previewX, previewY, Home + "preview.png"), 0xFF0000);
  // The output chooser is titled with its field's label, not with a missing key's text.
  std::string marker = Home + "chooser.seen";
  pl::RunDetached("sh", {"-c", "timeout 15 xdotool search --sync --onlyvisible --name '^Output filename' >/dev/null && touch '" +
                                   marker + "'; sleep 0.5; xdotool key Escape"});
  Click(WINDOW_CreateApp, GADGET_AndroidApp_SelectOutput);
  EXPECT_TRUE(WaitUntil([&] { return pl::FileExists(marker); }, 20000)) << "no chooser titled 'Output filename'";
  struct Case {
    const char* Output;
    const char* PackageID;
    const char* Message;
  };
  const Case refused[] = {
      {"", "com.example.app", "App output filename needs to be specified"},
      {"app.apk.zip", "com.example.app", "Android app filename extension needs to be '.apk'"},
      {"app.apk", "com.example", "Invalid specified package id."},
      {"app.apk", "com.1example.app", "Invalid specified package id."},
  };
  for (const Case& c : refused) {
    Messages.clear();
    pl::SetGadgetText(GADGET_AndroidApp_Output, c.Output);
    pl::SetGadgetText(GADGET_AndroidApp_PackageID, c.PackageID);
    Click(WINDOW_CreateApp, GADGET_App_Create);
    ASSERT_EQ(Messages.size(), 1u) << c.Output << " " << c.PackageID;
    EXPECT_EQ(Messages[0].rfind(c.Message, 0), 0u) << Messages[0];
    EXPECT_TRUE(pl::IsWindow(WINDOW_CreateApp));
    EXPECT_EQ(Project.DefaultTarget->AndroidAppOutput, c.Output) << "a refused Create keeps what was typed";
  }
  EXPECT_TRUE(WaitUntil([] { return pl::GetActiveGadget() == GADGET_AndroidApp_PackageID; }, 3000))
      << "a refused package id gets the focus";
  Messages.clear();
  ProjectLogLines.Lines.clear();
  pl::SetGadgetText(GADGET_AndroidApp_Output, "app.APK");
  pl::SetGadgetText(GADGET_AndroidApp_PackageID, "com.eXample.my_app2");
  pl::SetGadgetState(GADGET_AndroidApp_EnableDebugger, 0);
  Click(WINDOW_CreateApp, GADGET_App_Create);
  EXPECT_TRUE(Messages.empty()) << Messages.front();
  ASSERT_TRUE(WaitUntil([] { return ProjectLogLines.Lines.size() >= 2; }, 30000));
  EXPECT_FALSE(pl::IsWindow(WINDOW_CreateApp));
  EXPECT_EQ(Project.DefaultTarget->AppFormat, 2);
  std::string lines = ProjectLogLines.Lines[0] + "\n" + ProjectLogLines.Lines[1];
  EXPECT_NE(lines.find("Export successful (app.APK)."), std::string::npos) << "the output as it is set: " << lines;
  EXPECT_NE(lines.find("Export successful (app.aab)."), std::string::npos) << lines;
}

// Opens the window on the default target at the given tab.
void OpenCreateApp(int tab) {
  ChangeActiveSource(ProjectSource);
  Menu(59);
  ASSERT_TRUE(WaitUntil([] { return pl::IsWindow(WINDOW_CreateApp); }));
  pl::SetGadgetState(GADGET_App_Panel, tab);
}

// A post-processing command that the project file named runs only after the user saw
// it and said yes, once per file and value, each argument as it stands without a shell.
void ExportCommandFromTheProjectFile() {
  std::string script = Home + "post.sh", record = Home + "post.txt";
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << record << "'\n";
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  CompileTarget& target = *Project.DefaultTarget;
  target.AppFormat = 0;
  target.ExportCommandLine = script;
  target.ExportArguments = "\"a b\" c;d $(touch pwned)";
  target.RunCommandsOrigin = Home + "builds.mwp";
  const std::string question = "The settings of '" + Home + "builds.mwp' ask to run this program after the export. "
                               "Do you want to run it?\n\n" + script + " \"a b\" c;d $(touch pwned)";
  auto exportWith = [&](int answer) {
    Answer = answer;
    Messages.clear();
    ProjectLogLines.Lines.clear();
    OpenCreateApp(0);
    Click(WINDOW_CreateApp, GADGET_App_Create);
    EXPECT_TRUE(WaitUntil([] { return !ProjectLogLines.Lines.empty(); }, 30000)) << "no export";
    Answer = 6;
  };
  exportWith(7);
  EXPECT_EQ(Messages, std::vector<std::string>{question});
  Settle(1000);
  EXPECT_FALSE(pl::FileExists(record)) << "refused, yet run";
  exportWith(6);
  EXPECT_EQ(Messages, std::vector<std::string>{question}) << "asked again after a refusal";
  const std::string arguments = "a b\nc;d\n$(touch\npwned)\n";
  EXPECT_TRUE(WaitUntil([&] { return FileText(record) == arguments; }, 10000)) << FileText(record);
  exportWith(6);
  EXPECT_TRUE(Messages.empty()) << "asked twice for one file and value: " << Messages.front();
  EXPECT_TRUE(WaitUntil([&] { return FileText(record) == arguments + arguments; }, 10000)) << FileText(record);
  Project.DefaultTarget->ExportArguments = "other";
  exportWith(7);
  EXPECT_EQ(Messages.size(), 1u) << "a changed value is asked about again";
  EXPECT_FALSE(pl::FileExists(Home + "pwned"));
  Project.DefaultTarget->ExportCommandLine.clear();
}

// Check install on the iOS tab only says that it needs macOS; the window stays.
void CheckInstallOnTheIosTab() {
  OpenCreateApp(1);
  Messages.clear();
  Click(WINDOW_CreateApp, GADGET_iOSApp_CheckInstall);
  EXPECT_EQ(Messages, std::vector<std::string>{"iOS app can be only created on MacOS"});
  EXPECT_TRUE(pl::IsWindow(WINDOW_CreateApp));
}

// The compiler options' OK replaces the project's targets while the window is open: it
// goes on with its target, found again by its id, and closes once that target is gone.
void TargetsReplacedUnderTheWindow() {
  ASSERT_TRUE(pl::IsWindow(WINDOW_CreateApp));
  int64_t id = Project.DefaultTarget->ID;
  auto replaceTargets = [](bool removeTheFirst) {
    OpenCompilerOptionsWindow(true, 0);
    ASSERT_TRUE(WaitUntil([] { return pl::IsWindow(WINDOW_Option); }));
    if (removeTheFirst) {
      pl::SetGadgetState(GADGET_Option_TargetList, 0);
      Post(pl::EventKind::Gadget, WINDOW_Option, GADGET_Option_TargetList, pl::GadgetLeftClick);
      Click(WINDOW_Option, GADGET_Option_RemoveTarget);
    }
    Click(WINDOW_Option, GADGET_Option_Ok);
    ASSERT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_Option); }));
  };
  replaceTargets(false);
  ASSERT_TRUE(pl::IsWindow(WINDOW_CreateApp)) << "closed although its target is still there";
  pl::SetGadgetState(GADGET_App_Panel, 0);
  pl::SetGadgetText(GADGET_WebApp_Name, "Renamed");
  Click(WINDOW_CreateApp, GADGET_App_OK);
  EXPECT_FALSE(pl::IsWindow(WINDOW_CreateApp));
  auto byId = [id]() -> CompileTarget* {
    for (CompileTarget& target : Project.ProjectTargets)
      if (target.ID == id) return &target;
    return nullptr;
  };
  ASSERT_TRUE(byId());
  EXPECT_EQ(byId()->WebAppName, "Renamed") << "OK stored into another record";
  OpenCreateApp(0);
  replaceTargets(true);
  EXPECT_FALSE(byId());
  EXPECT_FALSE(pl::IsWindow(WINDOW_CreateApp)) << "open on a removed target";
}

// A project's window is about the default target: another target made the default from
// the Project menu closes it, and what was typed stays with the target it was shown for.
void DefaultTargetChangedUnderTheWindow() {
  OpenCreateApp(0);
  CompileTarget* shown = Project.DefaultTarget;
  ASSERT_GE(Project.ProjectTargets.size(), 2u);
  pl::SetGadgetText(GADGET_WebApp_Name, "Kept");
  Menu(FirstDefaultTargetItem + (shown == &Target(0) ? 1 : 0));
  EXPECT_NE(Project.DefaultTarget, shown);
  EXPECT_FALSE(pl::IsWindow(WINDOW_CreateApp)) << "still open on a target that is no longer the default";
  EXPECT_EQ(shown->WebAppName, "Kept");
}

// The source form lists the source-specific tools with their trigger and state, checked
// where the source's EnabledTools names them; a newly checked one is a change, stored
// under its key, and an OK without change leaves the source unmodified.
void ToolsListOfASource() {
  ExternalTool lint, mine, everywhere;
  lint.MenuItemName = "Lint", lint.Trigger = TriggerBeforeCompile, lint.SourceSpecific = 1, lint.Deactivate = 1;
  mine.MenuItemName = "My tool ", mine.SourceSpecific = 1;
  everywhere.MenuItemName = "Everywhere";
  SetExternalTools({lint, everywhere, mine});
  std::ofstream(Home + "tools.mw") << "x = 1\n; IDE Options = x\n; EnabledTools = LINT\n";
  ASSERT_EQ(OpenSourceFile(Home + "tools.mw", true), 1);
  SourceFile* source = ActiveSource;
  auto openOptions = [] {
    Menu(58);
    ASSERT_TRUE(WaitUntil([] { return pl::IsWindow(WINDOW_Option); }));
  };
  auto pressOk = [] {
    Click(WINDOW_Option, GADGET_Option_Ok);
    ASSERT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_Option); }));
  };
  ASSERT_NO_FATAL_FAILURE(openOptions());
  ASSERT_EQ(pl::CountGadgetItems(GADGET_Option_ToolsList), 2);
  EXPECT_EQ(Lines(GADGET_Option_ToolsList, 0), (std::vector<std::string>{"Lint", "My tool "}));
  EXPECT_EQ(Lines(GADGET_Option_ToolsList, 1), (std::vector<std::string>{"Before Compile/Run", "Menu Or Shortcut"}));
  EXPECT_EQ(Lines(GADGET_Option_ToolsList, 2), (std::vector<std::string>{"Disabled", "Enabled"}));
  EXPECT_EQ(pl::GetGadgetItemState(GADGET_Option_ToolsList, 0) & pl::ItemChecked, pl::ItemChecked);
  EXPECT_EQ(pl::GetGadgetItemState(GADGET_Option_ToolsList, 1) & pl::ItemChecked, 0);
  pl::SetGadgetState(GADGET_Option_UseMainFile, 1);
  Click(WINDOW_Option, GADGET_Option_UseMainFile);
  EXPECT_FALSE(pl::IsGadgetDisabled(GADGET_Option_ToolsList)) << "a main file's settings still leave the tools to the source";
  pl::SetGadgetState(GADGET_Option_UseMainFile, 0);
  Click(WINDOW_Option, GADGET_Option_UseMainFile);
  pl::SetGadgetItemState(GADGET_Option_ToolsList, 1, pl::ItemChecked);
  pl::SetGadgetState(GADGET_Option_ToolsList, 1);
  // A language change while the window is open: the rows take the new texts and keep their checks
  // and the selection, and each column widens for its longer title or rows.
  auto useLanguage = [](std::string language) {
    std::string file;
    LoadLanguage({&language, &file, Home, {}});
    RefreshBuildWindowTexts();  // as the open windows are refreshed after the preferences are applied
  };
  pl::CreateDirectories(Home + "catalogs");
  std::ofstream(Home + "catalogs/test.catalog") << "[LanguageInfo]\nApplication = MW_IDE\nLanguage = Testish\n"
                                                   "[AddTools]\nTrigger0 = Menue oder Tastenkuerzel\nTrigger3 = Vor dem Kompilieren\n"
                                                   "Name = Name des Werkzeugs im Menue\nTrigger = Ausloeser des Werkzeugs beim Kompilieren\n"
                                                   "[Compiler]\nGlobalSetting = Globale Einstellung des Werkzeugs\n"
                                                   "[Misc]\nEnabled = Aktiviert\nDisabled = Deaktiviert bis auf Weiteres und ueberhaupt\n";
  useLanguage("Testish");
  EXPECT_EQ(pl::GetGadgetState(GADGET_Option_ToolsList), 1) << "the selection is kept";
  for (int column = 0; column < 3; column++)
    EXPECT_GE(pl::GetGadgetColumnWidth(GADGET_Option_ToolsList, column), pl::GadgetColumnRequiredWidth(GADGET_Option_ToolsList, column))
        << "column " << column << " cuts its title or rows";
  EXPECT_EQ(Lines(GADGET_Option_ToolsList, 0), (std::vector<std::string>{"Lint", "My tool "}));
  EXPECT_EQ(Lines(GADGET_Option_ToolsList, 1), (std::vector<std::string>{"Vor dem Kompilieren", "Menue oder Tastenkuerzel"}));
  EXPECT_EQ(Lines(GADGET_Option_ToolsList, 2), (std::vector<std::string>{"Deaktiviert bis auf Weiteres und ueberhaupt", "Aktiviert"}));
  for (int row : {0, 1}) EXPECT_EQ(pl::GetGadgetItemState(GADGET_Option_ToolsList, row) & pl::ItemChecked, pl::ItemChecked) << row;
  useLanguage("English");
  EXPECT_EQ(Lines(GADGET_Option_ToolsList, 2), (std::vector<std::string>{"Disabled", "Enabled"}));
  ASSERT_NO_FATAL_FAILURE(pressOk());
  EXPECT_EQ(source->EnabledTools, "LINT,MY_TOOL");
  EXPECT_TRUE(IsSourceModified(source)) << "a newly checked tool is a change";
  ASSERT_EQ(SaveSourceFile(source->FileName), 1);
  EXPECT_NE(FileText(Home + "tools.mw").find("\n; EnabledTools = LINT,MY_TOOL"), std::string::npos) << FileText(Home + "tools.mw");
  ASSERT_NO_FATAL_FAILURE(openOptions());
  ASSERT_NO_FATAL_FAILURE(pressOk());
  EXPECT_FALSE(IsSourceModified(source)) << "OK without a change";
  EXPECT_EQ(source->EnabledTools, "LINT,MY_TOOL");
  CloseSource(source);
  ChangeActiveSource(ProjectSource);
  ASSERT_NO_FATAL_FAILURE(openOptions());  // the project form, on the default target
  ASSERT_EQ(Lines(GADGET_Option_ToolsList), (std::vector<std::string>{"Lint", "My tool "}));
  pl::SetGadgetItemState(GADGET_Option_ToolsList, 1, pl::ItemChecked);
  ASSERT_NO_FATAL_FAILURE(pressOk());
  EXPECT_EQ(Project.DefaultTarget->EnabledTools, "MY_TOOL");
  SetExternalTools({});
}

TEST(PackageIds, TheFieldRules) {
  const std::pair<const char*, bool> cases[] = {
      {"com.example.app", true},   {"com.eXAMPLE.app", true}, {"a.b.c.d", true},        {"org.my_company.app2", true},
      {"", false},                 {"com.example", false},    {"com..app", false},      {"com.example.", false},
      {".com.example", false},     {"com.1app.x", false},     {"com.App.x", false},     {"Com.app.x", false},
      {"com.my-app.x", false},     {"com.app.x-", false},     {"com.app._x", false},    {"com.\xC3\xA9t\xC3\xA9.app", false},
  };
  for (const auto& [id, valid] : cases) EXPECT_EQ(IsValidPackageID(id), valid) << id;
}

TEST(BuildWindowInTheIde, BuildsAbortAndCreateApp) {
  ASSERT_NO_FATAL_FAILURE(MakeFakeCompilerInstallation("buildwindow-", Home, Steering));
  std::ofstream(Home + "main.mw") << "a = 1\nb = 2\nc = 3\nd = 4\n";
  std::ofstream(Home + "session.prefs") << "\n[ToolsPanel]\nActiveTools = 1\nTool_1 = ProjectPanel\n";

  ConnectIdeParts({ConnectProjects, ConnectCompileCommands, ConnectProjectBuilds, ConnectExternalToolsCore});
  MessageBoxHook = [](const std::string&, const std::string& text, int) {
    Messages.push_back(text);
    return Answer;
  };
  EXPECT_TRUE(RunIdeScenario({"-p", Home + "session.prefs"}, [&] {
    Settle(500);
    if (WaitUntil([] { return CompilerReady != 0; }, 30000)) {
      MakeProject();
      if (!::testing::Test::HasFatalFailure()) UseDebuggerFollowsTheActiveTarget();
      if (!::testing::Test::HasFatalFailure()) BuildAllWithFailures();
      if (!::testing::Test::HasFatalFailure()) AbortDuringTheSecondTarget();
      if (!::testing::Test::HasFatalFailure()) AndroidExportChecks();
      if (!::testing::Test::HasFatalFailure()) ExportCommandFromTheProjectFile();
      if (!::testing::Test::HasFatalFailure()) CheckInstallOnTheIosTab();
      if (!::testing::Test::HasFatalFailure()) TargetsReplacedUnderTheWindow();
      if (!::testing::Test::HasFatalFailure()) DefaultTargetChangedUnderTheWindow();
      if (!::testing::Test::HasFatalFailure()) ToolsListOfASource();
    } else {
      ADD_FAILURE() << "the fake compiler never became ready";
    }
    Prefs.Global.AutoSave = 0;
  }));
  pl::DeleteDirectory(Home, true);
}

}  // namespace
