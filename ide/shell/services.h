// What start-up, the main loop and shutdown call in the other IDE subsystems.
// Each subsystem fills in its own entries when it joins the program; an entry
// left empty is skipped (and a query answers as an IDE with nothing open would).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "dispatcher.h"

struct SourceFile;

struct ShellServices {
  // Start-up, in the order main calls them.
  std::function<void()> CreateSubsystemTables;     // global lists, mutexes and threads of each subsystem
  std::function<void()> InitKeywordTables;         // source scanner
  std::function<void()> LoadThemeIcons;            // icon theme
  std::function<void()> LoadToolsConfiguration;    // external tools
  std::function<void()> ScanHelpDirectory;
  std::function<void()> ShowSplashScreen;          // not in build mode, not with NoSplashScreen
  std::function<bool()> CreateMainWindow;          // false: "Can't create GUI!"
  std::function<void()> CreateTabBar;              // the source tab bar in the source container
  std::function<void(int TabBarHeight)> LayoutActiveSource;  // places the active source's page
  std::function<void()> ApplyTabBarPreferences;    // after a preferences change: the FilesPanel settings again
  std::function<std::string()> WindowTitleSuffix;  // " - project - file" of the main window title
  std::function<void()> CreateAutoCompleteWindow;
  std::function<void()> ShowMainWindow;            // maximised when it was
  std::function<void()> UpdateFileMonitorTimer;
  std::function<void()> RestorePanelLayout;        // splitters and auto-hide of the panel
  std::function<void()> StartSessionHistory;
  std::function<bool(const std::string& File)> IsProjectFile;
  std::function<bool(const std::string& File)> LoadProject;
  std::function<bool()> IsProjectOpen;
  std::function<std::string()> ProjectFileName;
  std::function<void(const std::string& File)> OpenSourceFile;  // opens and activates
  // The form designer's part in the sources: opening a form file (1 read), writing a
  // form tab's file (false with the reason), a form tab shown or closed.
  std::function<int(const std::string& File)> LoadFormFile;
  std::function<bool(void* Form, const std::string& File, std::string& Error)> WriteFormFile;
  std::function<void()> ActiveSourceShown;
  std::function<void(void* Form)> FormSourceClosed;
  std::function<void()> FormApplySkinMetrics;      // after a preferences change: the group "Form" again
  std::function<int64_t()> ActiveSourceLineCount;  // 0 when no source is active
  std::function<void(int64_t Line)> GotoSourceLine;  // scrolls with offset -5
  std::function<bool()> HasOpenSource;             // a source other than the project tab
  std::function<void()> NewSource;                 // empty source, recorded as created
  // The external tools of a trigger: 1 start-up, 2 closing; with the source 8 loaded,
  // 9 saved, 13 closed, 14 created; with the file being opened 15 (by its extension),
  // 16 (a binary file) and 17 (a text file). True when a tool took that file.
  std::function<bool(int Trigger, SourceFile* Source, const std::string& File)> RunToolsForTrigger;
  std::function<bool(int Trigger)> HasToolsForTrigger;  // an active tool would run
  // Shows a file that is not edited as a source in the file viewer.
  std::function<void(const std::string& File)> OpenFileInFileViewer;
  std::function<void()> CheckCrashedSessions;
  std::function<void()> AutoCheckForUpdates;
  std::function<void(bool Ready)> CompilerReadyChanged;  // commands that need the compiler
  std::function<void(const std::string& Line)> AddLogLine;  // error log of the active source
  std::function<void()> ActiveSourceChanged;       // another tab became active: its error log is shown
  std::function<void(int64_t SourceID)> SourceClosing;  // before the source's record goes
  std::function<void()> BringMainWindowToFront;    // and lay it out again
  std::function<std::string()> WindowManagerName;  // "" when none is known
  std::function<void(bool On)> SetRunOnceTimer;    // the main window's timer that reads hand-overs
  std::function<void()> UpdateFindWindows;         // after a preferences change: texts and history size
  // Shutdown, in order.
  std::function<void()> CloseProjectAtShutdown;
  std::function<void()> RecordAllSourcesClosed;
  std::function<void()> CloseSourceWindows;        // the file-change question, its change seen
  std::function<void()> CloseToolWindows;          // each stores its geometry
  std::function<void()> StoreMainWindowGeometry;
  std::function<void()> CloseMainWindow;
  std::function<void()> StopSubsystemThreads;      // threads of the subsystems, stopped and joined
  std::function<void()> EndSessionHistory;         // waits for the writer to drain
  std::function<void()> EndAllDebuggers;
  std::function<void()> UnloadLibraryViewerPlugins;
  std::function<void()> CleanupRunFiles;           // web servers
  // The main loop's event source: waits for the next event (Wait) or polls.
  std::function<WindowEvent(bool Wait)> NextEvent;
  // Calls OnEnd, from the event loop, when the system asks the IDE to end.
  std::function<void(std::function<void()> OnEnd)> WatchEndSignals;
};
extern ShellServices Services;

// Runs an entry when it is filled in.
template <typename Function, typename... Arguments>
void CallService(const Function& Entry, Arguments&&... Values) {
  if (Entry) Entry(std::forward<Arguments>(Values)...);
}
