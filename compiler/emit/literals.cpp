// Literal pool and its declarations. The pool is a hash of texts to numbers and
// a list in number order; ResetStringLiterals empties both between compilations.
#include "emit/literals.h"
#include "emit/output.h"
#include <unordered_map>
#include <vector>

namespace {
std::unordered_map<std::string, int> LiteralNumbers;   // text -> number
std::vector<const std::string*> LiteralsInOrder;         // [number - 1] -> text
int NullLiteralNumber = 0;                               // entry of the null marker, 0 none
}  // namespace

std::string PooledStringText(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

int AddStringLiteral(std::string_view text) {
  auto [entry, isNew] = LiteralNumbers.try_emplace(std::string(text), int(LiteralsInOrder.size()) + 1);
  if (isNew) {
    LiteralsInOrder.push_back(&entry->first);
    if (text == NullStringMarker) NullLiteralNumber = entry->second;
  }
  return entry->second;
}

std::string LiteralPoolName(int number) {
  return number == NullLiteralNumber ? "\"\"" : "_S" + std::to_string(number);
}

void ResetStringLiterals() {
  LiteralNumbers.clear();
  LiteralsInOrder.clear();
  NullLiteralNumber = 0;
}

void WriteStringConstants() {
  for (size_t i = 0; i < LiteralsInOrder.size(); ++i) {
    int number = int(i) + 1;
    if (number == NullLiteralNumber) continue;
    // Escaped texts can be long: they are emitted while dry runs still count.
    EmitLine("var _S", std::to_string(number), "=\"",
             DryRunDepth > 0 ? std::string() : PooledStringText(*LiteralsInOrder[i]), "\";");
  }
}
