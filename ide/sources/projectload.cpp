// Opening a project: the file is checked and its version asked about before the old
// project closes; then the model is read, the default target chosen, and the project's
// files opened as its open mode says, with the questions about missing and changed files.
#include "project_private.h"

#include "platform/system/files.h"
#include "platform/system/fingerprint.h"

namespace {

void ResetSettingsBeforeReading(ProjectSettings& s, const std::string& fileName, const XmlNode& root,
                                SourcesHost& host) {
  std::string explorerPath = s.ProjectExplorerPath;  // kept when the file has no explorer
  int32_t explorerPattern = s.ProjectExplorerPattern;
  s = ProjectSettings{};
  s.IsProjectOpen = 1;
  s.ProjectFileName = fileName;
  s.ProjectName = host.Language("Project", "DefaultName");
  s.ProjectCreator = NormalizeSingleLineText(root.Attribute("creator"));
  s.ProjectExplorerPath = explorerPath;
  s.ProjectExplorerPattern = explorerPattern;
}

bool OpensWithProject(const ProjectFileEntry& entry, int32_t openMode) {
  return openMode == 1 || (openMode == 0 && entry.LastOpen) || (openMode == 2 && entry.Load);
}

// A missing file may be searched for; the chosen replacement opens at once.
void AskForMissingFile(ProjectFileEntry& entry, SourcesHost& host) {
  std::string text = settings_text::ReplaceAll(host.Language("Project", "FileMissing"), "%filename%", entry.FileName);
  if (!host.AskYesNo("Mallowscript", text)) return;
  std::string chosen = host.ChooseFileToOpen(host.Language("FileStuff", "OpenFileTitle"), entry.FileName,
                                             host.Language("Compiler", "AllFilesPattern"));
  if (chosen.empty()) return;
  entry.FileName = chosen;
  host.OpenSourceFile(chosen);
}

// Opening a file lets other events run; the list keeps each entry in place meanwhile,
// and nothing removes entries while the project is busy loading.
void OpenProjectFiles(ProjectModel& project, SourcesHost& host) {
  std::string changed;
  for (ProjectFileEntry& entry : project.ProjectFiles) {
    if (!pl::FileExists(entry.FileName)) {
      AskForMissingFile(entry, host);
      continue;
    }
    if (entry.Warn && pl::Md5FileFingerprint(entry.FileName) != entry.MD5) changed += "\n" + entry.FileName;
    if (OpensWithProject(entry, project.Settings.ProjectOpenMode)) host.OpenSourceFile(entry.FileName);
  }
  if (!changed.empty())
    host.ShowMessage("Mallowscript", host.Language("Project", "FilesChanged") + ":\n" + changed);
}

bool ReportInvalidFile(const std::string& fileName, SourcesHost& host) {
  std::string text = host.Language("Project", "LoadError");
  if (host.IsCommandLineBuild()) {
    host.PrintLine(text);
    host.PrintLine(fileName);
  } else {
    host.ShowMessage(host.Language("Project", "TitleShort"), text + "\n" + fileName);
  }
  return false;
}

bool IsSameFile(const std::string& a, const std::string& b) {
  std::string left = paths::Normalize(a);
  return !left.empty() && left == paths::Normalize(b);
}

}  // namespace

bool LoadProject(ProjectModel& project, const std::string& fileName, SourcesHost& host) {
  if (project.ProjectBusy) return false;
  if (project.Settings.IsProjectOpen && IsSameFile(fileName, project.Settings.ProjectFileName)) return true;
  std::unique_ptr<XmlNode> root = ParseXmlFile(fileName);
  if (!root || !IsProjectRoot(*root)) return ReportInvalidFile(fileName, host);
  if (!CheckProjectVersion(fileName, root->Attribute("version"), root->Attribute("creator"),
                           root->Attribute("minversion"), host))
    return false;
  if (!host.CloseProject()) return false;
  bool commandLine = host.IsCommandLineBuild();
  project.ProjectFiles.clear();
  project.ProjectTargets.clear();
  project.ProjectBusy = 1;
  if (!commandLine) host.AddRecentProject(fileName);
  ResetSettingsBeforeReading(project.Settings, fileName, *root, host);
  ReadProjectDocument(*root, project, host);
  EnsureDefaultTarget(project, host);
  if (project.Settings.ProjectOpenMode == 3 && !commandLine && !project.DefaultTarget->MainFile.empty())
    host.OpenSourceFile(project.DefaultTarget->FileName);
  project.ProjectFiles.sort(  // stable: equal indexes keep their order from the file
      [](const ProjectFileEntry& a, const ProjectFileEntry& b) { return a.SortIndex < b.SortIndex; });
  if (!commandLine) OpenProjectFiles(project, host);
  project.ProjectBusy = 0;
  if (!commandLine) host.ProjectOpened(project);
  return true;
}
