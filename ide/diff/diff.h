// The diff tool: the compare dialog, the diff window with its two line-aligned
// views and the directory list, and the comparison of an open source with its
// file. GUI thread; the shell connects it once with ConnectDiff.
#pragma once

#include <cstdint>
#include <string>

struct SourceFile;

// Fills the command table (Compare Files/Folders, View changes), the window
// handlers, the shutdown closer and the open sources' hooks.
void ConnectDiff();

void OpenDiffDialog();
// Compares the source's current text with a file; with `swapped` the file is shown
// on the left. Does nothing for the project tab or a source without an editor.
// With `raise` false an open window shows the new comparison where it stands.
void DiffSourceWithFile(SourceFile* source, const std::string& fileName, bool swapped, bool raise = true);
// A source is closing: a window comparing it closes too.
void CloseDiffOfSource(int64_t sourceId);
// A source was reloaded or saved: a window comparing it with its file compares again.
void RefreshDiffOfSource(int64_t sourceId);
// After a change of language, theme or preferences, while the windows are open.
void UpdateDiffWindowLanguage();
void UpdateDiffDialogPreferences();
