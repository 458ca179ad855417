// Sources and projects, the storage side: where a source keeps its settings (its
// trailer, its ".cfg" file or the folder's "project.cfg"), and the project model with
// its ".mwp" file. Headless; the editor, the sources list and the GUI are reached
// through SourcesHost only.
#pragma once

#include "build/build.h"

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <vector>

struct ProjectFileEntry;

// One open source. It begins with its compile target, so every operation on a
// CompileTarget takes a SourceFile too. Owned by the sources list.
struct SourceFile : CompileTarget, SourceSettingsFields {
  int32_t IsCode = 1;          // 1 for a source of the dialect
  int32_t NewLineType = 1;     // line ending of the file: 0 CR LF, 1 LF, 2 CR
  int32_t IsUtf8 = 1;          // text encoding: 1 UTF-8, 0 one byte per character
  int32_t CurrentLine = 1;     // caret line from 1, kept up to date by the editor
  int32_t CursorColumn = 1;    // caret byte offset in its line + 1
  ProjectFileEntry* ProjectFileLink = nullptr;  // its project entry, when in the open project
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
