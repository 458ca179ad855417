// The IDE's command line: per-user file names, the line to show, the console
// build settings and the files to open; or the usage text or version banner.
#include <ctime>
#include <map>

#include "build/build.h"
#include "platform/system/clock.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "preferencefile.h"
#include "shell.h"
#include "sources/sources.h"

std::string TemplatesFileName, ToolsFileName, HistoryDatabaseFileName;
std::string SourceDirectory, ExplorerPath, UpdateCheckFile;
int SourcePathGiven = 0;
std::string BuildProjectFile;
std::vector<std::string> BuildTargetList;
int QuietBuild = 0, ReadOnlyBuild = 0;

namespace {

// Long forms match in any letter case; short forms only as written.
const std::map<std::string, std::string> LongOptions = {
    {"--PREFERENCES", "-p"}, {"--TEMPLATES", "-t"}, {"--TOOLS", "-a"}, {"--HISTORY", "-H"},
    {"--SOURCEPATH", "-s"},  {"--EXPLORERPATH", "-e"}, {"--LINE", "-l"}, {"--BUILD", "-b"},
    {"--TARGET", "-T"},      {"--QUIET", "-q"},      {"--READONLY", "-r"}, {"--HELP", "-h"},
    {"--VERSION", "-v"},
};

constexpr const char* UsageLines[] = {
    "Usage: mallowscript [options] files...",
    "",
    "Options:",
    "  -v or --version             Display version information and quit",
    "  -h or --help                Display commandline help",
    "",
    "Launching the IDE:",
    "  -p or --preferences <file>  Specify a file for the IDE preferences",
    "  -t or --templates <file>    Specify a file for code templates",
    "  -a or --tools <file>        Specify a file for the tools settings",
    "  -H or --history <file>      Specify a file for the session history database",
    "  -s or --sourcepath <path>   Specify the initial path for source files",
    "  -e or --explorerpath <path> Specify the initial path for the explorer tool",
    "  -l or --line <line>         Set the cursor to the given line",
    "",
    "Building Projects:",
    "  -b or --build <file>        Specify the project file to build",
    "  -T or --target <name>       Specify a target to build",
    "  -q or --quiet               Only show errors during the build",
    "  -r or --readonly            Do not update the project file after the build",
    "",
};

using settings_text::Trim;
using settings_text::UpperAscii;

std::string Absolute(const std::string& argument) { return ResolveRelativePath(pl::CurrentDirectory(), argument); }

std::string AbsoluteFolder(const std::string& argument) {
  std::string folder = Absolute(argument);
  return folder.empty() || folder.back() != '/' ? folder + "/" : folder;
}

// Stores the value of an option that takes one.
void StoreValue(const std::string& option, const std::string& value) {
  if (option == "-p") PreferencesFileName = Absolute(value);
  else if (option == "-t") TemplatesFileName = Absolute(value);
  else if (option == "-a") ToolsFileName = Absolute(value);
  else if (option == "-H") HistoryDatabaseFileName = Absolute(value);
  else if (option == "-s") SourceDirectory = AbsoluteFolder(value), SourcePathGiven = 1;
  else if (option == "-e") ExplorerPath = AbsoluteFolder(value);
  else if (option == "-l") GotoLine = static_cast<int64_t>(ParseNumberOrDefault(value, 0));
  else if (option == "-b") BuildMode = 1, BuildProjectFile = Absolute(value);
  else if (option == "-T") BuildTargetList.push_back(Trim(value));
}

// A file name, or a pattern with "*" or "?" in its file part.
void AddFileArgument(const std::string& argument) {
  if (argument.find_first_of("*?") == std::string::npos) {
    FileRequestList.push_back(Absolute(argument));
    return;
  }
  std::string folder = AbsoluteFolder(pl::GetPathPart(argument));
  for (const pl::DirectoryEntry& entry : pl::ListDirectory(folder, pl::GetFilePart(argument)))
    if (!entry.isDirectory) FileRequestList.push_back(folder + entry.name);
}

}  // namespace

std::time_t BuildDate() {
  static const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const std::string compiled = __DATE__;  // "Mmm dd yyyy"
  std::tm date{};
  date.tm_mon = static_cast<int>(months.find(compiled.substr(0, 3)) / 3);
  date.tm_mday = std::stoi(compiled.substr(4, 2));
  date.tm_year = std::stoi(compiled.substr(7, 4)) - 1900;
  date.tm_hour = 12;
  return std::mktime(&date);
}

std::string VersionBanner() {
  return std::string("Mallowscript IDE 6.21 [mallowscript-3.10; 6e2b759abe10; ") +
         pl::FormatDate("%dd-%mm-%yyyy", BuildDate()) + "]";
}

void PrintVersionBanner() { pl::PrintLine(VersionBanner()); }

void PrintUsage() {
  for (const char* line : UsageLines) pl::PrintLine(line);
}

bool IsConsoleCommandLine(const std::vector<std::string>& Arguments) {
  for (size_t i = 0; i < Arguments.size(); i++) {
    std::string argument = Arguments[i];
    if (auto found = LongOptions.find(UpperAscii(argument)); found != LongOptions.end()) argument = found->second;
    if (argument == "-h" || argument == "-v" || argument == "-b") return true;
    if (argument.size() == 2 && argument[0] == '-' && std::string("ptaHselT").find(argument[1]) != std::string::npos &&
        ++i >= Arguments.size())
      return true;
  }
  return false;
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& Arguments) {
  GotoLine = -1;
  for (size_t i = 0; i < Arguments.size(); i++) {
    std::string argument = Arguments[i];
    if (auto found = LongOptions.find(UpperAscii(argument)); found != LongOptions.end()) argument = found->second;
    if (argument == "-h") return PrintUsage(), CommandLineResult::Done;
    if (argument == "-v") return PrintVersionBanner(), CommandLineResult::Done;
    if (argument == "-q") QuietBuild = 1;
    else if (argument == "-r") ReadOnlyBuild = 1;
    else if (argument.size() == 2 && std::string("ptaHselbT").find(argument[1]) != std::string::npos && argument[0] == '-') {
      if (i + 1 >= Arguments.size()) {
        pl::PrintErrorLine("mallowscript: option '" + Arguments[i] + "' needs a value (see --help)");
        return CommandLineResult::UsageError;
      }
      StoreValue(argument, Arguments[++i]);
    } else if (!argument.empty()) {
      AddFileArgument(Arguments[i]);
    }
  }
  if (UpdateCheckFile.empty()) UpdateCheckFile = GetUserDirectory() + "UpdateCheck.xml";
  return CommandLineResult::Continue;
}
