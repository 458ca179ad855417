// Program end rows: what the last statement left unread to the error the end
// of the program reports.
#include "base/errors.h"
#include "front/statements.h"
#include "front/tokenizer.h"
#include <gtest/gtest.h>

namespace {

TEST(ProgramEnd, LastStatementReadToItsEnd) {
  struct Row { int openParentheses; int lastOperator; int code; } rows[] = {
      {0, OpEnd, 0}, {1, OpEnd, 2}, {1, ')', 2}, {0, ')', 3}, {0, ',', 4}, {0, OpNone, 4},
  };
  for (const Row& row : rows) {
    ClearPendingError();
    ResetParserState();
    Tokens.OpenParentheses = row.openParentheses;
    Tokens.TokenOperator = row.lastOperator;
    CheckProgramEnd();
    EXPECT_EQ(CompileError.Code, row.code) << row.openParentheses << " " << row.lastOperator;
  }
  ClearPendingError();
}

}  // namespace
