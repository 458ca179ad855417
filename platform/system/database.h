// The SQLite database: open a file, run statements, and prepared statements whose
// values are always bound as parameters, never pasted into the SQL text.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace pl {

class Statement {
 public:
  Statement() = default;
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  ~Statement();

  bool IsValid() const { return handle_ != nullptr; }
  // Parameters count from 1, as in the SQL ("?1" or the n-th "?").
  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, double value);
  Statement& Bind(int index, const std::string& text);
  Statement& BindBlob(int index, const std::string& bytes);
  Statement& BindNull(int index);

  // True while a row is ready; false at the end or on an error (see Failed).
  bool Step();
  bool Failed() const { return failed_; }
  void Reset();          // runs again with the same bindings

  int64_t ColumnInteger(int column) const;     // columns count from 0
  double ColumnDouble(int column) const;
  std::string ColumnText(int column) const;    // also the bytes of a blob
  bool ColumnIsNull(int column) const;
  int ColumnCount() const;

 private:
  friend class Database;
  explicit Statement(sqlite3_stmt* handle) : handle_(handle) {}
  sqlite3_stmt* handle_ = nullptr;
  bool failed_ = false;
};

class Database {
 public:
  Database() = default;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  // A connection may be shared by several threads (each call is serialised).
  // Without createWhenMissing a missing file fails the open.
  bool Open(const std::string& path, bool createWhenMissing = true);
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }
  // How long a statement waits for another connection's lock before it fails
  // (two seconds after Open).
  void SetBusyTimeout(int milliseconds);

  // SQL text with no outside values in it (schema, pragmas, transactions).
  bool Execute(const std::string& sql);
  Statement Prepare(const std::string& sql);   // IsValid() false on an error
  int64_t LastInsertId() const;
  int Changes() const;
  std::string Error() const;
  // The last failure was a lock held by another connection past the busy time-out.
  bool IsLocked() const;
  static bool IsThreadSafe();                  // the library was built for threads

 private:
  sqlite3* handle_ = nullptr;
};

}  // namespace pl
