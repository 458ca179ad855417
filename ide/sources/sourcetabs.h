// The row of source tabs above the editors: one tab per element of SourceList, in
// the same order (the tab index is the list index), on the main window's tab bar
// (sourcetabs.cpp). Indexes are 0-based.
#pragma once

#include <string>

#include "shell/dispatcher.h"

// Starts the tab bar widget with the program and stops its thread at shutdown.
void ConnectSourceTabs();
void CreateSourceTabs();  // in the open gadget list (the source container), as GADGET_FilesPanel
// After a preferences change: the FilesPanel settings again (new-tab button, rows, close buttons).
void ApplySourceTabsPreferences();
void AddSourceTab(const std::string& text);   // appended at the end
void InsertSourceTab(int index, const std::string& text);
void RemoveSourceTab(int index);
void SelectSourceTab(int index);
void SetSourceTabText(int index, const std::string& text);
// Colours 0xBBGGRR (red in the low byte); -1 restores the bar's own colour.
void SetSourceTabColors(int index, int textColor, int backColor);
void SetSourceTabImage(int index, int image);  // an image number, 0 for none
int SourceTabsHeight();
// A gadget event of GADGET_FilesPanel reaches the tab row here: the bar's own events
// (TabBarEvent, with the tab index in Value) and the right click.
void SourceTabsEvent(const WindowEvent& event);

// What the tab row reports back to the sources (implemented in opensources.cpp).
void SourceTabChosen(int index);          // the user selected a tab
void SourceTabCloseChosen(int index);     // the close button of a tab
void NewSourceTabChosen();                // the new-tab button
