// The tools file: reading it into the live list at start-up (never more tools than
// the Tools menu has items for), writing it after the configuration window's OK,
// and the file requester patterns of the tools chosen by extension.
#include "externaltools.h"

#include <algorithm>

#include "platform/system/prefs.h"
#include "shell.h"

std::vector<ExternalTool> ExternalToolList;
std::string ToolFilePatterns;

namespace {

std::string WithoutBlanks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

std::string ReplaceCommas(const std::string& text, const std::string& with) {
  std::string result;
  for (char c : text) result += c == ',' ? with : std::string(1, c);
  return result;
}

// A trigger no tool can have (older builds wrote -1 for a new tool) is the default one.
int32_t KnownTrigger(int32_t trigger) {
  return trigger >= 0 && trigger < ToolTriggerCount ? trigger : int32_t(TriggerMenuOrShortcut);
}

ExternalTool ReadTool(const pl::PreferenceReader& reader) {
  ExternalTool tool;
  tool.Command = reader.ReadString("Command");
  tool.Arguments = reader.ReadString("Arguments");
  tool.WorkingDir = reader.ReadString("WorkingDir");
  tool.MenuItemName = reader.ReadString("MenuItemName");
  tool.Shortcut = reader.ReadInteger("Shortcut");
  tool.ConfigLine = reader.ReadString("ConfigLine");
  tool.Trigger = KnownTrigger(reader.ReadInteger("Trigger"));
  tool.Flags = reader.ReadInteger("Flags");
  tool.ReloadSource = reader.ReadInteger("ReloadSource");
  tool.HideEditor = reader.ReadInteger("HideEditor");
  tool.HideFromMenu = reader.ReadInteger("HideFromMenu");
  tool.SourceSpecific = reader.ReadInteger("SourceSpecific");
  tool.Deactivate = reader.ReadInteger("Deactivate");
  return tool;
}

void WriteTool(pl::PreferenceWriter& writer, const ExternalTool& tool) {
  writer.WriteString("Command", tool.Command);
  writer.WriteString("Arguments", tool.Arguments);
  writer.WriteString("WorkingDir", tool.WorkingDir);
  writer.WriteString("MenuItemName", tool.MenuItemName);
  writer.WriteInteger("Shortcut", tool.Shortcut);
  writer.WriteString("ConfigLine", tool.ConfigLine);
  writer.WriteInteger("Trigger", tool.Trigger);
  writer.WriteInteger("Flags", tool.Flags);
  writer.WriteInteger("ReloadSource", tool.ReloadSource);
  writer.WriteInteger("HideEditor", tool.HideEditor);
  writer.WriteInteger("HideFromMenu", tool.HideFromMenu);
  writer.WriteInteger("SourceSpecific", tool.SourceSpecific);
  writer.WriteInteger("Deactivate", tool.Deactivate);
}

}  // namespace

bool IsFileTrigger(int Trigger) {
  return Trigger == TriggerReplaceViewerAll || Trigger == TriggerReplaceViewerUnknown ||
         Trigger == TriggerReplaceViewerSpecial || Trigger == TriggerOpenFileByExtension ||
         Trigger == TriggerOpenBinaryFile || Trigger == TriggerOpenTextFile;
}

std::vector<ExternalTool> ReadToolsFile(const std::string& File) {
  std::vector<ExternalTool> tools;
  pl::PreferenceReader reader;
  if (!reader.Open(File)) return tools;
  reader.SelectGroup("ToolsInfo");
  int32_t count = std::min<int32_t>(reader.ReadInteger("ToolCount"), int32_t(MaxExternalTools));
  for (int32_t n = 0; n < count; n++) {
    if (!reader.SelectGroup("Tool_" + std::to_string(n))) {
      tools.emplace_back();  // a missing group reads as the defaults, as a missing key does
      continue;
    }
    tools.push_back(ReadTool(reader));
  }
  return tools;
}

bool WriteToolsFile(const std::string& File, const std::vector<ExternalTool>& Tools) {
  pl::PreferenceWriter writer;
  writer.WriteComment(" Torvane IDE ToolsMenu Configuration");
  writer.WriteComment("");
  writer.WriteGroup("ToolsInfo");
  writer.WriteInteger("ToolCount", int64_t(Tools.size()));
  for (size_t n = 0; n < Tools.size(); n++) {
    writer.WriteComment("");
    writer.WriteComment("");
    writer.WriteGroup("Tool_" + std::to_string(n));
    WriteTool(writer, Tools[n]);
  }
  return writer.Save(File);
}

// The same entries after a load and after the window's OK: the tools that open files
// by extension, deactivated ones too.
std::string MakeToolFilePatterns(const std::vector<ExternalTool>& Tools) {
  std::string patterns;
  for (const ExternalTool& tool : Tools) {
    if (tool.Trigger != TriggerReplaceViewerSpecial && tool.Trigger != TriggerOpenFileByExtension) continue;
    std::string extensions = WithoutBlanks(tool.ConfigLine);
    if (!extensions.empty() && extensions.back() == ',') extensions.pop_back();
    patterns += tool.MenuItemName + " (*." + ReplaceCommas(extensions, ",*.") + ")|*." + ReplaceCommas(extensions, ";*.") + "|";
  }
  return patterns;
}

void LoadToolsConfiguration() { SetExternalTools(ReadToolsFile(ToolsFileName)); }

void SetExternalTools(std::vector<ExternalTool> Tools) {
  ExternalToolList = std::move(Tools);
  ToolFilePatterns = MakeToolFilePatterns(ExternalToolList);
}
