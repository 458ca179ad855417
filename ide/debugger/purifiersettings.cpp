// The purifier's intervals; see purifiersettings.h.
#include "purifiersettings.h"

#include <algorithm>

#include "platform/system/numbertext.h"

// Converts intervals to slider positions and back, position p standing for 2 to the power p.
// Values between two powers round down: 100 gives position 6, thus 64, and anything above 8192
// gives 13. Saved text passes through both conversions on reading.
int PurifierIntervalToPosition(int64_t Interval) {
  if (Interval <= 0) return 14;
  int position = 0;
  while (position < 13 && (int64_t(2) << position) <= Interval) position++;
  return position;
}

int32_t PurifierPositionToInterval(int Position) { return Position >= 14 || Position < 0 ? 0 : int32_t(1) << Position; }

int32_t NormalizedPurifierInterval(int64_t Interval) { return PurifierPositionToInterval(PurifierIntervalToPosition(Interval)); }

std::string PurifierSettingsText(const PurifierIntervals& Intervals) {
  if (Intervals == PurifierIntervals{1, 1, 64, 1}) return "";
  std::string text;
  for (size_t k = 0; k < 4; k++) text += (k ? "," : "") + std::to_string(Intervals[k]);
  return text;
}

bool ReadPurifierSettingsText(const std::string& Text, PurifierIntervals& Intervals) {
  std::string packed;
  for (char c : Text)
    if (c != ' ' && c != '\t') packed += c;
  // Checked before the first write, so a short text can't change some intervals and leave others.
  if (std::count(packed.begin(), packed.end(), ',') < 3) return false;
  size_t at = 0;
  for (int32_t& interval : Intervals) {
    size_t end = packed.find(',', at);
    // For a last field without a comma, substr stops at the end of the text.
    interval = NormalizedPurifierInterval(pl::ReadNumberText(packed.substr(at, end - at)));
    at = end == std::string::npos ? packed.size() : end + 1;
  }
  return true;
}
