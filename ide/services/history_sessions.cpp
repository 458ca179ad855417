// History sessions: one row per run of the IDE with history on, written at the
// start, given the compiler's version once it is ready, checked by the next runs
// for a crash, and closed at shutdown with the purge of old sessions. The calls
// come from the GUI thread; the database work is queued for the writer thread,
// which reports back through the host what the user must see or answer.
#include "history_private.h"

#include "platform/system/environment.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace {

constexpr int64_t SecondsPerDay = 86400;

// The values of this run's session row, taken on the GUI thread at the start.
struct SessionRow {
  std::string OsID, Version, User;
  int64_t StartTime = 0;
};

// A query's ids, waiting out another program's lock; none when it failed.
std::vector<int64_t> QueryIds(const char* sql, const std::vector<int64_t>& parameters = {}) {
  SqliteDatabase& database = History().Database;
  std::vector<int64_t> ids;
  RetryWhileLocked([&](bool& isLocked) {
    std::lock_guard lock(database.WorkLock());
    SqliteStatement query(database.Connection(), sql);
    for (size_t i = 0; i < parameters.size(); i++) query.Bind(int(i + 1), parameters[i]);
    ids.clear();
    while (query.Step()) ids.push_back(query.ColumnInt64(0));
    if (query.IsValid() && !query.Failed()) return true;
    isLocked = database.IsLocked();
    ids.clear();
    return false;
  });
  return ids;
}

// One statement run once per id, all in one transaction that nothing else
// interleaves; rolled back and tried again while another program holds a lock.
void ExecuteForEach(const std::vector<const char*>& statements, const std::vector<int64_t>& ids) {
  SqliteDatabase& database = History().Database;
  RetryWhileLocked([&](bool& isLocked) {
    std::lock_guard lock(database.WorkLock());
    bool isDone = database.Execute("BEGIN TRANSACTION");
    for (size_t i = 0; isDone && i < statements.size(); i++) {
      SqliteStatement statement(database.Connection(), statements[i]);
      for (size_t j = 0; isDone && j < ids.size(); j++) {
        statement.Bind(1, ids[j]);
        statement.Step();
        isDone = !statement.Failed();
        statement.Reset();
      }
    }
    isDone = isDone && database.Execute("COMMIT TRANSACTION");
    if (isDone) return true;
    isLocked = database.IsLocked();  // the failed step's or the commit's error
    database.Execute("ROLLBACK TRANSACTION");
    return false;
  });
}

// This run's session row. Like every other write it waits out another program's
// lock, so a second IDE busy with its own history doesn't turn this one's off.
bool InsertSessionRow(const SessionRow& row) {
  HistoryState& history = History();
  return RetryWhileLocked([&](bool& isLocked) {
    std::lock_guard lock(history.Database.WorkLock());
    SqliteStatement insert(history.Database.Connection(),
                           "INSERT INTO session(os_id, version, user, start_time, end_time, warned) "
                           "VALUES (?,?,?,?,0,0)");
    insert.Bind(1, row.OsID);
    insert.Bind(2, row.Version);
    insert.Bind(3, row.User);
    insert.Bind(4, row.StartTime);
    insert.Step();
    isLocked = insert.Failed() && history.Database.IsLocked();
    if (insert.Failed()) return false;
    history.SessionID = history.Database.LastInsertId();
    return true;
  });
}

// An update of this run's session row: one value, then the session id. Waits out
// another program's lock: a session end left unwritten would read as a crash.
bool UpdateSession(const char* sql, const auto& value) {
  HistoryState& history = History();
  return RetryWhileLocked([&](bool& isLocked) {
    std::lock_guard lock(history.Database.WorkLock());
    SqliteStatement update(history.Database.Connection(), sql);
    update.Bind(1, value);
    update.Bind(2, int64_t(history.SessionID));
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

// ---- The session's steps, done by the writer in the order they were queued.

void PostToGui(std::function<void()> call) { History().Host->RunOnGuiThread(std::move(call)); }

int SnapshotInterval() { return std::clamp(History().Settings.Timer, 1, 1440) * 60000; }

// Opens the file and writes the session row; the versions recorded meanwhile wait
// in the queue behind this step. When either fails, history is off for this run,
// the queued versions go nowhere and the user is told why.
void StartSession(const SessionRow& row) {
  HistoryState& history = History();
  HistoryFileState state = OpenHistoryDatabase(history.Path);
  if (state == HistoryFileState::Ready && !InsertSessionRow(row)) {
    history.Host->LogError("Session history: the session could not be started: " +
                           history.Database.LastError());
    CloseHistoryDatabase();
    state = HistoryFileState::Unusable;
  }
  if (state != HistoryFileState::Ready) {
    history.IsOn = false;
    return PostToGui([state, path = history.Path] {
      History().Host->ShowMessage(HistoryFileMessage(state, path));
    });
  }
  history.HasSession = true;
  PostToGui([] {
    if (IsHistoryOn()) History().Host->StartSnapshotTimer(SnapshotInterval());
  });
}

// The sessions that ended without closing and were not reported yet, latest first,
// are marked reported; then the GUI thread asks whether to open the newest.
void CheckCrashes() {
  HistoryState& history = History();
  std::vector<std::pair<int64_t, std::string>> candidates;
  RetryWhileLocked([&](bool& isLocked) {
    std::lock_guard lock(history.Database.WorkLock());
    SqliteStatement query(history.Database.Connection(),
                          "SELECT session_id, os_id FROM session WHERE end_time = 0 AND warned = 0 "
                          "ORDER BY start_time DESC");
    candidates.clear();
    while (query.Step()) candidates.emplace_back(query.ColumnInt64(0), query.ColumnText(1));
    if (query.IsValid() && !query.Failed()) return true;
    isLocked = history.Database.IsLocked();
    candidates.clear();
    return false;
  });
  std::vector<int64_t> crashed;
  for (const auto& [id, osId] : candidates)
    if (id != history.SessionID && !IsSessionProcessRunning(osId)) crashed.push_back(id);
  if (crashed.empty()) return;
  ExecuteForEach({"UPDATE session SET warned = 1 WHERE session_id = ?"}, crashed);
  PostToGui([newest = crashed.front()] {
    HistoryHost& host = *History().Host;
    if (IsHistoryOn() &&
        host.AskYesNo(HistoryMessage(
            "CrashedInfo", "A previous IDE session seems to have ended improperly.%newline%"
                           "Do you want to open the session history to recover unsaved changes?")))
      host.OpenHistoryWindow(newest);
  });
}

void SetJournalMode(const char* pragma) {
  std::lock_guard lock(History().Database.WorkLock());
  History().Database.Execute(pragma);
}

// On a full disk the journal of the update cannot be written, so the end is written
// again with the journal kept in memory for that one statement: the row's page is
// rewritten where it lies, and the next start does not take a normal end for a crash.
void EndSessionRow() {
  constexpr const char* End = "UPDATE session SET os_id = NULL, end_time = ? WHERE session_id = ?";
  int64_t now = HistoryNow();
  if (UpdateSession(End, now)) return;
  SetJournalMode("PRAGMA journal_mode = MEMORY");
  bool isEnded = UpdateSession(End, now);
  SetJournalMode("PRAGMA journal_mode = DELETE");
  if (!isEnded)
    History().Host->LogError("Session history: the end of the session could not be written: " +
                             History().Database.LastError());
}

void EndSession(const HistorySettings& settings) {
  EndSessionRow();
  std::vector<int64_t> purged = SessionsToPurge(settings);
  if (!purged.empty())
    ExecuteForEach({"DELETE FROM event WHERE session_id = ?", "DELETE FROM session WHERE session_id = ?"},
                   purged);
}

// A step that only means something once the session row exists.
void QueueSessionStep(std::function<void()> step) {
  History().Queue.Push({nullptr, [step = std::move(step)] {
                          if (History().HasSession) step();
                        }});
}

}  // namespace

void StartSessionHistory(HistoryHost& host) {
  HistoryState& history = History();
  if (history.Writer.joinable()) {
    if (IsHistoryOn()) return;  // one session per run
    EndSessionHistory();        // a session whose start failed
  }
  history.Host = &host;
  history.Settings = host.Settings();
  history.IsVersionWritten = false;
  history.SessionID = 0;
  if (!history.Settings.Enable) return;
  if (!pl::Database::IsThreadSafe()) return host.Fatal("Critical: sqlite is not compiled threadsafe");
  history.Path = host.HistoryFilePath();
  SessionRow row{ProcessIdText(), ShortVersionText(host.DefaultCompilerVersion()), host.LoginName(),
                 HistoryNow()};
  try {
    StartHistoryWriter();
  } catch (const std::system_error&) {
    return host.ShowMessage("Critical error: Cannot create thread for session history recording");
  }
  history.IsOn = true;
  history.Queue.Push({nullptr, [row] { StartSession(row); }});
}

void ApplyHistorySettings() {
  HistoryState& history = History();
  if (!IsHistoryOn()) return;
  bool enabled = history.Settings.Enable;
  history.Settings = history.Host->Settings();
  history.Settings.Enable = enabled;
  history.Host->StartSnapshotTimer(SnapshotInterval());
}

void SetHistorySessionVersion() {
  HistoryState& history = History();
  if (!IsHistoryOn() || history.IsVersionWritten) return;
  history.IsVersionWritten = true;
  QueueSessionStep([version = ShortVersionText(history.Host->DefaultCompilerVersion())] {
    UpdateSession("UPDATE session SET version = ? WHERE session_id = ?", version);
  });
}

void CheckCrashedSessions() {
  if (IsHistoryOn()) QueueSessionStep(CheckCrashes);
}

void EndSessionHistory() {
  HistoryState& history = History();
  if (!history.Writer.joinable()) return;
  if (history.IsOn.exchange(false)) QueueSessionStep([settings = history.Settings] { EndSession(settings); });
  WaitForHistoryWriter();
  StopHistoryWriter();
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
