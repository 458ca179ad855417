// Re-indenting the expanded code of a macro for the macro error window: the compiler
// sends the expansion as flat lines, and block keywords give it back its shape.
#include "build/buildcore.h"

#include "scanner/scantables.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// A block keyword: the keywords it closes on the same line, the level change before and
// after its line, and the empty lines wanted before and after it.
struct IndentRow {
  // Both texts are views, so they need storage that outlives the row; the table below fills them
  // from string literals.
  std::string_view Keyword, PairsWith;
  int Before, After, BlankBefore, BlankAfter;
};

// Select adds two levels because each Case takes one back for its own line: after Select at level
// 0 the level is 2, Case is written at 1 and its body at 2, and EndSelect subtracts 2 to return to
// 0. The array size has to match the number of rows: too small does not compile, too large leaves
// rows with an empty keyword.
constexpr std::array<IndentRow, 49> MacroIndentTable{{
    {"If", "EndIf", 0, 1, 0, 0},
    {"Else", "", -1, 1, 0, 0},
    {"ElseIf", "", -1, 1, 0, 0},
    {"EndIf", "If", -1, 0, 0, 0},
    {"Select", "EndSelect", 0, 2, 0, 0},
    {"Case", "", -1, 1, 0, 0},
    {"Default", "", -1, 1, 0, 0},
    {"EndSelect", "Select", -2, 0, 0, 0},
    {"CompilerIf", "CompilerEndIf", 0, 1, 0, 0},
    {"CompilerElse", "", -1, 1, 0, 0},
    {"CompilerElseIf", "", -1, 1, 0, 0},
    {"CompilerEndIf", "CompilerIf", -1, 0, 0, 0},
    {"CompilerSelect", "CompilerEndSelect", 0, 2, 0, 0},
    {"CompilerCase", "", -1, 1, 0, 0},
    {"CompilerDefault", "", -1, 1, 0, 0},
    {"CompilerEndSelect", "CompilerSelect", -2, 0, 0, 0},
    {"Macro", "EndMacro", 0, 1, 1, 0},
    {"EndMacro", "Macro", -1, 0, 0, 1},
    {"With", "EndWith", 0, 1, 0, 0},
    {"EndWith", "With", -1, 0, 0, 0},
    {"Import", "EndImport", 0, 1, 1, 0},
    {"ImportC", "EndImport", 0, 1, 1, 0},
    {"EndImport", "Import,ImportC", -1, 0, 0, 1},
    {"Interface", "EndInterface", 0, 1, 1, 0},
    {"EndInterface", "Interface", -1, 0, 0, 1},
    {"Structure", "EndStructure", 0, 1, 1, 0},
    {"EndStructure", "Structure", -1, 0, 0, 1},
    {"Enumeration", "EndEnumeration", 0, 1, 1, 0},
    {"EnumerationBinary", "EndEnumeration", 0, 1, 1, 0},
    {"EndEnumeration", "Enumeration", -1, 0, 0, 1},
    {"StructureUnion", "EndStructureUnion", 0, 1, 0, 0},
    {"EndStructureUnion", "StructureUnion", -1, 0, 0, 0},
    {"DataSection", "EndDataSection", 0, 1, 1, 0},
    {"EndDataSection", "DataSection", -1, 0, 0, 1},
    {"For", "Next", 0, 1, 0, 0},
    {"ForEach", "Next", 0, 1, 0, 0},
    {"Next", "For,ForEach", -1, 0, 0, 0},
    {"Repeat", "Until,ForEver", 0, 1, 0, 0},
    {"Until", "Repeat", -1, 0, 0, 0},
    {"ForEver", "Repeat", -1, 0, 0, 0},
    {"While", "Wend", 0, 1, 0, 0},
    {"Wend", "While", -1, 0, 0, 0},
    {"Procedure", "EndProcedure", 0, 1, 1, 0},
    {"ProcedureC", "EndProcedure", 0, 1, 1, 0},
    {"ProcedureCDLL", "EndProcedure", 0, 1, 1, 0},
    {"ProcedureDLL", "EndProcedure", 0, 1, 1, 0},
    {"EndProcedure", "Procedure,ProcedureC,ProcedureDLL,ProcedureCDLL", -1, 0, 0, 1},
    {"HeaderSection", "EndHeaderSection", 0, 1, 1, 0},
    {"EndHeaderSection", "HeaderSection", -1, 0, 0, 1},
}};

// Compares the whole word, case included. The pointer leads into the constant table, so callers
// may keep it.
const IndentRow* FindKeyword(std::string_view word) {
  for (const IndentRow& row : MacroIndentTable)
    if (row.Keyword == word) return &row;
  return nullptr;
}

// True when the comma-separated list of `closing` has the keyword of `earlier` as a whole entry,
// so "ProcedureC" does not count as "Procedure".
bool Pairs(const IndentRow& closing, const IndentRow& earlier) {
  std::string_view list = closing.PairsWith;
  for (size_t start = 0; start <= list.size();) {
    // Without a further comma the entry runs to the end of the list, and the next start lies past
    // it, which ends the loop: "For,ForEach" gives 0 to 3, then 4 to 11, then start 12.
    size_t end = std::min(list.find(',', start), list.size());
    if (list.substr(start, end - start) == earlier.Keyword) return true;
    start = end + 1;
  }
  return false;
}

// Index past a quoted text that starts at `at` (a ~"..." text takes backslash escapes).
size_t SkipString(const std::string& line, size_t at, bool escapes) {
  char quote = line[at];
  size_t i = at + 1;
  for (; i < line.size() && line[i] != quote; i++)
    if (escapes && line[i] == '\\') i++;
  // A text without its closing quote ends with the line; the clamp also covers a backslash as last
  // character, which moves `i` past the end.
  return std::min(i + 1, line.size());
}

// The line with a blank after each ":" outside strings that has none, and its block keywords that no
// later keyword of the same line closes.
std::string ScanLine(const std::string& line, std::vector<const IndentRow*>& noted) {
  std::string out;
  for (size_t i = 0; i < line.size();) {
    char c = line[i];
    // A "~" counts only directly before a double quote; otherwise it is copied like any other
    // character.
    if (c == '"' || c == '\'' || (c == '~' && i + 1 < line.size() && line[i + 1] == '"')) {
      size_t end = c == '~' ? SkipString(line, i + 1, true) : SkipString(line, i, false);
      out += line.substr(i, end - i);
      i = end;
    } else if (IsIdentifierChar(static_cast<unsigned char>(c))) {
      size_t end = i;
      while (end < line.size() && IsIdentifierChar(static_cast<unsigned char>(line[end]))) end++;
      if (const IndentRow* row = FindKeyword(std::string_view(line).substr(i, end - i))) {
        // A pair on one line cancels out and leaves the level alone: after "If a : b : EndIf"
        // nothing is noted.
        auto opened = std::find_if(noted.begin(), noted.end(), [&](const IndentRow* earlier) { return Pairs(*row, *earlier); });
        if (opened != noted.end()) noted.erase(opened);
        else noted.push_back(row);
      }
      out += line.substr(i, end - i);
      i = end;
    } else {
      out += c;
      if (c == ':' && i + 1 < line.size() && line[i + 1] != ' ' && line[i + 1] != '\t') out += ' ';  // never two
      i++;
    }
  }
  return out;
}

}  // namespace

// `errorLine` counts from 1 in `lines`, while `ErrorViewLine` counts from 0 in the text with its
// added empty lines.
MacroErrorView IndentMacroLines(const std::vector<std::string>& lines, int errorLine, bool realTab, int tabLength) {
  // One slot more than there are lines, because the last line may ask for an empty line after
  // itself.
  std::vector<int> blanksBefore(lines.size() + 1, 0);
  std::vector<std::string> shaped(lines.size());
  int level = 0;
  for (size_t i = 0; i < lines.size(); i++) {
    // Indentation already in the line is dropped, so only `level` decides it.
    std::string trimmed = settings_text::Trim(lines[i]);
    if (trimmed.empty()) {
      shaped[i] = lines[i];
      continue;
    }
    std::vector<const IndentRow*> noted;
    std::string text = ScanLine(trimmed, noted);
    // The line itself already stands at the lowered level, so Else lines up with its If.
    for (const IndentRow* row : noted) level += row->Before;
    // An unmatched closing keyword must not leave a negative level, or the blocks after it would
    // be indented too little.
    if (level > 0) text = (realTab ? std::string(size_t(level), '\t') : std::string(size_t(level * tabLength), ' ')) + text;
    else level = 0;
    for (const IndentRow* row : noted) level += row->After;
    // Only a line with a single open or closing keyword left gets spacing, so a Macro closed on
    // its own line asks for none.
    if (noted.size() == 1) blanksBefore[i] += noted[0]->BlankBefore, blanksBefore[i + 1] += noted[0]->BlankAfter;
    shaped[i] = std::move(text);
  }
  MacroErrorView view;
  view.ErrorViewLine = errorLine - 1;
  for (size_t i = 0; i < shaped.size(); i++) {
    // Requests from both neighbours still give one empty line, as between EndProcedure and
    // Procedure, and the text never starts with an added one.
    bool spaced = i > 0 && blanksBefore[i] > 0;
    if (spaced) view.Text += "\n";
    // Empty lines added up to and including the one just before the error line push it down: with
    // `errorLine` 3 and one added before the second line, the index goes from 2 to 3.
    if (spaced && int(i) < errorLine) view.ErrorViewLine++;
    view.Text += shaped[i] + "\n";
  }
  return view;
}
