// Sessions with a channel: sending to the program, taking its messages apart
// into the record's state and the windows' handlers, and the session's start
// and end.
#include "debugger_private.h"

#include <algorithm>

#include "platform/gui/events.h"
#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "watchlistsettings.h"
#include "shell.h"

namespace {

// Compared with Value2 of command 0, the first thing checked at a session's start; a program that
// reports another number has its session ended before any of its data is read.
constexpr int ProtocolVersion = 12;
// The count runs over all sessions of one pass and is tested after a message is handled, so a busy
// session is left after the 101st message and the rest waits for the next timer tick.
constexpr int MessagesPerPass = 100;
constexpr int PollPeriod = 20;  // ms of timer 3
constexpr int EndWait = 1500;   // ms a program has to end on SIGTERM

// Moves the payload out of the message, which is spent afterwards. The size is forced to fit the
// data, so handlers can cut Data by DataSize: a header announcing 50 bytes with 20 received gives
// 20, and a negative size also gives 20.
void TakeHeader(RunningDebugger& debugger, DebuggerMessage& message) {
  debugger.Command = message.Command, debugger.DataSize = message.DataSize;
  debugger.Value1 = message.Value1, debugger.Value2 = message.Value2, debugger.Timestamp = message.Timestamp;
  debugger.Data = std::move(message.Data);
  if (debugger.DataSize < 0 || size_t(debugger.DataSize) > debugger.Data.size()) debugger.DataSize = int32_t(debugger.Data.size());
}

// Turns Value1 of command -1 into the text of the message box; an unknown kind gives an empty
// text. Kind 5 is not listed because the version check passes its own text.
std::string FailureText(int kind) {
  switch (kind) {
    case 1: return Language("Debugger", "MemoryError");
    case 2: return Language("Debugger", "PipeError");
    case 3: return Language("Debugger", "ExeQuitError");
    case 4: {
      int timeout = DebuggerSetting("StartupTimeout");
      // Milliseconds become seconds with at most one decimal, cut and not rounded: 10000 gives
      // "10", 2500 gives "2.5" and 2590 also gives "2.5".
      std::string seconds = timeout % 1000 == 0 ? std::to_string(timeout / 1000)
                                                : std::to_string(timeout / 1000) + "." + std::to_string(timeout % 1000 / 100);
      return LanguagePattern("Debugger", "TimeoutError", "%timeout%", seconds);
    }
    case 6: return Language("Debugger", "NetworkError");
    default: return "";
  }
}

// A failure passes through the ended state for the windows and the log only.
void EndOnFailure(RunningDebugger& debugger, const std::string& text) {
  DebugHost->MessageBox("Torvane Debugger", text, 0);
  int state = debugger.State;
  debugger.State = debugger.PreviousState = StateEnded;
  UpdateDebuggerWindowsState(debugger);
  DebuggerLogCommand(debugger);
  // The former state has to be back before the session is ended, because SendDebuggerCommandData
  // drops every command in StateEnded, the end command 37 included.
  debugger.State = state;
  EndDebugger(&debugger);
}

// Keeps the state being left in PreviousState before the windows are told, so they can see both
// sides of the change.
void SetState(RunningDebugger& debugger, int state) {
  debugger.PreviousState = debugger.State;
  debugger.State = state;
  UpdateDebuggerWindowsState(debugger);
}

void TakeStart(RunningDebugger& debugger) {
  debugger.IncludeCount = debugger.Value1;
  // The payload holds two texts more than Value1 counts, and the second of them, index 1, is the
  // main file. With three includes, five texts are read.
  debugger.IncludeTable = ReadTextList(debugger.Data, debugger.Value1 + 2);
  debugger.MainFile = debugger.IncludeTable.size() > 1 ? debugger.IncludeTable[1] : "";
  SetState(debugger, StateRunning);
  if (debugger.Windows[VariableSlot]) SendDebuggerCommand(debugger, 9);
  SendDebuggerCommand(debugger, 40);
  SendDebuggerCommand(debugger, 18);
  StartProfilerAtSessionStart(debugger);
  if (DebuggerSetting("AutoOpenDebugOutput")) ShowDebugOutputWindow(debugger, true);
  if (DebuggerSetting("AutoOpenAsmWindow")) OpenAsmWindow(debugger);
  if (DebuggerSetting("AutoOpenMemoryViewer")) OpenMemoryViewer(debugger);
  if (DebuggerSetting("AutoOpenVariableViewer")) OpenVariableWindow(debugger);
  if (DebuggerSetting("AutoOpenHistory")) OpenDebuggerHistoryWindow(debugger);
  if (DebuggerSetting("AutoOpenWatchlist")) OpenWatchListWindow(debugger);
  if (DebuggerSetting("AutoOpenLibraryViewer")) OpenLibraryViewer(debugger);
  if (DebuggerSetting("AutoOpenProfiler")) OpenProfilerWindow(debugger);
  if (DebuggerSetting("AutoOpenDataBreakpoints")) OpenDataBreakpointsWindow(debugger);
  if (DebuggerSetting("AutoOpenPurifier")) OpenPurifierWindow(debugger);
}

// The dispatcher's own part of one message, then the handler of its window.
// False when the session ended on it.
bool HandleMessage(RunningDebugger& debugger) {
  switch (debugger.Command) {
    case -1: EndOnFailure(debugger, FailureText(debugger.Value1)); return false;
    case 0:
      if (debugger.Value2 != ProtocolVersion) {
        // The record is rewritten as a failure of kind 5, so the windows and the log that
        // EndOnFailure serves see command -1 and not a normal start.
        debugger.Command = -1, debugger.Value1 = 5;
        EndOnFailure(debugger, Language("Debugger", "VersionError"));
        return false;
      }
      TakeStart(debugger);
      break;
    // Only the state changes here. The record must outlive this call, since
    // DispatchDebuggerCommands still logs the message and then calls MarkDebuggerEnded.
    case 1: debugger.State = debugger.PreviousState = StateEnded, UpdateDebuggerWindowsState(debugger); break;
    case 2:
      // Value1 is a set of bits: 5, binary 101, means IsUnicode and Is64Bit are set while IsThread
      // and IsPurifier are not.
      debugger.IsUnicode = debugger.Value1 & 1, debugger.IsThread = (debugger.Value1 >> 1) & 1;
      debugger.Is64Bit = (debugger.Value1 >> 2) & 1, debugger.IsPurifier = (debugger.Value1 >> 3) & 1;
      // Keeps the path up to and including the last slash. Without a slash rfind gives npos, npos
      // + 1 wraps to 0, and the path is empty. MainFile comes from command 0, so that message has
      // to be handled earlier.
      SetMemorySavePath(debugger.MainFile.substr(0, debugger.MainFile.rfind('/') + 1));
      break;
    case 3: case 8: SetState(debugger, debugger.Value2); break;
    case 4: SetState(debugger, StateRunning); break;
    case 5: case 6: case 7: TakeDebugValue(debugger); break;
    case 36: case 37: case 41: HandleDebugOutputCommand(debugger); break;
    case 24:
      // The table is replaced before the three handlers run, so they work with the new procedures.
      debugger.ProcedureTable = ReadProcedureTable(debugger.Data, debugger.Value1);
      HandleHistoryCommand(debugger);
      HandleWatchListCommand(debugger);
      HandleDataBreakpointCommand(debugger);
      break;
    case 50: debugger.Strings = ReadTextList(debugger.Data, debugger.Value1); break;
    case 13: case 14: case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 46:
      HandleVariableWindowCommand(debugger);
      break;
    case 22: case 23: case 25: case 47: HandleHistoryCommand(debugger); break;
    case 12: case 43: HandleMemoryViewerCommand(debugger); break;
    case 34: case 35: case 42: HandleProfilerCommand(debugger); break;
    case 9: case 10: case 11: case 48: HandleAsmWindowCommand(debugger); break;
    case 29: case 30: case 31: case 32: case 33: case 44: HandleLibraryViewerCommand(debugger); break;
    case 39: HandleDataBreakpointCommand(debugger); break;
    case 49: HandlePurifierCommand(debugger); break;
    case 26: case 27: case 28: case 45: HandleWatchListCommand(debugger); break;
    default: break;  // the windows of the other numbers are not part of this system
  }
  return true;
}

}  // namespace

void SendDebuggerCommandData(RunningDebugger& Debugger, int Command, int Value1, int Value2, const std::string& Payload) {
  // Without a channel or after the end the command is dropped silently, so callers need no test of
  // their own, but they also get no sign that nothing was sent.
  if (!Debugger.Channel || Debugger.State == StateEnded) return;
  Debugger.Channel->Send(DebuggerMessage{.Command = Command, .DataSize = int32_t(Payload.size()), .Value1 = Value1,
                                         .Value2 = Value2, .Timestamp = ChannelTimestamp(), .Data = Payload});
}

void SendDebuggerCommand(RunningDebugger& Debugger, int Command, int Value1, int Value2) {
  SendDebuggerCommandData(Debugger, Command, Value1, Value2, "");
}

// A long answer flushes the events while it fills a list; a timer among them
// must not start handling the next message in the middle of that one.
int DispatchDebuggerCommands() {
  static bool isDispatching = false;
  if (isDispatching) return 0;
  isDispatching = true;
  // Resets the guard on every way out, the early returns inside the loops included; a guard left
  // set would make all later calls return 0.
  struct Done {
    ~Done() { isDispatching = false; }
  } done;
  int count = 0;
  for (auto record = RunningDebuggers.begin(); record != RunningDebuggers.end();) {
    RunningDebugger& debugger = *record++;  // the record may go while it is handled
    if (!debugger.Channel) continue;
    for (;;) {
      DebuggerMessage message;
      auto running = [&] { return debugger.Program && debugger.Program->IsRunning(); };
      // The timeout check is asked only when no message waits, so what the program already sent is
      // handled first. When it answers true, it has supplied a message that takes the same way as
      // a received one.
      if (!debugger.Channel->Receive(message) &&
          !debugger.Channel->CheckTimeout(message, running, DebuggerSetting("StartupTimeout")))
        break;
      count++;
      TakeHeader(debugger, message);
      // After HandleMessage returns false the record may be gone, and handlers that flush events
      // can lose it too. IsRunningDebugger is given only the address, and the pass ends without
      // touching the record again.
      if (!HandleMessage(debugger) || !IsRunningDebugger(&debugger)) return count;  // ended while its windows flushed
      DebuggerLogCommand(debugger);
      if (!IsRunningDebugger(&debugger)) return count;
      // The last message is logged first, then the record is given up. The return must follow at
      // once because MarkDebuggerEnded may free the record.
      if (debugger.Command == 1) {
        MarkDebuggerEnded(debugger);
        return count;
      }
      // The payload lives for one message only; a handler that needs it later has to keep its own
      // copy.
      debugger.Data.clear();
      if (count > MessagesPerPass) break;
    }
    // Output text is flushed once per batch of messages, not after each one.
    if (IsRunningDebugger(&debugger)) FlushDebugOutputText(debugger);
  }
  return count;
}

std::list<PendingDebuggerSetting> PendingDebuggerSettings;

void ApplyPendingDebuggerSettings() {
  // Takes one ready entry per call, leaving others for the next tick. The entry is erased even
  // when its target is gone or its file can't be read, so it is not tried again.
  auto entry = std::find_if(PendingDebuggerSettings.begin(), PendingDebuggerSettings.end(),
                            [](const PendingDebuggerSetting& pending) { return pending.IsReady; });
  if (entry == PendingDebuggerSettings.end()) return;
  CompileTarget* target = DebugHost->FindCompileTarget(entry->TargetId);
  if (target && !entry->FileName.empty())
    if (std::optional<std::string> text = pl::ReadFileBytes(entry->FileName))
      ReadDebuggerSettingsFile(*text, target->Watchlist, target->PurifierGranularity);
  PendingDebuggerSettings.erase(entry);
}

void PollDebuggers() {
  ApplyPendingDebuggerSettings();
  bool hasChannel = false;
  for (RunningDebugger& record : RunningDebuggers) hasChannel = hasChannel || record.Channel;
  // The timer removes itself once no session has a channel and no settings are pending;
  // StartChannelDebugger adds it again for the next session.
  if (!hasChannel && PendingDebuggerSettings.empty()) {
    pl::RemoveWindowTimer(WINDOW_Main, TimerDebugger);
    return;
  }
  DispatchDebuggerCommands();
}

void MarkDebuggerEnded(RunningDebugger& Debugger) {
  // The collected output has to be flushed while the record still exists, since FreeEndedDebugger
  // may release it.
  FlushDebugOutputText(Debugger);
  Debugger.IsEnded = 1;
  FreeEndedDebugger(&Debugger);
}

// The end of a program of its own: asked with SIGTERM, killed when it stays.
void EndDebuggedProgram(RunningDebugger& Debugger) {
  if (Debugger.Channel) {
    // Has to go out before Disconnect, and only reaches the program while State is not StateEnded.
    if (Debugger.SendEndCommand) SendDebuggerCommand(Debugger, 37);
    Debugger.Channel->Disconnect();
  }
  if (Debugger.Program) {
    if (Debugger.Program->IsRunning()) {
      Debugger.Program->Kill(15);
      // Each wait lasts up to 1500 ms, so a program that ignores SIGTERM can hold the caller for
      // about three seconds in the worst case.
      if (!Debugger.Program->Wait(EndWait)) Debugger.Program->Kill(9), Debugger.Program->Wait(EndWait);
    }
    Debugger.Program.reset();
  }
  Debugger.Channel.reset();
}

// The record is added only after the program has connected, so a failed start returns nullptr and
// leaves no session behind; the channel and process objects are released by their unique_ptrs.
RunningDebugger* StartChannelDebugger(const std::string& Program, const std::vector<std::string>& Arguments, bool UseFifo) {
  std::unique_ptr<DebuggerChannel> channel = UseFifo ? DebuggerChannel::CreateFifo() : DebuggerChannel::CreatePipes();
  if (!channel) return nullptr;
  auto process = std::make_unique<pl::Process>();
  pl::ProcessOptions options;
  options.setEnvironment["MALLOW_DEBUGGER"] = channel->ConnectString();
  options.silent = true;
  options.inheritDescriptors = channel->ProgramDescriptors();
  if (!process->Start(Program, Arguments, options)) return nullptr;
  // Must come after Start, because the program inherits these descriptors. A write end of a pipe
  // still open here would keep a reader from seeing the end of file when the program exits.
  channel->CloseProgramDescriptors();
  if (!channel->Connect(DebuggerSetting("StartupTimeout"))) {
    // The program is already running when the connection fails, so it is killed and waited for
    // before its process object goes.
    process->Kill();
    process->Wait(EndWait);
    return nullptr;
  }
  static int64_t lastId = 0;
  RunningDebugger& debugger = RunningDebuggers.emplace_back();
  debugger.ID = ++lastId;
  debugger.Program = std::move(process);
  debugger.Channel = std::move(channel);
  OpenDebugOutputWindow(debugger);
  CreateWatchListWindow(debugger);
  CreateDataBreakpointsWindow(debugger);
  pl::AddWindowTimer(WINDOW_Main, TimerDebugger, PollPeriod);
  return &debugger;
}
