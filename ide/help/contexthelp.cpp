// Ways into help: F1 and the Help menu's Help command (the page of the word at the
// caret), and the files of the installation's help/ folder in the External Help
// submenu, opened in the file viewer. ConnectHelp puts them into the command table.
#include <algorithm>
#include <cctype>

#include "commands.h"
#include "editor/editor.h"
#include "help.h"
#include "mainmenu.h"
#include "platform/system/files.h"
#include "services.h"
#include "shell.h"

namespace {

constexpr int FirstHelpFileMenuItem = 466;
constexpr size_t MaxHelpFiles = 101;   // the menu items 466 to 566

std::vector<std::string> HelpFiles;   // filled once at start-up, sorted

std::string HelpFolder() { return InstallationDirectory + "help/"; }

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(uint8_t(c)));
  return text;
}

// Names shown as they are: a "&" would make a mnemonic.
std::string DoubledAmpersands(const std::string& name) {
  std::string out;
  for (char c : name) out += c == '&' ? std::string("&&") : std::string(1, c);
  return out;
}

}  // namespace

void ShowContextHelp(const std::string& word) {
  OpenHelpWindow();
  if (word.empty()) return ShowHelpPage("reference/reference", true);
  std::string page = Lower(KeywordHelpPage(word));
  if (page.empty()) {
    page = "reference/reference";
    std::string lowerWord = Lower(word);
    for (const HelpIndexEntry& entry : LoadedHelpPack().Index)
      if (Lower(entry.Keyword) == lowerWord) {
        page = entry.Page;
        break;
      }
  }
  ShowHelpPage(page, true);
}

std::vector<std::string> ScanHelpDirectory(const std::string& folder) {
  std::vector<std::string> names;
  for (const pl::DirectoryEntry& entry : pl::ListDirectory(folder, "*")) {
    if (entry.isDirectory || entry.name.empty() || entry.name[0] == '.') continue;
    size_t dot = entry.name.rfind('.');
    std::string extension = dot == std::string::npos ? "" : Lower(entry.name.substr(dot + 1));
    if (extension == "gid" || extension == "cnt" || extension == "chw") continue;
    names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end());
  if (names.size() > MaxHelpFiles) names.resize(MaxHelpFiles);
  return names;
}

std::string HelpFileOfMenuItem(int menuItem) {
  size_t index = size_t(menuItem - FirstHelpFileMenuItem);
  return menuItem >= FirstHelpFileMenuItem && index < HelpFiles.size() ? HelpFolder() + HelpFiles[index] : "";
}

void ConnectHelp() {
  HelpFiles = ScanHelpDirectory(HelpFolder());
  MenuLists.HelpFileMenuTexts = [] {
    std::vector<std::string> texts;
    for (const std::string& name : HelpFiles) texts.push_back(DoubledAmpersands(name));
    return texts;
  };
  Commands.ShowContextHelp = [] { ShowContextHelp(GetWordAtCursor()); };
  Commands.OpenHelpFileMenuItem = [](int menuItem) {
    std::string file = HelpFileOfMenuItem(menuItem);
    if (!file.empty() && Services.OpenFileInFileViewer) Services.OpenFileInFileViewer(file);
  };
}
