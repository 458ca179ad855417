// Breakpoints and the debugger's line marks. They are editor markers, each a
// pair added and removed together, so the editor keeps them on their lines
// through edits; the breakpoints are read back from the markers whenever a
// session starts.
#include "debugger_private.h"
#include "watchlistsettings.h"

namespace {

// Keeps no breakpoint list of its own: toggling and clearing change the editor's markers first,
// then tell the session that the active file belongs to, if there is one, through command 3.
// StartDebuggerSession walks the markers of the session's open sources and sends them all. Markers
// and command 3 count lines from 0, while the functions with a Line1 parameter count from 1 and
// convert.
enum BreakpointAction { SetBreakpoint = 1, RemoveBreakpoint = 2, ClearFileBreakpoints = 3 };

// Marks the active source only. A negative line is ignored, so a Line1 of 0 adds no mark.
void AddPair(int line0, int first, int second) {
  SourceFile* active = DebugHost->ActiveSource();
  if (!active || line0 < 0) return;
  DebugHost->AddMarker(*active, line0, first);
  DebugHost->AddMarker(*active, line0, second);
}

// Callers pass -1 as the line to clear the markers from the whole source.
void DeletePairs(SourceFile& source, int line0, std::initializer_list<int> markers) {
  for (int marker : markers) DebugHost->DeleteMarker(source, line0, marker);
}

// The search includes its start line, so only a marker on line0 itself gives line0 back; one
// further down gives a larger number.
bool HasBreakpoint(SourceFile& source, int line0) {
  return DebugHost->NextMarkerLine(source, line0, MarkerBreakpoint) == line0;
}

}  // namespace

void ToggleBreakpoint(int Line) {
  SourceFile* active = DebugHost->ActiveSource();
  if (!active || DebugHost->IsProjectTabActive() || Line < 0) return;
  int action = SetBreakpoint;
  if (HasBreakpoint(*active, Line)) {
    DeletePairs(*active, Line, {MarkerBreakpoint, MarkerBreakpointBack});
    action = RemoveBreakpoint;
  } else {
    AddPair(Line, MarkerBreakpoint, MarkerBreakpointBack);
  }
  if (RunningDebugger* debugger = FindDebuggerByFile(active))
    SendDebuggerCommand(*debugger, 3, action, (DebuggerFileIndexOfSource(*debugger, active) << LineIdLineBits) | Line);
}

void ClearBreakpoints() {
  SourceFile* active = DebugHost->ActiveSource();
  if (!active || DebugHost->IsProjectTabActive()) return;
  DeletePairs(*active, -1, {MarkerBreakpoint, MarkerBreakpointBack});
  // This action concerns a whole file, so the index is sent plain, not shifted as for a single
  // line.
  if (RunningDebugger* debugger = FindDebuggerByFile(active))
    SendDebuggerCommand(*debugger, 3, ClearFileBreakpoints, DebuggerFileIndexOfSource(*debugger, active));
}

void MarkErrorLine(int Line1) { AddPair(Line1 - 1, MarkerError, MarkerErrorBack); }
void MarkWarningLine(int Line1) { AddPair(Line1 - 1, MarkerWarning, MarkerWarningBack); }

void MarkDebuggerCurrentLine(int Line1) {
  AddPair(Line1 - 1, MarkerCurrentLine, MarkerCurrentLineBack);
  // The editor call takes the line from 1, unlike the marker call above.
  if (SourceFile* active = DebugHost->ActiveSource()) DebugHost->GotoSourceLine(*active, Line1);
}

void ClearDebuggerLineMarkers(SourceFile& Source) {
  DeletePairs(Source, -1, {MarkerWarning, MarkerWarningBack, MarkerError, MarkerErrorBack});
}

void ClearDebuggerCurrentLine(SourceFile& Source) {
  DeletePairs(Source, -1, {MarkerCurrentLine, MarkerCurrentLineBack});
}

// User markers are single, not pairs, and no session is told of them.
void ClearUserMarkers() {
  if (SourceFile* active = DebugHost->ActiveSource(); active && !DebugHost->IsProjectTabActive())
    DebugHost->DeleteMarker(*active, -1, MarkerUser);
}

// Sends the breakpoints, the watch list and the purifier settings first; command 2 follows once
// they are all out.
void StartDebuggerSession(RunningDebugger& Debugger) {
  for (SourceFile* source : DebugHost->OpenSources()) {
    if (FindDebuggerByFile(source) != &Debugger) continue;
    ClearDebuggerLineMarkers(*source);
    int fileIndex = DebuggerFileIndexOfSource(Debugger, source);
    for (int line = DebugHost->NextMarkerLine(*source, 0, MarkerBreakpoint); line >= 0;
         line = DebugHost->NextMarkerLine(*source, line + 1, MarkerBreakpoint))
      SendDebuggerCommand(Debugger, 3, SetBreakpoint, (fileIndex << LineIdLineBits) | line);
  }
  if (CompileTarget* target = DebugHost->FindCompileTarget(Debugger.TargetId)) {
    SetDebugOutputHistory(Debugger, target->DebugOutputHistory);
    std::vector<WatchEntry> watches = WatchListEntries(target->Watchlist, Debugger.ProcedureTable);
    // The variable's name is sent with a closing zero byte.
    for (const WatchEntry& watch : watches)
      SendDebuggerCommandData(Debugger, 21, watch.Procedure, 0, watch.Variable + std::string(1, '\0'));
    // One request after the last watch covers them all, and an empty list sends none.
    if (!watches.empty()) SendDebuggerCommand(Debugger, 23);
    ApplyPurifierSettingsText(Debugger, target->PurifierGranularity);
  }
  RefreshAllDebuggerWindows();
  SendDebuggerCommand(Debugger, 2, 0);
  DebugHost->UpdateDebuggerMenuStates();
}
