// SQLite wrapper: one connection per Database, statements finalised by their
// owners.
#include "platform/system/database.h"

#include <sqlite3.h>
#include <utility>

namespace pl {

// A Statement owns its handle alone. Emptying the source on a move keeps two destructors from
// finalising the same handle.
Statement::Statement(Statement&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), failed_(other.failed_) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  // Without this test a self-move would finalise the handle and then keep the dead pointer.
  if (this != &other) {
    if (handle_) sqlite3_finalize(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
    failed_ = other.failed_;
  }
  return *this;
}

Statement::~Statement() {
  if (handle_) sqlite3_finalize(handle_);
}

Statement& Statement::Bind(int index, int64_t value) {
  if (handle_) sqlite3_bind_int64(handle_, index, value);
  return *this;
}

Statement& Statement::Bind(int index, double value) {
  if (handle_) sqlite3_bind_double(handle_, index, value);
  return *this;
}

Statement& Statement::Bind(int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's string may be a
  // temporary that is gone before Step.
  if (handle_) sqlite3_bind_text64(handle_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  return *this;
}

Statement& Statement::BindBlob(int index, const std::string& bytes) {
  if (handle_) sqlite3_bind_blob64(handle_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::BindNull(int index) {
  if (handle_) sqlite3_bind_null(handle_, index);
  return *this;
}

bool Statement::Step() {
  if (!handle_) {
    failed_ = true;
    return false;
  }
  int result = sqlite3_step(handle_);
  // SQLITE_DONE is a normal end; every other result except a row counts as a failure.
  failed_ = result != SQLITE_ROW && result != SQLITE_DONE;
  return result == SQLITE_ROW;
}

void Statement::Reset() {
  // SQLite refuses new bindings on a statement that has been stepped and not reset, so Reset comes
  // before the next Bind.
  if (handle_) sqlite3_reset(handle_);
  failed_ = false;
}

int64_t Statement::ColumnInteger(int column) const {
  return handle_ ? sqlite3_column_int64(handle_, column) : 0;
}

double Statement::ColumnDouble(int column) const {
  return handle_ ? sqlite3_column_double(handle_, column) : 0.0;
}

std::string Statement::ColumnText(int column) const {
  if (!handle_) return "";
  // The order matters: fetching the blob may convert the value, for example a number into text,
  // and the length asked for afterwards then belongs to the converted bytes.
  const void* bytes = sqlite3_column_blob(handle_, column);
  int length = sqlite3_column_bytes(handle_, column);
  // SQLite gives a null pointer for NULL and for a blob of length zero, so both become "";
  // ColumnIsNull tells them apart.
  return bytes ? std::string(static_cast<const char*>(bytes), size_t(length)) : "";
}

bool Statement::ColumnIsNull(int column) const {
  return !handle_ || sqlite3_column_type(handle_, column) == SQLITE_NULL;
}

int Statement::ColumnCount() const { return handle_ ? sqlite3_column_count(handle_) : 0; }

Database::~Database() { Close(); }

bool Database::Open(const std::string& path, bool createWhenMissing) {
  Close();
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (createWhenMissing ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(path.c_str(), &handle_, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a connection even when opening fails, and it has to be closed all
    // the same.
    Close();
    return false;
  }
  sqlite3_busy_timeout(handle_, 2000);   // another IDE may hold the file a moment
  return true;
}

void Database::SetBusyTimeout(int milliseconds) {
  if (handle_) sqlite3_busy_timeout(handle_, milliseconds);
}

void Database::Close() {
  // With statements still open, close_v2 postpones the real closing until the last one is
  // finalised, so a Statement may outlive its Database.
  if (handle_) sqlite3_close_v2(handle_);
  handle_ = nullptr;
}

bool Database::Execute(const std::string& sql) {
  return handle_ && sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

Statement Database::Prepare(const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  // Only the first statement in the text is compiled, whereas Execute runs them all. Text with
  // nothing but blanks or comments succeeds with a null handle, so the result is not valid either.
  if (!handle_ || sqlite3_prepare_v2(handle_, sql.c_str(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
    return Statement();
  }
  return Statement(statement);
}

int64_t Database::LastInsertId() const { return handle_ ? sqlite3_last_insert_rowid(handle_) : 0; }

int Database::Changes() const { return handle_ ? sqlite3_changes(handle_) : 0; }

std::string Database::Error() const { return handle_ ? sqlite3_errmsg(handle_) : "database not open"; }

bool Database::IsLocked() const {
  // SQLite keeps the code of the most recent call on the connection, so ask right after the
  // failure, before another call replaces it.
  int code = handle_ ? sqlite3_errcode(handle_) : SQLITE_OK;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool Database::IsThreadSafe() { return sqlite3_threadsafe() != 0; }

}  // namespace pl
