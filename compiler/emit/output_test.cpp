// Buffers, the current-output stack and the emitters.
#include "base/options.h"
#include "emit/output.h"
#include <gtest/gtest.h>

TEST(Output, StackAndEmitters) {
  InitOutputBuffers();
  EmitLine("a");
  PushOutputBuffer(HeaderBuffer);
  EmitLine("h1", "h2");
  PopOutputBuffer();
  EmitFormattedLine("%d-%s%x", 5, "x");
  EXPECT_EQ(MainCodeBuffer.Text, "a\n5-x\n");
  EXPECT_EQ(HeaderBuffer.Text, "h1h2\n");
  ++DryRunDepth;
  EmitLine("hidden");
  AppendDeclarationText("kept");
  --DryRunDepth;
  EXPECT_EQ(MainCodeBuffer.Text, "a\n5-x\n");
  EXPECT_EQ(DeclarationText, "kept");
  RemoveLastLine();
  EXPECT_EQ(MainCodeBuffer.Text, "a\n");
  EXPECT_EQ(DecimalText(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(DoubleText(0.5), "0.5");
}

TEST(Output, CommentLines) {
  InitOutputBuffers();
  Options.Commented = true;
  EmitCommentLine("  ; note");
  EmitCommentLine("a = 1");
  EmitCommentLine("s = \"\xC3\xA9t\xC3\xA9\"");
  Options.Commented = false;
  EXPECT_EQ(MainCodeBuffer.Text, "// note\n// a = 1\n// s = \"t\"\n");
}

TEST(Output, KeptTextsStandAtTheirPlace) {
  InitOutputBuffers();
  std::string body = "body\n";
  EmitLine("a");
  AppendKeptText(body);
  AppendKeptText("tail\n");
  EmitLine("b");
  std::string parts;
  ForEachPart(MainCodeBuffer, [&](std::string_view part) { parts += part; });
  EXPECT_EQ(parts, "a\nbody\ntail\nb\n");
  EXPECT_EQ(MainCodeBuffer.Text, "a\nb\n");
  ResetOutputBuffers();
  EXPECT_TRUE(MainCodeBuffer.Kept.empty());
}
