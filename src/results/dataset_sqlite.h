// The dataset as an SQLite file: tables `interviews` (a row per interview,
// its own columns), `answers` (the long form: interview, variable, value),
// `variables` (name, label, type, node id) and `value_labels` (variable,
// value, label).
#ifndef PXVIEW_RESULTS_DATASET_SQLITE_H_
#define PXVIEW_RESULTS_DATASET_SQLITE_H_

#include <string>
#include <vector>

#include "results/dataset_table.h"
#include "results/sqlite_db.h"

namespace px {

class DatasetSqliteWriter : public DatasetWriter {
 public:
  // `path`: a new file (UTF-8 name); an existing one is emptied first.
  explicit DatasetSqliteWriter(std::string path) : path_(std::move(path)) {}

  Status Begin(const std::vector<DatasetColumn>& columns, long long rows) override;
  Status Row(const std::vector<DatasetValue>& values) override;
  Status Finish() override;

 private:
  void Bind(SqliteStatement& statement, int parameter, const DatasetColumn& column, const DatasetValue& value);

  std::string path_;
  SqliteDb db_;
  std::vector<DatasetColumn> columns_;
  SqliteStatement interview_, answer_;
  long long id_ = 0;
};

}  // namespace px

#endif  // PXVIEW_RESULTS_DATASET_SQLITE_H_
