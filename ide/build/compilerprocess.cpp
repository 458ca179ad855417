// The compiler process: the one compiler program kept running in standby mode, its
// start line and ready line, the channel of request and answer lines, stopping it,
// restarting it and choosing the program and subsystems a target needs. Every read of
// its output is bounded in time, so a hung or dead compiler never hangs the IDE.
#include "buildcore_private.h"

#include "platform/system/clock.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"

#include <poll.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <memory>

int32_t CompilerStarting = 0;
int32_t CompilerReady = 0;
int32_t CompilerResponseFailed = 0;
int32_t CompilerAnswering = 0;
std::string SelectedSubSystems;

namespace {

std::unique_ptr<pl::Process> CompilerProgram;  // the running compiler; null when none
std::atomic<int> CompilerPid{0};               // read by the crash signal handler
std::string StartProblem;                      // why the last start failed; "" after READY

void ForgetProgram() {
  CompilerProgram.reset();
  CompilerPid = 0;
  CompilerStarting = 0;
  CompilerReady = 0;
}

// An end signal first: the compiler then ends the outside tool it runs (with all
// that tool started) and removes its working folder; the kill follows if it
// does not end.
void KillProgram() {
  if (CompilerProgram) {
    CompilerProgram->Kill(SIGTERM);
    if (!CompilerProgram->Wait(CompilerEndTimeout)) CompilerProgram->Kill(SIGKILL);
    CompilerProgram->Wait(CompilerEndTimeout);
  }
  ForgetProgram();
}

// A compiler that is not there for the session: the log and the status bar say so (the
// console in a command-line build), so the user does not only meet "not ready" later.
void ShowStartProblem(const std::string& text) {
  if (BuildInProgress && Build.AddBuildLogLine) Build.AddBuildLogLine(text, -1);
  if (Build.AddLogLine) Build.AddLogLine("[COMPILER] " + text);
  if (Build.SetStatusText) Build.SetStatusText(text);
}

void ReportNotStarted(const std::string& reason) {
  std::string text = StartProblem = Text("Compiler", "StartError") + ": " + reason;
  if (CommandLineBuildMode) {
    if (Build.PrintLine) Build.PrintLine(text);
    return;
  }
  ShowStartProblem(text);
}

void ReportWrongResponse() {
  std::string text = StartProblem = TextWith("Compiler", "ResponseError", "%product%", "Mallowscript");
  CompilerResponseFailed = 1;
  if (CommandLineBuildMode) {
    if (Build.PrintLine) Build.PrintLine(text);
  } else if (Build.ShowMessage) {
    Build.ShowMessage("Mallowscript", text);
  }
}

std::vector<std::string> StartArguments(const CompilerInfo& info) {
  std::vector<std::string> arguments{"--standby"};
  std::string subsystems;
  for (char c : SelectedSubSystems)
    if (c != ' ') subsystems += c;
  if (!subsystems.empty()) {
    for (const std::string& name : SplitTabs(settings_text::ReplaceAll(subsystems, ",", "\t"))) {
      if (name.empty()) break;
      arguments.insert(arguments.end(), {"--subsystem", name});
    }
  }
  if (Prefs.Global.CurrentLanguage != "English" && info.Version >= 430)
    arguments.insert(arguments.end(), {"--language", Prefs.Global.CurrentLanguage});
  return arguments;
}

// The error line a compiler sends instead of READY.
void ReportStartupError(const std::vector<std::string>& fields) {
  if (fields.size() > 2 && fields[1] == "SUBSYSTEM") {
    std::string text = Text("Compiler", "SubSystemError") + ": " + fields[2];
    if (CommandLineBuildMode || BuildInProgress) {
      ReportLine(text, -1, false);
    } else {
      CloseCompilerWindow();
      if (Build.ShowMessage) Build.ShowMessage("Mallowscript - Compiler Error", text);
    }
    return;
  }
  std::string text = StartProblem = fields.size() > 1 ? fields[1] : "";
  if (CommandLineBuildMode) {
    if (Build.PrintLine) Build.PrintLine("Compiler error!"), Build.PrintLine(text);
    return;
  }
  if (Build.AddLogLine) Build.AddLogLine("[COMPILER] Compiler error!"), Build.AddLogLine("[COMPILER] " + text);
  if (BuildInProgress) {
    ReportLine(text, -1, false);
  } else {
    CloseCompilerWindow();
    if (Build.ShowMessage) Build.ShowMessage("Mallowscript - Compiler Error", text);
  }
}

void EnableCommands(bool enabled) {
  if (!CommandLineBuildMode && Build.EnableCompileCommands) Build.EnableCompileCommands(enabled);
}

}  // namespace

bool SendCompilerLine(const std::string& line) {
  return CompilerProgram && CompilerProgram->WriteInput(line + "\n");
}

pl::ReadResult ReadCompilerLine(std::string& line, int timeoutMs) {
  if (!CompilerProgram) return pl::ReadResult::Closed;
  return CompilerProgram->ReadLine(line, timeoutMs);
}

pl::ReadResult ReadCompilerBlock(std::vector<std::string>& lines, int timeoutMs) {
  std::string line;
  for (;;) {
    pl::ReadResult result = ReadCompilerLine(line, timeoutMs);
    if (result != pl::ReadResult::Line) return result;
    if (line == "OUTPUT\tCOMPLETE") return result;
    lines.push_back(line);
  }
}

void ReportCompilerStartProblem() {
  if (!CompilerReady && !StartProblem.empty()) ShowStartProblem(SplitLines(StartProblem)[0]);
}

std::string CompilerRefusalText() {
  bool isGone = !CompilerReady && !CompilerProgram && !StartProblem.empty();
  return isGone ? StartProblem : Text("Compiler", "NotReady");
}

void DropCompiler() {
  KillProgram();
  EnableCommands(false);
}

bool IsCompilerRunning() { return CompilerProgram != nullptr; }

int CompilerProcessId() { return CompilerPid.load(); }

void EndCompilerAtCrash() {
  int pid = CompilerPid.load();
  if (pid <= 0) return;
  kill(pid, SIGTERM);  // it ends the outside tool it runs and removes its work folder
  constexpr int Step = 20;
  for (int waited = 0; waited < CompilerStopTimeout; waited += Step) {
    int status = 0;
    pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid || (ended < 0 && errno != EINTR)) return;
    poll(nullptr, 0, Step);
  }
  kill(pid, SIGKILL);
}

bool StartCompiler(CompilerInfo& info) {
  // A compiler that dies leaves a broken pipe: writes must fail, not end the IDE.
  std::signal(SIGPIPE, SIG_IGN);
  if (&info == &DefaultCompiler) {
    DefaultCompiler.Executable = settings_text::ReplaceAll(InstallationDirectory + "compilers/mwcompiler", "\\ ", " ");
    DefaultCompiler.VersionText = "Mallowscript";
    DefaultCompiler.Version = 621;
  }
  CurrentCompiler = &info;
  ForgetProgram();
  CompilerResponseFailed = 0;
  pl::ProcessOptions options;
  options.pipeInput = options.pipeOutput = true;
  std::string home = paths::Normalize(pl::GetPathPart(info.Executable) + "../");
  pl::SetEnvironment("MALLOWSCRIPT_HOME", home);
  auto program = std::make_unique<pl::Process>();
  if (!program->Start(info.Executable, StartArguments(info), options)) {
    ReportNotStarted(program->Error());
    return false;
  }
  CompilerPid = program->Pid();
  CompilerProgram = std::move(program);
  std::string line;
  std::vector<std::string> fields;
  if (CompilerProgram->ReadLine(line, CompilerStartTimeout) == pl::ReadResult::Line) fields = SplitTabs(line);
  if (fields.size() < 3 || fields[0] != "STARTING") {
    KillProgram();
    ReportWrongResponse();
    return false;
  }
  info.Version = VersionNumber(fields[1]);
  info.VersionText = fields[2];
  CompilerStarting = 1;
  return true;
}

bool WaitCompilerReady(bool noRefresh) {
  if (!CompilerProgram || !CompilerStarting) return CompilerReady;
  int64_t deadline = pl::ElapsedMilliseconds() + CompilerStartTimeout;
  std::string line;
  pl::ReadResult result = pl::ReadResult::NoLine;
  while (result == pl::ReadResult::NoLine && pl::ElapsedMilliseconds() < deadline) {
    result = CompilerProgram->ReadLine(line, CommandLineBuildMode || !Build.PumpEvents ? 50 : 10);
    if (result == pl::ReadResult::NoLine && !CommandLineBuildMode && Build.PumpEvents) Build.PumpEvents();
  }
  if (result == pl::ReadResult::Line && line == "READY") {
    CompilerStarting = 0;
    CompilerReady = 1;
    StartProblem.clear();
    if (!noRefresh && !CommandLineBuildMode) OnCompilerReady();
    return true;
  }
  if (result == pl::ReadResult::Line && StartsWith(line, "ERROR\t")) {
    ReportStartupError(SplitTabs(line));
    KillProgram();  // it ends by itself after the error line; reaped either way
    return false;
  }
  KillProgram();
  ReportNotStarted(result == pl::ReadResult::Line ? "[" + line + "]" : Text("Compiler", "NoReadyLine"));
  return false;
}

void StopCompiler() {
  if (CompilerProgram) {
    CompilerProgram->WriteInput("END\n");
    CompilerProgram->CloseInput();
    if (!CompilerProgram->Wait(CompilerEndTimeout)) KillProgram();
  }
  ForgetProgram();
}

bool RestartCompiler(CompilerInfo& info, bool noRefresh) {
  StopCompiler();
  EnableCommands(false);
  return StartCompiler(info) && WaitCompilerReady(noRefresh);
}

namespace {

// Waits for the compiler to end, the windows kept alive meanwhile; its lines are dropped.
bool WaitProgramEnded(int timeout) {
  int64_t deadline = pl::ElapsedMilliseconds() + timeout;
  std::string discarded;
  while (!CompilerProgram->Wait(0) && pl::ElapsedMilliseconds() < deadline) {
    if (!CommandLineBuildMode && Build.PumpEvents) Build.PumpEvents();
    CompilerProgram->ReadLine(discarded, 10);
  }
  return CompilerProgram->Wait(0);
}

}  // namespace

bool RestartAfterFailure() {
  if (CompilerProgram) {
    CompilerProgram->WriteInput("END\n");
    CompilerProgram->CloseInput();
    if (!WaitProgramEnded(CompilerAbortTimeout)) {
      CompilerProgram->Kill(SIGTERM);  // busy with a tool: it ends it and removes its folder
      WaitProgramEnded(CompilerStopTimeout);
    }
    KillProgram();
  }
  ForgetProgram();
  EnableCommands(false);
  if (CompilerEndRequested) return false;  // the IDE ends: a new compiler would be stopped at once
  if (StartCompiler(*CurrentCompiler) && WaitCompilerReady(false)) {
    EnableCommands(true);
    return true;
  }
  ReportMessage("Mallowscript", Text("Compiler", "RestartError"));
  return false;
}

void UseDefaultCompiler() {
  if (CurrentCompiler != &DefaultCompiler) RestartCompiler(DefaultCompiler, false);
}

bool SelectTargetCompiler(const CompileTarget& target) {
  CompilerInfo* wanted = target.UseCompiler ? FindCompiler(target.CompilerVersion) : &DefaultCompiler;
  if (!wanted) {
    std::string text = Text("Compiler", "CompilerNotFound");
    if (CommandLineBuildMode || BuildInProgress) ReportLine(text + ": " + target.CompilerVersion, -1, false);
    else if (Build.ShowMessage) Build.ShowMessage("Mallowscript", text + ":\n" + target.CompilerVersion);
    return false;
  }
  if (wanted != &DefaultCompiler)
    ReportLine(Text("Compiler", "BuildUseCompiler") + ": " + wanted->VersionText, -1, true);
  if (wanted == CurrentCompiler && CompilerProgram && CompilerReady && SelectedSubSystems == target.SubSystem) return true;
  SelectedSubSystems = target.SubSystem;
  if (!CommandLineBuildMode && Build.PumpEvents) Build.PumpEvents();
  if (RestartCompiler(*wanted, true)) {
    EnableCommands(true);
    return true;
  }
  // Typically a subsystem the compiler cannot find (reported already): a compiler is
  // started without subsystems, but this compile does not go on.
  CloseCompilerWindow();
  SelectedSubSystems.clear();
  if (RestartCompiler(*wanted, true)) {
    EnableCommands(true);
    return false;
  }
  UseDefaultCompiler();
  ReportMessage("Mallowscript", Text("Compiler", "StartError") + ": " + wanted->VersionText);
  return false;
}
