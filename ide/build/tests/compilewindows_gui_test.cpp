// The error log panel and the compile windows in the running IDE under a display, with
// the fake compiler as the installation's compiler: the log follows the active source,
// keeps 256 lines a source and obeys its menu items; a compile shows the progress window,
// whose Abort ends a compile that would run for a minute; warnings fill their window,
// whose double-click goes to the line; an error in a macro shows the expanded macro.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "build/compilecommands.h"
#include "build/tests/fakecompiler.h"
#include "build/errorlogpanel.h"
#include "commands.h"
#include "debugger/debugger.h"
#include "editor/editor.h"
#include "mainmenu.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/clock.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "preferences/preferences.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/sourcetabs.h"
#include "testing/ide_parts.h"
#include "tools/tools.h"
#include "testing/gui_test_support.h"

namespace {

// Drives one running IDE through a single scenario in which later checks build on what earlier
// ones left behind, such as b.mw, opened by the log checks and looked up again by the compile
// checks. Each compile follows the same path: Steer writes the fake compiler's answers,
// HandleMainMenuCommand runs the menu item, and the windows, editors and logs are inspected
// afterwards. The command returns only when the compile has ended, so whatever must happen during
// it is done from a wrapped Build.PumpEvents. Wrapped hooks capture locals by reference and are
// put back before their function returns. The three paths here are filled in by the test before
// the IDE starts.
std::string Home, Steering, Folder;

// Reads the gadget's own rows and not the source's stored lines, so comparing the result with
// LogLines proves that panel and store agree.
std::vector<std::string> PanelLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < pl::CountGadgetItems(GADGET_ErrorLog); i++) lines.push_back(pl::GetGadgetItemText(GADGET_ErrorLog, i));
  return lines;
}

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
// before the IDE reads it. The result can be null, so callers assert on it before use.
SourceFile* Open(const std::string& name, const std::string& text) {
  std::ofstream(Folder + name) << text;
  EXPECT_EQ(OpenSourceFile(Folder + name, true), 1) << name;
  return FindSourceByFileName(Folder + name);
}

bool IsDisabled(int item) { return pl::IsMenuItemDisabled(MainMenu, item); }

void CheckErrorLog() {
  // Lines are compared word for word below, so stamps have to be off until the one check that
  // wants them.
  DebuggerSetting("LogTimeStamp") = 0;
  SourceFile* a = Open("a.mw", "a = 1\n");
  SourceFile* b = Open("b.mw", "b = 2\n");
  ASSERT_TRUE(a && b);
  ASSERT_EQ(ActiveSource, b);
  // Only b's log is emptied, as b is active. What a's log may already hold is unknown here, which
  // is why a's panel is later compared with its store and not with a fixed list.
  ClearActiveErrorLog();
  AddLogLine(a, "for a", 0);
  CallService(Services.AddLogLine, std::string("for b"));
  EXPECT_EQ(PanelLines(), (std::vector<std::string>{"for b"})) << "a line for another source is only kept";
  // This goes in by the debugger's hook instead of AddLogLine: the line must reach a's store while
  // the panel goes on showing b.
  DebuggerIde.KeepSourceLogLine(*a, "[ERROR] from a's program");
  EXPECT_EQ(PanelLines(), (std::vector<std::string>{"for b"}));

  ChangeActiveSource(a);
  std::vector<std::string> kept = a->LogLines.Lines;
  EXPECT_EQ(PanelLines(), kept);
  EXPECT_EQ(kept.back(), "[ERROR] from a's program");
  for (int i = 0; i < 300; i++) AddLogLine(a, "line " + std::to_string(i), 0);
  EXPECT_EQ(a->LogLines.Lines.size(), SourceLogLimit);
  EXPECT_EQ(PanelLines(), a->LogLines.Lines) << "the panel drops its first line with the store";
  EXPECT_EQ(PanelLines().front(), "line 44");

  DebuggerSetting("LogTimeStamp") = 1;
  CallService(Services.AddLogLine, std::string("stamped"));
  std::string stamped = PanelLines().back();
  // The stamp "[hh:mm:ss]" takes 10 characters, the blank one and "stamped" seven, 18 in all.
  // Index 9 is the closing bracket, so the text from there on is the same at any time of day.
  EXPECT_TRUE(stamped.size() == 18 && stamped[0] == '[' && stamped[3] == ':' && stamped.substr(9) == "] stamped") << stamped;
  DebuggerSetting("LogTimeStamp") = 0;

  // Show Error Log hides the panel for this source only.
  EXPECT_FALSE(IsDisabled(73));
  EXPECT_TRUE(MainWindow.ErrorLogVisible);
  HandleMainMenuCommand(72);
  EXPECT_EQ(a->ErrorLogShown, 0);
  EXPECT_FALSE(MainWindow.ErrorLogVisible);
  EXPECT_TRUE(IsDisabled(73) && IsDisabled(74)) << "Clear and Copy need the log shown";
  EXPECT_FALSE(pl::GetMenuItemState(MainMenu, 72));
  ChangeActiveSource(b);
  EXPECT_TRUE(MainWindow.ErrorLogVisible);
  EXPECT_TRUE(pl::GetMenuItemState(MainMenu, 72));
  // "stamped" is missing here because a was the active source when the service was called.
  EXPECT_EQ(PanelLines(), (std::vector<std::string>{"for b"}));
  HandleMainMenuCommand(73);
  EXPECT_TRUE(b->LogLines.Lines.empty());
  EXPECT_TRUE(PanelLines().empty());
  EXPECT_TRUE(IsDisabled(73) && IsDisabled(74)) << "Clear and Copy need lines";
  // a was hidden by item 72 above, and that choice has to survive the visit to b.
  ChangeActiveSource(a);
  EXPECT_FALSE(MainWindow.ErrorLogVisible);
  EXPECT_EQ(a->LogLines.Lines.size(), SourceLogLimit) << "the other source's log is untouched";
  // Item 72 toggles, so the second call shows a's panel again; the checks on the preference below
  // need both sources to have their log shown.
  HandleMainMenuCommand(72);
  EXPECT_TRUE(MainWindow.ErrorLogVisible);

  // The preference outranks each source's own flag and leaves the flag alone: with it back at 0,
  // a's panel returns without another use of item 72. The check follows a change of source both
  // times.
  Prefs.Global.AlwaysHideLog = 1;
  ChangeActiveSource(b);
  EXPECT_FALSE(MainWindow.ErrorLogVisible);
  EXPECT_TRUE(IsDisabled(72) && IsDisabled(73) && IsDisabled(74));
  Prefs.Global.AlwaysHideLog = 0;
  ChangeActiveSource(a);
  EXPECT_TRUE(MainWindow.ErrorLogVisible);
}

// Sends the close event through the IDE's dispatcher, so the window's own closing code runs. Does
// nothing when the window is not there.
void CloseWarningsWindowIfOpen() {
  WindowEvent close;
  close.Kind = WindowEventKind::CloseWindow, close.Window = WINDOW_Warnings;
  if (pl::IsWindow(WINDOW_Warnings)) DispatchWindowEvent(close);
}

// Same route as for the warnings window; used where a second compile has opened the macro window
// again.
void CloseMacroErrorWindowIfOpen() {
  WindowEvent close;
  close.Kind = WindowEventKind::CloseWindow, close.Window = WINDOW_MacroError;
  if (pl::IsWindow(WINDOW_MacroError)) DispatchWindowEvent(close);
}

// Replaces the whole answers file. The answers stay in force until the next call, so several
// compiles in a row can run on one set.
void Steer(const std::string& answer) { std::ofstream(Steering + "answers") << answer; }

std::string SelectedText(int gadget) {
  return pl::sci::GetTextRange(gadget, pl::sci::GetSelectionStart(gadget), pl::sci::GetSelectionEnd(gadget));
}

// The compiler says it works on for a minute: Details grows the window, Abort ends it.
void CheckProgressWindowAndAbort(SourceFile& source) {
  // Starts with the details folded away, so that the click on Details has a height to change.
  Prefs.Global.ShowCompilerProgress = 0;
  Steer("PROGRESS\tLINES\t10\n!SLEEP 60\nSUCCESS");
  // stage 0 waits for the window to be visible, 1 means Details was clicked, 2 that Abort was. The
  // hook runs many times, and the stage makes sure each button is clicked once.
  int stage = 0, smallHeight = 0;
  bool mainDisabledMeanwhile = false;
  std::string details;
  // The original hook is copied first: the wrapper has to call it, or the IDE would handle no
  // events during the compile.
  auto pump = Build.PumpEvents;
  Build.PumpEvents = [&] {
    pump();
    // The hook can also run before the window is up or after it has gone, when its gadgets cannot
    // be read.
    if (!pl::IsWindow(WINDOW_Compiler) || !pl::IsWindowVisible(WINDOW_Compiler)) return;
    if (stage == 0) {
      stage = 1;
      smallHeight = pl::WindowHeight(WINDOW_Compiler);
      mainDisabledMeanwhile = IsDisabled(52) && IsDisabled(54);
      details = pl::GetGadgetText(GADGET_Compiler_List);
      EXPECT_TRUE(ClickGadgetMiddle(GADGET_Compiler_Details));
    } else if (stage == 1 && Prefs.Global.ShowCompilerProgress && pl::WindowHeight(WINDOW_Compiler) > smallHeight + 200) {
      // Reached only once the window is more than 200 higher than before, so Abort is clicked in
      // the grown window.
      stage = 2;
      EXPECT_TRUE(ClickGadgetMiddle(GADGET_Compiler_Abort));
    }
  };
  int64_t start = pl::ElapsedMilliseconds();
  HandleMainMenuCommand(52);
  int64_t took = pl::ElapsedMilliseconds() - start;
  Build.PumpEvents = pump;
  EXPECT_EQ(stage, 2) << "the progress window never grew after Details";
  // The answers sleep for 60 seconds, so half of that tells an abort from a compile that ran to
  // its end.
  EXPECT_LT(took, 30000) << "Abort did not end the compile";
  EXPECT_TRUE(mainDisabledMeanwhile) << "Compile and Syntax check stay disabled while a compile runs";
  EXPECT_EQ(details, "Compilation in progress...");
  EXPECT_FALSE(pl::IsWindow(WINDOW_Compiler));
  EXPECT_EQ(CompilerBusy, 0);
  // The abort costs the running compiler, and the checks after this one need a ready one.
  EXPECT_TRUE(WaitUntil([] { return CompilerReady != 0; }, 10000)) << "the compiler is started again";
  EXPECT_FALSE(IsDisabled(52));
  EXPECT_EQ(&source, ActiveSource);
}

// While the app's project is made, before the first app step is announced, the
// status names the app build, not the compile that has ended; then each step.
void CheckAppBuildStatus() {
  // Each one-second sleep holds the answers back after a detail line, giving the pump time to
  // sample the status that belongs to it.
  Steer("PROGRESS\tLINES\t10\nPROGRESS\tASSEMBLING\nPROGRESS\tCORDOVALINE\tCreating a new cordova project.\n!SLEEP 1\n"
        "PROGRESS\tCREATINGAPP\t20\nPROGRESS\tCORDOVALINE\tAdding android platform\n!SLEEP 1\nSUCCESS");
  std::map<std::string, std::string> statusAfter;  // the last detail line -> the status text then
  auto pump = Build.PumpEvents;
  Build.PumpEvents = [&] {
    pump();
    if (!pl::IsGadget(GADGET_Compiler_List)) return;
    std::string details = pl::GetGadgetText(GADGET_Compiler_List);
    while (!details.empty() && details.back() == '\n') details.pop_back();
    // Takes the text after the last line break. With a single line rfind finds nothing, and npos +
    // 1 wraps to 0, which yields the whole text. Later samples for the same line overwrite earlier
    // ones, so the status it settled on is kept.
    statusAfter[details.substr(details.rfind('\n') + 1)] = pl::GetGadgetText(GADGET_Compiler_Text);
  };
  HandleMainMenuCommand(52);
  Build.PumpEvents = pump;
  // A line that was never sampled gives an empty string from the map, so the comparison fails
  // instead of crashing.
  EXPECT_EQ(statusAfter["Creating a new cordova project."], "Creating app...");
  EXPECT_EQ(statusAfter["Adding android platform"], "Creating app: 20 %");
}

void CheckWarningsWindow(SourceFile& a, SourceFile& b) {
  DebuggerSetting("AutoClearLog") = 1;
  CallService(Services.AddLogLine, std::string("from before"));
  Steer("WARNING\t2\nMESSAGE\tfirst\nOUTPUT\tCOMPLETE\nWARNING\t-1\nMESSAGE\tno line\nOUTPUT\tCOMPLETE\n"
        "WARNING\t3\nMESSAGE\tin b\nINCLUDEFILE\tb.mw\t1\nOUTPUT\tCOMPLETE\nSUCCESS");
  HandleMainMenuCommand(52);
  DebuggerSetting("AutoClearLog") = 0;
  std::vector<std::string> log = PanelLines();
  EXPECT_TRUE(std::find(log.begin(), log.end(), "from before") == log.end()) << "AutoClearLog empties the log first";
  ASSERT_TRUE(pl::IsWindow(WINDOW_Warnings));
  EXPECT_EQ(pl::GetWindowTitle(WINDOW_Warnings), "Compiler Warnings");
  ASSERT_EQ(pl::CountGadgetItems(GADGET_Warnings_List), 3);
  EXPECT_EQ(pl::GetGadgetItemText(GADGET_Warnings_List, 0, 0), "first");
  EXPECT_EQ(pl::GetGadgetItemText(GADGET_Warnings_List, 0, 1), "2");
  EXPECT_EQ(pl::GetGadgetItemText(GADGET_Warnings_List, 1, 1), "") << "a warning without a line";
  EXPECT_EQ(pl::GetGadgetItemText(GADGET_Warnings_List, 2, 2), "b.mw");
  // The event carries no row, so the row is selected in the list first. Flushing lets queued
  // events finish before the caller looks at the editors.
  auto doubleClick = [](int row) {
    pl::SetGadgetState(GADGET_Warnings_List, row);
    WindowEvent event;
    event.Kind = WindowEventKind::Gadget, event.Window = WINDOW_Warnings;
    event.Gadget = GADGET_Warnings_List, event.Type = pl::GadgetLeftDoubleClick;
    DispatchWindowEvent(event);
    FlushEvents();
  };
  doubleClick(2);
  EXPECT_EQ(ActiveSource, &b) << "the included file's warning opens it";
  ChangeActiveSource(&a);
  // Puts the caret at position 0, a known place, so that any jump by the next double-click shows.
  GotoSourcePosition(a, 1, 1);
  doubleClick(1);
  EXPECT_EQ(pl::sci::GetCurrentPos(a.Editor), 0) << "a warning without a line leaves the caret";
  ChangeActiveSource(&b);
  doubleClick(0);
  EXPECT_EQ(ActiveSource, &a) << "a warning of the compiled source goes back to it";
  EXPECT_EQ(SelectedText(a.Editor), "a2 = 2");
}

// The boxes shown while a command runs, their texts in order; none is really shown.
std::vector<std::string> BoxesOf(const std::function<void()>& command) {
  std::vector<std::string> boxes;
  auto hook = MessageBoxHook;
  MessageBoxHook = [&](const std::string& title, const std::string& text, int) {
    return boxes.push_back(title + ": " + text), 0;
  };
  command();
  MessageBoxHook = hook;
  return boxes;
}

void CheckMacroErrorWindow(SourceFile& a) {
  // The macro's four lines follow its header, and the error is in the third, "c = )"; the source's
  // own line is also 3. The macro window must show the lines indented and select the third with
  // its indent.
  Steer("ERROR\tSYNTAX\t3\nMESSAGE\tin macro\nMACRO\t3\t4\nIf x\nb = 1\nc = )\nEndIf\nMACRO\tCOMPLETE\nOUTPUT\tCOMPLETE");
  EXPECT_EQ(BoxesOf([] { HandleMainMenuCommand(52); }), (std::vector<std::string>{"Mallowscript: Line 3: in macro"}))
      << "the error is shown in a box when the user wants one";
  EXPECT_FALSE(pl::IsWindow(WINDOW_Compiler));
  EXPECT_FALSE(pl::IsWindow(WINDOW_Warnings)) << "a new compile closes the last one's warnings";
  ASSERT_TRUE(pl::IsWindow(WINDOW_MacroError));
  EXPECT_EQ(SelectedText(a.Editor), "a3 = 3") << "the error's own line in the source";
  EXPECT_EQ(PanelLines().back(), "[COMPILER] Line 3: in macro");
  EXPECT_EQ(pl::sci::GetText(GADGET_MacroError_Scintilla), "If x\n  b = 1\n  c = )\nEndIf\n");
  EXPECT_EQ(SelectedText(GADGET_MacroError_Scintilla), "  c = )");
  // Zeroed so that a positive width afterwards can only come from closing the window.
  Prefs.MacroErrorWidth = 0;
  WindowEvent close;
  close.Kind = WindowEventKind::CloseWindow, close.Window = WINDOW_MacroError;
  DispatchWindowEvent(close);
  EXPECT_FALSE(pl::IsWindow(WINDOW_MacroError));
  EXPECT_GT(Prefs.MacroErrorWidth, 0) << "its size is kept";

  DebuggerSetting("DisplayErrorWindow") = 0;
  // Runs on the same answers as before, so the macro window opens again and has to be closed
  // below.
  EXPECT_EQ(BoxesOf([] { HandleMainMenuCommand(52); }), std::vector<std::string>{}) << "no box when the user wants none";
  DebuggerSetting("DisplayErrorWindow") = 1;
  CloseMacroErrorWindowIfOpen();
}

// An error in an included file opens it at the line; its log, the one shown then,
// says what is wrong, and the log of the compiled source is left alone.
void CheckErrorInIncludedFile(SourceFile& a, SourceFile& b) {
  ChangeActiveSource(&a);
  Steer("ERROR\tSYNTAX\t2\nMESSAGE\tnot here\nINCLUDEFILE\tb.mw\t1\nOUTPUT\tCOMPLETE");
  EXPECT_EQ(BoxesOf([] { HandleMainMenuCommand(52); }), (std::vector<std::string>{"Mallowscript: Line 1: not here"}));
  EXPECT_EQ(ActiveSource, &b);
  EXPECT_EQ(SelectedText(b.Editor), "b = 2");
  ASSERT_FALSE(PanelLines().empty());
  EXPECT_EQ(PanelLines().back(), "[COMPILER] Line 1: not here");
  EXPECT_EQ(b.LogLines.Lines.back(), "[COMPILER] Line 1: not here");
  // a's log may still hold lines from earlier compiles, so only this error's text is looked for.
  for (const std::string& line : a.LogLines.Lines) EXPECT_EQ(line.find("not here"), std::string::npos) << line;
  ChangeActiveSource(&a);
}

// An error without a line (an output file that cannot be written, an app that cannot be
// made here) leaves the progress window open: it shows the error, and Close closes it.
void CheckErrorWithoutLine(SourceFile& a) {
  Prefs.Global.ShowCompilerProgress = 0;
  // With -1 as the line, the box text comes without a "Line n:" in front.
  Steer("PROGRESS\tLINES\t3\nERROR\tSYNTAX\t-1\nMESSAGE\tOutput file write failed (out/x.js).\nOUTPUT\tCOMPLETE");
  EXPECT_EQ(BoxesOf([] { HandleMainMenuCommand(52); }),
            (std::vector<std::string>{"Mallowscript: Output file write failed (out/x.js)."}));
  ASSERT_TRUE(pl::IsWindow(WINDOW_Compiler));
  EXPECT_EQ(CompilerBusy, 0);
  EXPECT_EQ(pl::GetGadgetText(GADGET_Compiler_Text), "Error");
  EXPECT_TRUE(pl::GetGadgetText(GADGET_Compiler_List).ends_with("\nOutput file write failed (out/x.js).")) << pl::GetGadgetText(GADGET_Compiler_List);
  EXPECT_EQ(pl::GetGadgetText(GADGET_Compiler_Abort), "Close");
  // The resize may arrive after the command has returned, so it is waited for. The preference
  // stays 0 all the while, which is checked next.
  EXPECT_TRUE(WaitUntil([] { return pl::IsGadget(GADGET_Compiler_List) && pl::GadgetHeight(GADGET_Compiler_List) > 100 &&
                                    pl::WindowHeight(WINDOW_Compiler) > pl::GadgetY(GADGET_Compiler_List) + 200; }))
      << "the details are shown";
  EXPECT_EQ(Prefs.Global.ShowCompilerProgress, 0) << "for this error only";
  EXPECT_FALSE(IsDisabled(52)) << "the IDE takes commands again";
  // The Abort gadget serves as the Close button once the compile is over.
  EXPECT_TRUE(ClickGadgetMiddle(GADGET_Compiler_Abort));
  EXPECT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_Compiler); })) << "Close closes the window";
  Steer("SUCCESS");
  EXPECT_EQ(BoxesOf([] { HandleMainMenuCommand(52); }), std::vector<std::string>{});
  EXPECT_FALSE(pl::IsWindow(WINDOW_Compiler)) << "the next compile is as any other";
  EXPECT_EQ(ActiveSource, &a);
}

// Goes through the whole request log and keeps the last match, so the newest compile counts. The
// tab in the prefix keeps SOURCEALIAS lines out, and 7 is the length of "SOURCE" and that tab.
// Empty when nothing was requested.
std::string LastSourceRequest() {
  std::ifstream log(Steering + "requests.log");
  std::string line, source;
  while (std::getline(log, line))
    if (line.starts_with("SOURCE\t")) source = line.substr(7);
  return source;
}

// A file that cannot be read gives a visible marker, so a failed comparison tells it from an empty
// file.
std::string ReadFile(const std::string& name) { return pl::ReadFileBytes(Folder + name).value_or("<missing>"); }

// A source compiled through its main file: the copy of the main file is compiled, and
// the counter is raised in the main file on disk while it is closed, in its tab when open.
void CheckMainFile() {
  Prefs.Global.AutoSave = 0;
  // Written straight to disk and not opened, so the first compile meets a closed main file whose
  // count is 4.
  std::ofstream(Folder + "main.mw") << "IncludeFile \"part.mw\"\n; IDE Options = x\n; EnableCompileCount = 4\n; WebAppName = Main";
  SourceFile* part = Open("part.mw", "x = 1\n");
  ASSERT_TRUE(part);
  part->UseMainFile = 1, part->MainFile = "main.mw";
  Steer("SUCCESS");
  HandleMainMenuCommand(52);
  EXPECT_TRUE(LastSourceRequest().ends_with("/TQ_EditorOutput.tq")) << LastSourceRequest();
  std::string main = ReadFile("main.mw");
  EXPECT_TRUE(main.starts_with("IncludeFile \"part.mw\"\n; IDE Options")) << main;
  EXPECT_NE(main.find("; EnableCompileCount = 5"), std::string::npos) << main;
  EXPECT_NE(main.find("; WebAppName = Main"), std::string::npos) << main;

  HandleMainMenuCommand(54);
  EXPECT_NE(ReadFile("main.mw").find("; EnableCompileCount = 5"), std::string::npos) << "a syntax check counts nothing";

  ASSERT_EQ(OpenSourceFile(Folder + "main.mw", true), 1);
  SourceFile* open = FindSourceByFileName(Folder + "main.mw");
  ASSERT_TRUE(open);
  EXPECT_EQ(open->CompileCount, 5);
  // Opening main.mw made it active; the compile has to start from part.mw again to go through the
  // main file.
  ChangeActiveSource(part);
  HandleMainMenuCommand(52);
  EXPECT_EQ(open->CompileCount, 6);
  EXPECT_TRUE(IsSourceModified(open)) << "the open main file's tab shows the new count";
  // main still holds the text read when the count was 5, so equality shows that this compile wrote
  // nothing to disk.
  EXPECT_EQ(ReadFile("main.mw"), main) << "and its file is left to the user's save";
  EXPECT_EQ(ActiveSource, part);
  ChangeActiveSource(open);
  EXPECT_EQ(SaveActiveSource(), 1);
  EXPECT_NE(ReadFile("main.mw").find("; EnableCompileCount = 6"), std::string::npos);
  ChangeActiveSource(part);

  std::vector<std::string> boxes;
  auto hook = MessageBoxHook;
  MessageBoxHook = [&](const std::string&, const std::string& text, int) { return boxes.push_back(text), 0; };
  part->MainFile = "missing.mw";
  HandleMainMenuCommand(52);
  MessageBoxHook = hook;
  EXPECT_EQ(boxes, (std::vector<std::string>{"Can't read main Sourcecode!\nmissing.mw"}));
}

// A source closed while its answers are read: the compile ends without writing into it.
void CheckSourceClosedMidCompile() {
  SourceFile* closing = Open("closing.mw", "c = 1\n");
  ASSERT_TRUE(closing);
  // Closing the source leaves the pointer unusable, so from here on it is found by its ID.
  int64_t id = closing->ID;
  // The sleep comes before the warning, so the source is closed while an answer that refers to it
  // is still to come.
  Steer("PROGRESS\tLINES\t5\n!SLEEP 1\nWARNING\t1\nMESSAGE\tw\nOUTPUT\tCOMPLETE\nSUCCESS");
  auto pump = Build.PumpEvents;
  Build.PumpEvents = [&] {
    pump();
    // Waits for the progress window, so the compile is under way. After the close the lookup gives
    // null, and later calls do nothing.
    if (SourceFile* source = FindSourceByID(id); source && pl::IsWindow(WINDOW_Compiler)) CloseSource(source);
  };
  HandleMainMenuCommand(52);
  Build.PumpEvents = pump;
  EXPECT_EQ(FindSourceByID(id), nullptr);
  EXPECT_EQ(CompilerBusy, 0);
  CloseWarningsWindowIfOpen();
}

// The order counts: b.mw must already be open from the log checks, and a's three lines are the
// ones the warnings and errors below point to. a is closed last, by its ID.
void CheckCompileWindows() {
  SourceFile* a = Open("windows.mw", "a1 = 1\na2 = 2\na3 = 3\n");
  SourceFile* b = FindSourceByFileName(Folder + "b.mw");
  ASSERT_TRUE(a && b);
  int64_t id = a->ID;
  CheckProgressWindowAndAbort(*a);
  CheckAppBuildStatus();
  CheckWarningsWindow(*a, *b);
  CheckMacroErrorWindow(*a);
  CheckErrorInIncludedFile(*a, *b);
  CheckErrorWithoutLine(*a);
  CheckSourceClosedMidCompile();
  // The check before opened and closed another source, so a has to be made active again before it
  // is compiled.
  ChangeActiveSource(FindSourceByID(id));
  Steer("WARNING\t1\nMESSAGE\tw\nOUTPUT\tCOMPLETE\nSUCCESS");
  HandleMainMenuCommand(52);
  ASSERT_TRUE(pl::IsWindow(WINDOW_Warnings));
  CloseSource(FindSourceByID(id));
  EXPECT_FALSE(pl::IsWindow(WINDOW_Warnings)) << "the warnings go with their source";
}

TEST(CompileWindowsInTheIde, ErrorLogAndCompileWindows) {
  // An ASSERT inside the helper returns only from the helper; this wrapper ends the test too,
  // before an IDE starts on a half-made installation.
  ASSERT_NO_FATAL_FAILURE(MakeFakeCompilerInstallation("compilewindows-", Home, Steering));
  Folder = Home + "sources/";
  pl::CreateDirectories(Folder);

  ConnectIdeParts({ConnectCompileCommands});
  // A failed ASSERT leaves only the check it is in, so the later checks still run.
  EXPECT_TRUE(RunIdeScenario({"-p", Home + "session.prefs"}, [&] {
    CheckErrorLog();
    CheckCompileWindows();
    CheckMainFile();
    Prefs.Global.AutoSave = 0;  // nothing asks to save at the end
  }));
  pl::DeleteDirectory(Home, true);
}

}  // namespace
