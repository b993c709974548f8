/*
 * Wraps a connection and its prepared statements so that their destructors release the handles. A
 * statement is prepared, bound and stepped until no row comes; Done then tells a proper end from
 * an error, and Reset readies it for another run. Opening, executing and preparing report failures
 * with SQLite's own message.
 */
#include "results/sqlite_db.h"

#include <sqlite3.h>

#include <utility>

#include "platform/text.h"

namespace px {

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

// The members start out null, so the assignment has nothing to finalize here.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept { *this = std::move(other); }

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement_);
    db_ = std::exchange(other.db_, nullptr);
    statement_ = std::exchange(other.statement_, nullptr);
    done_ = other.done_;
  }
  return *this;
}

void SqliteStatement::BindNull(int i) { sqlite3_bind_null(statement_, i); }

void SqliteStatement::BindInt(int i, int64_t value) { sqlite3_bind_int64(statement_, i, value); }

void SqliteStatement::BindDouble(int i, double value) { sqlite3_bind_double(statement_, i, value); }

void SqliteStatement::BindText(int i, const std::u16string& text) {
  std::string utf8 = Utf16ToUtf8(text);
  // SQLite must copy the bytes, since utf8 is gone once this returns.
  sqlite3_bind_text(statement_, i, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

bool SqliteStatement::Step() {
  int rc = sqlite3_step(statement_);
  // An error leaves this false too, so no row and done_ false together mean failure.
  done_ = rc == SQLITE_DONE;
  return rc == SQLITE_ROW;
}

void SqliteStatement::Reset() {
  sqlite3_reset(statement_);
  // A reset alone would keep the old bindings.
  sqlite3_clear_bindings(statement_);
  done_ = false;
}

int64_t SqliteStatement::ColumnInt(int i) const { return sqlite3_column_int64(statement_, i); }

std::u16string SqliteStatement::ColumnText(int i) const {
  const unsigned char* text = sqlite3_column_text(statement_, i);
  // Asked after the text call, which may convert the value to UTF-8 and so change its length.
  int size = sqlite3_column_bytes(statement_, i);
  return text ? Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(size)))
              : std::u16string();
}

SqliteDb::~SqliteDb() { Close(); }

Status SqliteDb::Open(const std::string& path) {
  Close();
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // The message is read before Close gives up the connection it comes from.
    Status failed = Error("opening");
    Close();
    return failed;
  }
  return Status();
}

Status SqliteDb::Exec(const std::string& sql) {
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return Error("writing");
  return Status();
}

SqliteStatement SqliteDb::Prepare(const std::string& sql, Status* status) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    *status = Error("preparing a statement");
    return SqliteStatement();
  }
  *status = Status();
  return SqliteStatement(db_, statement);
}

Status SqliteDb::Error(const std::string& doing) const {
  std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
  return Status::Error(Utf8ToUtf16("SQLite failed " + doing + ": " + message));
}

void SqliteDb::Close() {
  // With statements still open, the v2 close defers the release until the last one is finalized.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

}  // namespace px
