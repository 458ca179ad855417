// Pending error and warnings: the compiler keeps only the first error of a
// compilation; every stage raises by code and tests ErrorPending(). The error
// takes its line when raised; ReportCompileError writes it once.
#pragma once
#include <initializer_list>
#include <string>

// Steering state read when an error is raised (owned here, moved by the front end).
extern int SkipDepth;                 // > 0 while statements are skipped: SetError records nothing
extern const char* SourceCursor;      // tokenizer read position in the statement text

constexpr int MaxContinuationLines = 512;

// Where the source reader is; kept current by the front end.
struct SourcePositionState {
  int CurrentLine = -1;               // zero-based first physical line of the logical line; -1 none
  const char* LineStart = nullptr;    // start of the logical line's text
  const char* LineEnd = nullptr;      // its end (the terminating zero)
  int ContinuationCount = 0;          // physical lines joined after the first
  const char* ContinuationStarts[MaxContinuationLines + 1] = {};  // entries 1..ContinuationCount
  int IncludeDepth = 0;               // include files open
  std::string CurrentIncludeName;     // name of the include being compiled, as written
};
extern SourcePositionState SourcePosition;

struct CompileErrorState {
  int Code = 0;                 // 0: no error pending
  std::string Text;             // message, formatted when raised
  int Reported = 0;             // 0 not yet, 1 written, 2 written by an outside tool's report
  int Line = -1;                // one-based line in the main source; -1 none (or in an include)
  std::string IncludeName;      // include file of the error, empty in the main source
  int IncludeLine = -1;         // one-based line in that include file
  bool FromSource = false;      // CompilerError: never reported as lying in a macro expansion
  int MacroLine = 0;            // line of the failing statement in the macro expansion, 0 none
  std::string MacroText;        // that expansion, lines joined by line feeds
};
extern CompileErrorState CompileError;

inline bool ErrorPending() { return CompileError.Code != 0; }

void SetError(int code);                  // ignored while skipping
void SetCompileError(int code);           // recorded also while skipping
// Like SetError with the text's %s / %d places filled from the arguments, in order.
void SetCompileErrorFormatted(int code, std::initializer_list<std::string> arguments);
// Like SetCompileErrorFormatted, but recorded also while skipping.
void SetCompileErrorFormattedAlways(int code, std::initializer_list<std::string> arguments);
// An error whose whole text is given (code 200 "%s").
void SetErrorText(const std::string& text);

// Fills %s, %d and %i of a message text with the arguments; other '%' forms vanish.
std::string FormatMessage(const std::string& pattern, std::initializer_list<std::string> arguments);

void ReportCompileError();
void ReportWarning(int code, const char* argument = nullptr);
// An outside tool failed with this printed text: it is the whole report (error 93).
void ReportToolError(const std::string& text);
void ClearPendingError();

// printf to stdout unless Quiet (always quiet in standby mode).
void PrintUnlessQuiet(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Console text that must never reach the protocol channel: stderr in standby mode.
void PrintConsole(const std::string& text);
