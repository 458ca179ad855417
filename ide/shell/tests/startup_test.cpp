// Start-up and shutdown: the name registry, the tool registrations, paths and
// per-user files, temporary files, and a whole run of the IDE without a
// display against the real compiler of the built installation.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "commands.h"
#include "preferencefile.h"
#include "shell.h"

namespace {

// Tests start-up in pieces and then as whole RunIDE sessions, whose window, sources and events are
// functions placed in the global Services. NextEvent steers a session: asked without waiting it
// may return an empty event, asked to wait it stands for the main loop, and CloseWindow for the
// main window ends the run. Environment, Services, Prefs and FileRequestList belong to the
// process, so a test has to set what it relies on before it calls RunIDE. Folder names end in "/"
// so that file names can be appended directly.
std::string TemporaryFolder() {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/shellXXXXXX";
  return std::string(mkdtemp(pattern)) + "/";
}

TEST(Registry, EveryWindowAndGadgetName) {
  // The count of names, not the highest number: 747 names, while gadget numbers reach 948. Adding
  // or removing a name changes it.
  EXPECT_EQ(RegisterWindowAndGadgetNames(), 747);
  struct Row {
    const char* Name;
    int Number;
  } rows[] = {
      {"#WINDOW_Main", 2}, {"#WINDOW_Form_Parent", 30}, {"#GADGET_FilesPanel", 1}, {"#Form_Prop", 23},
      {"#Form_Splitter_Cancel", 32}, {"#GADGET_Preferences_ExplorerMode0", 219},
      {"#GADGET_Preferences_FirstColor", 274}, {"#GADGET_Preferences_LastColor", 311},
      {"#GADGET_Preferences_LastContainer", 451}, {"#GADGET_StructureViewer_Char27", 575},
      {"#GADGET_Option_VersionValue23", 681}, {"#GADGET_Startup_Image", 731}, {"#GADGET_App_Cancel", 948},
  };
  for (const Row& row : rows) EXPECT_EQ(LookupRuntimeConstant(row.Name), row.Number) << row.Name;
  // Names are case-sensitive.
  EXPECT_FALSE(LookupRuntimeConstant("#gadget_filespanel"));
  EXPECT_EQ(GADGET_Template_Tree, 745);
  EXPECT_EQ(HighestGadgetNumber, 948);
}

TEST(Registrations, PanelToolsAndLibraryViewers) {
  RegisterPanelTools();
  RegisterLibraryViewers();
  ASSERT_EQ(PanelToolList.size(), 9u);
  EXPECT_EQ(PanelToolList.front().ToolId, "AsciiTable");
  EXPECT_EQ(PanelToolList.back().ToolId, "Templates");
  const PanelTool& web = *FindPanelTool("WebView");
  EXPECT_EQ(web.HasPreferencePage, 0);
  EXPECT_EQ(web.PreferencePageWidth, 320);
  EXPECT_EQ(web.DefaultPanelOrder, 5);
  EXPECT_EQ(FindPanelTool("ColorPicker")->MinWindowHeight, 480);
  // Compares addresses: the shortcut must point at the list's own entry, not at a copy.
  EXPECT_EQ(TemplatesTool, FindPanelTool("Templates"));
  EXPECT_EQ(ExplorerTool->HasDestroy, 0);
  ASSERT_EQ(LibraryViewerList.size(), 4u);
  EXPECT_EQ(LibraryViewerList.back().LibraryId, "TQ_LIBRARY_Xml");
}

TEST(TemporaryFiles, SameFileIsListedOnceAndMissingFilesAreSkipped) {
  std::string folder = TemporaryFolder();
  std::ofstream(folder + "a.js") << "x";
  EXPECT_EQ(RegisterTemporaryFile(folder + "a.js"), 0);
  // Another spelling of the same path; 1 tells that the file was already listed.
  EXPECT_EQ(RegisterTemporaryFile(folder + "./a.js"), 1);
  EXPECT_EQ(RegisterTemporaryFile(folder + "gone.js"), 0);
  // a.js once, and gone.js, which is listed although it does not exist. Deleting must then pass
  // over it without an error.
  EXPECT_EQ(TemporaryFileList.size(), 2u);
  EXPECT_EQ(DeleteTemporaryFiles(), 0);
  EXPECT_FALSE(std::filesystem::exists(folder + "a.js"));
  std::filesystem::remove_all(folder);
}

TEST(ShellPaths, InstallationFromTheEnvironment) {
  std::string home = TemporaryFolder();
  pl::SetEnvironment("HOME", home);
  // The path is expected back with its "/" restored: "/tmp/shellAb12Cd" becomes
  // "/tmp/shellAb12Cd/".
  pl::SetEnvironment("MALLOWSCRIPT_HOME", home.substr(0, home.size() - 1));  // no trailing "/"
  // A name set before InitializePaths must survive it, while the tools and history files get their
  // places under HOME.
  PreferencesFileName = "/given.prefs";
  ASSERT_EQ(InitializePaths(), 1);
  EXPECT_EQ(InstallPath, home);
  EXPECT_EQ(PreferencesFileName, "/given.prefs");
  EXPECT_EQ(ToolsFileName, home + ".mallowscript/tools.prefs");
  EXPECT_EQ(HistoryDatabaseFileName, home + ".mallowscript/history.db");
  EXPECT_EQ(SourceDirectory, home + "examples/");
  struct stat info {};
  ASSERT_EQ(stat((home + ".mallowscript").c_str(), &info), 0);
  // The mask drops the file type bits; what is left must give access to the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  std::filesystem::remove_all(home);
}

TEST(ShellPaths, MissingInstallationIsReported) {
  pl::SetEnvironment("MALLOWSCRIPT_HOME", "/no/such/folder");
  BuildMode = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(InitializePaths(), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Can't locate the Mallowscript install directory."), std::string::npos);
}

// A whole session without a display: the GUI's part is a scripted event source.
TEST(Startup, SessionStartsTheCompilerAndShutsDownCleanly) {
  // This session needs a built installation, so it stops here when the environment names none.
  ASSERT_FALSE(pl::GetEnvironment("MALLOWSCRIPT_HOME").empty());
  std::string home = TemporaryFolder();
  pl::SetEnvironment("HOME", home);
  std::vector<std::string> calls, log;
  std::string temporary = home + "run.js";
  int compilerPid = 0, restartedPid = 0;
  bool readyInLoop = false, readyAfterRestart = false;
  Services.CreateMainWindow = [&] { return calls.push_back("window"), true; };
  Services.StartSessionHistory = [&] { calls.push_back("history"); };
  Services.NewSource = [&] { calls.push_back("new source"); };
  Services.RunToolsForTrigger = [&](int trigger, SourceFile*, const std::string&) {
    calls.push_back("tools " + std::to_string(trigger));
    return false;
  };
  Services.AddLogLine = [&](const std::string& line) { log.push_back(line); };
  Services.EndSessionHistory = [&] { calls.push_back("end history"); };
  // The whole scenario happens in the first waiting call, the only time the test has control while
  // the session is running.
  Services.NextEvent = [&](bool wait) {
    WindowEvent event;
    if (!wait) return event;  // nothing pending
    // Taken here because the compiler has ended by the time RunIDE returns.
    readyInLoop = CompilerReady;
    compilerPid = CompilerProcessId();
    Commands.RestartCompiler();  // Compiler > Restart Compiler
    restartedPid = CompilerProcessId();
    readyAfterRestart = CompilerReady;
    std::ofstream(temporary) << "x";
    // Left for shutdown to delete, which is checked after the run.
    RegisterTemporaryFile(temporary);
    event.Kind = WindowEventKind::CloseWindow;
    event.Window = WINDOW_Main;
    return event;
  };
  EXPECT_EQ(RunIDE({"-p", home + "test.prefs"}), 0);
  EXPECT_TRUE(readyInLoop);
  EXPECT_FALSE(DefaultCompiler.VersionText.empty());
  EXPECT_EQ(log, (std::vector<std::string>{"Welcome aboard !"}));
  // The event function records nothing, so this is the order of the services alone: history starts
  // before the first source and ends after both tool triggers.
  EXPECT_EQ(calls, (std::vector<std::string>{"window", "history", "new source", "tools 1", "tools 2", "end history"}));
  // The folder was new, so the session itself must have written this file.
  EXPECT_TRUE(std::filesystem::exists(home + "test.prefs"));
  EXPECT_FALSE(std::filesystem::exists(temporary));
  EXPECT_EQ(CompilerProcessId(), 0);
  // A number of 0 would mean that no compiler was seen, and the check below would prove nothing.
  ASSERT_GT(compilerPid, 0);
  EXPECT_FALSE(pl::ProcessExists(compilerPid));
  EXPECT_TRUE(readyAfterRestart);
  ASSERT_GT(restartedPid, 0);
  EXPECT_NE(restartedPid, compilerPid);
  EXPECT_FALSE(pl::ProcessExists(restartedPid));
  std::filesystem::remove_all(home);
}

TEST(Startup, WithoutAWindowTheIDEEndsWithAnError) {
  std::string home = TemporaryFolder();
  pl::SetEnvironment("HOME", home);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunIDE({"-p", home + "test.prefs"}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Critical Error! Can't create GUI!"), std::string::npos);
  // A failed start must leave no compiler process either.
  EXPECT_EQ(CompilerProcessId(), 0);
  std::filesystem::remove_all(home);
}

}  // namespace

namespace {

// The user closes the window while start-up still flushes events.
TEST(Startup, CloseDuringStartUpIsNotLost) {
  std::string home = TemporaryFolder();
  pl::SetEnvironment("HOME", home);
  bool closed = false, waited = false;
  Services.CreateMainWindow = [] { return true; };
  Services.NextEvent = [&](bool wait) {
    WindowEvent event;
    // Reached only if the early close was dropped. The session then still ends, and the flag turns
    // the loss into a failed check instead of an endless run.
    if (wait) {
      waited = true;
      event.Kind = WindowEventKind::CloseWindow;  // a second chance, should it be needed
    } else if (!closed) {
      closed = true;
      event.Kind = WindowEventKind::CloseWindow;
    }
    event.Window = WINDOW_Main;
    return event;
  };
  EXPECT_EQ(RunIDE({"-p", home + "test.prefs"}), 0);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(waited);
  std::filesystem::remove_all(home);
}

}  // namespace

namespace {

// Runs a session and records, in order, what it asks of the services, as short strings such as
// "open a.mw". The functions installed by Run point back to the probe, so it must outlive the
// session. Use a new probe for each session, because Calls is never emptied.
struct SessionProbe {
  std::vector<std::string> Calls;
  std::function<void()> Prepare;   // changes to the services before the session starts
  std::string Preferences;         // the preference file the session starts with
  // Starts a whole session with these arguments that quits at its first wait.
  int Run(std::vector<std::string> arguments, int64_t lineCount) {
    std::string home = TemporaryFolder();
    pl::SetEnvironment("HOME", home);
    FileRequestList.clear();
    // Drops functions left by an earlier test, which may refer to variables that are gone.
    Services = {};
    Services.CreateMainWindow = [] { return true; };
    Services.ActiveSourceLineCount = [lineCount] { return lineCount; };
    Services.GotoSourceLine = [this](int64_t line) { Calls.push_back("goto " + std::to_string(line)); };
    Services.IsProjectFile = [](const std::string& file) { return file.ends_with(".mwp"); };
    Services.LoadProject = [this](const std::string& file) { return Calls.push_back("project " + pl::GetFilePart(file)), true; };
    Services.OpenSourceFile = [this](const std::string& file) { Calls.push_back("open " + pl::GetFilePart(file)); };
    Services.NextEvent = [](bool wait) {
      WindowEvent event;
      // Without waiting the event stays empty, so start-up finds nothing pending; the first wait
      // closes the window.
      if (wait) event.Kind = WindowEventKind::CloseWindow, event.Window = WINDOW_Main;
      return event;
    };
    // Runs after the defaults so that it can replace them; anything put into Services before Run
    // would be lost.
    if (Prepare) Prepare();
    if (!Preferences.empty()) std::ofstream(home + "test.prefs") << Preferences;
    // Goes in front of the caller's arguments: {"-l", "12"} becomes -p, the file, -l, 12.
    arguments.insert(arguments.begin(), {"-p", home + "test.prefs"});
    int status = RunIDE(arguments);
    // The folder is gone when Run returns, so tests can check only the calls and the status.
    std::filesystem::remove_all(home);
    return status;
  }
};

TEST(Startup, LineRequestsMoveOnlyInsideTheSource) {
  struct Row {
    const char* Line;
    int64_t LineCount;
    std::vector<std::string> Expected;
  } rows[] = {
      {"12", 40, {"goto 12"}}, {"0", 40, {}}, {"-3", 40, {}}, {"40", 40, {}}, {"41", 40, {}},
  };
  for (const Row& row : rows) {
    SessionProbe probe;
    probe.Run({"-l", row.Line}, row.LineCount);
    EXPECT_EQ(probe.Calls, row.Expected) << row.Line;
  }
}

// A hand-over of a file and its line while the IDE runs: no event (a key the user
// typed) is taken between opening the file and going to the line.
TEST(Startup, AHandedOverFileIsAtItsLineBeforeEventsAreTaken) {
  SessionProbe probe;
  int waits = 0;
  probe.Prepare = [&] {
    Services.NextEvent = [&](bool wait) {
      WindowEvent event;
      // Each poll leaves a mark, so the list shows where events were taken between the other
      // calls.
      if (!wait) return probe.Calls.push_back("events"), event;
      // The first wait plays the hand-over and returns an empty event; the second ends the
      // session.
      if (++waits == 1) FileRequestList = {"/work/a.mw", "--LINE 5", "/work/b.mw"};
      else event.Kind = WindowEventKind::CloseWindow, event.Window = WINDOW_Main;
      return event;
    };
  };
  probe.Run({}, 40);
  // Start-up polls for events too, so the comparison begins at the first opened file. If it was
  // never opened the range is empty, and the minimum keeps it from running past the end.
  auto opened = std::find(probe.Calls.begin(), probe.Calls.end(), "open a.mw");
  std::vector<std::string> handedOver(opened, opened + std::min<ptrdiff_t>(5, probe.Calls.end() - opened));
  EXPECT_EQ(handedOver, (std::vector<std::string>{"open a.mw", "goto 5", "events", "open b.mw", "events"}));
}

// The user closes the window while the last session's files reopen: the close
// records the open files again, and start-up goes on with its own copy.
TEST(Startup, CloseWhileFilesReopenKeepsTheList) {
  SessionProbe probe;
  // Files reopen from the highest number down: a.mw, b.mw, c.mw. The file given as argument
  // follows them.
  probe.Preferences = "[Global]\nAutoReload = 1\n[OpenedFiles]\nCount = 3\n"
                      "OpenedFile_1 = /work/c.mw\nOpenedFile_2 = /work/b.mw\nOpenedFile_3 = /work/a.mw\n";
  bool closed = false;
  probe.Prepare = [&] {
    // Stands for the close that records the open files: it shortens the list while start-up is
    // still working through it. Reading on from Prefs would lose b.mw and c.mw.
    Dispatch.AskSaveAllSources = [] {
      Prefs.OpenedFiles = {"/work/a.mw"};
      return int64_t(1);
    };
    Services.NextEvent = [&](bool wait) {
      WindowEvent event;
      // True just once, right after the first file was opened, as the close sets the flag.
      bool afterFirstFile = !closed && !probe.Calls.empty() && probe.Calls.back() == "open a.mw";
      if (wait || afterFirstFile) event.Kind = WindowEventKind::CloseWindow, event.Window = WINDOW_Main, closed = true;
      return event;
    };
  };
  probe.Run({"/work/d.mw"}, 0);
  // Run resets Services but not Dispatch, so this has to be undone by hand.
  Dispatch.AskSaveAllSources = nullptr;
  EXPECT_TRUE(closed);
  EXPECT_EQ(probe.Calls, (std::vector<std::string>{"open a.mw", "open b.mw", "open c.mw", "open d.mw"}));
}

TEST(Startup, OnlyTheLastProjectIsLoadedAndNoneOpensAsASource) {
  SessionProbe probe;
  probe.Run({"a.mwp", "x.mw", "b.mwp"}, 0);
  // a.mwp is dropped, and the project comes before x.mw although it was given after it.
  EXPECT_EQ(probe.Calls, (std::vector<std::string>{"project b.mwp", "open x.mw"}));
}

}  // namespace

namespace {

// The crash handlers end the program with a non-zero status, say so on stderr,
// leave no temporary file behind and end the compiler with the signal that lets
// it end its outside tools and remove its work folder (the stand-in compiler
// notes the signals it gets).
TEST(CrashHandlerDeathTest, SignalsAndInternalErrors) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Each death runs the test again in a new process: those take the folder made
  // here from the environment, so their files are the ones checked here.
  std::string folder = pl::GetEnvironment("CRASH_TEST_FOLDER");
  // Only the first process finds the variable empty. The processes started for the deaths skip
  // this block, as the link already exists.
  if (folder.empty()) {
    pl::SetEnvironment("CRASH_TEST_FOLDER", folder = TemporaryFolder());
    std::filesystem::create_directory(folder + "compilers");
    std::filesystem::create_symlink(FAKE_COMPILER, folder + "compilers/mwcompiler");
  }
  std::string file = folder + "left.js", signals = folder + "signals.log";
  // Runs only in the process that is to die. The handler goes in last, once there is a temporary
  // file and a ready compiler for it to deal with.
  auto crash = [&](auto action) {
    std::ofstream(file) << "x";
    RegisterTemporaryFile(file);
    InstallationDirectory = folder;
    pl::SetEnvironment("FAKE_COMPILER_DIR", folder);
    // Ends with 1, not the expected 70, so a compiler that did not start cannot pass for a handled
    // crash.
    if (!StartCompiler(DefaultCompiler) || !WaitCompilerReady(false)) _exit(1);
    InstallCrashHandler();
    action();
  };
  // Reads the log and removes it, so that each call tells of one death only. The script below also
  // looks for the log and would print "signalled" if an old one were left.
  auto compilerSignals = [&] {
    std::stringstream text;
    text << std::ifstream(signals).rdbuf();
    std::filesystem::remove(signals);
    return text.str();
  };
  EXPECT_EXIT(crash([] { raise(SIGSEGV); }), testing::ExitedWithCode(70), "An Error has been detected in the IDE!");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(compilerSignals(), "SIGTERM\n");
  // With a program to show the report: it gets the report, build identification
  // included, while the compiler still runs; the run files, folders too, go after it.
  std::string shower = folder + "show-report", shown = folder + "shown.txt", temporary = folder + "tmp/";
  // Writes down its two arguments and then whether the compiler had been signalled by that time.
  std::ofstream(shower) << "#!/bin/sh\n{ printf '%s\\n' \"$1\" \"$2\"; [ -e \"$CRASH_TEST_FOLDER/signals.log\" ] && echo signalled"
                           " || echo running; } > \"$CRASH_TEST_FOLDER/shown.txt\"\n";
  std::filesystem::permissions(shower, std::filesystem::perms::owner_all);
  std::filesystem::create_directory(temporary);
  EXPECT_EXIT(crash([&] {
                // Must come before RunDirectory is asked for, so that the run folder is made where
                // the test can look for leftovers.
                pl::SetEnvironment("TMPDIR", temporary);
                std::string run = RunDirectory();
                std::filesystem::create_directory(run + "runtime");
                std::ofstream(run + "runtime/page.js") << "x";
                std::ofstream(run + "page.html") << "x";
                SetCrashReportProgram(shower);
                raise(SIGSEGV);
              }),
              testing::ExitedWithCode(70), "An Error has been detected in the IDE!");
  std::stringstream report;
  report << std::ifstream(shown).rdbuf();
  // Cut before the build identification, whose text changes from build to build; below, only its
  // closing bracket is checked.
  EXPECT_EQ(report.str().substr(0, report.str().find("Mallowscript IDE")),
            "--show-crash-report\nAn Error has been detected in the IDE!\nError: invalid memory access\n\n");
  EXPECT_TRUE(report.str().ends_with("]\nrunning\n")) << report.str();
  EXPECT_TRUE(std::filesystem::is_empty(temporary)) << "the run folder is left";
  EXPECT_EQ(compilerSignals(), "SIGTERM\n");
  BuildMode = 1;
  EXPECT_EXIT(crash([] { IDEErrorHandler("Invalid memory access", "source.cpp", 12); }), testing::ExitedWithCode(70),
              "Error: Invalid memory access\nFile : source.cpp\nLine : 12\n");
  EXPECT_EQ(compilerSignals(), "SIGTERM\n");
  // With no file name and line -1 the report has no File and Line entries: a blank line follows
  // the message at once.
  EXPECT_EXIT(crash([] { IDEErrorHandler("Division by zero", "", -1); }), testing::ExitedWithCode(70),
              "Error: Division by zero\n\nMallowscript IDE");
  EXPECT_FALSE(std::filesystem::exists(file));
  // Otherwise a repeat of this test in the same process would take the deleted folder for its own.
  pl::RemoveEnvironment("CRASH_TEST_FOLDER");
  std::filesystem::remove_all(folder);
}

}  // namespace
