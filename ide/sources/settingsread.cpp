// Reading the settings of a source: where they are looked for (by the settings mode),
// the ".cfg" companion, the source's section of "project.cfg" and the older "; EOF"
// lines. The lines themselves are applied by the settings block parser.
#include "atomicfile.h"
#include "settingsfiles.h"

#include <algorithm>
#include <strings.h>

namespace settings_files {

std::string CfgFileName(const SourceFile& source) { return source.FileName + ".cfg"; }

std::string ProjectCfgFileName(const SourceFile& source) {
  return paths::FolderOf(source.FileName) + "project.cfg";
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

bool IsSectionHeader(std::string_view line) {
  size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == '[';
}

int FindSection(const std::vector<std::string>& lines, const std::string& filePart) {
  std::string exact = "[" + filePart + "]";
  std::string anyCase = settings_text::UpperAscii(exact);
  int fallback = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string header = settings_text::Trim(lines[i]);
    if (header == exact) return int(i);
    if (fallback < 0 && settings_text::UpperAscii(header) == anyCase) fallback = int(i);
  }
  return fallback;
}

}  // namespace settings_files

namespace {

using namespace settings_files;

// Reads up to 300 non-empty lines starting at `first`, stopping at a section header when
// asked, and applies them. False when there was no line.
bool ApplyLines(SourceFile& source, const std::vector<std::string>& lines, size_t first,
                bool stopAtHeader, SettingsValues& values, const std::string& origin) {
  std::vector<std::string> block;
  for (size_t i = first; i < lines.size() && block.size() < size_t(MaxSettingsLines); ++i) {
    if (stopAtHeader && IsSectionHeader(lines[i])) break;
    if (!settings_text::Trim(lines[i]).empty()) block.push_back(lines[i]);
  }
  if (block.empty()) return false;
  ParseSourceSettingsLines(source, &source, block, values, origin);
  return true;
}

// The options a source with a settings block starts from.
void ResetOptionsForRead(SourceFile& s) {
  s.Debugger = 1;
  s.ErrorLogShown = 1;
  s.EnableASM = s.EnableThread = s.EnableWayland = s.EnableAdmin = s.EnableUser = 0;
  s.DllProtection = s.SharedUCRT = s.EnableOnError = s.IncludeVersionInfo = 0;
  s.NbConstants = s.LastCompiledLines = 0;
  s.Constants.fill("");
  s.ConstantEnabled.fill(0);
  s.CustomDebugger = s.CustomWarning = s.UseCompiler = s.EnablePurifier = 0;
  s.EnableXPSkin = s.DPIAware = 1;
  s.DebuggerType = s.WarningMode = 1;
  s.PurifierGranularity.clear();
}

bool EndsWithLegacyMark(std::string_view text) {
  if (text.size() <= 20) return false;
  std::string_view tail = text.substr(text.size() - 20);
  for (size_t i = 0; i + 5 <= tail.size(); ++i)
    if (strncasecmp(tail.data() + i, "; EOF", 5) == 0) return true;
  return false;
}

size_t ReadByMode(SourceFile& source, std::string_view text, int mode, SettingsValues& values) {
  auto trailer = [&] {
    return ReadSettingsTrailer(source, &source, text, source.IsUtf8, values, source.FileName);
  };
  switch (mode) {
    case 0: {
      size_t kept = trailer();
      if (kept < text.size()) return kept;
      if (!ReadSettingsCfgFile(source, values)) ReadProjectCfgSettings(source, values);
      return text.size();
    }
    case 1:
      if (ReadSettingsCfgFile(source, values) || ReadProjectCfgSettings(source, values)) return text.size();
      return trailer();
    default:
      if (ReadProjectCfgSettings(source, values) || ReadSettingsCfgFile(source, values)) return text.size();
      return trailer();
  }
}

// The older lines, each compared exactly; the keyed ones by their prefix.
bool ApplyLegacyLine(SourceFile& s, std::string_view line, SettingsValues& values, std::string& format) {
  static constexpr std::pair<const char*, int32_t CompileTarget::*> switches[] = {
      {"; EnableAsm", &CompileTarget::EnableASM}, {"; EnableXP", &CompileTarget::EnableXPSkin},
      {"; EnableWayland", &CompileTarget::EnableWayland}, {"; EnableOnError", &CompileTarget::EnableOnError}};
  if (line == "; EOF") return true;
  for (auto& [key, field] : switches)
    if (line == key) return (s.*field = 1, true);
  if (line == "; DisableDebugger") return (s.Debugger = 0, true);
  auto value = [&](const char* prefix, std::string& out) {
    if (!line.starts_with(prefix)) return false;
    out = std::string(line.substr(std::string_view(prefix).size()));
    return true;
  };
  std::string v;
  if (value("; Executable=", s.ExecutableName) || value("; CommandLine=", s.CommandLine)) {
    s.RunCommandsOrigin = s.FileName;
    return true;
  }
  if (value("; ExecutableFormat=", format) || value("; SubSystem=", v)) return true;
  if (value("; UseIcon=", s.IconName)) return (s.UseIcon = 1, true);
  if (value("; UseMainFile=", s.MainFile)) return (s.UseMainFile = 1, true);
  if (value("; CPU=", v)) return (s.CPU = settings_text::LeadingNumber(v), true);
  if (value("; CursorPosition=", v))
    return (values.SettingsCursorPosition = settings_text::LeadingNumber(v) + 1, true);
  if (value("; FirstLine=", v)) return (values.SettingsFirstLine = settings_text::LeadingNumber(v), true);
  return value("; Folding=", values.SettingsFolding);
}

}  // namespace

bool ReadSettingsCfgFile(SourceFile& source, SettingsValues& values) {
  std::string contents;
  std::string name = CfgFileName(source);
  if (source.FileName.empty() || !ReadWholeFile(name, contents)) return false;
  return ApplyLines(source, SplitLines(contents), 0, false, values, name);
}

bool ReadProjectCfgSettings(SourceFile& source, SettingsValues& values) {
  std::string contents;
  std::string name = ProjectCfgFileName(source);
  if (source.FileName.empty() || !ReadWholeFile(name, contents)) return false;
  std::vector<std::string> lines = SplitLines(contents);
  int header = FindSection(lines, paths::FilePart(source.FileName));
  return header >= 0 && ApplyLines(source, lines, size_t(header) + 1, true, values, name);
}

size_t ReadLegacySettings(SourceFile& source, std::string_view text, SettingsValues& values,
                          const CompilerDefaultsSettings& defaults) {
  std::string format = "WINDOWS";
  bool found = false;
  size_t end = text.size();
  while (true) {
    size_t lineFeed = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
    if (lineFeed == std::string_view::npos) break;  // the first line is never examined
    if (!ApplyLegacyLine(source, text.substr(lineFeed + 1, end - lineFeed - 1), values, format)) break;
    found = true;
    end = lineFeed > 0 && text[lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed;
  }
  if (format == "Windows" || format == "Linux" || format == "MacOS") source.ExecutableFormat = 0;
  else if (format == "Console") source.ExecutableFormat = 1;
  else if (format == "Shared Dll") source.ExecutableFormat = 2;
  if (!found) return text.size();
  values.SettingsFound = 1;
  source.SubSystem = defaults.SubSystem;
  source.ErrorLogShown = defaults.ShowErrorLog;
  return end;
}

size_t ReadSourceSettings(SourceFile& source, std::string_view text, bool trailerOnly,
                          SourcesHost& host, SettingsValues& values) {
  const Settings& prefs = host.Preferences();
  int mode = prefs.Global.SaveSettingsMode;
  if (mode == 3 && !trailerOnly) return text.size();
  if (!trailerOnly) ResetOptionsForRead(source);
  values = SettingsValues{};
  size_t kept;
  if (EndsWithLegacyMark(text)) kept = ReadLegacySettings(source, text, values, prefs.CompilerDefaults);
  else if (trailerOnly) kept = ReadSettingsTrailer(source, &source, text, source.IsUtf8, values, source.FileName);
  else kept = ReadByMode(source, text, mode, values);
  if (!values.SettingsFound) {
    ApplyDefaultCompileOptions(source, prefs.CompilerDefaults);
    source.ErrorLogShown = prefs.CompilerDefaults.ShowErrorLog;
  }
  return kept;
}

bool ReadSourceSettingsFromFile(SourceFile& source, const std::string& fileName, SourcesHost& host,
                                SettingsValues& values) {
  std::string text;
  if (!ReadWholeFile(fileName, text)) return false;
  source.FileName = fileName;
  source.IsUtf8 = text.starts_with("\xEF\xBB\xBF");
  ReadSourceSettings(source, std::string_view(text).substr(source.IsUtf8 ? 3 : 0), false, host, values);
  return true;
}
