// The history's connection and statements: the platform's database with the names
// the history code uses, and the lock that keeps one unit of work at a time on the
// connection the GUI thread and the writer thread share.
#pragma once

#include "platform/system/database.h"

#include <cstdint>
#include <mutex>
#include <string>

// Prepared on construction; an unprepared statement steps to failure.
class SqliteStatement : public pl::Statement {
 public:
  SqliteStatement(pl::Database* connection, const std::string& sql)
      : pl::Statement(connection->Prepare(sql)) {}
  int64_t ColumnInt64(int column) const { return ColumnInteger(column); }
};

class SqliteDatabase : public pl::Database {
 public:
  // Only an existing file: the history makes it first, readable by the user alone.
  bool Open(const std::string& path) { return pl::Database::Open(path, false); }
  std::string LastError() const { return Error(); }
  pl::Database* Connection() { return this; }
  // Held for each unit of work on the connection (one writer event, one query of
  // the GUI thread, one GUI transaction), so transactions never interleave.
  std::mutex& WorkLock() { return workLock_; }

 private:
  std::mutex workLock_;
};
