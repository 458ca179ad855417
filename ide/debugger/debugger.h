// The debugger front end: the record of a debugged program, the bridge through
// which the page in the web view reports (start, debug texts, errors, warnings,
// debug-output commands), the debugger log, breakpoints and line marks, program
// control with the debugger windows' shortcuts, and the debug output window.
// What it needs of the sources, the editor and the main window it reaches
// through DebuggerHost, so that the logic runs against test sinks too.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "answers.h"
#include "channel.h"

struct CompileTarget;
struct SourceFile;
struct WindowEvent;
namespace pl {
class Process;
}

// ---- The session record

// Session states (State): -1 ended, -2 a step is pending, 0 running, positive a
// stop reason (3 CallDebugger, 5 before the end, 7 breakpoint, 8 user, 9 data
// breakpoint).
constexpr int StateEnded = -1, StateStepping = -2, StateRunning = 0;

// Window slots of a record: 1 debug output, 2 assembly, 3 memory, 4 variables,
// 5 call stack, 6 watch list, 7 library viewer, 8 profiler, 9 data breakpoints,
// 10 purifier; 0 is never set.
constexpr int DebugOutputSlot = 1, AsmSlot = 2, MemorySlot = 3, VariableSlot = 4, HistorySlot = 5, WatchListSlot = 6,
              LibrarySlot = 7, ProfilerSlot = 8, DataBreakpointSlot = 9, PurifierSlot = 10, WindowSlotCount = 11;

struct DebuggerVariableList;
struct DebuggerWindowGadgets;

// One debugging session. Owned by RunningDebuggers; freed only by EndDebugger
// and FreeEndedDebugger.
struct RunningDebugger {
  RunningDebugger();
  ~RunningDebugger();
  int64_t ID = 0;              // 0: the web view session
  std::unique_ptr<pl::Process> Program;     // a program debugged as a process of its own
  std::unique_ptr<DebuggerChannel> Channel;  // its messages; none for the web view session
  // Kind of executable (command 2).
  int32_t IsUnicode = 0, IsThread = 0, IsPurifier = 0;
  int32_t Is64Bit = 0;         // pointer size of the program (8 or 4 bytes)
  int32_t SendEndCommand = 0;
  // Header of the last message received.
  int32_t Command = 0, DataSize = 0, Value1 = 0, Value2 = 0, Timestamp = 0;
  std::string Data;            // its payload
  std::string MainFile;        // the start report's main source
  int32_t IncludeCount = 0;
  // sourcePath, the main file, then the include files: file k is entry k + 1.
  std::vector<std::string> IncludeTable;
  int32_t State = StateRunning, PreviousState = StateRunning;
  int32_t IsEnded = 0;
  std::vector<ProcedureEntry> ProcedureTable;  // command 24
  std::vector<std::string> Strings;           // command 50
  int32_t WatchListVisible = 0;
  std::unique_ptr<DebuggerWindowGadgets> Gadgets;  // of the data windows
  // The memory viewer's last block (command 12); kept until the next answer or the window closes.
  std::string MemoryBlock;
  int32_t HasMemoryBlock = 0;
  uint64_t MemoryAddress = 0;
  int32_t DebugOutputVisible = 0;   // the debug output window is shown
  int32_t DebugOutputPopup = 0;     // opened and not shown yet: the next output shows it
  int32_t IsTakingBatch = 0;         // the bridge hands over several calls: the output scrolls after them
  int32_t HasPendingDebugText = 0;
  std::string PendingDebugText;     // output not yet in the window, lines joined by LF
  int64_t TargetId = 0;             // compile target that was run
  std::array<int, WindowSlotCount> Windows{};  // window numbers, 0 none
  // Gadgets of the debug output window.
  int DebugOutputGadget = 0, DebugInputField = 0, DebugInputLabel = 0, DebugDisplayButton = 0;
  int DebugCopyButton = 0, DebugSaveButton = 0, DebugClearButton = 0, DebugOutputStatusBar = -1;
};

extern std::list<RunningDebugger> RunningDebuggers;  // in creation order
extern RunningDebugger* WebViewDebugger;             // the web view session, or null

// The record for the program about to be shown in the web view: the existing
// one, or a new zero-filled one. Called by the run command.
RunningDebugger& CreateWebViewDebugger();
bool IsRunningDebugger(const RunningDebugger* Debugger);
RunningDebugger* FindDebuggerById(int64_t ID);
RunningDebugger* FindDebuggerByFile(const SourceFile* Source);
RunningDebugger* FindDebuggerForSource(const SourceFile* Source);
void EndDebugger(RunningDebugger* Debugger);
void EndAllDebuggers();
void FreeEndedDebugger(RunningDebugger* Debugger);
// The Kill of the debugger windows; with null the debugger of the active source.
void KillDebuggedProgram(RunningDebugger* Debugger);
void ReleaseDebuggerSources(RunningDebugger& Debugger);
// Before a session ends: its watch list and purifier intervals go into its
// compile target, from which the next session of the target takes them.
void StoreDebuggerWatchList(RunningDebugger& Debugger);
// Settings files a debugger hands back to a compile target, applied one per
// poll once ready.
struct PendingDebuggerSetting {
  int64_t TargetId = 0;
  std::string FileName;
  bool IsReady = false;
};
extern std::list<PendingDebuggerSetting> PendingDebuggerSettings;
void ApplyPendingDebuggerSettings();

// Messages to the program, over its channel. The web view session has none,
// and an ended program takes nothing: there they are dropped.
void SendDebuggerCommand(RunningDebugger& Debugger, int Command, int Value1 = 0, int Value2 = 0);
void SendDebuggerCommandData(RunningDebugger& Debugger, int Command, int Value1, int Value2, const std::string& Payload);

// ---- Sessions with a channel

// Handles the messages waiting on every session's channel (at most about 100
// per call); the number handled.
int DispatchDebuggerCommands();
// Timer 3 of the main window, while a session with a channel runs.
void PollDebuggers();
void MarkDebuggerEnded(RunningDebugger& Debugger);
// After every state change: the windows follow it (buttons, requests on a stop).
void UpdateDebuggerWindowsState(RunningDebugger& Debugger);
// Starts a program to debug with its connect string in MALLOW_DEBUGGER and a
// record with every data window made (the watch list's hidden), polled on
// timer 3. Only the tests reach it: no menu, option or preference does.
RunningDebugger* StartChannelDebugger(const std::string& Program, const std::vector<std::string>& Arguments,
                                      bool UseFifo);

// ---- Line ids: bits 0-19 the 0-based line, bits 20-31 the file index.
constexpr int LineIdLineBits = 20;
constexpr int LineIdFile(int32_t LineId) { return (LineId >> LineIdLineBits) & 4095; }
constexpr int LineIdLine(int32_t LineId) { return LineId & 0xFFFFF; }
std::string DebuggerLineFileName(const RunningDebugger& Debugger, int32_t LineId);
std::string DebuggerLineFileTitle(const RunningDebugger& Debugger, int32_t LineId);
int ActivateDebuggerLineSource(RunningDebugger& Debugger, int32_t LineId);
int DebuggerFileIndexOfSource(const RunningDebugger& Debugger, const SourceFile* Source);
// "/../" takes the folder before it away, "/./" goes; "" when it climbs above the root.
std::string CleanIncludePath(std::string Name);

// ---- The web view bridge

// The page calls window.mallowDebug with one object; JsonArguments is the JSON
// array of the call's arguments. Always answers "".
std::string WebViewDebuggerCallback(const std::string& JsonArguments);
// The origin ("http://host:port") whose pages may report; "" accepts none.
void SetDebuggedProgramOrigin(const std::string& Url);
std::string UrlOrigin(const std::string& Url);
// Calls from the page at PageUrl, a JSON array of their objects in order:
// handled only when the page is the served program's.
void WebViewDebuggerMessages(const std::string& PageUrl, const std::string& JsonCalls);

// ---- The log

void DebuggerLogCommand(RunningDebugger& Debugger);
void AddDebuggerLogLine(RunningDebugger& Debugger, const std::string& Text, int32_t Timestamp);
// "hh:ii:ss" of a time stamp that counts local time as seconds since 1970.
std::string FormatDebuggerTime(int32_t Timestamp);

// ---- Breakpoints and line marks (lines 0-based unless named Line1)

enum EditorMarker {
  MarkerBreakpoint = 15, MarkerBreakpointBack = 21, MarkerCurrentLine = 16, MarkerCurrentLineBack = 23,
  MarkerWarning = 17, MarkerWarningBack = 19, MarkerError = 18, MarkerErrorBack = 20, MarkerUser = 22,
};
void ToggleBreakpoint(int Line);
void ClearBreakpoints();
void MarkErrorLine(int Line1);
void MarkWarningLine(int Line1);
void MarkDebuggerCurrentLine(int Line1);
void ClearDebuggerLineMarkers(SourceFile& Source);
void ClearDebuggerCurrentLine(SourceFile& Source);
void ClearUserMarkers();
// The breakpoints of every source of the session, each a "set" message. The run
// command calls it when a session starts.
void StartDebuggerSession(RunningDebugger& Debugger);

// ---- Program control and the debugger windows

void DebuggerStop(RunningDebugger* Debugger);
void DebuggerContinue(RunningDebugger* Debugger);
void DebuggerStep(RunningDebugger* Debugger);
void DebuggerStepX(RunningDebugger* Debugger);
void DebuggerStepOver(RunningDebugger* Debugger);
void DebuggerStepOut(RunningDebugger* Debugger);
extern int StepCount;  // default of the step count question, never below 1
// Menu events 265-279 of a debugger window; 1 when the window is a debugger's.
int DebuggerWindowMenuEvent(int Window, int MenuItem);
void AddDebuggerShortcuts(int Window);
// After the shortcuts changed: the removal runs while ShortcutTable still holds
// the old keys, the adding once it holds the new ones.
void RemoveDebuggerShortcutsFromAllWindows();
void ApplyDebuggerShortcutsToAllWindows();
std::string DebuggerTitleFileName(const std::string& FileName);
// The mouse rests over the active source's text (byte Position): the program
// is asked for the value of the expression there.
void DebuggerEvaluateAtMouse(intptr_t Position);
// The main menu's debugger commands (62-84 and 35); false for other items.
bool HandleDebuggerMenuCommand(int MenuItem);

// ---- The data windows: variables, call stack and statistics, watch list

void OpenVariableWindow(RunningDebugger& Debugger);
void OpenDebuggerHistoryWindow(RunningDebugger& Debugger);
// Made hidden when a session with a program of its own starts; the web view
// session never has one, so there the watch list command shows nothing.
void CreateWatchListWindow(RunningDebugger& Debugger);
void OpenWatchListWindow(RunningDebugger& Debugger);
void OpenMemoryViewer(RunningDebugger& Debugger);
void OpenProfilerWindow(RunningDebugger& Debugger);
void OpenAsmWindow(RunningDebugger& Debugger);
void OpenLibraryViewer(RunningDebugger& Debugger);
void OpenPurifierWindow(RunningDebugger& Debugger);
// Made hidden with a session of a program of its own, like the watch list.
void CreateDataBreakpointsWindow(RunningDebugger& Debugger);
void OpenDataBreakpointsWindow(RunningDebugger& Debugger);
DebuggerWindowGadgets* DataWindowGadgets(RunningDebugger& Debugger);
// After a preferences change: every open debugger window takes its texts and
// layout again, and stays above other windows as StayOnTop says.
void RefreshAllDebuggerWindows();

// ---- Debug output window

void OpenDebugOutputWindow(RunningDebugger& Debugger);
void ShowDebugOutputWindow(RunningDebugger& Debugger, bool Activate);
void HideDebugOutputWindow(RunningDebugger& Debugger);
void CloseDebugOutputWindow(RunningDebugger& Debugger);
void FlushDebugOutputText(RunningDebugger& Debugger);
void HandleDebugOutputCommand(RunningDebugger& Debugger);
std::vector<std::string> DebugOutputLines(const RunningDebugger& Debugger);
std::string GetDebugOutputDragText(const RunningDebugger& Debugger);
// Events of a window of a record; 1 when the window is a debugger's.
int DispatchDebuggerWindowEvent(const WindowEvent& Event);

// ---- Value formatting

std::string FormatDebuggerFloat(float Value);
std::string FormatDebuggerDouble(int Decimals, double Value);
std::string DebuggerHex(uint64_t Value, int Bits);  // upper case, no leading zeros
enum DebuggerType {
  TypeByte = 1, TypeWord = 3, TypeLong = 5, TypeStructure = 7, TypeString = 8, TypeFloat = 9,
  TypeFixedString = 10, TypeCharacter = 11, TypeDouble = 12, TypeQuad = 13, TypeList = 14,
  TypeArray = 15, TypeInteger = 21, TypeMap = 22, TypeAscii = 24, TypeUnicode = 25, TypePointer = 128,
};
// Bytes the value at Data takes (never past Size), and its text.
size_t DebuggerValueSize(int Type, const uint8_t* Data, size_t Size, bool Is64Bit);
std::string DebuggerValueText(int Type, const uint8_t* Data, size_t Size, bool Is64Bit, bool IsHex);
std::string DebuggerScopeName(int Scope, int Type);

// ---- What the debugger needs of the rest of the IDE

class DebuggerHost {
 public:
  virtual ~DebuggerHost() = default;
  // Open sources without the project tab; the active one (null for none or the project tab).
  virtual std::vector<SourceFile*> OpenSources() { return {}; }
  virtual SourceFile* ActiveSource() { return nullptr; }
  virtual bool IsProjectTabActive() { return false; }
  // Opens (or activates) a file's source and makes it the active one.
  virtual bool OpenSourceFile(const std::string&) { return false; }
  virtual int SourceLineCount(SourceFile&) { return 0; }
  virtual void GotoSourceLine(SourceFile&, int /*Line1*/) {}
  virtual int CaretLine(SourceFile&) { return 0; }  // 0-based
  // Line markers of a source's editor; they follow their lines through edits.
  virtual void AddMarker(SourceFile&, int /*Line*/, int /*Marker*/) {}
  virtual void DeleteMarker(SourceFile&, int /*Line*/, int /*Marker*/) {}  // Line -1: every line
  virtual int NextMarkerLine(SourceFile&, int /*FromLine*/, int /*Marker*/) { return -1; }
  virtual void SetEditorReadOnly(SourceFile&, bool) {}
  // The error log of the main window (shown lines) and each source's kept log lines.
  virtual void ShowLogLine(const std::string&) {}
  virtual void KeepSourceLogLine(SourceFile&, const std::string&) {}
  virtual void ShowStatusMessage(const std::string&, int /*Duration*/) {}
  virtual void RaiseMainWindow() {}
  virtual void FocusMainEditor() {}
  virtual void UpdateDebuggerMenuStates() {}
  virtual void ShowUrlInWebView(const std::string&) {}
  virtual bool IsProgramShown() { return false; }  // the web view holds a page
  virtual int MessageBox(const std::string& Title, const std::string& Text, int Flags);
  // "" when cancelled.
  virtual std::string AskSaveFileName(const std::string& Title, const std::string& Start, const std::string& Pattern);
  // A save requester with a choice of patterns; Chosen receives the one in use.
  virtual std::string AskSaveFile(const std::string& Title, const std::string& Start, const std::string& Pattern,
                                  int PatternIndex, int& Chosen);
  virtual std::string AskInput(const std::string& Title, const std::string& Text, const std::string& Default);
  // Local date and time as seconds since 1970.
  virtual int64_t LocalTime();
  // The compile target a session was run from (its TargetId); null for none.
  virtual CompileTarget* FindCompileTarget(int64_t /*Id*/) { return nullptr; }
};
extern DebuggerHost* DebugHost;   // never null
// Sets the host (null: the one that does nothing).
void SetDebuggerHost(DebuggerHost* Host);
// Wires the debugger into the IDE's dispatcher and shutdown.
void ConnectDebugger();
// What the IDE host asks of subsystems that are connected later.
struct DebuggerHooks {
  std::function<void(const std::string& Url)> ShowUrlInWebView;  // the web view tool
  std::function<bool()> IsProgramShown;
  std::function<void()> UpdateDebuggerMenuStates;
  // Keeps a line in a source's error log, shown at once when it is the active log. While
  // it is empty, the lines for the active source only reach the log panel.
  std::function<void(SourceFile&, const std::string&)> KeepSourceLogLine;
};
extern DebuggerHooks DebuggerIde;
