// The command table: every command reaches its subsystem's entry point, or is
// reported unavailable while that entry point is missing; the numbered ranges
// check their index; Close All leaves the project tab alone.
#include <gtest/gtest.h>

#include "catalog.h"
#include "commands.h"
#include "mainmenu.h"
#include "shell.h"

namespace {

// Shared log of the stub calls. Run empties it before a command and joins it afterwards, so the
// text a test compares holds that command's calls in the order they were made.
std::vector<std::string> Calls;
// Handed out through MenuLists.SourceFacts on each request, so a test that changes a field here
// affects the next command without installing a new stub.
SourceMenuFacts Facts;
// The ANSWER stubs and IsProjectOpen read these when they are called, not when they are installed.
// A test can therefore flip one between two Run calls; SetUp puts them back.
bool SearchText = true, FormDesignView = false, ProjectTab = false, DefaultTarget = false, ProjectOpen = true;
int TargetCount = 3;

// The blank goes in only once text is non-empty, so no calls give "" and the two calls A and B
// give "A B" with no blank at either end.
std::string Join(const std::vector<std::string>& calls) {
  std::string text;
  for (const std::string& call : calls) text += (text.empty() ? "" : " ") + call;
  return text;
}

// For a std::string argument this overload wins over the template, which would hand the string to
// std::to_string and not compile. Numbers and flags take the template, so true is recorded as "1"
// and -1 as "-1".
std::string Argument(const std::string& value) { return value; }
template <typename Value> std::string Argument(Value value) { return std::to_string(value); }

// Each entry point records its name and arguments.
#define RECORD(name)                                                                  \
  Commands.name = [](auto... values) {                                                \
    std::string call = #name;                                                         \
    ((call += "(" + Argument(values) + ")"), ...);                                    \
    Calls.push_back(call);                                                            \
  }
// The value is an expression evaluated inside the lambda at each call. Nothing is recorded, so
// questions a command asks do not show up in the expected texts.
#define ANSWER(name, value) Commands.name = [] { return value; }

// Installs the stubs by plain assignment and clears nothing, so it has to run after the tables are
// emptied. A test that wants another answer overwrites the single entry afterwards.
void FillEveryEntryPoint() {
  RECORD(NewSource); RECORD(OpenFilesWithRequester); RECORD(SaveActiveSource); RECORD(SaveSourceAs);
  RECORD(SaveAllSources); RECORD(ReloadActiveSource); RECORD(CloseActiveSource); RECORD(SelectLastNonProjectSource);
  // The comma operator records the question and then answers true, which lets command 6 go on to
  // CloseActiveSource. Both names stand in its expected text, question first.
  Commands.AskSaveActiveSource = [] { return Calls.push_back("AskSaveActiveSource"), true; };
  // Two closable sources are the reason command 7 is expected to close exactly twice. ProjectTab
  // is false by default, so no SelectLastNonProjectSource appears between the two closes.
  ANSWER(ClosableSourceCount, 2); ANSWER(IsProjectTabActive, ProjectTab);
  RECORD(ChangeSourceEncoding); RECORD(SetSourceNewLine); RECORD(ShowActiveSourceFolder);
  RECORD(OpenProjectOptionsWindow); RECORD(OpenProjectWithRequester); RECORD(CloseProject);
  RECORD(AddSourceToProject); RECORD(RemoveSourceFromProject); RECORD(OpenProjectFolder);
  RECORD(OpenRecentFileEntry); RECORD(SetDefaultTarget); RECORD(BuildOneTarget); RECORD(ProjectPanelMenuCommand);
  RECORD(EditSelectedTarget); RECORD(ToggleSelectedTargetDefault); RECORD(ToggleSelectedTargetEnabled);
  RECORD(SelectSource); RECORD(SwitchSourceTab);
  RECORD(OpenPreferencesWindow); RECORD(OpenHistoryWindow); RECORD(OpenFindWindow); ANSWER(HasSearchText, SearchText);
  RECORD(FindInActiveSource); RECORD(OpenFindInFilesWindow); RECORD(OpenGotoWindow); RECORD(OpenDiffDialog);
  RECORD(DiffActiveSourceWithFile); RECORD(CheckForUpdatesNow);
  RECORD(EditorUndo); RECORD(EditorRedo); RECORD(EditorCut); RECORD(EditorCopy); RECORD(EditorPaste);
  RECORD(PasteAsComment); RECORD(CommentSelectedLines); RECORD(UncommentSelectedLines); RECORD(ReindentSelectedLines);
  RECORD(EditorSelectAll); RECORD(GotoMatchingKeyword); RECORD(GotoLastViewedLine); RECORD(ToggleCurrentFold);
  RECORD(ToggleAllFolds); RECORD(ToggleLineMarker); RECORD(GotoNextMarker); RECORD(ShiftSelectedComments);
  RECORD(ExpandSelectionBlock); RECORD(ShrinkSelectionBlock); RECORD(MoveSelectedLinesUp); RECORD(MoveSelectedLinesDown);
  RECORD(DeleteSelectedLines); RECORD(DuplicateSelection); RECORD(ChangeSelectionCase); RECORD(ZoomEditor);
  RECORD(ResetEditorZoom); RECORD(ShowAutoComplete); RECORD(ConfirmAutoComplete); RECORD(RescanActiveSource);
  ANSWER(IsFormDesignViewActive, FormDesignView);
  RECORD(FormUndo); RECORD(FormRedo); RECORD(FormDesignerCut); RECORD(FormDesignerCopy); RECORD(FormDesignerPaste);
  RECORD(NewFormFile); RECORD(OpenImageManager); RECORD(FormUpdateCodeView);
  RECORD(CompileActiveSource); RECORD(CompileProjectTarget); RECORD(RunActiveSource); RECORD(RunProjectTarget);
  // Not busy by default, so command 57 reaches RestartCompiler. The busy case replaces this one
  // entry in its own test.
  ANSWER(IsCompilerBusy, false); RECORD(RestartCompiler); RECORD(OpenCompilerOptionsWindow); RECORD(OpenCreateAppWindow);
  RECORD(CreateExecutableForSource); RECORD(BuildAllTargets); ANSWER(HasDefaultTarget, DefaultTarget);
  RECORD(ToggleTargetDebugger); RECORD(DebuggerStop); RECORD(DebuggerContinue); RECORD(DebuggerStep);
  RECORD(DebuggerStepX); RECORD(DebuggerStepOver); RECORD(DebuggerStepOut); RECORD(ToggleBreakpoint);
  RECORD(ClearBreakpoints); RECORD(OpenDataBreakpointsWindow); RECORD(ClearErrorMarkers); RECORD(ClearDebuggerLineMarkers);
  RECORD(ShowDebugOutputWindow); RECORD(OpenWatchListWindow); RECORD(OpenVariableWindow); RECORD(OpenProfilerWindow);
  RECORD(OpenDebuggerHistoryWindow); RECORD(OpenMemoryViewer); RECORD(OpenLibraryViewer); RECORD(OpenAsmWindow);
  // The log is reported as hidden, so command 72 is expected to ask for the opposite state,
  // SetErrorLogShown(1), and then to set its own menu check to 1.
  RECORD(OpenPurifierWindow); ANSWER(ErrorLogShown, 0); RECORD(SetErrorLogShown); RECORD(ClearErrorLogLines);
  RECORD(OpenPanelTool); RECORD(OpenStructureViewer); RECORD(OpenFileViewerWindow); RECORD(OpenAddToolsWindow);
  RECORD(ShowContextHelp); RECORD(RunExternalTool); RECORD(OpenHelpFileMenuItem); RECORD(TemplatesToolEvent);
  RECORD(ShowEmptyWebView); RECORD(OpenAboutWindow);
  // This entry sits in Dispatch, not in Commands, so a test that removes the subsystems must clear
  // both tables. The answer 1 lets Close All and Quit go on; 0 is the cancelled question.
  Dispatch.AskSaveAllSources = [] { return Calls.push_back("AskSaveAllSources"), 1; };
  Dispatch.FormDesignerEvent = [](const WindowEvent&) {};
}

// The tables under test are globals, so they are rebuilt before each test and a test may overwrite
// entries without restoring them. MessageBoxHook is not among them: a test that sets it has to
// clear it itself.
struct CommandsTest : testing::Test {
  void SetUp() override {
    std::string language = "English", file;
    LoadLanguage({&language, &file, "", {}});
    Calls.clear();
    // Emptying comes before FillEveryEntryPoint at the end of SetUp. In the other order the stubs
    // would be wiped again and the commands would count as unavailable.
    Commands = {};
    CommandWindow = {};
    Dispatch = {};
    Services = {};
    SearchText = true, FormDesignView = false, ProjectTab = false, DefaultTarget = false, ProjectOpen = true;
    TargetCount = 3;
    // NewLine = 1 describes a source that already has new line mode 1. That is why command 12 is
    // expected to do nothing while 11 and 13 call SetSourceNewLine with 0 and 2.
    Facts = SourceMenuFacts{.HasActiveSource = true, .IsNamed = true, .NewLine = 1};
    MenuLists = {};
    MenuLists.SourceFacts = [] { return Facts; };
    // Builds the list anew from TargetCount at each request. With three targets the numbers 567 to
    // 569 and 668 to 670 are valid, and 570 and 671 are the first ones past the end.
    MenuLists.ProjectTargets = [] { return std::vector<std::pair<std::string, bool>>(size_t(TargetCount), {"t", false}); };
    Services.IsProjectOpen = [] { return ProjectOpen; };
    CommandWindow.UpdateSourceMenuStates = [] { Calls.push_back("UpdateSourceMenuStates"); };
    CommandWindow.UpdateDebuggerMenuStates = [] { Calls.push_back("UpdateDebuggerMenuStates"); };
    // Recorded under the short name Check, with the item and then 0 or 1, so "Check(568,1)" means
    // that menu item 568 was ticked.
    CommandWindow.SetMenuCheck = [](int item, bool checked) { Calls.push_back("Check(" + std::to_string(item) + "," + std::to_string(checked) + ")"); };
    FillEveryEntryPoint();
  }
  // Returns the recorded calls and drops the handler's own result. Tests that care about the
  // result, such as those for Quit, call HandleMainMenuCommand directly.
  std::string Run(int item) {
    Calls.clear();
    HandleMainMenuCommand(item);
    return Join(Calls);
  }
};

TEST_F(CommandsTest, EveryCommandReachesItsEntryPoint) {
  // Each row pairs a command number with the joined log; "" means that nothing was recorded. In
  // the ranges the argument follows from the number: 164 gives recent file 1 and 263 gives 100,
  // 670 gives target 670 - 668 = 2, and 1800 gives source 1800 - 1791 = 9. Choosing default target
  // 568 also rewrites the checks of all three targets, so that only one stays ticked.
  const std::pair<int, const char*> routes[] = {
      {0, "NewSource"}, {1, "OpenFilesWithRequester"}, {2, "SaveActiveSource"}, {3, "SaveSourceAs"},
      {4, "SaveAllSources"}, {5, "ReloadActiveSource"}, {6, "AskSaveActiveSource CloseActiveSource"},
      {7, "AskSaveAllSources CloseActiveSource CloseActiveSource"}, {8, "DiffActiveSourceWithFile"},
      {9, "ChangeSourceEncoding(0) UpdateSourceMenuStates"}, {10, "ChangeSourceEncoding(1) UpdateSourceMenuStates"},
      {11, "SetSourceNewLine(0) UpdateSourceMenuStates"}, {12, ""}, {13, "SetSourceNewLine(2) UpdateSourceMenuStates"},
      {14, "ShowActiveSourceFolder"}, {15, "OpenPreferencesWindow"}, {16, "OpenHistoryWindow"}, {17, "AskSaveAllSources"},
      {18, "EditorUndo"}, {19, "EditorRedo"}, {20, "EditorCut"}, {21, "EditorCopy"}, {22, "EditorPaste"},
      {23, "PasteAsComment"}, {24, "CommentSelectedLines"}, {25, "UncommentSelectedLines"}, {26, "ReindentSelectedLines"},
      {27, "EditorSelectAll"}, {28, "OpenGotoWindow"}, {29, "GotoMatchingKeyword"}, {30, "GotoLastViewedLine"},
      {31, "ToggleCurrentFold"}, {32, "ToggleAllFolds"}, {33, "ToggleLineMarker"}, {34, "GotoNextMarker"},
      {35, "ClearErrorMarkers"}, {36, "OpenFindWindow(0)"}, {37, "FindInActiveSource(0)"}, {38, "FindInActiveSource(1)"},
      {39, "OpenFindInFilesWindow"}, {40, "OpenFindWindow(1)"}, {41, "OpenProjectOptionsWindow(1)"},
      {42, "OpenProjectWithRequester"}, {43, "CloseProject"}, {44, "OpenProjectOptionsWindow(0)"},
      {45, "AddSourceToProject"}, {46, "RemoveSourceFromProject"}, {47, "OpenProjectFolder"}, {48, "NewFormFile"},
      {49, ""}, {50, ""}, {51, "OpenImageManager"}, {52, "CompileActiveSource(0)"}, {53, "RunActiveSource"},
      {54, "CompileActiveSource(1)"}, {55, "CompileActiveSource(0)"}, {56, "CompileActiveSource(0)"},
      {57, "RestartCompiler"}, {58, "OpenCompilerOptionsWindow(0)"}, {59, "CreateExecutableForSource"},
      {60, "BuildAllTargets"}, {61, "ToggleTargetDebugger UpdateDebuggerMenuStates"}, {62, "DebuggerStop"},
      {63, "DebuggerContinue"}, {64, "DebuggerStep"}, {65, "DebuggerStepX"}, {66, "DebuggerStepOver"},
      {67, "DebuggerStepOut"}, {68, "ShowEmptyWebView"}, {69, "ToggleBreakpoint"}, {70, "ClearBreakpoints"},
      {71, "OpenDataBreakpointsWindow"}, {72, "SetErrorLogShown(1) Check(72,1)"},
      {73, "ClearErrorLogLines UpdateDebuggerMenuStates"}, {74, ""}, {75, "ClearDebuggerLineMarkers"},
      {76, "ShowDebugOutputWindow"}, {77, "OpenWatchListWindow"}, {78, "OpenVariableWindow"}, {79, "OpenProfilerWindow"},
      {80, "OpenDebuggerHistoryWindow"}, {81, "OpenMemoryViewer"}, {82, "OpenLibraryViewer"}, {83, "OpenAsmWindow"},
      {84, "OpenPurifierWindow"}, {85, "OpenPanelTool(Form)"}, {86, "OpenStructureViewer"}, {87, "OpenFileViewerWindow"},
      {88, "OpenPanelTool(VariableViewer)"}, {89, "OpenPanelTool(ColorPicker)"}, {90, "OpenPanelTool(AsciiTable)"},
      {91, "OpenPanelTool(Explorer)"}, {92, "OpenPanelTool(ProcedureBrowser)"}, {93, "OpenPanelTool(Issues)"},
      {94, "OpenPanelTool(ProjectPanel)"}, {95, "OpenPanelTool(Templates)"}, {96, "OpenDiffDialog"},
      {97, "OpenPanelTool(WebView)"}, {98, "OpenAddToolsWindow"}, {99, "ShowContextHelp"}, {100, "CheckForUpdatesNow"},
      {101, "OpenAboutWindow"}, {102, "SwitchSourceTab(0)"}, {103, "SwitchSourceTab(1)"},
      {104, "ShiftSelectedComments(1)"}, {105, "ShiftSelectedComments(0)"}, {106, "ExpandSelectionBlock"},
      {107, "ShrinkSelectionBlock"}, {108, "MoveSelectedLinesUp"}, {109, "MoveSelectedLinesDown"},
      {110, "DeleteSelectedLines"}, {111, "DuplicateSelection"}, {112, "ChangeSelectionCase(0)"},
      {113, "ChangeSelectionCase(1)"}, {114, "ChangeSelectionCase(2)"}, {115, "ChangeSelectionCase(3)"},
      {116, "ZoomEditor(1)"}, {117, "ZoomEditor(-1)"}, {118, "ResetEditorZoom"}, {119, "ShowAutoComplete"},
      {120, "ConfirmAutoComplete"}, {121, ""}, {122, "RescanActiveSource"},
      // The numbered ranges, at both ends.
      {164, "OpenRecentFileEntry(1)"}, {263, "OpenRecentFileEntry(100)"}, {264, "OpenRecentFileEntry(101)"},
      {363, "OpenRecentFileEntry(200)"}, {364, ""}, {365, "RunExternalTool(365)"}, {465, "RunExternalTool(465)"},
      {466, "OpenHelpFileMenuItem(466)"}, {566, "OpenHelpFileMenuItem(566)"},
      {568, "SetDefaultTarget(1) Check(567,0) Check(568,1) Check(569,0)"}, {570, ""}, {666, ""}, {667, ""},
      {670, "BuildOneTarget(2)"}, {671, ""}, {768, ""}, {771, "TemplatesToolEvent(754)"}, {779, "TemplatesToolEvent(744)"},
      {780, "ProjectPanelMenuCommand(780)"}, {785, "ProjectPanelMenuCommand(785)"}, {786, "EditSelectedTarget"},
      {787, "ToggleSelectedTargetDefault"}, {788, "ToggleSelectedTargetEnabled"}, {789, ""}, {1790, ""},
      {1791, "SelectSource(0)"}, {1800, "SelectSource(9)"}};
  // The rows share one fixture. The stubs only record or answer, so a row leaves Facts and the
  // project state as they were for the next one.
  for (auto [item, expected] : routes) {
    EXPECT_EQ(Run(item), expected) << "command " << item;
    // Rows up to 122 must be available even where the expected text is empty, as for 12, 49 or 74:
    // doing nothing in this state differs from having no entry point. Higher rows include numbers
    // outside the ranges, so availability is not asserted for them.
    if (item <= 122) {
      EXPECT_TRUE(IsCommandAvailable(item)) << "command " << item;
    }
  }
}

TEST_F(CommandsTest, CommandsWithoutTheirSubsystemAreUnavailableAndDoNothing) {
  // Facts, MenuLists and Services stay filled: there is still a named active source and an open
  // project. A refusal below must therefore come from the missing entry points and not from the
  // state.
  Commands = {};
  Dispatch = {};
  // Runs past the highest number in the routes table, 1800, and also covers the gaps between the
  // ranges, so an unassigned number has to be refused as well.
  for (int item = 0; item < 2000; item++) {
    bool alwaysThere = item == CommandQuit || item == 74;  // Copy Log copies what the log shows
    EXPECT_EQ(IsCommandAvailable(item), alwaysThere) << "command " << item;
    // Quit is left out here because its result is 1, the sign to end, where the others return 0.
    // It gets its own check after the loop.
    if (item != CommandQuit) {
      EXPECT_EQ(HandleMainMenuCommand(item), 0) << "command " << item;
    }
  }
  EXPECT_EQ(HandleMainMenuCommand(CommandQuit), 1);  // with nothing to save the IDE ends
}

// The steps build on each other: a flag set in one stays set until a later line replaces it.
// Moving a step can change what the following ones test.
TEST_F(CommandsTest, ConditionsOfTheCommands) {
  SearchText = false;
  EXPECT_EQ(Run(37), "OpenFindWindow(0)");  // no search text yet: the find window
  // Only this field changes, so the source is still active and named. SearchText is still false
  // too, yet command 37 no longer opens the find window: the project tab is decisive.
  Facts.IsProjectTab = true;
  EXPECT_EQ(Run(37), "");
  EXPECT_EQ(Run(116), "");  // no zoom on the project tab
  EXPECT_EQ(Run(8), "");
  // Assigning the whole struct also drops IsProjectTab from the steps above; setting single fields
  // would have left it on.
  Facts = SourceMenuFacts{.HasActiveSource = true, .IsFormSource = true};
  // With the design view in front, 18 and 22 are routed to the form's own undo and paste, while 23
  // and 110 are expected to do nothing.
  FormDesignView = true;
  EXPECT_EQ(Run(18), "FormUndo");
  EXPECT_EQ(Run(22), "FormDesignerPaste");
  EXPECT_EQ(Run(23), "");
  EXPECT_EQ(Run(110), "");
  // The editor's commands, shortcut-only ones too, leave the hidden code view alone.
  for (int item : {24, 104, 106, 112, 119, 122}) EXPECT_EQ(Run(item), "") << item;
  EXPECT_EQ(Run(102), "SwitchSourceTab(0)");
  // The source is still a form source, but its code view is now in front and command 112 works
  // again. So the view decides here, not the kind of source.
  FormDesignView = false;
  EXPECT_EQ(Run(112), "ChangeSelectionCase(0)");
  FormDesignView = true;
  // The text fixes the order as well: FormUpdateCodeView has to come before the compile. The same
  // holds for creating an executable in the next check.
  EXPECT_EQ(Run(52), "FormUpdateCodeView CompileActiveSource(0)");
  EXPECT_EQ(Run(59), "FormUpdateCodeView CreateExecutableForSource");
  // A project file with a default target compiles the target.
  Facts = SourceMenuFacts{.HasActiveSource = true, .IsProjectFile = true};
  // FormDesignView is still true at this point, but Facts now describe a project file and not a
  // form, so no FormUpdateCodeView is expected in the texts below.
  DefaultTarget = true;
  EXPECT_EQ(Run(54), "CompileProjectTarget(1)");
  EXPECT_EQ(Run(53), "RunProjectTarget");
  EXPECT_EQ(Run(59), "OpenCreateAppWindow");
  // The returned text is not looked at; the outcome is in the two globals. Command 55 must set one
  // and clear the other, and 56 must swap them, so that both are never on together.
  Run(55);
  EXPECT_EQ(ForceDebugger, 1);
  EXPECT_EQ(ForceNoDebugger, 0);
  Run(56);
  EXPECT_EQ(ForceDebugger, 0);
  EXPECT_EQ(ForceNoDebugger, 1);
  // The source commands alone are enough while no project can name a default target.
  Commands.CompileProjectTarget = nullptr;
  Commands.RunProjectTarget = nullptr;
  // HasDefaultTarget is still filled, so a default target could be chosen with nothing there to
  // compile or run it. That makes 52 and 53 unavailable although the source commands exist.
  EXPECT_FALSE(IsCommandAvailable(52));
  EXPECT_FALSE(IsCommandAvailable(53));
  // DefaultTarget is still true and the active source is still a project file, but nothing can ask
  // for the target any more. Command 52 therefore falls back to CompileActiveSource.
  Commands.HasDefaultTarget = nullptr;
  EXPECT_EQ(Run(52), "CompileActiveSource(0)");
  EXPECT_TRUE(IsCommandAvailable(52) && IsCommandAvailable(53) && IsCommandAvailable(54));
  // Without a project the project's commands and ranges do nothing.
  ProjectOpen = false;
  // 567 and 668 are the first numbers of the two target ranges, and ProjectTargets still returns
  // three entries. The index would pass, so it is the closed project that stops them.
  for (int item : {47, 60, 567, 668}) EXPECT_EQ(Run(item), "") << "command " << item;
  // Compiler options need a code source or a project source.
  Facts = SourceMenuFacts{.HasActiveSource = true, .IsCodeSource = false};
  EXPECT_EQ(Run(58), "");
}

TEST_F(CommandsTest, QuitAsksToSaveAndCanBeCancelled) {
  Dispatch.AskSaveAllSources = [] { return 0; };
  EXPECT_EQ(HandleMainMenuCommand(CommandQuit), 0);
  Dispatch.AskSaveAllSources = [] { return 1; };
  EXPECT_EQ(HandleMainMenuCommand(CommandQuit), 1);
  // An ordinary command has to return 0 even though the save question would answer 1, because the
  // caller tells quitting from other commands by this result.
  EXPECT_EQ(HandleMainMenuCommand(0), 0);
}

TEST_F(CommandsTest, CloseAllNeverClosesTheProjectTab) {
  // The project tab is active and last in the list: each round selects the last
  // other source before closing.
  static int open = 3;
  static bool projectActive = true;
  // Set again because static initializers run only once; when the test is repeated in one process
  // the values would otherwise be those the previous pass left behind.
  open = 3, projectActive = true;
  Commands.ClosableSourceCount = [] { return open; };
  Commands.IsProjectTabActive = [] { return projectActive; };
  // Selecting leaves the project tab only while another source is open; with open at 0 the project
  // tab stays active.
  Commands.SelectLastNonProjectSource = [] { projectActive = open == 0; Calls.push_back("Select"); };
  // Closing falls back to the project tab, so each round has to select again before it may close.
  // From 3 open sources this gives three pairs of Select and Close and ends at 0.
  Commands.CloseActiveSource = [] { open--, projectActive = true; Calls.push_back("Close"); };
  EXPECT_EQ(Run(7), "AskSaveAllSources Select Close Select Close Select Close");
  EXPECT_EQ(open, 0);
  // A cancelled save question closes nothing.
  open = 2;
  // This stub does not record its own call, so the empty text means that neither Select nor Close
  // happened after the answer 0.
  Dispatch.AskSaveAllSources = [] { return 0; };
  EXPECT_EQ(Run(7), "");
}

TEST_F(CommandsTest, RestartWhileBusyTellsTheUser) {
  std::string shown;
  // The hook refers to the local string shown, so it must be cleared before the test returns. It
  // stores the box's text and answers 0.
  MessageBoxHook = [&](const std::string&, const std::string& text, int) { return shown = text, 0; };
  Commands.IsCompilerBusy = [] { return true; };
  EXPECT_EQ(Run(57), "");
  // Compared with the catalog entry and not with a literal, so rewording the message does not
  // break the test.
  EXPECT_EQ(shown, Language("Compiler", "Busy"));
  MessageBoxHook = nullptr;
}

}  // namespace
