// Compile/Run, Run and Syntax check of the open project's default target, the create
// commands behind the create-app window, and how the project's build windows join the
// IDE. A target's Compile/Run always makes a web application in the run folder; only
// Create App makes the target's app.
#include "build/projectbuilds.h"

#include "build/compilecommands.h"
#include "build/errorlogpanel.h"
#include "catalog.h"
#include "commands.h"
#include "mainmenu.h"
#include "platform/system/files.h"
#include "preferences/preferences.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/project/project.h"

void ConnectBuildWindow();
void ConnectCompilerOptionsWindow();
void ConnectCreateAppWindow();
void CheckCreateAppTarget();

namespace {

// True means refused and the user already told, so callers just return. It covers both a compiler
// that is not ready and one that is busy.
bool RefuseUnlessCompilerUsable() {
  if (CompilerReady && !CompilerBusy) return false;
  ShowMessageRequester("Mallowscript", CompilerRefusalText(), 0);
  return true;
}

// The settings a compile of the active source uses: the project's default target for
// the project tab and the project's files (and with no source at all), the source
// itself for any other code source; null for the rest.
bool ActiveSourceIsOfProject() {
  return ActiveSource && (ActiveSource == ProjectSource || ActiveSource->ProjectFileLink);
}

// Null also when the project tab or a project file is active but no project is open or it has no
// default target; callers must check.
CompileTarget* ActiveCompileTarget() {
  CompileTarget* projectTarget = Project.Settings.IsProjectOpen ? Project.DefaultTarget : nullptr;
  if (!ActiveSource || ActiveSourceIsOfProject()) return projectTarget;
  return ActiveSource->IsCode ? ActiveSource : nullptr;
}

// The Debugger menu's source facts; the debugger adds its session's to the same chain.
DebuggerMenuFacts ActiveSourceDebuggerFacts(DebuggerMenuFacts facts) {
  CompileTarget* target = ActiveCompileTarget();
  facts.HasActiveSource = ActiveSource != nullptr;
  facts.IsProjectTab = ActiveSource && ActiveSource == ProjectSource;
  // No source at all counts as non-code, while the project tab and the project's files count as
  // code whatever their own IsCode says.
  facts.IsNonCode = !ActiveSource || (!ActiveSourceIsOfProject() && !ActiveSource->IsCode);
  facts.DebuggerOn = target && target->Debugger;
  return facts;
}

// AutoClearLog: each compile and run of the project starts with an empty project log.
void ClearProjectLogWhenAsked() {
  if (!DebuggerSetting("AutoClearLog")) return;
  ProjectLogLines.Lines.clear();
  RefreshErrorLog();
}

// The external tools of a trigger for the default target; false when it is gone afterwards.
bool RunTargetTools(int trigger, int64_t id) {
  if (Build.RunToolsForTrigger) Build.RunToolsForTrigger(trigger, *Project.DefaultTarget);
  return Project.DefaultTarget && Project.DefaultTarget->ID == id;
}

}  // namespace

void CompileProjectTarget(bool checkSyntax) {
  // BuildProjectTarget sets CompilerBusy and opens the compiler window only while this is 0.
  BuildInProgress = 0;
  CompileTarget* target = Project.DefaultTarget;
  if (!target || RefuseUnlessCompilerUsable()) return;
  ClearProjectLogWhenAsked();
  if (Prefs.Global.AutoSave) AutoSaveSources();
  // The old page and its script go before the build, so after a failed compile RunExecutable is
  // empty and the next Run compiles again instead of starting an outdated program.
  if (!target->RunExecutable.empty()) {
    DeleteProgramFiles(target->RunExecutable);
    target->RunExecutable.clear();
  }
  DebuggerForcedOn = int32_t(ForceDebugger), DebuggerForcedOff = int32_t(ForceNoDebugger);
  int64_t id = target->ID;
  // Mode 2 sends the output to a fresh file in the run folder, so the target needs no output name
  // of its own.
  std::string output = BuildProjectTarget(*target, 2, false, checkSyntax, Project.Settings.ProjectFileName);
  // BuildProjectTarget leaves the flag set; it has to be cleared before the early return below, or
  // later commands would be refused.
  CompilerBusy = 0;
  // The answers were read with the events handled: the targets may have been replaced.
  if (output.empty() || !(target = Project.DefaultTarget) || target->ID != id) return;
  if (target->EnableCompileCount && !checkSyntax) target->CompileCount++, RefreshProjectInfo();
  // From here the target remembers how this program was built, so RunProjectTarget can start it
  // again without compiling, and later edits of the options do not alter the record.
  target->RunExecutable = output;
  target->RunExecutableFormat = target->ExecutableFormat;
  // Forcing off wins over everything: Debugger 1 with both forced flags set still gives 0.
  target->RunDebugger = (target->Debugger || DebuggerForcedOn) && !DebuggerForcedOff;
  target->RunEnableAdmin = target->EnableAdmin;
  target->RunSourceFile = target->FileName;
  target->RunCompilerPath = paths::FolderOf(CurrentCompiler->Executable);
  target->RunCompilerVersion = CurrentCompiler->Version;
  LastExecutable = output;
  // The order matters: trigger 4 follows a syntax check too, trigger 5 comes only before a run.
  // Each call may dereference the default target because the one before it confirmed that it is
  // still there.
  if (!RunTargetTools(4, id) || checkSyntax || !RunTargetTools(5, id)) return;
  RunCompiledProgram(*Project.DefaultTarget, true);
}

void RunProjectTarget() {
  BuildInProgress = 0;
  CompileTarget* target = Project.DefaultTarget;
  if (!target || RefuseUnlessCompilerUsable()) return;
  ClearProjectLogWhenAsked();
  // A program file that is gone or empty is handled like one never compiled. CompileProjectTarget
  // also runs the result, so nothing is left to do here.
  if (target->RunExecutable.empty() || pl::FileSize(target->RunExecutable) <= 0) return CompileProjectTarget(false);
  LastExecutable = target->RunExecutable;
  if (RunTargetTools(5, target->ID)) RunCompiledProgram(*Project.DefaultTarget, false);
}

int CreateProjectExecutable() {
  BuildInProgress = 0;
  CompileTarget* target = Project.DefaultTarget;
  if (!target || RefuseUnlessCompilerUsable()) return 0;
  // Mode 1 writes to the target's own output file, and forExecutable makes BuildProjectTarget use
  // trigger 6 before the compile; trigger 7 follows below on success.
  std::string output = BuildProjectTarget(*target, 1, true, false, Project.Settings.ProjectFileName);
  CompilerBusy = 0;
  if (output.empty() || !(target = Project.DefaultTarget)) return 0;
  if (target->EnableCompileCount) target->CompileCount++;
  if (target->EnableBuildCount) target->BuildCount++;
  if (target->EnableCompileCount || target->EnableBuildCount) RefreshProjectInfo();
  LastExecutable = output;
  if (Build.RunToolsForTrigger) Build.RunToolsForTrigger(7, *target);
  return 1;
}

int CreateSourceExecutable(const std::string& sourceFile, const std::string& outputFile) {
  if (!ActiveSource) return 0;
  // The compile and the tools may close the source, so it is looked up again by this ID after each
  // of them, and the old pointer is not used.
  int64_t id = ActiveSource->ID;
  LastCompileFile = sourceFile;
  if (Build.RunToolsForTrigger) Build.RunToolsForTrigger(6, *ActiveSource);
  CompilerBusy = 1;
  if (Build.OpenCompilerWindow) Build.OpenCompilerWindow();
  int compiled = CompileTargetFile(sourceFile, outputFile, *ActiveSource, true, false, "");
  CompilerBusy = 0;
  SourceFile* source = FindSourceByID(id);
  if (!compiled || !source) return 0;
  LastExecutable = outputFile;
  if (Build.RunToolsForTrigger) Build.RunToolsForTrigger(7, *source);
  // Still a success, since the output has been made; only the counters are skipped.
  if (!(source = FindSourceByID(id))) return 1;  // a tool closed it
  if (source->EnableCompileCount || source->EnableBuildCount) {
    if (source->EnableCompileCount) source->CompileCount++;
    if (source->EnableBuildCount) source->BuildCount++;
    // The counters are part of the settings lines, so a new count changes what has to be stored:
    // the source is saved at once with AutoSave, otherwise marked as modified.
    if (source == ActiveSource) {
      if (Prefs.Global.AutoSave && !source->FileName.empty()) SaveSourceFile(source->FileName);
      else UpdateSourceModifiedState(1);
    }
  }
  return 1;
}

void CreateExecutableForSource() {
  if (!ActiveSource || ActiveSource == ProjectSource || !ActiveSource->IsCode) return;
  BuildInProgress = 0;
  if (RefuseUnlessCompilerUsable()) return;
  // The source needs a file name first, because a relative MainFile is resolved against its
  // folder.
  if (ActiveSource->FileName.empty()) {
    if (SaveSourceAs() <= 0) return;
  } else if (Prefs.Global.AutoSave) {
    AutoSaveSources();
  }
  SourceFile* source = ActiveSource;
  if (source->UseMainFile) {
    std::string main = paths::ResolveRelativePath(paths::FolderOf(source->FileName), source->MainFile);
    SourceFile* shown = ActiveSource;
    SourceFile* mainSource = OpenSourceFile(main, false) ? FindSourceByFileName(main) : nullptr;
    if (!mainSource) return void(ShowMessageRequester("Error", "Can't load the main file to create the executable: " + main, 0));
    // The main file stands in as the active source only while the window is opened; the source the
    // user was in then takes its place again.
    ActiveSource = mainSource;
    OpenCreateAppWindow(*mainSource, false);
    ActiveSource = shown;
    return;
  }
  OpenCreateAppWindow(*source, false);
}

void RefreshBuildWindowTexts() {
  RefreshBuildTargetImages();
  RefreshCompilerOptionsLists();
  RefreshCreateAppTexts();
}

void ConnectProjectBuilds() {
  ConnectBuildWindow();
  ConnectCompilerOptionsWindow();
  ConnectCreateAppWindow();
  // The address is handed over, not the value, so later changes of the setting are seen without
  // connecting again.
  ProjectLogShownSetting = &Project.Settings.ProjectShowLog;
  Commands.BuildAllTargets = BuildAllTargets;
  Commands.BuildOneTarget = BuildOneTarget;
  Commands.CompileProjectTarget = CompileProjectTarget;
  Commands.RunProjectTarget = RunProjectTarget;
  Commands.HasDefaultTarget = [] { return Project.Settings.IsProjectOpen && Project.DefaultTarget; };
  Commands.ToggleTargetDebugger = [] {
    if (CompileTarget* target = ActiveCompileTarget()) target->Debugger = !target->Debugger;
  };
  // The capture is evaluated before the assignment, so previous holds the function set earlier and
  // not this lambda. Connecting twice would wrap the chain a second time.
  MenuLists.DebuggerFacts = [previous = MenuLists.DebuggerFacts] {
    return ActiveSourceDebuggerFacts(previous ? previous() : DebuggerMenuFacts{});
  };
  Commands.OpenCompilerOptionsWindow = [](bool forTarget) { OpenCompilerOptionsWindow(forTarget, -1); };
  Commands.OpenCreateAppWindow = [] {
    if (Project.DefaultTarget) OpenCreateAppWindow(*Project.DefaultTarget, true);
  };
  Commands.CreateExecutableForSource = CreateExecutableForSource;
  ProjectWindows.CloseCompilerOptionsWindow = CloseCompilerOptionsWindow;
  ProjectWindows.CloseBuildWindow = CloseBuildWindow;
  ProjectWindows.OpenCompilerOptionsForTarget = [](int index) { OpenCompilerOptionsWindow(true, index); };
  ProjectWindows.TargetsChanged = CheckCreateAppTarget;
}
