// Indentation by block keywords: a line's indentation is that of the statement
// above, plus the statement's After and the line's own Before, in steps; lines
// that continue a statement are aligned inside it, and trailing comments follow
// the comment of the line above. The keyword table is the scanner's.
#include "indentation.h"

#include "scanner/scanner.h"
#include "textrules.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsNameChar(char c) { return IsIdentifierChar((unsigned char)c); }

std::string Step(const IndentOptions& options) {
  return options.RealTab ? std::string("\t") : std::string(size_t(std::max(options.TabLength, 1)), ' ');
}

// Past a string, escaped string or character constant starting at `i` (to the end when open).
size_t SkipQuotedText(std::string_view text, size_t i) {
  if (text[i] == '~') {
    for (i += 2; i < text.size(); i++) {
      if (text[i] == '\\') i++;
      else if (text[i] == '"') return i + 1;
    }
    return text.size();
  }
  size_t close = text.find(text[i], i + 1);
  return close == std::string_view::npos ? text.size() : close + 1;
}

bool OpensQuoted(std::string_view text, size_t i) {
  return text[i] == '"' || text[i] == '\'' || (text[i] == '~' && i + 1 < text.size() && text[i + 1] == '"');
}

// A trailing tab counts as a whole step whatever RealTab says. Otherwise up to TabLength blanks
// go, stopping at a tab, so mixed indentation shrinks piece by piece.
void RemoveOneStep(std::string& indent, const IndentOptions& options) {
  if (indent.empty()) return;
  if (indent.back() == '\t') {
    indent.pop_back();
    return;
  }
  for (int n = 0; n < options.TabLength && !indent.empty() && indent.back() == ' '; n++) indent.pop_back();
}

// The keywords that end a continuation alignment walk at themselves.
bool IsAlignmentKeyword(int keyword) {
  static const char* const Names[] = {
      "Align", "Break", "Case", "CompilerCase", "CompilerElseIf", "CompilerError", "CompilerIf", "CompilerWarning",
      "Debug", "DebugLevel", "Define", "Dim", "ElseIf", "End", "Enumeration", "EnumerationBinary", "Global", "If",
      "Import", "IncludeFile", "IncludePath", "NewList", "NewMap", "ProcedureReturn", "Protected", "Select",
      "Shared", "Static", "Step", "Until", "While", "XIncludeFile"};
  for (const char* name : Names)
    if (FindKeyword(name) == keyword) return true;
  return false;
}

}  // namespace

std::string IndentableText::LogicalLine(int line) const {
  int first = line, last = line, count = LineCount();
  while (first > 0 && LineTextContinues(Line(first - 1))) first--;
  while (last < count - 1 && LineTextContinues(Line(last))) last++;
  std::string text = Line(first);
  for (int i = first + 1; i <= last; i++) text += "\n" + Line(i);
  return text;
}

IndentableLines::IndentableLines(std::vector<std::string> lines) : lines_(std::move(lines)) {
  // The flag is stored before EnableJS switches it on and after DisableJS switches it off, so both
  // marker lines count as ordinary code and are indented.
  bool inside = false;
  for (const std::string& line : lines_) {
    std::string_view code = TrimLeadingBlanks(line);
    int keyword = FindKeyword(code.substr(0, code.find_first_of(" \t:;")));
    if (keyword == KeywordDisableJS) inside = false;
    inline_.push_back(inside && keyword != KeywordDisableJS);
    if (keyword == KeywordEnableJS) inside = true;
  }
}

void GetLineIndentChange(std::string_view text, int& before, int& after) {
  before = after = 0;
  size_t i = LeadingBlanks(text).size();
  if (i < text.size() && text[i] == '!') return;
  while (i < text.size()) {
    char c = text[i];
    if (IsNameChar(c)) {
      int row = FindIndentKeyword(text.substr(i));
      if (row >= 0) {
        const IndentKeywordRow& keyword = IndentKeywords[size_t(row)];
        before += keyword.Before;
        // A block opened and closed on one line must cancel out. A row of 0/+1 followed by one of
        // -1/0 gives after 1, before -1; folding makes after 0 and clears before, so neither this
        // line nor the next moves.
        if (after != 0 && before != 0) after += before, before = 0;
        after += keyword.After;
      }
      while (i < text.size() && IsNameChar(text[i])) i++;
    } else if (OpensQuoted(text, i)) {
      i = SkipQuotedText(text, i);
    } else if (c == '#') {
      for (i++; i < text.size() && IsNameChar(text[i]); i++) {}
    } else if (c == '*' || c == '\\') {
      for (i++; i < text.size() && IsBlank(text[i]); i++) {}
      while (i < text.size() && IsNameChar(text[i])) i++;
    } else if (c == ';') {
      return;
    } else {
      i++;
    }
  }
}

std::string AlignTrailingComment(std::string_view line, std::string_view reference, const IndentOptions& options) {
  // These are byte offsets for cutting the text; the comparison below uses display columns,
  // because tabs and multi-byte characters make the two differ.
  int c = FindCommentColumn(line), b = FindCommentColumn(reference);
  if (c < 0 || b < 0) return std::string(line);
  std::string code(TrimTrailingBlanks(line.substr(0, size_t(c))));
  int referenceColumn = TextDisplayWidth(reference.substr(0, size_t(b)), options.TabLength);
  int column = TextDisplayWidth(code, options.TabLength);
  if (referenceColumn < column) return std::string(line);
  std::string padding;
  if (options.RealTab) {
    // Tabs go up to the last tab stop not beyond the target, blanks do the rest. With target 10
    // and TabLength 4 the stop is 8, so code 9 wide gets no tab and one blank.
    int tabStop = referenceColumn - referenceColumn % std::max(options.TabLength, 1);
    while (TextDisplayWidth(code + padding, options.TabLength) < tabStop) padding += '\t';
    padding.append(size_t(std::max(referenceColumn - TextDisplayWidth(code + padding, options.TabLength), 0)), ' ');
  } else {
    padding.assign(size_t(referenceColumn - column), ' ');
  }
  return code + padding + std::string(line.substr(size_t(c)));
}

// Walks backwards from the end of the statement to the place where the current operand or argument
// list starts, then returns whitespace as wide as the text before it. For "Foo(a," the walk stops
// at the bracket and the result is four blanks, which puts the next line under `a`.
std::string GetContinuationIndent(std::string_view statement, const IndentOptions& options) {
  if (options.TabIndentForSplittedLines) return std::string(LeadingBlanks(statement)) + Step(options);
  if (statement.empty()) return "";
  // Strings become "a" and comments blanks, so only code is looked at.
  std::string code(statement);
  for (size_t i = 0; i < code.size();) {
    if (OpensQuoted(code, i)) {
      size_t end = SkipQuotedText(code, i);
      // The masking keeps the length, so an offset found in `code` is also valid in `statement`.
      std::fill(code.begin() + long(i), code.begin() + long(end), 'a');
      i = end;
    } else if (code[i] == ';') {
      while (i < code.size() && code[i] != '\n') code[i++] = ' ';
    } else {
      i++;
    }
  }
  long p = long(code.size()) - 1;
  while (p >= 0 && IsBlank(code[size_t(p)])) p--;
  if (p < 0) return "";
  // How the line breaks off decides what stops the walk: 0 after a comma, 1 after + or |, 2 after
  // anything else, such as a word operator.
  int kind = code[size_t(p)] == ',' ? 0 : (code[size_t(p)] == '+' || code[size_t(p)] == '|') ? 1 : 2;
  if (IsNameChar(code[size_t(p)])) {
    while (p >= 0 && IsNameChar(code[size_t(p)])) p--;
  } else {
    p--;
  }
  // Offset just behind the element to align to, -1 while none is found. `depth` counts bracket
  // pairs entered from their closing side, whose contents must not stop the walk as an outer comma
  // or operator would.
  long point = -1;
  int depth = 0;
  while (p >= 0) {
    char c = code[size_t(p)];
    if (IsBlank(c)) {
      p--;
    } else if (c == ')' || c == ']' || c == '}') {
      depth++, p--;
    } else if (c == '(' || c == '[' || c == '{') {
      if (depth == 0) {
        point = p + 1;
        break;
      }
      depth--, p--;
    } else if (c == ',') {
      // After a trailing comma, earlier commas are passed so that arguments line up with the first
      // one. In "Foo(a, b +" the comma does stop the walk, and the next line goes under `b`.
      if (depth == 0 && kind != 0) {
        point = p + 1;
        break;
      }
      p--;
    } else if (c == ':') {
      // A double colon joins a qualified name and is stepped over; a single one separates
      // statements and ends the walk.
      if (p > 0 && code[size_t(p - 1)] == ':') {
        p -= 2;
        continue;
      }
      point = p + 1;
      // Only for + and |: in "If a = b And" the sign is passed over and the walk goes on to If,
      // aligning under `a`.
      break;
    } else if (c == '=' && depth == 0 && kind == 1) {
      point = p + 1;
      break;
    } else if (std::string_view("+-*/|&!").find(c) != std::string_view::npos) {
      // No break here: each operator further left replaces the point, and a bracket, comma, = or
      // keyword found later still overrides it.
      if (depth == 0 && kind == 1) point = p + 1;
      p--;
    } else if (IsNameChar(c)) {
      long end = p + 1;
      while (p >= 0 && IsNameChar(code[size_t(p)])) p--;
      long nameStart = p + 1;
      long q = p;
      while (q >= 0 && IsBlank(code[size_t(q)])) q--;
      // A name behind one of these characters is a field, type, constant or pointer, so it must
      // not be taken for a keyword.
      if (q >= 0 && std::string_view("\\.#*").find(code[size_t(q)]) != std::string_view::npos) continue;
      int keyword = FindKeyword(std::string_view(code).substr(size_t(nameStart), size_t(end - nameStart)));
      if (keyword && (IsAlignmentKeyword(keyword) || (keyword == FindKeyword("To") && kind != 0))) {
        point = end;
        break;
      }
      if (keyword && keyword == FindKeyword("Data")) {
        point = end;
        // The type belongs to the keyword, so the point moves behind it: in "Data.s a," it goes
        // from 4 to 6, and the next line aligns under `a`.
        if (size_t(point) < code.size() && code[size_t(point)] == '$') {
          point++;
        } else {
          long r = point;
          while (size_t(r) < code.size() && IsBlank(code[size_t(r)])) r++;
          if (size_t(r) < code.size() && code[size_t(r)] == '.') {
            for (r++; size_t(r) < code.size() && IsNameChar(code[size_t(r)]); r++) {}
            point = r;
          }
        }
        break;
      }
    } else {
      p--;
    }
  }
  if (point < 0) return "";
  size_t at = size_t(point);
  while (at < code.size() && IsBlank(code[at])) at++;
  // When nothing but blanks follows the point on its line, the first code of the following line
  // sets the column. "Foo(" followed by "  a," gives two blanks.
  if (at < code.size() && code[at] == '\n')
    for (at++; at < code.size() && IsBlank(code[at]); at++) {}
  size_t lineStart = statement.rfind('\n', at == 0 ? 0 : at - 1);
  lineStart = (lineStart == std::string_view::npos || at == 0) ? 0 : lineStart + 1;
  std::string result;
  for (size_t i = lineStart; i < at; i++) {
    char c = statement[i];
    // Tabs are copied so the width matches at any tab size. UTF-8 continuation bytes add nothing,
    // so a two-byte letter counts as one blank.
    if (c == '\t') result += '\t';
    else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) result += ' ';
  }
  return result;
}

// Carries `indent` and `after` from statement to statement. A start inside a continued statement
// is moved up to its first line, since the alignment needs the text from there.
void ReindentLines(IndentableText& text, int first, int last, const IndentOptions& options) {
  int count = text.LineCount();
  if (count == 0) return;
  last = std::min(last, count - 1);
  while (first >= 1 && LineTextContinues(text.Line(first - 1))) first--;
  std::string indent, previous;
  int before = 0, after = 0;
  if (first >= 1) {
    int n = first - 1;
    while (n >= 1 && IsBlankCodeLine(text.Line(n))) n--;
    // With only blank lines above, the line directly above supplies the indentation; otherwise the
    // whole statement is needed, as its keywords may stand on any of its lines.
    std::string reference = (n == 0 && IsBlankCodeLine(text.Line(0))) ? text.Line(first - 1) : text.LogicalLine(n);
    indent = LeadingBlanks(reference);
    GetLineIndentChange(reference, before, after);
    previous = text.Line(first - 1);
  }
  auto replace = [&](int line, const std::string& now) {
    if (text.Line(line) != now) text.SetLine(line, now);
  };
  for (int line = first; line <= last; line++) {
    std::string original = text.Line(line);
    std::string code(TrimLeadingBlanks(original));
    // Skipped lines leave `indent` and `after` untouched, so the next code line continues from the
    // statement before them.
    if (text.IsInlineCode(line) || (!code.empty() && code[0] == '!')) continue;
    int oldAfter = after;
    GetLineIndentChange(text.LogicalLine(line), before, after);
    // An opening line with After 1 followed by a line with Before -1 gives 0, so that line returns
    // to the opener's level.
    int delta = oldAfter + before;
    for (int n = 0; n < delta; n++) indent += Step(options);
    for (int n = 0; n < -delta && !indent.empty(); n++) RemoveOneStep(indent, options);
    if (code.empty()) {
      // An empty line still receives its indentation; IndentAfterNewLine places the caret behind
      // it.
      replace(line, indent);
      previous.clear();
    } else {
      previous = AlignTrailingComment(indent + code, previous, options);
      replace(line, previous);
    }
    if (line < last && LineTextContinues(original)) {
      // Built from the new indentation, not the old text, so continuation lines align to the
      // columns the statement has now.
      std::string statement = indent + code;
      do {
        // Advances the outer loop's counter too, so these lines are not indented again as
        // statements of their own.
        line++;
        std::string continuation = GetContinuationIndent(statement, options);
        original = text.Line(line);
        code = TrimLeadingBlanks(original);
        previous = AlignTrailingComment(continuation + code, previous, options);
        replace(line, previous);
        statement += "\n" + continuation + code;
      } while (line < last && LineTextContinues(original));
    }
  }
}

std::string IndentLineText(std::string_view line, const IndentOptions& options) {
  return Step(options) + std::string(line);
}

// Removes one leading tab or up to TabLength blanks, whatever RealTab says; a line without either
// comes back unchanged.
std::string UnindentLineText(std::string_view line, const IndentOptions& options) {
  if (!line.empty() && line[0] == '\t') return std::string(line.substr(1));
  size_t n = 0;
  while (n < line.size() && n < size_t(options.TabLength) && line[n] == ' ') n++;
  return std::string(line.substr(n));
}
