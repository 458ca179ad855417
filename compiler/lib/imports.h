// Import library files (functions every program of a subsystem may call) and
// the import names of a compilation's Import blocks. The functions live for the
// process; the import names and the use marks per compilation (ResetImports).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ImportLibrary {
  std::string Name;      // as stored in the file
  bool Used = false;     // per compilation
};

struct ImportedParameter {
  uint8_t TypeCode = 0;
  int Size = 8;          // 4 for Long and Float, else 8
};

struct ImportedFunction {
  std::string Name, ScriptName;
  std::string HelpText;                      // the parameter text shown to the IDE
  uint32_t Flags = 0, ExtraFlags = 0;
  uint16_t ParameterSize = 0, StringParameterCount = 0, PseudoTypeCount = 0;
  int16_t ParameterCount = 0, OptionalCount = 0;
  std::vector<ImportedParameter> Parameters;
  std::vector<std::string> TextDefaults;     // per trailing optional parameter: String defaults
  std::vector<uint64_t> ValueDefaults;       // the others: integer or double bits
  int UseCount = 0;                          // per compilation
  ImportLibrary* Owner = nullptr;
};

void InitImports();
void ResetImports();
// Reads one import file; a damaged or foreign file is skipped silently.
void LoadImportFile(const std::string& path);
void LoadImportImage(const std::string& image);
// Finds a function without case, counts the use and marks its library used.
ImportedFunction* FindImportedFunction(const std::string& name);
// The same lookup without counting a use.
bool IsImportedFunctionName(std::string_view name);
// The IMPORTLIST lines: "name(parameters)" or the name alone.
std::vector<std::string> ImportListLines();

// The Import statement after its string constant was read: error 222 inside a
// procedure; the name joined with the source folder when that file exists.
void CompileImportStatement(const std::string& name, const std::string& sourceFolder, bool inProcedure);
const std::vector<std::string>& ImportNames();

// A Cordova plug-in line is run as an argument vector: only "cordova plugin add
// <id>" with "--variable NAME=value" pairs passes. Gives the words, or none.
bool SplitPluginLine(const std::string& line, std::vector<std::string>& words);
