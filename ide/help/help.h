// The help window and context help: the reference manual of the installation's
// help pack (helppack.h), opened at the page of the word at the caret by F1.
// ConnectHelp fills the Help menu's commands; the shell calls it at start-up.
#pragma once
#include <string>
#include <vector>

#include "helppack.h"

void ConnectHelp();

// Creates the help window when it does not exist (loading the pack the first
// time), then brings it to the front.
void OpenHelpWindow();
// Shows a page by name (any letter case); unknown names and "" change nothing.
void ShowHelpPage(const std::string& page, bool addToHistory);
// Opens the help window at the page of `word`: a keyword's page, else the page of
// the index entry of that name, else the reference overview.
void ShowContextHelp(const std::string& word);
// New catalog texts while the window is open; a changed language reloads the pack.
void UpdateHelpWindowLanguage();

// What the help window shows, for tests.
const HelpPack& LoadedHelpPack();
const std::vector<std::string>& HelpPageHistory();  // the last page is the one shown

// The files of the installation's help/ folder, sorted, at most 101 (menu items
// 466 to 566), and the full path of the one behind a menu item ("" for none).
std::vector<std::string> ScanHelpDirectory(const std::string& folder);
std::string HelpFileOfMenuItem(int menuItem);
