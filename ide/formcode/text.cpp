// Texts and lines of form code: quoting with Chr() pieces, the runtime's numeric
// conversion, and splitting one line into its call name and arguments. Pure
// functions, shared by the reader and the writer.
#include "ide/formcode/formcode_private.h"

#include <algorithm>

namespace {

// Characters a quoted text writes as a Chr() piece, with their piece.
struct EscapedChar {
  // A piece closes the literal, appends the Chr() call and opens a new literal, so a"b is written
  // as "a" + Chr(34) + "b".
  char character;
  std::string_view piece;
};
// The order matters: QuoteText takes entry 1, the line feed, by its index.
constexpr EscapedChar Escapes[] = {
  {'"', "\" + Chr(34) + \""}, {'\n', "\" + Chr(10) + \""}, {'\r', "\" + Chr(13) + \""},
};

// Form code numbers are coordinates, sizes, colours and counters; holding them
// within this bound keeps every sum and difference of them from overflowing.
constexpr int64_t NumericLimit = int64_t(1) << 40;

}  // namespace

// With itemColumns set, a '|' is written as the line feed piece too, so the columns of an item end
// up separated by Chr(10).
std::string QuoteText(std::string_view text, bool itemColumns) {
  std::string out = "\"";
  for (char c : text) {
    std::string_view piece;
    for (const EscapedChar& escape : Escapes)
      if (escape.character == c) piece = escape.piece;
    if (itemColumns && c == '|') piece = Escapes[1].piece;
    if (piece.empty()) out += c;
    else out += piece;
  }
  return out + "\"";
}

// One left-to-right pass, so that a decoded quote never joins the characters
// after it into another piece.
std::string UnquoteText(std::string_view argument, bool itemColumns) {
  // Text too short to hold two quotes gives an empty result. Otherwise the outer two characters
  // are dropped without a look at what they are.
  if (argument.size() < 2) return "";
  std::string_view text = argument.substr(1, argument.size() - 2);
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const EscapedChar* match = nullptr;
    // The pieces differ in their character number, so at most one of them matches at a given
    // position.
    for (const EscapedChar& escape : Escapes)
      if (text.substr(i).starts_with(escape.piece)) match = &escape;
    if (!match) {
      out += text[i++];
      continue;
    }
    // Reverses the column rule of QuoteText: with itemColumns set, every Chr(10) piece comes back
    // as '|'.
    out += itemColumns && match->character == '\n' ? '|' : match->character;
    i += match->piece.size();
  }
  return out;
}

// Reads blanks, one optional sign, an optional base prefix and then digits up to the first
// character that is none. "-$1F" gives -31, "12px" gives 12 and "abc" gives 0.
int64_t NumericValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) i++;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') base = 16, i++;
  else if (i < text.size() && text[i] == '%') base = 2, i++;
  int64_t value = 0;
  for (; i < text.size(); i++) {
    char c = text[i];
    // 99 lies above every base, so any other character ends the number, as do the letters a to f
    // in a decimal one.
    int digit = c >= '0' && c <= '9' ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
    if (digit >= base) break;
    // Clamping after each digit keeps value * base + digit far inside int64_t, however long the
    // text is.
    value = std::min(value * base + digit, NumericLimit);
  }
  return negative ? -value : value;
}

// Strips spaces only; tabs stay.
std::string Trim(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return "";
  size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(start, end - start + 1));
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // An empty pattern matches at every position, so the loop below would not end.
  if (from.empty()) return text;
  // The search goes on behind the inserted text, so a replacement that contains the pattern is not
  // replaced again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Returns the index of the ',' or ')' that ends the argument, or the line's length when neither
// follows.
size_t FindArgumentEnd(std::string_view line, size_t position) {
  size_t i = position;
  while (i < line.size()) {
    char c = line[i];
    if (c == '"' || c == '(') {
      size_t close = line.find(c == '"' ? '"' : ')', i + 1);
      // An unclosed quote or parenthesis takes the rest of the line into the argument.
      if (close == std::string_view::npos) return line.size();
      i = close + 1;
    } else if (c == ',' || c == ')') {
      return i;
    } else {
      i++;
    }
  }
  return line.size();
}

std::string GetCallName(std::string_view line) {
  size_t open = line.find('(');
  if (open == std::string_view::npos) return "";
  size_t equals = line.find('=');
  // Only an '=' before the parenthesis marks an assignment: "w = OpenWindow(1)" gives
  // "OpenWindow", while an '=' among the arguments is ignored.
  size_t start = equals != std::string_view::npos && equals < open ? equals + 1 : 0;
  return Trim(line.substr(start, open - start));
}

bool IsAssignmentForm(std::string_view line) {
  size_t equals = line.find('='), open = line.find('(');
  return equals != std::string_view::npos && (open == std::string_view::npos || equals < open);
}

std::string AssignedName(std::string_view line) { return Trim(line.substr(0, line.find('='))); }

std::vector<std::string> SplitArguments(std::string_view line) {
  std::vector<std::string> arguments;
  size_t position = line.find('(');
  if (position == std::string_view::npos) return arguments;
  // The bound is inclusive so that a line ending right after '(' or ',' still yields its last,
  // empty argument.
  for (position++; position <= line.size();) {
    size_t end = FindArgumentEnd(line, position);
    arguments.push_back(Trim(line.substr(position, end - position)));
    if (end >= line.size() || line[end] == ')') break;
    position = end + 1;
  }
  // "f()" yields one empty argument and counts as none; "f(,)" keeps its two empty ones.
  if (arguments.size() == 1 && arguments[0].empty()) arguments.clear();
  return arguments;
}

std::string ArgumentAt(const std::vector<std::string>& arguments, size_t k) {
  return k < arguments.size() ? arguments[k] : std::string();
}

std::string StripHash(std::string_view name) {
  return std::string(name.starts_with('#') ? name.substr(1) : name);
}

std::string InnerName(std::string_view argument) {
  size_t open = argument.find('(');
  if (open == std::string_view::npos) return "";
  size_t close = argument.find(')', open + 1);
  // Without a closing parenthesis the rest of the text is taken.
  return Trim(argument.substr(open + 1, close == std::string_view::npos ? close : close - open - 1));
}
