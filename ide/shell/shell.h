// The IDE shell: start-up, command line, installation paths, temporary files,
// the crash handler, the event dispatcher and shutdown of
// mallowscript. Other subsystems reach the shell's state and services here.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "build/buildcore.h"
#include "catalog.h"
#include "dispatcher.h"
#include "paneltools.h"
#include "services.h"
#include "utilities.h"
#include "windownumbers.h"

// ---- Start-up state
extern int BuildMode;                        // 1 for a console build (-b)
extern int64_t GotoLine;                     // line to show, -1 none
extern std::list<std::string> FileRequestList;  // files, or "--LINE <n>" requests
extern int64_t QuitFlag;                     // non-zero ends the main loop
extern int64_t ExitCode;
extern int SplashClosed;
extern std::string StartupProject;

// ---- Command line
extern std::string TemplatesFileName, ToolsFileName, HistoryDatabaseFileName;
extern std::string SourceDirectory, ExplorerPath, UpdateCheckFile;
extern int SourcePathGiven;
extern std::string BuildProjectFile;
extern std::vector<std::string> BuildTargetList;
extern int QuietBuild, ReadOnlyBuild;

enum class CommandLineResult { Continue, Done, UsageError };
// Reads the program's arguments (without the program name). Done after -h or -v
// (their text is printed); UsageError (with the reason on stderr) for an option
// that lacks its value.
CommandLineResult ParseCommandLine(const std::vector<std::string>& Arguments);
// True for a command line that runs without windows: a build (-b), help, the version, or
// a usage error.
bool IsConsoleCommandLine(const std::vector<std::string>& Arguments);
void PrintUsage();
void PrintVersionBanner();
std::string VersionBanner();
std::time_t BuildDate();  // the day this program was built

// ---- Installation and per-user paths (directories end with "/")
extern std::string InstallPath, TemporaryPath;
// 1 when the paths are set; 0 when the installation cannot be found (reported).
int InitializePaths();
// "~/.mallowscript/", created (mode 0700) on first use.
std::string GetUserDirectory();

// ---- Single instance (the RunOnce preference)
extern int OtherInstanceRunning;             // the last CheckRunningInstance: another IDE runs
// The per-user directory of the marker and the requests, mode 0700: under
// $XDG_RUNTIME_DIR, else under the user directory; "" when it cannot be made private.
std::string RunOnceDirectory();
// 1 when another IDE of this program file and this user runs; else this process
// takes the marker over (a stale one, or one we cannot trust, is replaced).
int CheckRunningInstance();
int IsIDEProcess(int64_t Pid);
// 1 when the running IDE took our FileRequestList and the line (-1 none): the caller
// ends. 0 when no IDE runs or it did not take them in time; then we start as usual.
int HandOverToRunningInstance(int64_t Line);
// The running IDE's timer: appends every request handed over to FileRequestList.
int ReadRunOnceRequests();
// Deletes the marker only when it holds our own pid.
int RemoveRunOnceFiles();
// After RunOnce changed: takes or drops the marker and the timer that reads requests.
int UpdateRunOnceMarker();

// ---- Desktop integration: the user's web browser and file manager
// The target with the WebBrowser preference's program, else xdg-open; unchecked.
void OpenInBrowser(const std::string& Target);
// The first launcher that starts: xdg-open, then $BROWSER alone when it is set, else
// gnome-open, kfmclient and www-browser; "Cannot open WebBrowser!" when none did.
void LaunchWebBrowser(const std::string& Url);
extern int FileManagerFound;                 // set once one was found; not looked for again
extern std::string FileManagerPath, FileManagerName, FileManagerPrefix;
void DetectFileManager();                    // the order depends on the window manager
std::string GetFileManagerName();            // "Filemanager" when none was found
void OpenFolderInFileManager(const std::string& Path);
void OpenFileFolderInFileManager(const std::string& File);
void ShowActiveSourceFolder();               // the active source's, or the project's, folder

// ---- Messages
// Closes the splash first so that no box hides behind it; without a display the
// text goes to stderr. Returns the button pressed.
int ShowMessageRequester(const std::string& Title, const std::string& Text, int Flags);
extern std::function<int(const std::string& Title, const std::string& Text, int Flags)> MessageBoxHook;
extern std::function<void()> SplashCloser;  // closes the start-up window of the GUI

// ---- Temporary files and the crash handler
extern std::list<std::string> TemporaryFileList;
// 0 when added, 1 when the same file (IsSameFile) is listed already.
int RegisterTemporaryFile(const std::string& FileName);
int DeleteTemporaryFiles();
// Signals of a crash: only async-signal-safe work (stderr, the report in a box,
// ending the compiler, deleting the registered files and the run files, killing the
// web servers), then a non-zero exit.
void InstallCrashHandler();
// The program that shows a crash's report in a message box titled "Error", run by
// the signal handler as: Program CrashReportOption Report. None (the default) shows no box.
inline constexpr const char* CrashReportOption = "--show-crash-report";
void SetCrashReportProgram(const std::string& Program);
// An error caught inside the IDE: tells the user, cleans up and ends the program.
[[noreturn]] void IDEErrorHandler(const std::string& Message, const std::string& File, int Line);

// ---- Start-up, main loop and shutdown
int RunIDE(const std::vector<std::string>& Arguments);
int ShutdownIDE();
int CloseSplashScreen();
