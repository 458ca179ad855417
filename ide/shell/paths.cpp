// Installation, per-user and temporary paths, settled once at start-up after the
// command line had the chance to name the per-user files itself.
#include <sys/stat.h>

#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "preferencefile.h"
#include "shell.h"

std::string InstallPath;
std::string TemporaryPath;

namespace {

constexpr const char* MissingInstallationText =
    "Can't locate the Mallowscript install directory.\n"
    "Please export the 'MALLOWSCRIPT_HOME' env variable before starting the IDE.";

// The folder above "compilers/" that holds the running program, or "".
std::string InstallationFromProgram() {
  std::string folder = pl::GetPathPart(pl::ProgramFile());
  if (folder.empty() || folder[0] != '/') folder = pl::CurrentDirectory() + folder;
  for (const std::string suffix : {"compilers/", "compilers"})
    if (folder.size() >= suffix.size() && folder.compare(folder.size() - suffix.size(), suffix.size(), suffix) == 0)
      return folder.substr(0, folder.size() - suffix.size());
  return "";
}

void SetDefault(std::string& fileName, const char* defaultName) {
  if (fileName.empty()) fileName = GetUserDirectory() + defaultName;
}

}  // namespace

std::string GetUserDirectory() {
  static std::string userDirectory;
  if (userDirectory.empty()) {
    userDirectory = pl::HomeDirectory() + ".mallowscript/";
    // Private: it holds the history of every edit and the user's settings.
    if (!pl::IsDirectory(userDirectory)) mkdir(userDirectory.c_str(), 0700);
  }
  return userDirectory;
}

int InitializePaths() {
  InstallPath = pl::GetEnvironment("MALLOWSCRIPT_HOME");
  if (InstallPath.empty()) InstallPath = InstallationFromProgram();
  if (InstallPath.empty() || !pl::IsDirectory(InstallPath)) {
    // Before the catalog is loaded, so always English.
    if (BuildMode || QuietBuild) pl::PrintErrorLine(std::string("Error: ") + MissingInstallationText);
    else ShowMessageRequester("Error", MissingInstallationText, 0);
    return 0;
  }
  if (InstallPath.back() != '/') InstallPath += '/';
  PreferencesInstallationDirectory = InstallPath;
  TemporaryPath = "/tmp/";
  SetDefault(PreferencesFileName, "mallowscript.prefs");
  SetDefault(ToolsFileName, "tools.prefs");
  SetDefault(TemplatesFileName, "templates.prefs");
  SetDefault(HistoryDatabaseFileName, "history.db");
  // A save that must write a file in place keeps the whole new text here first.
  pl::SetKeptTextFolder(GetUserDirectory() + "saving/");
  if (!SourcePathGiven) SourceDirectory = InstallPath + "examples/";
  return 1;
}
