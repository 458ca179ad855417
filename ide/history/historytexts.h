// The texts of the history window: event times relative to today, the line that
// names a session, and a stored file name as the user reads it. Needs no display.
// Times are the history's own: local wall-clock seconds counted as if they were UTC.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "services/services.h"

int64_t MidnightOf(int64_t time);
// "14:05:09".
std::string HistoryTimeText(int64_t time);
// Today: the time; within the three days before: the weekday and the time; else the
// full date and time.
std::string HistoryDateText(int64_t time, int64_t today);

// What a session line compares with.
struct HistorySessionFacts {
  int64_t Today = 0;            // midnight at the start of today
  int64_t CurrentSession = 0;
  std::string LoginName;        // the user running this IDE
  std::string CompilerVersion;  // the short version text of the default compiler
  std::function<bool(const std::string& osId)> IsSessionRunning;
};
// "Current Session", or the start with the duration (or "running" / "ended
// unexpectedly"), then the user and the compiler version where they differ from ours.
std::string HistorySessionText(const HistorySessionRow& session, const HistorySessionFacts& facts);

// The file part of the path; an unsaved source's name reads "Unsaved source (<created>)".
std::string HistoryFileDisplayName(const std::string& fileName, int64_t today);
