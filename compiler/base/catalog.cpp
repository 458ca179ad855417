// Catalog reader: finds the catalog file whose LanguageInfo names the language
// and the compiler, reads its groups of key = text pairs, and applies the
// "ErrorCodes" (and "ErrorCodes x64") texts to the message table.
#include "base/catalog.h"
#include "base/messages.h"
#include "base/options.h"
#include <dirent.h>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <vector>

namespace {

// Replaces message texts with those of a catalog file for one language. LoadErrorCatalog tries the
// language's own folder first and then searches the whole catalogs folder until
// ReadMatchingCatalog accepts a file. That function checks LanguageInfo in a first pass over the
// lines and fills the groups in a second. The message codes are then looked up one by one, and a
// code without a text keeps the one it has. Section names, keys and languages are compared without
// regard to letter case.
struct CatalogGroup {
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Pairs;   // as loaded from the file
};

bool SameText(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Text of blanks only gives an empty string. For "  a b " the bounds are 2 and 4, so 4 - 2 + 1 = 3
// characters remain.
std::string TrimBlanks(const std::string& text) {
  size_t from = text.find_first_not_of(" \t");
  if (from == std::string::npos) return "";
  size_t to = text.find_last_not_of(" \t");
  return text.substr(from, to - from + 1);
}

// "[name]" line: true with the name.
bool ParseSectionLine(const std::string& line, std::string& name) {
  std::string text = TrimBlanks(line);
  if (text.empty() || text[0] != '[') return false;
  // The name starts at index 1, so its length is the bracket's position less one: in
  // "[ErrorCodes]" the bracket is at 11 and the name has 10 characters. Without a closing bracket,
  // the rest of the line is the name.
  name = TrimBlanks(text.substr(1, text.find(']') == std::string::npos ? std::string::npos
                                                                         : text.find(']') - 1));
  return true;
}

// "key = value" line: true with both parts.
bool ParseKeyLine(const std::string& line, std::string& key, std::string& value) {
  std::string text = TrimBlanks(line);
  if (text.empty() || text[0] == ';' || text[0] == '[') return false;
  // The first equals sign divides the line, so a text may contain more of them: "12 = a=b" gives
  // key "12" and value "a=b".
  size_t equal = text.find('=');
  if (equal == std::string::npos) return false;
  key = TrimBlanks(text.substr(0, equal));
  value = TrimBlanks(text.substr(equal + 1));
  // An empty value is accepted, an empty key is not. The outputs may have been overwritten even
  // when the result is false.
  return !key.empty();
}

// Accepts LF, CR and CR LF as line ends, and the pair counts as one. A last line without a line
// end is kept.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Reads the file when its LanguageInfo matches; false otherwise.
bool ReadMatchingCatalog(const std::string& path, const std::string& language,
                         const std::string& application, std::vector<CatalogGroup>& groups) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::ifstream file(path, std::ios::binary);
  std::stringstream whole;
  whole << file.rdbuf();
  std::vector<std::string> lines = SplitLines(whole.str());
  std::string section, key, value, fileLanguage, fileApplication;
  bool inInfo = false, sawInfo = false;
  for (const std::string& line : lines) {
    if (ParseSectionLine(line, section)) {
      // Sections before LanguageInfo are passed over; the first section after it ends this pass,
      // since both values have to stand inside LanguageInfo.
      if (sawInfo) break;
      inInfo = sawInfo = SameText(section, "LanguageInfo");
    } else if (inInfo && ParseKeyLine(line, key, value)) {
      if (SameText(key, "Language")) fileLanguage = value.substr(0, 100);
      if (SameText(key, "Application")) fileApplication = value.substr(0, 100);
    }
  }
  // Nothing has been added to the groups up to here, so a rejected file leaves them untouched for
  // the next candidate.
  if (!sawInfo || !SameText(fileLanguage, language) || !SameText(fileApplication, application))
    return false;
  CatalogGroup* current = nullptr;
  for (const std::string& line : lines) {
    if (ParseSectionLine(line, section)) {
      current = nullptr;
      if (SameText(section, "LanguageInfo")) continue;
      for (CatalogGroup& g : groups)
        if (SameText(g.Name, section)) current = &g;
      // Adding a group can move the others in memory. The pointer stays valid because it is set
      // anew at each section and no group is added while pairs go into it.
      if (!current) current = &groups.emplace_back(CatalogGroup{section, {}});
      current->Pairs.clear();   // a later section of the same name replaces the earlier one
    } else if (current && ParseKeyLine(line, key, value)) {
      // Repeated keys are all stored, and FindPair returns the first one.
      current->Pairs.emplace_back(key, value);
    }
  }
  return true;
}

// Walks a folder and its subfolders in listing order until a file matches.
bool SearchFolder(const std::string& folder, const std::string& language,
                  const std::string& application, std::vector<CatalogGroup>& groups) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  bool found = false;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    // Without this test, the search would enter the same folder or its parent again and again.
    if (name == "." || name == "..") continue;
    std::string path = folder + "/" + name;
    struct stat info;
    if (stat(path.c_str(), &info) != 0) continue;
    found = S_ISDIR(info.st_mode) ? SearchFolder(path, language, application, groups)
                                  : ReadMatchingCatalog(path, language, application, groups);
    // Leaves the loop rather than the function, so that the folder is still closed.
    if (found) break;
  }
  closedir(dir);
  return found;
}

// The result points into the groups and is valid only while they stay unchanged; null means no
// such key.
const std::string* FindPair(const std::vector<CatalogGroup>& groups, const std::string& group,
                            const std::string& key) {
  for (const CatalogGroup& g : groups)
    if (SameText(g.Name, group))
      for (const auto& pair : g.Pairs)
        if (SameText(pair.first, key)) return &pair.second;
  return nullptr;
}

}  // namespace

int LoadErrorCatalog(const std::string& language) {
  const std::string application = "TQ_Compiler", folder = HomeDirectory + "catalogs";
  std::vector<CatalogGroup> groups;
  // The search runs only when the direct path gives no match.
  if (!ReadMatchingCatalog(folder + "/" + language + "/compiler.catalog", language, application,
                           groups) &&
      !SearchFolder(folder, language, application, groups))
    return 0;
  for (int code = 1; code < MessageCount; ++code) {
    std::string key = std::to_string(code);
    // The x64 group takes precedence: if code 12 stands in both groups, its x64 text is used. An
    // empty text also counts as found.
    const std::string* text = FindPair(groups, "ErrorCodes x64", key);
    if (!text) text = FindPair(groups, "ErrorCodes", key);
    if (text) SetMessageText(code, *text);
  }
  return 1;
}
