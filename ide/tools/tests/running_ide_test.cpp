// The debugger in the running IDE under a display: a breakpoint set with the
// menu command stays on its line through an edit, a page served on loopback and
// shown in the web view tool of the panel fills the debug output window, marks
// its error line in the editor and writes the error log, and a debugger
// window's Kill empties the web view.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "commands.h"
#include "platform/system/test_support.h"
#include "debugger/debugger.h"
#include "editor/editor.h"
#include "mainwindow.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/webview.h"
#include "platform/gui/windows.h"
#include "platform/system/clock.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "shell.h"
#include "sources/sources.h"
#include "tools/tools.h"
#include "testing/gui_test_support.h"

namespace {

// The names of the files are appended to this as it stands, so it has to end with a slash. The
// test body sets it and Port before CheckDebugger reads them.
std::string Folder;
int Port = 0;

std::vector<std::string> ErrorLog() {
  std::vector<std::string> lines;
  for (int i = 0; i < pl::CountGadgetItems(GADGET_ErrorLog); i++) lines.push_back(pl::GetGadgetItemText(GADGET_ErrorLog, i));
  return lines;
}

bool HasMarker(int editor, int line, int marker) { return pl::sci::MarkerGet(editor, line) & (1 << marker); }

// The steps build on each other: the edit shifts the lines that the page's error refers to later,
// and the web view run needs this source to be open under the name the page reports. A failed
// ASSERT leaves only this function, so the caller still stops the server and removes the folder.
void CheckDebugger() {
  SourceList.push_back(std::make_unique<SourceFile>());
  SourceFile& source = *SourceList.back();
  source.FileName = Folder + "main.mw";
  ASSERT_NE(CreateSourceEditor(source), -1);
  SetSourceText(source, "a = 1\nb = 2\nDebug a + b\nc = 3\nd = 4\n");
  ActiveSource = &source;
  ShowSourceEditor(&source);
  int editor = source.Editor;

  GotoSourcePosition(source, 3, 1);
  // The menu command acts on the caret's line, so CurrentLine has to catch up with the move before
  // the command is sent.
  WaitUntil([&] { return source.CurrentLine == 3; }, 2000);
  HandleMainMenuCommand(69);
  EXPECT_TRUE(HasMarker(editor, 2, MarkerBreakpoint)) << "the breakpoint on the caret's line";
  // xdotool sends a real key press to whatever has the focus, so the window and the editor are
  // focused first. The key arrives through the event loop, which is why its result is waited for,
  // while the direct menu call above is checked at once.
  pl::SetActiveWindow(WINDOW_Main);
  FocusSourceEditor(source);
  GotoSourcePosition(source, 1, 1);
  WaitUntil([&] { return source.CurrentLine == 1; }, 2000);
  pl::RunAndWait("xdotool", {"key", "--clearmodifiers", "F9"}, 10000, nullptr, {});
  EXPECT_TRUE(WaitUntil([&] { return HasMarker(editor, 0, MarkerBreakpoint); }, 3000)) << "F9 toggles the caret line's breakpoint";
  pl::sci::InsertText(editor, 0, "; a new first line\n");
  EXPECT_TRUE(HasMarker(editor, 1, MarkerBreakpoint));
  EXPECT_TRUE(HasMarker(editor, 3, MarkerBreakpoint)) << "it stays on its line through an edit";
  EXPECT_FALSE(HasMarker(editor, 2, MarkerBreakpoint));

  ASSERT_EQ(WebViewToolActive, 1) << "the web view tool is in the panel by default";
  // The panel is collapsed first, so that finding it visible later proves that
  // ShowProgramInWebView opened it.
  Prefs.ToolsPanel.AutoHide = 1;
  CollapseToolsPanel();
  ASSERT_FALSE(MainWindow.ToolsPanelVisible);
  pl::sci::MarkerAdd(editor, 0, MarkerWarning);  // of an earlier run
  EXPECT_TRUE(ShowProgramInWebView("http://127.0.0.1:" + std::to_string(Port) + "/main.html?t=1"));
  EXPECT_FALSE(HasMarker(editor, 0, MarkerWarning)) << "a run clears the marks of the last one";
  EXPECT_TRUE(MainWindow.ToolsPanelVisible) << "showing a program opens the collapsed panel";
  EXPECT_FALSE(pl::IsGadgetHidden(GADGET_ToolsSplitter));
  EXPECT_EQ(MainWindow.ShownPanelTool, FindPanelTool("WebView"));
  // The page runs on its own time, so both the output and the log are polled. The pointer is
  // tested before it is dereferenced, and the wait is an ASSERT because the lines below use
  // WebViewDebugger and index log.size() - 2.
  ASSERT_TRUE(WaitUntil([] { return WebViewDebugger && DebugOutputLines(*WebViewDebugger).size() >= 2 && ErrorLog().size() >= 2; }, 30000));
  EXPECT_EQ(DebugOutputLines(*WebViewDebugger), (std::vector<std::string>{"3", "done"}));
  EXPECT_TRUE(pl::IsWindowVisible(WebViewDebugger->Windows[DebugOutputSlot]));
  std::vector<std::string> log = ErrorLog();
  EXPECT_NE(log[log.size() - 2].find("[ERROR] main.mw (Line: 5)"), std::string::npos) << log[log.size() - 2];
  EXPECT_NE(log.back().find("[ERROR] x is not defined"), std::string::npos) << log.back();
  EXPECT_TRUE(HasMarker(editor, 4, MarkerError));
  EXPECT_TRUE(WaitUntil([&] { return source.CurrentLine == 5; }, 2000)) << "the caret on the error line, not on " << source.CurrentLine;
  EXPECT_TRUE(HasMarker(editor, 3, MarkerBreakpoint)) << "the error leaves the breakpoint";

  // The window number is read from WebViewDebugger while the argument is built, since the pointer
  // is null once the call returns.
  EXPECT_EQ(DebuggerWindowMenuEvent(WebViewDebugger->Windows[DebugOutputSlot], 271), 1);
  EXPECT_EQ(WebViewDebugger, nullptr);
  EXPECT_EQ(pl::GetGadgetText(GADGET_WebView_Url), "");
  EXPECT_NE(ErrorLog().back().find("The Program was killed."), std::string::npos);

  PanelTool& table = *FindPanelTool("AsciiTable");
  OpenPanelTool("AsciiTable");
  ASSERT_EQ(table.ToolWindowOpen, 1) << "a tool that is not in the panel opens in a window of its own";
  int window = int(table.ToolWindow);
  EXPECT_EQ(pl::GetWindowTitle(window), "Character Table");
  EXPECT_TRUE(pl::IsGadget(int(table.StayOnTopGadget)));
  OpenPanelTool("AsciiTable");
  EXPECT_EQ(table.ToolWindow, window) << "a second request raises the same window";
  DispatchWindowEvent(WindowEvent{.Kind = WindowEventKind::CloseWindow, .Window = window});
  EXPECT_EQ(table.ToolWindowOpen, 0);
  EXPECT_FALSE(pl::IsWindow(window));

  // ActiveSource points at an object owned by SourceList, so it is cleared before the list
  // destroys that object. The reference source is dangling after the clear.
  ActiveSource = nullptr;
  FreeSourceEditor(source);
  SourceList.clear();
}

// MAIN and FOLDER are placeholders that the test replaces with real paths before it writes the
// page. Without window.mallowDebug the script reports nothing. The two texts sent with command 5
// are the lines expected in the output window, and command 8 carries the error.
constexpr const char* Page = R"(<html><body><script>
var mallowLine = 0;
if (window.mallowDebug) {
  window.mallowDebug({command: 0, filename: 'MAIN', sourcePath: 'FOLDER', includes: []});
  window.mallowDebug({command: 5, text: '3'});
  window.mallowDebug({command: 5, text: 'done'});
  mallowLine = 4;
  window.mallowDebug({command: 8, lineId: mallowLine, text: 'x is not defined'});
}
</script></body></html>)";

TEST(DebuggerInTheIde, PageReportsIntoEditorLogAndOutput) {
  Folder = NewHomeFolder("debuggergui");
  std::string page = Page;
  // The counts 4 and 6 are the lengths of the placeholders and have to change with them.
  page.replace(page.find("MAIN"), 4, Folder + "main.mw");
  page.replace(page.find("FOLDER"), 6, Folder);
  ASSERT_TRUE(pl::WriteFileBytes(Folder + "main.html", page));
  Port = pl::FreeLoopbackPort();
  pl::Process server;
  pl::ProcessOptions options;
  options.pipeOutput = true;
  ASSERT_TRUE(server.Start(std::string(std::getenv("MALLOWSCRIPT_HOME")) + "compilers/mwmongoose",
                           {" -listening_ports 127.0.0.1:" + std::to_string(Port) + " -document_root \"" + Folder + "\""}, options));
  std::string banner;
  // The server's first output line is awaited before the IDE starts, which needs the piped output
  // set above.
  ASSERT_EQ(server.ReadLine(banner, 10000), pl::ReadResult::Line);

  ConnectGui();
  ConnectDebugger();
  ConnectEditor();
  ConnectTools();
  EXPECT_TRUE(RunIdeScenario({"-p", Folder + "session.prefs"}, [&] {
    CheckDebugger();
  }));
  // The server goes first, as the folder is its document root. The session's preferences file lies
  // there too and is removed with it.
  server.Kill();
  std::filesystem::remove_all(Folder);
}

}  // namespace
