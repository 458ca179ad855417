// main of the IDE: brings every subsystem up in one fixed order, builds project
// targets and ends (console build) or runs the GUI event loop until the user
// quits, then shuts down in a fixed order. One call per step.
#include "commands.h"
#include "iconthemes.h"
#include "maintoolbar.h"
#include "platform/system/environment.h"
#include "preferences.h"
#include "shell.h"
#include "sources/sources.h"

#include <iterator>

int BuildMode = 0;
int64_t GotoLine = -1;
std::list<std::string> FileRequestList;
int64_t QuitFlag = 0;
int64_t ExitCode = 0;
int SplashClosed = 0;
std::string StartupProject;
std::function<int(const std::string&, const std::string&, int)> MessageBoxHook;
std::function<void()> SplashCloser;

namespace {

constexpr const char* LinePrefix = "--LINE ";
bool EndRequested = false;   // the system asked the IDE to end (a signal), nobody quit

void CreateGlobalTables() {
  RegisterLibraryViewers();
  InstallCrashHandler();
  RegisterPanelTools();
  CallService(Services.CreateSubsystemTables);
}

// The preferences reach the catalog, the message boxes and the path rules here.
void ConnectPreferences() {
  Host.Language = [](std::string_view group, std::string_view key) { return Language(group, key); };
  Host.ShowMessage = [](const std::string& title, const std::string& text) { ShowMessageRequester(title, text, 0); };
  Host.IsSameFile = IsSameFile;
  Prefs.ToolsPanel.PanelToolList.clear();
  for (PanelTool& tool : PanelToolList)
    Prefs.ToolsPanel.PanelToolList.push_back(
        {.ToolId = tool.ToolId, .LongNameKey = tool.LongNameKey, .DefaultPanelOrder = tool.DefaultPanelOrder,
         .HasPreferences = tool.HasPreferences != 0,
         .PreferenceLoad = [&tool](const pl::PreferenceReader& reader) {
           if (tool.Methods.PreferenceLoad) tool.Methods.PreferenceLoad(tool, reader);
         },
         .PreferenceSave = [&tool](pl::PreferenceWriter& writer) {
           if (tool.Methods.PreferenceSave) tool.Methods.PreferenceSave(tool, writer);
         }});
  if (SourcePathGiven) {
    Prefs.Global.SourceDirectory = SourceDirectory;
    Prefs.Global.IsSourceDirectoryFromCommandLine = true;
  }
}

// The build core reports through the console in a command-line build, else through the
// message boxes, the error log and the status bar.
void ConnectBuild() {
  InstallationDirectory = InstallPath;
  CommandLineBuildMode = BuildMode;
  QuietMode = QuietBuild;
  Build.Language = [](std::string_view group, std::string_view key) { return Language(group, key); };
  Build.PrintLine = pl::PrintLine;
  Build.ShowMessage = [](const std::string& title, const std::string& text) { ShowMessageRequester(title, text, 0); };
  Build.AddLogLine = [](const std::string& line) { CallService(Services.AddLogLine, line); };
  Build.SetStatusText = [](const std::string& text) { ShowStatusMessage(text, -1); };
  Build.EnableCompileCommands = [](bool enabled) { CallService(Services.CompilerReadyChanged, enabled); };
  if (!BuildMode) Build.PumpEvents = [] { FlushEvents(); };
  Commands.IsCompilerBusy = [] { return CompilerBusy != 0; };
  Commands.RestartCompiler = [] { RestartCompiler(DefaultCompiler, false); };
  Host.ReadCompilerVersion = [](CompilerInfo& info) { ReadCompilerVersion(info.Executable, info); };
  Host.SortCompilerList = SortCompilerList;
}

void ReportMissingLanguage(const std::string& language) {
  if (BuildMode) {
    if (QuietBuild) return;
    pl::PrintLine("-- The language '" + language + "' cannot be found!");
    pl::PrintLine("-- The Default language will be used.");
  } else {
    ShowMessageRequester("Mallowscript",
                         "The language '" + language + "' cannot be found!\nThe default language will be used.", 0);
  }
}

void LoadChosenLanguage() {
  LoadLanguage({&Prefs.Global.CurrentLanguage, &Prefs.Global.LanguageFile, InstallPath, ReportMissingLanguage});
  BuildKeyNameTable();
}

// A command-line build saves no preferences, so only the IDE tells.
void ReportRefusedPreferencesFile() {
  if (PreferencesFileRefused && !BuildMode)
    ShowMessageRequester("Mallowscript",
                         LanguagePattern("Misc", "NotPreferencesFile", "%filename%", PreferencesFileName), 0);
}

void FlushWithSplash() {
  if (!BuildMode && !Prefs.Global.NoSplashScreen) FlushEvents();
}

int RunConsoleBuild() {
  bool built = BuildTargetsFromCommandLine({BuildProjectFile, BuildTargetList, ReadOnlyBuild != 0});
  StopCompiler();
  DeleteTemporaryFiles();
  CleanupRunFiles();
  CallService(Services.CleanupRunFiles);
  RemoveRunOnceFiles();
  ExitCode = built ? 0 : 1;
  return static_cast<int>(ExitCode);
}

void GotoRequestedLine() {
  int64_t lines = Services.ActiveSourceLineCount ? Services.ActiveSourceLineCount() : 0;
  if (GotoLine > 0 && GotoLine < lines) CallService(Services.GotoSourceLine, GotoLine);
}

// The last project named on the command line is loaded; none is opened as a source.
void OpenStartupProject() {
  for (auto entry = FileRequestList.begin(); entry != FileRequestList.end();) {
    if (Services.IsProjectFile && Services.IsProjectFile(*entry)) {
      StartupProject = *entry;
      entry = FileRequestList.erase(entry);
    } else {
      ++entry;
    }
  }
  if (!StartupProject.empty()) CallService(Services.LoadProject, StartupProject);
  bool isOpen = Services.IsProjectOpen && Services.IsProjectOpen();
  if (!isOpen) {
    if (Prefs.Global.AutoReload && !Prefs.OpenedProject.empty() && Prefs.DefaultProject.empty())
      CallService(Services.LoadProject, Prefs.OpenedProject);
    else if (!Prefs.DefaultProject.empty() && !(Services.LoadProject && Services.LoadProject(Prefs.DefaultProject)))
      Prefs.DefaultProject.clear();  // not tried again next time
  }
  Prefs.OpenedProject.clear();
}

// Both lists are taken out before the files open: a close confirmed while events
// are flushed in between records the open files in Prefs.OpenedFiles anew.
void OpenStartupFiles() {
  std::list<std::string> reopened, requested;
  reopened.swap(Prefs.OpenedFiles);
  requested.swap(FileRequestList);
  if (!Prefs.Global.AutoReload) reopened.clear();
  OpeningManyFiles batch;
  for (const std::list<std::string>* files : {&reopened, &requested})
    for (const std::string& file : *files) {
      CallService(Services.OpenSourceFile, file);
      FlushEventsAtSteadyRate();
    }
}

void OpenWindowsAndFiles() {
  FlushWithSplash();
  FlushEvents();
  FlushWithSplash();
  CallService(Services.CreateAutoCompleteWindow);
  CallService(Services.ShowMainWindow);
  FlushEvents();
  CallService(Services.UpdateFileMonitorTimer);
  CallService(Services.RestorePanelLayout);
  CallService(Services.StartSessionHistory);
  OpenStartupProject();
  OpenStartupFiles();
  GotoRequestedLine();
  if (!(Services.HasOpenSource && Services.HasOpenSource())) CallService(Services.NewSource);
  FlushEvents();
  CloseSplashScreen();
  FlushEvents();
  CallService(Services.RunToolsForTrigger, 1, nullptr, std::string());
  CallService(Services.CheckCrashedSessions);
  if (!WaitCompilerReady(false)) ReportCompilerStartProblem();
  CallService(Services.CompilerReadyChanged, CompilerReady != 0);
  CallService(Services.AutoCheckForUpdates);
  CallService(Services.AddLogLine, Language("Misc", "Welcome"));
}

bool IsLineRequest(const std::string& request) { return request.rfind(LinePrefix, 0) == 0; }

// Files handed over while the IDE runs, and "--LINE <n>" requests. A file's line
// request follows it and is carried out before events are flushed again: keys the
// user types once the file shows go to that line, not to the file's first one.
void ProcessFileRequests() {
  if (FileRequestList.empty()) return;
  std::list<std::string> requests;
  requests.swap(FileRequestList);
  OpeningManyFiles batch;
  for (auto request = requests.begin(); request != requests.end(); ++request) {
    if (IsLineRequest(*request)) {
      GotoLine = ParseNumberOrDefault(request->substr(7), 0);
      GotoRequestedLine();
    } else if (!request->empty()) {
      CallService(Services.OpenSourceFile, *request);
      if (std::next(request) != requests.end() && IsLineRequest(*std::next(request))) continue;
    }
    FlushEventsAtSteadyRate();
  }
  FlushEvents();
  CallService(Services.BringMainWindowToFront);
}

// The IDE ends as a quit does, but nobody is asked whether to save: the texts
// not saved are kept as snapshots in the session history, where they would be
// if the IDE had died, and that session still ends properly.
void EndWithoutQuestions() {
  EndRequested = true;
  AbortCompilesForEnd();  // a compile running waits for no answer more
  if (QuitFlag == 0) QuitFlag = 1;
}

void KeepSourcesUnasked() {
  CallService(Dispatch.RecordEditSnapshots);
  CallService(Dispatch.KeepAllSourcesUnsaved);
}

// QuitFlag is not cleared here: a close confirmed while start-up flushed events counts.
void RunMainLoop() {
  // Only the main loop reads hand-overs: start-up takes its own requests as files.
  if (Prefs.Global.RunOnce) UpdateRunOnceMarker();
  while (QuitFlag == 0) {
    DispatchWindowEvent(Services.NextEvent(true));
    ProcessFileRequests();
  }
}

void CloseToolsAtShutdown() {
  for (PanelTool& tool : PanelToolList) {
    if (tool.ToolWindowOpen) continue;
    for (const PanelToolEntry* used : Prefs.ToolsPanel.UsedPanelTools)
      if (used->ToolId == tool.ToolId) CallPanelToolDestroy(tool);
  }
  for (PanelTool& tool : PanelToolList) {
    if (!tool.ToolWindowOpen) continue;
    CallPanelToolDestroy(tool);
    CallService(Dispatch.CloseToolWindow, static_cast<int>(tool.ToolWindow));
    tool.ToolWindow = -1;
    tool.ToolWindowOpen = 0;
  }
}

}  // namespace

int ShowMessageRequester(const std::string& Title, const std::string& Text, int Flags) {
  CloseSplashScreen();
  if (MessageBoxHook) return MessageBoxHook(Title, Text, Flags);
  pl::PrintErrorLine(Title + ": " + Text);
  return 0;
}

int CloseSplashScreen() {
  if (!Prefs.Global.NoSplashScreen && !SplashClosed) {
    SplashClosed = 1;
    if (SplashCloser) SplashCloser();
  }
  return 0;
}

int RunIDE(const std::vector<std::string>& Arguments) {
  RegisterWindowAndGadgetNames();
  CreateGlobalTables();
  CommandLineResult parsed = ParseCommandLine(Arguments);
  if (parsed != CommandLineResult::Continue) return parsed == CommandLineResult::Done ? 0 : 1;
  if (!InitializePaths()) return 1;
  ConnectPreferences();
  ConnectBuild();
  InitializePreferenceTables();
  CallService(Services.InitKeywordTables);
  LoadPreferences();
  if (Prefs.Global.RunOnce && !BuildMode && HandOverToRunningInstance(GotoLine)) return 0;
  LoadChosenLanguage();
  ReportRefusedPreferencesFile();
  // A wrong start line ends a command-line build at once; the reason was printed.
  if (!StartCompiler(DefaultCompiler) && BuildMode && CompilerResponseFailed) return ExitCode = 1, 1;
  CallService(Services.ShowSplashScreen);
  if (!BuildMode) LoadThemeIcons(InstallPath, Prefs.Global.CurrentTheme), FlushWithSplash();
  CallService(Services.LoadToolsConfiguration);
  FlushWithSplash();
  CallService(Services.ScanHelpDirectory);
  FlushWithSplash();
  if (BuildMode) return RunConsoleBuild();
  CallService(Services.WatchEndSignals, EndWithoutQuestions);
  if (!(Services.CreateMainWindow && Services.CreateMainWindow())) {
    ShowMessageRequester("Mallowscript", "Critical Error! Can't create GUI!", 0);
    StopCompiler();
    DeleteTemporaryFiles();
    CleanupRunFiles();
    return 1;
  }
  OpenWindowsAndFiles();
  RunMainLoop();
  if (EndRequested) KeepSourcesUnasked();
  ShutdownIDE();
  return static_cast<int>(ExitCode);
}

int ShutdownIDE() {
  CallService(Services.RunToolsForTrigger, 2, nullptr, std::string());
  if (Services.IsProjectOpen && Services.IsProjectOpen() && Services.ProjectFileName)
    Prefs.OpenedProject = Services.ProjectFileName();
  CallService(Services.CloseProjectAtShutdown);
  CallService(Services.CloseSourceWindows);
  CallService(Services.RecordAllSourcesClosed);
  CallService(Services.CloseToolWindows);
  CloseToolsAtShutdown();
  CallService(Services.StoreMainWindowGeometry);
  CallService(Services.CloseMainWindow);
  CallService(Services.StopSubsystemThreads);
  CallService(Services.EndSessionHistory);
  CallService(Services.EndAllDebuggers);
  CallService(Services.UnloadLibraryViewerPlugins);
  SavePreferences();
  StopCompiler();
  DeleteTemporaryFiles();
  CleanupRunFiles();
  CallService(Services.CleanupRunFiles);
  RemoveRunOnceFiles();
  return 0;
}
