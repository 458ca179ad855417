// The main menu commands: what each command number does, and whether the
// subsystem that carries it out has joined the program. Headless: the main
// window's part goes through CommandWindow.
#include "commands.h"

#include "catalog.h"
#include "dispatcher.h"
#include "mainmenu.h"
#include "shell.h"

// Runs a menu command by its number and answers whether that number can run at all.
// HandleMainMenuCommand settles Quit first, then lets RunRangeCommand claim the numbered ranges,
// then drops editor-only commands while a form's design view is showing, and last hands the number
// to the Run... function for its band. Those functions go through Call and Ask, so an entry point
// that is not filled in is passed over. IsCommandAvailable repeats the same numbering to test the
// entry points without running them, so a renumbered or added command must be changed in both
// places. The shared state is Commands, CommandWindow and the two force flags.
CommandEntryPoints Commands;
CommandWindowHooks CommandWindow;
// Compile writes both together and sets at most one of them to 1: the pair is 0,0 for commands 52
// and 54, 1,0 for 55 and 0,1 for 56.
int64_t ForceDebugger = 0, ForceNoDebugger = 0;

namespace {

// The numbered ranges of the menus; each index is checked against what it names.
constexpr int LastRecentFileItem = 263, LastRecentProjectItem = 363, LastExternalToolItem = 465,
              LastHelpFileItem = 566, LastDefaultTargetItem = 666, LastBuildTargetItem = 767,
              FirstTemplateItem = 771, LastTemplateItem = 779, FirstPanelItem = 780, LastPanelItem = 785,
              EditTargetItem = 786, DefaultTargetItem = 787, EnableTargetItem = 788;
// The Templates tool's buttons, in the order of its popup menu's commands 771..779.
constexpr int TemplateButtons[] = {GADGET_Template_Use,    GADGET_Template_Add,       GADGET_Template_Edit,
                                   GADGET_Template_Remove, GADGET_Template_AddDir,    GADGET_Template_RemoveDir,
                                   GADGET_Template_Rename, GADGET_Template_Up,        GADGET_Template_Down};
// Tool identifiers of the commands 88..97 that open a panel tool (96 is the diff dialog).
const char* const PanelToolCommands[] = {"VariableViewer", "ColorPicker", "AsciiTable", "Explorer", "ProcedureBrowser",
                                         "Issues",         "ProjectPanel", "Templates", nullptr,    "WebView"};

// Calling an empty std::function throws std::bad_function_call, so the test here is what lets a
// command run while its subsystem is absent. The arguments are evaluated even when the entry is
// empty. The result is void, which allows the "return Call(...)" form used throughout the void
// functions below.
template <typename Entry, typename... Arguments>
void Call(const Entry& entry, Arguments&&... values) {
  if (entry) entry(std::forward<Arguments>(values)...);
}

// An empty query answers false, and callers rely on that meaning: no form designer means the
// editor gets the command, no default target query means a source compile, no busy query means the
// compiler may be restarted.
bool Ask(const std::function<bool()>& query) { return query && query(); }

// The facts are asked for anew on each call, so a function that tests several of them together
// keeps one copy. Without the hook the result is a value-initialized record.
SourceMenuFacts Facts() { return MenuLists.SourceFacts ? MenuLists.SourceFacts() : SourceMenuFacts{}; }

bool ProjectOpen() { return Services.IsProjectOpen && Services.IsProjectOpen(); }

// Without the hook the count is 0, so each target index fails the comparison with it and the
// target commands do nothing.
int TargetCount() { return MenuLists.ProjectTargets ? int(MenuLists.ProjectTargets().size()) : 0; }

// A compile of the project's default target rather than of the active source.
bool IsProjectCompile() {
  SourceMenuFacts facts = Facts();
  // All three parts are needed: a source that belongs to no project compiles by itself even while
  // a project with a default target is open, and so does a project file when no default target is
  // set.
  return facts.HasActiveSource && (facts.IsProjectTab || facts.IsProjectFile) && Ask(Commands.HasDefaultTarget);
}

// Closes every source but the project tab, which only its own command closes.
void CloseAllSources() {
  // The question covers all sources and comes before the loop because CloseActiveSource does not
  // ask; a refusal here leaves every tab open.
  if (!Dispatch.AskSaveAllSources || !Dispatch.AskSaveAllSources()) return;
  // The count is taken once, before anything closes, and bounds the loop. With the project tab and
  // three sources open it is 3, so three rounds run and the project tab stays.
  int count = Commands.ClosableSourceCount ? Commands.ClosableSourceCount() : 0;
  for (int i = 0; i < count; i++) {
    // Closing acts on whichever source is active, so the project tab has to be stepped away from
    // first. The same question is asked again afterwards, because the selection finds nothing to
    // move to when the project tab is alone.
    if (Ask(Commands.IsProjectTabActive)) Call(Commands.SelectLastNonProjectSource);
    if (Ask(Commands.IsProjectTabActive)) return;  // nothing but the project is left
    Call(Commands.CloseActiveSource);
  }
}

void Compile(bool syntaxCheck, int64_t forceOn, int64_t forceOff) {
  // The flags are set before any entry point is called, since the compile reads them while it
  // runs. Setting both each time also clears what an earlier forced compile left behind.
  ForceDebugger = forceOn, ForceNoDebugger = forceOff;
  if (IsProjectCompile()) return Call(Commands.CompileProjectTarget, syntaxCheck);
  // A form's code view is brought up to date before the compile starts, so that the compiled code
  // matches the design. The order matters: after the compile it would be too late.
  if (Facts().IsFormSource) Call(Commands.FormUpdateCodeView);
  Call(Commands.CompileActiveSource, syntaxCheck);
}

void CreateExecutable() {
  // The project case opens a window for the default target, while a single source goes straight to
  // creating its executable. The choice is the same one Compile makes.
  if (IsProjectCompile()) return Call(Commands.OpenCreateAppWindow);
  if (Facts().IsFormSource) Call(Commands.FormUpdateCodeView);
  Call(Commands.CreateExecutableForSource);
}

void RestartCompilerCommand() {
  // While the compiler is busy the user gets a message and the restart is not attempted.
  if (Ask(Commands.IsCompilerBusy)) ShowMessageRequester("Mallowscript", Language("Compiler", "Busy"), 0);
  else Call(Commands.RestartCompiler);
}

void SetNewLine(int newLine) {
  // Setting the new line type marks the source modified, so choosing the type it already has must
  // stop here, or an untouched source would count as changed.
  if (Facts().NewLine == newLine) return;
  Call(Commands.SetSourceNewLine, newLine);
  Call(CommandWindow.UpdateSourceMenuStates);
}

// Undo, redo and the clipboard act on the form designer when it shows a form.
void EditOrFormCommand(const std::function<void()>& editor, const std::function<void()>& form) {
  // The view decides, not the kind of source: a form shown as code still gets the editor's action.
  // Both operands are references of the same type, so the chosen function is called without being
  // copied.
  Call(Ask(Commands.IsFormDesignViewActive) ? form : editor);
}

void OnNonFormSource(const std::function<void()>& action) {
  // This looks at the kind of source, unlike EditOrFormCommand, so these actions are withheld from
  // a form even when its code view is showing.
  if (!Facts().IsFormSource) Call(action);
}

void FindAgain(bool backward) {
  if (Facts().IsProjectTab) return;
  // With nothing to search for, finding again turns into opening the find window; false opens it
  // without replace.
  if (!Ask(Commands.HasSearchText)) return Call(Commands.OpenFindWindow, false);
  Call(Commands.FindInActiveSource, backward);
}

void ToggleErrorLog() {
  if (!Commands.ErrorLogShown) return;
  // The entry works with 0 and 1, so subtracting from 1 flips it: 0 gives 1 and 1 gives 0. Any
  // other value would not toggle.
  int shown = 1 - Commands.ErrorLogShown();
  // The new state is stored first, then the window follows, then the check mark of command 72
  // itself, so that all three agree.
  Call(Commands.SetErrorLogShown, shown);
  Call(CommandWindow.ShowOrHideErrorLog, shown);
  Call(CommandWindow.SetMenuCheck, 72, shown != 0);
}

void ClearErrorLog() {
  // The visible list and the stored lines are separate and both must be emptied. The menu states
  // come last because they are refreshed from the result.
  Call(CommandWindow.ClearErrorLogGadget);
  Call(Commands.ClearErrorLogLines);
  Call(CommandWindow.UpdateDebuggerMenuStates);
}

void CopyErrorLog() {
  if (!CommandWindow.ErrorLogLines) return;
  std::string text;
  // Each line gets its own line end, the last one included: "a" and "b" become "a\nb\n".
  for (const std::string& line : CommandWindow.ErrorLogLines()) text += line + "\n";
  // An empty log leaves the clipboard as it was instead of wiping it. A log holding one blank line
  // still yields "\n" and is copied.
  if (!text.empty()) Call(CommandWindow.SetClipboardText, text);
}

void ZoomCommand(const std::function<void()>& action) {
  SourceMenuFacts facts = Facts();
  // Stricter than OnNonFormSource: the project tab is excluded along with forms.
  if (!facts.IsFormSource && !facts.IsProjectTab) Call(action);
}

// The target with that index becomes the only default, its item the only one checked.
void ChooseDefaultTarget(int index) {
  int count = TargetCount();
  // The menu range can be wider than the project's list, so an index with no target behind it is
  // ignored. With 3 targets, indexes 0 to 2 pass. Negative indexes are not tested here, as the
  // caller's range check rules them out.
  if (!ProjectOpen() || index >= count) return;
  Call(Commands.SetDefaultTarget, index);
  // Every item is set, not just the new one, so that the previous default loses its check mark.
  // The second bound keeps the loop within the menu's own target items when the project has more
  // targets than that.
  for (int i = 0; i < count && i < MaxMenuTargets; i++) Call(CommandWindow.SetMenuCheck, FirstDefaultTargetItem + i, i == index);
}

// The numbered ranges; false when MenuItem is in none of them.
bool RunRangeCommand(int item) {
  // True means the number belongs to a range, not that something ran: an empty entry point or a
  // rejected index still returns true, and the caller then stops looking. Some entries receive an
  // index counted from the range's start, others the raw item number, as the parameter names in
  // CommandEntryPoints tell.
  if (item >= FirstRecentFileItem && item <= LastRecentProjectItem) {
    // Files and projects share one entry and one run of numbers counted from 1: item 263 is entry
    // 100, the last file, and item 264 is entry 101, the first project.
    Call(Commands.OpenRecentFileEntry, item - FirstRecentFileItem + 1);
  } else if (item >= FirstExternalToolItem && item <= LastExternalToolItem) {
    Call(Commands.RunExternalTool, item);
  } else if (item >= FirstHelpFileItem && item <= LastHelpFileItem) {
    Call(Commands.OpenHelpFileMenuItem, item);
  } else if (item >= FirstDefaultTargetItem && item <= LastDefaultTargetItem) {
    ChooseDefaultTarget(item - FirstDefaultTargetItem);
  } else if (item >= FirstBuildTargetItem && item <= LastBuildTargetItem) {
    if (ProjectOpen() && item - FirstBuildTargetItem < TargetCount()) Call(Commands.BuildOneTarget, item - FirstBuildTargetItem);
  } else if (item >= FirstTemplateItem && item <= LastTemplateItem) {
    // The popup command is translated into the button that does the same work, so the tool handles
    // a single kind of event: item 773 is index 2, the Edit button. The table must keep one entry
    // for each number from 771 to 779.
    Call(Commands.TemplatesToolEvent, TemplateButtons[item - FirstTemplateItem]);
  } else if (item >= FirstPanelItem && item <= LastPanelItem) {
    Call(Commands.ProjectPanelMenuCommand, item);
  } else if (item == EditTargetItem) {
    Call(Commands.EditSelectedTarget);
  } else if (item == DefaultTargetItem) {
    Call(Commands.ToggleSelectedTargetDefault);
  } else if (item == EnableTargetItem) {
    // The last range has no upper end, so its test comes after those of the other ranges.
    Call(Commands.ToggleSelectedTargetEnabled);
  } else if (item >= FirstSourceListItem) {
    Call(Commands.SelectSource, item - FirstSourceListItem);
  } else {
    return false;
  }
  return true;
}

void RunFileCommand(int item) {
  switch (item) {
    case 0: return Call(Commands.NewSource);
    case 1: return Call(Commands.OpenFilesWithRequester);
    case 2: return Call(Commands.SaveActiveSource);
    case 3: return Call(Commands.SaveSourceAs);
    case 4: return Call(Commands.SaveAllSources);
    case 5: return Call(Commands.ReloadActiveSource);
    case 6:
      // A false answer cancels the close; the close itself would not ask again.
      if (Ask(Commands.AskSaveActiveSource)) Call(Commands.CloseActiveSource);
      return;
    case 7: return CloseAllSources();
    case 8: {
      SourceMenuFacts facts = Facts();
      // Comparing with the file needs a source that has a name, which the project tab and a new
      // unnamed source do not offer.
      if (!facts.IsProjectTab && facts.IsNamed) Call(Commands.DiffActiveSourceWithFile);
      return;
    }
    case 9:
    case 10:
      // The menu order doubles as the value: item 9 passes 0 for plain and item 10 passes 1 for
      // UTF-8. Items 11 to 13 give the new line types 0 to 2 in the same way.
      Call(Commands.ChangeSourceEncoding, item - 9);
      return Call(CommandWindow.UpdateSourceMenuStates);
    case 11:
    case 12:
    case 13: return SetNewLine(item - 11);
    case 14: return Call(Commands.ShowActiveSourceFolder);
    case 15: return Call(Commands.OpenPreferencesWindow);
    case 16: return Call(Commands.OpenHistoryWindow);
  }
}

void RunEditCommand(int item) {
  switch (item) {
    case 18: return EditOrFormCommand(Commands.EditorUndo, Commands.FormUndo);
    case 19: return EditOrFormCommand(Commands.EditorRedo, Commands.FormRedo);
    case 20: return EditOrFormCommand(Commands.EditorCut, Commands.FormDesignerCut);
    case 21: return EditOrFormCommand(Commands.EditorCopy, Commands.FormDesignerCopy);
    case 22: return EditOrFormCommand(Commands.EditorPaste, Commands.FormDesignerPaste);
    case 23: return OnNonFormSource(Commands.PasteAsComment);
    case 24: return Call(Commands.CommentSelectedLines);
    case 25: return Call(Commands.UncommentSelectedLines);
    case 26: return Call(Commands.ReindentSelectedLines);
    case 27: return EditOrFormCommand(Commands.EditorSelectAll, Commands.FormDesignerSelectAll);
    case 28: return Call(Commands.OpenGotoWindow);
    case 29: return Call(Commands.GotoMatchingKeyword);
    case 30: return Call(Commands.GotoLastViewedLine);
    case 31: return Call(Commands.ToggleCurrentFold);
    case 32: return Call(Commands.ToggleAllFolds);
    case 33: return Call(Commands.ToggleLineMarker);
    case 34: return Call(Commands.GotoNextMarker);
    case 35: return Call(Commands.ClearErrorMarkers);
    case 36: return Call(Commands.OpenFindWindow, false);
    case 37: return FindAgain(false);
    case 38: return FindAgain(true);
    case 39: return Call(Commands.OpenFindInFilesWindow);
    case 40: return Call(Commands.OpenFindWindow, true);
  }
}

void RunProjectAndCompilerCommand(int item) {
  switch (item) {
    // Commands 41 and 44 open the same window; true makes it a new project, false edits the open
    // one.
    case 41: return Call(Commands.OpenProjectOptionsWindow, true);
    case 42: return Call(Commands.OpenProjectWithRequester);
    case 43: return Call(Commands.CloseProject);
    case 44: return Call(Commands.OpenProjectOptionsWindow, false);
    case 45: return Call(Commands.AddSourceToProject);
    case 46: return Call(Commands.RemoveSourceFromProject);
    case 47:
      if (ProjectOpen()) Call(Commands.OpenProjectFolder);
      return;
    case 48: return Call(Commands.NewFormFile);
    case 51: return Call(Commands.OpenImageManager);
    case 52: return Compile(false, 0, 0);
    // Run picks between target and source by the same test as Compile, so the program that starts
    // belongs to what a compile at this moment would build.
    case 53: return Call(IsProjectCompile() ? Commands.RunProjectTarget : Commands.RunActiveSource);
    case 54: return Compile(true, 0, 0);
    case 55: return Compile(false, 1, 0);
    case 56: return Compile(false, 0, 1);
    case 57: return RestartCompilerCommand();
    case 58: {
      SourceMenuFacts facts = Facts();
      // Besides the project tab and files of the project, a source must be a code source to have
      // compiler options; other kinds of file are left out.
      if (facts.HasActiveSource && (facts.IsProjectTab || facts.IsProjectFile || facts.IsCodeSource))
        Call(Commands.OpenCompilerOptionsWindow, false);
      return;
    }
    case 59: return CreateExecutable();
    case 60:
      if (ProjectOpen()) Call(Commands.BuildAllTargets);
      return;
  }
}

void RunDebuggerCommand(int item) {
  // The tables hold the addresses of the entry points, not copies, so Call sees whatever is filled
  // in at that moment. Position is meaning here: item 68 is index 6, ShowEmptyWebView, and
  // inserting an entry shifts every command after it.
  const std::function<void()>* actions[] = {
      &Commands.DebuggerStop,      &Commands.DebuggerContinue,     &Commands.DebuggerStep,
      &Commands.DebuggerStepX,     &Commands.DebuggerStepOver,     &Commands.DebuggerStepOut,
      &Commands.ShowEmptyWebView,  &Commands.ToggleBreakpoint,     &Commands.ClearBreakpoints,
      &Commands.OpenDataBreakpointsWindow};  // 62..71
  const std::function<void()>* windows[] = {
      &Commands.ClearDebuggerLineMarkers, &Commands.ShowDebugOutputWindow, &Commands.OpenWatchListWindow,
      &Commands.OpenVariableWindow,       &Commands.OpenProfilerWindow,    &Commands.OpenDebuggerHistoryWindow,
      &Commands.OpenMemoryViewer,         &Commands.OpenLibraryViewer,     &Commands.OpenAsmWindow,
      &Commands.OpenPurifierWindow};  // 75..84
  if (item == 61) {
    // The option is flipped before the menu states are refreshed, so that they show its new value.
    Call(Commands.ToggleTargetDebugger);
    Call(CommandWindow.UpdateDebuggerMenuStates);
  } else if (item >= 62 && item <= 71) {
    Call(*actions[item - 62]);
  } else if (item == 72) {
    ToggleErrorLog();
  } else if (item == 73) {
    ClearErrorLog();
  } else if (item == 74) {
    CopyErrorLog();
  } else if (item >= 75 && item <= 84) {
    Call(*windows[item - 75]);
  }
}

void RunToolsCommand(int item) {
  switch (item) {
    case 85: return Call(Commands.OpenPanelTool, std::string("Form"));
    case 86: return Call(Commands.OpenStructureViewer);
    case 87: return Call(Commands.OpenFileViewerWindow);
    // This case must stay ahead of the default branch: 96 falls inside 88..97, and its slot in
    // PanelToolCommands is null, from which no std::string may be built.
    case 96: return Call(Commands.OpenDiffDialog);
    case 98: return Call(Commands.OpenAddToolsWindow);
    case 99: return Call(Commands.ShowContextHelp);
    case 100: return Call(Commands.CheckForUpdatesNow);
    case 101: return Call(Commands.OpenAboutWindow);
    default:
      // The table index is the distance from 88, so item 92 is index 4 and opens ProcedureBrowser.
      if (item >= 88 && item <= 97) Call(Commands.OpenPanelTool, std::string(PanelToolCommands[item - 88]));
  }
}

void RunEditorShortcut(int item) {
  switch (item) {
    case 102: return Call(Commands.SwitchSourceTab, false);
    case 103: return Call(Commands.SwitchSourceTab, true);
    case 104: return Call(Commands.ShiftSelectedComments, true);
    case 105: return Call(Commands.ShiftSelectedComments, false);
    case 106: return Call(Commands.ExpandSelectionBlock);
    case 107: return Call(Commands.ShrinkSelectionBlock);
    case 108: return OnNonFormSource(Commands.MoveSelectedLinesUp);
    case 109: return OnNonFormSource(Commands.MoveSelectedLinesDown);
    case 110: return OnNonFormSource(Commands.DeleteSelectedLines);
    case 111: return OnNonFormSource(Commands.DuplicateSelection);
    // Zooming in and out share one entry and differ in the sign of the step. The lambda reads the
    // global Commands when it runs and needs no capture.
    case 116: return ZoomCommand([] { Call(Commands.ZoomEditor, 1); });
    case 117: return ZoomCommand([] { Call(Commands.ZoomEditor, -1); });
    case 118: return ZoomCommand(Commands.ResetEditorZoom);
    case 119: return Call(Commands.ShowAutoComplete);
    case 120: return Call(Commands.ConfirmAutoComplete);
    case 122: return Call(Commands.RescanActiveSource);
    default:
      // The four commands map to the changes 0 to 3, so item 114 passes 2, which inverts the case.
      if (item >= 112 && item <= 115) Call(Commands.ChangeSelectionCase, item - 112);
  }
}

// Which entry point a command of the enumeration needs.
bool IsEnumeratedCommandAvailable(int item) {
  const CommandEntryPoints& c = Commands;
  switch (item) {
    case 0: return bool(c.NewSource);
    case 1: return bool(c.OpenFilesWithRequester);
    case 2: return bool(c.SaveActiveSource);
    case 3: return bool(c.SaveSourceAs);
    case 4: return bool(c.SaveAllSources);
    case 5: return bool(c.ReloadActiveSource);
    case 6: return c.AskSaveActiveSource && c.CloseActiveSource;
    // Closing all sources depends on every one of these: without the project tab queries the loop
    // could not keep the project tab open.
    case 7: return Dispatch.AskSaveAllSources && c.ClosableSourceCount && c.CloseActiveSource && c.IsProjectTabActive && c.SelectLastNonProjectSource;
    case 8: return bool(c.DiffActiveSourceWithFile);
    case 9: case 10: return bool(c.ChangeSourceEncoding);
    case 11: case 12: case 13: return bool(c.SetSourceNewLine);
    case 14: return bool(c.ShowActiveSourceFolder);
    case 15: return bool(c.OpenPreferencesWindow);
    case 16: return bool(c.OpenHistoryWindow);
    case 17: return true;
    // Either side is enough, since the view at the time of the command decides which of the two is
    // called.
    case 18: return c.EditorUndo || c.FormUndo;
    case 19: return c.EditorRedo || c.FormRedo;
    case 20: return c.EditorCut || c.FormDesignerCut;
    case 21: return c.EditorCopy || c.FormDesignerCopy;
    case 22: return c.EditorPaste || c.FormDesignerPaste;
    case 23: return bool(c.PasteAsComment);
    case 24: return bool(c.CommentSelectedLines);
    case 25: return bool(c.UncommentSelectedLines);
    case 26: return bool(c.ReindentSelectedLines);
    case 27: return c.EditorSelectAll || c.FormDesignerSelectAll;
    case 28: return bool(c.OpenGotoWindow);
    case 29: return bool(c.GotoMatchingKeyword);
    case 30: return bool(c.GotoLastViewedLine);
    case 31: return bool(c.ToggleCurrentFold);
    case 32: return bool(c.ToggleAllFolds);
    case 33: return bool(c.ToggleLineMarker);
    case 34: return bool(c.GotoNextMarker);
    case 35: return bool(c.ClearErrorMarkers);
    case 36: case 40: return bool(c.OpenFindWindow);
    // The find window is required as well, because FindAgain opens it when no search text has been
    // entered.
    case 37: case 38: return c.OpenFindWindow && c.HasSearchText && c.FindInActiveSource;
    case 39: return bool(c.OpenFindInFilesWindow);
    case 41: case 44: return bool(c.OpenProjectOptionsWindow);
    case 42: return bool(c.OpenProjectWithRequester);
    case 43: return bool(c.CloseProject);
    case 45: return bool(c.AddSourceToProject);
    case 46: return bool(c.RemoveSourceFromProject);
    case 47: return bool(c.OpenProjectFolder);
    case 48: return bool(c.NewFormFile);
    // These two numbers have no case in RunProjectAndCompilerCommand; their availability follows
    // the dispatcher's form designer hook.
    case 49: case 50: return bool(Dispatch.FormDesignerEvent);
    case 51: return bool(c.OpenImageManager);
    // Until projects can say which target is their default, every compile is a source's.
    case 52: case 54: case 55: case 56: return c.CompileActiveSource && (c.CompileProjectTarget || !c.HasDefaultTarget);
    // Once HasDefaultTarget is filled in, a run may lead to a project target, so RunProjectTarget
    // must be there too. Without that query, RunActiveSource alone is enough.
    case 53: return c.RunActiveSource && (c.RunProjectTarget || !c.HasDefaultTarget);
    case 57: return bool(c.RestartCompiler);
    case 58: return bool(c.OpenCompilerOptionsWindow);
    // Which of the two is used depends on the active source, so both must be present.
    case 59: return c.OpenCreateAppWindow && c.CreateExecutableForSource;
    case 60: return bool(c.BuildAllTargets);
    case 61: return bool(c.ToggleTargetDebugger);
    case 72: return c.ErrorLogShown && c.SetErrorLogShown;
    case 73: return bool(c.ClearErrorLogLines);
    case 74: return true;  // copies what the log shows
    case 85: case 88: case 89: case 90: case 91: case 92: case 93: case 94: case 95: case 97: return bool(c.OpenPanelTool);
    case 86: return bool(c.OpenStructureViewer);
    case 87: return bool(c.OpenFileViewerWindow);
    case 96: return bool(c.OpenDiffDialog);
    case 98: return bool(c.OpenAddToolsWindow);
    case 99: return bool(c.ShowContextHelp);
    case 100: return bool(c.CheckForUpdatesNow);
    case 101: return bool(c.OpenAboutWindow);
    case 102: case 103: return bool(c.SwitchSourceTab);
    case 104: case 105: return bool(c.ShiftSelectedComments);
    case 106: return bool(c.ExpandSelectionBlock);
    case 107: return bool(c.ShrinkSelectionBlock);
    case 108: return bool(c.MoveSelectedLinesUp);
    case 109: return bool(c.MoveSelectedLinesDown);
    case 110: return bool(c.DeleteSelectedLines);
    case 111: return bool(c.DuplicateSelection);
    case 112: case 113: case 114: case 115: return bool(c.ChangeSelectionCase);
    case 116: case 117: return bool(c.ZoomEditor);
    case 118: return bool(c.ResetEditorZoom);
    case 119: case 121: return bool(c.ShowAutoComplete);  // the auto-complete window takes 121 itself
    case 120: return bool(c.ConfirmAutoComplete);
    case 122: return bool(c.RescanActiveSource);
    default: break;
  }
  // One table spans 62 to 84. The null slots stand for 72 to 74, which the switch has already
  // answered; they keep the later entries at their places, so that item 75 is still index 13.
  const std::function<void()>* debugger[] = {
      &c.DebuggerStop,     &c.DebuggerContinue,          &c.DebuggerStep,      &c.DebuggerStepX,
      &c.DebuggerStepOver, &c.DebuggerStepOut,           &c.ShowEmptyWebView,  &c.ToggleBreakpoint,
      &c.ClearBreakpoints, &c.OpenDataBreakpointsWindow, nullptr,              nullptr,
      nullptr,             &c.ClearDebuggerLineMarkers,  &c.ShowDebugOutputWindow, &c.OpenWatchListWindow,
      &c.OpenVariableWindow, &c.OpenProfilerWindow,      &c.OpenDebuggerHistoryWindow, &c.OpenMemoryViewer,
      &c.OpenLibraryViewer, &c.OpenAsmWindow,            &c.OpenPurifierWindow};  // 62..84
  // The range test comes before the lookup because && stops at the first false, which keeps
  // numbers such as 123 from reading past the table; the null test likewise precedes the
  // dereference.
  return item >= 62 && item <= 84 && debugger[item - 62] && bool(*debugger[item - 62]);
}

}  // namespace

bool IsCommandAvailable(int MenuItem) {
  // Numbers below the recent files are single commands with their own rules; from there on, one
  // entry point answers for a whole range.
  if (MenuItem >= 0 && MenuItem < FirstRecentFileItem) return IsEnumeratedCommandAvailable(MenuItem);
  if (MenuItem <= LastRecentProjectItem) return bool(Commands.OpenRecentFileEntry);
  if (MenuItem >= FirstExternalToolItem && MenuItem <= LastExternalToolItem) return bool(Commands.RunExternalTool);
  if (MenuItem >= FirstHelpFileItem && MenuItem <= LastHelpFileItem) return bool(Commands.OpenHelpFileMenuItem);
  if (MenuItem >= FirstDefaultTargetItem && MenuItem <= LastDefaultTargetItem) return bool(Commands.SetDefaultTarget);
  if (MenuItem >= FirstBuildTargetItem && MenuItem <= LastBuildTargetItem) return bool(Commands.BuildOneTarget);
  if (MenuItem >= FirstTemplateItem && MenuItem <= LastTemplateItem) return bool(Commands.TemplatesToolEvent);
  if (MenuItem >= FirstPanelItem && MenuItem <= LastPanelItem) return bool(Commands.ProjectPanelMenuCommand);
  if (MenuItem == EditTargetItem) return bool(Commands.EditSelectedTarget);
  if (MenuItem == DefaultTargetItem) return bool(Commands.ToggleSelectedTargetDefault);
  if (MenuItem == EnableTargetItem) return bool(Commands.ToggleSelectedTargetEnabled);
  if (MenuItem >= FirstSourceListItem) return bool(Commands.SelectSource);
  return false;
}

int64_t HandleMainMenuCommand(int MenuItem) {
  // Quit comes before the other tests, so neither a range nor the design view can hold it back.
  // The result is the user's answer about unsaved sources, or 1 when there is no hook to ask.
  if (MenuItem == CommandQuit) return Dispatch.AskSaveAllSources ? Dispatch.AskSaveAllSources() : 1;
  // The ranges are handled before the design view test, so recent files, targets and the source
  // list keep working while a form is being designed.
  if (MenuItem < 0 || RunRangeCommand(MenuItem)) return 0;
  if (IsEditorOnlyCommand(MenuItem) && Ask(Commands.IsFormDesignViewActive)) return 0;   // the code view is hidden
  // Each bound is the last number of its band, and the tests must stay in rising order, since each
  // relies on the ones before it having failed: item 57 passes 16 and 40 and stops at 60. A number
  // between two known commands reaches a function that has no case for it and does nothing.
  if (MenuItem <= 16) RunFileCommand(MenuItem);
  else if (MenuItem <= 40) RunEditCommand(MenuItem);
  else if (MenuItem <= 60) RunProjectAndCompilerCommand(MenuItem);
  else if (MenuItem <= 84) RunDebuggerCommand(MenuItem);
  else if (MenuItem <= 101) RunToolsCommand(MenuItem);
  else if (MenuItem <= 122) RunEditorShortcut(MenuItem);
  return 0;
}
