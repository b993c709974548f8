// A thin owner of an SQLite connection and its prepared statements, for the
// dataset's SQLite file and the index of interviews seen. Values are bound,
// never pasted into the text of a statement.
#ifndef PXVIEW_RESULTS_SQLITE_DB_H_
#define PXVIEW_RESULTS_SQLITE_DB_H_

#include <cstdint>
#include <memory>
#include <string>

#include "platform/status.h"

struct sqlite3;
struct sqlite3_stmt;

namespace px {

class SqliteStatement {
 public:
  SqliteStatement() = default;
  SqliteStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;

  // Parameters count from 1.
  void BindNull(int i);
  void BindInt(int i, int64_t value);
  void BindDouble(int i, double value);
  void BindText(int i, const std::u16string& text);  // stored as UTF-8
  // True while rows come; false at the end or on an error (see Done).
  bool Step();
  // After the last Step: whether the statement ran to its end.
  bool Done() const { return done_; }
  // Clears bindings and rewinds for the next run.
  void Reset();
  int64_t ColumnInt(int i) const;
  std::u16string ColumnText(int i) const;

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
  bool done_ = false;
};

class SqliteDb {
 public:
  SqliteDb() = default;
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  // Opens (creating) the database at `path` (UTF-8); "" opens a private
  // temporary database on disk, removed when it is closed.
  Status Open(const std::string& path);
  Status Exec(const std::string& sql);
  // A statement, or the failure in `status`.
  SqliteStatement Prepare(const std::string& sql, Status* status);
  // The connection's last error as a status.
  Status Error(const std::string& doing) const;
  void Close();

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace px

#endif  // PXVIEW_RESULTS_SQLITE_DB_H_
