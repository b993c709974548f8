// A dataset as JSON (UTF-8): an array with one object per row, column name ->
// value; numbers as numbers, times as UtcTimeText, what is missing as null.
#ifndef PXVIEW_RESULTS_DATASET_JSON_H_
#define PXVIEW_RESULTS_DATASET_JSON_H_

#include <ostream>
#include <vector>

#include "results/dataset_table.h"

namespace px {

class DatasetJsonWriter : public DatasetWriter {
 public:
  explicit DatasetJsonWriter(std::ostream& out) : out_(out) {}

  Status Begin(const std::vector<DatasetColumn>& columns, long long rows) override;
  Status Row(const std::vector<DatasetValue>& values) override;
  Status Finish() override;

 private:
  Status Written();

  std::ostream& out_;
  std::vector<DatasetColumn> columns_;
  long long rows_ = 0;
};

}  // namespace px

#endif  // PXVIEW_RESULTS_DATASET_JSON_H_
