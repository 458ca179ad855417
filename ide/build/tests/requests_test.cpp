// The request lines of a compile, built from compile targets, and the check that
// refuses values the channel cannot carry.
#include "build/buildcore.h"
#include "platform/system/environment.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<RequestLine>;

// Builds compile targets by hand and compares the request lines made from them as one text, a
// "key, tab, value" line each, so that order and left-out lines count as much as the values. The
// tests go from the parts to the whole: constants, the COMPILE line with its flags, then complete
// requests for sources and project targets, and last the check of finished lines. The tests touch
// the process's HOME variable and the two forced debugger switches; the switches are set back to 0
// after use.
std::string Joined(const Lines& lines) {
  std::string text;
  for (const auto& [key, value] : lines) text += key + "\t" + value + "\n";
  return text;
}

// Fills the target's parallel arrays. The count goes up only in the last statement, so a
// constant's two flags and its text land in the same slot.
CompileTarget WithConstants(std::vector<std::string> constants, bool fromUser) {
  CompileTarget target;
  for (const std::string& constant : constants) {
    target.ConstantFromUser[target.NbConstants] = fromUser;
    target.ConstantEnabled[target.NbConstants] = 1;
    target.Constants[target.NbConstants++] = constant;
  }
  return target;
}

TEST(Requests, ConstantLines) {
  // A fixed value makes the expected expansion the same on any machine.
  pl::SetEnvironment("HOME", "/home/u");
  // In "#P=$NO_SUCH_VARIABLE_X/$" the slash ends the name, the unset variable becomes nothing and
  // the last $ has no name to expand, which leaves "P=/$". In the last row "#NOVALUE" gives no
  // line, while "#A#B = 2" loses both # and the blanks around the equals sign.
  struct Row {
    const char* Name;
    std::vector<std::string> Constants;
    bool FromUser;
    std::string Expected;
  } rows[] = {
      {"quoted value", {"#VER = \"1.0\""}, true, "CONSTANT\tVER=1.0\n"},
      {"environment of a user's constant", {"#PATH=$HOME/x"}, true, "CONSTANT\tPATH=/home/u/x\n"},
      {"unset variable and a lone $", {"#P=$NO_SUCH_VARIABLE_X/$"}, true, "CONSTANT\tP=/$\n"},
      {"a string constant's name keeps its $", {"#KIND$ = \"first\""}, true, "CONSTANT\tKIND$=first\n"},
      // A constant that came with a file never reads the environment.
      {"environment of a file's constant", {"#PATH=$HOME/x"}, false, "CONSTANT\tPATH=$HOME/x\n"},
      {"no equals sign, # inside a name", {"#NOVALUE", "#A#B = 2"}, true, "CONSTANT\tAB=2\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(Joined(MakeConstantLines(WithConstants(row.Constants, row.FromUser), false)), row.Expected);
  }
  CompileTarget counters = WithConstants({"#X=1"}, true);
  // X is still in the target but switched off, so it must not show up among the editor's own
  // constants.
  counters.ConstantEnabled[0] = 0;
  counters.EnableExeConstant = counters.EnableCompileCount = counters.EnableBuildCount = 1;
  counters.CompileCount = 7;
  counters.BuildCount = 3;
  EXPECT_EQ(Joined(MakeConstantLines(counters, true)),
            "CONSTANT\tTQ_Editor_CreateExecutable=1\nCONSTANT\tTQ_Editor_CompileCount=7\n"
            "CONSTANT\tTQ_Editor_BuildCount=3\n");
}

TEST(Requests, CompileCommandFlags) {
  struct Row {
    const char* Name;
    // Lambdas without captures convert to this pointer. Each one changes only what its row is
    // about, and the rest stays at the target's defaults.
    void (*Set)(CompileTarget&);
    // The app format counts only when this is set: AppFormat 2 gives ANDROID in the export row and
    // no flag in the compile/run row.
    bool ForExecutable;
    int ForcedOn, ForcedOff;
    // The same target with EnableOnError gives no ONERROR at 310 and gives it at 430.
    int32_t Version;
    std::string Expected;  // after "COMPILE\tPROGRESS\tWARNINGS"
  } rows[] = {
      {"plain, debugger off", [](CompileTarget& t) { t.Debugger = 0; }, false, 0, 0, 310, ""},
      {"web flags in order",
       [](CompileTarget& t) { t.Debugger = 0, t.EnableThread = t.DPIAware = t.EnableWayland = 1, t.CPU = 3; },
       false, 0, 0, 310, "\tTHREAD\tDPIAWARE\tWAYLAND\t3DNOW"},
      {"compile with debugger", [](CompileTarget& t) { t.Debugger = 0; }, false, 1, 0, 310, "\tDEBUGGER"},
      {"compile without debugger", [](CompileTarget&) {}, false, 0, 1, 310, ""},
      {"web export uses its own debugger switch", [](CompileTarget& t) { t.WebAppEnableDebugger = 1; }, true, 0, 1,
       310, "\tDEBUGGER"},
      {"android app",
       [](CompileTarget& t) { t.AppFormat = 2, t.AndroidAppFullScreen = t.AndroidAppInsecureFileMode = 1, t.EnableOptimizer = 1; },
       true, 0, 0, 310, "\tOPTIMIZER\tANDROID\tFULLSCREEN\tINSECUREFILEMODE"},
      {"compile/run after an android export stays a web application",
       [](CompileTarget& t) { t.AppFormat = 2, t.AndroidAppFullScreen = 1, t.Debugger = 1; }, false, 0, 0, 310, "\tDEBUGGER"},
      {"syntax check after an ios export too", [](CompileTarget& t) { t.AppFormat = 1, t.Debugger = 0; }, false, 0, 0,
       310, ""},
      {"ios app", [](CompileTarget& t) { t.AppFormat = 1, t.iOSAppAutoUpload = t.iOSAppKeepAppDirectory = 1; }, true,
       0, 0, 310, "\tIOS\tDEPLOY\tKEEPAPPDIR"},
      {"on error needs 4.30", [](CompileTarget& t) { t.Debugger = 0, t.EnableOnError = 1; }, false, 0, 0, 310, ""},
      {"on error with 4.30", [](CompileTarget& t) { t.Debugger = 0, t.EnableOnError = 1; }, false, 0, 0, 430,
       "\tONERROR"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    CompileTarget target;
    row.Set(target);
    // These are globals, so they are set for each row and cleared after the loop; otherwise a
    // forced switch would leak into the request tests that follow.
    DebuggerForcedOn = row.ForcedOn, DebuggerForcedOff = row.ForcedOff;
    EXPECT_EQ(MakeCompileCommand(target, false, row.ForExecutable, row.Version),
              "COMPILE\tPROGRESS\tWARNINGS" + row.Expected);
  }
  DebuggerForcedOn = DebuggerForcedOff = 0;
}

TEST(Requests, SourceCompileLines) {
  CompileTarget source;
  source.Debugger = 0;
  source.FileName = "/src/app.mw";
  source.WebAppName = "App";
  // Icon and linker file are relative and must come out under the base folder, the last value of
  // the settings: "icons/a.png" becomes "/src/icons/a.png".
  source.WebAppIcon = "icons/a.png";
  source.LinkerOptions = "link.txt";
  source.AppFormat = 2;  // compile and run always make a web application
  RequestSettings settings{"/run/TQ_EditorOutput.tq", "/run/out.html", false, true, true, 310, "/src/"};
  EXPECT_EQ(Joined(MakeRequestLines(source, settings)),
            "SOURCE\t/run/TQ_EditorOutput.tq\nTARGET\t/run/out.html\nINCLUDEPATH\t/src/\nSOURCEALIAS\t/src/app.mw\n"
            "LINKER\t/src/link.txt\nJAVASCRIPTNAME\tout.js\nAPPNAME\tApp\nICON\t/src/icons/a.png\nCOMPILE\tPROGRESS\tWARNINGS\tCHECKSYNTAX\n");
  // A source never saved: no include path, no alias, and no empty option lines. Each page
  // has a script named after it, as sources share the run folder.
  CompileTarget unsaved;
  unsaved.Debugger = 0;
  // With the second flag off, CHECKSYNTAX goes from the COMPILE line. The empty base folder and
  // file name drop the include path and the alias.
  settings = {"/run/copy.tq", "/run/out.html", false, false, true, 310, ""};
  EXPECT_EQ(Joined(MakeRequestLines(unsaved, settings)),
            "SOURCE\t/run/copy.tq\nTARGET\t/run/out.html\nJAVASCRIPTNAME\tout.js\nCOMPILE\tPROGRESS\tWARNINGS\n");
}

TEST(Requests, TargetBuildLines) {
  CompileTarget web;
  web.IsProject = 1;
  web.Debugger = 0;
  web.FileName = "/p/main.mw";
  web.WindowTheme = "flat";
  web.WebAppName = "Web";
  web.WebAppIcon = "i.png";
  web.CopyJavaScriptLibrary = 1;
  // This value is what puts DLL at the end of the COMPILE line; the android copy below resets it
  // to 0 and loses the flag.
  web.ExecutableFormat = 2;
  RequestSettings settings{"/run/TQ_EditorOutput.tq", "/p/out/index.html", true, false, false, 310, "/p/"};
  // With the first flag set, the icon stays relative and the library lines are sent. The run
  // request below has it off: the icon becomes "/p/i.png" and a script name replaces the library
  // lines.
  EXPECT_EQ(Joined(MakeRequestLines(web, settings)),
            "JAVASCRIPTLIBRARYPATH\tmallowscript\nCOPYJAVASCRIPTLIBRARYPATH\tmallowscript\nWINDOWTHEME\tflat\n"
            "APPNAME\tWeb\nICON\ti.png\nSOURCE\t/run/TQ_EditorOutput.tq\nTARGET\t/p/out/index.html\n"
            "INCLUDEPATH\t/p/\nSOURCEALIAS\t/p/main.mw\nCOMPILE\tPROGRESS\tWARNINGS\tDLL\n");
  // Its Compile/Run page shares the run folder with the sources' pages: its script is
  // named after the page, not the library default the build above keeps.
  RequestSettings run{"/run/TQ_EditorOutput.tq", "/run/Mallowscript_Compilation3.html", false, false, false, 310, "/p/"};
  EXPECT_EQ(Joined(MakeRequestLines(web, run)),
            "JAVASCRIPTNAME\tMallowscript_Compilation3.js\nWINDOWTHEME\tflat\nAPPNAME\tWeb\nICON\t/p/i.png\n"
            "SOURCE\t/run/TQ_EditorOutput.tq\nTARGET\t/run/Mallowscript_Compilation3.html\n"
            "INCLUDEPATH\t/p/\nSOURCEALIAS\t/p/main.mw\nCOMPILE\tPROGRESS\tWARNINGS\tDLL\n");
  // Copied from the web target to show which settings carry over: the theme does, while the web
  // name, icon and library lines must not appear.
  CompileTarget android = web;
  android.AppFormat = 2;
  android.AndroidAppName = "Droid";
  android.AndroidAppCode = 4;
  android.AndroidAppOrientation = 2;
  android.ExecutableFormat = 0;
  EXPECT_EQ(Joined(MakeRequestLines(android, settings)),
            "APPCODE\t4\nWINDOWTHEME\tflat\nAPPNAME\tDroid\nORIENTATION\tLANDSCAPE\nSOURCE\t/run/TQ_EditorOutput.tq\n"
            "TARGET\t/p/out/index.html\nINCLUDEPATH\t/p/\nSOURCEALIAS\t/p/main.mw\nCOMPILE\tPROGRESS\tWARNINGS\tANDROID\n");
}

TEST(Requests, ValuesTheChannelCannotCarryAreRefused) {
  // A tab is allowed in the COMPILE value, where it separates the flags; the same character in a
  // SOURCEALIAS value is refused below.
  EXPECT_EQ(CheckRequestLines({{"SOURCE", "/p/a.mw"}, {"COMPILE", "PROGRESS\tWARNINGS"}}), "");
  // A line break within a value would end its line early, and the rest would read as a request of
  // its own, here a second TARGET.
  for (const char* bad : {"/p/a\nTARGET\t/home/u/.profile", "/p/a\rb", "/p/a\tb"}) {
    std::string refusal = CheckRequestLines({{"SOURCEALIAS", bad}});
    EXPECT_NE(refusal.find("Compiler/RequestLineBreak"), std::string::npos) << refusal;
  }
  CompileTarget target = WithConstants({"#BAD = a\tb"}, false);
  EXPECT_NE(CheckRequestLines(MakeConstantLines(target, false)), "");
  // "SOURCE" and the tab take 7 bytes and the path one slash plus the limit less 8, which adds up
  // to the limit itself. One more character has to be refused.
  std::string longPath = "/" + std::string(MaxRequestLineBytes - 8, 'x');
  EXPECT_EQ(CheckRequestLines({{"SOURCE", longPath}}), "");  // exactly the limit
  EXPECT_NE(CheckRequestLines({{"SOURCE", longPath + "y"}}).find("Compiler/RequestTooLong"), std::string::npos);
}

}  // namespace
