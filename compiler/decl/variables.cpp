// Variable table of one compilation, in declaration order for the script head.
#include "decl/variables.h"
#include "decl/names.h"
#include "base/errors.h"
#include "emit/output.h"
#include "front/tokenizer.h"
#include <memory>
#include <strings.h>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {
std::vector<std::unique_ptr<VariableRecord>> Variables;   // declaration order
std::unordered_map<std::string, VariableRecord*, CaseBlindHash, CaseBlindEqual> VariablesByKey;

struct SuffixRow { const char* Letter; int Type; };
constexpr SuffixRow Suffixes[] = {{"b", TypeByte}, {"w", TypeWord}, {"l", TypeLong}, {"s", TypeString},
                                  {"f", TypeFloat}, {"c", TypeCharacter}, {"d", TypeDouble},
                                  {"q", TypeQuad}, {"i", TypeInteger}, {"a", TypeAscii},
                                  {"u", TypeUnicode}};
}  // namespace

int TypeOfSuffix(const std::string& letter) {
  for (const SuffixRow& row : Suffixes)
    if (strcasecmp(row.Letter, letter.c_str()) == 0) return row.Type;
  return TypeNone;
}

bool IsFloatType(int type) { return type == TypeFloat || type == TypeDouble; }

VariableRecord* UseVariable(const std::string& name, int explicitType) {
  auto found = VariablesByKey.find(std::string_view(name));
  if (found != VariablesByKey.end()) {
    if (explicitType != TypeNone && explicitType != found->second->Type)
      SetCompileErrorFormatted(10, {name});
    return found->second;
  }
  auto record = std::make_unique<VariableRecord>();
  record->Name = name;
  record->Type = explicitType == TypeNone ? TypeInteger : explicitType;
  record->ScriptName = "v_" + LowerCaseName(name);
  VariableRecord* raw = record.get();
  VariablesByKey[name] = raw;
  Variables.push_back(std::move(record));
  return raw;
}

void WriteGlobalVariableDeclarations() {
  for (const auto& v : Variables)
    EmitLine("var ", v->ScriptName, v->Type == TypeString ? "=\"\";" : "=0;");
}

void ResetVariables() {
  Variables.clear();
  VariablesByKey.clear();
}
