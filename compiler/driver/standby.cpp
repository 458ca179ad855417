// Standby command loop: one table row per command word, one per COMPILE flag.
// Every COMPILE ends with exactly one "SUCCESS" or one error block.
#include "driver/standby.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/options.h"
#include "base/protocol.h"
#include "decl/constants.h"
#include "decl/structures.h"
#include "driver/compile.h"
#include "driver/modules.h"
#include "lib/descriptors.h"
#include "lib/imports.h"
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

struct CommandRow {
  const char* Word;
  void (*Run)(const std::string& value);
};

void SetText(std::string& option, const std::string& value) { option = value; }

// Lines without a count line, then the end of the answer.
void AnswerLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) WriteProtocolLine(line);
  WriteProtocolLine("OUTPUT\tCOMPLETE");
}

void AnswerList(const std::vector<std::string>& lines) {
  WriteProtocolLine(std::to_string(lines.size()));
  for (const std::string& line : lines) WriteProtocolLine(line);
  WriteProtocolLine("OUTPUT\tCOMPLETE");
}

// One line: the command's help folder, "API" for an import, else "UNKNOWN".
void AnswerHelpDirectory(const std::string& name) {
  std::string folder = CommandHelpDirectory(name);
  if (folder.empty()) folder = FindImportedFunction(name) ? "API" : "UNKNOWN";
  WriteProtocolLine(folder);
}

constexpr CommandRow Commands[] = {
    {"SOURCE", [](const std::string& v) { SetText(Options.SourceFile, v); }},
    {"SOURCEALIAS", [](const std::string& v) { SetText(Options.SourceAlias, v); }},
    {"INCLUDEPATH", [](const std::string& v) { SetText(Options.IncludeFolder, v); }},
    {"RESOURCE", [](const std::string&) {}},
    {"ICON", [](const std::string& v) { SetText(Options.IconFile, v); }},
    {"TARGET", [](const std::string& v) { SetText(Options.OutputFile, v); }},
    {"LINKER", [](const std::string&) {}},
    {"CONSTANT",
     [](const std::string& v) {
       if (CheckConstantDefinition("CONSTANT", v, true)) Options.ConstantDefinitions.push_back(v);
     }},
    {"COMPILE", [](const std::string& v) { HandleCompileCommand(v); }},
    {"IMPORTLIST", [](const std::string&) { AnswerList(ImportListLines()); }},
    {"FUNCTIONLIST", [](const std::string&) { AnswerList(FunctionListLines()); }},
    {"STRUCTURELIST", [](const std::string&) { AnswerList(StructureListLines(false)); }},
    {"STRUCTURE", [](const std::string& v) { AnswerLines(StructureFieldLines(v)); }},
    {"INTERFACELIST", [](const std::string&) { AnswerList(StructureListLines(true)); }},
    {"INTERFACE", [](const std::string& v) { AnswerLines(InterfaceMethodLines(v)); }},
    {"CONSTANTLIST", [](const std::string&) { AnswerConstantList(); }},
    {"HELPDIRECTORY", AnswerHelpDirectory},
    {"JAVASCRIPTNAME", [](const std::string& v) { SetText(Options.JavaScriptFile, v); }},
    {"JAVASCRIPTLIBRARYPATH", [](const std::string& v) { SetText(Options.LibraryPath, v); }},
    {"COPYJAVASCRIPTLIBRARYPATH", [](const std::string& v) { SetText(Options.CopyLibrariesPath, v); }},
    {"WINDOWTHEME", [](const std::string& v) { SetText(Options.WindowTheme, v); }},
    {"GADGETTHEME", [](const std::string& v) { SetText(Options.GadgetTheme, v); }},
    {"APPNAME", [](const std::string& v) { SetText(Options.AppName, v); }},
    {"APPVERSION", [](const std::string& v) { SetText(Options.AppVersion, v); }},
    {"APPCODE", [](const std::string& v) { SetText(Options.AppVersionCode, v); }},
    {"PACKAGEID", [](const std::string& v) { SetText(Options.PackageId, v); }},
    {"IAPKEY", [](const std::string& v) { SetText(Options.IapKey, v); }},
    {"STARTUPIMAGE", [](const std::string& v) { SetText(Options.StartupImage, v); }},
    {"STARTUPCOLOR", [](const std::string& v) { SetText(Options.StartupColor, v); }},
    {"ORIENTATION", [](const std::string& v) { SetText(Options.Orientation, v); }},
    {"RESOURCEDIRECTORY", [](const std::string& v) { SetText(Options.ResourceDirectory, v); }},
};

struct FlagRow {
  const char* Flag;
  bool* Target;   // none: accepted with no effect on the output
};

const FlagRow CompileFlagRows[] = {
    {"DEBUGGER", &Options.Debugger},       {"DPIAWARE", &Options.DpiAware},
    {"ONERROR", &Options.OnError},         {"PROGRESS", &CompileFlags.Progress},
    {"WARNINGS", &CompileFlags.Warnings},  {"REDIRECT", &CompileFlags.Redirect},
    {"CHECKSYNTAX", &Options.CheckOnly},   {"OPTIMIZER", &Options.Optimize},
    {"ANDROID", &Options.Android},         {"IOS", &Options.IOS},
    {"KEEPAPPDIR", &Options.KeepAppDirectory}, {"INSECUREFILEMODE", &Options.InsecureFileMode},
    {"DEPLOY", &Options.Deploy},           {"FULLSCREEN", &Options.FullScreen},
    {"DLL", &Options.DllMode},
};

// Splits "a\tb\tc" into its fields.
std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> fields;
  size_t from = 0;
  for (;;) {
    size_t tab = text.find('\t', from);
    fields.push_back(text.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) return fields;
    from = tab + 1;
  }
}

void ApplyCompileFlags(const std::string& flagFields) {
  for (const std::string& flag : Fields(flagFields)) {
    if (flag.empty()) break;
    for (const FlagRow& row : CompileFlagRows)
      if (flag == row.Flag) *row.Target = true;
  }
}

// Whatever happened, the IDE gets one closing answer for the COMPILE.
void EnsureErrorAnswered() {
  ReportCompileError();
  if (ErrorPending() && CompileError.Reported == 0) WriteErrorBlock(-1, CompileError.Text, "", -1);
}

}  // namespace

void ResetCompileOptions() {
  CompileOptionSet& o = Options;
  for (std::string* text :
       {&o.SourceFile, &o.IncludeFolder, &o.SourceAlias, &o.IconFile, &o.OutputFile,
        &o.JavaScriptFile, &o.LibraryPath, &o.CopyLibrariesPath, &o.WindowTheme, &o.GadgetTheme,
        &o.AppName, &o.PackageId, &o.IapKey, &o.StartupImage, &o.StartupColor, &o.Orientation,
        &o.ResourceDirectory, &o.AppVersion, &o.AppVersionCode})
    text->clear();
  for (const FlagRow& row : CompileFlagRows) *row.Target = false;
  o.ConstantDefinitions.clear();
}

bool HandleCompileCommand(const std::string& flagFields) {
  ApplyCompileFlags(flagFields);
  SourceDirectory = PathPart(Options.SourceAlias.empty() ? Options.SourceFile : Options.SourceAlias);
  // A line break in the name (a carriage return passes as part of the field)
  // would break the REDIRECT and error lines that carry it.
  if (IsProtocolFieldSafe(Options.SourceFile)) LoadSourceFile(RequestRedirect(Options.SourceFile, "MAINFILE"));
  else SetCompileErrorFormattedAlways(369, {Options.SourceFile});
  bool ok = false;
  if (!ErrorPending()) {
    if (!Options.IncludeFolder.empty()) IncludeDirectory = Options.IncludeFolder;
    CompileAndBuild();
    ok = !ErrorPending();
  }
  if (ok) WriteProtocolLine("SUCCESS");
  else EnsureErrorAnswered();
  ResetAllModules();
  ResetCompileOptions();
  return ok;
}

bool ServeStandbyLine(const std::string& line) {
  std::vector<std::string> fields = Fields(line);
  if (fields[0] == "END") return false;
  std::string value = fields.size() > 1 ? fields[1] : "";
  if (fields[0] == "COMPILE") value = line.size() > 8 ? line.substr(8) : "";
  for (const CommandRow& row : Commands)
    if (fields[0] == row.Word) row.Run(value);
  return true;
}

void RunStandbyLoop() {
  ResetCompileOptions();
  WriteProtocolLine("READY");
  std::string line;
  while (ReadStandbyLine(line) && ServeStandbyLine(line)) {}
  std::exit(0);
}
