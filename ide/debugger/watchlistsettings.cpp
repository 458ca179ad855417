/*
 * Converts a watch list between variable rows, one line of text and entries tied to the procedure
 * table. WatchListText writes the text and WatchListEntries parses it, so both must agree on ";"
 * between entries and ">" after a procedure. ReadDebuggerSettingsFile builds the same text from a
 * settings file. The functions share no state.
 */
#include "watchlistsettings.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Upper(std::string text) {
  // The cast matters because toupper is undefined for negative char values.
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string WithoutAll(std::string text, const std::string& part) {
  // Searches from the start after each removal, so "(())" becomes "()" and then empty. The part
  // must not be empty, or the loop would never end.
  for (size_t at; (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
  return text;
}

}  // namespace

std::string WatchListText(const std::vector<VariableListRow>& Rows) {
  std::string text;
  for (const VariableListRow& row : Rows) {
    // The procedure lies between the first two line feeds of Columns; with fewer than two the row
    // is written as a global.
    size_t first = row.Columns.find('\n'), second = first == std::string::npos ? first : row.Columns.find('\n', first + 1);
    std::string procedure = second == std::string::npos ? "" : row.Columns.substr(first + 1, second - first - 1);
    if (!procedure.empty()) text += procedure + ">";
    text += row.Name + ";";
  }
  if (!text.empty()) text.pop_back();
  std::erase(text, ' ');
  return text;
}

std::vector<WatchEntry> WatchListEntries(const std::string& Text, const std::vector<ProcedureEntry>& Procedures) {
  std::vector<WatchEntry> entries;
  for (size_t start = 0; start <= Text.size();) {
    size_t end = std::min(Text.find(';', start), Text.size());
    std::string field = Text.substr(start, end - start);
    if (field.empty()) break;
    WatchEntry entry;
    if (size_t mark = field.find('>'); mark != std::string::npos) {
      std::string procedure = Upper(WithoutAll(field.substr(0, mark), "()"));
      // Without a second ">" the length is larger than the rest, and substr stops at the end.
      entry.Variable = field.substr(mark + 1, field.find('>', mark + 1) - mark - 1);
      for (size_t k = 0; k < Procedures.size() && entry.Procedure == -1; k++) {
        const ProcedureEntry& p = Procedures[k];
        if (Upper(p.Module.empty() ? p.Name : p.Module + "::" + p.Name) == procedure) entry.Procedure = int(k);
      }
    } else {
      entry.Variable = field;
    }
    entries.push_back(entry);
    start = end + 1;
  }
  return entries;
}

void ReadDebuggerSettingsFile(const std::string& Text, std::string& Watchlist, std::string& Purifier) {
  Watchlist.clear();
  for (size_t start = 0; start < Text.size();) {
    size_t end = std::min(Text.find('\n', start), Text.size());
    std::string line = Text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("WATCH ")) Watchlist += line.substr(6) + ";";
    else if (line.starts_with("PURIFIER ")) Purifier = line.substr(9);
    start = end + 1;
  }
  if (!Watchlist.empty()) Watchlist.pop_back();
}
