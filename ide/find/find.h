// Find, replace and go to line in the active source, and find in files: the find
// window, the go-to-line window, the find-in-files search and result windows, and
// the find state that the Find Next and Find Previous commands keep using after the
// find window closed. GUI thread only; the shell starts it with ConnectFind.
#pragma once

#include <string>

#include "findengine.h"

// Fills the commands, window handlers and preference hooks of find.
void ConnectFind();

// ---- Find and replace in the active source
extern FindState FindSearch;   // the texts and positions of the last find
void OpenFindWindow(int Replace);
void FindWindowEvents(int Event, int Gadget);  // 1 menu (Gadget: the item), 2 close request, 3 gadget
// Runs the find engine on the active source with the stored texts and options.
int FindReplaceInActiveSource(int Mode, int Previous);
// Whether a match on the active source's line (from 0) after Column characters counts.
int IsAcceptedSearchMatch(int Line, int Column, int AutoComplete);
// Moves the editable combo box's text to the top of its list, cut to the history size.
void PushComboHistory(int Gadget);
void UpdateFindWindowPreferences();

// ---- Go to line
void OpenGotoWindow();
void GotoWindowEvents(int Event, int Gadget);

// ---- Find in files
void OpenFindInFilesWindow();
void FindInFilesWindowEvents(int Event, int Gadget, const std::string& Dropped);
void FindInFilesOutputEvents(int Event, int Gadget);
void SetFindInFilesBusy(int Busy);
void OpenFindInFilesOutput();
void UpdateFindInFilesPreferences();

// Closes the find windows that are open, storing their settings (at shutdown).
void CloseFindWindows();
