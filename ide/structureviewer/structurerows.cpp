// The structure viewer's texts. Member rows read "name.type", with an optional
// leading "*" (a pointer) and an optional array part "[...]" at the end.
#include "structurerows.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace {

// Builds and takes apart the structure viewer's texts, with no state kept between calls.
// MemberViewRows frames the member rows with a heading and an end row, and the functions that turn
// rows into code count on that frame: they treat the first and last row apart and trim the
// indentation off those between.
std::string Trim(std::string_view text) {
  size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
  return first == std::string_view::npos ? "" : std::string(text.substr(first, last - first + 1));
}

// Compares the text with the start of the name, without letter case.
int ComparePrefix(const std::string& text, const std::string& name) {
  // Zero means the name begins with the text. If the name is only the beginning of the text, the
  // text counts as greater.
  return strncasecmp(text.c_str(), name.c_str(), text.size());
}

std::string Filler(int columns, bool realTab, int tabLength) {
  if (columns < 1) return "";
  if (!realTab || tabLength < 1) return std::string(size_t(columns), ' ');
  // Ten columns at a tab length of 4 give two tabs and two blanks.
  return std::string(size_t(columns / tabLength), '\t') + std::string(size_t(columns % tabLength), ' ');
}

}  // namespace

std::string MemberQueryLine(bool isInterface, std::string_view name) {
  // A tab separates keyword and name in the line, so none may stay inside the name. Removing a CR
  // or LF can bare new blanks at the ends, hence the second Trim.
  std::string clean;
  for (char c : Trim(name))
    if (c != '\t' && c != '\r' && c != '\n') clean += c;
  return std::string(isInterface ? "INTERFACE\t" : "STRUCTURE\t") + Trim(clean);
}

std::vector<std::string> MemberViewRows(bool isInterface, const std::string& name, const std::vector<std::string>& answer) {
  std::vector<std::string> rows{(isInterface ? "Interface " : "Structure ") + name};
  for (const std::string& line : answer)
    if (line != "OUTPUT\tCOMPLETE") rows.push_back("  " + line);
  rows.push_back(isInterface ? "EndInterface" : "EndStructure");
  return rows;
}

// "*next.Node[4]" gives "Node". A single letter from the list, in either case, gives "" just as a
// missing type does.
std::string MemberRowType(const std::string& row) {
  size_t dot = row.find('.');
  if (dot == std::string::npos) return "";
  std::string type = Trim(row.substr(dot + 1));
  type = Trim(type.substr(0, type.find('[')));
  if (type.size() < 2 && (type.empty() || std::string("bwlfs").find(char(std::tolower(uint8_t(type[0])))) != std::string::npos))
    return "";
  return type;
}

std::string InsertIndentation(std::string_view line, int caretCharacterColumn, bool realTab, int tabLength) {
  // Each character counts as one column, a tab too. With two leading blanks and the caret at
  // column 5, four columns are wanted: two are copied and Filler adds two. Blanks past the caret
  // make the count negative, and Filler then adds nothing.
  int columns = caretCharacterColumn - 1;
  std::string indentation;
  size_t at = 0;
  // A blank is taken even at the caret's column: the inserted text starts there.
  while (at < line.size() && ((columns >= 1 && line[at] == '\t') || line[at] == ' ')) indentation += line[at++], columns--;
  return indentation + Filler(columns, realTab, tabLength);
}

std::string StructureAssignmentText(const std::vector<std::string>& rows, const std::string& structure,
                                    const std::string& variable, const std::string& indentation) {
  std::string text = variable + "." + structure + "\n";
  if (rows.size() < 2) return text;
  std::vector<std::string> members;
  for (size_t i = 1; i + 1 < rows.size(); i++) members.push_back(Trim(rows[i]));
  // The widest name with its array part sets the column for the equals signs.
  size_t width = 0;
  for (const std::string& member : members) {
    std::string name = member.substr(member[0] == '*' ? 1 : 0);
    size_t length = name.find('.') == std::string::npos ? name.size() : name.find('.');
    size_t bracket = name.find('[');
    width = std::max(width, length + (bracket == std::string::npos ? 0 : name.size() - bracket));
  }
  for (const std::string& member : members) {
    std::string name = member.substr(0, member.find('.'));
    size_t bracket = member.find('[');
    if (bracket != std::string::npos) {
      // For "a.l[10]" inner is 2, which gives "a[ 0]": the index 0 is padded to the width of the
      // original bounds.
      size_t inner = member.size() - bracket - 2;   // between "[" and the last character
      name += "[" + std::string(inner > 1 ? inner - 1 : 0, ' ') + "0]";
    }
    if (name.size() < width) name += std::string(width - name.size(), ' ');
    text += indentation + variable + "\\" + name + " = \n";
  }
  return text;
}

std::string DefinitionCopyText(const std::vector<std::string>& rows, const std::string& indentation, bool realTab,
                               int tabLength) {
  if (rows.empty()) return "";
  // A tab length below 1 still indents by one blank.
  std::string step = realTab ? "\t" : std::string(size_t(std::max(tabLength, 1)), ' ');
  std::string text = rows.front() + "\n";
  for (size_t i = 1; i + 1 < rows.size(); i++) text += indentation + step + Trim(rows[i]) + "\n";
  if (rows.size() > 1) text += indentation + rows.back() + "\n";
  return text;
}

// Expects names sorted without regard to case. With Beta and Delta, "de" finds Delta and "c" falls
// back to Beta, the last name before it. "a" sorts before both and gives -1, or 0 for constants.
int TypedNameIndex(const std::vector<std::string>& names, const std::string& text, bool isConstant) {
  if (text.empty() || names.empty()) return -1;
  int index = 0, count = int(names.size());
  while (index < count && ComparePrefix(text, names[size_t(index)]) > 0) index++;
  // Past the last name: the last name sorts before the text.
  if (index == count) return count - 1;
  if (ComparePrefix(text, names[size_t(index)]) < 0 && (!isConstant || index >= 1)) index--;
  return index;
}

// Letters of either case give 1 to 26, and anything but a letter or underscore gives 0. The cast
// matters because toupper is undefined for negative values.
int LetterIndex(char c) {
  if (c == '_') return 27;
  c = char(std::toupper(uint8_t(c)));
  return c >= 'A' && c <= 'Z' ? c - 'A' + 1 : 0;
}
