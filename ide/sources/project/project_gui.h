// What the project's GUI files share.
#pragma once

#include "sources/project/project.h"
#include "sources/sources_private.h"

// The storage code's host while the IDE runs: the sources' host plus the project's GUI.
SourcesHost& ProjectSourcesHost();
// After the project opened, closed or changed its files or targets: tab, panel, menus, title.
void ProjectStateChanged();
bool IsNewProjectWindowOpen();
// The "Yes" text for a flag in the project's lists, "" when off.
std::string ProjectInfoYesText(int32_t value);
// The gadget events of the project tab, which lives in the main window.
void ProjectInfoEvent(const WindowEvent& event);
