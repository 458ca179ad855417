// Compiler answers: the progress lines, warning blocks and the one closing answer of a
// compile ("SUCCESS" or an error block), reported to the console, the build log or the
// compile windows. A dead, silent or out-of-step compiler ends the compile and is
// restarted, so the channel is in step again for the next request.
#include "buildcore_private.h"

#include "platform/system/clock.h"

#include <ctime>

std::vector<LogLocation> LogLocationList;
std::vector<WarningEntry> WarningList;

namespace {

// Marks the answers of a compile as being read, whatever way the read ends.
struct AnsweringScope {
  AnsweringScope() { CompilerAnswering = 1; }
  ~AnsweringScope() { CompilerAnswering = 0; }
};

struct AnswerState {
  CompileTarget& Target;
  int Warnings = 0;
  std::string Folder;  // of the target's file; relative names in answers resolve here
  bool AppStepShown = false;  // the status text names a step of an app build
};

std::string Absolute(const AnswerState& state, const std::string& file) {
  return state.Folder.empty() ? file : paths::ResolveRelativePath(state.Folder, file);
}

std::string Relative(const AnswerState& state, const std::string& file) {
  return state.Folder.empty() ? file : paths::CreateRelativePath(state.Folder, file);
}

bool IsSameFile(const std::string& a, const std::string& b) { return paths::Normalize(a) == paths::Normalize(b); }

void AddLog(const std::string& line) {
  if (Build.AddLogLine) Build.AddLogLine(line);
}

void WindowLine(const std::string& line) {
  if (Build.AddCompilerWindowLine) Build.AddCompilerWindowLine(line);
}

void WindowProgress(const std::string& status, int permille) {
  if (Build.CompileProgress) Build.CompileProgress(status, permille);
}

int32_t Number(const std::vector<std::string>& fields, size_t index) {
  return index < fields.size() ? settings_text::LeadingNumber(fields[index]) : 0;
}

std::string Field(const std::vector<std::string>& fields, size_t index) {
  return index < fields.size() ? fields[index] : "";
}

// A progress line reported as a line of its own, or as a detail line and status text.
void ReportProgressText(const std::string& text, bool asStatus) {
  if (ReportLine(text, -1, true)) return;
  WindowLine(text);
  if (asStatus) WindowProgress(text, -1);
}

void HandleLinesProgress(AnswerState& state, int32_t lines) {
  if (!CommandLineBuildMode && !BuildInProgress) {
    std::string status = Text("Compiler", "Compiling") + "  (" + std::to_string(lines) + " " +
                         Text("Compiler", "Lines") + ")";
    int32_t last = state.Target.LastCompiledLines;
    WindowProgress(status, last == 0 ? -1 : lines >= last ? 1000 : int(int64_t(lines) * 1000 / last));
  }
  state.Target.LastCompiledLines = lines;
}

void HandleProgress(AnswerState& state, const std::vector<std::string>& fields) {
  const std::string kind = Field(fields, 1);
  if (kind == "CREATINGAPP") {
    std::string text = Text("App", "Creating") + ": " + Field(fields, 2) + " %";
    if (!ReportLine(text, -1, true)) {
      if (Field(fields, 2) == "20") WindowLine(Text("App", "Creating") + "...");
      WindowProgress(text, -1);
    }
  } else if (kind == "DOWNLOADINGTEMPLATE") {
    ReportProgressText(Text("App", "DownloadingTemplate"), true);
  } else if (kind == "DEPLOYINGAPP") {
    ReportProgressText(Text("App", "Deploying"), true);
  } else if (kind == "CORDOVALINE") {
    std::string text = settings_text::Trim(Field(fields, 2));
    if (!text.empty()) ReportProgressText(text, false);
    // The app's project is made before its first step is announced: the status
    // says so rather than go on naming the compile.
    if (!state.AppStepShown && !CommandLineBuildMode && !BuildInProgress) WindowProgress(Text("App", "Creating") + "...", -1);
  } else if (kind == "LINES") {
    HandleLinesProgress(state, Number(fields, 2));
  } else if (kind == "INCLUDES") {
    std::string file = Field(fields, 2);
    if (!state.Target.FileName.empty()) file = Relative(state, Absolute(state, file));
    ReportProgressText(Text("Compiler", "Including") + ": " + file, false);
  } else if (kind == "ASSEMBLING") {
    std::string count = TextWith("Compiler", "LinesCompiled", "%count%", std::to_string(state.Target.LastCompiledLines));
    if (ReportLine(count, -1, true)) {
      ReportLine(Text("Compiler", "Finishing"), -1, true);
    } else {
      WindowLine(Text("Compiler", "Finishing"));
      WindowProgress("", 1000);
    }
  }
  if (kind == "CREATINGAPP" || kind == "DOWNLOADINGTEMPLATE" || kind == "DEPLOYINGAPP" || kind == "CORDOVALINE")
    state.AppStepShown = true;
}

void HandleWarning(AnswerState& state, int32_t line, const std::vector<std::string>& block) {
  std::string file = state.Target.FileName, message;
  for (const std::string& entry : block) {
    std::vector<std::string> fields = SplitTabs(entry);
    if (fields[0] == "MESSAGE") message = entry.substr(8);
    else if (fields[0] == "INCLUDEFILE") file = Absolute(state, Field(fields, 1)), line = Number(fields, 2);
  }
  state.Warnings++;
  std::string lineText = Text("Compiler", "ErrorLine") + " " + std::to_string(line) + ": " +
                         Text("Compiler", "Warning") + ": " + message;
  std::string fileText = Text("Misc", "File") + ": " + Relative(state, file);
  bool isOtherFile = !IsSameFile(file, state.Target.FileName);
  if (CommandLineBuildMode || BuildInProgress) {
    LogLocationList.push_back({file, line, 1});
    int location = int(LogLocationList.size()) - 1;
    if (isOtherFile) ReportLine(fileText, location, true);
    ReportLine(lineText, location, true);
    return;
  }
  WarningList.push_back({file, Relative(state, file), line, message});
  if (isOtherFile) AddLog("[COMPILER] " + fileText);
  AddLog("[COMPILER] " + lineText);
}

// "ERROR\tSYNTAX\t<line>" and its block: the message, the include file and line, and
// the macro expansion the error lies in.
void HandleSyntaxError(AnswerState& state, int32_t line, const std::vector<std::string>& block) {
  CompileErrorReport error;
  std::string message, includeFile;
  int32_t includeLine = -1;
  int32_t macroCount = 0;
  bool inMacro = false;
  for (const std::string& entry : block) {
    if (inMacro) {
      if (entry == "MACRO\tCOMPLETE" && int32_t(error.MacroLines.size()) >= macroCount) inMacro = false;
      else error.MacroLines.push_back(entry);
      continue;
    }
    std::vector<std::string> fields = SplitTabs(entry);
    if (fields[0] == "MESSAGE") {
      message = entry.substr(8);
    } else if (fields[0] == "INCLUDEFILE") {
      includeFile = Field(fields, 1), includeLine = Number(fields, 2);
    } else if (fields[0] == "MACRO") {
      error.HasMacro = inMacro = true;
      error.MacroLine = Number(fields, 1), macroCount = Number(fields, 2);
    }
  }
  const CompileTarget& target = state.Target;
  std::string prefix = Text("Compiler", "ErrorLine") + " ";
  if (includeFile.empty()) {
    error.Line = line;
    error.Text = line == -1 ? message : prefix + std::to_string(line) + ": " + message;
    error.File = target.FileName;
    if (target.UseMainFile) {
      error.File = Absolute(state, target.MainFile);
      error.Text = Text("Compiler", "ErrorMainFile") + " '" + target.MainFile + "'\n" + error.Text;
    }
  } else {
    error.Line = includeLine;
    error.Text = includeLine == -1 ? message : prefix + std::to_string(includeLine) + ": " + message;
    std::string folder = target.UseMainFile ? paths::FolderOf(Absolute(state, target.MainFile)) : state.Folder;
    error.File = folder.empty() ? includeFile : paths::ResolveRelativePath(folder, includeFile);
  }
  bool closesWindow = !CommandLineBuildMode && error.Line != -1;
  if (!closesWindow) CompilerBusy = 0;
  if (CommandLineBuildMode) {
    ReportLine(Text("Misc", "Error") + ": " + error.File, -1, false);
    for (const std::string& text : SplitLines(error.Text)) ReportLine(text, -1, false);
  } else if (BuildInProgress) {
    int location = -1;
    if (!error.File.empty() && error.Line != -1) {
      LogLocationList.push_back({error.File, error.Line, 0});
      location = int(LogLocationList.size()) - 1;
    }
    for (const std::string& text : SplitLines(error.Text)) ReportLine(text, location, false);
  } else {
    // Before the compile window goes: a key typed once it has gone replaces the error's line.
    // The file of the error is opened first, so that its log, the one shown, gets the lines.
    if (Build.ShowCompileError) Build.ShowCompileError(error);
    for (const std::string& text : SplitLines(error.Text)) AddLog("[COMPILER] " + text);
  }
  if (closesWindow) CloseCompilerWindow();
  if (!CommandLineBuildMode && !BuildInProgress && Build.AfterCompileError) Build.AfterCompileError(error);
}

// "ERROR\t<kind>" of a tool: the title, then the tool's lines.
void HandleOtherError(const std::string& kind, const std::vector<std::string>& block) {
  std::string title = kind == "ASSEMBLER" ? "Assembler error"
                      : kind == "LINKER"  ? "Linker error"
                      : kind == "RESOURCE" ? "Resource error"
                                           : "";
  CloseCompilerWindow();
  if (CommandLineBuildMode || BuildInProgress) {
    ReportLine(title, -1, false);
    for (const std::string& line : block) ReportLine(line, -1, false);
    return;
  }
  // An outside tool's report (the optimizer's, an app build's) has no title: its
  // first line says what went wrong, in the log and in the box.
  if (!title.empty()) AddLog("[COMPILER] " + title + "!");
  else if (!block.empty()) AddLog("[COMPILER] " + block.front());
  std::string text;
  for (size_t i = 0; i < block.size() && i < 8; i++) text += block[i] + "\n";
  if (block.size() > 8) text += "...\n" + block.back();
  if (Build.ShowMessage) Build.ShowMessage(title.empty() ? "Mallowscript" : "Mallowscript - " + title, text);
}

void ReportSuccess(const AnswerState& state) {
  CloseCompilerWindow();
  if (state.Warnings == 0) return;
  std::string text = TextWith("Compiler", "WarningTotals", "%warnings%", std::to_string(state.Warnings));
  if (ReportLine(text, -1, true)) return;
  AddLog("[COMPILER] " + text);
  if (Build.OpenWarningsWindow) Build.OpenWarningsWindow();
}

// The compiler ended, or stopped answering: the user hears of it, the compile ends.
void ReportLostCompiler(pl::ReadResult result, int silentMs) {
  std::string text = result == pl::ReadResult::Closed
                         ? Text("Compiler", "CompilerCrash")
                         : TextWith("Compiler", "NoAnswer", "%seconds%", std::to_string(silentMs / 1000));
  std::string firstLine = settings_text::Trim(SplitLines(text)[0]);
  if (ReportLine(firstLine, -1, false)) return;
  if (Build.ShowMessage) Build.ShowMessage("Mallowscript", text);
}

// Ends the compile after an abort or a lost compiler and starts the compiler again.
int AbortAndRestart() {
  std::string text = Text("Compiler", "Aborting");
  if (BuildInProgress && !CommandLineBuildMode) {
    ReportLine(text, -1, true);
  } else if (!CommandLineBuildMode) {
    WindowProgress(text, -1);
    WindowLine(text);
  }
  RestartAfterFailure();
  CloseCompilerWindow();
  return 0;
}

int LoseCompiler(pl::ReadResult result, int silentMs) {
  ReportLostCompiler(result, silentMs);
  CompilerAbortRequested = 1;
  return AbortAndRestart();
}

// A line the protocol has no place for: the channel is out of step.
int ProtocolError(const std::string& line) {
  std::string text = "[COMPILER] " + line;
  CloseCompilerWindow();
  if (!ReportLine(text, -1, false)) AddLog(text);
  RestartAfterFailure();
  return 0;
}

}  // namespace

int ReadCompilerResult(CompileTarget& target) {
  AnsweringScope answering;
  AnswerState state{target, 0, target.FileName.empty() ? "" : paths::FolderOf(target.FileName)};
  CompilerAbortRequested = CompilerEndRequested;
  int64_t lastAnswer = pl::ElapsedMilliseconds();
  for (;;) {
    if (!CommandLineBuildMode && Build.PumpEvents) Build.PumpEvents();
    if (CompilerAbortRequested) return AbortAndRestart();
    std::string line;
    pl::ReadResult result = ReadCompilerLine(line, CommandLineBuildMode ? 50 : 10);
    if (result == pl::ReadResult::Closed) return LoseCompiler(result, 0);
    if (result == pl::ReadResult::NoLine) {
      int silent = int(pl::ElapsedMilliseconds() - lastAnswer);
      if (silent >= AnswerSilenceTimeout) return LoseCompiler(result, silent);
      continue;
    }
    lastAnswer = pl::ElapsedMilliseconds();
    std::vector<std::string> fields = SplitTabs(line);
    if (fields[0] == "PROGRESS" && fields.size() > 1) {
      HandleProgress(state, fields);
      continue;
    }
    if (line == "SUCCESS") {
      ReportSuccess(state);
      return 1;
    }
    bool isWarning = fields[0] == "WARNING" && fields.size() > 1;
    bool isError = fields[0] == "ERROR" && fields.size() > 1;
    if (!isWarning && !isError) return ProtocolError(line);
    std::vector<std::string> block;
    pl::ReadResult blockResult = ReadCompilerBlock(block, AnswerBlockLineTimeout);
    if (blockResult != pl::ReadResult::Line) return LoseCompiler(blockResult, AnswerBlockLineTimeout);
    if (isWarning) {
      HandleWarning(state, Number(fields, 1), block);
      continue;
    }
    if (fields[1] == "SYNTAX") HandleSyntaxError(state, Number(fields, 2), block);
    else HandleOtherError(fields[1], block);
    return 0;
  }
}
