// Writing the project model as a project file: the tree of sections, files and targets
// in the fixed element and attribute order, laid out and saved in one safe replacement.
#include "atomicfile.h"
#include "project_private.h"
#include "projectfields.h"

#include "platform/system/fingerprint.h"

#include <span>

namespace {

using namespace project_fields;

std::string Number(int64_t value) { return std::to_string(value); }

void WriteConfig(XmlNode& section, const ProjectSettings& s) {
  XmlNode& options = section.AddChild("options");
  options.SetAttribute("closefiles", Number(s.ProjectCloseFiles));
  options.SetAttribute("openmode", Number(s.ProjectOpenMode));
  options.SetAttribute("name", s.ProjectName);
  if (!s.ProjectComments.empty()) section.AddChild("comment", s.ProjectComments);
  if (s.ProjectAutoCloseBuildWindow) section.AddChild("buildwindow").SetAttribute("autoclose", "1");
}

void WriteData(XmlNode& section, const ProjectSettings& s, const std::string& folder, SourcesHost& host) {
  XmlNode& explorer = section.AddChild("explorer");
  explorer.SetAttribute("view", paths::CreateRelativePath(folder, s.ProjectExplorerPath));
  explorer.SetAttribute("pattern", Number(s.ProjectExplorerPattern));
  section.AddChild("log").SetAttribute("show", Number(s.ProjectShowLog));
  XmlNode& last = section.AddChild("lastopen");
  last.SetAttribute("date", host.CurrentDateText());
  last.SetAttribute("user", host.LoginName());
  last.SetAttribute("host", host.HostName());
}

void WriteFile(XmlNode& section, const ProjectFileEntry& entry, const std::string& folder) {
  XmlNode& file = section.AddChild("file");
  file.SetAttribute("name", paths::CreateRelativePath(folder, entry.FileName));
  XmlNode& config = file.AddChild("config");
  for (auto [name, value] : {std::pair{"load", entry.Load}, {"scan", entry.Scan}, {"panel", entry.Panel},
                             {"warn", entry.Warn}, {"lastopen", entry.LastOpen}, {"sortindex", entry.SortIndex}})
    config.SetAttribute(name, Number(value));
  if (entry.Panel) config.SetAttribute("panelstate", entry.PanelState);
  if (entry.Warn) file.AddChild("fingerprint").SetAttribute("md5", pl::Md5FileFingerprint(entry.FileName));
}

void ValueChild(XmlNode& target, const char* name, const std::string& value, bool when) {
  if (when) target.AddChild(name).SetAttribute("value", value);
}

void WriteAttributes(XmlNode& node, const CompileTarget& t, std::span<const Attribute> table) {
  for (const Attribute& row : table)
    node.SetAttribute(row.Name, row.ValueKind == Kind::Text ? t.*row.TextField : Number(t.*row.NumberField));
}

void WriteOptions(XmlNode& target, const CompileTarget& t) {
  XmlNode& options = target.AddChild("options");
  for (auto& [name, field] : OptionFlags)
    if (t.*field) options.SetAttribute(name, "1");
  options.SetAttribute("optimizer", Number(t.EnableOptimizer));
  WriteAttributes(options, t, OptionTexts);
  WriteAttributes(target.AddChild("export"), t, ExportAttributes);
}

const char* NameAt(std::span<const char* const> names, int32_t index) {
  return index >= 0 && size_t(index) < names.size() ? names[size_t(index)] : nullptr;
}

void WriteChoices(XmlNode& target, const CompileTarget& t) {
  if (t.EnablePurifier || !t.PurifierGranularity.empty()) {
    XmlNode& purifier = target.AddChild("purifier");
    purifier.SetAttribute("enable", Number(t.EnablePurifier));
    if (!t.PurifierGranularity.empty()) purifier.SetAttribute("granularity", t.PurifierGranularity);
  }
  ValueChild(target, "temporaryexe", "source", t.CompileSourceDirectory);
  ValueChild(target, "subsystem", t.SubSystem, !t.SubSystem.empty());
  ValueChild(target, "linker", t.LinkerOptions, !t.LinkerOptions.empty());
  if (!t.IconName.empty() || t.UseIcon) target.AddChild("icon", t.IconName).SetAttribute("enable", Number(t.UseIcon));
  if (t.ExecutableFormat || t.CPU) {
    XmlNode& format = target.AddChild("format");
    if (const char* exe = NameAt(ExeNames, t.ExecutableFormat)) format.SetAttribute("exe", exe);
    format.SetAttribute("cpu", Number(t.CPU));
  }
  auto custom = [&](const char* name, bool on, const char* type) {
    if (!on) return;
    XmlNode& node = target.AddChild(name);
    node.SetAttribute("custom", "1");
    if (type) node.SetAttribute("type", type);
  };
  custom("debugger", t.CustomDebugger, NameAt(DebuggerTypeNames, t.DebuggerType));
  custom("warnings", t.CustomWarning, NameAt(WarningTypeNames, t.WarningMode));
}

void WriteCounters(XmlNode& target, const CompileTarget& t) {
  auto counter = [&](const char* name, int32_t enable, int32_t value) {
    if (!enable && value == 0) return;
    XmlNode& node = target.AddChild(name);
    node.SetAttribute("enable", Number(enable));
    node.SetAttribute("value", Number(value));
  };
  counter("compilecount", t.EnableCompileCount, t.CompileCount);
  counter("buildcount", t.EnableBuildCount, t.BuildCount);
  if (t.EnableExeConstant) target.AddChild("execonstant").SetAttribute("enable", "1");
}

void WriteLists(XmlNode& target, const CompileTarget& t) {
  bool anyField = false;
  for (const std::string& field : t.VersionInfoFields) anyField |= !field.empty();
  if (t.IncludeVersionInfo || anyField) {
    XmlNode& info = target.AddChild("versioninfo");
    info.SetAttribute("enable", Number(t.IncludeVersionInfo));
    for (int i = 0; i < MaxVersionFields; ++i)
      if (!t.VersionInfoFields[i].empty())
        info.AddChild("field" + std::to_string(i)).SetAttribute("value", t.VersionInfoFields[i]);
  }
  if (t.NbResourceFiles > 0) {
    XmlNode& resources = target.AddChild("resources");
    for (int i = 0; i < t.NbResourceFiles && i < MaxResourceFiles; ++i)
      resources.AddChild("resource").SetAttribute("value", t.ResourceFiles[i]);
  }
  if (t.NbConstants > 0) {
    XmlNode& constants = target.AddChild("constants");
    for (int i = 0; i < t.NbConstants && i < MaxConstants; ++i) {
      XmlNode& constant = constants.AddChild("constant");
      constant.SetAttribute("value", t.Constants[i]);
      constant.SetAttribute("enable", Number(t.ConstantEnabled[i]));
    }
  }
  if (!t.Watchlist.empty()) target.AddChild("watchlist", t.Watchlist);
  if (!t.EnabledTools.empty()) target.AddChild("tools", t.EnabledTools);
}

void WriteTarget(XmlNode& section, const CompileTarget& t, const std::string& folder) {
  XmlNode& target = section.AddChild("target");
  target.SetAttribute("name", t.Name);
  target.SetAttribute("enabled", Number(t.IsEnabled));
  target.SetAttribute("default", Number(t.IsDefault));
  ValueChild(target, "inputfile", t.MainFile, true);
  ValueChild(target, "outputfile", t.OutputFile, true);
  if (t.UseCompiler) target.AddChild("compiler").SetAttribute("version", t.CompilerVersion);
  ValueChild(target, "commandline", t.CommandLine, !t.CommandLine.empty());
  ValueChild(target, "executable", paths::CreateRelativePath(folder, t.ExecutableName), !t.ExecutableName.empty());
  ValueChild(target, "directory", t.CurrentDirectory, !t.CurrentDirectory.empty());
  WriteOptions(target, t);
  WriteChoices(target, t);
  WriteCounters(target, t);
  WriteLists(target, t);
}

XmlNode& AddProjectSection(XmlNode& root, const char* name) {
  XmlNode& section = root.AddChild("section");
  section.SetAttribute("name", name);
  return section;
}

}  // namespace

std::unique_ptr<XmlNode> BuildProjectDocument(ProjectModel& project, SourcesHost& host) {
  const ProjectSettings& s = project.Settings;
  std::string folder = paths::FolderOf(s.ProjectFileName);
  auto root = std::make_unique<XmlNode>();
  root->Name = "project";
  root->SetAttribute("xmlns", ProjectNamespace);
  root->SetAttribute("version", ProjectFormatVersion);
  root->SetAttribute("creator", host.CompilerVersionText());
  WriteConfig(AddProjectSection(*root, "config"), s);
  WriteData(AddProjectSection(*root, "data"), s, folder, host);
  host.StoreProjectPanelStates(project);
  XmlNode& files = AddProjectSection(*root, "files");
  for (const ProjectFileEntry& entry : project.ProjectFiles) WriteFile(files, entry, folder);
  XmlNode& targets = AddProjectSection(*root, "targets");
  for (const CompileTarget& target : project.ProjectTargets) WriteTarget(targets, target, folder);
  return root;
}

std::string FormatProjectFile(ProjectModel& project, SourcesHost& host) {
  return LayoutXmlDocument(*BuildProjectDocument(project, host));
}

bool SaveProject(ProjectModel& project, bool reportErrors, SourcesHost& host) {
  std::string error = ReplaceFileContents(project.Settings.ProjectFileName, FormatProjectFile(project, host));
  if (error.empty()) return true;
  if (reportErrors)
    host.ShowMessage(host.Language("Project", "TitleShort"), host.Language("Project", "SaveError") + "\n" + error);
  return false;
}
