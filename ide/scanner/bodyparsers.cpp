// Readers of structure and interface bodies: the text between a header and
// its end keyword becomes one entry per field (blanks removed, with its Array,
// List or Map prefix) or per method (compact form). Compiler directives and
// union markers inside a body are passed over.
#include "scanner_private.h"

namespace {

// Words that stand in a body without declaring a member.
const char* const DirectiveWords[] = {"COMPILERIF",       "COMPILERELSE", "COMPILERENDIF",
                                      "COMPILERSELECT",   "COMPILERCASE", "COMPILERDEFAULT",
                                      "COMPILERENDSELECT"};

bool IsDirectiveWord(const std::string& upper) {
  for (const char* word : DirectiveWords) {
    if (upper == word) return true;
  }
  return false;
}

// A body as a NUL-terminated copy with a cursor and its current line start.
struct BodyCursor {
  std::string Text;
  const char* At;
  const char* LineStart;
  explicit BodyCursor(const char* body, size_t length)
      : Text(body, length), At(Text.c_str()), LineStart(Text.c_str()) {}
  bool AtEnd() const { return *At == 0; }
  void PassLineEnd() {
    if (At[0] == '\r' && At[1] == '\n') At++;
    At++;
    LineStart = At;
  }
  void SkipToLineEnd() {
    while (*At && !IsLineEndChar(*At)) At++;
  }
  bool LineContinues() const { return LineContinuesAt(LineStart, At); }
};

bool IsQuoteStart(const char* at) {
  return *at == '"' || *at == '\'' || (at[0] == '~' && at[1] == '"');
}

// Skips the rest of a statement: to a line end or a ":" that is no "::".
void SkipStatement(BodyCursor& body) {
  while (!body.AtEnd() && !IsLineEndChar(*body.At)) {
    if (body.At[0] == ':' && body.At[1] == ':')
      body.At += 2;
    else if (*body.At == ':')
      return;
    else if (*body.At == ';')
      body.SkipToLineEnd();
    else if (IsQuoteStart(body.At))
      SkipQuotedText(body.At);
    else
      body.At++;
  }
}

// Align <expression>: passed up to its statement end, following continued lines.
void SkipAlignStatement(BodyCursor& body) {
  body.At += 5;
  while (!body.AtEnd()) {
    char c = *body.At;
    if (IsQuoteStart(body.At)) {
      if (!SkipQuotedText(body.At)) return;
    } else if (c == ':') {
      return;
    } else if (c == ';' || IsLineEndChar(c)) {
      bool continues = body.LineContinues();
      body.SkipToLineEnd();
      if (!continues || body.AtEnd()) return;
      body.PassLineEnd();
    } else {
      body.At++;
    }
  }
}

// "Array ", "List " or "Map " before a field; advances past it and its blanks.
const char* CollectionPrefix(BodyCursor& body) {
  static const char* const prefixes[] = {"Array ", "List ", "Map "};
  size_t left = body.Text.size() - size_t(body.At - body.Text.c_str());
  for (const char* prefix : prefixes) {
    size_t word = std::string_view(prefix).size() - 1;
    if (left <= word + 1 ||
        !SameTextNoCase(std::string_view(body.At, word), std::string_view(prefix, word)) ||
        !IsBlankChar(body.At[word]))
      continue;
    const char* after = body.At + word;
    SkipBlanks(after);
    if (*after == '.') return nullptr;
    body.At = after;
    return prefix;
  }
  return nullptr;
}

void SkipNamePart(const char*& at) {
  SkipIdentifierChars(at);
  SkipBlanks(at);
}

// A "{", "[" or "(" group of a field, not past its line.
void SkipFieldGroup(const char*& at, char open, char close) {
  int depth = 0;
  while (*at && !IsLineEndChar(*at) && *at != ':' && *at != ';') {
    if (*at == '\'') {
      SkipQuotedText(at);
      continue;
    }
    if (*at == open) depth++;
    if (*at == close && --depth == 0) {
      at++;
      break;
    }
    at++;
  }
  SkipBlanks(at);
}

std::string WithoutBlanks(const char* from, const char* to) {
  std::string out;
  for (const char* p = from; p < to; p++) {
    if (!IsBlankChar(*p)) out += *p;
  }
  return out;
}

// One field declaration at the cursor: "*name$.type::name{..}[..](..)".
void ReadField(const char*& at) {
  if (*at == '*') {
    at++;
    SkipBlanks(at);
  }
  SkipIdentifierChars(at);
  if (*at == '$') at++;
  SkipBlanks(at);
  if (*at == '.') {
    at++;
    SkipBlanks(at);
    SkipNamePart(at);
  }
  if (at[0] == ':' && at[1] == ':') {
    at += 2;
    SkipBlanks(at);
    SkipNamePart(at);
  }
  if (*at == '{') SkipFieldGroup(at, '{', '}');
  if (*at == '[') SkipFieldGroup(at, '[', ']');
  if (*at == '(') SkipFieldGroup(at, '(', ')');
}

// Passes a method's parameter list; true when it stopped on its closing ")".
bool SkipParameterList(BodyCursor& body) {
  int depth = 0;
  while (!body.AtEnd()) {
    char c = *body.At;
    if (c == ':' && body.At[1] == ':') {
      body.At += 2;
    } else if (c == ':') {
      return false;
    } else if (c == ';' || IsLineEndChar(c)) {
      if (!body.LineContinues()) return false;
      body.SkipToLineEnd();
      if (body.AtEnd()) return false;
      body.PassLineEnd();
    } else if (IsQuoteStart(body.At)) {
      if (!SkipQuotedText(body.At)) return false;
    } else {
      if (c == '(') depth++;
      if (c == ')' && --depth == 0) return true;
      body.At++;
    }
  }
  return false;
}

// Passes comments, line ends and other filler one step at a time; true when
// the cursor stands where a member may start.
bool SkipToMemberStart(BodyCursor& body, bool pointerStarts) {
  char c = *body.At;
  if (c == ';')
    body.SkipToLineEnd();
  else if (IsLineEndChar(c))
    body.PassLineEnd();
  else if (IsIdentifierChar(c) || (pointerStarts && c == '*'))
    return true;
  else
    body.At++;
  return false;
}

}  // namespace

void ParseStructureBody(const char* text, size_t length, std::vector<std::string>& lines) {
  BodyCursor body(text, length);
  SkipBlanks(body.At);
  if (length >= 6 && SameTextNoCase(std::string_view(body.At, 5), "Align") &&
      !IsIdentifierChar(body.At[5]))
    SkipAlignStatement(body);
  while (!body.AtEnd()) {
    if (!SkipToMemberStart(body, true)) continue;
    const char* prefix = CollectionPrefix(body);
    const char* start = body.At;
    ReadField(body.At);
    std::string field = WithoutBlanks(start, body.At);
    std::string upper = UpperText(field);
    if (field.empty() || field == "*" || upper == "STRUCTUREUNION" ||
        upper == "ENDSTRUCTUREUNION" || IsDirectiveWord(upper)) {
      SkipStatement(body);
      continue;
    }
    lines.push_back((prefix ? std::string(prefix) : "") + field);
  }
}

void ParseInterfaceBody(const char* text, size_t length, std::vector<std::string>& lines) {
  BodyCursor body(text, length);
  while (!body.AtEnd()) {
    if (!SkipToMemberStart(body, false)) continue;
    const char* start = body.At;
    SkipIdentifierChars(body.At);
    std::string upper = UpperText(std::string_view(start, size_t(body.At - start)));
    if (*body.At == '$') body.At++;
    SkipBlanks(body.At);
    if (*body.At == '.') {
      body.At++;
      SkipBlanks(body.At);
      SkipNamePart(body.At);
    }
    if (body.At[0] == ':' && body.At[1] == ':') {
      body.At += 2;
      SkipBlanks(body.At);
      SkipNamePart(body.At);
    }
    if (*body.At == '(' && SkipParameterList(body)) {
      body.At++;
      if (!IsDirectiveWord(upper)) {
        lines.push_back(
            TrimBlanks(CompactCodeText(std::string_view(start, size_t(body.At - start)))));
      }
      continue;
    }
    SkipStatement(body);
  }
}
