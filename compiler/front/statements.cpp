// Statement compiler. Per compilation; ResetParserState empties its stacks.
#include "front/statements.h"
#include "base/errors.h"
#include "front/tokenizer.h"

TokenizerState Tokens;
StatementState Statements;

void CompileStatement() {
  while (*SourceCursor == ' ' || *SourceCursor == '\t') ++SourceCursor;
  if (*SourceCursor != 0) SetError(1);
}

void ResetParserState() {
  Statements = StatementState();
  Tokens = TokenizerState();
}

void CheckProgramEnd() {}
