// Import blocks. Inside one the debugger's line markers are off (the lines are
// declarations, not code) and the word As is an operator; EndImport restores both.
#include "decl/importblocks.h"
#include "base/errors.h"
#include "base/options.h"
#include "decl/cursor.h"
#include "decl/procedures.h"
#include "decl/variables.h"
#include "front/debugstatements.h"
#include "front/reader.h"
#include "base/files.h"
#include "lib/imports.h"

namespace {

// Set and cleared together with Tokens.InImportBlock, so that this file and the tokenizer agree on
// being inside a block.
bool InImport = false;
bool SavedDebuggerLines = false;

// The leading '*' is part of the declared name but not of the default script name: `*p` is
// declared as "*p" and maps to "p".
void DeclareVariableLine(const std::string& name, int type) {
  std::string scriptName;
  if (FindDeclaredVariable(name)) return SetCompileErrorFormatted(10, {name});
  if (!ReadImportedScriptName(name[0] == '*' ? name.substr(1) : name, scriptName)) return;
  DeclareImportedVariable(name, type, scriptName);
}

}  // namespace

void CompileImportBlockStart(const char* afterWord) {
  SourceCursor = afterWord;
  ReadToken();
  // A negative length means that the token was no string literal.
  if (Tokens.StringLiteralLength < 0 || Tokens.TokenOperator != OpEnd)
    return SetCompileErrorFormatted(25, {"Import"});
  // The import is located relative to the file being read, not to the main program.
  std::string folder = JoinPath(PathPart(Reader.CurrentFileName), Reader.IncludePath);
  CompileImportStatement(Tokens.LiteralBuffer, folder, InsideProcedure());
  // The block opens only after the import succeeded, so a failed statement changes neither the
  // flags nor the debugger lines.
  if (ErrorPending()) return;
  InImport = Tokens.InImportBlock = true;
  SavedDebuggerLines = DebuggerLinesOn();
  SetDebuggerLines(false);
}

void CompileEndImport() {
  if (!InImport) return SetError(223);
  InImport = Tokens.InImportBlock = false;
  // The saved setting is put back only when the debugger option is on.
  if (Options.Debugger) SetDebuggerLines(SavedDebuggerLines);
  ReadOperator();
}

bool ImportBlockOpen() { return InImport; }

// The character after name and suffix decides: '(' starts a function head, anything else a
// variable. A '*' is accepted for variables only.
void CompileImportLine(const char* statementStart) {
  SourceCursor = statementStart;
  bool pointer = *SourceCursor == '*';
  SourceCursor += pointer;
  if (!IsIdentifierStart(*SourceCursor)) {   // not a declaration: passed over
    while (!AtStatementEnd()) ++SourceCursor;
    return ReadOperator();
  }
  std::string name = (pointer ? "*" : "") + ReadIdentifier();
  int type = ReadSuffixAtCursor();
  if (type < 0) return;
  SkipBlanks();
  if (*SourceCursor != '(') DeclareVariableLine(name, type);
  else if (pointer) return SetError(1);
  else ++SourceCursor, CompileImportedFunctionHead(name, type);
  // Both kinds of line must have used up the whole statement.
  if (!ErrorPending() && Tokens.TokenOperator != OpEnd) SetError(4);
}

bool ReadImportedScriptName(const std::string& name, std::string& scriptName) {
  ReadOperator();
  // The name as written is the default, replaced only when As follows with a string literal.
  scriptName = name;
  if (Tokens.TokenOperator != OpAs) return true;
  ReadToken();
  if (Tokens.StringLiteralLength < 0)
    return SetCompileErrorFormatted(25, {"As"}), false;
  scriptName = Tokens.LiteralBuffer;
  return true;
}

void CheckImportBlockClosed() {
  // Uses the "Always" form of the error call and, unlike the check for enumerations, does not look
  // for a pending error first.
  if (InImport) SetCompileErrorFormattedAlways(162, {"Import"});
}

void ResetImportBlocks() { InImport = SavedDebuggerLines = false; }
