// The web view bridge fed the messages the page's runtime sends, malformed calls
// and calls from a foreign origin, against recording log, status and editor
// sinks and the real debug output window.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <filesystem>
#include <set>
#include <unistd.h>

#include "debugger/datawindows.h"
#include "debugger/debugger.h"
#include "platform/gui/app.h"
#include "platform/gui/events.h"
#include "platform/gui/menus.h"
#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "preferences.h"
#include "dispatcher.h"
#include "shell.h"
#include "sources/sources.h"
#include "testing/gui_test_support.h"

namespace {

constexpr int64_t Stamp = 50709;  // 14:05:09 on the first day

// Stands in for the IDE: what the debugger shows, marks, logs or asks is recorded in the fields,
// and its questions are answered from them.
struct FakeHost : DebuggerHost {
  // Held by pointer, so a SourceFile keeps its address while the vector grows. The tests, active
  // and the keys of marks and kept rely on that.
  std::vector<std::unique_ptr<SourceFile>> sources;
  SourceFile* active = nullptr;
  std::set<std::string> openable;   // files OpenSourceFile can open
  std::map<const SourceFile*, std::set<std::pair<int, int>>> marks;  // (line, marker)
  std::map<const SourceFile*, std::vector<std::string>> kept;
  std::vector<std::string> log, status, urls, asked, inputs;
  std::vector<std::pair<const SourceFile*, int>> gotos;
  // One line count for all sources, and the limit that reported lines are clamped to.
  int raised = 0, lineCount = 100;
  // What IsProgramShown answers. KillDebuggedProgram reports a kill only when it is true.
  bool programShown = true;
  // The answer to both the file name question and the input question. Empty means that the user
  // chose nothing.
  std::string saveAnswer;

  SourceFile& Add(const std::string& file) {
    sources.push_back(std::make_unique<SourceFile>());
    sources.back()->FileName = file;
    return *sources.back();
  }
  std::vector<SourceFile*> OpenSources() override {
    std::vector<SourceFile*> list;
    for (auto& source : sources) list.push_back(source.get());
    return list;
  }
  SourceFile* ActiveSource() override { return active; }
  // A file already open is made active without looking at openable. On failure the active source
  // stays as it was, which the test of the unopenable file depends on.
  bool OpenSourceFile(const std::string& file) override {
    for (auto& source : sources)
      if (source->FileName == file) return active = source.get(), true;
    if (!openable.count(file)) return false;
    return active = &Add(file), true;
  }
  int SourceLineCount(SourceFile&) override { return lineCount; }
  void GotoSourceLine(SourceFile& source, int line) override { gotos.push_back({&source, line}); }
  void AddMarker(SourceFile& source, int line, int marker) override { marks[&source].insert({line, marker}); }
  // A line of -1 removes the marker from every line of the source.
  void DeleteMarker(SourceFile& source, int line, int marker) override {
    std::erase_if(marks[&source], [&](auto mark) { return mark.second == marker && (line == -1 || mark.first == line); });
  }
  // Gives the lowest line at or after from that has the marker, or -1 if there is none: with marks
  // on 3 and 7, starting at 4 finds 7.
  int NextMarkerLine(SourceFile& source, int from, int marker) override {
    int found = -1;
    for (auto [line, m] : marks[&source])
      if (m == marker && line >= from && (found == -1 || line < found)) found = line;
    return found;
  }
  void ShowLogLine(const std::string& line) override { log.push_back(line); }
  void KeepSourceLogLine(SourceFile& source, const std::string& line) override { kept[&source].push_back(line); }
  void ShowStatusMessage(const std::string& text, int) override { status.push_back(text); }
  void RaiseMainWindow() override { raised++; }
  void ShowUrlInWebView(const std::string& url) override { urls.push_back(url); }
  bool IsProgramShown() override { return programShown; }
  // Keeps the question and answers 6, with which the save button goes on and replaces the file.
  int MessageBox(const std::string&, const std::string& text, int) override { return asked.push_back(text), 6; }
  // Records the suggested name in inputs. AskInput records nothing, so the size of inputs counts
  // file name questions only.
  std::string AskSaveFileName(const std::string&, const std::string& start, const std::string&) override {
    inputs.push_back(start);
    return saveAnswer;
  }
  std::string AskInput(const std::string&, const std::string&, const std::string&) override { return saveAnswer; }
  int64_t LocalTime() override { return Stamp; }
  // An ID of 0 finds nothing, even if a source has the ID 0 itself.
  CompileTarget* FindCompileTarget(int64_t id) override {
    for (auto& source : sources)
      if (id && source->ID == id) return source.get();
    return nullptr;
  }
};

class BridgeTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite. The tests compare English texts such as the kill message, so
  // the language is loaded here, and the default settings keep the results independent of the
  // user's own.
  static void SetUpTestSuite() {
    ASSERT_TRUE(pl::InitGui());
    // Static, so that the pointers given to LoadLanguage stay valid after this function returns.
    static std::string english = "English", noFile;
    LoadLanguage({&english, &noFile, "", {}});
    Prefs = DefaultSettings();
  }
  // Every test starts with one open and active source and a web view record that has not had a
  // start report yet. Of the address given as the program's origin only scheme, host and port
  // count, as the test with foreign pages shows.
  void SetUp() override {
    SetDebuggerHost(&host);
    main = &host.Add("/p/src/main.mw");
    host.active = main;
    CreateWebViewDebugger();
    SetDebuggedProgramOrigin("http://127.0.0.1:19080/main.html?t=1");
  }
  // The records are global and would reach the next test. They are ended while the host is still
  // set, because ending one may call it, and the host pointer is cleared because the host is a
  // member that goes away with the fixture.
  void TearDown() override {
    EndAllDebuggers();
    SetDebuggerHost(nullptr);
  }
  // The page's call arrives as a JSON array of its arguments, so the one message object is wrapped
  // in brackets.
  void Send(const std::string& json) { WebViewDebuggerCallback("[" + json + "]"); }
  // The start report, command 0. The include paths contain ".." and "." on purpose: the tests find
  // the files under their cleaned names, /p/src/a.mwi and /p/src/b.mwi.
  void Start() {
    Send(R"({"command":0,"filename":"/p/src/main.mw","sourcePath":"/p/src/","includes":["/p/src/lib/../a.mwi","/p/src/./b.mwi"]})");
  }
  // Needs a live web view record, as does OutputWindow: both read through the pointer without a
  // check.
  std::vector<std::string> Lines() { return DebugOutputLines(*WebViewDebugger); }
  int OutputWindow() { return WebViewDebugger->Windows[DebugOutputSlot]; }
  // Lets pending window events pass and discards them. A test that needs one handled dispatches it
  // itself.
  void Settle() {
    for (int i = 0; i < 20; i++) pl::WaitEvent(10);
  }

  FakeHost host;
  SourceFile* main = nullptr;
};

// A line ID holds the file index from bit 20 upwards and the line, counted from 0, in the bits
// below. Index 0 is the main file and 1 and up are the includes, so (2 << 20) + 4 is the fifth
// line of the second include. With two includes, index 3 names no file.
TEST_F(BridgeTest, StartReportNamesTheFilesOfLineIds) {
  EXPECT_EQ(DebuggerLineFileName(*WebViewDebugger, 7), "") << "before a start report the main file is empty";
  Start();
  const RunningDebugger& d = *WebViewDebugger;
  EXPECT_EQ(d.IncludeCount, 2);
  struct Row {
    int32_t lineId;
    const char* file;
  } rows[] = {{7, "/p/src/main.mw"}, {(1 << 20) + 3, "/p/src/a.mwi"}, {(2 << 20) + 4, "/p/src/b.mwi"}, {3 << 20, ""}};
  for (const Row& row : rows) EXPECT_EQ(DebuggerLineFileName(d, row.lineId), row.file) << row.lineId;
  EXPECT_EQ(DebuggerLineFileTitle(d, (2 << 20) + 4), "b.mwi");
  EXPECT_EQ(DebuggerLineFileTitle(d, 3 << 20), "<New>");
  struct Clean {
    const char* name;
    // A ".." that would climb above the root gives no path at all, while one that just reaches it
    // is fine: "/a/b/../../c.mwi" becomes "/c.mwi".
    const char* cleaned;
  } paths[] = {{"/home/u/src/lib/../inc/x.mwi", "/home/u/src/inc/x.mwi"}, {"/a/./b.mwi", "/a/b.mwi"},
               {"/../x.mwi", ""}, {"/a/b/../../c.mwi", "/c.mwi"}, {"/a/././b.mwi", "/a/b.mwi"}};
  for (const Clean& path : paths) EXPECT_EQ(CleanIncludePath(path.name), path.cleaned) << path.name;
  SourceFile include;
  include.FileName = "/p/src/a.mwi";
  // The report spelled this file /p/src/lib/../a.mwi. The match works because the include's path
  // is cleaned before it is compared.
  EXPECT_EQ(DebuggerFileIndexOfSource(d, &include), 1);
  EXPECT_EQ(FindDebuggerByFile(&include), WebViewDebugger);
}

TEST_F(BridgeTest, ErrorsAndWarningsReachLogStatusAndMarks) {
  Start();
  host.lineCount = 30;
  struct Row {
    const char* name;
    std::string json;
    std::vector<std::string> log;
    std::string status;
    std::set<std::pair<int, int>> marks;  // on the source active afterwards
    int gotoLine;                         // 0: the caret stays
  } rows[] = {
      {"error in the main file", R"({"command":8,"lineId":11,"text":"boom"})",
       {"[14:05:09] [ERROR] main.mw (Line: 12)", "[14:05:09] [ERROR] boom"}, "Line: 12 - boom",
       {{11, MarkerError}, {11, MarkerErrorBack}}, 12},
      {"error past the end is clamped", R"({"command":8,"lineId":41,"text":"far"})",
       {"[14:05:09] [ERROR] main.mw (Line: 30)", "[14:05:09] [ERROR] far"}, "Line: 30 - far",
       {{29, MarkerError}, {29, MarkerErrorBack}}, 30},
      {"warning in an include opens it", R"({"command":38,"lineId":2097156,"text":"careful"})",
       {"[14:05:09] [WARNING] b.mwi (Line: 5)", "[14:05:09] [WARNING] careful"}, "Line: 5 - careful",
       {{4, MarkerWarning}, {4, MarkerWarningBack}}, 0},
      {"no line", R"({"command":8,"lineId":-1,"text":"lost"})", {"[14:05:09] [ERROR] lost"}, "lost", {}, 0},
      {"fraction of a line id", R"({"command":38,"lineId":3.9,"text":"w"})",
       {"[14:05:09] [WARNING] main.mw (Line: 4)", "[14:05:09] [WARNING] w"}, "Line: 4 - w",
       {{3, MarkerWarning}, {3, MarkerWarningBack}}, 0},
  };
  host.openable = {"/p/src/b.mwi"};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The include's row makes b.mwi the active source, so each row begins with the main file
    // again. The kept lines are not cleared, as they are counted after the loop.
    host.active = main;
    host.log.clear(), host.status.clear(), host.gotos.clear(), host.marks.clear();
    Send(row.json);
    EXPECT_EQ(host.log, row.log);
    ASSERT_FALSE(host.status.empty());
    EXPECT_EQ(host.status.back(), row.status);
    EXPECT_EQ(host.marks[host.active], row.marks);
    if (row.gotoLine) {
      ASSERT_EQ(host.gotos.size(), 1u);
      EXPECT_EQ(host.gotos[0].second, row.gotoLine);
    } else {
      EXPECT_TRUE(host.gotos.empty());
    }
  }
  // Four rows log a heading and a text, the row without a line only its text: 4 * 2 + 1 = 9.
  EXPECT_EQ(host.kept[main].size(), 9u) << "every line is kept in the log of the program's sources";
}

// The a.mwi of the line ID is neither open nor in openable. The error is still logged and shown
// with its own line number, but it must not mark that line in the main file, which stays active.
TEST_F(BridgeTest, ErrorInAFileThatCannotBeOpenedMarksNothing) {
  Start();
  Send(R"({"command":8,"lineId":1048617,"text":"gone"})");  // line bits 41 of a.mwi
  EXPECT_TRUE(host.marks[main].empty());
  EXPECT_TRUE(host.gotos.empty());
  ASSERT_FALSE(host.status.empty());
  EXPECT_EQ(host.status.back(), "Line: 42 - gone");
  EXPECT_EQ(host.kept[main].front(), "[14:05:09] [ERROR] a.mwi (Line: 42)");
}

TEST_F(BridgeTest, FilesOfTheOpenProjectKeepALineOnce) {
  ProjectFileEntry entry;
  SourceFile& include = host.Add("/p/src/a.mwi");
  // A shared link marks both files as part of the open project, while b.mwi has none and keeps a
  // log of its own.
  main->ProjectFileLink = include.ProjectFileLink = &entry;
  SourceFile& other = host.Add("/p/src/b.mwi");
  Start();
  Send(R"({"command":8,"lineId":-1,"text":"lost"})");
  // The sum is checked, as it does not matter which of the two files received the line.
  EXPECT_EQ(host.kept[main].size() + host.kept[&include].size(), 1u) << "the project's files share one log";
  EXPECT_EQ(host.kept[&other].size(), 1u);
  main->ProjectFileLink = nullptr;
}

// A never-saved source runs from the temporary compile copy: the copy's lines are
// the active source's, marked and logged there, and the windows name it as that source.
TEST_F(BridgeTest, TheTemporaryCompileCopyIsTheActiveSource) {
  // Two sources without a file name differ only in which one is active, and FindDebuggerByFile
  // goes by that when the program ran from the compile copy.
  SourceFile& unsaved = host.Add("");
  SourceFile& other = host.Add("");
  host.active = &unsaved;
  Send(R"({"command":0,"filename":"/tmp/x/TQ_EditorOutput.tq","sourcePath":"/tmp/x/","includes":[]})");
  Send(R"({"command":8,"lineId":2,"text":"e"})");
  EXPECT_EQ(host.marks[&unsaved], (std::set<std::pair<int, int>>{{2, MarkerError}, {2, MarkerErrorBack}}));
  // The heading leaves out the file name, since the source has none.
  const std::vector<std::string> lines{"[14:05:09] [ERROR] Line: 3", "[14:05:09] [ERROR] e"};
  EXPECT_EQ(host.log, lines);
  EXPECT_EQ(host.kept[&unsaved], lines);
  EXPECT_TRUE(host.kept[&other].empty()) << "another unsaved source is not the one that ran";
  EXPECT_EQ(host.status.back(), "Line: 3 - e");
  EXPECT_EQ(FindDebuggerForSource(&unsaved), WebViewDebugger) << "the menu's commands act on its program";
  EXPECT_EQ(FindDebuggerForSource(&other), nullptr);
  EXPECT_EQ(pl::GetWindowTitle(OutputWindow()), "Debug Output - <New>") << "the copy's name means nothing to the user";
  EXPECT_EQ(DebuggerLineFileTitle(*WebViewDebugger, 2), "<New>");
}

// The start report opens the window hidden and sets DebugOutputPopup; the first text shows the
// window and clears the flag. A line feed splits a text into lines, so two messages give three
// lines here.
TEST_F(BridgeTest, DebugTextsFillTheOutputWindow) {
  Start();
  ASSERT_NE(OutputWindow(), 0);
  int first = OutputWindow();
  EXPECT_TRUE(WebViewDebugger->DebugOutputPopup);
  EXPECT_FALSE(pl::IsWindowVisible(first)) << "opened hidden";
  Send(R"({"command":5,"text":"hello\nworld"})");
  Send(R"({"command":5,"text":"3"})");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"hello", "world", "3"}));
  EXPECT_TRUE(pl::IsWindowVisible(first)) << "the first text shows the window";
  EXPECT_FALSE(WebViewDebugger->DebugOutputPopup);
  Start();
  EXPECT_FALSE(pl::IsWindow(first)) << "a second start report closes the first window";
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(host.log.empty()) << "debug texts never go to the error log";
}

// A page may write before its start report, so both a text and the show command must open the
// window themselves. The record is replaced in between so that the second case also begins without
// a window.
TEST_F(BridgeTest, OutputBeforeAStartReportOpensTheWindow) {
  Send(R"({"command":5,"text":"early"})");
  EXPECT_EQ(Lines(), std::vector<std::string>{"early"});
  EndAllDebuggers();
  CreateWebViewDebugger();
  Send(R"({"command":41,"value":1,"filename":""})");
  EXPECT_TRUE(pl::IsWindowVisible(OutputWindow()));
}

// The value of command 41 selects the action: 1 shows the window, 2 clears it, 3 saves, 4 copies
// and 5 hides it.
TEST_F(BridgeTest, DebugOutputCommands) {
  Start();
  Send(R"({"command":5,"text":"a\nb"})");
  Send(R"({"command":41,"value":4,"filename":""})");
  EXPECT_EQ(pl::GetClipboardText(), "a\nb");
  Send(R"({"command":41,"value":5,"filename":""})");
  EXPECT_FALSE(pl::IsWindowVisible(OutputWindow()));
  Send(R"({"command":41,"value":1,"filename":""})");
  EXPECT_TRUE(pl::IsWindowVisible(OutputWindow()));
  Send(R"({"command":41,"value":3,"filename":""})");
  EXPECT_TRUE(host.inputs.empty()) << "no file name: nothing is saved";

  // The process ID in the name keeps test runs at the same time out of each other's folder.
  std::string folder = "/tmp/debugger-bridge-test-" + std::to_string(getpid());
  ASSERT_TRUE(pl::CreateDirectory(folder));
  // An empty answer means that the question was cancelled, so only the suggestion is recorded and
  // no file is written.
  host.saveAnswer = "";
  Send(R"({"command":41,"value":3,"filename":"/home/u/.bashrc"})");
  ASSERT_EQ(host.inputs.size(), 1u);
  // Of the page's path only the last part is used, joined to the source path of the start report.
  EXPECT_EQ(host.inputs[0], "/p/src/.bashrc") << "the page's name is only a suggestion in the program's folder";
  EXPECT_EQ(pl::FileSize("/home/u/.bashrc"), pl::FileMissing);
  host.saveAnswer = folder + "/out.txt";
  Send(R"({"command":41,"value":3,"filename":"out.txt"})");
  EXPECT_EQ(pl::ReadFileBytes(folder + "/out.txt").value_or(""), "a\nb") << "what the user chose, no line feed added";
  Send(R"({"command":41,"value":2,"filename":""})");
  EXPECT_TRUE(Lines().empty());
  std::filesystem::remove_all(folder);
}

// However small the user makes the window, its buttons, label, input line and
// output keep their room: none covers another or leaves the window.
TEST_F(BridgeTest, DebugOutputWindowKeepsRoomForItsGadgets) {
  Start();
  Send(R"({"command":5,"text":"a"})");
  const RunningDebugger& d = *WebViewDebugger;
  int window = OutputWindow();
  ASSERT_TRUE(pl::IsWindowVisible(window));
  pl::ResizeWindow(window, pl::Ignore, pl::Ignore, 60, 60);
  Settle();
  // Settle discards the events it waits for, so the size event is sent by hand for the window to
  // lay out its gadgets again.
  DispatchDebuggerWindowEvent({.Kind = WindowEventKind::SizeWindow, .Window = window});
  Settle();
  std::vector<int> gadgets{d.DebugCopyButton, d.DebugSaveButton, d.DebugClearButton, d.DebugInputLabel,
                           d.DebugInputField, d.DebugDisplayButton, d.DebugOutputGadget};
  // The status bar covers the bottom of the window, so its height does not count as room for the
  // gadgets.
  int height = pl::WindowHeight(window) - pl::StatusBarHeight(d.DebugOutputStatusBar);
  for (const std::string& fault : GadgetLayoutFaults(gadgets, pl::WindowWidth(window), height)) ADD_FAILURE() << fault;
}

TEST_F(BridgeTest, SaveButtonAsksBeforeReplacing) {
  Start();
  Send(R"({"command":5,"text":"a\nb"})");
  std::string folder = "/tmp/debugger-save-test-" + std::to_string(getpid());
  ASSERT_TRUE(pl::CreateDirectory(folder));
  WindowEvent click{.Kind = WindowEventKind::Gadget, .Window = OutputWindow(), .Gadget = WebViewDebugger->DebugSaveButton,
                    .Type = 1};
  // The answer has no extension. The window adds .txt, and the question about replacing must look
  // at that final name, or the second save would find no file and ask nothing.
  host.saveAnswer = folder + "/out";
  EXPECT_EQ(DispatchDebuggerWindowEvent(click), 1);
  EXPECT_EQ(pl::ReadFileBytes(folder + "/out.txt").value_or(""), "a\nb\n") << "a line feed after every line";
  EXPECT_TRUE(host.asked.empty());
  ASSERT_TRUE(pl::WriteFileBytes(folder + "/out.txt", "old"));
  DispatchDebuggerWindowEvent(click);
  EXPECT_EQ(host.asked.size(), 1u) << "an existing file is replaced only after the question";
  EXPECT_EQ(pl::ReadFileBytes(folder + "/out.txt").value_or(""), "a\nb\n");
  std::filesystem::remove_all(folder);
}

// None of these calls may pass for a command. A missing command read as 0 would be a start report,
// which closes the window and empties its lines, so the window is compared as well as the text.
TEST_F(BridgeTest, MalformedCallsAndForeignPagesAreIgnored) {
  Start();
  Send(R"({"command":5,"text":"kept"})");
  int window = OutputWindow();
  for (const char* call : {"", "not json", "{}", "[]", "[\"x\"]", "[null]", "[{\"text\":\"t\"}]",
                           "[{\"command\":\"5\",\"text\":\"t\"}]", "[[5]]", "{\"command\":5,\"text\":\"t\"}"}) {
    WebViewDebuggerCallback(call);
    EXPECT_EQ(OutputWindow(), window) << call;
    EXPECT_EQ(Lines(), std::vector<std::string>{"kept"}) << call;
  }
  Send(R"({"command":99,"text":"t"})");
  // An unknown number is stored in the record but has no other effect.
  EXPECT_EQ(WebViewDebugger->Command, 99);
  EXPECT_EQ(Lines(), std::vector<std::string>{"kept"});
  const std::string text = R"([{"command":5,"text":"x"}])";
  // A page is heard only if scheme, host and port all match: another host, another port, a file
  // and an empty address are turned away. A different path or fragment on the same origin is
  // accepted below.
  for (const char* page : {"http://evil.example/main.html", "http://127.0.0.1:19081/main.html", "file:///p/src/main.html", ""})
    WebViewDebuggerMessages(page, text);
  EXPECT_EQ(Lines(), std::vector<std::string>{"kept"});
  WebViewDebuggerMessages("http://127.0.0.1:19080/other.html#x", text);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"kept", "x"}));
  SetDebuggedProgramOrigin("");
  WebViewDebuggerMessages("http://127.0.0.1:19080/main.html", text);
  EXPECT_EQ(Lines().size(), 2u) << "an empty web view hears nobody";
}

// There are two ways to kill. The main menu's command empties the web view, logs nothing and keeps
// the record for the next run. KillDebuggedProgram empties it too, logs the kill if a page was
// shown and removes the record, so WebViewDebugger becomes null.
TEST_F(BridgeTest, KillEmptiesTheWebViewAndLogsOnlyWhatWasStopped) {
  Start();
  EXPECT_TRUE(HandleDebuggerMenuCommand(68));
  EXPECT_EQ(host.urls, std::vector<std::string>{""});
  EXPECT_NE(WebViewDebugger, nullptr) << "the main menu's Kill keeps the record";
  KillDebuggedProgram(WebViewDebugger);
  EXPECT_EQ(host.urls.size(), 2u);
  EXPECT_EQ(host.log, std::vector<std::string>{"[14:05:09] The Program was killed."});
  EXPECT_EQ(WebViewDebugger, nullptr);
  Send(R"({"command":5,"text":"late"})");  // no record: ignored

  CreateWebViewDebugger();
  // The new record has no output window until a start report arrives, and the shortcut below needs
  // one.
  Start();
  host.log.clear(), host.programShown = false;
  EXPECT_EQ(DebuggerWindowMenuEvent(OutputWindow(), 271), 1) << "the Kill shortcut of the window";
  EXPECT_TRUE(host.log.empty()) << "nothing ran, nothing reported killed";
  EXPECT_EQ(WebViewDebugger, nullptr);
}

// Each breakpoint is two markers on its line, 15 and 21, set and removed together. Lines count
// from 0 here.
TEST_F(BridgeTest, BreakpointsAreMarkerPairs) {
  Start();
  ToggleBreakpoint(3);
  ToggleBreakpoint(7);
  EXPECT_EQ(host.marks[main], (std::set<std::pair<int, int>>{{3, 15}, {3, 21}, {7, 15}, {7, 21}}));
  ToggleBreakpoint(3);
  EXPECT_EQ(host.marks[main], (std::set<std::pair<int, int>>{{7, 15}, {7, 21}}));
  // The error falls on the line of the breakpoint, so clearing by line instead of by marker would
  // lose the breakpoint too.
  Send(R"({"command":8,"lineId":7,"text":"e"})");
  StartDebuggerSession(*WebViewDebugger);
  EXPECT_EQ(host.marks[main], (std::set<std::pair<int, int>>{{7, 15}, {7, 21}})) << "a new session clears error marks only";
  ClearBreakpoints();
  EXPECT_TRUE(host.marks[main].empty());
}

// The purifier's intervals come from the source's saved text when a session
// starts and go back into it when the session is killed, but only for a
// program built with the purifier.
TEST_F(BridgeTest, PurifierSettingsLiveWithTheSource) {
  struct Row {
    const char* saved;
    int32_t isPurifier;
    PurifierIntervals started;
    const char* stored;  // after the global interval was set to 8
  } rows[] = {
      {" 100, 2 ,0,\t9000", 1, {64, 2, 0, 8192}, "8,2,0,8192"},
      {"5,x,7,3", 1, {4, 0, 4, 2}, "8,0,4,2"},           // no number counts as 0
      {"1,2", 1, {0, 0, 0, 0}, "8,0,0,0"},               // too few fields: left as they were
      {"1,1,64,1", 1, {1, 1, 64, 1}, "8,1,64,1"},
      {"64,64,64,64", 0, {64, 64, 64, 64}, "64,64,64,64"},  // no purifier: nothing stored
  };
  // The ID ties the record to the source: TargetId is set to it, and the host finds the source by
  // it when the intervals are loaded and stored.
  main->ID = 4711;
  for (const Row& row : rows) {
    // The kill at the end of each round removes the record, so every round needs a new one.
    RunningDebugger& d = CreateWebViewDebugger();
    Start();
    // The start report of these tests carries neither value, so they are set by hand before the
    // session reads them.
    d.TargetId = main->ID, d.IsPurifier = row.isPurifier;
    main->PurifierGranularity = row.saved;
    StartDebuggerSession(d);
    ASSERT_TRUE(DataWindowGadgets(d)) << row.saved;
    EXPECT_EQ(DataWindowGadgets(d)->Purifier, row.started) << row.saved;
    DataWindowGadgets(d)->Purifier[0] = 8;
    KillDebuggedProgram(&d);
    EXPECT_EQ(main->PurifierGranularity, row.isPurifier ? row.stored : row.saved) << row.saved;
  }
  RunningDebugger& d = CreateWebViewDebugger();
  Start();
  d.TargetId = main->ID, d.IsPurifier = 1;
  StartDebuggerSession(d);
  // Intervals equal to the defaults clear the saved text instead of writing "1,1,64,1".
  DataWindowGadgets(d)->Purifier = {1, 1, 64, 1};
  KillDebuggedProgram(&d);
  EXPECT_EQ(main->PurifierGranularity, "") << "the defaults are saved as no text";
}

// The answer is read up to the first character that is no digit, so "12abc" gives 12, and a count
// below 1 becomes 1.
TEST_F(BridgeTest, StepCountQuestion) {
  Start();
  WebViewDebugger->State = 7;
  struct Row {
    const char* answer;
    int count;
  } rows[] = {{"0", 1}, {"-5", 1}, {"12abc", 12}};
  for (const Row& row : rows) {
    // Each round leaves the record stepping, so the state is set back before the next question.
    WebViewDebugger->State = 7;
    host.saveAnswer = row.answer;
    DebuggerStepX(nullptr);
    EXPECT_EQ(StepCount, row.count) << row.answer;
    EXPECT_EQ(WebViewDebugger->State, StateStepping);
  }
  EXPECT_EQ(host.status.back(), "Executing 12 Steps.");
  WebViewDebugger->State = StateRunning;
  host.status.clear();
  DebuggerStep(nullptr);
  EXPECT_TRUE(host.status.empty()) << "a running program takes no step";
}

}  // namespace
