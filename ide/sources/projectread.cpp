// Reading a parsed project file into the project model: the config and data settings,
// the file entries and the build targets, with the lenient reading rules of each value.
#include "project_private.h"
#include "projectfields.h"

#include <algorithm>
#include <span>

namespace {

using namespace project_fields;

// The conversions that read one attribute leniently. They are static because only Path depends on
// the project, through Folder.
struct Reader {
  std::string Folder;  // the project folder, ending in "/"

  static std::string Text(const XmlNode& node, const char* name) {
    return NormalizeSingleLineText(node.Attribute(name));
  }
  static int32_t Number(const XmlNode& node, const char* name) {
    return int32_t(ParseNumberOrDefault(node.Attribute(name), 0));
  }
  // Any number other than 0 counts as on, so "-1" gives 1. The fallback is used when the value has
  // no character that could belong to a number.
  static int32_t Flag(const XmlNode& node, const char* name, int64_t fallback) {
    return ParseNumberOrDefault(node.Attribute(name), fallback) != 0;
  }
  std::string Path(const XmlNode& node, const char* name) const {
    return paths::ResolveRelativePath(Folder, Text(node, name));
  }
};

// Visits direct children only, in document order, which becomes the order of the file, target,
// resource and constant lists.
template <typename Visit>
void ForEachChild(const XmlNode& parent, std::string_view name, Visit visit) {
  for (const auto& child : parent.Children)
    if (child->IsElement && child->Name == name) visit(*child);
}

// A missing "options" or "buildwindow" element leaves its settings as LoadProject prepared them,
// including the default project name. A present one sets all its fields.
void ReadConfig(const XmlNode& config, ProjectSettings& s) {
  if (const XmlNode* options = config.FirstChild("options")) {
    s.ProjectCloseFiles = Reader::Flag(*options, "closefiles", 1);
    // LoadProject acts on this value: 0 opens the files marked as last open, 1 all files, 2 those
    // marked to load, and 3 the main file of the default target. Other values open nothing.
    s.ProjectOpenMode = Reader::Number(*options, "openmode");
    s.ProjectName = Reader::Text(*options, "name");
  }
  const XmlNode* comment = config.FirstChild("comment");
  // Comments are cleared when the element is missing, unlike the other settings here.
  s.ProjectComments = comment ? NormalizeMultilineText(comment->ElementText()) : "";
  if (const XmlNode* window = config.FirstChild("buildwindow"))
    s.ProjectAutoCloseBuildWindow = Reader::Flag(*window, "autoclose", 0);
}

void ReadData(const XmlNode& data, ProjectSettings& s, const Reader& read) {
  if (const XmlNode* explorer = data.FirstChild("explorer")) {
    // The path is stored relative to the project folder, which is why this function needs a Reader
    // instance and ReadConfig doesn't.
    s.ProjectExplorerPath = read.Path(*explorer, "view");
    s.ProjectExplorerPattern = Reader::Number(*explorer, "pattern");
  }
  if (const XmlNode* log = data.FirstChild("log")) s.ProjectShowLog = Reader::Flag(*log, "show", 1);
  if (const XmlNode* last = data.FirstChild("lastopen")) {
    // The date can also be 0 for an empty attribute or -1 for one that can't be read.
    s.ProjectLastOpenDate = ParseProjectDate(Reader::Text(*last, "date"));
    s.ProjectLastOpenUser = Reader::Text(*last, "user");
    s.ProjectLastOpenHost = Reader::Text(*last, "host");
  }
}

// A "config" element decides all the flags, and each one it leaves empty is off. Without it the
// entry gets working defaults: it is shown in the panel, checked for changes, and scanned if its
// name is that of a code file.
ProjectFileEntry ReadFileEntry(const XmlNode& file, const Reader& read, SourcesHost& host) {
  ProjectFileEntry entry;
  entry.FileName = read.Path(file, "name");
  if (const XmlNode* config = file.FirstChild("config")) {
    entry.Load = Reader::Flag(*config, "load", 0);
    entry.Scan = Reader::Flag(*config, "scan", 0);
    entry.Panel = Reader::Flag(*config, "panel", 0);
    entry.Warn = Reader::Flag(*config, "warn", 0);
    entry.LastOpen = Reader::Flag(*config, "lastopen", 0);
    // Entries are appended in file order; LoadProject sorts them by this index after reading.
    entry.SortIndex = Reader::Number(*config, "sortindex");
    entry.PanelState = Reader::Text(*config, "panelstate");
  } else {
    entry.Scan = host.IsCodeFileName(entry.FileName);
    entry.Panel = entry.Warn = 1;
  }
  if (const XmlNode* fingerprint = file.FirstChild("fingerprint")) {
    entry.MD5 = Reader::Text(*fingerprint, "md5");
    // OpenProjectFiles compares fingerprints as exact strings, so the letter case is made uniform
    // here.
    for (char& c : entry.MD5) c = char(std::tolower((unsigned char)c));
  }
  return entry;
}

// Fills the target from one table. ValueKind selects the member pointer to follow, so a new
// attribute of an existing kind needs only a new table row.
void ReadAttributes(const XmlNode& node, CompileTarget& t, std::span<const Attribute> table) {
  for (const Attribute& row : table) {
    switch (row.ValueKind) {
      case Kind::Text: t.*row.TextField = Reader::Text(node, row.Name); break;
      case Kind::Flag: t.*row.NumberField = Reader::Flag(node, row.Name, 0); break;
      case Kind::Number: t.*row.NumberField = Reader::Number(node, row.Name); break;
      case Kind::Integer: t.*row.NumberField = int32_t(ParseInteger(Reader::Text(node, row.Name))); break;
    }
  }
}

void ReadOptions(const XmlNode& node, CompileTarget& t) {
  for (auto& [name, field] : OptionFlags) t.*field = Reader::Flag(node, name, 0);
  // Either of two attribute names turns on the one field, which a table row with a single name
  // can't express.
  t.EnableOptimizer = Reader::Flag(node, "optimizer", 0) || Reader::Flag(node, "optimizejs", 0);
  ReadAttributes(node, t, OptionTexts);
}

// The match is exact, including letter case. Null slots are skipped because comparing a
// std::string with a null pointer is undefined.
int32_t IndexOf(std::span<const char* const> names, const std::string& value, int32_t fallback) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] && value == names[i]) return int32_t(i);
  return fallback;
}

// Handles the elements that fill fixed arrays. ReadTargetChild sends every name it doesn't know
// here, and those unknown here as well are ignored.
void ReadLists(const XmlNode& child, CompileTarget& t) {
  if (child.Name == "versioninfo") {
    t.IncludeVersionInfo = Reader::Flag(child, "enable", 0);
    // Fields are looked up by name, "field0", "field1" and so on, so their order and gaps don't
    // matter; a missing one leaves its slot alone.
    for (int i = 0; i < MaxVersionFields; ++i)
      if (const XmlNode* field = child.FirstChild("field" + std::to_string(i)))
        t.VersionInfoFields[i] = Reader::Text(*field, "value");
  } else if (child.Name == "resources") {
    ForEachChild(child, "resource", [&](const XmlNode& resource) {
      // Entries beyond MaxResourceFiles are dropped, which keeps the index inside the array.
      if (t.NbResourceFiles < MaxResourceFiles) t.ResourceFiles[t.NbResourceFiles++] = Reader::Text(resource, "value");
    });
  } else if (child.Name == "constants") {
    ForEachChild(child, "constant", [&](const XmlNode& constant) {
      // One test guards both arrays, as they share the index.
      if (t.NbConstants >= MaxConstants) return;
      t.Constants[t.NbConstants] = Reader::Text(constant, "value");
      // The count goes up only in this last step, so a constant's text and its enabled flag land
      // in the same slot.
      t.ConstantEnabled[t.NbConstants++] = uint8_t(Reader::Flag(constant, "enable", 0));
    });
  }
}

// Chooses by element name, so the children may come in any order, and a repeated single value
// element overwrites the earlier one. For "compiler", its presence alone sets UseCompiler.
void ReadTargetChild(const XmlNode& c, CompileTarget& t, const Reader& read) {
  const std::string& n = c.Name;
  // A lambda, so the attribute is read only in the branches that need it.
  auto value = [&] { return Reader::Text(c, "value"); };
  if (n == "inputfile") t.MainFile = value();
  else if (n == "outputfile") t.OutputFile = value();
  else if (n == "compiler") t.UseCompiler = 1, t.CompilerVersion = Reader::Text(c, "version");
  else if (n == "commandline") t.CommandLine = value();
  else if (n == "executable") t.ExecutableName = read.Path(c, "value");
  else if (n == "directory") t.CurrentDirectory = value();
  else if (n == "options") ReadOptions(c, t);
  else if (n == "export") ReadAttributes(c, t, ExportAttributes);
  else if (n == "purifier") t.EnablePurifier = Reader::Flag(c, "enable", 0), t.PurifierGranularity = Reader::Text(c, "granularity");
  else if (n == "temporaryexe") { if (settings_text::UpperAscii(value()) == "SOURCE") t.CompileSourceDirectory = 1; }
  else if (n == "subsystem") t.SubSystem = value();
  else if (n == "linker") t.LinkerOptions = value();
  else if (n == "icon") t.IconName = NormalizeSingleLineText(c.ElementText()), t.UseIcon = Reader::Flag(c, "enable", 0);
  else if (n == "format") t.ExecutableFormat = IndexOf(ExeNames, c.Attribute("exe"), 0), t.CPU = Reader::Number(c, "cpu");
  else if (n == "debugger") t.CustomDebugger = Reader::Flag(c, "custom", 0), t.DebuggerType = IndexOf(DebuggerTypeNames, c.Attribute("type"), 1);
  else if (n == "warnings") t.CustomWarning = Reader::Flag(c, "custom", 0), t.WarningMode = IndexOf(WarningTypeNames, c.Attribute("type"), 1);
  else if (n == "compilecount") t.EnableCompileCount = Reader::Flag(c, "enable", 0), t.CompileCount = Reader::Number(c, "value");
  else if (n == "buildcount") t.EnableBuildCount = Reader::Flag(c, "enable", 0), t.BuildCount = Reader::Number(c, "value");
  else if (n == "execonstant") t.EnableExeConstant = Reader::Flag(c, "enable", 0);
  else if (n == "watchlist") t.Watchlist = NormalizeSingleLineText(c.ElementText());
  else if (n == "tools") t.EnabledTools = NormalizeSingleLineText(c.ElementText());
  else ReadLists(c, t);
}

// Builds one target from its element. Whether it is the default is only copied from the file here;
// EnsureDefaultTarget later settles on a single one.
CompileTarget ReadTarget(const XmlNode& node, const Reader& read, const std::string& projectFile, SourcesHost& host) {
  CompileTarget t;
  t.Debugger = t.DebuggerType = t.WarningMode = 0;  // everything not in the file starts at zero
  t.ID = host.GetUniqueID();
  t.IsProject = 1;
  t.Name = Reader::Text(node, "name");
  t.IsEnabled = Reader::Flag(node, "enabled", 0);
  t.IsDefault = Reader::Flag(node, "default", 0);
  for (const auto& child : node.Children)
    if (child->IsElement) ReadTargetChild(*child, t, read);
  // Must follow the loop, since "inputfile" may stand anywhere among the children. MainFile keeps
  // the text as written, while FileName holds the resolved path.
  t.FileName = paths::ResolveRelativePath(read.Folder, t.MainFile);
  // Records the project file as the origin when at least one of these five texts is filled. It
  // also has to wait until all children are read.
  for (const std::string* command : {&t.ExportCommandLine, &t.ExportArguments, &t.ExecutableName, &t.CommandLine,
                                     &t.EnabledTools})
    if (!command->empty()) t.RunCommandsOrigin = projectFile;
  return t;
}

}  // namespace

// Needs s.ProjectFileName to be set already, because relative paths are resolved against its
// folder; LoadProject does this in its reset. Each section is looked up on its own, so their order
// in the file is free and a missing one is skipped.
void ReadProjectDocument(const XmlNode& root, ProjectModel& project, SourcesHost& host) {
  ProjectSettings& s = project.Settings;
  Reader read{paths::FolderOf(s.ProjectFileName)};
  if (const XmlNode* config = FindProjectSection(root, "config")) ReadConfig(*config, s);
  if (const XmlNode* data = FindProjectSection(root, "data")) ReadData(*data, s, read);
  // Cleared before the targets go, so the pointer never refers to a removed target. It stays null
  // until EnsureDefaultTarget runs.
  project.DefaultTarget = nullptr;
  // Entries are added to the existing list, so the caller has to empty ProjectFiles first, as
  // LoadProject does. The targets are cleared here.
  if (const XmlNode* files = FindProjectSection(root, "files"))
    ForEachChild(*files, "file", [&](const XmlNode& file) { project.ProjectFiles.push_back(ReadFileEntry(file, read, host)); });
  project.ProjectTargets.clear();
  if (const XmlNode* targets = FindProjectSection(root, "targets"))
    ForEachChild(*targets, "target", [&](const XmlNode& target) {
      project.ProjectTargets.push_back(ReadTarget(target, read, s.ProjectFileName, host));
    });
}
