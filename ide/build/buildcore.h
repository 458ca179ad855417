// Build and run, the core without windows: the compiler programs and the one compiler
// kept running in standby mode, the request lines of a compile, the reading of its
// answers, the compiler's lists, the error log store and the builds of project targets,
// from the build window or the command line. Windows attach through BuildHooks.
#pragma once

#include "build/build.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// ---------------------------------------------------------------- hooks

struct CompileErrorReport;
struct CompileWarningReport;

// An external tool that is switched on per source, as the compiler options window lists it.
struct SourceSpecificTool {
  std::string Name;          // its menu name
  std::string Key;           // how EnabledTools names it
  int Trigger = 0;
  bool Deactivated = false;
  bool IsEnabled = false;    // the EnabledTools it was asked for names it
};

// How the core reports. Every hook may be empty; the shell fills the console ones, the
// GUI the rest. Which one is used is decided at each message: the console in a
// command-line build, the build window's log while a project build runs, else the
// compile window, the error log and message boxes.
struct BuildHooks {
  std::function<std::string(std::string_view Group, std::string_view Key)> Language;
  std::function<void(const std::string& Line)> PrintLine;  // the console of a command-line build
  // A line of the build window's log; Location indexes LogLocationList, -1 for none.
  std::function<void(const std::string& Line, int Location)> AddBuildLogLine;
  std::function<void(const std::string& Line)> AddLogLine;      // error log of the active source
  std::function<void(const std::string& Text)> SetStatusText;   // main window status bar
  std::function<void(const std::string& Title, const std::string& Text)> ShowMessage;
  // The compile window: status text (kept when empty) and progress 0 to 1000 (-1 kept).
  std::function<void(const std::string& Status, int Permille)> CompileProgress;
  std::function<void(const std::string& Line)> AddCompilerWindowLine;
  std::function<void()> CloseCompilerWindow;  // also enables the main window again
  std::function<void(bool Enabled)> EnableCompileCommands;  // menu items 52, 54, 59, 86
  // An interactive syntax error: open the file, go to the line, show a macro expansion.
  std::function<void(const CompileErrorReport& Error)> ShowCompileError;
  // The same error once the progress window has gone (an error without a line leaves
  // it open): the window shows the error, the error box, the focus.
  std::function<void(const CompileErrorReport& Error)> AfterCompileError;
  std::function<void()> OpenWarningsWindow;
  std::function<void()> PumpEvents;  // handles pending window events, never waits
  std::function<void()> OpenCompilerWindow;  // a target build outside the build window
  // The external tools of a trigger (3 before compile, 6 before and 7 after create).
  std::function<void(int Trigger, CompileTarget& Target)> RunToolsForTrigger;
  // The source-specific external tools in list order, for a target's EnabledTools.
  std::function<std::vector<SourceSpecificTool>(const std::string& EnabledTools)> SourceSpecificTools;
  // After a compiler said READY (and the default compiler's lists were loaded): the
  // history version, editor styles, rescans of the open sources and project files, the
  // structure viewer and the browsers.
  std::function<void()> RefreshAfterCompilerReady;
};
extern BuildHooks Build;

// ---------------------------------------------------------------- state

extern int32_t CommandLineBuildMode;    // set by the shell for "-b"
extern int32_t QuietMode;               // "-q": progress and information lines left out
extern int32_t CompilerBusy;            // a compile or a project build runs
extern int32_t BuildInProgress;         // a project build reports into the build window
extern int32_t CompilerAbortRequested;  // Abort pressed, or the compiler died
extern int32_t CompilerEndRequested;    // the IDE ends: every compile is aborted, no compiler restarted
extern int32_t DebuggerForcedOn, DebuggerForcedOff;  // "Compile with/without Debugger"
extern std::string LastExecutable;      // output of the last successful compile or build
extern std::string LastCompileFile;     // the temporary copy last compiled

// A new output file name in the run folder for a compile that is only run or checked;
// "" when the folder cannot be made.
std::string MakeTemporaryOutputFile();
// The same for a source's compile: in the source's own folder with CompileSourceDirectory.
std::string MakeOutputFileName(const CompileTarget& target);
// Deletes a compiled page and the script compiled beside it (same name, ".js").
void DeleteProgramFiles(const std::string& page);

// The IDE was asked to end (a signal): the compile that runs stops as Abort stops it,
// and neither it nor a later one starts the compiler again.
void AbortCompilesForEnd();

// Runs CloseCompilerWindow: CompilerBusy cleared, the window closed outside a build.
void CloseCompilerWindow();

// The private folder of this run (mode 0700, made on first use) that holds the
// temporary copies and outputs; "" when it cannot be made.
std::string RunDirectory();

// ---------------------------------------------------------------- compiler programs

extern CompilerInfo DefaultCompiler;          // the installation's own compiler
extern CompilerInfo* CurrentCompiler;            // DefaultCompiler or one of the preferences' list
extern std::string InstallationDirectory;     // set by the shell; ends with "/"

// A dotted version field as a number: "3.10" and "3.1" give 310, "10.00" gives 100.
int32_t VersionNumber(std::string_view field);

struct ParsedVersion {
  int32_t Version = 0;
  int32_t Beta = 0;        // n for "Alpha n", n * 256 for "Beta n", 65535 for a release
  int32_t OS = 0;          // 1 Windows, 2 Linux, 4 macOS, 3 other
  int32_t CPU = 0;         // 2 x86, 4 x64, 3 PowerPC, 6 ARM64, 1 other
  int32_t IsCBackend = 0;
};
// False when the banner does not name the product.
bool ParseVersionText(std::string_view text, ParsedVersion& parsed);

enum CompareVersionFlags : int {
  CompareOS = 1, CompareVersion = 2, CompareMinVersion = 4,
  CompareBeta = 8, CompareMinBeta = 16, CompareCPU = 32,
};
bool CompareVersionTexts(std::string_view wanted, std::string_view candidate, int flags);
// The compiler a target names by its version text, or null.
CompilerInfo* FindCompiler(const std::string& versionText);
// Sorts the preferences' compilers: processor, then version, then release level, newest
// first; unusable ones last.
void SortCompilerList(std::vector<CompilerInfo>& list);
// Runs the program with "--version" (bounded in time) and fills the record.
bool ReadCompilerVersion(const std::string& executable, CompilerInfo& info);

// ---------------------------------------------------------------- compiler process

extern int32_t CompilerStarting;  // the start line was right, READY not yet seen
extern int32_t CompilerReady;     // the running program said READY
extern std::string SelectedSubSystems;

constexpr int CompilerStartTimeout = 15000;  // ms for the start line and for READY
constexpr int CompilerEndTimeout = 1000;     // ms between "END" and the kill at shutdown
constexpr int CompilerAbortTimeout = 2000;   // ms between "END" and SIGTERM after an abort
constexpr int CompilerStopTimeout = 10000;   // ms between that SIGTERM and the kill

// Starts the program in standby mode and reads its start line. False when it could not
// run or answered wrongly (reported; in a command-line build CompilerResponseFailed).
bool StartCompiler(CompilerInfo& info);
extern int32_t CompilerResponseFailed;  // the last start line was not the compiler's
bool WaitCompilerReady(bool noRefresh);
void StopCompiler();
bool RestartCompiler(CompilerInfo& info, bool noRefresh);
void UseDefaultCompiler();
// Makes the program and subsystems a target needs run; false when it may not compile.
bool SelectTargetCompiler(const CompileTarget& target);
bool IsCompilerRunning();
// Reports again, in the log and the status bar, why the compiler is not there: its first
// report can come before the main window exists.
void ReportCompilerStartProblem();
// Why a compile command is refused: the compiler is starting or busy ("not ready
// yet"), or its start failed, which trying again does not mend.
std::string CompilerRefusalText();
int CompilerProcessId();  // 0 when none runs
// For the crash handler, with async-signal-safe calls only: the end signal, which
// lets the compiler end its outside tools and remove its work folder, then up to
// CompilerStopTimeout for it to end, and the kill only after that.
void EndCompilerAtCrash();
// Deletes the run folder with its copies and outputs.
void CleanupRunFiles();
// The same for the crash handler, with async-signal-safe calls only.
void RemoveRunFilesAtCrash();

// ---------------------------------------------------------------- compile requests

// One request line: its word and its value ("COMPILE" carries its tab-separated flags).
using RequestLine = std::pair<std::string, std::string>;

struct RequestSettings {
  std::string FileToCompile;    // the source itself, its temporary copy or its main file
  std::string OutputFile;
  bool ForExecutable = false;   // app creation and project builds
  bool CheckSyntax = false;
  bool ForSource = false;       // the compile command of a source, not a target build
  int32_t CompilerVersion = 0;  // of the running compiler, for the version-gated flags
  std::string BaseFolder;       // relative paths of the target resolve here; ends with "/"
};

// The lines of one compile, in the order they are sent.
std::vector<RequestLine> MakeRequestLines(const CompileTarget& target, const RequestSettings& settings);
std::vector<RequestLine> MakeConstantLines(const CompileTarget& target, bool forExecutable);
std::string MakeCompileCommand(const CompileTarget& target, bool checkSyntax, bool forExecutable,
                               int32_t compilerVersion);
// "" when every line can be sent; else the message that refuses the compile: a value
// with a line break or a tab, or a line longer than the compiler reads.
std::string CheckRequestLines(const std::vector<RequestLine>& lines);
constexpr size_t MaxRequestLineBytes = 1022;

// Compiles one file of a target into OutputFile; 1 on success.
int CompileTargetFile(const std::string& mainFile, const std::string& outputFile, CompileTarget& target,
                      bool forExecutable, bool checkSyntax, const std::string& projectFile);
// The compile of a source for Compile/Run and Syntax check: a web application in a fresh
// output (the last one deleted first); on success the run facts of the target are set.
int CompileSourceFile(const std::string& fileToCompile, CompileTarget& target, bool checkSyntax);

// ---------------------------------------------------------------- compiler answers

struct LogLocation {
  std::string File;   // absolute
  int32_t Line = 0;
  int32_t IsWarning = 0;
};
extern std::vector<LogLocation> LogLocationList;

struct WarningEntry {
  std::string File, DisplayFile;
  int32_t Line = 0;
  std::string Message;
};
extern std::vector<WarningEntry> WarningList;

struct CompileErrorReport {
  std::string File;                 // absolute, "" when unknown
  int32_t Line = -1;
  std::string Text;                 // may hold line feeds
  bool HasMacro = false;
  int32_t MacroLine = 0;
  std::vector<std::string> MacroLines;
};

// The expanded macro of an error, re-indented by its block keywords, as the macro error
// window shows it: the text and the line of the error in it (from 0).
struct MacroErrorView {
  std::string Text;
  int ErrorViewLine = 0;
};
// `errorLine` counts from 1 in `lines`; blanks or tabs of `tabLength` indent each level.
MacroErrorView IndentMacroLines(const std::vector<std::string>& lines, int errorLine, bool realTab, int tabLength);

// Time limits of the answers: a line inside a block, and silence between answers.
constexpr int AnswerBlockLineTimeout = 15000;
constexpr int AnswerSilenceTimeout = 600000;

// Reads the answers of one compile of `target`; 1 on "SUCCESS".
int ReadCompilerResult(CompileTarget& target);

// ---------------------------------------------------------------- compiler lists

// Re-enables the compile commands and, for the default compiler, reloads its lists.
void OnCompilerReady();
void LoadFunctionList();
void LoadConstantList();
void LoadStructureAndInterfaceLists();
extern std::vector<std::string> ConstantValues;  // value texts beside the scanner's ConstantNames

// 28 ranges (first, last) of positions into a sorted name list: 0 all, 1 to 26 the
// letters, 27 "_"; last is -1 for a range without names.
using LetterRanges = std::array<std::pair<int32_t, int32_t>, 28>;
LetterRanges MakeLetterRanges(const std::vector<std::string>& names, size_t skip);
extern LetterRanges StructureLetterRanges, InterfaceLetterRanges, ConstantLetterRanges;

// The scanner's member query: sends "STRUCTURE\t..." or "INTERFACE\t..." to the
// installation's compiler and reads the answer up to "OUTPUT\tCOMPLETE". Refused (false)
// while the compiler is not ready or a compile runs.
bool QueryCompilerMembers(const std::string& request, std::vector<std::string>& answer);

// ---------------------------------------------------------------- error log store

extern ErrorLogLines ProjectLogLines;

// Appends a line, dropping the oldest at the limit; with a time stamp "[hh:ii:ss] "
// of `date` (seconds since 1970) in front.
void StoreLogLine(ErrorLogLines& log, const std::string& text, int64_t date, bool withTimeStamp);

// ---------------------------------------------------------------- project target builds

// Builds one project target; the output file on success, "" on failure. Mode 0 or 1
// into the target's output, 2 into a fresh temporary output.
std::string BuildProjectTarget(CompileTarget& target, int mode, bool forExecutable, bool checkSyntax,
                               const std::string& projectFile);

// States of a target in a build.
enum class TargetState { NotBuilt = 0, Failed = 1, Warnings = 2, Built = 3 };

// What a list of target builds reports, beside the compiler's own lines.
struct TargetBuildHooks {
  std::function<void(const CompileTarget& Target)> Started;
  std::function<void(const CompileTarget& Target, TargetState State, int NewWarnings)> Finished;
};
struct TargetBuildTotals {
  int Successes = 0, Failures = 0, Warnings = 0;
  bool Aborted = false;
};
// Builds the targets in order (counters raised on success), stopping after an abort.
TargetBuildTotals BuildTargetSequence(const std::vector<CompileTarget*>& targets, const std::string& projectFile,
                                  const TargetBuildHooks& hooks);

// The command-line build: project file, target names, -q and -r. True when every
// chosen target was built.
struct CommandLineBuildRequest {
  std::string ProjectFile;
  std::vector<std::string> TargetNames;
  bool ReadOnly = false;
};
bool BuildTargetsFromCommandLine(const CommandLineBuildRequest& request);
