// The row of source tabs above the editors: one tab per element of SourceList, in
// the same order (the tab index is the list index). The tab bar implements these;
// a plain placeholder row stands in until it exists. Indexes are 0-based.
#pragma once

#include <string>

void CreateSourceTabs();  // in the open gadget list (the source container), as GADGET_FilesPanel
void AddSourceTab(const std::string& text);   // appended at the end
void RemoveSourceTab(int index);
void SelectSourceTab(int index);
void SetSourceTabText(int index, const std::string& text);
// Colours 0xBBGGRR (red in the low byte); -1 restores the bar's own colour.
void SetSourceTabColors(int index, int textColor, int backColor);
int SourceTabsHeight();
// A gadget event of GADGET_FilesPanel reaches the tab row here.
void SourceTabsEvent(int eventType);

// What the tab row reports back to the sources (implemented in opensources.cpp).
void SourceTabChosen(int index);          // the user selected a tab
void SourceTabCloseChosen(int index);     // the close button of a tab
void NewSourceTabChosen();                // the new-tab button
