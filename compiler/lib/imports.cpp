// Import file reader, the imported-function table and the Import names. A file is
// decoded whole and merged only when every entry lies inside it.
#include "lib/imports.h"
#include "base/errors.h"
#include "base/files.h"
#include "decl/names.h"
#include "lib/binary_image.h"
#include <deque>
#include <sstream>
#include <strings.h>

namespace {

std::deque<ImportLibrary> Libraries;                        // process; records never move
std::deque<ImportedFunction> Functions;                      // process, in load order
NameIndex<ImportedFunction, &ImportedFunction::Name> FunctionMap;  // case-blind name -> record
std::vector<std::string> Names;                              // per compilation

constexpr uint8_t TypeLong = 5, TypeString = 8, TypeFloat = 9;

ImportedFunction ReadFunction(ImageCursor& in) {
  ImportedFunction f;
  f.Name = in.Text();
  f.ScriptName = in.Text();
  f.HelpText = in.Text();
  f.Flags = in.Long();
  f.ExtraFlags = in.Long();
  f.ParameterSize = in.Word();
  f.StringParameterCount = in.Word();
  f.PseudoTypeCount = in.Word();
  f.ParameterCount = int16_t(in.Word());
  f.OptionalCount = int16_t(in.Word());
  if (f.ParameterCount < 0 || f.OptionalCount < 0 || f.OptionalCount > f.ParameterCount ||
      size_t(f.ParameterCount) > in.Remaining())
    return in.Fail(), f;
  for (int i = 0; i < f.ParameterCount; ++i) {
    uint8_t type = in.Byte();
    f.Parameters.push_back({type, type == TypeLong || type == TypeFloat ? 4 : 8});
  }
  for (int i = f.ParameterCount - f.OptionalCount; i < f.ParameterCount && !in.HasFailed(); ++i) {
    if (f.Parameters[size_t(i)].TypeCode == TypeString) f.TextDefaults.push_back(in.Text());
    else f.ValueDefaults.push_back(in.Quad());
  }
  return f;
}

bool IsPluginIdCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("@._/:+-").find(c) != std::string_view::npos;
}

bool IsVariableAssignment(const std::string& word) {
  size_t equals = word.find('=');
  if (equals == 0 || equals == std::string::npos) return false;
  for (size_t i = 0; i < equals; ++i)
    if (!(isalnum(uint8_t(word[i])) || word[i] == '_')) return false;
  return true;
}

}  // namespace

void InitImports() {
  Libraries.clear();
  Functions.clear();
  FunctionMap.Clear();
  ResetImports();
}

void ResetImports() {
  Names.clear();
  for (ImportedFunction& f : Functions) f.UseCount = 0;
  for (ImportLibrary& library : Libraries) library.Used = false;
}

void LoadImportFile(const std::string& path) {
  std::string image;
  if (ReadWholeFile(path, image)) LoadImportImage(image);
}

void LoadImportImage(const std::string& image) {
  ImageCursor in(image);
  if (in.Long() != TagValue("TORV")) return;
  in.Long();
  if (in.Long() != TagValue("IMP1") || in.Long() != TagValue("PROC")) return;
  uint32_t length = in.Long();
  if (in.HasFailed() || length > in.Remaining()) return;
  ImageCursor body(image, 20, 20 + size_t(length));
  std::string name = body.Text();
  std::vector<ImportedFunction> read;
  while (!body.AtEnd()) read.push_back(ReadFunction(body));
  if (body.HasFailed()) return;
  ImportLibrary& library = Libraries.emplace_back(ImportLibrary{name});
  for (ImportedFunction& f : read) {
    f.Owner = &library;
    ImportedFunction& kept = Functions.emplace_back(std::move(f));
    FunctionMap.Add(&kept);
  }
}

ImportedFunction* FindImportedFunction(const std::string& name) {
  ImportedFunction* found = FunctionMap.Find(name);
  if (!found) return nullptr;
  ++found->UseCount;
  found->Owner->Used = true;
  return found;
}

bool IsImportedFunctionName(std::string_view name) { return FunctionMap.Find(name) != nullptr; }

std::vector<std::string> ImportListLines() {
  std::vector<std::string> lines;
  for (const ImportedFunction& f : Functions)
    lines.push_back(f.HelpText.empty() ? f.Name : f.Name + "(" + f.HelpText + ")");
  return lines;
}

void CompileImportStatement(const std::string& name, const std::string& sourceFolder, bool inProcedure) {
  if (inProcedure) return SetError(222);
  if (name.empty()) return;
  std::vector<std::string> words;
  if (name.rfind("cordova ", 0) == 0 && !SplitPluginLine(name, words))
    return SetErrorText("Only 'cordova plugin add <id>' with '--variable NAME=value' pairs can name a "
                        "Cordova plug-in: " + name);
  std::string joined = JoinPath(sourceFolder, name);
  Names.push_back(FileExists(joined) ? joined : name);
}

const std::vector<std::string>& ImportNames() { return Names; }

bool SplitPluginLine(const std::string& line, std::vector<std::string>& words) {
  std::istringstream in(line);
  std::vector<std::string> found;
  for (std::string word; in >> word;) found.push_back(word);
  if (found.size() < 4 || found[0] != "cordova" || found[1] != "plugin" || found[2] != "add") return false;
  for (char c : found[3])
    if (!IsPluginIdCharacter(c)) return false;
  if (found[3].empty() || found[3][0] == '-') return false;
  for (size_t i = 4; i < found.size(); i += 2)
    if (found[i] != "--variable" || i + 1 >= found.size() || !IsVariableAssignment(found[i + 1])) return false;
  words = found;
  return true;
}
