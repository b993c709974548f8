// The dataset as CSV (UTF-8, a header line, LF line ends): one line per
// interview, or in the long form one line per answer.
#ifndef PXVIEW_RESULTS_DATASET_CSV_H_
#define PXVIEW_RESULTS_DATASET_CSV_H_

#include <ostream>
#include <string>
#include <vector>

#include "results/dataset_table.h"

namespace px {

// A cell as CSV text: empty when missing, whole numbers in decimal, other
// numbers in the shortest form that reads back the same, times as
// UtcTimeText, texts quoted when they need it.
std::string CsvCell(const DatasetColumn& column, const DatasetValue& value);
void AppendCsvCell(const DatasetColumn& column, const DatasetValue& value, std::string* out);

class DatasetCsvWriter : public DatasetWriter {
 public:
  // Long form: the interview's key columns, then "variable", "value" and
  // "value_label", one line per answer given.
  DatasetCsvWriter(std::ostream& out, bool long_form) : out_(out), long_form_(long_form) {}

  Status Begin(const std::vector<DatasetColumn>& columns, long long rows) override;
  Status Row(const std::vector<DatasetValue>& values) override;
  Status Finish() override;

 private:
  Status Written();

  std::ostream& out_;
  bool long_form_;
  std::vector<DatasetColumn> columns_;
  std::string line_;
};

}  // namespace px

#endif  // PXVIEW_RESULTS_DATASET_CSV_H_
