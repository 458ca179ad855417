// The profiler's numbers: the line table and counts checked against their
// headers, each file's sums, and the graph's scale (area, fit, zoom limits,
// label steps, scroll pages), and the "Show code line" item numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/profilergraph.h"

namespace {

std::string Longs(std::vector<int32_t> values) {
  std::string bytes;
  for (int32_t value : values)
    for (int k = 0; k < 4; k++) bytes += char(uint32_t(value) >> (8 * k));
  return bytes;
}

TEST(ProfilerGraph, LineTableAgainstItsHeader) {
  auto files = ReadProfilerLineTable(Longs({0, 10, 10}), 3, 25, 3);
  ASSERT_TRUE(files);
  ASSERT_EQ(files->size(), 3u);
  EXPECT_EQ((*files)[0].LineCount, 10);
  EXPECT_EQ((*files)[1].LineCount, 0) << "an empty include file";
  EXPECT_EQ((*files)[2].FirstLine, 10);
  EXPECT_EQ((*files)[2].LineCount, 15);
  EXPECT_EQ((*files)[1].Color, 0x0000FFu) << "red";
  EXPECT_EQ(ProfilerFileColor(18), ProfilerFileColor(0));
  struct Lie {
    const char* name;
    std::string data;
    int files, total, expected;
  } lies[] = {
      {"fewer files than the program has", Longs({0, 10}), 2, 25, 3},
      {"count past the data", Longs({0, 10}), 3, 25, 3},
      {"descending", Longs({0, 12, 10}), 3, 25, 3},
      {"past the total", Longs({0, 10, 30}), 3, 25, 3},
      {"negative first line", Longs({-1}), 1, 25, 1},
      {"negative total", Longs({0}), 1, -5, 1},
      {"no files", "", 0, 0, 0},
  };
  for (const Lie& lie : lies) EXPECT_FALSE(ReadProfilerLineTable(lie.data, lie.files, lie.total, lie.expected)) << lie.name;
  EXPECT_FALSE(ReadProfilerCounts(Longs({1, 2}), 3)) << "fewer counts than lines";
  EXPECT_EQ(*ReadProfilerCounts(Longs({1, -2, 3}), 3), (std::vector<int32_t>{1, 0, 3})) << "no negative count";
}

TEST(ProfilerGraph, FileSums) {
  std::vector<int32_t> counts = {1, 3, 3, 0, 1, 7, 2000000000, 2000000000};
  struct Row {
    ProfilerFile file;
    int64_t total;
    int32_t maximum;
    const char* perLine;
  } rows[] = {
      {{0, 5}, 8, 3, "1.6"},
      {{5, 1}, 7, 7, "7.0"},
      {{5, 0}, 0, 0, "0.0"},                        // an empty file shows 0
      {{6, 2}, 4000000000, 2000000000, "2000000000.0"},  // no overflow
      {{7, 5}, 2000000000, 2000000000, "400000000.0"},   // lines past the counts count nothing
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ProfilerFileTotal(counts, row.file), row.total) << row.perLine;
    EXPECT_EQ(ProfilerFileMaximum(counts, row.file), row.maximum) << row.perLine;
    EXPECT_EQ(ProfilerCallsPerLine(row.total, row.file.LineCount), row.perLine);
  }
}

TEST(ProfilerGraph, Scale) {
  struct Step {
    float minimum, step;
  } steps[] = {{0.5f, 1}, {3, 5}, {21, 25}, {60, 100}, {150, 200}, {12000, 20000}, {1, 1}, {100, 100}};
  for (const Step& row : steps) EXPECT_EQ(ProfilerLabelStep(row.minimum), row.step) << row.minimum;

  ProfilerRect area = ProfilerGraphRect(400, 300, 2);
  EXPECT_EQ(area.X, 30);
  EXPECT_EQ(area.Y, 11);
  EXPECT_EQ(area.Width, 359);
  EXPECT_EQ(area.Height, 262);
  ProfilerRect tiny = ProfilerGraphRect(10, 10, 3);
  EXPECT_EQ(tiny.Width, 20);
  EXPECT_EQ(tiny.Height, 20);

  ProfilerScale scale;
  EXPECT_FALSE(scale.IsSet()) << "no scale before the first fit";
  EXPECT_EQ(scale.PageX(area), 1) << "pages stay usable before the fit";
  scale.Fit(area, 100, 1000);
  EXPECT_DOUBLE_EQ(scale.ZoomX, 359.0 / 1000 * 0.995);
  EXPECT_DOUBLE_EQ(scale.ZoomY, 262.0 / 100 * 0.995);
  EXPECT_EQ(scale.PageX(area), 1005);
  EXPECT_EQ(scale.PageY(area), 101);
  scale.Fit(area, 2, 0);
  EXPECT_EQ(scale.MaxCount, 1) << "a program that never ran a line still has a count axis";
  EXPECT_DOUBLE_EQ(scale.ZoomX, 30) << "at most 30 pixels per call";
  EXPECT_DOUBLE_EQ(scale.ZoomY, 30);
  scale.ZoomX = scale.ZoomY = 28;
  scale.ZoomIn();
  EXPECT_DOUBLE_EQ(scale.ZoomX, 30);
  for (int k = 0; k < 200; k++) scale.ZoomOut();
  EXPECT_DOUBLE_EQ(scale.ZoomX, 0.00001);
  EXPECT_DOUBLE_EQ(scale.ZoomY, 0.01);
  scale.FitAgain(area);
  EXPECT_DOUBLE_EQ(scale.ZoomY, 30) << "the fit button uses the last maxima";
}

TEST(ProfilerGraph, ShowCodeLineItemsStayBelowTheShortcuts) {
  struct Row {
    int file, item;
  } rows[] = {{0, 9}, {1, 10}, {255, 264}, {256, -1}, {262, -1}, {4095, -1}, {-1, -1}};
  for (const Row& row : rows) EXPECT_EQ(ProfilerLineMenuItem(row.file), row.item) << row.file;
}

TEST(ProfilerGraph, DigitPixels) {
  auto one = ProfilerNumberPixels(1, -1);
  EXPECT_EQ(one.size(), 13u) << "the glyph of 1";
  auto ten = ProfilerNumberPixels(10, 3);
  int minimumX = 99;
  for (auto [x, y] : ten) minimumX = std::min(minimumX, x);
  EXPECT_EQ(minimumX, 7 + 1) << "right-aligned: cell 0 stays empty, the 1 (from column 1) is in cell 1";
  EXPECT_EQ(ProfilerNumberPixels(12345, 2).size(), ProfilerNumberPixels(45, 2).size()) << "only the last digits fit";
}

}  // namespace
