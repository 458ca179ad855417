// The parser of the settings block: applies key = value lines to a compile target and
// hands the editor values over; keys match in any case, with blanks or tabs around them.
#include "settingsfields.h"

#include <algorithm>
#include <cctype>
#include <span>

namespace {

using namespace settings_fields;
using settings_text::LeadingNumber;
using settings_text::UpperAscii;

struct SettingsLine {
  std::string Key;    // upper case, tabs removed, trimmed
  std::string Value;  // tabs removed, trimmed
};

std::string WithoutTabs(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '\t') out += c;
  return out;
}

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t') out += c;
  return out;
}

SettingsLine SplitLine(const std::string& line) {
  size_t equals = line.find('=');
  std::string key = line.substr(0, equals);
  std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
  return {settings_text::Trim(UpperAscii(WithoutTabs(key))), settings_text::Trim(WithoutTabs(value))};
}

bool KeyIs(const std::string& key, const char* name) { return key == UpperAscii(name); }

bool ApplyTableKey(CompileTarget& t, const SettingsLine& line) {
  static constexpr std::span<const TextKey> textGroups[] = {WebTexts, IOSTexts, AndroidTextsFirst,
                                                            AndroidTextsSecond, BuildTexts, RunTexts};
  static constexpr std::span<const FlagKey> switchGroups[] = {
      WebSwitches, IOSResourceSwitch, IOSSwitches, AndroidResourceSwitch, AndroidSwitches, OptionSwitches};
  for (auto group : textGroups)
    for (const TextKey& row : group)
      if (KeyIs(line.Key, row.Key)) return (t.*row.Field = line.Value, true);
  for (auto group : switchGroups)
    for (const FlagKey& row : group)
      if (KeyIs(line.Key, row.Key)) return (t.*row.Field = 1, true);
  for (const FlagKey& row : AlwaysNumbers)
    if (KeyIs(line.Key, row.Key)) return (t.*row.Field = LeadingNumber(line.Value), true);
  return false;
}

bool ApplyEditorKey(const SettingsLine& line, SettingsValues& values) {
  if (line.Key == "IDE OPTIONS") values.SettingsFound = 1;
  else if (line.Key == "CURSORPOSITION") values.SettingsCursorPosition = LeadingNumber(line.Value);
  else if (line.Key == "CURSORCOLUMN") values.SettingsCursorColumn = LeadingNumber(line.Value);
  else if (line.Key == "FIRSTLINE") values.SettingsFirstLine = LeadingNumber(line.Value);
  else if (line.Key == "FOLDING") values.SettingsFolding = line.Value;
  else if (line.Key == "MARKERS") values.SettingsMarkers = WithoutBlanks(line.Value);
  else return false;
  return true;
}

int32_t DebuggerTypeOf(const std::string& value) {
  std::string upper = UpperAscii(value);
  return upper == "STANDALONE" ? 2 : upper == "CONSOLE" ? 3 : 1;
}

int32_t WarningModeOf(const std::string& value) {
  std::string upper = UpperAscii(value);
  return upper == "IGNORE" ? 0 : upper == "ERROR" ? 2 : 1;
}

bool ApplyCompilerKey(CompileTarget& t, SourceSettingsFields* fields, const SettingsLine& line) {
  const std::string& k = line.Key;
  const std::string& v = line.Value;
  if (k == "OPTIMIZEJS") t.EnableOptimizer = 1;
  else if (k == "USEICON") t.UseIcon = 1, t.IconName = v;
  else if (k == "USEMAINFILE") t.UseMainFile = 1, t.MainFile = v;
  else if (k == "EXECUTABLE") t.ExecutableName = paths::ResolveRelativePath(paths::FolderOf(t.FileName), v);
  else if (k == "CPU") t.CPU = LeadingNumber(v);
  else if (k == "DISABLEDEBUGGER") t.Debugger = 0;
  else if (k == "HIDEERRORLOG") { if (fields) fields->ErrorLogShown = 0; }
  else if (k == "COMPILESOURCEDIRECTORY") t.CompileSourceDirectory = 1;
  else if (k == "ENABLEDTOOLS") t.EnabledTools = UpperAscii(WithoutBlanks(v));
  else if (k == "COMPILER") t.UseCompiler = 1, t.CompilerVersion = v;
  else if (k == "DEBUGGER") t.CustomDebugger = 1, t.DebuggerType = DebuggerTypeOf(v);
  else if (k == "WARNINGS") t.CustomWarning = 1, t.WarningMode = WarningModeOf(v);
  else if (k == "ENABLEPURIFIER") t.EnablePurifier = 1, t.PurifierGranularity = v;
  else if (k == "DISABLEPURIFIER") t.EnablePurifier = 0, t.PurifierGranularity = v;
  else if (k == "ENABLECOMPILECOUNT") t.EnableCompileCount = 1, t.CompileCount = LeadingNumber(v);
  else if (k == "DISABLECOMPILECOUNT") t.EnableCompileCount = 0, t.CompileCount = LeadingNumber(v);
  else if (k == "ENABLEBUILDCOUNT") t.EnableBuildCount = 1, t.BuildCount = LeadingNumber(v);
  else if (k == "DISABLEBUILDCOUNT") t.EnableBuildCount = 0, t.BuildCount = LeadingNumber(v);
  else if (k == "ENABLEEXECONSTANT") t.EnableExeConstant = 1;
  else if (k == "INCLUDEVERSIONINFO") t.IncludeVersionInfo = 1;
  else return false;
  return true;
}

bool ApplyListKey(CompileTarget& t, const SettingsLine& line) {
  const std::string& k = line.Key;
  if (k == "CONSTANT" || k == "CONSTANTOFF") {
    if (t.NbConstants < MaxConstants) {
      t.Constants[t.NbConstants] = line.Value;
      t.ConstantEnabled[t.NbConstants] = k == "CONSTANT";
      ++t.NbConstants;
    }
  } else if (k.starts_with("VERSIONFIELD")) {
    std::string index = k.substr(12);
    bool isNumber = !index.empty() && std::all_of(index.begin(), index.end(), ::isdigit);
    int32_t i = isNumber ? LeadingNumber(index) : -1;
    if (i >= 0 && i < MaxVersionFields) t.VersionInfoFields[i] = line.Value;
  } else if (k == "WATCHLIST") {
    std::string entries = WithoutBlanks(line.Value);
    if (!t.Watchlist.empty() && !entries.empty()) t.Watchlist += ";";
    t.Watchlist += entries;
  } else if (k == "ADDRESOURCE") {
    if (t.NbResourceFiles < MaxResourceFiles) t.ResourceFiles[t.NbResourceFiles++] = line.Value;
  } else {
    return false;
  }
  return true;
}

// A missing line means "off" for these, whatever the record held before.
void ResetBeforeParse(CompileTarget& t, SourceSettingsFields* fields, SettingsValues& values) {
  t.EnableXPSkin = t.DPIAware = t.DllProtection = t.SharedUCRT = t.EnableWayland = 0;
  values.SettingsMarkers.clear();
  if (fields) fields->ExtraSettingsLines.clear();
  t.Watchlist.clear();
  t.VersionInfoFields.fill("");
  t.Constants.fill("");
  t.ConstantEnabled.fill(0);
  t.ResourceFiles.fill("");
  t.NbConstants = t.NbResourceFiles = t.IncludeVersionInfo = 0;
}

int32_t ExecutableFormatOf(const std::string& value) {
  std::string upper = UpperAscii(value);
  if (upper == "CONSOLE") return 1;
  if (upper == "SHARED DLL" || upper == "SHARED .SO" || upper == "SHARED .DYLIB") return 2;
  return 0;
}

bool IsRunCommandKey(const SettingsLine& line) {
  return !line.Value.empty() && std::any_of(std::begin(RunCommandKeys), std::end(RunCommandKeys),
                                            [&](const char* key) { return line.Key == key; });
}

}  // namespace

void ParseSourceSettingsLines(CompileTarget& target, SourceSettingsFields* fields,
                              const std::vector<std::string>& lines, SettingsValues& values,
                              const std::string& origin) {
  ResetBeforeParse(target, fields, values);
  std::string executableFormat;
  for (const std::string& text : lines) {
    SettingsLine line = SplitLine(text);
    if (IsRunCommandKey(line)) target.RunCommandsOrigin = origin;
    if (line.Key == "EXECUTABLEFORMAT") executableFormat = line.Value;
    else if (ApplyEditorKey(line, values) || ApplyTableKey(target, line) ||
             ApplyCompilerKey(target, fields, line) || ApplyListKey(target, line)) continue;
    else if (fields && !line.Key.empty() && line.Key != "FOLDLINES")
      fields->ExtraSettingsLines.push_back(settings_text::Trim(text));
  }
  target.ExecutableFormat = ExecutableFormatOf(executableFormat);
}
