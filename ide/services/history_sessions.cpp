// History sessions: one row per run of the IDE with history on, written at the
// start, given the compiler's version once it is ready, checked by the next runs
// for a crash, and closed at shutdown with the purge of old sessions. GUI thread.
#include "history_private.h"

#include "platform/system/environment.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace {

constexpr int64_t SecondsPerDay = 86400;

std::vector<int64_t> QueryIds(const char* sql, const std::vector<int64_t>& parameters = {}) {
  SqliteDatabase& database = History().Database;
  std::lock_guard lock(database.WorkLock());
  SqliteStatement query(database.Connection(), sql);
  for (size_t i = 0; i < parameters.size(); i++) query.Bind(int(i + 1), parameters[i]);
  std::vector<int64_t> ids;
  while (query.Step()) ids.push_back(query.ColumnInt64(0));
  return ids;
}

// One statement run once per id, all in one transaction that nothing else interleaves.
void ExecuteForEach(const std::vector<const char*>& statements, const std::vector<int64_t>& ids) {
  SqliteDatabase& database = History().Database;
  std::lock_guard lock(database.WorkLock());
  database.Execute("BEGIN TRANSACTION");
  for (const char* sql : statements) {
    SqliteStatement statement(database.Connection(), sql);
    for (int64_t id : ids) {
      statement.Bind(1, id);
      statement.Step();
      statement.Reset();
    }
  }
  if (!database.Execute("COMMIT TRANSACTION")) database.Execute("ROLLBACK TRANSACTION");
}

// This run's session row. Like every other write it waits out another program's
// lock, so a second IDE busy with its own history doesn't turn this one's off.
bool InsertSessionRow() {
  HistoryState& history = History();
  return RetryWhileLocked([&](bool& isLocked) {
    std::lock_guard lock(history.Database.WorkLock());
    SqliteStatement insert(history.Database.Connection(),
                           "INSERT INTO session(os_id, version, user, start_time, end_time, warned) "
                           "VALUES (?,?,?,?,0,0)");
    insert.Bind(1, ProcessIdText());
    insert.Bind(2, ShortVersionText(history.Host->DefaultCompilerVersion()));
    insert.Bind(3, history.Host->LoginName());
    insert.Bind(4, HistoryNow());
    insert.Step();
    isLocked = insert.Failed() && history.Database.IsLocked();
    if (insert.Failed()) return false;
    history.SessionID = history.Database.LastInsertId();
    return true;
  });
}

// An update of this run's session row: one value, then the session id. Waits out
// another program's lock: a session end left unwritten would read as a crash.
void UpdateSession(const char* sql, const auto& value) {
  HistoryState& history = History();
  RetryWhileLocked([&](bool& isLocked) {
    std::lock_guard lock(history.Database.WorkLock());
    SqliteStatement update(history.Database.Connection(), sql);
    update.Bind(1, value);
    update.Bind(2, history.SessionID);
    update.Step();
    isLocked = update.Failed() && history.Database.IsLocked();
    return !update.Failed();
  });
}

std::vector<int64_t> SessionsToPurge(const HistorySettings& settings) {
  std::vector<int64_t> ids;
  if (settings.PurgeMode == 1) {
    ids = QueryIds("SELECT session_id FROM session WHERE end_time <> 0 OR warned = 1 "
                   "ORDER BY start_time DESC");
    size_t kept = size_t(std::max(settings.MaxCount, 1));
    ids.erase(ids.begin(), ids.begin() + std::min(kept, ids.size()));
  } else if (settings.PurgeMode == 2) {
    int64_t now = HistoryNow();
    int64_t limit = now - now % SecondsPerDay - int64_t(std::max(settings.MaxDays, 1)) * SecondsPerDay;
    ids = QueryIds("SELECT session_id FROM session WHERE (end_time <> 0 AND end_time < ?) OR "
                   "(end_time = 0 AND warned = 1 AND start_time < ?)",
                   {limit, limit});
  }
  for (int64_t id : QueryIds("SELECT session_id FROM session"))
    if (QueryIds("SELECT COUNT(*) FROM event WHERE session_id = ?", {id}) == std::vector<int64_t>{0})
      ids.push_back(id);
  return ids;
}

}  // namespace

void StartSessionHistory(HistoryHost& host) {
  HistoryState& history = History();
  if (IsHistoryOn()) return;  // one session per run
  history.Host = &host;
  history.Settings = host.Settings();
  history.IsVersionWritten = false;
  if (!history.Settings.Enable) return;
  if (!OpenHistoryDatabase(host.HistoryFilePath())) return;
  if (!InsertSessionRow()) {
    host.LogError("Session history: the session could not be started: " +
                  history.Database.LastError());
    return CloseHistoryDatabase();
  }
  host.StartSnapshotTimer(std::clamp(history.Settings.Timer, 1, 1440) * 60000);
  try {
    StartHistoryWriter();
  } catch (const std::system_error&) {
    host.ShowMessage("Critical error: Cannot create thread for session history recording");
    CloseHistoryDatabase();
  }
}

void ApplyHistorySettings() {
  HistoryState& history = History();
  if (!IsHistoryOn()) return;
  bool enabled = history.Settings.Enable;
  history.Settings = history.Host->Settings();
  history.Settings.Enable = enabled;
  history.Host->StartSnapshotTimer(std::clamp(history.Settings.Timer, 1, 1440) * 60000);
}

void SetHistorySessionVersion() {
  HistoryState& history = History();
  if (!IsHistoryOn() || history.IsVersionWritten) return;
  UpdateSession("UPDATE session SET version = ? WHERE session_id = ?",
                ShortVersionText(history.Host->DefaultCompilerVersion()));
  history.IsVersionWritten = true;
}

void CheckCrashedSessions() {
  HistoryState& history = History();
  if (!IsHistoryOn()) return;
  std::vector<std::pair<int64_t, std::string>> candidates;
  {
    std::lock_guard lock(history.Database.WorkLock());
    SqliteStatement query(history.Database.Connection(),
                          "SELECT session_id, os_id FROM session WHERE end_time = 0 AND warned = 0 "
                          "ORDER BY start_time DESC");
    while (query.Step()) candidates.emplace_back(query.ColumnInt64(0), query.ColumnText(1));
  }
  std::vector<int64_t> crashed;
  for (const auto& [id, osId] : candidates)
    if (id != history.SessionID && !IsSessionProcessRunning(osId)) crashed.push_back(id);
  if (crashed.empty()) return;
  ExecuteForEach({"UPDATE session SET warned = 1 WHERE session_id = ?"}, crashed);
  if (history.Host->AskYesNo(HistoryMessage(
          "CrashedInfo", "A previous IDE session seems to have ended improperly.%newline%"
                         "Do you want to open the session history to recover unsaved changes?")))
    history.Host->OpenHistoryWindow(crashed.front());
}

void EndSessionHistory() {
  HistoryState& history = History();
  if (!IsHistoryOn()) return;
  WaitForHistoryWriter();
  StopHistoryWriter();
  UpdateSession("UPDATE session SET os_id = NULL, end_time = ? WHERE session_id = ?", HistoryNow());
  std::vector<int64_t> purged = SessionsToPurge(history.Settings);
  if (!purged.empty())
    ExecuteForEach({"DELETE FROM event WHERE session_id = ?", "DELETE FROM session WHERE session_id = ?"},
                   purged);
  ClearHistoryTextCache();
  CloseHistoryDatabase();
}

std::string ShortVersionText(const std::string& text) {
  std::string result = text;
  for (const char* part : {"Windows - ", "Linux - ", "MacOS X - ", "Mallowscript "}) {
    std::string piece = part;
    for (size_t at = result.find(piece); at != std::string::npos; at = result.find(piece, at))
      result.erase(at, piece.size());
  }
  return result;
}

std::string ProcessIdText() { return std::to_string(pl::CurrentPid()); }

bool IsSessionProcessRunning(const std::string& osId) {
  int64_t processId = 0;
  for (char c : osId) {
    if (c < '0' || c > '9' || processId > (int64_t(1) << 40)) break;
    processId = processId * 10 + (c - '0');
  }
  return History().Host->IsIDEProcess(processId);
}
