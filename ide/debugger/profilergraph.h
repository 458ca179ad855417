// The profiler's numbers: the line table and counts a program reports, each
// file's totals, and the graph's scale (area, fitting, zoom, scroll-bar pages,
// axis label steps, the digit glyphs of its axes). Needs no display; the
// profiler window (profiler.cpp) draws with it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ProfilerFile {
  int32_t FirstLine = 0;   // index of the file's first line in the counts
  int32_t LineCount = 0;
  uint32_t Color = 0;      // red + 256 x green + 65536 x blue
};

// Command 34: Files first-line indexes of a program of Total lines. None unless
// the indexes are ascending, within Total and as many as the program's files.
std::optional<std::vector<ProfilerFile>> ReadProfilerLineTable(const std::string& Data, int Files, int Total, int ExpectedFiles);
// Command 35: Total counts; none when the payload holds fewer.
std::optional<std::vector<int32_t>> ReadProfilerCounts(const std::string& Data, int Total);
uint32_t ProfilerFileColor(int File);

int64_t ProfilerFileTotal(const std::vector<int32_t>& Counts, const ProfilerFile& File);
int32_t ProfilerFileMaximum(const std::vector<int32_t>& Counts, const ProfilerFile& File);
// "Calls / Line" with one decimal; a file without lines has 0.0.
std::string ProfilerCallsPerLine(int64_t Total, int32_t LineCount);
int ProfilerDigitCount(int64_t Number);

// The menu item of "Show code line" for a file; -1 for a file past 255, whose
// item would take a number of the debugger shortcuts (265 on).
constexpr int ProfilerFirstLineItem = 9, ProfilerLastLineItem = 264;
int ProfilerLineMenuItem(int File);

float ProfilerLabelStep(float MinimumStep);

struct ProfilerRect {
  int X = 0, Y = 0, Width = 0, Height = 0;
};
ProfilerRect ProfilerGraphRect(int CanvasWidth, int CanvasHeight, int Digits);

// The graph's scale and scroll ranges. Zoom factors are 0 until the first
// fit; nothing is drawn or paged by them before.
struct ProfilerScale {
  double ZoomX = 0, ZoomY = 0;  // pixels per call, pixels per line
  int MaxCount = 1, MaxLines = 1;  // the scroll bars' maxima
  bool IsSet() const { return ZoomX > 0 && ZoomY > 0; }
  void Fit(const ProfilerRect& Area, int Lines, int Count);
  void FitAgain(const ProfilerRect& Area);  // the Fit button: the last maxima
  void ZoomIn();
  void ZoomOut();
  int PageX(const ProfilerRect& Area) const;  // calls shown across
  int PageY(const ProfilerRect& Area) const;  // lines shown down
};

// The pixels (x, y) of a number in the axes' digit font, right-aligned in
// Width cells of 7 pixels (-1: as many as its digits).
std::vector<std::pair<int, int>> ProfilerNumberPixels(int64_t Number, int Width);
