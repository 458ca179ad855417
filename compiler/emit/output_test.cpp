// Buffers, the current-output stack and the emitters.
#include "base/options.h"
#include "emit/output.h"
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

TEST(Output, StackAndEmitters) {
  InitOutputBuffers();
  EmitLine("a");
  PushOutputBuffer(HeaderBuffer);
  EmitLine("h1", "h2");
  PopOutputBuffer();
  EmitFormattedLine("%d-%s%x", 5, "x");
  EXPECT_EQ(std::string_view(MainCodeBuffer.Text), "a\n5-x\n");
  EXPECT_EQ(std::string_view(HeaderBuffer.Text), "h1h2\n");
  ++DryRunDepth;
  EmitLine("hidden");
  AppendDeclarationText("kept");
  --DryRunDepth;
  EXPECT_EQ(std::string_view(MainCodeBuffer.Text), "a\n5-x\n");
  EXPECT_EQ(DeclarationText, "kept");
  RemoveLastLine();
  EXPECT_EQ(std::string_view(MainCodeBuffer.Text), "a\n");
  EXPECT_EQ(DecimalText(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(DoubleText(0.5), "0.5");
}

// Every double is written as its exact value in full (up to 100 digits), the
// short fractions and whole numbers as much as the rest.
TEST(Output, DoubleTextIsTheFullPrecisionForm) {
  auto fullPrecision = [](double x) {
    char area[160];
    auto [end, error] = std::to_chars(area, area + sizeof area, x, std::chars_format::general, 100);
    return std::string(area, end);
  };
  std::vector<double> values = {0.5, 1.5, 0.25, 3, 1e10, 0.1, 1.0 / 3, 1e-4, 1e-5, 0x1p-27, 0x1p-28, 0x1p74,
                                0x1p75, 0x1p100, 0x1.fffffffffffffp126, 0x1.fffffffffffffp127, 9223372036854775808.0,
                                std::nextafter(1e-4, 0.0), std::nextafter(1e-4, 1.0), 5e-324, 2.2250738585072014e-308,
                                1.7976931348623157e308, 123456.789, 0.0001220703125, 0.000125};
  std::mt19937_64 random(41);
  for (int i = 0; i < 20000; ++i) {
    values.push_back(std::bit_cast<double>(random()));                          // any value
    values.push_back(double(random() % 1000000) / double(1 << (random() % 30)));  // short binary fractions
    values.push_back(std::strtod((std::to_string(random() % 100000) + "." + std::to_string(random() % 1000)).c_str(), nullptr));
    values.push_back(std::ldexp(double(random() >> 11), int(random() % 200) - 100));
  }
  for (double x : values) {
    if (!std::isfinite(x)) continue;
    EXPECT_EQ(DoubleText(x), fullPrecision(x)) << std::hexfloat << x;
    EXPECT_EQ(DoubleText(-x), fullPrecision(-x)) << std::hexfloat << -x;
  }
}

// Parts of every length, each byte its own: a short part is copied in
// overlapping moves, a long one whole.
TEST(Output, LinePartsOfEveryLength) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += char('!' + i % 90);
  for (size_t length = 0; length <= 40; ++length) {
    InitOutputBuffers();
    std::string_view part = std::string_view(bytes).substr(length, length);
    EmitLine(part, "|", part, std::string_view(bytes).substr(0, length * 7));
    EXPECT_EQ(std::string_view(MainCodeBuffer.Text), std::string(part) + "|" + std::string(part) + bytes.substr(0, length * 7) + "\n")
        << "length " << length;
  }
}

// A line may hold the buffer's own text, also when the buffer must grow for it.
TEST(Output, LinesOfTheBuffersOwnTextAsItGrows) {
  InitOutputBuffers();
  PushOutputBuffer(DataSectionBuffer);
  EmitLine("ab");
  std::string expected = "ab\n";
  for (int i = 0; i < 10; ++i) {
    std::string_view own = DataSectionBuffer.Text;
    EmitLine(own, "-", own);
    AppendToCurrent(std::string_view(DataSectionBuffer.Text).substr(0, 2));
    expected += expected + "-" + expected + "\n" + expected.substr(0, 2);
    ASSERT_EQ(std::string_view(DataSectionBuffer.Text), expected) << "round " << i;
  }
  PopOutputBuffer();
}

TEST(Output, CommentLines) {
  InitOutputBuffers();
  Options.Commented = true;
  EmitCommentLine("  ; note");
  EmitCommentLine("a = 1");
  EmitCommentLine("s = \"\xC3\xA9t\xC3\xA9\"");
  Options.Commented = false;
  EXPECT_EQ(std::string_view(MainCodeBuffer.Text), "// note\n// a = 1\n// s = \"t\"\n");
}

namespace {

// The buffer's whole text as the script writer puts it out, into a file opened
// with the flags given (O_APPEND: one the kernel can't send to).
std::string WrittenText(const OutputBuffer& buffer, int flags = 0) {
  char name[] = "/tmp/output_test.XXXXXX";
  int file = mkstemp(name);
  unlink(name);
  if (flags) fcntl(file, F_SETFL, flags);
  SpillWriter writer(file);
  ForEachPart(
      buffer, [&](std::string_view text) { writer.Put(text); },
      [&](const SpillExtent& text) { writer.PutSpilled(text); });
  bool written = writer.Finish();
  std::string text(size_t(lseek(file, 0, SEEK_END)), '\0');
  bool readBack = pread(file, text.data(), text.size(), 0) == ssize_t(text.size());
  close(file);
  return written && readBack ? text : "(not written)";
}

// Small and block-sized texts, a spilled buffer and kept texts between its lines.
void CheckSpilledTextComesBack() {
  InitOutputBuffers();
  std::string big(SpillBlockSize + 10, 'b'), expected = "a\n";
  EmitLine("a");
  AppendKeptText(SpillText("f1\n", "f2\n"));
  expected += "f1\nf2\n";
  for (int i = 0; i < 3000; ++i) {
    std::string line = "line " + std::to_string(i);
    EmitLine(line);
    expected += line + "\n";
    if (i % 1000 == 0) AppendKeptText(SpillText(big)), expected += big;
    if (i % 700 == 0) SpillOutput(MainCodeBuffer);
  }
  size_t position = OutputPosition(MainCodeBuffer);
  SpillOutput(MainCodeBuffer);
  EXPECT_EQ(OutputPosition(MainCodeBuffer), position);
  EXPECT_TRUE(MainCodeBuffer.Text.empty());
  EmitLine("tail");
  EXPECT_EQ(WrittenText(MainCodeBuffer), expected + "tail\n");
  EXPECT_EQ(WrittenText(MainCodeBuffer), expected + "tail\n");   // a second writer reads the same
  EXPECT_EQ(WrittenText(MainCodeBuffer, O_APPEND), expected + "tail\n");
  int full = open("/dev/full", O_WRONLY);
  SpillWriter writer(full);
  ForEachPart(MainCodeBuffer, [&](std::string_view text) { writer.Put(text); },
              [&](const SpillExtent& text) { writer.PutSpilled(text); });
  EXPECT_FALSE(writer.Finish());
  EXPECT_EQ(errno, ENOSPC);
  close(full);
  ResetOutputBuffers();
  EXPECT_TRUE(MainCodeBuffer.Kept.empty());
  EXPECT_EQ(OutputPosition(MainCodeBuffer), 0u);
}

}  // namespace

TEST(Output, SpilledAndKeptTextsStandAtTheirPlace) { CheckSpilledTextComesBack(); }

// Kept texts that follow one another in the buffer and in the spill are one
// entry; a replaceable one stays apart, before and after.
TEST(Output, KeptTextsThatFollowOneAnotherJoin) {
  InitOutputBuffers();
  EmitLine("a");
  size_t replaceable = AppendReplaceableKeptText(SpillText("old\n"));
  for (const char* text : {"p1\n", "p2\n", "p3\n"}) AppendKeptText(SpillText(text));
  EmitLine("b");
  AppendKeptText(SpillText("p4\n"));
  EXPECT_EQ(MainCodeBuffer.Kept.size(), 3u);
  MainCodeBuffer.Kept[replaceable].Text = SpillText("new\n");
  SpillOutput(MainCodeBuffer);
  AppendKeptText(SpillText("p5\n"));
  EXPECT_EQ(WrittenText(MainCodeBuffer), "a\nnew\np1\np2\np3\nb\np4\np5\n");
}

// Each test runs in a process of its own: here the scratch file cannot be made
// (its folder is a file), and the texts wait in memory instead.
TEST(Output, SpilledTextsStayInMemoryWithoutScratchFile) {
  setenv("TMPDIR", "/dev/null", 1);
  CheckSpilledTextComesBack();
}
