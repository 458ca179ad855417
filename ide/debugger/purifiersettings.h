// The purifier's four check intervals (global, local, string, dynamic): powers
// of two from 1 to 8192 executed lines, or 0 for never; their slider positions
// and the short text saved with a source. Needs no display.
#pragma once
#include <array>
#include <cstdint>
#include <string>

using PurifierIntervals = std::array<int32_t, 4>;

int PurifierIntervalToPosition(int64_t Interval);  // 0 to 13, 14 for never
int32_t PurifierPositionToInterval(int Position);
int32_t NormalizedPurifierInterval(int64_t Interval);
// "" for the defaults 1, 1, 64, 1; else the four in decimal separated by ",".
std::string PurifierSettingsText(const PurifierIntervals& Intervals);
// Blanks and tabs left out; with fewer than three "," the intervals stay as they are.
bool ReadPurifierSettingsText(const std::string& Text, PurifierIntervals& Intervals);
