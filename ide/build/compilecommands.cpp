// The Compile/Run, Syntax check and Run commands of a source: the refusal while the
// compiler is not usable, the private copy that is compiled, the run of the compiled
// page on its folder's web server in the web view or the user's browser, and the jump
// to a compile error's line.
#include "build/compilecommands.h"

#include "build/buildcore.h"
#include "build/compilewindows.h"
#include "build/errorlogpanel.h"
#include "build/webservers.h"
#include "catalog.h"
#include "commands.h"
#include "debugger/debugger.h"
#include "editor/editor.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "preferences/preferences.h"
#include "services.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/sources.h"
#include "tools/tools.h"

#include <ctime>
#include <memory>

namespace {

constexpr const char* CompileCopyName = "TQ_EditorOutput.tq";

void FocusActiveEditor() {
  if (ActiveSource && ActiveSource != ProjectSource) FocusSourceEditor(*ActiveSource);
}

// The refusal of every command while the compiler is starting, gone or busy.
bool RefuseUnlessCompilerUsable(bool giveFocusBack) {
  if (CompilerReady && !CompilerBusy) return false;
  ShowMessageRequester("Mallowscript", CompilerRefusalText(), 0);
  if (giveFocusBack) FocusActiveEditor();
  return true;
}

// AutoClearLog: each compile and run starts with an empty log.
void ClearLogBeforeCompile() {
  if (!DebuggerSetting("AutoClearLog")) return;
  ClearActiveErrorLog();
  CallService(CommandWindow.UpdateDebuggerMenuStates);
}

// The external tools of a trigger; false when one of them closed the source.
bool RunBuildTools(int trigger, SourceFile& source) {
  int64_t id = source.ID;
  if (Build.RunToolsForTrigger) Build.RunToolsForTrigger(trigger, source);
  return FindSourceByID(id) != nullptr;
}

bool IsCodeSource(const SourceFile* source) { return source && source != ProjectSource && source->IsCode; }

// A successful Compile/Run counts in the source when it asks for the counter. Saving
// and marking work on the active source, which the compile may have left.
void CountCompilation(SourceFile& source) {
  if (!source.EnableCompileCount || &source != ActiveSource) return;
  source.CompileCount++;
  if (Prefs.Global.AutoSave && !source.FileName.empty()) {
    if (SaveSourceFile(source.FileName) == 1) RecordSourceSaved(source);
  } else {
    UpdateSourceModifiedState(1);
  }
}

// The compile of a main file counts in its open source (saved, or marked modified) or,
// when it is not open, in the settings stored with it.
void CountInMainFile(const SourceFile& target) {
  SourceFile* open = FindSourceByFileName(target.FileName);
  if (!open) {
    CountMainFileCompilation(target.FileName, target.CompileCount + 1);  // not stored when it fails
    return;
  }
  open->CompileCount++;
  if (!Prefs.Global.AutoSave || !Prefs.Global.AutoSaveAll) return MarkSourceModified(*open);
  int64_t active = ActiveSource->ID;
  ChangeActiveSource(open);
  if (SaveSourceFile(open->FileName) == 1) RecordSourceSaved(*open);
  ChangeActiveSource(FindSourceByID(active));
}

// What a compile found out about the program, from the record it filled.
void TakeCompileFacts(SourceFile& source, const CompileTarget& compiled) {
  source.RunExecutable = compiled.RunExecutable;
  source.RunExecutableFormat = compiled.RunExecutableFormat;
  source.RunDebugger = compiled.RunDebugger;
  source.RunEnableAdmin = compiled.RunEnableAdmin;
  source.RunSourceFile = compiled.RunSourceFile;
  source.RunCompilerPath = compiled.RunCompilerPath;
  source.RunCompilerVersion = compiled.RunCompilerVersion;
  source.LastCompiledLines = compiled.LastCompiledLines;
}

// A source that names a main file compiles that file with the main file's own settings,
// except for the debugger and the program's arguments, which are the source's.
void CompileMainFile(bool checkSyntax) {
  SourceFile& source = *ActiveSource;
  auto target = std::make_unique<SourceFile>();
  std::string file = source.FileName.empty() ? "" : paths::ResolveRelativePath(paths::FolderOf(source.FileName), source.MainFile);
  if (file.empty() || !ReadMainFileSettings(*target, file)) {
    ShowMessageRequester("Mallowscript", Language("Compiler", "ReadMainError") + "\n" + source.MainFile, 0);
    return FocusActiveEditor();
  }
  target->Debugger = source.Debugger;
  target->CommandLine = source.CommandLine;
  target->RunExecutable = source.RunExecutable;  // so that the last output is deleted first
  target->LastCompiledLines = source.LastCompiledLines;
  std::string folder = RunDirectory();
  std::string copy = folder + CompileCopyName;
  bool copied = !folder.empty() && WriteMainFileCopy(*target, copy);
  LastCompileFile = copied ? copy : "";  // else the main file itself is compiled
  int64_t id = source.ID;
  if (!RunBuildTools(3, source)) return;
  OpenCompilerWindow();
  int compiled = CompileSourceFile(copied ? copy : file, *target, checkSyntax);
  CompilerBusy = 0;
  SourceFile* after = FindSourceByID(id);  // the answers were read with the events handled
  if (!after) return;
  TakeCompileFacts(*after, *target);
  if (!compiled || !RunBuildTools(4, *after) || checkSyntax) return;
  if (target->EnableCompileCount) CountInMainFile(*target);
  if (SourceFile* shown = FindSourceByID(id)) RunCompiledProgram(*shown, true);
}

}  // namespace

void CompileActiveSource(bool checkSyntax) {
  BuildInProgress = 0;
  if (!IsCodeSource(ActiveSource) || RefuseUnlessCompilerUsable(true)) return;
  ClearLogBeforeCompile();
  if (Prefs.Global.AutoSave) AutoSaveSources();
  DebuggerForcedOn = int32_t(ForceDebugger), DebuggerForcedOff = int32_t(ForceNoDebugger);
  if (!checkSyntax) PrepareWebView();
  if (ActiveSource->UseMainFile) return CompileMainFile(checkSyntax);
  std::string folder = RunDirectory();
  std::string copy = folder + CompileCopyName;
  if (folder.empty() || SaveSourceCopy(copy) != 1) {
    ShowMessageRequester("Mallowscript", Language("Compiler", "SaveTempError") + "\n" + copy, 0);
    return CloseCompilerWindow();
  }
  LastCompileFile = copy;
  int64_t id = ActiveSource->ID;
  if (!RunBuildTools(3, *ActiveSource)) return;
  // The answers are read with the events handled, so the compile fills a copy of the
  // source's record: a source closed meanwhile is not written into.
  CompileTarget compiled = *FindSourceByID(id);
  OpenCompilerWindow();
  int succeeded = CompileSourceFile(copy, compiled, checkSyntax);
  CompilerBusy = 0;
  SourceFile* source = FindSourceByID(id);
  if (!source) return;
  TakeCompileFacts(*source, compiled);
  if (!succeeded || !RunBuildTools(4, *source) || checkSyntax) return;
  CountCompilation(*source);
  RunCompiledProgram(*source, true);
}

void RunActiveSource() {
  BuildInProgress = 0;
  if (!IsCodeSource(ActiveSource) || RefuseUnlessCompilerUsable(false)) return;
  ClearLogBeforeCompile();
  if (RunBuildTools(5, *ActiveSource) && IsCodeSource(ActiveSource)) RunCompiledProgram(*ActiveSource, false);
}

void RunCompiledProgram(CompileTarget& target, bool afterCompile) {
  const std::string page = target.RunExecutable;
  if (page.empty() || pl::FileSize(page) <= 0) {
    if (!afterCompile) CompileActiveSource(false);
    return;
  }
  WebServerSettings settings{.Program = InstallationDirectory + "compilers/mwmongoose",
                             .InstallationDirectory = InstallationDirectory,
                             .LibraryPath = target.RunCompilerPath,
                             .BasePort = Prefs.CompilerDefaults.WebServerPort};
  std::string server = ServeFolder(paths::FolderOf(page), target.WebServerAddress, settings, target.WebServerAddressFromUser);
  if (server.empty()) return;
  std::string address = ProgramAddress(server, page, int64_t(std::time(nullptr)));
  if (ShowProgramInWebView(address)) return;  // it clears the last run's markers itself
  for (auto& source : SourceList)
    if (source.get() != ProjectSource) ClearDebuggerLineMarkers(*source);
  OpenInBrowser(address);
}

// Called while the progress window is still open: keys typed once it has gone land on
// the selected line. The main window takes input first, or its editor cannot take the focus.
void ShowCompileError(const CompileErrorReport& error) {
  EnableMainWindowAfterCompile();
  SourceFile* source = error.File.empty() ? ActiveSource : FindSourceByFileName(error.File);
  if (!source && !error.File.empty() && OpenSourceFile(error.File, true)) source = FindSourceByFileName(error.File);
  if (!source || source == ProjectSource) return;
  if (source != ActiveSource) ChangeActiveSource(source);
  SelectSourceLine(*source, error.Line);
  if (error.HasMacro) ShowMacroErrorWindow(error.MacroLine, error.MacroLines);
}

// After the progress window has gone, or while it shows an error without a line: the
// error in a box when the user wants one, then the focus where the error is shown.
void AfterCompileError(const CompileErrorReport& error) {
  bool windowShowsError = ShowErrorInCompilerWindow(error.Text);
  if (!DebuggerSetting("DisplayErrorWindow")) return;
  ShowMessageRequester("Mallowscript", error.Text, 0);
  if (pl::IsWindow(WINDOW_MacroError)) {
    pl::SetActiveWindow(WINDOW_MacroError);
    pl::SetActiveGadget(GADGET_MacroError_Close);
  } else if (windowShowsError) {
    pl::SetActiveWindow(WINDOW_Compiler);
  } else if (ActiveSource && ActiveSource != ProjectSource) {
    FocusSourceEditor(*ActiveSource);
  }
}

void ConnectCompileCommands() {
  ConnectErrorLog();
  ConnectCompileWindows();
  Commands.CompileActiveSource = CompileActiveSource;
  Commands.RunActiveSource = RunActiveSource;
  Build.ShowCompileError = ShowCompileError;
  Build.AfterCompileError = AfterCompileError;
  Services.CleanupRunFiles = StopWebServers;
}
