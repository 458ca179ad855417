// Reading the history for the history window: the sessions, the events of one
// session, the files and the events of one file. GUI thread, after the writer has
// drained. A query that fails (the file damaged, or locked by another program past
// the busy time-out) returns false and leaves the reason for HistoryReadError.
#include "history_private.h"

namespace {

std::string LastReadError;

// Runs a query with bound values and hands each row to `row`; false when it failed.
template <typename RowReader>
bool Query(const char* sql, const std::vector<std::string>& texts, const std::vector<int64_t>& numbers,
           RowReader row) {
  SqliteDatabase& database = History().Database;
  std::lock_guard lock(database.WorkLock());
  SqliteStatement query(database.Connection(), sql);
  int parameter = 1;
  for (const std::string& text : texts) query.Bind(parameter++, text);
  for (int64_t number : numbers) query.Bind(parameter++, number);
  while (query.Step()) row(query);
  if (!query.Failed() && query.IsValid()) return true;
  LastReadError = database.LastError();
  return false;
}

HistoryEventRow EventRow(const SqliteStatement& query) {
  return {query.ColumnInt64(0), query.ColumnText(1), query.ColumnInt64(2), int32_t(query.ColumnInt64(3))};
}

}  // namespace

std::string HistoryReadError() { return LastReadError; }

void NoteHistoryReadError(const std::string& error) { LastReadError = error; }

bool ListHistorySessions(std::vector<HistorySessionRow>& rows) {
  rows.clear();
  return Query("SELECT session_id, os_id, version, user, start_time, end_time FROM session "
               "ORDER BY start_time DESC",
               {}, {}, [&](const SqliteStatement& query) {
                 rows.push_back({query.ColumnInt64(0), query.ColumnText(1), query.ColumnText(2),
                                 query.ColumnText(3), query.ColumnInt64(4), query.ColumnInt64(5)});
               });
}

bool ListSessionEvents(int64_t sessionId, std::vector<HistoryEventRow>& rows) {
  rows.clear();
  return Query("SELECT event_id, filename, time, event FROM event WHERE session_id = ? "
               "ORDER BY filename ASC, time ASC",
               {}, {sessionId}, [&](const SqliteStatement& query) { rows.push_back(EventRow(query)); });
}

bool ListHistoryFiles(std::vector<HistoryEventRow>& rows) {
  rows.clear();
  return Query("SELECT MIN(event_id), filename, 0, 0 FROM event GROUP BY filename ORDER BY filename ASC", {}, {},
               [&](const SqliteStatement& query) { rows.push_back(EventRow(query)); });
}

bool ListFileEvents(const std::string& fileName, std::vector<HistoryEventRow>& rows) {
  rows.clear();
  return Query("SELECT event_id, filename, time, event FROM event WHERE filename = ? ORDER BY time ASC",
               {fileName}, {}, [&](const SqliteStatement& query) { rows.push_back(EventRow(query)); });
}

bool HistoryEventFileName(int64_t eventId, std::string& fileName) {
  bool isFound = false;
  bool isRead = Query("SELECT filename FROM event WHERE event_id = ?", {}, {eventId},
                      [&](const SqliteStatement& query) {
                        fileName = query.ColumnText(0);
                        isFound = true;
                      });
  return isRead && isFound;
}
