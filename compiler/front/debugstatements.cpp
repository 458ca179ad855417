// Debug, DebugLevel and CallDebugger. A Debug line with a level above the
// current DebugLevel is compiled (its errors count) and then taken back.
#include "front/debugstatements.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/options.h"
#include "emit/escape.h"
#include "emit/output.h"
#include "expr/expression.h"
#include "front/tokenizer.h"
#include <cstdio>
#include <string>
#include <vector>

namespace {

int DebugLevel = 0;                       // set by DebugLevel n; per compilation
bool LinesSwitchedOff = false;            // DisableDebugger; per compilation
std::vector<std::string> IncludedSources; // in the order of inclusion; per compilation
int CurrentFileNumber = 0;                // 0 the main file, n the n-th included one

// The debugger follows the program by this marker: the line (with the joined
// lines) in the low 20 bits, the file's number above them.
void WriteLineMarker() {
  int64_t line = SourcePosition.CurrentLine + SourcePosition.ContinuationCount + int64_t(CurrentFileNumber) * 1048576;
  EmitLine("mallowLine=" + std::to_string(line) + ";");
}

std::string Quoted(const std::string& text) { return "\"" + JavaScriptStringText(text) + "\""; }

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
  if (value.Kind != KindConstant) return value.Text.str();
  if (!value.IsFloat()) return std::to_string(value.IntValue);
  char area[160];
  std::snprintf(area, sizeof area, "%.100g", value.FloatValue);
  return area;
}

}  // namespace

bool DebuggerLinesOn() { return Options.Debugger && !LinesSwitchedOff; }

void SetDebuggerLines(bool on) { LinesSwitchedOff = !on; }

void WriteLineMarkerIfActive() {
  if (DebuggerLinesOn() && DryRunDepth == 0) WriteLineMarker();
}

// The dispatcher has written the marker before EnableDebugger; DisableDebugger
// leaves the marker of its own line as the last one.
void CompileEnableDebugger(const char* arguments) {
  SourceCursor = arguments;
  ReadOperator();
  LinesSwitchedOff = false;
}

void CompileDisableDebugger(const char* arguments) {
  SourceCursor = arguments;
  ReadOperator();
  LinesSwitchedOff = true;
}

// The statement dispatcher has written the line marker of these statements.
void CompileDebug(const char* arguments) {
  SourceCursor = arguments;
  if (!DebuggerLinesOn()) return SkipRestOfStatement();
  ExpressionResult value;
  if (!CompileExpression(0, ClassOfOperands, value)) return;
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
  if (DebuggerLinesOn()) EmitLine("debugger;");
}

int EnterIncludedSource(const std::string& path) {
  IncludedSources.push_back(path);
  int includer = CurrentFileNumber;
  CurrentFileNumber = int(IncludedSources.size());
  return includer;
}

void LeaveIncludedSource(int fileNumber) { CurrentFileNumber = fileNumber; }

std::string DebugHeaderText() {
  const std::string& name = Options.SourceAlias.empty() ? Options.SourceFile : Options.SourceAlias;
  std::string text = "mallow.debugFilename=" + Quoted(name) + ";\n";
  text += "mallow.debugSourcePath=" + Quoted(JoinPath("", Options.SourceFile)) + ";\n";
  text += "mallow.debugIncludes=[\n";
  for (size_t i = 0; i < IncludedSources.size(); ++i) text += (i ? "," : "") + Quoted(IncludedSources[i]) + "\n";
  text += "];\n";
  return text + "if (window.mallowDebug) { window.mallowDebug( { \"command\": 0, \"filename\": mallow.debugFilename, "
                "\"sourcePath\": mallow.debugSourcePath, \"includes\": mallow.debugIncludes } ); }\n";
}

void ResetDebugStatements() {
  DebugLevel = 0;
  LinesSwitchedOff = false;
  IncludedSources.clear();
  CurrentFileNumber = 0;
}
