// External tools: the programs the user configures to run from the Tools menu, by
// shortcut or at the IDE's trigger points. The list and its tools file, the choice
// of tools for a trigger and the run of one tool (arguments, environment, waiting,
// reloading), and in the running IDE the configuration windows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CompileTarget;
struct SourceFile;

// One configured tool; the keys of its group in the tools file are the field names.
struct ExternalTool {
  std::string Command = "";       // the program; a tool whose command is blank never runs
  std::string Arguments = "";     // the argument template, with placeholders
  std::string WorkingDir = "";    // blank: the folder of the source's file
  std::string MenuItemName = "";  // Tools-menu text, list text and key of the per-source gate
  int32_t Shortcut = 0;      // 0 and -1: none
  std::string ConfigLine = "";    // triggers 12 and 15: file extensions, comma-separated
  int32_t Trigger = 0;       // a ToolTrigger
  int32_t Flags = 0;         // ToolWaits | ToolRunsHidden
  int32_t ReloadSource = 0;  // 0 none, 1 into a new source, 2 into the source it ran on
  int32_t HideEditor = 0;    // 1: the main window is hidden while the IDE waits, else disabled
  int32_t HideFromMenu = 0;  // 1: no Tools-menu entry, the shortcut still works
  int32_t SourceSpecific = 0;  // 1: runs only for sources whose EnabledTools name it
  int32_t Deactivate = 0;    // 1: never runs, no menu entry, no shortcut
  bool operator==(const ExternalTool&) const = default;
};

constexpr int32_t ToolWaits = 1, ToolRunsHidden = 2;
constexpr size_t MaxExternalTools = 100;  // the Tools menu has item numbers for 100
constexpr int FirstToolMenuItem = 365;

// The moments a tool runs at; catalog texts AddTools/Trigger0 to Trigger17.
enum ToolTrigger : int {
  TriggerMenuOrShortcut = 0, TriggerEditorStartup, TriggerEditorClosing, TriggerBeforeCompile,
  TriggerAfterCompile, TriggerRunProgram, TriggerBeforeCreateExecutable, TriggerAfterCreateExecutable,
  TriggerSourceLoaded, TriggerSourceSaved, TriggerReplaceViewerAll, TriggerReplaceViewerUnknown,
  TriggerReplaceViewerSpecial, TriggerSourceClosed, TriggerSourceCreated, TriggerOpenFileByExtension,
  TriggerOpenBinaryFile, TriggerOpenTextFile, ToolTriggerCount
};
// The triggers that hand the tool a file instead of a source.
bool IsFileTrigger(int Trigger);

// The configured tools in list order; tool i has the Tools-menu item 365 + i.
extern std::vector<ExternalTool> ExternalToolList;
// The file requester entries "Name (*.a,*.b)|*.a;*.b|" of the tools chosen by extension.
extern std::string ToolFilePatterns;

// ---- The tools file
// The tools of a tools file, at most MaxExternalTools; a missing file gives none.
std::vector<ExternalTool> ReadToolsFile(const std::string& File);
// Written whole or not at all; false when it cannot be.
bool WriteToolsFile(const std::string& File, const std::vector<ExternalTool>& Tools);
std::string MakeToolFilePatterns(const std::vector<ExternalTool>& Tools);
// ExternalToolList and ToolFilePatterns from ToolsFileName.
void LoadToolsConfiguration();
// Makes Tools the live list (after the configuration window's OK).
void SetExternalTools(std::vector<ExternalTool> Tools);

// ---- Arguments
// The argument vector of a template: split at blanks, tabs and line feeds (a part
// that begins with a double quote runs to the next one), then each placeholder
// replaced inside its own part in one pass, so a value never splits, joins or is
// replaced again. ValueOf is asked for the placeholders present, in table order.
enum class Placeholder { File, TempFile, CompileFile, Executable, Path, Cursor, Selection, Word, Project, Home, Count };
std::vector<Placeholder> PlaceholdersIn(const std::vector<std::string>& Parts);
std::string SubstitutePlaceholders(const std::string& Part, const std::function<std::string(Placeholder)>& ValueOf);
// Whether the comma-separated list (blanks around entries ignored, ended by its first
// empty entry) holds the lower-case extension, in any letter case.
bool ListsExtension(const std::string& ConfigLine, const std::string& Extension);
// The key of the per-source gate: the name trimmed, in upper case, blanks as "_".
std::string ToolGateKey(const std::string& MenuItemName);
bool IsToolEnabledFor(const ExternalTool& Tool, const std::string& EnabledTools);

// ---- Running
// What a run needs of the running IDE's windows; all empty in a command-line build.
struct ToolEditorFacts {
  std::string Cursor;     // "15x10": line and character column
  std::string Selection;  // "15x1x16x5"
  std::string Word;       // the word at the caret
  std::string Handle;     // the editor gadget's toolkit handle, decimal
};
struct ToolRunHost {
  std::function<ToolEditorFacts(SourceFile& Source)> EditorFacts;
  // Saves the active source under its own name (recorded in the session history).
  std::function<bool(SourceFile& Source)> SaveActiveSource;
  std::function<bool(const std::string& File)> WriteActiveSourceCopy;  // text and settings
  std::function<std::string()> MainWindowHandle;
  std::function<void(bool HideWindow)> BeginWait;  // the main window hidden or disabled
  std::function<void()> HandleEvents;              // pending events, between polls
  std::function<void()> EndWait;
  // The tool's result into the source it ran on (Mode 2) or a new source (Mode 1).
  std::function<void(int64_t SourceID, int Mode, const std::string& File)> LoadResult;
  std::function<void()> AfterRun;  // main window to the front, the editor focused
};
extern ToolRunHost ToolHost;

// Runs the tools of a trigger for a source or project target (or none) or for the
// file being opened (file triggers); true when a tool took that file.
bool RunToolsForTrigger(int Trigger, CompileTarget* Source, const std::string& File);
// The tool behind Tools-menu item 365 + i, for the active source.
void RunToolOfMenuItem(int MenuItem);
// One tool, whatever its trigger's choice rules.
void RunExternalTool(const ExternalTool& Tool, int Trigger, CompileTarget* Source, const std::string& File);

// The runner as the shell's and the build core's trigger hooks, and the tools file
// loaded at start-up: for the command-line build and the IDE alike.
void ConnectExternalToolsCore();
// The same in the running IDE, with the runner's host over its windows, the Tools menu's
// entries and shortcuts, and the configuration windows.
void ConnectExternalTools();
