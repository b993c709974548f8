/*
 * Writes the dataset as an SQLite database in which only the interview columns form a wide table,
 * while each answer given is a row of its own in `answers`, tied to its interview by id. Begin
 * makes the file and its tables, fills the two that describe the variables and prepares the two
 * inserts that Row reuses. One transaction runs from Begin to the COMMIT in Finish, which spares a
 * transaction per insert.
 */
#include "results/dataset_sqlite.h"

#include <cstdio>

#include "platform/text.h"

namespace px {
namespace {

// Goes into `variables`, where a reader can still tell a time from a text although SqlType stores
// both as TEXT.
const char* TypeName(ColumnType type) {
  switch (type) {
    case ColumnType::kInteger: return "integer";
    case ColumnType::kNumber: return "number";
    case ColumnType::kText: return "text";
    case ColumnType::kDateTime: return "datetime";
  }
  return "text";
}

// Times are TEXT because Bind writes them as UtcTimeText, not as a number.
const char* SqlType(ColumnType type) {
  switch (type) {
    case ColumnType::kInteger: return "INTEGER";
    case ColumnType::kNumber: return "REAL";
    case ColumnType::kText:
    case ColumnType::kDateTime: return "TEXT";
  }
  return "TEXT";
}

// Names are checked to be letters, digits and "_" (DatasetNames); quoted all the same.
std::string Identifier(const std::u16string& name) { return "\"" + Utf16ToUtf8(name) + "\""; }

}  // namespace

Status DatasetSqliteWriter::Begin(const std::vector<DatasetColumn>& columns, long long rows) {
  columns_ = columns;
  // An older file must go first, or CREATE TABLE would meet the tables already in it.
  std::remove(path_.c_str());
  Status status = db_.Open(path_);
  if (!status.ok()) return status;
  // The first "?" takes the interview's id; each interview column adds one more.
  std::string interview_columns, placeholders = "?";
  for (const DatasetColumn& c : columns_) {
    if (c.answer) continue;
    interview_columns += ", " + Identifier(c.name) + " " + SqlType(c.type);
    placeholders += ", ?";
  }
  // The file is new and replaces nothing until it is complete: no journal.
  const std::vector<std::string> statements = {
      "PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF", "PRAGMA cache_size = -4096", "BEGIN",
      "CREATE TABLE variables (position INTEGER, name TEXT PRIMARY KEY, label TEXT, type TEXT, node_id TEXT, "
      "answer INTEGER)",
      "CREATE TABLE value_labels (variable TEXT REFERENCES variables (name), value INTEGER, label TEXT, "
      "PRIMARY KEY (variable, value))",
      "CREATE TABLE interviews (id INTEGER PRIMARY KEY" + interview_columns + ")",
      "CREATE TABLE answers (interview INTEGER REFERENCES interviews (id), variable TEXT REFERENCES variables (name), "
      "value)"};
  for (const std::string& sql : statements) {
    if (!(status = db_.Exec(sql)).ok()) return status;
  }
  SqliteStatement variable = db_.Prepare("INSERT INTO variables VALUES (?, ?, ?, ?, ?, ?)", &status);
  if (!status.ok()) return status;
  SqliteStatement label = db_.Prepare("INSERT INTO value_labels VALUES (?, ?, ?)", &status);
  if (!status.ok()) return status;
  for (size_t i = 0; i < columns_.size(); ++i) {
    const DatasetColumn& c = columns_[i];
    // A statement that has run must be reset before it takes new values; this way one serves all
    // columns.
    variable.Reset();
    variable.BindInt(1, static_cast<int64_t>(i) + 1);
    variable.BindText(2, c.name);
    // The largest size_t stands for no limit on the label's length.
    variable.BindText(3, ColumnLabel(c, static_cast<size_t>(-1)));
    variable.BindText(4, Utf8ToUtf16(TypeName(c.type)));
    variable.BindText(5, c.node_id);
    variable.BindInt(6, c.answer ? 1 : 0);
    variable.Step();
    if (!variable.Done()) return db_.Error("writing the variables");
    for (const ValueLabel& l : c.value_labels) {
      label.Reset();
      label.BindText(1, c.name);
      label.BindInt(2, l.value);
      label.BindText(3, l.label);
      label.Step();
      if (!label.Done()) return db_.Error("writing the value labels");
    }
  }
  // Prepared only now, as SQLite needs the table to exist by then.
  interview_ = db_.Prepare("INSERT INTO interviews VALUES (" + placeholders + ")", &status);
  if (!status.ok()) return status;
  answer_ = db_.Prepare("INSERT INTO answers VALUES (?, ?, ?)", &status);
  return status;
}

void DatasetSqliteWriter::Bind(SqliteStatement& statement, int parameter, const DatasetColumn& column,
                               const DatasetValue& value) {
  if (const int64_t* v = std::get_if<int64_t>(&value)) {
    if (column.type == ColumnType::kDateTime) {
      statement.BindText(parameter, UtcTimeText(*v));
    } else {
      statement.BindInt(parameter, *v);
    }
  } else if (const double* v = std::get_if<double>(&value)) {
    statement.BindDouble(parameter, *v);
  } else if (const std::u16string* v = std::get_if<std::u16string>(&value)) {
    statement.BindText(parameter, *v);
  } else {
    statement.BindNull(parameter);
  }
}

Status DatasetSqliteWriter::Row(const std::vector<DatasetValue>& values) {
  ++id_;
  interview_.Reset();
  interview_.BindInt(1, id_);
  // Counts apart from i because answer columns are skipped: interview columns bind from 2 on, in
  // the order Begin declared them.
  int parameter = 2;
  for (size_t i = 0; i < columns_.size() && i < values.size(); ++i) {
    if (!columns_[i].answer) Bind(interview_, parameter++, columns_[i], values[i]);
  }
  interview_.Step();
  if (!interview_.Done()) return db_.Error("writing an interview");
  for (size_t i = 0; i < columns_.size() && i < values.size(); ++i) {
    // A missing answer gets no row, so its absence from the table is what marks it.
    if (!columns_[i].answer || std::holds_alternative<std::monostate>(values[i])) continue;
    answer_.Reset();
    answer_.BindInt(1, id_);
    answer_.BindText(2, columns_[i].name);
    Bind(answer_, 3, columns_[i], values[i]);
    answer_.Step();
    if (!answer_.Done()) return db_.Error("writing an answer");
  }
  return Status();
}

Status DatasetSqliteWriter::Finish() {
  // Building the index after the rows costs less than updating it with each answer.
  Status status = db_.Exec("CREATE INDEX answers_by_interview ON answers (interview)");
  if (status.ok()) status = db_.Exec("COMMIT");
  // SQLite does not fully close a connection while statements are open, so both are let go before
  // Close, also after an error.
  interview_ = SqliteStatement();
  answer_ = SqliteStatement();
  db_.Close();
  return status;
}

}  // namespace px
