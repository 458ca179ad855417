// The pending error: first one wins, skipping suppresses the ordinary form,
// lines come from the continuation part holding the cursor, texts are formatted.
#include "base/errors.h"
#include <gtest/gtest.h>

TEST(Errors, FirstErrorWinsAndSkippingSuppresses) {
  ClearPendingError();
  SkipDepth = 1;
  SetError(1);
  EXPECT_FALSE(ErrorPending());
  SetCompileError(32);
  EXPECT_EQ(CompileError.Code, 32);
  SkipDepth = 0;
  SetError(4);
  EXPECT_EQ(CompileError.Code, 32);
  ClearPendingError();
  SetCompileErrorFormatted(31, {"a.mwi"});
  EXPECT_EQ(CompileError.Text, "Included file not found: a.mwi.");
  ClearPendingError();
  EXPECT_EQ(FormatMessage("%s: %d%%, %x", {"a", "5"}), "a: 5%, ");
}

TEST(Errors, LineOfTheContinuationPartHoldingTheCursor) {
  static char text[] = "a = 1 +  b +  c";
  ClearPendingError();
  SourcePosition = SourcePositionState();
  SourcePosition.CurrentLine = 9;   // zero-based: the statement starts on line 10
  SourcePosition.LineStart = text;
  SourcePosition.LineEnd = text + sizeof text - 1;
  SourcePosition.ContinuationCount = 2;
  SourcePosition.ContinuationStarts[1] = text + 9;
  SourcePosition.ContinuationStarts[2] = text + 14;
  SourceCursor = text + 10;
  SetError(1);
  EXPECT_EQ(CompileError.Line, 11);
  ClearPendingError();
  SourcePosition.IncludeDepth = 1;
  SourcePosition.CurrentIncludeName = "inc.mwi";
  SourceCursor = text + 2;
  SetError(1);
  EXPECT_EQ(CompileError.Line, -1);
  EXPECT_EQ(CompileError.IncludeName, "inc.mwi");
  EXPECT_EQ(CompileError.IncludeLine, 10);
  ClearPendingError();
  SourcePosition = SourcePositionState();
  SourceCursor = nullptr;
}
