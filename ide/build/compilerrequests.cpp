// Compile requests: every line the IDE sends for one compile, built from a compile
// target, checked before anything is sent (a line break or a tab in a value would
// inject commands, an over-long line would be cut by the compiler), then sent.
#include "buildcore_private.h"

#include "platform/system/environment.h"

#include <algorithm>

namespace {

using settings_text::Trim;

// Takes an unsigned byte, so bytes above 127 compare as large values and end a name. A digit may
// also come first, so "$1" is looked up as a variable called "1".
bool IsIdentifierByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// An empty value means the request carries no such line at all. Keys that must be sent even when
// empty or zero go through emplace_back directly.
void AddOption(std::vector<RequestLine>& lines, const char* key, const std::string& value) {
  if (!value.empty()) lines.emplace_back(key, value);
}

// An empty path stays empty instead of turning into the base folder, so AddOption still drops an
// icon that was not set.
std::string Absolute(const std::string& base, const std::string& path) {
  return path.empty() ? path : paths::ResolveRelativePath(base, path);
}

// "$NAME" becomes the value of the environment variable NAME ("" when unset).
std::string ExpandEnvironment(const std::string& text) {
  std::string result;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] != '$') {
      result += text[i];
      continue;
    }
    // For "a$HOME/b" the "$" is at 1 and end stops at 6, the "/", so the four characters between
    // them are the name.
    size_t end = i + 1;
    while (end < text.size() && IsIdentifierByte((unsigned char)text[end])) end++;
    // A "$" without a name after it stays: it ends a string constant's name ("#NAME$").
    if (end == i + 1) result += '$';
    else result += pl::GetEnvironment(text.substr(i + 1, end - i - 1));
    // The loop's own i++ then lands on end, the first character after the name, which is copied or
    // may itself start another variable.
    i = end - 1;
  }
  return result;
}

// DebuggerForcedOff wins over both the target's setting and DebuggerForcedOn. MakeCompileCommand
// and the stored RunDebugger share this rule, so the flag sent and the one kept for the run agree.
bool DebuggerChoice(const CompileTarget& target) {
  return (target.Debugger || DebuggerForcedOn) && !DebuggerForcedOff;
}

// INCLUDEPATH and SOURCEALIAS need the target's own file name and are left out while it has none.
// The alias is sent only when the file handed to the compiler differs from that name, and it names
// the file the text belongs to.
void AddFileLines(std::vector<RequestLine>& lines, const CompileTarget& target, const RequestSettings& settings) {
  lines.emplace_back("SOURCE", settings.FileToCompile);
  lines.emplace_back("TARGET", settings.OutputFile);
  if (!target.FileName.empty()) {
    lines.emplace_back("INCLUDEPATH", paths::FolderOf(target.FileName));
    if (settings.FileToCompile != target.FileName) lines.emplace_back("SOURCEALIAS", target.FileName);
  }
  if (!target.LinkerOptions.empty()) lines.emplace_back("LINKER", Absolute(settings.BaseFolder, target.LinkerOptions));
}

// Pages compiled for Compile/Run share the run folder: each page gets a script named
// after it, so compiling another source or target leaves an open page's script alone.
void AddRunScriptName(std::vector<RequestLine>& lines, const RequestSettings& settings) {
  std::string page = paths::FilePart(settings.OutputFile);
  // "game.html" gives "game.js", and only the last dot counts, so "a.b.html" gives "a.b.js". A
  // page without a dot keeps its whole name, since substr accepts the npos from rfind as "to the
  // end".
  AddOption(lines, "JAVASCRIPTNAME", page.empty() ? "" : page.substr(0, page.rfind('.')) + ".js");
}

// Any value other than 1 and 2 gives "", and AddOption then sends no ORIENTATION line.
std::string Orientation(int32_t value) { return value == 1 ? "PORTRAIT" : value == 2 ? "LANDSCAPE" : ""; }

// The app values of a target file compile, in the order the compiler is told them.
void AddAppLines(std::vector<RequestLine>& lines, const CompileTarget& t, const RequestSettings& settings) {
  // Each branch fills only the values its format has. Those left empty send no line in the common
  // part below, so a web application gets no PACKAGEID or STARTUPIMAGE.
  std::string name, icon, version, packageId, startupImage, resources, orientation;
  if (settings.ForExecutable && t.AppFormat == 1) {
    name = t.iOSAppName, icon = t.iOSAppIcon, version = t.iOSAppVersion, packageId = t.iOSAppPackageID;
    startupImage = t.iOSAppStartupImage, orientation = Orientation(t.iOSAppOrientation);
    if (t.iOSAppEnableResourceDirectory) resources = t.iOSAppResourceDirectory;
  } else if (settings.ForExecutable && t.AppFormat == 2) {
    name = t.AndroidAppName, icon = t.AndroidAppIcon, version = t.AndroidAppVersion;
    packageId = t.AndroidAppPackageID, startupImage = t.AndroidAppStartupImage;
    AddOption(lines, "IAPKEY", t.AndroidAppIAPKey);
    // Sent without AddOption, so a code of 0 also reaches the compiler.
    lines.emplace_back("APPCODE", std::to_string(t.AndroidAppCode));
    AddOption(lines, "STARTUPCOLOR", t.AndroidAppStartupColor);
    orientation = Orientation(t.AndroidAppOrientation);
    if (t.AndroidAppEnableResourceDirectory) resources = t.AndroidAppResourceDirectory;
  } else if (settings.ForExecutable) {
    name = t.WebAppName, icon = t.WebAppIcon;
    AddOption(lines, "JAVASCRIPTNAME", t.JavaScriptFilename);
    std::string library = t.JavaScriptPath.empty() ? "mallowscript" : t.JavaScriptPath;
    lines.emplace_back("JAVASCRIPTLIBRARYPATH", library);
    if (t.CopyJavaScriptLibrary) lines.emplace_back("COPYJAVASCRIPTLIBRARYPATH", library);
    if (t.EnableResourceDirectory) resources = t.ResourceDirectory;
  } else {  // a Compile/Run or Syntax check into the run folder
    AddRunScriptName(lines, settings);
    // Unlike the branches above, the icon path is resolved against the base folder here, as
    // MakeRequestLines does for a source compile.
    name = t.WebAppName, icon = Absolute(settings.BaseFolder, t.WebAppIcon);
  }
  AddOption(lines, "WINDOWTHEME", t.WindowTheme);
  AddOption(lines, "GADGETTHEME", t.GadgetTheme);
  AddOption(lines, "APPNAME", name);
  AddOption(lines, "ICON", icon);
  AddOption(lines, "APPVERSION", version);
  AddOption(lines, "PACKAGEID", packageId);
  AddOption(lines, "STARTUPIMAGE", startupImage);
  AddOption(lines, "RESOURCEDIRECTORY", resources);
  AddOption(lines, "ORIENTATION", orientation);
}

// Makes the line breaks and tabs that caused a refusal visible in the message, as \n, \r and \t.
std::string Printable(const std::string& value) {
  std::string text;
  for (char c : value) text += c == '\n' ? "\\n" : c == '\r' ? "\\r" : c == '\t' ? "\\t" : std::string(1, c);
  return text;
}

}  // namespace

std::vector<RequestLine> MakeConstantLines(const CompileTarget& target, bool forExecutable) {
  std::vector<RequestLine> lines;
  if (target.EnableExeConstant)
    lines.emplace_back("CONSTANT", std::string("TQ_Editor_CreateExecutable=") + (forExecutable ? "1" : "0"));
  if (target.EnableCompileCount)
    lines.emplace_back("CONSTANT", "TQ_Editor_CompileCount=" + std::to_string(target.CompileCount));
  if (target.EnableBuildCount)
    lines.emplace_back("CONSTANT", "TQ_Editor_BuildCount=" + std::to_string(target.BuildCount));
  // NbConstants is capped at MaxConstants, so a larger stored count cannot index past that limit.
  for (int i = 0; i < std::min<int>(target.NbConstants, MaxConstants); i++) {
    if (!target.ConstantEnabled[i]) continue;
    const std::string& written = target.Constants[i];
    // Expansion comes before the split at "=", so variables work on both sides. With HOME set to
    // /home/a, the user constant #Path$ = "$HOME/x" ends as Path$=/home/a/x: the first "$" has no
    // name after it and stays, then "#", the spaces around the name, the leading spaces and the
    // quotes go.
    std::string definition = target.ConstantFromUser[i] ? ExpandEnvironment(written) : written;
    size_t equals = definition.find('=');
    // A definition without "=" is skipped silently. Only the first "=" splits, so later ones
    // belong to the value.
    if (equals == std::string::npos) continue;
    std::string name = Trim(settings_text::ReplaceAll(definition.substr(0, equals), "#", ""));
    std::string value = definition.substr(equals + 1);
    value.erase(0, value.find_first_not_of(' ') == std::string::npos ? value.size() : value.find_first_not_of(' '));
    while (!value.empty() && value.front() == '"') value.erase(0, 1);
    while (!value.empty() && value.back() == '"') value.pop_back();
    lines.emplace_back("CONSTANT", name + "=" + value);
  }
  return lines;
}

// Builds the whole command, its flags separated by tabs: a threaded Compile/Run with the debugger
// gives COMPILE, PROGRESS, WARNINGS, THREAD, DEBUGGER. MakeRequestLines cuts off the leading key,
// so the text must go on starting with "COMPILE" and one tab.
std::string MakeCompileCommand(const CompileTarget& target, bool checkSyntax, bool forExecutable,
                               int32_t compilerVersion) {
  std::string line = "COMPILE\tPROGRESS\tWARNINGS";
  auto add = [&line](bool condition, const char* flag) {
    if (condition) line += std::string("\t") + flag;
  };
  add(target.EnableThread, "THREAD");
  add(target.EnableOptimizer, "OPTIMIZER");
  // Only Create App makes an app: Compile/Run and Syntax check of a target that was last
  // exported as an app still make a web application.
  int32_t format = forExecutable ? target.AppFormat : 0;
  if (format == 1) {
    add(true, "IOS");
    add(target.iOSAppFullScreen, "FULLSCREEN");
    add(target.iOSAppAutoUpload, "DEPLOY");
    add(target.iOSAppEnableDebugger, "DEBUGGER");
    add(target.iOSAppKeepAppDirectory, "KEEPAPPDIR");
  } else if (format == 2) {
    add(true, "ANDROID");
    add(target.AndroidAppFullScreen, "FULLSCREEN");
    add(target.AndroidAppAutoUpload, "DEPLOY");
    add(target.AndroidAppEnableDebugger, "DEBUGGER");
    add(target.AndroidAppKeepAppDirectory, "KEEPAPPDIR");
    add(target.AndroidAppInsecureFileMode, "INSECUREFILEMODE");
  } else {
    // The forced debugger switches reach only Compile/Run and Syntax check; an exported web app
    // follows its own setting.
    add(forExecutable ? target.WebAppEnableDebugger != 0 : DebuggerChoice(target), "DEBUGGER");
  }
  // Versions are three digits as VersionNumber makes them, so 4.30 is compared as 430. An older
  // compiler is not sent the flag.
  add(target.EnableOnError && compilerVersion >= 430, "ONERROR");
  add(target.DPIAware, "DPIAWARE");
  add(target.EnableWayland, "WAYLAND");
  static const char* const CpuFlags[] = {"", "DYNAMICCPU", "MMX", "3DNOW", "SSE", "SSE2"};
  // The range check guards the table index: 4 adds SSE, while 0 or an unknown value adds no flag.
  if (target.CPU >= 1 && target.CPU <= 5) add(true, CpuFlags[target.CPU]);
  add(checkSyntax, "CHECKSYNTAX");
  return line;
}

std::vector<RequestLine> MakeRequestLines(const CompileTarget& target, const RequestSettings& settings) {
  std::vector<RequestLine> lines;
  // Declared outside the branch because used may point to it until the command is built. The copy
  // lets AppFormat be reset without changing the caller's target.
  CompileTarget web;  // compile and run always make a web application
  const CompileTarget* used = &target;
  if (settings.ForSource) {
    web = target;
    web.AppFormat = 0;
    used = &web;
    AddFileLines(lines, web, settings);
    AddRunScriptName(lines, settings);
    AddOption(lines, "APPNAME", web.WebAppName);
    AddOption(lines, "WINDOWTHEME", web.WindowTheme);
    AddOption(lines, "GADGETTHEME", web.GadgetTheme);
    AddOption(lines, "ICON", Absolute(settings.BaseFolder, web.WebAppIcon));
  } else {
    AddAppLines(lines, target, settings);
    AddFileLines(lines, target, settings);
  }
  for (RequestLine& line : MakeConstantLines(*used, settings.ForExecutable)) lines.push_back(std::move(line));
  std::string command = MakeCompileCommand(*used, settings.CheckSyntax, settings.ForExecutable, settings.CompilerVersion);
  if (!settings.ForSource && target.ExecutableFormat == 2) command += "\tDLL";
  // Skips the 8 characters of "COMPILE" and its tab, because SendCompile puts key and tab back in
  // front. This line stays last, after the values the compile depends on.
  lines.emplace_back("COMPILE", command.substr(8));
  return lines;
}

// Returns "" when every line may be sent, otherwise the message for the first line that may not.
// It must run on the finished lines, since an expanded environment variable can bring in a line
// break that the target's own text does not show.
std::string CheckRequestLines(const std::vector<RequestLine>& lines) {
  for (const auto& [key, value] : lines) {
    // The COMPILE value is exempt because tabs separate its flags.
    if (key != "COMPILE" && value.find_first_of("\r\n\t") != std::string::npos)
      return TextWith("Compiler", "RequestLineBreak", "%key%", key) + "\n" + Printable(value);
    // The 1 is the tab between key and value.
    if (key.size() + 1 + value.size() > MaxRequestLineBytes)
      return settings_text::ReplaceAll(TextWith("Compiler", "RequestTooLong", "%key%", key), "%limit%",
                                       std::to_string(MaxRequestLineBytes)) + "\n" + Printable(value);
  }
  return "";
}

namespace {

// Returns 1 only after ReadCompilerResult succeeds; each earlier exit returns 0 and leaves the
// target's Run values as they were.
int SendCompile(RequestSettings& settings, CompileTarget& target, bool checkSyntax) {
  // Must come first: it may restart or switch the compiler, and CurrentCompiler is read just
  // below. It also returns false when a compiler runs again but without the wanted subsystems.
  if (!SelectTargetCompiler(target)) {
    CloseCompilerWindow();
    return 0;
  }
  settings.CompilerVersion = CurrentCompiler->Version;
  std::vector<RequestLine> lines = MakeRequestLines(target, settings);
  if (std::string refusal = CheckRequestLines(lines); !refusal.empty()) {
    ReportMessage("Mallowscript", refusal);
    CloseCompilerWindow();
    return 0;
  }
  for (const auto& [key, value] : lines) SendCompilerLine(key + "\t" + value);
  if (!ReadCompilerResult(target)) return 0;
  if (!target.IsProject) LastExecutable = settings.OutputFile;
  if (settings.ForSource) {
    // Records what this compile used, so that later edits to the target or a switch of compiler do
    // not change the values kept for the program just made.
    target.RunExecutable = settings.OutputFile;
    target.RunExecutableFormat = target.ExecutableFormat;
    target.RunDebugger = DebuggerChoice(target);
    target.RunEnableAdmin = target.EnableAdmin;
    target.RunSourceFile = target.FileName;
    target.RunCompilerPath = paths::FolderOf(CurrentCompiler->Executable);
    target.RunCompilerVersion = CurrentCompiler->Version;
  }
  if (checkSyntax && Build.AddLogLine)
    Build.AddLogLine("[COMPILER] Syntax check finished (" + std::to_string(target.LastCompiledLines) + " lines)");
  return 1;
}

}  // namespace

int CompileTargetFile(const std::string& mainFile, const std::string& outputFile, CompileTarget& target,
                      bool forExecutable, bool checkSyntax, const std::string& projectFile) {
  RequestSettings settings;
  // Relative paths count from the project file for a project's target, otherwise from the folder
  // of the target's source.
  settings.BaseFolder = paths::FolderOf(target.IsProject ? projectFile : target.FileName);
  settings.FileToCompile = mainFile;
  // Only an app's output path is resolved here; a web application's is passed on as given.
  settings.OutputFile = forExecutable && target.AppFormat != 0 ? Absolute(settings.BaseFolder, outputFile) : outputFile;
  settings.ForExecutable = forExecutable;
  settings.CheckSyntax = checkSyntax;
  return SendCompile(settings, target, checkSyntax);
}

int CompileSourceFile(const std::string& fileToCompile, CompileTarget& target, bool checkSyntax) {
  // The previous run's files go before the new compile starts, and the cleared name keeps a failed
  // compile from leaving a path to deleted files.
  if (!target.RunExecutable.empty()) {
    DeleteProgramFiles(target.RunExecutable);
    target.RunExecutable.clear();
  }
  RequestSettings settings;
  settings.BaseFolder = paths::FolderOf(target.FileName);
  settings.FileToCompile = fileToCompile;
  settings.OutputFile = MakeOutputFileName(target);
  settings.CheckSyntax = checkSyntax;
  settings.ForSource = true;
  // Without an output name the compile ends here, before a compiler is selected or restarted.
  if (settings.OutputFile.empty()) {
    CloseCompilerWindow();
    return 0;
  }
  return SendCompile(settings, target, checkSyntax);
}
