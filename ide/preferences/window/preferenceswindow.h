// The preferences window: its pages, the change test that enables Apply, Ok,
// Apply and Cancel, import and export, and ApplyPreferences, which puts an
// edited working copy into force in the running IDE.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dispatcher.h"
#include "preferences/colortable.h"
#include "platform/gui/requesters.h"

void OpenPreferencesWindow();  // or brings the open one to the front
int64_t PreferencesWindowEvents(const WindowEvent& Event);
bool IsPreferencesWindowOpen();
// Puts the window's working copy into force, refreshes the IDE and saves the
// preferences file; does nothing (and writes nothing) when nothing changed.
void ApplyPreferences();
extern bool PreferencesApplying;

// What Apply refreshes in subsystems this library does not link; each owner
// fills its entry in when it joins the program (an empty entry is skipped).
struct PreferenceRefreshHooks {
  std::function<void()> RebuildToolsPanel;        // tools panel: used tools, side, auto-hide
  std::function<void()> RefreshToolWindows;       // open tool and debugger windows: texts and styles
  std::function<void()> RestartCompiler;          // the default compiler, after every apply
  std::function<void()> RescanClosedProjectFiles;  // the open project's files not open in a tab
};
extern PreferenceRefreshHooks PreferenceRefresh;

// The colour, font, file and folder requesters of the window's pages; a test
// answers them in place of the user. A cancelled file or folder requester gives "".
struct PreferenceRequesterSet {
  std::function<int(int Color)> Color = [](int color) {  // stored colours, red in the low byte
    int chosen = pl::ColorRequester(int(ColorToDisplay(color)));
    return chosen < 0 ? -1 : int(ColorToDisplay(chosen));
  };
  std::function<std::optional<pl::FontChoice>(const pl::FontChoice&)> Font = pl::FontRequester;
  std::function<std::string(const std::string& Title, const std::string& Start)> File = [](const std::string& title, const std::string& start) {
    std::vector<std::string> chosen = pl::OpenFileRequester(title, start, "");
    return chosen.empty() ? std::string() : chosen.front();
  };
  std::function<std::string(const std::string& Title, const std::string& Start)> Folder = pl::PathRequester;
};
extern PreferenceRequesterSet PreferenceRequesters;

// Joins the window to the command table and the dispatcher.
void ConnectPreferencesWindow();
