// Statement compiler: compiles one statement at SourceCursor per call, keeps the
// block stack of the control-flow statements and writes their JavaScript.
#pragma once
#include <string>

struct StatementState {
  bool InlineJsMode = false;        // between EnableJS and DisableJS: lines are JavaScript
  bool InHeaderSection = false;     // between HeaderSection and EndHeaderSection: lines go to the page head
  bool InMacroDefinition = false;   // lines are collected into a macro body
  bool WithActive = false;          // a With is open
  std::string WithPrefix;           // its expression text
};
extern StatementState Statements;

void CompileStatement();
// Preprocess mode: the statement's own text as one line of the preprocessed
// source, up to a ':' separator (which is kept) or, with wholeLine, the line's end.
void WritePreprocessedStatement(const char* start, bool wholeLine = false);
// The end keyword of the innermost open block ("EndIf", "Wend", ...; "" for the
// inner parts of If and Select), none when no block is open.
const char* MissingBlockEnd();
void ResetParserState();
// End-of-program checks after the main file.
void CheckProgramEnd();
