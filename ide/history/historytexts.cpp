// Texts of the history window.
#include "historytexts.h"

#include <ctime>

#include "catalog.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"

namespace {

constexpr int64_t SecondsPerDay = 86400;
constexpr const char* UnsavedPrefix = "::unsaved::";
constexpr size_t UnsavedNameLength = 43;  // the prefix and 32 hex digits; the creation time follows

std::string HistoryText(const char* key) { return Language("History", key); }

// Meant for 0 to 59, as the minutes of an hour: 5 becomes "05", 15 stays "15".
std::string TwoDigits(int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// Counts whole minutes and drops the rest. Anything under a minute, or an end before the start,
// gives no text at all; 11100 seconds are 185 minutes and read as 3:05.
std::string DurationText(int64_t start, int64_t end) {
  int64_t minutes = (end - start) / 60;
  if (minutes <= 0) return "";
  if (minutes < 60) return " (" + std::to_string(minutes) + " " + HistoryText("DurationMinutes") + ")";
  return " (" + std::to_string(minutes / 60) + ":" + TwoDigits(minutes % 60) + " " + HistoryText("DurationHours") + ")";
}

}  // namespace

// The remainder is taken twice because % keeps the sign of a negative time. For -1 the inner
// result is -1, adding a day gives 86399, and the midnight is -86400; a single % would give 0, the
// midnight after it.
int64_t MidnightOf(int64_t time) { return time - ((time % SecondsPerDay) + SecondsPerDay) % SecondsPerDay; }

std::string HistoryTimeText(int64_t time) { return pl::FormatUtcDate(HistoryText("TimeFormat"), std::time_t(time)); }

std::string HistoryDateText(int64_t time, int64_t today) {
  if (time >= today) return HistoryTimeText(time);
  // The division drops the remainder: 345599 seconds before midnight count as 3 days and still
  // show a weekday, 345600 count as 4 and show the full date. This relies on today being a
  // midnight.
  int64_t days = (today - time) / SecondsPerDay;
  if (days >= 4) return pl::FormatUtcDate(HistoryText("DateTimeFormat"), std::time_t(time));
  std::time_t moment = std::time_t(time);
  std::tm parts{};
  // The seconds already hold local wall-clock time, so they are split as UTC; localtime_r would
  // apply the time zone a second time. tm_wday counts from 0 for Sunday, which fixes the numbering
  // of the Weekday texts.
  gmtime_r(&moment, &parts);
  return Language("Misc", "Weekday" + std::to_string(parts.tm_wday)) + " " + HistoryTimeText(time);
}

std::string HistorySessionText(const HistorySessionRow& session, const HistorySessionFacts& facts) {
  // Tested first, so the current session, which may have no end time yet, is not looked up as a
  // running or crashed one.
  if (session.SessionID == facts.CurrentSession) return HistoryText("CurrentSession");
  std::string text = HistoryDateText(session.StartTime, facts.Today);
  if (session.EndTime != 0) {
    text += DurationText(session.StartTime, session.EndTime);
  } else {
    bool isRunning = facts.IsSessionRunning && facts.IsSessionRunning(session.OsID);
    text += " (" + HistoryText(isRunning ? "SessionRunning" : "SessionCrashed") + ")";
  }
  if (session.User != facts.LoginName) text += " - " + session.User;
  if (session.Version != facts.CompilerVersion) text += " - " + session.Version;
  return text;
}

std::string HistoryFileDisplayName(const std::string& fileName, int64_t today) {
  if (fileName.rfind(UnsavedPrefix, 0) != 0) return pl::GetFilePart(fileName);
  // A name with nothing after the first 43 characters gets creation time 0 and so shows a date in
  // 1970 instead of reading past its end.
  int64_t created = fileName.size() > UnsavedNameLength ? std::atoll(fileName.c_str() + UnsavedNameLength) : 0;
  return HistoryText("UnsavedSource") + " (" + HistoryDateText(created, today) + ")";
}
