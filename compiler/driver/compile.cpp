// CompileAndBuild: option completion, the compilation of the main source, the
// script and the page, then the copies and the app steps. "Stop" in a step
// means: go straight to the report at the end.
#include "driver/compile.h"
#include "app/app.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/options.h"
#include "base/process.h"
#include "base/protocol.h"
#include "base/stops.h"
#include "decl/collections.h"
#include "decl/constants.h"
#include "decl/elements.h"
#include "decl/modules.h"
#include "decl/procedures.h"
#include "decl/prototypes.h"
#include "decl/structures.h"
#include "decl/variables.h"
#include "emit/output.h"
#include "emit/script.h"
#include "expr/librarycalls.h"
#include "front/datasections.h"
#include "front/macros.h"
#include "front/reader.h"
#include "front/statements.h"
#include "lib/descriptors.h"
#include "lib/imports.h"
#include "lib/loaders.h"
#include "lib/residents.h"
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <vector>
#include <cstring>

namespace {

constexpr const char* CordovaCommand = "cordova";
constexpr const char* Banner = "    Mallowscript 3.10 (Linux - x64) generated code";

bool IsAppBuild() { return Options.Android || Options.IOS; }

// The launcher's head is a kept text of the main code, so that CloseLauncher
// can still make it async once the code below it has been spilled.
constexpr const char* LauncherHead = "MallowLaunch = function() {\n";
constexpr const char* AsyncLauncherHead = "MallowLaunch = async function() {\n";
size_t LauncherKeptAt = SIZE_MAX;   // its place in MainCodeBuffer.Kept, SIZE_MAX when not written

bool IsValidPackageId(const std::string& id) {
  auto allowed = [](char c) { return std::isalnum((unsigned char)c) || c == '*' || c == '-' || c == '.'; };
  if (std::isdigit((unsigned char)id[0]) || id[0] == '*' || id[0] == '-' || id[0] == '.') return false;
  for (char c : id)
    if (!(c > 0 && allowed(c))) return false;
  return true;
}

void CompleteAppOptions() {
  CompileOptionSet& o = Options;
  if (o.IconFile.empty()) o.IconFile = CompilersDirectory + "mallow.png";
  if (o.StartupImage.empty()) o.StartupImage = CompilersDirectory + "splashscreen.png";
  if (o.StartupColor.empty()) o.StartupColor = "#ffffff";
  if (o.Orientation.empty()) o.Orientation = "any";
  if (o.CopyLibrariesPath.empty()) o.CopyLibrariesPath = "mallowlibraries";
  if (o.PackageId.empty()) return SetError(341);
  if (!IsValidPackageId(o.PackageId)) return SetError(342);
  if (o.Android && o.AppVersion.empty()) SetError(347);
  if (o.Android && o.AppVersionCode.empty() && !o.Debugger) SetError(348);
  if (o.IOS && o.AppleTeamId.empty()) SetError(349);
}

void CompleteOptions() {
  if (Options.OutputFile.empty()) Options.OutputFile = "mallowscript.html";
  if (Options.AppName.empty()) Options.AppName = "MallowApp";
  if (Options.Android && FindProgram(CordovaCommand).empty()) SetError(333);
  if (IsAppBuild()) CompleteAppOptions();
  if (Options.JavaScriptFile.empty()) Options.JavaScriptFile = "mallowscript.js";
  if (Options.LibraryPath.empty())
    Options.LibraryPath = Options.CopyLibrariesPath.empty() ? "/mallowscript/libraries/javascript/"
                                                            : Options.CopyLibrariesPath;
  char last = Options.LibraryPath.back();
  if (last != '/' && last != '\\') Options.LibraryPath += '/';
}

void OpenLauncher() {
  if (Options.PreprocessFile.empty()) AppendToCurrent("//\n");
  PrintStartMessage();
  EmitCommentLine("");
  SpillOutput(MainCodeBuffer);
  LauncherKeptAt = SIZE_MAX;
  if (DryRunDepth == 0) LauncherKeptAt = AppendReplaceableKeptText(SpillText(LauncherHead));
  if (Options.Debugger) EmitLine("  mallow.debug.Init();");
  EmitLine(" mallow_InitFunctions();");
}

// A page cannot block: main code that waits for events runs as an async function,
// which the runtime's start awaits. Other programs keep the plain function.
void CloseLauncher() {
  if (MainCodeWaits() && LauncherKeptAt < MainCodeBuffer.Kept.size())
    MainCodeBuffer.Kept[LauncherKeptAt].Text = SpillText(AsyncLauncherHead);
}

// The plug-ins an app build adds: those of the used libraries and the Import names.
void NoteAppPlugins() {
  AppPlugins.LibraryFiles = LibraryPluginLines();
  AppPlugins.ImportNames = ImportNames();
  const LibraryRecord* purchase = FindLibrary("InAppPurchase");
  AppPlugins.UsesInAppPurchase = purchase && purchase->Used;
}

void ReportWriteFailure(const std::string& path) { SetCompileErrorFormattedAlways(370, {path, std::strerror(errno)}); }

// An output written over a file the compilation read (or over the user's file
// of a temporary copy) would destroy the source: it is refused instead.
bool OverwritesSource(const std::string& path) {
  bool isSource = IsFileIncluded(path) || (!Options.SourceAlias.empty() && IsSameFile(path, Options.SourceAlias));
  if (isSource) SetErrorText("The output file would overwrite a source file (" + path + ").");
  return isSource;
}

// "-r": the declarations the source made become a resident file.
void WriteSourceResidents() {
  std::string path = JoinPath(SourceDirectory, Options.ResidentFile);
  if (OverwritesSource(path)) return;
  ResidentDeclarations own;
  CollectResidentConstants(own.Constants);
  CollectResidentMacros(own.Macros);
  CollectResidentStructures(own.Structures);
  CollectResidentPrototypes(own.Prototypes);
  WriteResidentFile(path, own);
}

std::string ScriptTarget(const std::string& webDirectory) { return JoinPath(webDirectory, Options.JavaScriptFile); }

// A web build with an absolute page path knows where its script goes before
// the head is built, so the head is written straight into it; the optimizer's
// input and an app project's script have their place made later.
void OpenScriptBeforeHead(const std::string& outputPath) {
  bool optimized = Options.Optimize && !Options.Commented;
  if (Options.PreprocessFile.empty() && !IsAppBuild() && !optimized && !outputPath.empty() && outputPath[0] == '/')
    OpenScriptFile(ScriptTarget(PathPart(outputPath)));
}

// Steps up to the finished buffers; false when the road stops here.
bool CompileProgram(const std::string& outputPath) {
  SetBuiltinConstants();
  DeclareDefinedConstants();
  OpenLauncher();
  CompileSourceFile(MainSourceFile, Options.SourceFile, false);
  MainSourceFile.Close();
  CheckProgramEnd();
  FinishDataSections();
  CheckLabelReferences();
  CheckDeclaredProcedures();
  CheckModulesDefined();
  CloseLauncher();
  SourcePosition.CurrentLine = -1;
  if (ErrorPending()) return false;
  ReportProgressLines(Reader.TotalLines);
  if (Options.CheckOnly) {
    PrintUnlessQuiet("Syntax check finished without error (%d lines).\n", Reader.TotalLines);
    return false;
  }
  if (Options.CreateResident) return WriteSourceResidents(), false;
  if (!Options.RebuildAppDirectory.empty()) {
    std::string folder = Options.RebuildAppDirectory;
    if (folder.back() != '/') folder += '/';
    return BuildCordovaApp(folder + "app"), false;
  }
  SpillOutput(MainCodeBuffer);   // the head is built next: the main code waits in the spill
  OpenScriptBeforeHead(outputPath);
  PushOutputBuffer(HeaderBuffer);
  WriteJavaScriptHeader(Banner);
  WriteStructureConstructors();
  WriteGlobalVariableDeclarations();
  WriteGlobalCollectionDeclarations();
  SpillOutputIfLarge(HeaderBuffer);
  WriteNativeStructureConstructors();
  WriteProcedureTexts();
  if (DryRunDepth <= 0) AppendToCurrent(LibraryExpressionTexts());
  PopOutputBuffer();
  NoteAppPlugins();
  EmitEmptyLine();
  WriteFunctionTableInit();
  if (ErrorPending()) return false;
  PrintUnlessQuiet("%d lines processed.\n", Reader.TotalLines);
  return true;
}

// Two outputs of one build under one name: the later would replace the earlier.
bool IsOneOutput(const std::string& a, const std::string& b) {
  std::error_code ignored;
  return std::filesystem::weakly_canonical(a, ignored) == std::filesystem::weakly_canonical(b, ignored);
}

bool OutputsCollide(const std::string& outputPath) {
  if (OverwritesSource(outputPath)) return true;
  if (IsAppBuild()) return false;
  std::string folder = PathPart(outputPath);
  std::string script = JoinPath(folder, Options.JavaScriptFile);
  if (OverwritesSource(script)) return true;
  std::vector<std::string> outputs = {outputPath, script};
  if (!Options.IconFile.empty()) outputs.push_back(JoinPath(folder, "favicon.png"));
  for (size_t i = 0; i < outputs.size(); ++i)
    for (size_t j = i + 1; j < outputs.size(); ++j)
      if (IsOneOutput(outputs[i], outputs[j])) {
        SetErrorText("Two outputs of the build would be written to one file (" + outputs[j] + ").");
        return true;
      }
  return false;
}

void WritePreprocessedFile() {
  std::string path = JoinPath(SourceDirectory, Options.PreprocessFile);
  if (OverwritesSource(path)) return;
  if (!WriteJavaScriptFile(path, true, true)) return ReportWriteFailure(path);
  PrintUnlessQuiet("Preprocessed file created (%s)\n", path.c_str());
}

// The script beside the page; through the working folder when the optimizer
// runs on it there.
void WriteScript(const std::string& webDirectory) {
  std::string target = ScriptTarget(webDirectory);
  bool optimized = Options.Optimize && !Options.Commented;
  std::string local = optimized ? AppTempDirectory + FilePart(Options.JavaScriptFile) : target;
  bool written = IsScriptFileOpen()   ? FinishScriptFile(Options.Debugger)
                 : Options.Commented ? WriteCommentedJavaScriptFile(local)
                                     : WriteJavaScriptFile(local, false);
  if (!written) return ReportWriteFailure(local);
  if (!optimized) return;
  RunOptimizer(local);
  if (ErrorPending()) return;
  if (!CopyFile(AppTempDirectory + "mallowscriptoptimized.js", target)) ReportWriteFailure(target);
}

void CopyIcon(const std::string& webDirectory, const std::string& projectDirectory) {
  if (chdir(SourceDirectory.c_str()) != 0) {}
  if (IsAppBuild()) return CreateAppIcons(projectDirectory);
  std::string favicon = JoinPath(webDirectory, "favicon.png");
  if (IsSameFile(Options.IconFile, favicon)) return;
  if (!CopyFile(Options.IconFile, favicon)) SetCompileErrorFormattedAlways(312, {Options.IconFile});
}

// The working folder serves the optimizer, app builds and the copies, and is
// kept on request; a plain build writes its outputs straight to their absolute
// paths, which no working folder changes.
bool NeedsWorkingFolder(const std::string& outputPath) {
  return IsAppBuild() || Options.KeepAppDirectory || (Options.Optimize && !Options.Commented) ||
         !Options.ResourceDirectory.empty() || !Options.CopyLibrariesPath.empty() || !Options.IconFile.empty() ||
         outputPath.empty() || outputPath[0] != '/';
}

// Stops are held meanwhile: an end signal takes effect at the next tool, or once
// the outputs are whole and the working folder is gone.
void WriteOutputs(const std::string& outputPath) {
  bool working = NeedsWorkingFolder(outputPath);
  if (working ? !CreateAppTempDirectory() : !CheckAppTempDirectory()) return;
  if (working && chdir(AppTempDirectory.c_str()) != 0) {}
  std::string projectDirectory = AppTempDirectory + "app";
  std::string webDirectory = PathPart(outputPath);
  if (IsAppBuild()) CreateCordovaProject(projectDirectory), webDirectory = projectDirectory + "/www";
  if (!ErrorPending()) WriteScript(webDirectory);
  std::string page = IsAppBuild() ? JoinPath(webDirectory, "index.html") : outputPath;
  if (!ErrorPending() && !WriteHtmlPage(page)) ReportWriteFailure(page);
  if (Options.ResourceDirectory.empty()) PrintUnlessQuiet("No resource directory specified.\n");
  else if (!ErrorPending()) CopyResourceDirectory(webDirectory);
  if (!Options.CopyLibrariesPath.empty() && !ErrorPending()) CopyRuntimeLibraries(webDirectory);
  if (!Options.IconFile.empty() && !ErrorPending()) CopyIcon(webDirectory, projectDirectory);
  if (IsAppBuild() && !ErrorPending()) FinishAppBuild(projectDirectory);
  if (chdir(CompilersDirectory.c_str()) != 0) {}
  if (Options.KeepAppDirectory) PrintUnlessQuiet("Temp app directory stored: %s\n", AppTempDirectory.c_str());
  else DeleteAppTempDirectory();
}

}  // namespace

void PrintStartMessage() {
  if (!Options.PreprocessFile.empty()) ++DryRunDepth, Options.Debugger = false;
  if (Options.CheckOnly) {
    PrintUnlessQuiet("Starting syntax check...\n");
    ++DryRunDepth;
  } else {
    PrintUnlessQuiet("Starting compilation...\n");
  }
}

void CompileAndBuild() {
  CompleteOptions();
  std::string outputPath = JoinPath(SourceDirectory, Options.OutputFile);
  if (!ErrorPending() && CompileProgram(outputPath)) {
    if (!Options.PreprocessFile.empty()) WritePreprocessedFile();
    else if (!OutputsCollide(outputPath)) HoldStops(true), WriteOutputs(outputPath), HoldStops(false);
  }
  AbandonScriptFile();   // opened before the head, and the build stopped before the script
  ReportCompileError();
}
