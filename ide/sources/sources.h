// Sources and projects, the storage side: where a source keeps its settings (its
// trailer, its ".cfg" file or the folder's "project.cfg"), and the project model with
// its ".mwp" file. Headless; the editor, the sources list and the GUI are reached
// through SourcesHost only.
#pragma once

#include "build/build.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ProjectFileEntry;
struct SourceScanData;

// One open source. It begins with its compile target, so every operation on a
// CompileTarget takes a SourceFile too. Owned by the sources list.
struct SourceFile : CompileTarget, SourceSettingsFields {
  int32_t IsCode = 1;          // 1 for a source of the dialect
  int32_t NewLineType = 1;     // line ending of the file: 0 CR LF, 1 LF, 2 CR
  int32_t IsUtf8 = 1;          // text encoding: 1 UTF-8, 0 one byte per character
  int32_t CurrentLine = 1;     // caret line from 1, kept up to date by the editor
  int32_t CursorColumn = 1;    // caret byte offset in its line + 1
  int32_t CharColumn = 1;      // caret character column from 1, kept by the editor
  int32_t DisplayColumn = 1;   // caret column from 1 with tabs expanded, kept by the editor
  ProjectFileEntry* ProjectFileLink = nullptr;  // its project entry, when in the open project
  ErrorLogLines LogLines;      // its own error log; a project file logs into the project's

  // The file as last read or written; the file-change monitor compares against it.
  int32_t FileOnDisk = 0;      // 1 once read or written; 0 new, or found deleted
  int64_t DiskDate = 0;        // modification time, nanoseconds
  int64_t DiskSize = 0;        // bytes
  std::string DiskMD5;         // 32 lower-case hex digits

  int32_t Editor = -1;         // gadget number of its editor, -1 none (the project tab)
  int32_t Modified = 0;        // explicit modified mark, beside the editor's own flag
  int32_t ModifiedShown = 0;   // modified state the tab and menus show now
  int32_t FoldsExpanded = 1;   // toggle-all-folds state: 1 when most folds are open
  int32_t ProcedureBrowserScroll = 0;  // the procedure browser's offset in pixels while another source is active

  // Session history bookkeeping, written only by the history recorder.
  std::string HistoryName;
  int32_t HistoryTooLarge = 0;
  int32_t HistoryUnsaved = 0;
};

// One file of the open project. Owned by ProjectModel::ProjectFiles.
struct ProjectFileEntry {
  std::string FileName;      // full path
  int32_t Load = 0;          // opened with open mode 2
  int32_t Scan = 0;          // kept scanned while closed
  int32_t Panel = 0;         // shown in the project panel
  int32_t Warn = 0;          // warn when changed while the project was closed
  int32_t SortIndex = 999;   // tab position when the project was last closed; 999 when closed
  std::string PanelState;    // "+" or "-" per folder level above the file in the panel
  SourceFile* Source = nullptr;  // the open source of this file, or null
  int32_t LastOpen = 0;      // open when the project was last closed
  std::string MD5;           // 32 lower-case hex digits of the contents at the last save, or ""
  // The scan of the file as it is on disk, kept while it is closed and Scan is set.
  std::shared_ptr<SourceScanData> ScanData;
};

// Copies the five fields that a project entry shares with the options window's copy.
template <typename From, typename To>
void CopyProjectFileFields(const From& from, To& to) {
  to.FileName = from.FileName;
  to.Load = from.Load;
  to.Scan = from.Scan;
  to.Panel = from.Panel;
  to.Warn = from.Warn;
}

// The project-level settings kept in the project file.
struct ProjectSettings {
  int32_t IsProjectOpen = 0;
  std::string ProjectFileName;           // full path of the project file
  std::string ProjectName;
  std::string ProjectComments;           // lines separated by LF
  int32_t ProjectCloseFiles = 1;
  int32_t ProjectOpenMode = 0;           // 0 last open, 1 all, 2 marked Load, 3 main file, 4 none
  int32_t ProjectAutoCloseBuildWindow = 0;
  int32_t ProjectShowLog = 1;
  std::string ProjectExplorerPath;
  int32_t ProjectExplorerPattern = 0;
  int64_t ProjectLastOpenDate = 0;       // seconds since 1970 in local time; -1 unreadable
  std::string ProjectLastOpenUser, ProjectLastOpenHost;
  std::string ProjectCreator;            // version text of the IDE that last wrote the file
};

// The open project: its settings, files and targets. Both are lists, so that
// DefaultTarget and the sources' ProjectFileLink pointers survive additions.
struct ProjectModel {
  ProjectSettings Settings;
  std::list<ProjectFileEntry> ProjectFiles;
  std::list<CompileTarget> ProjectTargets;
  CompileTarget* DefaultTarget = nullptr;
  int32_t ProjectBusy = 0;               // set while a load runs
};

// What the storage code needs of the rest of the IDE. The sources, editor and shell fill
// it in; tests use plain records.
class SourcesHost {
 public:
  virtual ~SourcesHost() = default;
  // The preferences; Global.SaveSettingsMode: 0 trailer, 1 ".cfg" file, 2 "project.cfg", 3 nowhere.
  virtual const Settings& Preferences() = 0;
  virtual std::string CompilerVersionText() = 0;   // of the default compiler
  virtual int64_t GetUniqueID() = 0;
  virtual bool IsCommandLineBuild() { return false; }
  // Whether a file is a source of the dialect: the built-in extensions and those of
  // the preference CodeFileExtensions.
  virtual bool IsCodeFileName(const std::string& fileName);
  // The catalog text of a key; the built-in English text by default.
  virtual std::string Language(const std::string& group, const std::string& key);

  // The editor's state of a source; only the active source has folds, markers and a view.
  virtual bool IsActiveSource(const SourceFile&) { return false; }
  virtual EditorFacts ReadEditorFacts(const SourceFile& source);

  virtual void ShowMessage(const std::string& title, const std::string& text) = 0;
  virtual bool AskYesNo(const std::string& title, const std::string& text) = 0;
  virtual void PrintLine(const std::string& text) = 0;  // the console of a command-line build

  // Opening a project: closing the old one, opening its files, and the GUI afterwards.
  virtual bool CloseProject() { return true; }
  virtual void AddRecentProject(const std::string&) {}
  virtual bool OpenSourceFile(const std::string&) { return false; }
  virtual std::string ChooseFileToOpen(const std::string& title, const std::string& start,
                                       const std::string& pattern);
  virtual void StoreProjectPanelStates(ProjectModel&) {}
  virtual void ProjectOpened(ProjectModel&) {}  // project tab, links, menus, panel, title

  // Facts written into a saved project file.
  virtual std::string CurrentDateText();  // "yyyy-mm-dd hh:ii" in local time
  virtual std::string LoginName();
  virtual std::string HostName();
};

// ---- Open sources (the list model; the GUI operations are in opensources.h)

// Every tab's record in tab order, the project tab first while a project is open. The
// list owns the records; only closing a source frees one. Code that keeps a source
// across a message box or an event flush keeps its ID and finds it again.
extern std::vector<std::unique_ptr<SourceFile>> SourceList;
extern SourceFile* ActiveSource;   // the shown tab's record; null before the first source
extern SourceFile* ProjectSource;  // the project tab's record while a project is open

int SourceIndex(const SourceFile* source);  // -1 when not in the list
SourceFile* FindSourceByID(int64_t id);     // null for 0 or a closed source
// The open source of a file (the same file after normalising), skipping the project tab.
SourceFile* FindSourceByFileName(const std::string& fileName);
// The tab that is active after the tab at `closed` went: the same record when another
// tab closed, else its left neighbour, or the new first tab when the first one closed.
// Indexes are those before the removal; the result is an index after it.
int IndexAfterClose(int closed, int active);
// The next (or previous) tab, wrapping around at both ends.
int SwitchedTabIndex(int current, int count, bool previous);

// ---- The file on disk

struct DiskState {
  bool Exists = false;
  int64_t Size = 0;
  int64_t Date = 0;  // modification time, nanoseconds
  std::string MD5;   // filled only when asked for
};
DiskState ReadDiskState(const std::string& fileName, bool withFingerprint);
void StoreDiskState(SourceFile& source, const DiskState& state);  // FileOnDisk, DiskSize, ...
// Stores the state of the file as the IDE just read or wrote it: the size and fingerprint
// of those bytes, not of the file a moment later, which another program may have
// written meanwhile; that write still counts as a change.
void StoreDiskStateOfBytes(SourceFile& source, const std::string& fileName, const std::string& bytes);
// Compares the file with the source's disk fields: a new size, or a new date with other
// bytes (a touched file is no change). `now` is filled as far as the test read it.
bool HasFileChangedOnDisk(const SourceFile& source, DiskState& now);

// ---- Recent files: entries 1..100 source files, 101..200 projects, newest first

// Puts a file at the top of its group; false when it was the newest entry already, or
// when its name holds a control character, which the preferences file cannot keep.
bool AddRecentFile(std::array<std::string, 201>& recent, int historySize, const std::string& fileName,
                   bool isProject);
// "<n>)  <path>" with n right-aligned to the digits of historySize; a project shows its
// file part and "  (<name>)"; "" for an empty entry.
std::string RecentFileMenuText(const std::array<std::string, 201>& recent, int historySize, int index);

// ---- Per-source settings storage

// Reads the settings of a source whose text (with LF breaks, in its encoding) was just
// loaded; returns the length of the text without a block found at its end.
size_t ReadSourceSettings(SourceFile& source, std::string_view text, bool trailerOnly,
                          SourcesHost& host, SettingsValues& values);
// Reads the settings of a source file that is not open (a main file): the whole file,
// in its own encoding (UTF-8 with a byte-order mark, else 8-bit), by the settings mode.
// Sets FileName and IsUtf8; false when the file cannot be read.
bool ReadSourceSettingsFromFile(SourceFile& source, const std::string& fileName, SourcesHost& host,
                                SettingsValues& values);
// Sets the compile counter kept with a main file that is not open and writes its settings
// back where the mode keeps them, every other line as it was; false (nothing written)
// when the file has no settings there or cannot be read or replaced.
bool StoreMainFileCompileCount(const std::string& mainFile, int32_t count, SourcesHost& host);
bool ReadSettingsCfgFile(SourceFile& source, SettingsValues& values);
bool ReadProjectCfgSettings(SourceFile& source, SettingsValues& values);
size_t ReadLegacySettings(SourceFile& source, std::string_view text, SettingsValues& values,
                          const CompilerDefaultsSettings& defaults);

// The folding state text: one bit per fold point (true = expanded), six to a character.
std::string EncodeFoldingState(const std::vector<bool>& foldPointsExpanded, bool isCode);
std::vector<bool> DecodeFoldingState(std::string_view text, size_t foldPoints);

// Writes the settings of a source where its mode keeps them (the ".cfg" file or
// "project.cfg"); in trailer form returns the block to append in `trailer` instead.
// False when a file could not be written (reported with reportErrors).
bool WriteSourceSettings(SourceFile& source, bool forCompiler, bool reportErrors, SourcesHost& host,
                         std::string& trailer);

// Saves a source's text (bytes in its encoding and line ends) with its settings in one
// safe replacement of the file; false, with the old file intact, when that fails.
bool SaveSourceWithSettings(SourceFile& source, const std::string& fileName, std::string_view code,
                            bool forCompiler, SourcesHost& host, std::string& error);

// Saves a source to fileName: its editor text (LF breaks, in its encoding) with its mark
// and line ending, and its settings where its mode keeps them, in one safe replacement.
// FileName and IsCode take the new name's values only when the file was written; on
// failure the old file stays and `error` says why.
bool WriteSourceFile(SourceFile& source, const std::string& fileName, std::string_view text,
                     SourcesHost& host, std::string& error);
// The copy the compiler and the tools read: LF breaks and the settings block whatever
// the mode; the record's file fields stay as they are.
bool WriteSourceCopy(SourceFile& source, const std::string& fileName, std::string_view text,
                     SourcesHost& host);

// ---- Projects

extern const char* const ProjectNamespace;
constexpr const char* ProjectFormatVersion = "1.0";

int64_t ParseNumberOrDefault(std::string_view text, int64_t fallback);
int64_t ParseInteger(std::string_view text);         // sign, then "$" hex, "%" binary or decimal
int32_t VersionInHundredths(std::string_view text);  // "1.1" is 110; "" is 0
std::string NormalizeSingleLineText(std::string_view text);
std::string NormalizeMultilineText(std::string_view text);

bool IsProjectFile(const std::string& fileName);
std::string ReadProjectName(const std::string& fileName);
void EnsureDefaultTarget(ProjectModel& project, SourcesHost& host);

// Returns 1 to go on loading a file whose root holds these attributes, 0 to stop.
bool CheckProjectVersion(const std::string& fileName, const std::string& version,
                         const std::string& creator, const std::string& minVersion, SourcesHost& host);

// Opens a project into `project` (closing the old one through the host first).
bool LoadProject(ProjectModel& project, const std::string& fileName, SourcesHost& host);
// Writes the open project to its file; false (reported with reportErrors) when it fails.
bool SaveProject(ProjectModel& project, bool reportErrors, SourcesHost& host);
// The text of the project file that SaveProject writes.
std::string FormatProjectFile(ProjectModel& project, SourcesHost& host);
