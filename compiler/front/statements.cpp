// Statement compiler: a table from the first word to the statement's function,
// the block stack of If / While / Repeat / For / Select, and the ordinary
// statements. Per compilation; ResetParserState empties the stacks.
#include "front/statements.h"
#include "base/errors.h"
#include "base/options.h"
#include "emit/nesting.h"
#include "emit/output.h"
#include "decl/collections.h"
#include "decl/constants.h"
#include "decl/cursor.h"
#include "decl/declarations.h"
#include "decl/procedures.h"
#include "decl/enumerations.h"
#include "decl/importblocks.h"
#include "decl/modules.h"
#include "decl/names.h"
#include "expr/compiletime.h"
#include "decl/prototypes.h"
#include "decl/structures.h"
#include "decl/variables.h"
#include "decl/wordindex.h"
#include "expr/expression.h"
#include "expr/librarycalls.h"
#include "front/datasections.h"
#include "front/debugstatements.h"
#include "front/directives.h"
#include "front/macros.h"
#include "front/reader.h"
#include "front/tokenizer.h"
#include "lib/descriptors.h"
#include <cctype>
#include <cstring>
#include <strings.h>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_view_literals;

// Compiles one script statement at a time into JavaScript text. CompileStatement notes the output
// position, lets CompileStatementText choose a path, and then measures how deeply the new text
// nests. That path runs through macros, directives and open declaration blocks before the first
// word is looked up in the table. Handlers share the token state, the source cursor and
// AfterFirstWord, and keep open blocks on two stacks that the closing keywords unwind.
// ResetParserState belongs before a compilation and CheckProgramEnd after its last statement,
// since the stacks and the last token state outlive a statement.
StatementState Statements;

namespace {

// Numbering starts at 1, so a default Block (Kind 0) matches no kind. BlockElse, BlockCase and
// BlockDefault are not pushed: an If or Select block is switched to them in place as its branches
// are written.
enum BlockKind {
  BlockIf = 1, BlockWhile, BlockRepeat, BlockSelect, BlockFor, BlockElse, BlockCase, BlockDefault, BlockForEach
};

// Blocks are pushed with positional braces such as {BlockIf, label, "", -1}, so the order of these
// fields matters; a new field belongs at the end, with a default.
struct Block {
  int Kind = 0;
  int Label = 0;          // number from LabelCounter
  std::string Counter;    // For: the counter's script text; ForEach: the list's or map's
  // An index rather than a pointer, because a nested Select can make SelectStack reallocate.
  int Select = -1;        // Select: index into SelectStack
  const CollectionRecord* Loop = nullptr;   // ForEach: the list or map looped over
  int ElseIfLinks = 0;    // If and Select: the `} else if (` written so far
};

struct SelectRecord {
  std::string Variable;   // "mw_select<n>"
  bool IsString = false;
  // Zero also tells Case to open with `if (` instead of `} else if (`, and tells EndSelect that
  // there is no brace to close.
  int CaseLabel = 0;      // 0 until a Case or Default is written
};

std::vector<Block> BlockStack;          // innermost block last
std::vector<SelectRecord> SelectStack;
int LabelCounter = 0, SelectCounter = 0, CaseCounter = 0;
// Equals the sum of ElseIfLinks over BlockStack. AddElseIfLink and PopBlock keep it so; a block
// popped directly from the vector would leave its links counted.
int OpenElseIfLinks = 0;                // of every open block
// Set by CompileStatementText before a handler runs. Handlers that parse an argument put
// SourceCursor back here, because reading the first word has already moved on past the operator
// behind it. An include handler must read its argument before the nested file's statements
// overwrite this.
const char* AfterFirstWord = nullptr;   // cursor just after the statement's first word

// The pointer goes into a vector: it is valid only until the next push or pop. Null when no block
// is open.
Block* Innermost() { return BlockStack.empty() ? nullptr : &BlockStack.back(); }

// Needs an open block; callers test Innermost first. Their Block pointer is dead afterwards, so
// copy what is still needed before calling.
void PopBlock() {
  OpenElseIfLinks -= BlockStack.back().ElseIfLinks;
  BlockStack.pop_back();
}

// In JavaScript each `else if` is an if statement inside the previous else, so a long chain nests
// for the parser although its braces stay level. Three ElseIf lines add 3 links, which
// CheckScriptNesting adds to the depth until the block closes.
void AddElseIfLink(Block& b) {
  ++b.ElseIfLinks;
  ++OpenElseIfLinks;
}

// Compiles the rest of the statement after the keyword as a condition.
ExpressionText CompileCondition() {
  // TokenOperator still holds what followed the keyword itself, so an operator found here has no
  // left operand. This must be tested before the cursor is put back and the expression overwrites
  // it.
  int first = Tokens.TokenOperator;
  if (first == OpAnd || first == OpOr || first == OpXOr) return SetError(1), ExpressionText();   // `If And a`
  SourceCursor = AfterFirstWord;
  ExpressionResult condition;
  if (!CompileExpression(ExprComparisons, ClassOfOperands, condition)) return std::move(condition.Text);
  // A condition must be numeric: a string literal gives error 182, any other string expression
  // 146. The text is returned even then, so callers emit it with the error pending.
  if (condition.IsString()) SetError(condition.TypeFlags == FlagLiteral ? 182 : 146);
  return std::move(condition.Text);
}

// ---- If ----
void CompileIf() {
  BlockStack.push_back({BlockIf, ++LabelCounter, "", -1});
  ExpressionText condition = CompileCondition();
  EmitLine("if (", condition, ") {");
}

// Error 41 means no block is open, 141 that Else was already written, and 18 that another kind of
// block is innermost.
void CompileElseIf() {
  Block* b = Innermost();
  if (!b) return SetError(41);
  if (b->Kind == BlockElse) return SetError(141);
  if (b->Kind != BlockIf) return SetError(18);
  AddElseIfLink(*b);
  ExpressionText condition = CompileCondition();
  EmitLine("} else if (", condition, ") {");
}

void CompileElse() {
  Block* b = Innermost();
  if (!b) return SetError(41);
  if (b->Kind != BlockIf) return SetError(18);
  // From here a second Else gives error 18 and an ElseIf error 141, while EndIf accepts either
  // kind.
  b->Kind = BlockElse;
  EmitLine("} else {");
}

void CompileEndIf() {
  Block* b = Innermost();
  if (!b) return SetError(44);
  if (b->Kind != BlockIf && b->Kind != BlockElse) return SetError(18);
  PopBlock();
  EmitLine("}");
}

// ---- While / Repeat ----
void CompileWhile() {
  BlockStack.push_back({BlockWhile, ++LabelCounter, "", -1});
  ExpressionText condition = CompileCondition();
  EmitLine("while (", condition, ") {");
}

// Writes a labelled empty statement behind the loop; the label number is copied first because
// PopBlock destroys the block it comes from.
void CompileWend() {
  Block* b = Innermost();
  if (!b) return SetError(42);
  if (b->Kind != BlockWhile) return SetError(18);
  std::string label = std::to_string(b->Label);
  PopBlock();
  EmitLine("}");
  EmitLine("il_wend", label, ":;");
}

void CompileRepeat() {
  BlockStack.push_back({BlockRepeat, ++LabelCounter, "", -1});
  EmitLine("do {");
}

// Repeat runs until the condition holds, but JavaScript's do loop runs while it holds, hence the
// negation. The inner parentheses are needed because `!` binds tighter than comparisons: `Until a
// > 5` must become `!(a>5)`, not `!a>5`.
void CompileUntil() {
  Block* b = Innermost();
  if (!b) return SetError(43);
  if (b->Kind != BlockRepeat) return SetError(18);
  PopBlock();
  ExpressionText condition = CompileCondition();
  EmitLine("} while (!(", condition, "));");
}

void CompileForEver() {
  Block* b = Innermost();
  if (!b) return SetError(46);
  if (b->Kind != BlockRepeat) return SetError(18);
  PopBlock();
  EmitLine("} while(true);");
}

// ---- For ----
// For <counter> = <start> To <end> [Step <constant>]
void CompileFor() {
  SourceCursor = AfterFirstWord;
  const char* assignmentStart = SourceCursor;
  ReadToken();
  // A look ahead at the token after the name: the counter must be a plain variable, since Next
  // later compares it by name. Only `=` or a `.` type suffix may follow it.
  bool isPlace = Tokens.TokenOperator == '\\' || Tokens.TokenOperator == '(';   // a field or an element
  if (!Tokens.TokenText.empty() && isPlace) return SetError(187);
  if (Tokens.TokenText.empty() || !IsLetter(Tokens.TokenText[0]) ||
      (Tokens.TokenOperator != '=' && Tokens.TokenOperator != '.'))
    return SetError(22);
  // Parses again from the start of the name, as the look ahead moved the cursor. It must stop at
  // To; the operator is checked below, after the counter's type has been refused if string or
  // float.
  ExpressionResult counter = CompileAssignment(assignmentStart, false);
  if (ErrorPending()) return;
  if (counter.IsString()) return SetError(22);
  if (IsFloatOperand(counter)) return SetError(172);
  if (Tokens.TokenOperator != OpTo) return SetError(21);
  BlockStack.push_back({BlockFor, ++LabelCounter, counter.Text.str(), -1});
  ExpressionResult end;
  if (!CompileExpression(ExprNumericOnly, ClassOfOperands, end)) return;
  if (end.TypeFlags & FlagComparison) return SetError(1);
  // Without Step the loop counts up by one. The step has to be an integer constant because its
  // sign decides the comparison at compile time.
  int64_t step = 1;
  if (Tokens.TokenOperator == OpStep) {
    ExpressionResult stepValue;
    if (!CompileExpression(0, ClassInteger, stepValue)) return;
    if (stepValue.Kind != KindConstant || stepValue.IsFloat()) return SetError(20);
    step = int32_t(stepValue.IntValue);
  }
  if (Tokens.TokenOperator != OpEnd) return SetError(1);
  // The limit's text stands in the loop condition, so it is evaluated again before each pass. A
  // negative step turns the comparison round: `For i = 10 To 1 Step -1` gives `1<=v_i` and
  // `v_i+=-1`. A step of 0 takes the `>=` form.
  EmitLine("for (;", end.Text, step >= 0 ? ">=" : "<=", counter.Text, ";", counter.Text, "+=",
           std::to_string(step), ") {");
}

// ForEach <list or map>() ... Next [<list or map>()]
void CompileForEach() {
  SourceCursor = AfterFirstWord;
  std::string loopText;
  const CollectionRecord* loop = CompileForEachHead(loopText);
  if (!ErrorPending()) BlockStack.push_back({BlockForEach, ++LabelCounter, loopText, -1, loop});
}

void CompileNext() {
  Block* b = Innermost();
  if (!b) return SetError(47);
  // ForEach and For share Next, but a ForEach block compares a collection and not a variable, so
  // it is settled before the For checks.
  if (b->Kind == BlockForEach) {
    SourceCursor = AfterFirstWord;
    if (int error = ForEachNextError(b->Loop, b->Counter)) return SetError(error);
    if (ErrorPending()) return;
    PopBlock();
    return EmitLine("}");
  }
  if (b->Kind != BlockFor) return SetError(18);
  SourceCursor = AfterFirstWord;
  ReadToken();
  // The name after Next is optional. When given, it is lower-cased, loses a trailing `$` and gets
  // the `v_` prefix to match the stored counter text: `Next I` compares `v_i`. A type suffix as in
  // `Next i.l` is read past, so that it does not count as garbage.
  if (!Tokens.TokenText.empty()) {
    std::string name = LowerCaseName(Tokens.TokenText);
    if (name.back() == '$') name.pop_back();
    if ("v_" + name != b->Counter) return SetError(23);
    if (Tokens.TokenOperator == '.') ReadToken(), ReadOperator();
  }
  PopBlock();
  EmitLine("}");
}

// ---- Select ----
void CompileSelect() {
  SourceCursor = AfterFirstWord;
  SelectRecord record;
  record.Variable = "mw_select" + std::to_string(++SelectCounter);
  ExpressionResult value;
  if (!CompileExpression(0, ClassOfOperands, value)) return;
  if (value.TypeFlags == FlagLiteral && value.IsString()) return SetError(182);
  record.IsString = value.IsString();
  EmitLine("var ", record.Variable, "=", value.Text, ";");
  SelectStack.push_back(std::move(record));
  // The record must already be on SelectStack here, as the index is taken from its new size.
  BlockStack.push_back({BlockSelect, ++LabelCounter, "", int(SelectStack.size()) - 1});
}

// One Case item: a value, or `a To b` for numbers.
bool CompileCaseItem(SelectRecord& select, ExpressionText& condition, bool isFirst) {
  ExpressionResult value;
  if (!CompileExpression(0, ClassOfOperands, value)) return false;
  if (select.IsString && !value.IsString()) return SetCompileErrorFormatted(94, {"Case"}), false;
  if (!select.IsString && value.IsString()) return SetCompileErrorFormatted(189, {"Case"}), false;
  if (value.TypeFlags & (FlagLogical | FlagComparison)) return SetError(value.TypeFlags & FlagLogical ? 209 : 1), false;
  if (!isFirst) condition += " || "sv;
  if (Tokens.TokenOperator == OpTo) {
    if (select.IsString) return SetError(1), false;
    ExpressionResult last;
    if (!CompileExpression(0, ClassOfOperands, last)) return false;
    (condition += '(').append(select.Variable).append(">="sv).append(value.Text);
    condition.append(" && "sv).append(select.Variable).append("<="sv).append(last.Text) += ')';
  } else {
    condition.append(select.Variable).append("=="sv).append(value.Text);
  }
  // Only a comma, which makes CompileCase loop for the next item, or the end of the statement may
  // follow an item.
  if (Tokens.TokenOperator != ',' && Tokens.TokenOperator != OpEnd) return SetError(1), false;
  return true;
}

// A Select becomes an if / else if chain: the first Case opens it and each later one closes the
// previous branch and adds a link. The block's kind moves to BlockCase, which lifts the ban on
// ordinary statements that holds between Select and its first Case.
void CompileCase() {
  Block* b = Innermost();
  if (!b || (b->Kind != BlockSelect && b->Kind != BlockCase && b->Kind != BlockDefault))
    return SetError(109);
  if (b->Kind == BlockDefault) return SetError(152);
  SelectRecord& select = SelectStack[b->Select];
  SourceCursor = AfterFirstWord;
  ExpressionText condition;
  bool isFirst = true;
  do {
    if (!CompileCaseItem(select, condition, isFirst)) return;
    isFirst = false;
  } while (Tokens.TokenOperator == ',');
  if (select.CaseLabel != 0) AddElseIfLink(*b);
  EmitLine(select.CaseLabel == 0 ? "if (" : "} else if (", condition, ") {");
  select.CaseLabel = ++CaseCounter;
  b->Kind = BlockCase;
}

void CompileDefault() {
  Block* b = Innermost();
  if (!b || (b->Kind != BlockSelect && b->Kind != BlockCase)) return SetError(120);
  SelectRecord& select = SelectStack[b->Select];
  // Default is written as a bare else, so it needs a Case before it. CompileCase refuses a Case
  // after Default, because nothing can follow the else in the chain.
  if (select.CaseLabel == 0) return SetError(121);
  EmitLine("} else {");
  ++CaseCounter;
  b->Kind = BlockDefault;
}

void CompileEndSelect() {
  Block* b = Innermost();
  if (SelectStack.empty()) return SetError(45);
  if (!b || (b->Kind != BlockSelect && b->Kind != BlockCase && b->Kind != BlockDefault)) return SetError(18);
  // Read before the record is popped. A Select without any Case wrote only its variable, so a
  // closing brace would be one too many.
  bool wroteBranch = SelectStack.back().CaseLabel != 0;
  PopBlock();
  SelectStack.pop_back();
  if (wroteBranch) EmitLine("}");
}

// ---- Break, Continue, With, End ----
bool InsideLoop() {
  for (auto b = BlockStack.rbegin(); b != BlockStack.rend(); ++b)
    if (b->Kind == BlockWhile || b->Kind == BlockRepeat || b->Kind == BlockFor || b->Kind == BlockForEach) return true;
  return false;
}

// Break takes no level: anything after it is error 308.
// True when the statement ends right after its keyword (the cursor is put there).
bool NothingFollows() {
  SourceCursor = AfterFirstWord;
  while (*SourceCursor == ' ' || *SourceCursor == '\t') ++SourceCursor;
  char c = *SourceCursor;
  return !c || c == ':' || c == ';' || c == LineEndMark;
}

void CompileBreak() {
  if (!NothingFollows()) return SetError(308);
  if (!InsideLoop()) return SetError(164);
  EmitLine("break;");
  // NothingFollows left the cursor at the statement's end; this reads the separator so that the
  // token state matches the cursor.
  ReadOperator();
}

void CompileContinue() {
  if (!NothingFollows()) return SetError(4);
  if (!InsideLoop()) return SetError(257);
  EmitLine("continue;");
  ReadOperator();
}

// Writes no script: it stores the text after the keyword, without trailing blanks, as the prefix.
// With blocks do not nest, cannot be opened from a macro expansion, and need the rest of their
// line free, as a `:` behind the prefix gives error 215.
void CompileWith() {
  if (Statements.WithActive) return SetCompileErrorFormatted(123, {"With"});
  if (InMacroExpansion()) return SetError(230);
  const char* start = AfterFirstWord;
  while (*start == ' ' || *start == '\t') ++start;
  const char* wordEnd = start;
  while (IsIdentifierChar(*wordEnd)) ++wordEnd;
  // `With To`: the operator words name nothing to work with.
  bool isOperatorWord = IsOperatorWord(std::string(start, wordEnd));
  if (!(IsLetter(*start) || *start == '_' || *start == '*') || isOperatorWord) return SetError(1);
  const char* end = FindStatementEnd(start);
  if (*end == ':') return SetError(215);
  std::string prefix(start, end);
  while (!prefix.empty() && (prefix.back() == ' ' || prefix.back() == '\t')) prefix.pop_back();
  Statements.WithPrefix = prefix;
  Statements.WithActive = true;
  SourceCursor = end;
  ReadOperator();
}

// Return: no Gosub to go back to, so outside a procedure it writes nothing.
void CompileReturn() {
  if (InsideProcedure()) return SetError(105);
  SourceCursor = AfterFirstWord;
  ReadOperator();
}

// DisableTorvLibrary <name>: a library of that name stops answering commands.
void CompileDisableTorvLibrary() {
  SourceCursor = AfterFirstWord;
  ReadToken();
  if (Tokens.TokenText.empty()) return SetError(1);
  DisableLibrary(std::string(Tokens.TokenText));
}

void CompileEndWith() {
  if (!Statements.WithActive) return SetError(196);
  // Only the flag is cleared; WithPrefix keeps its old text until the next With, so the flag
  // decides whether it counts.
  Statements.WithActive = false;
}

void CompileEnd() {
  if (Options.DllMode) return SetCompileErrorFormatted(211, {"End"});
  // An exit value is optional. It is compiled to check that it is a number, but its text is
  // dropped because neither closing call takes one. Whatever error the expression raised is
  // replaced by error 4.
  if (Tokens.TokenOperator != OpEnd) {
    SourceCursor = AfterFirstWord;
    ExpressionResult value;
    if (!CompileExpression(ExprNumericOnly, ClassInteger, value)) ClearPendingError(), SetError(4);
  }
  EmitLine(Options.Android || Options.IOS ? "navigator.app.exitApp();" : "window.close();");
}

// ---- Includes ----
// IncludeFile / XIncludeFile / IncludePath "<literal>"
bool ReadLiteralArgument(const char* keyword, std::string& literal) {
  SourceCursor = AfterFirstWord;
  ReadToken();
  if (Tokens.StringLiteralLength < 0 || Tokens.TokenOperator != OpEnd) {
    SetCompileErrorFormatted(25, {keyword});
    return false;
  }
  literal = Tokens.LiteralBuffer;
  return true;
}

void CompileIncludePath() {
  std::string literal;
  // Cut to 1023 bytes at most.
  if (ReadLiteralArgument("IncludePath", literal)) Reader.IncludePath = literal.substr(0, 1023);
}

void CompileIncludeFile() {
  std::string literal;
  if (ReadLiteralArgument("IncludeFile", literal)) IncludeFileStatement(literal, true);
}

void CompileXIncludeFile() {
  std::string literal;
  if (ReadLiteralArgument("XIncludeFile", literal)) IncludeFileStatement(literal, false);
}

// ---- declaration blocks ----
void CompileEnumeration() { BeginEnumeration(AfterFirstWord, false); }
void CompileEnumerationBinary() { BeginEnumeration(AfterFirstWord, true); }
// While an enumeration is open, CompileStatementText hands its lines to CompileEnumerationLine, so
// the keyword gets here only when none is open.
void CompileEndEnumeration() { SetError(161); }

// ---- directives reached only while compiling ----
void CompileEnableJSStatement() { CompileEnableJS(AfterFirstWord); }
void CompileHeaderSectionStatement() { CompileHeaderSection(AfterFirstWord); }
void CompileCompilerErrorStatement() { CompileCompilerError(AfterFirstWord); }
void CompileCompilerWarningStatement() { CompileCompilerWarning(AfterFirstWord); }
void CompileMacro() { BeginMacroDefinition(AfterFirstWord); }
void CompileUndefineMacro() { UndefineMacroStatement(AfterFirstWord); }

bool IsStatementEnd(char c) { return !c || c == ':' || c == ';' || c == LineEndMark; }

// Compares without letter case and needs a word boundary: `EndImport` matches but `EndImports`
// does not. The character behind the word is read only after the whole word matched, so a shorter
// text is not read past its end.
bool StartsWithWord(const char* text, std::string_view word) {
  return strncasecmp(text, word.data(), word.size()) == 0 && !IsIdentifierChar(text[word.size()]);
}

// The Compile pointer doubles as the statement's identity: CompileStatementText compares it to
// recognise Case, Default, EndSelect and the includes. Those rows must keep naming their functions
// directly.
struct StatementRow {
  std::string_view Word;
  void (*Compile)();
  // Set for Break and Continue, which test for trailing text before they write and report errors
  // of their own.
  bool ChecksOwnEnd;   // no garbage check after it
};

// Keyword statements, compared without letter case.
constexpr StatementRow StatementTable[] = {
    {"If", CompileIf, false},          {"ElseIf", CompileElseIf, false},
    {"Else", CompileElse, false},      {"EndIf", CompileEndIf, false},
    {"While", CompileWhile, false},    {"Wend", CompileWend, false},
    {"Repeat", CompileRepeat, false},  {"Until", CompileUntil, false},
    {"ForEver", CompileForEver, false}, {"For", CompileFor, false},
    {"ForEach", CompileForEach, false},
    {"Next", CompileNext, false},      {"Select", CompileSelect, false},
    {"Case", CompileCase, false},      {"Default", CompileDefault, false},
    {"EndSelect", CompileEndSelect, false}, {"Break", CompileBreak, true},
    {"Continue", CompileContinue, true}, {"With", CompileWith, false},
    {"EndWith", CompileEndWith, false}, {"End", CompileEnd, false},
    {"IncludePath", CompileIncludePath, false}, {"IncludeFile", CompileIncludeFile, false},
    {"XIncludeFile", CompileXIncludeFile, false},
    {"Enumeration", CompileEnumeration, false}, {"EnumerationBinary", CompileEnumerationBinary, false},
    {"EndEnumeration", CompileEndEnumeration, false},
    {"EnableJS", CompileEnableJSStatement, false}, {"HeaderSection", CompileHeaderSectionStatement, false},
    {"CompilerError", CompileCompilerErrorStatement, false},
    {"CompilerWarning", CompileCompilerWarningStatement, false},
    {"Debug", [] { CompileDebug(AfterFirstWord); }, false},
    {"DebugLevel", [] { CompileDebugLevel(AfterFirstWord); }, false},
    {"CallDebugger", CompileCallDebugger, false},
    {"EnableDebugger", [] { CompileEnableDebugger(AfterFirstWord); }, false},
    {"FakeReturn", [] { SourceCursor = AfterFirstWord, ReadOperator(); }, false},   // only its line marker
    {"Return", CompileReturn, false},
    {"DisableTorvLibrary", CompileDisableTorvLibrary, false},
    {"DisableDebugger", [] { CompileDisableDebugger(AfterFirstWord); }, false},
    {"Macro", CompileMacro, false}, {"UndefineMacro", CompileUndefineMacro, false},
    {"Swap", [] { CompileSwap(AfterFirstWord); }, false},
    {"DataSection", [] { CompileDataSection(AfterFirstWord); }, false},
    {"EndDataSection", [] { CompileEndDataSection(AfterFirstWord); }, false},
    {"Data", [] { CompileData(AfterFirstWord, false); }, false},
    {"Data$", [] { CompileData(AfterFirstWord, true); }, false},
    {"Read", [] { CompileRead(AfterFirstWord, false); }, false},
    {"Read$", [] { CompileRead(AfterFirstWord, true); }, false},
    {"Restore", [] { CompileRestore(AfterFirstWord); }, false},
    {"Import", [] { CompileImportBlockStart(AfterFirstWord); }, false},
    {"EndImport", CompileEndImport, false},
};

// Inside a DataSection only these statements (and labels) stand.
bool AllowedInDataSection(const StatementRow* row) {
  if (!row) return false;
  for (std::string_view word : {"Data", "Data$", "EndDataSection", "IncludeFile", "XIncludeFile", "IncludePath"})
    if (row->Word == word) return true;
  return false;
}

constexpr WordIndex<StatementTable> StatementWords;

const StatementRow* FindStatement(std::string_view word) { return StatementWords.Find(word); }

// The separators and the terminating zero count as starts too, so that an empty statement is no
// error.
bool IsStatementStart(char c) {
  return IsLetter(c) || c == '_' || c == '#' || c == '!' || c == '*' || c == ':' ||
         c == ';' || c == 0 || c == LineEndMark;
}

// Everything after the `!` up to the line's end is copied as it stands; a `:` or `;` in it does
// not end the statement. Inside a DataSection the line goes to that section's buffer, so it keeps
// its place among the data.
void CompileInlineJavaScript(const char* bang) {
  WritePreprocessedStatement(bang);
  const char* end = bang + 1;
  while (*end && *end != LineEndMark) ++end;
  if (InDataSection()) PushOutputBuffer(DataSectionBuffer);
  EmitLine(std::string_view(bang + 1, size_t(end - bang - 1)));
  if (InDataSection()) PopOutputBuffer();
  SourceCursor = end;
  ReadOperator();
}

// `name(...)` as a statement: a call, or an element assigned to.
void CompileCallStatement(const char* statementStart) {
  std::string_view name = Tokens.TokenText;
  HashedName key(name);   // hashed once for all the tables
  if (LibraryCommand* command = FindLibraryCommand(key)) return CompileLibraryCallStatement(*command, name);
  if (VisibleCollection(key)) return CompileAssignment(statementStart), void();
  ExpressionResult call;
  bool isProcedureName;
  ProcedureRecord* procedure = ProcedureForCall(key, isProcedureName);
  if (procedure) call = ProcedureCallOperand(*procedure);
  else if (isProcedureName) call = ProcedureCallOperand(name);
  else if (IsPrototypeVariable(name)) call = PrototypeVariableCall(std::string(name));
  else return SetCompileErrorFormatted(12, {std::string(name)});
  if (!ErrorPending()) EmitLine(call.Text, ";");
}

// Assignments and compound statements; anything else is a syntax error.
void CompileOrdinaryStatement(const char* statementStart) {
  int op = Tokens.TokenOperator;
  if (Tokens.TokenText.empty() && op == '*') {   // `*pointer = ...`, the star against the name
    // With a blank after the star it would read as a multiplication without a left side, so `* p =
    // 1` is refused and `*p = 1` accepted.
    if (*SourceCursor == ' ' || *SourceCursor == '\t') return SetError(1);
    ReadToken();
    if (Tokens.TokenText.empty() || !IsIdentifierStart(Tokens.TokenText[0])) return SetError(1);
    PrefixTokenWithStar();
    return CompileAssignment(statementStart), void();
  }
  if (Tokens.TokenText.empty() || !(IsLetter(Tokens.TokenText[0]) || Tokens.TokenText[0] == '_'))
    return SetError(1);
  // The prefix is resolved first; then the item's own name and operator replace the module's, so
  // the tests below see `item` and what follows it.
  if (op == OpModule) {   // `M::item ...`
    if (!ResolveModulePrefix(std::string(Tokens.TokenText))) return;
    ReadToken();
    op = Tokens.TokenOperator;
  }
  if (op == '(') return CompileCallStatement(statementStart);
  int level = Tokens.OperatorPrecedence;   // `a + 1` alone is `a = a + 1`
  // Besides `=`, a type suffix and a field access, operators of these precedence levels are let
  // through as compound statements. Others, such as a lone comparison, give error 1.
  bool isAssignment = op == '=' || op == '.' || op == '\\' || level == 3 || level == 4 || level == 5 || level == 7;
  if (!isAssignment) return SetError(1);
  CompileAssignment(statementStart);
}

}  // namespace

// Copies the statement's source to the preprocessed output, one per line; does nothing without
// such a file or in skipped code. It ends at a `:` outside quotes and keeps it: `a=1:b=2` writes
// `a=1:` now and `b=2` with the next statement. The double colon of `M::x` does not split, and a
// line starting with `!` is taken whole.
void WritePreprocessedStatement(const char* start, bool wholeLine) {
  if (Options.PreprocessFile.empty() || SkipDepth > 0) return;
  const char* end = start;
  char quote = 0;
  while (*end && *end != LineEndMark) {
    if (quote) {
      if (*end == quote) quote = 0;
    } else if (*end == '"' || *end == '\'') {
      quote = *end;
    } else if (*end == ':' && end[1] != ':' && (end == start || end[-1] != ':') && !wholeLine && *start != '!') {
      ++end;
      break;
    }
    ++end;
  }
  ScriptText& text = MainCodeBuffer.Text;   // raw blocks may have another buffer current
  text.append(start, end);
  text += '\n';
}

// Tries the special readings first and the word table last; the order carries meaning. A return
// means the statement is done or an error is set. Several returns copy the source first and then
// compile, through the comma operator.
void CompileStatementText() {
  while (*SourceCursor == ' ' || *SourceCursor == '\t') ++SourceCursor;
  const char* statementStart = SourceCursor;
  Tokens.OpenParentheses = 0;
  // Comes before macro expansion, so the lines of a macro body are collected as written and not
  // expanded at definition time.
  if (Statements.InMacroDefinition) return WritePreprocessedStatement(statementStart), CollectMacroLine(statementStart);
  // Expansion may hand back different text, so both pointers must follow it; positions in the old
  // text are no longer useful.
  statementStart = SourceCursor = ExpandStatementMacros(statementStart);
  if (ErrorPending()) return;
  while (*SourceCursor == ' ' || *SourceCursor == '\t') statementStart = ++SourceCursor;
  if (CompileDirectiveOrSkip(statementStart)) return;
  // Stands before the test of the first character, so import lines may begin with characters that
  // no other statement can. EndImport is let through to the table to close the block.
  if (ImportBlockOpen() && !IsStatementEnd(*SourceCursor) && !StartsWithWord(SourceCursor, "EndImport"))
    return WritePreprocessedStatement(statementStart), CompileImportLine(statementStart);
  if (!IsStatementStart(*SourceCursor)) return SetError(1);
  if (*SourceCursor == '!') return CompileInlineJavaScript(SourceCursor);
  // Open enumerations and structures take their lines before the `#` test; otherwise a constant
  // listed in an enumeration would be compiled as a constant statement of its own.
  if (EnumerationOpen() && !IsStatementEnd(*SourceCursor))
    return WritePreprocessedStatement(statementStart), CompileEnumerationLine();
  if (StructureBlockOpen() && !IsStatementEnd(*SourceCursor))
    return WritePreprocessedStatement(statementStart), CompileStructureBlockLine(statementStart);
  if (*SourceCursor == '#') return WritePreprocessedStatement(statementStart), CompileConstantStatement();
  Tokens.TokenOperator = 1;
  Tokens.OperatorPrecedence = 0;
  Tokens.ReadingFirstWord = true;
  ReadToken();
  Tokens.ReadingFirstWord = false;
  // Counts from the statement's start, not from SourceCursor, which ReadToken has moved past the
  // following operator. This needs the blanks skipped above and a token as long as its source
  // text.
  AfterFirstWord = statementStart + Tokens.TokenText.size();
  if (Tokens.TokenText.empty()) {
    if (Tokens.TokenOperator == OpEnd && Tokens.StringLiteralLength < 0) return WritePreprocessedStatement(statementStart);
    if (Tokens.TokenOperator == '*') return WritePreprocessedStatement(statementStart), CompileOrdinaryStatement(statementStart);
    return SetError(1);
  }
  // A string literal that happens to spell a keyword is not one.
  const StatementRow* row = Tokens.StringLiteralLength < 0 ? FindStatement(Tokens.TokenText) : nullptr;
  // Keywords are excluded, so `Else:` stays a statement followed by a separator. If
  // CompileLabelLine declines the name, it goes on as an ordinary statement.
  bool mayBeLabel = !row && Tokens.StringLiteralLength < 0 && *AfterFirstWord == ':';   // `name:` alone
  if (mayBeLabel && CompileLabelLine(Tokens.TokenText, AfterFirstWord)) return WritePreprocessedStatement(statementStart);
  if (InDataSection() && !AllowedInDataSection(row)) return SetError(221);
  if (Options.Debugger) WriteLineMarkerIfActive();
  Block* b = Innermost();
  // Between Select and its first Case no branch is open, so a statement there would run whatever
  // the value is. Empty statements returned earlier and are allowed.
  if (b && b->Kind == BlockSelect && !(row && (row->Compile == CompileCase || row->Compile == CompileDefault ||
                                              row->Compile == CompileEndSelect)))
    return SetError(151);
  // Include statements are not copied, since the lines of the included file pass through here and
  // are written themselves.
  if (!row || (row->Compile != CompileIncludeFile && row->Compile != CompileXIncludeFile))
    WritePreprocessedStatement(statementStart);
  if (!row && CompileDeclarationStatement(Tokens.TokenText, AfterFirstWord)) return;
  if (!row) return CompileOrdinaryStatement(statementStart);
  row->Compile();
  // Handlers must leave TokenOperator at what follows their last operand. Those that read nothing,
  // such as Else or EndIf, leave the operator found behind the keyword, so trailing text is caught
  // for them too.
  if (!ErrorPending() && !row->ChecksOwnEnd && Tokens.TokenOperator != OpEnd) SetError(4);
}

// The script a statement adds must stay within what browsers can parse: its own
// nesting on top of the blocks around it and the function it is in.
// `from` is a position (OutputPosition): an include's lines may have spilled
// the buffer since, and then the text still at hand is scanned.
void CheckScriptNesting(const OutputBuffer* buffer, size_t from) {
  // If the statement switched to another buffer, `from` says nothing about the current one, so the
  // check is skipped. The last test also keeps the subtraction below from wrapping round.
  if (ErrorPending() || CurrentBuffer != buffer || OutputPosition(*buffer) <= from) return;
  // Every level takes a byte at least: text too short to reach the limit needs no scan.
  size_t added = OutputPosition(*buffer) - from, around = BlockStack.size() + 1;
  size_t linkLevels = size_t(ElseIfLinkLevels(OpenElseIfLinks));
  // The added length is an upper bound for its depth, so most short statements stop here without a
  // scan. Both limits must be clear, the second with the else-if links included.
  if (added + around <= size_t(DeepestScriptNesting) && added + around + linkLevels <= size_t(DeepestV8Nesting)) return;
  // `from` counts from the start of the output, the text only from what has not spilled. With 1000
  // bytes spilled, position 1200 is index 200, and position 900 is already gone, so the scan
  // starts at 0.
  size_t start = from > buffer->SpilledLength ? from - buffer->SpilledLength : 0;
  int depth = int(around) + ScriptNestingDepth(std::string_view(buffer->Text).substr(start));
  if (depth > DeepestScriptNesting)
    return SetCompileErrorFormatted(371, {std::to_string(depth), std::to_string(DeepestScriptNesting)});
  if (depth + int(linkLevels) > DeepestV8Nesting)
    SetCompileErrorFormatted(371, {std::to_string(depth + int(linkLevels)), std::to_string(DeepestV8Nesting)});
}

// Once an error is pending, further statements do nothing, so the first error stands. Buffer and
// position must be taken before compiling, as the statement may change both.
void CompileStatement() {
  if (ErrorPending()) return;
  const OutputBuffer* buffer = CurrentBuffer;
  size_t from = OutputPosition(*buffer);
  CompileStatementText();
  CheckScriptNesting(buffer, from);
}

// Counters go back to 0 and are raised before use, so a compilation numbers its labels and select
// variables from 1 and the same source gives the same names. The link count must be cleared along
// with the stack it sums up.
void ResetParserState() {
  Statements = StatementState();
  ResetTokenBuffers();
  BlockStack.clear();
  SelectStack.clear();
  ResetDirectives();
  ResetImportBlocks();
  ResetDebugStatements();
  ResetMacros();
  LabelCounter = SelectCounter = CaseCounter = 0;
  OpenElseIfLinks = 0;
}

// Has three results: null when no block is open, the closing keyword, or an empty string for a
// block already in its Else, Case or Default branch. The caller turns the empty one into error 32,
// which names no keyword.
const char* MissingBlockEnd() {
  Block* b = Innermost();
  if (!b) return nullptr;
  switch (b->Kind) {
    case BlockIf: return "EndIf";
    case BlockWhile: return "Wend";
    case BlockRepeat: return "Until";
    case BlockSelect: return "EndSelect";
    case BlockFor: case BlockForEach: return "Next";
    default: return "";
  }
}

// Runs after the last statement and reports what is still open: directives, macro and import block
// first, then blocks, With, structures and enumerations. The token tests come last and rely on
// what the last statement left behind, so nothing may read a token in between.
void CheckProgramEnd() {
  if (ErrorPending()) return;
  // Errors about the program's end name its last line.
  SourcePosition.CurrentLine = Reader.CurrentLine > 0 ? Reader.CurrentLine - 1 : 0;
  SourceCursor = nullptr;
  CheckDirectivesClosed();
  if (Statements.InMacroDefinition) SetCompileErrorFormattedAlways(162, {"Macro"});
  CheckImportBlockClosed();
  if (ErrorPending()) return;
  if (const char* missing = MissingBlockEnd()) {
    if (*missing) return SetCompileErrorFormattedAlways(177, {missing});
    return SetCompileError(32);
  }
  if (Statements.WithActive) return SetCompileErrorFormattedAlways(162, {"With"});
  CheckStructureBlocksClosed();
  CheckEnumerationsClosed();
  if (ErrorPending()) return;
  // The last statement must have been read to its end.
  if (Tokens.OpenParentheses > 0) return SetCompileError(2);
  // OpenParentheses is reset for each statement, so these tests speak of the last one only: an
  // unclosed bracket, then a closing one too many, then other leftover text.
  if (Tokens.TokenOperator == ')') return SetCompileError(3);
  if (Tokens.TokenOperator != OpEnd) SetCompileError(4);
}
