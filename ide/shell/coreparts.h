// The IDE's core parts, connected in the order the program's start-up and the
// GUI test hosts share.
#pragma once
#include "debugger/debugger.h"
#include "editor/editor.h"
#include "mainwindow.h"
#include "sources/opensources.h"
#include "sources/sourcetabs.h"
#include "tools/tools.h"

// The main window, the debugger, the editor, the tool panel and the source files
// with their tabs. A later part wraps the hooks of those before it.
inline void ConnectCoreParts() {
  ConnectGui();
  ConnectDebugger();
  ConnectEditor();
  ConnectTools();
  ConnectSources();
  ConnectSourceTabs();
}
