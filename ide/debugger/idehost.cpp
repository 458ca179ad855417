// The debugger inside the IDE: the host that reaches the main window, the
// requesters and (once they are connected) the sources and the editor, and the
// debugger's places in the dispatcher and shutdown.
#include <ctime>

#include "debugger_private.h"
#include "libraryplugins.h"
#include <algorithm>

#include "commands.h"
#include "editor/editor.h"
#include "maintoolbar.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/requesters.h"
#include "platform/gui/scintilla.h"
#include "shell.h"

// Connects the debugger to the IDE it runs in. ConnectDebugger installs IdeHost as the debugger's
// host and fills the dispatcher, service and command hooks, so control enters from menus and
// editor events and reaches sources and editors back through DebugHost. DebugHost starts at
// NoHost, whose base class methods still offer the requesters and the clock. The hooks look up
// DebugHost, DebuggerIde and CommandWindow when they run, not when they are connected, so those
// may be filled later.
DebuggerHooks DebuggerIde;

namespace {

// Scintilla's marker calls take a mask of markers for the search.
int EditorOf(const SourceFile& source) { return source.Editor > 0 && pl::IsGadget(source.Editor) ? source.Editor : 0; }

// Each editor call goes through EditorOf, which gives 0 for a source without a live editor gadget.
// Changes are then skipped and queries give a neutral answer, so callers may pass a source whose
// editor is gone.
class IdeDebuggerHost : public DebuggerHost {
 public:
  // The pointers are borrowed: SourceList keeps the ownership, so the result must not be kept past
  // the closing of a source. The project tab's entry is left out because it holds no code.
  std::vector<SourceFile*> OpenSources() override {
    std::vector<SourceFile*> sources;
    for (auto& source : SourceList)
      if (source && source.get() != ProjectSource) sources.push_back(source.get());
    return sources;
  }
  // The leading :: reaches the global of the same name, which this method hides inside the class.
  // The project tab counts as no active source, so callers must expect null.
  SourceFile* ActiveSource() override { return ::ActiveSource == ProjectSource ? nullptr : ::ActiveSource; }
  bool IsProjectTabActive() override { return ProjectSource && ::ActiveSource == ProjectSource; }
  // Success is judged by the outcome: the file must be the active source after the call, whatever
  // the service did.
  bool OpenSourceFile(const std::string& file) override {
    CallService(Services.OpenSourceFile, file);
    return ::ActiveSource && IsSameFile(::ActiveSource->FileName, file);
  }
  int SourceLineCount(SourceFile& source) override {
    int editor = EditorOf(source);
    return editor ? int(pl::sci::GetLineCount(editor)) : 0;
  }
  void GotoSourceLine(SourceFile& source, int line1) override {
    if (EditorOf(source)) GotoSourcePosition(source, line1, 1);
  }
  int CaretLine(SourceFile& source) override { return std::max(source.CurrentLine - 1, 0); }
  void AddMarker(SourceFile& source, int line, int marker) override {
    if (int editor = EditorOf(source)) pl::sci::MarkerAdd(editor, line, marker);
  }
  void DeleteMarker(SourceFile& source, int line, int marker) override {
    int editor = EditorOf(source);
    // A negative line removes this marker from the whole document; markers of other numbers stay.
    if (editor && line < 0) pl::sci::MarkerDeleteAll(editor, marker);
    else if (editor) pl::sci::MarkerDelete(editor, line, marker);
  }
  int NextMarkerLine(SourceFile& source, int from, int marker) override {
    int editor = EditorOf(source);
    // The search takes a bit mask, not a marker number: marker 3 becomes 1 << 3 = 8. Without an
    // editor the answer is -1, the same as when no further line carries the marker.
    return editor ? int(pl::sci::MarkerNext(editor, from, 1 << marker)) : -1;
  }
  // The store of the kept lines shows the active source's lines itself.
  void ShowLogLine(const std::string& line) override {
    if (!DebuggerIde.KeepSourceLogLine) AddErrorLogLine(line);
  }
  void KeepSourceLogLine(SourceFile& source, const std::string& line) override {
    CallService(DebuggerIde.KeepSourceLogLine, source, line);
  }
  // Without the leading :: this method would call itself without end.
  void ShowStatusMessage(const std::string& text, int duration) override { ::ShowStatusMessage(text, duration); }
  // Sessions run sources, and a source is its own compile target.
  CompileTarget* FindCompileTarget(int64_t id) override { return FindSourceByID(id); }
  void RaiseMainWindow() override { CallService(Services.BringMainWindowToFront); }
  void ShowUrlInWebView(const std::string& url) override { CallService(DebuggerIde.ShowUrlInWebView, url); }
  // An unset hook counts as not shown.
  bool IsProgramShown() override { return DebuggerIde.IsProgramShown && DebuggerIde.IsProgramShown(); }
  void UpdateDebuggerMenuStates() override { CallService(DebuggerIde.UpdateDebuggerMenuStates); }
};

IdeDebuggerHost IdeHost;
DebuggerHost NoHost;

// Call this once: the menu facts below wrap the provider found in place, so a second call would
// wrap this one in itself.
void ConnectCommands() {
  Commands.DebuggerStop = [] { DebuggerStop(nullptr); };
  Commands.DebuggerContinue = [] { DebuggerContinue(nullptr); };
  Commands.DebuggerStep = [] { DebuggerStep(nullptr); };
  Commands.DebuggerStepX = [] { DebuggerStepX(nullptr); };
  Commands.DebuggerStepOver = [] { DebuggerStepOver(nullptr); };
  Commands.DebuggerStepOut = [] { DebuggerStepOut(nullptr); };
  // These commands share the handler of the debugger menu, so a shortcut and its menu item act
  // alike; OpenWatchListWindow, for example, runs HandleDebuggerMenuCommand(77). The first entry
  // spells out std::pair so that the bare braces after it get their type.
  for (auto [command, item] : {std::pair{&Commands.ToggleBreakpoint, 69}, {&Commands.ClearBreakpoints, 70},
                               {&Commands.ClearDebuggerLineMarkers, 75}, {&Commands.ShowDebugOutputWindow, 76},
                               {&Commands.OpenWatchListWindow, 77}, {&Commands.OpenVariableWindow, 78},
                               {&Commands.OpenDebuggerHistoryWindow, 80}, {&Commands.OpenMemoryViewer, 81},
                               {&Commands.OpenProfilerWindow, 79}, {&Commands.OpenLibraryViewer, 82},
                               {&Commands.OpenAsmWindow, 83}, {&Commands.OpenPurifierWindow, 84},
                               {&Commands.OpenDataBreakpointsWindow, 71}})
    *command = [item] { HandleDebuggerMenuCommand(item); };
  // The mouse resting over the text asks the running program for the value there.
  EditorEvents.DwellStarted = [](SourceFile&, intptr_t position) { DebuggerEvaluateAtMouse(position); };
  // F9 and Alt+click into the editor's margin.
  EditorEvents.BreakpointClicked = [](SourceFile& source, int line) {
    // ToggleBreakpoint takes a line but no source, so a click in a source that is not active must
    // be dropped here.
    if (&source == DebugHost->ActiveSource()) ToggleBreakpoint(line);
  };
  // What the menu shows of the active source's session.
  MenuLists.DebuggerFacts = [previous = MenuLists.DebuggerFacts] {
    // Starts from the facts of the earlier provider, so its fields survive; with no provider the
    // source counts as non-code.
    DebuggerMenuFacts facts = previous ? previous() : DebuggerMenuFacts{.IsNonCode = true};
    if (RunningDebugger* debugger = FindDebuggerForSource(DebugHost->ActiveSource())) {
      facts.HasDebugger = true;
      facts.ProgramState = debugger->State;
      // A session without a channel cannot be sent commands, so the menu treats it as one that
      // just reports.
      facts.OnlyReports = !debugger->Channel;
      facts.HasWatchList = debugger->Windows[WatchListSlot] != 0;
      facts.HasDataBreakpoints = debugger->Windows[DataBreakpointSlot] != 0;
    }
    return facts;
  };
}

}  // namespace

// Never null, so callers use it without a check; SetDebuggerHost keeps this by turning null into
// NoHost.
DebuggerHost* DebugHost = &NoHost;

void SetDebuggerHost(DebuggerHost* Host) { DebugHost = Host ? Host : &NoHost; }

// The requesters here are base class defaults that IdeDebuggerHost does not override, so they work
// the same with either host.
int DebuggerHost::MessageBox(const std::string& Title, const std::string& Text, int Flags) {
  return ShowMessageRequester(Title, Text, Flags);
}

std::string DebuggerHost::AskSaveFileName(const std::string& Title, const std::string& Start, const std::string& Pattern) {
  return pl::SaveFileRequester(Title, Start, Pattern);
}

std::string DebuggerHost::AskSaveFile(const std::string& Title, const std::string& Start, const std::string& Pattern,
                                      int PatternIndex, int& Chosen) {
  return pl::SaveFileRequester(Title, Start, Pattern, PatternIndex, &Chosen);
}

std::string DebuggerHost::AskInput(const std::string& Title, const std::string& Text, const std::string& Default) {
  // A requester without a value and one left empty both give "", so a caller cannot tell them
  // apart.
  return pl::InputRequester(Title, Text, Default).value_or("");
}

int64_t DebuggerHost::LocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Seconds since the epoch moved by the zone's present offset, so that dividing them gives local
  // clock times: with an offset of 7200, 1000 becomes 8200.
  return int64_t(now) + local.tm_gmtoff;
}

void ConnectDebugger() {
  SetDebuggerHost(&IdeHost);
  Dispatch.DebuggerWindowMenuEvent = [](int window, const WindowEvent& event) {
    // Events of other kinds answer 0 here and reach the debugger through
    // DispatchDebuggerWindowEvent below.
    return event.Kind == WindowEventKind::Menu ? DebuggerWindowMenuEvent(window, event.MenuItem) : 0;
  };
  Dispatch.DispatchDebuggerWindowEvent = [](int, const WindowEvent& event) { return DispatchDebuggerWindowEvent(event); };
  Services.EndAllDebuggers = EndAllDebuggers;
  Services.UnloadLibraryViewerPlugins = UnloadLibraryViewerPlugins;
  Dispatch.PollDebuggers = PollDebuggers;
  // The host calls DebuggerIde, which passes the call on to CommandWindow.
  DebuggerIde.UpdateDebuggerMenuStates = [] { CallService(CommandWindow.UpdateDebuggerMenuStates); };
  ConnectCommands();
}
