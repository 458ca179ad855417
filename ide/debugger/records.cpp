// The session records: the list, the web view record, finding the record of a
// source, and ending, freeing and killing sessions. Records live from the run
// that creates them until EndDebugger or FreeEndedDebugger removes them.
#include "debugger_private.h"

#include "datawindows.h"
#include "platform/system/process.h"
#include "shell.h"

std::list<RunningDebugger> RunningDebuggers;
RunningDebugger* WebViewDebugger = nullptr;

RunningDebugger::RunningDebugger() = default;
RunningDebugger::~RunningDebugger() = default;

DebuggerWindowGadgets* DataWindowGadgets(RunningDebugger& Debugger) { return Debugger.Gadgets.get(); }

namespace {

std::string SourceFileName(const SourceFile* Source) { return Source ? Source->FileName : ""; }

// Whether the file is the main file or an include of the record.
bool IsFileOfDebugger(const RunningDebugger& debugger, const std::string& file) {
  if (IsSameFile(file, debugger.MainFile)) return true;
  for (int k = 1; k <= debugger.IncludeCount; k++)
    if (IsSameFile(file, CleanIncludePath(IncludeFile(debugger, k)))) return true;
  return false;
}

void RemoveRecord(RunningDebugger* debugger) {
  if (debugger == WebViewDebugger) WebViewDebugger = nullptr;
  RunningDebuggers.remove_if([&](const RunningDebugger& record) { return &record == debugger; });
}

}  // namespace

std::string IncludeFile(const RunningDebugger& Debugger, int Index) {
  size_t position = size_t(Index) + 1;
  return position < Debugger.IncludeTable.size() ? Debugger.IncludeTable[position] : "";
}

RunningDebugger& CreateWebViewDebugger() {
  if (!WebViewDebugger) WebViewDebugger = &RunningDebuggers.emplace_back();
  return *WebViewDebugger;
}

bool IsRunningDebugger(const RunningDebugger* Debugger) {
  for (const RunningDebugger& record : RunningDebuggers)
    if (&record == Debugger) return true;
  return false;
}

RunningDebugger* FindDebuggerById(int64_t ID) {
  if (ID == 0) return nullptr;
  for (RunningDebugger& record : RunningDebuggers)
    if (record.ID == ID) return &record;
  return nullptr;
}

// No source carries a debugger ID in this system: the match is by file name. A
// never-saved source runs from the temporary compile copy, under the copy's name;
// as the lines of that copy are the active source's, so is the program.
RunningDebugger* FindDebuggerByFile(const SourceFile* Source) {
  if (!Source) return nullptr;
  std::string file = SourceFileName(Source);
  bool runsFromCopy = file.empty() && Source == DebugHost->ActiveSource();
  for (RunningDebugger& record : RunningDebuggers)
    if (IsFileOfDebugger(record, file) || (runsFromCopy && IsCompileCopyName(record.MainFile))) return &record;
  return nullptr;
}

RunningDebugger* FindDebuggerForSource(const SourceFile* Source) { return FindDebuggerByFile(Source); }

void ReleaseDebuggerSources(RunningDebugger& Debugger) {
  StoreDebuggerWatchList(Debugger);
  for (SourceFile* source : DebugHost->OpenSources()) {
    RunningDebugger* owner = nullptr;
    for (RunningDebugger& record : RunningDebuggers)
      if (!record.IsEnded && IsFileOfDebugger(record, SourceFileName(source))) {
        owner = &record;
        break;
      }
    if (owner != &Debugger) continue;
    if (!DebuggerSetting("KeepErrorMarks")) ClearDebuggerLineMarkers(*source);
    ClearDebuggerCurrentLine(*source);
    DebugHost->SetEditorReadOnly(*source, false);
  }
  DebugHost->UpdateDebuggerMenuStates();
  DebugHost->FocusMainEditor();
}

void EndDebugger(RunningDebugger* Debugger) {
  if (!IsRunningDebugger(Debugger)) return;
  Debugger->IsEnded = 1;
  EndDebuggedProgram(*Debugger);
  if (Debugger->Windows[DebugOutputSlot]) CloseDebugOutputWindow(*Debugger);
  CloseDataWindows(*Debugger);
  RemoveRecord(Debugger);
}

void EndAllDebuggers() {
  while (!RunningDebuggers.empty()) EndDebugger(&RunningDebuggers.front());
}

void FreeEndedDebugger(RunningDebugger* Debugger) {
  if (!IsRunningDebugger(Debugger) || !Debugger->IsEnded) return;
  if ((Debugger->Windows[DebugOutputSlot] && Debugger->DebugOutputVisible) || HasShownDataWindow(*Debugger)) return;
  EndDebugger(Debugger);
}

// The web view record has no program of its own: killing it empties the web
// view, so that the page does stop, and the log says so only when a page was
// there to stop.
void KillDebuggedProgram(RunningDebugger* Debugger) {
  if (!Debugger) Debugger = FindDebuggerForSource(DebugHost->ActiveSource());
  if (!Debugger) return;
  StoreDebuggerWatchList(*Debugger);
  for (SourceFile* source : DebugHost->OpenSources()) {
    if (FindDebuggerByFile(source) != Debugger) continue;
    if (!DebuggerSetting("KeepErrorMarks")) ClearDebuggerLineMarkers(*source);
    ClearDebuggerCurrentLine(*source);
    DebugHost->SetEditorReadOnly(*source, false);
  }
  bool wasShown = true;
  if (Debugger == WebViewDebugger) {
    wasShown = DebugHost->IsProgramShown();
    DebugHost->ShowUrlInWebView("");
  }
  if (wasShown) {
    std::string text = Language("Debugger", "ExeKilled");
    AddDebuggerLogLine(*Debugger, text, int32_t(DebugHost->LocalTime()));
    DebugHost->ShowStatusMessage(text, 3000);
  }
  EndDebugger(Debugger);
  DebugHost->UpdateDebuggerMenuStates();
}
