// SQLite calls of the history, kept in this one file so the connection can later
// be routed through the platform layer without touching the history code.
#include "sqlite_database.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement(sqlite3* connection, const char* sql) {
  if (connection && sqlite3_prepare_v2(connection, sql, -1, &statement_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

void SqliteStatement::Bind(int index, int64_t value) {
  if (statement_) sqlite3_bind_int64(statement_, index, value);
}

void SqliteStatement::Bind(int index, const std::string& text) {
  if (statement_)
    sqlite3_bind_text(statement_, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::BindBlob(int index, const void* data, size_t size) {
  if (!statement_) return;
  if (!data) return BindNull(index);
  sqlite3_bind_blob64(statement_, index, data, size, SQLITE_TRANSIENT);
}

void SqliteStatement::BindNull(int index) {
  if (statement_) sqlite3_bind_null(statement_, index);
}

bool SqliteStatement::Step() {
  if (!statement_) return false;
  int result = sqlite3_step(statement_);
  isDone_ = result == SQLITE_DONE;
  return result == SQLITE_ROW;
}

void SqliteStatement::Reset() {
  if (statement_) sqlite3_reset(statement_);
  isDone_ = false;
}

int64_t SqliteStatement::ColumnInt64(int column) {
  return statement_ ? sqlite3_column_int64(statement_, column) : 0;
}

std::string SqliteStatement::ColumnText(int column) {
  if (!statement_) return "";
  const unsigned char* text = sqlite3_column_text(statement_, column);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            size_t(sqlite3_column_bytes(statement_, column)))
              : std::string();
}

bool SqliteStatement::IsColumnNull(int column) {
  return !statement_ || sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

const void* SqliteStatement::ColumnBlob(int column, size_t& size) {
  size = 0;
  if (!statement_) return nullptr;
  const void* blob = sqlite3_column_blob(statement_, column);
  size = size_t(sqlite3_column_bytes(statement_, column));
  return blob;
}

bool SqliteDatabase::IsThreadSafe() { return sqlite3_threadsafe() != 0; }

bool SqliteDatabase::Open(const std::string& path) {
  Close();
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &connection_, flags, nullptr) == SQLITE_OK) return true;
  Close();
  return false;
}

void SqliteDatabase::Close() {
  if (connection_) sqlite3_close_v2(connection_);
  connection_ = nullptr;
}

bool SqliteDatabase::Execute(const char* sql) {
  return connection_ && sqlite3_exec(connection_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

int64_t SqliteDatabase::LastInsertId() {
  return connection_ ? sqlite3_last_insert_rowid(connection_) : -1;
}

std::string SqliteDatabase::LastError() {
  return connection_ ? sqlite3_errmsg(connection_) : "no database";
}
