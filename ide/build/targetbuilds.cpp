// Project target builds: one target compiled from a private copy of its main source
// into its output, and a list of targets built one after the other with their states,
// warnings and counters. The build window and the command-line build report around it.
#include "buildcore_private.h"

#include "platform/system/files.h"

#include <fstream>

namespace {

constexpr const char* CompileCopyName = "TQ_EditorOutput.tq";

void RunTools(int trigger, CompileTarget& target) {
  if (Build.RunToolsForTrigger) Build.RunToolsForTrigger(trigger, target);
}

// A missing main or output file of a target.
void ReportTargetProblem(const char* key, const CompileTarget& target) {
  ReportMessage("Mallowscript", TextWith("Compiler", key, "%target%", target.Name));
}

std::string OutputOf(const CompileTarget& target) {
  return target.AppFormat == 1 ? target.iOSAppOutput : target.AppFormat == 2 ? target.AndroidAppOutput
                                                                              : target.HtmlFilename;
}

// The main source copied into the run folder, with the target's settings block at its end
// unless the source keeps its own block there; "" when the copy cannot be made.
std::string CopyForCompiler(const CompileTarget& target) {
  std::string folder = RunDirectory();
  if (folder.empty()) return "";
  std::string copy = folder + CompileCopyName;
  std::optional<std::string> text = pl::ReadFileBytes(target.FileName);
  if (!text) return "";
  if (Prefs.Global.SaveSettingsMode != 0) {
    SettingsWriteContext context;
    context.ForCompiler = true;
    context.IsCommandLineBuild = CommandLineBuildMode != 0;
    context.CompilerVersionText = DefaultCompiler.VersionText;
    *text += FormatSettingsTrailer(BuildSettingsLines(target, nullptr, context), 1, true);
  }
  // A plain write: the copy lives for one compile in a folder only this user can reach,
  // so it needs neither the safe replacement nor the flush of a user's file.
  std::ofstream file(copy, std::ios::binary | std::ios::trunc);
  file << *text;
  return file.flush() ? copy : "";
}

int CountWarnings() {
  int count = 0;
  for (const LogLocation& location : LogLocationList) count += location.IsWarning;
  return count;
}

}  // namespace

namespace {

std::string FreeOutputName(const std::string& folder) {
  if (folder.empty()) return "";
  for (int number = 0; number <= 10000; number++) {
    std::string file = folder + "Mallowscript_Compilation" + std::to_string(number) + ".html";
    if (!pl::FileExists(file)) return file;
  }
  return "";
}

}  // namespace

std::string MakeTemporaryOutputFile() { return FreeOutputName(RunDirectory()); }

std::string MakeOutputFileName(const CompileTarget& target) {
  if (target.CompileSourceDirectory && !target.FileName.empty()) return FreeOutputName(paths::FolderOf(target.FileName));
  return MakeTemporaryOutputFile();
}

void DeleteProgramFiles(const std::string& page) {
  pl::DeleteFile(page);
  size_t dot = page.rfind('.');
  if (dot != std::string::npos && dot > page.rfind('/') + 1) pl::DeleteFile(page.substr(0, dot) + ".js");
}

std::string BuildProjectTarget(CompileTarget& target, int mode, bool forExecutable, bool checkSyntax,
                               const std::string& projectFile) {
  if (target.MainFile.empty()) {
    ReportTargetProblem("NoInputFile", target);
    return "";
  }
  std::string projectFolder = paths::FolderOf(projectFile);
  target.FileName = paths::ResolveRelativePath(projectFolder, target.MainFile);
  std::string output;
  if (mode == 2) {
    output = MakeTemporaryOutputFile();
  } else if (OutputOf(target).empty()) {
    ReportTargetProblem("NoOutputFile", target);
    return "";
  } else {
    output = target.ExecutableName = paths::ResolveRelativePath(projectFolder, OutputOf(target));
  }
  LastCompileFile = CopyForCompiler(target);
  std::string fileToCompile = LastCompileFile.empty() ? target.FileName : LastCompileFile;
  RunTools(forExecutable ? 6 : 3, target);
  if (!BuildInProgress && !CommandLineBuildMode) {
    CompilerBusy = 1;
    if (Build.OpenCompilerWindow) Build.OpenCompilerWindow();
  }
  return CompileTargetFile(fileToCompile, output, target, forExecutable, checkSyntax, projectFile) ? output : "";
}

TargetBuildTotals BuildTargetSequence(const std::vector<CompileTarget*>& targets, const std::string& projectFile,
                                  const TargetBuildHooks& hooks) {
  TargetBuildTotals totals;
  LogLocationList.clear();
  int seen = 0;
  for (CompileTarget* target : targets) {
    if (hooks.Started) hooks.Started(*target);
    CompilerBusy = 1;
    std::string output = BuildProjectTarget(*target, 0, true, false, projectFile);
    CompilerBusy = 0;
    int count = CountWarnings();
    int newWarnings = count - seen;
    TargetState state = TargetState::Failed;
    if (!output.empty()) {
      if (target->EnableCompileCount) target->CompileCount++;
      if (target->EnableBuildCount) target->BuildCount++;
      LastExecutable = output;
      RunTools(7, *target);
      state = newWarnings == 0 ? TargetState::Built : TargetState::Warnings;
      totals.Successes++;
    } else {
      totals.Failures++;
    }
    totals.Warnings += newWarnings;
    if (hooks.Finished) hooks.Finished(*target, state, newWarnings);
    seen = count;
    // A command-line build tries every target; the build window stops at an abort.
    if (CompilerAbortRequested && !CommandLineBuildMode) {
      totals.Aborted = true;
      break;
    }
  }
  if (CompilerAbortRequested) totals.Aborted = true;
  return totals;
}
