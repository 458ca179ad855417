// What the files of find share between them.
#pragma once

#include <string>

#include "find.h"

struct SourceFile;

// A source other than the project tab with an editor is active.
bool IsEditableSourceActive();
// The selected text of the source as UTF-8 when it lies within one line; "" otherwise.
std::string SelectedTextWithinOneLine(const SourceFile& source);

void ConnectFindInFilesSearch();
void CloseFindInFilesWindows();
void UpdateFindInFilesOutputLanguage();
