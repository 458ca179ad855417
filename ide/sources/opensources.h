// The open sources in the running IDE: one tab and one editor per record of
// SourceList (sources.h). Creating, activating and closing sources, loading and
// saving them with their questions, the File menu's commands, the file-change
// monitor and the recent files. GUI thread only; the shell starts it with
// ConnectSources.
#pragma once

#include "sources.h"

#include <cstdint>
#include <functional>
#include <string>

// What the open project hears of the sources; filled by the projects, empty without them.
struct SourceProjectLinks {
  std::function<void(SourceFile&)> Named;    // a source was made with a file name, or saved under a new one
  std::function<void(SourceFile&)> Closing;  // before its record goes
  std::function<void()> ActiveChanged;       // after another source became the active one
  std::function<void()> ProjectTabClosing;   // the user closed the project tab
};
extern SourceProjectLinks ProjectLinks;

// Fills the shell's services, dispatcher entries and menu lists with the sources'.
void ConnectSources();

// What the open sources ask of windows they cannot link to (the diff and history
// windows link to the sources). Their owners fill these in; empty ones do nothing.
struct OpenSourcesHooks {
  std::function<void(SourceFile&)> ViewDifferences;        // its text against its changed file
  std::function<void(SourceFile&)> SameAsFile;             // reloaded or saved: its text and its file agree
  std::function<void(int64_t SessionID)> OpenHistoryWindow;  // the crash check's Yes
  std::function<void(bool IsShown)> ShowHistoryWaitWindow;   // the history writer is slow
};
extern OpenSourcesHooks SourcesEvents;

// ---- The list and the active source
void NewSource(const std::string& fileName, bool isNew);
// A source for a file being opened, with its editor and its tab selected: it is
// ActiveSource, but the window follows it only at the next ChangeActiveSource.
SourceFile& NewSourceOfFile(const std::string& fileName);
// A form tab: its editor holds the form's code view, `form` is the designer's model.
void NewFormSource(const std::string& fileName, void* form);
// Makes `target` the active source (null: the active one again): its tab, editor,
// title and menus.
void ChangeActiveSource(SourceFile* target);
void CloseSource(SourceFile* source);    // null: the active one; never the project tab
void SwitchSourceTab(bool previous);
bool IsSourceModified(const SourceFile* source);  // null: the active one
void SetSourceModified(bool isModified);
// 1 marks the active source modified, 0 makes its text the saved one, -1 only shows
// its state: the tab's "*" and the menus follow. The editor calls -1 when its save
// point is reached or left.
void UpdateSourceModifiedState(int state);
std::string SourceTabTitle(const SourceFile* source);
// What the main window's title shows of the active source after the version: its
// file, as a full path when the preferences ask for it; nothing for the project tab.
std::string MainWindowTitleSuffix();
void UpdateSourceTab(SourceFile* source);
void UpdateSourceMenuStates();
void UpdateDebuggerMenuStates();
// After the code file extensions changed: a named source whose file name now says
// otherwise becomes (or stops being) a code source, with its editor refreshed.
void UpdateSourceTypes();

// ---- Loading
// 1 when the file is open in a text tab afterwards, 0 when it could not be loaded.
int OpenSourceFile(const std::string& fileName, bool activate);
int ReloadSourceFromDisk(const std::string& fileName);
void ReloadActiveSource();
// An external tool's result as the text of a source (made active): marked modified and
// recorded in the history. The file's state is taken only when the tool wrote the
// source's own file, so the file monitor does not report the tool's change.
int LoadToolResult(SourceFile& source, const std::string& fileName);
void ChangeSourceEncoding(SourceFile* source, int isUtf8);
void OpenFilesWithRequester();
// Opens the file named on the include line at the caret (the editor calls it when an
// include keyword is double-clicked).
void OpenIncludeFileAtCursor();

// ---- Saving; results as the File menu uses them (1 saved, 0 failed, -1 cancelled)
int SaveSourceFile(const std::string& fileName);
int SaveSourceCopy(const std::string& fileName);
int SaveActiveSource();
int SaveSourceAs();
void SaveAllSources();
int AskSaveSource(SourceFile* source);   // 1 go on, -1 cancelled
int AskSaveAllSources();                 // 1 every source handled, 0 cancelled
void KeepAllSourcesUnsaved();            // as AskSaveAllSources answered No for every source
void AutoSaveSources();

// ---- File menu commands that are more than one call
// Asks to save the source (null: the active one), then closes it; the active tab stays active.
void CloseSourceAsked(SourceFile* source);
void SetActiveSourceNewLine(int newLineType);

// ---- Main files of the compile commands
// The settings of a main file (the whole block, in the file's own encoding) into its record.
bool ReadMainFileSettings(SourceFile& target, const std::string& fileName);
// The copy of a main file the compiler reads, with the settings when the file has none.
bool WriteMainFileCopy(SourceFile& target, const std::string& copy);
// The counter of a main file that is not open, stored where its settings are kept.
bool CountMainFileCompilation(const std::string& mainFile, int32_t count);
// A source other than the active one marked modified, its tab showing it.
void MarkSourceModified(SourceFile& source);
void RecordSourceSaved(SourceFile& source);  // a save of the user in the session history

// ---- File-change monitor
void UpdateFileMonitorTimer();
void CheckSourcesChangedOnDisk();
void FileMonitorWindowEvents(int eventType, int gadget);  // 1 menu, 2 close request, 3 gadget

// ---- Recent files
void AddRecentSourceFile(const std::string& fileName, bool isProject);
void OpenRecentFileEntry(int entry);   // 1..100 files, 101..200 projects
