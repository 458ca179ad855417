// App building through Cordova and the optimizer run: the driver's hooks of
// app.h. Every outside program runs from an argument vector; each step first
// tests the pending error, so the first failure ends the build.
#include "app/app.h"

#include "app/app_commands.h"
#include "app/cordova_files.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/options.h"
#include "base/process.h"
#include "base/protocol.h"

#include <sys/stat.h>
#include <unistd.h>

// Drives the outside tools in build order and turns their failures into the pending error.
// FinishAppBuild prepares the project (splash screens, config.xml, platform, plug-ins, iOS build
// files) and hands over to BuildCordovaApp, which can also be entered directly for an existing
// project. The steps share the process's working directory, moved between SourceDirectory and the
// project, so a relative name depends on the last move. AppPlugins has to be filled before
// AddPlugins reads it.
AppPluginNeeds AppPlugins;

namespace {

// Deploy sets it back to 0 before ios-deploy starts; UploadProgressMessage raises it through its
// reference parameter.
int UploadLevel = 0;  // last upload percentage announced, per deployment

void ChangeDirectory(const std::string& folder) {
  if (chdir(folder.c_str()) != 0) {}  // the next step fails on its own and says so
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Passed to RunTool as its line callback, so error 337 can already be pending when the tool
// returns. BuildPackage allows for that before it picks an error of its own.
void ReportCordovaOutput(const std::string& line) {
  if (Contains(line, "not found: emulator")) SetCompileError(337);
  ReportCordovaLine(line);
  if (Options.Verbose) PrintUnlessQuiet("%s\n", line.c_str());
}

// Takes the vector by value because it puts the program name in front: {"build", "android"}
// becomes {"cordova", "build", "android"}. With an error pending nothing runs, so callers can
// chain calls without a test between them.
bool RunCordova(ArgumentVector arguments) {
  if (ErrorPending()) return false;
  arguments.insert(arguments.begin(), CordovaCommand);
  std::string text;
  if (RunTool(arguments, &text, ReportCordovaOutput)) return true;
  // Without printed text there is no reason to pass on, which leaves the general error 333. The
  // emulator message is looked for before the text is reported as it stands, since it has its own
  // number.
  if (text.empty()) SetCompileError(333);
  else if (Contains(text, "Error: No emulator images (avds) found")) SetCompileError(337);
  else ReportToolError(text);
  return false;
}

// A failure of the tool without printed text records silentError.
void RunIconTool(const char* mode, const std::string& image, const std::string& project,
                 int silentError, const std::string& silentArgument) {
  std::string text;
  if (RunTool(IconToolCommand(CompilersDirectory, Options.IOS, mode, image, project), &text)) return;
  if (!text.empty()) ReportToolError(text);
  else SetCompileErrorFormattedAlways(silentError, {silentArgument});
}

// A file of the project that cannot be written ends the build (error 330).
void WriteProjectFile(const std::string& name, const std::string& text, bool isExecutable = false) {
  // The name is relative, so the file lands in the current directory, which must already be the
  // project.
  if (ErrorPending()) return;
  // The mode is set only after a successful write, and a failure to set it counts as a failure to
  // write.
  if (!WriteWholeFile(name, text) || (isExecutable && chmod(name.c_str(), 0755) != 0))
    SetCompileErrorFormattedAlways(330, {name});
}

void WriteConfigXml() {
  // The result is stored back into Options, so later readers see the converted orientation; this
  // has to come before the values are gathered.
  Options.Orientation = ConfigOrientation(Options.Orientation, Options.IOS);
  AppConfigValues values{Options.PackageId, Options.AppVersion, Options.AppName, Options.Orientation,
                         Options.StartupColor, Options.FullScreen, Options.InsecureFileMode};
  WriteProjectFile("config.xml", Options.IOS ? IosConfigXml(values) : AndroidConfigXml(values));
}

void CreateSplashScreens(const std::string& project) {
  // A relative StartupImage is resolved against SourceDirectory, so the move comes before either
  // use of it.
  ChangeDirectory(SourceDirectory);
  PrintUnlessQuiet("Creating needed splashscreen images for the app...\n");
  ReportCreatingApp(40);
  // For iOS the tool cuts a whole set of sizes and accepts only a 2048 by 2048 image. Android gets
  // the one image copied under a fixed name, with no check of its size here.
  if (Options.IOS) return RunIconTool("splashscreen", Options.StartupImage, project, 339, "");
  if (!CopyFile(Options.StartupImage, project + "/splashscreen.png")) SetCompileError(339);
}

void AddPlatform() {
  if (Options.IOS) {
    PrintUnlessQuiet("Adding iOS support to app...\n");
    RunCordova(PlatformAddArguments(true));
    RunCordova({"plugin", "add", "cordova-plugin-splashscreen"});
    return;
  }
  // The target is relative to the project folder. The script is in place before the platform is
  // added, and a failed copy returns before Cordova starts.
  if (!CopyFile(CompilersDirectory + "after_prepare.js", "after_prepare.js"))
    SetCompileErrorFormattedAlways(330, {"after_prepare.js"});
  if (ErrorPending()) return;
  PrintUnlessQuiet("Adding Android support to app...\n");
  RunCordova(PlatformAddArguments(false));
}

void AddPlugins() {
  if (AppPlugins.UsesInAppPurchase && !ErrorPending()) {
    // Only the Android plug-in command carries a billing key, so an empty key is an error there
    // alone, found before Cordova runs.
    if (!Options.IOS && Options.IapKey.empty()) SetCompileError(338);
    else RunCordova(PurchasePluginArguments(Options.IOS, Options.IapKey));
  }
  // The lines arrive without their leading "cordova", which RunCordova puts back. The test inside
  // the loop keeps a command from being announced after an earlier one failed.
  for (const std::string& command : CordovaPluginLines(AppPlugins.LibraryFiles, AppPlugins.ImportNames)) {
    if (ErrorPending()) return;
    PrintUnlessQuiet("[cordova] %s\n", command.c_str());
    RunCordova(SplitCommandLine(command));
  }
  if (ErrorPending()) return;
  ReportCreatingApp(50);
  PrintUnlessQuiet("Adding media support to app...\n");
  RunCordova({"plugin", "add", "cordova-plugin-nativeaudio"});
}

void ReportUploadProgress(const std::string& line) {
  if (Options.Verbose) PrintConsole(line + "\n");  // shown even when quiet, never on the protocol
  // The message is an argument of "%s" because its own text, as in "(20%)", holds a percent sign
  // that a format string would interpret.
  if (const char* message = UploadProgressMessage(line, UploadLevel)) PrintUnlessQuiet("%s", message);
}

void Deploy(const std::string& project) {
  ReportDeployingApp();
  PrintUnlessQuiet("Deploying app...\n");
  // Android is run by Cordova from inside the project. iOS uploads the copied OutputFile instead,
  // with the working directory still at SourceDirectory, where BuildCordovaApp left it.
  if (!Options.IOS) {
    ChangeDirectory(project);
    RunCordova({"run", "android"});
    return;
  }
  UploadLevel = 0;
  std::string text;
  if (RunTool({"ios-deploy", "--timeout", "3", "--bundle", Options.OutputFile}, &text, ReportUploadProgress))
    return;
  if (!text.empty()) ReportToolError(text);
  else SetCompileErrorFormattedAlways(332, {"ios-deploy failed without a message"});
}

// The package is built; the outcome decides which error stands.
bool BuildPackage(const std::string& project) {
  ReportCreatingApp(60);
  ChangeDirectory(project);
  PrintUnlessQuiet(Options.IOS ? "Building iOS app...\n" : "Building Android app...\n");
  ArgumentVector command = BuildArguments(Options.IOS, Options.Debugger);
  // RunTool is called directly, not through RunCordova, because a failed build gets error 334 or
  // 335 here instead of the tool's printed text.
  command.insert(command.begin(), CordovaCommand);
  std::string text;
  bool isBuilt = RunTool(command, &text, ReportCordovaOutput);
  if (!isBuilt && !ErrorPending()) SetCompileError(Contains(text, "Code signing is required") ? 334 : 335);
  // This is also false when the tool succeeded but one of its lines recorded error 337.
  return !ErrorPending();
}

// The store bundle of an Android release, beside the package with ".aab".
void CreateBundle(const std::string& project) {
  PrintUnlessQuiet("Creating AAB for PlayStore release...\n");
  ChangeDirectory(project);
  ArgumentVector command = BundleBuildArguments();
  command.insert(command.begin(), CordovaCommand);
  std::string text;
  if (!RunTool(command, &text, ReportCordovaOutput)) SetCompileError(335);
  // Moves back even after a failed build, so that a relative OutputFile below means the same place
  // as in BuildCordovaApp.
  ChangeDirectory(SourceDirectory);
  if (ErrorPending()) return;
  std::string bundle = BundlePath(project), target = RemoveExtension(Options.OutputFile) + ".aab";
  if (!CopyFile(bundle, target)) return SetCompileErrorFormattedAlways(360, {bundle});
  PrintUnlessQuiet("AAB Bundle created: %s\n", target.c_str());
}

}  // namespace

// Assigning a fresh value clears the flag and both lists together, and would cover a field added
// later.
void ResetAppPlugins() { AppPlugins = AppPluginNeeds(); }

void RunOptimizer(const std::string& scriptFile) {
  std::string text;
  if (RunTool(OptimizerCommand(CompilersDirectory, scriptFile), &text)) return;
  if (text.empty()) SetCompileError(309);
  else ReportToolError(text);
}

void CreateCordovaProject(const std::string& projectDirectory) {
  PrintUnlessQuiet("Creating app structure... \n");
  RunCordova(CordovaCreateArguments(projectDirectory, Options.PackageId, Options.AppName));
}

void CreateAppIcons(const std::string& projectDirectory) {
  PrintUnlessQuiet("Creating needed icons formats for the app...\n");
  ReportCreatingApp(30);
  // Error 330 takes the name of what could not be written, so a phrase such as "the icons of
  // logo.png" stands in for a single file name.
  RunIconTool("icon", Options.IconFile, projectDirectory, 330, "the icons of " + Options.IconFile);
}

void FinishAppBuild(const std::string& projectDirectory) {
  CreateSplashScreens(projectDirectory);
  if (ErrorPending()) return;
  // CreateSplashScreens leaves the process in SourceDirectory, while the steps below write
  // config.xml and the other project files by relative name.
  ChangeDirectory(projectDirectory);
  WriteConfigXml();
  AddPlatform();
  AddPlugins();
  if (Options.IOS) {
    WriteProjectFile("patchplist.sh", PatchPlistScript(Options.FullScreen), true);
    WriteProjectFile("build.json", BuildJson(Options.AppleTeamId));
  }
  if (!ErrorPending()) BuildCordovaApp(projectDirectory);
}

void BuildCordovaApp(const std::string& projectDirectory) {
  if (!BuildPackage(projectDirectory)) return;
  ReportCreatingApp(90);
  // BuildPackage moved into the project; a relative OutputFile has to be resolved from
  // SourceDirectory again.
  ChangeDirectory(SourceDirectory);
  std::string package = PackagePath(projectDirectory, Options.IOS, Options.Debugger, Options.AppName);
  if (!CopyFile(package, Options.OutputFile)) return SetCompileErrorFormattedAlways(360, {package});
  PrintUnlessQuiet("App created: %s\n", Options.OutputFile.c_str());
  if (!Options.IOS && !Options.Debugger) CreateBundle(projectDirectory);
  ReportCreatingApp(100);
  // A bundle that failed leaves its error pending, so nothing is deployed although the package
  // itself was already copied.
  if (Options.Deploy && !ErrorPending()) Deploy(projectDirectory);
}
