// The answers of a compile read from the fake compiler: progress, warnings, errors with
// their files and lines, and a compiler that dies, or answers out of step, mid-compile.
#include "fakecompiler.h"

#include "platform/system/clock.h"
#include "scanner/scanner.h"

namespace {

using Lines = std::vector<std::string>;

// The expected console lines carry group/key names such as Compiler/ErrorLine in place of wording.
struct AnswerRow {
  const char* Name;
  const char* Answer;   // the fake compiler's answer to COMPILE
  int Result;
  Lines Console;        // what the command-line build prints
  int Warnings;         // warning entries of LogLocationList
};

const AnswerRow AnswerRows[] = {
    {"success", "SUCCESS", 1, {}, 0},
    {"progress and a warning",
     "PROGRESS\tLINES\t120\nPROGRESS\tINCLUDES\tlib/inc.mwi\nWARNING\t3\nMESSAGE\tunused\nOUTPUT\tCOMPLETE\nSUCCESS", 1,
     {"Compiler/Including: lib/inc.mwi", "Compiler/ErrorLine 3: Compiler/Warning: unused", "Compiler/WarningTotals"}, 1},
    {"warning in an include file",
     "WARNING\t1\nMESSAGE\tm\nINCLUDEFILE\tinc.mwi\t7\nOUTPUT\tCOMPLETE\nSUCCESS", 1,
     {"Misc/File: inc.mwi", "Compiler/ErrorLine 7: Compiler/Warning: m", "Compiler/WarningTotals"}, 1},
    {"syntax error", "ERROR\tSYNTAX\t5\nMESSAGE\tbad\nOUTPUT\tCOMPLETE", 0,
     {"Misc/Error: /p/main.mw", "Compiler/ErrorLine 5: bad"}, 0},
    {"syntax error in an include file",
     "ERROR\tSYNTAX\t-1\nMESSAGE\tbad\nINCLUDEFILE\tsub/inc.mwi\t2\nOUTPUT\tCOMPLETE", 0,
     {"Misc/Error: /p/sub/inc.mwi", "Compiler/ErrorLine 2: bad"}, 0},
    {"error without a line", "ERROR\tSYNTAX\t-1\nMESSAGE\tno file\nOUTPUT\tCOMPLETE", 0,
     {"Misc/Error: /p/main.mw", "no file"}, 0},
    {"tool error", "ERROR\tLINKER\tx\nfirst\nsecond\nOUTPUT\tCOMPLETE", 0, {"Linker error", "first", "second"}, 0},
    {"an unknown line is a protocol error", "PROGRESS\tLINES\t3\nHELLO", 0, {"[COMPILER] HELLO"}, 0},
    {"the compiler dies", "PROGRESS\tLINES\t3\n!EXIT", 0, {"Compiler/CompilerCrash"}, 0},
    {"the compiler dies inside a block", "WARNING\t1\nMESSAGE\tm\n!EXIT", 0, {"Compiler/CompilerCrash"}, 0},
};

class AnswersTest : public FakeCompilerTest {
 protected:
  // Clears Console first, so each check sees the output of one compile only. It compiles as for an
  // executable, without a syntax check and without a project file.
  int Compile(CompileTarget& target) {
    Console.clear();
    return CompileTargetFile(target.FileName, "/p/out.html", target, true, false, "");
  }
  CompileTarget Target() {
    CompileTarget target;
    target.FileName = "/p/main.mw";
    return target;
  }
};

TEST_F(AnswersTest, CommandLineReportsOfEachAnswer) {
  ASSERT_TRUE(StartFake());
  for (const AnswerRow& row : AnswerRows) {
    SCOPED_TRACE(row.Name);
    // A steered answer serves one compile. The second compile of each round is not steered and
    // must succeed, which shows that nothing of the first answer was left unread.
    Steer("answers", row.Answer);
    // Entries left from the row before would otherwise be counted among this row's warnings.
    LogLocationList.clear();
    CompileTarget target = Target();
    EXPECT_EQ(Compile(target), row.Result);
    EXPECT_EQ(Console, row.Console);
    int warnings = 0;
    for (const LogLocation& location : LogLocationList) warnings += location.IsWarning;
    EXPECT_EQ(warnings, row.Warnings);
    // Whatever happened, the compiler is in step for the next compile.
    EXPECT_TRUE(CompilerReady);
    CompileTarget next = Target();
    EXPECT_EQ(Compile(next), 1);
  }
}

// Starts() grows by one with each launch of the fake compiler, so its size tells a restart from a
// compiler that was kept.
TEST_F(AnswersTest, LostOrOutOfStepCompilerIsRestarted) {
  ASSERT_TRUE(StartFake());
  int firstPid = CompilerProcessId();
  Steer("answers", "PROGRESS\tLINES\t3\n!EXIT");
  CompileTarget target = Target();
  EXPECT_EQ(Compile(target), 0);
  EXPECT_NE(CompilerProcessId(), firstPid);
  EXPECT_EQ(Starts().size(), 2u);
  // The end of a block without a block before it, and with neither SUCCESS nor ERROR, is no valid
  // answer. The compiler still runs, yet it is replaced because its position in the exchange is
  // unknown.
  Steer("answers", "OUTPUT\tCOMPLETE");
  EXPECT_EQ(Compile(target), 0);
  EXPECT_EQ(Starts().size(), 3u);
  EXPECT_EQ(CompilerBusy, 0);
}

// Slow by nature: the compiler falls silent inside a block for longer than a block line
// may take, and the compile ends instead of waiting for ever.
TEST_F(AnswersTest, SilentCompilerInsideABlockEndsTheCompile) {
  ASSERT_TRUE(StartFake());
  // The warning block is opened and never finished, so the wait under test is the one for a line
  // inside a block.
  Steer("answers", "WARNING\t1\n!SLEEP 60");
  CompileTarget target = Target();
  int64_t start = pl::ElapsedMilliseconds();
  EXPECT_EQ(Compile(target), 0);
  // The bound is the longest wait for a block line plus the wait for an abort, with 5000 ms to
  // spare for the restart and a slow machine.
  EXPECT_LT(pl::ElapsedMilliseconds() - start, AnswerBlockLineTimeout + CompilerAbortTimeout + 5000);
  EXPECT_EQ(Console, Lines{"Compiler/NoAnswer"});
  EXPECT_TRUE(CompilerReady);
  EXPECT_EQ(Starts().size(), 2u);
}

TEST_F(AnswersTest, BuildLogLinesCarryTheirLocations) {
  ASSERT_TRUE(StartFake());
  // With the command-line mode off and a build in progress, the report goes to AddBuildLogLine
  // instead of Console.
  CommandLineBuildMode = 0;
  BuildInProgress = 1;
  std::vector<std::pair<std::string, int>> log;
  Build.AddBuildLogLine = [&](const std::string& line, int location) { log.emplace_back(line, location); };
  Steer("answers", "WARNING\t4\nMESSAGE\tw\nINCLUDEFILE\tinc.mwi\t9\nOUTPUT\tCOMPLETE\n"
                   "ERROR\tSYNTAX\t12\nMESSAGE\toops\nOUTPUT\tCOMPLETE");
  CompileTarget target = Target();
  EXPECT_EQ(Compile(target), 0);
  // Three lines for two locations: the file line and the warning line of the include file, then
  // the error line.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], std::make_pair(std::string("Misc/File: inc.mwi"), 0));
  // The second number is an index into LogLocationList: the error belongs to entry 1, the
  // warning's file line to entry 0.
  EXPECT_EQ(log[2], std::make_pair(std::string("Compiler/ErrorLine 12: oops"), 1));
  ASSERT_EQ(LogLocationList.size(), 2u);
  EXPECT_EQ(LogLocationList[0].File, "/p/inc.mwi");
  EXPECT_EQ(LogLocationList[0].Line, 9);
  EXPECT_EQ(LogLocationList[1].File, "/p/main.mw");
  EXPECT_EQ(LogLocationList[1].IsWarning, 0);
  // The flag is global and would otherwise still be set after this test.
  BuildInProgress = 0;
}

TEST_F(AnswersTest, InteractiveErrorCarriesItsMacroExpansion) {
  ASSERT_TRUE(StartFake());
  CommandLineBuildMode = 0;
  Lines errorLog;
  CompileErrorReport shown;
  int closed = 0;
  Build.AddLogLine = [&](const std::string& line) { errorLog.push_back(line); };
  // The start value -1 tells "never shown" from "shown before anything was closed", which gives 0.
  int closedWhenShown = -1;
  // Records how often the compile window had been closed at the moment the error is shown, which
  // is how the order of the two hooks is checked.
  Build.ShowCompileError = [&](const CompileErrorReport& error) { shown = error, closedWhenShown = closed; };
  Build.CloseCompilerWindow = [&] { closed++; };
  // An early "MACRO\tCOMPLETE" belongs to the expansion; the counted one ends it.
  Steer("answers", "ERROR\tSYNTAX\t8\nMESSAGE\tin macro\nMACRO\t2\t3\na\nMACRO\tCOMPLETE\nc\nMACRO\tCOMPLETE\n"
                   "OUTPUT\tCOMPLETE");
  CompileTarget target = Target();
  // Set by hand because Compile skips BuildProjectTarget, which sets it in the IDE; the failed
  // compile has to clear it.
  CompilerBusy = 1;
  EXPECT_EQ(Compile(target), 0);
  EXPECT_EQ(errorLog, Lines{"[COMPILER] Compiler/ErrorLine 8: in macro"});
  EXPECT_TRUE(shown.HasMacro);
  // "MACRO 2 3" gives the line within the expansion and the number of lines that follow. Three
  // lines are taken by count, so the first "MACRO COMPLETE" is the second of them.
  EXPECT_EQ(shown.MacroLine, 2);
  EXPECT_EQ(shown.MacroLines, (Lines{"a", "MACRO\tCOMPLETE", "c"}));
  EXPECT_EQ(shown.File, "/p/main.mw");
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(closedWhenShown, 0) << "the line is selected before the compile window goes, so keys typed after it replace the line";
  EXPECT_EQ(CompilerBusy, 0);
}

// A tool's report in the IDE: the error log's line and the box's title name what
// failed, also for an outside tool's report, which comes without a title.
TEST_F(AnswersTest, InteractiveToolErrorsSayWhatFailed) {
  ASSERT_TRUE(StartFake());
  CommandLineBuildMode = 0;
  struct Row {
    const char* Answer;
    Lines Log;
    std::string Title, Text;
  };
  // The linker has a title of its own, used in the log and in the box. The other tool has none, so
  // the log takes the first line of its report and the box keeps the plain program name; both
  // boxes show the full text.
  const Row rows[] = {
      {"ERROR\tLINKER\nfirst\nsecond\nOUTPUT\tCOMPLETE", {"[COMPILER] Linker error!"}, "Mallowscript - Linker error",
       "first\nsecond\n"},
      {"ERROR\tJAVAOPTIMIZER\nplatform add refused\nsee the log\nOUTPUT\tCOMPLETE", {"[COMPILER] platform add refused"},
       "Mallowscript", "platform add refused\nsee the log\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Answer);
    Lines log;
    std::string title, text;
    Build.AddLogLine = [&](const std::string& line) { log.push_back(line); };
    Build.ShowMessage = [&](const std::string& t, const std::string& x) { title = t, text = x; };
    Steer("answers", row.Answer);
    CompileTarget target = Target();
    EXPECT_EQ(Compile(target), 0);
    EXPECT_EQ(log, row.Log);
    EXPECT_EQ(title, row.Title);
    EXPECT_EQ(text, row.Text);
  }
  // The hook refers to variables of the loop body that no longer exist, so it must not stay set.
  Build.ShowMessage = nullptr;
}

TEST_F(AnswersTest, QuietBuildLeavesOutProgressAndWarnings) {
  ASSERT_TRUE(StartFake());
  QuietMode = 1;
  // One answer holds progress, a warning and an error, so a single compile shows that only the
  // error gets through.
  Steer("answers", "PROGRESS\tINCLUDES\ta.mwi\nWARNING\t1\nMESSAGE\tm\nOUTPUT\tCOMPLETE\nERROR\tSYNTAX\t2\nMESSAGE\tx\n"
                   "OUTPUT\tCOMPLETE");
  CompileTarget target = Target();
  EXPECT_EQ(Compile(target), 0);
  EXPECT_EQ(Console, (Lines{"Misc/Error: /p/main.mw", "Compiler/ErrorLine 2: x"}));
}

// The lists are read while the compiler starts, so they must be steered before StartFake.
TEST_F(AnswersTest, ListsAreReadToTheirEndWhateverTheCount) {
  // The function list claims one entry but sends three; the constants come after it.
  Steer("lists/FUNCTIONLIST", "1\nOpenWindow (x, y) - opens\nCloseWindow\nExtra\nOUTPUT\tCOMPLETE");
  Steer("lists/CONSTANTLIST", "3\n0\tAB\t1\n2\tA$\ttext\n0\tA\t2\n0\t_Low\t3\nOUTPUT\tCOMPLETE");
  Steer("lists/STRUCTURELIST", "3\nPoint\nrect\nSize\nLast\nOUTPUT\tCOMPLETE");
  Steer("lists/INTERFACELIST", "0\nOUTPUT\tCOMPLETE");
  CommandLineBuildMode = 0;
  ASSERT_TRUE(StartFake());
  // The two surplus functions are read and dropped. Left unread, they would be taken for the start
  // of the next list.
  ASSERT_EQ(KnownFunctionTable.size(), 1u);
  EXPECT_EQ(KnownFunctionTable[0].Name, "OpenWindow");
  EXPECT_EQ(KnownFunctionTable[0].Help, "(x, y) - opens");
  // In the name index order: "_" before the letters, a string constant after its namesake.
  EXPECT_EQ(ConstantNames, (Lines{"#_Low", "#A", "#A$", "#AB"}));
  EXPECT_EQ(ConstantValues, (Lines{"3", "2", "text", "1"}));
  // Ranges hold the first and last index, both included: slot 1 is the letter A and covers #A, #A$
  // and #AB at 1 to 3, slot 27 is "_" with #_Low at 0.
  EXPECT_EQ(ConstantLetterRanges[1], std::make_pair(1, 3));
  EXPECT_EQ(ConstantLetterRanges[27], std::make_pair(0, 0));
  EXPECT_EQ(StructureNames, (Lines{"Point", "rect", "Size"}));
  // S is the 19th letter, so its slot points at Size, index 2. A letter without names, such as B
  // in slot 2, ends at -1, and a loop from first to last does not run.
  EXPECT_EQ(StructureLetterRanges[19], std::make_pair(2, 2));
  EXPECT_EQ(StructureLetterRanges[2].second, -1);
  EXPECT_TRUE(InterfaceNames.empty());
  EXPECT_EQ(InterfaceLetterRanges[0], std::make_pair(0, -1));
}

TEST_F(AnswersTest, MemberQueriesAreRefusedDuringACompile) {
  Steer("lists/STRUCTURELIST", "1\nPoint\nOUTPUT\tCOMPLETE");
  Steer("lists/STRUCTURE_Point", "x.l\ny.l\nOUTPUT\tCOMPLETE");
  CommandLineBuildMode = 0;
  ASSERT_TRUE(StartFake());
  // The scanner asks through its one entry point.
  ScanWorkspace workspace;
  workspace.AskCompiler = QueryCompilerMembers;
  Lines members;
  EXPECT_TRUE(GetStructureMembers(workspace, "Point", members));
  // GetStructureMembers takes off the closing "OUTPUT COMPLETE" line, which the direct query below
  // still returns.
  EXPECT_EQ(members, (Lines{"x.l", "y.l"}));
  Lines answer;
  EXPECT_TRUE(QueryCompilerMembers("STRUCTURE\tPoint", answer));
  EXPECT_EQ(answer, (Lines{"x.l", "y.l", "OUTPUT\tCOMPLETE"}));
  // Asked while the answers of a compile are read (events are handled then).
  bool refused = false;
  // A query sent at this point would mix its answer with that of the compile. If the hook were not
  // called at all, refused would stay false and the test would fail.
  Build.PumpEvents = [&] { refused = !QueryCompilerMembers("STRUCTURE\tPoint", answer); };
  Steer("answers", "PROGRESS\tLINES\t1\nSUCCESS");
  CompileTarget target = Target();
  EXPECT_EQ(Compile(target), 1);
  EXPECT_TRUE(refused);
  // The hook refers to local variables, so it is removed before they go out of scope.
  Build.PumpEvents = nullptr;
  // The flag alone is enough for a refusal, even with no compile under way.
  CompilerBusy = 1;
  EXPECT_FALSE(QueryCompilerMembers("STRUCTURE\tPoint", answer));
  CompilerBusy = 0;
}

TEST_F(AnswersTest, StartFailuresAreReported) {
  // Failures come at two stages. A wrong first line or a missing program fails StartCompiler
  // itself; after a proper STARTING line it succeeds, and WaitCompilerReady reports what goes
  // wrong next.
  Steer("start", "HELLO");
  EXPECT_FALSE(StartCompiler(DefaultCompiler));
  EXPECT_TRUE(CompilerResponseFailed);
  EXPECT_EQ(Console, Lines{"Compiler/ResponseError"});
  Console.clear();
  Steer("start", "STARTING\t3.10\tMallowscript 3.10 (Linux - x64)\nERROR\tSUBSYSTEM\tgtk");
  EXPECT_TRUE(StartCompiler(DefaultCompiler));
  EXPECT_FALSE(WaitCompilerReady(false));
  EXPECT_EQ(Console, Lines{"Compiler/SubSystemError: gtk"});
  EXPECT_FALSE(IsCompilerRunning());
  Console.clear();
  Steer("start", "STARTING\t3.10\tMallowscript 3.10 (Linux - x64)\n!EXIT");
  EXPECT_TRUE(StartCompiler(DefaultCompiler));
  EXPECT_FALSE(WaitCompilerReady(false));
  EXPECT_EQ(Console, Lines{"Compiler/StartError: Compiler/NoReadyLine"});
  pl::DeleteFile(Home + "compilers/mwcompiler");
  Console.clear();
  EXPECT_FALSE(StartCompiler(DefaultCompiler));
  ASSERT_EQ(Console.size(), 1u);
  // Finding the text at position 0 tests for a prefix; the reason that follows it is left open.
  EXPECT_EQ(Console[0].rfind("Compiler/StartError: ", 0), 0u);
}

TEST_F(AnswersTest, ACompilerMissingAtStartIsReportedOnceTheWindowExists) {
  CommandLineBuildMode = 0;
  pl::DeleteFile(Home + "compilers/mwcompiler");
  // The start fails before any hook is set here, so the problem has to be kept until
  // ReportCompilerStartProblem asks for it.
  EXPECT_FALSE(StartCompiler(DefaultCompiler));  // before the main window: nobody to tell
  EXPECT_FALSE(WaitCompilerReady(false));
  Lines log;
  std::string status;
  Build.AddLogLine = [&](const std::string& line) { log.push_back(line); };
  Build.SetStatusText = [&](const std::string& text) { status = text; };
  ReportCompilerStartProblem();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("[COMPILER] Compiler/StartError: ", 0), 0u) << log[0];
  // The status bar gets the same text as the log, without the "[COMPILER] " prefix.
  EXPECT_EQ("[COMPILER] " + status, log[0]);
}

// Commands refused for a compiler that never started name why: "try again" helps
// only while it starts or is busy.
TEST_F(AnswersTest, RefusalsNameAFailedStart) {
  ASSERT_TRUE(StartFake());
  // The process runs, but clearing the flag makes it look as if the start were still going on.
  CompilerReady = 0;  // busy with its start
  EXPECT_EQ(CompilerRefusalText(), "Compiler/NotReady");
  Steer("start", "STARTING\t3.10\tMallowscript 3.10 (Linux - x64)\nERROR\tCan't load any residents.");
  EXPECT_TRUE(StartCompiler(DefaultCompiler));
  EXPECT_FALSE(WaitCompilerReady(false));
  // The compiler's own error text is passed on unchanged.
  EXPECT_EQ(CompilerRefusalText(), "Can't load any residents.");
  pl::DeleteFile(Home + "compilers/mwcompiler");
  EXPECT_FALSE(StartCompiler(DefaultCompiler));
  // The latest failure replaces the earlier one: the missing program is named now, not the
  // residents.
  EXPECT_EQ(CompilerRefusalText().rfind("Compiler/StartError: ", 0), 0u) << CompilerRefusalText();
}

TEST_F(AnswersTest, StartArgumentsAndEnvironment) {
  CompilerInfo other{Home + "compilers/mwcompiler", "", "Mallowscript 3.10 (Linux - x64)", 310, true};
  // Blanks around a name are trimmed, and "c", which stands after the empty entry, is not passed
  // on.
  SelectedSubSystems = "a, b,,c";
  Prefs.Global.CurrentLanguage = "Deutsch";
  ASSERT_TRUE(StartCompiler(other));
  EXPECT_EQ(Starts().back(), "--standby --subsystem a --subsystem b");  // version 310: no language
  ASSERT_TRUE(StartCompiler(DefaultCompiler));  // 621 until the start line says otherwise
  EXPECT_EQ(Starts().back(), "--standby --subsystem a --subsystem b --language Deutsch");
  // The start line replaces the assumed version: "3.10" is stored as 310, and its third field
  // becomes the version text.
  EXPECT_EQ(DefaultCompiler.Version, 310);
  EXPECT_EQ(DefaultCompiler.VersionText, "Mallowscript 3.10 (Linux - x64)");
  EXPECT_EQ(pl::GetEnvironment("MALLOWSCRIPT_HOME"), Home);
  SelectedSubSystems.clear();
  Prefs.Global.CurrentLanguage = "English";
}

TEST_F(AnswersTest, TargetCompilerIsRestartedOnlyWhenItsNeedsChange) {
  ASSERT_TRUE(StartFake());
  CompileTarget target = Target();
  EXPECT_TRUE(SelectTargetCompiler(target));
  // The second call finds a compiler that already fits and keeps it, so there is still one start.
  EXPECT_TRUE(SelectTargetCompiler(target));
  EXPECT_EQ(Starts().size(), 1u);
  // The subsystem is a start argument, so a changed one can only take effect through a restart.
  target.SubSystem = "gtk";
  EXPECT_TRUE(SelectTargetCompiler(target));
  EXPECT_EQ(Starts().back(), "--standby --subsystem gtk");
  target.UseCompiler = 1;
  target.CompilerVersion = "Mallowscript 9.00 (Linux - x64)";
  Console.clear();
  EXPECT_FALSE(SelectTargetCompiler(target));
  EXPECT_EQ(Console, Lines{"Compiler/CompilerNotFound: Mallowscript 9.00 (Linux - x64)"});
  // A compiler that is not known fails before anything is launched, so the count stays at 2.
  EXPECT_EQ(Starts().size(), 2u);
}

}  // namespace
