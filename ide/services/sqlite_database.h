// A thin layer over the SQLite library for the history: one connection, prepared
// statements with bound values, and the lock that keeps one unit of work at a time
// on the connection the GUI thread and the writer thread share.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement {
 public:
  SqliteStatement(sqlite3* connection, const char* sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool IsPrepared() const { return statement_ != nullptr; }
  // Parameters count from 1, as in SQL.
  void Bind(int index, int64_t value);
  void Bind(int index, const std::string& text);
  void BindBlob(int index, const void* data, size_t size);  // NULL when data is null
  void BindNull(int index);
  bool Step();  // true while a row is available; false when done or failed
  bool IsDone() const { return isDone_; }  // the last Step completed the statement
  void Reset();  // ready to run again; bindings stay until rebound
  int64_t ColumnInt64(int column);
  std::string ColumnText(int column);
  bool IsColumnNull(int column);
  const void* ColumnBlob(int column, size_t& size);

 private:
  sqlite3_stmt* statement_ = nullptr;  // null when preparing failed
  bool isDone_ = false;
};

class SqliteDatabase {
 public:
  ~SqliteDatabase() { Close(); }
  static bool IsThreadSafe();
  bool Open(const std::string& path);  // an existing file, read-write
  void Close();
  bool IsOpen() const { return connection_ != nullptr; }
  bool Execute(const char* sql);  // a statement without parameters or rows
  int64_t LastInsertId();
  std::string LastError();
  sqlite3* Connection() { return connection_; }
  // Held for each unit of work on the connection (one writer event, one query of
  // the GUI thread, one GUI transaction), so transactions never interleave.
  std::mutex& WorkLock() { return workLock_; }

 private:
  sqlite3* connection_ = nullptr;
  std::mutex workLock_;
};
