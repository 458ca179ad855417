// Connecting the parts of the IDE a GUI test host or bench runs.
#pragma once
#include <initializer_list>

#include "debugger/debugger.h"
#include "editor/editor.h"
#include "mainwindow.h"
#include "sources/opensources.h"
#include "sources/sourcetabs.h"
#include "tools/tools.h"

// Connects the main window, the debugger, the editor, the tool panel and the
// source files with their tabs, then the further parts given, one after the
// other. A later part wraps the hooks of those before it, so the further parts
// come in the order the IDE's own start-up connects them.
inline void ConnectIdeParts(std::initializer_list<void (*)()> furtherParts = {}) {
  ConnectGui();
  ConnectDebugger();
  ConnectEditor();
  ConnectTools();
  ConnectSources();
  ConnectSourceTabs();
  for (auto connect : furtherParts) connect();
}
