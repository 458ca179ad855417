// The profiler's numbers and graph scale; see profilergraph.h.
#include "profilergraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "payload.h"

namespace {

// Turns the numbers a program reports into line ranges and counts per file, and these into pixels.
// ReadProfilerLineTable gives each file its range and color; ProfilerFileTotal and
// ProfilerFileMaximum walk that range in the list from ReadProfilerCounts. ProfilerScale fits its
// zoom factors to the area from ProfilerGraphRect, and both axes share the zoom limit below.
constexpr double MaximumZoom = 30;

// File i takes entry i mod 18 (red, green, blue).
constexpr uint8_t FileColors[18][3] = {
    {0, 0, 255},   {255, 0, 0},   {0, 128, 0},   {255, 128, 0},   {255, 255, 0}, {128, 0, 128},
    {0, 128, 128}, {255, 0, 128}, {0, 128, 255}, {0, 64, 0},      {128, 128, 128}, {128, 0, 64},
    {0, 0, 128},   {255, 0, 255}, {128, 128, 255}, {0, 255, 0},   {128, 0, 0},   {128, 128, 0}};

// Each digit 9 rows of 7 columns, bit 6 the leftmost.
constexpr uint8_t DigitGlyphs[10][9] = {
    {0x38, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44, 0x38}, {0x08, 0x18, 0x28, 0x08, 0x08, 0x08, 0x08, 0x08, 0x1C},
    {0x38, 0x44, 0x04, 0x04, 0x08, 0x10, 0x20, 0x40, 0x7C}, {0x38, 0x44, 0x04, 0x04, 0x18, 0x04, 0x04, 0x44, 0x38},
    {0x04, 0x0C, 0x14, 0x24, 0x44, 0x7C, 0x04, 0x04, 0x04}, {0x7C, 0x40, 0x40, 0x40, 0x78, 0x04, 0x04, 0x44, 0x38},
    {0x38, 0x44, 0x40, 0x40, 0x78, 0x44, 0x44, 0x44, 0x38}, {0x7C, 0x04, 0x04, 0x08, 0x08, 0x10, 0x10, 0x20, 0x20},
    {0x38, 0x44, 0x44, 0x44, 0x38, 0x44, 0x44, 0x44, 0x38}, {0x38, 0x44, 0x44, 0x44, 0x3C, 0x04, 0x04, 0x44, 0x38}};

double Capped(double zoom) { return std::min(zoom, MaximumZoom); }

}  // namespace

std::optional<std::vector<ProfilerFile>> ReadProfilerLineTable(const std::string& Data, int Files, int Total, int ExpectedFiles) {
  if (Files <= 0 || Files != ExpectedFiles || Total < 0) return std::nullopt;
  PayloadReader reader(Data);
  std::vector<int32_t> first;
  for (int k = 0; k < Files; k++) first.push_back(reader.Long());
  if (!reader.Ok()) return std::nullopt;
  std::vector<ProfilerFile> files(static_cast<size_t>(Files));
  for (int k = 0; k < Files; k++) {
    // A file ends where the next begins, the last at Total: starts 0, 10, 10 with Total 25 give
    // 10, 0 and 15 lines. Equal starts pass and make an empty file.
    int32_t end = k + 1 < Files ? first[size_t(k) + 1] : Total;
    if (first[size_t(k)] < 0 || end < first[size_t(k)] || end > Total) return std::nullopt;
    files[size_t(k)] = {first[size_t(k)], end - first[size_t(k)], ProfilerFileColor(k)};
  }
  return files;
}

std::optional<std::vector<int32_t>> ReadProfilerCounts(const std::string& Data, int Total) {
  // Checked before the list is allocated; dividing the size instead of multiplying Total by 4
  // can't overflow.
  if (Total < 0 || Data.size() / 4 < size_t(Total)) return std::nullopt;
  PayloadReader reader(Data);
  std::vector<int32_t> counts(static_cast<size_t>(Total));
  // A negative count is taken as 0.
  for (int32_t& count : counts) count = std::max(reader.Long(), 0);
  return counts;
}

uint32_t ProfilerFileColor(int File) {
  const uint8_t* rgb = FileColors[File % 18];
  return uint32_t(rgb[0]) | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]) << 16;
}

// The sum is 64-bit because 32-bit counts can exceed their own range together. A list shorter than
// the file's range, even an empty one, adds just what it holds.
int64_t ProfilerFileTotal(const std::vector<int32_t>& Counts, const ProfilerFile& File) {
  int64_t total = 0;
  for (int32_t j = 0; j < File.LineCount && size_t(File.FirstLine + j) < Counts.size(); j++) total += Counts[size_t(File.FirstLine + j)];
  return total;
}

int32_t ProfilerFileMaximum(const std::vector<int32_t>& Counts, const ProfilerFile& File) {
  int32_t maximum = 0;
  for (int32_t j = 0; j < File.LineCount && size_t(File.FirstLine + j) < Counts.size(); j++)
    maximum = std::max(maximum, Counts[size_t(File.FirstLine + j)]);
  return maximum;
}

std::string ProfilerCallsPerLine(int64_t Total, int32_t LineCount) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", LineCount > 0 ? double(Total) / LineCount : 0.0);
  return text;
}

int ProfilerDigitCount(int64_t Number) {
  int digits = 1;
  for (; Number >= 10; Number /= 10) digits++;
  return digits;
}

int ProfilerLineMenuItem(int File) {
  return File >= 0 && File <= ProfilerLastLineItem - ProfilerFirstLineItem ? ProfilerFirstLineItem + File : -1;
}

// Rounds up to 1, 2, 5, 10, 20, 25, 50 or 100 times a power of 100: 130 becomes 1.3 at scale 100,
// the first step not below it is 2, so the result is 200.
float ProfilerLabelStep(float MinimumStep) {
  float scale = 1;
  while (MinimumStep > 100) scale *= 100, MinimumStep /= 100;
  for (float step : {1.f, 2.f, 5.f, 10.f, 20.f, 25.f, 50.f})
    if (step >= MinimumStep) return scale * step;
  return 100 * scale;
}

// Leaves 11 pixels free on the right and 27 below: 3 digits on a 400 x 300 canvas give X 37, width
// 352, height 262. The minimum of 20 keeps the fitted zoom above 0 on a tiny canvas.
ProfilerRect ProfilerGraphRect(int CanvasWidth, int CanvasHeight, int Digits) {
  return {Digits * 7 + 16, 11, std::max(CanvasWidth - Digits * 7 - 27, 20), std::max(CanvasHeight - 38, 20)};
}

void ProfilerScale::Fit(const ProfilerRect& Area, int Lines, int Count) {
  // At least 1 each, as FitAgain divides by them.
  MaxLines = std::max(Lines, 1), MaxCount = std::max(Count, 1);
  FitAgain(Area);
}

void ProfilerScale::FitAgain(const ProfilerRect& Area) {
  ZoomX = Capped(double(Area.Width) / MaxCount * 0.995);
  ZoomY = Capped(double(Area.Height) / MaxLines * 0.995);
}

void ProfilerScale::ZoomIn() { ZoomX = Capped(ZoomX * 1.15), ZoomY = Capped(ZoomY * 1.15); }
// The lower limits keep both factors above 0, since PageX and PageY divide by them.
void ProfilerScale::ZoomOut() { ZoomX = std::max(ZoomX * 0.85, 0.00001), ZoomY = std::max(ZoomY * 0.85, 0.01); }

int ProfilerScale::PageX(const ProfilerRect& Area) const { return IsSet() ? int(std::lround(Area.Width / ZoomX)) : MaxCount; }
int ProfilerScale::PageY(const ProfilerRect& Area) const { return IsSet() ? int(std::lround(Area.Height / ZoomY)) : MaxLines; }

std::vector<std::pair<int, int>> ProfilerNumberPixels(int64_t Number, int Width) {
  if (Width == -1) Width = ProfilerDigitCount(Number);
  std::vector<std::pair<int, int>> pixels;
  // Fills cells from the right, lowest digit first; with too few cells the leading digits are
  // dropped, so 1234 in 3 cells shows 234.
  for (int cell = Width - 1; cell >= 0; cell--) {
    const uint8_t* glyph = DigitGlyphs[Number % 10];
    for (int row = 0; row < 9; row++)
      for (int column = 0; column < 7; column++)
        if (glyph[row] & (0x40 >> column)) pixels.push_back({7 * cell + column, row});
    Number /= 10;
    // Tested after drawing, so 0 still shows one digit while unused cells on the left stay blank.
    if (Number == 0) break;
  }
  return pixels;
}
