// Time: elapsed milliseconds for time-outs and measures, and local dates written
// and read with masks: "%yyyy" four-digit year, "%yy" two-digit year, "%mm",
// "%dd", "%hh" (0-23), "%ii" minutes and "%ss" seconds with two digits each.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace pl {

int64_t ElapsedMilliseconds();    // monotonic, from an arbitrary start
std::time_t CurrentDate();
std::string FormatDate(const std::string& mask, std::time_t date);
// The same for a date counted in UTC (or a local wall-clock time stored as if it were).
std::string FormatUtcDate(const std::string& mask, std::time_t date);
// The local date a text written with the mask names; -1 when it does not fit.
std::time_t ParseDate(const std::string& mask, const std::string& text);

}  // namespace pl
