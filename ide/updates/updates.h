// The update check: the versions feed downloaded on a thread of its own, timer 4 of
// the main window polling for its end, and the Updates window with what is new.
// Joined to the program by ConnectUpdates.
#pragma once
#include <string>

void AutoCheckForUpdates();   // at start-up, by the schedule of UpdateCheckInterval
void CheckForUpdatesNow();    // the menu command: the cache goes, every result is told
void StartUpdateCheck();      // joins a check that is still running
void FinishUpdateCheck();     // timer 4
void OpenDownloadPage();
bool IsUpdateCheckRunning();
void ConnectUpdates();

// Tests only: the address the feed is downloaded from in place of the fixed one (a
// loopback server). No setting or option reaches it.
extern std::string UpdateFeedAddressForTests;
