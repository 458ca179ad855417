// What the GUI files of the open sources share: the storage host over the running
// IDE, the link to the editors, the tab row, and small message helpers.
#pragma once

#include "opensources.h"
#include "sourcetabs.h"

#include <cstdint>
#include <string>
#include <string_view>

// The storage code's host: the real preferences, catalog and message boxes.
SourcesHost& IdeSourcesHost();

std::string FileStuffText(const std::string& key);
void ShowSourceStatus(const std::string& text, int64_t durationMs);  // -1 until replaced
void ShowSourceMessage(const std::string& text);                      // OK box, "Mallowscript"
int AskSourceQuestion(const std::string& text, int flags);           // 6 Yes, 7 No, 2 Cancel
void RecordSourceHistory(SourceFile& source, int eventKind);         // 0 create .. 5 reload
// Runs the external tools of a source trigger (8 loaded, 9 saved, 13 closed, 14 created)
// or of a file being opened (15 to 17); true when a tool took the file.
bool RunSourceTools(int trigger, SourceFile* source, const std::string& file = "");
void StartSourcesHistory();
void RecordSourcesSnapshots();   // timer 2
void RecordSourcesClosed();      // at shutdown
void RefreshRecentFilesMenu();
void OpenInFileViewer(const std::string& fileName);

// Shows the tab's "*" and the menus for a source's modified state, when it changed.
void ShowModifiedState(SourceFile& source);

// The editor of a source, through the one file that talks to the editor subsystem.
namespace source_editor {
void Connect();                              // the editor's modified-state reports
int Create(SourceFile& source);              // hidden; sets source.Editor
void Free(SourceFile& source);               // before the record goes
std::string Text(const SourceFile& source);  // its encoding, LF breaks
// Replaces the whole text as a load does: no undo step, the save point set.
void Load(SourceFile& source, std::string_view text);
void ApplyCodePage(SourceFile& source);      // follows IsUtf8
bool IsModified(const SourceFile& source);
void SetSavePoint(SourceFile& source);
EditorFacts Facts(const SourceFile& source);
// After a load: folding, markers, caret line and first line, as the settings said.
void RestoreView(SourceFile& source, const SettingsValues& values, bool isReload);
void MoveCaretToEnd(SourceFile& source);
void Show(SourceFile* source);               // null: no editor (the project tab)
void Focus(SourceFile& source);
void SourceTypeChanged(SourceFile& source);  // highlighting after IsCode changed
}  // namespace source_editor
