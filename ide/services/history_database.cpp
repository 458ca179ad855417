// The history database file: where it lies, opening it with its version check and
// schema, the options table, and the state of the run that every history file
// shares. Opened once by the session start and closed once by the session end.
#include "history_private.h"

#include "platform/system/environment.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

namespace {

// ORDER SCHEMA: the tables and indexes, executed in this order.
const char* const SchemaStatements[] = {
    "CREATE TABLE IF NOT EXISTS options(key TEXT UNIQUE ON CONFLICT REPLACE, value NOT NULL)",
    "CREATE TABLE IF NOT EXISTS session(session_id INTEGER PRIMARY KEY, os_id STRING, "
    "version TEXT NOT NULL, user TEXT NOT NULL, start_time INTEGER NOT NULL, "
    "end_time INTEGER NOT NULL, warned INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS event(event_id INTEGER PRIMARY KEY, session_id INTEGER NOT NULL, "
    "filename TEXT NOT NULL, event INTEGER NOT NULL, time INTEGER NOT NULL, "
    "type INTEGER NOT NULL, previous_event INTEGER, encoding INTEGER NOT NULL, data BLOB)",
    "CREATE INDEX IF NOT EXISTS idx_session1 ON session (start_time)",
    "CREATE INDEX IF NOT EXISTS idx_session2 ON session (end_time)",
    "CREATE INDEX IF NOT EXISTS idx_event1 ON event (session_id, filename)",
};

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The history keeps every version of the user's sources, so only the user may
// read it: a new file is made 0600 (SQLite gives its journal the same mode).
bool EnsureFileExists(const std::string& path) {
  int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (file < 0) return false;
  close(file);
  return true;
}

bool ExecuteAll(SqliteDatabase& database, const char* const* first, const char* const* last) {
  for (; first != last; first++)
    if (!database.Execute(*first)) return false;
  return true;
}

// The options table's value of a key, "" when it has none; false when the query failed.
bool QueryOption(SqliteDatabase& database, const std::string& key, std::string& value) {
  SqliteStatement query(database.Connection(), "SELECT value FROM options WHERE key = ?");
  query.Bind(1, key);
  value = query.Step() ? query.ColumnText(0) : "";
  return query.IsValid() && !query.Failed();
}

bool StoreOption(SqliteDatabase& database, const std::string& key, const std::string& value) {
  SqliteStatement insert(database.Connection(), "INSERT INTO options(key, value) VALUES (?, ?)");
  insert.Bind(1, key);
  insert.Bind(2, value);
  insert.Step();
  return !insert.Failed();
}

// One try at the version check and the schema, every step safe to run again.
// `isLocked` when a step met another program's lock.
HistoryFileState PrepareFile(SqliteDatabase& database, bool& isLocked) {
  std::string major, minor;
  bool isDone = database.Execute(SchemaStatements[0]) &&  // a foreign file fails here
                QueryOption(database, "version.major", major) &&
                QueryOption(database, "version.minor", minor);
  if (isDone && !major.empty() && major != "1") return HistoryFileState::NewerVersion;
  isDone = isDone && (!major.empty() || StoreOption(database, "version.major", "1")) &&
           (!minor.empty() || StoreOption(database, "version.minor", "1")) &&
           ExecuteAll(database, std::begin(SchemaStatements) + 1, std::end(SchemaStatements));
  isLocked = !isDone && database.IsLocked();
  return isDone ? HistoryFileState::Ready : HistoryFileState::Unusable;
}

int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

HistoryState& History() {
  static HistoryState state;
  return state;
}

std::string HistoryMessage(const std::string& key, const std::string& fallback) {
  std::string text = History().Host->CatalogText("History", key, fallback);
  return ReplaceAll(text, "%newline%", "\n");
}

std::string HistoryFileMessage(HistoryFileState state, const std::string& path) {
  std::string text =
      state == HistoryFileState::NewerVersion
          ? HistoryMessage(
                "VersionError",
                "The history database is from an incompatible newer version of Torvane.%newline%"
                "No history will be recorded in this session to prevent corruption.%newline%"
                "A different database file can be specified via commandline options.%newline%"
                "%newline%Database file: %filename%")
          : HistoryMessage("FileError",
                           "Could not open history database: %newline%%filename%%newline%%newline%"
                           "No history will be recorded for this session.");
  return ReplaceAll(text, "%filename%", path);
}

std::string HistoryWriteMessage(const std::string& path, const std::string& error) {
  std::string text = HistoryMessage("WriteError", "The session history cannot be written to %filename%:%newline%"
                                                  "%reason%%newline%%newline%Changes are not recorded in the "
                                                  "history while this lasts.");
  return ReplaceAll(ReplaceAll(text, "%filename%", path), "%reason%", error);
}

HistoryFileState OpenHistoryDatabase(const std::string& path) {
  SqliteDatabase& database = History().Database;
  HistoryFileState state = HistoryFileState::Unusable;
  bool isOpen = false;
  {
    std::lock_guard lock(database.WorkLock());
    isOpen = EnsureFileExists(path) && database.Open(path);
    // Short, so the GUI thread's reads never wait long behind the writer; the
    // writer's own units wait out longer locks by trying again.
    database.SetBusyTimeout(250);
  }
  if (isOpen) {
    RetryWhileLocked([&](bool& isLocked) {
      std::lock_guard lock(database.WorkLock());
      state = PrepareFile(database, isLocked);
      return state == HistoryFileState::Ready;
    });
  }
  if (state == HistoryFileState::Unusable && database.IsOpen())
    History().Host->LogError("Session history: " + path + " cannot be used: " + database.LastError());
  if (state != HistoryFileState::Ready) CloseHistoryDatabase();
  return state;
}

void CloseHistoryDatabase() {
  std::lock_guard lock(History().Database.WorkLock());
  History().Database.Close();
}

bool RetryWhileLocked(const std::function<bool(bool& isLocked)>& attempt) {
  HistoryState& history = History();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    bool isLocked = false;
    bool isDone = attempt(isLocked);
    if (isDone || !isLocked || history.IsLockGivenUp || std::chrono::steady_clock::now() >= deadline) {
      if (isDone) history.IsLockGivenUp = false;
      else if (isLocked) history.IsLockGivenUp = true;
      history.LockWaitStart = 0;
      return isDone;
    }
    if (history.LockWaitStart == 0) history.LockWaitStart = SteadyMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

bool IsWriterHeldByLock(int64_t milliseconds) {
  int64_t since = History().LockWaitStart;
  return since != 0 && SteadyMilliseconds() - since > milliseconds;
}

bool IsHistoryOn() { return History().IsOn; }

int64_t CurrentHistorySession() { return History().SessionID; }

std::string ReadHistoryOption(const std::string& key) {
  SqliteDatabase& database = History().Database;
  std::lock_guard lock(database.WorkLock());
  std::string value;
  return QueryOption(database, key, value) ? value : "";
}

void WriteHistoryOption(const std::string& key, const std::string& value) {
  SqliteDatabase& database = History().Database;
  std::lock_guard lock(database.WorkLock());
  StoreOption(database, key, value);
}
int64_t HistoryNow() {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  return int64_t(now) + local.tm_gmtoff;
}

std::string DefaultHistoryFilePath() {
  std::string folder = pl::HomeDirectory() + ".mallowscript";
  mkdir(folder.c_str(), 0700);  // fails harmlessly when it exists
  chmod(folder.c_str(), 0700);  // it holds the history: the user's eyes only
  return folder + "/history.db";
}
