// Running external tools: which tools a trigger runs, and the run of one tool. A tool
// starts from an argument vector, never through a shell; its TQ_TOOL_ variables go
// into its own environment only. A waited-for tool's result is loaded into the source
// it ran on, and only when it really started. GUI thread (or the command-line build).
#include "externaltools.h"

#include <unistd.h>

#include <map>
#include <optional>

#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "preferences/preferences.h"
#include "shell.h"
#include "sources/sources.h"

ToolRunHost ToolHost;

namespace {

// One run: the tool (a copy, so that a list changed during the wait does no harm), its
// trigger, the source or target it runs for, the open source behind that, and the file
// of a file trigger.
struct ToolRun {
  ExternalTool Tool;
  int Trigger = 0;
  CompileTarget* Source = nullptr;
  SourceFile* Editor = nullptr;      // the open source the tool runs on, or none
  std::string File;
  std::string ReloadFile;            // set by %FILE and %TEMPFILE; "" nothing to reload
  std::optional<ToolEditorFacts> Facts;
};

bool IsProjectSource(const CompileTarget* source) { return source && source == static_cast<CompileTarget*>(ProjectSource); }

// A source or target that is shown in an editor: not in a command-line build, not a
// project target, not the project tab.
SourceFile* EditorSourceOf(CompileTarget* source) {
  if (CommandLineBuildMode || !source || source->IsProject || IsProjectSource(source)) return nullptr;
  for (auto& open : SourceList)
    if (static_cast<CompileTarget*>(open.get()) == source) return open.get();
  return nullptr;
}

bool HasTrigger(int trigger, std::initializer_list<int> triggers) {
  for (int t : triggers)
    if (t == trigger) return true;
  return false;
}

std::string ProjectFile() {
  if (CommandLineBuildMode) return BuildProjectFile;
  bool open = Services.IsProjectOpen && Services.IsProjectOpen() && Services.ProjectFileName;
  return open ? Services.ProjectFileName() : "";
}

const ToolEditorFacts& EditorFacts(ToolRun& run) {
  if (!run.Facts) run.Facts = run.Editor && ToolHost.EditorFacts ? ToolHost.EditorFacts(*run.Editor) : ToolEditorFacts{};
  return *run.Facts;
}

// %FILE of the active source saves it first, and its file is what the tool may change.
std::string FileValue(ToolRun& run) {
  if (IsFileTrigger(run.Trigger)) return run.File;
  if (!run.Source || IsProjectSource(run.Source) || run.Source->FileName.empty()) return "";
  std::string file = run.Source->FileName;
  if (HasTrigger(run.Trigger, {TriggerSourceLoaded, TriggerSourceSaved, TriggerSourceClosed})) return file;
  if (run.Editor && run.Editor == ActiveSource) {
    int64_t id = run.Editor->ID;
    if (ToolHost.SaveActiveSource) ToolHost.SaveActiveSource(*run.Editor);
    run.Editor = FindSourceByID(id);  // saving ran the tools of trigger 9, which may close it
    if (!run.Editor) run.Source = nullptr;
    run.ReloadFile = file;
  }
  return file;
}

// The copy is made with an exclusive create in the run's private folder, so nobody
// else can choose or replace the file the tool's result is read back from.
std::string TempFileValue(ToolRun& run) {
  if (IsFileTrigger(run.Trigger) || !run.Editor || run.Editor != ActiveSource) return "";
  run.ReloadFile.clear();
  std::string folder = RunDirectory();
  if (folder.empty() || !ToolHost.WriteActiveSourceCopy) return "";
  std::string name = folder + "ToolCopyXXXXXX.mw";
  int descriptor = ::mkstemps(name.data(), 3);
  if (descriptor < 0) return "";
  ::close(descriptor);
  if (!ToolHost.WriteActiveSourceCopy(name)) {
    pl::DeleteFile(name);
    return "";
  }
  RegisterTemporaryFile(name);
  run.ReloadFile = name;
  return name;
}

std::string SourceFolder(const ToolRun& run) {
  if (IsFileTrigger(run.Trigger)) return pl::GetPathPart(run.File);
  if (!run.Source || run.Source->FileName.empty()) return "";
  return pl::GetPathPart(run.Source->FileName);
}

std::string PlaceholderValue(ToolRun& run, Placeholder which) {
  switch (which) {
    case Placeholder::File: return FileValue(run);
    case Placeholder::TempFile: return TempFileValue(run);
    case Placeholder::CompileFile:
      return HasTrigger(run.Trigger, {TriggerBeforeCompile, TriggerAfterCompile, TriggerBeforeCreateExecutable,
                                      TriggerAfterCreateExecutable}) ? LastCompileFile : "";
    case Placeholder::Executable:
      if (HasTrigger(run.Trigger, {TriggerAfterCompile, TriggerRunProgram, TriggerAfterCreateExecutable})) return LastExecutable;
      return run.Source ? run.Source->ExecutableName : "";
    case Placeholder::Path: return SourceFolder(run);
    case Placeholder::Cursor: return EditorFacts(run).Cursor;
    case Placeholder::Selection: return EditorFacts(run).Selection;
    case Placeholder::Word: return EditorFacts(run).Word;
    case Placeholder::Project: return ProjectFile().empty() ? "" : pl::GetPathPart(ProjectFile());
    case Placeholder::Home: return InstallPath;
    case Placeholder::Count: break;
  }
  return "";
}

// Each value is made once, in table order, before any part is substituted.
std::vector<std::string> ToolArguments(ToolRun& run) {
  if (run.Tool.Arguments.empty()) return IsFileTrigger(run.Trigger) ? std::vector<std::string>{run.File} : std::vector<std::string>{};
  std::vector<std::string> parts = pl::SplitArguments(run.Tool.Arguments);
  std::map<Placeholder, std::string> values;
  for (Placeholder which : PlaceholdersIn(parts)) values[which] = PlaceholderValue(run, which);
  for (std::string& part : parts) part = SubstitutePlaceholders(part, [&](Placeholder which) { return values[which]; });
  return parts;
}

std::string CompilerProgram(const CompileTarget* source) {
  CompilerInfo* chosen = source && source->UseCompiler ? FindCompiler(source->CompilerVersion) : nullptr;
  return chosen ? chosen->Executable : DefaultCompiler.Executable;
}

std::string OpenFileList() {
  std::string list;
  for (auto& source : SourceList)
    if (source.get() != ProjectSource && !source->FileName.empty()) list += (list.empty() ? "" : "\n") + source->FileName;
  return list;
}

std::map<std::string, std::string> ToolEnvironment(ToolRun& run) {
  std::map<std::string, std::string> variables;
  auto set = [&](const std::string& name, const std::string& value) { variables["TQ_TOOL_" + name] = value; };
  set("IDE", pl::ProgramFile());
  set("Compiler", CompilerProgram(run.Source));
  set("Preferences", PreferencesFileName);
  set("MainWindow", ToolHost.MainWindowHandle ? ToolHost.MainWindowHandle() : "0");
  if (!ProjectFile().empty()) set("Project", ProjectFile());
  if (const CompileTarget* source = run.Source; source && !IsProjectSource(source)) {
    set("InlineASM", source->EnableASM ? "1" : "0");
    set("Unicode", "1");
    set("Thread", std::to_string(source->EnableThread));
    set("Wayland", std::to_string(source->EnableWayland));
    set("Debugger", std::to_string(source->Debugger));
    set("SubSystem", source->SubSystem);
    set("Executable", HasTrigger(run.Trigger, {TriggerAfterCompile, TriggerRunProgram}) ? LastExecutable : source->ExecutableName);
  }
  if (run.Editor) {
    const ToolEditorFacts& facts = EditorFacts(run);
    set("Scintilla", facts.Handle);
    set("Cursor", facts.Cursor);
    set("Selection", facts.Selection);
    set("Word", facts.Word);
  }
  set("Language", Prefs.Global.CurrentLanguage);
  set("FileList", OpenFileList());
  return variables;
}

std::string JoinedForLog(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments)
    text += " " + (argument.find(' ') != std::string::npos ? "\"" + argument + "\"" : argument);
  return text;
}

void LogCreateExecutableRun(const ToolRun& run, const std::vector<std::string>& arguments) {
  if (!HasTrigger(run.Trigger, {TriggerBeforeCreateExecutable, TriggerAfterCreateExecutable})) return;
  std::string line = Language("Compiler", "BuildRunTool") + ": " + run.Tool.Command + JoinedForLog(arguments);
  if (!CommandLineBuildMode) {
    if (Build.AddBuildLogLine) Build.AddBuildLogLine(line, -1);
  } else if (!QuietMode) {
    pl::PrintLine(line);
  }
}

// Starts the tool and, with the wait flag, waits for it: polling every 10 ms with the
// IDE's events handled in between, or blocking in a command-line build. True when it started.
bool StartTool(const ToolRun& run, const std::vector<std::string>& arguments, const pl::ProcessOptions& options) {
  if (!(run.Tool.Flags & ToolWaits)) return pl::RunDetached(run.Tool.Command, arguments, options);
  bool windows = !CommandLineBuildMode;
  if (windows && ToolHost.BeginWait) ToolHost.BeginWait(run.Tool.HideEditor != 0);
  pl::Process process;
  bool started = process.Start(run.Tool.Command, arguments, options);
  if (started && windows) {
    while (!process.Wait(10))
      if (ToolHost.HandleEvents) ToolHost.HandleEvents();
  } else if (started) {
    process.Wait(-1);
  }
  if (windows && ToolHost.EndWait) ToolHost.EndWait();
  return started;
}

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The configured folder, else the folder of the source's file; none for a file trigger.
std::string WorkingFolder(const ToolRun& run) {
  if (!Trimmed(run.Tool.WorkingDir).empty()) return run.Tool.WorkingDir;
  return run.Source && !run.Source->FileName.empty() ? pl::GetPathPart(run.Source->FileName) : "";
}

}  // namespace

void RunExternalTool(const ExternalTool& Tool, int Trigger, CompileTarget* Source, const std::string& File) {
  if (Trimmed(Tool.Command).empty()) return;
  if (Tool.SourceSpecific && (!Source || !IsToolEnabledFor(Tool, Source->EnabledTools))) return;
  ToolRun run;
  run.Tool = Tool, run.Trigger = Trigger, run.Source = Source, run.Editor = EditorSourceOf(Source), run.File = File;
  std::vector<std::string> arguments = ToolArguments(run);
  LogCreateExecutableRun(run, arguments);
  pl::ProcessOptions options;
  options.setEnvironment = ToolEnvironment(run);
  options.workingDirectory = WorkingFolder(run);
  options.silent = (Tool.Flags & ToolRunsHidden) != 0;
  int64_t sourceID = run.Editor ? run.Editor->ID : 0;
  bool started = StartTool(run, arguments, options);
  bool reloads = started && (Tool.Flags & ToolWaits) && !CommandLineBuildMode && Tool.ReloadSource != 0;
  if (reloads && !run.ReloadFile.empty() && ToolHost.LoadResult) ToolHost.LoadResult(sourceID, Tool.ReloadSource, run.ReloadFile);
  if (!CommandLineBuildMode && ToolHost.AfterRun) ToolHost.AfterRun();
}

bool RunToolsForTrigger(int Trigger, CompileTarget* Source, const std::string& File) {
  std::vector<ExternalTool> tools = ExternalToolList;  // a run may change the live list
  bool taken = false;
  std::string extension = pl::GetExtensionPart(File);
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const ExternalTool& tool : tools) {
    if (tool.Trigger != Trigger || tool.Deactivate) continue;
    if (Trigger == TriggerReplaceViewerSpecial || Trigger == TriggerOpenFileByExtension) {
      if (!ListsExtension(tool.ConfigLine, extension)) continue;
      RunExternalTool(tool, Trigger, nullptr, File);
      taken = true;
    } else if (Trigger == TriggerReplaceViewerAll || Trigger == TriggerReplaceViewerUnknown ||
               Trigger == TriggerOpenBinaryFile || Trigger == TriggerOpenTextFile) {
      RunExternalTool(tool, Trigger, nullptr, File);
      return true;  // only the first tool replaces the viewer or the editor
    } else {
      bool isOpenSource = EditorSourceOf(Source) != nullptr;
      int64_t id = Source ? Source->ID : 0;
      RunExternalTool(tool, Trigger, Source, File);
      if (isOpenSource && !FindSourceByID(id)) Source = nullptr;  // a tool closed it: the next ones run without it
    }
  }
  return taken;
}

void RunToolOfMenuItem(int MenuItem) {
  size_t index = size_t(MenuItem - FirstToolMenuItem);
  if (MenuItem < FirstToolMenuItem || index >= ExternalToolList.size()) return;
  ExternalTool tool = ExternalToolList[index];
  if (!tool.Deactivate) RunExternalTool(tool, TriggerMenuOrShortcut, ActiveSource, "");
}

bool ListsExtension(const std::string& ConfigLine, const std::string& Extension) {
  size_t start = 0;
  for (;;) {
    size_t comma = ConfigLine.find(',', start);
    std::string entry = Trimmed(ConfigLine.substr(start, comma == std::string::npos ? comma : comma - start));
    if (entry.empty()) return false;  // the list ends at its first empty entry
    for (char& c : entry) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (entry == Extension) return true;
    if (comma == std::string::npos) return false;
    start = comma + 1;
  }
}

void ConnectExternalToolsCore() {
  Services.LoadToolsConfiguration = LoadToolsConfiguration;
  Services.RunToolsForTrigger = [](int trigger, SourceFile* source, const std::string& file) {
    return RunToolsForTrigger(trigger, source, file);
  };
  Services.HasToolsForTrigger = [](int trigger) {
    return std::any_of(ExternalToolList.begin(), ExternalToolList.end(),
                       [trigger](const ExternalTool& tool) { return tool.Trigger == trigger && !tool.Deactivate; });
  };
  Build.RunToolsForTrigger = [](int trigger, CompileTarget& target) { RunToolsForTrigger(trigger, &target, ""); };
  Build.SourceSpecificTools = [](const std::string& enabledTools) {
    std::vector<SourceSpecificTool> tools;
    for (const ExternalTool& tool : ExternalToolList)
      if (tool.SourceSpecific)
        tools.push_back({tool.MenuItemName, ToolGateKey(tool.MenuItemName), tool.Trigger, tool.Deactivate != 0,
                         IsToolEnabledFor(tool, enabledTools)});
    return tools;
  };
}
