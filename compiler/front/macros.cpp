// Macros: the definition table, body collection, the textual expansion pass run
// on every statement, and the error report of expanded text. Expansions are
// written into one buffer allocated once, so statement pointers stay valid.
#include "front/macros.h"
#include "base/errors.h"
#include "decl/modules.h"
#include "decl/names.h"
#include "decl/variables.h"
#include "front/keywords.h"
#include "front/statements.h"
#include "front/tokenizer.h"
#include "lib/residents.h"
#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

struct MacroRecord {
  std::string Name;
  std::vector<std::string> Parameters;   // lower case
  std::vector<std::string> Defaults;     // of the last parameters
  std::string Body;                      // lines joined by LineEndMark
  bool WithoutParentheses = false;
  bool FromResident = false;
  bool Public = false;                   // defined inside DeclareModule
  std::string Module;                    // its module's name, empty outside modules
  std::string Key;                       // its key in the table
  bool Expanding = false;
  int ExpansionCount = 0;
};

constexpr size_t ExpansionBufferSize = 1000000, ExpansionLimit = 900000;
// Macro uses inside the arguments of others: each level copies the rest of the
// text once, so the depth is held where an expression of it would fail anyway.
constexpr int MaxArgumentNesting = 500;
int ArgumentNesting = 0;   // arguments being expanded now; back at 0 after each statement

// By lower-case name, "module::name" for a module's macros.
std::unordered_map<std::string, MacroRecord> Macros;
MacroRecord* Defining = nullptr;
bool LastLineEndedWithColon = false;
std::vector<char> ExpansionBuffer;
const char* ExpandedEnd = nullptr;      // end of the expanded part of the buffer's statement text
const char* StatementStart = nullptr;   // the statement being compiled
int BodyExpansionCount = 0;             // ExpansionCount of the body being copied, 0 outside bodies
// The names of the macros, marked by their case-blind hash: a name whose mark
// is clear is no macro's, so most statements need no expansion pass. Undefining
// leaves the mark (which then only costs a pass); ResetMacros sets them anew.
std::bitset<4096> MacroNameMarks;

size_t MarkOf(std::string_view name) { return CaseBlindHash()(name) % MacroNameMarks.size(); }
void MarkMacroName(std::string_view name) { MacroNameMarks.set(MarkOf(name)); }
bool MayBeMacroName(std::string_view name) { return MacroNameMarks.test(MarkOf(name)); }

bool InBuffer(const char* p) {
  return !ExpansionBuffer.empty() && p >= ExpansionBuffer.data() && p < ExpansionBuffer.data() + ExpansionBuffer.size();
}

std::string MacroKey(const ModuleRecord* module, const std::string& name) {
  return module ? LowerCaseName(module->Name) + "::" + LowerCaseName(name) : LowerCaseName(name);
}

MacroRecord* FindKey(const std::string& key) {
  auto found = Macros.find(key);
  return found == Macros.end() ? nullptr : &found->second;
}

// The macro a name means here. After `M::` the module's own (a private one is
// error 280), else a global one without parentheses; otherwise the used
// modules' public ones, then the global table outside modules, the resident
// macros and the module's own inside one.
MacroRecord* FindMacro(const std::string& name, ModuleRecord* prefix = nullptr) {
  if (!MayBeMacroName(name)) return nullptr;
  if (prefix) {
    MacroRecord* own = FindKey(MacroKey(prefix, name));
    if (own && !own->Public && prefix != CurrentModule()) return SetCompileErrorFormatted(280, {name}), nullptr;
    MacroRecord* global = own ? nullptr : FindKey(MacroKey(nullptr, name));
    return own ? own : global && global->WithoutParentheses ? global : nullptr;
  }
  for (ModuleRecord* used : UsedModules())
    if (MacroRecord* m = FindKey(MacroKey(used, name)); m && m->Public) return m;
  MacroRecord* global = FindKey(MacroKey(nullptr, name));
  if (!CurrentModule() || (global && global->FromResident)) return global;
  return FindKey(MacroKey(CurrentModule(), name));
}

// Past a string or character literal starting at p.
const char* SkipLiteral(const char* p) {
  char quote = *p++;
  while (*p && *p != LineEndMark && *p != quote) ++p;
  return *p == quote ? p + 1 : p;
}

}  // namespace

const char* FindStatementEnd(const char* start) {
  static constexpr char LineEndStop[] = {LineEndMark, 0};
  if (*start == '!') return start + std::strcspn(start, LineEndStop);
  const char* p = start;
  while (*p && *p != LineEndMark && *p != ';') {
    if (*p == '"' || *p == '\'') { p = SkipLiteral(p); continue; }
    if (*p == ':' && p[1] != ':' && (p == start || p[-1] != ':')) break;
    ++p;
  }
  return p;
}

namespace {

// End of one argument or default value: ',' or ')' at bracket depth 0.
const char* ScanMacroArgument(const char* p) {
  int depth = 0;
  while (*p && *p != LineEndMark && *p != ';' && !(depth == 0 && (*p == ',' || *p == ')'))) {
    if (*p == '"' || *p == '\'') { p = SkipLiteral(p); continue; }
    if (*p == '(' || *p == '[') ++depth;
    else if (*p == ')' || *p == ']') --depth;
    ++p;
  }
  return p;
}

std::string_view Trimmed(const char* from, const char* to) {
  while (from < to && (*from == ' ' || *from == '\t')) ++from;
  while (to > from && (to[-1] == ' ' || to[-1] == '\t')) --to;
  return std::string_view(from, size_t(to - from));
}

// ---- definition ----
bool ReadParameters(MacroRecord& m) {
  for (bool first = true;; first = false) {
    ReadToken();
    if (first && Tokens.TokenText.empty() && Tokens.TokenOperator == ')') return ReadOperator(), true;
    std::string name = LowerCaseName(Tokens.TokenText);
    if (name.empty() || !IsIdentifierStart(name[0]) || Tokens.TokenDollar) return SetError(1), false;
    for (const std::string& p : m.Parameters)
      if (p == name) return SetCompileErrorFormatted(235, {std::string(Tokens.TokenText)}), false;
    m.Parameters.push_back(name);
    if (Tokens.TokenOperator == '=') {
      const char* end = ScanMacroArgument(SourceCursor);
      std::string value(Trimmed(SourceCursor, end));
      if (value.empty()) return SetError(197), false;
      m.Defaults.push_back(value);
      SourceCursor = end;
      ReadOperator();
    } else if (!m.Defaults.empty()) {
      return SetError(205), false;
    }
    if (Tokens.TokenOperator == ')') return ReadOperator(), true;
    if (Tokens.TokenOperator != ',') return SetError(1), false;
  }
}

// ---- expansion ----
using Arguments = std::unordered_map<std::string, std::string>;   // parameter -> text

void ExpandText(const char* p, const char* end, const Arguments* arguments, std::string& out);

bool TooBig(const std::string& out) { return out.size() > ExpansionLimit ? (SetError(353), true) : false; }

// A '#' glued between a name and the replaced name is dropped.
void DropGluedHashBefore(std::string& out) {
  size_t n = out.size();
  if (n >= 2 && out[n - 1] == '#' && IsIdentifierChar(out[n - 2])) out.pop_back();
}

// The arguments of a use at p (just after the name, at the '('); nullptr on error.
const char* ReadArguments(const MacroRecord& m, const char* p, const Arguments* outer, Arguments& into) {
  while (*p == ' ' || *p == '\t') ++p;
  ++p;   // '('
  std::vector<std::string> texts;
  for (;;) {
    const char* end = ScanMacroArgument(p);
    std::string_view text = Trimmed(p, end);
    if (!(texts.empty() && text.empty() && *end == ')' && m.Parameters.empty())) {
      if (text.empty()) return SetError(229), nullptr;
      if (texts.size() >= m.Parameters.size()) return SetCompileErrorFormatted(52, {m.Name}), nullptr;
      if (ArgumentNesting >= MaxArgumentNesting) return SetError(111), nullptr;
      std::string& expanded = texts.emplace_back();
      ++ArgumentNesting;
      ExpandText(text.data(), text.data() + text.size(), outer, expanded);
      --ArgumentNesting;
      if (ErrorPending()) return nullptr;
    }
    if (*end == ')') { p = end + 1; break; }
    if (*end != ',') return SetError(1), nullptr;
    p = end + 1;
  }
  size_t firstDefault = m.Parameters.size() - m.Defaults.size();
  if (texts.size() < firstDefault) return SetCompileErrorFormatted(214, {m.Name}), nullptr;
  for (size_t i = 0; i < m.Parameters.size(); ++i)
    into[m.Parameters[i]] = i < texts.size() ? std::move(texts[i]) : m.Defaults[i - firstDefault];
  return p;
}

// Expands the use of m whose name ends at p; returns where the source continues.
const char* ExpandUse(MacroRecord& m, const char* p, const Arguments* outer, std::string& out) {
  if (m.Expanding) return SetError(204), nullptr;
  Arguments arguments;
  if (!m.WithoutParentheses && !(p = ReadArguments(m, p, outer, arguments))) return nullptr;
  ++m.ExpansionCount;
  m.Expanding = true;
  int outerCount = BodyExpansionCount;
  BodyExpansionCount = m.ExpansionCount;
  DropGluedHashBefore(out);
  ExpandText(m.Body.data(), m.Body.data() + m.Body.size(), &arguments, out);
  BodyExpansionCount = outerCount;
  m.Expanding = false;
  return p;
}

// A use of m whose name ends at nameEnd, or the name copied when m takes
// parentheses and none follow. Returns where the scan continues.
const char* ExpandMacroName(MacroRecord& m, const std::string& name, const char* nameEnd, const Arguments* arguments,
                            std::string& out, bool& replaced) {
  const char* after = nameEnd;
  while (*after == ' ' || *after == '\t') ++after;
  if (!m.WithoutParentheses && *after != '(') return out += name, nameEnd;
  replaced = true;
  return ExpandUse(m, nameEnd, arguments, out);
}

// `Module::Name` at p: the module's macro expanded, anything else copied as written.
const char* ExpandQualifiedName(const char* p, const char* moduleEnd, const char* end, const Arguments* arguments,
                                std::string& out) {
  const char* nameStart = moduleEnd + 2;
  const char* nameEnd = nameStart;
  while (nameEnd < end && IsIdentifierChar(*nameEnd)) ++nameEnd;
  ModuleRecord* module = FindModuleNamed(std::string(p, moduleEnd));
  std::string name(nameStart, nameEnd);
  MacroRecord* m = module && IsIdentifierStart(*nameStart) ? FindMacro(name, module) : nullptr;
  if (!m) {
    out.append(p, nameEnd);
    return ErrorPending() ? nullptr : nameEnd;
  }
  bool replaced = false;
  return ExpandMacroName(*m, std::string(p, nameEnd), nameEnd, arguments, out, replaced);
}

// One name at p (ending at nameEnd): a parameter, MacroExpandedCount, a macro
// use or a plain name. Returns where the scan continues.
const char* ExpandName(const char* p, const char* nameEnd, const Arguments* arguments, std::string& out) {
  std::string name(p, nameEnd);
  size_t n = out.size();
  bool afterLooseHash = n >= 1 && out[n - 1] == '#' && !(n >= 2 && IsIdentifierChar(out[n - 2]));
  const char* next = nameEnd;
  bool replaced = false;
  const std::string* argument = nullptr;
  if (arguments && !afterLooseHash) {
    auto found = arguments->find(LowerCaseName(name));
    if (found != arguments->end()) argument = &found->second;
  }
  if (afterLooseHash) {
    out += name;   // a constant's name
  } else if (argument) {
    DropGluedHashBefore(out);
    out += *argument;
    replaced = true;
  } else if (BodyExpansionCount > 0 && strcasecmp(name.c_str(), "MacroExpandedCount") == 0) {
    out += std::to_string(BodyExpansionCount);
    replaced = true;
  } else if (MacroRecord* m = FindMacro(name)) {
    next = ExpandMacroName(*m, name, nameEnd, arguments, out, replaced);
  } else {
    out += name;
  }
  if (next && replaced && *next == '#' && IsIdentifierStart(next[1])) ++next;
  return next;
}

// Inside a With, a '\\' not after a name, ')' or ']' starts a field of the With's expression.
bool StartsFieldAccess(const std::string& out) {
  char before = out.empty() ? ' ' : out.back();
  return !IsIdentifierChar(before) && before != ')' && before != ']';
}

void ExpandText(const char* p, const char* end, const Arguments* arguments, std::string& out) {
  bool escapes = false;
  while (p < end && !ErrorPending() && !TooBig(out)) {
    char c = *p;
    if (c == '"' || c == '\'') {
      const char* close = p + 1;
      while (close < end && *close != c && *close != LineEndMark) close += (escapes && *close == '\\' && close + 1 < end) ? 2 : 1;
      if (close < end && *close == c) ++close;
      out.append(p, close);
      p = close;
    } else if (c == ';') {
      const char* lineEnd = p;
      while (lineEnd < end && *lineEnd != LineEndMark) ++lineEnd;
      out.append(p, lineEnd);
      p = lineEnd;
    } else if (IsIdentifierStart(c)) {
      const char* nameEnd = p;
      while (nameEnd < end && IsIdentifierChar(*nameEnd)) ++nameEnd;
      if (nameEnd < end && *nameEnd == '$') ++nameEnd;
      if (nameEnd + 1 < end && nameEnd[0] == ':' && nameEnd[1] == ':') {
        if (!(p = ExpandQualifiedName(p, nameEnd, end, arguments, out))) return;
        continue;
      }
      const char* next = ExpandName(p, nameEnd, arguments, out);
      if (!next) return;
      p = next;
    } else if (c == '\\' && !arguments && Statements.WithActive && StartsFieldAccess(out)) {
      out += Statements.WithPrefix;
      out += c;
      ++p;
    } else if (IsIdentifierChar(c)) {
      const char* digitsEnd = p;
      while (digitsEnd < end && IsIdentifierChar(*digitsEnd)) ++digitsEnd;
      out.append(p, digitsEnd);
      p = digitsEnd;
    } else {
      out += c;
      ++p;
    }
    escapes = c == '~';
  }
}

// The expansion buffer's private folder for the macro file: created 0700 and
// refused when it is not a directory of ours.
std::string PrivateFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  std::string base = cache && *cache ? cache : home && *home ? std::string(home) + "/.cache" : "";
  if (base.empty()) return "";
  mkdir(base.c_str(), 0700);
  std::string folder = base + "/mallowscript";
  mkdir(folder.c_str(), 0700);
  struct stat info;
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) return "";
  chmod(folder.c_str(), 0700);
  return folder;
}

void WriteMacroFile(const std::string& text) {
  std::string folder = PrivateFolder();
  if (folder.empty()) return;
  std::string path = folder + "/Macro.out", temporary = path + ".tmp";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
  close(fd);
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) unlink(temporary.c_str());
}

}  // namespace

void BeginMacroDefinition(const char* afterWord) {
  SourceCursor = afterWord;
  ReadToken();
  std::string name(Tokens.TokenText);
  if (name.empty() || !IsIdentifierStart(name[0])) return SetError(64);
  if (FindMacro(name)) return SetCompileErrorFormatted(194, {name});
  MacroRecord m;
  m.Name = name;
  m.Module = CurrentModule() ? CurrentModule()->Name : "";
  m.Public = InDeclareModule();
  if (Tokens.TokenOperator == OpEnd) {
    if (FindDeclaredVariable(name)) return SetCompileErrorFormatted(199, {name});
    if (LookupCompilerKeyword(name)) return SetCompileErrorFormatted(195, {name});
    m.WithoutParentheses = true;
  } else if (Tokens.TokenOperator != '(' || !ReadParameters(m)) {
    if (!ErrorPending()) SetError(1);
    return;
  }
  if (Tokens.TokenOperator != OpEnd) return SetError(4);
  m.Key = MacroKey(CurrentModule(), name);
  MarkMacroName(m.Name);
  Defining = &(Macros[m.Key] = std::move(m));
  LastLineEndedWithColon = false;
  Statements.InMacroDefinition = true;
}

void CollectMacroLine(const char* statementStart) {
  const char* end = FindStatementEnd(statementStart);
  bool endedWithColon = *end == ':';
  std::string_view text(statementStart, size_t(end + (endedWithColon ? 1 : 0) - statementStart));
  SourceCursor = end;
  ReadOperator();
  if (text.size() >= 8 && strncasecmp(text.data(), "EndMacro", 8) == 0 &&
      (text.size() == 8 || !IsIdentifierChar(text[8]))) {
    std::string& body = Defining->Body;
    if (LastLineEndedWithColon && !body.empty() && body.back() == ':') body.pop_back();
    while (!body.empty() && (body.back() == ' ' || body.back() == '\t')) body.pop_back();
    Statements.InMacroDefinition = false;
    Defining = nullptr;
    return;
  }
  if (Trimmed(text.data(), text.data() + text.size()).empty()) return;
  if (!Defining->Body.empty()) Defining->Body += LineEndMark;
  Defining->Body += text;
  LastLineEndedWithColon = endedWithColon;
}

namespace {

// The end of the statement at `start`, as FindStatementEnd finds it, and
// whether expanding the statement may change it: a name in it may be a
// macro's, or a field access may take a With's expression. Literals are not
// told apart for that (the pass reads them its own way): a name in one only
// costs the full pass, which leaves it be.
const char* ScanForExpansion(const char* start, bool& mayExpand) {
  mayExpand = false;
  char quote = 0;   // the literal open, if any
  const char* p = start;
  for (char c = *p; c && c != LineEndMark; c = *p) {
    if (IsIdentifierChar(c)) {
      const char* nameEnd = p;
      while (IsIdentifierChar(*nameEnd)) ++nameEnd;
      if (IsIdentifierStart(c) && *nameEnd == '$') ++nameEnd;
      if (IsIdentifierStart(c) && MayBeMacroName(std::string_view(p, size_t(nameEnd - p)))) mayExpand = true;
      p = nameEnd;
      continue;
    }
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';' || (c == ':' && p[1] != ':' && (p == start || p[-1] != ':'))) {
      break;
    }
    if (c == '\\' && Statements.WithActive) mayExpand = true;
    ++p;
  }
  if (size_t(p - start) > ExpansionLimit) mayExpand = true;   // the pass reports it too long
  return p;
}

// The statement at `start` with its macros expanded into the buffer, or `start`
// when nothing changes. Out of line: the tests before it run for every
// statement, and most find nothing to expand.
[[gnu::noinline]] const char* ExpandStatement(const char* start) {
  const char* wordEnd = start;
  while (IsIdentifierChar(*wordEnd)) ++wordEnd;
  std::string_view word(start, size_t(wordEnd - start));
  if (*start == '!' || (word.size() == 5 && strncasecmp(start, "Macro", 5) == 0) ||
      (word.size() == 13 && strncasecmp(start, "UndefineMacro", 13) == 0))
    return start;
  bool mayExpand;
  const char* end = ScanForExpansion(start, mayExpand);
  if (!mayExpand) return start;
  std::string out;
  ExpandText(start, end, nullptr, out);
  if (ErrorPending() || out == std::string_view(start, size_t(end - start))) return start;
  if (ExpansionBuffer.empty()) ExpansionBuffer.resize(ExpansionBufferSize);
  size_t at = InBuffer(start) ? size_t(start + std::strlen(start) + 1 - ExpansionBuffer.data()) : 0;
  size_t rest = std::strlen(end);
  if (at + out.size() + rest + 1 > ExpansionBufferSize) return SetError(353), start;
  char* target = ExpansionBuffer.data() + at;
  std::memcpy(target, out.data(), out.size());
  std::memcpy(target + out.size(), end, rest + 1);
  ExpandedEnd = target + out.size();
  return StatementStart = target;
}

}  // namespace

const char* ExpandStatementMacros(const char* start) {
  StatementStart = start;
  if (InBuffer(start) && start < ExpandedEnd) return start;
  if (Macros.empty() && !Statements.WithActive) return start;   // nothing to expand
  return ExpandStatement(start);
}

void UndefineMacroStatement(const char* afterWord) {
  SourceCursor = afterWord;
  ReadToken();
  ModuleRecord* prefix = nullptr;
  if (Tokens.TokenOperator == OpModule) {
    std::string module(Tokens.TokenText);
    prefix = FindModuleNamed(module);
    if (!prefix) return SetCompileErrorFormatted(278, {module});
    ReadToken();
  }
  if (Tokens.TokenText.empty() || Tokens.TokenOperator != OpEnd) return SetError(1);
  MacroRecord* m = FindMacro(std::string(Tokens.TokenText), prefix);
  if (!m) return;
  if (m->FromResident) return SetError(262);
  std::string key = m->Key;
  Macros.erase(key);
}

void CheckPublicMacroClash(const std::string& module) {
  for (const auto& [key, m] : Macros)
    if (m.Public && CaseBlindEqual()(m.Module, module) && FindMacro(m.Name))
      return SetCompileErrorFormatted(287, {m.Name});
}

bool InMacroExpansion() { return StatementStart && InBuffer(StatementStart) && StatementStart < ExpandedEnd; }

void NoteMacroError() {
  if (!ErrorPending() || CompileError.FromSource || !InMacroExpansion() || !CompileError.MacroText.empty()) return;
  const char* text = StatementStart;
  while (InBuffer(text - 1) && text[-1] != 0) --text;   // start of the expanded statement text
  std::string expansion(text, ExpandedEnd);
  int line = 1;
  for (const char* p = text; p < StatementStart; ++p) line += *p == LineEndMark;
  for (char& c : expansion)
    if (c == LineEndMark) c = '\n';
  CompileError.MacroLine = line;
  CompileError.MacroText = expansion;
  WriteMacroFile(expansion + "\n");
}

void CollectResidentMacros(std::deque<ResidentMacro>& into) {
  std::vector<const MacroRecord*> own;   // in name order: the file is the same at every run
  for (const auto& [key, m] : Macros)
    if (!m.FromResident && m.Module.empty()) own.push_back(&m);
  std::sort(own.begin(), own.end(), [](const MacroRecord* a, const MacroRecord* b) { return a->Key < b->Key; });
  for (const MacroRecord* p : own) {
    const MacroRecord& m = *p;
    uint32_t flags = 1 | (m.WithoutParentheses ? 2 : 0);
    into.push_back(ResidentMacro{m.Name, flags, m.Parameters, m.Defaults, m.Body});
  }
}

void ResetMacros() {
  Macros.clear();
  MacroNameMarks.reset();
  Defining = nullptr;
  ExpandedEnd = StatementStart = nullptr;
  for (const ResidentMacro& r : ResidentTables.Macros) {
    MacroRecord m;
    m.Name = r.Name;
    for (const std::string& p : r.Parameters) m.Parameters.push_back(LowerCaseName(p));
    m.Defaults = r.Defaults;
    m.Body = r.Body;
    m.WithoutParentheses = r.Flags & 2;
    m.FromResident = true;
    m.Key = LowerCaseName(r.Name);
    MarkMacroName(m.Name);
    Macros.emplace(m.Key, std::move(m));
  }
}
