// The settings the preferences file holds, one record per file group, each
// field named like its key. LoadPreferences fills them once at start-up; other
// subsystems read them and change them through the preferences window only;
// SavePreferences writes them all.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace pl {
class PreferenceReader;
class PreferenceWriter;
}  // namespace pl

// The remembered geometry of one window; IsMaximized is 512 for a dialog window
// closed maximised.
struct DialogWindowPosition {
  int32_t X = -1, Y = -1, Width = 0, Height = 0, IsMaximized = 0;
};

struct GlobalSettings {
  int32_t AutoReload = 1, MemorizeWindow = 1;
  std::string CurrentLanguage = "English", LanguageFile, CurrentTheme = "SilkTheme.zip", SourceDirectory;
  bool IsSourceDirectoryFromCommandLine = false;  // then the file's value is not read
  int32_t EnableBraceMatch = 1, EnableKeywordMatch = 1, EnableKeywordBolding = 1, EnableCaseCorrection = 1;
  int32_t EnableLineNumbers = 1, EnableAccessibility = 0, ShowWhiteSpace = 0, UseTabIndentForSplittedLines = 0;
  int32_t ShowIndentGuides = 0, AutoSave = 1, AutoSaveAll = 1, SaveSettingsMode = 0, RunOnce = 1;
  int32_t ShowToolbar = 1, TabLength = 2, RealTab = 0, MemorizeCursor = 1, MemorizeMarkers = 1;
  int32_t LastFilePattern = 0, EnableMenuIcons = 1, DisplayFullPath = 0, DisplayDarkMode = 1;
  int32_t NoSplashScreen = 0, AlwaysHideLog = 0, ShowCompilerProgress = 0, UseHelpToolF1 = 1;
  int32_t MonitorFileChanges = 1, UpdateCheckInterval = 1, UpdateCheckVersions = 1, LastUpdateCheck = 0;
  int32_t ScreenReaderChecked = 0;
  // Not in the file: set by loading.
  int32_t EditorZoom = 0, SyntaxColoringEnabled = 1, LineMarkersEnabled = 1;
  int32_t GrepExcludeStrings = 1, GrepExcludeComments = 1;
};

struct EditorSettings {
  int32_t IsWindowMaximized = 0, X = 80, Y = 80, Width = 600, Height = 420;
  int32_t FilesPanelMultiline = 0, FilesPanelCloseButtons = 1, FilesPanelNewButton = 0;
  std::string CodeFileExtensions, ExtraWordChars = "$#*%";
  std::string EditorFontName = "Monospace";
  int32_t EditorFontSize = 10, EditorFontStyle = 0;  // style flags: 1 bold, 2 italic
};

struct FoldingSettings {
  int32_t EnableFolding = 1;
  std::vector<std::string> FoldStartWords, FoldEndWords;  // at most 100 each
};

struct IndentKeyword {
  std::string Keyword;
  int32_t Length = 0, Before = 0, After = 0;
  bool operator==(const IndentKeyword&) const = default;
};
struct IndentationSettings {
  int32_t IndentMode = 2, BackspaceUnindent = 1;
  std::vector<IndentKeyword> IndentKeywords;
};

struct FormSettings {
  int32_t Variable = 1, VariableCaption = 0, Grid = 1, GridSize = 10, EventProcedure = 1;
  int32_t FormSkin = 2, FormSkinVersion = 7;
};

struct EditHistorySettings {
  int32_t Enable = 1, Timer = 5, MaxFileSize = 2097152, PurgeMode = 2, MaxDays = 30, MaxCount = 20;
  DialogWindowPosition Window{-1, -1, 800, 600, 0};
  int32_t WindowSplitter = 300;
};

struct IssueSetting {  // one issue as the preferences store it; the scanner compiles them into Issue
  std::string Name, Expression;
  int32_t Priority = 2, Color = 0xFFFFFF, CodeMode = 0, InTool = 1, InBrowser = 0;
  bool operator==(const IssueSetting&) const = default;
};
struct IssuesSettings {
  int32_t MultiFile = 1, Selected = 0;
  std::array<int32_t, 5> ColSize = {60, 250, 50, 120, 80};
  std::vector<IssueSetting> IssueList;
};

struct FindSettings {
  DialogWindowPosition Window;
  int32_t HistorySize = 10, DoReplace = 0, CaseSensitive = 0, WholeWord = 0, SelectionOnly = 0;
  int32_t AutoWrap = 0, NoComments = 0, NoStrings = 0;
  std::vector<std::string> SearchHistory, ReplaceHistory;  // entry n-1 is history entry n
};

struct DiffSettings {
  DialogWindowPosition Output{-1, -1, 700, 450, 0}, Directory{-1, -1, 500, 400, 0}, Dialog;
  int32_t Vertical = 0, Colors = 1, IgnoreCase = 0, IgnoreSpaceAll = 0, IgnoreSpaceLeft = 0;
  int32_t IgnoreSpaceRight = 0, Recurse = 0;
  std::array<std::vector<std::string>, 5> DiffHistory;
};

struct GrepSettings {
  DialogWindowPosition Window, Output{100, 100, 430, 300, 0};
  int32_t CaseSensitive = 0, WholeWord = 0, NoComments = 0, NoStrings = 0, Recurse = 0;
  std::vector<std::string> FindHistory, DirectoryHistory, ExtensionHistory;
};

// A tool of the tools panel as the preferences see it. The tools panel fills
// PanelToolList at start-up, before the preferences are loaded.
struct PanelToolEntry {
  std::string ToolId, LongNameKey;
  int32_t DefaultPanelOrder = 0;
  bool HasPreferences = false;
  int32_t X = 0, Y = 0, Width = 250, Height = 460, StayOnTop = 0;
  // Each reads or writes the tool's own group.
  std::function<void(const pl::PreferenceReader&)> PreferenceLoad;
  std::function<void(pl::PreferenceWriter&)> PreferenceSave;
};

struct ToolsPanelSettings {
  int32_t Width = 220, Side = 0, UseFont = 0, UseColors = 1;
  std::string Font;
  int32_t Fontsize = 12, FontStyle = 0, NoIndependantColors = 1, AutoHide = 0, HideDelay = 0;
  int FontHandle = -1;  // the panel's own font, -1 none
  std::list<PanelToolEntry> PanelToolList;
  std::vector<PanelToolEntry*> UsedPanelTools;  // in tab order
};

struct CompilerInfo {
  std::string Executable, Fingerprint, VersionText = "Unknown";
  int32_t Version = 0;
  bool IsValid = false;
};

struct CompilerDefaultsSettings {
  DialogWindowPosition Window, ProjectOption, CreateApp;
  int32_t Debugger = 1, Purifier = 0, Optimizer = 0, InlineASM = 0, XPSkin = 1, Wayland = 0;
  int32_t VistaAdmin = 0, VistaUser = 0, DPIAware = 1, DllProtection = 0, SharedUCRT = 0, Thread = 0;
  int32_t OnError = 0, CPU = 0, ExeFormat = 0, NewLineType = 1;
  std::string SubSystem;
  int32_t ShowErrorLog = 1, TextEncoding = 1, UseCompileCount = 0, UseBuildCount = 0, UseCreateExe = 0;
  int32_t TemporaryExe = 1, CustomCompiler = 0;
  std::string CompilerVersion, WebBrowser;
  int32_t WebServerPort = 19080;
  std::string JDK, AppleTeamID;
};

// Index = the switch's name in AutoCompleteKindNames / AutoCompleteSourceNames.
struct AutoCompleteSettings {
  int32_t AddBrackets = 0, AddSpaces = 0, AddEndKeywords = 0, Width = 230, Height = 300, AutoPopup = 1;
  int32_t CompleteStructures = 1, CompleteModules = 1, ProjectItems = 1, AllFileItems = 0, AutoPopupLength = 3;
  std::array<int32_t, 13> AutoCompleteItemKinds = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
  std::array<int32_t, 7> AutoCompleteSources = {1, 0, 1, 0, 1, 0, 0};
};

struct HelpSettings {
  int32_t X = -1, Y = -1, Width = 600, Height = 400, Splitter = 180, IsMaximized = 0;
};

// The Debugger group: integers in DebuggerKeys order, plus the font's two texts.
struct DebuggerSettings {
  std::vector<int32_t> Values;
  std::string DebugOutFont;
  int32_t DebugOutFontStyle = 0;
  int DebugOutFontHandle = -1;  // loaded font of the debug output window, -1 none
};

struct Settings {
  GlobalSettings Global;
  EditorSettings Editor;
  std::string DefaultProject;
  DialogWindowPosition ProjectOptions;
  FoldingSettings Folding;
  IndentationSettings Indentation;
  FormSettings Form;
  EditHistorySettings EditHistory;
  IssuesSettings Issues;
  DialogWindowPosition Preference, About, SortSources, Warning{-1, -1, 470, 180, 0},
      Build{-1, -1, 550, 350, 0}, Updates;
  FindSettings Find;
  DiffSettings Diff;
  GrepSettings Grep;
  ToolsPanelSettings ToolsPanel;
  DialogWindowPosition FileViewer{50, 50, 500, 400, 0};
  std::string FileViewerPath;
  int32_t FileViewerPattern = 0;
  int32_t MacroErrorWidth = 450, MacroErrorHeight = 300;
  DialogWindowPosition StructureViewer{100, 100, 400, 400, 0};
  int32_t StructureViewerStayOnTop = 1;
  std::vector<CompilerInfo> ExtraCompilerList;
  CompilerDefaultsSettings CompilerDefaults;
  std::string CustomKeywordFile;
  std::vector<std::string> CustomKeywordList;
  DialogWindowPosition AddTools{-1, -1, 400, 300, 0};
  int32_t AddToolsEditX = -1, AddToolsEditY = -1;
  AutoCompleteSettings AutoComplete;
  std::array<std::string, 201> RecentFiles;  // 1..100 files, 101..200 projects
  int32_t RecentHistorySize = 10;
  std::list<std::string> OpenedFiles;
  std::string OpenedProject;
  HelpSettings Help;
  DebuggerSettings Debugger;
};

extern Settings Prefs;

extern const char* const AutoCompleteKindNames[13];
extern const char* const AutoCompleteSourceNames[7];

// The Debugger group: key names and defaults, in written order. The two font
// texts stand in the list with the kinds that say where they are kept.
struct DebuggerKey {
  enum Kind { Integer, FontName, FontStyle } kind;
  const char* Key;
  int32_t Default;
};
extern const std::vector<DebuggerKey> DebuggerKeys;
// The integer setting of the Debugger group under Key (0 when it names none).
int32_t& DebuggerSetting(std::string_view Key);
