// The templates file and the template list's order: the stored text form, the
// reader and writer of the file, moves of entries with their subtrees, and the
// indentation of inserted code.
#include <algorithm>

#include "platform/system/files.h"
#include "tools/data/paneldata.h"

namespace {

constexpr std::string_view TemplatesHeader = "TEMPLATES:1.0";

// Text of blanks alone gives an empty view, so a value made only of spaces reads the same as no
// value.
std::string_view Trim(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Only a to z change, whatever the locale; other bytes, such as those of UTF-8 letters, pass
// through.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return upper;
}

// The file's lines; a line ends at a line feed, a carriage return, or both.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // A "\r\n" pair is stepped over as one break, otherwise each such line would be followed by an
    // empty one. When no break was found, end is the text's size and the step ends the loop.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

}  // namespace

std::string EscapeTemplateText(std::string_view text) {
  std::string stored;
  for (char c : text) {
    // The backslash is doubled so that a backslash followed by the letter n in the code stays
    // distinct from a stored line feed.
    if (c == '\\') stored += "\\\\";
    else if (c == '\n') stored += "\\n";
    else if (c == '\r') stored += "\\r";
    else stored += c;
  }
  return stored;
}

// Older files hold no "\r" pair of their own: every backslash they wrote is doubled.
std::string UnescapeTemplateText(std::string_view text, std::string_view newLine) {
  std::string plain;
  for (size_t i = 0; i < text.size(); i++) {
    // next is 0 at the last character, so a backslash that ends the text, or starts no known pair,
    // is kept as it is. For a known pair the extra i++ skips its second character; without it the
    // second of two backslashes could start a pair of its own.
    char next = i + 1 < text.size() ? text[i + 1] : 0;
    if (text[i] == '\\' && next == '\\') plain += '\\', i++;
    else if (text[i] == '\\' && next == 'n') plain += newLine, i++;
    else if (text[i] == '\\' && next == 'r') plain += '\r', i++;
    else plain += text[i];
  }
  return plain;
}

// Entries are gathered in a separate list and handed over only at the end, so an empty text or a
// different first line returns false and leaves templates untouched.
bool ReadTemplatesText(std::string_view fileText, std::vector<CodeTemplate>& templates) {
  if (fileText.starts_with("\xEF\xBB\xBF")) fileText.remove_prefix(3);  // an editor's UTF-8 mark
  std::vector<std::string_view> lines = SplitLines(fileText);
  if (lines.empty() || lines[0] != TemplatesHeader) return false;
  std::vector<CodeTemplate> read;
  CodeTemplate placeholder;  // takes the lines that come before the first entry
  int level = 0;
  for (size_t i = 1; i < lines.size(); i++) {
    // Only the first colon divides a line, so names and code may contain more of them. Without a
    // colon the whole line is the key, which is how Expanded and CloseDirectory are recognised.
    size_t colon = lines[i].find(':');
    std::string key = Upper(Trim(lines[i].substr(0, colon)));
    std::string value(colon == std::string_view::npos ? std::string_view() : Trim(lines[i].substr(colon + 1)));
    // Fetched again for each line, because push_back may move the entries in memory.
    CodeTemplate& last = read.empty() ? placeholder : read.back();
    // A directory takes the current level and what follows goes one deeper, until CloseDirectory
    // steps back, though not below 0. The lines Directory, Template, CloseDirectory, Template give
    // entries at the levels 0, 1 and 0.
    if (key == "DIRECTORY") read.push_back({value, 1, level++, 0, "", ""});
    else if (key == "TEMPLATE") read.push_back({value, 0, level, 0, "", ""});
    else if (key == "EXPANDED") last.Expanded = 1;
    else if (key == "COMMENT") last.Comment = value;
    else if (key == "CODE") last.Code = value;
    else if (key == "CLOSEDIRECTORY") level = std::max(level - 1, 0);
  }
  templates = std::move(read);
  return true;
}

// The nesting is rebuilt from the levels alone: an entry less deep than the current depth first
// closes the directories in between, and those still open at the end are closed last. Names,
// comments and code go out as they stand, so line breaks in them must already be escaped.
std::string WriteTemplatesText(const std::vector<CodeTemplate>& templates) {
  std::string text = std::string(TemplatesHeader) + "\n\n";
  int depth = 0;
  auto indent = [](int n) { return std::string(size_t(2 * std::max(n, 0)), ' '); };
  for (const CodeTemplate& entry : templates) {
    while (entry.Level < depth) text += indent(--depth) + "CloseDirectory\n";
    if (entry.IsDirectory) {
      text += indent(depth) + "Directory: " + entry.Name + "\n";
      if (entry.Expanded) text += indent(depth) + "Expanded\n";
      depth++;
    } else {
      text += indent(depth) + "Template: " + entry.Name + "\n";
      if (!entry.Comment.empty()) text += indent(depth + 1) + "Comment: " + entry.Comment + "\n";
      text += indent(depth + 1) + "Code: " + entry.Code + "\n";
    }
  }
  while (depth > 0) text += indent(--depth) + "CloseDirectory\n";
  return text;
}

// An empty result means success; a failure always gives a text, made from the path when the writer
// reports none.
std::string SaveTemplatesFile(const std::string& path, const std::vector<CodeTemplate>& templates) {
  std::string error;
  if (pl::WriteFileBytes(path, WriteTemplatesText(templates), &error)) return "";
  return error.empty() ? "cannot write " + path : error;
}

// Gives the index just past the subtree, which relies on children directly following their
// directory with higher levels. For the levels 0, 1, 2, 1, 0 and index 0 the result is 4.
size_t TemplateSubtreeEnd(const std::vector<CodeTemplate>& templates, size_t index) {
  size_t end = index + 1;
  while (end < templates.size() && templates[end].Level > templates[index].Level) end++;
  return end;
}

// Deeper entries passed on the way up belong to other subtrees and are skipped. The first entry of
// a lower level is the parent, so the search ends there with -1.
int PreviousTemplateSibling(const std::vector<CodeTemplate>& templates, int index) {
  if (index < 1 || size_t(index) >= templates.size()) return -1;
  for (int i = index - 1; i >= 0; i--) {
    if (templates[size_t(i)].Level == templates[size_t(index)].Level) return i;
    if (templates[size_t(i)].Level < templates[size_t(index)].Level) return -1;
  }
  return -1;
}

// An entry of a lower level ends the enclosing directory, so no sibling can follow it.
int NextTemplateSibling(const std::vector<CodeTemplate>& templates, int index) {
  if (index < 0 || size_t(index) >= templates.size()) return -1;
  for (size_t i = size_t(index) + 1; i < templates.size(); i++) {
    if (templates[i].Level == templates[size_t(index)].Level) return int(i);
    if (templates[i].Level < templates[size_t(index)].Level) return -1;
  }
  return -1;
}

// The entry and its subtree are taken out, then put back in front of the place
// the target gives, with their levels shifted to the new depth.
int MoveTemplateElement(std::vector<CodeTemplate>& templates, int source, int target, int mode) {
  // Returning source tells the caller that the entry is still where it was.
  if (source < 0 || target < 0 || size_t(source) >= templates.size() || size_t(target) >= templates.size()) return source;
  size_t first = size_t(source), end = templates[first].IsDirectory ? TemplateSubtreeEnd(templates, first) : first + 1;
  if (size_t(target) >= first && size_t(target) < end) return source;  // never into itself
  const CodeTemplate& goal = templates[size_t(target)];
  size_t place = size_t(target);
  // Mode 2 places the entry behind the target and its subtree, mode 3 as the first child of a
  // directory. Any other mode, and mode 3 on a template, places it in front of the target.
  if (mode == 2) place = goal.IsDirectory ? TemplateSubtreeEnd(templates, size_t(target)) : size_t(target) + 1;
  else if (mode == 3 && goal.IsDirectory) place = size_t(target) + 1;
  // The level has to be worked out before the erase below, since goal refers into the vector.
  int newLevel = goal.Level + (mode == 3 && goal.IsDirectory ? 1 : 0);
  int shift = newLevel - templates[first].Level;
  std::vector<CodeTemplate> moved(templates.begin() + long(first), templates.begin() + long(end));
  for (CodeTemplate& entry : moved) entry.Level += shift;
  templates.erase(templates.begin() + long(first), templates.begin() + long(end));
  // Taking out the block moves later places forward by its length. With A, directory B, its child
  // C, and D, moving B behind D starts with place 4, which becomes 2 and gives A, D, B, C.
  if (place > first) place -= end - first;
  templates.insert(templates.begin() + long(place), moved.begin(), moved.end());
  return int(place);
}

bool IsTemplateDropAllowed(const std::vector<CodeTemplate>& templates, int source, int target) {
  if (templates.empty() || source < 0 || size_t(source) >= templates.size()) return false;
  // A target outside the list, such as the empty space below the rows, counts as the last entry.
  if (target < 0 || size_t(target) >= templates.size()) target = int(templates.size()) - 1;
  if (target == source) return false;
  if (target > source && templates[size_t(source)].IsDirectory) {
    // Into its own subtree, or onto the entry right after it: nowhere new.
    for (int i = target - 1; i > source; i--)
      if (templates[size_t(i)].Level <= templates[size_t(source)].Level) return true;
    return false;
  }
  return true;
}

// Without a valid selection the new entry goes to the end at level 0, and after a template it
// becomes that template's next sibling.
void NewTemplatePlace(const std::vector<CodeTemplate>& templates, int selected, int& index, int& level) {
  if (selected < 0 || size_t(selected) >= templates.size()) {
    index = int(templates.size()), level = 0;
    return;
  }
  const CodeTemplate& chosen = templates[size_t(selected)];
  if (!chosen.IsDirectory) {
    index = selected + 1, level = chosen.Level;
    return;
  }
  size_t end = TemplateSubtreeEnd(templates, size_t(selected));
  bool isEmpty = end == size_t(selected) + 1;
  // The index is the subtree's end in both cases and only the level decides the parent: an
  // expanded or empty directory gets the entry as its last child, a collapsed one with content
  // gets it as its next sibling.
  index = int(end), level = chosen.Level + (chosen.Expanded || isEmpty ? 1 : 0);
}

// The first line goes in at the caret, so only the lines after it are indented. Behind a tab and
// "if " the later lines start with the tab and three spaces, which keeps them aligned under the
// first.
std::string IndentedTemplateCode(std::string_view storedCode, std::string_view textBeforeCaret) {
  size_t blanks = textBeforeCaret.find_first_not_of(" \t");
  if (blanks == std::string_view::npos) blanks = textBeforeCaret.size();
  std::string indent(textBeforeCaret.substr(0, blanks));
  // One blank per character, not per byte, of what follows the leading blanks.
  for (size_t i = blanks; i < textBeforeCaret.size(); i++)
    if ((static_cast<unsigned char>(textBeforeCaret[i]) & 0xC0) != 0x80) indent += ' ';
  std::string code = UnescapeTemplateText(storedCode, "\n"), indented;
  for (char c : code) indented += c == '\n' ? "\n" + indent : std::string(1, c);
  return indented;
}
