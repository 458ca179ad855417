// Command line: one table row per switch (short form, long form, whether it
// takes a value, and what it sets), the help lines, and the option checks that
// run after the switches are read.
#include "driver/command_line.h"
#include "base/catalog.h"
#include "base/options.h"
#include "decl/constants.h"
#include <cstdio>
#include <iterator>
#include <strings.h>
#include <string>

namespace {

// Turns the program's arguments into the shared Options and decides whether the caller goes on.
// ParseCompilerOptions matches each argument that starts with '-' against the switch table and
// runs the matching row's function, which stores the setting; other arguments name the source
// file. The row functions receive only the value and return nothing, so three file-level variables
// carry the switch text in and the version request and constant refusal out. Once the arguments
// are used up, FinishParsing runs first and CheckOptionCombination only if it lets the parse go
// on, so a version request or a missing source is dealt with before conflicting options.
struct SwitchRow {
  const char* Short;
  const char* Long;
  // When true, the loop consumes the following argument as the value; when false, Apply receives
  // an empty string.
  bool TakesValue;
  // A plain function pointer, so the lambdas in the table can't capture anything: what they need
  // beyond the value has to sit in Options or in the variables below.
  void (*Apply)(const std::string& value);
};

// Apply has no result, so this flag is how the loop learns of the refusal; it ends the parse right
// after that switch.
bool ConstantRefused = false;   // a "-t" definition was refused
// Only noted here and acted on later, so the switches after "-v" are still read and applied.
bool VersionAsked = false;      // "-v" was given
// Set before each Apply, so that the constant check is given the form the user typed, "-t" or
// "--constant".
std::string SwitchText;         // the switch being applied, as written

// Checks before storing: a refused definition never enters Options.ConstantDefinitions. False
// means refused.
bool AddConstantDefinition(const std::string& optionText, const std::string& definition) {
  if (!CheckConstantDefinition(optionText, definition, Options.Standby)) return false;
  Options.ConstantDefinitions.push_back(definition);
  return true;
}

// The switches in table order; "-h" is handled by the loop.
constexpr SwitchRow Switches[] = {
    {"-sb", "--standby", false, [](const std::string&) { Options.Standby = Options.Quiet = true; }},
    {"-c", "--commented", false, [](const std::string&) { Options.Commented = true; }},
    {"-d", "--debugger", false, [](const std::string&) { Options.Debugger = true; }},
    {"-da", "--dpiaware", false, [](const std::string&) { Options.DpiAware = true; }},
    {"-o", "--output", true, [](const std::string& v) { Options.OutputFile = v; }},
    {"-js", "--javascript", true, [](const std::string& v) { Options.JavaScriptFile = v; }},
    {"-lp", "--librarypath", true, [](const std::string& v) { Options.LibraryPath = v; }},
    {"-cl", "--copylibraries", true, [](const std::string& v) { Options.CopyLibrariesPath = v; }},
    {"-wt", "--windowtheme", true, [](const std::string& v) { Options.WindowTheme = v; }},
    {"-gt", "--gadgettheme", true, [](const std::string& v) { Options.GadgetTheme = v; }},
    {"-q", "--quiet", false, [](const std::string&) { Options.Quiet = true; }},
    {"-r", "--resident", true,
     [](const std::string& v) { Options.ResidentFile = v, Options.CreateResident = true; }},
    {"-v", "--version", false, [](const std::string&) { VersionAsked = true; }},
    {"-vb", "--verbose", false, [](const std::string&) { Options.Verbose = true; }},
    {"-ir", "--ignoreresident", true, [](const std::string& v) { Options.IgnoreResident = v; }},
    {"-t", "--constant", true,
     [](const std::string& v) { ConstantRefused = !AddConstantDefinition(SwitchText, v); }},
    {"-g", "--language", true,
     [](const std::string& v) { Options.Language = v, LoadErrorCatalog(v); }},
    {"-n", "--icon", true, [](const std::string& v) { Options.IconFile = v; }},
    {"-ctf", "--createtestfile", true,
     [](const std::string& v) { Options.TestFile = v, Options.CreateTestFileGiven = true; }},
    {"-pp", "--preprocess", true, [](const std::string& v) { Options.PreprocessFile = v; }},
    {"-k", "--check", false, [](const std::string&) { Options.CheckOnly = true; }},
    {"-z", "--optimizejs", false, [](const std::string&) { Options.Optimize = true; }},
    {"-an", "--appname", true, [](const std::string& v) { Options.AppName = v; }},
    {"-av", "--appversion", true, [](const std::string& v) { Options.AppVersion = v; }},
    {"-ac", "--appversioncode", true, [](const std::string& v) { Options.AppVersionCode = v; }},
    {"-si", "--startupimage", true, [](const std::string& v) { Options.StartupImage = v; }},
    {"-sc", "--startupcolor", true, [](const std::string& v) { Options.StartupColor = v; }},
    {"-j", "--jdk", true, [](const std::string& v) { Options.JdkPath = v; }},
    {"-pi", "--packageid", true, [](const std::string& v) { Options.PackageId = v; }},
    {"-a", "--android", false, [](const std::string&) { Options.Android = true; }},
    {"-ka", "--keepappdir", false, [](const std::string&) { Options.KeepAppDirectory = true; }},
    {"-ra", "--rebuildappdir", true, [](const std::string& v) { Options.RebuildAppDirectory = v; }},
    {"-i", "--ios", false,
     [](const std::string&) { Options.IOS = true, Options.Subsystems.push_back("ios"); }},
    {"-at", "--appleteamid", true, [](const std::string& v) { Options.AppleTeamId = v; }},
    {"-p", "--deploy", false, [](const std::string&) { Options.Deploy = true; }},
    {"-fs", "--fullscreen", false, [](const std::string&) { Options.FullScreen = true; }},
    {"-if", "--insecurefilemode", false, [](const std::string&) { Options.InsecureFileMode = true; }},
    {"-w", "--orientation", true, [](const std::string& v) { Options.Orientation = v; }},
    {"-s", "--subsystem", true,
     [](const std::string& v) {
       // Reached with an explicitly empty argument; the name is dropped and parsing goes on. A
       // "-s" that ends the line never gets here, as the loop skips switches whose value is
       // absent.
       if (v.empty()) std::printf("Error: a subsystem name needs to be specified.\n");
       else Options.Subsystems.push_back(v);
     }},
    {"-rd", "--resourcedirectory", true,
     [](const std::string& v) { Options.ResourceDirectory = v; }},
    {"-ik", "--iapkey", true, [](const std::string& v) { Options.IapKey = v; }},
};
// Adding or removing a row stops the build until this number is changed too. "-h" has no row and
// isn't counted.
static_assert(std::size(Switches) == 41);

// Kept by hand apart from the table: a new switch shows up in the help only if it gets a line
// here, and some rows, such as "-s" and "-ctf", have none. PrintHelp ends each entry with a
// newline, so a "\n" inside an entry gives an extra blank line.
constexpr const char* HelpLines[] = {
    "\nmwcompiler \"filename.mw\"\n",
    "options:\n",
    "  -o,  --output \"filename.html\": name of the created html file",
    "  -rd, --resourcedirectory \"path\": resource directory path",
    "  -js, --javascript \"filename.js\": name of the created javascript file",
    "  -lp, --librarypath \"path\": path of the Mallowscript dependencies",
    "  -cl, --copylibraries \"path\": copy the Mallowscript dependencies to the specified local path",
    "  -d,  --debugger: enable the debugger",
    "  -da, --dpiaware: enable DPI support for application",
    "  -q,  --quiet: disable all unnecessary textoutput",
    "  -c,  --commented: add comments to the javascript output",
    "  -r,  --resident \"filename\": create a resident file to the given filename",
    "  -ir, --ignoreresident \"filename\": ignore the given resident",
    "  -sb, --standby: wait for external commands (editor, scripts...)",
    "  -t,  --constant name=value: declare a new constant at compile time",
    "  -k,  --check: check the syntax only, doesn't create the output file",
    "  -z,  --optimizejs: create an optimized javascript output",
    "  -n,  --icon \"filename.png\": icon to display in the browser tab",
    "  -an, --appname: set the app name.",
    "  -av, --appversion: set the app version",
    "  -si, --startupimage \"image.png\": set the startup image to use when launching the app",
    "  -pi, --packageid \"com.yourcompany.appid\": set the package id for the app",
    "  -p,  --deploy: automatically deploy the app on USB connected device",
    "  -fs, --fullscreen: activate fullscreen mode for the app",
    "  -w,  --orientation \"orientation\": set the app orientation",
    "  -a,  --android: create an Android app",
    "  -i,  --ios: create an iOS app (MacOS only)",
    "  -if, --insecurefilemode: enable insecure http connection for Android app (not recommended)",
    "  -ka  --keepappdir: don't delete Cordova temp app directory",
    "  -ra  --rebuildappdir \"path\": rebuild the specified Cordova temp app directory",
    "  -at, --appleteamid: set the certificate id for iOS app (MacOS only)",
    "  -ik, --iapkey: set the InAppPurchase API key (Android only)",
    "  -pp, --preprocess \"filename.mw\": creates a single file with all macros expanded and all "
    "sources files included",
    "  -g,  --language \"language\": uses the specified language for the compiler",
    "  -vb, --verbose: display more information when building an app",
    "  -v,  --version: display the version of the compiler\n",
};

void PrintVersionLine() { std::printf("%s\n", ProductLine); }

void PrintHelp() {
  for (const char* line : HelpLines) std::printf("%s\n", line);
}

// The message is passed as an argument and not as the format, so a percent sign in it prints as it
// stands.
void PrintWithHint(const char* message) {
  std::printf("%s\n'mwcompiler %s' for quick help.\n", message, "-h");
}

// Only -da and -s (short and long) compare without letter case.
bool Matches(const SwitchRow& row, const char* argument) {
  // The choice depends on the row, not on the argument: "-DA" finds "-da", while "-D" does not
  // find "-d". Whole strings are compared, so "-d" can't match the start of "-da".
  bool caseBlind = std::string(row.Short) == "-da" || std::string(row.Short) == "-s";
  auto same = [&](const char* form) {
    return caseBlind ? strcasecmp(form, argument) == 0 : std::string(form) == argument;
  };
  return same(row.Short) || same(row.Long);
}

// Letter case is ignored, so "Portrait" passes. Empty text fails, which is why the caller tests
// for it first; an app build later completes an empty orientation to "any".
bool IsValidOrientation(const std::string& text) {
  for (const char* name : {"any", "portrait", "landscape"})
    if (strcasecmp(name, text.c_str()) == 0) return true;
  return false;
}

// The checks after the switches, in order; false after printing the first failure.
bool CheckOptionCombination() {
  const CompileOptionSet& o = Options;
  const char* message = nullptr;
  // The chain stops at the first rule broken, so one message is printed at most. With "-a -p" and
  // nothing else, the missing output name is reported and the debug-mode rule is not reached. When
  // Android and iOS are both asked for, the Android rule covers the output name.
  if (o.CreateTestFileGiven && o.TestFile.empty())
    message = "A filename need to be specified after /CREATETESTFILE.";
  else if (o.Android && o.OutputFile.empty())
    message = "Output filename need to be specified when creating an Android package.";
  else if (!o.Android && !o.IOS && o.Deploy)
    message = "App deployment is only supported for Android or iOS apps.";
  else if (o.IOS && !o.Android && o.OutputFile.empty())
    message = "Output filename need to be specified when creating an iOS package.";
  else if ((o.Android || o.IOS) && !o.Orientation.empty() && !IsValidOrientation(o.Orientation))
    message = "Invalid orientation (should be 'any', 'portrait' or 'landscape').";
  else if (o.Android && o.Deploy && !o.Debugger)
    message = "Android app deployment is only supported in debug mode.";
  if (message) PrintWithHint(message);
  return message == nullptr;
}

// After the last switch: the version line, or the source-file requirement.
int FinishParsing() {
  // Comes first, so "-v" needs no source file and also replaces the compilation when one is given.
  if (VersionAsked) return PrintVersionLine(), 0;
  if (ConstantRefused) return 0;
  // A source is required except in standby mode or when a test file with a name is to be created.
  if (Options.SourceFile.empty() && !Options.Standby) {
    // Returning 0 here keeps the caller from running the combination check, which would print this
    // same message again.
    if (Options.CreateTestFileGiven && Options.TestFile.empty())
      return PrintWithHint("A filename need to be specified after /CREATETESTFILE."), 0;
    if (!Options.CreateTestFileGiven) return PrintWithHint("A filename need to be specified."), 0;
  }
  return 1;
}

}  // namespace

// Starts from fresh options and flags, so nothing from an earlier call carries over. Some rows act
// at once, not just store: "-g" loads the error catalog while later arguments are still unread.
int ParseCompilerOptions(int argc, char** argv) {
  Options = CompileOptionSet();
  ConstantRefused = VersionAsked = false;
  // Only the program name was given, or not even that.
  if (argc <= 1) {
    PrintVersionLine();
    PrintWithHint("A filename need to be specified.");
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    // The last such argument wins: "a.mw b.mw" compiles b.mw. A lone "-" is not a file name and
    // goes on to the switch lookup.
    if (argument[0] != '-') {
      Options.SourceFile = argument;
      continue;
    }
    const SwitchRow* row = nullptr;
    // The first matching row is kept, so table order would decide between two rows that accept the
    // same text.
    for (const SwitchRow& candidate : Switches)
      if (!row && Matches(candidate, argument)) row = &candidate;
    if (!row) {
      std::string text = argument;
      // No row matches the help switches, so they arrive here with the unknown ones and, like
      // them, end the parse.
      if (text == "-h" || text == "--help") PrintHelp();
      else std::printf("Unknown switch: %s\n", argument);
      if (VersionAsked) return PrintVersionLine(), 0;
      // Called only for its message about the switches read so far, since the parse stops either
      // way: "-p -h" prints the help and then the deployment message.
      CheckOptionCombination();
      return 0;
    }
    std::string value;
    if (row->TakesValue) {
      if (i + 1 >= argc) {   // no value: the setting stays unset
        // Records that the switch was present, so the later checks can report the missing file
        // name instead of treating it as never given.
        if (std::string(row->Short) == "-ctf") Options.CreateTestFileGiven = true;
        continue;
      }
      // The next argument is taken as it is, even when it starts with '-', and the index moves
      // past it so that it isn't read as a switch or source file.
      value = argv[++i];
    }
    SwitchText = argument;
    row->Apply(value);
    // Leaves at once, skipping the remaining arguments, the closing checks and a version line
    // asked for earlier.
    if (ConstantRefused) return 0;
  }
  int result = FinishParsing();
  if (result == 0) return 0;
  return CheckOptionCombination() ? 1 : 0;
}
