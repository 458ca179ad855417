// Debug, DebugLevel and CallDebugger. A Debug line with a level above the
// current DebugLevel is compiled (its errors count) and then taken back.
#include "front/debugstatements.h"
#include "base/errors.h"
#include "base/options.h"
#include "emit/output.h"
#include "expr/expression.h"
#include "front/tokenizer.h"
#include <cstdio>
#include <string>

namespace {

int DebugLevel = 0;   // set by DebugLevel n; per compilation

// The debugger follows the program by this marker: line plus joined lines.
void WriteLineMarker() {
  int line = SourcePosition.CurrentLine + SourcePosition.ContinuationCount;
  EmitLine("mallowLine=" + std::to_string(line) + ";");
}

// Without the debugger the rest of the statement is passed over unread, so
// that its errors do not count.
void SkipRestOfStatement() {
  char quote = 0;
  for (; *SourceCursor && *SourceCursor != LineEndMark; ++SourceCursor) {
    char c = *SourceCursor;
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';' || (c == ':' && SourceCursor[1] != ':' && SourceCursor[-1] != ':')) {
      break;
    }
  }
  ReadOperator();
}

// An integer constant expression; false (error 1) for anything else.
bool ReadIntegerConstant(int64_t& value) {
  ExpressionResult result;
  if (!CompileExpression(0, ClassInteger, result)) return false;
  if (result.Kind != KindConstant || result.IsFloat()) return SetError(1), false;
  value = result.IntValue;
  return true;
}

std::string PrintedText(const ExpressionResult& value) {
  if (value.Kind != KindConstant) return value.Text;
  if (!value.IsFloat()) return std::to_string(value.IntValue);
  char area[160];
  std::snprintf(area, sizeof area, "%.100g", value.FloatValue);
  return area;
}

}  // namespace

void CompileDebug(const char* arguments) {
  SourceCursor = arguments;
  if (!Options.Debugger) return SkipRestOfStatement();
  WriteLineMarker();
  ExpressionResult value;
  if (!CompileExpression(0, ClassInteger, value)) return;
  int64_t level = 0;
  if (Tokens.TokenOperator == ',' && !ReadIntegerConstant(level)) return;
  if (level <= DebugLevel) EmitLine("mallow.debug.Print(" + PrintedText(value) + ");");
}

void CompileDebugLevel(const char* arguments) {
  SourceCursor = arguments;
  int64_t level = 0;
  if (ReadIntegerConstant(level)) DebugLevel = int(level);
}

void CompileCallDebugger() {
  if (!Options.Debugger) return;
  WriteLineMarker();
  EmitLine("debugger;");
}

void ResetDebugStatements() { DebugLevel = 0; }
