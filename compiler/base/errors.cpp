// Pending error state, its console and protocol report forms, and warnings.
// Process-wide; ClearPendingError (from ResetAllModules) ends each compilation.
#include "base/errors.h"
#include "base/messages.h"
#include "base/options.h"
#include "base/protocol.h"
#include <cstdarg>
#include <cstdint>
#include <cstdio>

int SkipDepth = 0;
const char* SourceCursor = nullptr;
SourcePositionState SourcePosition;
CompileErrorState CompileError;

namespace {

// Number of the physical line (0 = first) of the logical line that holds the cursor.
int ContinuationPartOfCursor() {
  const SourcePositionState& at = SourcePosition;
  auto cursor = reinterpret_cast<uintptr_t>(SourceCursor);
  if (!SourceCursor || !at.LineStart || cursor < reinterpret_cast<uintptr_t>(at.LineStart) ||
      cursor > reinterpret_cast<uintptr_t>(at.LineEnd))
    return 0;
  int part = 0;
  for (int k = 1; k <= at.ContinuationCount; ++k)
    if (cursor >= reinterpret_cast<uintptr_t>(at.ContinuationStarts[k])) part = k;
  return part;
}

void Record(int code, std::string text) {
  CompileError.Code = code;
  CompileError.Text = std::move(text);
  CompileError.Reported = 0;
  CompileError.IncludeName.clear();
  CompileError.Line = -1;
  CompileError.IncludeLine = -1;
  CompileError.FromSource = false;
  CompileError.MacroLine = 0;
  CompileError.MacroText.clear();
  if (SourcePosition.CurrentLine < 0) return;
  int line = SourcePosition.CurrentLine + ContinuationPartOfCursor() + 1;
  if (SourcePosition.IncludeDepth > 0) {
    CompileError.IncludeName = SourcePosition.CurrentIncludeName;
    CompileError.IncludeLine = line;
  } else {
    CompileError.Line = line;
  }
}

}  // namespace

std::string FormatMessage(const std::string& pattern, std::initializer_list<std::string> arguments) {
  std::string out;
  auto next = arguments.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      out += pattern[i];
      continue;
    }
    char kind = pattern[++i];
    if (kind == '%') out += '%';
    else if ((kind == 's' || kind == 'd' || kind == 'i') && next != arguments.end()) out += *next++;
  }
  return out;
}

void SetError(int code) {
  if (!ErrorPending() && SkipDepth == 0) Record(code, MessageText(code));
}

void SetCompileError(int code) {
  if (!ErrorPending()) Record(code, MessageText(code));
}

void SetCompileErrorFormatted(int code, std::initializer_list<std::string> arguments) {
  if (!ErrorPending() && SkipDepth == 0) Record(code, FormatMessage(MessageText(code), arguments));
}

void SetCompileErrorFormattedAlways(int code, std::initializer_list<std::string> arguments) {
  if (!ErrorPending()) Record(code, FormatMessage(MessageText(code), arguments));
}

void SetErrorText(const std::string& text) { SetCompileErrorFormattedAlways(200, {text}); }

void ReportCompileError() {
  if (!ErrorPending() || CompileError.Reported != 0) return;
  const CompileErrorState& e = CompileError;
  if (Options.Standby) {
    WriteErrorBlock(e.IncludeName.empty() ? e.Line : -1, e.Text, e.IncludeName, e.IncludeLine,
                    e.MacroLine, e.MacroText);
  } else if (!e.IncludeName.empty()) {
    std::printf("Error: in included file '%s'\nLine %d - %s\n", e.IncludeName.c_str(),
                e.IncludeLine, e.Text.c_str());
  } else if (e.Line >= 0) {
    std::printf("Error: Line %d - %s\n", e.Line, e.Text.c_str());
  } else {
    std::printf("Error: %s\n", e.Text.c_str());
  }
  if (!Options.Standby && e.MacroLine > 0) std::printf("at line %d of the expanded macro (Macro.out)\n", e.MacroLine);
  std::fflush(stdout);
  CompileError.Reported = 1;
}

void ReportWarning(int code, const char* argument) {
  std::string text = argument ? FormatMessage(MessageText(code), {argument}) : MessageText(code);
  if (text.size() > 511) text.resize(511);
  int line = SourcePosition.CurrentLine + 1;
  if (Options.Standby) {
    WriteWarningBlock(line, text,
                      SourcePosition.IncludeDepth > 0 ? SourcePosition.CurrentIncludeName : "");
    return;
  }
  std::printf("Warning: Line %d - %s\n", line, text.c_str());
  std::fflush(stdout);
}

void ReportToolError(const std::string& text) {
  if (Options.Standby) {
    WriteOptimizerError(text);
  } else {
    std::printf("Error: java optimizer\n%s", text.c_str());
    std::fflush(stdout);
  }
  SetCompileError(93);
  if (CompileError.Code == 93) CompileError.Reported = 2;
}

void ClearPendingError() { CompileError = CompileErrorState(); }

void PrintUnlessQuiet(const char* format, ...) {
  if (Options.Quiet) return;
  va_list arguments;
  va_start(arguments, format);
  std::vprintf(format, arguments);
  va_end(arguments);
  std::fflush(stdout);
}

void PrintConsole(const std::string& text) {
  std::FILE* to = Options.Standby ? stderr : stdout;
  std::fputs(text.c_str(), to);
  std::fflush(to);
}
