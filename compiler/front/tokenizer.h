// Tokenizer: reads the statement at SourceCursor one token at a time. A token is
// an optional word (name, number, literal) and the operator that follows it.
#pragma once

struct TokenizerState {
  bool StatementEnded = false;   // a ':' or line-end mark ended the statement: another follows
};
extern TokenizerState Tokens;
