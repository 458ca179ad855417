// Build and run, the headless part: the compile target record that every source and
// every project target carries, the user's default compile options, and the settings
// block (key = value lines) in which a source stores its record and its editor state.
#pragma once

#include "platform/system/files.h"
#include "preferences/preferencesettings.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Everything that decides how one program is compiled, exported and run. A source
// record begins with one; project targets are lists of them. Copying copies the texts.
struct CompileTarget {
  // Identity and files
  int64_t ID = 0;                 // unique, never 0 once handed out (GetUniqueID)
  int32_t IsProject = 0;          // 1 for a project target or a copy of one
  void* FormWindow = nullptr;     // form model of a form source in the designer; not owned
  std::string FileName;           // absolute path of the file compiled
  int32_t IsEnabled = 0;          // project target: built by Build All
  int32_t IsDefault = 0;          // project target: the default target
  std::string Name;               // project target: name shown in menus and logs
  std::string OutputFile;         // project target: output file relative to the project
  int32_t AppFormat = 0;          // 0 web application, 1 iOS app, 2 Android app; never stored

  // Web application
  std::string WindowTheme, GadgetTheme, WebServerAddress, WebAppName, WebAppIcon;
  // 1 when the user typed WebServerAddress in the compiler options window: only then may it
  // name an address other than this machine's loopback. Never stored.
  int32_t WebServerAddressFromUser = 0;
  std::string HtmlFilename, JavaScriptFilename, JavaScriptPath;
  int32_t CopyJavaScriptLibrary = 0;
  std::string ExportCommandLine;  // program run after an export
  std::string ExportArguments;
  int32_t EnableResourceDirectory = 0;
  std::string ResourceDirectory;
  int32_t WebAppEnableDebugger = 0;

  // iOS app
  std::string iOSAppName, iOSAppIcon, iOSAppVersion, iOSAppPackageID, iOSAppStartupImage;
  int32_t iOSAppOrientation = 0;  // 0 any, 1 portrait, 2 landscape
  int32_t iOSAppFullScreen = 0;
  std::string iOSAppOutput;
  int32_t iOSAppAutoUpload = 0;
  int32_t iOSAppEnableResourceDirectory = 0;
  std::string iOSAppResourceDirectory;
  int32_t iOSAppEnableDebugger = 0;
  int32_t iOSAppKeepAppDirectory = 0;

  // Android app
  std::string AndroidAppName, AndroidAppIcon, AndroidAppVersion;
  int32_t AndroidAppCode = 0;
  std::string AndroidAppPackageID, AndroidAppIAPKey, AndroidAppStartupImage, AndroidAppStartupColor;
  int32_t AndroidAppOrientation = 0;
  int32_t AndroidAppFullScreen = 0;
  std::string AndroidAppOutput;
  int32_t AndroidAppAutoUpload = 0;
  int32_t AndroidAppEnableResourceDirectory = 0;
  std::string AndroidAppResourceDirectory;
  int32_t AndroidAppEnableDebugger = 0;
  int32_t AndroidAppKeepAppDirectory = 0;
  int32_t AndroidAppInsecureFileMode = 0;

  // Compiler options
  int32_t EnableOptimizer = 0, EnableASM = 0, EnableThread = 0, EnableXPSkin = 0;
  int32_t EnableWayland = 0, EnableAdmin = 0, EnableUser = 0, DPIAware = 0;
  int32_t DllProtection = 0, SharedUCRT = 0, EnableOnError = 0;
  int32_t EnableUnicode = 0;      // project targets only
  int32_t Debugger = 1;           // compile with the debugger
  int32_t UseMainFile = 0;        // source: compile MainFile instead
  std::string MainFile;           // source: relative to its folder; target: input file as stored
  std::string SubSystem;          // comma-separated subsystem names
  int32_t UseIcon = 0;
  int32_t ExecutableFormat = 0;   // 0 executable, 1 console, 2 shared library
  int32_t CPU = 0;                // 0 none, 1..5 processor options
  std::string IconName;
  std::string LinkerOptions;
  int32_t UseCompiler = 0;        // compile with the compiler named by CompilerVersion
  std::string CompilerVersion;
  int32_t CustomDebugger = 0;
  int32_t DebuggerType = 1;       // 1 IDE, 2 standalone, 3 console
  int32_t CustomWarning = 0;
  int32_t WarningMode = 1;        // 0 ignore, 1 display, 2 treat as errors
  std::string ExecutableName;     // absolute output file
  std::string CommandLine;        // program arguments for a run
  std::string CurrentDirectory;
  int32_t CompileSourceDirectory = 0;
  std::string EnabledTools;       // upper case, comma-separated, no blanks

  // Counters, constants, version fields and resources
  int32_t EnableCompileCount = 0, EnableBuildCount = 0, EnableExeConstant = 0;
  int32_t CompileCount = 0, BuildCount = 0;
  int32_t EnablePurifier = 0;
  std::string PurifierGranularity;
  int32_t IncludeVersionInfo = 0;
  std::array<std::string, 24> VersionInfoFields;
  int32_t NbResourceFiles = 0;    // used entries of ResourceFiles, at most 20
  std::array<std::string, 20> ResourceFiles;
  int32_t NbConstants = 0;        // used entries of Constants, at most 32
  std::array<std::string, 32> Constants;
  std::array<uint8_t, 32> ConstantEnabled{};
  // 1 for a constant the user entered in this IDE: only then does a "$NAME" in it take
  // the value of an environment variable, so a received file cannot read the environment.
  std::array<uint8_t, 32> ConstantFromUser{};

  // Facts of the last successful compile; written by the compile code, never stored
  std::string RunExecutable;
  int32_t RunExecutableFormat = 0, RunEnableAdmin = 0, RunDebugger = 0;
  std::string RunSourceFile, RunCompilerPath;
  int32_t RunCompilerVersion = 0;
  int32_t LastCompiledLines = 0;

  // Debugger
  std::string Watchlist;          // entries separated by ";", no blanks
  std::vector<std::string> DebugOutputHistory;  // the debug output window's last 30 inputs, newest first; not stored

  // The file that set any of the keys that make the IDE run a program (ExportCommandLine,
  // ExportArguments, Executable, CommandLine, EnabledTools); "" when only this IDE set
  // them. Build and run asks before running a command that came from a file.
  std::string RunCommandsOrigin;
};

constexpr int MaxResourceFiles = 20;
constexpr int MaxConstants = 32;
constexpr int MaxVersionFields = 24;

// Sets the options of a record to the user's defaults (preference group
// "CompilerDefaults"); every other field keeps its value.
void ApplyDefaultCompileOptions(CompileTarget& target, const CompilerDefaultsSettings& defaults);

constexpr size_t SourceLogLimit = 256;
constexpr size_t ProjectLogLimit = 2560;

// One error log: a source's own (256 lines) or the open project's (2560 lines).
struct ErrorLogLines {
  std::vector<std::string> Lines;  // oldest first
  size_t Limit = SourceLogLimit;
};

// The fields of a source that its settings block carries beyond the compile target.
struct SourceSettingsFields {
  int32_t ErrorLogShown = 1;                   // error log shown while the source is active
  std::vector<std::string> ExtraSettingsLines; // unknown settings lines, kept in block order
};

// The values a read of the block hands to the opener; reset before each read.
struct SettingsValues {
  int32_t SettingsFound = 0;           // an "IDE Options" line or a legacy block was read
  int32_t SettingsCursorPosition = 0;  // caret line from 0
  int32_t SettingsCursorColumn = 0;    // caret byte column + 1
  int32_t SettingsFirstLine = 0;       // first visible line from 0
  std::string SettingsFolding;         // folding state text
  std::string SettingsMarkers;         // comma-separated 1-based marked lines
};

// The editor's facts about a source at the moment its block is written.
struct EditorFacts {
  int32_t CurrentLine = 1;      // caret line from 1
  int32_t CursorColumn = 1;     // caret byte offset + 1
  int32_t FirstVisibleLine = 0; // from 0; only meaningful for the active source
  std::string Folding;          // folding state text of the active source
  std::string Markers;          // marked lines of the active source
};

// What decides which lines a block holds, besides the record itself.
struct SettingsWriteContext {
  bool IsCode = true;
  bool ForCompiler = false;     // the copy for the compiler: caret column, markers, no extras
  bool IsActiveSource = false;
  bool IsCommandLineBuild = false;
  bool MemorizeCursor = true, EnableFolding = true, MemorizeMarkers = true;
  std::string CompilerVersionText; // the default compiler's version text
  EditorFacts Editor;
};

constexpr int MaxSettingsLines = 300;

// The block's lines in written order (without the "; " prefix). `fields` is null for a
// project target. Values never carry a line break or a tab.
std::vector<std::string> BuildSettingsLines(const CompileTarget& target,
                                            const SourceSettingsFields* fields,
                                            const SettingsWriteContext& context);

// Applies lines of a block (the "IDE Options" line first) to a record. `origin` names the
// file they came from, for the keys that run programs.
void ParseSourceSettingsLines(CompileTarget& target, SourceSettingsFields* fields,
                              const std::vector<std::string>& lines, SettingsValues& values,
                              const std::string& origin);

// The trailer form: each line as a line end (0 CR LF, 1 LF, 2 CR) plus "; " and the line,
// no final line end; UTF-8, or one byte per character when isUtf8 is false.
std::string FormatSettingsTrailer(const std::vector<std::string>& lines, int newLineType,
                                  bool isUtf8);

// Looks for a trailer at the end of `text` (in the source's encoding). When found, parses
// it into the record and returns the length of the text without it; else text.size().
size_t ReadSettingsTrailer(CompileTarget& target, SourceSettingsFields* fields,
                           std::string_view text, bool isUtf8, SettingsValues& values,
                           const std::string& origin);

// Text helpers shared by the settings readers and writers.
namespace settings_text {
std::string UpperAscii(std::string_view text);
std::string Trim(std::string_view text);           // blanks and tabs at both ends
std::string StripLineBreaks(std::string_view text); // CR, LF and tab removed
int32_t LeadingNumber(std::string_view text);      // optional sign and digits, else 0
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
}  // namespace settings_text

// Relative paths of stored file names (the shell offers the same rules to the IDE).
namespace paths {
std::string Normalize(const std::string& path);
// The folder (with its final "/") and the file name of a path, as the platform splits them.
inline std::string FolderOf(const std::string& path) { return pl::GetPathPart(path); }
inline std::string FilePart(const std::string& path) { return pl::GetFilePart(path); }
// FileName relative to BaseDirectory with "../" per level up; the normalised FileName
// when four or more folders of the base lie below the common part, or either is not
// absolute; "" for an empty FileName.
std::string CreateRelativePath(const std::string& baseDirectory, const std::string& fileName);
// FileName when it begins with "/", else BaseDirectory + "/" + FileName; normalised.
std::string ResolveRelativePath(const std::string& baseDirectory, const std::string& fileName);
}  // namespace paths
