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

bool RefuseWithMessage(const std::string& key, const std::string& fallback,
                       const std::string& path) {
  History().Host->ShowMessage(ReplaceAll(HistoryMessage(key, fallback), "%filename%", path));
  CloseHistoryDatabase();
  return false;
}

bool ExecuteAll(SqliteDatabase& database, const char* const* first, const char* const* last) {
  for (; first != last; first++)
    if (!database.Execute(*first)) return false;
  return true;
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

bool OpenHistoryDatabase(const std::string& path) {
  HistoryState& history = History();
  if (!pl::Database::IsThreadSafe()) {
    history.Host->Fatal("Critical: sqlite is not compiled threadsafe");
    return false;
  }
  history.Path = path;
  const std::string fileError =
      "Could not open history database: %newline%%filename%%newline%%newline%"
      "No history will be recorded for this session.";
  if (!EnsureFileExists(path) || !history.Database.Open(path) ||
      !history.Database.Execute(SchemaStatements[0]))  // a foreign file fails here
    return RefuseWithMessage("FileError", fileError, path);
  std::string major = ReadHistoryOption("version.major");
  if (!major.empty() && major != "1")
    return RefuseWithMessage(
        "VersionError",
        "The history database is from an incompatible newer version of Torvane.%newline%"
        "No history will be recorded in this session to prevent corruption.%newline%"
        "A different database file can be specified via commandline options.%newline%"
        "%newline%Database file: %filename%",
        path);
  if (major.empty()) WriteHistoryOption("version.major", "1");
  if (ReadHistoryOption("version.minor").empty()) WriteHistoryOption("version.minor", "1");
  if (!ExecuteAll(history.Database, std::begin(SchemaStatements) + 1, std::end(SchemaStatements)))
    return RefuseWithMessage("FileError", fileError, path);
  return true;
}

void CloseHistoryDatabase() {
  std::lock_guard lock(History().Database.WorkLock());
  History().Database.Close();
}

bool RetryWhileLocked(const std::function<bool(bool& isLocked)>& attempt) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    bool isLocked = false;
    if (attempt(isLocked)) return true;
    if (!isLocked || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

bool IsHistoryOn() { return History().Database.IsOpen(); }

int64_t CurrentHistorySession() { return History().SessionID; }

std::string ReadHistoryOption(const std::string& key) {
  SqliteDatabase& database = History().Database;
  std::lock_guard lock(database.WorkLock());
  SqliteStatement query(database.Connection(), "SELECT value FROM options WHERE key = ?");
  query.Bind(1, key);
  return query.Step() ? query.ColumnText(0) : "";
}

void WriteHistoryOption(const std::string& key, const std::string& value) {
  SqliteDatabase& database = History().Database;
  std::lock_guard lock(database.WorkLock());
  SqliteStatement insert(database.Connection(), "INSERT INTO options(key, value) VALUES (?, ?)");
  insert.Bind(1, key);
  insert.Bind(2, value);
  insert.Step();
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
