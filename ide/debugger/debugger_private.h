// What the debugger's files share.
#pragma once
#include "debugger.h"
#include "platform/system/json.h"
#include "preferences.h"
#include "sources/sources.h"

// Include file k (1 to IncludeCount) as stored; "" past the table.
std::string IncludeFile(const RunningDebugger& Debugger, int Index);
// Whether a file is the temporary copy the IDE compiles an unsaved or changed active
// source from (in any folder): its lines are the active source's.
bool IsCompileCopyName(const std::string& FileName);
// The debug output window of a record, opened when it is missing.
void EnsureDebugOutputWindow(RunningDebugger& Debugger);
// One call's object from the page: its command and what follows from it.
void HandleBridgeMessage(const pl::Json& Message);
// Shows the output's last line; once per batch of the page's calls.
void ScrollDebugOutputToEnd(RunningDebugger& Debugger);
// A Debug value of a program with a channel (commands 5, 6 and 7).
void TakeDebugValue(RunningDebugger& Debugger);
// The program of its own and the channel end with the session.
void EndDebuggedProgram(RunningDebugger& Debugger);

// The data windows' side of a session (datawindows.cpp).
void CloseDataWindows(RunningDebugger& Debugger);
bool HasShownDataWindow(const RunningDebugger& Debugger);
int DataWindowEvent(RunningDebugger& Debugger, int Slot, const WindowEvent& Event);

// The answer to an evaluation under the mouse (command 36), as a call tip while the mouse rests.
void ShowEvaluationTip(RunningDebugger& Debugger);
// The debug output window's input history (at most 30, newest first), kept by the compile target between sessions.
std::vector<std::string> DebugOutputHistory(const RunningDebugger& Debugger);
void SetDebugOutputHistory(RunningDebugger& Debugger, const std::vector<std::string>& History);
// Title, buttons and font of the debug output window again, after a preferences change.
void UpdateDebugOutputWindowTexts(RunningDebugger& Debugger);

// The variable window (variablewindow.cpp): commands 13 to 21 and 46.
void HandleVariableWindowCommand(RunningDebugger& Debugger);
void VariableWindowEvent(RunningDebugger& Debugger, const WindowEvent& Event);
void UpdateVariableWindowState(RunningDebugger& Debugger);
void UpdateVariableWindowTexts(RunningDebugger& Debugger);
void CloseVariableWindow(RunningDebugger& Debugger);
// The call stack window's title, tabs and buttons again, after a preferences change.
void UpdateHistoryWindowTexts(RunningDebugger& Debugger);
void HandleHistoryCommand(RunningDebugger& Debugger);
void HandleWatchListCommand(RunningDebugger& Debugger);

// The memory viewer (memoryviewer.cpp): commands 12 and 43, its events, its state.
void HandleMemoryViewerCommand(RunningDebugger& Debugger);
int MemoryViewerEvent(RunningDebugger& Debugger, const WindowEvent& Event);
void UpdateMemoryViewerState(RunningDebugger& Debugger);
void CloseMemoryViewer(RunningDebugger& Debugger);
void UpdateMemoryViewerTexts(RunningDebugger& Debugger);
// Where Save (Raw) starts: the program's folder, set when it reports its kind.
void SetMemorySavePath(const std::string& Path);

// The profiler (profiler.cpp): commands 34, 35 and 42, its events, its buttons.
void HandleProfilerCommand(RunningDebugger& Debugger);
int ProfilerWindowEvent(RunningDebugger& Debugger, const WindowEvent& Event);
void UpdateProfilerButtons(RunningDebugger& Debugger);
void CloseProfiler(RunningDebugger& Debugger);
void UpdateProfilerWindowTexts(RunningDebugger& Debugger);
// With ProfilerRunAtStart the program's profiler counts from the start and sends its line table.
void StartProfilerAtSessionStart(RunningDebugger& Debugger);

// The assembly window (asmwindow.cpp): commands 9, 10, 11 and 48.
void HandleAsmWindowCommand(RunningDebugger& Debugger);
int AsmWindowEvent(RunningDebugger& Debugger, const WindowEvent& Event);
void UpdateAsmWindowState(RunningDebugger& Debugger);
void CloseAsmWindow(RunningDebugger& Debugger);
void UpdateAsmWindowTexts(RunningDebugger& Debugger);

// The library viewer (librarywindow.cpp): commands 29 to 33 and 44.
void HandleLibraryViewerCommand(RunningDebugger& Debugger);
int LibraryViewerEvent(RunningDebugger& Debugger, const WindowEvent& Event);
void UpdateLibraryViewerState(RunningDebugger& Debugger);
void CloseLibraryViewer(RunningDebugger& Debugger);
void UpdateLibraryViewerLanguage(RunningDebugger& Debugger);

// The purifier window (purifierwindow.cpp): command 49.
void HandlePurifierCommand(RunningDebugger& Debugger);
int PurifierWindowEvent(RunningDebugger& Debugger, const WindowEvent& Event);
void UpdatePurifierState(RunningDebugger& Debugger);
void ClosePurifierWindow(RunningDebugger& Debugger);
void UpdatePurifierLanguage(RunningDebugger& Debugger);
// The intervals of a saved text (blanks and tabs ignored; with fewer than three
// "," they stay as they are), shown and, for a program with the purifier, sent.
void ApplyPurifierSettingsText(RunningDebugger& Debugger, const std::string& Text);
// For a program with the purifier, its intervals into its compile target, saved with the source.
void StoreDebuggerPurifierSettings(RunningDebugger& Debugger);

// The data breakpoints window (databreakpoints.cpp): commands 24 and 39.
void HandleDataBreakpointCommand(RunningDebugger& Debugger);
int DataBreakpointsWindowEvent(RunningDebugger& Debugger, const WindowEvent& Event);
void UpdateDataBreakpointsState(RunningDebugger& Debugger);
void CloseDataBreakpointsWindow(RunningDebugger& Debugger);

// Whether the windows' requests reach a program: the web view session only
// reports, so the buttons that would ask it are disabled there.
inline bool CanAskProgram(const RunningDebugger& Debugger) { return Debugger.Channel && Debugger.State != StateEnded; }
