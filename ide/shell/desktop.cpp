// Desktop integration: addresses and files go to the user's web browser, folders to the
// user's file manager. Programs are found by a PATH search in this process and started
// with argument vectors, never through a shell: a path or an address is one argument,
// whatever quotes, blanks or "$(...)" it holds. The file manager is chosen once per run.
#include <algorithm>
#include <array>
#include <cctype>

#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "preferences.h"
#include "shell.h"
#include "sources/sources.h"

int FileManagerFound = 0;
std::string FileManagerPath, FileManagerName, FileManagerPrefix;

namespace {

// The file managers we know; Prefix is an option word put before the folder.
struct KnownFileManager {
  const char* Program;
  const char* Name;
  const char* Prefix;
};
constexpr std::array<KnownFileManager, 8> FileManagers{{
    {"nautilus", "Nautilus", ""},   {"gnome-commander", "Gnome Commander", "-l"},
    {"konqueror", "Konqueror", ""}, {"dolphin", "Dolphin", ""},
    {"krusader", "Krusader", "--left"}, {"thunar", "Thunar", ""},
    {"nemo", "Nemo", ""},           {"pcmanfm", "PcManFM", ""},
}};

// The order to try them in, by the window manager's name; the first match wins.
struct FileManagerOrder {
  const char* WindowManager;   // upper case; "" for every other window manager
  std::array<const char*, 8> Programs;
};
constexpr std::array<FileManagerOrder, 4> Orders{{
    {"METACITY", {"nautilus", "gnome-commander", "dolphin", "konqueror", "krusader", "thunar", "nemo", "pcmanfm"}},
    {"KWIN", {"dolphin", "konqueror", "krusader", "nautilus", "gnome-commander", "thunar", "nemo", "pcmanfm"}},
    {"MUTTER", {"nemo", "pcmanfm", "nautilus", "gnome-commander", "dolphin", "konqueror", "krusader", "thunar"}},
    {"", {"thunar", "dolphin", "konqueror", "krusader", "nautilus", "gnome-commander", "nemo", "pcmanfm"}},
}};

const FileManagerOrder& OrderFor(std::string windowManager) {
  std::transform(windowManager.begin(), windowManager.end(), windowManager.begin(), ::toupper);
  for (const FileManagerOrder& order : Orders)
    if (windowManager.find(order.WindowManager) != std::string::npos) return order;  // "" always matches
  return Orders.back();
}

const KnownFileManager& Known(std::string_view program) {
  return *std::find_if(FileManagers.begin(), FileManagers.end(),
                       [&](const KnownFileManager& known) { return program == known.Program; });
}

bool Launch(const std::string& program, const std::vector<std::string>& arguments) {
  return !program.empty() && pl::RunDetached(program, arguments);
}

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

void OpenInBrowser(const std::string& Target) {
  if (Target.empty()) return;
  const std::string& browser = Prefs.CompilerDefaults.WebBrowser;
  std::string program = browser.empty() ? "xdg-open" : browser;
  // A program that cannot be started is named: the run would seem to do nothing.
  if (!Launch(program, {Target})) ShowMessageRequester("Mallowscript", "Cannot open WebBrowser!\n" + program, 0);
}

void LaunchWebBrowser(const std::string& Url) {
  if (Launch("xdg-open", {Url})) return;
  // A BROWSER the user named is the only one tried after that.
  std::string browser = Trimmed(pl::GetEnvironment("BROWSER"));
  bool started = browser.empty() ? Launch("gnome-open", {Url}) || Launch("kfmclient", {"exec", Url}) ||
                                       Launch("www-browser", {Url})
                                 : Launch(browser, {Url});
  if (!started) ShowMessageRequester("Mallowscript", "Cannot open WebBrowser!", 0);
}

void DetectFileManager() {
  if (FileManagerFound) return;
  std::string windowManager = Services.WindowManagerName ? Services.WindowManagerName() : "";
  for (const char* program : OrderFor(windowManager).Programs) {
    std::string path = pl::FindInPath(program);
    if (path.empty()) continue;
    const KnownFileManager& known = Known(program);
    FileManagerPath = path;
    FileManagerName = known.Name;
    FileManagerPrefix = known.Prefix;
    FileManagerFound = 1;
    return;
  }
}

std::string GetFileManagerName() {
  DetectFileManager();
  return FileManagerFound ? FileManagerName : "Filemanager";
}

void OpenFolderInFileManager(const std::string& Path) {
  DetectFileManager();
  if (!FileManagerFound) return;
  std::vector<std::string> arguments;
  if (!FileManagerPrefix.empty()) arguments.push_back(FileManagerPrefix);
  arguments.push_back(Path);
  Launch(FileManagerPath, arguments);
}

void OpenFileFolderInFileManager(const std::string& File) { OpenFolderInFileManager(pl::GetPathPart(File)); }

void ShowActiveSourceFolder() {
  if (!ActiveSource) return;
  std::string file = ActiveSource == ProjectSource && Services.ProjectFileName ? Services.ProjectFileName()
                                                                                : ActiveSource->FileName;
  if (!file.empty()) OpenFileFolderInFileManager(file);
}
