// Compile options: one set for the process, written by the command line and by
// standby commands, read by every stage. Texts are empty when unset.
#pragma once
#include <string>
#include <vector>

struct CompileOptionSet {
  std::string SourceFile;           // main source file
  std::string SourceAlias;          // standby: the name the user knows a temporary copy by
  std::string IncludeFolder;        // standby INCLUDEPATH of the next compilation
  std::string OutputFile;           // HTML page (or app package)
  std::string JavaScriptFile;       // script file name
  std::string LibraryPath;          // runtime library path written into the page
  std::string CopyLibrariesPath;    // folder the runtime libraries are copied into
  std::string WindowTheme, GadgetTheme;
  bool Commented = false;           // source lines as comments in the script
  bool Debugger = false;
  bool DpiAware = false;
  bool Quiet = false;               // PrintUnlessQuiet prints nothing
  bool Verbose = false;             // echo outside tools while an app is built
  std::string ResidentFile;         // create this resident file instead of output
  bool CreateResident = false;
  std::string IgnoreResident;       // resident file not loaded
  std::string Language;             // language of the messages
  std::string IconFile;
  std::string TestFile;             // write a test source instead of compiling
  bool CreateTestFileGiven = false; // "-ctf" was given (maybe without a name)
  std::string PreprocessFile;       // write the preprocessed source instead
  bool CheckOnly = false;
  bool Optimize = false;
  std::string AppName, AppVersion, AppVersionCode;
  std::string StartupImage, StartupColor;
  std::string JdkPath;              // accepted and stored; nothing uses it
  std::string PackageId;
  bool Android = false, IOS = false;
  bool KeepAppDirectory = false;
  std::string RebuildAppDirectory;
  std::string AppleTeamId;
  bool Deploy = false;
  bool FullScreen = false, InsecureFileMode = false;
  std::string Orientation;          // "any", "portrait" or "landscape"
  std::string ResourceDirectory;    // folder copied beside the page
  std::string IapKey;
  bool Standby = false;
  bool OnError = false;             // standby ONERROR flag (compiler constant)
  bool DllMode = false;             // standby DLL flag: library mode
  std::vector<std::string> Subsystems;        // "-s" names, in order
  std::vector<std::string> ConstantDefinitions; // "-t" / CONSTANT "name=value"
};

extern CompileOptionSet Options;

extern std::string HomeDirectory;       // installation folder, ending in '/'
extern std::string CompilersDirectory;  // HomeDirectory + "compilers/"
extern std::string SourceDirectory;     // folder outputs are joined with, ending in '/'

constexpr const char* ProductLine = "Mallowscript 3.10 (Linux - x64)";
// "3.10": the version text cut at its first blank.
const char* CompilerVersionText();
// major * 100 + minor: 310.
int CompilerVersionNumber();
