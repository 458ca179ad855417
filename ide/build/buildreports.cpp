// The build core's shared state and report routing: the hooks that the console and the
// windows fill, the busy and abort flags, the run folder, and the choice at each message
// between the console, the build log and the interactive windows.
#include "buildcore_private.h"

#include "platform/system/files.h"

#include <atomic>
#include <cstring>

BuildHooks Build;
int32_t CommandLineBuildMode = 0;
int32_t QuietMode = 0;
int32_t CompilerBusy = 0;
int32_t BuildInProgress = 0;
int32_t CompilerAbortRequested = 0;
int32_t CompilerEndRequested = 0;
int32_t DebuggerForcedOn = 0, DebuggerForcedOff = 0;
std::string LastExecutable;
std::string LastCompileFile;

namespace {

std::string RunFolder;  // made on first use, deleted by CleanupRunFiles
// A copy of RunFolder that the crash handler may read: written before it is marked set.
char CrashRunFolder[4096];
std::atomic<bool> CrashRunFolderSet{false};

}  // namespace

void AbortCompilesForEnd() { CompilerEndRequested = CompilerAbortRequested = 1; }

std::string Text(std::string_view group, std::string_view key) {
  if (Build.Language) return Build.Language(group, key);
  return std::string(group) + "/" + std::string(key);
}

std::string TextWith(std::string_view group, std::string_view key, std::string_view field,
                     const std::string& value) {
  return settings_text::ReplaceAll(Text(group, key), field, value);
}

bool ReportLine(const std::string& line, int location, bool isInformation) {
  if (CommandLineBuildMode) {
    if (!(isInformation && QuietMode) && Build.PrintLine) Build.PrintLine(line);
    return true;
  }
  if (BuildInProgress) {
    if (Build.AddBuildLogLine) Build.AddBuildLogLine(line, location);
    return true;
  }
  return false;
}

void ReportMessage(const std::string& title, const std::string& text) {
  if (CommandLineBuildMode || BuildInProgress) {
    for (const std::string& line : SplitLines(text)) ReportLine(line, -1, false);
  } else if (Build.ShowMessage) {
    Build.ShowMessage(title, text);
  }
}

void CloseCompilerWindow() {
  CompilerBusy = 0;
  if (!BuildInProgress && !CommandLineBuildMode && Build.CloseCompilerWindow) Build.CloseCompilerWindow();
}

std::string RunDirectory() {
  if (RunFolder.empty() || !pl::IsDirectory(RunFolder)) {
    CrashRunFolderSet = false;
    RunFolder = pl::CreateTemporaryDirectory("mallowscript-");
    if (!RunFolder.empty() && RunFolder.size() < sizeof CrashRunFolder) {
      std::memcpy(CrashRunFolder, RunFolder.c_str(), RunFolder.size() + 1);
      CrashRunFolderSet = true;
    }
  }
  return RunFolder;
}

void CleanupRunFiles() {
  CrashRunFolderSet = false;
  if (!RunFolder.empty()) pl::DeleteDirectory(RunFolder, true);
  RunFolder.clear();
}

void RemoveRunFilesAtCrash() {
  if (CrashRunFolderSet) pl::DeleteDirectoryTreeSignalSafe(CrashRunFolder);
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == '\t') fields.emplace_back();
    else fields.back() += c;
  }
  return fields;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n') lines.emplace_back();
    else lines.back() += c;
  }
  return lines;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}
