// The session history window: every stored version of every source, browsed by
// session (a tree of its files and their events) or by file (its events across
// sessions), with the chosen version's text in a read-only highlighted view.
// GUI thread; the shell connects it once with ConnectHistoryWindow.
#pragma once

#include <cstdint>

// Fills the command table (Session History), the window handler, the crash
// check's hook and the writer's wait window.
void ConnectHistoryWindow();
// -1 opens it on the current session; nothing happens while history is off.
void OpenHistoryWindow(int64_t sessionId);
// The open window follows changed preferences: its texts, layout and the view's styles.
void UpdateHistoryViewerStyles();
