// The debugger log: the lines a debugger message writes into the error log of
// the main window and into the kept logs of the program's sources, with the
// status text, marks and caret moves that go with them.
#include "debugger_private.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "shell.h"

namespace {

enum LoggedCommand { Failure = -1, ProgramEnded = 1, RuntimeError = 8, Warning = 38 };

std::string FilePart(const std::string& name) { return name.substr(name.rfind('/') + 1); }

// Error and warning: the source of the line made active, its marks, the log
// lines and the status text. A negative line id means "no line": nothing is
// marked and the texts name no line.
void LogLineReport(RunningDebugger& debugger, bool isError) {
  int32_t lineId = debugger.Value1;
  bool hasLine = lineId >= 0;
  std::string fileName = hasLine ? DebuggerLineFileName(debugger, lineId) : "";
  if (IsCompileCopyName(fileName)) fileName.clear();  // a never-saved source's: its lines need no name
  int line = LineIdLine(lineId) + 1;
  if (hasLine && ActivateDebuggerLineSource(debugger, lineId)) {
    SourceFile& active = *DebugHost->ActiveSource();
    line = std::min(line, std::max(DebugHost->SourceLineCount(active), 1));
    if (isError) {
      for (SourceFile* source : DebugHost->OpenSources())
        if (FindDebuggerByFile(source) == &debugger) ClearDebuggerCurrentLine(*source);
      MarkErrorLine(line);
      DebugHost->GotoSourceLine(active, line);
    } else {
      MarkWarningLine(line);
    }
  }
  std::string prefix = Language("Debugger", isError ? "LogError" : "LogWarning");
  std::string lineText = Language("Misc", "Line") + ": " + std::to_string(line);
  if (!hasLine) AddDebuggerLogLine(debugger, prefix + " " + debugger.Data, debugger.Timestamp);
  else {
    if (!fileName.empty()) AddDebuggerLogLine(debugger, prefix + " " + FilePart(fileName) + " (" + lineText + ")", debugger.Timestamp);
    else AddDebuggerLogLine(debugger, prefix + " " + lineText, debugger.Timestamp);
    AddDebuggerLogLine(debugger, prefix + " " + debugger.Data, debugger.Timestamp);
  }
  DebugHost->ShowStatusMessage(hasLine ? lineText + " - " + debugger.Data : debugger.Data, -1);
  if (!isError) return;
  if (DebuggerSetting("KillOnError")) ReleaseDebuggerSources(debugger);
  DebugHost->UpdateDebuggerMenuStates();
  DebugHost->RaiseMainWindow();
}

std::string FailureText(int kind) {
  static const char* const keys[] = {"MemoryError", "PipeError", "ExeQuitError", "TimeoutError", "VersionError", "NetworkError"};
  if (kind < 1 || kind > 6) return "";
  std::string text = Language("Debugger", keys[kind - 1]);
  if (kind == 4) {
    int seconds = (DebuggerSetting("StartupTimeout") + 500) / 1000;
    text = LanguagePattern("Debugger", keys[kind - 1], "%timeout%", std::to_string(seconds));
  }
  return text.substr(0, text.find('\n'));
}

}  // namespace

std::string FormatDebuggerTime(int32_t Timestamp) {
  std::time_t seconds = std::time_t(uint32_t(Timestamp));
  std::tm parts{};
  gmtime_r(&seconds, &parts);  // the stamp counts local time already
  auto two = [](int value) { return std::string(1, char('0' + value / 10)) + char('0' + value % 10); };
  std::string text = Language("Debugger", "TimeStamp");
  for (auto [field, value] : {std::pair{"%hh", parts.tm_hour}, {"%ii", parts.tm_min}, {"%ss", parts.tm_sec}})
    for (size_t at; (at = text.find(field)) != std::string::npos;) text.replace(at, 3, two(value));
  return text;
}

void AddDebuggerLogLine(RunningDebugger& Debugger, const std::string& Text, int32_t Timestamp) {
  std::string line = Text;
  if (DebuggerSetting("LogTimeStamp") && Timestamp != 0) line = "[" + FormatDebuggerTime(Timestamp) + "] " + Text;
  if (FindDebuggerByFile(DebugHost->ActiveSource()) == &Debugger) DebugHost->ShowLogLine(line);
  bool projectLogKept = false;
  for (SourceFile* source : DebugHost->OpenSources()) {
    if (FindDebuggerByFile(source) != &Debugger) continue;
    // The files of the open project share the project's log: the line goes in once.
    if (source->ProjectFileLink && std::exchange(projectLogKept, true)) continue;
    DebugHost->KeepSourceLogLine(*source, line);
  }
}

void DebuggerLogCommand(RunningDebugger& Debugger) {
  switch (Debugger.Command) {
    case RuntimeError: LogLineReport(Debugger, true); break;
    case Warning: LogLineReport(Debugger, false); break;
    case 36: ShowEvaluationTip(Debugger); break;
    case 24:  // a program of its own has started: it gets the warning mode and the session's set-up
      if (Debugger.Channel) {
        CompileTarget* target = DebugHost->FindCompileTarget(Debugger.TargetId);
        SendDebuggerCommand(Debugger, 36, target && target->CustomWarning ? target->WarningMode : 1);
        std::string text = Language("Debugger", "ExeStarted");
        AddDebuggerLogLine(Debugger, text, Debugger.Timestamp);
        StartDebuggerSession(Debugger);
        DebugHost->ShowStatusMessage(text, -1);
      }
      break;
    case Failure: {
      std::string text = FailureText(Debugger.Value1);
      AddDebuggerLogLine(Debugger, text, Debugger.Timestamp);
      ReleaseDebuggerSources(Debugger);
      DebugHost->ShowStatusMessage(text, 3000);
      break;
    }
    case ProgramEnded: {
      std::string text = Language("Debugger", "ExeEnded");
      AddDebuggerLogLine(Debugger, text, Debugger.Timestamp);
      ReleaseDebuggerSources(Debugger);
      DebugHost->ShowStatusMessage(text, 3000);
      break;
    }
    default: break;
  }
}
