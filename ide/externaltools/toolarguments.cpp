// A tool's arguments: the placeholders of its template, found in any letter case and
// replaced inside the part of the argument vector they stand in, in one pass over
// the configured text. Values are copied as they are: a file name holding blanks,
// quotes or another placeholder's name reaches the tool unchanged, as one argument.
#include "externaltools.h"

#include <array>
#include <cctype>

namespace {

// ORDER PLACEHOLDER: the values are made in this order (saving for %FILE comes first).
constexpr std::array<const char*, size_t(Placeholder::Count)> PlaceholderNames = {
    "%FILE", "%TEMPFILE", "%COMPILEFILE", "%EXECUTABLE", "%PATH", "%CURSOR", "%SELECTION", "%WORD", "%PROJECT", "%HOME"};

bool MatchesAt(const std::string& text, size_t at, const char* name) {
  for (size_t i = 0; name[i]; i++)
    if (at + i >= text.size() || std::toupper(static_cast<unsigned char>(text[at + i])) != name[i]) return false;
  return true;
}

// The placeholder that starts at text[at] (no name is the start of another), or Count.
Placeholder PlaceholderAt(const std::string& text, size_t at) {
  for (size_t i = 0; i < PlaceholderNames.size(); i++)
    if (MatchesAt(text, at, PlaceholderNames[i])) return Placeholder(i);
  return Placeholder::Count;
}

}  // namespace

std::vector<Placeholder> PlaceholdersIn(const std::vector<std::string>& Parts) {
  std::array<bool, size_t(Placeholder::Count)> found{};
  for (const std::string& part : Parts)
    for (size_t at = part.find('%'); at != std::string::npos; at = part.find('%', at + 1))
      if (Placeholder which = PlaceholderAt(part, at); which != Placeholder::Count) found[size_t(which)] = true;
  std::vector<Placeholder> list;
  for (size_t i = 0; i < found.size(); i++)
    if (found[i]) list.push_back(Placeholder(i));
  return list;
}

std::string SubstitutePlaceholders(const std::string& Part, const std::function<std::string(Placeholder)>& ValueOf) {
  std::string result;
  size_t copied = 0;
  for (size_t at = Part.find('%'); at != std::string::npos; at = Part.find('%', at)) {
    Placeholder which = PlaceholderAt(Part, at);
    if (which == Placeholder::Count) {
      at++;
      continue;
    }
    result.append(Part, copied, at - copied);
    result += ValueOf(which);
    at += std::char_traits<char>::length(PlaceholderNames[size_t(which)]);
    copied = at;
  }
  return result + Part.substr(copied);
}

std::string ToolGateKey(const std::string& MenuItemName) {
  size_t first = MenuItemName.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  std::string key = MenuItemName.substr(first, MenuItemName.find_last_not_of(' ') - first + 1);
  for (char& c : key) c = c == ' ' ? '_' : char(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

bool IsToolEnabledFor(const ExternalTool& Tool, const std::string& EnabledTools) {
  return ("," + EnabledTools + ",").find("," + ToolGateKey(Tool.MenuItemName) + ",") != std::string::npos;
}
