// Tests of the settings block: the exact lines written, the trailer form, and reading
// every form back into an equal record.
#include "build.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

CompileTarget DefaultSource() {
  CompileTarget target;
  CompilerDefaultsSettings defaults;
  defaults.TemporaryExe = 0;
  ApplyDefaultCompileOptions(target, defaults);
  target.FileName = "/work/src/main.mw";
  return target;
}

SettingsWriteContext CodeContext() {
  SettingsWriteContext context;
  context.CompilerVersionText = "Mallowscript 3.10 (Linux - x64)";
  return context;
}

// A record with something set in every group of lines.
CompileTarget FullSource() {
  CompileTarget t = DefaultSource();
  t.ExecutableFormat = 1;
  t.WindowTheme = "flat";
  t.ExportCommandLine = "/usr/bin/upload";
  t.CopyJavaScriptLibrary = 1;
  t.iOSAppName = "App";
  t.iOSAppOrientation = 2;
  t.iOSAppFullScreen = 1;
  t.AndroidAppCode = 7;
  t.AndroidAppIAPKey = "key";
  t.AndroidAppInsecureFileMode = 1;
  t.EnableOptimizer = t.EnableThread = t.SharedUCRT = 1;
  t.UseIcon = 1;
  t.IconName = "icon.png";
  t.ExecutableName = "/work/out/main.html";
  t.CPU = 3;
  t.SubSystem = "gtk";
  t.Debugger = 0;
  t.CommandLine = "-x";
  t.CompileSourceDirectory = 1;
  t.EnabledTools = "TOOL_A,TOOL_B";
  t.UseCompiler = 1;
  t.CompilerVersion = "3.00";
  t.CustomDebugger = 1;
  t.DebuggerType = 3;
  t.CustomWarning = 1;
  t.WarningMode = 2;
  t.EnablePurifier = 1;
  t.PurifierGranularity = "1,2";
  t.CompileCount = 4;
  t.EnableBuildCount = 1;
  t.BuildCount = 2;
  t.NbConstants = 2;
  t.Constants[0] = "#A = 1";
  t.ConstantEnabled[0] = 1;
  t.Constants[1] = "#B = 2";
  t.IncludeVersionInfo = 1;
  t.VersionInfoFields[3] = "1.0";
  t.Watchlist = "a;b";
  t.NbResourceFiles = 1;
  t.ResourceFiles[0] = "data.bin";
  return t;
}

}  // namespace

TEST(SettingsBlock, DefaultSourceWritesTheShortBlock) {
  Lines lines = BuildSettingsLines(DefaultSource(), nullptr, CodeContext());
  Lines expected = {"IDE Options = Mallowscript 3.10 (Linux - x64)", "iOSAppOrientation = 0",
                    "AndroidAppCode = 0", "AndroidAppOrientation = 0", "EnableXP", "DPIAware"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(FormatSettingsTrailer(lines, 1, true),
            "\n; IDE Options = Mallowscript 3.10 (Linux - x64)\n; iOSAppOrientation = 0"
            "\n; AndroidAppCode = 0\n; AndroidAppOrientation = 0\n; EnableXP\n; DPIAware");
}

TEST(SettingsBlock, FullRecordWritesEveryLineInOrder) {
  SourceSettingsFields fields;
  fields.ErrorLogShown = 0;
  fields.ExtraSettingsLines = {"FutureKey = 1"};
  SettingsWriteContext context = CodeContext();
  context.IsActiveSource = true;
  context.Editor = {12, 5, 3, "-", "4,9"};
  Lines expected = {
      "IDE Options = Mallowscript 3.10 (Linux - x64)", "ExecutableFormat = Console",
      "CursorPosition = 11", "FirstLine = 3", "Folding = -", "Markers = 4,9",
      "WindowTheme = flat", "ExportCommandLine = /usr/bin/upload", "CopyJavaScriptLibrary",
      "iOSAppName = App", "iOSAppOrientation = 2", "iOSAppFullScreen", "AndroidAppCode = 7",
      "AndroidAppIAPKey = key", "AndroidAppOrientation = 0", "AndroidAppInsecureFileMode",
      "Optimizer", "EnableThread", "EnableXP", "DPIAware", "SharedUCRT", "UseIcon = icon.png",
      "Executable = ../out/main.html", "CPU = 3", "SubSystem = gtk", "DisableDebugger",
      "HideErrorLog", "CommandLine = -x", "CompileSourceDirectory", "EnabledTools = TOOL_A,TOOL_B",
      "Compiler = 3.00", "Debugger = Console", "Warnings = Error", "EnablePurifier = 1,2",
      "DisableCompileCount = 4", "EnableBuildCount = 2", "Constant = #A = 1", "ConstantOff = #B = 2",
      "IncludeVersionInfo", "VersionField3 = 1.0", "Watchlist = a;b", "AddResource = data.bin",
      "FutureKey = 1"};
  EXPECT_EQ(BuildSettingsLines(FullSource(), &fields, context), expected);
}

TEST(SettingsBlock, ParsedBlockWritesBackTheSameLines) {
  SourceSettingsFields fields;
  fields.ExtraSettingsLines = {"FutureKey = 1", "Other"};
  Lines written = BuildSettingsLines(FullSource(), &fields, CodeContext());

  CompileTarget read = DefaultSource();
  SourceSettingsFields readFields;
  SettingsValues values;
  ParseSourceSettingsLines(read, &readFields, written, values, "/work/src/main.mw");
  EXPECT_EQ(values.SettingsFound, 1);
  EXPECT_EQ(read.ExecutableName, "/work/out/main.html");
  EXPECT_EQ(read.Constants[1], "#B = 2");
  EXPECT_EQ(read.ConstantEnabled[1], 0);
  EXPECT_EQ(readFields.ExtraSettingsLines, fields.ExtraSettingsLines);
  EXPECT_EQ(BuildSettingsLines(read, &readFields, CodeContext()), written);
}

TEST(SettingsBlock, KeysMatchInAnyCaseAndMissingLinesMeanOff) {
  CompileTarget t = DefaultSource();
  t.EnableOptimizer = 1;  // no line: keeps its value
  t.EnableWayland = 1;    // no line: off
  SettingsValues values;
  Lines lines = {" IDE Options = x", "\tenablethread", "optimizejs", "EXECUTABLEFORMAT = shared .dylib",
                 "Debugger = nonsense", "warnings=IGNORE", "cursorposition\t= 7x", "FoldLines = 3",
                 "=orphan", "VersionField24 = no", "versionfield05 = five", "Markers = 1, 2"};
  SourceSettingsFields fields;
  ParseSourceSettingsLines(t, &fields, lines, values, "");
  EXPECT_EQ(t.EnableThread, 1);
  EXPECT_EQ(t.EnableOptimizer, 1);
  EXPECT_EQ(t.EnableWayland, 0);
  EXPECT_EQ(t.Debugger, 1);
  EXPECT_EQ(t.ExecutableFormat, 2);
  EXPECT_EQ(t.DebuggerType, 1);
  EXPECT_EQ(t.WarningMode, 0);
  EXPECT_EQ(values.SettingsCursorPosition, 7);
  EXPECT_EQ(values.SettingsMarkers, "1,2");
  EXPECT_EQ(t.VersionInfoFields[5], "five");
  EXPECT_TRUE(fields.ExtraSettingsLines.empty());
}

TEST(SettingsBlock, ListsStopAtTheirLimits) {
  Lines lines = {"IDE Options"};
  for (int i = 0; i < 40; ++i) lines.push_back("Constant = #C" + std::to_string(i));
  for (int i = 0; i < 25; ++i) lines.push_back("AddResource = r" + std::to_string(i));
  CompileTarget t;
  SettingsValues values;
  ParseSourceSettingsLines(t, nullptr, lines, values, "");
  EXPECT_EQ(t.NbConstants, 32);
  EXPECT_EQ(t.Constants[31], "#C31");
  EXPECT_EQ(t.NbResourceFiles, 20);
}

TEST(SettingsBlock, LongWatchListIsSplitAndJoinedAgain) {
  CompileTarget t = DefaultSource();
  for (int i = 0; i < 30; ++i) t.Watchlist += (i ? ";" : "") + std::string("variable") + std::to_string(i);
  Lines lines = BuildSettingsLines(t, nullptr, CodeContext());
  int watchLines = 0;
  for (const std::string& line : lines)
    if (line.starts_with("Watchlist = ")) {
      ++watchLines;
      EXPECT_LE(line.size(), 95u);
      EXPECT_NE(line.back(), ';');
    }
  EXPECT_GT(watchLines, 2);
  CompileTarget read;
  SettingsValues values;
  ParseSourceSettingsLines(read, nullptr, lines, values, "");
  EXPECT_EQ(read.Watchlist, t.Watchlist);
}

TEST(SettingsBlock, ValuesNeverCarryLineBreaks) {
  CompileTarget t = DefaultSource();
  t.ExportCommandLine = "upload\nCPU = 5";
  t.CommandLine = "a\r\tb";
  for (const std::string& line : BuildSettingsLines(t, nullptr, CodeContext()))
    EXPECT_EQ(line.find_first_of("\r\n\t"), std::string::npos) << line;
  std::string trailer = FormatSettingsTrailer(BuildSettingsLines(t, nullptr, CodeContext()), 1, true);
  CompileTarget read = DefaultSource();
  SettingsValues values;
  ReadSettingsTrailer(read, nullptr, "code\n" + std::string(trailer), true, values, "");
  EXPECT_EQ(read.CPU, 0);
  EXPECT_EQ(read.ExportCommandLine, "uploadCPU = 5");
}

TEST(SettingsBlock, CommandKeysReadFromAFileAreMarked) {
  struct { const char* Line; bool Marks; } rows[] = {
      {"ExportCommandLine = /bin/sh", true}, {"ExportArguments = -c x", true}, {"Executable = out", true},
      {"CommandLine = -v", true}, {"EnabledTools = T", true}, {"CommandLine = ", false},
      {"WindowTheme = flat", false}};
  for (auto& row : rows) {
    CompileTarget t;
    SettingsValues values;
    ParseSourceSettingsLines(t, nullptr, {"IDE Options", row.Line}, values, "/dl/x.mw");
    EXPECT_EQ(t.RunCommandsOrigin, row.Marks ? "/dl/x.mw" : "") << row.Line;
  }
}

TEST(SettingsTrailer, FoundAndCutAtTheEndOfTheText) {
  struct { const char* Text; size_t Kept; bool Found; } rows[] = {
      {"a\nb\n; IDE Options = v\n; EnableThread", 3, true},
      {"a\nb\n\n; IDE Options = v\n; EnableThread\n\n", 3, true},       // LF: loses its own line end
      {"a\r\nb\r\n\r\n; IDE Options = v\r\n; EnableThread", 6, true},  // CR LF: keeps it
      {"a\rb\r; IDE Options = v\r  ; EnableThread", 3, true},
      {"; IDE Options = v\n; EnableThread", 0, false},                  // the first line never counts
      {"a\n; just a comment\n; EnableThread", 0, false},                // no header line
      {"a\n; IDE Options = v\nx = 1\n; EnableThread", 0, false},        // code after the header
  };
  for (auto& row : rows) {
    std::string text = row.Text;
    CompileTarget t;
    SettingsValues values;
    size_t kept = ReadSettingsTrailer(t, nullptr, text, true, values, "");
    EXPECT_EQ(kept, row.Found ? row.Kept : text.size()) << row.Text;
    EXPECT_EQ(t.EnableThread, row.Found ? 1 : 0) << row.Text;
    EXPECT_EQ(values.SettingsFound, row.Found ? 1 : 0) << row.Text;
  }
}

TEST(SettingsTrailer, EightBitSourcesKeepTheirEncoding) {
  CompileTarget t = DefaultSource();
  t.WebAppName = "Caf\xc3\xa9";  // UTF-8 inside the IDE
  std::string trailer = FormatSettingsTrailer(BuildSettingsLines(t, nullptr, CodeContext()), 0, false);
  EXPECT_NE(trailer.find("WebAppName = Caf\xe9\r\n"), std::string::npos);
  CompileTarget read = DefaultSource();
  SettingsValues values;
  ReadSettingsTrailer(read, nullptr, "x\r\ny" + trailer, false, values, "");
  EXPECT_EQ(read.WebAppName, "Caf\xc3\xa9");
}

TEST(SettingsTrailer, EightBitFormKeepsWhatFollowsBrokenUtf8) {
  struct Row { const char* inIde; const char* written; };
  const Row rows[] = {
      {"\xc3" "A", "?A"},           // a lead byte without its continuation
      {"\xe9" "ab", "?ab"},         // a Latin-1 byte that slipped in
      {"\xe2\x82\xac!", "?!"},     // a character above 255
  };
  for (const Row& row : rows) {
    std::string trailer = FormatSettingsTrailer({std::string("Name = ") + row.inIde}, 1, false);
    EXPECT_EQ(trailer, std::string("\n; Name = ") + row.written) << row.written;
  }
}

TEST(SettingsTrailer, StopsAfterThreeHundredCommentLines) {
  std::string text = "code\n; IDE Options = v";
  for (int i = 0; i < 300; ++i) text += "\n; Key" + std::to_string(i);
  CompileTarget t;
  SettingsValues values;
  EXPECT_EQ(ReadSettingsTrailer(t, nullptr, text, true, values, ""), 4u);
  text += "\n; OneTooMany";
  EXPECT_EQ(ReadSettingsTrailer(t, nullptr, text, true, values, ""), text.size());
}
