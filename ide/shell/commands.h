// The main menu commands: HandleMainMenuCommand runs one command, whether it
// comes from the main menu, a popup menu, a shortcut or a toolbar button, by
// calling the one entry point of the subsystem that carries it out. Every
// subsystem fills in its own entry points of Commands when it joins the program;
// a command whose entry point is still empty is disabled in the menus and on the
// toolbar (IsCommandAvailable), never silently inert.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CommandEntryPoints {
  using Action = std::function<void()>;
  using Query = std::function<bool()>;
  // ---- Sources and projects. Each works on the active source.
  Action NewSource;                 // an empty source, recorded in the history as created
  Action OpenFilesWithRequester, SaveActiveSource, SaveSourceAs, SaveAllSources, ReloadActiveSource;
  std::function<bool()> AskSaveActiveSource;  // true: go on closing it
  Action CloseActiveSource;         // without asking
  std::function<int()> ClosableSourceCount;   // sources other than the project tab
  Query IsProjectTabActive;
  Action SelectLastNonProjectSource;  // makes the last source that is not the project tab active
  std::function<void(int Encoding)> ChangeSourceEncoding;  // 0 plain, 1 UTF-8
  std::function<void(int NewLine)> SetSourceNewLine;       // sets it and marks the source modified
  Action ShowActiveSourceFolder;
  std::function<void(bool IsNew)> OpenProjectOptionsWindow;
  Action OpenProjectWithRequester, CloseProject, AddSourceToProject, RemoveSourceFromProject;
  Action OpenProjectFolder;         // the project's folder in the file manager
  std::function<void(int Entry)> OpenRecentFileEntry;  // 1..200, projects from 101
  std::function<void(int Index)> SetDefaultTarget;     // index in the project's targets
  std::function<void(int Index)> BuildOneTarget;
  std::function<void(int MenuItem)> ProjectPanelMenuCommand;  // 780..785
  Action EditSelectedTarget, ToggleSelectedTargetDefault, ToggleSelectedTargetEnabled;  // 786..788
  std::function<void(int Index)> SelectSource;         // index in the source list
  std::function<void(bool Backward)> SwitchSourceTab;
  // ---- Preferences, history, find and diff.
  Action OpenPreferencesWindow, OpenHistoryWindow;
  std::function<void(bool Replace)> OpenFindWindow;
  Query HasSearchText;              // a search text was entered
  std::function<void(bool Backward)> FindInActiveSource;
  Action OpenFindInFilesWindow, OpenGotoWindow, OpenDiffDialog, DiffActiveSourceWithFile, CheckForUpdatesNow;
  // ---- Source editor.
  Action EditorUndo, EditorRedo, EditorCut, EditorCopy, EditorPaste, PasteAsComment;
  Action CommentSelectedLines, UncommentSelectedLines, ReindentSelectedLines, EditorSelectAll;
  Action GotoMatchingKeyword, GotoLastViewedLine, ToggleCurrentFold, ToggleAllFolds;
  Action ToggleLineMarker, GotoNextMarker;
  std::function<void(bool Right)> ShiftSelectedComments;
  Action ExpandSelectionBlock, ShrinkSelectionBlock;
  Action MoveSelectedLinesUp, MoveSelectedLinesDown, DeleteSelectedLines, DuplicateSelection;
  std::function<void(int Change)> ChangeSelectionCase;  // 0 upper, 1 lower, 2 invert, 3 select word
  std::function<void(int Step)> ZoomEditor;
  Action ResetEditorZoom, ShowAutoComplete, ConfirmAutoComplete;
  Action RescanActiveSource;        // scan, folding, procedure browser, variable viewer, highlights
  // ---- Form designer.
  Query IsFormDesignViewActive;     // the active source is a form shown in its design view
  Action FormUndo, FormRedo, FormDesignerCut, FormDesignerCopy, FormDesignerPaste, FormDesignerSelectAll;
  Action NewFormFile, OpenImageManager;
  Action FormUpdateCodeView;        // writes the form's code before it is compiled
  // ---- Build and run. Compile commands see ForceDebugger and ForceNoDebugger.
  std::function<void(bool SyntaxCheck)> CompileActiveSource, CompileProjectTarget;
  Action RunActiveSource, RunProjectTarget;
  Query IsCompilerBusy;
  Action RestartCompiler;
  std::function<void(bool ForTarget)> OpenCompilerOptionsWindow;
  Action OpenCreateAppWindow;       // for the project's default target
  Action CreateExecutableForSource, BuildAllTargets;
  Query HasDefaultTarget;           // the open project has a default target
  // ---- Debugger. Each works on the debugger of the active source and does nothing without one.
  Action ToggleTargetDebugger;      // flips the debugger option of the active compile target
  Action DebuggerStop, DebuggerContinue, DebuggerStep, DebuggerStepX, DebuggerStepOver, DebuggerStepOut;
  Action ToggleBreakpoint, ClearBreakpoints, OpenDataBreakpointsWindow, ClearErrorMarkers;
  Action ClearDebuggerLineMarkers;
  Action ShowDebugOutputWindow, OpenWatchListWindow, OpenVariableWindow, OpenProfilerWindow;
  Action OpenDebuggerHistoryWindow, OpenMemoryViewer, OpenLibraryViewer, OpenAsmWindow, OpenPurifierWindow;
  // ---- The error log of the active source (the project's for a project file).
  std::function<int()> ErrorLogShown;
  std::function<void(int Shown)> SetErrorLogShown;
  Action ClearErrorLogLines;
  // ---- Tools.
  std::function<void(const std::string& ToolId)> OpenPanelTool;
  Action OpenStructureViewer, OpenFileViewerWindow, OpenAddToolsWindow;
  std::function<void()> ShowContextHelp;  // help for the word at the cursor
  std::function<void(int MenuItem)> RunExternalTool;  // 365..465
  std::function<void(int MenuItem)> OpenHelpFileMenuItem;
  std::function<void(int Gadget)> TemplatesToolEvent;  // the Templates popup's commands
  Action ShowEmptyWebView;          // loads an empty address into the web view tool (Kill)
  // ---- The shell's own windows.
  Action OpenAboutWindow;
};
extern CommandEntryPoints Commands;

// What the commands need of the main window's GUI; empty without one.
struct CommandWindowHooks {
  using Action = std::function<void()>;
  std::function<void()> UpdateSourceMenuStates, UpdateDebuggerMenuStates;
  std::function<void(int MenuItem, bool Checked)> SetMenuCheck;
  std::function<void(int Shown)> ShowOrHideErrorLog;  // and the main window laid out again
  std::function<std::vector<std::string>()> ErrorLogLines;
  Action ClearErrorLogGadget;
  std::function<void(const std::string& Text)> SetClipboardText;
};
extern CommandWindowHooks CommandWindow;

// Read by the compile commands of build and run; kept until the next compile command.
extern int64_t ForceDebugger, ForceNoDebugger;

// 1 only for a confirmed Quit.
int64_t HandleMainMenuCommand(int MenuItem);
// Whether the subsystem behind a command is there; a command that is not is disabled.
bool IsCommandAvailable(int MenuItem);
