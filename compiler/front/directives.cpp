// Compiler directives: CompilerIf / CompilerSelect levels steering SkipDepth,
// CompilerError / CompilerWarning, and the EnableJS and HeaderSection blocks.
// The raw blocks keep their own flags rather than raising SkipDepth, so the
// conditional directives inside them still decide which lines are copied.
#include "front/directives.h"
#include "base/errors.h"
#include "decl/constants.h"
#include "emit/output.h"
#include "expr/expression.h"
#include "front/statements.h"
#include "front/tokenizer.h"
#include <cstdint>
#include <string_view>
#include <strings.h>
#include <vector>

namespace {

constexpr size_t MaxDirectiveDepth = 63;

enum IfState : uint8_t {
  SkippingNoBranchYet = 0,   // this level raised SkipDepth
  CompilingBranch = 1,
  InsideSkippedRegion = 2,   // an outer directive skips it all; never touches SkipDepth
  SkippingAfterBranch = 3,   // this level raised SkipDepth
};

struct SelectLevel {
  int Skip = 0;         // SkipDepth at the CompilerSelect
  int64_t Value = 0;
  bool Matched = false;
};

std::vector<uint8_t> IfStates;          // innermost last
std::vector<SelectLevel> SelectLevels;  // innermost last

bool IsStatementEndChar(char c) { return !c || c == ':' || c == ';' || c == LineEndMark; }

bool SameWord(std::string_view word, std::string_view keyword) {
  return word.size() == keyword.size() && strncasecmp(word.data(), keyword.data(), word.size()) == 0;
}

// Reads tokens to the statement's end with nothing written and no error kept.
void SkipToStatementEnd(const char* from) {
  SourceCursor = from;
  ++SkipDepth;
  do {
    if (Tokens.TokenOperator == '"' || Tokens.TokenOperator == '\'') --SourceCursor;  // read the literal whole
    ReadToken();
  } while (Tokens.TokenOperator != OpEnd && !ErrorPending());
  --SkipDepth;
}

// Moves past the rest of the line (or expanded line) without reading it.
void PassLine(const char* from) {
  while (*from && *from != LineEndMark) ++from;
  SourceCursor = from;
  ReadOperator();
}

// True when the statement ends right after the word; the statement is then read.
bool NothingFollows(const char* afterWord) {
  SourceCursor = afterWord;
  ReadToken();
  return Tokens.TokenText.empty() && Tokens.StringLiteralLength < 0 && Tokens.TokenOperator == OpEnd;
}

bool ConditionFollows(const char* afterWord) {
  while (*afterWord == ' ' || *afterWord == '\t') ++afterWord;
  return !IsStatementEndChar(*afterWord);
}

// The rest of the statement as an integer constant, compiled without output.
bool EvaluateConstant(const char* afterWord, int64_t& value) {
  SourceCursor = afterWord;
  ExpressionResult result;
  ++DryRunDepth;
  bool compiled = CompileExpression(ExprComparisons | ExprWholeStatement | ExprKeepLiteral, ClassInteger, result);
  --DryRunDepth;
  if (!compiled) return false;
  if (result.Kind != KindConstant) return SetError(135), false;
  value = result.IsFloat() ? int64_t(result.FloatValue != 0) : result.IntValue;
  return true;
}

// ---- CompilerIf ----
// Inside a skipped region the nesting limit is not checked (its error would not
// count), but every level is kept so that each CompilerEndIf finds its own.
void CompilerIf(const char* afterWord) {
  if (SkipDepth > 0) return IfStates.push_back(InsideSkippedRegion), SkipToStatementEnd(afterWord);
  if (IfStates.size() >= MaxDirectiveDepth) return SetCompileErrorFormatted(29, {"CompilerIf"});
  int64_t value;
  if (!EvaluateConstant(afterWord, value)) return;
  IfStates.push_back(value ? CompilingBranch : SkippingNoBranchYet);
  if (!value) ++SkipDepth;
}

void CompilerElseIf(const char* afterWord) {
  if (IfStates.empty()) return SetCompileError(133);
  uint8_t& state = IfStates.back();
  if (state == SkippingNoBranchYet) {
    --SkipDepth;
    if (!ConditionFollows(afterWord)) return SetError(1);
    int64_t value;
    if (!EvaluateConstant(afterWord, value)) return;
    if (value) state = CompilingBranch;
    else ++SkipDepth;
    return;
  }
  if (state != InsideSkippedRegion && !ConditionFollows(afterWord)) return SetError(1);
  if (state == CompilingBranch) ++SkipDepth, state = SkippingAfterBranch;
  SkipToStatementEnd(afterWord);
}

void CompilerElse(const char* afterWord) {
  if (IfStates.empty()) return SetCompileError(133);
  uint8_t& state = IfStates.back();
  if (state == InsideSkippedRegion) return SkipToStatementEnd(afterWord);
  if (!NothingFollows(afterWord)) return SetCompileError(1);
  if (state == SkippingNoBranchYet) --SkipDepth, state = CompilingBranch;
  else if (state == CompilingBranch) ++SkipDepth, state = SkippingNoBranchYet;
  else state = SkippingNoBranchYet;
}

void CompilerEndIf(const char* afterWord) {
  if (IfStates.empty()) return SetCompileError(130);
  uint8_t state = IfStates.back();
  if (state == InsideSkippedRegion) return IfStates.pop_back(), SkipToStatementEnd(afterWord);
  if (!NothingFollows(afterWord)) return SetCompileError(1);
  if (state == SkippingNoBranchYet || state == SkippingAfterBranch) --SkipDepth;
  IfStates.pop_back();
}

// ---- CompilerSelect ----
void CompilerSelect(const char* afterWord) {
  if (SkipDepth == 0 && SelectLevels.size() >= MaxDirectiveDepth)
    return SetCompileErrorFormatted(29, {"CompilerSelect"});
  SelectLevel level;
  level.Skip = SkipDepth;
  if (SkipDepth > 0) SkipToStatementEnd(afterWord);
  else if (!EvaluateConstant(afterWord, level.Value)) return;
  SelectLevels.push_back(level);
}

void CompilerCase(const char* afterWord) {
  if (SelectLevels.empty()) return SetCompileError(132);
  SelectLevel& level = SelectLevels.back();
  SkipDepth = level.Skip;
  if (level.Skip > 0) return ++SkipDepth, SkipToStatementEnd(afterWord);
  int64_t value;
  if (!EvaluateConstant(afterWord, value)) return;
  if (value == level.Value && !level.Matched) level.Matched = true;
  else SkipDepth = level.Skip + 1;
}

void CompilerDefault(const char* afterWord) {
  if (SelectLevels.empty()) return SetCompileError(134);
  if (!NothingFollows(afterWord)) return SetCompileError(1);
  SkipDepth = SelectLevels.back().Skip + (SelectLevels.back().Matched ? 1 : 0);
}

void CompilerEndSelect(const char* afterWord) {
  if (SelectLevels.empty()) return SetCompileError(131);
  if (!NothingFollows(afterWord)) return SetCompileError(1);
  SkipDepth = SelectLevels.back().Skip;
  SelectLevels.pop_back();
}

// ---- raw blocks ----
void DisableJS(const char* afterWord) {
  if (!NothingFollows(afterWord)) return SetError(4);
  Statements.InlineJsMode = false;
  SetBuiltinInteger("TQ_Compiler_InlineJavaScript", 0);
}

void EndHeaderSection(const char* afterWord) {
  if (!Statements.InHeaderSection) return SetError(367), SkipToStatementEnd(afterWord);
  if (!NothingFollows(afterWord)) return SetError(4);
  PopOutputBuffer();
  Statements.InHeaderSection = false;
}

// A statement of a raw block: its text to the line's end, as one line of JavaScript.
void CopyRawLine(const char* start) {
  WritePreprocessedStatement(start, true);
  const char* end = start;
  while (*end && *end != LineEndMark) ++end;
  if (end > start) EmitLine(std::string_view(start, size_t(end - start)));
  SourceCursor = end;
  ReadOperator();
}

struct DirectiveRow {
  std::string_view Word;
  void (*Compile)(const char* afterWord);
};

// Seen even while statements are skipped.
constexpr DirectiveRow ConditionalDirectives[] = {
    {"CompilerIf", CompilerIf},         {"CompilerElseIf", CompilerElseIf},
    {"CompilerElse", CompilerElse},     {"CompilerEndIf", CompilerEndIf},
    {"CompilerSelect", CompilerSelect}, {"CompilerCase", CompilerCase},
    {"CompilerDefault", CompilerDefault}, {"CompilerEndSelect", CompilerEndSelect},
};

// The start of a directive word (these and the raw block ends): a statement
// starting otherwise is no directive, its word not scanned. The letters are
// tested one by one, so that none is read past the text's end.
bool StartsLike(const char* text, std::string_view start) {
  for (char c : start)
    if ((*text++ | 0x20) != c) return false;
  return true;
}

bool MayStartDirective(const char* text) {
  switch (*text | 0x20) {
    case 'c': return StartsLike(text + 1, "ompiler");
    case 'd': return StartsLike(text + 1, "isablejs");
    case 'e': return StartsLike(text + 1, "ndheadersection");
    default: return false;
  }
}

const DirectiveRow* FindConditionalDirective(std::string_view word) {
  if (word.size() < 10 || (word[0] | 0x20) != 'c') return nullptr;
  for (const DirectiveRow& row : ConditionalDirectives)
    if (SameWord(word, row.Word)) return &row;
  return nullptr;
}

// Literal argument of CompilerError / CompilerWarning (error 25 otherwise).
bool ReadLiteralAfter(const char* afterWord, const char* keyword) {
  SourceCursor = afterWord;
  ReadToken();
  if (Tokens.StringLiteralLength >= 0 && Tokens.TokenOperator == OpEnd) return true;
  SetCompileErrorFormatted(25, {keyword});
  return false;
}

}  // namespace

namespace {

// Runs the directive that the word at `start` names; false when it names none.
// Out of line, like the raw and skipped lines below: most statements need
// neither, and CompileDirectiveOrSkip then saves no registers.
[[gnu::noinline]] bool CompileDirectiveWord(const char* start) {
  const char* wordEnd = start;
  while (IsIdentifierChar(*wordEnd)) ++wordEnd;
  std::string_view word(start, size_t(wordEnd - start));
  void (*directive)(const char*) = nullptr;
  if (const DirectiveRow* row = FindConditionalDirective(word)) directive = row->Compile;
  else if (Statements.InlineJsMode && SameWord(word, "DisableJS")) directive = DisableJS;
  else if (SameWord(word, "EndHeaderSection")) directive = EndHeaderSection;
  if (!directive) return false;
  // The ends of the raw blocks stand in a preprocessed file with the blocks' lines.
  if (directive == DisableJS || directive == EndHeaderSection) WritePreprocessedStatement(start);
  Tokens.TokenOperator = 1;
  Tokens.OperatorPrecedence = 0;
  directive(wordEnd);
  return true;
}

// A `!` line or a line of a raw block: passed over while skipping, copied in a block.
[[gnu::noinline]] bool PassOrCopyRawLine(const char* start, bool inRawBlock) {
  if (SkipDepth > 0) return PassLine(start), true;
  if (inRawBlock) return CopyRawLine(start), true;
  return false;
}

[[gnu::noinline]] bool SkipStatement(const char* start) {
  Tokens.TokenOperator = 1;
  SkipToStatementEnd(start);
  return true;
}

}  // namespace

bool CompileDirectiveOrSkip(const char* statementStart) {
  if (MayStartDirective(statementStart) && CompileDirectiveWord(statementStart)) return true;
  bool raw = Statements.InlineJsMode || Statements.InHeaderSection;
  if (raw || *statementStart == '!') return PassOrCopyRawLine(statementStart, raw);
  return SkipDepth > 0 && SkipStatement(statementStart);
}

void CompileEnableJS(const char*) {
  Statements.InlineJsMode = true;
  SetBuiltinInteger("TQ_Compiler_InlineJavaScript", 1);
}

void CompileHeaderSection(const char*) {
  Statements.InHeaderSection = true;
  PushOutputBuffer(HeaderSectionBuffer);
}

void CompileCompilerError(const char* afterWord) {
  if (!ReadLiteralAfter(afterWord, "CompilerError")) return;
  SetCompileErrorFormatted(200, {Tokens.LiteralBuffer});
  CompileError.FromSource = true;
}

void CompileCompilerWarning(const char* afterWord) {
  if (ReadLiteralAfter(afterWord, "CompilerWarning")) ReportWarning(200, Tokens.LiteralBuffer.c_str());
}

void CheckDirectivesClosed() {
  if (!IfStates.empty()) return SetCompileError(127);
  if (!SelectLevels.empty()) SetCompileError(128);
}

void ResetDirectives() {
  IfStates.clear();
  SelectLevels.clear();
}
